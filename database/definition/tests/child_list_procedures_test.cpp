// The child data, search and child list procedures on a database built from the definition:
// what each family returns for a small set of households, children and contracts, searches
// with umlauts, apostrophes and double quotes, empty results and period bounds at month ends.

#include "DefinitionDatabase.h"

#include "FbQuery.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>

namespace {

// One value as the expectations write it: "-" for NULL, dates as dd.MM.yyyy, numbers plain.
QString Cell(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("-");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble());
    return value.toString();
}

struct RowsCase {
    const char *sql;       // a select on a procedure; named parameters from `params`
    QVariantMap params;
    QStringList expected;  // one entry per row: its columns joined by "|"
};

struct ColumnCase {
    const char *sql;       // a select of one row
    const char *column;
    const char *expected;  // Cell() of the column
};

// The household "Müller" (1) with Jörg (1, two contracts in facility 1) and his archived
// sibling Lena (3); the household "O'Brien" (2) with Ben (2, a contract in facility 2 that a
// deregistration ends on 29.02.2024); the household "Zander" (3) with Zoe (123), registered
// for facility 2 without a contract. Facility 1 has a fee table from 2023 on with two fee rows.
class ChildLists : public DefinitionTest {
protected:
    void exec(std::initializer_list<const char *> statements)
    {
        for (const char *sql : statements)
            db.execute(QString::fromUtf8(sql));
    }

    QStringList rows(const QString &sql, const QVariantMap &params = {})
    {
        QStringList result;
        FbQuery query(*db.transaction);
        query.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.param(it.key()).setVariant(it.value());
        query.execute();
        for (; !query.eof(); query.next()) {
            QStringList cells;
            for (int i = 0; i < query.fieldCount(); ++i)
                cells.append(Cell(query.field(i).asVariant()));
            result.append(cells.join(QLatin1Char('|')));
        }
        query.close();
        return result;
    }

    QString column(const QString &sql, const QString &name)
    {
        FbQuery query(*db.transaction);
        query.setSql(sql);
        query.execute();
        const QString result = query.eof() ? QStringLiteral("no row") : Cell(query.field(name).asVariant());
        query.close();
        return result;
    }

    void checkRows(const QList<RowsCase> &cases)
    {
        for (const RowsCase &c : cases) {
            QStringList arguments;
            for (auto it = c.params.begin(); it != c.params.end(); ++it)
                arguments.append(it.key() + QLatin1Char('=') + Cell(it.value()));
            SCOPED_TRACE(std::string(c.sql) + " " + arguments.join(QLatin1Char(' ')).toStdString());
            EXPECT_EQ(rows(QString::fromUtf8(c.sql), c.params), c.expected);
        }
    }

    void checkColumns(const QList<ColumnCase> &cases)
    {
        for (const ColumnCase &c : cases) {
            SCOPED_TRACE(std::string(c.sql) + " " + c.column);
            EXPECT_EQ(column(QString::fromUtf8(c.sql), QString::fromLatin1(c.column)), QString::fromUtf8(c.expected));
        }
    }

