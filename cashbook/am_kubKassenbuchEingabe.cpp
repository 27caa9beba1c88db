/*
 * Runs the modal dialog for one cash-book entry. Neu, Bearbeiten and Kopie call Vorbereiten first,
 * which reads the settings and empties the fields, then set the closing date and check rights,
 * fill the fields from remembered proposals or from a stored entry, and finish in Ausfuehren. On
 * OK, CloseQuery validates, fills empty texts and calls Speichern before the dialog closes.
 * Reading uses the read-only member trans, while writing uses a separate action that stores the
 * entry and the next proposals together. FEintrag, FId and FKubID carry the state between these
 * steps.
 */
#include "am_kubKassenbuchEingabe.h"

#include "FbQuery.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "am_kubKategorieEingabe.h"
#include "am_kubKostenstellenEingabe.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace FormKit;

namespace {

TjqnEdit *Betragsfeld(QWidget *Parent, const char *Name)
{
    auto *e = new TjqnEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetDataType(jqndtCurrency);
    return e;
}

// KURZ and BEZ of a category or cost centre.
std::pair<QString, QString> Texte(FbTransaction &T, const QString &Tabelle, int Id)
{
    // Id 0 is the "[Nicht zugeordnet.]" choice. It yields two empty texts, as does an id whose row
    // no longer exists, so callers need no special case.
    if (!Id)
        return {};
    FbQuery q(T);
    // A table name cannot be a query parameter, so it is joined into the statement; the callers
    // pass fixed names only. The id goes in as a parameter.
    q.setSql(QStringLiteral("SELECT KURZ, BEZ FROM ") + Tabelle + QStringLiteral(" WHERE ID=:ID"));
    q.param(QStringLiteral("ID")).setInt(Id);
    q.execute();
    std::pair<QString, QString> t;
    if (!q.eof())
        t = {q.field(0).asText().trimmed(), q.field(1).asText().trimmed()};
    return t;
}

}  // namespace

