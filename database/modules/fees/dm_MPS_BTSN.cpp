// The MPS/BTSN run: the test of the set-up, the booking through QJ_DTAX_2009 and the file, as
// one action.

#include "dm_MPS_BTSN.h"

#include "ExportFormat.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "Win1252.h"
#include "Zahlungslauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Finanzlauf.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

// A personal account the set-up test accepts: after a leading "KK", exactly 8 digits.
bool MpsKontoGueltig(const QString &Konto)
{
    // Accepts "12345678" and "KK12345678". An empty account, a lower-case "kk" and any other
    // number of digits fail. The expression is static, so it is compiled once and not per account.
    static const QRegularExpression muster(QStringLiteral("^(KK)?[0-9]{8}$"));
    return muster.match(Konto).hasMatch();
}

QString MpsKontoText()
{
    return QStringLiteral("  das nicht aus \"KK\" und 8 Ziffern (0..9) besteht: ");
}

// One open item the run books.
struct MpsBuchung {
    // The QJ_BEILISX id, which is passed to the booking procedure. Kind is the child's short name
    // and only supplies texts; it comes through an outer join.
    int ID = 0;
    QString Kind;
};

}  // namespace

TdmMPS_BTSN &dmMPS_BTSN()
{
    return SingleInstance<TdmMPS_BTSN>::get();
}

void FreeDmMPS_BTSN()
{
    SingleInstance<TdmMPS_BTSN>::release();
}

// This transaction only reads. The run writes through the TSchreibAktion that Laufen opens.
TdmMPS_BTSN::TdmMPS_BTSN()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt_DTA(tr)
{
}

TdmMPS_BTSN::~TdmMPS_BTSN() = default;

// Starts from all kinds and takes out the letters of each part that is switched off: without meals
// alone, "V" goes and fifteen letters stay. No switch removes "A", so the mask is never empty and
// such items are selected in every run.
QString MPS_BTSNPosMaske(const TMPS_BTSNRecord &Rec)
{
    QString maske = QStringLiteral("BZSVGMRFWAEUCDNH");
    const auto ohne = [&maske](bool Mit, const char *Arten) {
        if (!Mit)
            maske.remove(QRegularExpression(QStringLiteral("[") + QLatin1String(Arten) + u']'));
    };
    ohne(Rec.MitBeitrag, "BFMRDE");
    ohne(Rec.MitVerpflegung, "V");
    ohne(Rec.MitGetraenkegeld, "G");
    ohne(Rec.MitVPauschale, "H");
    ohne(Rec.MitZusBetr, "ZC");
    ohne(Rec.MitSonstKost, "SN");
    ohne(Rec.MitWeitereVertraege, "W");
    ohne(Rec.MitSchulgeld, "U");
    return maske;
}

bool TdmMPS_BTSN::Pruefen(TMPS_BTSNRecord &Rec)
{
    return Pruefen(Rec, tr);
}

