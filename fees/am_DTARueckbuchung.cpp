/*
 * Books the return of one payer's direct debit from a payment run. Execute shows the form, while
 * RueckbuchungBuchen works without showing it; both use Laden to read the payer and Buchen to
 * gather the control values and pass them to RueckbuchungDienst. In the modal case Buchen is
 * called from CloseQuery, so a refusal keeps the form open. FDtaID and FZahlerID, set by Laden,
 * name the payer to be booked, and an FDtaID of 0 means that none is loaded. The form is a shared
 * instance, so control values last from one call to the next.
 */
#include "am_DTARueckbuchung.h"

#include "FormKit.h"
#include "RueckbuchungDienst.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

// The fee's text and the description go into one position text of 128 characters.
constexpr int RueckbuchungBezGebuehrLaenge = 60;
// 60 + 67 = 127, which leaves one of the 128 characters to stand between the two texts.
constexpr int RueckbuchungBezBetragLaenge = 67;

// The group must already have a layout, since layout() is used without a test; the same holds for
// RueckbuchungBetrag.
QLineEdit *RueckbuchungText(QGroupBox *Gruppe, const char *Name, int Laenge)
{
    auto *edit = Named(new QLineEdit(Gruppe), Name);
    edit->setMaxLength(Laenge);
    Gruppe->layout()->addWidget(edit);
    return edit;
}

TjqnEdit *RueckbuchungBetrag(QGroupBox *Gruppe, const char *Name)
{
    auto *edit = Named(new TjqnEdit(Gruppe), Name);
    edit->SetDataType(jqndtCurrency);
    Gruppe->layout()->addWidget(edit);
    return edit;
}

}  // namespace

Tam_DTARueckbuchung::Tam_DTARueckbuchung(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_DTARueckbuchung"));
    setWindowTitle(QStringLiteral("Rückbuchung"));
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);

    gb_Lastschrift = Gruppe(form, "gb_Lastschrift", QStringLiteral("Lastschrift"));
    cb_Lastschrift = Named(new TvzkKeyComboBox(gb_Lastschrift), "cb_Lastschrift");
    gb_Lastschrift->layout()->addWidget(cb_Lastschrift);
    cb_Lastschrift->OnChange = [this](QObject *) {
        const QStringList ids = cb_Lastschrift->Key().split(u';');
        // The key "12;5" loads payer 5 of run 12. An empty key splits into a single part, so
        // clearing the choice loads nothing.
        if (ids.size() == 2)
            Laden(ids.at(0).toInt(), ids.at(1).toInt());
    };

    gb_BeiLisE = Gruppe(form, "gb_BeiLisE", QStringLiteral("Der folgende Wert soll zurückgebucht werden"));
    ed_Betrag = RueckbuchungBetrag(gb_BeiLisE, "ed_Betrag");
    ed_Betrag->setReadOnly(true);
    ed_BezBetrag = RueckbuchungText(gb_BeiLisE, "ed_BezBetrag", RueckbuchungBezBetragLaenge);

    gb_Gebuehr = Gruppe(form, "gb_Gebuehr", QStringLiteral("Es fällt die folgende Bearbeitungsgebühr an"));
    ed_Gebuehr = RueckbuchungBetrag(gb_Gebuehr, "ed_Gebuehr");
    ed_Gebuehr->SetAsCurrency(Currency::fromCents(450));
    ed_BezGebuehr = RueckbuchungText(gb_Gebuehr, "ed_BezGebuehr", RueckbuchungBezGebuehrLaenge);
    ed_BezGebuehr->setText(QStringLiteral("Bearbeitungsgebühr"));

    gb_Datum = Gruppe(form, "gb_Datum", QStringLiteral("Die Rückbuchung soll auf den folgenden Monat gebucht werden"));
    bb_Datum = Named(new TvzkDatumButton(gb_Datum), "bb_Datum");
    bb_Datum->SetAnzeigeModus(vzkdbm_Monat);
    gb_Datum->layout()->addWidget(bb_Datum);

    cx_DTAEintragDelete = Named(new QCheckBox(QStringLiteral("Die Position aus dem Lauf entfernen"), client),
                                "cx_DTAEintragDelete");
    cx_DTAEintragDelete->setChecked(true);
    form->addWidget(cx_DTAEintragDelete);
    form->addStretch();
    InsertClient(client);
    resize(460, 400);

    // Tag 99 marks the controls remembered per user. Amount and purpose are left out because Laden
    // fills them anew for each payer.
    PAR->TagInclusive = 99;
    for (QWidget *control : QList<QWidget *>{ed_Gebuehr, ed_BezGebuehr, bb_Datum, cx_DTAEintragDelete})
        SetComponentTag(control, 99);
}

Tam_DTARueckbuchung::~Tam_DTARueckbuchung() = default;

bool Tam_DTARueckbuchung::Laden(int DtaID, int ZahlerID)
{
    const std::optional<RueckbuchungDienst::TZahler> zahler = RueckbuchungDienst::LadeZahler(trans, DtaID, ZahlerID);
    // The reason for a missing payer is read through the same transaction, so this has to come
    // before EndTransaction. Ending it ahead of the message keeps no transaction open while the
    // box waits for the user.
    const QString fehlt = zahler ? QString() : RueckbuchungDienst::NichtImLauf(trans, DtaID, ZahlerID);
    EndTransaction(TARollback);
    if (!zahler) {
        ShowInfoBox(fehlt);
        return false;
    }
    FDtaID = DtaID;
    FZahlerID = ZahlerID;
    ed_Betrag->SetAsCurrency(zahler->Betrag);
    ed_BezBetrag->setText(zahler->Bez);
    return true;
}

