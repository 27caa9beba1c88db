// The report procedures of debits, payments, meal money and the cash book, on a database built
// from the definition with small fixtures. Each family is checked as a table of statements and
// the rows they return.

#include "DefinitionDatabase.h"

#include "FbQuery.h"

#include <QStringList>
#include <QVariant>

namespace {

// One statement with its complete expected result. The rows are compared as a list, so a case
// fixes their number and their order as well as their values, and an empty list says that the
// statement must return nothing.
struct RowsCase {
    // UTF-8 text; checkRows() decodes it before it is run and prints it as it stands when a case
    // fails.
    const char *sql;
    // An empty text and NULL are different expectations: the cash-book roots return an empty
    // OBER_KURZ and are written "20 |  | 0 | 1", not with "null" in the second place.
    QStringList rows;  // the columns of each row joined by " | "; "null" for NULL
};

// Fixture for the tests below. debits() and meals() are alternative data sets: both insert QJ_KITA
// 1 and 2, QJ_ADR 1001 and 1003, QJ_ELTERN 1 and other equal ids, so a test loads one of them or,
// like the cash-book test, neither. Because the tests insert the same ids again, a test also
// depends on starting without the rows of the one before. The expected figures are worked out from
// the fixture rows, so changing an amount or a date there changes cases in several tests.
class ReportProcedures : public DefinitionTest {
protected:
    // Runs the statements one after another in list order. The lists rely on that: rows come
    // before the ones that refer to them, and in meals() the update of children 1 and 2 would
    // match nothing if it ran before their inserts.
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db.execute(sql);
    }

    // Every row of a select, its columns joined by " | " (numbers as QVariant prints them,
    // dates in ISO form).
    QStringList rows(const QString &sql)
    {
        QStringList result;
        // The query runs in the transaction held by the test database; the pointer is dereferenced
        // here, so the transaction has to exist before a test body asks for rows.
        FbQuery query(*db.transaction);
        query.setSql(sql);
        query.execute();
        // The end is tested before the first row is read, so a statement without rows skips the
        // loop and gives an empty list, which is what the cases with {} compare against.
        while (!query.eof()) {
            QStringList columns;
            // The columns are taken from the result itself, not from the case. For a "select *"
            // case this means that adding, removing or reordering a procedure's output columns
            // changes the expected text.
            for (int i = 0; i < query.fieldCount(); ++i) {
                const QVariant value = query.field(i).asVariant();
                // NULL is written out as the word "null" so that it cannot be confused with an
                // empty text. Numbers lose trailing zeros through QVariant's conversion to text,
                // which is why amounts appear as 300 or 3.2 and a case says nothing about the
                // number of decimals in the column.
                columns.append(value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("null"));
            }
            result.append(columns.join(QStringLiteral(" | ")));
            // Moves to the next row once the current one is stored; without this step eof() would
            // not be reached and the loop would not end.
            query.next();
        }
        query.close();
        return result;
    }

    // Runs the cases in order against the data as it stands at the time of the call. A test that
    // needs the same procedure before and after a change calls it twice, with the change in
    // between, as DebitMonths does.
    void checkRows(const QList<RowsCase> &cases)
    {
        for (const RowsCase &c : cases) {
            // Adds the statement to the failure message; without it a failing comparison would
            // show two lists of rows but not which of the many cases they belong to.
            SCOPED_TRACE(c.sql);
            // EXPECT rather than ASSERT, so the remaining cases still run after a mismatch. The
            // lists are compared element by element without sorting, and none of the statements
            // has an "order by", so the order in which a procedure delivers its rows is part of
            // what is checked.
            EXPECT_EQ(rows(QString::fromUtf8(c.sql)), c.rows);
        }
    }

