// Payments, dunning fees, bank checks and numbers of the shared operations.

#include "dm_OT.h"

#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "jqn_IBAN.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

namespace {

// A field holding nothing but blanks counts as missing, just like an empty one.
bool Leer(FbQuery &Query, const char *Feld)
{
    return Query.field(QLatin1String(Feld)).asText().trimmed().isEmpty();
}

// The IBAN check of the payment runs: an IBAN the check cannot even read counts as wrong.
bool IBANRichtig(const QString &IBAN)
{
    try {
        return IsValidIBAN(IBAN);
    } catch (const std::exception &) {
        return false;
    }
}

// The row in QJ_PAR whose lock serialises the voucher numbers of all workstations.
const QString BelegSperre = QStringLiteral("KUB_BELEGNUMMER");

}  // namespace

// Query must already stand on the payer's row; it is only read here, neither executed nor moved.
// All findings are collected in Fehler instead of stopping at the first, and an empty Fehler means
// that none of the requested checks objected. Most columns are read only if their option is set,
// so the caller's SELECT has to contain at least the columns of the options it switches on, plus
// ZAHLART and IBAN.
void TdmOT::CheckSEPAZahler(FbQuery &Query, const TSEPAZahlerPruefOptionen &Optionen, QString &Fehler)
{
    Fehler.clear();
    const auto melde = [&Fehler](const QString &Text) { Fehler = JoinComma(Fehler, Text); };
    if (Optionen.Personenkonto && Leer(Query, "BVAKTENZ"))
        melde(QStringLiteral(" Personenkonto fehlt"));
    // The bank and mandate checks apply to payment type L only. The Personenkonto check stands
    // above this line because it concerns every payer.
    if (Query.field(QStringLiteral("ZAHLART")).asText().trimmed() != u"L")
        return;
    if (Optionen.BLZKonto) {
        if (Leer(Query, "BLZ"))
            melde(QStringLiteral(" BLZ fehlt"));
        if (Leer(Query, "KONTO"))
            melde(QStringLiteral(" Kontonummer fehlt"));
    }
    const QString iban = Query.field(QStringLiteral("IBAN")).asText();
    if (Optionen.IBAN) {
        // A missing IBAN is reported as missing and not also as wrong, so the validity check runs
        // only on a value that is there.
        if (iban.trimmed().isEmpty())
            melde(QStringLiteral(" IBAN fehlt"));
        else if (!IBANRichtig(iban))
            melde(QStringLiteral(" IBAN falsch"));
    }
    if (Optionen.BIC) {
        QString fehler;
        // CheckBIC gets the IBAN too, and the option that tells it how to treat an empty BIC. It
        // words the error itself; the blank in front matches the other texts.
        if (!CheckBIC(Query.field(QStringLiteral("BIC")).asText(), iban, Optionen.BICLeerBeiDE, fehler))
            melde(u' ' + fehler);
    }
    if (Optionen.Mandatsdatum) {
        const FbField datum = Query.field(QStringLiteral("MANDATDATUM"));
        // A date can be absent in two ways, as NULL in the database or as a value that is not set,
        // and both count as missing.
        if (datum.isNull() || !datum.asDateTime().isSet())
            melde(QStringLiteral(" Mandatsdatum fehlt"));
    }
    if (Optionen.Mandatsreferenz && Leer(Query, "MANDATSREFERENZ"))
        melde(QStringLiteral(" Mandatsreferenz fehlt"));
}

