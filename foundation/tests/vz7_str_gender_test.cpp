/*
 * Checks the gender codes and the salutation codes that depend on them, using literal inputs and
 * no shared state. The first two tests go from code to German word and from imported word to code.
 * The third expands short codes into greetings, picks a code for a person and swaps it when the
 * gender changes.
 */
#include "vz7_str.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(GenderTexts, CodesAndWords)
{
    EXPECT_TRUE(IsMaennlich(QStringLiteral("m")));
    EXPECT_FALSE(IsMaennlich(QStringLiteral("M ")));
    EXPECT_TRUE(IsWeiblich(QStringLiteral("W")));
    EXPECT_EQ(GeschlechtText(QStringLiteral("d")), QStringLiteral("divers"));
    // An unknown text reads as "ohne Angabe", while an empty one stays empty.
    EXPECT_EQ(GeschlechtText(QStringLiteral("Xyz")), QStringLiteral("ohne Angabe"));
    EXPECT_EQ(GeschlechtText(QString()), QString());
    EXPECT_EQ(GeschlechtTextMW(QStringLiteral("M")), QStringLiteral("männlich"));
    EXPECT_EQ(GeschlechtTextMW(QStringLiteral("d")), QString());
    EXPECT_EQ(GeschlechtTextMW(QStringLiteral("w")), QString());
}

TEST(GenderTexts, NormalizesImportedTexts)
{
    const struct {
        const char16_t *text;
        const char16_t *code;
    } cases[] = {
        {u" female ", u"W"}, {u"Mutter", u"W"}, {u"männlich", u"M"}, {u"MAENNLICH", u"M"},
        {u"vater", u"M"},    {u"x", u"X"},      {u"D", u"D"},         {u"Herr", u""}, {u"", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeGeschlecht(QString::fromUtf16(c.text)), QString::fromUtf16(c.code))
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_TRUE(IsWeiblichText(QStringLiteral("FEMALE")));
    EXPECT_TRUE(IsMaennlichText(QStringLiteral(" male")));
}

TEST(Salutation, CodesExpandAndSwitch)
{
    EXPECT_EQ(ExpandAnredeCode(QStringLiteral("SGF Meier")), QStringLiteral("Sehr geehrte Frau Meier"));
    EXPECT_EQ(ExpandAnredeCode(QString()), QStringLiteral("Sehr geehrte Damen und Herren "));
    // Codes are case-sensitive, so "sgf" passes through as ordinary text.
    EXPECT_EQ(ExpandAnredeCode(QStringLiteral("sgf Meier")), QStringLiteral("sgf Meier"));
    EXPECT_EQ(ExpandAnredeCode(QStringLiteral("SGH  Meier")), QStringLiteral("Sehr geehrter Herr  Meier"));
    EXPECT_EQ(ExpandAnredeCode(QStringLiteral("SGE Meier")), QStringLiteral("Sehr geehrte Eheleute Meier"));

    // The capital letter counts here: "m" gets the general code without the name, although
    // IsMaennlich accepts it.
    EXPECT_EQ(AnredeCodeFor(QStringLiteral("m"), QStringLiteral("Meier")), QStringLiteral("SGDH "));
    EXPECT_EQ(AnredeCodeFor(QStringLiteral("W"), QStringLiteral("Meier")), QStringLiteral("SGF  Meier"));
    EXPECT_EQ(AnredeCodeFor(QStringLiteral("M"), QString()), QStringLiteral("SGDH "));

    const QString sgh = QStringLiteral("SGH ");
    EXPECT_EQ(SwitchAnredeCode(sgh, QStringLiteral("SGF Meier"), QStringLiteral("Meier")), QStringLiteral("SGH Meier "));
    // A text without a known code counts as a free greeting and is kept.
    EXPECT_EQ(SwitchAnredeCode(sgh, QStringLiteral("Lieber Hans"), QStringLiteral("Meier")), QStringLiteral("Lieber Hans"));
    EXPECT_EQ(SwitchAnredeCode(sgh, QString(), QStringLiteral("Meier")), QStringLiteral("SGH Meier"));
    EXPECT_EQ(SwitchAnredeCode(sgh, QStringLiteral("SGH Meier"), QStringLiteral("Meier")), QStringLiteral("SGH Meier"));
    // With no name given, the name already in the text survives the change of code.
    EXPECT_EQ(SwitchAnredeCode(QStringLiteral("SGF "), QStringLiteral("SGH Meier"), QString()), QStringLiteral("SGF Meier "));
}

}  // namespace