    // A facility 1 with a fee table (fee place 100 "Musterstadt", 2023 to 2024) whose fee kind
    // "K35" costs 300 up to an income of 2000 (unreduced 200), a facility 2 without one; the
    // household 1 of Anna (1001) and Tom Berg (1002) with an income of 1800 exempted down to
    // 100 ("E"); Mia (child 1, contract from January 2024) and Leo (child 2, no contract); the
    // youth welfare office 1003. Debit months: Mia January (500) and February (501) in
    // facility 1, Leo February (502) in facility 2, with positions of all three payers, a
    // dunning fee of Anna and four payments received with their applications.
    void debits()
    {
        // Master data first, then the debit months. The status letter "E" is entered twice on
        // purpose of the lookups: under title 19 it means "geringes Einkommen", under title 11
        // "Überweisung", so a text is found only by title and letter together. The two fee rows
        // meet without overlap at 2000 and 2000.01, and the income of 1800 falls into row 20. The
        // third debit month has neither fee row nor fee kind, which is where the nulls for Leo's
        // fee columns come from.
        exec({
            QStringLiteral("insert into QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) values (100, 1, 'MS', 'Musterstadt')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (1, 19, 'E', 'geringes Einkommen')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (2, 11, 'L', 'Lastschrift')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (3, 11, 'E', 'Überweisung')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (4, 22, 'B', 'Beitrag')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (5, 22, 'S', 'Sonstige Kosten')"),
            QStringLiteral("insert into QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) values (6, 22, 'M', 'Mahngebühr')"),
            QStringLiteral("insert into QJ_KITA (ID, KURZ, BEITABORT) values (1, 'Sonnenblume', 100)"),
            QStringLiteral("insert into QJ_KITA (ID, KURZ) values (2, 'Regenbogen')"),
            QStringLiteral("insert into QJ_BEIORT (ID, ORT_ID, VON, BIS, EINKOMMEN, ZUSBETR, VERPFLEG) "
                           "values (10, 100, '01.01.2023', '31.12.2024', 'J', 1.5, 2)"),
            QStringLiteral("insert into QJ_BEITRAG (ID, BETREUUNG, ART, BEZ, BEZ2, ORT_ID, STUNDEN) "
                           "values (1, 'K', 'K35', 'Kita 35 Stunden', 'ganztags', 100, 35)"),
            QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, UNGEKUERZT, JABEITRAG) "
                           "values (20, 10, 1, 0, 2000, 300, 200, 280)"),
            QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                           "values (21, 10, 1, 2000.01, 99999, 400)"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, NAM, VOR, BLZ, KONTO, ZAHLART, BVAKTENZ) "
                           "values (1001, 'E', 'Berg, Anna', 'Berg', 'Anna', '10010010', '12345', 'L', 'P-1001')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, NAM, VOR, KONTOINHABER) "
                           "values (1002, 'E', 'Berg, Tom', 'Berg', 'Tom', 'Tom B.')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, NAM, ZAHLART) values (1003, 'Z', 'Jugendamt', 'Jugendamt', 'E')"),
            QStringLiteral("insert into QJ_BLZ (ID, BLZ, KURZ) values (1, '10010010', 'Postbank')"),
            QStringLiteral("insert into QJ_ELTERN (ID, KURZ, EB1ID, EB2ID, BVAKTENZ) values (1, 'Familie Berg', 1001, 1002, 'E-1')"),
            QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, VOR, GEB) values (1, 1, 'Berg, Mia', 'Mia', '15.03.2020')"),
            QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, VOR, GEB) values (2, 1, 'Berg, Leo', 'Leo', '02.02.2022')"),
            QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN, FREISTELL, MAXBEITRAG) "
                           "values (1, 1, '01.01.2023', 1800, 'E', 100)"),
            QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                           "values (1, 1, 1, 'B', '01.01.2024', 1, 1)"),
            QStringLiteral("insert into QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, BEITAB_ID, BEITRAG_ID, GESAMT, BEZAHLT, BEM) "
                           "values (500, 1, 1, 1, '01.01.2024', 20, 1, 355, 250, 'Januar')"),
            QStringLiteral("insert into QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, BEITAB_ID, BEITRAG_ID, GESAMT, BEZAHLT) "
                           "values (501, 1, 1, 1, '01.02.2024', 20, 1, 350, 0)"),
            QStringLiteral("insert into QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
                           "values (502, 1, 2, 2, '01.02.2024', 42, 42)"),
        });
        // A row of QJ_BEILISX in short form. The household is not a member because the insert
        // below writes ELT_ID 1 for all of them.
        struct Position {
            // The child repeats that of the debit month: 1 for months 500 and 501, 2 for month
            // 502. The procedures report by month, by payer and by child, so these ids have to
            // agree with the QJ_BEILIS rows above.
            int id, beilis, zahler, kind;
            // Kept as text because the values are pasted into the statement: soll and ist go in
            // without quotes, so "null" becomes a real SQL NULL, while posart and datum are put in
            // quotes and must be actual values.
            const char *posart, *soll, *ist, *datum;
        };
        // The positions add up to the totals stored in their debit month. Month 500: 100 + 40 + 10
        // + 5 + 200 = 355 due and 100 + 150 = 250 paid, with the NULL payments adding nothing.
        // Month 501: 100 + 250 = 350 due, 0 paid. Month 502: 30 + 12 = 42, due and paid. Some
        // reports show the stored totals and others sum the positions, so a changed amount has to
        // be changed in both places.
        const Position positions[] = {
            {510, 500, 1001, 1, "B", "100", "100", "01.01.2024"}, {511, 500, 1001, 1, "V", "40", "0", "01.01.2024"},
            {512, 500, 1001, 1, "S", "10", "null", "01.01.2024"}, {513, 500, 1001, 1, "K", "5", "null", "01.01.2024"},
            {514, 500, 1003, 1, "B", "200", "150", "01.01.2024"}, {515, 501, 1001, 1, "B", "100", "0", "01.02.2024"},
            {516, 501, 1003, 1, "B", "250", "0", "01.02.2024"},   {517, 502, 1002, 2, "V", "30", "30", "01.02.2024"},
            {518, 502, 1001, 2, "S", "12", "12", "01.02.2024"},
        };
        // Each arg() call replaces the lowest placeholder still open, so the calls must follow the
        // column order. The four numbers fill %1 to %4 one at a time; the last call fills %5 to %8
        // in a single pass. The bare 1 between them is the household id, not a placeholder.
        for (const Position &p : positions)
            db.execute(QStringLiteral("insert into QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                                      "values (%1, %2, %3, %4, 1, '%5', %6, %7, '%8')")
                           .arg(p.id)
                           .arg(p.beilis)
                           .arg(p.zahler)
                           .arg(p.kind)
                           .arg(QLatin1String(p.posart), QLatin1String(p.soll), QLatin1String(p.ist),
                                QLatin1String(p.datum)));
        // These rows come after the loop because the applications refer to its positions 510, 514,
        // 517 and 518. Two payments are deliberately larger than what is applied from them: 800
        // brings 120 with 100 applied, and 803 brings 20 with 5 + 12 = 17 applied. The open 20 and
        // 3 are what separates reports of money received from reports of money applied. Payment
        // 802 is dated 5 March, after the due month of its position, to test the cut-off days.
        exec({
            QStringLiteral("insert into QJ_MAHN (ID, DATUM, KURZ) values (1, '15.02.2024', 'Februar')"),
            QStringLiteral("insert into QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID, MAHNSTUFE, DATUM) values (1, 1, 1001, 1, '15.02.2024')"),
            QStringLiteral("insert into QJ_MAHNG (ID, MAHNK_ID, ZAHLER_ID, DATUM, SOLL, IST) values (700, 1, 1001, '15.02.2024', 5, 5)"),
            QStringLiteral("insert into QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BELEG, BEZ) "
                           "values (800, 1, 1, 1001, '10.01.2024 09:30', 120, 'KA-1', 'Überweisung „Jänner“ ''24')"),
            QStringLiteral("insert into QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BELEG) "
                           "values (801, 1, 1, 1003, '20.01.2024', 150, 'KA-2')"),
            QStringLiteral("insert into QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BELEG) "
                           "values (802, 1, 2, 1002, '05.03.2024', 30, 'KA-3')"),
            QStringLiteral("insert into QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BELEG) "
                           "values (803, 1, 2, 1001, '12.02.2024', 20, 'KA-4')"),
            QStringLiteral("insert into QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                           "values (900, 800, 100, 'B', 510, 1, 1)"),
            QStringLiteral("insert into QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                           "values (902, 801, 150, 'B', 514, 1, 1)"),
            QStringLiteral("insert into QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                           "values (903, 802, 30, 'V', 517, 2, 1)"),
            // a dunning fee's id may equal a position's id: the kind "M" tells them apart
            QStringLiteral("insert into QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                           "values (904, 803, 5, 'M', 700, 1, 1)"),
            QStringLiteral("insert into QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                           "values (905, 803, 12, 'S', 518, 2, 1)"),
        });
    }

    // Facilities 1 and 2, groups 5 "Mäuse" and 6 "Bären" of facility 1; Mia (1, contract and
    // group 5 from January 2024, stored group 6) and Leo (2, no contract) stored in facility
    // 1, Ben (3, contract in facility 2); staff Eva (2001, facility 1 during 2023 and 2024) and
    // Udo (2002, facility 2 open-ended); prices M1 lunch (category 2), F1 breakfast (category
    // 1) and X1 without category; meal-money entries of December 2023 and January 2024; the
    // office 1003 pays Mia's meals (sub-kind 1) from January 2024 on.
    void meals()
    {
        // The entries carry their own unit price, so amounts are count times EBETRAG. Mia: 10 x 3
        // = 30 due and 20 paid in December, then 20 x 3 + 5 x 1 = 65 due and 60 paid in January.
        // Leo: 2 x 3 = 6, nothing paid. Ben: 3 due and paid. Eva: 30 due in both months, only
        // January paid. Udo: 4 x 3 = 12, unpaid. Entries with QUELLE 1 name a child, those with
        // QUELLE 3 a staff address. Leo has no file number of his own, so the lists show the
        // household's E-1 for him.
        exec({
            QStringLiteral("insert into QJ_KITA (ID, KURZ) values (1, 'Sonnenblume')"),
            QStringLiteral("insert into QJ_KITA (ID, KURZ) values (2, 'Regenbogen')"),
            QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ) values (5, 1, 'Mäuse', 'M')"),
            QStringLiteral("insert into QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ) values (6, 1, 'Bären', 'B')"),
            QStringLiteral("insert into QJ_BEITRAG (ID, BETREUUNG, ART) values (1, 'K', 'K35')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1001, 'E', 'Berg, Anna')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1003, 'Z', 'Jugendamt')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, BVAKTENZ) values (2001, 'M', 'Kraus, Eva', 'M-7')"),
            QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (2002, 'M', 'Lang, Udo')"),
            QStringLiteral("insert into QJ_ELTERN (ID, KURZ, EB1ID, BVAKTENZ) values (1, 'Familie Berg', 1001, 'E-1')"),
            QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (2, 'Familie Adler')"),
            QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ, BVAKTENZ) values (1, 1, 'Berg, Mia', 'K-1')"),
            QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ) values (2, 1, 'Berg, Leo')"),
            QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ) values (3, 2, 'Adler, Ben')"),
            QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                           "values (1, 1, 1, 'B', '01.01.2024', 1, 1)"),
            QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                           "values (2, 3, 2, 'B', '01.01.2024', 2, 1)"),
            QStringLiteral("insert into QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) values (1, 1, 5, '01.01.2024')"),
            QStringLiteral("update QJ_KIND set KITA_ID = 1, GRP_ID = 6 where ID in (1, 2)"),
            QStringLiteral("insert into QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, BISDAT) values (1, 1, 2001, '01.01.2023', '31.12.2024')"),
            QStringLiteral("insert into QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT) values (2, 2, 2002, '01.01.2023')"),
            QStringLiteral("insert into QJ_PREISE (ID, KURZ, BEZ1, VPREIS, STATKAT_2) values (1, 'M1', 'Mittagessen', 3, 1)"),
            QStringLiteral("insert into QJ_PREISE (ID, KURZ, BEZ1, VPREIS, STATKAT_1) values (2, 'F1', 'Frühstück', 1, 1)"),
            QStringLiteral("insert into QJ_PREISE (ID, KURZ, BEZ1, VPREIS) values (3, 'X1', 'Ausflug', 8)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG, BEZAHLT, JAIST, DAVONJA) "
                           "values (1, 1, 1, '01.12.2023', 1, 10, 3, 20, 4, 5)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG, BEZAHLT, DAVONB, FF_01) "
                           "values (2, 1, 1, '01.01.2024', 1, 20, 3, 60, 60, 'Karte 7')"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG, FF_01) "
                           "values (3, 1, 1, '01.01.2024', 2, 5, 1, 'Karte 8')"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG) "
                           "values (4, 1, 2, '01.01.2024', 1, 2, 3)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG, BEZAHLT) "
                           "values (5, 1, 3, '01.01.2024', 1, 1, 3, 3)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, ADR_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG) "
                           "values (6, 3, 2001, '01.12.2023', 1, 10, 3)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, ADR_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG, BEZAHLT) "
                           "values (7, 3, 2001, '01.01.2024', 1, 10, 3, 30)"),
            QStringLiteral("insert into QJ_EGEINGABE (ID, QUELLE, ADR_ID, DATUM, PREIS_ID, ANZAHL, EBETRAG) "
                           "values (8, 3, 2002, '01.01.2024', 1, 4, 3)"),
            QStringLiteral("insert into QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, CALCMODUS, BETRAG, WOFUER, UPOSART) "
                           "values (1, 1, 1, 1003, '01.01.2024', '%', 100, 'V', 1)"),
        });
    }
};

}  // namespace