// Puts a payer's open dunning fees into a DTA run and returns their sum. Each fee gets a QJ_DTAX
// and a QJ_BEILISEX row and is then marked as settled. The payer's QJ_DTAY row and the QJ_BEILISE
// row are shared by all fees of the call and are created by the first fee if they do not exist
// yet. Query reads, Query2 does the writing, and both are overwritten by this call.
Currency TdmOT::MahngebuehrenInDTA(FbQuery &Query, FbQuery &Query2, int BeiliseID, const TMahngebuehrToDTARecord &Daten)
{
    SetSQL(Query2, QStringLiteral("SELECT Y.ID,Y.BETRAG FROM QJ_DTAY Y WHERE Y.DTA_ID=:DTA_ID AND Y.ZAHLER_ID=:ZAHLER_ID "
                                  "ORDER BY Y.ID DESC"));
    Query2.param(QStringLiteral("DTA_ID")).setInt(Daten.DtaID);
    Query2.param(QStringLiteral("ZAHLER_ID")).setInt(Daten.ZahlerID);
    ExecQuery(Query2);
    // The newest QJ_DTAY row of this payer in this run is extended, hence the descending order.
    // Its ID and present amount are kept for the final UPDATE; 0 means that the row has yet to be
    // created.
    int zahlerZeile = Query2.eof() ? 0 : Query2.field(0).asInt();
    const Currency bisher = Query2.eof() ? Currency() : Query2.field(1).asCurrency();
    Query2.close();
    // With a KitaID the fees are taken only if the payer has at least one position in that Kita's
    // lists. Nothing has been written up to this point, so returning early leaves the run
    // unchanged. COUNT(*) delivers a row even without matches, so no eof check is needed.
    if (Daten.KitaID != 0) {
        SetSQL(Query, QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISX X LEFT JOIN QJ_BEILIS L "
                                     "ON L.ID=X.BEILIS_ID WHERE L.KITA_ID=:KITA_ID AND X.ZAHLER_ID=:ZAHLER_ID"));
        Query.param(QStringLiteral("KITA_ID")).setInt(Daten.KitaID);
        Query.param(QStringLiteral("ZAHLER_ID")).setInt(Daten.ZahlerID);
        ExecQuery(Query);
        const int posten = Query.field(0).asInt();
        Query.close();
        if (posten == 0)
            return Currency();
    }

    struct Gebuehr {
        int ID;
        Currency Rest;
        TDateTime Datum;
    };
    // All fees are read into this list and the query is closed before the first write, because the
    // loop below changes IST, which the SELECT filters on.
    QList<Gebuehr> gebuehren;
    QString zahlerKurz;
    // SOLL<>G.IST yields NULL and not true when IST is NULL, so fees without any payment need the
    // second condition. AND binds tighter than OR, and the outer brackets make the cut-off date
    // apply to both cases.
    SetSQL(Query, QStringLiteral("SELECT G.ID,G.SOLL,G.IST,G.DATUM,A.KURZ FROM QJ_MAHNG G LEFT JOIN QJ_ADR A "
                                 "ON A.ID=G.ZAHLER_ID WHERE G.ZAHLER_ID=:ZAHLER_ID AND (G.SOLL<>G.IST OR G.SOLL>0 "
                                 "AND G.IST IS NULL) AND G.DATUM<=:STICHTAG ORDER BY G.DATUM"));
    Query.param(QStringLiteral("ZAHLER_ID")).setInt(Daten.ZahlerID);
    SetParamDate(Query, QStringLiteral("STICHTAG"), Daten.Stichtag);
    ExecQuery(Query);
    for (; !Query.eof(); Query.next()) {
        const FbField datum = Query.field(3);
        // What is charged is the open remainder: with SOLL 10.00 and IST 4.00 it is 6.00.
        gebuehren.append({Query.field(0).asInt(), Query.field(1).asCurrency() - Query.field(2).asCurrency(),
                          datum.isNull() ? TDateTime() : datum.asDateTime()});
        zahlerKurz = Query.field(4).asText();
    }
    Query.close();

    Currency summe;
    // Starts with the caller's row, or 0 if there is none. The first fee then creates it, and the
    // later ones add to it.
    int beilise = BeiliseID;
    for (const Gebuehr &g : gebuehren) {
        summe += g.Rest;
        const QString text = QStringLiteral("Mahngebühr ") + (g.Datum.isSet() ? GermanFormat::formatDate(g.Datum) : QString());
        if (g.Rest.isZero())
            continue;
        if (zahlerZeile == 0) {
            zahlerZeile = Datenbank().GenID(QStringLiteral("QJ_DTAY"));
            SetSQL(Query2, QStringLiteral("INSERT INTO QJ_DTAY ( ID,  DTA_ID,  ZAHLER_ID,  BETRAG,  KOSTENST_ID,  "
                                          "VZWECK1,  VZWECK2,   RUECKBUCHUNG) VALUES  (:ID, :DTA_ID, :ZAHLER_ID, "
                                          ":BETRAG, :KOSTENST_ID, :VZWECK1, :VZWECK2,  :RUECKBUCHUNG)"));
            Query2.param(QStringLiteral("ID")).setInt(zahlerZeile);
            SetParamInteger(Query2, QStringLiteral("DTA_ID"), Daten.DtaID);
            SetParamInteger(Query2, QStringLiteral("ZAHLER_ID"), Daten.ZahlerID);
            // This is only the first fee's amount; the UPDATE after the loop replaces it with the
            // total.
            SetParamCurrency(Query2, QStringLiteral("BETRAG"), g.Rest);
            SetParamInteger(Query2, QStringLiteral("KOSTENST_ID"), 0);
            SetParamString(Query2, QStringLiteral("VZWECK1"), text);
            SetParamString(Query2, QStringLiteral("VZWECK2"), zahlerKurz);
            SetParamString(Query2, QStringLiteral("RUECKBUCHUNG"), QString());
            ExecQuery(Query2);
        }
        SetSQL(Query2, QStringLiteral("INSERT INTO QJ_DTAX ( ID,  DTA_ID,  ZAHLER_ID,  BEILISX_ID,  BETRAG,  DATUM,  "
                                      "POSART,  BEZ) VALUES  (:ID, :DTA_ID, :ZAHLER_ID, :BEILISX_ID, :BETRAG, :DATUM, "
                                      ":POSART, :BEZ)"));
        Query2.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_DTAX")));
        SetParamInteger(Query2, QStringLiteral("DTA_ID"), Daten.DtaID);
        SetParamInteger(Query2, QStringLiteral("ZAHLER_ID"), Daten.ZahlerID);
        // For dunning fees BEILISX_ID holds the ID of the QJ_MAHNG row. POSART M is what tells
        // these rows apart, here and in QJ_BEILISEX, so the two values must be written together.
        SetParamInteger(Query2, QStringLiteral("BEILISX_ID"), g.ID);
        SetParamCurrency(Query2, QStringLiteral("BETRAG"), g.Rest);
        SetParamDate(Query2, QStringLiteral("DATUM"), g.Datum);
        Query2.param(QStringLiteral("POSART")).setText(QStringLiteral("M"));
        SetParamString(Query2, QStringLiteral("BEZ"), text);
        ExecQuery(Query2);
        if (beilise != 0) {
            // Adds to the amount in the database, because the present amount of a row handed in by
            // the caller is not known here. Without such a row, fees of 5.00 and 7.50 lead to an
            // INSERT with 5.00 and then to an UPDATE to 12.50.
            SetSQL(Query2, QStringLiteral("UPDATE QJ_BEILISE SET BETRAG = BETRAG + :BETRAG WHERE ID =:ID"));
            SetParamCurrency(Query2, QStringLiteral("BETRAG"), g.Rest);
            Query2.param(QStringLiteral("ID")).setInt(beilise);
            ExecQuery(Query2);
        } else {
            beilise = Datenbank().GenID(QStringLiteral("QJ_BEILISE"));
            SetSQL(Query2, QStringLiteral("INSERT INTO QJ_BEILISE ( ID,  ELT_ID,  KIND_ID,  DTA_ID,  ZAHLER_ID,  DATUM,  "
                                          "BETRAG,  REST,  BEZ,   BELEG,  ERFASSTVON,  ERFASSTAM,  ZE2CSV_BETRAG,  "
                                          "SAMMEL_ID) VALUES  (:ID, :ELT_ID, :KIND_ID, :DTA_ID, :ZAHLER_ID, :DATUM, "
                                          ":BETRAG, :REST, :BEZ,  :BELEG, :ERFASSTVON, :ERFASSTAM, :ZE2CSV_BETRAG, "
                                          ":SAMMEL_ID)"));
            Query2.param(QStringLiteral("ID")).setInt(beilise);
            SetParamInteger(Query2, QStringLiteral("DTA_ID"), Daten.DtaID);
            SetParamInteger(Query2, QStringLiteral("ZAHLER_ID"), Daten.ZahlerID);
            SetParamDate(Query2, QStringLiteral("DATUM"), Daten.Buchungsdatum);
            SetParamCurrency(Query2, QStringLiteral("BETRAG"), g.Rest);
            SetParamCurrency(Query2, QStringLiteral("REST"), Currency());
            SetParamString(Query2, QStringLiteral("BEZ"), text);
            SetParamInteger(Query2, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
            SetParamDate(Query2, QStringLiteral("ERFASSTAM"), AktDatumZeit());
            ExecQuery(Query2);
        }
        SetSQL(Query2, QStringLiteral("INSERT INTO QJ_BEILISEX ( ID,  BEILISE_ID,  BETRAG,  POSART,  BEILISX_ID,  "
                                      "KIND_ID,  ELT_ID) VALUES  (:ID, :BEILISE_ID, :BETRAG, :POSART, :BEILISX_ID, "
                                      ":KIND_ID, :ELT_ID)"));
        Query2.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BEILISEX")));
        Query2.param(QStringLiteral("BEILISE_ID")).setInt(beilise);
        SetParamCurrency(Query2, QStringLiteral("BETRAG"), g.Rest);
        Query2.param(QStringLiteral("POSART")).setText(QStringLiteral("M"));
        SetParamInteger(Query2, QStringLiteral("BEILISX_ID"), g.ID);
        ExecQuery(Query2);
        // Marks the fee as settled, so that the SELECT above does not find it again and a later
        // run does not charge it twice. It comes last, after the rows that document the fee.
        SetSQL(Query2, QStringLiteral("UPDATE QJ_MAHNG SET IST = SOLL WHERE ID =:ID"));
        Query2.param(QStringLiteral("ID")).setInt(g.ID);
        ExecQuery(Query2);
    }
    // Sets the total from the amount read at the start plus all fees. An existing row with 100.00
    // and fees of 5.00 and 7.50 ends at 112.50; a row created in this call starts from zero and
    // ends at 12.50.
    SetSQL(Query2, QStringLiteral("UPDATE QJ_DTAY SET BETRAG = :BETRAG WHERE ID =:ID"));
    SetParamCurrency(Query2, QStringLiteral("BETRAG"), bisher + summe);
    Query2.param(QStringLiteral("ID")).setInt(zahlerZeile);
    ExecQuery(Query2);
    return summe;
}

