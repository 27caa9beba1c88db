// The program's start-up fills every hook that wires the features together.

#include "Hook.h"
#include "ProgrammHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgrammHooks, EveryHookIsInstalledAfterTheStart)
{
    InstallProgrammHooks();
    ASSERT_TRUE(HookBase::All().contains(QStringLiteral("Td4FrameEingabeOT::BLZEingabe")));
    const QStringList fehlen = HookBase::NotInstalled();
    EXPECT_TRUE(fehlen.isEmpty()) << "not installed: " << fehlen.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