// The occupancy computed from the contracts, for a day and for every month of a period.
TEST_F(ReportProcedures, OccupancyFromContracts)
{
    // The fee of 100 expected below is the result of two steps. The income of 1800 lies between 0
    // and 2000 and selects fee row 20 with 300; the household's MAXBEITRAG of 100 then limits it.
    // The procedure returns both figures, ABEITRAG with 100 and ABEITAB_BEITRAG with 300.
    debits();
    // The monthly variant numbers its rows from 1 and dates them on the first of the month, even
    // if the period starts later: 15 January gives 2024-01-01 and 31 December gives 2023-12-01. A
    // month is listed while its first day is before the end, so 2 April adds a fourth row and a
    // period from 1 January to 1 January has none. Without a contract the ids come back as 0 but
    // the fee kind's text as NULL.
    checkRows({
        {"select AKIND_KURZ, AELT_KURZ, AKITA_ID, AKITA_KURZ, ABEITRAG_ID, ABEITRAG_ART, ABEITRAG_BETREUUNG, "
         "AELTHIS_EINKOMMEN, AELTHIS_FREISTELL_LANG, AELTHIS_MAXBEITRAG, ABEITRAG, AGET_BEITRAGX_BEITAB_ID, "
         "ABEITAB_EKVON, ABEITAB_EKBIS, ABEITAB_BEITRAG, ABEITRAG_BEIORT_ID, ABEIORT_ORT_ID, ABEIORT_ORT_LANG, "
         "ABEIORT_VON, ABEIORT_BIS, ABEIORT_VERPFLEG, ABEIORT_EINKOMMEN "
         "from QJ_GET_BELEGUNG_KM(1, '15.01.2024')",
         {"Berg, Mia | Familie Berg | 1 | Sonnenblume | 1 | K35 | K | 1800 | geringes Einkommen | 100 | 100 | 20 | "
          "0 | 2000 | 300 | 100 | 100 | Musterstadt | 2023-01-01 | 2024-12-31 | 2 | J"}},
        // before the contract: no fee kind and no facility
        {"select AKIND_KURZ, ABEITRAG_ID, AKITA_ID, ABEITRAG_ART from QJ_GET_BELEGUNG_KM(1, '31.12.2023')",
         {"Berg, Mia | 0 | 0 | null"}},
        // the month of the end is left out when the end is its first day
        {"select ID, DATUM, BEITRAG_ID, BEITRAG from QJ_GET_BELEGUNG_KJ(1, '15.01.2024', '01.04.2024')",
         {"1 | 2024-01-01 | 1 | 100", "2 | 2024-02-01 | 1 | 100", "3 | 2024-03-01 | 1 | 100"}},
        {"select count(*) from QJ_GET_BELEGUNG_KJ(1, '15.01.2024', '02.04.2024')", {"4"}},
        {"select ID, DATUM, BEITRAG_ID from QJ_GET_BELEGUNG_KJ(1, '31.12.2023', '31.01.2024')",
         {"1 | 2023-12-01 | 0", "2 | 2024-01-01 | 1"}},
        {"select count(*) from QJ_GET_BELEGUNG_KJ(1, '01.01.2024', '01.01.2024')", {"0"}},
    });
}

// The debit months of a child or household in their layouts.
TEST_F(ReportProcedures, DebitMonths)
{
    // The further payer added next has to be there before the first block of cases: it is what
    // switches ANDEREZAHLER from N in January to J in February. It belongs to child 1, but the
    // household report also shows J on Leo's February row.
    debits();
    // a further payer from February on; its open end counts as open
    exec({QStringLiteral("insert into QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, CALCMODUS, BETRAG, WOFUER) "
                         "values (1, 1, 1, 1003, '01.02.2024', 'R', 0, 'B')")});
    // The first layout sums the positions of all payers: 100 + 200 = 300 fee in January. Its 355
    // is 5 more than the 300 + 40 + 10 shown beside it, because the position of kind "K" has no
    // column of its own. The household layout leaves out the office's 200 and arrives at 155. A
    // kind without positions gives NULL, not 0. A debit month belongs to a period when its date,
    // the first of the month, lies within it, both ends included; hence 2 January to 1 February
    // finds only month 501.
    checkRows({
        {"select BEILIS_ID, DATUM, EINKOMMEN, BEITRAGSART, BEITRAG, ZUS_BETR, VERPFLEGUNG, SONSTKOST, GESAMT, "
         "BEZAHLT, ANDEREZAHLER from QJ_GET_BEILIS_CLASSIC(1, '01.01.2024', '29.02.2024')",
         {"500 | 2024-01-01 | 1800 | K35 | 300 | null | 40 | 10 | 355 | 250 | N",
          "501 | 2024-02-01 | 1800 | K35 | 350 | null | null | null | 350 | 0 | J"}},
        // period bounds on the first and last of a month
        {"select BEILIS_ID from QJ_GET_BEILIS_CLASSIC(1, '01.01.2024', '31.01.2024')", {"500"}},
        {"select BEILIS_ID from QJ_GET_BEILIS_CLASSIC(1, '02.01.2024', '31.01.2024')", {}},
        {"select BEILIS_ID from QJ_GET_BEILIS_CLASSIC(1, '02.01.2024', '01.02.2024')", {"501"}},
        {"select BEILIS_ID from QJ_GET_BEILIS_CLASSIC(3, '01.01.2000', '31.12.2099')", {}},
        // only the guardians' positions; the further payer belongs to the household
        {"select DATUM, KIND_ID, KIND_VOR, KIND_GEB, EINKOMMEN, BEITRAG, VERPFLEGUNG, SONSTKOST, GESAMT, BEZAHLT, "
         "ANDEREZAHLER from QJ_GET_BEILIS_ELTHAUS(1)",
         {"2024-01-01 | 1 | Mia | 2020-03-15 | 1800 | 100 | 40 | 10 | 155 | 100 | N",
          "2024-02-01 | 1 | Mia | 2020-03-15 | 1800 | 100 | null | null | 100 | 0 | J",
          "2024-02-01 | 2 | Leo | 2022-02-02 | 1800 | null | 30 | 12 | 42 | 42 | J"}},
        {"select count(*) from QJ_GET_BEILIS_ELTHAUS(2)", {"0"}},
        // without the office parameter every payer counts for the parents
        {"select DATUM, JA_ID, JA_GESAMT, ELT_GESAMT from QJ_GET_BEILIS_BSA(1, '01.01.2024', '31.01.2024')",
         {"2024-01-01 | 0 | 0 | 355"}},
    });

    // Entered only now, because the last case above needs the parameter to be missing: there the
    // office id is 0 and the whole 355 falls to the parents. The value is the address id of the
    // office, 1003, written as text. The row's own id is drawn from the table's generator instead
    // of being fixed.
    exec({QStringLiteral("insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), 'ZAHLERJUGENDAMT', '1003')")});
    // January traced: the fee row gives 300, its unreduced amount 200 is the office's share, and
    // the office position is also 200, so the reduction is 0 and the parents' share 300 - 200 =
    // 100. The office has paid 150 and 50 remain. The parents' total of 155 comes from their own
    // positions, including meals and other costs, so it need not equal their share: in February it
    // is 100 against a share of 50.
    checkRows({
        // February: fee row 300, unreduced 200, office position 250: reduction 50, parents' share 50
        {"select DATUM, BEITRAGSART, PLATZKOSTEN, BEITRAG, JA_ANTEIL, JA_GESAMT, ERMAESSIGUNG, ELT_ANTEIL, "
         "JA_BEZAHLT, JA_REST, ELT_GESAMT, ELT_BEZAHLT, ELT_REST, VERPFLEGUNG, SONSTKOST, BEILIS_ID, BEITAB_ID, "
         "JA_ID, ANDEREZAHLER from QJ_GET_BEILIS_BSA(1, '01.01.2024', '29.02.2024')",
         {"2024-01-01 | K35 | 300 | 300 | 200 | 200 | 0 | 100 | 150 | 50 | 155 | 100 | 55 | 40 | 10 | 500 | 20 | "
          "1003 | N",
          "2024-02-01 | K35 | 300 | 300 | 200 | 250 | 50 | 50 | 0 | 250 | 100 | 0 | 100 | null | null | 501 | 20 | "
          "1003 | J"}},
    });
}