Tam_kubKassenbuchEingabe::Tam_kubKassenbuchEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_kubKassenbuchEingabe"));
    resize(560, 560);
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    ed_Beleg = new QLineEdit;
    ed_Beleg->setObjectName(QStringLiteral("ed_Beleg"));
    ed_Beleg->setMaxLength(60);
    gb_Beleg = Feldgruppe(form, "gb_Beleg", QStringLiteral("Beleg"), ed_Beleg);
    ed_Datum = new TDateEdit(client);
    ed_Datum->setObjectName(QStringLiteral("ed_Datum"));
    Feldgruppe(form, "gb_Datum", QStringLiteral("Buchungsdatum"), ed_Datum);
    ed_Betrag = Betragsfeld(client, "ed_Betrag");
    gb_Betrag = Feldgruppe(form, "gb_Betrag", QStringLiteral("Betrag"), ed_Betrag);
    pa_BetragEA = new QWidget(client);
    pa_BetragEA->setObjectName(QStringLiteral("pa_BetragEA"));
    auto *ea = new QHBoxLayout(pa_BetragEA);
    ea->setContentsMargins(0, 0, 0, 0);
    ed_Einnahme = Betragsfeld(pa_BetragEA, "ed_Einnahme");
    ed_Ausgabe = Betragsfeld(pa_BetragEA, "ed_Ausgabe");
    for (auto [edit, caption, name] : {std::tuple{ed_Einnahme, "Einnahmebetrag", "gb_Einnahme"},
                                       std::tuple{ed_Ausgabe, "Ausgabebetrag", "gb_Ausgabe"}}) {
        auto *box = new QGroupBox(QString::fromUtf8(caption), pa_BetragEA);
        box->setObjectName(QLatin1String(name));
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(4, 2, 4, 2);
        // The edit was created on the panel and moves into its own box here, so that box and edit
        // are shown and hidden together with the panel.
        edit->setParent(box);
        l->addWidget(edit);
        ea->addWidget(box);
    }
    form->addWidget(pa_BetragEA);
    ed_Kurz = new QLineEdit;
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    Feldgruppe(form, "gb_Kurz", QStringLiteral("Kurzname"), ed_Kurz);
    ed_Bez = new QLineEdit;
    ed_Bez->setObjectName(QStringLiteral("ed_Bez"));
    ed_Bez->setMaxLength(128);
    Feldgruppe(form, "gb_Bez", QStringLiteral("Bezeichnung"), ed_Bez);
    cb_Kategorie = new TvzkKeyComboBox(client);
    cb_Kategorie->setObjectName(QStringLiteral("cb_Kategorie"));
    bb_Kategorie = new QToolButton;
    bb_Kategorie->setObjectName(QStringLiteral("bb_Kategorie"));
    bb_Kategorie->setText(QStringLiteral("..."));
    bb_Kategorie->setToolTip(QStringLiteral("neue Kategorie anlegen"));
    Feldgruppe(form, "gb_Kategorie", QStringLiteral("Kategorie"), cb_Kategorie, bb_Kategorie);
    cb_Kostenstelle = new TvzkKeyComboBox(client);
    cb_Kostenstelle->setObjectName(QStringLiteral("cb_Kostenstelle"));
    bb_Kostenstelle = new QToolButton;
    bb_Kostenstelle->setObjectName(QStringLiteral("bb_Kostenstelle"));
    bb_Kostenstelle->setText(QStringLiteral("..."));
    bb_Kostenstelle->setToolTip(QStringLiteral("neue Kostenstelle anlegen"));
    Feldgruppe(form, "gb_Kostenstelle", QStringLiteral("Kostenstelle"), cb_Kostenstelle, bb_Kostenstelle);
    cb_PROJEKT_ID = new TvzkKeyComboBox(client);
    cb_PROJEKT_ID->setObjectName(QStringLiteral("cb_PROJEKT_ID"));
    gb_PROJEKT_ID = Feldgruppe(form, "gb_PROJEKT_ID", QStringLiteral("gehört zu Projekt"), cb_PROJEKT_ID);
    ed_Bem = new QPlainTextEdit;
    ed_Bem->setObjectName(QStringLiteral("ed_Bem"));
    Feldgruppe(form, "gb_Bem", QStringLiteral("Bemerkung"), ed_Bem);
    InsertClient(client);
    connect(bb_Kategorie, &QToolButton::clicked, this, [this] {
        // Neu gives 0 when nothing was created, and the selection then stays as it is. Otherwise
        // the list has to be refilled before the new id can be selected in it.
        if (const int id = am_kubKategorieEingabe().Neu(ed_Kurz->text(), QString())) {
            FuellenKatKst();
            cb_Kategorie->SetKeyAsInteger(id);
            cb_Kategorie->setFocus();
        }
    });
    connect(bb_Kostenstelle, &QToolButton::clicked, this, [this] {
        if (const int id = am_kubKostenstellenEingabe().Neu()) {
            FuellenKatKst();
            cb_Kostenstelle->SetKeyAsInteger(id);
            cb_Kostenstelle->setFocus();
        }
    });
}

// Rebuilds both lists while the dialog may already hold a selection. The keys are read before
// Clear, which empties the lists, and set again once the entries are back. The loops end at the
// first index for which the cache returns a null pointer.
void Tam_kubKassenbuchEingabe::FuellenKatKst()
{
    const int kat = cb_Kategorie->KeyAsInteger();
    const int kst = cb_Kostenstelle->KeyAsInteger();
    cb_Kategorie->Clear();
    cb_Kategorie->AddKeyInt(0, QStringLiteral("[Nicht zugeordnet.]"));
    for (int i = 0; TKUBKatObj *o = dmFast().GetKategorieObjAt(i); ++i)
        cb_Kategorie->AddKeyInt(o->ID, o->KURZ);
    cb_Kostenstelle->Clear();
    cb_Kostenstelle->AddKeyInt(0, QStringLiteral("[Nicht zugeordnet.]"));
    for (int i = 0; TKUBKstObj *o = dmFast().GetKostenstelleObjAt(i); ++i)
        cb_Kostenstelle->AddKeyInt(o->ID, o->KURZ);
    cb_Kategorie->SetKeyAsInteger(kat);
    cb_Kostenstelle->SetKeyAsInteger(kst);
}

Tam_kubKassenbuchEingabe::~Tam_kubKassenbuchEingabe() = default;