    void families()
    {
        exec({
            // carrier, municipalities, user, doctor, insurer
            "insert into QJ_ADR (ID, ART, KURZ) values (900, 'T', 'Träger e.V.')",
            "insert into QJ_ADR (ID, ART, KURZ) values (810, 'C', 'Kreis Borken')",
            "insert into QJ_ADR (ID, ART, KURZ) values (830, 'C', 'Kreis Steinfurt')",
            "insert into QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) values (800, 'G', 'Stadt Ahaus', 810)",
            "insert into QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) values (820, 'G', 'Gemeinde Heek', 830)",
            "insert into QJ_ADR (ID, ART, KURZ) values (950, 'B', 'Bearbeiterin')",
            "insert into QJ_ADR (ID, ART, KURZ, PLZ, ORT, STR, TEL1) "
            "values (201, 'A', 'Dr. Heil', '48683', 'Ahaus', 'Marktstr. 2', '02561-1')",
            "insert into QJ_ADR (ID, ART, KURZ, PLZ, ORT, STR, TEL1) "
            "values (202, 'K', 'AOK', '48143', 'Münster', 'Domplatz 1', '0251-2')",
            // guardians
            "insert into QJ_ADR (ID, ART, KURZ, NAM, VOR, STR, PLZ, ORT, TEL1, AN1, AN2, ANREDE, BVAKTENZ, "
            "MANDATSREFERENZ, BRENNP, FAMST) values (101, '1', 'Müller, Anna', 'Müller', 'Anna', "
            "'Hauptstraße 1', '50667', 'Köln', '0221-9', 'Frau', 'Anna Müller', 'Liebe Frau Müller', "
            "'P-101', 'M-101', 'J', 3)",
            "insert into QJ_ADR (ID, ART, KURZ, NAM, VOR, BVAKTENZ, BRENNP) "
            "values (102, '1', 'O''Brien, Sean', 'O''Brien', 'Sean', 'P-102', 'N')",
            "insert into QJ_ADR (ID, ART, KURZ, NAM, VOR) values (103, '1', 'Zander, Uwe', 'Zander', 'Uwe')",
            // facilities, group, fee kinds, fee table
            "insert into QJ_KITA (ID, KURZ, TRAEGER_ID, BEITABORT, BV_KOMMUNE) values (1, 'Sonne', 900, 50, 800)",
            "insert into QJ_KITA (ID, KURZ) values (2, 'Mond')",
            "insert into QJ_GRUPPE (ID, KITA_ID, KURZ) values (5, 1, 'Igel')",
            "insert into QJ_BEITRAG (ID, BETREUUNG, ART, BEZ) values (1, 'U', 'U45', 'Krippe 45 Std.')",
            "insert into QJ_BEITRAG (ID, BETREUUNG, ART, BEZ, BEZ2, STUNDEN, ORT_ID, EINGEWPAUSCHALE) "
            "values (2, 'K', 'K35', 'Kindergarten 35 Std.', 'über 3 Jahre', 35, 50, 1)",
            "insert into QJ_BEITRAG (ID, BETREUUNG, ART, BEZ) values (3, 'H', 'H25', 'Hort 25 Std.')",
            "insert into QJ_BEIORT (ID, ORT_ID, VON, EINKOMMEN, PROGVERSION) values (60, 50, '2023-01-01', 'J', 2536)",
            "insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, ZAT_INTEGR) "
            "values (70, 60, 2, 0, 30000, 120, 15.5)",
            "insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
            "values (71, 60, 2, 30000.01, 99999, 200)",
            // code lists
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (301, 1, 'D', 'deutsch')",
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (302, 2, 'DE', 'Deutschland')",
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (303, 3, 'DE', 'Deutsch')",
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (304, 4, 'EV', 'evangelisch')",
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (305, 5, 'S', 'Sehbehinderung')",
            "insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (306, 6, 'GT', 'Ganztag laut Bezirksamt')",
            "insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (401, 19, 'N', 'keine Freistellung')",
            "insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (402, 27, 'K', 'Kindergarten')",
            // households
            "insert into QJ_ELTERN (ID, KURZ, EB1ID, EB2ID, BVAKTENZ) values (1, 'Familie Müller', 101, null, 'E-1')",
            "insert into QJ_ELTERN (ID, KURZ, EB1ID) values (2, 'Familie O''Brien', 102)",
            "insert into QJ_ELTERN (ID, KURZ, EB1ID) values (3, 'Familie Zander', 103)",
            "insert into QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN, FREISTELL, MAXBEITRAG) "
            "values (31, 1, '2023-01-01', 25000, 'N', 0)",
            // children
            "insert into QJ_KIND (ID, ELT_ID, KURZ, NAM, VOR, GEB, GESCHL, ADRESSEVON, ARZT_ID, KRK_ID, "
            "STAATSANG, HERKUNFT, SPRACHE, KONFESSION, BEHINDERUNG, BEITRARTBA, BV_KOMMUNE, BVAKTENZ, "
            "DATTETANUS, BRENNPUNKT) values (1, 1, 'Müller, Jörg', 'Müller', 'Jörg', '2019-05-31', 'M', "
            "101, 201, 202, 301, 302, 303, 304, 305, 306, 800, 'K-A', '2023-04-30', 'N')",
            "insert into QJ_KIND (ID, ELT_ID, KURZ, NAM, VOR, GEB, GESCHL, STATUS, ARCHIVIERT) "
            "values (3, 1, 'Müller, Lena', 'Müller', 'Lena', '2016-12-31', 'W', 'G', 1)",
            "insert into QJ_KIND (ID, ELT_ID, KURZ, NAM, VOR, GEB, GESCHL, BRENNPUNKT) "
            "values (2, 2, 'O''Brien, Ben \"Benny\"', 'O''Brien', 'Ben', '2021-02-28', 'M', 'J')",
            "insert into QJ_KIND (ID, ELT_ID, KURZ, NAM, VOR, GEB, STATUS, KITA_ID, ANMELDKITA, "
            "ANMELDBEITRAGSART, DATGEWAUFNAHME) values (123, 3, 'Zander, Zoe', 'Zander', 'Zoe', "
            "'2024-01-15', '0', 2, 2, 1, '2025-08-01')",
            // contracts: the triggers end each one the day before the next and keep the stored state
            "insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, ESSENGELD, BEITRAG, "
            "EINKOMMEN, GUTSCHEIN) values (11, 1, 1, 'B', '2023-01-01', 1, 2, 50, 120, 25000, 'G-11')",
            "insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, STANDARDZAHLER) "
            "values (12, 1, 1, 'U', '2024-08-01', 1, 3, 102)",
            "insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
            "values (21, 2, 2, 'B', '2023-03-01', 2, 1)",
            "insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM) values (22, 2, 2, 'Z', '2024-02-29')",
            "insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON, BEZ) values (41, 1, 5, '2023-01-01', 'Igel ab 2023')",
        });
    }
};

}  // namespace

