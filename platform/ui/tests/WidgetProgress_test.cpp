// The progress dialog of the widget interaction: what it shows, how it follows the steps of the
// outermost run, and that its cancel only records the wish until the run ends.

#include "QtPrinters.h"
#include "TestApplication.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The dialog that is open now, with its parts.
struct Shown {
    Shown()
    {
        dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        label = dialog->findChild<QLabel *>();
        bar = dialog->findChild<QProgressBar *>();
        cancel = dialog->findChild<QPushButton *>();
    }
    QDialog *dialog = nullptr;
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *cancel = nullptr;
};

TEST(WidgetProgress, ModalDialogFollowsTheStepsOfTheOutermostRun)
{
    WidgetInteraction ui;
    ui.beginProgress(QStringLiteral("Datenbank prüfen"), QStringLiteral("Datenbank wird angepasst\rbitte warten"), 3);
    Shown shown;
    ASSERT_NE(shown.dialog, nullptr) << "a modal dialog is open";
    ASSERT_TRUE(shown.label && shown.bar && shown.cancel);
    EXPECT_TRUE(shown.dialog->isVisible());
    EXPECT_EQ(shown.dialog->windowModality(), Qt::ApplicationModal) << "other windows take no input";
    EXPECT_EQ(shown.dialog->windowTitle(), QStringLiteral("Datenbank prüfen"));
    EXPECT_EQ(shown.label->text(), QStringLiteral("Datenbank wird angepasst\nbitte warten"));
    EXPECT_EQ(shown.cancel->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(shown.bar->maximum(), 3);
    EXPECT_EQ(shown.bar->value(), 0);

    ui.stepProgress();
    ui.stepProgress(QStringLiteral("Tabellen"));
    EXPECT_EQ(shown.bar->value(), 2);
    EXPECT_EQ(shown.label->text(), QStringLiteral("Tabellen"));

    ui.beginProgress(QStringLiteral("Innen"), QStringLiteral("innen"), 10);
    ui.stepProgress(QStringLiteral("innen 1"));
    EXPECT_EQ(Shown().dialog, shown.dialog) << "an inner run shares the window";
    EXPECT_EQ(shown.dialog->windowTitle(), QStringLiteral("Datenbank prüfen"));
    EXPECT_EQ(shown.bar->value(), 2) << "an inner run does not move the bar";
    EXPECT_EQ(shown.label->text(), QStringLiteral("Tabellen"));
    ui.endProgress();
    EXPECT_EQ(Shown().dialog, shown.dialog) << "the inner end leaves the window open";

    ui.stepProgress();
    ui.stepProgress();
    EXPECT_EQ(shown.bar->value(), 3) << "the bar stops at its maximum";

    ui.endProgress();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the outermost end closes the window";
}

TEST(WidgetProgress, CancelIsRecordedAndTheWindowStaysUntilTheEnd)
{
    WidgetInteraction ui;
    ui.beginProgress(QStringLiteral("Import"), QStringLiteral("Dateien lesen"), 0);
    Shown shown;
    ASSERT_NE(shown.dialog, nullptr);
    EXPECT_EQ(shown.bar->minimum(), 0);
    EXPECT_EQ(shown.bar->maximum(), 0) << "no step count: a busy bar";
    EXPECT_FALSE(ui.progressCancelled());

    EXPECT_FALSE(shown.dialog->close()) << "the window cannot be closed during the run";
    EXPECT_TRUE(ui.progressCancelled()) << "closing asks for the cancel";
    EXPECT_TRUE(shown.dialog->isVisible());
    EXPECT_FALSE(shown.cancel->isEnabled());
    ui.endProgress();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(ui.progressCancelled()) << "no run open";

    ui.beginProgress(QStringLiteral("Import"), QString(), 2);
    Shown second;
    ASSERT_NE(second.dialog, nullptr);
    EXPECT_FALSE(ui.progressCancelled()) << "a new run starts uncancelled";
    second.cancel->click();
    EXPECT_TRUE(ui.progressCancelled());
    ui.stepProgress();
    EXPECT_TRUE(second.dialog->isVisible()) << "the run decides when it stops";
    ui.endProgress();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