// Brings the shared instance to a known state for the next call. It does not touch the date, the
// closing date or the account id, and the combos keep their previous keys, so Neu and Laden have
// to set these themselves.
void Tam_kubKassenbuchEingabe::Vorbereiten()
{
    // In mode 0 the user types the receipt, which makes it a visible and required field. In the
    // other modes the box is hidden and the number comes with saving.
    FModus = dmFast().ParInt(QStringLiteral("KUB_BELEGNUMMERN_MODUS"));
    FFormat = dmFast().ParInt(QStringLiteral("KUB_BELEGNUMMERN_FORMAT"));
    FGetrennt = dmFast().ParBool(QStringLiteral("KUB_EINGABE_EA_GETRENNT"));
    FuellenKatKst();
    for (QToolButton *b : {bb_Kategorie, bb_Kostenstelle})
        b->setVisible(dmRecht().HatRecht(1401));
    cb_PROJEKT_ID->Fill(dmFast().FillKubProjektCombo());
    // With a single entry there is nothing to choose, so the box is hidden. Speichern still stores
    // the combo's key, which is why Neu and Laden set it in either case.
    gb_PROJEKT_ID->setVisible(cb_PROJEKT_ID->count() > 1);
    gb_Beleg->setVisible(FModus == 0);
    gb_Betrag->setVisible(!FGetrennt);
    pa_BetragEA->setVisible(FGetrennt);
    if (trans.isActive())
        trans.rollback();
    FId = 0;
    FEintrag = TKubEintrag();
    for (QLineEdit *e : {ed_Beleg, ed_Kurz, ed_Bez})
        e->clear();
    ed_Bem->clear();
    for (TjqnEdit *e : {ed_Betrag, ed_Einnahme, ed_Ausgabe})
        e->clear();
}

// Loads the entry into FEintrag and the fields, and takes the account from it into FKubID.
// Bearbeiten and Kopie can therefore use FKubID only after this call.
bool Tam_kubKassenbuchEingabe::Laden(int EntryID)
{
    if (!dmKUB().EintragLesen(trans, EntryID, FEintrag))
        return false;
    const TKubEintrag &e = FEintrag;
    FKubID = e.KubID;
    ed_Beleg->setText(e.Beleg);
    ed_Betrag->SetAsCurrency(e.Betrag);
    // One signed amount is split over two fields without a sign. An entry of -25.50 shows 0 as
    // income and 25.50 as expense, and Speichern turns it back with 0 - 25.50 = -25.50. The single
    // field is filled as well, so either layout can be shown.
    ed_Einnahme->SetAsCurrency(e.Betrag > Currency() ? e.Betrag : Currency());
    ed_Ausgabe->SetAsCurrency(e.Betrag < Currency() ? -e.Betrag : Currency());
    ed_Kurz->setText(e.Kurz);
    ed_Bez->setText(e.Bez);
    ed_Datum->SetDate(e.Datum);
    ed_Bem->setPlainText(e.Bem);
    cb_Kategorie->SetKeyAsInteger(e.KatID);
    cb_Kostenstelle->SetKeyAsInteger(e.KstID);
    cb_PROJEKT_ID->SetKeyAsInteger(e.ProjektID);
    return true;
}

int Tam_kubKassenbuchEingabe::Ausfuehren()
{
    // The receipt box is hidden in the automatic modes, so the focus goes to the date there.
    if (FModus == 0)
        ed_Beleg->setFocus();
    else
        ed_Datum->setFocus();
    if (ShowModal() != mrOk) {
        if (trans.isActive())
            trans.rollback();
        return 0;
    }
    return FId;
}

int Tam_kubKassenbuchEingabe::Neu(int KubID)
{
    Vorbereiten();
    FKubID = KubID;
    FKAbschluss = dmKUB().GetKassenabschluss(KubID);
    if (!dmRecht().DarfKasseBearbeiten(KubID, true))
        return 0;
    setWindowTitle(QStringLiteral("Eintrag anlegen ..."));
    // The proposals are the values Speichern remembered for this account, under a name made from a
    // prefix and the account id. The second argument is used as long as nothing is remembered. In
    // the automatic modes the receipt stays empty.
    if (FModus == 0)
        ed_Beleg->setText(dmPAR().GetString(KubParameterName(QStringLiteral("KUB_B"), KubID),
                                            QStringLiteral("Hier die Belegnummer eingeben")));
    ed_Datum->SetDate(dmPAR().GetDateTime(KubParameterName(QStringLiteral("KUB_D"), KubID), AktDatumZeit()));
    ed_Kurz->setText(dmPAR().GetString(KubParameterName(QStringLiteral("KUB_K"), KubID),
                                       QStringLiteral("Hier den Kurznamen eingeben")));
    cb_Kategorie->SetKeyAsInteger(0);
    cb_Kostenstelle->SetKeyAsInteger(0);
    cb_PROJEKT_ID->SetKeyAsInteger(0);
    return Ausfuehren();
}

