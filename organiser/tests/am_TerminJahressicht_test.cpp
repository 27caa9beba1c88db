// The year view of a multi-date appointment: marks in two years, removing every mark, a mark
// set twice, and "Anlegen" closed without a change, offscreen on the program's database.

#include "am_TerminJahressicht.h"

#include "../../database/modules/organiser/tests/support/OrganiserTest.h"
#include "MainForm.h"
#include "TestApplication.h"
#include "vz7_DatumButton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tests the year view by selecting cells of its grid and marking them, then reading the dates from
// QJ_TERMINX and the span from VON and BIS in QJ_TERMIN. Work is queued with Dann(), which presses
// OK afterwards, and Bearbeiten() or Anlegen() then blocks until that has happened. The grid shows
// one year at a time, so a test has to call ZeigeJahr() before it marks days of another year.
const auto *const amTerminJahressichtApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Jahressicht : public OrganiserTest {
protected:
    // Selects the day (month row, day column) and marks it with Text.
    static void Markiere(Tam_TerminJahressicht &Dialog, int Monat, int Tag, const QString &Text)
    {
        // setRangeSelected() adds to the selection, so without clearing it the day marked before
        // would be marked again along with the new one.
        Dialog.gr->clearSelection();
        // Rows count from 0 but the days start at column 1: 20 November is row 10, column 20.
        Dialog.gr->setRangeSelected(QTableWidgetSelectionRange(Monat - 1, Tag, Monat - 1, Tag), true);
        Dialog.Markieren(Text);
    }
    // Work once the dialog shows, then OK.
    static void Dann(std::function<void(Tam_TerminJahressicht &)> Work)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, Work] {
            Tam_TerminJahressicht &d = am_TerminJahressicht();
            if (!d.isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            Work(d);
            // Pressed here for each test, so Work must leave the dialog open.
            d.ax_OK->trigger();
        });
        timer->start(10);
    }
    QVariant Wert(const QString &SQL)
    {
        const QVariant v = Value(SQL);
        // Ends the read, so that the next one starts a new transaction and sees what the dialog
        // has committed since.
        tr().commit();
        return v;
    }
};

TEST_F(Jahressicht, MarksInTwoYearsSpanBothAndRemovingAllClearsTheSpan)
{
    const int id = Termin("M", "Kurs", D(2026, 1, 1));
    Dann([](Tam_TerminJahressicht &d) {
        d.ZeigeJahr(D(2026, 1, 1));
        Markiere(d, 11, 20, QStringLiteral("X"));
        Markiere(d, 12, 31, QStringLiteral("X"));
        EXPECT_EQ(d.la_Anzahl->text(), QStringLiteral("2 Termine"));
        d.ZeigeJahr(D(2027, 1, 1));
        Markiere(d, 2, 3, QStringLiteral("X"));
        // The label counts the year shown, not the appointment: three marks are set by now, but
        // 2027 has one.
        EXPECT_EQ(d.la_Anzahl->text(), QStringLiteral("1 Termin"));
        d.ed_Lang->setText(QString(128, QLatin1Char('L')));
    });
    EXPECT_TRUE(am_TerminJahressicht().Bearbeiten(id));
    EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX WHERE TERMIN_ID=%1").arg(id)).toInt(), 3);
    // The span runs from the earliest mark to the latest, across the years, and replaces the start
    // of 1 January 2026 given at creation.
    EXPECT_EQ(Wert(QStringLiteral("SELECT CAST(VON AS DATE) FROM QJ_TERMIN WHERE ID=%1").arg(id)).toDate(), QDate(2026, 11, 20));
    EXPECT_EQ(Wert(QStringLiteral("SELECT CAST(BIS AS DATE) FROM QJ_TERMIN WHERE ID=%1").arg(id)).toDate(), QDate(2027, 2, 3));
    EXPECT_EQ(Wert(QStringLiteral("SELECT CHAR_LENGTH(LANG) FROM QJ_TERMIN WHERE ID=%1").arg(id)).toInt(), 128);

    Dann([](Tam_TerminJahressicht &d) {
        d.ZeigeJahr(D(2026, 1, 1));
        EXPECT_EQ(d.la_Anzahl->text(), QStringLiteral("2 Termine"));
        Markiere(d, 11, 20, QStringLiteral("X"));
        EXPECT_FALSE(d.Geaendert());  // marked already
        // Twelve month rows and 31 day columns, the whole year; the range also covers cells
        // without a day, such as 31 February.
        d.gr->setRangeSelected(QTableWidgetSelectionRange(0, 1, 11, 31), true);
        // Marking without a text removes the marks. It acts on the year shown, so 2027 needs its
        // own pass below.
        d.Markieren(QString());
        d.ZeigeJahr(D(2027, 1, 1));
        d.gr->setRangeSelected(QTableWidgetSelectionRange(0, 1, 11, 31), true);
        d.Markieren(QString());
    });
    EXPECT_TRUE(am_TerminJahressicht().Bearbeiten(id));
    EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX WHERE TERMIN_ID=%1").arg(id)).toInt(), 0);
    // With no mark left there is no span either: both columns must be NULL and not keep the old
    // dates.
    EXPECT_FALSE(Wert(QStringLiteral("SELECT VON FROM QJ_TERMIN WHERE ID=%1").arg(id)).isValid());
    EXPECT_FALSE(Wert(QStringLiteral("SELECT BIS FROM QJ_TERMIN WHERE ID=%1").arg(id)).isValid());
}

TEST_F(Jahressicht, NewAppointmentClosedWithoutChangeGivesNoId)
{
    const int vorher = Wert(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt();
    // No input at all, just the OK that Dann() adds. Anlegen() must then give 0 and leave no empty
    // row behind, which the count shows.
    Dann([](Tam_TerminJahressicht &) {});
    EXPECT_EQ(am_TerminJahressicht().Anlegen(), 0);
    EXPECT_EQ(Wert(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt(), vorher);
    Dann([](Tam_TerminJahressicht &d) {
        d.ed_Kurz->setText(QStringLiteral("Neu"));
        d.ZeigeJahr(D(2026, 1, 1));
        Markiere(d, 5, 4, QStringLiteral("X"));
    });
    const int id = am_TerminJahressicht().Anlegen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(Wert(QStringLiteral("SELECT KURZ FROM QJ_TERMIN WHERE ID=%1 AND ART='M'").arg(id)).toString(), QStringLiteral("Neu"));
}

TEST_F(Jahressicht, OthersAppointmentIsRefused)
{
    // Owned by Anderer instead of the current user. Nothing is queued with Dann(), so Bearbeiten()
    // must return false without showing the dialog.
    const int id = Termin("M", "Fremd", D(2026, 1, 1), TDateTime(), 0, Anderer);
    EXPECT_FALSE(am_TerminJahressicht().Bearbeiten(id));
    EXPECT_FALSE(headless->messages.isEmpty());
}

}  // namespace
