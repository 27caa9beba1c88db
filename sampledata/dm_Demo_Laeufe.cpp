// Fee corrections of the sample sets and the sample runs, through the fee modules, all in the
// caller's transaction.
#include "dm_Demo.h"
#include "Exceptions.h"
#include "UserInteraction.h"
#include "GermanFormat.h"
#include "dm_Beitrag.h"
#include "dm_DTALauf.h"
#include "dm_InfomaLauf.h"
#include "dm_MPS_BTSN.h"
#include "dm_Micoslauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_SEPALauf.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>

namespace {

// Adjusts fees and debits of the sample children and starts the payment and export runs over them.
// Each run method fills a record with dates, creator and payment kinds and passes it to its module
// together with the transaction of qu, so nothing is committed here. Failures leave as exceptions,
// which keeps the caller from reaching its commit. The queries qu, qu2 and dt are shared, so
// results are copied and the query closed before it is used again. A debit correction needs the
// annual debit of the child to exist first.
const QString LaeufeModul = QStringLiteral("dm_Demo");

// Betrag × Prozent / 100 at four decimals, rounded to cents with halves away from zero.
Currency LaeufeAnteil(Currency Betrag, int Prozent) { return RoundMoney(Currency::fromRaw(Betrag.raw() * Prozent / 100)); }

}  // namespace

// Makes the child's debits up to the end of the working year. _SetBeilisY looks for those rows, so
// this comes first. The module's success flag is passed on for the caller to check.
bool TdmDemo::_Jahressoll(int KindId)
{
    return dmBeitrag().JahressollKind(qu.transaction(), KindId, false, JahrEnde(AktDatum()), false);
}

// Looks up the debit row of this child, payer and facility for the day and attaches a position to
// it. Returns the id of the new position.
int TdmDemo::_SetBeilisY(int KitaId, int EltId, int QuelleId, const QString &Quelle, Currency Betrag,
                         const QString &Bez, const QString &Posart, TDateTime Datum, int KindId)
{
    SetSQL(qu, QStringLiteral("SELECT ID FROM QJ_BEILIS WHERE ELT_ID = :ELT_ID AND KIND_ID = :KIND_ID AND "
                              "KITA_ID = :KITA_ID AND DATUM = :DATUM"));
    qu.param(QStringLiteral("ELT_ID")).setInt(EltId);
    qu.param(QStringLiteral("KIND_ID")).setInt(KindId);
    qu.param(QStringLiteral("KITA_ID")).setInt(KitaId);
    // The time of day is cut off because the query compares DATUM for equality; the position below
    // gets the same bare date.
    qu.param(QStringLiteral("DATUM")).setDate(Datum.datePart());
    ExecQuery(qu);
    const int beilis = qu.eof() ? 0 : qu.field(0).asInt();
    qu.close();
    // Zero stands for "no debit found". Raising here prevents a position that belongs to no debit,
    // and the message names the step that has to run before.
    if (beilis == 0)
        RaiseInternalError(LaeufeModul, QStringLiteral("_SetBeilisY BeiLIS_ID=0 ") + GermanFormat::formatDate(Datum) +
                                            u'\n' + QStringLiteral("Vorher Jahresoll für das Kind ausführen."));
    return Einfuegen(QStringLiteral("QJ_BEILISY"),
                     {QStringLiteral("BEILIS_ID"), QStringLiteral("KIND_ID"), QStringLiteral("ELT_ID"),
                      QStringLiteral("POSART"), QStringLiteral("BETRAG"), QStringLiteral("DATUM"), QStringLiteral("BEZ"),
                      QStringLiteral("QUELLE"), QStringLiteral("QUELLE_ID")},
                     [&](FbQuery &q, int) {
                         q.param(QStringLiteral("BEILIS_ID")).setInt(beilis);
                         q.param(QStringLiteral("KIND_ID")).setInt(KindId);
                         q.param(QStringLiteral("ELT_ID")).setInt(EltId);
                         SetParamString(q, QStringLiteral("POSART"), Posart);
                         q.param(QStringLiteral("BETRAG")).setCurrency(Betrag);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum.datePart());
                         SetParamString(q, QStringLiteral("BEZ"), Bez);
                         SetParamString(q, QStringLiteral("QUELLE"), Quelle);
                         SetParamIntegerOrNull(q, QStringLiteral("QUELLE_ID"), QuelleId);
                     });
}

