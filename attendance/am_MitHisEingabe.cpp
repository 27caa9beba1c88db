/*
 * Edits one employment period of a staff member in a modal dialog. Execute fills the edits from
 * the row and shows the dialog; on closing with result 1, CloseQuery runs Pruefen and then
 * Speichern, and a failed check refuses the close. FPeriode links the steps: Execute puts the
 * staff member, the id and the values as read into it, and Speichern copies it and adds the
 * contents of the edits. Reading and the overlap test use the form's read-only transaction, while
 * writing has an action of its own.
 */
#include "am_MitHisEingabe.h"

#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "am_Mithis_Bez_FF.h"
#include "dm_Datenbank.h"
#include "dm_GetMit.h"
#include "dm_PAR.h"
#include "jqnEdit.h"
#include "vz7_sys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using FormKit::Named;

// Read committed lets the overlap test see periods that others have committed while the dialog was
// open. Nothing can be written through trans, so Speichern opens its own action.
Tam_MitHisEingabe::Tam_MitHisEingabe(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_MitHisEingabe"));
    setWindowTitle(QStringLiteral("Mitarbeiterhistorie"));
    PC = Named(new QTabWidget, QStringLiteral("PC"));
    auto *vertrag = new QWidget;
    auto *form = new QFormLayout(vertrag);
    la_MitKurz = Named(new QLabel, QStringLiteral("la_MitKurz"));
    cb_Kita = Named(new QComboBox, QStringLiteral("cb_Kita"));
    ed_Von = Named(new QLineEdit, QStringLiteral("ed_Von"));
    ed_Bis = Named(new QLineEdit, QStringLiteral("ed_Bis"));
    ed_ALS = Named(new QLineEdit, QStringLiteral("ed_ALS"));
    ed_VERTRETUNG = Named(new QLineEdit, QStringLiteral("ed_VERTRETUNG"));
    ed_URLAUB = Named(new TjqnEdit, QStringLiteral("ed_URLAUB"));
    ed_URLAUB->SetDataType(jqndtInteger);
    ed_ZEITKONTO = Named(new TjqnEdit, QStringLiteral("ed_ZEITKONTO"));
    ed_ZEITKONTO->SetDataType(jqndtInteger);
    ed_ARBSTUNDEN = Named(new TjqnEdit, QStringLiteral("ed_ARBSTUNDEN"));
    ed_ARBSTUNDEN->SetDataType(jqndtCurrency);
    form->addRow(la_MitKurz);
    form->addRow(QStringLiteral("Einrichtung"), cb_Kita);
    form->addRow(QStringLiteral("seit"), ed_Von);
    form->addRow(QStringLiteral("bis"), ed_Bis);
    form->addRow(QStringLiteral("beschäftigt als"), ed_ALS);
    form->addRow(QStringLiteral("Urlaubstage"), ed_URLAUB);
    form->addRow(QStringLiteral("Zeitkonto"), ed_ZEITKONTO);
    form->addRow(QStringLiteral("Arbeitsstunden"), ed_ARBSTUNDEN);
    form->addRow(QStringLiteral("Vertretung für"), ed_VERTRETUNG);
    PC->addTab(vertrag, QStringLiteral("Arbeitsverhältnis"));
    auto *frei = new QWidget;
    auto *freiForm = new QFormLayout(frei);
    // The number is padded to two digits, 1 giving "01" and 10 staying "10".
    // FreieFelderBeschriften finds the boxes by these names, and Execute and Speichern go through
    // ed_FF by position, so the order of appending has to stay FF_01 to FF_10.
    for (int i = 1; i <= 10; ++i) {
        const QString nr = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        auto *edit = Named(new QLineEdit, QStringLiteral("ed_FF_") + nr);
        ed_FF.append(edit);
        auto *box = Named(new QGroupBox(QStringLiteral("FF_") + nr), QStringLiteral("gb_FF_") + nr);
        (new QVBoxLayout(box))->addWidget(edit);
        freiForm->addRow(box);
    }
    auto *bez = new QPushButton(QStringLiteral("Bezeichnung der freien Felder festlegen"));
    bez->setObjectName(QStringLiteral("bb_Bez_FF"));
    // The captions are read again only when the caption dialog was confirmed.
    connect(bez, &QPushButton::clicked, this, [this] {
        if (am_Mithis_Bez_FF().Execute())
            FreieFelderBeschriften();
    });
    freiForm->addRow(bez);
    PC->addTab(frei, QStringLiteral("Freie Felder"));
    InsertClient(PC);
}

