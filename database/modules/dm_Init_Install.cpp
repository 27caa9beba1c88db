// The install of a new database and the initialisation sequence with the rows outside the
// code lists: addresses, roles, sample bank, attendance kinds, vaccinations, illnesses, blog
// category, observation sheet and the database's id.

#include "dm_Init.h"

#include "BundeslandAbfrage.h"
#include "DatenbankKennung.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "Repaint.h"
#include "TLand.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Init_Stammdaten.h"
#include "dm_Korrektur.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_const.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QStringList>

#include <cmath>
#include <exception>

namespace {

// The data folders under DatenPfad and the parameters that store them.
constinit const struct {
    QStringView Ordner;
    QStringView Parameter;
} Datenordner[] = {
    {u"Kinderdaten", u"KINDERDATENGRUNDVERZEICHNIS"},
    {u"Mitarbeiterdaten", u"MITARBEITERDATENGRUNDVERZEICHNIS"},
    {u"Adressdaten", u"ADRESSDATENGRUNDVERZEICHNIS"},
    {u"ToDodaten", u"TODODATENGRUNDVERZEICHNIS"},
};

// The meal-money modes of the parameter history: kind 1 (children) "Essengeld aus Eingabe
// (mit BV)", kind 2 (staff) "Essengeld aus Eingabe (ohne BV)".
constexpr int EssengeldModusKinder = 3;
constexpr int EssengeldModusMitarbeiter = 4;

bool TableEmpty(FbTransaction &Transaction, const QString &Table, const QString &Where = QString())
{
    FbQuery query(Transaction);
    return ExecCountTableWhere(query, Table, Where) == 0;
}

// An age in years with a decimal comma ("7,5") in months; 0 for none.
int AlterInMonaten(QStringView Jahre)
{
    return static_cast<int>(std::lround(Jahre.toString().replace(u',', u'.').toDouble() * 12));
}

}  // namespace

bool TdmInit::InstallNewDatabase(FbTransaction &Transaction, int &Bundesland)
{
    Bundesland = FLand ? FLand->Nr() : 0;
    if (!TableEmpty(Transaction, QStringLiteral("QJ_UNIVERS")))
        return false;
    // "/InstallDemo=XX": the new database is one of that state, like the sample made in it.
    if (!FLand && ParamExists(QStringLiteral("/InstallDemo")))
        FLand = TLand::AusKuerzel(GetParamValueUpper(QStringLiteral("/InstallDemo=")));
    if (!FLand) {
        const bool ohneErsteSchritte = IsDeveloperMachine() && ParamExists(QStringLiteral("/OHNEERSTESCHRITTE"));
        if (!ohneErsteSchritte && !ParamExists(QStringLiteral("/InstallDemo")) && !ParamExists(QStringLiteral("/InstallTest")))
            FLand = BundeslandAbfrage::current().Frage();
        ProcessPaintEvents();
    }
    const TLand land = FLand.value_or(TLand::Standard);
    Bundesland = land.Nr();
    InitDatabase(Transaction, land);
    SetParameter(Transaction, QStringLiteral("BUNDESLAND"), land.Kuerzel());
    {
        FbQuery query(Transaction);
        const TDateTime ab = TDateTime::encodeDate(1990, 1, 1);
        dmOT().SetParHisInt(query, 1, ab, EssengeldModusKinder);
        dmOT().SetParHisInt(query, 2, ab, EssengeldModusMitarbeiter);
    }
    CreateDataFolders(Transaction);
    TdmKorrektur::MarkNewDatabase(Transaction);
    // With the install, not before: a start that stops at the question leaves no build.
    SetParameter(Transaction, QStringLiteral("PROJEKTBUILD"), QString::number(TDatenbank::ProgrammBuild));
    SetParameter(Transaction, QStringLiteral("PROJEKTINSTALLIERTAM"), GermanFormat::formatDateTime(GetSystemdatumNow()));
    return true;
}

bool TdmInit::InstallForBundesland(FbTransaction &Transaction, int Bundesland)
{
    FLand = Bundesland == 0 ? std::nullopt : std::optional(TLand::AusNr(Bundesland).value_or(TLand::Standard));
    int chosen = 0;
    return InstallNewDatabase(Transaction, chosen);
}

void TdmInit::CreateDataFolders(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    for (const auto &ordner : Datenordner) {
        const QString folder = Datenbank().DatenPfad() + ordner.Ordner.toString() + u'/';
        // A folder that cannot be made is reported by ForceDirMsg and not stored, so that no
        // module writes into a folder that does not exist; nor is one too long for the column.
        if (ForceDirMsg(folder, true))
            dmOT().SetParOrdner(query, ordner.Parameter.toString(), folder);
    }
}

