#include "vz7_str.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(HexXorText, EncodesEachCharacterAsTwoHexDigits)
{
    // 'a' (0x61) XOR 'K' (0x4B) = 0x2A; 'b' XOR 'K' = 0x29; the key repeats.
    EXPECT_EQ(EncodeHexXorText(QStringLiteral("ab"), QStringLiteral("K")), QStringLiteral("2A29"));
    // 'A' XOR 'A' = 0: zero-padded; '\xFF' XOR 'B' = 0xBD.
    EXPECT_EQ(EncodeHexXorText(QStringLiteral("A\u00FF"), QStringLiteral("AB")), QStringLiteral("00BD"));
    EXPECT_EQ(EncodeHexXorText(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(EncodeHexXorText(QString(), QStringLiteral("KEY")), QString());
}

TEST(HexXorText, RoundTripsOverKeys)
{
    const QString texts[] = {
        QStringLiteral("geheim"), QStringLiteral("Pässwört ß!"), QStringLiteral("x"),
        QString(QChar(0)) + QStringLiteral("\u00FF\u0080"), QString(),
    };
    const QString keys[] = {
        QStringLiteral("K"), QStringLiteral("XX_MAILPASSWORT"), QStringLiteral("edPasswort"), QStringLiteral("ä"),
    };
    for (const QString &key : keys) {
        for (const QString &text : texts) {
            const QString encoded = EncodeHexXorText(text, key);
            EXPECT_EQ(encoded.size(), text.size() * 2);
            EXPECT_EQ(DecodeHexXorText(encoded, key), text) << key.toStdString();
        }
    }
}

TEST(HexXorText, DecodeEdgeCases)
{
    const QString key = QStringLiteral("K");
    EXPECT_EQ(DecodeHexXorText(QStringLiteral("2a29"), key), QStringLiteral("ab")) << "lower-case digits";
    EXPECT_EQ(DecodeHexXorText(QStringLiteral("2A29G"), key), QString()) << "not in the scrambled form";
    EXPECT_EQ(DecodeHexXorText(QStringLiteral("2A292"), key), QStringLiteral("ab")) << "odd digit ignored";
    EXPECT_EQ(DecodeHexXorText(QStringLiteral("2A29"), QString()), QStringLiteral("2A29"));
    EXPECT_EQ(HexDigitValue(u'f'), 15);
    EXPECT_EQ(HexDigitValue(u'G'), 255);
}

TEST(HexXorText, CharactersBeyondCode255ComeBackWhole)
{
    // Such characters used to lose their high byte ("€" came back as "¬"). They are stored in
    // a marked form; texts up to code 255 keep the plain form above.
    const QString key = QStringLiteral("XX_KALENDERPASSWORT");
    for (const QString &text : {QStringLiteral("Kosten 5€"), QStringLiteral("Пароль"), QStringLiteral("a😀b"),
                               QStringLiteral("\uFEFFx\uFEFF"), QStringLiteral("\uFEFF")}) {
        const QString encoded = EncodeHexXorText(text, key);
        EXPECT_TRUE(encoded.startsWith(u'U')) << encoded.toStdString();
        EXPECT_FALSE(encoded.contains(u'€'));
        EXPECT_EQ(DecodeHexXorText(encoded, key), text);
    }
    // A damaged marked value reads as empty like any other unreadable value.
    EXPECT_EQ(DecodeHexXorText(QStringLiteral("U") + EncodeHexXorText(QStringLiteral("\u00FF"), key), key), QString());
}

}  // namespace