// Looks up each box by the object name given in the constructor and uses it at once, so both
// places must form the name alike. A field without a caption parameter shows its plain name, such
// as "FF_03".
void Tam_MitHisEingabe::FreieFelderBeschriften()
{
    for (int i = 1; i <= 10; ++i) {
        const QString nr = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString text = dmPAR().GetString(QStringLiteral("MITHIS_BEZ_FF_") + nr, QString());
        findChild<QGroupBox *>(QStringLiteral("gb_FF_") + nr)->setTitle(text.isEmpty() ? QStringLiteral("FF_") + nr : text);
    }
}

// Text that is empty or no real date, such as 31.02.2024, gives an unset value instead of an
// error. Pruefen relies on this to reject a missing start, and an empty end stands for an open
// period.
TDateTime Tam_MitHisEingabe::Datum(const QLineEdit *Edit) const
{
    const QDate d = QDate::fromString(Edit->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? TDateTime::fromDate(d) : TDateTime();
}

// With HisId the row itself is edited. With HisId 0 the row VorlageId only fills the edits, and
// FPeriode takes over neither its id nor its read values, so that saving does not touch the
// template. If no row is found, the edits stay empty and KitaId is preselected.
bool Tam_MitHisEingabe::Execute(int HisId, const QString &Name, int MitId, int VorlageId, int KitaId)
{
    if (!MitId) {
        UserInteraction::current().beep();
        return false;
    }
    // The form is a single instance used again and again, so the id and the read values of the
    // previous run have to go before anything else is set.
    FPeriode = {};
    FPeriode.MitId = MitId;
    FKitaId = KitaId;
    la_MitKurz->setText(Name);
    cb_Kita->clear();
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_KITA ORDER BY KURZ"));
    for (query.execute(); !query.eof(); query.next())
        cb_Kita->addItem(query.field(1).asText(), query.field(0).asInt());
    query.close();
    FreieFelderBeschriften();
    setWindowTitle(HisId ? QStringLiteral("Mitarbeiterhistorie bearbeiten") : QStringLiteral("Neue Mitarbeiterhistorie"));
    query.setSql(QStringLiteral("SELECT * FROM QJ_MITHIS WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(HisId ? HisId : VorlageId);
    query.execute();
    if (HisId && !query.eof()) {
        FPeriode.Id = HisId;
        FPeriode.Gelesen = GeleseneWerte(query, AnwesenheitDienst::MitHisSpalten());
    }
    // Both helpers read the current row through the captured query, so they may be used only until
    // query.close() below. Without a row they return an empty text, which clears what the last run
    // left in the edits.
    auto text = [&query](const char *Feld) {
        return query.eof() ? QString() : query.field(QString::fromLatin1(Feld)).asText();
    };
    auto datum = [&query](const char *Feld) {
        return query.eof() || query.field(QString::fromLatin1(Feld)).isNull()
                   ? QString()
                   : query.field(QString::fromLatin1(Feld)).asDateTime().toDate().toString(QStringLiteral("dd.MM.yyyy"));
    };
    // A facility that is not in the list gives index -1 and leaves the box without a selection;
    // Pruefen then insists on a choice.
    cb_Kita->setCurrentIndex(cb_Kita->findData(query.eof() ? KitaId : query.field(QStringLiteral("KITA_ID")).asInt()));
    ed_Von->setText(datum("VONDAT"));
    ed_Bis->setText(datum("BISDAT"));
    ed_ALS->setText(text("ALS"));
    ed_VERTRETUNG->setText(text("VERTRETUNG"));
    ed_URLAUB->setText(text("URLAUB"));
    ed_ZEITKONTO->setText(text("ZEITKONTO"));
    // The edit shows a decimal comma: 38.5 from the row becomes 38,5.
    ed_ARBSTUNDEN->setText(text("ARBSTUNDEN").replace(u'.', u','));
    for (int i = 0; i < 10; ++i)
        ed_FF[i]->setText(text(QStringLiteral("FF_%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData()));
    query.close();
    PC->setCurrentIndex(0);
    // CloseQuery has already checked and saved when the result is 1, so only the follow-up work
    // remains here.
    const bool ok = ShowModal() == 1;
    // The reads above and the overlap test may have left the transaction running. It is ended
    // after a cancel too, because the form lives on and would otherwise keep it open.
    if (trans.isActive())
        trans.commit();
    if (ok) {
        dmGetMit().Zuruecksetzen();
        Datenbank().PostDatenGeaendert(0);
    }
    return ok;
}

// Both ends belong to a period, so one that starts on the day another ends overlaps it. The
// containing tests are needed besides the BETWEEN tests: with an existing period 01.03. to 30.06.
// and a new one 01.04. to 31.05., neither existing date lies inside the new period, but 01.03. <=
// 01.04. and 30.06. >= 01.04. finds it. For an open period BISDAT is null, its BETWEEN is not
// true, and the IS NULL branches decide.
bool Tam_MitHisEingabe::Ueberschneidet(int HisId, int MitId, TDateTime Von, TDateTime Bis)
{
    // With an end: another period starts or ends inside the new one, or contains its start or
    // end (an empty end is open). Without an end: only a closed period containing the start
    // collides; an open one is ended the day before by the schema's trigger.
    FbQuery query(trans);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM QJ_MITHIS WHERE ID<>:ID AND MIT_ID=:MIT_ID AND ");
    if (Bis.isSet())
        sql += QStringLiteral("((VONDAT BETWEEN :VON AND :BIS) OR (BISDAT BETWEEN :VON AND :BIS) "
                              "OR (VONDAT<=:VON AND (BISDAT IS NULL OR BISDAT>=:VON)) "
                              "OR (VONDAT<=:BIS AND (BISDAT IS NULL OR BISDAT>=:BIS)))");
    else
        sql += QStringLiteral("BISDAT IS NOT NULL AND :VON BETWEEN VONDAT AND BISDAT");
    query.setSql(sql);
    query.param(QStringLiteral("ID")).setInt(HisId);
    query.param(QStringLiteral("MIT_ID")).setInt(MitId);
    query.param(QStringLiteral("VON")).setDate(Von);
    // BIS occurs only in the statement for a closed period, so it is bound under the same
    // condition.
    if (Bis.isSet())
        query.param(QStringLiteral("BIS")).setDate(Bis);
    query.execute();
    // COUNT(*) returns exactly one row, even when nothing matches, so no eof test is needed.
    return query.field(0).asInt() > 0;
}

// The overlap test comes last because it needs a valid start date and is the only check that asks
// the database.
bool Tam_MitHisEingabe::Pruefen()
{
    if (cb_Kita->currentIndex() < 0 || !cb_Kita->currentData().toInt()) {
        ShowInfoBox(QStringLiteral("Die Einrichtung muss zugeordnet sein."));
        // The user may be on the tab with the free fields; the first tab has to be in front before
        // an edit on it can take the focus.
        PC->setCurrentIndex(0);
        cb_Kita->setFocus();
        return false;
    }
    if (!Datum(ed_Von).isSet()) {
        ShowInfoBox(QStringLiteral("Das Datum muss zugeordnet sein."));
        PC->setCurrentIndex(0);
        ed_Von->setFocus();
        return false;
    }
    // FPeriode.Id keeps the edited period from colliding with itself.
    if (Ueberschneidet(FPeriode.Id, FPeriode.MitId, Datum(ed_Von), Datum(ed_Bis))) {
        ShowInfoBox(QStringLiteral("Der eingegebene Zeitraum überschneidet sich mit einem bereits existierenden Zeitraum."));
        PC->setCurrentIndex(0);
        ed_Von->setFocus();
        return false;
    }
    return true;
}

// Works on a copy of FPeriode, which brings along the id, the staff member and the values as read;
// the edits supply the rest. Pruefen must have passed before, since nothing is checked here.
int Tam_MitHisEingabe::Speichern()
{
    AnwesenheitDienst::TMitHis periode = FPeriode;
    periode.KitaId = cb_Kita->currentData().toInt();
    periode.Von = Datum(ed_Von);
    periode.Bis = Datum(ed_Bis);
    periode.Als = ed_ALS->text();
    periode.Vertretung = ed_VERTRETUNG->text();
    // An empty edit counts as 0 days and is not handed to the number conversion.
    periode.Urlaub = ed_URLAUB->text().trimmed().isEmpty() ? 0 : ed_URLAUB->GetAsInteger();
    periode.Zeitkonto = ed_ZEITKONTO->text().trimmed().isEmpty() ? 0 : ed_ZEITKONTO->GetAsInteger();
    periode.Arbstunden = ed_ARBSTUNDEN->GetAsCurrency();
    periode.FreieFelder.clear();
    for (const QLineEdit *feld : std::as_const(ed_FF))
        periode.FreieFelder << feld->text();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    FPeriode.Id = AnwesenheitDienst::SpeichereMitHis(aktion, periode);
    aktion.Commit();
    return FPeriode.Id;
}

// A result other than 1 closes without checks and without saving. With 1 the dialog may close only
// after Pruefen has passed and Speichern has returned.
bool Tam_MitHisEingabe::CloseQuery()
{
    if (ModalResult() != 1)
        return true;
    if (!Pruefen())
        return false;
    Speichern();
    return true;
}

Tam_MitHisEingabe &am_MitHisEingabe()
{
    return SingleInstance<Tam_MitHisEingabe>::get();
}
