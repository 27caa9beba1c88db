/*
 * Runs a Firebird backup from a dialog and keeps what the next run starts from. Execute clears the
 * state of the shared dialog, works out the target folder and shows the form; the OK action calls
 * Sichern, which builds the file names, hands them to RunBackup and then makes the optional zip
 * copy. FLaufOk and FLetzteDatei carry the outcome back to Execute, which writes the parameters
 * only after a good run. FSeparator comes from the database path and has to be set before Sichern
 * reads it.
 */
#include "am_Backup_2.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "Exceptions.h"
#include "FbServices.h"
#include "FirebirdConnect.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "NameValueLines.h"
#include "OwnerOnlyFile.h"
#include "ZipWriter.h"
#include "am_Restore.h"
#include "dFormSL.h"
#include "qj_Tools.h"

#include <QAction>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString Endung = QStringLiteral(".gbk");

// What a failed backup was given, for its protocol; the password stays out of it.
TBackupRestoreDienst BackupDienstFuerProtokoll(const FbConnectionParams &Params, const QStringList &Dateien)
{
    TBackupRestoreDienst dienst;
    dienst.Dienst = TBackupRestoreDienst::Art::Backup;
    dienst.Params = {QStringLiteral("user_name=") + Params.user};
    dienst.DatabaseName = Params.database;
    // The whole plan is listed, including files that were already written before the failure.
    dienst.BackupFiles = Dateien;
    dienst.LibraryName = Datenbank().GetClientLibrary();
    return dienst;
}

}  // namespace

QStringList BackupDateien(const QString &Ordner, const QString &Name, int Modus, TDateTime Zeitpunkt)
{
    const QString basis = Ordner + Name;
    const QDate datum = Zeitpunkt.toDate();
    switch (Modus) {
    case 1: {
        // The day fraction is rounded to whole milliseconds: 0.75 gives 64800000 and so "180000".
        // The modulo keeps a fraction that rounds up to a full day inside the range QTime accepts.
        const QTime zeit = QTime::fromMSecsSinceStartOfDay(
            static_cast<int>(Zeitpunkt.timeFraction() * 86400000.0 + 0.5) % 86400000);
        return {basis + u'_' + datum.toString(QStringLiteral("yyyyMMdd")) + u'_' + zeit.toString(QStringLiteral("hhmmss"))
                + Endung};
    }
    case 2:
        // Qt counts Sunday as 7, so the modulo makes it 0: a Sunday in week 5 writes "_kw_05" and
        // "_wt_0". The plain name comes last and is therefore the file RunBackup returns.
        return {basis + u'_' + QString::number(datum.year()) + Endung,
                basis + QStringLiteral("_kw_") + QStringLiteral("%1").arg(datum.weekNumber(), 2, 10, QLatin1Char('0')) + Endung,
                basis + QStringLiteral("_wt_") + QString::number(datum.dayOfWeek() % 7) + Endung, basis + Endung};
    default:
        return {basis + Endung};
    }
}

QString BackupOrdner(const QString &Ziel, QChar Separator)
{
    const QString ziel = Ziel.trimmed();
    if (ziel.isEmpty())
        throw Exception(QStringLiteral("Der Pfad zur Datensicherung darf nicht leer sein."));
    // With a backslash as Separator, "D:\Sicherung" becomes "D:\Sicherung\". BackupDateien joins
    // folder and name directly, so without this the name would run into the folder's.
    return ziel.endsWith(Separator) ? ziel : ziel + Separator;
}

QString RunBackup(const FbConnectionParams &Params, const QStringList &Dateien,
                  const std::function<void(const QString &)> &Protokoll, const std::function<void()> &Fortschritt)
{
    FbServices services(Params);
    // A server elsewhere writes into its own folders, which cannot be renamed from here.
    const bool ersetzbar = !LokaleDatei(Params.database).isEmpty();
    // The embedded engine writes as this program's user, into a file made owner-only first.
    const bool eingebettet = IsEmbeddedConnectString(Params.database);
    // Stays empty for an empty list too, which the caller then takes as a failed run.
    QString letzte;
    for (const QString &datei : Dateien) {
        if (Fortschritt)
            Fortschritt();
        // Made anew for each file and gone at the end of its pass; leaving the pass without Commit
        // keeps the old backup.
        std::optional<ReplacingFile> neu;
        if (ersetzbar)
            neu.emplace(datei, eingebettet);
        const QStringList zeilen = services.backup(neu ? neu->NewPath() : datei);
        for (const QString &zeile : zeilen)
            Protokoll(zeile);
        // Written before the result is checked, so the protocol names the file even when its
        // backup failed.
        Protokoll(QString(40, u'='));
        Protokoll(GermanFormat::formatDateTime(Clocks::now()) + u' ' + datei);
        // Without verbose output the service reports only errors.
        if (!zeilen.isEmpty())
            return QString();
        // Reached only when the service reported nothing. Files of earlier passes are already in
        // place, so a failure at the third of four leaves two new backups although the run returns
        // empty.
        if (neu)
            neu->Commit();
        letzte = datei;
    }
    return letzte;
}

