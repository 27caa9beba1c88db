// The planner grids: the date of a cell in every calendar mode, the colour precedence of
// holidays over Sundays over Saturdays, and the month grid's rows and CSV lines.

#include "TvzkKalenderGrid.h"
#include "TestApplication.h"
#include "TvzkMonatsGrid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the two planner grids directly, without a database, and compares their answers with dates
// and colours worked out by hand. A grid is given a region and a date first, by Einstellen or
// SetBundeslandUndDatum, and only then asked about a cell, because the meaning of a column and row
// depends on both. Cells are addressed column first; column 0 and row 0 are headers, so days,
// months and persons count from 1. Texts and colours come from the OnGetText handler, and the year
// grid then puts its own day colours over the handler's.
const auto *const tvzkKalenderGridApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

// One cell question: Datum is the date the grid is set to, not the date of the cell. A default
// TDateTime in Erwartet stands for a cell that must yield no date.
struct CellCase {
    TvzkKalenderGridModus Modus;
    TDateTime Datum;
    int Col, Row;
    TDateTime Erwartet;  // 0: no date
};

TEST(KalenderGrid, CellToDateInEveryMode)
{
    using M = TvzkKalenderGridModus;
    // The four-week cases follow from counting: 29 April is column 1, row 1, so column 7, row 4 is
    // 3 * 7 + 6 = 27 days later, 26 May. 30 May lies beyond that, so the window starts a week
    // later, on 6 May. In kgmJahr2 the columns are weekdays from Monday on, so a month starting on
    // a Sunday has its first day in column 7 and nothing in column 6. In kgmJahr08 row 1 is
    // August, which makes row 7 the February of the following year.
    const CellCase cases[] = {
        {M::kgmJahr, D(2024, 5, 5), 29, 2, D(2024, 2, 29)},   // leap year
        {M::kgmJahr, D(2023, 5, 5), 29, 2, TDateTime()},      // no 29 February
        {M::kgmJahr, D(2024, 5, 5), 30, 2, TDateTime()},
        {M::kgmJahr, D(2024, 5, 5), 31, 12, D(2024, 12, 31)},
        {M::kgmJahr, D(2024, 5, 5), 0, 3, TDateTime()},       // row header
        {M::kgmJahr, D(2024, 5, 5), 3, 13, TDateTime()},      // beyond the rows
        {M::kgmTag, D(2024, 5, 5), 1, 1, D(2024, 1, 1)},
        {M::kgmWoche, D(2024, 5, 8), 1, 1, D(2024, 5, 6)},    // Monday of the week
        {M::kgmWoche, D(2024, 5, 8), 7, 1, D(2024, 5, 12)},
        {M::kgmWoche, D(2024, 5, 8), 8, 1, TDateTime()},
        {M::kgmVierWochen, D(2024, 5, 8), 1, 1, D(2024, 4, 29)},  // Monday of the week of 1 May
        {M::kgmVierWochen, D(2024, 5, 8), 7, 4, D(2024, 5, 26)},
        {M::kgmVierWochen, D(2024, 5, 30), 1, 1, D(2024, 5, 6)},  // moved on until the date fits
        {M::kgmJahr2, D(2024, 5, 5), 7, 9, D(2024, 9, 1)},    // 1 September 2024 is a Sunday
        {M::kgmJahr2, D(2024, 5, 5), 6, 9, TDateTime()},
        {M::kgmJahr2, D(2024, 5, 5), 3, 1, D(2024, 1, 3)},    // 1 January 2024 is a Monday
        {M::kgmJahr08, D(2024, 3, 15), 1, 1, D(2023, 8, 1)},
        {M::kgmJahr08, D(2024, 3, 15), 31, 12, D(2024, 7, 31)},
        {M::kgmJahr08, D(2024, 3, 15), 31, 2, TDateTime()},   // 31 September
        {M::kgmJahr08, D(2024, 3, 15), 29, 7, D(2024, 2, 29)},
    };
    for (const CellCase &c : cases) {
        // A new grid for every case, so no mode inherits state from the one before.
        TvzkKalenderGrid grid;
        grid.Einstellen(blSN, c.Modus, true, c.Datum);
        EXPECT_EQ(grid.CellToDate(c.Col, c.Row), c.Erwartet)
            << int(c.Modus) << " " << c.Col << "/" << c.Row;
    }
}

