// The hooks between the layers: a hook to fill reports itself until it is filled and raises
// its module's internal error when called empty; a hook with its own routine falls back on it.

#include "Exceptions.h"
#include "Hook.h"

#include <gtest/gtest.h>

namespace {

TEST(Hook, AnEmptyHookIsListedAndRaisesItsModulesInternalError)
{
    Hook<int(int)> verdoppeln("Test::Verdoppeln", "Testmodul", "Das Verdoppeln ist nicht eingerichtet.");
    EXPECT_TRUE(HookBase::NotInstalled().contains(QStringLiteral("Test::Verdoppeln")));
    try {
        verdoppeln(2);
        FAIL() << "no error raised";
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Interner Fehler im Modul [Testmodul]\r\rDas Verdoppeln ist nicht "
                                              "eingerichtet.\r\rBenachrichtigen Sie bitte Ihren Systemadministrator."));
    }

    verdoppeln = [](int Wert) { return 2 * Wert; };
    EXPECT_EQ(verdoppeln(21), 42);
    EXPECT_FALSE(HookBase::NotInstalled().contains(QStringLiteral("Test::Verdoppeln")));

    verdoppeln = nullptr;
    EXPECT_FALSE(verdoppeln);
    EXPECT_THROW(verdoppeln(1), EInternalError);
}

TEST(Hook, AHookWithItsOwnRoutineIsInstalledAndGetsItBack)
{
    {
        Hook<QString()> gruss("Test::Gruss", [] { return QStringLiteral("Hallo"); });
        EXPECT_TRUE(HookBase::All().contains(QStringLiteral("Test::Gruss")));
        EXPECT_FALSE(HookBase::NotInstalled().contains(QStringLiteral("Test::Gruss")));
        gruss = [] { return QStringLiteral("Test"); };
        EXPECT_EQ(gruss(), QStringLiteral("Test"));
        gruss = nullptr;
        EXPECT_EQ(gruss(), QStringLiteral("Hallo"));
    }
    EXPECT_FALSE(HookBase::All().contains(QStringLiteral("Test::Gruss")));
}

}  // namespace