Tam_Backup_2 &am_Backup_2()
{
    return SingleInstance<Tam_Backup_2>::get();
}

Tam_Backup_2::Tam_Backup_2(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_Backup_2"));
    setWindowTitle(QStringLiteral("Datensicherung (Backup)"));
    ax_OK->setText(QStringLiteral("Sichern"));
    bb_OK->setText(QStringLiteral("Sichern"));
    // Removes connections made earlier from this action to the form, so that only the handler
    // below decides when the dialog closes.
    QObject::disconnect(ax_OK, &QAction::triggered, this, nullptr);
    // An exception from Sichern, such as the one for a blank target, skips SetModalResult, so the
    // dialog is not closed by it. The return value is not used: a failed run closes the dialog as
    // well, and Execute tells the two apart by FLaufOk.
    connect(ax_OK, &QAction::triggered, this, [this] {
        runGuarded([this] {
            Sichern();
            SetModalResult(mrOk);
        });
    });

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    la_Hinweis = new QLabel(QStringLiteral("Das Ziel der Datensicherung, muss in einem Verzeichnis liegen, in das der "
                                           "Datenbankserver schreiben darf."),
                            client);
    la_Hinweis->setObjectName(QStringLiteral("la_Hinweis"));
    la_Hinweis->setWordWrap(true);
    layout->addWidget(la_Hinweis);
    layout->addWidget(new QLabel(
        QStringLiteral("Zielverzeichnis der Sicherung (Der Dateiname wird aus dem Namen der Datenbank gebildet)"), client));
    ed_Ziel = new QLineEdit(client);
    ed_Ziel->setObjectName(QStringLiteral("ed_Ziel"));
    layout->addWidget(ed_Ziel);
    auto *box = new QGroupBox(QStringLiteral("Wie soll gesichert werden?"), client);
    box->setObjectName(QStringLiteral("rg_Modus"));
    auto *boxLayout = new QVBoxLayout(box);
    rg_Modus = new QButtonGroup(box);
    const QStringList items{QStringLiteral("eine Datei mit Namen der Datenbank"),
                            QStringLiteral("eine Datei mit Namen der Datenbank plus Datum"),
                            QStringLiteral("vier Dateien 1-Name der Datenbank 2- plus Jahr 3 plus Kalenderwoche 4- plus "
                                           "Wochentag")};
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        // The id is the mode that BackupDateien takes and DATENSICHERUNG_MODUS stores, so the
        // order of the items is part of the saved data.
        rg_Modus->addButton(button, i);
        boxLayout->addWidget(button);
    }
    layout->addWidget(box);
    layout->addStretch(1);
    InsertClient(client);
}

bool Tam_Backup_2::Prepare()
{
    return Td_FormF2::Prepare();
}

QString Tam_Backup_2::DatenbankName() const
{
    return ExtractFileNameOnly(FbServices(Datenbank().dbMandant.Connection().params()).databasePath());
}

bool Tam_Backup_2::Execute(const std::function<void()> &Vorbereitung)
{
    // The dialog is a single instance, so the results of an earlier call have to be cleared first.
    FLetzteDatei.clear();
    FLaufOk = false;
    FVorbereitung = Vorbereitung;
    const QString pfad = FbServices(Datenbank().dbMandant.Connection().params()).databasePath();
    // The path is the database server's, so its form and not this machine's system sets the
    // separator.
    FSeparator = pfad.startsWith(u'/') ? u'/' : u'\\';
    QString ordner = NameValueGet(Datenbank().sl_IBConf, QStringLiteral("BACKUPDIR"));
    if (ordner.trimmed().isEmpty()) {
        QString vorschlag = FSeparator == u'/' ? QFileInfo(pfad).path() + u'/'
                                               : Datenbank().DokumentenOrdner() + QStringLiteral("Datensicherungen/");
        if (FSeparator != u'/')
            ForceDirMsg(vorschlag, false);
        const QString letzte = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_ZIEL"), vorschlag);
        // The parameter holds the full name of the last file, so it is cut after the last
        // separator: "/daten/kita.gbk" gives "/daten/". A value without this separator falls back
        // to the suggestion.
        const qsizetype schnitt = letzte.lastIndexOf(FSeparator);
        ordner = schnitt >= 0 ? letzte.left(schnitt + 1) : vorschlag;
    } else if (!ordner.endsWith(FSeparator)) {
        ordner += FSeparator;
    }
    // Shown as configured: an underscore in a folder name is part of the name.
    ed_Ziel->setText(ordner);
    const int modus = dmPAR().GetInteger(QStringLiteral("DATENSICHERUNG_MODUS"), 0);
    // A stored mode outside 0 to 2 selects the first button, so checkedId() has a valid mode when
    // the run starts.
    if (QAbstractButton *button = rg_Modus->button(modus >= 0 && modus <= 2 ? modus : 0))
        button->setChecked(true);
    if (ShowModal() != mrOk || !FLaufOk)
        return false;
    QString kurz;
    dmFast().GetBearbeiterKurz(Datenbank().BearbeiterID(), kurz);
    dmPAR().SetzeGemeinsam([&] {
        dmPAR().SetString(QStringLiteral("DATENSICHERUNG_ZIEL"), FLetzteDatei);
        dmPAR().SetInteger(QStringLiteral("DATENSICHERUNG_MODUS"), rg_Modus->checkedId());
        dmPAR().SetString(QStringLiteral("DATENSICHERUNG_VON"), kurz);
        // The day comes from the program's working date and the time from the clock: day 45000
        // plus fraction 0.25 is 06:00 on that day.
        dmPAR().SetDateTime(QStringLiteral("DATENSICHERUNG_AM"),
                            TDateTime(Clocks::workingDate().datePart().value() + Clocks::now().timeFraction()));
    });
    return true;
}

