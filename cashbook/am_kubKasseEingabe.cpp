/*
 * Runs the modal dialog that creates, changes or copies one finance account in QJ_KUB. Neu,
 * Bearbeiten and Kopie each begin with Vorbereiten, which empties the state left by the previous
 * call; the latter two then read an account through Laden, and all end in Ausfuehren. Saving
 * happens inside CloseQuery while the dialog is still open, so a refused check leaves the input in
 * place. FId carries the result: 0 means not yet stored, and CloseQuery puts the stored id there
 * before Ausfuehren returns it.
 */
#include "am_kubKasseEingabe.h"

#include "FbQuery.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_GetKUB.h"
#include "dm_Recht.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>


Tam_kubKasseEingabe::Tam_kubKasseEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_kubKasseEingabe"));
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    // Each call appends its box to the form, so the order of the calls below is the order on
    // screen.
    const auto gruppe = [&](const char *Name, const QString &Caption) {
        auto *box = new QGroupBox(Caption, client);
        box->setObjectName(QLatin1String(Name));
        new QVBoxLayout(box);
        box->layout()->setContentsMargins(4, 2, 4, 2);
        form->addWidget(box);
        return box;
    };
    QGroupBox *box = gruppe("gb_Kurz", QStringLiteral("Kurzbezeichnung"));
    ed_Kurz = new QLineEdit(box);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    box->layout()->addWidget(ed_Kurz);
    box = gruppe("gb_Art", QStringLiteral("Art des Finanzkontos"));
    cb_Art = new TvzkKeyComboBox(box);
    cb_Art->setObjectName(QStringLiteral("cb_Art"));
    box->layout()->addWidget(cb_Art);
    box = gruppe("gb_Bearbeiter", QStringLiteral("Bearbeiter des Finanzkontos"));
    cb_Bearbeiter = new TvzkKeyComboBox(box);
    cb_Bearbeiter->setObjectName(QStringLiteral("cb_Bearbeiter"));
    box->layout()->addWidget(cb_Bearbeiter);
    box = gruppe("gb_Bank", QStringLiteral("Bankverbindung, wenn das Finanzkonto ein Bankkonto ist"));
    ed_IBAN = new QLineEdit(box);
    ed_IBAN->setObjectName(QStringLiteral("ed_IBAN"));
    // The limit counts typed blanks too: a 22-character IBAN in groups of four takes 22 + 5 = 27
    // places. CloseQuery removes the blanks before saving.
    ed_IBAN->setMaxLength(34);
    ed_IBAN->setPlaceholderText(QStringLiteral("IBAN"));
    ed_Kontoinhaber = new QLineEdit(box);
    ed_Kontoinhaber->setObjectName(QStringLiteral("ed_Kontoinhaber"));
    ed_Kontoinhaber->setMaxLength(60);
    ed_Kontoinhaber->setPlaceholderText(QStringLiteral("Kontoinhaber"));
    box->layout()->addWidget(ed_IBAN);
    box->layout()->addWidget(ed_Kontoinhaber);
    gb_Kita = gruppe("gb_Kita", QStringLiteral("Finanzkonto gehört zur Einrichtung"));
    cb_Kita = new TvzkKeyComboBox(gb_Kita);
    cb_Kita->setObjectName(QStringLiteral("cb_Kita"));
    gb_Kita->layout()->addWidget(cb_Kita);
    // The box is created hidden, yet Laden and CloseQuery still pass KitaID through its combo, so
    // the combo has to be filled all the same.
    gb_Kita->setVisible(false);
    cx_ImportEnabled = new QCheckBox(QStringLiteral("Konto für Datenimport freigegeben"), client);
    cx_ImportEnabled->setObjectName(QStringLiteral("cx_ImportEnabled"));
    form->addWidget(cx_ImportEnabled);
    form->addStretch();
    InsertClient(client);
}

Tam_kubKasseEingabe::~Tam_kubKasseEingabe() = default;

void Tam_kubKasseEingabe::Vorbereiten()
{
    if (trans.isActive())
        trans.rollback();
    cb_Art->Fill(dmFast().FillStatusComboMitText(63, QStringLiteral("[Nicht zugeordnet.]")));
    cb_Bearbeiter->Fill(dmFast().FillBearbeiterCombo(true));
    TvzkKeyList kitas;
    // Key 0 with an empty caption comes first, so that an account without a Kita has an entry to
    // select.
    kitas.AddInt(0, QString());
    kitas.Entries += dmFast().FillKitaCombo().Entries;
    cb_Kita->Fill(kitas);
    FId = 0;
    FKonto = TKubKonto();
    for (QLineEdit *e : {ed_Kurz, ed_IBAN, ed_Kontoinhaber})
        e->clear();
    cb_Art->SetKey(QString());
    cb_Bearbeiter->SetKeyAsInteger(0);
    cb_Kita->SetKeyAsInteger(0);
    cx_ImportEnabled->setChecked(false);
}

