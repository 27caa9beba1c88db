// The fee determination procedures on a database built from the definition: the fee of one fee
// row in every calculation mode, the lookups of contract, fee table and income, and the fee of a
// child for a month with its messages.

#include "DefinitionDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class FeeProcedures : public DefinitionTest {
protected:
    QString text(const QString &sql) { return db.value(sql).toString(); }
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db.execute(sql);
    }
    void rollback() { db.transaction->rollback(); }
    void setPar(const QString &name, const QString &value)
    {
        db.execute(QStringLiteral("update or insert into QJ_PAR (ID, NAME, WERT) "
                                  "values (gen_id(QJ_PAR, 1), '%1', '%2') matching (NAME)")
                       .arg(name, value));
    }

    // Facility 1 with fee place 50, whose income-dependent fee table 10 is valid in 2024; fee
    // kind 1 "U45" of that place. Facility 2 has no fee place.
    void feeTable()
    {
        exec({QStringLiteral("insert into QJ_KITA (ID, KURZ, BEITABORT) values (1, 'Sonnenblume', 50)"),
              QStringLiteral("insert into QJ_KITA (ID, KURZ) values (2, 'Regenbogen')"),
              QStringLiteral("insert into QJ_BEIORT (ID, ORT_ID, VON, BIS, EINKOMMEN, PERSONEN, BV_MODUS) "
                             "values (10, 50, '2024-01-01', '2024-12-31', 'J', 'N', 0)"),
              QStringLiteral("insert into QJ_BEITRAG (ID, ORT_ID, ART, BETREUUNG) values (1, 50, 'U45', 'U')")});
    }
    // The fee of the fee table 10 and fee kind 1 as "fee|fee row", the fee as the engine prints it.
    QString fee(const QString &income, const QString &freistell, const QString &maxFee, int persons,
                const QString &day)
    {
        return text(QStringLiteral("select cast(ABEITRAG as varchar(20)) || '|' || ABEITAB_ID "
                                   "from QJ_GET_BEITRAGC(%1, %2, %3, %4, 10, 1, '%5')")
                        .arg(income, freistell, maxFee)
                        .arg(persons)
                        .arg(day));
    }

    // Household 1 with child 1 at facility 1; income 1500 from 2024; contract 5 ("B") from
    // 15.03.2024 with fee kind 1. Fee rows: 100 up to 999.99 income (100.00), 101 above (200.00).
    void child()
    {
        feeTable();
        exec({QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
              QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ) values (1, 1, 'Berg, Mia')"),
              QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN) values (1, 1, '2024-01-01', 1500)"),
              QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                             "values (100, 10, 1, 0, 999.99, 100)"),
              QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                             "values (101, 10, 1, 1000, 99999, 200)"),
              QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                             "values (5, 1, 1, 'B', '2024-03-15', 1, 1)")});
    }
    // QJ_GET_BEITRAG (or _2021) of a child and day as "AOK|text|fee|fee row|fee kind|facility|contract".
    QString monthFee(int child, const QString &day, const QString &procedure = QStringLiteral("QJ_GET_BEITRAG"))
    {
        return text(QStringLiteral("select trim(AOK) || '|' || AFEHLERTEXT || '|' || cast(ABEITRAG as varchar(20)) "
                                   "|| '|' || ABEITAB_ID || '|' || ABEITRAG_ID || '|' || AKITA_ID || '|' || AKINDHIS_ID "
                                   "from %1(%2, '%3')")
                        .arg(procedure)
                        .arg(child)
                        .arg(day));
    }
};

struct ModeCase {
    const char *row;       // CALCMODUS, BEITRAG, FIXBETRAG, FAKTOR, FAKTOR2, FAKTOR3 of the fee row
    const char *income;
    const char *freistell;
    const char *maxFee;    // the reduced fee for exemption "E"
    const char *expected;
};

}  // namespace

