// The Infoma export: the checks, the booking step and the print's dispatch and item statement.

#include "dm_InfomaLauf.h"

#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "Zahlungslauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Finanzlauf.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QRegularExpression>

namespace {

// A group of kinds that has its own levy type, accounts and position-kind letters.
struct ImGruppe {
    const char *Spalte;  // the facility's levy-type column
    const char *Text;    // as the check messages name it
    int Nummer;          // added to the facility-variable kinds 15200, 15210, 15220
};
// CheckSetup walks this table for each facility. The number picks the variable within each block:
// catering, number 2, has its account in 15202, its cost centre in 15212 and its cost object in
// 15222. The blocks are ten apart, so a number above 9 would run into the next one.
const ImGruppe ImGruppen[] = {
    {"ABGABEART_B", "Beiträge", 1},
    {"ABGABEART_V", "Verpflegung", 2},
    {"ABGABEART_S", "sonstige Kosten", 3},
    {"ABGABEART_Z", "zusätzliche Betreuung", 4},
};

// Systems are compared by code and not by text, so that the configured value and the one stored
// with a run go through the same translation.
int ImCode(const char *ZbvFibu)
{
    return TdmFast::FinanzwesenCode(QLatin1String(ZbvFibu));
}

}  // namespace

// The mask stands on the left of CONTAINING: a row qualifies when its POSART letter occurs in the
// mask, so V is found in "BFV" and S is not. Neither the date nor the open amount is tested, so
// payers of settled items are returned too. The LEFT JOIN keeps a payer without an address row,
// whose account then reads as missing. :KITA_ID exists only for a KitaID other than 0 and may be
// bound only then.
QString InfomaZahlerSql(int KitaID)
{
    return QStringLiteral("SELECT DISTINCT X.ZAHLER_ID, A.KURZ, A.BVAKTENZ, A.ART FROM QJ_BEILISX X "
                          "JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                          "WHERE CAST(:POSMASKE AS VARCHAR(255)) CONTAINING X.POSART") +
           (KitaID != 0 ? QStringLiteral(" AND L.KITA_ID=:KITA_ID") : QString()) +
           QStringLiteral(" ORDER BY A.KURZ, X.ZAHLER_ID");
}

// Selects the debit lists up to :BIS that have at least one open item of the chosen kinds. A
// comparison with null is never true in SQL, hence the two extra conditions: SOLL 120 with IST
// null is open, 120 against 120 is not, and null on both sides is not. The order is the one in
// which Run books the lists. As above, :KITA_ID exists only for a KitaID other than 0.
QString InfomaBelegeSql(int KitaID)
{
    return QStringLiteral("SELECT L.ID, L.DATUM, L.KIND_ID FROM QJ_BEILIS L WHERE L.DATUM<=:BIS AND EXISTS "
                          "(SELECT * FROM QJ_BEILISX X WHERE X.BEILIS_ID=L.ID AND ((X.IST<>X.SOLL) OR "
                          "(X.IST IS NULL AND NOT X.SOLL IS NULL) OR (X.IST IS NOT NULL AND X.SOLL IS NULL)) AND "
                          "CAST(:POSMASKE AS VARCHAR(255)) CONTAINING X.POSART)") +
           (KitaID != 0 ? QStringLiteral(" AND L.KITA_ID=:KITA_ID") : QString()) +
           QStringLiteral(" ORDER BY L.KITA_ID, L.ELT_ID, L.KIND_ID, L.DATUM, L.ID");
}

TdmInfomaLauf &dmInfomaLauf()
{
    return SingleInstance<TdmInfomaLauf>::get();
}

void FreeDmInfomaLauf()
{
    SingleInstance<TdmInfomaLauf>::release();
}

// The four queries start on the read-only tr; Run binds them to the transaction of its write
// action before it uses them.
TdmInfomaLauf::TdmInfomaLauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt(tr), dt_DTA(tr), dt_BeiLis(tr)
{
}

TdmInfomaLauf::~TdmInfomaLauf() = default;

// Starts from the full mask and strikes out the letters of each switch that is off. With only
// MitVerpflegung off, V goes and the rest stays; with MitBeitrag off, the five letters B, F, M, R
// and E go together.
QString TdmInfomaLauf::PosMaske(const TInfomaRecord &P)
{
    const std::pair<bool, const char *> schalter[] = {
        {P.MitBeitrag, "BFMRE"}, {P.MitVerpflegung, "V"}, {P.MitZusBetr, "ZCD"}, {P.MitSonstKost, "SN"},
        {P.MitGetraenke, "G"},   {P.MitWeitereVertraege, "W"}, {P.MitSchulgeld, "U"}, {P.MitVPauschale, "H"},
    };
    QString maske = PosMaskeVoll;
    bool eine = false;
    for (const auto &[an, letters] : schalter) {
        eine = eine || an;
        if (!an) {
            for (const char *c = letters; *c; ++c)
                maske.remove(QLatin1Char(*c));
        }
    }
    // The letter A has no switch of its own: it goes with the run, so with every switch off
    // nothing is taken.
    return eine ? maske : QString();
}

// Collects all complaints before showing them, so that the user can correct them in one pass. It
// also sets P.PosMaske, which Run needs for the run record, the choice of lists and the booking;
// Run must therefore call it before any of these.
bool TdmInfomaLauf::CheckSetup(int KitaID, TInfomaRecord &P)
{
    sl_Fehler.clear();
    FKitaVar.clear();
    const bool mit9200 = dmFast().Finanzwesen() == ImCode("INFOMA_9200");
    // Takes the transaction qu is bound to at the moment: the write action's when called from Run,
    // otherwise tr. The check thus reads the same state that is booked afterwards.
    FbQuery kitas(qu.transaction());
    SetSQL(kitas, QStringLiteral("SELECT ID, ABGABEART_B, ABGABEART_V, ABGABEART_S, ABGABEART_Z FROM QJ_KITA") +
                      (KitaID != 0 ? QStringLiteral(" WHERE ID=:ID") : QString()) + QStringLiteral(" ORDER BY ID"));
    if (KitaID != 0)
        kitas.param(QStringLiteral("ID")).setInt(KitaID);
    for (ExecQuery(kitas); !kitas.eof(); kitas.next()) {
        const int id = kitas.field(0).asInt();
        QString kurz;
        dmFast().GetKitaKurz(id, kurz);
        const auto fehlt = [&](const QString &Was, const ImGruppe &G) {
            sl_Fehler << kurz + u' ' + Was + QStringLiteral(" für ") + QString::fromUtf8(G.Text) +
                             QStringLiteral(" fehlt.");
        };
        // A levy type of 0 counts as missing. Each gap gives a line of its own, made of the
        // facility, the missing setting and the group.
        for (const ImGruppe &g : ImGruppen) {
            if (kitas.field(QLatin1String(g.Spalte)).asInt() == 0)
                fehlt(QStringLiteral("Abgabenart"), g);
        }
        for (const ImGruppe &g : ImGruppen) {
            if (KitaVar(id, FinanzKitaVar::InfomaSachkonto + g.Nummer).isEmpty())
                fehlt(QStringLiteral("Sachkonto"), g);
        }
        // Cost centres and cost objects are required for INFOMA_9200 only; for another system the
        // check of this facility ends here.
        if (!mit9200)
            continue;
        for (const ImGruppe &g : ImGruppen) {
            if (KitaVar(id, FinanzKitaVar::InfomaKostenstelle + g.Nummer).isEmpty())
                fehlt(QStringLiteral("Kostenstelle"), g);
        }
        for (const ImGruppe &g : ImGruppen) {
            if (KitaVar(id, FinanzKitaVar::InfomaKostentraeger + g.Nummer).isEmpty())
                fehlt(QStringLiteral("Kostentraeger"), g);
        }
    }
    kitas.close();

    P.PosMaske = PosMaske(P);
    // Without a mask there is nothing to select payers by, so the empty choice is itself the
    // complaint and the account check is left out.
    if (P.PosMaske.trimmed().isEmpty()) {
        sl_Fehler << QStringLiteral("Es sind keine Positionen für den INFOMA-Lauf ausgewählt.");
    } else {
        // One leading sign is accepted and counts towards the 16 characters checked below. A blank
        // or a letter inside the account is refused.
        static const QRegularExpression ganzzahl(QStringLiteral("^[+-]?[0-9]+$"));
        FbQuery zahler(qu.transaction());
        SetSQL(zahler, InfomaZahlerSql(KitaID));
        zahler.param(QStringLiteral("POSMASKE")).setText(P.PosMaske);
        if (KitaID != 0)
            zahler.param(QStringLiteral("KITA_ID")).setInt(KitaID);
        for (ExecQuery(zahler); !zahler.eof(); zahler.next()) {
            const QString kurz = zahler.field(1).asText();
            const QString konto = zahler.field(2).asText().trimmed();
            QString art;
            dmFast().GetStatusKurzBez(14, zahler.field(3).asText().trimmed(), art);
            const QString wer = QStringLiteral(" für ") + kurz + u' ' + art;
            if (konto.isEmpty())
                sl_Fehler << QStringLiteral("Personenkonto") + wer + QStringLiteral(" fehlt.");
            if (konto.size() > 16)
                sl_Fehler << QStringLiteral("Personenkonto ") + konto + wer +
                                 QStringLiteral(" ist länger als 16 Zeichen.");
            if (!ganzzahl.match(konto).hasMatch())
                sl_Fehler << QStringLiteral("Personenkonto ") + konto + wer +
                                 QStringLiteral(" enthält nicht nur Ziffern.");
        }
        zahler.close();
    }
    // Ends the module's own read transaction only. Within Run the queries work in the action's
    // transaction, which has to stay open for the booking that follows.
    CommitIfActive(tr);
    if (sl_Fehler.isEmpty())
        return true;
    TdmOT::ZeigeListe(sl_Fehler, QStringLiteral("Kontrolle INFOMA"));
    return false;
}

// Books in an action of its own. With NoWait a row locked by another transaction raises an error
// at once instead of making the user wait.
bool TdmInfomaLauf::Run(TInfomaRecord &P, int KitaID, Currency &Summe, int &DtaID)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
    return Run(aktion, P, KitaID, Summe, DtaID);
}