// Same as _SetBeilisY, with the day given as text that _StrToDemoDate turns into a date.
int TdmDemo::_SetBeilisYStr(int KitaId, int EltId, int QuelleId, const QString &Quelle, Currency Betrag,
                            const QString &Bez, const QString &Posart, const QString &Datum, int KindId)
{
    return _SetBeilisY(KitaId, EltId, QuelleId, Quelle, Betrag, Bez, Posart, _StrToDemoDate(Datum), KindId);
}

// Splits the reduction, the unreduced fee less the fee charged, among Land, Kreis and Kommune at
// 20 %, 25 % and the remainder.
void TdmDemo::_SetBeitabAnteile(int BeitabId)
{
    SetSQL(qu, QStringLiteral("SELECT UNGEKUERZT, BEITRAG FROM QJ_BEITAB WHERE ID = :ID"));
    qu.param(QStringLiteral("ID")).setInt(BeitabId);
    ExecQuery(qu);
    const Currency d = qu.eof() ? Currency() : qu.field(0).asCurrency() - qu.field(1).asCurrency();
    qu.close();
    // A missing row counts as a zero difference. Without a reduction the three shares keep
    // whatever they held.
    if (d <= Currency())
        return;
    const Currency land = LaeufeAnteil(d, 20);
    const Currency kreis = LaeufeAnteil(d, 25);
    SetSQL(qu, QStringLiteral("UPDATE QJ_BEITAB SET ANTEILLAND = :LAND, ANTEILKREIS = :KREIS, "
                              "ANTEILKOMMUNE = :KOMMUNE WHERE ID = :ID"));
    qu.param(QStringLiteral("LAND")).setCurrency(land);
    qu.param(QStringLiteral("KREIS")).setCurrency(kreis);
    // The Kommune takes the rest instead of its own 55 %, so that the shares add up to the cent:
    // 0.10 splits into 0.02, 0.03 and 0.05, whereas a rounded 55 % would be 0.06 and make 0.11.
    qu.param(QStringLiteral("KOMMUNE")).setCurrency(d - land - kreis);
    qu.param(QStringLiteral("ID")).setInt(BeitabId);
    ExecQuery(qu);
}

// Stores Wert and adjusts the fee to it: 0 leaves the fee alone, -1 sets it to zero, and another
// value goes into the fee lookup, 60 % of whose result becomes the upper limit.
void TdmDemo::_SetKindHisSAnhalt60(int KindHisId, int Wert)
{
    _SetKindHisIntSQL(KindHisId, QStringLiteral("SANHALT_60VON"), Wert);
    SetSQL(qu2, QStringLiteral("SELECT NACHKITA, ELTHISPERSONENANZ, MAXBEITRAG, FREISTELL, EINKOMMEN, DATUM, BEITRAG "
                               "FROM QJ_KINDHIS WHERE ID = :ID"));
    qu2.param(QStringLiteral("ID")).setInt(KindHisId);
    ExecQuery(qu2);
    // SANHALT_60VON has already been written at this point, so Wert 0 still resets the column and
    // merely skips the fee.
    if (qu2.eof() || Wert == 0) {
        qu2.close();
        return;
    }
    const int kita = qu2.field(0).asInt();
    const int personen = qu2.field(1).asInt();
    const Currency maxBeitrag = qu2.field(2).asCurrency();
    const QString freistell = qu2.field(3).asText();
    const Currency einkommen = qu2.field(4).asCurrency();
    const TDateTime datum = qu2.field(5).asDateTime();
    const Currency beitrag = qu2.field(6).asCurrency();
    qu2.close();
    Currency neu = beitrag;
    if (Wert == -1) {
        neu = Currency();
    } else {
        const Currency voll =
            dmOT().GetBeitragKBetrag(dt, kita, Wert, datum, einkommen, freistell, maxBeitrag, personen);
        dt.close();
        // The limit can lower a fee but never raise it. With a fee of 120, a looked-up 150 gives
        // 90; a looked-up 250 gives 150, and the fee stays at 120.
        neu = qMin(beitrag, LaeufeAnteil(voll, 60));
    }
    // An unchanged fee causes no second update.
    if (neu != beitrag)
        _SetKindHisBetrag(KindHisId, QStringLiteral("BEITRAG"), neu);
}