bool Tam_kubKassenbuchEingabe::Bearbeiten(int EntryID)
{
    Vorbereiten();
    FKAbschluss = dmKUB().KassenabschlussDesEintrags(EntryID);
    if (!dmRecht().DarfKassenbuchungAendern(EntryID, true))
        return false;
    if (!Laden(EntryID)) {
        trans.rollback();
        return false;
    }
    setWindowTitle(QStringLiteral("Eintrag bearbeiten ..."));
    // Set only after a successful Laden. With this id Speichern writes back to the existing entry;
    // without it the entry would be stored as a new one.
    FId = EntryID;
    // An entry without a receipt is offered the last one remembered for its account. This needs
    // the FKubID that Laden has just set.
    if (FModus == 0 && ed_Beleg->text().trimmed().isEmpty())
        ed_Beleg->setText(dmPAR().GetString(KubParameterName(QStringLiteral("KUB_B"), FKubID)));
    return Ausfuehren() != 0;
}

int Tam_kubKassenbuchEingabe::Kopie(int EntryID)
{
    Vorbereiten();
    FKAbschluss = dmKUB().KassenabschlussDesEintrags(EntryID);
    if (!dmRecht().HatRecht(1400) && !dmRecht().HatRecht(1402))
        return 0;
    if (!Laden(EntryID)) {
        trans.rollback();
        return 0;
    }
    // The right to the account can be checked only now, because the account is known from the
    // loaded entry. The read transaction is already in use by then and has to be ended on refusal.
    if (!dmRecht().DarfKasseBearbeiten(FKubID, true)) {
        trans.rollback();
        return 0;
    }
    setWindowTitle(QStringLiteral("Eintrag kopieren ..."));
    // Under automatic numbering the copy draws a number of its own when it is saved.
    if (FModus != 0)
        ed_Beleg->clear();
    // These three values belong to the original and must not pass to the copy. What else FEintrag
    // holds goes along, including columns without a field, since Speichern starts from it.
    FEintrag.ID = 0;
    FEintrag.GegenKennung.clear();
    FEintrag.Gelesen.clear();
    return Ausfuehren();
}

// Validates and saves on OK; other ways of closing skip both. Each failed check returns false, so
// the dialog stays open with its input. The order matters: the texts are completed before the
// short name is required, and Speichern runs only after all checks have passed.
bool Tam_kubKassenbuchEingabe::CloseQuery()
{
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    if (CheckDateEditRequired(QStringLiteral("Buchungsdatum"), ed_Datum))
        return false;
    // The time of day is dropped, so that only the calendar day is compared with the closing date.
    // Without a closing date there is no lock.
    const TDateTime datum = ed_Datum->GetDate().datePart();
    if (FKAbschluss.isSet() && datum < FKAbschluss) {
        ShowInfoBoxFmt(QStringLiteral("Der letzte Kassenabschluss war am %s"), {GermanFormat::formatDate(FKAbschluss)});
        ed_Datum->setFocus();
        return false;
    }
    if (FModus == 0 && CheckEditRequired(QStringLiteral("Beleg"), ed_Beleg))
        return false;
    if (FGetrennt) {
        const bool einnahme = !ed_Einnahme->GetAsCurrency().isZero();
        const bool ausgabe = !ed_Ausgabe->GetAsCurrency().isZero();
        // Exactly one of the two must be filled. Both empty gives false == false and both filled
        // gives true == true, so either case is refused; 10.00 and 0 give true and false and pass.
        if (einnahme == ausgabe) {
            ShowInfoBox(QStringLiteral("Bitte Einnahmebetrag oder Ausgabebetrag eintragen."));
            ed_Einnahme->setFocus();
            return false;
        }
    } else if (ed_Betrag->GetAsCurrency().isZero()) {
        ShowInfoBoxFmt(QStringLiteral("Das Feld %s muss ausgefüllt werden."), {QStringLiteral("Betrag")});
        ed_Betrag->setFocus();
        return false;
    }
    // The category goes first and the cost centre fills only what is still empty. If both fields
    // are empty, a category with KURZ "Miete" and no BEZ and a cost centre "Haus 1" / "Haus Nord"
    // give "Miete" and "Haus Nord". Text the user typed is not replaced.
    const auto kat = Texte(trans, QStringLiteral("QJ_KUBKAT"), cb_Kategorie->KeyAsInteger());
    if (ed_Kurz->text().trimmed().isEmpty())
        ed_Kurz->setText(kat.first);
    if (ed_Bez->text().trimmed().isEmpty())
        ed_Bez->setText(kat.second);
    const auto kst = Texte(trans, QStringLiteral("QJ_KUBKST"), cb_Kostenstelle->KeyAsInteger());
    if (ed_Kurz->text().trimmed().isEmpty())
        ed_Kurz->setText(kst.first);
    if (ed_Bez->text().trimmed().isEmpty())
        ed_Bez->setText(kst.second);
    // Checked after the filling, so an empty short name is accepted when category or cost centre
    // supplies one. The longer text may stay empty.
    if (CheckEditRequired(QStringLiteral("Kurzname"), ed_Kurz))
        return false;
    Speichern();
    Datenbank().PostDatenGeaendert(0);
    return Td_FormF2::CloseQuery();
}

