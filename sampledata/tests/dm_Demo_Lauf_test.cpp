// The common run of a sample set on an installed database: a set that fails leaves nothing of
// itself and names the step; a set that succeeds replaces the data, counts its ids from the start
// and records itself.

#include "DemoZufall.h"
#include "Exceptions.h"
#include "DemoLaufTest.h"
#include "dm_Demo.h"
#include "dm_PAR.h"

#include <functional>

namespace {

// A set whose generator is the test's.
class TdmDemoLaufProbe : public TdmDemo {
public:
    using TdmDemo::TdmDemo;
    std::function<bool(TdmDemo &)> Generator;
    std::function<bool(TdmDemo &)> Nachlauf = [](TdmDemo &) { return true; };
    bool Erzeugen(const TDemodaten_Record &) override { return Generator(*this); }
    bool Nachbereiten(const TDemodaten_Record &) override { return Nachlauf(*this); }
};

class DemoLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        Execute({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (GEN_ID(QJ_ADR, 1), 'T', 'Altbestand')")});
        DemoZufallStarten(7);
    }
    bool Lauf(std::function<bool(TdmDemo &)> Generator, std::function<bool(TdmDemo &)> Nachlauf = nullptr)
    {
        FbTransaction transaktion(Datenbank().dbMandant.Connection());
        TdmDemoLaufProbe probe(transaktion);
        probe.Generator = std::move(Generator);
        if (Nachlauf)
            probe.Nachlauf = std::move(Nachlauf);
        return probe.RunDemodaten(Demodaten[1]);
    }
    int Altbestand() { return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Altbestand'")).toInt(); }
};

TEST_F(DemoLauf, AFailingSetLeavesNothingOfItselfAndNamesTheStep)
{
    EXPECT_FALSE(Lauf([](TdmDemo &demo) {
        demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        throw Exception(QStringLiteral("Die Probe ist fehlgeschlagen."));
        return true;
    }));
    ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Testdaten \rBrandenburger Personalbedarf und Meldebogen\r "
                                                   "wurden nicht angelegt.\r\rAnlegen der Demodaten:\rDie Probe ist "
                                                   "fehlgeschlagen."));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), -1);
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false)) << "still a database for sample data";
}

TEST_F(DemoLauf, ASetFailingInItsLastStepIsRemovedAgainAsTheFailureBoxSays)
{
    EXPECT_FALSE(Lauf(
        [](TdmDemo &demo) {
            demo._DemoInit(4);
            demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
            return true;
        },
        [](TdmDemo &) -> bool { throw Exception(QStringLiteral("Der Nachlauf ist fehlgeschlagen.")); }));
    ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Testdaten \rBrandenburger Personalbedarf und Meldebogen\r "
                                                   "wurden nicht angelegt.\r\rNachbereitung der Demodaten:\rDer "
                                                   "Nachlauf ist fehlgeschlagen."));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")).toInt(), 0) << "nor the closing step's notes";
    EXPECT_EQ(Altbestand(), 0) << "the wipe before the set stays";
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), -1);
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false)) << "still a database for sample data";
}

TEST_F(DemoLauf, AGeneratorAnsweringFalseLeavesNothingOfItself)
{
    EXPECT_FALSE(Lauf([](TdmDemo &demo) {
        demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        return false;
    }));
    ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Erzeugung der Demodaten\rBrandenburger Personalbedarf und "
                                                   "Meldebogen\rist fehlgeschlagen.\r\rAnlegen der Demodaten"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
}

TEST_F(DemoLauf, ASetReplacesTheDataCountsItsIdsAfreshAndRecordsItself)
{
    int ersteAdresse = 0;
    EXPECT_TRUE(Lauf([&](TdmDemo &demo) {
        demo._DemoInit(4);
        ersteAdresse = demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        return true;
    })) << Meldungen();
    EXPECT_EQ(Altbestand(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR")).toInt(), 1) << "ids count from the start again";
    EXPECT_GT(ersteAdresse, 0);
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")).toInt(), 280) << "the closing step's note tree";
}

}  // namespace
