// The AllForOne booking run.

#include "dm_AllForOneLauf.h"

#include "Exceptions.h"
#include "LaufDruck.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "Zahlungslauf.h"
#include "dm_Datenbank.h"
#include "dm_Finanzlauf.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

const QString A4oNichtsZuTun = QStringLiteral("AllForOne Es gab nichts zu tun.");

// The debits of the facility dated up to Bis with at least one open item.
QList<int> A4oBelege(FbTransaction &Transaktion, int KitaID, TDateTime Bis)
{
    FbQuery query(Transaktion);
    SetSQL(query, A4oBelegeSql);
    query.param(QStringLiteral("KITA_ID")).setInt(KitaID);
    // Only the day counts: a time of day in Bis is cut off, and debits dated on that day are
    // included.
    SetParamDate(query, QStringLiteral("BIS"), Bis.datePart());
    QList<int> belege;
    // The list is read to its end before booking starts, so no cursor is open on the debits while
    // they are being booked.
    for (ExecQuery(query); !query.eof(); query.next())
        belege.append(query.field(0).asInt());
    query.close();
    return belege;
}

// Books every debit into the run; false when the user cancelled.
bool A4oBuchen(FbTransaction &Transaktion, TAllForOneRecord &Rec, const QList<int> &Belege, ProgressScope &Tacho)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT ASUMME FROM QJ_DTAX_A4O(:DTA_ID, :BEILIS_ID, :BELEG, '')"));
    // Run 57 gets the voucher "A4O 0057"; all debits of the run share it.
    const QString beleg = LaufBeleg(QStringLiteral("A4O "), Rec.DtaID);
    for (const int beilis : Belege) {
        // Asked before each debit, so a cancel can leave earlier debits booked in the transaction.
        // The caller has to end it without a commit.
        if (Tacho.cancelled())
            return false;
        query.param(QStringLiteral("DTA_ID")).setInt(Rec.DtaID);
        query.param(QStringLiteral("BEILIS_ID")).setInt(beilis);
        query.param(QStringLiteral("BELEG")).setText(beleg);
        ExecQuery(query);
        // The SELECT does the booking: the procedure works on this one debit and hands back its
        // sum.
        Rec.Summe += query.field(0).asCurrency();
        query.close();
        // Counts debits for now; Lauf replaces it with the number of items from A4oAbschliessen.
        ++Rec.Anzahl;
        Tacho.step();
    }
    return true;
}

// The header's count of items, total and facility name; the number of items booked.
int A4oAbschliessen(FbTransaction &Transaktion, const TAllForOneRecord &Rec)
{
    FbQuery query(Transaktion);
    SetSQL(query, A4oAnzahlSql);
    query.param(QStringLiteral("ID")).setInt(Rec.DtaID);
    ExecQuery(query);
    // Counted from the stored rows, since one debit can hold several items: two debits with three
    // booked items each count as 6, not 2.
    const int anzahl = query.field(0).asInt();
    query.close();
    LaufKopfAbschliessen(Transaktion, Rec.DtaID, Rec.ErstelltAm, Rec.ErstelltVon, Rec.Summe);
    SetSQL(query, QStringLiteral("UPDATE QJ_DTA SET CSATZANZ=:ANZAHL, BEZ2=(SELECT SUBSTRING(KURZ FROM 1 FOR 128) "
                                 "FROM QJ_KITA WHERE ID=:KITA_ID) WHERE ID=:ID"));
    query.param(QStringLiteral("ANZAHL")).setInt(anzahl);
    query.param(QStringLiteral("KITA_ID")).setInt(Rec.NurFuerKita);
    query.param(QStringLiteral("ID")).setInt(Rec.DtaID);
    ExecQuery(query);
    return anzahl;
}

}  // namespace

// A comparison with NULL is never true in SQL, so the two cases with exactly one amount missing
// are spelled out. SOLL 50 with IST NULL is open, and so is IST 60 against SOLL 50; equal amounts,
// or both NULL, are not.
const QString A4oBelegeSql = QStringLiteral(
    "SELECT L.ID FROM QJ_BEILIS L WHERE L.KITA_ID=:KITA_ID AND L.DATUM<=:BIS AND EXISTS("
    "SELECT 1 FROM QJ_BEILISX X WHERE X.BEILIS_ID=L.ID AND (X.IST<>X.SOLL OR "
    "(X.IST IS NULL AND X.SOLL IS NOT NULL) OR (X.IST IS NOT NULL AND X.SOLL IS NULL))) "
    "ORDER BY L.KITA_ID, L.ELT_ID, L.KIND_ID, L.DATUM, L.ID");
const QString A4oAnzahlSql = QStringLiteral("SELECT COUNT(*) FROM QJ_DTAX WHERE DTA_ID=:ID");

TdmAllForOneLauf &dmAllForOneLauf()
{
    return SingleInstance<TdmAllForOneLauf>::get();
}

void FreeDmAllForOneLauf()
{
    SingleInstance<TdmAllForOneLauf>::release();
}

// This read-only transaction takes no part in a run: Lauf books through a write action of its own.
TdmAllForOneLauf::TdmAllForOneLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt(tr)
{
}

TdmAllForOneLauf::~TdmAllForOneLauf() = default;

QString TdmAllForOneLauf::StandardOrgUnit()
{
    return QStringLiteral("01");
}

