// The MICOS run: its checks, the booking, the file and the "# " protocol, as one write action.

#include "dm_Micoslauf.h"

#include "ExportFormat.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "Win1252.h"
#include "Zahlungslauf.h"
#include "dm_DTALauf_Intern.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Finanzlauf.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QList>
#include <QSet>

#include <exception>
#include <functional>
#include <optional>

// ID+0: sorted, not read along the key's index past the lines of every earlier run.
const QString MicosZeilenSql = QStringLiteral(
    "SELECT Y.ZAHLER_ID, Y.BETRAG, U.KURZ, Y.VZWECK2, A.KURZ, A.NAM, A.VOR, A.STR, A.PLZ, A.ORT, "
    "A.TEL1, A.FAX, A.ZAHLART, A.BLZ, A.KONTO, A.BIC, A.IBAN, A.BVAKTENZ, A.BVMELDUNG "
    "FROM QJ_DTAY Y LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID "
    "LEFT JOIN QJ_UNIVERS U ON U.ID=Y.KOSTENST_ID WHERE Y.DTA_ID=:ID ORDER BY Y.ID+0");

namespace {

const QString MicosProtokollCaption = QStringLiteral("MICOS-Lauf Protokoll");

// Shared by the run, which puts it into the protocol, and by the repeated file output, which shows
// it in a box.
QString MicosWartendeDatei(const QString &Datei)
{
    return QStringLiteral("Die MICOS-Datei ") + Datei +
           QStringLiteral(" eines früheren Laufs ist noch nicht abgeholt worden; sie wird nicht überschrieben.");
}

// The file of run DtaID written through Datei under its temporary name, in the run's
// transaction: the payers whose address record it carries are marked transferred there too.
// The temporary name carries the run, and for a file of a run booked before (Ausgabe) the
// witness of the step's transaction: the next run or file step in the folder
// (TLaufDatei::Ordnen) then finishes the file of one that ended between its steps after its
// commit, and removes that of one ended before it, whose marks were never committed. False when
// the run does not exist or has no payer line.
bool MicosDateiBauen(FbTransaction &Tr, int DtaID, const QString &Ziel, bool Ausgabe, TLaufDatei &Datei,
                     ProgressScope *Tacho)
{
    // One query object serves the header, the lines and the marks in turn, so each result must be
    // closed before the next SQL is set.
    FbQuery q(Tr);
    SetSQL(q, QStringLiteral("SELECT FIRMA, ABSTIMMKR, GEGENKONTO, STEUERKEY, TEXTKEY, BELEGNUM, BEZ, DATUM, BELEGDAT, "
                             "MICOS_FUERKUNDE FROM QJ_DTA WHERE ID=:ID"));
    SetParamInteger(q, QStringLiteral("ID"), DtaID);
    ExecQuery(q);
    if (q.eof())
        return false;
    // The fields are read by position and must follow the column order of the select above.
    TMicosKopf kopf;
    kopf.Firma = q.field(0).asText();
    kopf.Abstimmkr = q.field(1).asText();
    kopf.Gegenkonto = q.field(2).asText();
    kopf.Steuerkey = q.field(3).asText();
    kopf.Textkey = q.field(4).asText();
    kopf.Belegnum = q.field(5).asText();
    kopf.Bez = q.field(6).asText();
    kopf.Datum = q.field(7).asDateTime();
    kopf.Belegdat = q.field(8).asDateTime();
    kopf.FuerKunde = q.field(9).asInt();
    q.close();

    SetSQL(q, MicosZeilenSql);
    SetParamInteger(q, QStringLiteral("ID"), DtaID);
    ExecQuery(q);
    // Asked before the file is started, so a run without lines creates none. The first line is
    // already fetched at this point; the writer below begins with it.
    if (q.eof())
        return false;
    // gesehen holds every payer met so far, gemeldet only those whose address record was written.
    // Only the latter are marked at the end.
    QList<int> gemeldet;
    QSet<int> gesehen;
    // Writes the header record, then for each line the address record if due and the booking
    // record. It reads on from the open cursor, so it can run only once, and q must stay open
    // until the file call below has returned.
    const std::function<void(QIODevice &)> saetze = [&](QIODevice &Ausgabe) {
        Ausgabe.write(Win1252::encode(MicosSatz::Kopf(kopf), "\r\n"));
        for (; !q.eof(); q.next()) {
            const int zahler = q.field(0).asInt();
            // The positions are those of MicosZeilenSql: 0 to 3 belong to the line, 4 to 17 to the
            // address and 18 is BVMELDUNG. A column added in the middle of that select shifts all
            // of them.
            const TMicosAdresse adresse{q.field(4).asText(),  q.field(5).asText(),  q.field(6).asText(),
                                        q.field(7).asText(),  q.field(8).asText(),  q.field(9).asText(),
                                        q.field(10).asText(), q.field(11).asText(), q.field(12).asText(),
                                        q.field(13).asText(), q.field(14).asText(), q.field(15).asText(),
                                        q.field(16).asText(), q.field(17).asText()};
            // The address record once per payer: the first line marks the address transferred.
            if (q.field(18).asText() != u"A" && !gesehen.contains(zahler)) {
                Ausgabe.write(Win1252::encode(MicosSatz::Adresse(kopf, adresse), "\r\n"));
                gemeldet.append(zahler);
            }
            gesehen.insert(zahler);
            const TMicosZeile zeile{q.field(1).asCurrency(), q.field(2).asText(), q.field(3).asText()};
            Ausgabe.write(Win1252::encode(MicosSatz::Buchung(kopf, adresse, zeile), "\r\n"));
            if (Tacho)
                Tacho->step();
        }
    };
    // Ausgabe is the parameter here; inside the writer above the same name is the device.
    if (Ausgabe)
        Datei.Ausgeben(Tr, DtaID, Ziel, saetze);
    else
        Datei.Schreiben(Tr, DtaID, Ziel, saetze);
    q.close();
    // Only now is q free for the update, which is why the payers were collected while writing.
    SetSQL(q, QStringLiteral("UPDATE QJ_ADR SET BVMELDUNG='A' WHERE ID=:ID"));
    for (const int zahler : gemeldet) {
        SetParamInteger(q, QStringLiteral("ID"), zahler);
        ExecQuery(q);
    }
    q.close();
    return true;
}

// The run in the run's transaction. Fehler counts the check errors.
class MicosLaufPhase {
public:
    // Rec, the protocol and the progress display are kept by reference and must outlive the phase.
    // All steps share the one query on the run's transaction, so each step closes it before it
    // ends or calls another.
    MicosLaufPhase(const TMicosRecord &Rec, bool Testlauf, FbTransaction &Tr, TDTAProtokoll &P, ProgressScope &Tacho)
        : R(Rec), testlauf(Testlauf), qu(Tr), P(P), tacho(Tacho)
    {
    }
    void Kopf(const QList<std::pair<int, QString>> &Kitas, const QString &LaufartText);
    void Pruefen();
    void Buchen(int DtaID, const QString &LaufartText);
    void AdressenMelden(int DtaID);
    int Abschluss(int DtaID);