// The print data of a child on a day: its addresses, household and code lists always, the
// contract, income and fee only when the child is active on the day.
TEST_F(ChildLists, PrintDataOfAChild)
{
    families();
    exec({"insert into QJ_KIND (ID, ELT_ID, KURZ, GEB) values (4, 1, 'Müller, Tom', '2022-07-01')"});
    checkColumns({
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "DATUM", "31.07.2024"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "GESCHLECHT", "maennlich"},
        {"select * from QJ_GET_KIND(3, '2024-07-31')", "GESCHLECHT", "weiblich"},
        {"select * from QJ_GET_KIND(4, '2024-07-31')", "GESCHLECHT", "-"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "AN2", "Anna Müller"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ANREDE", "Liebe Frau Müller"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "STR", "Hauptstraße 1"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "TEL", "0221-9"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KINDERANZAHL", "3"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "GESCHWISTERANZAHL", "2"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "GESCHWISTERINNERHALB", "0"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "GESCHWISTERAUSSERHALB", "2"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "GESCHWISTERGEBURTSJAHRE", "2016, 2022"},
        {"select * from QJ_GET_KIND(3, '2024-07-31')", "GESCHWISTERINNERHALB", "1"},
        {"select * from QJ_GET_KIND(2, '2024-07-31')", "GESCHWISTERGEBURTSJAHRE", "-"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRARTBAL", "Ganztag laut Bezirksamt"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "DATAUFNAHM", "01.01.2023"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ARZTORT", "Ahaus"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KRANKENKASSE", "AOK"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KRKSTR", "Domplatz 1"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "STAATSANGL", "deutsch"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KONFESSIONL", "evangelisch"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEHINDERUNGL", "Sehbehinderung"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KITAL", "Sonne"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "TRAEGERL", "Träger e.V."},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ELTERN_KURZ", "Familie Müller"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ELTERN_BVAKTENZ", "E-1"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "EB1_BVAKTENZ", "P-101"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "EB2_ID", "-"},
        // the last day of the first contract: contract, income and fee of the day
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KINDHIS_KITA_ID", "1"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KINDHIS_KITA_KURZ", "Sonne"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "KINDHIS_ESSENGELD", "50"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ELTHIS_EINKOMMEN", "25000"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "ELTHIS_FREISTELLGRUND", "keine Freistellung"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRAG", "120"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRAG_ID", "2"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRAG_ART", "K35"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRAG_BEZ2", "über 3 Jahre"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITRAG_BETREUUNGL", "Kindergarten"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITAB_EKVON", "0"},
        {"select * from QJ_GET_KIND(1, '2024-07-31')", "BEITAB_EKBIS", "30000"},
        // the next day the second contract (after-school care) applies
        {"select * from QJ_GET_KIND(1, '2024-08-01')", "BEITRAG_ART", "H25"},
        {"select * from QJ_GET_KIND(1, '2024-08-01')", "KINDHIS_ESSENGELD", "0"},
        // before the first contract and after a deregistration: no contract, income or fee
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "KINDHIS_KITA_ID", "0"},
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "KINDHIS_KITA_KURZ", "-"},
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "ELTHIS_EINKOMMEN", "-"},
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "BEITRAG", "-"},
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "BEITRAG_ART", "-"},
        {"select * from QJ_GET_KIND(1, '2022-12-31')", "ARZT", "Dr. Heil"},
        {"select * from QJ_GET_KIND(2, '2024-02-28')", "KINDHIS_KITA_ID", "2"},
        {"select * from QJ_GET_KIND(2, '2024-02-29')", "KINDHIS_KITA_ID", "0"},
        {"select * from QJ_GET_KIND(2, '2024-02-29')", "ELTERN_KURZ", "Familie O'Brien"},
        // a child that does not exist still gives its one row
        {"select count(*) from QJ_GET_KIND(999, '2024-07-31')", "COUNT", "1"},
    });
    // without a day: today
    EXPECT_EQ(column(QStringLiteral("select DATUM from QJ_GET_KIND(1, null)"), QStringLiteral("DATUM")),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// The hot-spot flag of the print data by the parameter BRENNPUNKTMODUS: 0 the address the child
// lives at, 2 the child's hot-spot history of the day, 1 and a missing parameter its own flag.
TEST_F(ChildLists, HotSpotModes)
{
    families();
    exec({"insert into QJ_KINDBRENNP (ID, KIND_ID, VON, BIS, BRENNPUNKT) values (51, 1, '2024-01-01', '2024-03-31', 1)",
          "insert into QJ_KINDBRENNP (ID, KIND_ID, VON, BRENNPUNKT) values (52, 1, '2024-04-01', 0)"});
    const struct {
        const char *mode;  // nullptr: no parameter
        const char *day;
        const char *getKind;
        const char *suche;
    } cases[] = {
        {nullptr, "2024-03-31", "N", "N"},
        {"1", "2024-03-31", "N", "N"},
        {"0", "2024-03-31", "J", "J"},
        {"2", "2024-03-31", "J", ""},
        {"2", "2024-04-01", "N", ""},
        {"", "2024-03-31", "N", "J"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "(none)") + " " + c.day);
        db.execute(QStringLiteral("delete from QJ_PAR where NAME = 'BRENNPUNKTMODUS'"));
        if (c.mode)
            db.execute(QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), "
                                      "'BRENNPUNKTMODUS', '%1')")
                           .arg(QLatin1String(c.mode)));
        EXPECT_EQ(column(QStringLiteral("select BRENNPUNKTX from QJ_GET_KIND(1, '%1')").arg(QLatin1String(c.day)),
                         QStringLiteral("BRENNPUNKTX")),
                  QLatin1String(c.getKind));
        EXPECT_EQ(column(QStringLiteral("select BRENNPUNKT from QJ_KIND_SUCHE(0, null, null, 'Jörg')"),
                         QStringLiteral("BRENNPUNKT")),
                  QLatin1String(c.suche));
        EXPECT_EQ(column(QStringLiteral("select BRENNPUNKT from QJ_KIND_FILTER(0, null, 'MÜLLER, J', 1)"),
                         QStringLiteral("BRENNPUNKT")),
                  QLatin1String(c.suche));
    }
}