// Reads the account through trans into FKonto and from there into the fields. It leaves FId alone:
// Bearbeiten sets it afterwards, while Kopie keeps the 0 from Vorbereiten, which makes the save a
// new account.
bool Tam_kubKasseEingabe::Laden(int KubID)
{
    if (!dmKUB().KontoLesen(trans, KubID, FKonto))
        return false;
    ed_Kurz->setText(FKonto.Kurz);
    cb_Art->SetKey(FKonto.Art);
    cb_Bearbeiter->SetKeyAsInteger(FKonto.Bearbeiter);
    ed_Kontoinhaber->setText(FKonto.Kontoinhaber);
    cb_Kita->SetKeyAsInteger(FKonto.KitaID);
    ed_IBAN->setText(FKonto.IBAN);
    cx_ImportEnabled->setChecked(FKonto.ImportEnabled);
    return true;
}

int Tam_kubKasseEingabe::Ausfuehren()
{
    cb_Art->setFocus();
    if (ShowModal() != mrOk) {
        if (trans.isActive())
            trans.rollback();
        return 0;
    }
    return FId;
}

int Tam_kubKasseEingabe::Neu()
{
    Vorbereiten();
    if (!dmRecht().HatRecht(1402) && !dmRecht().CheckRecht(1401, true))
        return 0;
    setWindowTitle(QStringLiteral("Kassenbuch / Bankkonto anlegen ..."));
    return Ausfuehren();
}

bool Tam_kubKasseEingabe::Bearbeiten(int KubID)
{
    Vorbereiten();
    if (!dmRecht().DarfKasseBearbeiten(KubID, true) || !Laden(KubID))
        return false;
    FId = KubID;
    setWindowTitle(QStringLiteral("Kassenbuch / Bankkonto bearbeiten ..."));
    return Ausfuehren() != 0;
}

int Tam_kubKasseEingabe::Kopie(int KubID)
{
    Vorbereiten();
    if (!dmRecht().HatRecht(1402) && !dmRecht().CheckRecht(1401, true))
        return 0;
    if (!Laden(KubID))
        return 0;
    // The id and Gelesen belong to the row that was read and must not go along into the copy.
    FKonto.ID = 0;
    FKonto.Gelesen.clear();
    setWindowTitle(QStringLiteral("Kassenbuch / Bankkonto kopieren ..."));
    return Ausfuehren();
}

// Checks and saves on OK only; any other way of closing goes straight to the base class. A failed
// check returns false, which keeps the dialog open, mostly with the focus on the field concerned.
bool Tam_kubKasseEingabe::CloseQuery()
{
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    const QString kurz = ed_Kurz->text().trimmed();
    FbQuery q(trans);
    // The comparison ignores case and leaves out the account itself: with FId 7, row 7 may keep
    // its name. With FId 0 no stored account is left out, so a copy still bearing the original's
    // name is refused until it is renamed.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUB WHERE UPPER(KURZ)=UPPER(:KURZ) AND ID<>:ID"));
    q.param(QStringLiteral("KURZ")).setText(kurz);
    q.param(QStringLiteral("ID")).setInt(FId);
    q.execute();
    const bool doppelt = q.field(0).asInt() > 0;
    q.close();
    if (doppelt) {
        ShowInfoBox(QStringLiteral("Es existiert bereits ein Finanzkonto\rmit der Bezeichnung ") + kurz);
        ed_Kurz->setFocus();
        return false;
    }
    if (cb_Art->Key().isEmpty()) {
        ShowInfoBoxFmt(QStringLiteral("Das Feld %s muss ausgefüllt werden."), {QStringLiteral("Art des Finanzkontos")});
        cb_Art->setFocus();
        return false;
    }
    if (CheckEditRequired(QStringLiteral("Kurzbezeichnung"), ed_Kurz))
        return false;
    // Works on a copy of FKonto, so that a save ending in an exception leaves FKonto and FId as
    // they were.
    TKubKonto k = FKonto;
    k.ID = FId;
    k.Kurz = kurz;
    k.Art = cb_Art->Key();
    k.Bearbeiter = cb_Bearbeiter->KeyAsInteger();
    k.Kontoinhaber = ed_Kontoinhaber->text().trimmed();
    k.KitaID = cb_Kita->KeyAsInteger();
    // Stored without blanks and in capitals: "de12 3456" becomes "DE123456".
    k.IBAN = ed_IBAN->text().remove(u' ').toUpper();
    k.ImportEnabled = cx_ImportEnabled->isChecked();
    // trans is read-only, so writing needs an action with a transaction of its own.
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    dmKUB().KontoSpeichern(aktion, k);
    aktion.Commit();
    if (trans.isActive())
        trans.commit();
    FKonto = k;
    // KontoSpeichern works on k itself; for a new account its id is taken from there.
    FId = k.ID;
    Datenbank().PostDatenGeaendert(0);
    // The caches are renewed after the commit, because a reload before it could still pick up the
    // old values.
    dmFast().LoadAll();
    dmGetKUB().ResetCache();
    return Td_FormF2::CloseQuery();
}

Tam_kubKasseEingabe &am_kubKasseEingabe()
{
    return SingleInstance<Tam_kubKasseEingabe>::get();
}

void FreeAm_kubKasseEingabe()
{
    SingleInstance<Tam_kubKasseEingabe>::release();
}
