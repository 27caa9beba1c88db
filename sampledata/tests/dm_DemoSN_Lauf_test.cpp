// A Saxon sample set through its entry point on an installed database marked for sample data:
// the set and the program's own runs over it (fees, meal money, payments, closing step).

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "dm_Demo.h"
#include "dm_OT.h"
#include "dm_PAR.h"

namespace {

// Makes sample set 32 through CreateDemodaten and checks row totals, debits, payments and stored
// parameters. SetUp first enables sample data, marks the database and starts the random numbers;
// the run comes after that. Error lists of the fee runs are caught in a hook, so they can appear
// in the test's messages.
class DemoSNLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(32);
    }
    int Anzahl(const QString &SQL) { return Value(SQL).toInt(); }
};

TEST_F(DemoSNLauf, FederationFacilityIsMadeWithItsDebitsAndPayments)
{
    QStringList listen;
    // The hook holds a reference to the local list, so it is taken away directly after the run,
    // before the ASSERT can leave the function.
    TdmOT::ZeigeListe = [&](const QStringList &Liste, const QString &Caption) { listen << Caption << Liste; };
    const bool ok = CreateDemodaten(32);
    TdmOT::ZeigeListe = nullptr;
    ASSERT_TRUE(ok) << Meldungen() << listen.join(u'\n').toStdString();
    EXPECT_TRUE(listen.isEmpty()) << "no errors of the fee runs: " << listen.join(u'\n').toStdString();
    EXPECT_EQ(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")), 33);
    EXPECT_EQ(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KITA")), 1);
    EXPECT_EQ(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")), 280);
    EXPECT_GT(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS")), 0) << "the annual debit ran";
    EXPECT_GT(Anzahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISE")), 0) << "payments were booked";
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(WERT) FROM QJ_PAR WHERE UPPER(NAME) = 'ZBVFIBU'")).toString(),
              QStringLiteral("LumoCSV"));
    // Reloaded so that both reads see the values the run has stored.
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 32);
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("BUNDESLAND")), QStringLiteral("SN"));
}

}  // namespace