// The contract of a child on a day with its fee kind and the care voucher of the day; the
// municipality and district per period; vaccinations and illnesses with the child's entries.
TEST_F(ChildLists, ContractMunicipalityAndHealth)
{
    families();
    exec({"insert into QJ_KINDGUTSCHEIN (ID, KIND_ID, VON, BIS, GUTSCHEIN, ERFASSTVON, ERFASSTAM) "
          "values (61, 2, '2024-01-01', '2024-12-31', 'HH-2024', 950, current_timestamp)",
          "insert into QJ_KINDGUTSCHEIN (ID, KIND_ID, VON, BIS, GUTSCHEIN, ERFASSTVON, ERFASSTAM) "
          "values (62, 1, '2023-01-01', '2023-12-31', 'HH-2023', 950, current_timestamp)",
          "insert into QJ_IMPFUNG (ID, IMPFUNG, ABJAHR, ABMONAT) values (71, 'Masern', 1, 0)",
          "insert into QJ_IMPFUNG (ID, IMPFUNG, ABJAHR, ABMONAT) values (72, 'Tetanus', 0, 2)",
          "insert into QJ_IMPFUNG (ID, IMPFUNG, ABJAHR, ABMONAT) values (73, 'Diphtherie', 0, 2)",
          "insert into QJ_KINDIMPFUNG (ID, KIND_ID, IMPF_ID, DATUM, JANEIN, BESCHREIBUNG) "
          "values (81, 1, 72, '2019-08-01', 'J', '1. Impfung')",
          "insert into QJ_KINDIMPFUNG (ID, KIND_ID, IMPF_ID, DATUM, JANEIN, BESCHREIBUNG) "
          "values (82, 1, 72, '2023-04-30', 'J', 'Auffrischung beim Kinderarzt \"Dr. Heil\", mit Eintrag in den Impfpass')",
          "insert into QJ_KINDIMPFUNG (ID, KIND_ID, IMPF_ID, JANEIN) values (83, 1, 71, 'J')",
          "insert into QJ_KRANKHEIT (ID, KRANKHEIT, ATTESTNOTW) values (91, 'Windpocken', 'J')",
          "insert into QJ_KRANKHEIT (ID, KRANKHEIT, ATTESTNOTW) values (92, 'Masern', 'N')",
          "insert into QJ_KINDKRANKHEIT (ID, KIND_ID, KRH_ID, VON, BIS, JANEIN, ATTESTVORH, BESCHREIBUNG) "
          "values (95, 1, 91, '2022-02-01', '2022-02-14', 'J', 'J', 'leicht')",
          "insert into QJ_KINDKRANKHEIT (ID, KIND_ID, KRH_ID, VON, BIS, JANEIN, ATTESTVORH) "
          "values (96, 1, 91, '2021-03-01', '2021-03-10', 'J', 'N')",
          "insert into QJ_KINDKOMMUNE (ID, KIND_ID, BV_KOMMUNE, VON, BIS) values (801, 2, 800, '2023-01-01', '2023-12-31')",
          "insert into QJ_KINDKOMMUNE (ID, KIND_ID, BV_KOMMUNE, VON) values (802, 2, 820, '2024-01-01')"});
    const char *komplett = "select KINDHIS_ID, KINDHIS_VON, KINDHIS_BIS, BEITRAG_ID, KITA_ID, KINDHIS_BEITRAG, "
                           "KINDHIS_ESSENGELD, BEITRAG_ART, BEITRAG_BETREUUNG, BEITRAG_STUNDEN, GUTSCHEIN, "
                           "GUTSCHEIN_ID, GUTSCHEIN_VON, GUTSCHEIN_BIS, GUTSCHEIN_GUTSCHEIN, KIND_KURZ "
                           "from QJ_GET_KINDHIS_KOMPLETT(:KIND, :TAG)";
    const char *kommune = "select * from QJ_GET_KIND_KOMMUNE_LANDKREIS(:KIND, :VON, :BIS)";
    checkRows({
        {komplett, {{"KIND", 1}, {"TAG", QDate(2024, 7, 31)}},
         {"11|01.01.2023|31.07.2024|2|1|120|50|K35|K|35|G-11|-|-|-|-|Müller, Jörg"}},
        {komplett, {{"KIND", 1}, {"TAG", QDate(2023, 12, 31)}},
         {"11|01.01.2023|31.07.2024|2|1|120|50|K35|K|35|G-11|62|01.01.2023|31.12.2023|HH-2023|Müller, Jörg"}},
        {komplett, {{"KIND", 1}, {"TAG", QDate(2024, 8, 1)}},
         {"12|01.08.2024|-|3|1|-|-|H25|H|-|-|-|-|-|-|Müller, Jörg"}},
        // deregistered on the day: no contract, but the voucher of the day
        {komplett, {{"KIND", 2}, {"TAG", QDate(2024, 2, 29)}},
         {"-|-|-|0|0|-|0|||0||61|01.01.2024|31.12.2024|HH-2024|O'Brien, Ben \"Benny\""}},
        {komplett, {{"KIND", 2}, {"TAG", QDate(2024, 2, 28)}},
         {"21|01.03.2023|28.02.2024|1|2|-|-|U45|U|-|-|61|01.01.2024|31.12.2024|HH-2024|O'Brien, Ben \"Benny\""}},
        // without the history: the child's own municipality with its district
        {kommune, {{"KIND", 1}, {"VON", QDate(2024, 1, 1)}, {"BIS", QVariant()}}, {"-|800|810|0|-|-"}},
        {kommune, {{"KIND", 2}, {"VON", QDate(2024, 1, 1)}, {"BIS", QVariant()}}, {"-|-|-|0|-|-"}},
        // vaccinations by year and month due, then name; the latest entry of each
        {"select * from QJ_GET_KIND_IMPFUNG(1)", {},
         {"73|-|Diphtherie|2|0|-|N||30.04.2023",
          "72|82|Tetanus|2|0|30.04.2023|J|Auffrischung beim Kinderarzt \"Dr. Heil\", mit Eintrag in den |30.04.2023",
          "71|83|Masern|0|1|-|J|-|30.04.2023"}},
        {"select * from QJ_GET_KIND_IMPFUNG(2)", {},
         {"73|-|Diphtherie|2|0|-|N||-", "72|-|Tetanus|2|0|-|N||-", "71|-|Masern|0|1|-|N||-"}},
        {"select * from QJ_GET_KIND_KRANKHEIT(1)", {},
         {"92|-|Masern|N|-|-|N||", "91|95|Windpocken|J|01.02.2022|14.02.2022|J|J|leicht"}},
        {"select * from QJ_GET_KIND_IMPFUNG(1) where 1 = 0", {}, {}},
    });

    // with the history: the period of the municipality of the start, or the latest overlapping
    exec({"insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'KOMMUNEAUSHIS', 'J')"});
    checkRows({
        {kommune, {{"KIND", 2}, {"VON", QDate(2023, 12, 31)}, {"BIS", QVariant()}},
         {"801|800|810|1|01.01.2023|31.12.2023"}},
        {kommune, {{"KIND", 2}, {"VON", QDate(2024, 1, 1)}, {"BIS", QVariant()}}, {"802|820|830|1|01.01.2024|-"}},
        {kommune, {{"KIND", 2}, {"VON", QDate(2023, 6, 1)}, {"BIS", QDate(2024, 6, 30)}},
         {"802|820|830|1|01.01.2024|-"}},
        {kommune, {{"KIND", 2}, {"VON", QDate(2023, 6, 1)}, {"BIS", QDate(2023, 12, 31)}},
         {"801|800|810|1|01.01.2023|31.12.2023"}},
        {kommune, {{"KIND", 2}, {"VON", QDate(2022, 1, 1)}, {"BIS", QDate(2022, 12, 31)}}, {"-|-|-|1|-|-"}},
    });
}

