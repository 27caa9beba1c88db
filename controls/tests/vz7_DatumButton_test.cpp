// The date button: periods of every display mode, stepping, texts, events and restoring.

#include "vz7_DatumButton.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "QtPrinters.h"
#include "TestApplication.h"
#include "vz7_FontSize.h"
#include "vz7_date.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Turns dd.mm.yyyy text into a date. Empty text gives an unset TDateTime without asking the
// parser.
TDateTime D(const char *text)
{
    return text[0] ? GermanFormat::parseDate(QString::fromLatin1(text)) : TDateTime();
}

// The way back from D: an unset date becomes an empty string, so a button without a period reads
// "-" where its two dates would stand.
QString T(TDateTime date)
{
    return date.isSet() ? GermanFormat::formatDate(date) : QString();
}

// Pins the working date to 15.03.2024. The "ab heute" modes, the middle button and a change of
// mode all take their date from it, so the expected texts would otherwise depend on the day of the
// run.
class DatumButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication::instance();
        Clocks::setWorkingDate(D("15.03.2024"));
        BerechneAktZeitraeume();
    }
    void TearDown() override
    {
        // An unset date replaces the pinned one, so that it does not stay behind for tests that
        // run later in the same process.
        Clocks::setWorkingDate(TDateTime());
        BerechneAktZeitraeume();
    }

    // "Von - Bis | caption" of the button, for compact expectations.
    static QString period(const TvzkDatumButton &button)
    {
        // With Von and Bis both unset and the caption "Alles" this gives "- | Alles".
        return T(button.Von) + u'-' + T(button.Bis) + QStringLiteral(" | ") + button.GetAnzeigeText();
    }

    static QPushButton *child(TvzkDatumButton &button, const char *name)
    {
        // Finds the button by its object name, so the names in the control are part of what these
        // tests rely on. Callers use the result without a null check.
        return button.findChild<QPushButton *>(QString::fromLatin1(name));
    }

    static QAction *menuEntry(TvzkDatumButton &button, const QString &text)
    {
        // Compares the whole menu text and returns the first match. The callers dereference the
        // result at once, so the text passed in must be exactly the one in the menu.
        for (QAction *action : button.findChild<QMenu *>(QStringLiteral("pm_Zeitraum"))->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(DatumButtonTest, EachModeBuildsItsPeriodAroundTheDate)
{
    struct Case {
        TvzkDatumButtonModus mode;
        const char *date;
        const char *datum;  // what Datum becomes
        // Has the format of period(): both ends of the period, then the caption after " | ".
        const char *expected;
    };
    // Weeks run from Monday to Sunday and belong to the year that holds their Thursday: 30.12.2024
    // is a Monday whose Thursday is 02.01.2025, hence week 01 of 2025, while 01.01.2021 lies in
    // the week from 28.12.2020 with Thursday 31.12.2020, hence week 53 of 2020. The 12 and 13
    // month modes take the month of the date as their last one and move Datum to the first day of
    // the period: 15.06.2024 gives 01.07.2023 or 01.06.2023. The Kita year changes on 1 August,
    // and its halves have five and seven months.
    const Case cases[] = {
        {vzkdbm_Nop, "10.03.2024", "10.03.2024", "- | Alles"},
        {vzkdbm_Tag, "29.02.2024", "29.02.2024", "29.02.2024-29.02.2024 | 29.02.2024"},
        {vzkdbm_Woche, "30.12.2024", "30.12.2024", "30.12.2024-05.01.2025 | 01.KW 2025"},
        {vzkdbm_Woche, "05.01.2025", "05.01.2025", "30.12.2024-05.01.2025 | 01.KW 2025"},  // a Sunday
        {vzkdbm_Woche, "01.01.2021", "01.01.2021", "28.12.2020-03.01.2021 | 53.KW 2020"},
        {vzkdbm_Monat, "31.01.2024", "31.01.2024", "01.01.2024-31.01.2024 | 01/2024"},
        {vzkdbm_Quartal, "15.11.2024", "15.11.2024", "01.10.2024-31.12.2024 | IV/2024"},
        {vzkdbm_Halbjahr, "30.06.2024", "30.06.2024", "01.01.2024-30.06.2024 | 1.HJ 2024"},
        {vzkdbm_Halbjahr, "01.07.2024", "01.07.2024", "01.07.2024-31.12.2024 | 2.HJ 2024"},
        {vzkdbm_Jahr, "31.12.2024", "31.12.2024", "01.01.2024-31.12.2024 | 2024"},
        {vzkdbm_KitaJahr, "31.07.2024", "31.07.2024", "01.08.2023-31.07.2024 | 2023/2024"},
        {vzkdbm_KitaJahr, "01.08.2024", "01.08.2024", "01.08.2024-31.07.2025 | 2024/2025"},
        {vzkdbm_12Monate, "15.06.2024", "01.07.2023", "01.07.2023-30.06.2024 | 07/2023-06/2024"},
        {vzkdbm_13Monate, "15.06.2024", "01.06.2023", "01.06.2023-30.06.2024 | 06/2023-06/2024"},
        {vzkdbm_12Monate, "31.01.2024", "01.02.2023", "01.02.2023-31.01.2024 | 02/2023-01/2024"},
        {vzkdbm_KitaHalbJahr, "15.09.2024", "15.09.2024", "01.08.2024-31.12.2024 | 08/2024 - 12/2024"},
        {vzkdbm_KitaHalbJahr, "31.07.2024", "31.07.2024", "01.01.2024-31.07.2024 | 01/2024 - 07/2024"},
        // The "ab heute" modes start at the working date whatever date they get.
        {vzkdbm_Next7days, "01.01.2000", "15.03.2024", "15.03.2024-22.03.2024 | 7 Tage ab heute "},
        {vzkdbm_Next1Month, "01.01.2000", "15.03.2024", "15.03.2024-15.04.2024 | 1 Monat ab heute"},
        {vzkdbm_Next6Month, "01.01.2000", "15.03.2024", "15.03.2024-15.09.2024 | 6 Monate ab heute"},
        {vzkdbm_Next13Month, "01.01.2000", "15.03.2024", "15.03.2024-15.04.2025 | 13 Monate ab heute"},
        {vzkdbm_02terbis01ter, "01.03.2024", "01.03.2024", "02.02.2024-01.03.2024 | 02.02.2024-01.03.2024"},
        {vzkdbm_02terbis01ter, "02.03.2024", "02.03.2024", "02.03.2024-01.04.2024 | 02.03.2024-01.04.2024"},
        {vzkdbm_15terbis14ter, "10.03.2024", "10.03.2024", "15.02.2024-14.03.2024 | 15.02.2024-14.03.2024"},
        {vzkdbm_15terbis14ter, "15.01.2024", "15.01.2024", "15.01.2024-14.02.2024 | 15.01.2024-14.02.2024"},
        {vzkdbm_15terbis14ter, "14.01.2024", "14.01.2024", "15.12.2023-14.01.2024 | 15.12.2023-14.01.2024"},
    };
    for (const Case &c : cases) {
        // A fresh button for each case keeps mode and date of the case before out of the result.
        TvzkDatumButton button;
        // The mode comes first because it decides what the date turns into: 15.06.2024 stays Datum
        // in vzkdbm_KitaJahr style modes but becomes 01.07.2023 in vzkdbm_12Monate.
        button.SetAnzeigeModus(c.mode);
        button.SetDatum(D(c.date));
        EXPECT_EQ(period(button), QString::fromUtf8(c.expected)) << "mode " << c.mode << " on " << c.date;
        // Datum is checked apart from the period because it need not be Von: in month mode
        // 31.01.2024 stays Datum while Von is 01.01.2024.
        EXPECT_EQ(T(button.Datum()), QString::fromLatin1(c.datum)) << "mode " << c.mode << " on " << c.date;
    }
}

TEST_F(DatumButtonTest, StepsMoveThePeriodAcrossMonthAndYearEnds)
{
    struct Case {
        TvzkDatumButtonModus mode;
        const char *date;
        // 1 clicks bb_Vor, -1 clicks bb_Zurueck.
        int direction;
        const char *expected;
    };
    // A step moves by the length of the period, so that the new one adjoins the old. For
    // 15.06.2024 the 13 month mode shows 06/2023-06/2024; forward gives 07/2024-07/2025 and back
    // gives 05/2022-05/2023. A month step from 31.01.2024 has to land on 29.02.2024, since running
    // over into March would skip February. The Kita halves differ in length, so from 08/2024 -
    // 12/2024 a step forward covers seven months and a step back lands on the seven months before.
    const Case cases[] = {
        {vzkdbm_Tag, "31.12.2024", 1, "01.01.2025-01.01.2025 | 01.01.2025"},
        {vzkdbm_Woche, "23.12.2024", 1, "30.12.2024-05.01.2025 | 01.KW 2025"},
        {vzkdbm_Woche, "01.01.2025", -1, "23.12.2024-29.12.2024 | 52.KW 2024"},
        {vzkdbm_Monat, "31.01.2024", 1, "01.02.2024-29.02.2024 | 02/2024"},  // the day is clipped
        {vzkdbm_Monat, "15.01.2024", -1, "01.12.2023-31.12.2023 | 12/2023"},
        {vzkdbm_Quartal, "31.05.2024", 1, "01.07.2024-30.09.2024 | III/2024"},
        {vzkdbm_Halbjahr, "15.03.2024", -1, "01.07.2023-31.12.2023 | 2.HJ 2023"},
        {vzkdbm_Jahr, "29.02.2024", 1, "01.01.2025-31.12.2025 | 2025"},
        {vzkdbm_KitaJahr, "15.03.2024", 1, "01.08.2024-31.07.2025 | 2024/2025"},
        {vzkdbm_12Monate, "15.06.2024", 1, "01.07.2024-30.06.2025 | 07/2024-06/2025"},
        {vzkdbm_12Monate, "15.06.2024", -1, "01.07.2022-30.06.2023 | 07/2022-06/2023"},
        {vzkdbm_13Monate, "15.06.2024", 1, "01.07.2024-31.07.2025 | 07/2024-07/2025"},
        {vzkdbm_13Monate, "15.06.2024", -1, "01.05.2022-31.05.2023 | 05/2022-05/2023"},
        {vzkdbm_KitaHalbJahr, "15.09.2024", 1, "01.01.2025-31.07.2025 | 01/2025 - 07/2025"},
        {vzkdbm_KitaHalbJahr, "15.09.2024", -1, "01.01.2024-31.07.2024 | 01/2024 - 07/2024"},
        {vzkdbm_02terbis01ter, "01.03.2024", 1, "02.03.2024-01.04.2024 | 02.03.2024-01.04.2024"},
        {vzkdbm_15terbis14ter, "31.01.2024", 1, "15.02.2024-14.03.2024 | 15.02.2024-14.03.2024"},
        {vzkdbm_15terbis14ter, "10.01.2024", -1, "15.11.2023-14.12.2023 | 15.11.2023-14.12.2023"},
    };
    for (const Case &c : cases) {
        TvzkDatumButton button;
        button.SetAnzeigeModus(c.mode);
        button.SetDatum(D(c.date));
        (c.direction > 0 ? child(button, "bb_Vor") : child(button, "bb_Zurueck"))->click();
        EXPECT_EQ(period(button), QString::fromUtf8(c.expected))
            << "mode " << c.mode << " on " << c.date << " step " << c.direction;
    }
}

TEST_F(DatumButtonTest, OnlyModesThatStepEnableTheArrowsAndHeuteGoesToTheWorkingDate)
{
    TvzkDatumButton button;
    // Counts through the enum, so the modes must have consecutive values with vzkdbm_Nop first and
    // vzkdbm_15terbis14ter last. One button goes through them all, so the arrows have to be
    // switched off and on again.
    for (int mode = vzkdbm_Nop; mode <= vzkdbm_15terbis14ter; ++mode) {
        button.SetAnzeigeModus(TvzkDatumButtonModus(mode));
        // Relies on the order of the enum: the modes from vzkdbm_Tag to vzkdbm_KitaHalbJahr step,
        // and so do those from vzkdbm_02terbis01ter on. vzkdbm_Nop and whatever lies between the
        // two ranges must leave both arrows disabled.
        const bool steps = (mode >= vzkdbm_Tag && mode <= vzkdbm_KitaHalbJahr) || mode >= vzkdbm_02terbis01ter;
        EXPECT_EQ(child(button, "bb_Vor")->isEnabled(), steps) << "mode " << mode;
        EXPECT_EQ(child(button, "bb_Zurueck")->isEnabled(), steps) << "mode " << mode;
    }
    button.SetAnzeigeModus(vzkdbm_Monat);
    // Far from the working date, so March 2024 can come from the click alone. The click keeps the
    // month mode.
    button.SetDatum(D("10.10.2020"));
    child(button, "bb_Heute")->click();
    EXPECT_EQ(period(button), QStringLiteral("01.03.2024-31.03.2024 | 03/2024"));
}

TEST_F(DatumButtonTest, DescriptionsNameThePeriod)
{
    struct Case {
        TvzkDatumButtonModus mode;
        const char *date;
        const char *beschreibung;
        const char *kurz;
    };
    // Blanks at either end are compared too: " im I.Quartal 2024" starts with one and "7 Tage ab
    // heute " ends with one, while the short text has neither. The 12 month range is written here
    // with blanks around its hyphen, unlike in the caption.
    const Case cases[] = {
        {vzkdbm_Nop, "15.03.2024", "", ""},
        {vzkdbm_Tag, "15.03.2024", "am 15.03.2024", "15.03.2024"},
        {vzkdbm_Woche, "30.12.2024", "in der Woche 01. Kalenderwoche 2025", "01. Kalenderwoche 2025"},
        {vzkdbm_Monat, "15.03.2024", "im Monat März 2024", "März 2024"},
        {vzkdbm_Quartal, "15.03.2024", " im I.Quartal 2024", "I.Quartal 2024"},
        {vzkdbm_Halbjahr, "15.09.2024", " im 2. Halbjahr 2024", "2. Halbjahr 2024"},
        {vzkdbm_Jahr, "15.03.2024", "im Jahr 2024", "Jahr 2024"},
        {vzkdbm_KitaJahr, "15.03.2024", "im Kindergartenjahr 2023/2024", "Kindergartenjahr 2023/2024"},
        {vzkdbm_12Monate, "15.06.2024", "im Zeitraum 07/2023 - 06/2024", "07/2023 - 06/2024"},
        {vzkdbm_13Monate, "15.06.2024", "im Zeitraum 06/2023 - 06/2024", "06/2023 - 06/2024"},
        {vzkdbm_KitaHalbJahr, "15.09.2024", "im Kindergartenhalbjahr 08/2024 - 12/2024",
         "Kindergartenhalbjahr 08/2024 - 12/2024"},
        {vzkdbm_Next7days, "15.03.2024", "7 Tage ab heute ", "7 Tage ab heute"},
        {vzkdbm_Next3Month, "15.03.2024", "3 Monate ab heute", "3 Monate ab heute"},
        {vzkdbm_15terbis14ter, "10.03.2024", "im Zeitraum 15.02.2024-14.03.2024", "15.02.2024 - 14.03.2024"},
    };
    for (const Case &c : cases) {
        TvzkDatumButton button;
        button.SetAnzeigeModus(c.mode);
        button.SetDatum(D(c.date));
        EXPECT_EQ(button.GetBeschreibung(), QString::fromUtf8(c.beschreibung)) << "mode " << c.mode;
        EXPECT_EQ(button.GetKurzText(), QString::fromUtf8(c.kurz)) << "mode " << c.mode;
    }
}

// SettingsDatum is what must be stored, not Datum. In the 12 month mode 15.06.2024 shows
// 07/2023-06/2024 with Datum 01.07.2023; giving that Datum back to SetDatum would take July 2023
// as the last month and show 08/2022-07/2023.
TEST_F(DatumButtonTest, RestoringModeAndSettingsDatumGivesThePeriodThatWasShown)
{
    for (int mode = vzkdbm_Nop; mode <= vzkdbm_15terbis14ter; ++mode) {
        // The free period gets both of its ends from a dialog, so a mode and one date cannot
        // rebuild it.
        if (mode == vzkdbm_FreierZeitraum)
            continue;
        // A day in mid-month, a month end and the first day of a Kita year.
        for (const char *date : {"15.06.2024", "31.01.2024", "01.08.2024"}) {
            TvzkDatumButton saved;
            saved.SetAnzeigeModus(TvzkDatumButtonModus(mode));
            saved.SetDatum(D(date));
            TvzkDatumButton restored;
            // Mode before date, the order in which the saved button was set up as well.
            restored.SetAnzeigeModus(saved.AnzeigeModus());
            restored.SetDatum(saved.SettingsDatum());
            EXPECT_EQ(period(restored), period(saved)) << "mode " << mode << " on " << date;
        }
    }
}

TEST_F(DatumButtonTest, OnDatumChangedIsSilentUntilShownThenFiresForEveryNewDate)
{
    TvzkDatumButton button;
    QList<QString> fired;
    // The handler gets Datum, not Von and Bis, and the list keeps the order and number of the
    // calls.
    button.OnDatumChanged = [&](TDateTime &date) { fired.append(T(date)); };
    button.SetAnzeigeModus(vzkdbm_Jahr);
    button.SetDatum(D("01.01.2020"));
    EXPECT_TRUE(fired.isEmpty()) << "a form configures the button silently";

    // From here on changes are reported; the two setters above ran while the button was still
    // hidden.
    button.show();
    EXPECT_EQ(button.size(), QSize(button.BBHeuteWidth() + 50, 24));
    // Setting the mode again is no empty call: it drops 01.01.2020 and goes back to the working
    // date, and the comparison with a one-element list shows that this is reported a single time.
    button.SetAnzeigeModus(vzkdbm_Jahr);  // the same mode again
    EXPECT_EQ(fired, QList<QString>{QStringLiteral("15.03.2024")}) << "once, with the working date";
    // The working date 15.03.2024 makes March 2024 the last of the twelve months, so the first is
    // April 2023.
    button.SetAnzeigeModus(vzkdbm_12Monate);
    EXPECT_EQ(fired.last(), QStringLiteral("01.04.2023")) << "Datum, the period's first day";
}

TEST_F(DatumButtonTest, TheMenuOffersWhatTheFormAllows)
{
    TvzkDatumButton button;
    const QString ohne = QStringLiteral("ohne Zeitraum");
    const QString jahr = QStringLiteral("Zeitraum ein Jahr");
    const QString abHeute = QStringLiteral("7 Tage ab heute");
    const QString frei = QStringLiteral("freier Zeitraum");
    // A new button starts in the month mode, and its menu entry carries the check mark.
    EXPECT_TRUE(menuEntry(button, QStringLiteral("Zeitraum ein Monat"))->isChecked());
    for (const QString &entry : {ohne, jahr, abHeute, frei})
        EXPECT_FALSE(menuEntry(button, entry)->isVisible()) << entry.toStdString();

    // Both permissions are given before the period menu is switched on, to show that they do not
    // bring up "ohne Zeitraum" by themselves.
    button.SetOhneZeitraumErlaubt(true);
    button.SetAbHeuteMenu(true);
    EXPECT_FALSE(menuEntry(button, ohne)->isVisible()) << "needs the period menu too";
    button.SetZeitraumMenu(true);
    for (const QString &entry : {ohne, jahr, abHeute, frei})
        EXPECT_TRUE(menuEntry(button, entry)->isVisible()) << entry.toStdString();

    // Starts narrower than the long caption needs, so that the 100 below must come from the change
    // of mode.
    button.SetBBHeuteWidth(48);
    menuEntry(button, QStringLiteral("Zeitraum 12 Monate"))->trigger();
    EXPECT_EQ(button.AnzeigeModus(), vzkdbm_12Monate);
    EXPECT_EQ(button.BBHeuteWidth(), 100) << "the long caption needs room";
    // The check mark moves with the mode: the entry of the old mode loses it.
    EXPECT_TRUE(menuEntry(button, QStringLiteral("Zeitraum 12 Monate"))->isChecked());
    EXPECT_FALSE(menuEntry(button, QStringLiteral("Zeitraum ein Monat"))->isChecked());
}

// With the font size switched on the control is as high as its font needs, and a longer
// caption chosen later widens it to fit.
TEST_F(DatumButtonTest, WithTheFontSizeOnTheButtonFitsItsCaption)
{
    // Holds beyond this button, so it is switched off again at the end; the test of the shown size
    // above expects the fixed height of 24.
    SetvzkFontSizeEnabled(true);
    TvzkDatumButton button;
    QFont font = button.font();
    font.setPointSize(24);
    button.setFont(font);
    button.SetAnzeigeModus(vzkdbm_Monat);
    button.AdjustWidth();
    QPushButton *heute = child(button, "bb_Heute");
    EXPECT_GE(button.height(), QFontMetrics(font).height());
    // AdjustWidth is not called again after this, so the control must make room for the longer
    // caption by itself.
    button.SetAnzeigeModus(vzkdbm_Next3Month);
    button.show();
    EXPECT_GE(heute->width(), QFontMetrics(font).horizontalAdvance(QStringLiteral("3 Monate ab heute")));
    SetvzkFontSizeEnabled(false);
}
