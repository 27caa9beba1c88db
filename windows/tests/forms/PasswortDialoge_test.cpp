// The password dialogs, on Qt's offscreen platform; messages are read from a headless user
// interaction.

#include "of_Passwort.h"
#include "of_PasswortAendern.h"

#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqn_hash.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Tests queue simulated user steps with WhileShown and then call a dialog's Execute, which blocks
// in a modal loop while the steps fill fields and trigger actions. Results are checked after
// Execute returns. Both dialogs come from accessors that return a reference, and each test runs
// the same object twice, so the second run also shows what the first one left behind.
const auto *const passwortDialogeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Runs Steps one after the other from the event loop of the modal dialog.
void WhileShown(std::vector<std::function<void()>> Steps)
{
    // The list and the index live on the heap because WhileShown returns before the first step
    // runs.
    auto run = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
    auto index = std::make_shared<size_t>(0);
    auto next = std::make_shared<std::function<void()>>();
    *next = [run, index, next] {
        // With two steps, the third call finds index 2 and ends the chain without a new timer.
        if (*index >= run->size())
            return;
        (*run)[(*index)++]();
        QTimer::singleShot(0, *next);
    };
    QTimer::singleShot(0, *next);
}

TEST(PasswordDialogs, CreateChecksTheRepetitionAndGivesTheHash)
{
    ScopedHeadless ui;
    Tam_PasswortAendern &dialog = am_PasswortAendern();
    qint32 hash = 7;
    WhileShown({[&] {
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passwort anlegen"));
                    EXPECT_FALSE(dialog.gb_Alt->isVisible());
                    dialog.ed_Neu->setText(QStringLiteral("neu"));
                    // Differs from the first entry in case only, so the comparison has to be
                    // case-sensitive.
                    dialog.ed_Neu2->setText(QStringLiteral("Neu"));
                    dialog.ax_OK->trigger();
                },
                [&] {
                    EXPECT_TRUE(dialog.isVisible());
                    dialog.ed_Neu2->setText(QStringLiteral("neu"));
                    dialog.ax_OK->trigger();
                }});
    // An old hash of 0 means there is no password yet: the dialog creates one and hides the group
    // for the old one.
    EXPECT_TRUE(dialog.Execute(0, hash));
    EXPECT_EQ(hash, HashStr(QStringLiteral("neu")));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Das neue Passwort stimmt nicht mit seiner Wiederholung überein."));

    WhileShown({[&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passwort ändern"));
        EXPECT_TRUE(dialog.gb_Alt->isVisible());
        EXPECT_TRUE(dialog.ed_alt->text().isEmpty());
        dialog.ed_alt->setText(QStringLiteral("neu"));
        dialog.ed_Neu->setText(QStringLiteral("anders"));
        dialog.ax_Cancel->trigger();
    }});
    // The same variable is old hash and output, so cancelling must leave it untouched.
    EXPECT_FALSE(dialog.Execute(hash, hash));
    EXPECT_EQ(hash, HashStr(QStringLiteral("neu")));
}

TEST(PasswordDialogs, OnePasswordIsEmptyAfterCancel)
{
    Tam_Passwort &dialog = am_Passwort();
    WhileShown({[&] {
        EXPECT_EQ(dialog.bb_OK->text(), QStringLiteral("Anmelden"));
        dialog.ed->setText(QStringLiteral("946"));
        dialog.ax_OK->trigger();
    }});
    EXPECT_EQ(dialog.Execute(QStringLiteral("Geben Sie das Administratorpasswort ein.")), QStringLiteral("946"));
    WhileShown({[&] {
        // The first run left "946" in this field, so Execute must clear it.
        EXPECT_TRUE(dialog.ed->text().isEmpty());
        dialog.ed->setText(QStringLiteral("946"));
        dialog.ax_Cancel->trigger();
    }});
    EXPECT_EQ(dialog.Execute(QStringLiteral("Passwort")), QString());
}

}  // namespace