// What each payer of a household owes and paid, month by month, and its dunning fees.
TEST_F(ReportProcedures, PayerAccounts)
{
    // Seven rows are expected for the household as a whole: two payers in each of the three debit
    // months and one dunning fee. In the household report POSNR separates the two sorts, 0 for a
    // month and 1 for a fee, while the payer report uses the same column as a running number. The
    // ID of a fee row is that of QJ_MAHNG, not of a debit month.
    debits();
    // Anna's January: other costs are 10 + 5 = 15, since kind "K" is counted with "S" here.
    // Everything except the fee is 40 + 15 = 55, and with the fee of 100 this makes 155; 100 is
    // paid and 55 open. The dunning fee counts into the amount without fee as well, giving 5 in
    // both columns. BEITRAG is the 300 of the fee table, repeated for both payers, and not the sum
    // of their positions. The case without a day does not depend on the clock as long as the
    // fixture dates lie in the past.
    checkRows({
        // a month with two payers gives two rows; the dunning fee follows as "Mahngebuehr"
        {"select ID, DATUM, POSNR, ZAHLER_ID, ZAHLER_KURZ, ZAHLER_ART, ZAHLER_BEITRAG, ZAHLER_VERPFLEGUNG, "
         "ZAHLER_ZUSBETREUUNG, ZAHLER_SONSTIGEKOSTEN, ZAHLER_OHNEBEITRAG, ZAHLER_MAHNG, ZAHLER_GESAMT, "
         "ZAHLER_BEZAHLT, ZAHLER_REST, KIND_KURZ, KITA_KURZ, ELTHIS_FREISTELLGRUND, BEITRAG, BEITAB_EKBIS, "
         "BEITRAG_ART from QJ_REPORT_ELT_BEILIS(1, '01.03.2024')",
         {"500 | 2024-01-01 | 0 | 1001 | Berg, Anna | E | 100 | 40 | 0 | 15 | 55 | 0 | 155 | 100 | 55 | Berg, Mia | "
          "Sonnenblume | geringes Einkommen | 300 | 2000 | K35",
          "500 | 2024-01-01 | 0 | 1003 | Jugendamt | Z | 200 | 0 | 0 | 0 | 0 | 0 | 200 | 150 | 50 | Berg, Mia | "
          "Sonnenblume | geringes Einkommen | 300 | 2000 | K35",
          "501 | 2024-02-01 | 0 | 1001 | Berg, Anna | E | 100 | 0 | 0 | 0 | 0 | 0 | 100 | 0 | 100 | Berg, Mia | "
          "Sonnenblume | geringes Einkommen | 300 | 2000 | K35",
          "501 | 2024-02-01 | 0 | 1003 | Jugendamt | Z | 250 | 0 | 0 | 0 | 0 | 0 | 250 | 0 | 250 | Berg, Mia | "
          "Sonnenblume | geringes Einkommen | 300 | 2000 | K35",
          "502 | 2024-02-01 | 0 | 1001 | Berg, Anna | E | 0 | 0 | 0 | 12 | 12 | 0 | 12 | 12 | 0 | Berg, Leo | "
          "Regenbogen | geringes Einkommen | null | null | null",
          "502 | 2024-02-01 | 0 | 1002 | Berg, Tom | E | 0 | 30 | 0 | 0 | 30 | 0 | 30 | 30 | 0 | Berg, Leo | "
          "Regenbogen | geringes Einkommen | null | null | null",
          "700 | 2024-02-15 | 1 | 1001 | Berg, Anna | E | 0 | 0 | 0 | 0 | 5 | 5 | 5 | 5 | 0 | Mahngebuehr | "
          "null | null | null | null | null"}},
        // only what is dated before the day
        {"select ID, ZAHLER_ID from QJ_REPORT_ELT_BEILIS(1, '01.02.2024')", {"500 | 1001", "500 | 1003"}},
        {"select ID, ZAHLER_ID from QJ_REPORT_ELT_BEILIS(1, '31.01.2024')", {"500 | 1001", "500 | 1003"}},
        {"select ID from QJ_REPORT_ELT_BEILIS(1, '01.01.2024')", {}},
        // without a day: up to the end of the current month
        {"select count(*) from QJ_REPORT_ELT_BEILIS(1, null)", {"7"}},
        // one payer over both children, by the child's short name, numbered; fees after the months
        {"select ID, DATUM, POSNR, ELTERN_KURZ, KIND_KURZ, KITA_ID, BEITRAG_ID, BEITRAG_ART, BEITAB_ID, "
         "ZAHLER_GESAMT, ZAHLER_BEZAHLT, ZAHLER_REST from QJ_REPORT_ZAHLER_BEILIS(1001, '01.03.2024')",
         {"502 | 2024-02-01 | 1 | Familie Berg | Berg, Leo | 2 | null | null | null | 12 | 12 | 0",
          "500 | 2024-01-01 | 2 | Familie Berg | Berg, Mia | 1 | 1 | K35 | 20 | 155 | 100 | 55",
          "501 | 2024-02-01 | 3 | Familie Berg | Berg, Mia | 1 | 1 | K35 | 20 | 100 | 0 | 100",
          "700 | 2024-02-15 | 4 | null | Mahngebuehr | null | null | null | null | 5 | 5 | 0"}},
        {"select ID, POSNR from QJ_REPORT_ZAHLER_BEILIS(1003, '15.02.2024')", {"500 | 1", "501 | 2"}},
        {"select ID from QJ_REPORT_ZAHLER_BEILIS(4711, '01.03.2024')", {}},
    });
}

