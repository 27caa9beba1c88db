// The household, registration, change, care-time, address and staff lists on a database built
// from the definition: the rows and columns of each family of list procedures on small
// fixtures, the household search with umlauts, apostrophes and double quotes, empty results and
// the bounds of months and periods.

#include "DefinitionDatabase.h"

#include "FbQuery.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace {

// One value as text: NULL "-", dates yyyy-MM-dd, times hh:mm, NUMERIC with its decimals.
QString Cell(const FbField &field)
{
    // An invalid variant is how a NULL field arrives here, and it becomes "-". An empty text stays
    // empty, so an expected row such as "0|||0" says that the two columns between the zeros hold
    // empty strings and not NULL. The staff and new-children tests rely on that difference.
    const QVariant value = field.asVariant();
    if (!value.isValid())
        return QStringLiteral("-");
    // Integers and texts fall through to the default branch, so ids compare as plain digits. A
    // column whose type changes to a date, time or floating value moves to another branch and can
    // change the expected text.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm"));
    case QMetaType::QDateTime:
        // Seconds are cut off: the incoming package stored with 23:59:00 is expected as
        // "2023-01-31 23:59". Two timestamps within the same minute therefore look equal in a
        // comparison.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    case QMetaType::Double:
        // The scale of a decimal column is negative, so -2 gives two decimals and a fee of 120
        // reads "120.00". A scale of 0 or above also prints two decimals. The 'f' format keeps
        // large amounts out of exponent notation.
        return QString::number(value.toDouble(), 'f', field.scale() < 0 ? -field.scale() : 2);
    default:
        return value.toString();
    }
}

}  // namespace

// Base fixture of the list tests: small insert helpers that build the rows of a household, and
// rows(), which turns a result set into comparable text. The helpers take fixed ids from the
// caller, so a test can name the same ids in its expected rows. They do no escaping, and values
// they don't take as arguments are added with exec() afterwards.
class HouseholdLists : public DefinitionTest {
protected:
    // Runs one statement without a result on the test database. The text goes through as written,
    // so the caller supplies the SQL quoting, including doubled apostrophes inside a literal.
    void exec(const QString &sql) { db.execute(sql); }

    // Every row of a select as "a|b|c"; a search text goes in as the parameter :S.
    QStringList rows(const QString &sql, const QString *search = nullptr)
    {
        // The query runs in the transaction that belongs to db. It is a local object, so
        // successive calls share no statement or parameter state.
        FbQuery query(*db.transaction);
        query.setSql(sql);
        // A null pointer means that the statement has no parameter :S. A pointer to an empty
        // string still binds it, which the search test needs for its empty search text. Bound text
        // takes no part in SQL parsing, so quotes in it need no doubling.
        if (search)
            query.param(QStringLiteral("S")).setText(*search);
        query.execute();
        QStringList result;
        // A result without rows skips the loop and returns an empty list, which is what the
        // isEmpty() checks look at. Rows are kept in the order the procedure delivers them, so
        // comparisons with a list also check the sorting, as there is no ORDER BY in the list
        // queries.
        for (; !query.eof(); query.next()) {
            QStringList cells;
            for (int i = 0; i < query.fieldCount(); ++i)
                cells.append(Cell(query.field(i)));
            // The bar is not escaped, so a value containing "|" would shift the apparent columns.
            // The fixture texts contain none.
            result.append(cells.join(QLatin1Char('|')));
        }
        query.close();
        return result;
    }

    // A facility of carrier 200 in municipality 201 (both made with the first facility).
    void kita(int id, const QString &kurz, int ort = 0)
    {
        // Matching on the id makes the call repeatable: kita(1) creates addresses 200 and 201, and
        // kita(2) finds them and writes the same values again. A plain INSERT would collide on the
        // second facility. Tests must keep 200 and 201 free for this; further addresses of the
        // same range start at 202.
        exec("UPDATE OR INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (200, 'T', 'Träger') MATCHING (ID)");
        exec("UPDATE OR INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (201, 'G', 'Kommune') MATCHING (ID)");
        // The last value links the facility to a fee place: 50 here meets ORT_ID 50 of a QJ_BEIORT
        // row, from which the lists reach BEIORT_ID 60. The default 0 leaves the facility without
        // a matching row in these fixtures.
        exec(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID, BV_KOMMUNE, BEITABORT) "
                            "VALUES (%1, '%2', 200, 201, %3)")
                 .arg(id)
                 .arg(kurz)
                 .arg(ort));
    }
    void feeKind(int id, const QString &art, const QString &betreuung)
    {
        // The marker %2 occurs three times and each occurrence is filled, so feeKind(70, K45, K)
        // stores "K45", "Bezeichnung K45" and "Zusatz K45". An expected row therefore shows which
        // of the text columns a procedure returns.
        exec(QStringLiteral("INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BEZ2, BETREUUNG) "
                            "VALUES (%1, '%2', 'Bezeichnung %2', 'Zusatz %2', '%3')")
                 .arg(id)
                 .arg(art, betreuung));
    }
    void address(int id, const QString &art, const QString &kurz, const QString &household = QStringLiteral("NULL"))
    {
        // The household is inserted without quotes so that the default becomes SQL NULL; a caller
        // passes an id as digits, for example "10". The short name does stand in quotes, and an
        // apostrophe in it would end the literal, which is why the search test writes such
        // addresses with its own statements.
        exec(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ELT_ID) VALUES (%1, '%2', '%3', %4)")
                 .arg(id)
                 .arg(art, kurz, household));
    }
    // A household with its guardians (addresses of kind 1 and 2).
    void household(int id, const QString &kurz, int eb1, int eb2)
    {
        // Household and guardians refer to each other, so the order matters: first the household
        // without guardians, then the two addresses carrying its id, and last the update that
        // enters them as EB1ID and EB2ID. household(10, Beispiel, 100, 101) gives "Beispiel,
        // Mutter" as 100 and "Beispiel, Vater" as 101.
        exec(QStringLiteral("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (%1, '%2')").arg(id).arg(kurz));
        address(eb1, QStringLiteral("1"), kurz + QStringLiteral(", Mutter"), QString::number(id));
        address(eb2, QStringLiteral("2"), kurz + QStringLiteral(", Vater"), QString::number(id));
        // arg() fills the lowest marker number first, wherever it stands in the text. The id
        // therefore goes to %1 in the WHERE clause although the guardians come earlier in the
        // statement.
        exec(QStringLiteral("UPDATE QJ_ELTERN SET EB1ID = %2, EB2ID = %3 WHERE ID = %1").arg(id).arg(eb1).arg(eb2));
    }
    void child(int id, int household, const QString &kurz, const QString &geb = QStringLiteral("2019-05-01"))
    {
        // Short name and first name get the same text, so both columns read "Anna" in an expected
        // row. The row carries no facility; a test that needs KITA_ID on the child without relying
        // on its contracts sets it with an update.
        exec(QStringLiteral("INSERT INTO QJ_KIND (ID, ELT_ID, KURZ, VOR, GEB) VALUES (%1, %2, '%3', '%3', '%4')")
                 .arg(id)
                 .arg(household)
                 .arg(kurz, geb));
    }
    // A contract row; the triggers close the previous one and refresh the child's state.
    void contract(int id, int kind, const QString &status, const QString &datum, const QString &kita = QStringLiteral("1"),
                  const QString &feeKind = QStringLiteral("70"))
    {
        // The household is looked up from the child, so child() has to run first; without that row
        // the subselect yields NULL. Dates are quoted here, while facility and fee kind are not,
        // which lets a deregistration pass the word NULL for both. The contracts of one child are
        // inserted in date order throughout, so that closing the previous one meets the right row:
        // a row dated 1 August ends its predecessor on 31 July.
        exec(QStringLiteral("INSERT INTO QJ_KINDHIS (ID, ELT_ID, KIND_ID, STATUS, DATUM, NACHKITA, NACHART) "
                            "VALUES (%1, (SELECT ELT_ID FROM QJ_KIND WHERE ID = %2), %2, '%3', '%4', %5, %6)")
                 .arg(id)
                 .arg(kind)
                 .arg(status, datum, kita, feeKind));
    }
    // The name is derived from the id, so group 600 is called "Gruppe 600". The facility has to be
    // made before with kita().
    void group(int id, int kita) { exec(QStringLiteral("INSERT INTO QJ_GRUPPE (ID, KITA_ID, KURZ) VALUES (%1, %2, 'Gruppe %1')").arg(id).arg(kita)); }
    void childGroup(int id, int kind, int gruppe, const QString &von, const QString &bis = QStringLiteral("NULL"))
    {
        // The start is quoted by the helper but the end is not, so an end date has to bring its
        // own quotes, as in "'2023-01-31'". Without them the date would be read as a subtraction.
        // The default NULL leaves the period open. Period 40 gets the text "Zeitraum 40", which
        // the children's frame returns.
        exec(QStringLiteral("INSERT INTO QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON, BIS, BEZ) "
                            "VALUES (%1, %2, %3, '%4', %5, 'Zeitraum %1')")
                 .arg(id)
                 .arg(kind)
                 .arg(gruppe)
                 .arg(von, bis));
    }
};

// --- interface ----------------------------------------------------------------------------------

