/*
 * Holds lookup tables of the client database in memory, along with flags and values derived from
 * its content and parameters. The constructor lays out the memory tables, lets dmInit put the
 * basic rows in place, commits, and has LoadAll fill everything. LoadAll reads through the one
 * query on tr and commits at its end. Readers such as GetParHisWert then answer from memory, so
 * they see the state of the last load.
 */
#include "dm_Fast.h"

#include "EingabeListen.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Init.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_const.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

// The busy cursor for the length of a scope.
class SqlWait {
public:
    // Tying the cursor to a scope restores it on an exception too. Copying is barred because a
    // second destructor would call HourGlassOff once too often.
    SqlWait() { HourGlassOnSqlWait(); }
    ~SqlWait() { HourGlassOff(); }
    SqlWait(const SqlWait &) = delete;
    SqlWait &operator=(const SqlWait &) = delete;
};

}  // namespace

TdmFast &dmFast()
{
    return SingleInstance<TdmFast>::get();
}

void dmFastFree()
{
    SingleInstance<TdmFast>::release();
}

// Members are initialised in the order of their declaration, so tr has to be declared ahead of dt
// and qu, which are built on it.
TdmFast::TdmFast() : tr(Datenbank().dbMandant.Connection()), dt(tr), qu(tr)
{
    // The fields must exist before LoadAll fills the tables, and the dmInit steps run before it so
    // that the lists include what they write.
    CreateMemTables();
    dmInit().EnsureOwnAddress(tr);
    dmInit().InitAddressKinds(tr);
    dmInit().InitPaymentKinds(tr);
    CommitIfActive(tr);
    LoadAll();
    // The choice dialog of the controls asks for groups and facilities from these lists; the
    // controls cannot reach the cache themselves.
    EingabeKeyComboBoxListen() = {
        [] { return dmFast().FillAdressgruppeCombo(); },
        [](int TraegerId) { return dmFast().FillKitaComboTraeger(TraegerId); },
    };
}

TdmFast::~TdmFast() = default;

void TdmFast::CreateMemTables()
{
    const auto fields = [](TjqnMemTable &Table, std::initializer_list<std::pair<const char *, int>> Fields) {
        // Size 0: an integer field.
        for (const auto &[name, size] : Fields) {
            // For example, {"ID", 0} becomes an integer field and {"Gruppe", 128} a string field
            // of size 128. Dates don't fit this scheme and are added separately, as for mParHis.
            if (size == 0)
                AddIntegerField(Table, QString::fromLatin1(name));
            else
                AddStringField(Table, QString::fromLatin1(name), size);
        }
    };
    fields(mParHis, {{"ID", 0}, {"ART", 0}, {"INTWERT", 0}});
    mParHis.AddField(QStringLiteral("VON"), ftDate);
    mParHis.AddField(QStringLiteral("BIS"), ftDate);
    fields(mGruppe, {{"ID", 0}, {"Gruppe", 128}, {"Kurz", 60}, {"Farbe", 0}, {"Kita_ID", 0}, {"Traeger_ID", 0},
                     {"Anzeige", 200}});
    fields(mKalSta, {{"ID", 0}, {"STATUS", 60}, {"ART", 1}, {"KURZ", 60}, {"FARBE", 0}, {"AUSWERTEN", 1},
                     {"EGPREIS_ID", 0}, {"Anzeige", 60}});
    fields(mDruckV, {{"ID", 0}, {"ART", 1}, {"PFAD", 255}, {"DATEINAME", 255}, {"FREIGEGEBEN", 1}, {"BEZDATEI", 60},
                     {"BEZPFAD", 60}});
    fields(mAlleKitas, {{"ID", 0}, {"KURZ", 60}, {"BeitabOrt", 0}});
    fields(mBLZ, {{"ID", 0}, {"BLZ", 30}, {"KURZ", 60}});
    fields(mRolle, {{"ID", 0}, {"KURZ", 60}});
    fields(mKubProjekt, {{"ID", 0}, {"KURZ", 60}});
    fields(mAlleMitarbeiter, {{"ID", 0}, {"KURZ", 60}});
    fields(mPrio, {{"Prio", 0}, {"Bez", 128}});
    fields(mUnivers, {{"ID", 0}, {"TITEL_ID", 0}, {"Kurz", 60}, {"BEZ", 128}, {"MITKURZ", 1}});
    fields(mWVUser_K, {{"ID", 0}, {"WVGRUND", 0}, {"KITA_ID", 0}, {"KURZ", 60}, {"BEZ", 128}, {"WVArt", 1},
                       {"EREIGNIS", 0}, {"VORNACH", 0}, {"ZEITPUNKT", 0}, {"EINHEIT", 0}});
}

