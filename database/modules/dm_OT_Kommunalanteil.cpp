// The Berlin municipal share of a child's monthly debit, the place costs of a fee place and the
// municipality history of the children.

#include "dm_OT.h"

#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "Teilbetrag.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

namespace {

// The place costs by key suffix: the kind in QJ_BEIORTV for the eastern and the western part
// of Berlin, and the amount SetzeBerlinerPlatzkosten writes for each.
struct TPlatzkosten {
    // What follows the prefix in a key: an age class of 0, 2 or 3 with the length of day, or a
    // fixed word such as HORT.
    const char *Schluessel;
    // Both may be the same, as for NDHS; one row at the fee place then serves both parts of the
    // city.
    int Ost, West;
    // Decimal text with a point, which Betrag() turns into Currency.
    const char *BetragOst, *BetragWest;
};
constexpr TPlatzkosten Platzkosten[] = {
    {"0GE", 16104, 16204, "741", "783"},   {"0GT", 16105, 16205, "699", "736"},  {"0TZ", 16106, 16206, "630", "661"},
    {"0HT", 16107, 16207, "538", "561"},   {"2GE", 16108, 16208, "672", "708"},  {"2GT", 16109, 16209, "630", "651"},
    {"2TZ", 16110, 16210, "577", "605"},   {"2HT", 16111, 16211, "505", "527"},  {"3GE", 16112, 16212, "547", "574"},
    {"3GT", 16113, 16213, "505", "527"},   {"3TZ", 16114, 16214, "457", "474"},  {"3HT", 16115, 16215, "409", "424"},
    {"HORT", 16116, 16216, "330", "339"},  {"IA", 16101, 16201, "847", "854"},   {"IB", 16102, 16202, "1690", "1764"},
    {"QM", 16103, 16203, "32", "32"},      {"NDHS", 16117, 16117, "69.9", "69.9"},
};

// BerlinerPlatzkostenArtID cuts off the length of this prefix for western keys too, so the two
// must stay equally long.
const QString Ost = QStringLiteral("PLATZKOSTEN_BO_");
const QString West = QStringLiteral("PLATZKOSTEN_BW_");

Currency Betrag(const char *Text)
{
    return Currency::fromDouble(QString::fromLatin1(Text).toDouble(), Currency::Rounding::HalfAwayFromZero);
}

// The amount of a place-cost key at the fee place (0 without a row).
Currency Platzkostenbetrag(FbQuery &Query, int BeiOrtID, const QString &Schluessel)
{
    SetSQL(Query, QStringLiteral("SELECT BETRAG FROM QJ_BEIORTV WHERE BEIORT_ID = :BEIORT_ID AND ART_ID = :ART_ID"));
    SetParamInteger(Query, QStringLiteral("BEIORT_ID"), BeiOrtID);
    // An unknown key raises an error here, so a result of 0 never hides a misspelled one.
    Query.param(QStringLiteral("ART_ID")).setInt(BerlinerPlatzkostenArtID(Schluessel));
    ExecQuery(Query);
    const Currency betrag = Query.eof() ? Currency() : Query.field(0).asCurrency();
    Query.close();
    return betrag;
}

TDateTime MonateVorher(int Monate, TDateTime Datum)
{
    // Qt moves to the last day of a shorter month when the day does not exist. The callers pass
    // the first of a month, where this cannot happen.
    return TDateTime::fromDate(Datum.toDate().addMonths(-Monate));
}

// "0" under two years at the month start (born up to the month's end), "2" from two to
// under three, "3" older (and for a birth after the month's end).
QString Altersklasse(TDateTime Geburt, TDateTime MonatAnfang)
{
    if (Geburt > MonatEnde(MonatAnfang))
        return QStringLiteral("3");
    // For the month start 1 March 2024, births from 1 March 2022 on give "0", from 1 March 2021 to
    // 28 February 2022 "2", earlier ones "3". A child who turns two on the month start itself is
    // still in "0".
    if (Geburt >= MonateVorher(24, MonatAnfang))
        return QStringLiteral("0");
    if (Geburt >= MonateVorher(36, MonatAnfang))
        return QStringLiteral("2");
    return QStringLiteral("3");
}

// An unlisted code gives an empty text. The place key then consists of the age class alone, which
// BerlinerPlatzkostenArtID rejects. Codes above 6 are handled by the caller as HORT.
QString Tageslaenge(int StaBerlin)
{
    switch (StaBerlin) {
    case 1:
        return QStringLiteral("GE");
    case 2:
        return QStringLiteral("GT");
    case 3:
        return QStringLiteral("TZ");
    case 4:
    case 5:
    case 6:
        return QStringLiteral("HT");
    default:
        return QString();
    }
}

// A null column becomes an unset date; the time of day is dropped.
TDateTime DatumOf(const FbField &Field)
{
    return Field.isNull() ? TDateTime() : Field.asDateTime().datePart();
}

}  // namespace