// Templates and reports read the columns by name and position.
TEST_F(HouseholdLists, ParametersAndResultColumnsInOrder)
{
    // Both name lists are joined with commas and without spaces, in the exact form the test builds
    // from the catalogue. An empty parameters string stands for a procedure that takes no input.
    struct Signature {
        const char *procedure;
        const char *parameters;
        const char *results;
    };
    // Several tests below read SELECT * and compare by position, so a column added or moved here
    // has to be followed in their expected rows as well. The names are upper case because the
    // catalogue stores unquoted identifiers that way.
    const Signature signatures[] = {
        {"QJ_GET_KITA_VERTRAEGE", "AKITA_ID,ASTICHTAG", "KINDHIS_ID,KIND_ID,DATUM,KIND_KURZ,ELT_ID,EB1_ID,EB2_ID,STANDARDZAHLER"},
        {"QJ_ELTERN_VERTRAEGE", "AELT_ID,ASTICHTAG", "VORNAME,GEB,DATUM,KITA_ID,BEITRART,BEITRARTL,BEITRAG_BEZ2,BEITRAG,EINKOMMEN,EKVON,EKBIS,FREISTELLGRUND,MAXBEITRAG,BETREUUNG,BETREUUNGL,ESSENGELD,KIND_ID,KINDHIS_ID,BEIORT_ID,BEITRAG_ID,FREISTELL,ELTHIS_PERSONENANZ,BEIORT_OHNE_ELTHIS"},
        {"QJ_ELTERN_VERTRAEGE_A", "AELT_ID", "ID,DATUM,DATUMBIS,KIND_ID,KIND_VOR,KIND_KURZ,KIND_GEB,KITA_ID,KITA_KURZ,BEITRAG,BEITRAG_ART,BEITRAG_BEZ,BEITRAG_BEZ2,BEITRAG_BETREUUNG,BEITRAG_BETREUUNGL,EINKOMMEN,BEITAB_EKVON,BEITAB_EKBIS,FREISTELLGRUND,MAXBEITRAG,STANDARDZAHLER"},
        {"QJ_ELTERN_SUCHE", "ASUCHBEGRIFF,AKITA_ID", "ID,KURZ,EB1ID,EB2ID,EB1_BVAKTENZ"},
        {"QJ_IS_KITA_ADRESSE", "AKITA_ID,AADR_ID", "ID,ART,KURZ,ANZAHL"},
        {"QJ_VIEW_ADRESSEN", "AKITA_ID,AART", "ID,ART,KURZ"},
        {"QJ_VIEW_ADRESSEN_KITA", "AKITA_ID", "ID,ART,KURZ"},
        {"QJ_VIEW_MITARBEITER", "ASTICHTAG", "MIT_KURZ,MIT_GEB,MIT_GESCHL,PERSONALNUMMER,MIT_ID,TRAEGER_ID,KITA_KOMMUNE_ID,KITA_ID,GRUPPE_ID,MITHIS_ID,MITHIS_KITA_ID,MITKRAFTART,MITKRAFTARTK,MITKRAFTARTL,MITQUALIFIKATION,MITMELDEBOGEN"},
        {"QJ_VIEW_MITARBEITER_ALL", "ASTICHTAG,AKITA_ID", "ID,KURZ,GEB,MITAKTIV,GESCHL,PERSONALNUMMER,TEL1,TEL2,FAX,HANDY,EMAIL,BERUF_SEIT,MITKENNZEICHEN,NAM,VOR,PLZ,ORT,STR,BEM,TRAEGER_ID,KITA_KOMMUNE_ID,KITA_ID,GRUPPE_ID,MITHIS_ID,MITHIS_KITA_ID,MITHIS_STELLENPLAN,MITHIS_STELLENPLAN_KURZ,MITHIS_STELLENPLAN_BEZ,MITHIS_ARBEITSSTATUS,MITHIS_ARBEITSSTATUS_KURZ,MITHIS_ARBEITSSTATUS_BEZ,MITKRAFTART,MITKRAFTART_KURZ,MITKRAFTART_BEZ,MITQUALIFIKATION,MITMELDEBOGEN"},
        {"QJ_VIEW_KINDER_MONAT", "AMONAT,AKITA_ID,AGRUPPE_ID", "ID,KURZ,GEB,BVAKTENZ,STATUS,ELT_ID,EB1ID,EB2ID"},
        {"QJ_VIEW_KINDER_ZEITRAUM", "AVON,ABIS,AKITA_ID,AGRUPPE_ID", "ID,KURZ,GEB,GESCHL,BVAKTENZ,STATUS,ELT_ID,EB1ID,EB2ID,ADRESSEVON"},
        {"QJ_VIEW_KINDER_EG_ZEITRAUM", "AVON,ABIS,AKITA_ID,AGRUPPE_ID", "ID,KURZ,GEB,BVAKTENZ,STATUS,ELT_ID,EB1ID,EB2ID"},
        {"QJ_VIEW_KINDERFRAME", "AMONAT,AKITA_ID,AGRUPPE_ID", "ID,KURZ,GEB,BVAKTENZ,STATUS,ELT_ID,EB1ID,EB2ID,KINDHIS_ID,STANDARDZAHLER,KINDGRUPPE_ID,GRUPPE_ID,KLASSE_ID,KINDGRUPPE_BEZ,ERZIEHERIN,ERZIEHER_2,BETREUUNG,BEITRAGSART"},
        {"QJ_VIEW_KINDERFRAME_2", "AVON,ABIS,AKITA_ID,AGRUPPE_ID", "ID,KURZ,GEB,BVAKTENZ,STATUS,ELT_ID,EB1ID,EB2ID,KINDHIS_ID,STANDARDZAHLER,KINDGRUPPE_ID,GRUPPE_ID,KLASSE_ID,KINDGRUPPE_BEZ,ERZIEHERIN,ERZIEHER_2,BETREUUNG,BEITRAGSART"},
        {"QJ_VIEW_ARCHIVIERBARE_KINDER", "ASTICHTAG,ANURKITA_ID", "KIND_KURZ,KIND_GEB,KIND_STATUS,KIND_GESCHL,BVAKTENZ,ELT_ID,EB1_ID,EB2_ID,KIND_ID,KITA_ID,KINDHIS_ID,LETZTEKINDHIS_BIS,BEITRAG_ID,BETREUUNG"},
        {"QJ_VIEW_ANMELDUNGEN", "ASTICHTAG", "KIND_KURZ,KIND_GEB,KIND_GESCHL,BVAKTENZ,ELT_ID,EB1_ID,EB2_ID,KIND_ID,TRAEGER_ID,KIND_KOMMUNE_ID,KIND_LANDKREIS_ID,KITA_KOMMUNE_ID,KITA_ID,GRUPPE_ID,KINDHIS_ID,BEITRAG_ID,DATGEWAUFNAHME,ORT_ID,BEIORT_ID,BEHINDERUNG_ID,BETREUUNG,ADRESSEVON,BRENNPUNKT,KINDBRENNP_ID"},
        {"QJ_VIEW_ANMELD_ZEITRAUM", "AVON,ABIS,AKITA_ID", "ID,KITA_ID,KURZ,GEB,BVAKTENZ,STATUS,XDATUM,XBEITRAG_ID,XBETREUUNG,XBEITRAGSART,DATGEWAUFNAHME,ANMELD_BEITRAGSART_ID,ANMELD_BETREUUNG,ANMELD_BEITRAGSART,KINDHIS_ID,KINDHIS_DATUM,KINDHIS_NACHART,KINDHIS_BETREUUNG,KINDHIS_BEITRAGSART,KRITERIUM_ID,KRITERIUM_KURZ,KRITERIUM2_ID,KRITERIUM2_KURZ,BEHINDERUNG_ID,BEHINDERUNG_KURZ,KINDBRENNP_ID,BRENNPUNKT,ADRESSEVON,ELT_ID,EB1ID,EB2ID"},
        {"QJ_VIEW_KINDHISA_STICHTAG", "ADATUM,AKITA_ID,AGRUPPE_ID", "KITA_ID,GRUPPE_ID,KIND_ID,KIND_KURZ,KINDHIS_ID,KINDHISA_ID,KINDHISA_WOCHENTAG,KINDHISA_VON,KINDHISA_BIS,KINDHISA_BEZ"},
        {"QJ_VIEW_KINDHISA_ZEITRAUM", "AVON,ABIS,AKITA_ID,AGRUPPE_ID", "DATUM,KITA_ID,GRUPPE_ID,KIND_ID,KIND_KURZ,KINDHIS_ID,KINDHISA_ID,KINDHISA_WOCHENTAG,KINDHISA_VON,KINDHISA_BIS,KINDHISA_BEZ"},
        {"QJ_VIEW_POSTEINGANG", "", "ID,ERSTELLTAM,POSTFUER,KITA_ID,EINGANGAM,EINGANGVON,BEZ,ZIP,STATUS,AUSWERTUNGAM,AUSWERTUNGVON,COMMENT"},
        {"QJ_VIEW_GEAENDERTEKOKH", "AVON,ABIS,AKITA_ID,ABMELDUNGVORMONAT", "KINDHIS_ID,DATUM,BIS,KITA_ID,GRUPPE_ID,KIND_ID,KIND_KURZ,GEB,BV_KOMMUNE,LANDKREIS_ID,BEITRAG_ID,BETREUUNG,BEITRAG_ART,EB1ID,EB2ID,ADRESSEVON,ZAHLER_ID,DATNAMVON,DATADRVON,VERTRAG_STATUS,VERTRAG_GEAENDERT,ADRESSE_GEAENDERT,BANK_GEAENDERT,DATUMALT,BISALT,KINDHISALT_ID,BEITRAGALT_ID,BEITRAGALT_ART,BETREUUNGALT,ANZ_AUFNAHME,ANZ_UMMELDUNG,ANZ_ABMELDUNG"},
        {"QJ_VIEW_GEAENDERTEKOKHT_A", "AKIND_ID,AZAHLER_ID,AVON,ABIS", "KIND_ID,KIND_KURZ,GEB,EB1ID,EB2ID,ADRESSEVON,ZAHLER_ID,DATNAMVON,DATADRVON,ADRESSE_GEAENDERT,BANK_GEAENDERT"},
        {"QJ_VIEW_GEAENDERTEKOKHT_H", "AKIND_ID,AVON,ABIS,AKINDHIS_ID,AKINDHIS_VON,AKINDHIS_BIS,AKINDHIS_STATUS,ABMELDUNGVORMONAT", "VERTRAG_STATUS,VERTRAG_GEAENDERT,DATUMALT,BISALT,KINDHISALT_ID,BEITRAGALT_ID,BEITRAGALT_ART,BETREUUNGALT,ANZ_AUFNAHME,ANZ_UMMELDUNG,ANZ_ABMELDUNG"},
    };
    // In the Firebird catalogue parameter type 0 is an input and type 1 a result column, and both
    // are numbered separately, hence the two queries per procedure. TRIM removes the padding of
    // the system names, which would otherwise end up between the commas.
    const QString sql = QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                       "WHERE RDB$PROCEDURE_NAME = '%1' AND RDB$PARAMETER_TYPE = %2 "
                                       "ORDER BY RDB$PARAMETER_NUMBER");
    for (const Signature &s : signatures) {
        // Adds the procedure name to a failure message; inside the loop the line of the failed
        // check would be the same for each entry of the table.
        SCOPED_TRACE(s.procedure);
        EXPECT_EQ(rows(sql.arg(QLatin1String(s.procedure)).arg(0)).join(QLatin1Char(',')), QLatin1String(s.parameters));
        // A procedure absent from the catalogue gives no rows, hence an empty text, and fails here
        // because each entry names at least one result column. For QJ_VIEW_POSTEINGANG, which has
        // no inputs, the parameter check alone could not tell.
        EXPECT_EQ(rows(sql.arg(QLatin1String(s.procedure)).arg(1)).join(QLatin1Char(',')), QLatin1String(s.results));
    }
}

// --- contracts of a household or facility ----------------------------------------------------