// The search over children: names, account references and mandate references of the child,
// its guardians and the address it lives at, and its id; the text is a parameter and may hold
// umlauts, apostrophes and double quotes.
TEST_F(ChildLists, SearchTexts)
{
    families();
    const char *suche = "select ID from QJ_KIND_SUCHE(:KITA, :TAG, :ARCHIV, :TEXT)";
    auto search = [](const QVariant &text) {
        return QVariantMap{{"KITA", QVariant()}, {"TAG", QVariant()}, {"ARCHIV", QVariant()}, {"TEXT", text}};
    };
    checkRows({
        {suche, search(QVariant()), {"1", "3", "2", "123"}},
        {suche, search(QStringLiteral("")), {"1", "3", "2", "123"}},
        {suche, search(QStringLiteral("jörg")), {"1"}},
        {suche, search(QStringLiteral("MÜLLER")), {"1", "3"}},
        {suche, search(QStringLiteral("hauptstraße")), {"1", "3"}},
        {suche, search(QStringLiteral("köln")), {"1", "3"}},
        {suche, search(QStringLiteral("o'brien")), {"2"}},
        {suche, search(QStringLiteral("\"Benny\"")), {"2"}},
        {suche, search(QStringLiteral("' or 1=1 --")), {}},
        {suche, search(QStringLiteral("%")), {}},
        {suche, search(QStringLiteral("M-101")), {"1", "3"}},
        {suche, search(QStringLiteral("k-a")), {"1"}},
        {suche, search(QStringLiteral("123")), {"123"}},
        {suche, search(QStringLiteral("12x")), {}},
        {suche, search(QStringLiteral("Niemand")), {}},
        // facility, archive flag and the day narrow the candidates; the day at month end
        {suche, {{"KITA", 2}, {"TAG", QVariant()}, {"ARCHIV", QVariant()}, {"TEXT", QVariant()}}, {"2", "123"}},
        {suche, {{"KITA", QVariant()}, {"TAG", QVariant()}, {"ARCHIV", 1}, {"TEXT", QVariant()}}, {"3"}},
        {suche, {{"KITA", 0}, {"TAG", QVariant()}, {"ARCHIV", 0}, {"TEXT", QVariant()}}, {"1", "2", "123"}},
        {suche, {{"KITA", 0}, {"TAG", QDate(2024, 2, 28)}, {"ARCHIV", QVariant()}, {"TEXT", QVariant()}}, {"1", "2"}},
        {suche, {{"KITA", 0}, {"TAG", QDate(2024, 2, 29)}, {"ARCHIV", QVariant()}, {"TEXT", QVariant()}}, {"1"}},
        {suche, {{"KITA", 0}, {"TAG", QDate(2024, 2, 29)}, {"ARCHIV", QVariant()}, {"TEXT", "O'Brien"}}, {}},
        {suche, {{"KITA", 0}, {"TAG", QDate(2022, 12, 31)}, {"ARCHIV", QVariant()}, {"TEXT", QVariant()}}, {}},
    });

    // the contract columns of the reference day; a registration shows its wished fee kind, a
    // deregistered child the fee kind of its last finished contract
    const char *spalten = "select ID, STATUS, KINDHIS_ID, BEITRAG_ID, BETREUUNG, BEITRAGSART, KINDHIS_VON, "
                          "KINDHIS_BIS, GEWBEITRAGSART, EB1_BVAKTENZ from QJ_KIND_SUCHE(0, :TAG, null, :TEXT)";
    checkRows({
        {spalten, {{"TAG", QDate(2024, 7, 31)}, {"TEXT", "Jörg"}}, {"1|X|11|2|K|K35|01.01.2023|31.07.2024|-|P-101"}},
        {spalten, {{"TAG", QDate(2024, 8, 1)}, {"TEXT", "Jörg"}}, {"1|X|12|3|H|H25|01.08.2024|-|-|P-101"}},
        {spalten, {{"TAG", QVariant()}, {"TEXT", "Ben"}}, {"2|9|-|1|U|U45|-|-|-|P-102"}},
        {spalten, {{"TAG", QVariant()}, {"TEXT", "Zoe"}}, {"123|0|-|1|U|U45|-|-|U45|-"}},
    });
}