QString TdmAllForOneLauf::StandardVerzeichnis()
{
    return Datenbank().DatenPfad() + QStringLiteral("AllForOne/");
}

// True means the run went through or there was nothing to book; only a DtaID other than 0 tells
// that a run was kept. False means no run date, a refused claim or a cancel. Errors are passed on
// to the caller with DtaID set to 0.
bool TdmAllForOneLauf::Lauf(TAllForOneRecord &Rec)
{
    if (Rec.NurFuerKita == 0)
        RaiseInternalError(QStringLiteral("dm_AllForOneLauf"),
                           QStringLiteral("Für diese Funktion muss eine einzelne Einrichtung ausgewählt sein."));
    // Cleared first, so that an early return never hands back the id or figures of an earlier run.
    Rec.DtaID = 0;
    Rec.Summe = Currency();
    Rec.Anzahl = 0;
    if (!Rec.Datum.isSet())
        return false;

    bool abgebrochen = false;
    try {
        // Nothing is kept unless Commit below is reached, so each earlier return drops the
        // bookings. With NoWait a row locked by another workstation fails the run at once instead
        // of blocking it.
        TSchreibAktion aktion(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
        FbTransaction &transaktion = aktion.Transaktion();
        // Claimed before the debits are read, so the selection is made under the claim. A refusal
        // is shown even in a silent run.
        const TJahressollOffen jahressoll = LaufBuchendBeanspruchen(transaktion, Rec.Testlauf);
        if (!jahressoll.Buchen) {
            ShowInfoBox(jahressoll.Zeile);
            return false;
        }
        const QList<int> belege = A4oBelege(transaktion, Rec.NurFuerKita, Rec.Bis);
        if (belege.isEmpty()) {
            if (!Rec.Still)
                ShowInfoBox(A4oNichtsZuTun);
            return true;
        }
        {
            // The inner block ends the progress display before any of the message boxes below
            // appear.
            ProgressScope tacho(QStringLiteral("AllForOne ..."), QStringLiteral("Schritt 1 : Erfassen der Buchungen "),
                                static_cast<int>(belege.size()));
            TLaufKopf kopf;
            kopf.ID = Datenbank().GenID(QStringLiteral("QJ_DTA"));
            kopf.Datum = Rec.Datum;
            kopf.Testlauf = Rec.Testlauf;
            // The header carries the end of the month, while the selection above used Bis itself:
            // with Bis on 15 March, debits up to the 15th are taken and the header says 31 March.
            kopf.Bis = MonatEnde(Rec.Bis);
            kopf.EinreicherKita = Rec.NurFuerKita;
            kopf.Bez = Rec.Bez;
            kopf.NurFuerKita = Rec.NurFuerKita;
            LaufKopfEinfuegen(transaktion, kopf);
            // A4oBuchen and A4oAbschliessen take the run id from Rec, so it has to be set before
            // they are called.
            Rec.DtaID = kopf.ID;
            FbQuery query(transaktion);
            LaufFinanzwesenSetzen(query, Rec.DtaID, QStringLiteral("A4O"));

            abgebrochen = !A4oBuchen(transaktion, Rec, belege, tacho);
            if (!abgebrochen)
                Rec.Anzahl = A4oAbschliessen(transaktion, Rec);
        }
        if (abgebrochen) {
            // What was booked so far is no complete run: nothing of it stays.
            Rec.DtaID = 0;
            Rec.Summe = Currency();
            Rec.Anzahl = 0;
            if (!Rec.Still)
                ShowInfoBox(QStringLiteral("AllForOne Der Lauf wurde abgebrochen, es wurde nichts gebucht."));
            return false;
        }
        // Debits were found but no item row carries this run's id; the header alone is not worth
        // keeping and goes with the action.
        if (Rec.Anzahl == 0) {
            Rec.DtaID = 0;
            ShowInfoBox(A4oNichtsZuTun);
            return true;
        }
        // A dry run does the full booking and then leaves without the commit. Summe and Anzahl
        // keep their figures for the caller, but the id would name a header that was never stored.
        if (Rec.Testlauf) {
            Rec.DtaID = 0;
            return true;
        }
        aktion.Commit();
    } catch (const FbError &e) {
        // The action was already destroyed when the try block was left, so its transaction is not
        // held open while the user reads the message.
        Rec.DtaID = 0;
        ShowFIBError(e, QString());
        throw;
    } catch (...) {
        Rec.DtaID = 0;
        throw;
    }
    // The print form reads the run as every workstation sees it: after the commit.
    if (!Rec.Still)
        LaufDruck::DruckFormular(Rec.DtaID);
    return true;
}

// Books a real run without the usual messages and without the print form. For 12 March it takes
// the facility's open debits up to 31 March and dates the run 12 March. A month with nothing open
// also returns true.
bool TdmAllForOneLauf::LaufFuerMonat(int KitaID, TDateTime Datum)
{
    TAllForOneRecord rec;
    rec.Bis = MonatEnde(Datum);
    rec.Datum = Datum;
    rec.ErstelltAm = Datum;
    rec.ErstelltVon = Datenbank().BearbeiterID();
    rec.Bez = QStringLiteral("A4O ") + QString::number(KitaID);
    rec.NurFuerKita = KitaID;
    rec.Testlauf = false;
    rec.Still = true;
    return Lauf(rec);
}