class HouseholdContracts : public HouseholdLists {
protected:
    // Household 10 with Ben (born 2018, contract 30 from 1 Jan, deregistered 1 Aug), Anna
    // (born 2019, contract 31 from 1 Feb with payer 101, change 32 from 1 Jun) and Carl (only a
    // registration); income history of the household: 40000, exemption "S".
    void SetUp() override
    {
        // The base class prepares the database, so it has to come before any insert.
        HouseholdLists::SetUp();
        // A fatal assertion ends only the function it stands in. Without this check a failure in
        // the base SetUp would be followed by inserts into a database that may not be there.
        if (HasFatalFailure())
            return;
        // Only the first facility has a fee place. Its 50 is the ORT_ID of the row 60 inserted
        // next, and that row leads on to the two fee ranges.
        kita(1, QStringLiteral("Sonnenhof"), 50);
        kita(2, QStringLiteral("Regenbogen"));
        exec("INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, EINKOMMEN, OHNEELTHIS) VALUES (60, 50, '2023-01-01', 'J', 'J')");
        feeKind(70, QStringLiteral("K45"), QStringLiteral("K"));
        // The ranges meet without overlapping: up to 30000 the row costs 100, from 30000.01 it
        // costs 150. An income of 25000 falls into the first and one of 40000 into the second, so
        // EKVON and EKBIS in a result reveal which income was used.
        exec("INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) VALUES (80, 60, 70, 0, 30000, 100)");
        exec("INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) VALUES (81, 60, 70, 30000.01, 99999.99, 150)");
        // These rows supply the long texts: exemption code S reads "Sozialhilfe" and care kind K
        // reads "Kindergarten". No text is made for code N, so Ben's exemption reason stays NULL.
        exec("INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (900, 19, 'S', 'Sozialhilfe')");
        exec("INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (901, 27, 'K', 'Kindergarten')");
        household(10, QStringLiteral("Beispiel"), 100, 101);
        // The children are not inserted in the order of their ids. Sorting by id, by short name or
        // by birth date then gives different sequences, and the expected lists can tell them
        // apart.
        child(21, 10, QStringLiteral("Ben"), QStringLiteral("2018-03-01"));
        child(20, 10, QStringLiteral("Anna"), QStringLiteral("2019-05-01"));
        child(22, 10, QStringLiteral("Carl"), QStringLiteral("2020-01-01"));
        contract(30, 21, QStringLiteral("B"), QStringLiteral("2023-01-01"));
        // The contract's values differ from those of the household's income history below in each
        // compared field: 25000 against 40000, N against S, 0 against 99 and 3 against 4 persons.
        // The amount 120 also differs from the 100 in the fee table.
        exec("UPDATE QJ_KINDHIS SET BEITRAG = 120, EINKOMMEN = 25000, FREISTELL = 'N', MAXBEITRAG = 0, "
             "ELTHISPERSONENANZ = 3, ESSENGELD = 50 WHERE ID = 30");
        // A deregistration has neither facility nor fee kind here. Dated 1 August, it makes
        // contract 30 end on 31 July.
        contract(34, 21, QStringLiteral("Z"), QStringLiteral("2023-08-01"), QStringLiteral("NULL"), QStringLiteral("NULL"));
        contract(31, 20, QStringLiteral("B"), QStringLiteral("2023-02-01"));
        // This is the one contract in the fixture with a payer of its own, guardian 101. The
        // change 32 gets none, so a list that falls back to the first guardian shows 100 from 1
        // June on.
        exec("UPDATE QJ_KINDHIS SET STANDARDZAHLER = 101, BEITRAG = 110, EINKOMMEN = 25000 WHERE ID = 31");
        contract(32, 20, QStringLiteral("U"), QStringLiteral("2023-06-01"));
        exec("UPDATE QJ_KINDHIS SET BEITRAG = 150, EINKOMMEN = 35000 WHERE ID = 32");
        // A registration is a row in the same table as the contracts, so each list has to leave it
        // out by its status. Carl exists to show that.
        contract(33, 22, QStringLiteral("A"), QStringLiteral("2023-09-01"));
        exec("INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN, FREISTELL, MAXBEITRAG, PERSONENANZ) "
             "VALUES (40, 10, '2023-01-01', 40000, 'S', 99, 4)");
    }
};

TEST_F(HouseholdContracts, FacilityContractsOfTheDayWithDefaultPayer)
{
    struct Case {
        const char *kita;
        const char *day;
        QStringList expected;  // KINDHIS_ID|KIND_ID|DATUM|KIND_KURZ|ELT_ID|EB1_ID|EB2_ID|STANDARDZAHLER
    };
    // On 15 March contracts 31 and 30 both run. On 1 June the change 32 has already replaced 31,
    // on its very first day, and the payer goes from 101 to 100. Facility 0 sets no limit,
    // facility 2 has no contracts, and the last case lies one day before the earliest contract.
    const Case cases[] = {
        // by short name; no payer on the contract: the first guardian
        {"1", "2023-03-15", {"31|20|2023-02-01|Anna|10|100|101|101", "30|21|2023-01-01|Ben|10|100|101|100"}},
        {"1", "2023-06-01", {"32|20|2023-06-01|Anna|10|100|101|100", "30|21|2023-01-01|Ben|10|100|101|100"}},
        // Ben's deregistration ends his contract; a registration is no contract
        {"1", "2023-09-30", {"32|20|2023-06-01|Anna|10|100|101|100"}},
        {"0", "2023-01-31", {"30|21|2023-01-01|Ben|10|100|101|100"}},
        {"2", "2023-03-15", {}},
        {"1", "2022-12-31", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.kita), QLatin1String(c.day)).toStdString());
        // The two-argument form of arg() fills both markers in one pass, so text from the first
        // value is not searched for further markers.
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QJ_GET_KITA_VERTRAEGE(%1, '%2')")
                           .arg(QLatin1String(c.kita), QLatin1String(c.day))),
                  c.expected);
    }
}