// Collects every error instead of stopping at the first, so the user sees the whole list at once.
// Reading in T lets the check see what the caller's transaction has changed but not yet committed.
// Afterwards Rec.Anzahl holds the number of errors, not of bookings.
bool TdmMPS_BTSN::Pruefen(TMPS_BTSNRecord &Rec, FbTransaction &T)
{
    sl_Fehler.clear();
    FbQuery abfrage(T);
    QString sql = QStringLiteral("SELECT ID, KURZ FROM QJ_KITA");
    // A facility of 0 stands for all facilities, here and in the other statements. The parameter
    // exists only when the condition was added, so it must be set under the same test.
    if (Rec.NurFuerKita != 0)
        sql += QStringLiteral(" WHERE ID=:KITA_ID");
    FbQuery kitas(T);
    SetSQL(kitas, sql + QStringLiteral(" ORDER BY ID"));
    if (Rec.NurFuerKita != 0)
        kitas.param(QStringLiteral("KITA_ID")).setInt(Rec.NurFuerKita);
    ExecQuery(kitas);
    for (; !kitas.eof(); kitas.next()) {
        const int kita = kitas.field(0).asInt();
        const QString name = kitas.field(1).asText();
        // Each facility needs these four variables with exactly three characters, and 15300 with
        // two. The lengths are taken untrimmed, so blanks count. The variables are read through
        // abfrage because kitas is still open on the facility list.
        const std::pair<int, char16_t> arten[] = {{15301, u'B'}, {15302, u'V'}, {15303, u'S'}, {15304, u'Z'}};
        QString wert;
        for (const auto &[id, buchstabe] : arten) {
            dmOT().GetKitaV(abfrage, kita, wert, id);
            if (wert.size() != 3)
                sl_Fehler << name + QStringLiteral(" Abgabenart \"") + wert + QStringLiteral("\" für ") + QChar(buchstabe) +
                                 QStringLiteral(" muss drei Zeichen lang sein.");
        }
        dmOT().GetKitaV(abfrage, kita, wert, 15300);
        if (wert.size() != 2)
            sl_Fehler << name + QStringLiteral(" Gemeindenummer \"") + wert + QStringLiteral("\" muss zwei Zeichen lang sein.");
    }
    kitas.close();

    const QString kitaFilter = Rec.NurFuerKita != 0 ? QStringLiteral(" AND L.KITA_ID=:KITA_ID") : QString();
    // Sets the parameters both account statements share. Both name QJ_BEILIS "L", which lets them
    // use the same facility filter.
    const auto binden = [&Rec](FbQuery &Query) {
        SetParamDate(Query, QStringLiteral("BIS"), Rec.Bis.datePart());
        if (Rec.NurFuerKita != 0)
            Query.param(QStringLiteral("KITA_ID")).setInt(Rec.NurFuerKita);
    };
    FbQuery konten(T);
    // 0 takes the personal accounts from the children, 1 from the payers. Any other value is an
    // error of its own and stops the run.
    if (Rec.PersonenkontoVon == 0) {
        QString konto, beitraege, verpflegung;
        dmFast().GetBezeichnungBVAktenz(konto);
        dmFast().GetPosartBez(QStringLiteral("B"), beitraege);
        dmFast().GetPosartBez(QStringLiteral("V"), verpflegung);
        // A child with several open items appears once. The child comes from the list, or from the
        // item if the list has none. An empty IST needs its own condition, since a comparison with
        // NULL is never true in SQL.
        SetSQL(konten, QStringLiteral("SELECT DISTINCT K.KURZ, K.ID, K.BVAKTENZ, K.EGAKTENZ FROM QJ_BEILISX X "
                                      "JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
                                      "JOIN QJ_KIND K ON K.ID=COALESCE(L.KIND_ID, X.KIND_ID) "
                                      "WHERE CAST(X.DATUM AS DATE)<=:BIS AND (X.SOLL<>X.IST OR X.IST IS NULL)") +
                           kitaFilter + QStringLiteral(" ORDER BY K.KURZ, K.ID"));
        binden(konten);
        ExecQuery(konten);
        for (; !konten.eof(); konten.next()) {
            const QString kind = QStringLiteral("Das Kind ") + ExportFormat::Links(konten.field(0).asText(), 20) +
                                 QStringLiteral(" hat ein ") + konto + u' ';
            const QString bv = konten.field(2).asText();
            if (!MpsKontoGueltig(bv))
                sl_Fehler << kind + beitraege + MpsKontoText() + bv;
            const QString eg = konten.field(3).asText();
            // The second account is tested only when the run is set to use it, so a child can add
            // up to two errors.
            if (Rec.MitKindEGAktenz && !MpsKontoGueltig(eg))
                sl_Fehler << kind + verpflegung + MpsKontoText() + eg;
        }
        konten.close();
    } else if (Rec.PersonenkontoVon == 1) {
        SetSQL(konten, QStringLiteral("SELECT DISTINCT A.KURZ, A.ID, A.BVAKTENZ FROM QJ_BEILISX X "
                                      "JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                                      "WHERE CAST(X.DATUM AS DATE)<=:BIS") +
                           kitaFilter + QStringLiteral(" ORDER BY A.KURZ, A.ID"));
        binden(konten);
        ExecQuery(konten);
        for (; !konten.eof(); konten.next()) {
            const QString bv = konten.field(2).asText();
            if (!MpsKontoGueltig(bv))
                sl_Fehler << QStringLiteral("Der Zahler ") + ExportFormat::Links(konten.field(0).asText(), 20) +
                                 QStringLiteral(" hat ein Personenkonto das nicht aus \"KK\" und 8 Ziffern (0..9) besteht: ") + bv;
        }
        konten.close();
    } else {
        sl_Fehler << QStringLiteral("Personenkonto Von darf nur 0 oder 1 sein.");
    }
    // Only the module's own transaction is ended here. One that was passed in belongs to the
    // caller and stays open.
    if (&T == &tr)
        CommitIfActive(tr);
    Rec.Anzahl = int(sl_Fehler.size());
    if (sl_Fehler.isEmpty())
        return true;
    TdmOT::ZeigeListe(sl_Fehler, QStringLiteral("Kontrolle MPS"));
    return false;
}

bool TdmMPS_BTSN::Ausfuehren(TMPS_BTSNRecord &Rec)
{
    return Laufen(Rec, nullptr);
}

bool TdmMPS_BTSN::Ausfuehren(TMPS_BTSNRecord &Rec, FbTransaction &Transaktion)
{
    return Laufen(Rec, &Transaktion);
}

// Checks the set-up, claims the run, collects the open items, books them one by one under a new
// QJ_DTA head, then builds the records and the file. Any return before the commit leaves the
// action uncommitted. True means a committed run, or a dry run that went through; only the
// committed one sets Rec.DtaID.
bool TdmMPS_BTSN::Laufen(TMPS_BTSNRecord &Rec, FbTransaction *Laufend)
{
    Rec.DtaID = 0;
    Rec.Summe = Currency();
    ProgressScope tacho(QStringLiteral("MPS ..."), QStringLiteral("MPS ..."), 0);
    // The check comes before the write action, so its error list is shown before this run's own
    // write transaction is opened.
    if (!Pruefen(Rec, Laufend ? *Laufend : tr))
        return false;
    // The last day of the month before Bis: for any day in March this is the end of February, leap
    // years included.
    Rec.BisVormonat = TDateTime::encodeDate(JahrVon(Rec.Bis), MonatVon(Rec.Bis), 1) - 1;

    // NoWait makes a lock held by another user fail at once instead of blocking the run.
    TSchreibAktion aktion(Datenbank().dbMandant.Connection(), Laufend, FbLockWait::NoWait);
    FbTransaction &transaktion = aktion.Transaktion();
    const TJahressollOffen jahressoll = LaufBuchendBeanspruchen(transaktion, Rec.Testlauf);
    if (!jahressoll.Buchen) {
        ShowInfoBox(jahressoll.Zeile);
        return false;
    }
    if (!Rec.Testlauf)
        TLaufDatei::Ordnen(transaktion, Rec.Verzeichnis);
    FbQuery query(transaktion);
    // Kind B is booked up to Bis, every other kind only up to the end of the previous month. With
    // Bis at the end of March, a B list of 20 March is taken and a V list of that day is not. The
    // two NULL conditions catch items with only one of IST and SOLL filled, which "<>" misses. The
    // TRIM test is needed because POSITION finds an empty text in any mask.
    QString sql = QStringLiteral(
        "SELECT X.ID, K.KURZ FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
        "LEFT JOIN QJ_KIND K ON K.ID=COALESCE(L.KIND_ID, X.KIND_ID) "
        "WHERE (X.IST<>X.SOLL OR (X.IST IS NULL AND X.SOLL IS NOT NULL) OR (X.IST IS NOT NULL AND X.SOLL IS NULL)) "
        "AND ((X.POSART='B' AND CAST(L.DATUM AS DATE)<=:BIS) OR (X.POSART<>'B' AND CAST(L.DATUM AS DATE)<=:VORMONAT)) "
        "AND TRIM(X.POSART)<>'' AND POSITION(X.POSART IN CAST(:POSMASKE AS VARCHAR(20)))>0");
    if (Rec.NurFuerKita != 0)
        sql += QStringLiteral(" AND L.KITA_ID=:KITA_ID");
    SetSQL(query, sql + QStringLiteral(" ORDER BY L.KITA_ID, COALESCE(L.KIND_ID, X.KIND_ID), L.DATUM, X.ID"));
    SetParamDate(query, QStringLiteral("BIS"), Rec.Bis.datePart());
    SetParamDate(query, QStringLiteral("VORMONAT"), Rec.BisVormonat);
    query.param(QStringLiteral("POSMASKE")).setText(MPS_BTSNPosMaske(Rec));
    if (Rec.NurFuerKita != 0)
        query.param(QStringLiteral("KITA_ID")).setInt(Rec.NurFuerKita);
    ExecQuery(query);
    // The items are read completely first, because the same query object then writes the head and
    // runs the bookings.
    QList<MpsBuchung> posten;
    for (; !query.eof(); query.next())
        posten.append({query.field(0).asInt(), query.field(1).asText()});
    query.close();
    if (posten.isEmpty()) {
        ShowInfoBox(QStringLiteral("MPS Es gab nichts zu tun."));
        return false;
    }

    tacho.show(QStringLiteral("Schritt 1 : Erfassen der Buchungen ") + QString::number(posten.size()));
    // The number comes from a generator, which a rollback does not reset, so a cancelled or dry
    // run leaves a gap in the ids.
    const int dtaID = Datenbank().GenID(QStringLiteral("QJ_DTA"));
    SetSQL(query, QStringLiteral("INSERT INTO QJ_DTA (ID, EINREICHER_KITA, DATUM, FAELLIGAM, BEZ, ERSTELLTAM, ERSTELLTVON, "
                                 "STATUS, BIS) VALUES (:ID, :EINREICHER_KITA, :DATUM, :FAELLIGAM, :BEZ, :ERSTELLTAM, "
                                 ":ERSTELLTVON, :STATUS, :BIS)"));
    query.param(QStringLiteral("ID")).setInt(dtaID);
    query.param(QStringLiteral("EINREICHER_KITA")).setInt(Rec.NurFuerKita);
    query.param(QStringLiteral("DATUM")).setDateTime(Rec.Datum);
    SetParamDate(query, QStringLiteral("FAELLIGAM"), Rec.FaelligAm.datePart());
    query.param(QStringLiteral("BEZ")).setText(Rec.Bez.left(128));
    query.param(QStringLiteral("ERSTELLTAM")).setDateTime(Rec.ErstelltAm);
    SetParamInteger(query, QStringLiteral("ERSTELLTVON"), Rec.ErstelltVon);
    query.param(QStringLiteral("STATUS")).setText(Rec.Testlauf ? QStringLiteral("T") : QStringLiteral("A"));
    // The head stores the last day of the month of Bis, even when Bis itself lies earlier in that
    // month.
    SetParamDate(query, QStringLiteral("BIS"), MonatsletzterVon(MonatVon(Rec.Bis), JahrVon(Rec.Bis)));
    LaufKopfSchreiben([&] { ExecQuery(query); });
    LaufFinanzwesenSetzen(query, dtaID, QStringLiteral("MPS-BTSN"));

    // Until here this was the error count of the check; from now on it counts bookings.
    Rec.Anzahl = 0;
    // The text is set once and only the parameters change per item. The procedure is called
    // through a SELECT because its result row carries the booked amount.
    SetSQL(query, QStringLiteral("SELECT ASUMME FROM QJ_DTAX_2009(:ADTA_ID, :ABEILISX_ID, 0, :ADTAX_BEZ, :AVZWECK1, "
                                 ":AVZWECK2, :ABEILISE_BELEG, :ABEILISE_BEZ)"));
    for (const MpsBuchung &p : posten) {
        // A cancelled run keeps nothing: the action is rolled back when it is left.
        if (tacho.cancelled())
            return false;
        query.param(QStringLiteral("ADTA_ID")).setInt(dtaID);
        query.param(QStringLiteral("ABEILISX_ID")).setInt(p.ID);
        query.param(QStringLiteral("ADTAX_BEZ")).setText(p.Kind.left(128));
        query.param(QStringLiteral("AVZWECK1")).setText(p.Kind.left(30));
        query.param(QStringLiteral("AVZWECK2")).setText(Rec.Bez.left(30));
        query.param(QStringLiteral("ABEILISE_BELEG")).setText(QString::number(dtaID));
        query.param(QStringLiteral("ABEILISE_BEZ")).setText(Rec.Bez.left(128));
        ExecQuery(query);
        // An item for which no row comes back adds nothing to the total but is still counted.
        if (!query.eof())
            Rec.Summe += query.field(0).asCurrency();
        query.close();
        ++Rec.Anzahl;
        tacho.step();
    }
    posten = {};

    QString kita;
    if (Rec.NurFuerKita != 0) {
        SetSQL(query, QStringLiteral("SELECT KURZ FROM QJ_KITA WHERE ID=:ID"));
        query.param(QStringLiteral("ID")).setInt(Rec.NurFuerKita);
        ExecQuery(query);
        kita = query.eof() ? QString() : query.field(0).asText();
        query.close();
    }
    // Total and count are known only after the last booking, so they are added to the head
    // afterwards. BEZ2 stays empty for a run over all facilities.
    SetSQL(query, QStringLiteral("UPDATE QJ_DTA SET SUMME=:SUMME, CSATZANZ=:CSATZANZ, BEZ2=:BEZ2 WHERE ID=:ID"));
    query.param(QStringLiteral("SUMME")).setCurrency(Rec.Summe);
    query.param(QStringLiteral("CSATZANZ")).setInt(Rec.Anzahl);
    query.param(QStringLiteral("BEZ2")).setText(kita.left(128));
    query.param(QStringLiteral("ID")).setInt(dtaID);
    ExecQuery(query);

    // Every record is built, and so checked, before anything is committed; a dry run checks
    // them too but writes no file.
    TLaufDatei datei;
    // Reads the items back in the same transaction, as the bookings are not committed yet. Without
    // a target the records are still built and encoded, which is how a dry run finds their errors.
    const auto saetze = [&](QIODevice *Ziel) {
        PostenLesen(transaktion, dtaID, Rec, [Ziel](const TMPS_BTSNPosten &p) {
            const QByteArray satz = Win1252::encode(MPS_BTSNSatz(p), "\r\n");
            if (Ziel)
                Ziel->write(satz);
        });
    };
    // Leaves without a commit, so the bookings are undone. Rec.Summe and Rec.Anzahl keep their
    // values for the caller, while Rec.DtaID stays 0.
    if (Rec.Testlauf) {
        saetze(nullptr);
        return true;
    }
    // The order matters: the file is written before the commit, so an exception while writing
    // leaves no booked run without its file. Uebernehmen follows the commit, so the file is taken
    // over only once the bookings are permanent.
    datei.Schreiben(transaktion, dtaID, Dateiname(Rec), [&saetze](QIODevice &Ziel) { saetze(&Ziel); });
    datei.Vormerken();
    aktion.Commit();
    Rec.DtaID = dtaID;
    datei.Uebernehmen();
    LaufDateiHinweisZeigen(datei);
    return true;
}