void TdmFast::LoadAll()
{
    SqlWait wait;
    BerechneAktZeitraeume();
    dmPAR().Neuladen();
    // The order by VON matters: a scan in GetParHisWert takes the first match, so among
    // overlapping periods of one ART the earliest start wins.
    QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_PARHIS ORDER BY ART,VON"), mParHis);

    ReadStammAdressen();
    LoadBearbeiter();
    LoadTraeger();
    ReadPar(QStringLiteral("BLZ_ORDERBY"), ptInt, 0);
    // The banks, a table that grows with the banks met in addresses, are read when they are
    // first asked for after the load (OpenBanken).
    mBLZ.close();
    QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_ROLLE ORDER BY KURZ"), mRolle);
    QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_KUBPROJEKT ORDER BY KURZ"), mKubProjekt);

    LoadKitas();
    LoadGruppen();
    LoadKalSta();
    dmOT().LadeMitarbeiterFarben(qu, Datenbank().KitaFilterID());
    LoadZahler();

    // Addresses remembered from before a reload are dropped, so they can't outlive the data they
    // were read from.
    slAdress.Clear();
    FAdresse = TAdressRecord();

    QuToMemTableSQL(qu, QStringLiteral("SELECT * FROM QJ_UNIVERS ORDER BY TITEL_ID,BEZ"), mUnivers);
    LoadPrio();
    LoadStatus();
    LoadKubListen();

    ReadPar(QStringLiteral("DROPDOWNCOUNT"), ptInt, 8);
    FDropDownCount = ParInt(QStringLiteral("DROPDOWNCOUNT"));
    SetKeyComboMaxDropDownCount(FDropDownCount);
    ReadMitkraftartenP();

    ReadSettings();

    FListe73Vorhanden = CountUniversEintraege(73) > 0;
    ReadDatenbankInhalt();
    FStammAdressen.clear();
    CommitIfActive(tr);
}

// The flags from the content of the database and the first open debit date in one statement;
// each flag asks only whether a row exists, so that none counts a table that grows with the data.
void TdmFast::ReadDatenbankInhalt()
{
    // RDB$DATABASE has exactly one row, so the statement delivers exactly one result row. The
    // reads below go by position: a column inserted in the middle shifts the indexes after it.
    ExecSQL(qu, QStringLiteral("SELECT IIF(EXISTS(SELECT 1 FROM QJ_ADR_G),1,0),"
                               " IIF(EXISTS(SELECT 1 FROM QJ_KUB K WHERE NOT K.KITA_ID IS NULL),1,0),"
                               " IIF(EXISTS(SELECT 1 FROM QJ_RECHTE R LEFT JOIN QJ_ADR A ON A.ID=R.BEARBEITER_ID"
                               " WHERE (A.ROLLE_ID=0 OR A.ROLLE_ID IS NULL)),1,0),"
                               " (SELECT MAX(D.BIS) FROM QJ_DTA D WHERE D.STATUS=\"J\"),"
                               " IIF(EXISTS(SELECT 1 FROM QJ_PREISE WHERE WOFUER=7),1,0) FROM RDB$DATABASE"));
    FAdressgruppenVorhanden = qu.field(0).asInt() != 0;
    FKassenbuecherJeKita = qu.field(1).asInt() != 0;
    FHatEinzelrechte = qu.field(2).asInt() != 0;
    FZusatzstundenPreise = qu.field(4).asInt() != 0;
    // The day after the last finished debit run, not before BV_BEGINNTAM.
    const TDateTime letzter = qu.field(3).isNull() ? TDateTime() : qu.field(3).asDateTime();
    qu.close();
    // With a last run up to 31 January and a start of 1 January, the first open day is 1 February;
    // with a start of 1 March it is 1 March. Without a finished run MAX gives null, and the day
    // after an empty date is compared instead.
    const TDateTime naechster(letzter.value() + 1);
    const TDateTime beginn = ParDate(QStringLiteral("BV_BEGINNTAM"));
    FErsterOffenerTag = naechster.value() > beginn.value() ? naechster : beginn;
}

bool TdmFast::MitZusatzstunden() const
{
    return ParInt(QStringLiteral("ZUSATZSTUNDEN_AUS")) != 0 && FZusatzstundenPreise;
}

bool TdmFast::IsZusatzstundenAusEingabe() const
{
    // A parameter value of 11 with prices present makes both methods true, another value except 0
    // only MitZusatzstunden, and 0 neither.
    return MitZusatzstunden() && ParInt(QStringLiteral("ZUSATZSTUNDEN_AUS")) == 11;
}

void TdmFast::CommitTr()
{
    SqlWait wait;
    try {
        CommitIfActive(tr);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
}

// Returns the INTWERT valid for Art on Datum. The result 0 can mean a stored 0, no matching period
// or a table not yet open.
int TdmFast::GetParHisWert(int Art, TDateTime Datum)
{
    if (!mParHis.isOpen())
        return 0;
    const auto matches = [&] {
        return mParHis.field(QStringLiteral("ART")).asInt() == Art
               && DatumZwischenOffen(Datum, mParHis.field(QStringLiteral("VON")).asDateTime(),
                                     mParHis.field(QStringLiteral("BIS")).asDateTime());
    };
    // The record of the last hit is tried first, which spares the scan when calls repeat the same
    // Art within one period. The method therefore moves the position of mParHis and leaves it on
    // the match, or at the end if there is none.
    if (!mParHis.eof() && matches())
        return mParHis.field(QStringLiteral("INTWERT")).asInt();
    for (mParHis.first(); !mParHis.eof(); mParHis.next()) {
        if (matches())
            return mParHis.field(QStringLiteral("INTWERT")).asInt();
    }
    return 0;
}

void TdmFast::GetEssengeldModusText(int Modus, QString &Text) const
{
    Text = EssengeldModusText(Modus);
}

void TdmFast::GetMitarbeiterEssengeldModusText(int Modus, QString &Text) const
{
    Text = EssengeldModusText(Modus);
}

bool TdmFast::IsMitarbeiterEssengeldAusAnwesenheit(TDateTime Datum)
{
    // The mode is looked up for the given date, so the answer can differ between days; modes 2 and
    // 5 count as taken from attendance.
    const int modus = GetMitarbeiterEssengeldModus(Datum);
    return modus == 2 || modus == 5;
}
