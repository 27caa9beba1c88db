/*
 * Edits or creates one attendance type in a modal dialog that is kept as a single instance.
 * Bearbeiten and Anlegen fill the controls and FTyp and then call ShowModal; closing with result 1
 * passes through CloseQuery, which runs Pruefen and, if that succeeds, Speichern. The reads use
 * the caller's transaction through FTr, whereas the write runs in a TSchreibAktion on the
 * connection of dbMandant. FTyp carries the id and the values read from opening to saving, and
 * brings a new id back to Anlegen.
 */
#include "am_PlanerStatusEingabe.h"

#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Preise.h"
#include "vz7_KeyComboBox.h"
#include "vz7_ColorButton.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

Tam_PlanerStatusEingabe::Tam_PlanerStatusEingabe(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_PlanerStatusEingabe"));
    setWindowTitle(QStringLiteral("Anwesenheitsstatus"));
    ed_Status = new QLineEdit;
    ed_Status->setObjectName(QStringLiteral("ed_Status"));
    ed_Status->setMaxLength(60);
    cb_Art = new QComboBox;
    cb_Art->setObjectName(QStringLiteral("cb_Art"));
    // The empty entry must stay at index 0: an unknown kind falls back to it through max(0,
    // findData), and Pruefen then refuses it as missing.
    cb_Art->addItem(QString(), QString());
    cb_Art->addItem(QStringLiteral("X - Global"), QStringLiteral("X"));
    cb_Art->addItem(QStringLiteral("M - Mitarbeiter"), QStringLiteral("M"));
    cb_Art->addItem(QStringLiteral("K - Kind"), QStringLiteral("K"));
    // The kind is set by Bearbeiten or Anlegen only, since the price list and its enabling follow
    // from the caller's Art.
    cb_Art->setEnabled(false);
    ed_Kurz = new QLineEdit;
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    bb_Farbe = new TvzkColorButton;
    bb_Farbe->setObjectName(QStringLiteral("bb_Farbe"));
    bb_Farbe->setText(QStringLiteral("bitte wählen ..."));
    cx_Auswerten = new QCheckBox(QStringLiteral("Auswerten (nein -> Kürzel wird in Monatsabrechnung nicht berücksichtigt)"));
    cx_Auswerten->setObjectName(QStringLiteral("cx_Auswerten"));
    cx_Aktiv = new QCheckBox(QStringLiteral("Aktiv (nein -> Kürzel für neue Einträge nicht mehr verwendet werden)"));
    cx_Aktiv->setObjectName(QStringLiteral("cx_Aktiv"));
    cb_EGPreis = new TvzkKeyComboBox;
    cb_EGPreis->setObjectName(QStringLiteral("cb_EGPreis"));
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    FormKit::Gruppe(layout, nullptr, QStringLiteral("Kürzel"), {ed_Status});
    FormKit::Gruppe(layout, nullptr, QStringLiteral("Art (X .. Global, M... Mitarbeiter, K... Kinder)"), {cb_Art});
    FormKit::Gruppe(layout, nullptr, QStringLiteral("Bezeichnung"), {ed_Kurz});
    FormKit::Gruppe(layout, nullptr, QStringLiteral("Farbe"), {bb_Farbe});
    layout->addWidget(cx_Auswerten);
    layout->addWidget(cx_Aktiv);
    auto *preis = FormKit::Gruppe(client, nullptr, QStringLiteral("Essengeld "), {cb_EGPreis});
    preis->layout()->addWidget(new QLabel(QStringLiteral("(nur für Anwesenheitsarten für die Essengeld bezahlt werden muss)")));
    layout->addWidget(preis);
    layout->addStretch();
    InsertClient(client);
}