void TdmInit::InitDatabase(FbTransaction &Transaction, TLand Land)
{
    FLand = Land;
    try {
        InitStatusLists(Transaction);
        InitUserLists(Transaction);
        EnsureOwnAddress(Transaction);
        EnsureDefaultUser(Transaction);
        InitBlogCategory(Transaction);
        InitObservationSheet(Transaction);
        DatenbankKennungAnlegen(Transaction);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

int TdmInit::EnsureAddress(FbTransaction &Transaction, const QString &Art, const QString &Kurz)
{
    FbQuery query(Transaction);
    // The lowest id of the kind. "ID + 0" keeps the engine off walking the primary key in id
    // order (all of it when no address of the kind exists): it reads the kind's few rows
    // through the index on ART.
    SetSQL(query, QStringLiteral("SELECT MIN(ID + 0) FROM QJ_ADR WHERE ART=:ART"));
    query.param(QStringLiteral("ART")).setText(Art);
    ExecQuery(query);
    if (!query.field(0).isNull()) {
        const int id = query.field(0).asInt();
        query.close();
        return id;
    }
    query.close();
    const int id = Datenbank().GenID(QStringLiteral("QJ_ADR"));
    // The defaults of a new address: cash payment, the yes/no flags "N", staff-active "J".
    SetSQL(query, QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, BRENNP, WEITERGABE, MAHNSTOP, MAHNSPERRE, "
                                 "ERLASSZAHLER, BVMELDUNG, MITMELDEBOGEN, BERUFSTAETIG, MITAKTIV) "
                                 "VALUES (:ID, :ART, :KURZ, \"B\", \"N\", \"N\", \"N\", \"N\", \"N\", \"N\", \"N\", \"N\", \"J\")"));
    query.param(QStringLiteral("ID")).setInt(id);
    query.param(QStringLiteral("ART")).setText(Art);
    query.param(QStringLiteral("KURZ")).setText(Kurz);
    ExecQuery(query);
    return id;
}

int TdmInit::EnsureOwnAddress(FbTransaction &Transaction)
{
    return EnsureAddress(Transaction, QStringLiteral("0"), QStringLiteral("Eigene Adresse"));
}

int TdmInit::EnsureDefaultUser(FbTransaction &Transaction)
{
    return EnsureAddress(Transaction, QStringLiteral("B"), QStringLiteral("Standardbearbeiter"));
}

void TdmInit::InitRoles(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_ROLLE")))
        return;
    FbQuery query(Transaction);
    // The rights management relies on the ids 1 to 6. They are written as such, and the
    // generator is only ever moved forward (GEN_ID acts at once, outside the transaction), so
    // the next role drawn from it never collides with them.
    const int anzahl = static_cast<int>(std::size(InitRollen));
    const int stand = ExecSelectInteger(query, QStringLiteral("SELECT GEN_ID(QJ_ROLLE, 0) FROM RDB$DATABASE"));
    if (stand < anzahl)
        ExecSelectInteger(query, QStringLiteral("SELECT GEN_ID(QJ_ROLLE, %1) FROM RDB$DATABASE").arg(anzahl - stand));
    bool erste = true;
    int id = 0;
    for (const QStringView rolle : InitRollen) {
        ++id;
        SetSQL(query, QStringLiteral("INSERT INTO QJ_ROLLE (ID, KURZ) VALUES (:ID, :KURZ)"));
        query.param(QStringLiteral("ID")).setInt(id);
        query.param(QStringLiteral("KURZ")).setText(rolle.toString());
        ExecQuery(query);
        if (!erste)
            continue;
        erste = false;
        SetSQL(query, QStringLiteral("INSERT INTO QJ_ROLLEX (ROLLE_ID, RECHT_ID) VALUES (:ROLLE_ID, :RECHT_ID)"));
        for (const TRecht_Record &recht : Rechte) {
            query.param(QStringLiteral("ROLLE_ID")).setInt(id);
            query.param(QStringLiteral("RECHT_ID")).setInt(recht.Nr);
            ExecQuery(query);
        }
    }
}

void TdmInit::InitSampleBank(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_BLZ")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_BLZ (ID, BLZ, KURZ) VALUES (:ID, :BLZ, :KURZ)"));
    query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BLZ")));
    query.param(QStringLiteral("BLZ")).setText(InitBank.Blz.toString());
    query.param(QStringLiteral("KURZ")).setText(InitBank.Kurz.toString());
    ExecQuery(query);
}