// The payments received of a household by payer: per payment, per child and per applied amount.
TEST_F(ReportProcedures, PaymentsReceived)
{
    // The first argument sets the detail: 0 gives a row per payment, 1 a row per payment and
    // child, 2 a row per applied amount with the date and kind of what it was applied to. Payment
    // 802 of 5 March is missing wherever the day is 1 March and appears only when no day is given.
    debits();
    // Payment 803 shows the levels. It is received for child 2 with 20; by child it splits into 5
    // for child 1, to whom the dunning fee's application is booked, and 12 for child 2. The
    // unapplied 3 appear only in the first layout, as do 20 of payment 800. For kind "M" the date
    // is that of the dunning fee, 15 February, and for the others that of the position. Rows are
    // grouped by payer, so 801 of 20 January follows 803 of 12 February.
    checkRows({
        {"select ID, DATUM, ELTERN_KURZ, KIND_ID, KIND_KURZ, ZAHLER_ID, ZAHLER_KURZ, BETRAG, BELEG, BEZ, MODUS2_POSART "
         "from QJ_REPORT_ELT_BEILISE(0, 1, '01.03.2024')",
         {"800 | 2024-01-10 | Familie Berg | 1 | Berg, Mia | 1001 | Berg, Anna | 120 | KA-1 | "
          "Überweisung „Jänner“ '24 | null",
          "803 | 2024-02-12 | Familie Berg | 2 | Berg, Leo | 1001 | Berg, Anna | 20 | KA-4 | null | null",
          "801 | 2024-01-20 | Familie Berg | 1 | Berg, Mia | 1003 | Jugendamt | 150 | KA-2 | null | null"}},
        {"select ID, KIND_ID, ZAHLER_ID, BETRAG from QJ_REPORT_ELT_BEILISE(1, 1, '01.03.2024')",
         {"800 | 1 | 1001 | 100", "803 | 1 | 1001 | 5", "803 | 2 | 1001 | 12", "801 | 1 | 1003 | 150"}},
        {"select ID, KIND_ID, BETRAG, MODUS2_DATUM, MODUS2_POSART, MODUS2_WOFUER "
         "from QJ_REPORT_ELT_BEILISE(2, 1, '01.03.2024')",
         {"800 | 1 | 100 | 2024-01-01 | B | Beitrag", "803 | 1 | 5 | 2024-02-15 | M | Mahngebühr",
          "803 | 2 | 12 | 2024-02-01 | S | Sonstige Kosten", "801 | 1 | 150 | 2024-01-01 | B | Beitrag"}},
        // a payment of the day itself is not before it
        {"select ID from QJ_REPORT_ELT_BEILISE(0, 1, '10.01.2024')", {}},
        {"select ID from QJ_REPORT_ELT_BEILISE(0, 1, '11.01.2024')", {"800"}},
        {"select ID from QJ_REPORT_ELT_BEILISE(0, 1, null)", {"800", "803", "802", "801"}},
        {"select ID from QJ_REPORT_ELT_BEILISE(0, 2, '01.03.2024')", {}},
    });
}

// Account balances, open items and the payers with their bank data.
TEST_F(ReportProcedures, BalancesAndPayers)
{
    // The reports below measure "paid" in different ways: some add up the IST of the positions,
    // others the payments received by a day. For Anna that is 100 + 12 = 112 on her positions
    // against 120 received by 1 February, so the remaining amounts differ between reports on
    // purpose.
    debits();
    // On 31 January Anna owes only January's 155, yet the 12 paid on Leo's February position count
    // already, leaving 43; Tom even shows 0 - 30 = -30. The list of remainders goes by child and
    // drops settled pairs, so Leo is absent and Anna has 255 - 100 = 155. With facility 2 the
    // open-item list sets her 12 due against all 120 received: -108. In the extended payer list
    // her figures are 112 paid, 267 due, 140 received (120 + 20) and 117 applied (100 + 5 + 12);
    // the dunning fee is part of the 117 but not of the 267.
    checkRows({
        // payments applied after the day count: Tom owes 30 up to the day and paid it on 5 March
        {"select * from QJ_VIEW_BV_REST_PROELT('01.02.2024', 1)",
         {"1001 | Berg, Anna | E | Berg | Anna | 267 | 112 | 155", "1002 | Berg, Tom | E | Berg | Tom | 30 | 30 | 0",
          "1003 | Jugendamt | Z | Jugendamt | null | 450 | 150 | 300"}},
        {"select ZAHLER_ID, SOLL, IST, REST from QJ_VIEW_BV_REST_PROELT('31.01.2024', 1)",
         {"1001 | 155 | 112 | 43", "1002 | 0 | 30 | -30", "1003 | 200 | 150 | 50"}},
        {"select ZAHLER_ID, SOLL, IST, REST from QJ_VIEW_BV_REST_PROKIND('29.02.2024', 2)",
         {"1001 | 12 | 12 | 0", "1002 | 30 | 30 | 0"}},
        {"select count(*) from QJ_VIEW_BV_REST_PROKIND('29.02.2024', 0)", {"0"}},
        {"select count(*) from QJ_VIEW_BV_REST_PROELT('29.02.2024', null)", {"0"}},
        {"select * from QJ_VIEW_BV_RESTE('01.02.2024')",
         {"1 | Familie Berg | 1 | Berg, Mia | 1 | 1001 | Berg, Anna | E | Berg | Anna | 255 | 100 | 155",
          "1 | Familie Berg | 1 | Berg, Mia | 1 | 1003 | Jugendamt | Z | Jugendamt | null | 450 | 150 | 300"}},
        // payments count up to and including the day
        {"select * from QJ_REPORT_OPLISTE('01.02.2024', 0)",
         {"1001 | Berg, Anna | 267 | 120 | 147", "1002 | Berg, Tom | 30 | null | 30",
          "1003 | Jugendamt | 450 | 150 | 300"}},
        {"select ZAHLER_ID, IST from QJ_REPORT_OPLISTE('10.01.2024', 0)", {"1001 | 120", "1003 | null"}},
        // one facility still counts the payments for all facilities
        {"select * from QJ_REPORT_OPLISTE('01.02.2024', 2)",
         {"1001 | Berg, Anna | 12 | 120 | -108", "1002 | Berg, Tom | 30 | null | 30",
          "1003 | Jugendamt | null | 150 | -150"}},
        {"select * from QJ_REPORT_ZAHLER_EX(0)",
         {"1001 | Berg, Anna | 112 | 267 | 140 | 117", "1002 | Berg, Tom | 30 | 30 | 30 | 30",
          "1003 | Jugendamt | 150 | 450 | 150 | 150"}},
        {"select ZAHLER_ID from QJ_REPORT_ZAHLER_EX(1)", {"1001"}},
        {"select * from QJ_VIEW_ZAHLER_KITA(1001)", {"1", "2"}},
        {"select * from QJ_VIEW_ZAHLER_KITA(1003)", {"1"}},
        {"select * from QJ_VIEW_ZAHLER_KITA(4711)", {}},
        {"select * from QJ_REPORT_KINDZAHLER('31.01.2024', 1, null)",
         {"1001 | L | P-1001 | Berg, Anna", "1003 | E | null | Jugendamt"}},
        {"select ZAHLER_ID from QJ_REPORT_KINDZAHLER('01.02.2024', 1, 'E')", {"1003"}},
        {"select ZAHLER_ID from QJ_REPORT_KINDZAHLER('31.12.2023', 1, null)", {}},
        {"select ZAHLER_ID from QJ_REPORT_KINDZAHLER('15.02.2024', 2, null)", {}},
        {"select DATUM, KIND_ID, KIND_KURZ, KIND_BVAKTENZ, ELTERN_BVAKTENZ, ZAHLER_ID, ZAHLER_KURZ, "
         "ZAHLER_KONTOINHABER, ZAHLER_KONTO, ZAHLER_BLZ, ZAHLER_BANK, ZAHLER_ZAHLART, ZAHLER_ZAHLARTL, "
         "ZAHLER_BVAKTENZ, KITA_KURZ, ELTHIS_EINKOMMEN, ELTHIS_FREISTELLGRUND, BEITRAG, BEITRAG_ID, BEITRAG_ART, "
         "BEITAB_EKVON, BEITAB_EKBIS from QJ_REPORT_KONTOINHABER('31.01.2024', 0)",
         {"2024-01-31 | 1 | Berg, Mia | E-1 | E-1 | 1001 | Berg, Anna | Berg, Anna | 12345 | 10010010 | Postbank | L | "
          "Lastschrift | P-1001 | Sonnenblume | 1800 | geringes Einkommen | 100 | 1 | K35 | 0 | 2000",
          "2024-01-31 | 1 | Berg, Mia | E-1 | E-1 | 1003 | Jugendamt | Jugendamt | null | null | null | E | "
          "Überweisung | null | Sonnenblume | 1800 | geringes Einkommen | 100 | 1 | K35 | 0 | 2000"}},
        {"select ZAHLER_ID from QJ_REPORT_KONTOINHABER('31.01.2024', 1)", {"1001"}},
        {"select ZAHLER_ID from QJ_REPORT_KONTOINHABER('31.12.2023', 0)", {}},
    });
}