// The income comes from the contract when the fee table keeps it there ("J" or empty), else
// from the household's income history; the fee row is the one whose range holds that income.
TEST_F(HouseholdContracts, HouseholdContractsOfTheDayTakeIncomeWhereTheFeeTableKeepsIt)
{
    // The fees are the contracts' own 120 and 110, not the 100 of the matching fee range. Anna's
    // meal money was not entered and stays NULL. Both contracts reach fee place 60 through
    // facility 1, and the long care text comes from the status row for K.
    EXPECT_EQ(rows("SELECT VORNAME, GEB, DATUM, KITA_ID, BEITRART, BEITRARTL, BEITRAG_BEZ2, BEITRAG, ESSENGELD, "
                   "BETREUUNG, BETREUUNGL, KIND_ID, KINDHIS_ID, BEIORT_ID, BEITRAG_ID "
                   "FROM QJ_ELTERN_VERTRAEGE(10, '2023-03-15')"),
              (QStringList{"Ben|2018-03-01|2023-01-01|1|K45|Bezeichnung K45|Zusatz K45|120.00|50.00|K|Kindergarten|21|30|60|70",
                           "Anna|2019-05-01|2023-02-01|1|K45|Bezeichnung K45|Zusatz K45|110.00|-|K|Kindergarten|20|31|60|70"}));

    struct Case {
        // The value contains its own SQL quotes, as in "'J'", so that the same field can also
        // carry the bare word NULL.
        const char *ohneElthis;
        QStringList expected;  // KIND_ID|EINKOMMEN|EKVON|EKBIS|FREISTELL|FREISTELLGRUND|MAXBEITRAG|ELTHIS_PERSONENANZ|BEIORT_OHNE_ELTHIS
    };
    // With J or NULL the contract's 25000 selects the range 0 to 30000, and exemption, maximum and
    // number of persons come from the contract too. With N the household's 40000 selects 30000.01
    // to 99999.99 and brings S, 99 and 4 for both children. J and NULL differ only in the last
    // column, which passes the setting through.
    const Case cases[] = {
        {"'J'", {"21|25000.00|0.00|30000.00|N|-|0.00|3|J", "20|25000.00|0.00|30000.00|-|-|-|-|J"}},
        {"NULL", {"21|25000.00|0.00|30000.00|N|-|0.00|3|-", "20|25000.00|0.00|30000.00|-|-|-|-|-"}},
        {"'N'", {"21|40000.00|30000.01|99999.99|S|Sozialhilfe|99.00|4|N", "20|40000.00|30000.01|99999.99|S|Sozialhilfe|99.00|4|N"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ohneElthis);
        // The row is changed in place from pass to pass. The last pass leaves N behind, and the
        // checks after the loop run with that setting.
        exec(QStringLiteral("UPDATE QJ_BEIORT SET OHNEELTHIS = %1 WHERE ID = 60").arg(QLatin1String(c.ohneElthis)));
        EXPECT_EQ(rows("SELECT KIND_ID, EINKOMMEN, EKVON, EKBIS, FREISTELL, FREISTELLGRUND, MAXBEITRAG, ELTHIS_PERSONENANZ, "
                       "BEIORT_OHNE_ELTHIS FROM QJ_ELTERN_VERTRAEGE(10, '2023-03-15')"),
                  c.expected);
    }
    // Carl has only a registration; before the first contract nobody has one
    EXPECT_EQ(rows("SELECT KIND_ID FROM QJ_ELTERN_VERTRAEGE(10, '2023-09-15')"), QStringList{"20"});
    // One day before the first contract the list is empty, although the household and its children
    // exist.
    EXPECT_TRUE(rows("SELECT KIND_ID FROM QJ_ELTERN_VERTRAEGE(10, '2022-12-31')").isEmpty());
    // Household 11 is not made in this fixture. An unknown id gives an empty result and no error.
    EXPECT_TRUE(rows("SELECT KIND_ID FROM QJ_ELTERN_VERTRAEGE(11, '2023-03-15')").isEmpty());
}

// Every proper contract of the household's children, each running until the day before the
// child's next contract (a deregistration included); registrations and deregistrations are
// no rows of their own.
TEST_F(HouseholdContracts, AllHouseholdContractsWithTheirEnd)
{
    // Contract 30 ends on 31 July because row 34 starts on 1 August, 31 ends on 31 May because of
    // 32, and 32 stays open. The fee place still says J, yet this list shows the household's 40000
    // with the range and exemption belonging to it. The payer is passed on as stored: 32 shows
    // NULL, where the facility list would fall back to the first guardian.
    EXPECT_EQ(rows("SELECT ID, DATUM, DATUMBIS, KIND_ID, KIND_VOR, KIND_GEB, KITA_ID, KITA_KURZ, BEITRAG, BEITRAG_ART, "
                   "BEITRAG_BEZ, BEITRAG_BETREUUNG, BEITRAG_BETREUUNGL, EINKOMMEN, BEITAB_EKVON, BEITAB_EKBIS, "
                   "FREISTELLGRUND, MAXBEITRAG, STANDARDZAHLER FROM QJ_ELTERN_VERTRAEGE_A(10)"),
              (QStringList{
                  "30|2023-01-01|2023-07-31|21|Ben|2018-03-01|1|Sonnenhof|120.00|K45|Bezeichnung K45|K|Kindergarten|40000.00|30000.01|99999.99|Sozialhilfe|99.00|-",
                  "31|2023-02-01|2023-05-31|20|Anna|2019-05-01|1|Sonnenhof|110.00|K45|Bezeichnung K45|K|Kindergarten|40000.00|30000.01|99999.99|Sozialhilfe|99.00|101",
                  "32|2023-06-01|-|20|Anna|2019-05-01|1|Sonnenhof|150.00|K45|Bezeichnung K45|K|Kindergarten|40000.00|30000.01|99999.99|Sozialhilfe|99.00|-"}));
    EXPECT_TRUE(rows("SELECT ID FROM QJ_ELTERN_VERTRAEGE_A(11)").isEmpty());
}

// --- household search ----------------------------------------------------------------------------

// The search text is a parameter, compared without regard to case; one row per address found.
TEST_F(HouseholdLists, HouseholdSearchByAddressOrHousehold)
{
    kita(1, QStringLiteral("Sonnenhof"));
    kita(2, QStringLiteral("Regenbogen"));
    // The identifier is stored with upper case letters while the search case uses lower case ones,
    // so the match also depends on ignoring case.
    exec("INSERT INTO QJ_ELTERN (ID, KURZ, GUID) "
         "VALUES (10, 'Müller-Lüdenscheidt', '{0A1B2C3D-0000-0000-0000-00000000ABCD}')");
    // Within an SQL literal a doubled apostrophe stands for one, so the stored name is O'Brien.
    // The search texts below carry a single apostrophe, because they are bound as a parameter.
    exec("INSERT INTO QJ_ADR (ID, ART, ELT_ID, KURZ, NAM, ORT, BVAKTENZ) "
         "VALUES (100, '1', 10, 'O''Brien, Siobhán', 'O''Brien', 'Köln', '1000')");
    // The backslashes belong to C++; the database receives plain double quotes, which need no
    // escape inside a literal in single quotes. The birth name stands in no other column of the
    // fixture, so a hit on it proves that this column is searched.
    exec("INSERT INTO QJ_ADR (ID, ART, ELT_ID, KURZ, STR, GEBNAME) "
         "VALUES (101, '2', 10, 'Größe, Jörg', 'Am \"Alten\" Markt 5', 'Weiß')");
    // An authorised person of the household who is neither of its guardians. This third address is
    // why a hit on the household's short name gives three rows.
    exec("INSERT INTO QJ_ADR (ID, ART, ELT_ID, KURZ) VALUES (102, 'W', 10, 'Oma Erna')");
    exec("UPDATE QJ_ELTERN SET EB1ID = 100, EB2ID = 101 WHERE ID = 10");
    exec("INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (11, 'Schmidt')");
    exec("INSERT INTO QJ_ADR (ID, ART, ELT_ID, KURZ, BVAKTENZ, GEBORT) VALUES (110, '1', 11, 'Schmidt, Paul', '4711', 'Görlitz')");
    // The household has just one guardian, so EB2ID remains NULL and the expected row shows "-" in
    // that place.
    exec("UPDATE QJ_ELTERN SET EB1ID = 110 WHERE ID = 11");
    // a doctor of the same name belongs to no household search
    exec("INSERT INTO QJ_ADR (ID, ART, ELT_ID, KURZ) VALUES (120, 'A', 11, 'Dr. Müller')");
    child(20, 10, QStringLiteral("Anna"));
    child(21, 11, QStringLiteral("Paul"));
    // The facility filter of the search is tried through the children: household 10 has a child in
    // facility 1, household 11 one in facility 2. The column is set directly, since no contracts
    // are needed here.
    exec("UPDATE QJ_KIND SET KITA_ID = 1 WHERE ID = 20");
    exec("UPDATE QJ_KIND SET KITA_ID = 2 WHERE ID = 21");

    struct Case {
        const char *search;
        const char *kita;
        QStringList expected;  // ID|KURZ|EB1ID|EB2ID|EB1_BVAKTENZ
    };
    const QString h10 = QStringLiteral("10|Müller-Lüdenscheidt|100|101|1000");
    const QString h11 = QStringLiteral("11|Schmidt|110|-|4711");
    // A hit in the household itself counts for each of its listed addresses, so "müller" gives h10
    // three times for 100, 101 and 102. A hit in an address gives one row, as "o'brien" does for
    // 100. Ignoring case does not turn ß into SS: "weiß" finds the birth name and "WEISS" finds
    // nothing. The doctor in household 11 adds no row, neither for "müller" nor for "Schmidt".
    // Facility 0 and NULL both mean no limit.
    const Case cases[] = {
        // the household's short name: every guardian and authorised person of it
        {"müller", "0", {h10, h10, h10}},
        {"MÜLLER-LÜD", "NULL", {h10, h10, h10}},
        {"o'brien", "0", {h10}},
        {"SIOBHÁN", "0", {h10}},
        {"\"alten\"", "0", {h10}},
        {"jÖrg", "0", {h10}},
        {"WEISS", "0", {}},
        {"weiß", "0", {h10}},
        {"görl", "0", {h11}},
        {"4711", "0", {h11}},
        {"0a1b2c3d", "0", {h10, h10, h10}},
        {"Schmidt", "2", {h11}},
        {"Schmidt", "1", {}},
        {"x'y\"z", "0", {}},
        {"'; DELETE FROM QJ_ELTERN; --", "0", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        // The literals are UTF-8, so they are decoded as such; read as Latin-1, an umlaut would
        // turn into two characters and the search would miss. The facility is pure ASCII and may
        // be the word NULL, so it is pasted into the statement.
        const QString search = QString::fromUtf8(c.search);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QJ_ELTERN_SUCHE(:S, %1)").arg(QLatin1String(c.kita)), &search),
                  c.expected);
    }
    // One of the search texts reads like a DELETE statement. Both households are still present
    // after the loop, which shows that the text was compared and not executed.
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM QJ_ELTERN").toInt(), 2);
    // an empty search text lists every guardian and authorised person
    const QString empty;
    // The address of an empty string is passed, since a null pointer would leave :S unbound.
    // Household 10 appears for its three addresses and 11 for its one guardian; the doctor 120 is
    // left out.
    EXPECT_EQ(rows("SELECT ID FROM QJ_ELTERN_SUCHE(:S, 0)", &empty), (QStringList{"10", "10", "10", "11"}));
}

// --- addresses of a facility -----------------------------------------------------------------

TEST_F(HouseholdLists, AddressesBelongToAFacilityByTheirKind)
{
    kita(1, QStringLiteral("Sonnenhof"));
    kita(2, QStringLiteral("Regenbogen"));
    household(10, QStringLiteral("Beispiel"), 100, 101);
    address(102, QStringLiteral("W"), QStringLiteral("Oma Erna"), QStringLiteral("10"));
    address(103, QStringLiteral("A"), QStringLiteral("Dr. Arzt"));
    address(104, QStringLiteral("K"), QStringLiteral("Krankenkasse"));
    address(105, QStringLiteral("G"), QStringLiteral("Gemeinde"));
    address(106, QStringLiteral("M"), QStringLiteral("Erzieherin Berta"));
    address(107, QStringLiteral("M"), QStringLiteral("Erzieher Anton"));
    address(108, QStringLiteral("D"), QStringLiteral("Grundschule"));
    address(109, QStringLiteral("F"), QStringLiteral("Lehrerin Frau Lämpel"));
    address(110, QStringLiteral("S"), QStringLiteral("Sonstige"));
    // Staff and school belong to a facility by a column of their own, unlike guardians, doctors or
    // municipalities, which are reached through children. Address 107 is put into the other
    // facility as the counterexample.
    exec("UPDATE QJ_ADR SET KITA_ID = 1 WHERE ID IN (106, 108)");
    exec("UPDATE QJ_ADR SET KITA_ID = 2 WHERE ID = 107");
    // The teacher has no facility entry. The way leads from teacher 109 through this class to
    // school 108, which belongs to facility 1; that is why 109 counts 1 there and 0 in facility 2.
    exec("INSERT INTO QJ_KLASSE (ID, SCHULE, KLASSE, LEHRER, ERFASSTAM, ERFASSTVON) "
         "VALUES (1, 108, '1a', 109, CURRENT_TIMESTAMP, 106)");
    child(20, 10, QStringLiteral("Anna"));
    child(21, 10, QStringLiteral("Ben"));
    // Only Anna has a doctor, a health insurance and a municipality. The counts then separate the
    // two ways of belonging: 1 for these addresses, 2 for the guardians, who are shared with Ben.
    exec("UPDATE QJ_KIND SET KITA_ID = 1, ARZT_ID = 103, KRK_ID = 104, BV_KOMMUNE = 105 WHERE ID = 20");
    exec("UPDATE QJ_KIND SET KITA_ID = 1 WHERE ID = 21");

    struct Case {
        int address;
        int kita;
        const char *expected;  // ID|ART|KURZ|ANZAHL
    };
    // The procedure returns the address in each case, also when nothing connects it to the
    // facility; the answer lies in ANZAHL, with 0 for no connection. A caller has to look at the
    // number and not at whether a row came back.
    const Case cases[] = {
        {100, 1, "100|1|Beispiel, Mutter|2"},  // first guardian of two children of the facility
        {101, 1, "101|2|Beispiel, Vater|2"},
        {102, 1, "102|W|Oma Erna|2"},           // children of the facility in its household
        {100, 2, "100|1|Beispiel, Mutter|0"},
        {103, 1, "103|A|Dr. Arzt|1"},
        {104, 1, "104|K|Krankenkasse|1"},
        {105, 1, "105|G|Gemeinde|1"},
        {105, 2, "105|G|Gemeinde|0"},
        {106, 1, "106|M|Erzieherin Berta|1"},
        {107, 1, "107|M|Erzieher Anton|0"},     // staff of another facility
        {108, 1, "108|D|Grundschule|1"},
        {109, 1, "109|F|Lehrerin Frau Lämpel|1"},  // teacher of a class of the facility's school
        {109, 2, "109|F|Lehrerin Frau Lämpel|0"},
        {110, 1, "110|S|Sonstige|0"},           // a kind outside the list
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        // The procedure takes the facility first and the address second, the reverse of the order
        // in the case table.
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QJ_IS_KITA_ADRESSE(%1, %2)").arg(c.kita).arg(c.address)),
                  QStringList{QString::fromUtf8(c.expected)});
    }

    // one kind, by short name; a kind outside the list: all of that kind, whatever the facility
    EXPECT_EQ(rows("SELECT ID FROM QJ_VIEW_ADRESSEN(1, 'M')"), QStringList{"106"});
    EXPECT_EQ(rows("SELECT ID FROM QJ_VIEW_ADRESSEN(2, 'M')"), QStringList{"107"});
    // Address 110 counted 0 for facility 1 above and is still listed for facility 2, because its
    // kind is not tied to facilities.
    EXPECT_EQ(rows("SELECT * FROM QJ_VIEW_ADRESSEN(2, 'S')"), QStringList{"110|S|Sonstige"});
    // Facility 2 has no children, so no first guardian belongs to it although address 100 exists.
    EXPECT_TRUE(rows("SELECT ID FROM QJ_VIEW_ADRESSEN(2, '1')").isEmpty());
    // The order follows the short names, from "Beispiel, Mutter" to "Oma Erna", and not the ids.
    // Left out are 107 from the other facility, 110 with its untied kind and 201, a municipality
    // in which no child was entered.
    EXPECT_EQ(rows("SELECT ID FROM QJ_VIEW_ADRESSEN_KITA(1)"),
              (QStringList{"100", "101", "103", "106", "105", "108", "104", "109", "102"}));
}

// --- staff ------------------------------------------------------------------------------------

