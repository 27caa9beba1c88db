// The monthly debits of a child and their split among the payers, on a database created from
// the definition: the month computed from the contract, the split by further payers (percentage,
// amount, rest, all-but), day-exact months, payments booked against the positions and taken
// back, and paid positions that survive every recomputation as credits.

#include "DefinitionDatabase.h"

#include "Exceptions.h"
#include "FbQuery.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A further payer of child 1 (QJ_BEIZAHL).
struct FurtherPayer {
    int payer;
    const char *mode;   // CALCMODUS
    const char *value;  // BETRAG
    const char *von;
    const char *bis;    // nullptr: open-ended
    const char *kind = "B";
};

class DebitProcedures : public DefinitionTest {
protected:
    // Household 1 (first guardian: address 11) with child 1; further payers 21 and 22;
    // facility 1 whose fee table (fee place 5) charges 100.00 for fee kind 1 in 2024.
    void world()
    {
        for (const char *sql : {
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (11, '1', 'Berg, Anna')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (12, '2', 'Berg, Tom')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (21, 'Z', 'Jugendamt')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (22, 'Z', 'Arbeitgeber')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 11)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Sonnenblume', 5)",
                 "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BIS, EINKOMMEN, OHNEBEITRAG) "
                 "VALUES (1, 5, '2024-01-01', '2024-12-31', 'N', 'N')",
                 "INSERT INTO QJ_BEITRAG (ID, BETREUUNG, ART, BEZ) VALUES (1, 'K', 'K35', 'Kita 35 Std.')",
                 "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG) "
                 "VALUES (1, 1, 1, 0, 999999, 100)",
             })
            db.execute(QString::fromLatin1(sql));
    }
    void contract(int id, const char *status, const char *datum)
    {
        db.execute(QStringLiteral("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, NACHKITA, NACHART) "
                                  "VALUES (%1, 1, 1, '%2', '%3', 1, 1)")
                       .arg(id)
                       .arg(QLatin1String(status), QLatin1String(datum)));
    }
    void furtherPayer(int id, const FurtherPayer &p)
    {
        db.execute(QStringLiteral("INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, VON, BIS, CALCMODUS, "
                                  "BETRAG, WOFUER) VALUES (%1, 1, 1, %2, '%3', %4, '%5', %6, '%7')")
                       .arg(id)
                       .arg(p.payer)
                       .arg(QLatin1String(p.von),
                            p.bis ? QStringLiteral("'%1'").arg(QLatin1String(p.bis)) : QStringLiteral("NULL"),
                            QLatin1String(p.mode), QLatin1String(p.value), QLatin1String(p.kind)));
    }
    // Month row `id` of March 2024 with one fee position of `amount`; the triggers split it.
    void marchWithFee(int id, const char *amount)
    {
        db.execute(QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) "
                                  "VALUES (%1, 1, 1, 1, '2024-03-01')")
                       .arg(id));
        db.execute(QStringLiteral("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, "
                                  "BEZ) VALUES (%1, %1, 1, 1, 'B', %2, '2024-03-01', 'Beitrag')")
                       .arg(id)
                       .arg(QLatin1String(amount)));
    }
    // The rows of a select, columns joined by "|", rows by "; ", NULL as "-".
    QString rows(const QString &sql)
    {
        FbQuery query(*db.transaction);
        query.setSql(sql);
        query.execute();
        QStringList result;
        for (; !query.eof(); query.next()) {
            QStringList columns;
            for (int i = 0; i < query.fieldCount(); ++i) {
                const QVariant v = query.field(i).asVariant();
                columns.append(v.isValid() ? v.toString() : QStringLiteral("-"));
            }
            result.append(columns.join(QLatin1Char('|')));
        }
        query.close();
        return result.join(QStringLiteral("; "));
    }
    // The fee payer positions of a month row as "payer:SOLL/IST", by payer.
    QString split(int beilis, const char *kind = "B")
    {
        return rows(QStringLiteral("SELECT ZAHLER_ID || ':' || COALESCE(SOLL, '-') || '/' || COALESCE(IST, '-') "
                                   "FROM QJ_BEILISX WHERE BEILIS_ID = %1 AND POSART = '%2' ORDER BY ZAHLER_ID")
                        .arg(beilis)
                        .arg(QLatin1String(kind)));
    }
    QString text(const QString &sql) { return db.value(sql).toString(); }
    // The months of child 1 as "month:GESAMT/BEZAHLT".
    QString months()
    {
        return rows(QStringLiteral("SELECT EXTRACT(MONTH FROM DATUM) || ':' || COALESCE(GESAMT, '-') || '/' "
                                   "|| COALESCE(BEZAHLT, '-') FROM QJ_BEILIS WHERE KIND_ID = 1 ORDER BY DATUM"));
    }
    QString jahressoll(const char *ende)
    {
        return rows(QStringLiteral("SELECT '[' || AOK || ']' || AFEHLERTEXT FROM QJ_JAHRESSOLL(1, '%1')")
                        .arg(QLatin1String(ende)));
    }
    // Books a payment of `amount` by `payer` against payer position `beilisx` as the payment
    // booking does it: receipt, allocation, IST of the position and BEZAHLT of its month.
    void pay(int receipt, int beilisx, const char *amount)
    {
        const QString a = QLatin1String(amount);
        const QString month = text(QStringLiteral("SELECT BEILIS_ID FROM QJ_BEILISX WHERE ID = %1").arg(beilisx));
        const QString payer = text(QStringLiteral("SELECT ZAHLER_ID FROM QJ_BEILISX WHERE ID = %1").arg(beilisx));
        db.execute(QStringLiteral("INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, REST) "
                                  "VALUES (%1, 1, 1, %2, '2024-03-15', %3, 0)")
                       .arg(receipt)
                       .arg(payer, a));
        db.execute(QStringLiteral("UPDATE QJ_BEILISX SET IST = COALESCE(IST, 0) + %1 WHERE ID = %2").arg(a).arg(beilisx));
        EXPECT_FALSE(db.value(QStringLiteral("SELECT ABEZAHLT FROM QJ_BEILIS_ADD(%1, %2)").arg(month, a)).isNull());
        db.execute(QStringLiteral("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, ELT_ID) "
                                  "VALUES (%1, %1, %2, 'B', %3, 1, 1)")
                       .arg(receipt)
                       .arg(a)
                       .arg(beilisx));
    }
    int positionOf(int beilis, int payer)
    {
        return db.value(QStringLiteral("SELECT ID FROM QJ_BEILISX WHERE BEILIS_ID = %1 AND ZAHLER_ID = %2 "
                                       "AND POSART = 'B'")
                            .arg(beilis)
                            .arg(payer))
            .toInt();
    }
};