// The values of one debit month and the fee positions of a period, from the positions before
// their split among the payers.
TEST_F(ReportProcedures, DebitPositions)
{
    // Adds what this test needs beyond the debit months: a second contract entry for Mia and the
    // unsplit positions in QJ_BEILISY. These are independent of the payers' positions from
    // debits(), so their amounts need not agree with them; the sums expected below come from the
    // new rows alone.
    debits();
    // The district 3002 is entered before the municipality 3001 that points to it, and that before
    // the child's update, so that the child leads to both. The contract entry of 1 March ends the
    // first one on the day before, 29 February in the leap year 2024, and is reported as its
    // successor with id 2.
    exec({
        QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (3002, 'K', 'Landkreis Nord')"),
        QStringLiteral("insert into QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) values (3001, 'K', 'Musterstadt', 3002)"),
        QStringLiteral("update QJ_KIND set BV_KOMMUNE = 3001 where ID = 1"),
        QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                       "values (2, 1, 1, 'U', '01.03.2024', 1, 1)"),
    });
    // Not the struct of debits(): these rows have no payer and a single amount, and refer to the
    // contract entry and fee row they were calculated from.
    struct Position {
        int id, beilis, kind;
        // Only posart and datum are quoted in the insert. The other four go in bare, so "null"
        // stands for SQL NULL and the factor is written with a decimal point.
        const char *posart, *betrag, *datum, *quelleId, *beitab, *faktor;
    };
    // Month 500 has a position of each kind, so the sums show which kinds are put together: fee
    // 150, meals 40 + 5 = 45 from "V" and "G", additional care 7 from "Z" and other costs 3 from
    // "S".
    const Position positions[] = {
        {600, 500, 1, "B", "150", "01.01.2024", "1", "20", "0.5"},
        {601, 500, 1, "V", "40", "01.01.2024", "null", "null", "null"},
        {602, 500, 1, "G", "5", "01.01.2024", "null", "null", "null"},
        {603, 500, 1, "Z", "7", "01.01.2024", "null", "null", "null"},
        {604, 500, 1, "S", "3", "01.01.2024", "null", "null", "null"},
        {605, 501, 1, "B", "null", "01.02.2024", "1", "20", "1"},     // no amount
        {606, 502, 2, "B", "80", "01.02.2024", "null", "null", "null"},  // no contract
    };
    // Three numbers fill %1 to %3 one by one and the last call the remaining six in one pass. With
    // %9 the single-digit placeholders are used up; the fixed 1 after %3 is the household id.
    for (const Position &p : positions)
        db.execute(QStringLiteral("insert into QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, "
                                  "QUELLE_ID, BEITAB_ID, FTAGGENAU) values (%1, %2, %3, 1, '%4', %5, '%6', %7, %8, %9)")
                       .arg(p.id)
                       .arg(p.beilis)
                       .arg(p.kind)
                       .arg(QLatin1String(p.posart), QLatin1String(p.betrag), QLatin1String(p.datum),
                            QLatin1String(p.quelleId), QLatin1String(p.beitab), QLatin1String(p.faktor)));
    // Three fee figures stand side by side for month 500: 100 calculated with the household's
    // limit, 300 from the fee table and 150 from the positions. The period view takes fee
    // positions only, so of the January rows just 600 appears, and 605 is passed over for lack of
    // an amount. Position 606 is listed when facility 0 asks for all, with facility 2 from its
    // debit month, but not when facility 2 is asked for, as Leo has no contract there. It precedes
    // 600 because the rows follow the child's short name.
    checkRows({
        {"select ABEILIS_KIND_ID, ABEILIS_DATUM, ABEILIS_BEIORT_ID, AELTHIS_ID, AELTHIS_EINKOMMEN, "
         "AELTHIS_FREISTELL_LANG, AKINDHIS_ID, AKINDHIS_DATUM, AKINDHIS_BIS, AGET_BEITRAGX_BEITRAG, "
         "AGET_BEITRAGX_BEITAB_ID, ABEITAB_BEITRAG, ABEITAB_UNGEKUERZT, ABEITAB_JABEITRAG, ABEITAB_INAKTIV, "
         "ABEITRAG_ART, ABEIORT_ORT_LANG, ABEIORT_OHNEELTHIS, ASUMME_BEITRAG, ASUMME_VERPFLEG, ASUMME_ZUSBETR, "
         "ASUMME_SONSTKOST, AKIND_KURZ, AELT_KURZ from QJ_GET_BEILIS_STATUS(500)",
         {"1 | 2024-01-01 | 10 | 1 | 1800 | geringes Einkommen | 1 | 2024-01-01 | 2024-02-29 | 100 | 20 | 300 | 200 | "
          "280 | 0 | K35 | Musterstadt | N | 150 | 45 | 7 | 3 | Berg, Mia | Familie Berg"}},
        {"select count(*) from QJ_GET_BEILIS_STATUS(4711)", {"0"}},
        {"select KIND_ID, ELT_ID, EB1ID, EB2ID, BEILISY_ID, BEILIS_ID, KINDHIS_ID, KITA_ID, BEILIS_DATUM, "
         "KINDHIS_VON, KINDHIS_BIS, KINDHIS_STANDARDZAHLER, BEITAB_ID, BEITRAG_ID, BEITRAG_ART, BEITRAG_STUNDEN, "
         "BETREUUNG, BV_MODUS, FTAGGENAU, BEITRAG, UNGEKUERZT, ORIG_BEITRAG, JABEITRAG, KIND_KURZ, "
         "KIND_BV_KOMMUNE, KIND_BV_LANDKREIS, BVAKTENZ, KINDHISV_ID, KINDHISN_ID, KINDHISN_VON "
         "from QJ_VIEW_BEILISYB_ZEITRAUM('01.01.2024', '31.01.2024', 1)",
         {"1 | 1 | 1001 | 1002 | 600 | 500 | 1 | 1 | 2024-01-01 | 2024-01-01 | 2024-02-29 | 1001 | 20 | 1 | K35 | 35 | "
          "K | 0 | 0.5 | 150 | 200 | 300 | 280 | Berg, Mia | 3001 | 3002 | E-1 | null | 2 | 2024-03-01"}},
        {"select BEILISY_ID, KITA_ID from QJ_VIEW_BEILISYB_ZEITRAUM('01.01.2024', '29.02.2024', 0)",
         {"606 | 2", "600 | 1"}},
        {"select BEILISY_ID from QJ_VIEW_BEILISYB_ZEITRAUM('01.01.2024', '29.02.2024', 2)", {}},
        {"select BEILISY_ID from QJ_VIEW_BEILISYB_ZEITRAUM('02.01.2024', '29.02.2024', 1)", {}},
    });
}

