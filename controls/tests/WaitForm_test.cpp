// The wait windows: the action runs inside the shown window, which cannot be closed meanwhile
// and closes itself afterwards; a failing action reaches the caller once the window is gone;
// the book form's rows and their throttled event processing.

#include "jqn_dbtools.h"
#include "vz7_BitteWarten.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <memory>

namespace {

const auto *const waitFormApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A TDateTime counts days, so one millisecond is 1 / (24 * 60 * 60 * 1000) of its unit.
constexpr double Millisecond = 1.0 / 86400000.0;

TEST(WaitForm, ActionRunsInTheShownWindowThatRefusesToClose)
{
    QString shownText;
    // Starts as true so that the check below also fails when the action never runs or stops early.
    bool closedDuringTheAction = true;
    ExecuteWithBitteWarten(QStringLiteral("Liste wird aktualisiert"), [&] {
        // The window exists only while the action runs, so it is looked up and examined from
        // inside. A failing ASSERT_NE leaves just this lambda, and the later checks then fail on
        // the unchanged variables.
        auto *form = qobject_cast<TModalForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->size(), QSize(500, 50));
        EXPECT_TRUE(form->windowFlags() & Qt::Tool);
        shownText = form->TextLabel()->text();
        EXPECT_FALSE(form->MayClose());
        closedDuringTheAction = form->close();
    });
    EXPECT_EQ(shownText, QStringLiteral("Liste wird aktualisiert"));
    EXPECT_FALSE(closedDuringTheAction);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window closed itself";
}

TEST(WaitForm, FailingActionReachesTheCallerAfterTheWindowClosed)
{
    bool after = false;
    try {
        ExecuteWithBitteWarten(QStringLiteral("Bitte warten"), [] {
            throw Exception(QStringLiteral("Die Liste konnte nicht geladen werden."));
        });
        after = true;
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Die Liste konnte nicht geladen werden."));
    }
    EXPECT_FALSE(after) << "the caller must not go on as if the action had succeeded";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The book form passes on an abort in the same way. It is thrown by the first action; the
    // other three are left empty.
    EXPECT_THROW(ExecuteBookForm(TBookRowKind::None, TBookRowKind::None, 0,
                                 {[] { throw EAbort(); }, {}, {}, {}}),
                 EAbort);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WaitForm, BookFormRunsItsActionsInOrderWithTheValue)
{
    QStringList calls;
    TBookFormActions actions;
    actions.Plain = [&] { calls << QStringLiteral("plain"); };
    actions.WithProgress = [&](IBookFormProgress &) { calls << QStringLiteral("progress"); };
    actions.WithValue = [&](int value) { calls << QStringLiteral("value %1").arg(value); };
    actions.WithProgressAndValue = [&](IBookFormProgress &progress, int value) {
        // The progress interface handed to the actions is the form itself, which lets the action
        // read its height: 110 for these two row kinds.
        auto *form = dynamic_cast<TBookForm *>(&progress);
        ASSERT_NE(form, nullptr);
        calls << QStringLiteral("both %1 %2").arg(value).arg(form->height());
    };
    // The 42 reaches both actions that take a value, and the list pins the order: plain, progress,
    // value, both.
    ExecuteBookForm(TBookRowKind::LabelAndBar, TBookRowKind::Bar, 42, actions);
    EXPECT_EQ(calls, QStringList({QStringLiteral("plain"), QStringLiteral("progress"), QStringLiteral("value 42"),
                                  QStringLiteral("both 42 110")}));
}

// A book form on a fixed real clock; processesEvents tells whether some work processed events.
class BookFormRows : public ::testing::Test {
protected:
    // The clock reads the member at each call, so a test moves time by assigning to now.
    // TearDown() has to remove the function, because it captures this fixture.
    void SetUp() override { Clocks::setRealClock([this] { return now; }); }
    void TearDown() override { Clocks::setRealClock({}); }

    // Queues an event and says whether it ran during Work.
    template <class F>
    bool processesEvents(F work)
    {
        // The flag is shared with the timer's function, so it stays valid however late the timer
        // fires.
        auto ran = std::make_shared<bool>(false);
        QTimer::singleShot(0, [ran] { *ran = true; });
        work();
        const bool during = *ran;
        // Lets the queued event run if the work did not process it, so that no leftover disturbs
        // the next measurement.
        QCoreApplication::processEvents();
        return during;
    }

    // The fraction .25 is a quarter of a day, 06:00, far from midnight.
    TDateTime now = TDateTime(46000.25);
};

TEST_F(BookFormRows, HeightsFollowTheRowKinds)
{
    // A form without rows is 50 high; both mixed pairs add 60 to that, whichever row has the label
    // and the bar together.
    EXPECT_EQ(TBookForm(TBookRowKind::LabelAndBar, TBookRowKind::Bar, 0, {}).height(), 110);
    EXPECT_EQ(TBookForm(TBookRowKind::None, TBookRowKind::None, 0, {}).height(), 50);
    EXPECT_EQ(TBookForm(TBookRowKind::Label, TBookRowKind::LabelAndBar, 0, {}).height(), 110);
    EXPECT_EQ(TBookForm(TBookRowKind::None, TBookRowKind::None, 0, {}).width(), 400);
}

TEST_F(BookFormRows, TenStepsFillARowOfTenAndEventsAreProcessedAtMostEvery50Ms)
{
    TBookForm form(TBookRowKind::Bar, TBookRowKind::Label, 0, {});
    form.SetRowMax(10, 0);
    QProgressBar *bar = form.RowBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 1);

    EXPECT_TRUE(processesEvents([&] { form.StepRow(0); })) << "the first step processes events";
    // The limit is exclusive: exactly 50 ms is not enough. The skipped step must not restart the
    // interval either, since 1 ms later, 51 ms after the first step, events are processed again.
    now = now + 50 * Millisecond;
    EXPECT_FALSE(processesEvents([&] { form.StepRow(0); })) << "50 ms later: not yet";
    now = now + 1 * Millisecond;
    EXPECT_TRUE(processesEvents([&] { form.StepRow(0); })) << "more than 50 ms later";
    // Together with the three steps above this makes ten.
    for (int i = 0; i < 7; ++i)
        form.StepRow(0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "ten steps fill the bar";

    // A maximum of 0 is Qt's busy display without a percentage; a step must not turn it back into
    // a counted bar.
    form.SetRowMarquee(0);
    form.StepRow(0);
    EXPECT_EQ(bar->maximum(), 0);

    EXPECT_FALSE(processesEvents([&] { form.StepRow(1); })) << "a row without bar does nothing";
    // The clock has not moved since the last step that processed events, yet setting this text
    // processes them.
    EXPECT_TRUE(processesEvents([&] { form.SetRowText(QStringLiteral("Tabelle QJ_ADR"), 1); }));
    EXPECT_EQ(form.RowLabel(1)->text(), QStringLiteral("Tabelle QJ_ADR"));
    EXPECT_FALSE(processesEvents([&] { form.SetRowText(QStringLiteral("weg"), 2); })) << "row 2 has no label";
    EXPECT_EQ(form.RowLabel(0), nullptr);
}

}  // namespace
