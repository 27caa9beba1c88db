#pragma once

#include <QString>

class QFont;

// Colour values are the platform colour 0x00BBGGRR (red in the low byte); HTML texts order the
// bytes red, green, blue. Fonts are kept in settings as "Name;Size;StyleBits;Color".

// One row of the HTML colour table: lower-case name and the colour in HTML order 0xRRGGBB.
struct RColor {
    const char16_t *Name;
    int Value;
};

// The 140 HTML colour names in alphabetical order with their standard values.
extern const RColor HtmlColors[140];

// The colour of the first table row named exactly Name (case-sensitive: pass lower case);
// 0 (black) when no row matches.
int HtmlColorNameToColor(const QString &Name);
// "#RRGGBB" or "RRGGBB" (a last pair of one digit reads as that digit); any other text is
// looked up lower-cased as an HTML colour name, 0 when unknown.
int HtmlColorToColor(const QString &Text);
// Prefix followed by six upper-case hex digits in the order red, green, blue.
QString ColorToHexText(int Color, const QString &Prefix);
// An integer text gives its value; else the colour words of the text templates (RED, GREEN,
// ... BLUE2), compared upper-cased with a leading "CL" removed; Default for anything else.
int ColorNameToColor(const QString &Text, int Default);
// The colour texts of the settings forms: the colour constant names ("clRed", "clWindow",
// case-insensitive) or a decimal or "$"-hex number; Default for an empty or unknown text.
int StrToColorDef(const QString &Text, int Default);
// The inverse: the colour constant's name where there is one ("clGreen"), else "$" and eight
// upper-case hex digits ("$00123456").
QString ColorToString(int Color);

// The colour as red, green and blue; a system colour (0xFF000000 + index, as StrToColorDef
// gives "clBtnFace") is resolved through the application palette.
void ColorToRGB(int Color, int &Red, int &Green, int &Blue);
// Black (0) or white (0xFFFFFF) text for the background Color: each of green (counting 2),
// blue and red strictly above Threshold scores; a score below 2 gives white.
int GetContrastFontColor(int Color, unsigned char Threshold);

// "Name;Size;StyleBits;Color" (style bits 1 bold, 2 italic, 4 underline, 8 strike-out);
// for no font the fixed text "Arial;10;0;0;". Qt fonts carry no colour, so it is passed here.
QString FontToString(const QFont *Font, int Color = 0);
// Restores a font from FontToString's text; nothing for no font or an empty text. The style
// bits replace the font's style, so a restored font keeps no stale bold or italic. Size,
// style and colour are converted strictly (EConvertError for a non-numeric field); Color,
// when given, receives the colour field.
void StringToFont(const QString &Text, QFont *Font, int *Color = nullptr);