TEST_F(HouseholdLists, StaffOfTheDayAndOfAFacility)
{
    kita(1, QStringLiteral("Sonnenhof"));
    kita(2, QStringLiteral("Regenbogen"));
    group(600, 1);
    // These entries give the texts for three different columns of the staff lists: 300 for the
    // kind of staff, 301 for the working status and 302 for the staffing plan. Their short names
    // differ, so a mix-up would show.
    exec("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (300, 12, 'EK', 'Erzieherin')");
    exec("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (301, 34, 'N', 'normal')");
    exec("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (302, 4, 'S1', 'Stelle 1')");
    address(106, QStringLiteral("M"), QStringLiteral("Berta"));
    address(107, QStringLiteral("M"), QStringLiteral("Anton"));
    address(108, QStringLiteral("M"), QStringLiteral("Cäsar"));
    // Anton, in the same facility, gets no activity flag in the update after this one. He is
    // expected in the list of a whole facility and absent from the list of active staff.
    exec("UPDATE QJ_ADR SET KITA_ID = 1, MITKRAFTART = 300, GEB = '1980-02-29', PERSONALNUMMER = 'P1' WHERE ID = 106");
    exec("UPDATE QJ_ADR SET KITA_ID = 1, TEL1 = '0221 123' WHERE ID = 107");
    // Active without any employment row: the active list has to show him with NULL in the
    // employment columns instead of dropping him.
    exec("UPDATE QJ_ADR SET KITA_ID = 2, MITAKTIV = 'J' WHERE ID = 108");
    // Berta's employment (working status "normal" makes her active) ends with February
    exec("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, BISDAT, ARBEITSSTATUS, STELLENPLAN) "
         "VALUES (400, 1, 106, '2023-01-01', '2023-02-28', 301, 302)");
    // Written after the employment row, so the flag is J whatever the insert left in it. The
    // expected rows for 1 March depend on it staying J although the employment is over by then.
    exec("UPDATE QJ_ADR SET MITAKTIV = 'J' WHERE ID = 106");
    // The group period has no end, so Berta keeps group 600 on 1 March when her employment no
    // longer appears.
    exec("INSERT INTO QJ_MITGRUPPE (ID, MIT_ID, GRUPPE_ID, VON) VALUES (500, 106, 600, '2023-01-01')");

    // active staff by short name
    const QString active = QStringLiteral(
        "SELECT MIT_KURZ, MIT_GEB, PERSONALNUMMER, MIT_ID, TRAEGER_ID, KITA_KOMMUNE_ID, KITA_ID, GRUPPE_ID, "
        "MITHIS_ID, MITHIS_KITA_ID, MITKRAFTART, MITKRAFTARTK, MITKRAFTARTL FROM QJ_VIEW_MITARBEITER('%1')");
    // 28 February is the last day of the employment and still counts, hence 400 in the employment
    // column. Carrier 200 and municipality 201 come from the facility the person belongs to.
    EXPECT_EQ(rows(active.arg("2023-02-28")),
              (QStringList{"Berta|1980-02-29|P1|106|200|201|1|600|400|1|300|EK|Erzieherin",
                           "Cäsar|-|-|108|200|201|2|-|-|-|-|-|-"}));
    // One day later the employment columns are NULL, but Berta stays in the list: membership
    // follows the activity flag and not the employment.
    EXPECT_EQ(rows(active.arg("2023-03-01")),
              (QStringList{"Berta|1980-02-29|P1|106|200|201|1|600|-|-|300|EK|Erzieherin",
                           "Cäsar|-|-|108|200|201|2|-|-|-|-|-|-"}));

    // all staff of a facility, active or not; no employment: plan and status 0 and empty
    const QString all = QStringLiteral(
        "SELECT ID, KURZ, MITAKTIV, TEL1, KITA_ID, GRUPPE_ID, MITHIS_ID, MITHIS_STELLENPLAN, MITHIS_STELLENPLAN_KURZ, "
        "MITHIS_STELLENPLAN_BEZ, MITHIS_ARBEITSSTATUS, MITHIS_ARBEITSSTATUS_KURZ, MITHIS_ARBEITSSTATUS_BEZ, "
        "MITKRAFTART_KURZ FROM QJ_VIEW_MITARBEITER_ALL('%1', %2)");
    // Anton has no employment, which this list shows as NULL for its id, as 0 for plan and status,
    // and as empty texts beside them. His missing kind of staff is NULL, a "-", because that
    // column does not belong to the employment.
    EXPECT_EQ(rows(all.arg("2023-02-01").arg(1)),
              (QStringList{"107|Anton|-|0221 123|1|-|-|0|||0|||-",
                           "106|Berta|J|-|1|600|400|302|S1|Stelle 1|301|N|normal|EK"}));
    // After the end of her employment Berta gets the same 0 and empty texts as Anton, while group
    // and kind of staff remain.
    EXPECT_EQ(rows(all.arg("2023-03-01").arg(1)),
              (QStringList{"107|Anton|-|0221 123|1|-|-|0|||0|||-", "106|Berta|J|-|1|600|-|0|||0|||EK"}));
    // NULL lifts the limit to one facility. The three names come in alphabetical order, so Anton
    // with the id 107 stands before Berta with 106.
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM QJ_VIEW_MITARBEITER_ALL('2023-02-01', NULL)")),
              (QStringList{"107", "106", "108"}));
    // Facility 3 does not exist, and the list is simply empty.
    EXPECT_TRUE(rows(all.arg("2023-02-01").arg(3)).isEmpty());
}

// --- children of a month or period --------------------------------------------------------------

class ChildrenOfPeriod : public HouseholdLists {
protected:
    // Anna from 1 Feb in facility 1; Ben in facility 1 until 31 Jan (deregistered 1 Feb), with
    // meal money in February; Carl in facility 2 from 31 Jan; Dora in facility 1 from 1 Jan,
    // in group 600 until 31 Jan and in group 601 from 1 Feb.
    void SetUp() override
    {
        HouseholdLists::SetUp();
        if (HasFatalFailure())
            return;
        kita(1, QStringLiteral("Sonnenhof"));
        kita(2, QStringLiteral("Regenbogen"));
        feeKind(70, QStringLiteral("K45"), QStringLiteral("K"));
        group(600, 1);
        group(601, 1);
        household(10, QStringLiteral("Beispiel"), 100, 101);
        child(20, 10, QStringLiteral("Anna"));
        child(21, 10, QStringLiteral("Ben"));
        child(22, 10, QStringLiteral("Carl"));
        child(23, 10, QStringLiteral("Dora"));
        contract(30, 20, QStringLiteral("B"), QStringLiteral("2023-02-01"));
        // Only Anna's contract names a payer. The other children show guardian 100 in the frame
        // lists, the first guardian of the shared household.
        exec("UPDATE QJ_KINDHIS SET STANDARDZAHLER = 101 WHERE ID = 30");
        contract(31, 21, QStringLiteral("B"), QStringLiteral("2022-09-01"));
        // Without facility and fee kind. The row dated 1 February ends contract 31 on 31 January,
        // so Ben counts for January and no longer for February.
        contract(32, 21, QStringLiteral("Z"), QStringLiteral("2023-02-01"), QStringLiteral("NULL"), QStringLiteral("NULL"));
        // The earliest contract day that a list for January may still include. Together with Ben's
        // last day it tests both edges of the month.
        contract(33, 22, QStringLiteral("B"), QStringLiteral("2023-01-31"), QStringLiteral("2"));
        contract(34, 23, QStringLiteral("B"), QStringLiteral("2023-01-01"));
        // The two group periods adjoin without a gap or an overlap, so there is one group for Dora
        // on any day from 1 January on.
        childGroup(40, 23, 600, QStringLiteral("2023-01-01"), QStringLiteral("'2023-01-31'"));
        childGroup(41, 23, 601, QStringLiteral("2023-02-01"));
        address(106, QStringLiteral("M"), QStringLiteral("Erzieherin"));
        // Set after the contracts because Ben's deregistration names no facility, while the meal
        // money list has to find him in facility 1. Carl is left out and keeps what his contract
        // gave him. No class 7 is created; the lists merely return the id.
        exec("UPDATE QJ_KIND SET KITA_ID = 1, KLASSE_ID = 7, ERZIEHERIN = 106 WHERE ID IN (20, 21, 23)");
        // Dated on the first day after Ben's contract. With no contract in February, this entry is
        // the reason he can appear in a list for that month.
        exec("INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, ANZAHL, EBETRAG) VALUES (1, 1, 21, '2023-02-01', 10, 3)");
    }
};

TEST_F(ChildrenOfPeriod, ChildrenOfAMonth)
{
    struct Case {
        const char *month;
        int kita;
        int group;
        QStringList expected;  // ids
    };
    // Any day stands for its whole month: 15 January already includes Carl, who starts on the
    // 31st, and 1 and 28 February treat Ben alike. The limits for facility and group apply
    // together, so facility 2 with group 601 of facility 1 is empty, and 0 sets no limit. Group
    // 600 finds Dora in January and nobody in February, since her period there ended on 31
    // January.
    const Case cases[] = {
        {"2023-01-15", 0, 0, {"21", "22", "23"}},  // Carl starts on the last day of January
        {"2023-01-31", 1, 0, {"21", "23"}},
        {"2023-02-28", 0, 0, {"20", "22", "23"}},  // Ben's contract ended on 31 January
        {"2023-02-01", 1, 0, {"20", "23"}},
        {"2022-12-31", 0, 0, {"21"}},
        {"2023-01-01", 0, 600, {"23"}},
        {"2023-02-01", 0, 600, {}},
        {"2023-02-28", 1, 601, {"23"}},
        {"2023-02-28", 2, 601, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.month)).arg(c.kita).arg(c.group).toStdString());
        EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM QJ_VIEW_KINDER_MONAT('%1', %2, %3)")
                           .arg(QLatin1String(c.month))
                           .arg(c.kita)
                           .arg(c.group)),
                  c.expected);
    }
    // NULL for the group works like 0. Reading all columns also fixes their positions, with the
    // missing file number as "-" and the helper's default birth date.
    EXPECT_EQ(rows("SELECT * FROM QJ_VIEW_KINDER_MONAT('2023-01-10', 2, NULL)"),
              QStringList{"22|Carl|2019-05-01|-|X|10|100|101"});

    // the frame adds contract, payer, group period and class
    EXPECT_EQ(rows("SELECT ID, KINDHIS_ID, STANDARDZAHLER, KINDGRUPPE_ID, GRUPPE_ID, KLASSE_ID, KINDGRUPPE_BEZ, "
                   "ERZIEHERIN, BETREUUNG, BEITRAGSART FROM QJ_VIEW_KINDERFRAME('2023-01-31', 1, 0)"),
              (QStringList{"21|31|100|-|-|7|-|106|K|K45", "23|34|100|40|600|7|Zeitraum 40|106|K|K45"}));
    // In February Dora has moved to period 41 and group 601 while her contract 34 is the same.
    // Anna shows her own payer 101 and, having no group period, NULL for both group columns but
    // still a row.
    EXPECT_EQ(rows("SELECT ID, KINDHIS_ID, STANDARDZAHLER, KINDGRUPPE_ID, GRUPPE_ID FROM QJ_VIEW_KINDERFRAME('2023-02-01', 1, 0)"),
              (QStringList{"20|30|101|-|-", "23|34|100|41|601"}));
}