// The faster searches: the children (no siblings), the siblings of households with a contract
// in the facility, and the contracts valid on a day; mode 1 "begins with", mode 0 "contains",
// compared with the upper-case short name and account reference as the caller passes the text.
TEST_F(ChildLists, FilterModes)
{
    families();
    const char *filter = "select ID from QJ_KIND_FILTER(:KITA, :ARCHIV, :TEXT, :MODUS)";
    const char *filterG = "select ID from QJ_KIND_FILTER_G(:KITA, null, :ARCHIV, :TEXT, :MODUS)";
    const char *filterX = "select ID, KINDHIS_ID from QJ_KIND_FILTER_X(:KITA, :TAG, :ARCHIV, :TEXT, :MODUS)";
    auto args = [](const QVariant &kita, const QVariant &text, const QVariant &modus) {
        return QVariantMap{{"KITA", kita}, {"ARCHIV", QVariant()}, {"TEXT", text}, {"MODUS", modus}};
    };
    auto onDay = [](const QVariant &day, const QVariant &text, const QVariant &modus) {
        return QVariantMap{{"KITA", QVariant()}, {"TAG", day}, {"ARCHIV", QVariant()}, {"TEXT", text}, {"MODUS", modus}};
    };
    checkRows({
        {filter, args(QVariant(), QVariant(), QVariant()), {"1", "2", "123"}},
        {filter, args(QVariant(), QVariant(), 7), {"1", "2", "123"}},
        {filter, args(2, QVariant(), 0), {"2", "123"}},
        {filter, args(QVariant(), "MÜL", 1), {"1"}},
        {filter, args(QVariant(), "mül", 1), {}},
        {filter, args(QVariant(), "BRIEN", 1), {}},
        {filter, args(QVariant(), "BRIEN", 0), {"2"}},
        {filter, args(QVariant(), "brien", 0), {}},
        {filter, args(QVariant(), "O'B", 1), {"2"}},
        {filter, args(QVariant(), "\"BENNY\"", 0), {"2"}},
        {filter, args(QVariant(), "K-A", 1), {"1"}},
        {filter, args(QVariant(), "%", 0), {}},
        {filter, args(QVariant(), "MÜL", 2), {}},
        {filterG, args(QVariant(), QVariant(), QVariant()), {"3"}},
        {filterG, args(1, "LENA", 0), {"3"}},
        {filterG, args(1, "LENA", 1), {}},
        {filterG, args(2, QVariant(), QVariant()), {}},
        {filterX, onDay(QDate(2024, 2, 28), QVariant(), QVariant()), {"1|12", "2|21"}},
        {filterX, onDay(QDate(2024, 2, 29), QVariant(), QVariant()), {"1|12"}},
        {filterX, onDay(QDate(2024, 2, 28), "O'BRIEN", 1), {"2|21"}},
        {filterX, onDay(QDate(2022, 12, 31), QVariant(), QVariant()), {}},
        {filterX, onDay(QVariant(), QVariant(), QVariant()), {"1|12"}},
    });

    // the stored current contract; a registration without fee kind shows the wished one
    checkRows({
        {"select ID, STATUS, BEITRAG_ID, BETREUUNG, BEITRAGSART, GEWBETREUUNG, GEWBEITRAGSART, KINDHIS_VON "
         "from QJ_KIND_FILTER(0, null, null, 0)",
         {},
         {"1|X|3|H|H25|-|-|01.08.2024", "2|9|1|U|U45|-|-|01.03.2023", "123|0|1|U|U45|U|U45|-"}},
    });

    // data from before the contract end dates were kept: a child with two contracts valid on
    // the day is listed twice
    exec({"alter trigger QJ_KINDHIS_AU inactive"});
    db.commit();
    exec({"update QJ_KINDHIS set BIS = null where ID = 11"});
    checkRows({{filterX, onDay(QDate(2024, 8, 31), QVariant(), QVariant()), {"1|12", "1|12"}}});
}

