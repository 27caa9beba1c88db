/*
 * Checks the conversions between colour values, colour texts and font texts, and the choice of a
 * readable font colour. Colour integers are 0x00BBGGRR, with red in the lowest byte, while the
 * HTML table and hex texts put red first, so much of the work is swapping bytes correctly. Several
 * lookups return 0 for an unknown name, which is also the value of black. The last test changes
 * the application palette and has to restore it.
 */
#include "vz7_str.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

constexpr int Red = 0x0000FF;  // 0x00BBGGRR

TEST(HtmlColorTable, MatchesTheStandardColourKeywords)
{
    // Starts empty, which sorts before the first name. The strict comparison also rules out
    // duplicates.
    QString previous;
    for (const RColor &row : HtmlColors) {
        const QString name = QString::fromUtf16(row.Name);
        EXPECT_LT(previous, name) << "alphabetical order";
        const QColor standard = QColor::fromString(name);
        ASSERT_TRUE(standard.isValid()) << name.toStdString();
        // Table values are 0xRRGGBB, the order of QColor::rgb(), and the mask removes its alpha
        // byte. The conversion functions return the reversed order: "tomato" is FF6347 in the
        // table and 0x4763FF as a result.
        EXPECT_EQ(row.Value, int(standard.rgb() & 0xFFFFFF)) << name.toStdString();
        previous = name;
    }
    // Only "lightgrey" is spelled with e.
    EXPECT_NE(HtmlColorNameToColor(QStringLiteral("lightgrey")), 0);
    EXPECT_EQ(HtmlColorNameToColor(QStringLiteral("darkgrey")), 0);
    EXPECT_EQ(HtmlColorNameToColor(QStringLiteral("Ivory")), 0) << "case-sensitive";
}

TEST(HtmlColorToColor, ReadsHexAndNames)
{
    const struct {
        const char16_t *text;
        int color;
    } cases[] = {
        {u"#FF0000", Red},
        {u"ff0000", Red},
        {u"red", Red},
        {u"Red", Red},
        {u"unknown", 0},
        {u"#12345", 0x053412},  // the last pair of one digit reads as that digit
        {u"#1234", 0},          // a missing pair falls back to the name lookup
        {u"#12G456", 0},
        {u"ivory", 0xF0FFFF},
        {u"tomato", 0x4763FF},
        {u"#00FF80", 0x80FF00},
        {u"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlColorToColor(QString::fromUtf16(c.text)), c.color) << QString::fromUtf16(c.text).toStdString();
}

TEST(ColorToHexText, WritesRedGreenBlue)
{
    EXPECT_EQ(ColorToHexText(0, QStringLiteral("RGB ")), QStringLiteral("RGB 000000"));
    EXPECT_EQ(ColorToHexText(Red, QStringLiteral("RGB ")), QStringLiteral("RGB FF0000"));
    EXPECT_EQ(ColorToHexText(0x4763FF, QStringLiteral("#")), QStringLiteral("#FF6347"));
    // Going to text and back must give the same number, which needs both the padding to six digits
    // and the same byte order in each direction.
    for (int color : {0, Red, 0x123456, 0xFFFFFF, 0xA56E3A})
        EXPECT_EQ(HtmlColorToColor(ColorToHexText(color, QStringLiteral("#"))), color);
}

TEST(ColorNameToColor, ColourWordsAndNumbers)
{
    // The prefix "cl" is optional and case does not matter. A number is taken as the value itself,
    // and an unknown word such as "orange" gives the default even though HTML knows it.
    EXPECT_EQ(ColorNameToColor(QStringLiteral("clRed"), 0), Red);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("red"), 0), Red);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("12"), 5), 12);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("orange"), 5), 5);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("CLBLUE2"), 0), 0xA56E3A);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("ltgray"), 0), 0xC0C0C0);
    EXPECT_EQ(ColorNameToColor(QStringLiteral("blue"), 0), 0xFF0000);
}