TEST_F(ChildrenOfPeriod, ChildrenOfAPeriod)
{
    struct Case {
        const char *from;
        const char *to;
        int kita;
        int group;
        QStringList expected;  // ids
    };
    // A child belongs to the period when a contract overlaps it by at least one day. The third
    // case is a single day, 31 January, which is Ben's last. In the fourth, one shared day is
    // enough for group 600. The last period ends on 31 August 2022, the day before Ben's contract,
    // the earliest one, begins.
    const Case cases[] = {
        {"2023-01-01", "2023-01-31", 0, 0, {"21", "22", "23"}},
        {"2023-02-01", "2023-02-28", 0, 0, {"20", "22", "23"}},
        {"2023-01-31", "2023-01-31", 1, 0, {"21", "23"}},
        {"2023-01-31", "2023-02-01", 0, 600, {"23"}},
        {"2023-02-01", "2023-02-28", 0, 600, {}},
        {"2022-01-01", "2022-08-31", 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(c.from), QLatin1String(c.to)).arg(c.kita).arg(c.group).toStdString());
        EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM QJ_VIEW_KINDER_ZEITRAUM('%1', '%2', %3, %4)")
                           .arg(QLatin1String(c.from), QLatin1String(c.to))
                           .arg(c.kita)
                           .arg(c.group)),
                  c.expected);
    }
    // Both columns would otherwise leave nothing to compare. The address of the child is set to
    // the second guardian, 101, so it cannot be confused with the first guardian two columns
    // before it.
    exec("UPDATE QJ_KIND SET GESCHL = 'W', ADRESSEVON = 101 WHERE ID = 22");
    EXPECT_EQ(rows("SELECT * FROM QJ_VIEW_KINDER_ZEITRAUM('2023-01-01', '2023-01-31', 2, 0)"),
              QStringList{"22|Carl|2019-05-01|W|-|X|10|100|101|101"});

    // meal money entered in the period brings the deregistered child of the facility back
    EXPECT_EQ(rows("SELECT ID, KURZ FROM QJ_VIEW_KINDER_EG_ZEITRAUM('2023-02-01', '2023-02-28', 1, 0)"),
              (QStringList{"20|Anna", "21|Ben", "23|Dora"}));
    // The meal money entry dates from February, so in March Ben is gone again and the children
    // with a running contract remain.
    EXPECT_EQ(rows("SELECT ID FROM QJ_VIEW_KINDER_EG_ZEITRAUM('2023-03-01', '2023-03-31', 1, 0)"), (QStringList{"20", "23"}));
    // Ben's entry does not count for facility 2, as his facility is 1; Carl is there by his
    // contract.
    EXPECT_EQ(rows("SELECT ID FROM QJ_VIEW_KINDER_EG_ZEITRAUM('2023-02-01', '2023-02-28', 2, 0)"), QStringList{"22"});

    // the frame for a period: the group period open since the start or reaching its end
    EXPECT_EQ(rows("SELECT ID, KINDHIS_ID, STANDARDZAHLER, KINDGRUPPE_ID, GRUPPE_ID, KLASSE_ID, BETREUUNG, BEITRAGSART "
                   "FROM QJ_VIEW_KINDERFRAME_2('2023-01-15', '2023-02-15', 1, 0)"),
              (QStringList{"20|30|101|-|-|7|K|K45", "21|31|100|-|-|7|K|K45", "23|34|100|41|601|7|K|K45"}));
    // The same child shows period 40 when asked for January with group 600, and period 41 for the
    // span from 15 January to 15 February, which touches both periods. The longer span still gives
    // one row for Dora.
    EXPECT_EQ(rows("SELECT ID, KINDGRUPPE_ID FROM QJ_VIEW_KINDERFRAME_2('2023-01-01', '2023-01-31', 1, 600)"),
              QStringList{"23|40"});
}

// --- registrations and archivable children -----------------------------------------------------

class Registrations : public HouseholdLists {
protected:
    void SetUp() override
    {
        // As in the other fixtures, the base has to succeed before rows are written.
        HouseholdLists::SetUp();
        if (HasFatalFailure())
            return;
        kita(1, QStringLiteral("Sonnenhof"), 50);
        kita(2, QStringLiteral("Regenbogen"));
        exec("INSERT INTO QJ_BEIORT (ID, ORT_ID, VON) VALUES (60, 50, '2023-01-01')");
        // Two fee kinds with different care kinds, so a result shows where its fee kind came from:
        // 70 with K or 71 with U.
        feeKind(70, QStringLiteral("K45"), QStringLiteral("K"));
        feeKind(71, QStringLiteral("U30"), QStringLiteral("U"));
        group(600, 1);
        household(10, QStringLiteral("Beispiel"), 100, 101);
        // A file number at the household, which a child without its own number falls back to.
        exec("UPDATE QJ_ELTERN SET BVAKTENZ = 'E-10' WHERE ID = 10");
        // The address is marked as a hot spot, while the first child below gets N on its own row.
        // Which of the two a list returns shows the source it used.
        exec("UPDATE QJ_ADR SET BRENNP = 'J' WHERE ID = 100");
    }
};

TEST_F(Registrations, RegistrationsOfTheDay)
{
    // The child's municipality is 202, apart from the facility's 201, and it leads on to the
    // county 203. The two municipality columns of the list therefore hold different values.
    address(202, QStringLiteral("G"), QStringLiteral("Gemeinde"));
    address(203, QStringLiteral("C"), QStringLiteral("Landkreis"));
    exec("UPDATE QJ_ADR SET LANDKREIS_ID = 203 WHERE ID = 202");
    // Emil: only wishes; Frida: a contract from September; Gustav: active; Hugo: a sibling;
    // Ida: deregistered
    child(20, 10, QStringLiteral("Emil"));
    // The history says 8 and the child's own row will say 5, so the value returned tells which one
    // was read.
    exec("INSERT INTO QJ_KINDBEHIN (ID, KIND_ID, BEHINDERUNG_ID, VON) VALUES (710, 20, 8, '2023-01-01')");
    exec("INSERT INTO QJ_KINDBRENNP (ID, KIND_ID, VON, BRENNPUNKT) VALUES (720, 20, '2023-01-01', 1)");
    // Emil has no contract, so facility 1, fee kind 70 and the admission date can only come from
    // these wishes.
    exec("UPDATE QJ_KIND SET ANMELDKITA = 1, ANMELDBEITRAGSART = 70, BV_KOMMUNE = 202, BEHINDERUNG = 5, "
         "BRENNPUNKT = 'N', STATUS = '0', DATGEWAUFNAHME = '2023-08-01' WHERE ID = 20");
    child(21, 10, QStringLiteral("Frida"));
    // The contract starts after the day asked for, 30 June, so Frida is still a registration then
    // and takes fee kind 71 from the contract to come.
    contract(30, 21, QStringLiteral("B"), QStringLiteral("2023-09-01"), QStringLiteral("1"), QStringLiteral("71"));
    exec("UPDATE QJ_KIND SET BVAKTENZ = 'K-21' WHERE ID = 21");
    // Already running on 30 June, so the group is shown although the contract has not started.
    childGroup(40, 21, 600, QStringLiteral("2023-06-01"));
    child(22, 10, QStringLiteral("Gustav"));
    contract(31, 22, QStringLiteral("B"), QStringLiteral("2023-01-01"));
    child(23, 10, QStringLiteral("Hugo"));
    exec("UPDATE QJ_KIND SET STATUS = 'G' WHERE ID = 23");
    child(24, 10, QStringLiteral("Ida"));
    contract(32, 24, QStringLiteral("B"), QStringLiteral("2022-01-01"));
    contract(33, 24, QStringLiteral("Z"), QStringLiteral("2022-08-01"), QStringLiteral("NULL"), QStringLiteral("NULL"));

    // The birth date, sex and second guardian are left out of the selection; the interface test
    // covers their names and positions.
    const QString sql = QStringLiteral(
        "SELECT KIND_KURZ, BVAKTENZ, ELT_ID, EB1_ID, KIND_ID, TRAEGER_ID, KIND_KOMMUNE_ID, KIND_LANDKREIS_ID, "
        "KITA_KOMMUNE_ID, KITA_ID, GRUPPE_ID, KINDHIS_ID, BEITRAG_ID, DATGEWAUFNAHME, ORT_ID, BEIORT_ID, "
        "BEHINDERUNG_ID, BETREUUNG, ADRESSEVON, BRENNPUNKT, KINDBRENNP_ID FROM QJ_VIEW_ANMELDUNGEN('2023-06-30')");
    // Emil takes file number E-10 from the household, and his contract id is 0, not NULL, because
    // there is no contract. Frida shows her own K-21 and contract 30. For both, the address
    // defaults to the first guardian 100, and the fee place 60 is reached through the facility.
    EXPECT_EQ(rows(sql), (QStringList{"Emil|E-10|10|100|20|200|202|203|201|1|-|0|70|2023-08-01|50|60|5|K|100|N|-",
                                      "Frida|K-21|10|100|21|200|-|-|201|1|600|30|71|-|50|60|-|U|100|N|-"}));
    // on the day of Frida's first contract she is active
    EXPECT_EQ(rows("SELECT KIND_KURZ FROM QJ_VIEW_ANMELDUNGEN('2023-09-01')"), QStringList{"Emil"});

    // hot spot by BRENNPUNKTMODUS, handicap from the history with BEHINDAUSHIS
    struct Case {
        const char *name;      // a parameter in QJ_PAR, or none
        const char *value;
        const char *expected;  // BEHINDERUNG_ID|BRENNPUNKT|KINDBRENNP_ID
    };
    // The three sources give different answers for Emil: his own row says N, the address J, and
    // the period J together with its id 720. An unknown mode such as "x" behaves like a missing
    // parameter. The last case leaves the hot-spot mode unset, so only the handicap changes, from
    // 5 to 8.
    const Case cases[] = {
        {nullptr, nullptr, "5|N|-"},              // the child's own flag and handicap
        {"BRENNPUNKTMODUS", "0", "5|J|-"},         // the address the child lives at
        {"BRENNPUNKTMODUS", "2", "5|J|720"},       // the hot-spot period of the day
        {"BRENNPUNKTMODUS", "x", "5|N|-"},
        {"BEHINDAUSHIS", "Ja", "8|N|-"},
    };
    for (const Case &c : cases) {
        // The first case has a null value, and a null pointer is not passed on as text; "-" takes
        // its place in the message.
        SCOPED_TRACE(c.value ? c.value : "-");
        // Removes the parameter of the previous pass. Without it the fixed id 1000 would be
        // inserted again, and an earlier mode could still affect the handicap case.
        exec("DELETE FROM QJ_PAR WHERE NAME IN ('BRENNPUNKTMODUS', 'BEHINDAUSHIS')");
        if (c.name)
            exec(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (1000, '%1', '%2')")
                     .arg(QLatin1String(c.name), QLatin1String(c.value)));
        EXPECT_EQ(rows("SELECT BEHINDERUNG_ID, BRENNPUNKT, KINDBRENNP_ID FROM QJ_VIEW_ANMELDUNGEN('2023-06-30') "
                       "WHERE KIND_ID = 20"),
                  QStringList{QLatin1String(c.expected)});
    }
}