bool Tam_DTARueckbuchung::Execute(int DtaID, int ZahlerID)
{
    cb_Lastschrift->Clear();
    const QList<RueckbuchungDienst::TLastschrift> lastschriften = RueckbuchungDienst::OffeneLastschriften(trans);
    // An empty list ends the call only when the user would have to choose. With a given run, Laden
    // decides whether the payer can be shown.
    if (DtaID == 0 && lastschriften.isEmpty()) {
        EndTransaction(TARollback);
        ShowInfoBox(QStringLiteral("Es gibt keine Lastschrift, die zurückgebucht werden kann."));
        return false;
    }
    for (const RueckbuchungDienst::TLastschrift &l : lastschriften)
        cb_Lastschrift->AddKey(QStringLiteral("%1;%2").arg(l.DtaID).arg(l.ZahlerID), l.Text);
    cb_Lastschrift->SetKey(QString());
    // Clears what an earlier use of the shared form left behind. Until a payer is loaded, the 0
    // makes Buchen refuse instead of booking the previous one again.
    FDtaID = FZahlerID = 0;
    ed_Betrag->clear();
    ed_BezBetrag->clear();
    if (DtaID != 0) {
        if (!Laden(DtaID, ZahlerID))
            return false;
        cb_Lastschrift->SetKey(QStringLiteral("%1;%2").arg(DtaID).arg(ZahlerID));
        ed_BezBetrag->setFocus();
    } else {
        // Laden ends the reading transaction in the other branch; here nothing has been loaded
        // yet, so it is ended before the form waits for input.
        EndTransaction(TARollback);
        cb_Lastschrift->setFocus();
    }
    // CloseQuery lets the form close with mrOk only after Buchen has returned true, so mrOk stands
    // for a booked return.
    return ShowModal() == mrOk;
}

bool Tam_DTARueckbuchung::RueckbuchungBuchen(int DtaID, int ZahlerID, TDateTime Monat)
{
    // Must come before Buchen, which takes the ids and the purpose text from what Laden stored.
    // Monat goes through the month button for the same reason: Buchen reads the controls and has
    // no parameters.
    if (!Laden(DtaID, ZahlerID))
        return false;
    bb_Datum->SetDatum(Monat);
    return Buchen();
}

bool Tam_DTARueckbuchung::Buchen()
{
    if (FDtaID == 0) {
        ShowInfoBox(QStringLiteral("Das Feld Lastschrift muss ausgefüllt werden."));
        cb_Lastschrift->setFocus();
        return false;
    }
    RueckbuchungDienst::TRueckbuchung rueckbuchung;
    rueckbuchung.DtaID = FDtaID;
    rueckbuchung.ZahlerID = FZahlerID;
    rueckbuchung.BezBetrag = ed_BezBetrag->text();
    rueckbuchung.Gebuehr = ed_Gebuehr->GetAsCurrency();
    rueckbuchung.BezGebuehr = ed_BezGebuehr->text();
    rueckbuchung.Monat = bb_Datum->Datum();
    rueckbuchung.Entfernen = cx_DTAEintragDelete->isChecked();
    // Filled from inside the write action through the by-reference capture. Left empty, it counts
    // as booked; otherwise it brings the message and the field that gets the focus.
    std::optional<RueckbuchungDienst::TAblehnung> ablehnung;
    SaveAction([&](TSchreibAktion &Aktion) { ablehnung = RueckbuchungDienst::Buchen(Aktion, rueckbuchung); });
    if (!ablehnung)
        return true;
    ShowInfoBox(ablehnung->Meldung);
    switch (ablehnung->Feld) {
    case RueckbuchungDienst::TAblehnung::Monat:
        bb_Datum->setFocus();
        break;
    case RueckbuchungDienst::TAblehnung::Betrag:
        ed_Betrag->setFocus();
        break;
    case RueckbuchungDienst::TAblehnung::Beschreibung:
        ed_BezBetrag->setFocus();
        break;
    case RueckbuchungDienst::TAblehnung::Gebuehr:
        ed_Gebuehr->setFocus();
        break;
    }
    return false;
}

void Tam_DTARueckbuchung::JqnFormAfterCreate()
{
    Td_FormFIB::JqnFormAfterCreate();
    bb_Datum->AdjustWidth();
    FitToContentAndScreen();
}

bool Tam_DTARueckbuchung::CloseQuery()
{
    if (ModalResult() != mrOk) {
        EndTransaction(TARollback);
        return true;
    }
    // An amount still being edited is normalised before Buchen reads it. The cast gives null when
    // another kind of widget, or none, has the focus, and the step is skipped.
    if (auto *edit = qobject_cast<TjqnEdit *>(focusWidget()))
        edit->Normalize();
    return Buchen();
}

Tam_DTARueckbuchung &am_DTARueckbuchung()
{
    return SingleInstance<Tam_DTARueckbuchung>::get();
}

void FreeAm_DTARueckbuchung()
{
    SingleInstance<Tam_DTARueckbuchung>::release();
}
