// The entry points of the sample data: a set of the set table by its number, the sample of a
// federal state, the named test cases, the chooser's list and a set that did not finish.

#include "dm_Demo.h"

#include "BundeslandAbfrage.h"
#include "dm_Datenbank.h"
#include "dm_DemoBerlin.h"
#include "dm_DemoBRB.h"
#include "dm_DemoHH.h"
#include "dm_DemoMV.h"
#include "dm_DemoNRW.h"
#include "dm_DemoSAnhalt.h"
#include "dm_DemoSN.h"
#include "dm_DemoSWH.h"
#include "dm_DemoTestfaelle.h"
#include "dm_DemoTH.h"
#include "dm_PAR.h"
#include "FbConnection.h"
#include "FbTransaction.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <memory>
#include <utility>

namespace {

using TDemoFabrik = std::unique_ptr<TdmDemo> (*)(FbTransaction &Transaction);

template <class Modul>
std::unique_ptr<TdmDemo> DemoModulMachen(FbTransaction &Transaction)
{
    return std::make_unique<Modul>(Transaction);
}

// The numbers of the generic sample of a state without samples of its own.
constexpr std::uint8_t DemoAllgemeinEinrichtung = 72, DemoAllgemeinZentrale = 73;

// The generator module of each set, by ranges of set numbers. A set whose generator is not in
// this version has none. Brandenburg's module also makes the generic sample of every state.
struct TDemoModul {
    int Von, Bis;
    TDemoFabrik Fabrik;
};
constexpr TDemoModul DemoModule[] = {
    {0, 0, &DemoModulMachen<TdmDemoBerlin>},
    {1, 7, &DemoModulMachen<TdmDemoBRB>},
    {8, 10, &DemoModulMachen<TdmDemoHH>},
    {11, 23, &DemoModulMachen<TdmDemoMV>},
    {24, 26, &DemoModulMachen<TdmDemoNRW>},
    {27, 27, &DemoModulMachen<TdmDemoSAnhalt>},
    {29, 36, &DemoModulMachen<TdmDemoSN>},
    {37, 41, &DemoModulMachen<TdmDemoSWH>},
    {42, 47, &DemoModulMachen<TdmDemoTH>},
    {48, 71, &DemoModulMachen<TdmDemoTestfaelle>},
    {DemoAllgemeinEinrichtung, DemoAllgemeinZentrale, &DemoModulMachen<TdmDemoBRB>},
    {74, 81, &DemoModulMachen<TdmDemoTestfaelle>},
};

TDemoFabrik DemoFabrikFuer(const TDemodaten_Record &Set)
{
    for (const TDemoModul &modul : DemoModule)
        if (Set.Nr >= modul.Von && Set.Nr <= modul.Bis)
            return modul.Fabrik;
    return nullptr;
}

const TDemodaten_Record *DemoSatz(int SetId)
{
    for (const TDemodaten_Record &set : Demodaten)
        if (set.Nr == SetId)
            return &set;
    return nullptr;
}

QString DemoNichtAngelegtText(const QString &Name)
{
    return QStringLiteral("Die Testdaten \r") + Name + QStringLiteral("\r wurden nicht angelegt.");
}

// Runs Set in a transaction of its own with its generator module.
bool DemoSatzAnlegen(const TDemodaten_Record &Set)
{
    const TDemoFabrik fabrik = DemoFabrikFuer(Set);
    if (!fabrik) {
        ShowErrorBox(DemoNichtAngelegtText(Set.Titel.toString())
                     + QStringLiteral("\r\rDiese Demodaten sind in dieser Programmversion noch nicht enthalten."));
        return false;
    }
    FbConnection &verbindung = Datenbank().dbMandant.Connection();
    // A set repeats a few hundred statements thousands of times.
    const FbConnection::KeepPrepared vorbereitet(verbindung);
    FbTransaction tr(verbindung);
    const std::unique_ptr<TdmDemo> modul = fabrik(tr);
    return Set.Art == DemoArtZusatzdaten ? modul->RunZusatzdaten(Set) : modul->RunDemodaten(Set);
}

QString DemoAllgemeinTitel(TLand Land)
{
    return QStringLiteral("Demodaten für ") + Land.Kuerzel();
}

// The generic sample of a state without samples of its own: the set 72 (single facility) or 73
// (central office), made for that state.
bool DemoAllgemein(std::uint8_t Bundesland, bool Zentrale)
{
    const std::optional<TLand> land = TLand::AusNr(Bundesland);
    if (!land) {
        ShowErrorBox(DemoNichtAngelegtText(QString()));
        return false;
    }
    const QString titel = DemoAllgemeinTitel(*land);
    const TDemodaten_Record set{titel, Zentrale ? DemoArtZentrale : DemoArtEinrichtung, *land,
                                Zentrale ? DemoAllgemeinZentrale : DemoAllgemeinEinrichtung};
    return DemoSatzAnlegen(set);
}

// The state's own sample (single facility, central office), -1 for a state without any.
struct TDemoLandSatz {
    TLand Land;
    int Einrichtung, Zentrale;
};
constexpr TDemoLandSatz DemoLandSaetze[] = {
    {TLand::BE, 0, 0},   {TLand::BB, 1, 7},   {TLand::HH, 8, 9},   {TLand::MV, 16, 15},
    {TLand::NW, 25, 26}, {TLand::SN, 32, 35}, {TLand::SH, 39, 37}, {TLand::TH, 42, 43},
};

bool DemoFuerLand(std::uint8_t Bundesland, bool Zentrale)
{
    for (const TDemoLandSatz &zeile : DemoLandSaetze)
        if (zeile.Land.Nr() == Bundesland) {
            const TDemodaten_Record *set = DemoSatz(Zentrale ? zeile.Zentrale : zeile.Einrichtung);
            // A state whose own samples are not in this version yet gets the generic one.
            if (DemoFabrikFuer(*set))
                return CreateDemodaten(set->Nr);
            break;
        }
    return DemoAllgemein(Bundesland, Zentrale);
}

}  // namespace