// For a caller that already has a transaction open: the booking joins it instead of starting
// another one.
bool TdmInfomaLauf::Run(FbTransaction &Transaktion, TInfomaRecord &P, int KitaID, Currency &Summe, int &DtaID)
{
    TSchreibAktion aktion(Transaktion, TSchreibAktion::TImLaufenden{});
    return Run(aktion, P, KitaID, Summe, DtaID);
}

// Order matters: claim, checks, run record, choice of lists, booking per list, totals, trial build
// of the records, commit. Each return before the commit leaves nothing booked. Summe is set once
// everything has succeeded, for a test run too, while DtaID stays 0 unless the run was committed.
bool TdmInfomaLauf::Run(TSchreibAktion &aktion, TInfomaRecord &P, int KitaID, Currency &Summe, int &DtaID)
{
    Summe = Currency();
    DtaID = 0;
    FKitaVar.clear();
    try {
        // Taken first, so that the checks and the choice of lists already run under the claim.
        const TJahressollOffen jahressoll = LaufBuchendBeanspruchen(aktion.Transaktion(), P.Testlauf);
        if (!jahressoll.Buchen) {
            ShowInfoBox(jahressoll.Zeile);
            return false;
        }
        // Must come before the first query: the run record and the items are uncommitted until the
        // end, and a query on tr would not see them when SaetzePruefen reads them back.
        for (FbQuery *query : {&qu, &dt, &dt_DTA, &dt_BeiLis})
            aktion.Bind(*query);
        if (!CheckSetup(KitaID, P))
            return false;

        const int id = Datenbank().GenID(QStringLiteral("QJ_DTA"));
        SetSQL(dt_DTA, QStringLiteral(
                           "INSERT INTO QJ_DTA (ID, DATUM, BEZ, ERSTELLTAM, ERSTELLTVON, STATUS, VON, BIS, SUMKONTO, "
                           "SUMBLZ, DATEINAME, DISKETTE, AUSGABEVON, FIRMA, ABSTIMMKR, GEGENKONTO, STEUERKEY, TEXTKEY, "
                           "BELEGDAT, BELEGNUM, FAELLIGAM, INFOMA_FUERKUNDE, POSMASKE) VALUES (:ID, :DATUM, :BEZ, "
                           ":ERSTELLTAM, :ERSTELLTVON, :STATUS, NULL, :BIS, 0, 0, '', '', '', '', '', '', '', '', "
                           ":BELEGDAT, :BELEGNUM, :FAELLIGAM, :INFOMA_FUERKUNDE, :POSMASKE)"));
        dt_DTA.param(QStringLiteral("ID")).setInt(id);
        dt_DTA.param(QStringLiteral("DATUM")).setDateTime(P.Datum);
        dt_DTA.param(QStringLiteral("BEZ")).setText(P.Bez.left(128));
        dt_DTA.param(QStringLiteral("ERSTELLTAM")).setDateTime(P.ErstelltAm);
        SetParamInteger(dt_DTA, QStringLiteral("ERSTELLTVON"), P.ErstelltVon);
        // A test run is written like a real one, marked T, and disappears because it is never
        // committed.
        dt_DTA.param(QStringLiteral("STATUS")).setText(P.Testlauf ? QStringLiteral("T") : QStringLiteral("A"));
        SetParamDate(dt_DTA, QStringLiteral("BIS"), P.Bis.datePart());
        SetParamDate(dt_DTA, QStringLiteral("BELEGDAT"), P.BelegDat.datePart());
        dt_DTA.param(QStringLiteral("BELEGNUM")).setText(QString::number(P.BelegNum));
        SetParamDate(dt_DTA, QStringLiteral("FAELLIGAM"), P.FaelligAm.datePart());
        dt_DTA.param(QStringLiteral("INFOMA_FUERKUNDE")).setInt(P.FuerKunde);
        dt_DTA.param(QStringLiteral("POSMASKE")).setText(P.PosMaske);
        LaufKopfSchreiben([&] { ExecQuery(dt_DTA); });
        // Keeps the system in force now with the run, so that Print still chooses the right layout
        // after the setting has changed.
        LaufFinanzwesenSetzen(dt_DTA, id, dmFast().ParText(QStringLiteral("ZBVFIBU")));

        struct Liste {
            int ID, KindID;
            TDateTime Datum;
        };
        // The lists are read completely and the cursor is closed before the first booking, so that
        // nothing booked can shift the selection while it is being read. Their number is also
        // needed for the progress display and for CSATZANZ.
        QList<Liste> listen;
        SetSQL(dt_BeiLis, InfomaBelegeSql(KitaID));
        SetParamDate(dt_BeiLis, QStringLiteral("BIS"), P.Bis.datePart());
        dt_BeiLis.param(QStringLiteral("POSMASKE")).setText(P.PosMaske);
        if (KitaID != 0)
            dt_BeiLis.param(QStringLiteral("KITA_ID")).setInt(KitaID);
        for (ExecQuery(dt_BeiLis); !dt_BeiLis.eof(); dt_BeiLis.next())
            listen.append({dt_BeiLis.field(0).asInt(), dt_BeiLis.field(2).asInt(), dt_BeiLis.field(1).asDateTime()});
        dt_BeiLis.close();
        if (listen.isEmpty()) {
            // The run record is already inserted and must not remain without items. It is
            // discarded before the message, so that the action is not held open while the box
            // waits for the user.
            aktion.Verwerfen();
            ShowInfoBox(QStringLiteral("INFOMA Es gab nichts zu tun."));
            return false;
        }

        Currency summe;
        {
            ProgressScope tacho(QStringLiteral("INFOMA-Lauf ..."), QStringLiteral("Schritt 1 : Erfassen der Buchungen "),
                                int(listen.size()));
            // Prepared once and executed per list with new parameters. APOSMASKE is the mask the
            // lists were chosen with, so the procedure gets the same choice of kinds.
            SetSQL(qu, QStringLiteral("SELECT * FROM QJ_DTAX_POSMASKE (:ADTA_ID, :ABEILIS_ID, :ABEILIS_DATUM, "
                                      ":AKASSENLAUF_KURZ, :ABELEG, :ABEZ, :AVZWECK1, :AVZWECK2, :APOSMASKE)"));
            const QString beleg = LaufBeleg(QStringLiteral("INFOMA "), id);
            for (const Liste &liste : listen) {
                // A cancel leaves nothing booked: the action is rolled back at its end.
                if (tacho.cancelled())
                    return false;
                QString kind;
                dmFast().GetKindKurz(liste.KindID, kind);
                qu.param(QStringLiteral("ADTA_ID")).setInt(id);
                qu.param(QStringLiteral("ABEILIS_ID")).setInt(liste.ID);
                SetParamDate(qu, QStringLiteral("ABEILIS_DATUM"), liste.Datum.datePart());
                qu.param(QStringLiteral("AKASSENLAUF_KURZ")).setText(QStringLiteral("INFOMA"));
                qu.param(QStringLiteral("ABELEG")).setText(beleg);
                qu.param(QStringLiteral("ABEZ")).setText(kind);
                qu.param(QStringLiteral("AVZWECK1")).setNull();
                qu.param(QStringLiteral("AVZWECK2")).setNull();
                qu.param(QStringLiteral("APOSMASKE")).setText(P.PosMaske);
                ExecQuery(qu);
                // Only the first row is read, without a test for the end: the procedure has to
                // return a row with ASUMME for every list. The cursor is closed before the next
                // execution.
                summe += qu.field(QStringLiteral("ASUMME")).asCurrency();
                qu.close();
                tacho.step();
            }
            // The loop asks only before each list, so a cancel during the last one would otherwise
            // go unnoticed and the run would be booked.
            if (tacho.cancelled())
                return false;
        }

        QString kitaKurz;
        if (KitaID != 0)
            dmFast().GetKitaKurz(KitaID, kitaKurz);
        // The totals are known only now, hence a second statement. CSATZANZ counts debit lists,
        // not items: three lists of 40.00, 25.50 and 10.00 give SUMME 75.50 and CSATZANZ 3. BEZ2
        // stays empty for a run over all facilities.
        SetSQL(dt_DTA, QStringLiteral("UPDATE QJ_DTA SET SUMME=:SUMME, CSATZANZ=:CSATZANZ, BEZ2=:BEZ2 WHERE ID=:ID"));
        dt_DTA.param(QStringLiteral("SUMME")).setCurrency(summe);
        dt_DTA.param(QStringLiteral("CSATZANZ")).setInt(int(listen.size()));
        dt_DTA.param(QStringLiteral("BEZ2")).setText(kitaKurz.left(128));
        dt_DTA.param(QStringLiteral("ID")).setInt(id);
        ExecQuery(dt_DTA);

        // Comes before the commit, so that an exception while building a record prevents the
        // booking instead of surfacing at the print.
        SaetzePruefen(id, dmFast().Finanzwesen());
        Summe = summe;
        if (P.Testlauf)
            return true;
        aktion.Commit();
        // Set only after the commit has succeeded, so the caller never receives the id of a run
        // that was not kept.
        DtaID = id;
        return true;
    } catch (...) {
        // The queries are members and outlive this call; they are closed so that no cursor stays
        // open on the action's transaction. The error itself goes on to the caller.
        for (FbQuery *query : {&qu, &dt, &dt_DTA, &dt_BeiLis})
            query->close();
        throw;
    }
}