struct SplitCase {
    const char *name;
    const char *fee;
    std::vector<FurtherPayer> payers;
    const char *expected;  // payer positions of the fee, "payer:SOLL/IST"
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class PayerSplit : public DebitProcedures, public ::testing::WithParamInterface<SplitCase> {};

}  // namespace

// The fee of March is split among the further payers entered after it (each entry splits the
// month again); the default payer (the household's first guardian, 11) owes the rest.
TEST_P(PayerSplit, OfMonthlyFee)
{
    const SplitCase &c = GetParam();
    world();
    marchWithFee(1, c.fee);
    EXPECT_EQ(split(1), QStringLiteral("11:%1/-").arg(QLatin1String(c.fee)));
    int id = 1;
    for (const FurtherPayer &p : c.payers)
        furtherPayer(id++, p);
    EXPECT_EQ(split(1), QLatin1String(c.expected));
    EXPECT_EQ(text("SELECT GESAMT || '' FROM QJ_BEILIS WHERE ID = 1"), QLatin1String(c.fee));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PayerSplit,
    ::testing::Values(
        SplitCase{"PercentThenAmount", "100.00",
                  {{21, "%", "30", "2024-01-01", "2024-12-31"}, {22, "A", "50", "2024-01-01", "2024-12-31"}},
                  "11:20.00/-; 21:30.00/-; 22:50.00/-"},
        SplitCase{"AmountThenPercent", "100.00",
                  {{22, "A", "50", "2024-01-01", "2024-12-31"}, {21, "%", "30", "2024-01-01", "2024-12-31"}},
                  "11:20.00/-; 21:30.00/-; 22:50.00/-"},
        // payers without an end date pay from their start on
        SplitCase{"OpenEnded", "100.00",
                  {{21, "%", "30", "2024-03-01", nullptr}, {22, "A", "50", "2023-08-01", nullptr}},
                  "11:20.00/-; 21:30.00/-; 22:50.00/-"},
        SplitCase{"RestOnly", "100.00", {{21, "R", "0", "2024-01-01", nullptr}}, "21:100.00/-"},
        SplitCase{"AmountAboveFee", "100.00", {{21, "A", "150", "2024-01-01", nullptr}}, "21:100.00/-"},
        SplitCase{"AllButTwenty", "100.00", {{21, "D", "20", "2024-01-01", nullptr}}, "11:20.00/-; 21:80.00/-"},
        SplitCase{"AllButTwentyOfFifteen", "15.00", {{21, "D", "20", "2024-01-01", nullptr}}, "11:15.00/-"},
        SplitCase{"PercentRounded", "99.99", {{21, "%", "12.5", "2024-01-01", nullptr}},
                  "11:87.49/-; 21:12.50/-"},
        SplitCase{"OutsideTheirPeriod", "100.00",
                  {{21, "%", "30", "2024-01-01", "2024-02-29"}, {22, "R", "0", "2024-04-01", nullptr}},
                  "11:100.00/-"},
        SplitCase{"OtherKind", "100.00", {{21, "R", "0", "2024-01-01", nullptr, "V"}}, "11:100.00/-"}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

// A payer that was paid keeps its position when it owes nothing any more: its SOLL becomes 0
// and the payment stays booked as a credit of the month.
TEST_F(DebitProcedures, PaidPositionKeptWhenPayerGoes)
{
    world();
    marchWithFee(1, "100");
    // in the order of entry: the fixed amount first, then the rest
    furtherPayer(1, {22, "A", "10", "2024-01-01", nullptr});
    furtherPayer(2, {21, "R", "0", "2024-01-01", nullptr});
    ASSERT_EQ(split(1), QStringLiteral("21:90.00/-; 22:10.00/-"));
    pay(1, positionOf(1, 21), "40");
    EXPECT_EQ(months(), QStringLiteral("3:100.00/40.00"));

    db.execute("DELETE FROM QJ_BEIZAHL WHERE ID = 2");
    EXPECT_EQ(split(1), QStringLiteral("11:90.00/-; 21:0.00/40.00; 22:10.00/-"));
    db.execute("DELETE FROM QJ_BEIZAHL WHERE ID = 1");
    EXPECT_EQ(split(1), QStringLiteral("11:100.00/-; 21:0.00/40.00"));
    EXPECT_EQ(months(), QStringLiteral("3:100.00/40.00"));
}

// The months of a contract computed from its start up to the day before the end, each split
// among the payers; the text reports success.
TEST_F(DebitProcedures, AnnualDebitSplitsEveryMonth)
{
    world();
    contract(2, "B", "2024-01-01");
    furtherPayer(1, {21, "%", "30", "2024-02-01", nullptr});
    EXPECT_EQ(jahressoll("2024-04-01"), QStringLiteral("[ ]ALLES PALETTI"));
    EXPECT_EQ(months(), QStringLiteral("1:100.00/0.00; 2:100.00/0.00; 3:100.00/0.00"));
    EXPECT_EQ(rows("SELECT EXTRACT(MONTH FROM L.DATUM) || '|' || Y.BEZ || '|' || Y.QUELLE || '|' || Y.QUELLE_ID "
                   "|| '|' || Y.BETRAG || '|' || Y.BEITAB_ID || '|' || Y.FTAGGENAU || '|' || L.BEITRAG_ID "
                   "FROM QJ_BEILIS L JOIN QJ_BEILISY Y ON Y.BEILIS_ID = L.ID ORDER BY L.DATUM"),
              QStringLiteral("1|Beitrag|V|2|100.00|1|1.0000|1; 2|Beitrag|V|2|100.00|1|1.0000|1; "
                             "3|Beitrag|V|2|100.00|1|1.0000|1"));
    const int january = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-01-01'").toInt();
    const int march = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-03-01'").toInt();
    EXPECT_EQ(split(january), QStringLiteral("11:100.00/-"));
    EXPECT_EQ(split(march), QStringLiteral("11:70.00/-; 21:30.00/-"));

    // An end before the latest month recomputes up to and including that month.
    db.execute("UPDATE QJ_BEITAB SET BEITRAG = 120 WHERE ID = 1");
    EXPECT_EQ(jahressoll("2024-02-01"), QStringLiteral("[ ]ALLES PALETTI"));
    EXPECT_EQ(months(), QStringLiteral("1:120.00/0.00; 2:120.00/0.00; 3:120.00/0.00"));
    EXPECT_EQ(split(march), QStringLiteral("11:84.00/-; 21:36.00/-"));

    EXPECT_EQ(rows("SELECT '[' || AOK || ']' || AFEHLERTEXT FROM QJ_JAHRESSOLL(99, '2024-04-01')"),
              QStringLiteral("[K]KIND NICHT GEFUNDEN."));
}

// A fault of the fee determination stops the run at that month and leaves it untouched.
TEST_F(DebitProcedures, AnnualDebitStopsAtFault)
{
    world();
    db.execute("UPDATE QJ_BEIORT SET BIS = '2024-02-29' WHERE ID = 1");
    contract(2, "B", "2024-01-01");
    const QString result = jahressoll("2024-05-01");
    EXPECT_TRUE(result.startsWith(QStringLiteral("[F]Kita 1 hat zum 2024-03-01"))) << result.toStdString();
    EXPECT_EQ(months(), QStringLiteral("1:100.00/0.00; 2:100.00/0.00"));
}

// When the contract ends, unpaid months are emptied and removed; a paid month keeps its
// payer position with SOLL 0 (a credit), and so it does when no contract is left at all.
TEST_F(DebitProcedures, PaidPositionsSurviveRecomputation)
{
    world();
    contract(2, "B", "2024-01-01");
    ASSERT_EQ(jahressoll("2024-05-01"), QStringLiteral("[ ]ALLES PALETTI"));
    const int february = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-02-01'").toInt();
    const int march = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-03-01'").toInt();
    pay(1, positionOf(february, 11), "100");
    pay(2, positionOf(march, 11), "30");
    EXPECT_EQ(months(), QStringLiteral("1:100.00/0.00; 2:100.00/100.00; 3:100.00/30.00; 4:100.00/0.00"));

    contract(3, "Z", "2024-02-01");  // deregistered from February on
    EXPECT_EQ(jahressoll("2024-05-01"), QStringLiteral("[ ]ALLES PALETTI"));
    EXPECT_EQ(months(), QStringLiteral("1:100.00/0.00; 2:0.00/100.00; 3:0.00/30.00"));
    EXPECT_EQ(split(february), QStringLiteral("11:0.00/100.00"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISY WHERE BEILIS_ID = %1").arg(march)), "1");
    EXPECT_EQ(text(QStringLiteral("SELECT BETRAG || '' FROM QJ_BEILISY WHERE BEILIS_ID = %1").arg(march)), "0.00");
    EXPECT_TRUE(db.value(QStringLiteral("SELECT BEITRAG_ID FROM QJ_BEILIS WHERE ID = %1").arg(march)).isNull());
    EXPECT_EQ(text(QStringLiteral("SELECT KITA_ID FROM QJ_BEILIS WHERE ID = %1").arg(march)), "1");

    // Without any contract every fee position goes, except the paid ones.
    db.execute("DELETE FROM QJ_KINDHIS");
    EXPECT_EQ(jahressoll("2024-05-01"), QStringLiteral("[ ]KEIN VERTRAG ZUM KIND GEFUNDEN."));
    EXPECT_EQ(months(), QStringLiteral("2:0.00/100.00; 3:0.00/30.00"));
    EXPECT_EQ(split(march), QStringLiteral("11:0.00/30.00"));
    EXPECT_EQ(text("SELECT COUNT(*) FROM QJ_BEILISY"), "0");

    // Taking the payment back leaves an empty month that the next run removes.
    db.execute("DELETE FROM QJ_BEILISE WHERE ID = 2");
    EXPECT_EQ(split(march), QStringLiteral("11:0.00/0.00"));
    EXPECT_EQ(months(), QStringLiteral("2:0.00/100.00; 3:0.00/0.00"));
    jahressoll("2024-05-01");
    EXPECT_EQ(months(), QStringLiteral("2:0.00/100.00"));
}

// Payments booked against the open positions of several payers; an overpaid month becomes a
// credit when the fee drops, and deleting the allocations takes the payments back.
TEST_F(DebitProcedures, PaymentsAndCredits)
{
    world();
    marchWithFee(1, "100");
    furtherPayer(1, {21, "%", "30", "2024-01-01", nullptr});
    pay(1, positionOf(1, 21), "30");
    pay(2, positionOf(1, 11), "50");
    EXPECT_EQ(split(1), QStringLiteral("11:70.00/50.00; 21:30.00/30.00"));
    EXPECT_EQ(months(), QStringLiteral("3:100.00/80.00"));

    // the fee drops to 40: the further payer has paid 18.00 too much
    db.execute("UPDATE QJ_BEILISY SET BETRAG = 40 WHERE ID = 1");
    EXPECT_EQ(split(1), QStringLiteral("11:28.00/50.00; 21:12.00/30.00"));
    EXPECT_EQ(months(), QStringLiteral("3:40.00/80.00"));

    db.execute("DELETE FROM QJ_BEILISE WHERE ID = 1");
    EXPECT_EQ(split(1), QStringLiteral("11:28.00/50.00; 21:12.00/0.00"));
    EXPECT_EQ(months(), QStringLiteral("3:40.00/50.00"));

    // a dunning fee gets its payment back the same way
    db.execute("INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, SOLL, IST) VALUES (7, 11, 5, 5)");
    db.execute("INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (3, 1, 11, 5)");
    db.execute("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID) VALUES (3, 3, 5, 'M', 7)");
    db.execute("DELETE FROM QJ_BEILISEX WHERE ID = 3");
    EXPECT_EQ(text("SELECT IST || '' FROM QJ_MAHNG WHERE ID = 7"), "0.00");
    EXPECT_EQ(months(), QStringLiteral("3:40.00/50.00"));

    EXPECT_EQ(text("SELECT ABEZAHLT || '' FROM QJ_BEILIS_ADD(1, 2.5)"), "52.50");
    EXPECT_EQ(text("SELECT ABEZAHLT || '' FROM QJ_BEILIS_ADD(999, 2.5)"), "0.00");

    // a deleted month takes its positions along; their triggers find no month to split
    db.execute("DELETE FROM QJ_BEILIS WHERE ID = 1");
    EXPECT_EQ(text("SELECT COUNT(*) FROM QJ_BEILISX") + text("SELECT COUNT(*) FROM QJ_BEILISY"), "00");
}

// A month with a change of contract computed day-exactly holds one fee position per contract;
// computing it by month afterwards leaves one.
TEST_F(DebitProcedures, DayExactMonthThenMonthly)
{
    world();
    db.execute("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (100, 'BVBEILISX_V', 'Ja') MATCHING (NAME)");
    contract(2, "B", "2024-01-01");
    contract(3, "U", "2024-03-16");
    db.execute("UPDATE QJ_KINDHIS SET ESSENGELD = 40 WHERE ID = 3");
    const QString first = text("EXECUTE PROCEDURE QJ_BV_TAGGENAU(1, 1, 1, 2, 1, 1, '2024-03-10', 48.39, 19.35, 'J', 0.4839)");
    const QString second = text("EXECUTE PROCEDURE QJ_BV_TAGGENAU(1, 1, 1, 3, 1, 0, '2024-03-20', 51.61, 20.65, 'J', 0.5161)");
    EXPECT_EQ(first, second);
    EXPECT_EQ(rows("SELECT POSART || '|' || BEZ || '|' || QUELLE_ID || '|' || BETRAG || '|' || FTAGGENAU || '|' "
                   "|| COALESCE(BEITAB_ID, '-') FROM QJ_BEILISY ORDER BY ID"),
              QStringLiteral("B|Beitrag|2|48.39|0.4839|1; V|Verpflegung|2|19.35|0.4839|-; "
                             "B|Beitrag|3|51.61|0.5161|-; V|Verpflegung|3|20.65|0.5161|-"));
    EXPECT_EQ(split(first.toInt()), QStringLiteral("11:100.00/-"));
    EXPECT_EQ(split(first.toInt(), "V"), QStringLiteral("11:40.00/-"));
    // the same call again updates its positions
    text("EXECUTE PROCEDURE QJ_BV_TAGGENAU(1, 1, 1, 3, 1, 0, '2024-03-31', 50, 20, 'J', 0.5)");
    EXPECT_EQ(split(first.toInt()), QStringLiteral("11:98.39/-"));

    // By month the contract of the first day counts; its meal money comes from the contract.
    EXPECT_EQ(rows("SELECT '[' || AOK || ']' FROM QJ_MONATSSOLL(1, '2024-03-31')"), QStringLiteral("[ ]"));
    EXPECT_EQ(rows("SELECT POSART || '|' || QUELLE_ID || '|' || BETRAG || '|' || FTAGGENAU FROM QJ_BEILISY "
                   "ORDER BY POSART, ID"),
              QStringLiteral("B|2|100.00|1.0000; V|2|0.00|1.0000"));
    EXPECT_EQ(rows("SELECT '[' || AOK || ']' FROM QJ_MONATSSOLL(1, '2024-04-01')"), QStringLiteral("[ ]"));
    const int april = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-04-01'").toInt();
    EXPECT_EQ(split(april), QStringLiteral("11:100.00/-"));
    EXPECT_EQ(split(april, "V"), QStringLiteral("11:40.00/-"));

    // Deregistered from April on: the contract's fee and meal money go, meals entered by hand
    // stay owed, and the month keeps its facility.
    db.execute(QStringLiteral("INSERT INTO QJ_BEILISY (ID, BEILIS_ID, KIND_ID, ELT_ID, POSART, BETRAG, DATUM, BEZ, "
                              "QUELLE) VALUES (90, %1, 1, 1, 'V', 5, '2024-04-01', 'Ausflug', 'H')")
                   .arg(april));
    EXPECT_EQ(split(april, "V"), QStringLiteral("11:45.00/-"));
    contract(4, "Z", "2024-04-01");
    EXPECT_EQ(rows("SELECT '[' || AOK || ']' FROM QJ_MONATSSOLL(1, '2024-04-01')"), QStringLiteral("[ ]"));
    EXPECT_EQ(split(april), QString());
    EXPECT_EQ(split(april, "V"), QStringLiteral("11:5.00/-"));
    EXPECT_EQ(rows(QStringLiteral("SELECT POSART || QUELLE || BETRAG FROM QJ_BEILISY WHERE BEILIS_ID = %1").arg(april)),
              QStringLiteral("VH5.00"));
    EXPECT_EQ(rows(QStringLiteral("SELECT KITA_ID || '|' || COALESCE(BEITRAG_ID, '-') || '|' || GESAMT "
                                  "FROM QJ_BEILIS WHERE ID = %1")
                       .arg(april)),
              QStringLiteral("1|-|5.00"));
}

// The further payers bound to a contract end the day before the next contract begins.
TEST_F(DebitProcedures, FurtherPayersOfContracts)
{
    world();
    contract(2, "B", "2024-01-01");
    contract(3, "U", "2024-03-01");
    db.execute("INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, KINDHIS_ID, VON, BIS, CALCMODUS, BETRAG, "
               "WOFUER) VALUES (1, 1, 1, 22, 3, '2024-03-01', '2024-07-31', 'A', 10, 'B')");
    db.execute("INSERT INTO QJ_BEIZAHL (ID, ELT_ID, KIND_ID, ZAHLER_ID, KINDHIS_ID, VON, CALCMODUS, BETRAG, WOFUER) "
               "VALUES (2, 1, 1, 21, 2, '2024-01-01', 'R', 0, 'B')");
    ASSERT_EQ(jahressoll("2024-05-01"), QStringLiteral("[ ]ALLES PALETTI"));
    const int march = db.value("SELECT ID FROM QJ_BEILIS WHERE DATUM = '2024-03-01'").toInt();
    EXPECT_EQ(split(march), QStringLiteral("21:90.00/-; 22:10.00/-"));

    db.execute("EXECUTE PROCEDURE QJ_BEIZAHL_KINDHIS(1)");
    EXPECT_EQ(rows("SELECT ID || '|' || COALESCE(BIS, '-') FROM QJ_BEIZAHL ORDER BY ID"),
              QStringLiteral("1|2024-07-31; 2|2024-02-29"));
    EXPECT_EQ(split(march), QStringLiteral("11:90.00/-; 22:10.00/-"));
}

// Positions entered by hand or by the fee modules, and the list of the new fees.
TEST_F(DebitProcedures, EntriesAndNewFees)
{
    world();
    // other kinds than the fee open no month of their own
    EXPECT_EQ(rows("SELECT AELT_ID || '|' || ABEILIS_ID || '|' || ABEILISX_ID || '|' || AGESAMT "
                   "FROM QJ_SET_BEILISX(21, 1, 1, 1, 1, '2024-05-01', 'S', 0, 12)"),
              QStringLiteral("0|0|0|0.00"));
    const QString fee = rows("SELECT AELT_ID || '|' || AGESAMT FROM QJ_SET_BEILISX(21, 1, 1, 1, 1, '2024-05-01', 'B', "
                             "0, 80)");
    EXPECT_EQ(fee, QStringLiteral("1|80.00"));
    EXPECT_EQ(rows("SELECT AGESAMT || '' FROM QJ_SET_BEILISX(21, 1, 1, 1, 1, '2024-05-01', 'S', 0, 12)"),
              QStringLiteral("92.00"));
    EXPECT_EQ(rows("SELECT BEITRAG_ID || '|' || BEITAB_ID || '|' || GESAMT FROM QJ_BEILIS"),
              QStringLiteral("1|1|92.00"));

    // QJ_SET_BEILISY adds to the position of the same source, a select yields no row; the
    // position is split among the payers of its kind again (here the default payer alone)
    EXPECT_EQ(rows("SELECT * FROM QJ_SET_BEILISY(1, 1, '2024-05-01', 'Ausflug', NULL, '2024-05-02', 'H', NULL, 0, "
                   "'S', 0, 7.5)"),
              QString());
    const QString added = text("EXECUTE PROCEDURE QJ_SET_BEILISY(1, 1, '2024-05-01', 'Ausflug Zoo', NULL, "
                               "'2024-05-03', 'H', NULL, 0, 'S', 0, 2.5)");
    EXPECT_EQ(added, QStringLiteral("1"));
    EXPECT_EQ(rows("SELECT BEZ || '|' || BETRAG FROM QJ_BEILISY"), QStringLiteral("Ausflug Zoo|10.00"));
    EXPECT_EQ(split(db.value("SELECT ID FROM QJ_BEILIS").toInt(), "S"), QStringLiteral("11:10.00/-"));
    EXPECT_EQ(text("EXECUTE PROCEDURE QJ_SET_BEILISY(1, 1, '2024-06-01', 'x', NULL, NULL, 'H', NULL, 0, 'S', 0, 1)"),
              QStringLiteral("0"));

    db.execute("INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (50, 19, 'E', 'geringes Einkommen')");
    db.execute("INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN, FREISTELL, MAXBEITRAG) "
               "VALUES (1, 1, '2024-01-01', 1500, 'E', 60)");
    EXPECT_EQ(rows("SELECT DATUM, KITA_ID, GESAMT, TRIM(BEITRART), BEITRAG, VERPFLEG, SONSTKOST, ZUSBETR, "
                   "TRIM(BEITRARTL), EKVON, EKBIS, EINKOMMEN, TRIM(FREISTELLGRUND), MAXBEITRAG "
                   "FROM QJ_KIND_NEUEBEITRAEGE(1, '2024-04-01')"),
              QStringLiteral("2024-05-01|1|90|K35|0|0|10|0|Kita 35 Std.|0|999999|1500|geringes Einkommen|60"));
    EXPECT_EQ(rows("SELECT DATUM FROM QJ_KIND_NEUEBEITRAEGE(1, '2024-06-01')"), QString());

    EXPECT_EQ(text("SELECT AREST || '' FROM QJ_BEILISE_NACHRECHNEN(1)"), "0.00");
    db.execute("EXECUTE PROCEDURE QJ_CHECK_BEIMON_BI(1, '2024-05-01')");
    db.execute("INSERT INTO QJ_BEIMON (ID, KIND_ID, DATUM) VALUES (1, 1, '2024-05-01')");
    EXPECT_THROW(db.execute("EXECUTE PROCEDURE QJ_CHECK_BEIMON_BI(1, '2024-05-01')"), Exception);
}