bool Tam_Backup_2::Sichern()
{
    FLaufOk = false;
    // Checked before FVorbereitung, so a blank target raises its exception before any preparation
    // has run.
    const QString ordner = BackupOrdner(ed_Ziel->text(), FSeparator);
    if (FVorbereitung)
        FVorbereitung();
    const TDateTime zeitpunkt(Clocks::workingDate().datePart().value() + Clocks::now().timeFraction());
    const QStringList dateien = BackupDateien(ordner, DatenbankName(), rg_Modus->checkedId(), zeitpunkt);
    const FbConnectionParams params = Datenbank().dbMandant.Connection().params();
    Td_FormSL &protokoll = d_FormSL();
    {
        bb_OK->setEnabled(false);
        bb_Cancel->setEnabled(false);
        HourGlassOn();
        // Runs at the end of this block, also when an exception leaves it, so the cursor and the
        // buttons are back before the failed protocol is shown or the zip copy starts.
        const auto fertig = qScopeGuard([this] {
            HourGlassOff();
            bb_OK->setEnabled(true);
            bb_Cancel->setEnabled(true);
        });
        try {
            FLetzteDatei = RunBackup(
                params, dateien, [&](const QString &zeile) { protokoll.AddLine(zeile); },
                [&] { protokoll.AddSternZeile(); });
        } catch (const std::exception &e) {
            // RunBackup assigns nothing when it throws; a name left from an earlier attempt in the
            // same dialog would otherwise make FLaufOk true.
            FLetzteDatei.clear();
            for (const QString &zeile : BackupFehlerZeilen(BackupDienstFuerProtokoll(params, dateien), e))
                protokoll.AddLine(zeile);
        }
    }
    FLaufOk = !FLetzteDatei.isEmpty();
    if (!FLaufOk) {
        const QString fehler = QStringLiteral("Fehler bei der Datensicherung");
        protokoll.AddLinie();
        protokoll.AddLine(GermanFormat::formatDateTime(Clocks::now()) + u' ' + fehler);
        protokoll.ShowProtokoll(fehler);
        return false;
    }
    ZipKopie();
    return true;
}

void Tam_Backup_2::ZipKopie()
{
    const QString ordner = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_KOPIE"), Datenbank().DokumentenOrdner());
    // The file must be visible from this machine, which a backup on another server's disk need not
    // be. ForceDirMsg is asked last, so it is not called when no copy is wanted.
    if (!dmPAR().GetBool(QStringLiteral("DATENSICHERUNG_KOPIE_ENABLED"), false) || ordner.trimmed().isEmpty()
        || !QFileInfo::exists(FLetzteDatei) || !ForceDirMsg(IncludeTrailingDelimiter(ordner), true)) {
        ShowInfoBox(QStringLiteral("Die Datenbank wurde gesichert nach:\r") + FLetzteDatei);
        return;
    }
    // completeBaseName drops only the last suffix: "kita.alt.gbk" becomes "kita.alt.zip". With
    // four files only the last one, under the plain name, is packed.
    const QString archiv = IncludeTrailingDelimiter(ordner) + QFileInfo(FLetzteDatei).completeBaseName() + QStringLiteral(".zip");
    ZipWriter zip(archiv);
    zip.addFile(FLetzteDatei, QFileInfo(FLetzteDatei).fileName(), 5);
    zip.setComment(GermanFormat::formatDate(Clocks::workingDate()));
    zip.commit();
    // The archive is announced only after commit() has returned.
    ShowFileCreated(archiv);
}
