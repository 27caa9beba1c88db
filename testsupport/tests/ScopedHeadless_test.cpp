// The headless scope: what the business code asks reaches the scope's recorder, the default
// comes back when the scope ends, and a second scope inside the first is refused.

#include "ScopedHeadless.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

void ShowInfo(const QString &text)
{
    UserInteraction::current().ask({UserInteraction::Kind::Information, QStringLiteral("Info"), text, {}, {}});
}

TEST(ScopedHeadless, RecordsForItsScopeThenRestoresTheDefault)
{
    ShowInfo(QStringLiteral("vorher"));
    {
        ScopedHeadless ui;
        EXPECT_EQ(&UserInteraction::current(), &*ui);
        EXPECT_TRUE(ui->messages.isEmpty()) << "a fresh recorder";
        ui->queueAnswer(UserInteraction::Button::No);
        EXPECT_EQ(UserInteraction::current().ask({UserInteraction::Kind::Confirmation, QString(),
                                                  QStringLiteral("Löschen?"), {}, {}}),
                  UserInteraction::Button::No);
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages[0].text, QStringLiteral("Löschen?"));
    }
    auto *after = dynamic_cast<HeadlessInteraction *>(&UserInteraction::current());
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->messages.isEmpty()) << "the default again, without the scope's messages";
}

TEST(ScopedHeadless, ASecondScopeInsideTheFirstIsRefused)
{
    ScopedHeadless outer;
    EXPECT_THROW(ScopedHeadless inner, std::logic_error);
    EXPECT_EQ(&UserInteraction::current(), &*outer) << "the refused scope changed nothing";
    ShowInfo(QStringLiteral("noch da"));
    EXPECT_EQ(outer->messages.size(), 1);
}

}  // namespace