void Tam_PlanerStatusEingabe::FuellePreise(int PreisArt, const QString &Art, int Gespeichert)
{
    TvzkKeyList preise = dmPreise().FillPreisComboBox(PreisArt, QStringLiteral("ohne Essengeld"), 0, 0, 0);
    // A stored price that the list no longer offers stays, so that saving keeps it.
    const QString gespeichert = QString::number(Gespeichert);
    if (Gespeichert != 0
        && std::none_of(preise.Entries.cbegin(), preise.Entries.cend(),
                        [&gespeichert](const TvzkKeyString &Eintrag) { return Eintrag.Key == gespeichert; })) {
        // Needs FTr, so both callers set it before they fill the prices. An id without a row in
        // QJ_PREISE adds no entry.
        FbQuery query(*FTr);
        query.setSql(QStringLiteral("SELECT KURZ, BEZ1 FROM QJ_PREISE WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(Gespeichert);
        query.execute();
        if (!query.eof())
            preise.AddInt(Gespeichert, query.field(0).asText() + QStringLiteral(" - ") + query.field(1).asText());
    }
    cb_EGPreis->Fill(preise);
    if (Gespeichert != 0)
        cb_EGPreis->SelectKeyInt(Gespeichert);
    const TDateTime heute = AktDatum();
    // Staff meal money has a setting of its own; the other kinds share the second one. Both are
    // asked for today's date, not for the date of an attendance entry.
    cb_EGPreis->setEnabled(Art == QStringLiteral("M") ? dmFast().IsMitarbeiterEssengeldAusAnwesenheit(heute)
                                                      : dmFast().IsEssengeldAusAnwesenheit(heute));
}

// Returns false both when the type no longer exists, in which case no dialog appears, and when the
// dialog is cancelled.
bool Tam_PlanerStatusEingabe::Bearbeiten(FbTransaction &Transaction, int StatusId, const QString &Art, int PreisArt)
{
    FTr = &Transaction;
    setWindowTitle(QStringLiteral("Anwesenheitsart bearbeiten"));
    FbQuery query(Transaction);
    query.setSql(QStringLiteral("SELECT ") + AnwesenheitDienst::StatusTypSpalten.join(QStringLiteral(", "))
                 + QStringLiteral(" FROM QJ_KALSTA WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(StatusId);
    query.execute();
    if (query.eof())
        return false;
    FTyp = {};
    FTyp.Id = StatusId;
    // The values as read stay in FTyp, so that Speichern can hand them to the service together
    // with the new ones. The fields are fetched by position below, so the order of
    // StatusTypSpalten must remain code, kind, description, colour, evaluation, price, active.
    FTyp.Gelesen = GeleseneWerte(query, AnwesenheitDienst::StatusTypSpalten);
    const QString art = query.field(1).asText().trimmed();
    ed_Status->setText(query.field(0).asText().trimmed());
    // A row without a kind takes the one the caller works with.
    cb_Art->setCurrentIndex(std::max(0, cb_Art->findData(art.isEmpty() ? Art : art)));
    ed_Kurz->setText(query.field(2).asText());
    bb_Farbe->SetColor(query.field(3).asInt());
    cx_Auswerten->setChecked(query.field(4).asText().trimmed() == QStringLiteral("J"));
    const int preis = query.field(5).asInt();
    // NULL counts as active, so a type that never had the flag opens ticked and is saved as
    // active.
    cx_Aktiv->setChecked(query.field(6).isNull() || query.field(6).asInt() == 1);
    query.close();
    FuellePreise(PreisArt, Art, preis);
    ed_Status->setFocus();
    const bool ok = ShowModal() == 1;
    // The transaction belongs to the caller, so the pointer is dropped once the dialog is done
    // with it.
    FTr = nullptr;
    return ok;
}

int Tam_PlanerStatusEingabe::Anlegen(FbTransaction &Transaction, int PreisArt, const QString &Art)
{
    FTr = &Transaction;
    // The instance is reused, so the id and the read values of the type edited last must go;
    // otherwise Speichern would carry them into the new type.
    FTyp = {};
    FuellePreise(PreisArt, Art, 0);
    setWindowTitle(QStringLiteral("Neue Anwesenheitsart anlegen"));
    ed_Status->clear();
    ed_Kurz->clear();
    cb_Art->setCurrentIndex(std::max(0, cb_Art->findData(Art)));
    bb_Farbe->SetColor(0);
    cx_Auswerten->setChecked(false);
    cx_Aktiv->setChecked(true);
    ed_Status->setFocus();
    // Speichern has already run inside ShowModal at this point and has put the new id into FTyp.
    const int id = ShowModal() == 1 ? FTyp.Id : 0;
    FTr = nullptr;
    return id;
}

bool Tam_PlanerStatusEingabe::Pruefen()
{
    const QString art = cb_Art->currentData().toString();
    struct Pflicht {
        QWidget *Feld;
        QString Text, Name;
    } const pflicht[] = {{ed_Status, ed_Status->text().trimmed(), QStringLiteral("Kürzel")},
                         {cb_Art, art, QStringLiteral("Art (X .. Global, M... Mitarbeiter, K... Kinder)")},
                         {ed_Kurz, ed_Kurz->text().trimmed(), QStringLiteral("Bezeichnung")}};
    // Stops at the first empty field, so the user gets one message at a time, in the order code,
    // kind, description.
    for (const Pflicht &p : pflicht)
        if (p.Text.isEmpty()) {
            ShowInfoBox(QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(p.Name));
            p.Feld->setFocus();
            return false;
        }
    // Checks the code first, then the description. Only types of the same kind compete: "u"
    // clashes with "U" of kind M, but not with a "U" of kind K. ID<>:ID keeps the edited row from
    // clashing with itself.
    for (const auto &[feld, edit] : {std::pair{QStringLiteral("STATUS"), ed_Status}, std::pair{QStringLiteral("KURZ"), ed_Kurz}}) {
        FbQuery query(*FTr);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA WHERE ID<>:ID AND ART=:ART AND UPPER(") + feld
                     + QStringLiteral(")=UPPER(:WERT)"));
        query.param(QStringLiteral("ID")).setInt(FTyp.Id);
        query.param(QStringLiteral("ART")).setText(art);
        query.param(QStringLiteral("WERT")).setText(edit->text().trimmed());
        query.execute();
        if (query.field(0).asInt() > 0) {
            ShowInfoBox(QStringLiteral("Es gibt bereits eine Anwesenheitsart ") + art + QStringLiteral(" - ")
                        + edit->text().trimmed());
            edit->setFocus();
            return false;
        }
    }
    return true;
}

int Tam_PlanerStatusEingabe::Speichern()
{
    // Works on a copy, which keeps the id and the read values of FTyp while the fields of the
    // dialog replace the rest.
    AnwesenheitDienst::TStatusTyp typ = FTyp;
    typ.Status = ed_Status->text().trimmed();
    typ.Art = cb_Art->currentData().toString();
    typ.Kurz = ed_Kurz->text().trimmed();
    typ.Farbe = bb_Farbe->Color();
    typ.Auswerten = cx_Auswerten->isChecked();
    typ.EgPreisId = cb_EGPreis->KeyAsInteger();
    typ.Aktiv = cx_Aktiv->isChecked();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    const int id = AnwesenheitDienst::SpeichereStatusTyp(aktion, typ);
    aktion.Commit();
    // Taken over only after the commit: if the write throws, FTyp keeps its former id and a new
    // type is still treated as new at the next attempt.
    FTyp.Id = id;
    return id;
}

bool Tam_PlanerStatusEingabe::CloseQuery()
{
    // Any result other than 1 closes without checks and without saving.
    if (ModalResult() != 1)
        return true;
    // Without a transaction Pruefen could not run its queries, so saving is refused before it is
    // called.
    if (!FTr || !Pruefen())
        return false;
    Speichern();
    return true;
}

Tam_PlanerStatusEingabe &am_PlanerStatusEingabe()
{
    return SingleInstance<Tam_PlanerStatusEingabe>::get();
}