// Splits the key into city part and suffix and looks the suffix up: PLATZKOSTEN_BW_2GT gives "2GT"
// in the west and so 16209. A wrong prefix and an unknown suffix both end in the internal error.
int BerlinerPlatzkostenArtID(const QString &Key)
{
    const bool ost = Key.startsWith(Ost);
    if (ost || Key.startsWith(West)) {
        const QString suffix = Key.mid(Ost.size());
        for (const TPlatzkosten &p : Platzkosten) {
            if (suffix == QLatin1String(p.Schluessel))
                return ost ? p.Ost : p.West;
        }
    }
    RaiseInternalError(QStringLiteral("dm_OT"), QStringLiteral("Unbekannte Berliner Platzkosten ") + Key);
}

// Returns quietly when the municipal share is off or has a start date. Otherwise it shows the
// message and ends the caller's work with an exception.
void TdmOT::PruefeKommunalanteilBeginn()
{
    TdmFast &fast = dmFast();
    if (!fast.ParBool(QStringLiteral("BV_MITKOMMUNALANTEIL")) ||
        fast.ParDate(QStringLiteral("BV_MITKOMMUNALANTEIL_BEGINNTAM")).isSet())
        return;
    UserInteraction::Message message;
    message.text = QStringLiteral("Um den Kommunalanteil in der Beitragsverwaltung mit zu berechnen,\r"
                                  "müssen Sie in den Globalen Parametern BV festlegen,\r"
                                  "wann diese Berechnung beginnen soll.");
    message.buttons = {UserInteraction::Button::Ok};
    UserInteraction::current().ask(message);
    throw EAbort();
}

// Tries the update first and inserts only when no row was hit, so repeated calls do not add a
// second row for the same place and kind. An id of 0 is ignored.
void TdmOT::SetBeiOrtV(FbQuery &Query, int BeiOrtID, Currency Betrag, int ArtID)
{
    if (BeiOrtID == 0 || ArtID == 0)
        return;
    for (const char *sql : {"UPDATE QJ_BEIORTV SET BETRAG=:BETRAG WHERE BEIORT_ID=:BEIORT_ID AND ART_ID=:ART_ID",
                            "INSERT INTO QJ_BEIORTV (BEIORT_ID, ART_ID, BETRAG) VALUES (:BEIORT_ID, :ART_ID, :BETRAG)"}) {
        SetSQL(Query, QString::fromLatin1(sql));
        // Both statements use the same three names, so one set of assignments serves them despite
        // their different order.
        SetParamCurrency(Query, QStringLiteral("BETRAG"), Betrag);
        Query.param(QStringLiteral("BEIORT_ID")).setInt(BeiOrtID);
        Query.param(QStringLiteral("ART_ID")).setInt(ArtID);
        ExecQuery(Query);
        if (Query.rowsAffected() > 0)
            return;
    }
}

// Writes the amounts for both parts of the city and overwrites those already there. Which of them
// counts is decided per kita when the share is calculated.
void TdmOT::SetzeBerlinerPlatzkosten(FbQuery &Query, int BeiOrtID)
{
    if (BeiOrtID == 0)
        return;
    for (const TPlatzkosten &p : Platzkosten) {
        SetBeiOrtV(Query, BeiOrtID, Betrag(p.BetragOst), p.Ost);
        // A kind shared by both parts has already been written by the line above.
        if (p.West != p.Ost)
            SetBeiOrtV(Query, BeiOrtID, Betrag(p.BetragWest), p.West);
    }
}