// There is no WHERE, so the mode applies to every row of QJ_BEIORT, and AUFNAHMETAG is set to 0 in
// the same statement.
void TdmDemo::_SetBeiOrtBVModus(int Modus)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_BEIORT SET  BV_MODUS = :BV_MODUS, AUFNAHMETAG = :AUFNAHMETAG"));
    qu.param(QStringLiteral("BV_MODUS")).setInt(Modus);
    qu.param(QStringLiteral("AUFNAHMETAG")).setInt(0);
    ExecQuery(qu);
}

// Runs SEPA for one facility, as direct debit or not depending on Lastschrift, and stamps the
// result with the sample date. On failure the user sees the protocol and an error box, then the
// exception goes on to the caller.
void TdmDemo::_SEPALaufMit(int KitaId, bool Lastschrift, TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    TSEPARecord rec;
    rec.Verzeichnis = QDir(Datenbank().DatenPfad()).filePath(QStringLiteral("SEPA")) + u'/';
    rec.Datum = Datum;
    // Due two days after the working date, independent of Datum, which may lie in the past.
    rec.FaelligAm = AktDatum() + 2;
    rec.SeqTp = 0;
    rec.OhneBIC = true;
    rec.EinreicherID = fEigeneAdr;
    rec.Bez = QStringLiteral("Demo SEPA Lauf");
    dmFast().GetKitaKurz(KitaId, rec.Bez2);
    rec.NurFuerKita = KitaId;
    rec.Testlauf = false;
    rec.Lastschrift = Lastschrift;
    rec.Von = Von;
    rec.Bis = Bis;
    rec.MitBeitrag = rec.MitMahngebuehr = rec.MitVerpflegung = rec.MitGetraenkegeld = rec.MitZusBetr = true;
    rec.MitSonstKost = rec.MitWeitereVertraege = rec.MitSchulgeld = true;
    rec.VZweck1 = QStringLiteral("Demo SEPA LaufMM/JJ");
    rec.VZweck2 = QStringLiteral("VORNAMEN");
    rec.FuerKunde = 0;
    TLaufProtokoll protokoll;
    // The record holds just a pointer. The protocol is declared outside the try block so that it
    // outlives the run and the handler can still show its lines.
    rec.Protokoll = &protokoll;
    try {
        dmSEPALauf().Lauf(rec, qu.transaction());
        // Sets DATUM to the sample date on the run's row in QJ_DTA and on the QJ_BEILISE rows that
        // carry its id. An id of 0 means there is nothing to stamp.
        if (rec.DtaID != 0) {
            for (const char *sql : {"UPDATE QJ_BEILISE SET   DATUM = :DATUM WHERE DTA_ID =:ID",
                                    "UPDATE QJ_DTA SET   DATUM = :DATUM WHERE ID =:ID"}) {
                SetSQL(qu, QString::fromLatin1(sql));
                SetParamDate(qu, QStringLiteral("DATUM"), Datum);
                qu.param(QStringLiteral("ID")).setInt(rec.DtaID);
                ExecQuery(qu);
            }
        }
        // Errors that the run merely counted are turned into an exception, so they take the same
        // path as a thrown one. The handlers in _StandardLauf and _ZusatzLauf pass EAbort on
        // without a second error box.
        if (rec.Fehler > 0)
            throw EAbort();
    } catch (...) {
        TdmOT::ZeigeListe(protokoll.Zeilen(), QStringLiteral("Demo-SEPA-Lauf"));
        ShowErrorBox(QStringLiteral("Es ist ein Fehler beim SEPA-Lauf aufgetreten.\rDie Verarbeitung wurde abgebrochen."));
        throw;
    }
}

void TdmDemo::_SEPALauf(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    _SEPALaufMit(KitaId, true, Datum, Von, Bis);
}