// Builds the next voucher number from year, month and a counter that starts anew with each prefix.
// In mode 1 the counter runs across all rows of QJ_KUBEA, in mode 2 separately for each KubID; any
// other mode raises an error. Nothing is stored here: until the caller has written the voucher,
// another call would find the same maximum and return the same number.
void TdmOT::NeueKubBelegnummer(FbQuery &Query, int Modus, QString &Beleg, int KubID, TDateTime Datum, int Format)
{
    if (Modus != 1 && Modus != 2)
        RaiseInternalError(QStringLiteral("dm_OT"),
                           QStringLiteral("Neue Belegnummer kann nicht erstellt werden für KuB-Belegnummern-Modus ") +
                               QString::number(Modus));
    const QString jahr = QString::number(JahrVon(Datum));
    const QString monat = QString::number(MonatVon(Datum)).rightJustified(2, u'0');
    QString praefix;
    // For March 2024, format 1 gives "2024 03 ", format 3 gives "2024-03-" and every other value
    // gives "202403". The month is padded to two digits, so all prefixes of one format have the
    // same length.
    if (Format == 1)
        praefix = jahr + u' ' + monat + u' ';
    else if (Format == 3)
        praefix = jahr + u'-' + monat + u'-';
    else
        praefix = jahr + monat;
    // The lock has to come before the maximum is read. Otherwise two workstations could read the
    // same highest number and both hand out the next one.
    SperreParZeile(Query, BelegSperre,
                   QStringLiteral("An einem anderen Arbeitsplatz wird gerade gebucht; die nächste Belegnummer kann erst "
                                  "danach vergeben werden. Bitte versuchen Sie es gleich noch einmal."));
    // The counter after the prefix read as a number: text order would put 9999 after 10000.
    const QString rest = QStringLiteral("TRIM(SUBSTRING(E.BELEG FROM %1))").arg(praefix.size() + 1);
    // The pattern admits only counters made of digits, so that a voucher number typed in freely
    // cannot break the CAST. At most 18 digits are allowed because any such number fits into a
    // BIGINT. The single arg call fills both places marked %1.
    SetSQL(Query, QStringLiteral("SELECT MAX(CAST(%1 AS BIGINT)) FROM QJ_KUBEA E WHERE E.BELEG STARTING WITH :PRAEFIX "
                                 "AND %1 SIMILAR TO '[0-9]{1,18}'")
                          .arg(rest) +
                      (Modus == 2 ? QStringLiteral(" AND E.KUB_ID=:KUB_ID") : QString()));
    Query.param(QStringLiteral("PRAEFIX")).setText(praefix);
    if (Modus == 2)
        Query.param(QStringLiteral("KUB_ID")).setInt(KubID);
    ExecQuery(Query);
    const qint64 hoechste = Query.eof() ? 0 : Query.field(0).asInt64();
    Query.close();
    // Padding sets a minimum width and cuts nothing off: 41 leads to 0042, and 9999 leads to 10000
    // with five digits.
    Beleg = praefix + QString::number(hoechste + 1).rightJustified(4, u'0');
}

