// The date-range dialog and the date button's free period.

#include "vz7_EingabeVonBis.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnCombo.h"
#include "vz7_DatumButton.h"
#include "vz7_date.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TDateTime D(const char *text)
{
    return GermanFormat::parseDate(QString::fromLatin1(text));
}

// Pins the working date, which the date button starts from and reports in its first event. The
// dialog runs modally, so its answer has to be queued with answer() before the call that opens it.
class EingabeVonBisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        Clocks::setWorkingDate(D("15.03.2024"));
        BerechneAktZeitraeume();
    }
    void TearDown() override { Clocks::setWorkingDate(TDateTime()); }

    // Fills the dialog once it runs and presses "Speichern" or "Abbruch".
    static void answer(const char *von, const char *bis, bool ok)
    {
        // Fires in the event loop of the open dialog. EingabeVonBis() must hand out the same
        // dialog that is running, or the fields of another one would be filled. The texts are
        // captured as pointers, so pass literals, which outlive the timer.
        QTimer::singleShot(0, [von, bis, ok] {
            Tvz7EingabeVonBis *dialog = EingabeVonBis();
            dialog->ed_Von->setText(QString::fromLatin1(von));
            dialog->ed_Bis->setText(QString::fromLatin1(bis));
            (ok ? dialog->ax_OK : dialog->ax_Cancel)->trigger();
        });
    }

    // Collects messages in ui->messages, so a refusal can be read there and does not wait for a
    // user.
    ScopedHeadless ui;
};

}  // namespace

TEST_F(EingabeVonBisTest, OnlyAPeriodWithItsStartBeforeItsEndIsTaken)
{
    Tvz7EingabeVonBis *dialog = EingabeVonBis();
    QStringList refused;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zeitraum festlegen"));
        EXPECT_EQ(dialog->ed_Von->text(), QStringLiteral("01.02.2024"));
        // No start, a start equal to the end 31.03.2024, and one after it.
        for (const char *von : {"", "31.03.2024", "01.04.2024"}) {
            dialog->ed_Von->setText(QString::fromLatin1(von));
            dialog->ax_OK->trigger();
            EXPECT_TRUE(dialog->isVisible()) << von;
            // Taking the message out means that the next attempt has to bring its own; without one
            // an empty string is recorded and the comparison below fails.
            refused.append(ui->messages.isEmpty() ? QString() : ui->messages.takeLast().text);
        }
        // One day before the end, the shortest period that is still accepted.
        dialog->ed_Von->setText(QStringLiteral("30.03.2024"));
        dialog->ax_OK->trigger();
    });
    // Both dates go in as the fields' first contents and come back changed after "Speichern".
    TDateTime von = D("01.02.2024");
    TDateTime bis = D("31.03.2024");
    EXPECT_TRUE(dialog->ExecuteVonBis(von, bis));
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Es muss ein Wert eingegeben werden."),
                                    QStringLiteral("Es muss ein gültiger Zeitraum eingegeben werden."),
                                    QStringLiteral("Es muss ein gültiger Zeitraum eingegeben werden.")}));
    EXPECT_EQ(von, D("30.03.2024"));
    EXPECT_EQ(bis, D("31.03.2024"));

    answer("", "", false);
    EXPECT_FALSE(dialog->ExecuteVonBis(von, bis)) << "Abbruch closes whatever the fields hold";
    // Cancelling leaves the caller's dates as they were.
    EXPECT_EQ(von, D("30.03.2024"));
}

TEST_F(EingabeVonBisTest, TheFreePeriodOfTheDateButtonComesFromTheDialog)
{
    TvzkDatumButton button;
    button.SetZeitraumMenu(true);
    button.show();
    QStringList fired;
    button.OnDatumChanged = [&](TDateTime &date) { fired.append(GermanFormat::formatDate(date)); };
    QAction *frei = nullptr;
    for (QAction *action : button.findChild<QMenu *>(QStringLiteral("pm_Zeitraum"))->actions())
        frei = action->text() == QStringLiteral("freier Zeitraum") ? action : frei;
    ASSERT_NE(frei, nullptr);

    // A valid period, so that the cancelling alone keeps it from being taken.
    answer("01.05.2024", "20.05.2024", false);
    frei->trigger();
    EXPECT_EQ(button.AnzeigeModus(), vzkdbm_Monat) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(fired.isEmpty());

    answer("01.05.2024", "20.05.2024", true);
    frei->trigger();
    EXPECT_EQ(button.AnzeigeModus(), vzkdbm_FreierZeitraum);
    EXPECT_EQ(button.GetVonBisText(), QStringLiteral("01.05.2024 - 20.05.2024"));
    EXPECT_EQ(button.GetAnzeigeText(), QStringLiteral("01.05.2024-20.05.2024"));
    // Two calls for one choice: the new mode first reports the working date, then the start from
    // the dialog follows.
    EXPECT_EQ(fired, (QStringList{QStringLiteral("15.03.2024"), QStringLiteral("01.05.2024")}))
        << "the mode change, then the new start";

    answer("02.05.2024", "03.05.2024", true);
    // In the free mode this opens the dialog instead of going to the working date, so the answer
    // is queued before it.
    button.HeuteClick();
    EXPECT_EQ(button.GetVonBisText(), QStringLiteral("02.05.2024 - 03.05.2024")) << "the middle button asks again";
}