TEST(KalenderGrid, PeriodsTitlesAndCounters)
{
    TvzkKalenderGrid grid;
    grid.Einstellen(blSN, TvzkKalenderGridModus::kgmJahr08, true, D(2024, 3, 15));
    // March 2024 belongs to the year that began in August 2023, so the period starts in the
    // calendar year before the given date.
    EXPECT_EQ(grid.Von(), D(2023, 8, 1));
    EXPECT_EQ(grid.Bis(), D(2024, 7, 31));
    QString text;
    int vg = 0, hg = 0;
    grid.GetCellText(0, 1, text, vg, hg);
    // The three trailing blanks are part of the row title and are compared too.
    EXPECT_EQ(text, QStringLiteral("August   "));
    grid.Einstellen(blSN, TvzkKalenderGridModus::kgmVierWochen, true, D(2024, 5, 30));
    // Bis is the last day inside the period: 28 days give a difference of 27.
    EXPECT_EQ(grid.Bis() - grid.Von(), 27.0);
    grid.Einstellen(blSN, TvzkKalenderGridModus::kgmJahr, true, D(2024, 6, 1));
    // 2024 has 52 weeks and two days, and the two extra days are a Monday and a Tuesday, so
    // neither weekend day reaches 53.
    EXPECT_EQ(grid.AnzahlSonntage(), 52);
    EXPECT_EQ(grid.AnzahlSamstage(), 52);
    EXPECT_EQ(grid.AnzahlTage(), 366);
}

TEST(KalenderGrid, HolidayWinsOverSundayOverSaturdayOverTheEvent)
{
    TvzkKalenderGrid grid;
    grid.Einstellen(blSN, TvzkKalenderGridModus::kgmJahr, true, D(2022, 1, 1));
    // The handler answers the same for every cell. Its text must survive everywhere, while its
    // colours 1 and 2 may remain only where no day colour applies.
    grid.OnGetText = [](QObject *, TDateTime, QString &Text, int &Vg, int &Hg) {
        Text = QStringLiteral("U");
        Vg = 1;
        Hg = 2;
    };
    struct Fall {
        // Hg stands before Vg here, the reverse of the argument order of GetCellText; the row for
        // 4 January therefore reads 2, 1.
        int Monat, Tag, Hg, Vg;
    } faelle[] = {
        {1, 1, grid.FarbeFeiertagHG, grid.FarbeFeiertagVG},   // New Year 2022 is a Saturday
        {12, 25, grid.FarbeFeiertagHG, grid.FarbeFeiertagVG}, // Christmas 2022 is a Sunday
        {1, 2, grid.FarbeSonntagHG, grid.FarbeSonntagVG},
        {1, 8, grid.FarbeSamstagHG, grid.FarbeSamstagVG},
        {1, 4, 2, 1},                                         // a working day keeps the event's colours
    };
    // Changed after Einstellen, so the new colour must take effect without setting the grid up
    // again. The table copied the old value when it was built and has to be changed along with it.
    grid.FarbeSonntagHG = 0x111111;
    faelle[2].Hg = 0x111111;
    for (const Fall &f : faelle) {
        QString text;
        int vg = 0, hg = 0;
        grid.GetCellText(f.Tag, f.Monat, text, vg, hg);
        EXPECT_EQ(text, QStringLiteral("U"));
        EXPECT_EQ(hg, f.Hg) << f.Monat << "/" << f.Tag;
        EXPECT_EQ(vg, f.Vg) << f.Monat << "/" << f.Tag;
    }
    TvzkKalenderGrid plain;
    plain.Einstellen(blSN, TvzkKalenderGridModus::kgmJahr, true, D(2022, 1, 1));
    QString text;
    int vg = 0, hg = 0;
    // Column 30, row 2 would be 30 February: the cell gets the background for a wrong date, and
    // selecting it leaves the grid without a date.
    plain.GetCellText(30, 2, text, vg, hg);
    EXPECT_EQ(hg, plain.FarbeFalschesDatumHG);
    plain.SelectRect(30, 2, 30, 2);
    EXPECT_FALSE(plain.Datum().isSet());
}

TEST(MonatsGrid, RowsDaysAndCsvLines)
{
    TvzkMonatsGrid grid;
    // A null Tag marks the name column; aRow is 1 for the first person because the header is row
    // 0.
    grid.OnGetText = [](QObject *, int, int aRow, const TvzkKalendertagObj *Tag, QString &Text, int &, int &) {
        Text = Tag ? QString() : QStringLiteral("Person %1").arg(aRow);
    };
    grid.SetBundeslandUndDatum(blSN, D(2024, 2, 10));
    EXPECT_EQ(grid.ColCount(), 30);  // name column and 29 days
    EXPECT_EQ(grid.DatumDerSpalte(29), D(2024, 2, 29));
    EXPECT_FALSE(grid.DatumDerSpalte(30).isSet());
    grid.ZeilenLeeren();
    for (int i = 0; i < 3; ++i)
        grid.ZeileAnfuegen();
    // Three appended rows plus the header row.
    EXPECT_EQ(grid.RowCount(), 4);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.csv"));
    grid.SaveCSV(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // An empty field stands between the name column and day 1, in the header line as in the
    // person's line. Only the beginnings are compared, so the rest of each line is left open.
    EXPECT_TRUE(lines.at(0).startsWith("02/2024;;1;2;"));
    EXPECT_TRUE(lines.at(1).startsWith("Person 1;;;")) << lines.at(1).constData();
}

}  // namespace