// Rebuilds the monthly contribution rows of one address from its history in QJ_VVWHIS. All amounts
// are set to 0, the months covered by the history get their amount again, and rows left at 0
// without a payment are deleted at the end. Existing rows are updated and not replaced, which
// keeps what is recorded in BEZAHLT.
void TdmOT::ErstelleVereinsbeitraege(FbDataSet &DataSet, FbQuery &Query, int AdrID)
{
    const TDateTime monatEnde = MonatEnde(AktDatum());
    // Besides marking all months as not covered, this turns NULL amounts into 0. The UPDATE below
    // relies on that, because its condition BETRAG <> :BETRAG would not hold for NULL.
    ExecSQL(Query, QStringLiteral("UPDATE QJ_VVWKASSIERUNG SET BETRAG = 0 WHERE ADR_ID =") + QString::number(AdrID));
    // Writes one month: it updates the row if there is one and inserts it otherwise. A month
    // without a row gets none for a zero amount.
    const auto monatszeile = [&](Currency Betrag, TDateTime Monat) {
        SetSQL(Query, QStringLiteral("SELECT ID FROM QJ_VVWKASSIERUNG WHERE ADR_ID = :ADR_ID AND DATUM = :DATUM"));
        Query.param(QStringLiteral("ADR_ID")).setInt(AdrID);
        Query.param(QStringLiteral("DATUM")).setDate(Monat);
        ExecQuery(Query);
        const int id = Query.eof() ? 0 : Query.field(0).asInt();
        Query.close();
        if (id == 0) {
            if (Betrag.isZero())
                return;
            SetSQL(Query, QStringLiteral("INSERT INTO QJ_VVWKASSIERUNG ( ID,  ADR_ID,  DATUM,  BETRAG,  ERFASST_AM,  "
                                         "ERFASST_VON) VALUES  (:ID, :ADR_ID, :DATUM, :BETRAG, :ERFASST_AM, :ERFASST_VON)"));
            Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_VVWKASSIERUNG")));
            Query.param(QStringLiteral("ADR_ID")).setInt(AdrID);
        } else {
            // The comparison leaves a row alone if it already has this amount, so ERFASST_AM and
            // ERFASST_VON are not renewed for nothing.
            SetSQL(Query, QStringLiteral("UPDATE QJ_VVWKASSIERUNG SET BETRAG = :BETRAG, ERFASST_AM = :ERFASST_AM, "
                                         "ERFASST_VON = :ERFASST_VON WHERE ID =:ID AND BETRAG <> :BETRAG"));
            Query.param(QStringLiteral("ID")).setInt(id);
        }
        // Only the INSERT has a DATUM parameter; the UPDATE finds its row by ID.
        if (id == 0)
            Query.param(QStringLiteral("DATUM")).setDate(Monat);
        SetParamCurrency(Query, QStringLiteral("BETRAG"), Betrag);
        SetParamDate(Query, QStringLiteral("ERFASST_AM"), AktDatumZeit());
        SetParamInteger(Query, QStringLiteral("ERFASST_VON"), Datenbank().BearbeiterID());
        ExecQuery(Query);
    };
    // The order by VON decides months touched by two periods: the later period is written last and
    // wins. If 10.00 ends on 15.03. and 12.00 begins on 16.03., March ends up with 12.00.
    OpenSQL(DataSet, QStringLiteral("SELECT * FROM QJ_VVWHIS WHERE ADR_ID=") + QString::number(AdrID) +
                         QStringLiteral(" ORDER BY VON"));
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        const FbField von = DataSet.field(QStringLiteral("VON"));
        if (von.isNull() || von.asDateTime() >= monatEnde)
            continue;
        const FbField bis = DataSet.field(QStringLiteral("BIS"));
        // A period without an end runs to the end of the current month.
        const TDateTime ende = bis.isNull() ? monatEnde : bis.asDateTime();
        const Currency betrag = DataSet.field(QStringLiteral("BETRAG")).asCurrency();
        // Counts in whole months, and the end is exclusive. From 15.01. to 10.03. the rows are
        // 01.01., 01.02. and 01.03.; with an end of 01.03. March is left out.
        for (TDateTime m = MonatAnfang(von.asDateTime()); m < ende; m = FolgemonatAnfang(m))
            monatszeile(betrag, m);
    }
    DataSet.close();
    // A month with a payment stays even if the history no longer covers it; its amount is then 0.
    ExecSQL(Query, QStringLiteral("DELETE FROM QJ_VVWKASSIERUNG WHERE ADR_ID =%1 AND (BETRAG = 0 OR BETRAG IS NULL) "
                                  "AND (BEZAHLT = 0 OR BEZAHLT IS NULL)")
                       .arg(AdrID));
}