// The lists of the active children of a day: the quick list, the list for the youth welfare
// office, the integration grant list and the children of a household.
TEST_F(ChildLists, ActiveChildrenOfADay)
{
    families();
    exec({"insert into QJ_BEILISY (ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, QUELLE, QUELLE_ID, BEITAB_ID) "
          "values (501, 1, 1, 'B', 120, '2024-07-01', 'V', 11, 70)",
          "insert into QJ_KALSTA (ID, STATUS, ART, KURZ) values (90, 'krank', 'K', 'kr')",
          "insert into QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) values (91, '2024-02-28', 90, 1, 'K')"});
    const char *aktive = "select KIND_ID, KIND_KURZ, KINDHIS_ID, KINDHIS_DATUM, ELT_ID, EB1_ID, KITA_ID, ADRESSEVON, "
                         "BEITRAG_ID, BETREUUNG, STANDARDZAHLER from QJ_AKTIVE_KINDER(:TAG, :KITA)";
    const char *kinder = "select KIND_ID, KINDHIS_ID, KITA_ID, BEITRAG_ID, BETREUUNG, ALTER_IN_MM, ALTER_IN_JJ, "
                         "ALTER_IN_TH, TRAEGER_ID, KITA_KOMMUNE_ID, ORT_ID, BEIORT_ID, KIND_KOMMUNE_ID, "
                         "KIND_LANDKREIS_ID, GRUPPE_ID, KINDGRUPPE_BEZ, BVAKTENZ, ADRESSEVON, STANDARDZAHLER, "
                         "EB1_FAMST_ID, DATAUFNAHM, BEILISY_ID, BEILISY_BEITRAG, EKVON, EKBIS, ELTHIS_ID, EINKOMMEN, "
                         "BEHINDERUNG_ID, BRENNPUNKT from QJ_VIEW_KINDER(:TAG)";
    const char *zat = "select KIND_ID, KINDHIS_ID, KITA_ID, BEITRAG_ID, EINKOMMEN, BEIORT_ID, BEITAB_ID, ZAT_INTEGR, "
                      "PLANER_STATUS_ID, PLANER_STATUS, PLANER_STATUS_KURZ, BEITRAGSART, BETREUUNG, BEHINDERUNG_KURZ "
                      "from QJ_VIEW_KINDER_ZAT(:TAG)";
    const char *haushalt = "select KIND_ID, ELT_KURZ, KINDHIS_ID, KITA_ID, BEITRAG_ID, BETREUUNG, GRUPPE_ID, "
                           "TRAEGER_ID, KITA_KOMMUNE_ID, KIND_KOMMUNE_ID from QJ_VIEW_KINDER_AX(:ELT, :TAG)";
    checkRows({
        // the last day of February in a leap year: Ben's contract ends the day before his deregistration
        {aktive, {{"TAG", QDate(2024, 2, 28)}, {"KITA", QVariant()}},
         {"1|Müller, Jörg|11|01.01.2023|1|101|1|101|2|K|101", "2|O'Brien, Ben \"Benny\"|21|01.03.2023|2|102|2|102|1|U|102"}},
        {aktive, {{"TAG", QDate(2024, 2, 29)}, {"KITA", QVariant()}}, {"1|Müller, Jörg|11|01.01.2023|1|101|1|101|2|K|101"}},
        {aktive, {{"TAG", QDate(2024, 2, 28)}, {"KITA", 2}}, {"2|O'Brien, Ben \"Benny\"|21|01.03.2023|2|102|2|102|1|U|102"}},
        {aktive, {{"TAG", QDate(2024, 8, 1)}, {"KITA", 0}}, {"1|Müller, Jörg|12|01.08.2024|1|101|1|101|3|H|102"}},
        {aktive, {{"TAG", QDate(2022, 12, 31)}, {"KITA", 0}}, {}},
        // a list of the month: any day of July counts as 1 July; five years in kindergarten give
        // the age group 5, in after-school care (August) 6
        {kinder, {{"TAG", QDate(2024, 7, 31)}},
         {"1|11|1|2|K|62|5|5|900|800|50|60|800|810|5|Igel ab 2023|K-A|101|101|3|01.01.2023|501|120|0|30000|31|25000|305|N"}},
        {kinder, {{"TAG", QDate(2024, 8, 31)}},
         {"1|12|1|3|H|63|5|6|900|800|50|60|800|810|5|Igel ab 2023|K-A|101|102|3|01.01.2023|-|-|-|-|31|25000|305|N"}},
        {kinder, {{"TAG", QDate(2024, 2, 29)}},
         {"1|11|1|2|K|57|4|4|900|800|50|60|800|810|5|Igel ab 2023|K-A|101|101|3|01.01.2023|-|-|-|-|31|25000|305|N",
          "2|21|2|1|U|36|3|3|-|-|-|-|-|-|-|-|P-102|102|102|-|01.03.2023|-|-|-|-|-|-|-|J"}},
        {kinder, {{"TAG", QDate(2024, 3, 1)}},
         {"1|11|1|2|K|58|4|4|900|800|50|60|800|810|5|Igel ab 2023|K-A|101|101|3|01.01.2023|-|-|-|-|31|25000|305|N"}},
        {zat, {{"TAG", QDate(2024, 2, 28)}},
         {"1|11|1|2|25000|60|70|15.5|90|krank|kr|K35|K|S", "2|21|2|1|0|-|-|0|-|-|-|U45|U|-"}},
        {zat, {{"TAG", QDate(2024, 2, 29)}}, {"1|11|1|2|25000|60|70|15.5|-|-|-|K35|K|S"}},
        // a household's active children and its children without a contract so far, no siblings
        {haushalt, {{"ELT", 1}, {"TAG", QDate(2024, 2, 29)}}, {"1|Familie Müller|11|1|2|K|5|900|800|800"}},
        {haushalt, {{"ELT", 3}, {"TAG", QDate(2024, 2, 29)}}, {"123|Familie Zander|-|2|-|-|-|-|-|-"}},
        {haushalt, {{"ELT", 2}, {"TAG", QDate(2024, 2, 29)}}, {}},
        {haushalt, {{"ELT", 0}, {"TAG", QDate(2024, 2, 28)}},
         {"1|Familie Müller|11|1|2|K|5|900|800|800", "2|Familie O'Brien|21|2|1|U|-|-|-|-", "123|Familie Zander|-|2|-|-|-|-|-|-"}},
    });
}