bool CreateDemodaten(std::uint8_t SetId)
{
    if (!Datenbank().DemodatenErlaubt()) {
        ShowInfoBox(QStringLiteral("Demodaten dürfen nur in einer Demodatenbank angelegt werden."));
        return false;
    }
    const TDemodaten_Record *set = DemoSatz(SetId);
    if (!set) {
        ShowErrorBox(DemoNichtAngelegtText(QString()));
        return false;
    }
    return DemoSatzAnlegen(*set);
}

bool CreateDemodatenEinrichtung(std::uint8_t Bundesland) { return DemoFuerLand(Bundesland, false); }

bool CreateDemodatenZentrale(std::uint8_t Bundesland) { return DemoFuerLand(Bundesland, true); }

bool InstallDemodaten(std::uint8_t Bundesland, bool Zentrale)
{
    bool ergebnis = false;
    try {
        ergebnis = Zentrale ? CreateDemodatenZentrale(Bundesland) : CreateDemodatenEinrichtung(Bundesland);
    } catch (...) {
        dmPAR().SetBool(QStringLiteral("DEMODATENENABLED"), true);
        throw;
    }
    dmPAR().SetBool(QStringLiteral("DEMODATENENABLED"), true);
    return ergebnis;
}

int TestdatenSetNr(const QString &Name)
{
    struct Testname {
        const char16_t *Name;
        int Nr;
    };
    static constexpr Testname Namen[] = {
        {u"TEST_BERGSTADT_Z", 34},   {u"TEST_BERGSTADT_51", 32},  {u"TEST_BERGSTADT_52", 33},
        {u"TEST_VERLEGUNG_Z", 17},   {u"TEST_VERLEGUNG_1", 18},   {u"TEST_VERLEGUNG_2", 19},
        {u"TEST_TERMINAL_Z", TestdatenTerminal},
    };
    const QString name = Name.trimmed().toUpper();
    for (const Testname &eintrag : Namen)
        if (name == QStringView(eintrag.Name))
            return eintrag.Nr;
    return -1;
}

bool InstallTestdaten(const QString &Name)
{
    const int nr = TestdatenSetNr(Name);
    if (nr == TestdatenTerminal)
        return InstallDemodaten(static_cast<std::uint8_t>(BundeslandAbfrage::current().Frage().Nr()), true);
    if (nr < 0)
        return true;
    return CreateDemodaten(static_cast<std::uint8_t>(nr));
}

void FillDemodatenCombo(TvzkKeyComboBox &Box)
{
    Box.Clear();
    for (const TDemodaten_Record &set : Demodaten) {
        if (set.Art == DemoArtEntwickler && !IsDeveloperMachine())
            continue;
        if ((set.Art == DemoArtZentrale || set.Art == DemoArtJugendamt) && !Datenbank().Zentrale())
            continue;
        if (!DemoFabrikFuer(set))
            continue;
        Box.AddKeyInt(set.Nr, set.Titel.toString());
    }
    // A set that did not finish is chosen, so that it can be made again.
    const std::optional<TUnfertigeDemodaten> unfertig = UnfertigeDemodaten();
    Box.SetKeyAsInteger(unfertig ? unfertig->Nr : dmPAR().GetInteger(QStringLiteral("DEMODATEN"), 0));
}

std::optional<TUnfertigeDemodaten> UnfertigeDemodaten()
{
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery query(lesen);
    const auto wert = [&query](const QString &Name) {
        SetSQL(query, QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
        query.param(QStringLiteral("NAME")).setText(Name);
        ExecQuery(query);
        const QString text = query.eof() ? QString() : query.field(0).asText().trimmed();
        query.close();
        return text;
    };
    bool begonnen = false;
    const int nr = wert(DemodatenBegonnenPar).toInt(&begonnen);
    const std::optional<TLand> land = TLand::AusNr(wert(DemodatenBegonnenLandPar).toInt());
    CommitIfActive(lesen);
    if (!begonnen)
        return std::nullopt;
    const TDemodaten_Record *set = DemoSatz(nr);
    QString titel = set ? set->Titel.toString() : land ? DemoAllgemeinTitel(*land) : QString::number(nr);
    return TUnfertigeDemodaten{nr, static_cast<std::uint8_t>(land ? land->Nr() : 0), std::move(titel)};
}

QString UnfertigeDemodatenText(const TUnfertigeDemodaten &Set)
{
    return QStringLiteral("Die Demodaten \"") + Set.Titel
           + QStringLiteral("\" wurden nicht vollständig angelegt: das Anlegen wurde vor seinem Ende abgebrochen.");
}

bool UnfertigeDemodatenAnbieten()
{
    const std::optional<TUnfertigeDemodaten> set = UnfertigeDemodaten();
    if (!set)
        return false;
    if (!JaNeinFrage(UnfertigeDemodatenText(*set) + QStringLiteral("\r\rSollen die Demodaten jetzt neu angelegt "
                                                                    "werden?\rDabei gehen die bisherigen Daten verloren.")))
        return false;
    if (set->Nr == DemoAllgemeinEinrichtung || set->Nr == DemoAllgemeinZentrale)
        return DemoAllgemein(set->Bundesland, set->Nr == DemoAllgemeinZentrale);
    return CreateDemodaten(static_cast<std::uint8_t>(set->Nr));
}