// Lastschrift has to be set in Rec before the call, since the label is built from it and it is not
// assigned here.
void TdmDemo::_DTALauf(TDTARecord &Rec, int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    Rec.Datum = Datum;
    Rec.ErstelltAm = Datum;
    Rec.ErstelltVon = Datenbank().BearbeiterID();
    // The period is widened to whole months: 15 March to 10 April becomes 1 March to 30 April.
    Rec.Von = MonatAnfang(Von);
    Rec.Bis = MonatEnde(Bis);
    Rec.Bez = QStringLiteral("DTA-Lauf ") + (Rec.Lastschrift ? QStringLiteral("Lastschrift") : QStringLiteral("Guschrift"));
    // The unique name is made as an empty file, which the run would refuse to overwrite.
    Rec.Dateiname = GetTempFileWithExt(QStringLiteral(".dat"));
    QFile::remove(Rec.Dateiname);
    Rec.Protokolldatei = GetTempFileWithExt(QStringLiteral(".txt"));
    Rec.Testlauf = false;
    Rec.KontrolleBankverbindungen = true;
    Rec.Summe = Currency();
    Rec.AusgabeVon = Datenbank().GetProgrammTitel();
    Rec.VZweck1 = QStringLiteral("MM/JJ BEZ");
    Rec.VZweck2 = QStringLiteral("Z PKZAHLER K PKKIND");
    Rec.DtaFuer = 0;
    // The facility's own address is the submitter here, whereas the SEPA run uses fEigeneAdr.
    Rec.EinreicherID = _GetKitaInt(KitaId, QStringLiteral("ADR_ID"));
    Rec.MitBeitrag = true;
    Rec.MitVerpflegung = Rec.MitGetraenkegeld = Rec.MitZusBetr = Rec.MitSonstKost = false;
    Rec.MitWeitereVertraege = Rec.MitSchulgeld = false;
    Rec.NurFuerKita = KitaId;
    try {
        dmDTALauf().Lauf(Rec, qu.transaction());
    } catch (...) {
        ShowErrorBox(QStringLiteral("Es ist ein Fehler beim DTA-Lauf aufgetreten.\rDie Verarbeitung wurde abgebrochen."));
        throw;
    }
}

void TdmDemo::_DTALaufGutschrift(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    TDTARecord rec;
    rec.Lastschrift = false;
    _DTALauf(rec, KitaId, Datum, Von, Bis);
}

void TdmDemo::_DTALaufLastschrift(int KitaId, TDateTime Datum, TDateTime Von, TDateTime Bis)
{
    TDTARecord rec;
    rec.Lastschrift = true;
    _DTALauf(rec, KitaId, Datum, Von, Bis);
}

// Books up to the end of the previous month. With a working date of 20 May, Bis is 30 April and
// the due date 16 May.
void TdmDemo::_InfomaLauf()
{
    TInfomaRecord rec;
    rec.ErstelltAm = AktDatumZeit();
    rec.ErstelltVon = fBearbeiter;
    rec.Datum = AktDatum();
    rec.BelegNum = 1;
    rec.BelegDat = AktDatum();
    rec.Bis = MonatAnfang(AktDatum()) - 1;
    rec.FaelligAm = MonatAnfang(AktDatum()) + 15;
    rec.Bez = QStringLiteral("Infomalauf bis ") + GermanFormat::formatDate(rec.Bis);
    rec.Testlauf = false;
    // The standard record and every kind, so that the run books what the set made.
    rec.FuerKunde = 0;
    rec.MitBeitrag = rec.MitVerpflegung = rec.MitZusBetr = rec.MitSonstKost = rec.MitGetraenke = true;
    rec.MitWeitereVertraege = rec.MitSchulgeld = rec.MitVPauschale = true;
    Currency summe;
    int dtaId = 0;
    // The run reports failure by its return value. Raising turns that into an exception, so
    // DemoSchrittSpeichern doesn't reach its commit.
    if (!dmInfomaLauf().Run(qu.transaction(), rec, 0, summe, dtaId))
        RaiseInternalError(LaeufeModul, QStringLiteral("Fehler bei Infomalauf"));
}

