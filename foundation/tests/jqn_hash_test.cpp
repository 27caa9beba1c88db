#include "jqn_hash.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

qint32 hashOf(const QByteArray &bytes)
{
    quint32 r = 0;
    HashBytes(r, bytes.constData(), bytes.size());
    return static_cast<qint32>(r);
}

TEST(HashStr, StoredGoldenValues)
{
    // The empty text is the seed word s3 unmixed; both values are stored in user tables.
    EXPECT_EQ(HashStr(QString()), -955661687);
    EXPECT_EQ(HashStr(QStringLiteral("abc")), -807025687);
    EXPECT_EQ(static_cast<quint32>(HashStr(QStringLiteral("abc"))), 0xCFE5C3E9u);
}

TEST(HashStr, HashesWindows1252Bytes)
{
    // "ä" is one byte 0xE4 and "€" the byte 0x80 in the stored code page, not UTF-8.
    EXPECT_EQ(HashStr(QStringLiteral("Kä€")), hashOf(QByteArray("K\xE4\x80")));
    // A character outside the code page counts as '?'.
    EXPECT_EQ(HashStr(QStringLiteral("a\u0416b")), HashStr(QStringLiteral("a?b")));
}

TEST(HashBytes, BlockBoundaries)
{
    const QByteArray sixteen(16, 'x');
    // Sixteen bytes: one block, one mix; the tail step must not mix again.
    std::array<quint32, 4> s = {0x243F6A88u, 0x93F40317u, 0x0C110496u, 0xC709C289u};
    const quint32 w = 0x78787878u;
    for (auto &word : s)
        word += w;
    HashMix(s);
    EXPECT_EQ(hashOf(sixteen), static_cast<qint32>(s[3]));

    // Seventeen bytes: the 17th byte lands on the lowest byte of s0 before the second mix.
    std::array<quint32, 4> t = s;
    t[0] = (t[0] & 0xFFFFFF00u) | ((t[0] + 'y') & 0xFFu);
    HashMix(t);
    EXPECT_EQ(hashOf(sixteen + 'y'), static_cast<qint32>(t[3]));
}

TEST(HashBytes, TailBytesNeverCarry)
{
    // The seed's lowest byte of s3 is 0x89; adding 0x77 at tail position 12 gives 0x00
    // without touching the next byte. Mixing the expected state must give the same result.
    QByteArray tail(13, '\0');
    tail[12] = char(0x77);
    std::array<quint32, 4> s = {0x243F6A88u, 0x93F40317u, 0x0C110496u, 0xC709C200u};
    HashMix(s);
    EXPECT_EQ(hashOf(tail), static_cast<qint32>(s[3]));
}

}  // namespace