// One fee row at a time in fee table 10: the formulas, their rounding and limits, and the cap of
// the reduced fee for exemption "E".
TEST_F(FeeProcedures, FeeOfEveryCalculationMode)
{
    feeTable();
    const ModeCase cases[] = {
        // A: fixed amount + income x factor / 100 in whole amounts (30.85 -> 31)
        {"'A', null, 10, 2.5, 1, 1", "1234", "'N'", "0", "41.00"},
        {"'A', null, 10, 2.5, 1, 1", "1234", "'E'", "35", "35.00"},
        {"'A', null, 10, 2.5, 1, 1", "0", "'N'", "0", "0.00"},  // product 0: not even the fixed amount
        // F: income x factor / 100 to half amounts, at most the table amount, no reduced-fee cap
        {"'F', 20, null, 1, 1, 1", "1226", "'N'", "0", "12.50"},
        {"'F', 20, null, 1, 1, 1", "1225", "'N'", "0", "12.00"},
        {"'F', 20, null, 1, 1, 1", "1276", "'N'", "0", "13.00"},
        {"'F', 20, null, 1, 1, 1", "1275", "'N'", "0", "12.50"},
        {"'F', 12, null, 1, 1, 1", "1276", "'N'", "0", "12.00"},
        {"'F', 20, null, 1, 1, 1", "1226", "'E'", "5", "12.50"},
        // W: income x factor x factor 2 to ten cents, between minimum (amount) and maximum (fixed)
        {"'W', 20, 100, 0.1, 0.5, 1", "1234", "'N'", "0", "61.70"},
        {"'W', 20, 100, 0.1, 0.5, 1", "1235", "'N'", "0", "61.80"},
        {"'W', 20, 100, 0.1, 0.5, 1", "100", "'N'", "0", "20.00"},
        {"'W', 20, 100, 0.1, 0.5, 1", "3000", "'N'", "0", "100.00"},
        {"'W', 20, 100, 0.1, 0.5, 1", "1235", "'E'", "50", "50.00"},
        {"'W', 20, 100, 0.1, 0.5, 1", "0", "'E'", "50", "20.00"},  // product 0: the minimum
        // K: income x three factors in cents, between minimum and maximum
        {"'K', 1, 200, 0.01, 0.5, 1", "1001", "'N'", "0", "5.01"},
        {"'K', 1, 200, 0.03, 1.5, 1.1", "1234.56", "'N'", "0", "61.11"},
        {"'K', 10, 200, 0.01, 0.5, 1", "1001", "'N'", "0", "10.00"},
        {"'K', 1, 50, 0.03, 1.5, 1.1", "1234.56", "'N'", "0", "50.00"},
        {"'K', 7, 200, 0.01, 0.5, 1", "0", "'N'", "0", "7.00"},
        // J: as K in whole amounts
        {"'J', 1, 200, 0.01, 0.5, 1", "1001", "'N'", "0", "5.00"},
        {"'J', 1, 200, 0.01, 0.5, 1", "1100", "'N'", "0", "6.00"},
        {"'J', 10, 200, 0.01, 0.5, 1", "1100", "'N'", "0", "10.00"},
        {"'J', 1, 200, 0.01, 0.5, 1", "1100", "'E'", "4", "4.00"},
        // S: (fixed amount + income x factor / 100) x factor 2 x factor 3 in whole amounts
        {"'S', 999, 20, 3, 0.5, 1", "1000", "'N'", "0", "25.00"},
        {"'S', 999, 21, 3, 0.5, 1", "1000", "'N'", "0", "26.00"},
        {"'S', 999, 21, 3, 0.5, 1", "1000", "'E'", "20", "20.00"},
        {"'S', 999, 0, 3, 0.5, 1", "0", "'N'", "0", "0.00"},
        // E: fixed amount + income x factor in whole cents
        {"'E', null, 5, 2.5, 1, 1", "1234.5", "'N'", "0", "35.86"},
        {"'E', null, 5, 2.5, 1, 1", "1234.6", "'N'", "0", "35.87"},
        {"'E', null, 5, 2.5, 1, 1", "0", "'N'", "0", "0.00"},
        // T: fixed amount + income x three factors in cents
        {"'T', null, 10, 0.05, 1, 1", "1234.56", "'N'", "0", "71.73"},
        {"'T', null, 10, 0.05, 1, 1", "1234.56", "'E'", "70", "70.00"},
        // G: income x factor / 11 x factor 2 x factor 3 to half amounts, no fixed amount
        {"'G', null, 10, 1, 1, 1", "1111", "'N'", "0", "101.00"},
        {"'G', null, 10, 1, 1, 1", "1113.64", "'N'", "0", "101.00"},
        {"'G', null, 10, 1, 1, 1", "1113.75", "'N'", "0", "101.50"},
        {"'G', null, 10, 1, 1, 1", "1119.25", "'N'", "0", "102.00"},
        {"'G', null, 10, 0.5, 2, 1", "2211", "'N'", "0", "201.00"},
        {"'G', null, 10, 1, 1, 1", "1111", "'E'", "90", "90.00"},
        // no mode or an unknown one: amount + fixed amount; -1 stays; the reduced fee when in 0..fee
        {"null, 150, 10, 0, 1, 1", "1234", "'N'", "0", "160.00"},
        {"'Z', 150, null, 0, 1, 1", "1234", "'N'", "0", "150.00"},
        {"null, 150, 10, 0, 1, 1", "1234", "'E'", "100", "100.00"},
        {"null, 150, 10, 0, 1, 1", "1234", "'E'", "0", "0.00"},
        {"null, 150, 10, 0, 1, 1", "1234", "'E'", "-5", "160.00"},
        {"null, 150, 10, 0, 1, 1", "1234", "'E'", "200", "160.00"},
        {"null, -1, 10, 0, 1, 1", "1234", "'E'", "0", "-1.00"},
        // null income, exemption and maximum fee count as 0, "N" and 0
        {"null, 150, null, 0, 1, 1", "null", "null", "null", "150.00"},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3 / %4")
                         .arg(QLatin1String(c.row), QLatin1String(c.income), QLatin1String(c.freistell),
                              QLatin1String(c.maxFee))
                         .toStdString());
        db.execute(QStringLiteral("delete from QJ_BEITAB"));
        db.execute(QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, CALCMODUS, "
                                  "BEITRAG, FIXBETRAG, FAKTOR, FAKTOR2, FAKTOR3) values (7, 10, 1, 0, 99999, %1)")
                       .arg(QLatin1String(c.row)));
        EXPECT_EQ(fee(QLatin1String(c.income), QLatin1String(c.freistell), QLatin1String(c.maxFee), 0,
                      QStringLiteral("2024-03-01")),
                  QLatin1String(c.expected) + QStringLiteral("|7"));
    }
}

