// The period frame: the period of each kind, the year steps, setting a kind by code, the
// caption, the owner's callback and restoring the choice from the form settings.

#include "am_frZeitraum.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "JqnForm.h"
#include "TIniFile.h"
#include "TRadioGroup.h"
#include "TestApplication.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Google Test takes ownership of the environment and sets it up before the first test, which the
// fixture needs because its form and frame are widgets. The constant serves to run the
// registration during static initialisation.
const auto *const frZeitraumApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Serves both as the form's class name and as the ini section that stored() reads, so the two have
// to stay equal.
const QString Section = QStringLiteral("Tam_Liste");

TDateTime D(const char *Text)
{
    return GermanFormat::parseDate(QString::fromLatin1(Text));
}

// An unset date becomes an empty string, so a frame without a period reads as "-" in period().
QString T(TDateTime Date)
{
    return Date.isSet() ? GermanFormat::formatDate(Date) : QString();
}

// The working date of every test, fixed before the frame is made.
struct WorkingDay {
    // The current periods are calculated again after each change of the working date, so that they
    // match the new day.
    WorkingDay()
    {
        Clocks::setWorkingDate(D("15.05.2024"));
        BerechneAktZeitraeume();
    }
    ~WorkingDay()
    {
        Clocks::setWorkingDate(TDateTime());
        BerechneAktZeitraeume();
    }
};

// The member order matters: the working day is fixed before the form and the frame are made and is
// taken back after the form is gone. The constructor body runs when the frame already exists, so
// the tests begin with a shown form and a settings file of their own.
class FrZeitraumTest : public ::testing::Test {
protected:
    FrZeitraumTest()
    {
        SetFormClassName(&form, Section);
        // The settings file lies in this test's temporary folder, so a test finds only the entries
        // it wrote itself.
        PAR->DateiName = folder.filePath(QStringLiteral("Orgadesk.ini"));
        // The button reports its periods once it has been shown.
        form.show();
    }
    QString period() const
    {
        return T(frame->GetVon()) + u'-' + T(frame->GetBis());
    }
    // Clicks the real button, so the choice takes the same way as a user's. Item has to be the id
    // of an existing button, since the group returns null for an unknown id.
    void click(int Item) { frame->rg_Zeitraum->findChild<QButtonGroup *>()->button(Item)->click(); }
    // Reads the file through a reader of its own instead of through PAR, so the value must have
    // reached the disk. A missing key gives "-".
    QString stored(const QString &Key) const
    {
        return TIniFile(PAR->DateiName).ReadString(Section, Key, QStringLiteral("-"));
    }

    WorkingDay day;
    QTemporaryDir folder;
    TJqnForm form;
    TvzkParameter *PAR = new TvzkParameter(&form);
    int calls = 0;
    QString lastCallPeriod;  // the period the owner saw at its last call
    Tam_frZeitraum *frame = new Tam_frZeitraum(&form, [this](TvzkDatumButton *Sender) {
        EXPECT_EQ(Sender, frame->bb_Datum);
        ++calls;
        lastCallPeriod = period();
    });
};

}  // namespace