// Builds the records of the run as a trial and throws the text away; the only outcome is an
// exception or none. dt must still be bound to the action's transaction. For a code other than the
// two INFOMA systems there is nothing to build.
void TdmInfomaLauf::SaetzePruefen(int DtaID, int Code)
{
    const bool standard = Code == ImCode("INFOMA");
    if (!standard && Code != ImCode("INFOMA_9200"))
        return;
    QString sql;
    GetItemSQL(DtaID, sql);
    SetSQL(dt, sql);
    dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
    int nummer = 0;
    QString satz;
    for (ExecQuery(dt); !dt.eof(); dt.next()) {
        const TInfomaPosten posten = Posten(dt);
        if (standard) {
            BuildBuchungssatz(posten, nummer, satz);
            continue;
        }
        // The header is built once, before the first item, while nummer is still 0. Each item then
        // takes two numbers: the first gets 1 and 2, the second 3 and 4.
        if (nummer == 0)
            BuildKopfsatz(posten, satz);
        BuildSatz9200_1(posten, ++nummer, satz);
        BuildSatz9200_2(posten, ++nummer, satz);
    }
    dt.close();
}

// The layout follows the system stored with the run, not the current setting: a run made under
// INFOMA keeps its layout after a change to INFOMA_9200. An unknown run or a run of another system
// prints nothing and gives false.
bool TdmInfomaLauf::Print(int DtaID, ReportWriter &Report, bool MitFeldnummern)
{
    const int code = LaufFinanzwesen(qu, DtaID);
    CommitIfActive(tr);
    if (code == ImCode("INFOMA"))
        return PrintStandard(DtaID, Report, MitFeldnummern);
    if (code == ImCode("INFOMA_9200"))
        return Print9200(DtaID, Report, MitFeldnummern);
    return false;
}

