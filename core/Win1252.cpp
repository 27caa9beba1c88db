/*
 * Converts between Windows-1252 bytes and UTF-16 text, one byte for one code unit. Both directions
 * share the kHigh table: decode indexes it by byte, while byteFor searches it in reverse for
 * encode and canEncode. No state is kept between calls.
 */
#include "Win1252.h"

#include <array>
#include <cstring>

namespace {

// 0x80-0x9F; 0 marks the five bytes the code page leaves undefined (decoded as C1 controls).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Reverse lookup by position: U+20AC sits in entry 0 and gives 0x80. U+0080 itself finds no
    // entry and its own slot is taken, so it ends at -1.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c && c != 0)
            return 0x80 + i;
    }
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return c;  // the undefined bytes round-trip as their control characters
    return -1;
}

}  // namespace

namespace Win1252 {

QString decode(const QByteArray &bytes)
{
    QString result;
    result.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            result.append(QChar(kHigh[b - 0x80]));
        else
            result.append(QChar(b));
    }
    return result;
}

QByteArray encode(QStringView text, const char *suffix)
{
    const qsizetype extra = suffix ? qsizetype(std::strlen(suffix)) : 0;
    // The buffer starts uninitialized, so the loop and the memcpy must together fill exactly this
    // size. A surrogate pair is two units and becomes two '?'.
    QByteArray result(text.size() + extra, Qt::Uninitialized);
    char *out = result.data();
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        *out++ = b < 0 ? '?' : static_cast<char>(b);
    }
    if (extra)
        std::memcpy(out, suffix, size_t(extra));
    return result;
}

bool canEncode(const QString &text)
{
    for (QChar c : text) {
        if (byteFor(c.unicode()) < 0)
            return false;
    }
    return true;
}

}  // namespace Win1252
