/*
 * Asks for a statement file and its import settings, then runs the import while the dialog is
 * closing. Execute loads the account's data, presets the start date and shows the form; pressing
 * OK leads to CloseQuery, which checks the input, hands the file to dmKUB and, if wanted, archives
 * it. The chosen format decides the file extension, the filter of the file dialog and the
 * suggested file. FKubID and FBKonto carry the account from Execute to the later steps, so Execute
 * has to set them before the form is used.
 */
#include "am_KUBImportUmsaetze.h"

#include "EventGuard.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dm_Datenbank.h"
#include "dm_KUB.h"
#include "jqnButtonEdit.h"
#include "jqnCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tam_KUBImportUmsaetze::Tam_KUBImportUmsaetze(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_KUBImportUmsaetze"));
    setWindowTitle(QStringLiteral("Umsätze importieren"));
    bb_OK->setText(QStringLiteral("Importieren"));
    resize(560, 440);
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    ed_CSVVerzeichnis = new TjqnDirectoryEdit(client);
    ed_CSVVerzeichnis->setObjectName(QStringLiteral("ed_CSVVerzeichnis"));
    FormKit::Feldgruppe(form, "gb_CSVVerzeichnis", QStringLiteral("Verzeichnisse für Import-Dateien"),
                        ed_CSVVerzeichnis);
    ed_CSVDateiname = new TjqnFileEdit(client);
    ed_CSVDateiname->setObjectName(QStringLiteral("ed_CSVDateiname"));
    FormKit::Feldgruppe(form, "gb_CSVDateiname", QStringLiteral("Import-Datei auswählen"), ed_CSVDateiname);
    rg_Format = new TRadioGroup(client);
    rg_Format->setObjectName(QStringLiteral("rg_Format"));
    rg_Format->setTitle(QStringLiteral("Format"));
    rg_Format->SetItems({QStringLiteral("CSV-Datei des Online-Bankings"),
                         QStringLiteral("camt-Datei des Online-Bankings (SEPA, Zip-Archiv)")});
    rg_Format->SetItemIndex(0);
    form->addWidget(rg_Format);
    ed_Von = new TDateEdit(client);
    ed_Von->setObjectName(QStringLiteral("ed_Von"));
    FormKit::Feldgruppe(form, "gb_Von", QStringLiteral("Nur Umsätze ab Datum"), ed_Von);
    ed_Beleg = new QLineEdit(client);
    ed_Beleg->setObjectName(QStringLiteral("ed_Beleg"));
    ed_Beleg->setMaxLength(60);
    FormKit::Feldgruppe(form, "gb_Beleg", QStringLiteral("Beleg"), ed_Beleg);
    cx_Rename = new QCheckBox(QStringLiteral("Import-Datei nach dem importieren zur Archivierung  umbenennen"), client);
    cx_Rename->setObjectName(QStringLiteral("cx_Rename"));
    form->addWidget(cx_Rename);
    cx_UTF8 = new QCheckBox(QStringLiteral("Import-Datei ist UTF8 kodiert"), client);
    cx_UTF8->setObjectName(QStringLiteral("cx_UTF8"));
    form->addWidget(cx_UTF8);
    InsertClient(client);

    ed_Von->SetDate(AktJahrAnfang());
    ed_Beleg->setText(QStringLiteral("Umsätze vom %DATUM%"));
    // Connected after the first SetItemIndex, so building the form does not trigger
    // FormatGewaehlt; Execute calls it once the account is known. A change of format toggles two
    // buttons, and testing "on" lets only the newly chosen one act.
    for (QRadioButton *r : rg_Format->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, guarded([this](bool on) {
                    if (on)
                        FormatGewaehlt();
                }));
    connect(ed_CSVVerzeichnis, &QLineEdit::editingFinished, this, guarded([this]() { DateiVorschlagen(); }));
}

Tam_KUBImportUmsaetze::~Tam_KUBImportUmsaetze() = default;

QString Tam_KUBImportUmsaetze::Erweiterung() const
{
    return rg_Format->ItemIndex() == 1 ? QStringLiteral(".zip") : QStringLiteral(".csv");
}

void Tam_KUBImportUmsaetze::FormatGewaehlt()
{
    const bool zip = rg_Format->ItemIndex() == 1;
    const QString ext = zip ? QStringLiteral("zip") : QStringLiteral("csv");
    // The filter is a chain of label and pattern pairs split by "|", from narrow to wide. For
    // account 123 and CSV the first pattern is umsaetze_123_*.csv, then umsaetze*.csv, then *.csv.
    ed_CSVDateiname->Dialog()->Filter = QStringLiteral("Umsaetze für ") + FBKonto + QStringLiteral("|umsaetze_") +
                                        FBKonto + QStringLiteral("_*.") + ext + QStringLiteral("|Umsaetze|umsaetze*.") +
                                        ext + (zip ? QStringLiteral("|Zip-Dateien (*.zip)|*.zip|")
                                                   : QStringLiteral("|CSV-Dateien (*.csv)|*.csv|"));
    DateiVorschlagen();
}

