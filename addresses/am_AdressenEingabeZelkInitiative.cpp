/*
 * Takes a new address from plain, unlinked controls and builds the record in dt only once OK is
 * pressed. NeueAdresse resets part of the mask and shows it. CloseQuery checks the required
 * controls, lets Vorbereiten make the record and has the address service check it. Speichern runs
 * after the dialog has closed and relies on the record that CloseQuery left in dt.
 */
#include "am_AdressenEingabeZelkInitiative.h"

#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_Fast.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

Tam_AdressenEingabeZelkInitiative::Tam_AdressenEingabeZelkInitiative(QWidget *parent)
    : Td_FormF2(parent), TFormTransaction(this)
{
    setObjectName(QStringLiteral("am_AdressenEingabeZelkInitiative"));
    TdmAdr::SetAdrStatements(dt, TdmAdr::AdrSpalten());
    setWindowTitle(QStringLiteral("Neue Adresse"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    auto gruppe = [&](const QString &Caption) {
        auto *box = new QGroupBox(Caption, client);
        new QHBoxLayout(box);
        layout->addWidget(box);
        return box;
    };
    // The box must already have a layout, which gruppe gives it. Street and number, or postcode
    // and town, share one box and so stand side by side.
    auto edit = [](QGroupBox *Box, const char *Name) {
        auto *e = new QLineEdit(Box);
        e->setObjectName(QString::fromLatin1(Name));
        Box->layout()->addWidget(e);
        return e;
    };
    auto combo = [](QGroupBox *Box, const char *Name) {
        auto *c = new TvzkKeyComboBox(Box);
        c->setObjectName(QString::fromLatin1(Name));
        c->setProperty("tag", 99);
        Box->layout()->addWidget(c);
        return c;
    };
    ed_Kurz = edit(gruppe(QStringLiteral("Firma")), "ed_Kurz");
    ed_Nam = edit(gruppe(QStringLiteral("Nachname")), "ed_Nam");
    ed_Vor = edit(gruppe(QStringLiteral("Vorname")), "ed_Vor");
    QGroupBox *strasse = gruppe(QStringLiteral("Straße und Hausnummer"));
    cb_Bezirk = combo(strasse, "cb_Bezirk");
    ed_HN = edit(strasse, "ed_HN");
    ed_HN->setMaximumWidth(80);
    QGroupBox *ort = gruppe(QStringLiteral("PLZ und Ort"));
    ed_PLZ = edit(ort, "ed_PLZ");
    ed_PLZ->setMaximumWidth(80);
    ed_Ort = edit(ort, "ed_Ort");
    cb_Adressgruppe = combo(gruppe(QStringLiteral("Adressgruppe")), "cb_Adressgruppe");
    // Postcode and town get the same tag as the two combos, which puts them within the tag PAR is
    // set to. Company, names and house number stay untagged and are cleared for each entry.
    for (QLineEdit *e : {ed_PLZ, ed_Ort})
        e->setProperty("tag", 99);
    PAR->TagInclusive = 99;
    InsertClient(client);
    FuelleCombos();
}

Tam_AdressenEingabeZelkInitiative::~Tam_AdressenEingabeZelkInitiative() = default;

// Refills both lists and keeps the selection: the keys are read before Fill replaces the entries
// and set again afterwards.
void Tam_AdressenEingabeZelkInitiative::FuelleCombos()
{
    const QString bezirk = cb_Bezirk->Key(), gruppe = cb_Adressgruppe->Key();
    cb_Bezirk->Fill(dmFast().FillUniversCombo(13, true));
    cb_Adressgruppe->Fill(dmFast().FillUniversCombo(26, false));
    cb_Bezirk->SetKey(bezirk);
    cb_Adressgruppe->SetKey(gruppe);
}

int Tam_AdressenEingabeZelkInitiative::NeueAdresse()
{
    FuelleCombos();
    for (QLineEdit *e : {ed_Kurz, ed_Nam, ed_Vor, ed_HN})
        e->clear();
    ed_Kurz->setFocus();
    if (ShowModal() != mrOk)
        return 0;
    // Unlike a cancelled dialog, an accepted one has a checked but unwritten record in dt, which
    // is stored now.
    return Speichern();
}

bool Tam_AdressenEingabeZelkInitiative::CloseQuery()
{
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    // Sets the focus to the control at fault and passes the result on, so it can be chained with
    // ||. The chain stops at the first failure: with house number and town both empty, only the
    // house number is reported and focused.
    auto fehlt = [](bool Fehler, QWidget *Control) {
        if (Fehler)
            Control->setFocus();
        return Fehler;
    };
    if (fehlt(CheckKeyComboRequired(QStringLiteral("Straße und Hausnummer"), cb_Bezirk), cb_Bezirk)
        || fehlt(CheckEditRequired(QStringLiteral("Straße und Hausnummer"), ed_HN), ed_HN)
        || fehlt(CheckEditRequired(QStringLiteral("PLZ und Ort"), ed_PLZ), ed_PLZ)
        || fehlt(CheckEditRequired(QStringLiteral("PLZ und Ort"), ed_Ort), ed_Ort)
        || fehlt(CheckKeyComboRequired(QStringLiteral("Adressgruppe"), cb_Adressgruppe), cb_Adressgruppe))
        return false;
    // The record can be checked only after it has been made from the mask. If the service refuses
    // it, the dialog stays open and the next OK builds the record anew.
    Vorbereiten();
    return !fehlt(TdmAdrService::PruefenMitMeldung(dt, QStringLiteral("Firma"), false, qu).has_value(), ed_Kurz);
}

void Tam_AdressenEingabeZelkInitiative::Vorbereiten()
{
    const QString firma = ed_Kurz->text().trimmed(), nam = ed_Nam->text().trimmed(), vor = ed_Vor->text().trimmed();
    const QString hn = ed_HN->text().trimmed();
    // The short name has three sources in turn: the company, the two names, then street and house
    // number. With no company, "Muster" and "Eva" give a short name with the last name first,
    // while AN1 and UNTERSCHR get "Eva Muster".
    QString kurz = firma;
    if (kurz.isEmpty())
        kurz = JoinCommaTrimmed(nam, vor);
    if (kurz.isEmpty())
        kurz = JoinTrimmed(cb_Bezirk->currentText(), hn, QStringLiteral(" "));
    const QString name = JoinTrimmed(vor, nam, QStringLiteral(" "));
    // The record of an "OK" refused before goes.
    CancelIfEditing(&dt);
    dt.close();
    // This has to come before the setze calls, which write into the record it creates.
    TdmAdrService::NeueAdresse(dt, QStringLiteral("S"), kurz);
    // Empty input is stored as NULL rather than as an empty text.
    auto setze = [this](const char *Feld, const QString &Wert) {
        FbField feld = dt.field(QString::fromLatin1(Feld));
        if (Wert.isEmpty())
            feld.setNull();
        else
            feld.setText(Wert);
    };
    setze("NAM", nam);
    setze("VOR", vor);
    setze("AN1", name);
    // Only a part of the district entry, cut at a dash, goes into the street field. The short name
    // above uses the whole entry.
    setze("STR", JoinTrimmed(TextAfterNthChar(cb_Bezirk->currentText(), u'-', 1), hn, QStringLiteral(" ")));
    setze("PLZ", ed_PLZ->text());
    setze("ORT", ed_Ort->text());
    // toInt() gives 0 for an empty or non-numeric key, and BEZIRK_ID is then left as the new
    // record has it.
    if (const int bezirk = cb_Bezirk->Key().toInt(); bezirk != 0)
        dt.field(QStringLiteral("BEZIRK_ID")).setInt(bezirk);
    setze("UNTERSCHR", name);
}

int Tam_AdressenEingabeZelkInitiative::Speichern()
{
    // The id is already in the record before it is written, so it is read ahead of the save and
    // does not depend on the state of dt afterwards.
    const int id = dt.field(QStringLiteral("ID")).asInt();
    const QList<int> gruppen{cb_Adressgruppe->Key().toInt()};
    SaveAction([&](TSchreibAktion &Aktion) { TdmAdrService::Speichern(Aktion, dt, gruppen); });
    return id;
}

Tam_AdressenEingabeZelkInitiative &am_AdressenEingabeZelkInitiative()
{
    return SingleInstance<Tam_AdressenEingabeZelkInitiative>::get();
}
