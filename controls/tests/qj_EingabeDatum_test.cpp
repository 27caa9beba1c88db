// The dialog that asks for one date.

#include "qj_EingabeDatum.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnCombo.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the program's single date dialog twice, once accepted and once cancelled. Each input is
// queued on a zero timer before AskDatum blocks in the dialog's event loop, and the outcome is
// read from the date passed in. The working date is pinned to 10.03.2024, so that a lone day is
// completed the same way on every run.
TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

class EingabeDatumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        Clocks::setWorkingDate(D("10.03.2024"));
    }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }
    ScopedHeadless ui;
};

}  // namespace

TEST_F(EingabeDatumTest, SpeichernNeedsADateAndAbbruchChangesNothing)
{
    Tam_EingabeDatum *dialog = am_EingabeDatum();
    EXPECT_EQ(am_EingabeDatum(), dialog) << "one dialog for the program";
    QTimer::singleShot(0, [dialog] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Kassenabschluss am"));
        EXPECT_EQ(dialog->ed_Datum->text(), QStringLiteral("..")) << "no date given";
        // Without a date OK is refused quietly: the last check of the test finds no message
        // recorded.
        dialog->ax_OK->trigger();
        EXPECT_TRUE(dialog->isVisible()) << "OK without a date stays open";
        dialog->ed_Datum->setText(QStringLiteral("20"));
        dialog->ax_OK->trigger();
    });
    TDateTime date;
    EXPECT_TRUE(dialog->AskDatum(QStringLiteral("Kassenabschluss am"), date));
    EXPECT_EQ(date, D("20.03.2024")) << "completed from the working date";
    EXPECT_FALSE(dialog->isVisible());

    QTimer::singleShot(0, [dialog] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Buchungsdatum"));
        EXPECT_EQ(dialog->ed_Datum->text(), QStringLiteral("20.03.2024"));
        // The cleared text must not reach the caller's date, as Cancel follows.
        dialog->ed_Datum->setText(QString());
        dialog->ax_Cancel->trigger();
    });
    EXPECT_FALSE(dialog->AskDatum(QStringLiteral("Buchungsdatum"), date));
    EXPECT_EQ(date, D("20.03.2024"));
    EXPECT_TRUE(ui->messages.isEmpty());
}
