// The walk through every window on sample databases: a set made as the chooser makes it, in a
// database marked for sample data, so that every window opens on the data a trainer shows.

#include "support/WalkRun.h"

#include "DemoZufall.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

namespace {

struct Beispiel {
    int Satz;
    int Schrift;  // 0: the font-size option off
};

class WalkDemo : public ::testing::TestWithParam<Beispiel> {
protected:
    static void SetUpTestSuite() { home = new WalkHome; }
    static void TearDownTestSuite() { delete home; }
    static inline WalkHome *home = nullptr;
};

TEST_P(WalkDemo, EveryWindowOfTheMainMenuOnASampleDatabase)
{
    const Beispiel beispiel = GetParam();
    bool angelegt = false;
    const WalkResult walk = WalkThrough(beispiel.Schrift, QStringLiteral("Demodaten-%1").arg(beispiel.Satz),
                                        [&](FbConnection &Connection) {
                                            FbTransaction mark(Connection);
                                            FbQuery query(mark);
                                            query.setSql(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES "
                                                                        "(GEN_ID(QJ_PAR, 1), 'DEMODATENENABLED', 'Ja')"));
                                            query.execute();
                                            mark.commit();
                                            Datenbank().SetDemodatenFlag();
                                            CommitIfActive(Datenbank().trMandant);
                                            DemoZufallStarten(7);
                                            angelegt = CreateDemodaten(static_cast<std::uint8_t>(beispiel.Satz));
                                        });
    EXPECT_TRUE(angelegt) << "the sample set was not made";
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Satz, WalkDemo, ::testing::Values(Beispiel{1, 0}, Beispiel{32, 24}),
                         [](const ::testing::TestParamInfo<Beispiel> &Info) {
                             return "Satz" + std::to_string(Info.param.Satz)
                                    + (Info.param.Schrift ? "_" + std::to_string(Info.param.Schrift) + "pt" : "");
                         });

}  // namespace