// Fills in the IBAN of cash books and bank accounts that have a bank code and an account number
// but no IBAN. Rows that cannot be converted keep their NULL, so the next call tries and reports
// them again.
void TdmOT::ErgaenzeKubIBAN(FbDataSet &DataSet, FbQuery &Query)
{
    OpenSQL(DataSet, QStringLiteral("SELECT * FROM QJ_KUB B WHERE B.BLZ <> \"\" AND B.BKONTO <>\"\" AND IBAN IS NULL "
                                    "ORDER BY B.ID"));
    QStringList offen;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        const QString kurz = DataSet.field(QStringLiteral("KURZ")).asText();
        QString iban;
        try {
            iban = IBANFromBLZKontoDigits(DataSet.field(QStringLiteral("BLZ")).asText(),
                                          DataSet.field(QStringLiteral("BKONTO")).asText());
        } catch (const FbError &) {
            // A database error ends the whole call. This handler must stand before the general
            // one, which would otherwise list the error as a bad bank code and carry on.
            throw;
        } catch (const Exception &e) {
            // A conversion that fails concerns this row only: it is noted with its reason, and the
            // loop goes on.
            offen << kurz + QStringLiteral(": ") + e.message();
            continue;
        }
        if (iban.trimmed().isEmpty()) {
            offen << kurz + QStringLiteral(": BLZ und Kontonummer enthalten keine Ziffern");
            continue;
        }
        SetSQL(Query, QStringLiteral("UPDATE QJ_KUB SET IBAN = :IBAN WHERE ID =:ID"));
        Query.param(QStringLiteral("IBAN")).setText(iban);
        Query.param(QStringLiteral("ID")).setInt(DataSet.field(QStringLiteral("ID")).asInt());
        ExecQuery(Query);
    }
    DataSet.close();
    if (offen.isEmpty())
        return;
    // The user gets one message for all failed rows, and only after the data set is closed, so no
    // cursor stays open while the dialog waits.
    UserInteraction::Message message;
    message.kind = UserInteraction::Kind::Warning;
    message.text = QStringLiteral("Die IBAN folgender Kassenbücher und Bankkonten konnte nicht aus BLZ und "
                                  "Kontonummer ergänzt werden:\r") +
                   offen.join(u'\r');
    message.buttons = {UserInteraction::Button::Ok};
    UserInteraction::current().ask(message);
}

// Delivers the IDs in brackets, the form an SQL IN list takes, for example (3,7,12). Liste is
// empty if MicosLauf is 0 or no Kita belongs to the run, so a caller has to check for that before
// building it into a statement.
void TdmOT::GetMicosKitaListe(FbQuery &Query, QString &Liste, int MicosLauf)
{
    Liste.clear();
    if (MicosLauf == 0)
        return;
    SetSQL(Query, QStringLiteral("SELECT K.ID FROM QJ_KITA K WHERE K.MICOSLAUF=:LAUF ORDER BY K.ID"));
    Query.param(QStringLiteral("LAUF")).setInt(MicosLauf);
    ExecQuery(Query);
    QStringList ids;
    for (; !Query.eof(); Query.next())
        ids << QString::number(Query.field(0).asInt());
    Query.close();
    if (!ids.isEmpty())
        Liste = u'(' + ids.join(u',') + u')';
}