// Prices of a day, the meal-money collection and open-item lists and the statistics.
TEST_F(ReportProcedures, MealMoney)
{
    // The entries of meals() keep the unit price they were made with. The price history added next
    // therefore affects only the price list; the amounts due in the other lists stay at 3 per
    // lunch even though the price for January becomes 3.2.
    meals();
    // The starts are entered out of order, June before February, so that taking the last row
    // entered would give a wrong price for 1 July. The row without a start has the price 9, which
    // no case expects: it must not be chosen for any day. Before the first start the price of the
    // article itself applies, 3 on 31 December.
    exec({
        QStringLiteral("insert into QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) values (10, 1, '01.01.2024', 3.2)"),
        QStringLiteral("insert into QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) values (11, 1, '01.06.2024', 3.5)"),
        QStringLiteral("insert into QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) values (12, 1, '01.02.2024', 3.3)"),
        QStringLiteral("insert into QJ_PREISHIS (ID, PREIS_ID, VON, VPREIS) values (13, 1, null, 9)"),
    });
    // Mia traced through the lists: the collection list keeps earlier months (30 due, 20 paid)
    // apart from January (65 and 60), and takes entry id and card from entry 2 although entry 3 is
    // in the sum. The open-item list adds both, 95 against 80. The statistics go by article, so
    // lunch has 30 + 60 = 90 due and 80 paid, breakfast 5 and 0. The category list counts meals
    // instead of money, 5 breakfasts and 20 lunches, and is empty for December because the office
    // pays from January on.
    checkRows({
        {"select ID, KURZ, BEZ1, VPREIS, PREISHIS_ID, PREIS_VON from QJ_VIEW_PREISE('31.12.2023')",
         {"1 | M1 | Mittagessen | 3 | null | null", "2 | F1 | Frühstück | 1 | null | null",
          "3 | X1 | Ausflug | 8 | null | null"}},
        {"select ID, VPREIS, PREISHIS_ID, PREIS_VON from QJ_VIEW_PREISE('31.01.2024') where ID = 1",
         {"1 | 3.2 | 10 | 2024-01-01"}},
        // the latest start by the day, whatever order the history was entered in
        {"select ID, VPREIS, PREISHIS_ID, PREIS_VON from QJ_VIEW_PREISE('01.07.2024') where ID = 1",
         {"1 | 3.5 | 11 | 2024-06-01"}},
        {"select ID, VPREIS, PREISHIS_ID, PREIS_VON from QJ_VIEW_PREISE('15.03.2024') where ID = 1",
         {"1 | 3.3 | 12 | 2024-02-01"}},

        // Leo is stored in the facility and has entries; Ben's contract is elsewhere
        {"select EGEINGABE_ID, KIND_KURZ, BVAKTENZ, SOLL_VORMONATE, IST_VORMONATE, SOLL_MONAT, IST_MONAT, DAVONB, "
         "DAVONL, DAVONJA, JAIST, DAVONJA_VORMONATE, JAIST_VORMONATE, ELT_ID, EB1_ID, KIND_ID, KITA_ID, GRUPPE_ID, "
         "FF_01 from QJ_VIEW_EGKASS('31.01.2024', 1, 0, 1)",
         {"4 | Berg, Leo | E-1 | null | null | 6 | 0 | null | null | null | null | null | null | 1 | 1001 | 2 | null | "
          "null | null",
          "2 | Berg, Mia | K-1 | 30 | 20 | 65 | 60 | 60 | null | null | null | 5 | 4 | 1 | 1001 | 1 | 1 | 5 | Karte 7"}},
        {"select KIND_ID from QJ_VIEW_EGKASS('01.01.2024', 1, 5, 1)", {"1"}},
        {"select KIND_ID from QJ_VIEW_EGKASS('15.01.2024', 0, 0, 1)", {"3", "2", "1"}},
        {"select KIND_ID from QJ_VIEW_EGKASS('01.02.2024', 1, 0, 1)", {}},
        {"select KIND_ID from QJ_VIEW_EGKASS('15.01.2024', 1, 0, 3)", {}},
        // Eva's employment ends after the month and still counts
        {"select EGEINGABE_ID, ADR_KURZ, BVAKTENZ, SOLL_VORMONATE, IST_VORMONATE, SOLL_MONAT, IST_MONAT, ADR_ID, "
         "KITA_ID from QJ_VIEW_EGKASS_M('15.01.2024', 1)",
         {"7 | Kraus, Eva | M-7 | 30 | 0 | 30 | 30 | 2001 | 1"}},
        {"select ADR_ID, KITA_ID from QJ_VIEW_EGKASS_M('31.01.2024', 0)", {"2001 | 1", "2002 | 2"}},
        {"select ADR_ID from QJ_VIEW_EGKASS_M('15.01.2025', 1)", {}},

        {"select EGEINGABE_ID, KIND_KURZ, BVAKTENZ, SOLL, IST, BEZAHLT, DATUM, ELT_ID, KIND_ID, KITA_ID, GRUPPE_ID "
         "from QJ_VIEW_EGOP('15.01.2024', 1, 0, 1)",
         {"2 | Berg, Mia | K-1 | 95 | 80 | 60 | 2024-01-01 | 1 | 1 | 1 | 5"}},
        // before the contract and group period: the child's stored facility and group
        {"select EGEINGABE_ID, SOLL, IST, BEZAHLT, DATUM, KITA_ID, GRUPPE_ID from QJ_VIEW_EGOP('31.12.2023', 1, 0, 1)",
         {"1 | 30 | 20 | 20 | 2023-12-01 | 1 | 6"}},
        // Ben has paid everything
        {"select KIND_ID, SOLL, IST from QJ_VIEW_EGOP('15.01.2024', 0, 0, 1)", {"2 | 6 | 0", "1 | 95 | 80"}},
        {"select KIND_ID from QJ_VIEW_EGOP('15.01.2024', 1, 6, 1)", {}},
        {"select * from QJ_VIEW_EGOP_M('15.01.2024', 1)",
         {"7 | Kraus, Eva | M-7 | 60 | 30 | 30 | 2024-01-01 | 2001 | 1"}},
        {"select ADR_ID, SOLL, IST, KITA_ID from QJ_VIEW_EGOP_M('31.01.2024', 2)", {"2002 | 12 | 0 | 2"}},

        {"select KIND_KURZ, GRUPPE, ANZAHL, EBETRAG, BETRAG, BEZAHLT, SOLL, IST, SOLL_VORMONAT, IST_VORMONAT, "
         "KIND_ID, PREIS_ID, PREIS_KURZ, KITA_ID, GRUPPE_ID, KINDHIS_ID, BEITRAG_ID, BETREUUNG "
         "from QJ_VIEW_EGSTATISTIK('15.01.2024', 1)",
         {"Adler, Ben | null | 1 | 3 | 3 | 3 | 3 | 3 | null | null | 3 | 1 | M1 | 2 | null | 2 | 1 | K",
          "Berg, Leo | null | 2 | 3 | 6 | 0 | 6 | 0 | null | null | 2 | 1 | M1 | null | null | null | null | null",
          "Berg, Mia | Mäuse | 20 | 3 | 60 | 60 | 90 | 80 | 30 | 20 | 1 | 1 | M1 | 1 | 5 | 1 | 1 | K",
          "Berg, Mia | Mäuse | 5 | 1 | 5 | 0 | 5 | 0 | null | null | 1 | 2 | F1 | 1 | 5 | 1 | 1 | K"}},
        // a month without amounts lists only what is still open
        {"select KIND_ID, PREIS_KURZ, BETRAG, SOLL, IST from QJ_VIEW_EGSTATISTIK('29.02.2024', 1)",
         {"2 | M1 | null | 6 | 0", "1 | M1 | null | 90 | 80", "1 | F1 | null | 5 | 0"}},
        {"select count(*) from QJ_VIEW_EGSTATISTIK('15.01.2024', 3)", {"0"}},
        {"select * from QJ_VIEW_EGSTATISTIK_M('15.01.2024')",
         {"Kraus, Eva | 10 | 3 | 30 | 30 | 60 | 30 | 30 | 0 | 2001 | 1 | 1 | M1 | 1",
          "Lang, Udo | 4 | 3 | 12 | 0 | 12 | 0 | null | null | 2002 | 2 | 1 | M1 | 2"}},

        {"select * from QJ_VIEW_EG_STATKAT('01.01.2024', '31.01.2024', 1, 1003)", {"1 | Berg, Mia | 5 | 20 | null | null"}},
        {"select * from QJ_VIEW_EG_STATKAT('01.12.2023', '31.12.2023', 1, 1003)", {}},
        {"select * from QJ_VIEW_EG_STATKAT('01.01.2024', '31.01.2024', 1, 1001)", {}},
    });
}