TEST_F(Registrations, NewChildrenOfAPeriod)
{
    // The text for Frida's criterion, which the list returns by its short name "Geschwister".
    exec("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (310, 20, 'Geschwister', 'Geschwisterkind')");
    child(20, 10, QStringLiteral("Frida"));
    contract(30, 20, QStringLiteral("B"), QStringLiteral("2023-09-01"), QStringLiteral("1"), QStringLiteral("71"));
    child(21, 10, QStringLiteral("Hanna"));
    child(22, 10, QStringLiteral("Ida"));
    contract(31, 22, QStringLiteral("B"), QStringLiteral("2023-07-01"));
    // A change of an existing contract, not a new admission. Ida has to appear for July and must
    // not appear again for August.
    contract(32, 22, QStringLiteral("U"), QStringLiteral("2023-08-15"), QStringLiteral("1"), QStringLiteral("71"));
    child(23, 10, QStringLiteral("Jonas"));
    child(24, 10, QStringLiteral("Kuno"));
    // Hanna, Jonas and Kuno have no contract that could give them a facility, and the case for
    // facility 1 and facility 2 needs one to filter by.
    exec("UPDATE QJ_KIND SET KITA_ID = 1 WHERE ID BETWEEN 20 AND 24");
    exec("UPDATE QJ_KIND SET KRITERIUM = 310 WHERE ID = 20");
    exec("UPDATE QJ_KIND SET DATGEWAUFNAHME = '2023-08-31', ANMELDBEITRAGSART = 70 WHERE ID = 21");
    exec("UPDATE QJ_KIND SET DATGEWAUFNAHME = '2023-08-01' WHERE ID = 23");
    // The wished date lies in August like those of Hanna and Jonas, but the sibling status keeps
    // Kuno out of the list.
    exec("UPDATE QJ_KIND SET DATGEWAUFNAHME = '2023-08-10', STATUS = 'G' WHERE ID = 24");

    struct Case {
        const char *from;
        const char *to;
        const char *kita;
        QStringList expected;  // ID|KURZ|XDATUM|XBEITRAG_ID|XBETREUUNG|XBEITRAGSART|KINDHIS_ID|KINDHIS_DATUM|ANMELD_BEITRAGSART|KRITERIUM_KURZ
    };
    // XDATUM is the contract's start where there is one, 1 September for Frida, and otherwise the
    // wished date. The fee kind follows the same way: 71 from Frida's contract, 70 from Hanna's
    // wish. Jonas has neither, so his fee id is NULL and the two X texts are empty, while his
    // ANMELD text is NULL. Children without a contract show NULL as contract id here, where the
    // registration list gives 0.
    const Case cases[] = {
        // wished admission on the last day of the month; without any fee kind the texts are empty
        {"2023-08-01", "2023-08-31", "0", {"21|Hanna|2023-08-31|70|K|K45|-|-|K45|-", "23|Jonas|2023-08-01|-|||-|-|-|-"}},
        {"2023-09-01", "2023-09-30", "NULL", {"20|Frida|2023-09-01|71|U|U30|30|2023-09-01|-|Geschwister"}},
        {"2023-07-01", "2023-07-31", "1", {"22|Ida|2023-07-01|70|K|K45|31|2023-07-01|-|-"}},
        {"2023-08-01", "2023-08-31", "2", {}},
        {"2023-10-01", "2023-10-31", "0", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(rows(QStringLiteral("SELECT ID, KURZ, XDATUM, XBEITRAG_ID, XBETREUUNG, XBEITRAGSART, KINDHIS_ID, "
                                      "KINDHIS_DATUM, ANMELD_BEITRAGSART, KRITERIUM_KURZ "
                                      "FROM QJ_VIEW_ANMELD_ZEITRAUM('%1', '%2', %3)")
                           .arg(QLatin1String(c.from), QLatin1String(c.to), QLatin1String(c.kita))),
                  c.expected);
    }
}

TEST_F(Registrations, ArchivableChildren)
{
    // Kurt: deregistered on 1 Aug 2022; Lena: still active; Mia: already archived
    household(11, QStringLiteral("Zweite"), 110, 111);
    // The children live in separate households, so the household and guardian columns of a result
    // also show which child it belongs to.
    household(12, QStringLiteral("Dritte"), 120, 121);
    child(20, 10, QStringLiteral("Kurt"));
    contract(30, 20, QStringLiteral("B"), QStringLiteral("2022-01-01"));
    contract(31, 20, QStringLiteral("Z"), QStringLiteral("2022-08-01"), QStringLiteral("NULL"), QStringLiteral("NULL"));
    child(21, 11, QStringLiteral("Lena"));
    contract(32, 21, QStringLiteral("B"), QStringLiteral("2022-01-01"));
    child(22, 12, QStringLiteral("Mia"));
    contract(33, 22, QStringLiteral("B"), QStringLiteral("2022-01-01"));
    contract(34, 22, QStringLiteral("Z"), QStringLiteral("2022-08-01"), QStringLiteral("NULL"), QStringLiteral("NULL"));
    // Written after the deregistrations, which name no facility, so that the filter by facility
    // has something to match.
    exec("UPDATE QJ_KIND SET KITA_ID = 1 WHERE ID IN (20, 21, 22)");
    exec("UPDATE QJ_KIND SET BVAKTENZ = 'K-20' WHERE ID = 20");
    // Mia has the same contract dates as Kurt and differs by this mark, which is what keeps her
    // out of the result.
    exec("UPDATE QJ_KIND SET ARCHIVIERT = 1 WHERE ID = 22");

    const QString sql = QStringLiteral(
        "SELECT KIND_KURZ, KIND_STATUS, BVAKTENZ, ELT_ID, EB1_ID, EB2_ID, KIND_ID, KITA_ID, KINDHIS_ID, "
        "LETZTEKINDHIS_BIS, BEITRAG_ID, BETREUUNG FROM QJ_VIEW_ARCHIVIERBARE_KINDER('%1', %2)");
    // The row describes the contract that ended, 30 with fee kind 70, and not the deregistration
    // 31. Its last day is 31 July, the day before the deregistration.
    EXPECT_EQ(rows(sql.arg("2023-01-01", "1")), QStringList{"Kurt|9|K-20|10|100|101|20|1|30|2022-07-31|70|K"});
    EXPECT_EQ(rows(sql.arg("2023-01-01", "NULL")), QStringList{"Kurt|9|K-20|10|100|101|20|1|30|2022-07-31|70|K"});
    // On 15 July 2022 Kurt's contract is still running, so he cannot be archived yet although his
    // deregistration is already stored.
    EXPECT_TRUE(rows(sql.arg("2022-07-15", "0")).isEmpty());
    // Facility 2 has no child, and the limit applies to the facility on the child's row.
    EXPECT_TRUE(rows(sql.arg("2023-01-01", "2")).isEmpty());
}

// --- care times by contract --------------------------------------------------------------------

TEST_F(HouseholdLists, CareTimesOfTheDayByContract)
{
    kita(1, QStringLiteral("Sonnenhof"));
    kita(2, QStringLiteral("Regenbogen"));
    feeKind(70, QStringLiteral("K45"), QStringLiteral("K"));
    group(600, 1);
    household(10, QStringLiteral("Beispiel"), 100, 101);
    // Anna: whole-week times only; Ben: rows for Monday and Wednesday, in group 600; Carl: in
    // facility 2 until 28 Feb; Dora: no end time
    child(20, 10, QStringLiteral("Anna"));
    contract(30, 20, QStringLiteral("B"), QStringLiteral("2023-01-01"));
    // The contract stores times as four digits without a colon; the list returns 0730 as the time
    // 07:30. These times count for the working week as a whole.
    exec("UPDATE QJ_KINDHIS SET ZEITVON = '0730', ZEITBIS = '1600' WHERE ID = 30");
    child(21, 10, QStringLiteral("Ben"));
    contract(31, 21, QStringLiteral("B"), QStringLiteral("2023-01-01"));
    // Inserted before the earlier slot of the same Monday, so that the expected order, 07:00
    // before 08:00, comes from the start time and not from the id.
    exec("INSERT INTO QJ_KINDHISA (ID, KINDHIS_ID, WOCHENTAG, VON, BIS, BEZ) VALUES (1, 31, 1, '08:00', '12:00', 'Vormittag')");
    exec("INSERT INTO QJ_KINDHISA (ID, KINDHIS_ID, WOCHENTAG, VON, BIS, BEZ) VALUES (2, 31, 1, '07:00', '07:30', 'Frühdienst')");
    // Weekdays count from Monday as 1, so 3 is Wednesday. Ben has no times on the contract itself,
    // and therefore nothing on a Tuesday.
    exec("INSERT INTO QJ_KINDHISA (ID, KINDHIS_ID, WOCHENTAG, VON, BIS, BEZ) VALUES (3, 31, 3, '08:00', '16:00', 'Mittwoch')");
    childGroup(40, 21, 600, QStringLiteral("2023-01-01"));
    child(22, 10, QStringLiteral("Carl"));
    contract(32, 22, QStringLiteral("B"), QStringLiteral("2023-02-01"), QStringLiteral("2"));
    // Ends contract 32 on 28 February. That day must still show Carl's times, and 1 March must
    // not.
    contract(33, 22, QStringLiteral("Z"), QStringLiteral("2023-03-01"), QStringLiteral("2"), QStringLiteral("NULL"));
    exec("UPDATE QJ_KINDHIS SET ZEITVON = '0800', ZEITBIS = '1200' WHERE ID = 32");
    child(23, 10, QStringLiteral("Dora"));
    contract(34, 23, QStringLiteral("B"), QStringLiteral("2023-01-01"));
    // With a start but no end Dora has no complete whole-week time. She appears in none of the
    // cases below.
    exec("UPDATE QJ_KINDHIS SET ZEITVON = '0800' WHERE ID = 34");

    struct Case {
        const char *day;
        const char *kita;
        const char *group;
        QStringList expected;  // KITA_ID|GRUPPE_ID|KIND_ID|KIND_KURZ|KINDHIS_ID|KINDHISA_ID|WOCHENTAG|VON|BIS|BEZ
    };
    // 6 March 2023 is a Monday: Anna's whole-week time appears with the weekday of the day asked
    // for and without a row id, and Ben's two slots follow. On Tuesday only Anna remains, on
    // Wednesday Ben's row 3 joins her. NULL works like 0 for facility and group, and group 600
    // leaves out Anna, who has no group.
    const Case cases[] = {
        {"2023-03-06", "0", "0",  // a Monday: rows by start time
         {"1|-|20|Anna|30|-|1|07:30|16:00|gesamte Woche", "1|600|21|Ben|31|2|1|07:00|07:30|Frühdienst",
          "1|600|21|Ben|31|1|1|08:00|12:00|Vormittag"}},
        {"2023-03-07", "NULL", "NULL", {"1|-|20|Anna|30|-|2|07:30|16:00|gesamte Woche"}},
        {"2023-03-08", "1", "0", {"1|-|20|Anna|30|-|3|07:30|16:00|gesamte Woche", "1|600|21|Ben|31|3|3|08:00|16:00|Mittwoch"}},
        {"2023-03-11", "0", "0", {}},  // Saturday: no whole-week row
        {"2023-03-06", "0", "600", {"1|600|21|Ben|31|2|1|07:00|07:30|Frühdienst", "1|600|21|Ben|31|1|1|08:00|12:00|Vormittag"}},
        {"2023-02-28", "2", "0", {"2|-|22|Carl|32|-|2|08:00|12:00|gesamte Woche"}},  // the contract's last day
        {"2023-03-01", "2", "0", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM QJ_VIEW_KINDHISA_STICHTAG('%1', %2, %3)")
                           .arg(QLatin1String(c.day), QLatin1String(c.kita), QLatin1String(c.group))),
                  c.expected);
    }

    // every day of a period, Friday to Monday
    EXPECT_EQ(rows("SELECT DATUM, KIND_ID, KINDHISA_ID, KINDHISA_WOCHENTAG, KINDHISA_BEZ "
                   "FROM QJ_VIEW_KINDHISA_ZEITRAUM('2023-03-10', '2023-03-13', 1, NULL)"),
              (QStringList{"2023-03-10|20|-|5|gesamte Woche", "2023-03-13|20|-|1|gesamte Woche",
                           "2023-03-13|21|2|1|Frühdienst", "2023-03-13|21|1|1|Vormittag"}));
    // Saturday and Sunday alone give nothing, because whole-week times skip the weekend and no
    // slot is stored for those weekdays.
    EXPECT_TRUE(rows("SELECT DATUM FROM QJ_VIEW_KINDHISA_ZEITRAUM('2023-03-11', '2023-03-12', 0, 0)").isEmpty());
}