void Tam_KUBImportUmsaetze::DateiVorschlagen()
{
    const QString aktuell = ed_CSVDateiname->text();
    // An existing file that fits the format is kept, so a choice made by the user survives a
    // change of directory. After a change of format the extension no longer fits and a new file is
    // looked up.
    if (QFileInfo(aktuell).isFile() && aktuell.endsWith(Erweiterung(), Qt::CaseInsensitive))
        return;
    QStringList namen = QDir(ed_CSVVerzeichnis->text())
                            .entryList({QStringLiteral("umsaetze_*") + Erweiterung()}, QDir::Files, QDir::Name);
    if (namen.isEmpty()) {
        // This text does not end in .csv or .zip, so the test above never keeps it and the next
        // call searches again.
        ed_CSVDateiname->setText(QStringLiteral("Bitte Umsatzdatei auswählen"));
        return;
    }
    namen.sort();
    // The last name in text order wins, not the newest file: umsaetze_7_2.csv comes after
    // umsaetze_7_10.csv because "2" sorts behind "1".
    ed_CSVDateiname->setText(QDir(ed_CSVVerzeichnis->text()).filePath(namen.last()));
}

bool Tam_KUBImportUmsaetze::Execute(int KubID)
{
    FKubID = KubID;
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery q(lesen);
    q.setSql(QStringLiteral("SELECT K.BKONTO, (SELECT MAX(E.DATUM) FROM QJ_KUBEA E WHERE E.KUB_ID=K.ID) FROM QJ_KUB K "
                            "WHERE K.ID=:ID"));
    q.param(QStringLiteral("ID")).setInt(KubID);
    q.execute();
    FBKonto = q.eof() ? QString() : q.field(0).asText().trimmed();
    // MAX gives null for an account without entries, and the date field is then left alone.
    // Otherwise the import starts the day after the last entry, so days already booked are not
    // offered again: a last entry on the 14th gives the 15th.
    if (!q.eof() && !q.field(1).isNull())
        ed_Von->SetDate(q.field(1).asDateTime().datePart() + 1.0);
    q.close();
    // Must follow the query, because the file filter contains FBKonto.
    FormatGewaehlt();
    return ShowModal() == mrOk;
}

bool Tam_KUBImportUmsaetze::CloseQuery()
{
    // Any result other than OK closes without checks and without an import, subject to the base
    // class.
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    const QString datei = ed_CSVDateiname->text();
    if (CheckEditRequired(QStringLiteral("Import-Datei auswählen"), ed_CSVDateiname) ||
        CheckDateEditRequired(QStringLiteral("Nur Umsätze ab Datum"), ed_Von) ||
        CheckEditRequired(QStringLiteral("Beleg"), ed_Beleg))
        return false;
    QString beleg = ed_Beleg->text();
    // The placeholder stands for the file's modification date, not today's. It has to be read
    // here, while the file still has its old name, since Archivieren removes it.
    beleg.replace(QStringLiteral("%DATUM%"),
                  GermanFormat::formatDate(TDateTime::fromDateTime(QFileInfo(datei).lastModified())));
    const bool ok = rg_Format->ItemIndex() == 1
                        ? dmKUB().ImportUmsaetzeCamt(FKubID, beleg, cx_UTF8->isChecked(), ed_Von->GetDate(), datei)
                        : dmKUB().ImportUmsaetzeCSV(FKubID, beleg, cx_UTF8->isChecked(), ed_Von->GetDate(), datei);
    // Returning false keeps the dialog open with its input, so the user can correct it and try
    // again. Execute therefore gives true only after a successful import.
    if (!ok)
        return false;
    Datenbank().PostDatenGeaendert(0);
    // The result is not used: the entries are already imported, and a failed renaming does not
    // undo them or keep the dialog open.
    if (cx_Rename->isChecked())
        Archivieren(datei);
    return Td_FormF2::CloseQuery();
}

QString Tam_KUBImportUmsaetze::ArchivName(const QString &FileName)
{
    const QFileInfo info(FileName);
    const QDir ordner = info.dir();
    QString name = ordner.filePath(QStringLiteral("ausgewertete_") + info.fileName());
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // The first candidate has no counter. If ausgewertete_a.b.csv is taken, the next is
    // ausgewertete_a.b(01).csv, since completeBaseName keeps everything up to the last dot. From
    // 100 on the counter simply gets wider.
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = ordner.filePath(QStringLiteral("ausgewertete_") + info.completeBaseName() + u'(' +
                               QString::number(n).rightJustified(2, u'0') + u')' + ext);
    return name;
}

bool Tam_KUBImportUmsaetze::Archivieren(const QString &FileName)
{
    const QString ziel = ArchivName(FileName);
    // Read before copying, because the copy gets a new modification time and the original is gone
    // at the end.
    const QDateTime datum = QFileInfo(FileName).lastModified();
    if (!QFile::copy(FileName, ziel))
        return false;
    QFile kopie(ziel);
    if (kopie.open(QIODevice::ReadWrite))
        kopie.setFileTime(datum, QFileDevice::FileModificationTime);
    // The original goes only after the copy exists, so a failure at any step leaves at least one
    // complete file. If removing fails, both remain; a failed copy returns false without a
    // message.
    if (!QFile::remove(FileName)) {
        ShowInfoBoxFmt(QStringLiteral("Die Datei %s konnte nicht gelöscht werden."), {FileName});
        return false;
    }
    return true;
}

Tam_KUBImportUmsaetze &am_KUBImportUmsaetze()
{
    return SingleInstance<Tam_KUBImportUmsaetze>::get();
}

void FreeAm_KUBImportUmsaetze()
{
    SingleInstance<Tam_KUBImportUmsaetze>::release();
}