// The id is not used here; the caller binds :DTA_ID. Despite the LEFT JOINs an item without a
// child is dropped by the test on K.ID, whereas one without a payer stays. X.ID at the end makes
// the order unique, so that record numbers given out in this order are the same each time. Posten
// reads the columns by these names, so a renamed alias must be changed there as well.
void TdmInfomaLauf::GetItemSQL(int, QString &SQL)
{
    SQL = QStringLiteral(
        "SELECT D.ERSTELLTAM, D.FAELLIGAM, D.BELEGNUM, D.INFOMA_FUERKUNDE, A.BVAKTENZ, A.KURZ, A.ZAHLART, A.BLZ, "
        "A.KONTO, A.KONTOINHABER, K.KURZ AS KIND_KURZ, K.ID AS KIND_ID, BX.ID AS BEILISX_ID, BX.BEILIS_ID, "
        "T.ID AS KITA_ID, T.ABGABEART_B, T.ABGABEART_S, T.ABGABEART_V, T.ABGABEART_Z, T.KURZ AS KITA_KURZ, "
        "X.DATUM, X.POSART, X.BETRAG, X.BEZ, X.ID AS DTAX_ID FROM QJ_DTAX X "
        "LEFT JOIN QJ_DTA D ON D.ID=X.DTA_ID "
        "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
        "LEFT JOIN QJ_BEILISX BX ON BX.ID=X.BEILISX_ID "
        "LEFT JOIN QJ_KIND K ON K.ID=BX.KIND_ID "
        "LEFT JOIN QJ_BEILIS L ON L.ID=BX.BEILIS_ID "
        "LEFT JOIN QJ_KITA T ON T.ID=L.KITA_ID "
        "WHERE X.DTA_ID=:DTA_ID AND NOT K.ID IS NULL AND X.BETRAG<>0 "
        "ORDER BY A.BVAKTENZ, X.DATUM, X.ID");
}

