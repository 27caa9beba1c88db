// A Mecklenburg-Vorpommern set through its entry point on an installed database marked for sample
// data: the set and the program's own runs over it (fees, meal money, payments, closing step).

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "dm_Demo.h"
#include "dm_PAR.h"

namespace {

class DemoMVLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(8);
    }
    int Zahl(const QString &SQL) { return Value(SQL).toInt(); }
};

TEST_F(DemoMVLauf, StatisticsSetIsMadeWithItsDebitsPaymentsAndClosingStep)
{
    ASSERT_TRUE(CreateDemodaten(11)) << Meldungen();
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")), 11);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KITA")), 1);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")), 280);
    EXPECT_GT(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS")), 0) << "the annual debit ran";
    EXPECT_GT(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISE")), 0) << "payments were booked";
    // The report values of the facility survive the common run.
    EXPECT_EQ(Value(QStringLiteral("SELECT BEZ FROM QJ_KITA_V WHERE KITA_ID = 11205 AND ART_ID = 11502")),
              QStringLiteral("0645"));
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 11);
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("BUNDESLAND")), QStringLiteral("MV"));
}

}  // namespace
