// The walk through every window on the sample database of every federal state (support/
// WalkSample.h). CTest runs the states in eight parts side by side (GoogleTest's shards).

#include "support/WalkRun.h"

#include "support/WalkSample.h"
#include "support/WalkTargets.h"

#include <gtest/gtest.h>

namespace {

struct Beispiel {
    const char *Land;
    int Schrift;  // 0: the font-size option off
};

class WalkDemo : public ::testing::TestWithParam<Beispiel> {};

TEST_P(WalkDemo, EveryWindowOfTheMainMenuOnASampleDatabase)
{
    const Beispiel beispiel = GetParam();
    bool angelegt = false;
    const std::optional<TLand> land = TLand::AusKuerzel(QString::fromLatin1(beispiel.Land));
    ASSERT_TRUE(land);
    Walker::Options options;
    options.Targets = WalkTargets() + SampleTargets();
    // The sets of Berlin and Thuringia store the runs of their finance systems (AllForOne,
    // MPS-BTSN): "Kassenschnittstelle drucken" offers them.
    if (land == TLand::BE || land == TLand::TH)
        options.Targets << QStringLiteral("am_DTADruck");
    const WalkResult walk = WalkThrough(beispiel.Schrift, QStringLiteral("Demodaten-") + land->Kuerzel(),
                                        [&](FbConnection &Connection) { angelegt = MakeSample(Connection, *land); },
                                        options);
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