// Copies the current row into a plain record, so that the functions building the records need no
// query. Q must stand on a row of the GetItemSQL statement.
TInfomaPosten TdmInfomaLauf::Posten(const FbQuery &Q)
{
    const auto text = [&Q](const char *Name) { return Q.field(QLatin1String(Name)).asText(); };
    const auto zahl = [&Q](const char *Name) { return Q.field(QLatin1String(Name)).asInt(); };
    TInfomaPosten p;
    p.ErstelltAm = Q.field(QStringLiteral("ERSTELLTAM")).asDateTime();
    p.FaelligAm = Q.field(QStringLiteral("FAELLIGAM")).asDateTime();
    p.BelegNum = text("BELEGNUM");
    p.FuerKunde = zahl("INFOMA_FUERKUNDE");
    p.BVAktenz = text("BVAKTENZ");
    p.Kurz = text("KURZ");
    p.Zahlart = text("ZAHLART");
    p.BLZ = text("BLZ");
    p.Konto = text("KONTO");
    p.Kontoinhaber = text("KONTOINHABER");
    p.KindKurz = text("KIND_KURZ");
    p.KindID = zahl("KIND_ID");
    p.BeilisxID = zahl("BEILISX_ID");
    p.BeilisID = zahl("BEILIS_ID");
    p.KitaID = zahl("KITA_ID");
    p.KitaKurz = text("KITA_KURZ");
    p.AbgabeartB = zahl("ABGABEART_B");
    p.AbgabeartV = zahl("ABGABEART_V");
    p.AbgabeartS = zahl("ABGABEART_S");
    p.AbgabeartZ = zahl("ABGABEART_Z");
    p.Datum = Q.field(QStringLiteral("DATUM")).asDateTime();
    // Trimmed so that a padded column value still compares equal to the bare kind letter.
    p.Posart = text("POSART").trimmed();
    p.Betrag = Q.field(QStringLiteral("BETRAG")).asCurrency();
    p.Bez = text("BEZ");
    p.DtaxID = zahl("DTAX_ID");
    return p;
}