// A mistyped factor makes a product far above 92,233, which the exact product of an amount and
// three factors (14 decimals) cannot hold: the fee is computed all the same, with its limits.
TEST_F(FeeProcedures, LargeProductsDoNotOverflow)
{
    struct Case {
        const char *call;
        const char *expected;
    };
    const Case cases[] = {
        // J and K: between minimum and maximum
        {"QJ_GET_BEITRAG_J_FAKTOR(50000, 10, 500, 2, 1, 1, 0, 'N')", "500.00"},
        {"QJ_GET_BEITRAG_J_FAKTOR(50000, 10, 500, 2, 1, 1, 300, 'E')", "300.00"},
        {"QJ_GET_BEITRAG_K_FAKTOR(50000, 10, 500, 2, 1, 1, 0, 'N')", "500.00"},
        {"QJ_GET_BEITRAG_K_FAKTOR(100000, 10, 500, 100, 100, 0.0001, 0, 'N')", "500.00"},
        {"QJ_GET_BEITRAG_J_FAKTOR(92233.73, 10, 99999999, 1, 1, 1, 0, 'N')", "92234.00"},
        // T, G and S: the fee itself
        {"QJ_GET_BEITRAG_T_FAKTOR(10, 50000, 2, 1, 1, 0, 'N')", "100010.00"},
        {"QJ_GET_BEITRAG_T_FAKTOR(0, 123456.78, 1, 1, 1, 0, 'N')", "123456.78"},
        {"QJ_GET_BEITRAG_T_FAKTOR(0, 100000, 100, 100, 0.0001, 0, 'N')", "100000.00"},
        {"QJ_GET_BEITRAG_T_FAKTOR(10, 50000, 2, 1, 1, 70, 'E')", "70.00"},
        {"QJ_GET_BEITRAG_G_FAKTOR(null, 1100000, 1, 1, 1, 0, 'N')", "100000.00"},
        {"QJ_GET_BEITRAG_G_FAKTOR(null, 1100005.5, 1, 1, 1, 0, 'N')", "100000.50"},
        {"QJ_GET_BEITRAG_S_FAKTOR(1000000, 0, 0, 10, 1, 1, 0, 'N')", "100000.00"},
        {"QJ_GET_BEITRAG_S_FAKTOR(1000000, 0, 0, 10, 3, 0.5, 0, 'N')", "150000.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(QStringLiteral("select cast(ABEITRAG as varchar(20)) from %1").arg(QLatin1String(c.call))),
                  QLatin1String(c.expected))
            << c.call;
}

// Which fee row applies: the income range, the lowest id among overlapping rows, the income
// steps by household size, fee-free months and other fee kinds or fee tables.
TEST_F(FeeProcedures, FeeRowAndFeeFreeMonths)
{
    feeTable();
    exec({QStringLiteral("insert into QJ_BEITRAG (ID, ORT_ID, ART) values (2, 50, 'K35')"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                         "values (31, 10, 1, 1000, 2000, 50)"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                         "values (30, 10, 1, 0, 5000, 100)"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                         "values (20, 10, 2, 0, 5000, 70)"),
          QStringLiteral("insert into QJ_BEIORTBFM (BEIORT_ID, MONAT) values (10, 8)")});
    EXPECT_EQ(fee("1500", "'N'", "0", 0, "2024-03-01"), "100.00|30");
    EXPECT_EQ(fee("6000", "'N'", "0", 0, "2024-03-01"), "0.00|0");     // no row for the income
    EXPECT_EQ(fee("1500", "'N'", "0", 0, "2024-08-01"), "0.00|30");    // fee-free month, row kept
    EXPECT_EQ(fee("1500", "'N'", "0", 0, "2024-08-31"), "0.00|30");
    EXPECT_EQ(fee("1500", "'N'", "0", 0, "2024-09-01"), "100.00|30");
    EXPECT_EQ(text("select cast(ABEITRAG as varchar(20)) || '|' || ABEITAB_ID "
                   "from QJ_GET_BEITRAGC(1500, 'N', 0, 0, 10, 2, '2024-03-01')"),
              "70.00|20");
    EXPECT_EQ(text("select cast(ABEITRAG as varchar(20)) || '|' || ABEITAB_ID "
                   "from QJ_GET_BEITRAGC(1500, 'N', 0, 0, 11, 1, '2024-03-01')"),
              "0.00|0");

    // Household-size steps replace the income; without a step the income itself counts.
    exec({QStringLiteral("delete from QJ_BEITAB"),
          QStringLiteral("update QJ_BEIORT set PERSONEN = 'J' where ID = 10"),
          QStringLiteral("insert into QJ_BEISTUFE (ID, BEIORT_ID, PERSONENANZ, EKVON, EKBIS, EKSTUFE) "
                         "values (2, 10, 3, 0, 2000, 500)"),
          QStringLiteral("insert into QJ_BEISTUFE (ID, BEIORT_ID, PERSONENANZ, EKVON, EKBIS, EKSTUFE) "
                         "values (1, 10, 3, 1000, 3000, 900)"),
          QStringLiteral("insert into QJ_BEISTUFE (ID, BEIORT_ID, PERSONENANZ, EKVON, EKBIS, EKSTUFE) "
                         "values (3, 10, 4, 0, 2000, 100)"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, CALCMODUS, FAKTOR, "
                         "FAKTOR2, FAKTOR3) values (40, 10, 1, 0, 99999, 'T', 0.1, 1, 1)")});
    EXPECT_EQ(fee("1500", "'N'", "0", 3, "2024-03-01"), "90.00|40");   // step of row 1 (lowest id)
    EXPECT_EQ(fee("500", "'N'", "0", 3, "2024-03-01"), "50.00|40");
    EXPECT_EQ(fee("1500", "'N'", "0", 4, "2024-03-01"), "10.00|40");
    EXPECT_EQ(fee("1500", "'N'", "0", 5, "2024-03-01"), "150.00|40");
}

// The lookups of fee table, contract, income and fee row on a day.
TEST_F(FeeProcedures, Lookups)
{
    feeTable();
    exec({QStringLiteral("insert into QJ_BEIORT (ID, ORT_ID, VON, BIS, EINKOMMEN, OHNEBEITRAG, OHNEELTHIS, "
                         "VERPFLEG, ZUSBETR, INFOMATAG, BV_MODUS) "
                         "values (11, 50, '2025-01-01', null, 'N', 'J', 'J', 1.5, 2.25, 15, 3)"),
          QStringLiteral("insert into QJ_BEIORTBFM (BEIORT_ID, MONAT) values (10, 7)"),
          QStringLiteral("insert into QJ_BEIORTVFM (BEIORT_ID, MONAT) values (10, 8)"),
          QStringLiteral("insert into QJ_BEITRAG (ID, ORT_ID, ART) values (2, 51, 'U45')"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, "
                         "CALCMODUS, FIXBETRAG, UNGEKUERZT) values (61, 10, 1, 1000, 99999, 200, 0.5, 'T', 5, 250)"),
          QStringLiteral("insert into QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                         "values (60, 10, 1, 0, 999.99, 100)"),
          QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (1, 'Familie Berg')"),
          QStringLiteral("insert into QJ_ELTERN (ID, KURZ) values (2, 'Familie Kurz')"),
          QStringLiteral("insert into QJ_KIND (ID, ELT_ID, KURZ) values (1, 1, 'Berg, Mia')"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN, FREISTELL, MAXBEITRAG, PERSONENANZ) "
                         "values (1, 1, '2024-01-01', 1500, 'E', 80, 3)"),
          QStringLiteral("insert into QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN) values (2, 1, '2024-06-01', -1)"),
          QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, ESSENGELD) "
                         "values (3, 1, 1, 'A', '2024-01-01', 1, 1, 40)"),
          QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, ESSENGELD) "
                         "values (5, 1, 1, 'B', '2024-02-01', 1, 1, 40)"),
          QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, ESSENGELD) "
                         "values (4, 1, 1, 'U', '2024-02-01', 1, 1, 45)"),
          QStringLiteral("insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART, ESSENGELD) "
                         "values (6, 1, 1, 'Z', '2024-10-01', 1, null, 45)")});
    setPar(QStringLiteral("BVBEILISX_V"), QStringLiteral("Ja"));
    struct Case {
        const char *sql;
        const char *expected;
    };
    const Case cases[] = {
        // fee tables: the period of the day (an empty end is open), none without a fee place
        {"select ABEIORT_ID from QJ_GET_BEIORT(1, '2024-12-31')", "10"},
        {"select ABEIORT_ID from QJ_GET_BEIORT(1, '2030-05-01')", "11"},
        {"select ABEIORT_ID from QJ_GET_BEIORT(1, '2023-12-31')", "0"},
        {"select ABEIORT_ID from QJ_GET_BEIORT(2, '2024-05-01')", "0"},
        {"select ABEIORT_ID || '|' || AORT_ID || '|' || AVON || '|' || coalesce(cast(ABIS as varchar(10)), '-') || '|' || AVERPFLEG || '|' || AZUSBETR "
         "|| '|' || AEINKOMMEN || AOHNEBEITRAG || AOHNEELTHIS || AGEFUNDEN || '|' || AINFOMATAG || '|' || ABV_MODUS "
         "from QJ_KITA_BEITABORT(1, '2025-02-01')",
         "11|50|2025-01-01|-|1.50|2.25|NJJJ|15|3"},
        {"select ABEIORT_ID || '|' || AORT_ID || '|' || AGEFUNDEN from QJ_KITA_BEITABORT(1, '2023-02-01')", "0|50|N"},
        {"select ABEIORT_ID || '|' || AORT_ID || '|' || AGEFUNDEN from QJ_KITA_BEITABORT(2, '2024-02-01')", "0|0|N"},
        {"select ABEIORT_ID || '|' || AORT_ID || '|' || ABFM || '|' || AVFM || '|' || AOHNEELTHIS || AOHNEBEITRAG "
         "from QJ_GET_BEIORT_BFM(1, '2024-07-15')",
         "10|50|7|0|NN"},
        {"select ABFM || '|' || AVFM from QJ_GET_BEIORT_BFM(1, '2024-08-31')", "0|8"},
        {"select ABEIORT_ID || '|' || AOHNEELTHIS || AOHNEBEITRAG from QJ_GET_BEIORT_BFM(1, '2025-07-01')", "11|JJ"},
        {"select AEINKOMMEN from QJ_KITA_EINKOMMEN(1, '2024-05-01')", "J"},
        {"select AEINKOMMEN from QJ_KITA_EINKOMMEN(1, '2025-05-01')", "N"},
        {"select AEINKOMMEN from QJ_KITA_EINKOMMEN(2, '2024-05-01')", "X"},
        // contracts: registrations never count; of one date the highest id; a deregistration
        // ends the contract for QJ_GET_KINDHIS_ID only
        {"select ABEITRAG_ID || '|' || AKITA_ID || '|' || AESSENGELD from QJ_GET_KINDHIS(1, '2024-01-15')", "0|0|0.00"},
        {"select ABEITRAG_ID || '|' || AKITA_ID || '|' || AESSENGELD from QJ_GET_KINDHIS(1, '2024-02-01')", "1|1|40.00"},
        {"select ABEITRAG_ID || '|' || AKITA_ID || '|' || AESSENGELD from QJ_GET_KINDHIS(1, '2024-10-01')", "0|0|0.00"},
        {"select AKINDHIS_ID from QJ_GET_KINDHIS_ID(1, '2024-01-15')", ""},
        {"select AKINDHIS_ID from QJ_GET_KINDHIS_ID(1, '2024-09-30')", "5"},
        {"select AKINDHIS_ID from QJ_GET_KINDHIS_ID(1, '2024-10-01')", ""},
        {"select AKINDHIS_ID from QJ_GET_KINDHIS_ID(2, '2024-10-01')", ""},
        // meal money of a contract, not in meal-free months
        {"select cast(AVERPFLEGUNG as varchar(20)) from QJ_GET_EGKINDHIS(5, '2024-03-01')", "40.00"},
        {"select cast(AVERPFLEGUNG as varchar(20)) from QJ_GET_EGKINDHIS(5, '2024-08-01')", "0.00"},
        {"select cast(AVERPFLEGUNG as varchar(20)) from QJ_GET_EGKINDHIS(99, '2024-03-01')", "0.00"},
        // incomes: the open end counts; none or a negative one is -1 for an income-dependent
        // fee table and 0 otherwise
        {"select AELTHIS_ID from QJ_GET_ELTHIS_ID(1, '2024-05-31')", "1"},
        {"select AELTHIS_ID from QJ_GET_ELTHIS_ID(1, '2031-01-01')", "2"},
        {"select AELTHIS_ID from QJ_GET_ELTHIS_ID(1, '2023-12-31')", "0"},
        {"select AEINKOMMEN || '|' || AFREISTELL || '|' || AMAXBEITRAG || '|' || APERSONENANZ "
         "from QJ_GET_ELTHIS(1, '2024-05-31', 1)",
         "1500.00|E|80.00|3"},
        {"select cast(AEINKOMMEN as varchar(20)) from QJ_GET_ELTHIS(1, '2024-06-01', 1)", "-1.00"},
        {"select cast(AEINKOMMEN as varchar(20)) from QJ_GET_ELTHIS(1, '2025-06-01', 1)", "0.00"},
        {"select AEINKOMMEN || '|' || AFREISTELL || '|' || AMAXBEITRAG || '|' || APERSONENANZ "
         "from QJ_GET_ELTHIS(2, '2024-05-01', 1)",
         "-1.00|N|0.00|0"},
        {"select cast(AEINKOMMEN as varchar(20)) from QJ_GET_ELTHIS(2, '2024-05-01', 2)", "0.00"},
        // fee kinds by short name of the facility's fee place, without regard to case
        {"select ABEITRAG_ID from QJ_GET_BEITRAGID(1, 'u45')", "1"},
        {"select ABEITRAG_ID from QJ_GET_BEITRAGID(1, 'K35')", "0"},
        {"select ABEITRAG_ID from QJ_GET_BEITRAGID(2, 'U45')", "0"},
        // fee rows by income
        {"select ABEITAB_ID from QJ_GET_BEITAB_ID(1, 'U45', 1500, '2024-05-01')", "61"},
        {"select ABEITAB_ID from QJ_GET_BEITAB_ID(1, 'U45', null, '2024-05-01')", "60"},
        {"select ABEITAB_ID from QJ_GET_BEITAB_ID(1, 'U45', 1500, '2025-05-01')", "0"},
        {"select ID || '|' || BEIORT_ID || '|' || BEITRAG_ID || '|' || EKVON || '|' || EKBIS || '|' || BEITRAG "
         "|| '|' || FAKTOR || '|' || CALCMODUS || '|' || FIXBETRAG || '|' || UNGEKUERZT || '|' || BEIORT_VON "
         "|| '|' || BEIORT_BIS from QJ_GET_BEITAB(1, 1, 1500, '2024-05-01')",
         "61|10|1|1000.00|99999.00|200.00|0.5000|T|5.00|250.00|2024-01-01|2024-12-31"},
        // the fee through the income record, the facility and the household
        {"select ABEITRAG || '|' || ABEITAB_ID from QJ_GET_BEITRAGX(10, 1, 1, '2024-05-01')", "80.00|61"},
        {"select ABEITRAG || '|' || ABEITAB_ID from QJ_GET_BEITRAGK(1, 1, '2024-05-01', 1000, 'N', 0, 0)",
         "505.00|61"},
        {"select ABEITRAG || '|' || ABEITAB_ID from QJ_GET_BEITRAGV(1, 1, 1, '2024-05-01')", "80.00|61"},
        {"select ABEITRAG || '|' || ABEITAB_ID from QJ_GET_BEITRAGK(1, 1, '2024-07-01', 1000, 'N', 0, 0)", "0.00|61"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
    }

    // Meal money goes into the debits only when the parameter says so.
    setPar(QStringLiteral("BVBEILISX_V"), QStringLiteral("Nein"));
    EXPECT_EQ(text("select cast(AVERPFLEGUNG as varchar(20)) from QJ_GET_EGKINDHIS(5, '2024-03-01')"), "0.00");
}