    // The payment types to be booked, each code followed by a semicolon, such as "L;E;". It must
    // be set before Kopf, which prints them, and before Pruefen and Buchen, which select by them.
    QString Zahlarten;
    int Fehler = 0;
    // Grows with each list in Buchen; Abschluss writes it to the run's record.
    Currency Summe;
    TLaufDatei Datei;

private:
    void EigeneAdressePruefen();
    void ZahlerPruefen();

    const TMicosRecord &R;
    bool testlauf;
    FbQuery qu;
    TDTAProtokoll &P;
    ProgressScope &tacho;
};

// An item is open when IST and SOLL differ, one of them NULL included.
const QString MicosOffen = QStringLiteral("(X.IST<>X.SOLL OR (X.IST IS NULL AND X.SOLL IS NOT NULL) "
                                          "OR (X.IST IS NOT NULL AND X.SOLL IS NULL))");

// Writes the head of the protocol: the test banner if it applies, the run type, the facilities,
// the period and the payment types. It comes before the checks, so a refused run shows what was
// asked for too.
void MicosLaufPhase::Kopf(const QList<std::pair<int, QString>> &Kitas, const QString &LaufartText)
{
    P.Regel(u'=');
    if (testlauf) {
        P.Zeile(LaufTestlaufBanner());
        P.Regel(u'=');
    }
    P.Zeile(QStringLiteral("MICOS-Lauf vom ") + GermanFormat::formatDateTime(R.ErstelltAm));
    P.Zeile(QStringLiteral("MICOS-Laufart  ") + LaufartText);
    for (const auto &kita : Kitas)
        P.Zeile(QStringLiteral("Einrichtung ") + kita.second);
    P.Zeile(QStringLiteral("Zeitraum bis ") + ExportFormat::Datum(R.Bis, QStringLiteral("dd.mm.yyyy")));
    for (const QString &art : {QStringLiteral("L"), QStringLiteral("E"), QStringLiteral("B")})
        if (Zahlarten.contains(art + u';')) {
            QString text;
            dmFast().GetStatusBez(11, art, text);
            P.Zeile(art + QStringLiteral(" - ") + text + QStringLiteral(" werden gebucht. "));
        }
    P.Regel(u'=');
}

// Checks the own address and reports each missing entry instead of stopping at the first. The
// payers are checked only once these entries are complete.
void MicosLaufPhase::EigeneAdressePruefen()
{
    SetSQL(qu, QStringLiteral("SELECT FIRST 1 KURZ, BLZ, KONTO FROM QJ_ADR WHERE ART='0' ORDER BY ID"));
    ExecQuery(qu);
    // Without a record of the own address all three values stay empty, which gives the three
    // messages below and no separate case.
    const bool da = !qu.eof();
    const QString kurz = da ? qu.field(0).asText().trimmed() : QString();
    const QString blz = da ? qu.field(1).asText().trimmed() : QString();
    const QString konto = da ? qu.field(2).asText().trimmed() : QString();
    qu.close();
    // Compared with the count at the start and not with zero, so the decision rests on this check
    // alone, whatever was counted before.
    const int vorher = Fehler;
    const auto melde = [this](const QString &Text) {
        P.Zeile(Text);
        ++Fehler;
    };
    if (kurz.isEmpty())
        melde(QStringLiteral("Bitte geben Sie unter /Datei/Eigene Adresse einen Kurznamen ein."));
    if (blz.isEmpty())
        melde(QStringLiteral("Bitte geben Sie unter /Datei/Eigene Adresse Ihre Bankleitzahl ein."));
    if (konto.isEmpty())
        melde(QStringLiteral("Bitte geben Sie unter /Datei/Eigene Adresse Ihre Kontonummer ein."));
    if (Fehler == vorher)
        ZahlerPruefen();
}

// Checks the bank details of the payers who have an open item in a facility of this run type up to
// the end date and whose payment type is chosen. Every payer with a finding counts as one error.
void MicosLaufPhase::ZahlerPruefen()
{
    tacho.show(QStringLiteral("Überprüfung der Bankverbindungen der Zahler "));
    // A blank payment type is excluded first because POSITION finds an empty string in any text,
    // which would let such payers through. The cast gives the parameter a type and limits the list
    // of codes to 16 characters.
    SetSQL(qu, QStringLiteral("SELECT Z.ID, Z.KURZ, Z.ZAHLART, Z.BVAKTENZ, Z.BLZ, Z.KONTO, Z.IBAN, Z.BIC FROM QJ_ADR Z "
                              "WHERE COALESCE(TRIM(Z.ZAHLART), '')<>'' AND POSITION(TRIM(Z.ZAHLART) IN CAST(:ZAHLARTEN AS VARCHAR(16)))>0 "
                              "AND Z.ID IN (SELECT X.ZAHLER_ID FROM QJ_BEILISX X JOIN QJ_BEILIS B ON B.ID=X.BEILIS_ID "
                              "JOIN QJ_KITA K ON K.ID=B.KITA_ID WHERE K.MICOSLAUF=:ART AND B.DATUM<=:BIS AND ") +
                   MicosOffen + QStringLiteral(") ORDER BY Z.KURZ, Z.ID"));
    SetParamString(qu, QStringLiteral("ZAHLARTEN"), Zahlarten);
    SetParamInteger(qu, QStringLiteral("ART"), R.LaufartID);
    SetParamDate(qu, QStringLiteral("BIS"), R.Bis);
    ExecQuery(qu);
    TSEPAZahlerPruefOptionen optionen;
    // The personal account is always required. With FuerKunde 1 the payer needs IBAN and BIC,
    // otherwise bank code and account number.
    optionen.Personenkonto = true;
    optionen.BLZKonto = R.FuerKunde != 1;
    optionen.IBAN = R.FuerKunde == 1;
    optionen.BIC = R.FuerKunde == 1;
    bool erster = true;
    for (; !qu.eof(); qu.next()) {
        QString meldung;
        dmOT().CheckSEPAZahler(qu, optionen, meldung);
        if (meldung.isEmpty())
            continue;
        // The heading appears only ahead of the first finding, so a run without findings has none
        // in its protocol.
        if (erster)
            P.Zeile(QStringLiteral("Bitte kontrollieren Sie die Bankverbindung bzw. das Personenkonto "));
        erster = false;
        P.Zeile(qu.field(QStringLiteral("KURZ")).asText() + u' ' + meldung);
        ++Fehler;
    }
    qu.close();
}

// Runs all checks and only counts, so that the protocol names everything to be corrected in one
// go. The caller decides by Fehler whether to book.
void MicosLaufPhase::Pruefen()
{
    EigeneAdressePruefen();
    tacho.show(QStringLiteral("Überprüfung der Kostenstellen der Einrichtungen "));
    // Asks all facilities of the run type, including those without an open item, so a missing cost
    // centre stops the run even where nothing would be booked.
    SetSQL(qu, QStringLiteral("SELECT KURZ FROM QJ_KITA WHERE MICOSLAUF=:ART AND KOSTENST_ID IS NULL ORDER BY KURZ"));
    SetParamInteger(qu, QStringLiteral("ART"), R.LaufartID);
    ExecQuery(qu);
    for (bool erste = true; !qu.eof(); qu.next(), erste = false) {
        if (erste)
            P.Zeile(QStringLiteral("Bitte kontrollieren Sie die Kostenstelle der Einrichtung(en)"));
        P.Zeile(qu.field(0).asText() + QStringLiteral(" Kostenstelle fehlt."));
        ++Fehler;
    }
    qu.close();
}

// Writes the run's record, then books list by list. The record has to come first because the
// booking refers to it by DtaID. Nothing is committed here; an exception leaves that to the
// caller.
void MicosLaufPhase::Buchen(int DtaID, const QString &LaufartText)
{
    SetSQL(qu, QStringLiteral(
                   "INSERT INTO QJ_DTA (ID, DATUM, BEZ, BEZ2, ERSTELLTAM, ERSTELLTVON, STATUS, VON, BIS, SUMKONTO, "
                   "SUMBLZ, DATEINAME, DISKETTE, AUSGABEVON, FIRMA, ABSTIMMKR, GEGENKONTO, STEUERKEY, TEXTKEY, "
                   "BELEGDAT, BELEGNUM, LAUFART_ID, MICOS_FUERKUNDE) VALUES (:ID, :DATUM, :BEZ, :BEZ2, :ERSTELLTAM, "
                   ":ERSTELLTVON, :STATUS, NULL, :BIS, 0, 0, '', '', '', :FIRMA, :ABSTIMMKR, :GEGENKONTO, "
                   ":STEUERKEY, :TEXTKEY, :BELEGDAT, :BELEGNUM, :LAUFART_ID, :MICOS_FUERKUNDE)"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    qu.param(QStringLiteral("DATUM")).setDateTime(R.Datum);
    SetParamString(qu, QStringLiteral("BEZ"), R.Bez, 128);
    SetParamString(qu, QStringLiteral("BEZ2"), LaufartText, 128);
    qu.param(QStringLiteral("ERSTELLTAM")).setDateTime(R.ErstelltAm);
    SetParamInteger(qu, QStringLiteral("ERSTELLTVON"), R.ErstelltVon);
    // A test run goes through the same inserts and bookings and is marked "T"; Ausfuehren does not
    // reach its commit for it.
    SetParamString(qu, QStringLiteral("STATUS"), testlauf ? QStringLiteral("T") : QStringLiteral("A"));
    SetParamDate(qu, QStringLiteral("BIS"), R.Bis);
    // Company, accounts and the document number are stored as text, which is how MicosDateiBauen
    // reads them back for the file.
    SetParamString(qu, QStringLiteral("FIRMA"), QString::number(R.Firma));
    SetParamString(qu, QStringLiteral("ABSTIMMKR"), QString::number(R.Abstimmkr));
    SetParamString(qu, QStringLiteral("GEGENKONTO"), QString::number(R.Gegenkonto));
    SetParamString(qu, QStringLiteral("STEUERKEY"), R.Steuerkey);
    SetParamString(qu, QStringLiteral("TEXTKEY"), R.Textkey);
    SetParamDate(qu, QStringLiteral("BELEGDAT"), R.Belegdat);
    SetParamString(qu, QStringLiteral("BELEGNUM"), QString::number(R.Belegnum));
    SetParamInteger(qu, QStringLiteral("LAUFART_ID"), R.LaufartID);
    SetParamInteger(qu, QStringLiteral("MICOS_FUERKUNDE"), R.FuerKunde);
    LaufKopfSchreiben([&] { ExecQuery(qu); });
    qu.close();
    LaufFinanzwesenSetzen(qu, DtaID, QStringLiteral("MICOS"));

    // Only lists with at least one open item. EXISTS keeps each list to a single row however many
    // of its items are open, so none is booked twice.
    SetSQL(qu, QStringLiteral("SELECT B.ID, B.DATUM, C.KURZ FROM QJ_BEILIS B JOIN QJ_KITA K ON K.ID=B.KITA_ID "
                              "LEFT JOIN QJ_KIND C ON C.ID=B.KIND_ID WHERE K.MICOSLAUF=:ART AND B.DATUM<=:BIS "
                              "AND EXISTS(SELECT 1 FROM QJ_BEILISX X WHERE X.BEILIS_ID=B.ID AND ") +
                   MicosOffen + QStringLiteral(") ORDER BY B.ELT_ID, B.KIND_ID, B.DATUM, B.ID"));
    SetParamInteger(qu, QStringLiteral("ART"), R.LaufartID);
    SetParamDate(qu, QStringLiteral("BIS"), R.Bis);
    struct Liste {
        int ID;
        TDateTime Datum;
        QString Kind;
    };
    // Read to the end before booking starts, because the same query object then runs the
    // procedure. It also gives the number shown in the progress text.
    QList<Liste> listen;
    for (ExecQuery(qu); !qu.eof(); qu.next())
        listen.append({qu.field(0).asInt(), qu.field(1).asDateTime(), qu.field(2).asText()});
    qu.close();
    tacho.show(QStringLiteral("Schritt 1 : Erfassen der Buchungen ") + QString::number(listen.size()));

    // The select does the booking: the procedure is run once per list and returns the amount of
    // that list as ASUMME. The statement is set once, and only its parameters change in the loop.
    SetSQL(qu, QStringLiteral("SELECT ASUMME FROM QJ_DTAX_MICOS(:ADTA_ID, :ABEILIS_ID, :ABEILIS_DATUM, :ABELEG, :ABEZ, "
                              ":AZAHLART, NULL, NULL, 1)"));
    const QString beleg = LaufBeleg(QStringLiteral("MICOS "), DtaID);
    for (const Liste &liste : listen) {
        SetParamInteger(qu, QStringLiteral("ADTA_ID"), DtaID);
        SetParamInteger(qu, QStringLiteral("ABEILIS_ID"), liste.ID);
        SetParamDate(qu, QStringLiteral("ABEILIS_DATUM"), liste.Datum);
        SetParamString(qu, QStringLiteral("ABELEG"), beleg);
        SetParamString(qu, QStringLiteral("ABEZ"), liste.Kind, 128);
        SetParamString(qu, QStringLiteral("AZAHLART"), Zahlarten);
        ExecQuery(qu);
        // A list for which the procedure returns no row adds nothing to the sum.
        if (!qu.eof())
            Summe += qu.field(0).asCurrency();
        qu.close();
        tacho.step();
        // Asked after each list, so a list is booked whole or not at all. The exception leaves
        // before the commit, and Summe of the caller is still zero because it is taken over only
        // after this method returns.
        if (tacho.cancelled()) {
            P.Zeile(QStringLiteral("Der MICOS-Lauf wurde abgebrochen; es wurde nichts gebucht."));
            throw EAbort();
        }
    }
}

// Lists the payers of this run whose address is new or changed. It has to run before
// MicosDateiBauen, which sets BVMELDUNG to "A" in the same transaction; afterwards this select
// would no longer find them.
void MicosLaufPhase::AdressenMelden(int DtaID)
{
    SetSQL(qu, QStringLiteral("SELECT A.KURZ, A.BVMELDUNG FROM QJ_ADR A WHERE A.BVMELDUNG<>'A' AND A.ID IN "
                              "(SELECT Y.ZAHLER_ID FROM QJ_DTAY Y WHERE Y.DTA_ID=:ID) ORDER BY A.KURZ, A.ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    for (ExecQuery(qu); !qu.eof(); qu.next())
        P.ZeileOhneRaute(PadRight(qu.field(0).asText(), 40) +
                         PadLeft(qu.field(1).asText() == u"N" ? QStringLiteral("neue Adresse")
                                                              : QStringLiteral("geänderte Adresse"),
                                 16));
    qu.close();
}

// Lists the payer lines in the protocol and completes the run's record with sum and count. Returns
// the number of items in QJ_DTAX; 0 tells the caller that nothing was booked and that no file is
// due.
int MicosLaufPhase::Abschluss(int DtaID)
{
    SetSQL(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_DTAX WHERE DTA_ID=:ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    const int anzahl = qu.field(0).asInt();
    qu.close();
    // The record Buchen inserted keeps no sum then, which does not matter, as the caller does not
    // commit a run without items.
    if (anzahl == 0)
        return 0;
    // The left join keeps a line in the list even if its address record is gone; the lines listed
    // should add up to the sum below.
    SetSQL(qu, QStringLiteral("SELECT A.KURZ, Y.BETRAG FROM QJ_DTAY Y LEFT JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID "
                              "WHERE Y.DTA_ID=:ID ORDER BY A.KURZ, Y.ID"));
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    for (ExecQuery(qu); !qu.eof(); qu.next())
        P.ZeileOhneRaute(PadRight(qu.field(0).asText(), 40) +
                         PadLeft(ExportFormat::BetragTausender(qu.field(1).asCurrency()), 16));
    qu.close();
    SetSQL(qu, QStringLiteral("UPDATE QJ_DTA SET SUMME=:SUMME, CSATZANZ=:ANZAHL WHERE ID=:ID"));
    SetParamCurrency(qu, QStringLiteral("SUMME"), Summe);
    SetParamInteger(qu, QStringLiteral("ANZAHL"), anzahl);
    SetParamInteger(qu, QStringLiteral("ID"), DtaID);
    ExecQuery(qu);
    qu.close();
    return anzahl;
}

}  // namespace

TdmMicoslauf &dmMicoslauf()
{
    return SingleInstance<TdmMicoslauf>::get();
}

void FreeDmMicoslauf()
{
    SingleInstance<TdmMicoslauf>::release();
}

// A read-only transaction for the lookups of this module. All writing goes through a
// TSchreibAktion of its own or through the caller's transaction.
TdmMicoslauf::TdmMicoslauf()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

TdmMicoslauf::~TdmMicoslauf() = default;

// The name is fixed and does not carry the run, so all runs into one folder aim at the same file.
// That is why both ways of writing first ask whether an earlier one is still waiting.
QString TdmMicoslauf::Dateiname(const QString &Ordner)
{
    return QDir(NativePath(Ordner)).filePath(QStringLiteral("BV2MICOS.TXT"));
}

int TdmMicoslauf::GetBelegnummer()
{
    QString wert;
    dmOT().GetPar(qu, QStringLiteral("MICOSBELEGNUMMER"), wert, QStringLiteral("1"));
    // Ends the read at once, so that no transaction stays open between two calls.
    CommitIfActive(tr);
    bool ok = false;
    const int nummer = wert.trimmed().toInt(&ok);
    // " 42 " gives 42; an empty text, "12a" or a number too large for int gives 1.
    return ok ? nummer : 1;
}

// Writes the file of a run that is already booked once more, without booking anything. It follows
// the same order as a run: claim the folder, finish leftovers, refuse if a file is waiting, write
// under the temporary name, commit, take over. Returns false after an error box.
bool TdmMicoslauf::WriteMicosDatei(int DtaID, const QString &Ordner, bool MitFortschritt)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
    FbQuery q(aktion.Transaktion());
    // The count sits inside the select on the run, so no row means that the run does not exist,
    // and a row with 0 means that it is empty. The two cases get different messages.
    SetSQL(q, QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_DTAY Y WHERE Y.DTA_ID=D.ID) FROM QJ_DTA D WHERE D.ID=:ID"));
    SetParamInteger(q, QStringLiteral("ID"), DtaID);
    ExecQuery(q);
    const bool da = !q.eof();
    const int zeilen = da ? q.field(0).asInt() : 0;
    q.close();
    if (!da || zeilen == 0) {
        ShowErrorBox(QStringLiteral("Der MICOS-Lauf ") + QString::number(DtaID) +
                     (da ? QStringLiteral(" ist leer.") : QStringLiteral(" existiert nicht.")));
        return false;
    }
    const QString ziel = Dateiname(Ordner);
    // Under the claim, as a run: the file of a run or file step that ended between its steps is
    // finished first, and no run writes into the folder meanwhile.
    LaufBeanspruchen(aktion.Transaktion());
    TLaufDatei::Ordnen(aktion.Transaktion(), QFileInfo(ziel).absolutePath());
    if (const QString wartet = LaufDateiWartet(ziel); !wartet.isEmpty()) {
        ShowErrorBox(MicosWartendeDatei(wartet));
        return false;
    }
    TLaufDatei datei;
    // The display is optional, and zeilen is its length because MicosDateiBauen takes one step per
    // line.
    std::optional<ProgressScope> tacho;
    if (MitFortschritt)
        tacho.emplace(QStringLiteral("Ausgabe der MICOS Datei ") + ziel, QString(), zeilen);
    // The result is not needed, as the run and its lines were asked for above.
    MicosDateiBauen(aktion.Transaktion(), DtaID, ziel, true, datei, tacho ? &*tacho : nullptr);
    // The order matters: the file is noted inside the transaction, then committed, and gets its
    // final name last. Taken over before the commit, it could be picked up although the address
    // marks were never stored.
    datei.Vormerken();
    aktion.Commit();
    datei.Uebernehmen();
    LaufDateiHinweisZeigen(datei);
    return true;
}

bool TdmMicoslauf::Run(const QString &Ordner, const QString &Protokolldatei, Currency &Summe, bool Testlauf,
                       bool MitKontrollen, int &DtaID, const TMicosRecord &Rec)
{
    return Ausfuehren(nullptr, Ordner, Protokolldatei, Summe, Testlauf, MitKontrollen, DtaID, Rec);
}

// Runs inside the caller's transaction. The facilities are read there too, so changes the caller
// has not committed yet are taken into account.
bool TdmMicoslauf::Run(FbTransaction &Transaktion, const QString &Ordner, const QString &Protokolldatei,
                       Currency &Summe, bool Testlauf, bool MitKontrollen, int &DtaID, const TMicosRecord &Rec)
{
    return Ausfuehren(&Transaktion, Ordner, Protokolldatei, Summe, Testlauf, MitKontrollen, DtaID, Rec);
}

// Carries out a run for both overloads: choose, check, claim, book, write the file, commit, then
// take over the file and close the protocol. Returns true when items were booked or a test run
// found some, and false after a message when there is nothing to do or a check failed. Exceptions
// are passed on once the protocol has been shown.
bool TdmMicoslauf::Ausfuehren(FbTransaction *Laufend, const QString &Ordner, const QString &Protokolldatei,
                              Currency &Summe, bool Testlauf, bool MitKontrollen, int &DtaID, const TMicosRecord &Rec)
{
    // Set before the first return, so every early exit leaves a sum of zero and no run ID.
    Summe = Currency();
    DtaID = -1;
    const QString zahlarten = MicosSatz::Zahlarten(Rec);
    if (zahlarten.isEmpty()) {
        ShowInfoBox(QStringLiteral("Es gibt nichts zu tun.\rBitte wählen Sie mindestens eine der folgenden Kategorien "
                                   "aus\r  - Lastschrift\r  - Barzahler\r  - Überweiser\r"));
        return false;
    }
    QList<std::pair<int, QString>> kitas;
    {
        // The block ends the query before its transaction is committed below.
        FbQuery liste(Laufend ? *Laufend : tr);
        SetSQL(liste, QStringLiteral("SELECT ID, KURZ FROM QJ_KITA WHERE MICOSLAUF=:ART ORDER BY KURZ, ID"));
        SetParamInteger(liste, QStringLiteral("ART"), Rec.LaufartID);
        for (ExecQuery(liste); !liste.eof(); liste.next())
            kitas.append({liste.field(0).asInt(), liste.field(1).asText()});
    }
    // Only the module's own reading transaction is ended here; the caller's must stay open for the
    // run.
    if (!Laufend)
        CommitIfActive(tr);
    QString laufartText;
    dmFast().GetUniversBez(Rec.LaufartID, laufartText);
    if (kitas.isEmpty()) {
        ShowInfoBox(QStringLiteral("Es gibt nichts zu tun.\rEs gibt keine Einrichtung für die MicosLaufart\r"
                                   "MICOS-Laufart ") +
                    QString::number(Rec.LaufartID) + QStringLiteral(" - ") + laufartText);
        return false;
    }

    // The folder must exist before the protocol is opened in it.
    QDir().mkpath(QFileInfo(NativePath(Protokolldatei)).absolutePath());
    TDTAProtokoll protokoll(Protokolldatei);
    bool ok = false;
    // Separates an exception before the commit from one after it. Once it is true, the run stands,
    // and the handler must not report it as aborted.
    bool gebucht = false;
    bool protokollDa = true;  // written, or not to be written
    int anzahl = 0;
    try {
        ProgressScope tacho(QStringLiteral("MICOS Lauf"), QString(), 99);
        // NoWait makes a lock held by someone else fail at once instead of letting the run hang.
        TSchreibAktion aktion(Datenbank().dbMandant.Connection(), Laufend, FbLockWait::NoWait);
        FbTransaction &t = aktion.Transaktion();
        // Declared after the action and the display it uses, so it is gone before them when the
        // block is left.
        MicosLaufPhase phase(Rec, Testlauf, t, protokoll, tacho);
        phase.Zahlarten = zahlarten;
        phase.Kopf(kitas, laufartText);
        if (MitKontrollen)
            phase.Pruefen();
        const QString ziel = Dateiname(Ordner);
        // Without checks Fehler stays 0, so the run goes straight on to the claim.
        ok = phase.Fehler == 0;
        if (ok) {
            // Asked before the claim, as every run that books asks.
            const TJahressollOffen jahressoll = LaufBuchendBeanspruchen(t, Testlauf);
            if (!jahressoll.Zeile.isEmpty())
                protokoll.Zeile(jahressoll.Zeile);
            ok = jahressoll.Buchen;
        }
        // A test run skips this, as it writes no file and can therefore not overwrite one.
        if (ok && !Testlauf) {
            // Under the claim: a booked run's file left under its temporary name is a file
            // waiting to be picked up too.
            TLaufDatei::Ordnen(t, QFileInfo(ziel).absolutePath());
            if (const QString wartet = LaufDateiWartet(ziel); !wartet.isEmpty()) {
                protokoll.Zeile(MicosWartendeDatei(wartet));
                ok = false;
            }
        }
        // The reasons are already in the protocol, from the checks, the claim or the waiting file;
        // this adds only the verdict.
        if (!ok) {
            protokoll.Regel(u'=');
            protokoll.Zeile(CenterChar(QStringLiteral(" Der Lauf wurde NICHT durchgeführt."), 72, u'#'));
            protokoll.Regel(u'=');
        } else {
            FbQuery q(t);
            // A generator is not rolled back, so a test or failed run uses up a number and the run
            // IDs can have gaps.
            SetSQL(q, QStringLiteral("SELECT GEN_ID(QJ_DTA, 1) FROM RDB$DATABASE"));
            ExecQuery(q);
            const int dtaID = q.field(0).asInt();
            q.close();
            phase.Buchen(dtaID, laufartText);
            // Handed out for a test run too, which thus returns the amount it would book, though
            // no run ID.
            Summe = phase.Summe;
            phase.AdressenMelden(dtaID);
            anzahl = phase.Abschluss(dtaID);
            // Nothing booked: no file, and no message about an empty file.
            if (anzahl > 0 && !Testlauf)
                MicosDateiBauen(t, dtaID, ziel, false, phase.Datei, &tacho);
            if (anzahl == 0)
                protokoll.Zeile(QStringLiteral("Es ist kein MICOS-Lauf nötig."));
            // Set now because the closing lines of a booked run name it; the paths that book
            // nothing set it back to -1.
            DtaID = dtaID;
        }
        protokoll.Zeile(PadRight(QStringLiteral("Summe = "), 38) + PadLeft(ExportFormat::BetragTausender(Summe), 16));
        protokoll.Regel(u'=');
        // The protocol is written once the bookings it lists are committed.
        if (ok && anzahl > 0 && !Testlauf) {
            // Noting the file comes before the commit and taking it over after, so that a file
            // under its final name always belongs to bookings that are stored.
            phase.Datei.Vormerken();
            aktion.Commit();
            // Directly after the commit: if taking over the file fails, the caller still gets the
            // ID of the booked run and the protocol no false abort message.
            gebucht = true;
            phase.Datei.Uebernehmen();
            // A file under a name of its own is said, and the protocol that says it shown.
            const bool hinweis =
                LaufDateiHinweisZeigen(phase.Datei, [&protokoll](const QString &Z) { protokoll.Zeile(Z); });
            // The protocol is closed first in any case; a notice about the file name then makes
            // protokollDa false as well, so that the list is shown on screen.
            protokollDa = protokoll.SchliessenGebucht(QStringLiteral("Der MICOS-Lauf ") + QString::number(DtaID),
                                                      phase.Datei.Ziel()) &&
                          !hinweis;
        } else {
            // Reached by a refused run, a test run and one without items. Their inserts are not
            // committed, so no run exists under the ID.
            DtaID = -1;
            protokoll.Schliessen();
        }
    } catch (...) {
        if (!gebucht) {
            DtaID = -1;
            // Nothing was booked, so the protocol gets the lines that tell of the abort and its
            // cause.
            for (const QString &zeile : LaufAbbruchZeilen(QStringLiteral("Der MICOS-Lauf"), std::current_exception()))
                protokoll.Zeile(zeile);
        }
        // A failure to write the protocol is swallowed, so that the exception that ended the run
        // is the one passed on below.
        try {
            protokoll.Schliessen();
        } catch (const Exception &) {
            // The protocol is shown from its lines.
        }
        TdmOT::ZeigeListe(protokoll.Zeilen(), MicosProtokollCaption);
        throw;
    }
    if (!ok) {
        ShowInfoBox(QStringLiteral("Der MICOS-Lauf war fehlerhaft."));
        TdmOT::ZeigeListe(protokoll.Zeilen(), MicosProtokollCaption);
        return false;
    }
    if (!protokollDa)
        TdmOT::ZeigeListe(protokoll.Zeilen(), MicosProtokollCaption);
    // All went well but no item was open. This counts as false for the caller, like the other
    // cases in which there was nothing to do.
    if (anzahl == 0) {
        ShowInfoBox(QStringLiteral("Es ist kein MICOS-Lauf nötig."));
        return false;
    }
    // After a test run this is reached with DtaID -1, so true alone does not mean that a run was
    // booked.
    return true;
}
