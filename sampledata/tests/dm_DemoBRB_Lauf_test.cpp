// The Brandenburg sample (what "/InstallDemo=BB" makes) through the whole run on 14.12.2026, made
// again at the start after an earlier run of it ended half way: the debit list holds every
// contract the sample made, the closing step's supplementary contracts too, and no write stays
// open.

#include "Clocks.h"
#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "dm_Demo.h"
#include "vz7_date.h"

#include <map>
#include <optional>

namespace {

class DemoBRBLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        Clocks::setWorkingDate(TDateTime::encodeDate(2026, 12, 14));
        SystemdatumFestlegen();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(4);
    }
    int Anzahl(const QString &SQL) { return Value(SQL).toInt(); }
};

TEST_F(DemoBRBLauf, ASetEndedHalfWayIsMadeAgainAtTheStartWithEveryContractInTheDebitList)
{
    // What a run of the facility sample that was killed after its wipe leaves.
    SetParameter(QStringLiteral("DEMODATENBEGONNEN"), QStringLiteral("1"));
    SetParameter(QStringLiteral("DEMODATENBEGONNENLAND"), QStringLiteral("4"));
    ui->queueAnswer(UserInteraction::Button::Yes);
    ASSERT_TRUE(UnfertigeDemodatenAnbieten()) << Meldungen();
    EXPECT_TRUE(listen.isEmpty()) << Meldungen();
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0) << "no write left open";
    EXPECT_FALSE(UnfertigeDemodaten().has_value());
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DEMODATEN'")).toString(), QStringLiteral("1"));

    // The closing step's supplementary contracts of payer 47: "Fördervertrag + Schulgeld"
    // (50,00 + 150,00) from August to October, then "Fördervertrag" (50,00).
    std::map<int, double> monate;
    FbQuery query(tr());
    query.setSql(QStringLiteral("SELECT EXTRACT(MONTH FROM DATUM), SUM(SOLL) FROM QJ_BEILISX WHERE ZAHLER_ID=47 "
                                "AND POSART IN ('W', 'U') AND DATUM BETWEEN '2026-08-01' AND '2026-12-31' GROUP BY 1"));
    for (query.execute(); !query.eof(); query.next())
        monate[query.field(0).asInt()] = query.field(1).asDouble();
    query.close();
    CommitIfActive(tr());
    EXPECT_EQ(monate, (std::map<int, double>{{8, 200.0}, {9, 200.0}, {10, 200.0}, {11, 50.0}, {12, 50.0}}));

    EXPECT_GT(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDZUS")), 0);
    EXPECT_EQ(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDZUS Z WHERE NOT EXISTS(SELECT 1 FROM QJ_BEILISY Y "
                                    "WHERE Y.QUELLE='W' AND Y.QUELLE_ID=Z.ID)")),
              0)
        << "every supplementary contract has its positions";
    EXPECT_EQ(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHIS H WHERE H.STATUS<>'Z' AND NOT EXISTS(SELECT 1 "
                                    "FROM QJ_BEILIS L WHERE L.KIND_ID=H.KIND_ID AND L.DATUM>=H.DATUM)")),
              0)
        << "every contract has month rows";
}

}  // namespace
