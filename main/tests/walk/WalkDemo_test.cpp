// The walk through every window on the sample database of every federal state, made as
// "/InstallDemo=XX" makes it for a single facility, in a database marked for sample data, so
// that every window opens on the data a trainer shows. CTest runs the states in eight parts side
// by side (GoogleTest's shards).

#include "support/WalkRun.h"

#include "DemoZufall.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TLand.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "vz7_fib.h"

#include <gtest/gtest.h>

namespace {

struct Beispiel {
    const char *Land;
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
    const std::optional<TLand> land = TLand::AusKuerzel(QString::fromLatin1(beispiel.Land));
    ASSERT_TRUE(land);
    const WalkResult walk = WalkThrough(beispiel.Schrift, QStringLiteral("Demodaten-") + land->Kuerzel(),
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
                                            angelegt = CreateDemodatenEinrichtung(land->Nr());
                                        });
    EXPECT_TRUE(angelegt) << "the sample set was not made";
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

// Saxony's at the largest font size the font-size dialog offers.
INSTANTIATE_TEST_SUITE_P(Land, WalkDemo,
                         ::testing::Values(Beispiel{"BW", 0}, Beispiel{"BY", 0}, Beispiel{"BE", 0}, Beispiel{"BB", 0},
                                           Beispiel{"HB", 0}, Beispiel{"HH", 0}, Beispiel{"HE", 0}, Beispiel{"MV", 0},
                                           Beispiel{"NI", 0}, Beispiel{"NW", 0}, Beispiel{"RP", 0}, Beispiel{"SL", 0},
                                           Beispiel{"SN", 24}, Beispiel{"ST", 0}, Beispiel{"SH", 0}, Beispiel{"TH", 0}),
                         [](const ::testing::TestParamInfo<Beispiel> &Info) {
                             return std::string(Info.param.Land)
                                    + (Info.param.Schrift ? "_" + std::to_string(Info.param.Schrift) + "pt" : "");
                         });

}  // namespace