// The fee of a child for a month: the day moved to the month's first (or last) day, the
// messages of every step, and the fee from the contract for fee tables without fees.
TEST_F(FeeProcedures, FeeOfAChildForAMonth)
{
    child();
    db.commit();
    struct Case {
        const char *name;
        QStringList setup;
        int child;
        const char *day;
        const char *expected;  // AOK|text|fee|fee row|fee kind|facility|contract
        const char *procedure = "QJ_GET_BEITRAG";
    };
    const Case cases[] = {
        {"income-dependent fee", {}, 1, "2024-04-10", "||200.00|101|1|1|5"},
        {"contract from the 15th counts from the next month", {}, 1, "2024-03-20",
         "|Kind hat zum 2024-03-01keinen Vertrag|0.00|0|0|0|0"},
        {"BV_MODUS 3: the month's last day", {"update or insert into QJ_PAR (ID, NAME, WERT) "
                                              "values (gen_id(QJ_PAR, 1), 'BV_MODUS', '3') matching (NAME)"},
         1, "2024-03-05", "||200.00|101|1|1|5"},
        {"the exact day", {}, 1, "2024-03-20", "||200.00|101|1|1|5", "QJ_GET_BEITRAG_2021"},
        {"the exact day before the contract", {}, 1, "2024-03-14",
         "|Kind hat zum 2024-03-14keinen Vertrag|0.00|0|0|0|0", "QJ_GET_BEITRAG_2021"},
        {"no such child", {}, 9, "2024-04-01", "F|Das Kind existiert nicht.|0.00|0|0|0|0"},
        {"before the start of fees", {"insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), "
                                      "'BV_BEGINNTAM', '01.05.2024')"},
         1, "2024-04-10", "|DATUM =2024-04-01< BV BEGINNT AM =2024-05-01|0.00|0|0|0|0"},
        {"a start of fees that is no date", {"insert into QJ_PAR (ID, NAME, WERT) values (gen_id(QJ_PAR, 1), "
                                             "'BV_BEGINNTAM', 'bald')"},
         1, "2024-04-10", "||200.00|101|1|1|5"},
        {"income missing", {"delete from QJ_ELTHIS"}, 1, "2024-04-01",
         "F|EINKOMMEN FEHLT.2024-04-01|0.00|0|1|1|5"},
        {"income negative", {"update QJ_ELTHIS set EINKOMMEN = -1"}, 1, "2024-04-01",
         "F|EINKOMMEN FEHLT.2024-04-01|0.00|0|1|1|5"},
        {"no fee table on the day", {}, 1, "2025-02-01", "F|Kita 1 hat zum 2025-02-01keinen Beitragsort.|0.00|0|1|1|5"},
        {"contract without facility", {"update QJ_KINDHIS set NACHKITA = null where ID = 5"}, 1, "2024-04-01",
         "F|Kind hat zum 2024-04-01keine Einrichtung|0.00|0|1|0|5"},
        {"deregistered", {"insert into QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                          "values (6, 1, 1, 'Z', '2024-06-01', 1, 1)"},
         1, "2024-06-01", "|Kind hat zum 2024-06-01keinen Vertrag|0.00|0|0|0|0"},
        {"fee-free month", {"insert into QJ_BEIORTBFM (BEIORT_ID, MONAT) values (10, 7)"}, 1, "2024-07-01",
         "||0.00|101|1|1|5"},
        {"income from the contract", {"update QJ_BEIORT set OHNEELTHIS = 'J'",
                                      "update QJ_KINDHIS set EINKOMMEN = 500 where ID = 5", "delete from QJ_ELTHIS"},
         1, "2024-04-01", "||100.00|100|1|1|5"},
        {"contract without income", {"update QJ_BEIORT set OHNEELTHIS = 'J'"}, 1, "2024-04-01",
         "F|EINKOMMEN FEHLT.2024-04-01|0.00|0|1|1|5"},
        {"fee table independent of income", {"update QJ_BEIORT set EINKOMMEN = 'N'", "delete from QJ_ELTHIS"},
         1, "2024-04-01", "||100.00|100|1|1|5"},
        {"fee typed into the contract", {"update QJ_BEIORT set OHNEBEITRAG = 'J'",
                                         "update QJ_KINDHIS set BEITRAG = 123.45 where ID = 5"},
         1, "2024-04-01", "||123.45|100|1|1|5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(c.setup);
        EXPECT_EQ(monthFee(c.child, QLatin1String(c.day), QLatin1String(c.procedure)), QLatin1String(c.expected));
        rollback();
    }
}

// A holiday child with the fee typed into the contract pays in its due month and every third
// month from it, in either direction.
TEST_F(FeeProcedures, HolidayChildEveryThirdMonth)
{
    child();
    exec({QStringLiteral("update QJ_BEIORT set OHNEBEITRAG = 'J', VON = '2023-01-01'"),
          QStringLiteral("update QJ_KINDHIS set BEITRAG = 90, BERECHNUNGSART = 1, B_DATFAELLIG = '2023-05-20', "
                         "DATUM = '2024-01-01' where ID = 5")});
    QStringList fees;
    for (int month = 1; month <= 12; ++month)
        fees << text(QStringLiteral("select cast(ABEITRAG as varchar(20)) from QJ_GET_BEITRAG(1, '2024-%1-10')")
                         .arg(month, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(fees.join(QLatin1Char(' ')),
              "0.00 90.00 0.00 0.00 90.00 0.00 0.00 90.00 0.00 0.00 90.00 0.00");
}