// Brings the start of the municipality history in line with each child's first contract. A single
// row gets its start moved; if no row starts by then, one is added with the child's municipality.
// Several rows of which one starts early enough are left alone.
void TdmOT::AktualisiereKindKommune(FbDataSet &DataSet, FbQuery &Query, bool MitFortschritt)
{
    OpenSQL(DataSet, QStringLiteral("SELECT H.KIND_ID, MIN(H.DATUM) AS DATUM,K.BV_KOMMUNE FROM QJ_KINDHIS H "
                                    "LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID GROUP BY H.KIND_ID,K.BV_KOMMUNE"));
    // All rows are loaded first so that recordCount() gives the progress display its full number
    // of steps.
    DataSet.fetchAll();
    std::optional<ProgressScope> fortschritt;
    if (MitFortschritt)
        fortschritt.emplace(QString(), QStringLiteral("Bitte warten..."), DataSet.recordCount());
    const TDateTime stichtag = TDateTime::encodeDate(1990, 1, 1);
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        if (fortschritt)
            fortschritt->step();
        const int kind = DataSet.field(QStringLiteral("KIND_ID")).asInt();
        const int kommune = DataSet.field(QStringLiteral("BV_KOMMUNE")).asInt();
        const TDateTime beginn = DatumOf(DataSet.field(QStringLiteral("DATUM")));
        // Left out are children without a municipality, those whose first contract starts by 1
        // January 1990, and those whose municipality has no row in QJ_ADR. The lookup runs on
        // Query, which is therefore closed on both paths.
        if (kommune == 0 || beginn <= stichtag || ExecSelectByID(Query, QStringLiteral("QJ_ADR"), kommune) == 0) {
            Query.close();
            continue;
        }
        Query.close();
        // Without any row SUM yields NULL; the insert branch relies on this being read as 0.
        SetSQL(Query, QStringLiteral("SELECT COUNT(*), MIN(ID), SUM(IIF(VON <= :VON, 1, 0)) FROM QJ_KINDKOMMUNE "
                                     "WHERE KIND_ID=:KIND_ID"));
        Query.param(QStringLiteral("KIND_ID")).setInt(kind);
        Query.param(QStringLiteral("VON")).setDate(beginn);
        ExecQuery(Query);
        const int zeilen = Query.field(0).asInt();
        const int einzige = Query.field(1).asInt();
        const int frueher = Query.field(2).asInt();
        Query.close();
        if (zeilen == 1) {
            SetSQL(Query, QStringLiteral("UPDATE QJ_KINDKOMMUNE SET VON = :VON WHERE ID = :ID"));
            Query.param(QStringLiteral("ID")).setInt(einzige);
        } else if (frueher == 0) {
            // The id from the generator in the caller's own statement: the upgrade runs this on
            // a connection of its own.
            SetSQL(Query, QStringLiteral("INSERT INTO QJ_KINDKOMMUNE (ID, KIND_ID, BV_KOMMUNE, VON) "
                                         "VALUES (GEN_ID(QJ_KINDKOMMUNE, 1), :KIND_ID, :BV_KOMMUNE, :VON)"));
            Query.param(QStringLiteral("KIND_ID")).setInt(kind);
            Query.param(QStringLiteral("BV_KOMMUNE")).setInt(kommune);
        } else {
            continue;
        }
        // Both statements have :VON, so it is set here for the update and the insert alike.
        Query.param(QStringLiteral("VON")).setDate(beginn);
        ExecQuery(Query);
        SetKindKommuneBis(Query, kind);
    }
    DataSet.close();
}