TEST(StrToColorDef, ColourConstantsAndNumbers)
{
    EXPECT_EQ(StrToColorDef(QString(), 7), 7);
    EXPECT_EQ(StrToColorDef(QStringLiteral("clRed"), 0), Red);
    // System colours carry 0xFF in the top byte, so as an int they are negative: 0xFF000005 is
    // -16777211. The constant, the hex text with $ and the decimal text must all give the same
    // value.
    EXPECT_EQ(StrToColorDef(QStringLiteral("CLWINDOW"), 0), int(0xFF000005u));
    EXPECT_EQ(StrToColorDef(QStringLiteral("$00FF0000"), 0), 0xFF0000);
    EXPECT_EQ(StrToColorDef(QStringLiteral("$FF000005"), 0), int(0xFF000005u));
    EXPECT_EQ(StrToColorDef(QStringLiteral("-16777211"), 0), int(0xFF000005u));
    EXPECT_EQ(StrToColorDef(QStringLiteral("255"), 0), 255);
    EXPECT_EQ(StrToColorDef(QStringLiteral("orange"), 7), 7);
}

TEST(FontText, WritesAndRestoresFonts)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    font.setBold(true);
    font.setUnderline(true);
    // The fields are family, size, style and colour. The style is a sum of bits, here 1 for bold
    // plus 4 for underline.
    EXPECT_EQ(FontToString(&font), QStringLiteral("Arial;12;5;0"));
    EXPECT_EQ(FontToString(nullptr), QStringLiteral("Arial;10;0;0;"));

    QFont restored(QStringLiteral("Courier"));
    // -1 is not a colour the text could deliver here, so 255 afterwards proves that the value was
    // written.
    int color = -1;
    StringToFont(FontToString(&font, 255), &restored, &color);
    EXPECT_EQ(restored.family(), QStringLiteral("Arial"));
    EXPECT_EQ(restored.pointSize(), 12);
    EXPECT_TRUE(restored.bold());
    EXPECT_TRUE(restored.underline());
    EXPECT_EQ(color, 255);
}

TEST(FontText, RestoredStyleReplacesTheOldOne)
{
    // A font that was italic must not stay italic when the stored text says bold only.
    QFont font(QStringLiteral("Arial"));
    font.setItalic(true);
    font.setStrikeOut(true);
    StringToFont(QStringLiteral("Arial;12;1;255"), &font);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.strikeOut());
}

TEST(FontText, BadTextsRaiseOrChangeNothing)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    // A size that is not a number raises, whereas an empty text leaves the font untouched.
    EXPECT_THROW(StringToFont(QStringLiteral("Arial;zwölf;0;0"), &font), EConvertError);
    StringToFont(QString(), &font);
    EXPECT_EQ(font.pointSize(), 9);
    StringToFont(QStringLiteral("Arial;12;0;0"), nullptr);  // no font: nothing to do
}

TEST(ContrastFontColor, ContrastColourScoresGreenTwiceAgainstTheThreshold)
{
    struct Case {
        int color;  // 0x00BBGGRR
        int expected;
    };
    // Each component above the threshold scores, green with 2 and red and blue with 1 each. A
    // score of 2 or more gives black, less gives white. Blue and red together reach 2, while pure
    // red stays at 1.
    const Case cases[] = {
        {0x00FF00, 0},         // pure green: score 2, black
        {0x0000FF, 0xFFFFFF},  // pure red: score 1, white
        {0xFF0000, 0xFFFFFF},  // blue
        {0xFF00FF, 0},         // blue and red
        {0xFFFFFF, 0},         // white
        {0x800000, 0xFFFFFF},  // navy
        {0x000000, 0xFFFFFF},
        {0xA0A0A0, 0},         // 160 lies above 159
        {0x9F9F9F, 0xFFFFFF},  // 159 does not
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetContrastFontColor(c.color, 159), c.expected) << std::hex << c.color;
}

TEST(ContrastFontColor, SystemColoursFollowThePalette)
{
    // The palette belongs to the application object, so that must exist first.
    TestApplication::instance();
    // Kept because the palette applies to the whole application and would affect later tests.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Button, QColor(0, 0, 0x80));
    QApplication::setPalette(dark);
    // The system colour is looked up in the palette before scoring. A button blue of 0x80 is 128
    // and below 159, so nothing scores and the font is white. With 0xF0 in all components the
    // score is 4 and the font is black.
    EXPECT_EQ(GetContrastFontColor(int(0xFF00000Fu), 159), 0xFFFFFF) << "clBtnFace";
    dark.setColor(QPalette::Button, QColor(0xF0, 0xF0, 0xF0));
    QApplication::setPalette(dark);
    EXPECT_EQ(GetContrastFontColor(int(0xFF00000Fu), 159), 0);
    QApplication::setPalette(saved);
}

}  // namespace
