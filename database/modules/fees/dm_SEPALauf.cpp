// The SEPA run: the check phase, the run phase on the run model, the mandate snapshot and the
// file.

#include "dm_SEPALauf.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "Laufsperre.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "jqn_IBAN.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_translit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <exception>
#include <functional>

// Checks the bank data behind a period's items, books the items under a new run id and turns the
// booked payments into SEPA XML. Both Lauf overloads lead to Ausfuehren, which claims the run,
// calls SlLauf::Pruefen, continues with SlLauf::Laufen if that returned true, and leaves the
// ending to LaufBeenden. TSEPARecord is the shared state: Pruefen sets FaelligAm, PosMaske and
// Bez2, Laufen sets DtaID, Zeitraum, VZweckMaske and Summe, and the file stage reads from it, so
// the order is fixed. Zahlungen streams payments to DateiSchreiben, which passes debits through
// SlSchnappschuss before adding them to the writer.
QString SEPALaufZahlungenSql(int FuerKunde)
{
    // Zahlungen reads the result by position, so both statements must keep columns 0 to 7 alike:
    // payer, child, amount, IBAN, BIC, reference, date, BVAKTENZ. From 8 on they differ: the
    // child's mandate and names in one, the two purpose texts in the other. INHABER is read by
    // name. ORDER BY counts from 1, so 14 and 15 are A.KURZ and K.KURZ, which Zahlungen would read
    // as fields 13 and 14.
    const QString inhaber = LaufKontoinhaberSql(QStringLiteral("A"));
    // The dunning fees' rows name a dunning fee, not a debit item: they have no child.
    if (FuerKunde == 1)
        return QStringLiteral("SELECT X.ZAHLER_ID, COALESCE(B.KIND_ID, 0), SUM(X.BETRAG), MIN(A.IBAN), MIN(A.BIC), "
                              "MIN(A.MANDATSREFERENZ), MIN(A.MANDATDATUM), MIN(A.BVAKTENZ), MIN(K.MANDATSREFERENZ), "
                              "MIN(K.MANDATDATUM), MIN(K.BVAKTENZ), MIN(K.VOR), MIN(K.NAM), MIN(A.KURZ), MIN(K.KURZ), "
                              "MIN(%1) AS INHABER FROM QJ_DTAX X JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                              "LEFT JOIN QJ_BEILISX B ON B.ID=X.BEILISX_ID AND NOT (X.POSART='M' AND X.BEZ STARTING "
                              "WITH 'Mahngeb') LEFT JOIN QJ_KIND K ON K.ID=B.KIND_ID WHERE X.DTA_ID=:DTA_ID "
                              "GROUP BY X.ZAHLER_ID, COALESCE(B.KIND_ID, 0) ORDER BY 14, 15, 1, 2")
            .arg(inhaber);
    // ID+0: the run's lines are sorted; read along the key's index they would pass the lines
    // of every earlier run.
    return QStringLiteral("SELECT Y.ZAHLER_ID, 0, Y.BETRAG, A.IBAN, A.BIC, A.MANDATSREFERENZ, A.MANDATDATUM, "
                          "A.BVAKTENZ, Y.VZWECK1, Y.VZWECK2, %1 AS INHABER FROM QJ_DTAY Y "
                          "JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID WHERE Y.DTA_ID=:DTA_ID ORDER BY Y.ID+0")
        .arg(inhaber);
}

// The earliest run that used the mandate, found through the index on IBAN and date alone
// (DTA_ID+0: an index walk in DTA_ID or ID order would pass every earlier row).
const QString SEPALaufMandatSql = QStringLiteral(
    "SELECT MIN(DTA_ID+0) FROM QJ_DTAIBAN WHERE IBAN=:IBAN AND UPPER(MANDATSREFERENZ)=:REFERENZ AND MANDATDATUM=:DATUM");

namespace {

QString SlDatum(TDateTime Datum)
{
    return GermanFormat::formatDate(Datum);
}

// NULL, blank and empty values come out alike as an empty string, so callers need a single
// isEmpty() test before they fall back to another field.
QString SlText(const FbField &Feld)
{
    return Feld.isNull() ? QString() : Feld.asText().trimmed();
}

// NULL becomes an unset date, which callers test with isSet(). The time of day is dropped, so that
// comparisons with other date parts go by whole days.
TDateTime SlDatumFeld(const FbField &Feld)
{
    return Feld.isNull() ? TDateTime() : Feld.asDateTime().datePart();
}

// The account holder of an address (empty when there is none).
QString SlKontoinhaber(FbTransaction &Transaktion, int AdrID)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT ") + LaufKontoinhaberSql(QStringLiteral("A")) +
                      QStringLiteral(" FROM QJ_ADR A WHERE A.ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(AdrID);
    ExecQuery(query);
    const QString name = query.eof() ? QString() : SlText(query.field(0));
    query.close();
    return name;
}

// One payment of the file, with the mandate as the file holds it.
struct SlZahlung {
    int ZahlerID = 0;
    // 0 for a payment per payer line, and for items in the per-child grouping that have no child.
    int KindID = 0;
    QString Name, IBAN, BIC, Mandatsreferenz, Zweck;
    TDateTime Mandatsdatum;
    Currency Betrag;
};

// Carries one run through its two phases. It holds references, not copies, so the record, the
// protocol and the writer must outlive it, and whatever it sets in R is visible to Ausfuehren at
// once. Laufen relies on values that Pruefen has put into R.
class SlLauf {
public:
    SlLauf(TSEPARecord &Rec, TLaufProtokoll &Protokoll, TjqnSEPA &Sepa)
        : R(Rec), P(Protokoll), Sepa(Sepa)
    {
    }

    // Jahressoll: the answer given before the claim about an annual debit that did not end.
    bool Pruefen(FbTransaction &Transaktion, TJahressollOffen Jahressoll);
    bool Laufen(FbTransaction &Transaktion, ProgressScope &Tacho, TLaufDatei &Datei);

private:
    // Logging and counting belong together: Pruefen and Laufen return R.Fehler == 0, so a fault
    // written with P.Zeile alone would not stop the run.
    void Fehler(const QString &Text)
    {
        P.Fehler(Text);
        ++R.Fehler;
    }
    int Bankverbindungen(FbTransaction &Transaktion);
    int PruefeZeilen(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, const QString &Wort, bool MitInhaber);
    QString WeitereFehler(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, bool MitInhaber) const;
    bool Schreibrecht(FbTransaction &Transaktion);
    void Zahlungen(FbTransaction &Transaktion, const std::function<void(const SlZahlung &)> &Nimm);
    bool DateiSchreiben(FbTransaction &Transaktion, TLaufDatei &Datei);

    TSEPARecord &R;
    TLaufProtokoll &P;
    // Belongs to TdmSEPALauf and lives on between runs, which is why DateiSchreiben empties it
    // before use.
    TjqnSEPA &Sepa;
};

// The checks do not stop at the first fault, so the protocol names every fault found in one pass.
// The exception is the annual debit, which is looked at after the other checks have passed. False
// means that Laufen must not be called.
bool SlLauf::Pruefen(FbTransaction &Transaktion, TJahressollOffen Jahressoll)
{
    if (R.Testlauf)
        P.Ueberschrift(LaufTestlaufBanner());
    P.Zeile(QStringLiteral("SEPA Lauf vom ") + SlDatum(R.Datum));
    // The run, its protocol, its stored row and the file carry the banking day the file asks for.
    const TDateTime gewuenscht = R.FaelligAm.datePart();
    // A day after today is moved to a possible banking day. Today or an earlier day stays as it is
    // and is refused further down. That later test uses gewuenscht, the day asked for, because
    // R.FaelligAm may have been overwritten here.
    if (AktDatum() < gewuenscht)
        R.FaelligAm = SEPADateiDatum(gewuenscht, R.Lastschrift);
    P.Zeile(QStringLiteral("Ausführungsdatum ") + SlDatum(R.FaelligAm));
    if (R.FaelligAm.datePart() != gewuenscht)
        P.Zeile(QStringLiteral("Gewünscht war der ") + SlDatum(gewuenscht) +
                QStringLiteral(", kein möglicher Bankarbeitstag."));
    P.Zeile(QStringLiteral("Zeitraum von ") + SlDatum(R.Von) + QStringLiteral(" bis ") + SlDatum(R.Bis));
    P.Zeile(R.Lastschrift ? QStringLiteral("Lastschriften werden gebucht. ") : QStringLiteral("Erstattungen werden gebucht. "));
    const TLaufPosarten arten = LaufPosartTexte(R, TLaufFamilie::SEPA);
    for (const QString &zeile : arten.Zeilen)
        P.Zeile(zeile);
    R.Bez2 = arten.Bez2;
    P.Zeile(QStringLiteral("Absender des SEPA-Laufs: ") + SlKontoinhaber(Transaktion, R.EinreicherID));
    P.Linie(u'-');

    if (AktDatum() >= gewuenscht)
        Fehler(QStringLiteral("Das Ausführungsdatum muss in der Zukunft liegen. ") + SlDatum(gewuenscht));
    if ((R.VZweck1 + R.VZweck2).trimmed().isEmpty())
        Fehler(QStringLiteral("Der Verwendungszweck ist leer."));
    // Also needed by Laufen, which selects the items to book with this mask and stores it with the
    // run.
    R.PosMaske = LaufPosMaske(R, TLaufFamilie::SEPA);
    if (R.PosMaske.isEmpty())
        Fehler(QStringLiteral("Es ist keine Positionsart zur Auswertung gewählt."));
    // The faulty rows have already been counted one by one through Fehler, and the summary line
    // counts once more: two faulty rows leave R.Fehler at 3. The number is therefore good for a
    // zero test, not as a count of faulty accounts.
    const int falsch = Bankverbindungen(Transaktion);
    if (falsch > 0)
        Fehler(QString::number(falsch) + QStringLiteral(" fehlerhafte Bankverbindungen."));
    if (!Schreibrecht(Transaktion)) {
        Fehler(QStringLiteral("Kein Schreibrecht im Ausgabeverzeichnis für SEPA-Dateien."));
        P.Zeile(R.Verzeichnis);
    }
    // Leaves before the annual debit is looked at again, so that step is reached with R.Fehler
    // still 0.
    if (R.Fehler != 0)
        return false;
    // The answer dates from before the claim, so it is checked again now that the claim is held.
    // If Buchen is false, its line becomes an error and ends the run; otherwise a line that is not
    // empty is merely logged.
    LaufJahressollNachpruefen(Transaktion, R.Testlauf, Jahressoll);
    if (!Jahressoll.Buchen)
        Fehler(Jahressoll.Zeile);
    else if (!Jahressoll.Zeile.isEmpty())
        P.Zeile(Jahressoll.Zeile);
    return R.Fehler == 0;
}

// What the shared check does not test: a mandate signed after the collection date would be
// collected before it was given, and an account holder (field INHABER) with no character of
// the file's set would go into the file without a name.
QString SlLauf::WeitereFehler(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, bool MitInhaber) const
{
    QStringList fehler;
    // Compared with the banking day Pruefen has already set, not with the day asked for. A mandate
    // dated on the execution day itself passes, one dated a day later is a fault. An unset date is
    // passed over here.
    if (Optionen.Mandatsdatum) {
        const TDateTime datum = SlDatumFeld(Query.field(QStringLiteral("MANDATDATUM")));
        if (datum.isSet() && datum > R.FaelligAm.datePart())
            fehler << QStringLiteral("Mandatsdatum ") + SlDatum(datum) + QStringLiteral(" liegt nach dem Ausführungsdatum ") +
                          SlDatum(R.FaelligAm);
    }
    // The query must select INHABER when this is true. An empty account holder is reported too,
    // since nothing is left of it after SEPAXmlText either.
    if (MitInhaber) {
        const QString inhaber = SlText(Query.field(QStringLiteral("INHABER")));
        if (SEPAXmlText(inhaber).trimmed().isEmpty())
            fehler << QStringLiteral("Kontoinhaber \"") + inhaber +
                          QStringLiteral("\" enthält kein Zeichen, das eine SEPA-Datei erlaubt");
    }
    return fehler.join(QStringLiteral(", "));
}

// The rows of Query checked one by one; each fault is logged as Wort "Kurz" faults.
int SlLauf::PruefeZeilen(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, const QString &Wort,
                         bool MitInhaber)
{
    int falsch = 0;
    // Expects an executed query standing on its first row. An empty result gives 0 faults, so
    // callers who need at least one row must test eof() themselves, and before this call, because
    // the query is closed at the end.
    for (; !Query.eof(); Query.next()) {
        QString fehler;
        dmOT().CheckSEPAZahler(Query, Optionen, fehler);
        fehler = fehler.trimmed();
        const QString weitere = WeitereFehler(Query, Optionen, MitInhaber);
        // Both checks are joined into one text, so a row with several faults is logged and counted
        // once.
        if (!weitere.isEmpty())
            fehler = fehler.isEmpty() ? weitere : fehler + QStringLiteral(", ") + weitere;
        if (fehler.isEmpty())
            continue;
        Fehler(Wort + QStringLiteral(" \"") + SlText(Query.field(QStringLiteral("KURZ"))) + QStringLiteral("\" ") + fehler);
        ++falsch;
    }
    Query.close();
    return falsch;
}

// Checks the payers, then the children if mandates are held per child, then the submitter, and
// returns the number of faults. One query object serves the three passes; PruefeZeilen closes it
// before the next statement is set.
int SlLauf::Bankverbindungen(FbTransaction &Transaktion)
{
    P.Ueberschrift(QStringLiteral("Kontrolle der Bankverbindungen."));
    int falsch = 0;
    // The items of the period through the index on their date, not a pass over every item of
    // every earlier month.
    QString filter = QStringLiteral(" WHERE A.ZAHLART='L' AND X.DATUM >= :VON AND X.DATUM < :NACH_BIS");
    // The placeholders for facility and payer exist in the text only when their value is set. The
    // lambda binden tests the same conditions, and the two must be changed together, or a
    // parameter is bound that the statement lacks or one is left unbound.
    if (R.NurFuerKita != 0)
        filter += QStringLiteral(" AND L.KITA_ID=:KITA_ID");
    if (R.ZahlerID != 0)
        filter += QStringLiteral(" AND X.ZAHLER_ID=:ZAHLER_ID");
    const auto binden = [this](FbQuery &Query) {
        SetParamDate(Query, QStringLiteral("VON"), R.Von.datePart());
        // The upper bound is the day after Bis and is excluded. With Bis on 31 March the test is
        // X.DATUM < 1 April, so an item carrying a time on the 31st still counts.
        SetParamDate(Query, QStringLiteral("NACH_BIS"), R.Bis.datePart() + 1);
        if (R.NurFuerKita != 0)
            Query.param(QStringLiteral("KITA_ID")).setInt(R.NurFuerKita);
        if (R.ZahlerID != 0)
            Query.param(QStringLiteral("ZAHLER_ID")).setInt(R.ZahlerID);
    };
    const QString von = QStringLiteral(" FROM QJ_BEILISX X JOIN QJ_BEILIS L ON L.ID=X.BEILIS_ID "
                                       "JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID");

    TSEPAZahlerPruefOptionen zahler;
    zahler.IBAN = zahler.BIC = true;
    zahler.BICLeerBeiDE = R.OhneBIC;
    // With FuerKunde 1 the mandate is checked in the children's pass below, so a payer without one
    // is no fault here. IBAN and BIC are the payer's in both modes.
    zahler.Mandatsdatum = zahler.Mandatsreferenz = R.FuerKunde != 1;
    FbQuery query(Transaktion);
    const QString inhaber = LaufKontoinhaberSql(QStringLiteral("A")) + QStringLiteral(" AS INHABER");
    SetSQL(query, QStringLiteral("SELECT DISTINCT A.KURZ, A.ID, A.ZAHLART, A.IBAN, A.BIC, A.MANDATDATUM, "
                                 "A.MANDATSREFERENZ, ") +
                      inhaber + von + filter + QStringLiteral(" ORDER BY A.KURZ, A.ID"));
    binden(query);
    ExecQuery(query);
    // Has to be read before PruefeZeilen, which runs through the rows and closes the query.
    const bool keinZahler = query.eof();
    falsch += PruefeZeilen(query, zahler, QStringLiteral("Zahler"), true);
    if (keinZahler && !R.OhneZahlerMeldung) {
        Fehler(QStringLiteral("Es gibt keine Lastschriftzahler."));
        ++falsch;
    }

    if (R.FuerKunde == 1) {
        TSEPAZahlerPruefOptionen kind;
        kind.Mandatsdatum = kind.Mandatsreferenz = true;
        // K.KURZ takes the place of the payer's short name, so a fault is reported under the
        // child. The account and the payment kind still come from the payer, as does the condition
        // on ZAHLART in the shared filter.
        SetSQL(query, QStringLiteral("SELECT DISTINCT K.KURZ, K.ID, A.ZAHLART, A.IBAN, K.MANDATDATUM, K.MANDATSREFERENZ") +
                          von + QStringLiteral(" JOIN QJ_KIND K ON K.ID=X.KIND_ID") + filter +
                          QStringLiteral(" ORDER BY K.KURZ, K.ID"));
        binden(query);
        ExecQuery(query);
        // The last argument is false because this statement selects no INHABER, and the payer's
        // pass has already tested the account holder.
        falsch += PruefeZeilen(query, kind, QStringLiteral("Kind"), false);
    }

    // The submitter's account is checked whatever its own payment kind: the file is drawn on it.
    SetSQL(query, QStringLiteral("SELECT A.KURZ, 'L' AS ZAHLART, A.IBAN, A.BIC, ") + inhaber +
                      QStringLiteral(" FROM QJ_ADR A WHERE A.ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(R.EinreicherID);
    ExecQuery(query);
    // PruefeZeilen would count an empty result as no fault, so a missing submitter has to be
    // caught here. DateiSchreiben relies on this and reads the submitter's row without testing for
    // it.
    if (query.eof()) {
        query.close();
        Fehler(QStringLiteral("Es ist kein Einreicher festgelegt."));
        ++falsch;
    } else {
        TSEPAZahlerPruefOptionen absender;
        absender.IBAN = absender.BIC = true;
        absender.BICLeerBeiDE = R.OhneBIC;
        falsch += PruefeZeilen(query, absender, QStringLiteral("Absender"), true);
    }
    if (falsch == 0) {
        P.Zeile(QStringLiteral("Alle Bankverbindungen sind in Ordnung."));
        P.Linie(u'=');
    }
    return falsch;
}

// Tests by doing: the folder is created if it is missing, and a probe file is opened in it.
// QTemporaryFile removes the probe when it goes out of scope. The blank test comes first, so
// mkpath is never given an empty name.
bool SlLauf::Schreibrecht(FbTransaction &Transaktion)
{
    if (R.Verzeichnis.trimmed().isEmpty() || !QDir().mkpath(R.Verzeichnis))
        return false;
    // A run that ended between its commit and the move of its file left it under its
    // temporary name; one that ended before its commit left the payers' bank data there.
    TLaufDatei::Ordnen(Transaktion, R.Verzeichnis);
    QTemporaryFile probe(QDir(R.Verzeichnis).filePath(QStringLiteral(".schreibprobe.XXXXXX")));
    return probe.open();
}

// Returns true whenever no error was counted, including the two early exits with nothing to book
// or nothing to pay. Ausfuehren tells those apart by a sum of zero. Everything written here stays
// in the open transaction; the caller decides what is kept.
bool SlLauf::Laufen(FbTransaction &Transaktion, ProgressScope &Tacho, TLaufDatei &Datei)
{
    R.DtaID = Datenbank().GenID(QStringLiteral("QJ_DTA"));
    R.Zeitraum = LaufZeitraum(R.Von, R.Bis);
    TLaufBuchung buchung;
    buchung.Auswahl = {R.Von, R.Bis, R.NurFuerKita, R.ZahlerID, R.PosMaske, true};
    QList<TLaufZahler> zahler = LaufZahlerLesen(Transaktion, buchung.Auswahl);
    if (zahler.isEmpty())
        return true;

    TLaufKopf kopf;
    kopf.ID = R.DtaID;
    kopf.Datum = AktDatum();
    kopf.Testlauf = R.Testlauf;
    kopf.Lastschrift = R.Lastschrift;
    kopf.Von = R.Von;
    kopf.Bis = R.Bis;
    kopf.EinreicherID = R.EinreicherID;
    kopf.Bez = R.Bez;
    kopf.Bez2 = R.Bez2;
    kopf.NurFuerKita = R.NurFuerKita;
    LaufKopfEinfuegen(Transaktion, kopf);
    // The full mask stays in the record, because Zahlungen builds the purpose texts from it when
    // FuerKunde is 1. The stored column gets at most 255 characters: masks of 200 and 100
    // characters join to 301, of which 255 are saved and 301 are used.
    R.VZweckMaske = R.VZweck1 + u' ' + R.VZweck2;
    FbQuery query(Transaktion);
    // Must follow LaufKopfEinfuegen: the update finds the header by its id and would match no row
    // before the insert.
    SetSQL(query, QStringLiteral("UPDATE QJ_DTA SET FAELLIGAM=:FAELLIGAM, SEPA_SEQTP=:SEPA_SEQTP, "
                                 "SEPA_OHNEBIC=:SEPA_OHNEBIC, POSMASKE=:POSMASKE, SEPA_FUERKUNDE=:SEPA_FUERKUNDE, "
                                 "VZWECKMASKE=:VZWECKMASKE WHERE ID=:ID"));
    SetParamDate(query, QStringLiteral("FAELLIGAM"), R.FaelligAm.datePart());
    query.param(QStringLiteral("SEPA_SEQTP")).setInt(R.SeqTp);
    query.param(QStringLiteral("SEPA_OHNEBIC")).setInt(R.OhneBIC ? 1 : 0);
    query.param(QStringLiteral("POSMASKE")).setText(R.PosMaske);
    query.param(QStringLiteral("SEPA_FUERKUNDE")).setInt(R.FuerKunde);
    query.param(QStringLiteral("VZWECKMASKE")).setText(R.VZweckMaske.left(255));
    query.param(QStringLiteral("ID")).setInt(R.DtaID);
    ExecQuery(query);

    buchung.DtaID = R.DtaID;
    buchung.Datum = R.Datum;
    buchung.Lastschrift = R.Lastschrift;
    buchung.VZweck1 = R.VZweck1;
    buchung.VZweck2 = R.VZweck2;
    buchung.Werte = {R.Zeitraum, R.Bez, R.NurFuerKita != 0 ? QString::number(R.NurFuerKita) : QString()};
    buchung.Beleg = LaufBeleg(QStringLiteral("SEPA Lauf "), R.DtaID);
    buchung.BelegText = QStringLiteral("SEPA Lauf vom ") + SlDatum(R.Datum);
    buchung.MitKassenlauf = true;
    buchung.Kassenlauf = R.Kassenlauf;
    buchung.JeKind = R.FuerKunde == 1;
    R.Summe = LaufBuchen(Transaktion, zahler, buchung, Tacho);
    zahler = {};  // booked: the file's payments take its place in memory
    // The header row exists by now, so leaving here does not undo it; that is left to LaufBeenden.
    if (!LaufHatZahlungen(Transaktion, R.DtaID))
        return true;
    // Has to come before DateiSchreiben, since Zahlungen reads the purpose texts from QJ_DTAY when
    // FuerKunde is not 1.
    if (LaufHatPersonToken(R.VZweck1, R.VZweck2))
        LaufPersonenDurchgang(Transaktion, R.DtaID);

    // Lists the lines of QJ_DTAY. With FuerKunde 1 the file's payments are grouped from QJ_DTAX
    // instead, so protocol lines and payments in the file need not match one to one.
    SetSQL(query, QStringLiteral("SELECT ") + LaufKontoinhaberSql(QStringLiteral("A")) +
                      QStringLiteral(", Y.BETRAG FROM QJ_DTAY Y JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID WHERE "
                                     "Y.DTA_ID=:DTA_ID AND Y.BETRAG<>0 ORDER BY Y.ZAHLER_ID, Y.ID"));
    query.param(QStringLiteral("DTA_ID")).setInt(R.DtaID);
    ExecQuery(query);
    for (; !query.eof(); query.next())
        P.Zeile(SlText(query.field(0)), LaufBetrag(query.field(1).asCurrency()));
    query.close();
    P.Zeile(QStringLiteral("Summe"), LaufBetrag(R.Summe));
    P.Linie(u'=');
    LaufKopfAbschliessen(Transaktion, R.DtaID, AktDatumZeit(), Datenbank().BearbeiterID(), R.Summe);
    const bool geschrieben = DateiSchreiben(Transaktion, Datei);
    if (geschrieben) {
        P.Zeile(QStringLiteral("Dateiname ") + R.Dateiname);
        P.Linie(u'-');
    }
    // The error count decides, not geschrieben: a dry run writes no file and still succeeds.
    return R.Fehler == 0;
}

// The payments of the run with the mandate each is drawn on, per payer line or per payer and
// child, handed to Nimm one by one as they are read.
void SlLauf::Zahlungen(FbTransaction &Transaktion, const std::function<void(const SlZahlung &)> &Nimm)
{
    FbQuery query(Transaktion);
    SetSQL(query, SEPALaufZahlungenSql(R.FuerKunde));
    query.param(QStringLiteral("DTA_ID")).setInt(R.DtaID);
    ExecQuery(query);
    const TLaufZweckWerte werte{R.Zeitraum, R.Bez, R.NurFuerKita != 0 ? QString::number(R.NurFuerKita) : QString()};
    for (; !query.eof(); query.next()) {
        SlZahlung z;
        z.ZahlerID = query.field(0).asInt();
        z.KindID = query.field(1).asInt();
        z.Betrag = query.field(2).asCurrency();
        // Items can cancel out, for example 50.00 and -50.00 for the same payer and child. Such a
        // payment goes neither into the file nor into the mandate records.
        if (z.Betrag.isZero())
            continue;
        // This normalised form is used throughout: for the DE test below, in the file and for the
        // mandate lookup in QJ_DTAIBAN.
        z.IBAN = NormalizeIBAN(SlText(query.field(3)));
        // Names and texts in the file's own set, so that the writer trims what is left.
        const QString inhaber = SlText(query.field(QStringLiteral("INHABER")));
        z.Name = SEPAXmlText(inhaber);
        z.BIC = SlText(query.field(4));
        if (R.OhneBIC && z.IBAN.startsWith(QStringLiteral("DE")))
            z.BIC.clear();
        const QString pkZahler = SlText(query.field(7));
        QString referenz = SlText(query.field(5));
        z.Mandatsdatum = SlDatumFeld(query.field(6));
        if (R.FuerKunde == 1) {
            const QString kindReferenz = SlText(query.field(8));
            const QString pkKind = SlText(query.field(10));
            // The first value that is not empty wins: the child's mandate reference, the child's
            // BVAKTENZ, the payer's BVAKTENZ. The payer's own mandate reference, read above, is
            // not used in this mode. The date falls back separately: the payer's date stays unless
            // the child has one.
            referenz = !kindReferenz.isEmpty() ? kindReferenz : !pkKind.isEmpty() ? pkKind : pkZahler;
            const TDateTime kindDatum = SlDatumFeld(query.field(9));
            if (kindDatum.isSet())
                z.Mandatsdatum = kindDatum;
            // The purpose is built per child here, because this statement does not read the texts
            // stored with the payer's lines. Field 12 is NAM and field 11 is VOR, in the order the
            // braces need.
            z.Zweck = LaufZweckAlle(R.VZweckMaske, werte,
                                    {SlText(query.field(12)), SlText(query.field(11)), pkKind, pkZahler});
        } else {
            if (referenz.isEmpty())
                referenz = pkZahler;
            z.Zweck = (SlText(query.field(8)) + u' ' + SlText(query.field(9))).trimmed();
        }
        z.Zweck = SEPAXmlText(z.Zweck);
        // From here on the cleaned reference is the one that counts: it is written to the file and
        // recorded by SlSchnappschuss.
        z.Mandatsreferenz = CleanMandatsreferenz(referenz);
        // The bank knows the mandate by its reference: a reference written otherwise is said.
        if (z.Mandatsreferenz != referenz)
            P.Zeile(QStringLiteral("Mandatsreferenz \"") + referenz + QStringLiteral("\" von ") + inhaber +
                    (R.FuerKunde == 1 ? QStringLiteral(", Kind ") + SlText(query.field(14)) : QString()) +
                    QStringLiteral(" wird als \"") + z.Mandatsreferenz + QStringLiteral("\" übermittelt."));
        // The query is still open while Nimm runs, so Nimm must work with query objects of its
        // own. An exception from it ends the loop.
        Nimm(z);
    }
    query.close();
}

// Records each payment's mandate as the file holds it: a combination of IBAN, reference (in
// upper case) and date not seen in any run before is new in this run, and only a mandate new
// in this run is sent as a first debit.
class SlSchnappschuss {
public:
    // Both statements are set once and reused for every payment. They run in the run's own
    // transaction, so the search also finds rows inserted moments earlier.
    SlSchnappschuss(FbTransaction &Transaktion, int DtaID) : suche(Transaktion), neu(Transaktion), DtaID(DtaID)
    {
        SetSQL(suche, SEPALaufMandatSql);
        SetSQL(neu, QStringLiteral("INSERT INTO QJ_DTAIBAN (ID, DTA_ID, IBAN, MANDATDATUM, MANDATSREFERENZ, "
                                   "ZAHLER_ID, KIND_ID) VALUES (GEN_ID(QJ_DTAIBAN, 1), :DTA_ID, :IBAN, :DATUM, "
                                   ":REFERENZ, :ZAHLER_ID, :KIND_ID)"));
    }

    // Records the payment's mandate; true when it is new in this run.
    bool Erste(const SlZahlung &z)
    {
        int lauf = 0;
        // Without a reference or a date there is nothing to search for, as NULL equals nothing in
        // SQL. Such a payment gets its own row and counts as new.
        const bool vollstaendig = !z.Mandatsreferenz.isEmpty() && z.Mandatsdatum.isSet();
        if (vollstaendig) {
            suche.param(QStringLiteral("IBAN")).setText(z.IBAN);
            suche.param(QStringLiteral("REFERENZ")).setText(z.Mandatsreferenz.toUpper());
            SetParamDate(suche, QStringLiteral("DATUM"), z.Mandatsdatum);
            ExecQuery(suche);
            // MIN yields one row even when nothing matches, with NULL in it, so the field can be
            // read without an eof() test.
            lauf = suche.field(0).isNull() ? 0 : suche.field(0).asInt();
            suche.close();
        }
        // Example for run 120: a mandate first used in run 95 gives lauf 95, no insert and false.
        // An unknown one is inserted, lauf becomes 120 and the result is true. A second payment on
        // that mandate in the same run finds the new row, gives 120 without another insert and is
        // true again, so both are first debits.
        if (lauf == 0) {
            neu.param(QStringLiteral("DTA_ID")).setInt(DtaID);
            neu.param(QStringLiteral("IBAN")).setText(z.IBAN);
            if (z.Mandatsdatum.isSet())
                SetParamDate(neu, QStringLiteral("DATUM"), z.Mandatsdatum);
            else
                neu.param(QStringLiteral("DATUM")).setNull();
            // Stored as the file holds it, not in upper case. The search applies UPPER to the
            // column instead, so "ab1" and "AB1" count as the same mandate.
            if (z.Mandatsreferenz.isEmpty())
                neu.param(QStringLiteral("REFERENZ")).setNull();
            else
                neu.param(QStringLiteral("REFERENZ")).setText(z.Mandatsreferenz);
            neu.param(QStringLiteral("ZAHLER_ID")).setInt(z.ZahlerID);
            SetParamIntegerOrNull(neu, QStringLiteral("KIND_ID"), z.KindID);
            ExecQuery(neu);
            lauf = DtaID;
        }
        return lauf == DtaID;
    }

private:
    FbQuery suche, neu;
    const int DtaID;
};

// Fills the writer, validates it and hands the XML to Datei. Returns true when a file was written;
// false means either a failed validation, which is counted as an error, or a dry run, which is
// not.
bool SlLauf::DateiSchreiben(FbTransaction &Transaktion, TLaufDatei &Datei)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT GLAEUBIGERID, BIC, IBAN FROM QJ_ADR WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(R.EinreicherID);
    ExecQuery(query);
    const QString glaeubiger = SlText(query.field(0));
    const QString bic = SlText(query.field(1));
    const QString iban = SlText(query.field(2));
    query.close();
    const QString name = SlKontoinhaber(Transaktion, R.EinreicherID);

    // The writer outlives the run, and one that failed or was a dry run leaves its payments in it.
    // Without this they would go into the next file.
    Sepa.Clear();
    Sepa.SetGlaeubigerID(glaeubiger);
    Sepa.SetBIC(bic);
    Sepa.SetIBAN(iban);
    Sepa.SetName(SEPAXmlText(name));
    Sepa.SetDatum(R.FaelligAm.datePart());
    Sepa.MsgId = R.DtaID;
    Sepa.SetOhneBIC(R.OhneBIC);
    Sepa.SetOhneDatum(false);

    // Each payment goes into the file as it is read and its mandate recorded; a payment the
    // file refuses raises, and the run rolls back.
    SlSchnappschuss schnappschuss(Transaktion, R.DtaID);
    Zahlungen(Transaktion, [&](const SlZahlung &z) {
        // Recorded for every debit whatever SeqTp says, so the history stays complete when first
        // or follow-up debits are forced. For refunds the && stops before Erste and nothing is
        // recorded.
        const bool erste = R.Lastschrift && schnappschuss.Erste(z);
        // The booking takes only what the run's direction collects or pays out.
        if ((z.Betrag > Currency()) != R.Lastschrift)
            throw EjqnSEPAError(QStringLiteral("Die Zahlung an ") + z.Name + QStringLiteral(" über ") +
                                LaufBetrag(z.Betrag) + QStringLiteral(" passt nicht in diesen Lauf."));
        if (!R.Lastschrift)
            Sepa.AddCreditTransfer(z.Name, z.BIC, QStringLiteral("EUR"), z.Zweck, z.IBAN, z.Betrag);
        else if (R.SeqTp == 1 || (R.SeqTp == 0 && erste))
            Sepa.AddFirstDebit(z.Name, z.BIC, QStringLiteral("EUR"), z.Zweck, z.IBAN, z.Betrag, z.Mandatsreferenz,
                               z.Mandatsdatum);
        else
            Sepa.AddRecurringDebit(z.Name, z.BIC, QStringLiteral("EUR"), z.Zweck, z.IBAN, z.Betrag, z.Mandatsreferenz,
                                   z.Mandatsdatum);
    });

    QStringList probleme;
    if (!Sepa.Validate(&probleme)) {
        for (const QString &zeile : probleme)
            P.Zeile(zeile);
        Fehler(QStringLiteral("Die SEPA-Datei kann nicht geschrieben werden."));
        return false;
    }
    // Placed after the validation, so that a dry run reports the same faults as a real one.
    // R.Dateiname stays empty.
    if (R.Testlauf)
        return false;
    R.Dateiname = TdmSEPALauf::Dateiname(R);
    // The writer's content is fetched through the callback, so Sepa may be cleared only after this
    // call.
    Datei.Schreiben(Transaktion, R.DtaID, R.Dateiname, [this](QIODevice &Ziel) { Sepa.WriteXml(Ziel); });
    Sepa.Clear();
    return true;
}

}  // namespace

TdmSEPALauf &dmSEPALauf()
{
    return SingleInstance<TdmSEPALauf>::get();
}

void FreeDmSEPALauf()
{
    SingleInstance<TdmSEPALauf>::release();
}

QString TdmSEPALauf::Dateiname(const TSEPARecord &Rec)
{
    const QDir ordner(Rec.Verzeichnis);
    // Example: debits for facility 3, Bis in March 2024, a run name that comes out as Maerz and
    // run id 120 give SEPA_L_3_2024_03_Maerz_120.xml. Without a facility the "3_" is absent.
    // Rec.DtaID must already be set, as it keeps the names of different runs apart.
    QString name = QStringLiteral("SEPA_") + (Rec.Lastschrift ? QStringLiteral("L_") : QStringLiteral("U_"));
    if (Rec.NurFuerKita != 0)
        name += QString::number(Rec.NurFuerKita) + u'_';
    name += QStringLiteral("%1_%2_").arg(JahrVon(Rec.Bis), 4, 10, QLatin1Char('0')).arg(MonatVon(Rec.Bis), 2, 10,
                                                                                         QLatin1Char('0'));
    name += SafeFileName(Rec.Bez) + u'_' + QString::number(Rec.DtaID) + QStringLiteral(".xml");
    const QString pfad = ordner.absoluteFilePath(name);
    // Raised while the file is being prepared, hence before LaufBeenden, so the bookings are not
    // kept.
    if (QFileInfo(pfad).absolutePath() != ordner.absolutePath() || name.contains(u'/'))
        throw Exception(QStringLiteral("Der Name des SEPA-Laufs ergibt keinen Dateinamen im Ausgabeverzeichnis: ") + name);
    return pfad;
}

bool TdmSEPALauf::Lauf(TSEPARecord &Rec)
{
    // With NoWait, a lock held by another transaction raises an error at once instead of making
    // this run wait for it.
    TSchreibAktion aktion(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
    return Ausfuehren(Rec, aktion);
}

bool TdmSEPALauf::Lauf(TSEPARecord &Rec, FbTransaction &Transaktion)
{
    TSchreibAktion aktion(Transaktion, TSchreibAktion::TImLaufenden{});
    return Ausfuehren(Rec, aktion);
}

bool TdmSEPALauf::Ausfuehren(TSEPARecord &Rec, TSchreibAktion &Aktion)
{
    // Results of an earlier run with the same record must not carry over; above all, an old error
    // count would make Pruefen fail. FaelligAm is not reset: it is input here and keeps the day
    // Pruefen gave it last time.
    Rec.DtaID = 0;
    Rec.Summe = Currency();
    Rec.Fehler = 0;
    Rec.Dateiname.clear();
    // Takes the lines when the caller wants no protocol, so the run can log without testing for
    // one each time.
    TLaufProtokoll ohne;
    TLaufProtokoll &protokoll = Rec.Protokoll ? *Rec.Protokoll : ohne;
    const auto zeigen = [&Rec] {
        if (Rec.Protokoll)
            TdmOT::ZeigeListe(Rec.Protokoll->Zeilen(), QStringLiteral("SEPA Lauf"));
    };
    // The protocol of a run that booked nothing after all says so at its end.
    const auto abbruch = [&protokoll](const std::exception_ptr &Grund) {
        for (const QString &zeile : LaufAbbruchZeilen(QStringLiteral("Der SEPA Lauf"), Grund))
            protokoll.Zeile(zeile);
    };
    SlLauf lauf(Rec, protokoll, sepa);
    bool ok = false;
    bool beendet = false;  // LaufBeenden decides what stays
    try {
        // Asked before the claim, so that no other workstation's run is refused meanwhile.
        const TJahressollOffen jahressoll = LaufJahressollFragen(Aktion.Transaktion().connection(), Rec.Testlauf);
        LaufBeanspruchen(Aktion.Transaktion());
        // Rec.DtaID is still 0 on this way out, as the id is not drawn until Laufen.
        if (!lauf.Pruefen(Aktion.Transaktion(), jahressoll)) {
            protokoll.Linie(u'=');
            protokoll.Zeile(QStringLiteral("SEPA Lauf wurde abgebrochen."));
            protokoll.Linie(u'=');
            zeigen();
            return false;
        }
        TLaufDatei datei;
        {
            // The inner block ends the progress display before LaufBeenden and a possible hint
            // about the file. The file object is declared outside it because both still need it.
            ProgressScope tacho(QStringLiteral("SEPA Lauf"), QStringLiteral("SEPA Lauf"), 99);
            ok = lauf.Laufen(Aktion.Transaktion(), tacho, datei);
        }
        // Set before the call, so that an exception from inside LaufBeenden is judged by the state
        // of the transaction and not taken for a failure of the run phase.
        beendet = true;
        if (!LaufBeenden(Aktion, datei, Rec.Testlauf, Rec.Summe, ok, Rec.DtaID)) {
            // Nothing was kept, so the name set by DateiSchreiben must not reach the caller.
            Rec.Dateiname.clear();
        } else if (LaufDateiHinweisZeigen(datei, [&protokoll](const QString &Z) { protokoll.Zeile(Z); })) {
            // The file's final name can differ from the planned one, so the record takes it from
            // the file object and the protocol gets a further line.
            Rec.Dateiname = datei.Ziel();
            protokoll.Zeile(QStringLiteral("Dateiname ") + Rec.Dateiname);
            protokoll.Linie(u'-');
        }
        // The reason is empty because no exception ended the run; the faults are already in the
        // protocol. A sum of zero with ok true means there was nothing to book.
        if (!ok)
            abbruch({});
        else if (Rec.Summe.isZero())
            protokoll.Zeile(LaufNichtErforderlich(QStringLiteral("SEPA")));
    } catch (...) {
        // Kept only when the commit went through and the file could not be moved.
        if (!beendet || Aktion.Transaktion().isActive()) {
            Rec.DtaID = 0;
            Rec.Dateiname.clear();
            abbruch(std::current_exception());
        }
        // Shown before the exception is passed on, so the user also sees the protocol of a failed
        // run.
        zeigen();
        throw;
    }
    zeigen();
    return ok;
}