// --- incoming data packages -----------------------------------------------------------------------

TEST_F(HouseholdLists, LatestIncomingPackagePerFacilityAndAddressee)
{
    // Asked before any insert, to show that an empty table gives an empty list.
    EXPECT_TRUE(rows("SELECT ID FROM QJ_VIEW_POSTEINGANG").isEmpty());
    kita(1, QStringLiteral("Sonnenhof"));
    kita(2, QStringLiteral("Regenbogen"));
    // Package 1 shares facility and addressee with package 3, so it has to give way to it. Package
    // 2 goes to a different addressee in the same facility and stays.
    exec("INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, POSTFUER, BEZ, STATUS) VALUES (1, 1, 'B', 'erste', 'A')");
    exec("INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, POSTFUER, BEZ) VALUES (2, 1, 'F', 'Fachberatung')");
    // The addressee is left out here and the row is still expected under B. It is thus the
    // successor of package 1.
    exec("INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, BEZ, STATUS, EINGANGAM) VALUES (3, 1, 'zweite', 'N', '2023-01-31 23:59:00')");
    exec("INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, POSTFUER, BEZ) VALUES (4, 2, 'B', 'andere Einrichtung')");
    // The rows come by facility and then by addressee, which puts package 3 before package 2.
    // Package 4 shows that the latest one is chosen per facility: it has the same addressee as
    // package 3 and does not replace it.
    EXPECT_EQ(rows("SELECT ID, KITA_ID, POSTFUER, BEZ, STATUS, EINGANGAM FROM QJ_VIEW_POSTEINGANG"),
              (QStringList{"3|1|B|zweite|N|2023-01-31 23:59", "2|1|F|Fachberatung|-|-", "4|2|B|andere Einrichtung|-|-"}));
}

// --- changed children and contracts -------------------------------------------------------------

class ChangedContracts : public HouseholdLists {
protected:
    // Anna deregistered on 1 Feb, Ben on 1 Jan, Carl deregistered without any contract; Dora
    // changes her fee kind on 10 Jan, Emil starts on 31 Jan; Fritz's guardian moved on 31 Jan
    // and his name changed that day; nothing happened to Gerd.
    void SetUp() override
    {
        HouseholdLists::SetUp();
        if (HasFatalFailure())
            return;
        kita(1, QStringLiteral("Sonnenhof"));
        feeKind(70, QStringLiteral("K45"), QStringLiteral("K"));
        feeKind(71, QStringLiteral("U30"), QStringLiteral("U"));
        group(600, 1);
        household(10, QStringLiteral("Beispiel"), 100, 101);
        household(11, QStringLiteral("Zweite"), 110, 111);
        household(12, QStringLiteral("Dritte"), 120, 121);
        // Short names for the status and the SQL word NULL, which the deregistrations below pass
        // as their fee kind. Unlike in the other fixtures, they name facility 1 here.
        const QString z = QStringLiteral("Z");
        const QString none = QStringLiteral("NULL");
        child(20, 10, QStringLiteral("Anna"));
        contract(30, 20, QStringLiteral("B"), QStringLiteral("2022-09-01"));
        // Dated on the first day after January, so the last contract day is 31 January. This is
        // the case in which the two settings of the switch disagree.
        contract(31, 20, z, QStringLiteral("2023-02-01"), QStringLiteral("1"), none);
        childGroup(40, 20, 600, QStringLiteral("2022-09-01"));
        child(21, 10, QStringLiteral("Ben"));
        contract(32, 21, QStringLiteral("B"), QStringLiteral("2022-09-01"));
        // The counterpart to Anna: the contract ended on 31 December, while the deregistration is
        // dated within January.
        contract(33, 21, z, QStringLiteral("2023-01-01"), QStringLiteral("1"), none);
        child(22, 10, QStringLiteral("Carl"));
        // There is no earlier contract to close or to report, so the list has no start date for
        // this row.
        contract(34, 22, z, QStringLiteral("2023-01-15"), QStringLiteral("1"), none);
        child(23, 10, QStringLiteral("Dora"));
        contract(35, 23, QStringLiteral("B"), QStringLiteral("2022-09-01"));
        contract(36, 23, QStringLiteral("U"), QStringLiteral("2023-01-10"), QStringLiteral("1"), QStringLiteral("71"));
        child(24, 10, QStringLiteral("Emil"));
        // A start on the last day of the period has to count as a change of January.
        contract(37, 24, QStringLiteral("B"), QStringLiteral("2023-01-31"));
        child(25, 11, QStringLiteral("Fritz"));
        contract(38, 25, QStringLiteral("B"), QStringLiteral("2022-01-01"));
        childGroup(41, 25, 600, QStringLiteral("2022-01-01"));
        exec("UPDATE QJ_KIND SET DATNAMVON = '2023-01-31' WHERE ID = 25");
        // The time of day matters: 17:45 on 31 January lies after the midnight at which that date
        // begins, and the change still has to belong to the period.
        exec("UPDATE QJ_ADR SET ADR_GEAENDERT = '2023-01-31 17:45:00' WHERE ID = 110");
        // The first moment of the period, which is included as well.
        exec("UPDATE QJ_ADR SET BANK_GEAENDERT = '2023-01-01 00:00:00' WHERE ID = 111");
        child(26, 12, QStringLiteral("Gerd"));
        contract(39, 26, QStringLiteral("B"), QStringLiteral("2022-01-01"));
        childGroup(42, 26, 600, QStringLiteral("2022-01-01"));
        // Both timestamps lie just outside January, one at the first moment of February and one in
        // the last minute of December. Gerd must therefore show no change.
        exec("UPDATE QJ_ADR SET BANK_GEAENDERT = '2023-02-01 00:00:00', ADR_GEAENDERT = '2022-12-31 23:59:00' "
             "WHERE ID = 120");
    }

    QStringList changed(const QString &switchValue, const QString &columns, const QString &where = QString())
    {
        // Period and facility are fixed, with 0 for no limit. The switch is pasted as text so that
        // a caller can pass NULL, and an omitted condition leaves nothing after the call.
        return rows(QStringLiteral("SELECT %1 FROM QJ_VIEW_GEAENDERTEKOKH('2023-01-01', '2023-01-31', 0, %2) %3")
                        .arg(columns, switchValue, where));
    }
};

// With the switch 0 a deregistration on the first of the next month belongs to the month;
// with 1 the deregistrations dated in the month itself.
TEST_F(ChangedContracts, ChangesOfJanuary)
{
    const QString columns = QStringLiteral(
        "KIND_KURZ, KINDHIS_ID, VERTRAG_STATUS, VERTRAG_GEAENDERT, DATUM, ADRESSE_GEAENDERT, BANK_GEAENDERT, "
        "ANZ_AUFNAHME, ANZ_UMMELDUNG, ANZ_ABMELDUNG, GRUPPE_ID");
    // VERTRAG_GEAENDERT, not the counters, tells whether something happened in January: contract
    // 30 counts as an admission by its status but is marked 0. Dora has two rows, as 35 ran until
    // 9 January and 36 started on the 10th. Ben is missing, because his contract ended in December
    // and his deregistration on 1 January belongs to that month. Fritz gets 2 for the address,
    // where two changes came together.
    const QStringList monthBefore = {
        "Anna|30|B|0|2022-09-01|0|0|1|0|0|-",
        "Anna|31|Z|1|2022-09-01|0|0|0|0|1|600",  // shows the contract it ends
        "Carl|34|Z|1|-|0|0|1|0|1|-",             // no contract before: admission and deregistration
        "Dora|35|B|0|2022-09-01|0|0|1|0|0|-",
        "Dora|36|U|1|2023-01-10|0|0|0|1|0|-",
        "Emil|37|B|1|2023-01-31|0|0|1|0|0|-",
        "Fritz|38|B|0|2022-01-01|2|1|1|0|0|600",  // guardian moved on the last day, name changed
        "Gerd|39|B|0|2022-01-01|0|0|1|0|0|-",
    };
    EXPECT_EQ(changed(QStringLiteral("0"), columns), monthBefore);
    // NULL and the undefined value 2 behave like 0, so only the exact value 1 changes the
    // assignment of deregistrations.
    EXPECT_EQ(changed(QStringLiteral("NULL"), columns), monthBefore);
    EXPECT_EQ(changed(QStringLiteral("2"), columns), monthBefore);

    // With 1 the date of the deregistration itself decides: Ben's 1 January is in and Anna's 1
    // February is out. Carl's 15 January lies within the month and counts under both settings. The
    // date shown for Ben is the start of the contract that ended.
    EXPECT_EQ(changed(QStringLiteral("1"), columns, QStringLiteral("WHERE VERTRAG_STATUS = 'Z'")),
              (QStringList{"Ben|33|Z|1|2022-09-01|0|0|0|0|1|-", "Carl|34|Z|1|-|0|0|1|0|1|-"}));

    // a deregistration carries the ended contract's period, fee kind and care kind
    EXPECT_EQ(changed(QStringLiteral("0"),
                      QStringLiteral("KINDHIS_ID, DATUM, BIS, BEITRAG_ID, BEITRAG_ART, BETREUUNG, KINDHISALT_ID, "
                                     "DATUMALT, BISALT, BEITRAGALT_ID, BEITRAGALT_ART, BETREUUNGALT, ZAHLER_ID, KITA_ID"),
                      QStringLiteral("WHERE KIND_ID IN (20, 23)")),
              (QStringList{"30|2022-09-01|2023-01-31|70|K45|K|-|-|-|-|-|-|100|1",
                           "31|2022-09-01|2023-01-31|70|K45|K|30|2022-09-01|2023-01-31|70|K45|K|100|1",
                           "35|2022-09-01|2023-01-09|70|K45|K|-|-|-|-|-|-|100|1",
                           "36|2023-01-10|-|71|U30|U|35|2022-09-01|2023-01-09|70|K45|K|100|1"}));
    // Called directly, since changed() does not limit the facility. No contract of the fixture
    // belongs to facility 2, so neither contracts nor changed addresses appear.
    EXPECT_TRUE(rows("SELECT KINDHIS_ID FROM QJ_VIEW_GEAENDERTEKOKH('2023-01-01', '2023-01-31', 2, 0)").isEmpty());
}