// Works out what the municipality pays for one month of a contract and writes it as payer
// positions to the month row BeilisID. Beitrag is the parents' fee, already prorated; Tage is the
// number of charged days. Nothing is written when the share is off or starts later, when the
// contract row is missing, or when no municipality can be found.
void BerechneKommunalanteilMonat(FbQuery &Query, int KindHisID, int BeilisID, int Tage, Currency Beitrag,
                                 TDateTime MonatAnfang, int BehinderungA, int BehinderungB, bool BehindAusHis)
{
    TdmFast &fast = dmFast();
    if (!fast.ParBool(QStringLiteral("BV_MITKOMMUNALANTEIL")) ||
        fast.ParDate(QStringLiteral("BV_MITKOMMUNALANTEIL_BEGINNTAM")) > MonatAnfang)
        return;
    // The history of QJ_KINDBRENNP and the fee place are joined by overlap with the month. If
    // several periods match, only the first row is read.
    ExecSQL(Query, QStringLiteral("SELECT H.KIND_ID,COALESCE(H.ELT_ID,K.ELT_ID) AS ELT_ID,H.NACHKITA, K.KURZ, K.GEB, K.BEHINDERUNG, "
                                  "K.BV_KOMMUNE AS KIND_KOMMUNE, K.BRENNPUNKT, R.BRENNPUNKT AS BRENNPHIS, "
                                  "E.BV_KOMMUNE AS KITA_KOMMUNE, B.ART,B.STA_BERLIN, A.BRENNP, T.ID AS BEIORT_ID, "
                                  "T.BV_MODUS FROM QJ_KINDHIS H LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID "
                                  "LEFT JOIN QJ_KITA E ON E.ID=H.NACHKITA LEFT JOIN QJ_ADR A ON A.ID = K.ADRESSEVON "
                                  "LEFT JOIN QJ_BEITRAG B ON B.ID = H.NACHART LEFT JOIN QJ_KINDBRENNP R "
                                  "ON R.KIND_ID = H.KIND_ID AND ") +
                       SQLPeriodOverlapsMonth(QStringLiteral("R.VON"), QStringLiteral("R.BIS"), MonatAnfang) +
                       QStringLiteral(" LEFT JOIN QJ_BEIORT T ON T.ORT_ID = B.ORT_ID AND ") +
                       SQLPeriodOverlapsMonth(QStringLiteral("T.VON"), QStringLiteral("T.BIS"), MonatAnfang) +
                       QStringLiteral(" WHERE H.ID=") + QString::number(KindHisID));
    if (Query.eof()) {
        Query.close();
        return;
    }
    const auto intOf = [&Query](const char *Name) { return Query.field(QLatin1String(Name)).asInt(); };
    const auto textOf = [&Query](const char *Name) { return Query.field(QLatin1String(Name)).asText(); };
    const int kind = intOf("KIND_ID"), elt = intOf("ELT_ID"), kita = intOf("NACHKITA");
    // The child's own municipality pays; that of the kita steps in only when the child has none.
    const int zahler = intOf("KIND_KOMMUNE") != 0 ? intOf("KIND_KOMMUNE") : intOf("KITA_KOMMUNE");
    const TDateTime geburt = DatumOf(Query.field(QStringLiteral("GEB")));
    const int staBerlin = intOf("STA_BERLIN"), beiOrt = intOf("BEIORT_ID"), behinderungKind = intOf("BEHINDERUNG");
    bool brennpunkt = false;
    // The setting chooses the source: 1 the flag at the child, 2 the dated history, anything else
    // the flag at the address.
    switch (fast.ParInt(QStringLiteral("BRENNPUNKTMODUS"))) {
    case 1:
        brennpunkt = IsJaText(textOf("BRENNPUNKT").trimmed());
        break;
    case 2:
        brennpunkt = !Query.field(QStringLiteral("BRENNPHIS")).isNull() && intOf("BRENNPHIS") != 0;
        break;
    default:
        brennpunkt = IsJaText(textOf("BRENNP").trimmed());
    }
    // All values have been copied by now, because the lookups below run on the same Query.
    Query.close();
    if (zahler == 0)
        return;

    TdmOT &ot = dmOT();
    QString teil;
    ot.GetKitaV(Query, kita, teil, 901);
    // Only "O" selects the eastern prices; any other text, an empty one included, selects the
    // western ones.
    const QString praefix = teil.trimmed() == u"O" ? Ost : West;
    // HORT has no age class. Otherwise both parts are joined: a child in class 2 with code 2 gives
    // "2GT".
    const QString platz = staBerlin > 6 ? QStringLiteral("HORT") : Altersklasse(geburt, MonatAnfang) + Tageslaenge(staBerlin);
    Currency platzkosten = Platzkostenbetrag(Query, beiOrt, praefix + platz);

    int behinderung = behinderungKind;
    // The history replaces the value from QJ_KIND completely: without a row for the month start
    // the child counts as having no disability.
    if (BehindAusHis) {
        ExecSQL(Query, QStringLiteral("SELECT BEHINDERUNG_ID FROM QJ_KINDBEHIN WHERE KIND_ID=") + QString::number(kind) +
                           QStringLiteral(" AND ") +
                           SQLPeriodContainsDate(QStringLiteral("VON"), QStringLiteral("BIS"), MonatAnfang));
        behinderung = Query.eof() ? 0 : Query.field(0).asInt();
        Query.close();
    }
    Currency integration;
    // The test against 0 keeps an unset BehinderungA or BehinderungB from matching a child without
    // a disability.
    if (behinderung != 0 && behinderung == BehinderungA)
        integration = Platzkostenbetrag(Query, beiOrt, praefix + QStringLiteral("IA"));
    else if (behinderung != 0 && behinderung == BehinderungB)
        integration = Platzkostenbetrag(Query, beiOrt, praefix + QStringLiteral("IB"));

    SetSQL(Query, QStringLiteral("SELECT VKP_BETRAG, MITTAGESSEN FROM QJ_BERLINPASS WHERE KIND_ID=:KIND_ID "
                                 "AND :DATUM BETWEEN VON AND BIS"));
    Query.param(QStringLiteral("KIND_ID")).setInt(kind);
    Query.param(QStringLiteral("DATUM")).setDate(MonatAnfang);
    ExecQuery(Query);
    const Currency vkp = Query.eof() ? Currency() : Query.field(0).asCurrency();
    const Currency mittag = Query.eof() ? Currency() : Query.field(1).asCurrency();
    Query.close();
    // The meal amount is posted as position 1 of its own; left in the place cost it would be paid
    // twice.
    platzkosten -= mittag;
    Currency brennpunktZuschlag =
        brennpunkt ? Platzkostenbetrag(Query, beiOrt, praefix + QStringLiteral("QM")) : Currency();

    // Only a partial month is prorated. The fee arrives already reduced, and the amounts from
    // QJ_BERLINPASS stay whole.
    if (Tage != TageImMonat(MonatAnfang)) {
        platzkosten = Tagesbetrag30Aufgerundet(Tage, platzkosten);
        integration = Tagesbetrag30Aufgerundet(Tage, integration);
        brennpunktZuschlag = Tagesbetrag30Aufgerundet(Tage, brennpunktZuschlag);
    }
    // A fee above the place cost leaves the municipality nothing to pay, never a credit.
    const Currency anteil = platzkosten - Beitrag;
    // With a place cost of 600, a fee of 150 gives 450 for K; a fee of 650 gives 0.
    const std::pair<const char *, Currency> positionen[] = {
        {"K", anteil > Currency() ? anteil : Currency()}, {"I", integration}, {"Q", brennpunktZuschlag},
        {"P", vkp}, {"1", mittag}};
    // Positions of 0 are not written. The contract loop has already set the old SOLL values to 0,
    // so an outdated position can fall to the clean-up.
    for (const auto &[posart, betrag] : positionen) {
        if (!betrag.isZero())
            ot.BeitragslisteEintragX(Query, BeilisID, zahler, elt, kind, MonatAnfang, QString::fromLatin1(posart), 0,
                                     betrag);
    }
    // Runs after the last position, and also when none was written.
    ot.BeitragslisteGesamt(Query, BeilisID);
}