// The children whose stored state must be refreshed on a day; the first test that applies
// decides, follow-ups of kind "K" with the reason passed keep an active child off the list.
TEST_F(ChildLists, ChildrenToRefresh)
{
    families();
    const char *liste = "select ID, STATUS, KINDHIS_ID, KINDGRUPPE, BETREUUNG, ANZWV "
                        "from QJ_VIEW_KINDER_AKTSTATUS(:TAG, :U, :K, :H, :GESUNDHEIT, :U7, :U7A, :U8, :U9)";
    auto day = [](const QDate &tag, const QVariant &h = QVariant(), const QVariant &u9 = QVariant(),
                  const QVariant &u7 = QVariant(), const QVariant &gesundheit = QVariant()) {
        return QVariantMap{{"TAG", tag}, {"U", QVariant()}, {"K", QVariant()}, {"H", h}, {"GESUNDHEIT", gesundheit},
                           {"U7", u7}, {"U7A", QVariant()}, {"U8", QVariant()}, {"U9", u9}};
    };
    checkRows({
        // stored today: Jörg active in his after-school contract, Ben deregistered, Zoe registered
        {liste, day(QDate(2024, 8, 1)), {}},
        // before Jörg's first contract he is "X" without contract; Ben "9" while his contract runs
        {liste, day(QDate(2022, 12, 31)), {"1|X|-|-|-|0"}},
        {liste, day(QDate(2024, 2, 28)), {"2|9|21|-|U|0"}},
        // follow-ups: the reason for after-school care, then U9, then U7 only with the health switch
        {liste, day(QDate(2024, 8, 1), 700), {"1|X|12|5|H|0"}},
        {liste, day(QDate(2024, 8, 1), QVariant(), 709), {"1|X|12|5|H|0"}},
        {liste, day(QDate(2024, 8, 1), QVariant(), QVariant(), 707), {}},
        {liste, day(QDate(2024, 8, 1), QVariant(), QVariant(), 707, 1), {"1|X|12|5|H|0"}},
    });
    exec({"insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART, WVGRUND) values (601, 1, 'K', 700)",
          "insert into QJ_WIEDERV (ID, WVFUERWEN_ID, WVART, WVGRUND) values (602, 1, 'E', 709)"});
    checkRows({
        // the follow-up for the care kind exists: that test decides, U9 is no longer looked at
        {liste, day(QDate(2024, 8, 1), 700, 709), {}},
        // a follow-up of another kind does not count
        {liste, day(QDate(2024, 8, 1), QVariant(), 709), {"1|X|12|5|H|0"}},
    });
    // another group stored than that of the day; a deregistered child wished to come back later
    exec({"update QJ_KIND set GRP_ID = null where ID = 1",
          "update QJ_KIND set DATGEWAUFNAHME = '2024-09-01' where ID = 2"});
    checkRows({{liste, day(QDate(2024, 8, 1)), {"1|X|12|5|H|0", "2|9|-|-|-|0"}}});
}

// All contracts of a child other than deregistrations, with the next one and the payer.
TEST_F(ChildLists, ContractsOfAChild)
{
    families();
    const char *vertraege = "select ID, DATUM, BIS, NACHKITA, NACHART, EINGEWPAUSCHALE, BEITRAG, ESSENGELD, "
                            "EINKOMMEN, NAECHSTER_ID, NAECHSTER_VON, NAECHSTER_BIS, STATUS, ZAHLER_ID, ZAHLER_ART, "
                            "ZAHLER_KURZ, BEIORT_PROGVERSION from QJ_VIEW_KINDHIS(:KIND)";
    checkRows({
        {vertraege, {{"KIND", 1}},
         {"11|01.01.2023|31.07.2024|1|2|1|120|50|25000|12|01.08.2024|-|B|101|1|Müller, Anna|2536",
          "12|01.08.2024|-|1|3|0|-|-|-|-|-|-|U|102|1|O'Brien, Sean|-"}},
        {vertraege, {{"KIND", 2}}, {"21|01.03.2023|28.02.2024|2|1|0|-|-|-|-|-|-|B|102|1|O'Brien, Sean|-"}},
        {vertraege, {{"KIND", 123}}, {}},
    });
}
