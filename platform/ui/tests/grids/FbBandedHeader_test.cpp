// The banded header: titles of several lines split at ";" and the room its bands take.

#include "FbBandedHeader.h"
#include "TestApplication.h"

#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char *caption;
    int lines;
    QStringList expected;
};

}  // namespace

TEST(FbBandedHeaderTest, SplitsTitlesAtSemicolonsAndPadsAtTheTop)
{
    // Each case gives the caption, the number of lines asked for and the lines expected from top
    // to bottom. The result has exactly as many entries as lines asked for, so "Titel" on two
    // lines gets an empty entry above it and sits at the bottom.
    const SplitCase cases[] = {
        {"Einkommen;von", 2, {"Einkommen", "von"}},
        {"Titel", 2, {"", "Titel"}},
        {"Titel", 1, {"Titel"}},
        {"a;;b", 3, {"a", "", "b"}},
        {";b", 2, {"", "b"}},
        {"a;b;", 3, {"", "a", "b"}},      // no line after the final ";"
        {"a;b;c", 2, {"a", "b"}},         // lines beyond the count are not drawn
        {"", 2, {"", ""}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(FbBandedHeader::SplitTitle(QString::fromUtf8(c.caption), c.lines), c.expected) << c.caption;
}

TEST(FbBandedHeaderTest, TitleRowsOutsideOneToFiveAreIgnored)
{
    TestApplication::instance();
    FbBandedHeader header;
    // A value of 3 is set first so that a refused value shows as an unchanged 3.
    header.SetTitleRows(3);
    for (int value : {0, 6, -1}) {
        header.SetTitleRows(value);
        EXPECT_EQ(header.TitleRows(), 3) << value;
    }
}

TEST(FbBandedHeaderTest, HeightFollowsTitleLinesAndShownBandLevels)
{
    TestApplication::instance();
    QStandardItemModel model(1, 3);
    QTableView view;
    auto *header = new FbBandedHeader(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    // Heights are compared as a base plus multiples of one line, so the test does not depend on
    // the font.
    const int line = header->LineHeight();
    const int one = header->sizeHint().height();

    header->SetTitleRows(2);
    EXPECT_EQ(header->sizeHint().height(), one + line);

    // Only column 1 is in a band, but its band lies within another, which makes two levels. Two
    // title lines and two levels are four lines; the base height already holds one of them, hence
    // one + 3 * line.
    const int outer = header->AddBand(QStringLiteral("Einkommen"));
    const int inner = header->AddBand(QStringLiteral("Eltern"), outer);
    header->SetColumnBand(1, inner);
    EXPECT_EQ(header->BandLevels(), 2);
    EXPECT_EQ(header->sizeHint().height(), one + 3 * line);
    EXPECT_TRUE(header->BandWithin(inner, outer));
    EXPECT_FALSE(header->BandWithin(outer, inner));

    // A hidden band takes its child bands' rows with it.
    header->SetBandVisible(outer, false);
    // Column 1 is still assigned to the inner band here, yet no level is counted and only the
    // second title line remains above the base height.
    EXPECT_EQ(header->BandLevels(), 0);
    EXPECT_EQ(header->sizeHint().height(), one + line);
}