// Builds the entry from FEintrag and the fields, then writes it in one action together with the
// proposals for the next entry. FEintrag and FId change only after the commit, so after an
// exception the dialog can be confirmed again from the same state.
void Tam_kubKassenbuchEingabe::Speichern()
{
    TKubEintrag e = FEintrag;
    e.ID = FId;
    e.KubID = FKubID;
    e.KatID = cb_Kategorie->KeyAsInteger();
    e.KstID = cb_Kostenstelle->KeyAsInteger();
    e.ProjektID = cb_PROJEKT_ID->KeyAsInteger();
    e.Beleg = ed_Beleg->text();
    e.Betrag = FGetrennt ? ed_Einnahme->GetAsCurrency() - ed_Ausgabe->GetAsCurrency() : ed_Betrag->GetAsCurrency();
    e.Kurz = ed_Kurz->text();
    e.Bez = ed_Bez->text();
    e.Datum = ed_Datum->GetDate();
    e.Bem = ed_Bem->toPlainText();
    TdmPAR &par = dmPAR();
    // The action is declared inside the try block, so on an exception it is already destroyed when
    // the handler reloads the settings.
    try {
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        // The service works on e itself: id and receipt are read back from it. The settings below
        // must therefore come after this call, or they would miss a number drawn here.
        dmKUB().EintragSpeichern(aktion, e, FModus, FFormat);
        // The next new entry of this account proposes this one's receipt, date and text:
        // remembered in the same action as the entry.
        FbTransaction &t = aktion.Transaktion();
        par.SetStringTr(t, KubParameterName(QStringLiteral("KUB_B"), FKubID), e.Beleg);
        par.SetStringTr(t, KubParameterName(QStringLiteral("KUB_D"), FKubID), GermanFormat::formatDateTime(e.Datum));
        par.SetStringTr(t, KubParameterName(QStringLiteral("KUB_K"), FKubID), e.Kurz);
        aktion.Commit();
    } catch (...) {
        // The settings copy read the values of the action that did not commit.
        par.Neuladen();
        // Passed on so that CloseQuery stops here too: it neither announces a change nor lets the
        // dialog close.
        throw;
    }
    if (trans.isActive())
        trans.commit();
    FEintrag = e;
    FId = e.ID;
    // Shows the receipt as stored, which in the automatic modes differs from the empty or old text
    // in the field.
    ed_Beleg->setText(e.Beleg);
}

Tam_kubKassenbuchEingabe &am_kubKassenbuchEingabe()
{
    return SingleInstance<Tam_kubKassenbuchEingabe>::get();
}

void FreeAm_kubKassenbuchEingabe()
{
    SingleInstance<Tam_kubKassenbuchEingabe>::release();
}
