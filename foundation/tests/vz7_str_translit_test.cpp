#include "vz7_str.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char16_t *input;
    const char16_t *expected;
};

void expectAll(QString (*routine)(const QString &), std::initializer_list<TextCase> cases)
{
    for (const TextCase &c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(routine(input), QString::fromUtf16(c.expected)) << input.toStdString();
    }
}

TEST(NameCase, CapitalisesAfterNonLetters)
{
    expectAll(NameCase, {
        {u"hans-peter müller", u"Hans-Peter Müller"},
        {u"MCDONALD", u"Mcdonald"},
        {u"straße", u"StraßE"},  // ß is no name letter; the length stays
        {u"STRASSE", u"Strasse"},
        {u"ärger öl", u"Ärger Öl"},
        {u"", u""},
    });
}

TEST(CharClass, Classes)
{
    EXPECT_EQ(CharClass(u'7'), 0);
    EXPECT_EQ(CharClass(u'ß'), 1);
    EXPECT_EQ(CharClass(u'Ü'), 1);
    EXPECT_EQ(CharClass(u'é'), 2);
    EXPECT_EQ(CharClass(u'_'), 2);
    EXPECT_EQ(CharClass(u'.'), 3);
    EXPECT_EQ(CharClass(u'ÿ'), 3);
    EXPECT_EQ(CharClass(u'€'), 3);
}

TEST(ToBankText, SepaAlphabet)
{
    expectAll(ToBankText, {
        {u" Müller & Söhne GmbH; Zahlung ", u"MUELLER & SOEHNE GMBH  ZAHLUNG"},
        {u"Straße 5a", u"STRASSE 5A"},
        {u"René: 10€ (Rest)", u"REN   10   REST "},
    });
}

TEST(ToAsciiText, Transliterates)
{
    expectAll(ToAsciiText, {
        {u"Größe", u"Groesze"},
        {u"Äpfel\tÜbel", u"Aepfel_Uebel"},
        {u"café", u"caf_"},
    });
}

TEST(Utf8ToAnsiText, DecodesUtf8ReadAsSingleBytes)
{
    expectAll(Utf8ToAnsiText, {
        {u"MÃ¼ller", u"Müller"},
        {u"â‚¬ 5", u"€ 5"},          // the three bytes of "€" as Windows-1252 characters
        {u"Åž", u"?"},              // "Ş" (C5 9E) has no Windows-1252 character
        {u"Müller", u"Müller"},      // not UTF-8: unchanged
    });
}

TEST(SafeFileName, ReplacesUnsafeCharacters)
{
    expectAll(SafeFileName, {
        {u"Liste 2024/25.pdf", u"Liste_2024_25_pdf"},
        {u"a  b", u"a_b"},
        {u"a   b", u"a__b"},  // one pass: three become two
        {u"Müller@Haus~1$", u"Müller@Haus~1$"},
        {u"..\\..\\etc", u"___etc"},
        // Letters beyond German keep their accents, as those above 255 always did.
        {u"François D'Aubigné", u"François_D_Aubigné"},
        {u"Núñez Łukasz Øre", u"Núñez_Łukasz_Øre"},
        {u"a×b÷c§d", u"a_b_c_d"},
    });
    EXPECT_EQ(ReplaceUnsafeChars(QStringLiteral("a:b\u0161"), u'-'), QStringLiteral("a-b\u0161"));
}

TEST(RtfToPlainText, ReadsTheSample)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 M\\'fcller\\par Zeile}");
    EXPECT_EQ(RtfToPlainText(rtf), QStringLiteral("Müller\r\nZeile"));
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 Zeile\\par}")), QStringLiteral("Zeile"));
    EXPECT_EQ(RtfToPlainText(QString()), QString());
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{a\r\nb{\\*\\x {c}}d}")), QStringLiteral("abd"));
}

TEST(RtfToPlainText, KeepsAccentedAndUnicodeCharacters)
{
    // Every hex escape is a Windows-1252 character, and \uN gives its character with the
    // substitute after it skipped, so "é" or "€" no longer vanish from memo texts.
    expectAll(RtfToPlainText, {
        {u"{\\rtf1 Ren\\'e9 \\'80\\'C4}", u"René €Ä"},
        {u"{\\rtf1 \\u269?esky \\u-3913 ?x}", u"česky \uF0B7x"},
        {u"{\\rtf1 a\\u8364\\'80b}", u"a€b"},
        {u"{\\rtf1\\uc1 a\\ul b\\ulnone c}", u"abc"},
    });
    EXPECT_EQ(RtfEscapeToText(QStringLiteral("\\'a7")), QStringLiteral("§"));
    EXPECT_EQ(RtfEscapeToText(QStringLiteral("\\u")), QString());
    EXPECT_EQ(RtfEscapeToText(QStringLiteral("\\u-")), QString());
    EXPECT_EQ(RtfEscapeToText(QStringLiteral("\\par")), QStringLiteral("\r\n"));
    EXPECT_EQ(RtfEscapeToText(QStringLiteral("\\b")), QString());
}

TEST(RtfToPlainText, LongControlWordsReadInOnePass)
{
    // A control word is checked once, where it ends, not again at each of its characters (which
    // made 80,000 digits take seconds); words of 400,000 characters read at once, as usual
    // (a number beyond 16 bits gives nothing, its substitute is skipped all the same).
    const QString zeros(400000, u'0');
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 a\\u") + zeros + QStringLiteral("65?b}")), QStringLiteral("aAb"));
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 a\\u") + zeros + QStringLiteral("1") + zeros + QStringLiteral("?b}")),
              QStringLiteral("ab"));
    EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 a\\") + QString(400000, u'x') + QStringLiteral(" b}")),
              QStringLiteral("ab"));
}

}  // namespace