// Draws the next voucher number, prepares folder and protocol, and starts the run for items up to
// Bis. The number is advanced for a test run too.
void TdmDemo::_MicosLauf(bool Testlauf, TDateTime Bis)
{
    bool zahl = false;
    // The parameter holds the number last used: "7" leads to voucher 8 and is stored as 8. Text
    // that is no number counts as 1, so the first voucher is then 2.
    int n = _GetParStr(QStringLiteral("MICOSBELEGNUMMER")).trimmed().toInt(&zahl);
    if (!zahl)
        n = 1;
    _SetParInt(QStringLiteral("MICOSBELEGNUMMER"), n + 1);

    TMicosRecord rec;
    rec.ErstelltAm = AktDatumZeit();
    rec.ErstelltVon = fBearbeiter;
    rec.LaufartID = fMicosLaufart;
    // The 16th of the month Bis falls in, so 30 April gives 16 April.
    rec.Datum = MonatAnfang(Bis) + 15;
    rec.Belegnum = n + 1;
    rec.Belegdat = AktDatum();
    rec.Bez = QStringLiteral("Demo_MICOS_Lauf bis ") + GermanFormat::formatDate(Bis);
    // Items up to Bis of every payment kind, with IBAN and BIC, so that the run books them.
    rec.Bis = Bis;
    rec.MitBarzahler = rec.MitUeberweiser = rec.MitLastschrift = true;
    rec.FuerKunde = 1;

    const QString name = QStringLiteral("Demo_MICOS_Lauf");
    const QString ordner = QDir(GetProgTempDir()).filePath(name) + u'/';
    QDir().mkpath(ordner);
    // Date, J or N for a test run and the run type are part of the name, so a test run and a real
    // one for the same day keep separate protocols.
    const QString protokoll = ordner + name + QStringLiteral("_Protokoll_") + DateToYMDSep(QStringLiteral("_"), Bis) +
                              u'_' + (Testlauf ? u'J' : u'N') + u'_' + QString::number(rec.LaufartID) +
                              QStringLiteral(".txt");
    // A protocol left by an earlier run with the same date, kind and type is removed before the
    // new run.
    QFile::remove(protokoll);
    // The file of the previous sample run: the run would wait for it to be fetched.
    QFile::remove(TdmMicoslauf::Dateiname(ordner));
    Currency summe;
    int dtaId = 0;
    if (!dmMicoslauf().Run(qu.transaction(), ordner, protokoll, summe, Testlauf, true, dtaId, rec))
        RaiseInternalError(LaeufeModul, QStringLiteral("Fehler bei Demo_MICOS_Lauf"));
}

// The folder name is appended directly, so DatenPfad has to end with a separator.
QString TdmDemo::_MPS_BTSNOrdner()
{
    const QString ordner = Datenbank().DatenPfad() + QStringLiteral("MPS-BTSN/");
    ForceDirMsg(ordner, false);
    return ordner;
}

// Makes one run per month, from the month of the earliest debit to the one before the working
// month. One record serves them all; the fields that depend on the month are set anew in the loop.
void TdmDemo::_MPS_BTSNLaeufe()
{
    TMPS_BTSNRecord rec;
    // The folder from the settings comes first; a blank entry falls back to the one under the data
    // path.
    rec.Verzeichnis = _GetParStr(QStringLiteral("MPS_BTSN_DIR"));
    if (rec.Verzeichnis.trimmed().isEmpty())
        rec.Verzeichnis = _MPS_BTSNOrdner();
    rec.ErstelltAm = AktDatumZeit();
    rec.ErstelltVon = fBearbeiter;
    rec.PersonenkontoVon = _GetParInt(QStringLiteral("MPS_BTSN_PERSONENKONTO_VOM"));
    rec.MitKindEGAktenz = _GetParBool(QStringLiteral("MPS_BTSN_MIT_KIND_EGAKTENZ"));
    rec.MitBeitrag = rec.MitVerpflegung = rec.MitGetraenkegeld = rec.MitZusBetr = rec.MitSonstKost = true;
    rec.MitWeitereVertraege = rec.MitSchulgeld = true;
    rec.Testlauf = false;
    rec.NurFuerKita = 0;

    SetSQL(qu, QStringLiteral("SELECT MIN(DATUM) FROM QJ_BEILIS"));
    ExecQuery(qu);
    // MIN over an empty table still returns a row, with NULL in it, so testing for eof alone
    // wouldn't notice that there are no debits.
    const TDateTime erster = qu.eof() || qu.field(0).isNull() ? TDateTime() : qu.field(0).asDateTime().datePart();
    qu.close();
    if (!erster.isSet())
        return;
    // With a first debit on 1 February and a working date of 20 May the runs cover February, March
    // and April; 1 May is no longer below the limit. The February run ends on the last day of that
    // month and is due on the 16th.
    for (TDateTime m = erster; m < MonatAnfang(AktDatum()); m = MonateAddieren(1, m)) {
        rec.Datum = m;
        rec.Bis = MonatEnde(m);
        rec.FaelligAm = m + 15;
        rec.Bez = QStringLiteral("MPS-BTSNlauf für ") + MonatJahrText(rec.Bis);
        UserInteraction::current().stepProgress(rec.Bez);
        dmMPS_BTSN().Ausfuehren(rec, qu.transaction());
    }
}