// The occupancy list of a year: the fee kind of each month per facility and child.
TEST_F(ReportProcedures, OccupancyOfYear)
{
    // meals() supplies the children, facilities and fee kind 1; its contracts are not what the
    // list shows. The months come from the QJ_XBELEGUNG rows below, which is why Leo appears for
    // 2023 without having a contract.
    meals();
    // The dates are chosen at the edges of months and years. 29 February has to land in the second
    // month and 31 December 2023 in the twelfth month of the previous year, out of the list for
    // 2024. A second fee kind is added so that January and March of the same child can be told
    // apart.
    exec({
        QStringLiteral("insert into QJ_BEITRAG (ID, BETREUUNG, ART) values (2, 'U', 'U45')"),
        QStringLiteral("insert into QJ_XBELEGUNG (ID, KITA_ID, KIND_ID, DATUM, BEITRAG_ID) values (1, 1, 1, '01.01.2024', 1)"),
        QStringLiteral("insert into QJ_XBELEGUNG (ID, KITA_ID, KIND_ID, DATUM, BEITRAG_ID) values (2, 1, 1, '01.03.2024', 2)"),
        QStringLiteral("insert into QJ_XBELEGUNG (ID, KITA_ID, KIND_ID, DATUM, BEITRAG_ID) values (3, 2, 1, '31.03.2024', 1)"),
        QStringLiteral("insert into QJ_XBELEGUNG (ID, KITA_ID, KIND_ID, DATUM, BEITRAG_ID) values (4, 2, 3, '29.02.2024', 1)"),
        QStringLiteral("insert into QJ_XBELEGUNG (ID, KITA_ID, KIND_ID, DATUM, BEITRAG_ID) values (5, 1, 2, '31.12.2023', 1)"),
    });
    // The day given only selects its year: 15 June and 31 December 2024 both read the whole of
    // 2024. A facility of 0 or NULL means all facilities. Months without an entry are NULL, and a
    // child without any entry in the year has no row, so 2025 is empty.
    checkRows({
        {"select KITA_ID, KIND_ID, KIND_KURZ, ART01_ID, ART01_KURZ, ART02_KURZ, ART03_ID, ART03_KURZ, ART04_ID, "
         "ART12_KURZ from QJ_VIEW_XBELEGUNG_JAHR('15.06.2024', 0)",
         {"1 | 1 | Berg, Mia | 1 | K35 | null | 2 | U45 | null | null",
          "2 | 3 | Adler, Ben | null | null | K35 | null | null | null | null",
          "2 | 1 | Berg, Mia | 1 | K35 | null | 2 | U45 | null | null"}},
        {"select KITA_ID, KIND_ID from QJ_VIEW_XBELEGUNG_JAHR('31.12.2024', 1)", {"1 | 1"}},
        {"select KIND_ID, ART01_KURZ, ART12_KURZ from QJ_VIEW_XBELEGUNG_JAHR('31.12.2023', null)",
         {"2 | null | K35"}},
        {"select KIND_ID from QJ_VIEW_XBELEGUNG_JAHR('01.01.2025', 0)", {}},
    });
}

// The cash-book project tree and the entries of a project with its sub-projects.
TEST_F(ReportProcedures, CashBookProjects)
{
    // Two trees: 10 "Sommerfest" has the children 11 and 13, and 12 lies below 11; 20 "Basar"
    // stands alone. Parents are entered before their children, and the address and cash book 1
    // before the rows that name them. The amounts of the entries are distinct, and each project of
    // the first tree has exactly one, so a result shows at once which projects were visited.
    exec({
        QStringLiteral("insert into QJ_ADR (ID, ART, KURZ) values (1001, 'B', 'Kasse')"),
        QStringLiteral("insert into QJ_KUB (ID) values (1)"),
        QStringLiteral("insert into QJ_KUBPROJEKT (ID, OBER_ID, KURZ, ERFASSTVON) values (10, null, 'Sommerfest', 1001)"),
        QStringLiteral("insert into QJ_KUBPROJEKT (ID, OBER_ID, KURZ, ERFASSTVON) values (11, 10, 'Aufbau', 1001)"),
        QStringLiteral("insert into QJ_KUBPROJEKT (ID, OBER_ID, KURZ, ERFASSTVON) values (12, 11, 'Bühne', 1001)"),
        QStringLiteral("insert into QJ_KUBPROJEKT (ID, OBER_ID, KURZ, ERFASSTVON) values (13, 10, 'Essen', 1001)"),
        QStringLiteral("insert into QJ_KUBPROJEKT (ID, OBER_ID, KURZ, ERFASSTVON) values (20, null, 'Basar', 1001)"),
        QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, PROJEKT_ID, KURZ, BETRAG) values (1, 1, 10, 'Eintritt', 100)"),
        QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, PROJEKT_ID, KURZ, BETRAG) values (2, 1, 11, 'Zelt', -50)"),
        QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, PROJEKT_ID, KURZ, BETRAG) values (3, 1, 12, 'Bretter', -20)"),
        QStringLiteral("insert into QJ_KUBEA (ID, KUB_ID, PROJEKT_ID, KURZ, BETRAG) values (4, 1, 13, 'Grill', -30)"),
    });
    // The tree is walked depth first with siblings by short name, so 20 "Basar" comes before 10
    // "Sommerfest". The start project itself is not listed. The optional level and number are
    // those of the start: 4 and 7 make the first row 5 and 8, and without them counting begins at
    // 0 and 1. For the entries, the second argument limits the depth: 0 leaves out project 12, two
    // levels down, 1 includes it, and NULL sets no limit. With 1 as third argument too, the walk
    // stops at the project's own entry.
    checkRows({
        {"select ID, OBER_ID, KURZ, OBER_KURZ, EBENE, LFDNR from QJ_VIEW_KUBPROJEKT_RX(10, null, null)",
         {"11 | 10 | Aufbau | Sommerfest | 0 | 1", "12 | 11 | Bühne | Aufbau | 1 | 2",
          "13 | 10 | Essen | Sommerfest | 0 | 3"}},
        {"select ID, OBER_KURZ, EBENE, LFDNR from QJ_VIEW_KUBPROJEKT_RX(null, null, null)",
         {"20 |  | 0 | 1", "10 |  | 0 | 2", "11 | Sommerfest | 1 | 3", "12 | Aufbau | 2 | 4", "13 | Sommerfest | 1 | 5"}},
        {"select ID, EBENE, LFDNR from QJ_VIEW_KUBPROJEKT_RX(10, 4, 7)", {"11 | 5 | 8", "12 | 6 | 9", "13 | 5 | 10"}},
        {"select ID from QJ_VIEW_KUBPROJEKT_RX(12, null, null)", {}},
        // depth 0: the project's entries and those of its direct sub-projects
        {"select ID, PROJEKT_ID, KURZ, BETRAG from QJ_VIEW_KUBPROJEKT_EA(10, 0, null)",
         {"1 | 10 | Eintritt | 100", "2 | 11 | Zelt | -50", "4 | 13 | Grill | -30"}},
        {"select ID from QJ_VIEW_KUBPROJEKT_EA(10, null, null)", {"1", "2", "3", "4"}},
        {"select ID from QJ_VIEW_KUBPROJEKT_EA(10, 1, null)", {"1", "2", "3", "4"}},
        {"select ID from QJ_VIEW_KUBPROJEKT_EA(10, 1, 1)", {"1"}},
        {"select ID from QJ_VIEW_KUBPROJEKT_EA(20, null, null)", {}},
    });
}
