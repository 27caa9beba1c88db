/*
 * Converts between the program's colour numbers and their text forms: HTML colours, template
 * words, stored constant names, and a font with its colour as one semicolon text. A plain colour
 * number is 0x00BBGGRR, red in the lowest byte, whereas HTML text and the HTML table hold red
 * first, so the two bytes are swapped on the way in and out. A number whose top byte is 0xFF is a
 * system colour index instead and gets real red, green and blue values only in ColorToRGB, through
 * the application palette. The contrast choice builds on that step, so it works for both kinds.
 */
#include "vz7_str_colors.h"

#include "vz7_str.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "GermanFormat.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>

#include <limits>

// Values are 0xRRGGBB as in HTML, unlike the other tables here, so a value must pass through
// swapRedBlue before use as a colour number. Names must stay lower case, because the lookup
// compares exactly after the caller has lowered its text.
const RColor HtmlColors[140] = {
    {u"aliceblue", 0xF0F8FF}, {u"antiquewhite", 0xFAEBD7}, {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4}, {u"azure", 0xF0FFFF}, {u"beige", 0xF5F5DC}, {u"bisque", 0xFFE4C4},
    {u"black", 0x000000}, {u"blanchedalmond", 0xFFEBCD}, {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2}, {u"brown", 0xA52A2A}, {u"burlywood", 0xDEB887},
    {u"cadetblue", 0x5F9EA0}, {u"chartreuse", 0x7FFF00}, {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50}, {u"cornflowerblue", 0x6495ED}, {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C}, {u"cyan", 0x00FFFF}, {u"darkblue", 0x00008B}, {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B}, {u"darkgray", 0xA9A9A9}, {u"darkgreen", 0x006400},
    {u"darkkhaki", 0xBDB76B}, {u"darkmagenta", 0x8B008B}, {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00}, {u"darkorchid", 0x9932CC}, {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A}, {u"darkseagreen", 0x8FBC8F}, {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F}, {u"darkturquoise", 0x00CED1}, {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493}, {u"deepskyblue", 0x00BFFF}, {u"dimgray", 0x696969},
    {u"dodgerblue", 0x1E90FF}, {u"firebrick", 0xB22222}, {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22}, {u"fuchsia", 0xFF00FF}, {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF}, {u"gold", 0xFFD700}, {u"goldenrod", 0xDAA520}, {u"gray", 0x808080},
    {u"green", 0x008000}, {u"greenyellow", 0xADFF2F}, {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4}, {u"indianred", 0xCD5C5C}, {u"indigo", 0x4B0082}, {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C}, {u"lavender", 0xE6E6FA}, {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00}, {u"lemonchiffon", 0xFFFACD}, {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080}, {u"lightcyan", 0xE0FFFF}, {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgreen", 0x90EE90}, {u"lightgrey", 0xD3D3D3}, {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A}, {u"lightseagreen", 0x20B2AA}, {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899}, {u"lightsteelblue", 0xB0C4DE}, {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00}, {u"limegreen", 0x32CD32}, {u"linen", 0xFAF0E6}, {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000}, {u"mediumaquamarine", 0x66CDAA}, {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3}, {u"mediumpurple", 0x9370DB}, {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE}, {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC}, {u"mediumvioletred", 0xC71585}, {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA}, {u"mistyrose", 0xFFE4E1}, {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD}, {u"navy", 0x000080}, {u"oldlace", 0xFDF5E6}, {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23}, {u"orange", 0xFFA500}, {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6}, {u"palegoldenrod", 0xEEE8AA}, {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE}, {u"palevioletred", 0xDB7093}, {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9}, {u"peru", 0xCD853F}, {u"pink", 0xFFC0CB}, {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6}, {u"purple", 0x800080}, {u"red", 0xFF0000}, {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1}, {u"saddlebrown", 0x8B4513}, {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460}, {u"seagreen", 0x2E8B57}, {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D}, {u"silver", 0xC0C0C0}, {u"skyblue", 0x87CEEB}, {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090}, {u"snow", 0xFFFAFA}, {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4}, {u"tan", 0xD2B48C}, {u"teal", 0x008080}, {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347}, {u"turquoise", 0x40E0D0}, {u"violet", 0xEE82EE}, {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF}, {u"whitesmoke", 0xF5F5F5}, {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
};

namespace {

// The swap is its own inverse, so one function serves both directions: coral 0xFF7F50 becomes
// 0x507FFF and back. The top byte is dropped.
constexpr int swapRedBlue(int rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// One pair of hex digits; a single digit at the text's end counts alone. False when the pair
// is empty or holds anything else.
bool readHexPair(const QString &text, qsizetype pos, int &value)
{
    // mid() yields one character at the text's end and nothing beyond it, so short input needs no
    // length check of its own.
    const QString pair = text.mid(pos, 2);
    if (pair.isEmpty())
        return false;
    value = 0;
    for (QChar c : pair) {
        const int v = HexDigitValue(c);
        if (v > 15)
            return false;
        // "1F" gives 1 * 16 + 15 = 31; a lone "5" stays 5 and is not widened to 0x55 or 0x50.
        value = value * 16 + v;
    }
    return true;
}

// A name with its colour number, red in the lowest byte; system colours are negative because their
// top byte is 0xFF.
struct ColorWord {
    const char16_t *word;
    int color;
};

// The colour words of the text templates, in the order they are compared.
constexpr ColorWord ColorWords[] = {
    {u"RED", 0x0000FF},    {u"GREEN", 0x008000},  {u"BLUE", 0xFF0000},    {u"SILVER", 0xC0C0C0},
    {u"BLACK", 0x000000},  {u"WHITE", 0xFFFFFF},  {u"AQUA", 0xFFFF00},    {u"YELLOW", 0x00FFFF},
    {u"MAROON", 0x000080}, {u"OLIVE", 0x008080},  {u"NAVY", 0x800000},    {u"PURPLE", 0x800080},
    {u"TEAL", 0x808000},   {u"GRAY", 0x808080},   {u"LTGRAY", 0xC0C0C0},  {u"DKGRAY", 0x808080},
    {u"FUCHSIA", 0xFF00FF}, {u"LIME", 0x00FF00},  {u"BLUE2", 0xA56E3A},
};

constexpr int SystemColor = int(0xFF000000u);

// The colour constant names that the settings forms store (as the platform's colour-to-text
// conversion writes them); system colours are 0xFF000000 plus the system colour index.
constexpr ColorWord ColorConstants[] = {
    {u"clBlack", 0x000000}, {u"clMaroon", 0x000080}, {u"clGreen", 0x008000},
    {u"clOlive", 0x008080}, {u"clNavy", 0x800000}, {u"clPurple", 0x800080},
    {u"clTeal", 0x808000}, {u"clGray", 0x808080}, {u"clSilver", 0xC0C0C0},
    {u"clRed", 0x0000FF}, {u"clLime", 0x00FF00}, {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000}, {u"clFuchsia", 0xFF00FF}, {u"clAqua", 0xFFFF00},
    {u"clWhite", 0xFFFFFF}, {u"clMoneyGreen", 0xC0DCC0}, {u"clSkyBlue", 0xF0CAA6},
    {u"clCream", 0xF0FBFF}, {u"clMedGray", 0xA4A0A0},
    {u"clNone", 0x1FFFFFFF}, {u"clDefault", 0x20000000},
    {u"clScrollBar", SystemColor | 0}, {u"clBackground", SystemColor | 1},
    {u"clActiveCaption", SystemColor | 2}, {u"clInactiveCaption", SystemColor | 3},
    {u"clMenu", SystemColor | 4}, {u"clWindow", SystemColor | 5},
    {u"clWindowFrame", SystemColor | 6}, {u"clMenuText", SystemColor | 7},
    {u"clWindowText", SystemColor | 8}, {u"clCaptionText", SystemColor | 9},
    {u"clActiveBorder", SystemColor | 10}, {u"clInactiveBorder", SystemColor | 11},
    {u"clAppWorkSpace", SystemColor | 12}, {u"clHighlight", SystemColor | 13},
    {u"clHighlightText", SystemColor | 14}, {u"clBtnFace", SystemColor | 15},
    {u"clBtnShadow", SystemColor | 16}, {u"clGrayText", SystemColor | 17},
    {u"clBtnText", SystemColor | 18}, {u"clInactiveCaptionText", SystemColor | 19},
    {u"clBtnHighlight", SystemColor | 20}, {u"cl3DDkShadow", SystemColor | 21},
    {u"cl3DLight", SystemColor | 22}, {u"clInfoText", SystemColor | 23},
    {u"clInfoBk", SystemColor | 24}, {u"clHotLight", SystemColor | 26},
    {u"clGradientActiveCaption", SystemColor | 27}, {u"clGradientInactiveCaption", SystemColor | 28},
    {u"clMenuHighlight", SystemColor | 29}, {u"clMenuBar", SystemColor | 30},
};

}  // namespace

// Case-sensitive linear search. An unknown name gives 0, which a caller can't tell from "black".
int HtmlColorNameToColor(const QString &Name)
{
    for (const RColor &row : HtmlColors) {
        if (Name == QStringView(row.Name))
            return swapRedBlue(row.Value);
    }
    return 0;
}

// Tries hex first, with or without "#", then the colour names. Hex needs at least five digits, as
// the blue pair may be a single one: "#FF8005" and "#FF805" both give red 255, green 128, blue 5.
// Characters after the sixth digit are ignored. "beige" starts with the valid pair "be" but fails
// at "ig", so it still reaches the name lookup.
int HtmlColorToColor(const QString &Text)
{
    const qsizetype start = Text.startsWith(u'#') ? 1 : 0;
    int red = 0, green = 0, blue = 0;
    if (readHexPair(Text, start, red) && readHexPair(Text, start + 2, green)
        && readHexPair(Text, start + 4, blue))
        return red + 256 * green + 65536 * blue;
    return HtmlColorNameToColor(LowerChars(Text));
}

// Writes six upper-case digits, red first: 0x0080FF becomes "FF8000" after the prefix, whose own
// case is kept. The mask cuts off the top byte, so a system colour is not resolved to its palette
// colour here.
QString ColorToHexText(int Color, const QString &Prefix)
{
    const int rgb = swapRedBlue(Color & 0xFFFFFF);
    return Prefix + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

int ColorNameToColor(const QString &Text, int Default)
{
    // Numbers are taken as finished colour numbers, without a red/blue swap. A lone sign passes
    // this check too, so the conversion result still decides between the value and Default.
    if (IsIntegerText(Text)) {
        int value = 0;
        return GermanFormat::tryParseInt(TrimBlanks(Text), value) ? value : Default;
    }
    // Upper-casing and dropping a leading "CL" let "clRed", "RED" and "red" all match the same
    // entry. Words are not trimmed, so surrounding blanks lead to Default.
    QString word = UpperChars(Text);
    if (word.startsWith(QStringLiteral("CL")))
        word.remove(0, 2);
    for (const ColorWord &w : ColorWords) {
        if (word == QStringView(w.word))
            return w.color;
    }
    return Default;
}

// No two constants share a value, so a colour has at most one name and StrToColorDef turns that
// name back into the same number. Other values become "$" and eight digits; the unsigned cast
// keeps negative ones at that width, as with system index 25, written "$FF000019".
QString ColorToString(int Color)
{
    for (const ColorWord &c : ColorConstants) {
        if (c.color == Color)
            return QString::fromUtf16(c.word);
    }
    return u'$' + QStringLiteral("%1").arg(static_cast<quint32>(Color), 8, 16, QLatin1Char('0')).toUpper();
}

int StrToColorDef(const QString &Text, int Default)
{
    if (Text.isEmpty())
        return Default;
    // Unlike ColorNameToColor, this needs the full name including "cl"; only its case is free.
    for (const ColorWord &c : ColorConstants) {
        if (Text.compare(QStringView(c.word), Qt::CaseInsensitive) == 0)
            return c.color;
    }
    // 64 bits are needed because a system colour written as unsigned hex exceeds the int range and
    // would otherwise be lost as an overflow.
    qint64 value = 0;
    if (!GermanFormat::tryParseInt64(Text, value))
        return Default;
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return static_cast<int>(value);
    // "$FF000005" is how a system colour is written in hex: 32 bits, read as signed.
    const QString trimmed = TrimBlanks(Text);
    // Only hex notation may wrap to a negative number: "$FF000019" is 4278190105 and becomes
    // -16777191, while the same value written in decimal gives Default.
    const bool hex = trimmed.startsWith(u'$') || trimmed.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
    if (hex && value > 0 && value <= 0xFFFFFFFFLL)
        return static_cast<int>(static_cast<quint32>(value));
    return Default;
}

// Builds "family;size;style;colour", the field order StringToFont reads. The style adds 1 for
// bold, 2 for italic, 4 for underline and 8 for strikeout, so bold and underlined is 5. Without a
// font the fixed text is returned and Color is ignored.
QString FontToString(const QFont *Font, int Color)
{
    if (!Font)
        return QStringLiteral("Arial;10;0;0;");
    int style = 0;
    if (Font->bold())
        style |= 1;
    if (Font->italic())
        style |= 2;
    if (Font->underline())
        style |= 4;
    if (Font->strikeOut())
        style |= 8;
    // Qt reports -1 for both point sizes when the font was set in pixels; the -1 is then stored,
    // and StringToFont leaves the target's size alone.
    const int size = Font->pointSize() > 0 ? Font->pointSize() : qRound(Font->pointSizeF());
    return QStringLiteral("%1;%2;%3;%4").arg(Font->family()).arg(size).arg(style).arg(Color);
}

// Does nothing for an empty text or a missing Font, so Color also keeps its value then. Color
// itself may be null when the caller needs only the font.
void StringToFont(const QString &Text, QFont *Font, int *Color)
{
    if (!Font || Text.isEmpty())
        return;
    // Fields count from 0. All four are read before Font is touched, so an exception from a
    // conversion would leave font and colour as they were.
    const QString family = GetSemicolonField(Text, 0);
    const int size = GermanFormat::parseInt(GetSemicolonField(Text, 1));
    const int style = GermanFormat::parseInt(GetSemicolonField(Text, 2));
    const int colorValue = GermanFormat::parseInt(GetSemicolonField(Text, 3));
    Font->setFamily(family);
    if (size > 0)
        Font->setPointSize(size);
    // The stored bits are the whole style: bits that are not set are cleared.
    Font->setBold(style & 1);
    Font->setItalic(style & 2);
    Font->setUnderline(style & 4);
    Font->setStrikeOut(style & 8);
    if (Color)
        *Color = colorValue;
}

namespace {

constexpr unsigned SystemColorFlag = 0xFF000000u;

// The palette colour that stands for a system colour index of the program.
QColor systemColor(int index)
{
    // Fetched on each call, so a changed application palette takes effect at once; a QApplication
    // has to exist.
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 5:  // window
    case 24:  // info background
        return palette.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
    case 9:  // caption text
    case 18:  // button text
    case 23:  // info text
        return palette.color(QPalette::WindowText);
    case 13:  // highlight
        return palette.color(QPalette::Highlight);
    case 14:  // highlight text
        return palette.color(QPalette::HighlightedText);
    case 16:  // button shadow
        return palette.color(QPalette::Mid);
    case 17:  // grey text
        // The disabled group is named explicitly, since the default group would return the normal
        // text colour.
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 20:  // button highlight
        return palette.color(QPalette::Light);
    case 21:  // dark 3D shadow
        return palette.color(QPalette::Dark);
    default:  // button face and the rest
        return palette.color(QPalette::Button);
    }
}

}  // namespace

// Splits a colour number into parts from 0 to 255, resolving system colours through the palette.
void ColorToRGB(int Color, int &Red, int &Green, int &Blue)
{
    const auto value = static_cast<unsigned>(Color);
    // All eight top bits must be set, so clNone (0x1FFFFFFF) and clDefault (0x20000000) are split
    // like plain colours, giving white and black.
    if ((value & SystemColorFlag) == SystemColorFlag) {
        const QColor c = systemColor(static_cast<int>(value & 0xFF));
        Red = c.red();
        Green = c.green();
        Blue = c.blue();
        return;
    }
    Red = value & 0xFF;
    Green = (value >> 8) & 0xFF;
    Blue = (value >> 16) & 0xFF;
}

// Chooses white or black text for a background by counting its bright parts, those strictly above
// Threshold, with green counting double. With Threshold 127, pure red scores 1 and gets white;
// yellow scores 3 and gets black. Green alone reaches the limit of 2, while red and blue must both
// be bright.
int GetContrastFontColor(int Color, unsigned char Threshold)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(Color, red, green, blue);
    const int score = (green > Threshold ? 2 : 0) + (blue > Threshold ? 1 : 0) + (red > Threshold ? 1 : 0);
    return score < 2 ? 0xFFFFFF : 0;
}