void TdmInit::InitAttendanceKinds(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_KALSTA")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, FARBE, AUSWERTEN) "
                                 "VALUES (:ID, :STATUS, :ART, :KURZ, :FARBE, :AUSWERTEN)"));
    for (const TInitKalenderstatus &status : InitKalenderstatus) {
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_KALSTA")));
        query.param(QStringLiteral("STATUS")).setText(status.Status.toString());
        query.param(QStringLiteral("ART")).setText(status.Art.toString());
        query.param(QStringLiteral("KURZ")).setText(status.Kurz.toString());
        query.param(QStringLiteral("FARBE")).setInt(status.Rot + 256 * status.Gruen + 65536 * status.Blau);
        query.param(QStringLiteral("AUSWERTEN")).setText(status.Auswerten.toString());
        ExecQuery(query);
    }
    // The staff holiday codes of these kinds count in the holiday account from the start, so
    // that a new database does not count 0 holidays until someone sets the formula.
    QString formel;
    dmPAR().GetWertTr(Transaction, QStringLiteral("MITUFORMEL"), formel, QString());
    if (formel.trimmed().isEmpty())
        dmPAR().SetStringTr(Transaction, QStringLiteral("MITUFORMEL"), QStringLiteral("U;AU;UL;"));
}

void TdmInit::InitVaccinations(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_IMPFUNG")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_IMPFUNG (ID, IMPFUNG, ABJAHR, ABMONAT) VALUES (:ID, :IMPFUNG, :ABJAHR, :ABMONAT)"));
    for (const TInitImpfung &impfung : InitImpfungen) {
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_IMPFUNG")));
        query.param(QStringLiteral("IMPFUNG")).setText(impfung.Impfung.toString());
        query.param(QStringLiteral("ABJAHR")).setInt(impfung.AbJahr);
        query.param(QStringLiteral("ABMONAT")).setInt(impfung.AbMonat);
        ExecQuery(query);
    }
}

void TdmInit::InitIllnesses(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_KRANKHEIT")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_KRANKHEIT (ID, KRANKHEIT, ATTESTNOTW) VALUES (:ID, :KRANKHEIT, \"J\")"));
    for (const QStringView krankheit : InitKrankheiten) {
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_KRANKHEIT")));
        query.param(QStringLiteral("KRANKHEIT")).setText(krankheit.toString());
        ExecQuery(query);
    }
}

void TdmInit::InitBlogCategory(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_BLOGK")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_BLOGK (ID, KURZ) VALUES (:ID, :KURZ)"));
    query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BLOGK")));
    query.param(QStringLiteral("KURZ")).setText(InitBlogKategorie.toString());
    ExecQuery(query);
}

void TdmInit::InitObservationSheet(FbTransaction &Transaction)
{
    if (!TableEmpty(Transaction, QStringLiteral("QJ_BEOB"), QStringLiteral("WHERE BOGEN_ID=1")))
        return;
    FbQuery query(Transaction);
    SetSQL(query, QStringLiteral("INSERT INTO QJ_BEOB (ID, BOGEN_ID, ZEILE, SPALTE, SOLL_ALTER, STICHWORT) "
                                 "VALUES (:ID, 1, :ZEILE, :SPALTE, :SOLL_ALTER, :STICHWORT)"));
    const auto zelle = [&](int Zeile, int Spalte, int Monate, QStringView Stichwort) {
        query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BEOB")));
        query.param(QStringLiteral("ZEILE")).setInt(Zeile);
        query.param(QStringLiteral("SPALTE")).setInt(Spalte);
        SetParamInteger(query, QStringLiteral("SOLL_ALTER"), Monate);
        SetParamString(query, QStringLiteral("STICHWORT"), Stichwort.toString());
        ExecQuery(query);
    };
    zelle(0, 0, 0, {});
    for (int spalte = 1; spalte <= 6; ++spalte)
        zelle(0, spalte, 0, InitBeobachtungBereiche[spalte - 1]);
    int zeile = 1;
    for (const TInitBeobachtungAlter &alter : InitBeobachtungsbogen) {
        const int monate = AlterInMonaten(alter.Alter);
        for (const bool mitStichworten : {false, true}) {
            zelle(zeile, 0, monate, alter.Alter);
            for (int spalte = 1; spalte <= 6; ++spalte)
                zelle(zeile, spalte, monate, mitStichworten ? alter.Stichworte[spalte - 1] : QStringView());
            ++zeile;
        }
    }
}