TEST_F(FrZeitraumTest, EachKindShowsItsPeriodAroundTheWorkingDate)
{
    // 15.05.2024 is a Wednesday, so its week runs from Monday the 13th to Sunday the 19th. The
    // Kita year starts in August, which puts May 2024 into the year begun in 2023. The 12 months
    // end with the working month, June 2023 to May 2024, and the 13 months start one month
    // earlier.
    const struct {
        int item;
        TvzkDatumButtonModus mode;
        const char *period;
    } cases[] = {
        {1, vzkdbm_Tag, "15.05.2024-15.05.2024"},
        {2, vzkdbm_Woche, "13.05.2024-19.05.2024"},
        {3, vzkdbm_Monat, "01.05.2024-31.05.2024"},
        {4, vzkdbm_02terbis01ter, "02.05.2024-01.06.2024"},
        {5, vzkdbm_15terbis14ter, "15.05.2024-14.06.2024"},
        {6, vzkdbm_Quartal, "01.04.2024-30.06.2024"},
        {7, vzkdbm_Halbjahr, "01.01.2024-30.06.2024"},
        {8, vzkdbm_Jahr, "01.01.2024-31.12.2024"},
        {9, vzkdbm_KitaJahr, "01.08.2023-31.07.2024"},
        {10, vzkdbm_12Monate, "01.06.2023-31.05.2024"},
        {11, vzkdbm_13Monate, "01.05.2023-31.05.2024"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // The button shows a day of another year when the kind is chosen.
        frame->bb_Datum->SetDatum(D("03.07.2020"));
        const int before = calls;
        click(c.item);
        EXPECT_EQ(frame->GetAnzeigeModus(), c.mode);
        EXPECT_EQ(period(), QString::fromLatin1(c.period));
        EXPECT_FALSE(frame->bb_Datum->isHidden());
        // At least one call is asked for, not an exact number. The next check makes sure that the
        // last call already saw the final period.
        EXPECT_GT(calls, before);
        EXPECT_EQ(lastCallPeriod, period());
        EXPECT_EQ(frame->rg_Zeitraum->title(), QStringLiteral("Zeitraum ") + frame->bb_Datum->GetVonBisText());
    }
}

TEST_F(FrZeitraumTest, YearStepsMoveThePeriodByAYear)
{
    // The week row steps from its Monday: 13.05.2024 less a year is 13.05.2023, which lies in the
    // week of the 8th to the 14th, while 19.05.2023 would give the following week. From 29.02.2024
    // the month row reaches February 2025, which ends on the 28th.
    const struct {
        int item;
        const char *datum;
        int direction;
        const char *period;
    } cases[] = {
        {6, "10.05.2024", -1, "01.04.2023-30.06.2023"},
        {6, "10.05.2024", +1, "01.04.2025-30.06.2025"},
        {3, "29.02.2024", +1, "01.02.2025-28.02.2025"},
        {2, "19.05.2024", -1, "08.05.2023-14.05.2023"},
        {9, "01.09.2023", -1, "01.08.2022-31.07.2023"},
        {10, "15.05.2024", +1, "01.06.2024-31.05.2025"},
        {11, "15.05.2024", -1, "01.05.2022-31.05.2023"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + c.datum);
        // Leaves the kind first, so that the next click is a change even where a row repeats the
        // item before it, as the first two rows do with 6.
        click(0);
        click(c.item);
        frame->bb_Datum->SetDatum(D(c.datum));
        const int before = calls;
        (c.direction < 0 ? frame->bb_Jahr_Z : frame->bb_Jahr_V)->click();
        EXPECT_EQ(period(), QString::fromLatin1(c.period));
        EXPECT_GT(calls, before);
        EXPECT_EQ(lastCallPeriod, period());
    }
}

TEST_F(FrZeitraumTest, SetZeitraumChoosesTheKindAroundTheDate)
{
    // Codes and item numbers are not the same thing: 10 and 12 end at item 0 without a period,
    // although the group has an item 10. The condition casts the column to a date, so a time of
    // day on the last day stays inside BETWEEN.
    const struct {
        int art;
        int item;
        const char *period;
        const char *sql;
    } cases[] = {
        {3, 3, "01.03.2022-31.03.2022", R"((CAST(T.DATUM AS DATE) BETWEEN "2022/03/01" AND "2022/03/31"))"},
        {6, 6, "01.01.2022-31.03.2022", R"((CAST(T.DATUM AS DATE) BETWEEN "2022/01/01" AND "2022/03/31"))"},
        {0, 0, "-", ""},
        {10, 0, "-", ""},
        {12, 0, "-", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.art);
        // Starts from the year, so the rows without a period have to clear one that is really
        // there.
        click(8);
        const int before = calls;
        frame->SetZeitraum(TZeitraumArt(c.art), D("17.03.2022"));
        EXPECT_EQ(frame->rg_Zeitraum->ItemIndex(), c.item);
        EXPECT_EQ(frame->IsOhne(), c.item == 0);
        EXPECT_EQ(frame->bb_Datum->isHidden(), c.item == 0);
        EXPECT_EQ(period(), QString::fromLatin1(c.period));
        // The old content shows that the call replaces the string, also with an empty one when
        // there is no restriction.
        QString sql = QStringLiteral("alt");
        frame->GetSQLBedingung(QStringLiteral("T.DATUM"), sql);
        EXPECT_EQ(sql, QString::fromLatin1(c.sql));
        EXPECT_GT(calls, before);
        EXPECT_EQ(lastCallPeriod, period());
    }
}

TEST_F(FrZeitraumTest, TextsAndCaptionFollowTheKind)
{
    frame->SetZeitraum(zr_Monat, D("17.03.2022"));
    QString text;
    QString vonBis;
    frame->GetText(text);
    frame->GetVonBisText(vonBis);
    EXPECT_EQ(text, "03/2022");
    EXPECT_EQ(vonBis, "01.03.2022 - 31.03.2022");
    EXPECT_EQ(frame->rg_Zeitraum->title(), "Zeitraum 01.03.2022 - 31.03.2022");

    // Both strings still hold the texts of March, so the empty results below prove that they are
    // overwritten.
    frame->SetZeitraum(zr_Ohne, D("17.03.2022"));
    frame->GetText(text);
    frame->GetVonBisText(vonBis);
    EXPECT_EQ(text, "");
    EXPECT_EQ(vonBis, "");
    EXPECT_EQ(frame->rg_Zeitraum->title(), "Ohne Einschränkung des Zeitraums");
}

TEST_F(FrZeitraumTest, SavedChoiceComesBackAsSaved)
{
    const struct {
        int item;
        const char *datum;
        const char *period;
    } cases[] = {
        {6, "10.11.2021", "01.10.2021-31.12.2021"},
        {11, "10.11.2021", "01.11.2020-30.11.2021"},
        {10, "10.11.2021", "01.12.2020-30.11.2021"},
        {1, "29.02.2020", "29.02.2020-29.02.2020"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        click(c.item);
        frame->bb_Datum->SetDatum(D(c.datum));
        frame->Speichern(*PAR, QStringLiteral("Z1_"));
        EXPECT_EQ(stored("Z1_rg_Zeitraum"), QString::number(c.item));

        // Moves to another kind, so that loading has to bring back the item and the period.
        click(3);
        frame->Laden(*PAR, QStringLiteral("Z1_"));
        EXPECT_EQ(frame->rg_Zeitraum->ItemIndex(), c.item);
        EXPECT_EQ(period(), QString::fromLatin1(c.period));
        EXPECT_EQ(lastCallPeriod, period());
        EXPECT_EQ(frame->rg_Zeitraum->title(), QStringLiteral("Zeitraum ") + frame->bb_Datum->GetVonBisText());
    }
    // The last row was saved last under the same prefix, so its date is the one left in the file.
    EXPECT_EQ(stored("Z1_bb_Datum"), "29.02.2020");
}

TEST_F(FrZeitraumTest, RestoringStoredIndexOrNothing)
{
    // Nothing is stored under this prefix: the frame falls back to the week around the working
    // date.
    frame->Laden(*PAR, QStringLiteral("Leer_"));
    EXPECT_EQ(frame->rg_Zeitraum->ItemIndex(), 2);
    EXPECT_EQ(frame->GetAnzeigeModus(), vzkdbm_Woche);
    EXPECT_EQ(period(), "13.05.2024-19.05.2024");

    PAR->WriteInteger(QStringLiteral("Z2_rg_Zeitraum"), 11);
    frame->Laden(*PAR, QStringLiteral("Z2_"));
    EXPECT_EQ(frame->rg_Zeitraum->ItemIndex(), 11);
    EXPECT_EQ(frame->rg_Zeitraum->Items().at(11), "letzten 13  Monate");
    EXPECT_EQ(frame->GetAnzeigeModus(), vzkdbm_13Monate);

    // A stored 0 is a choice of its own and must not be taken for a missing entry, which would
    // give the week.
    PAR->WriteInteger(QStringLiteral("Z3_rg_Zeitraum"), 0);
    const int before = calls;
    frame->Laden(*PAR, QStringLiteral("Z3_"));
    EXPECT_TRUE(frame->IsOhne());
    EXPECT_EQ(frame->GetVon(), TDateTime());
    EXPECT_EQ(frame->GetBis(), TDateTime());
    EXPECT_TRUE(frame->bb_Datum->isHidden());
    EXPECT_GT(calls, before);
}
