#include "jqn_hash.h"

#include "Win1252.h"

namespace {

quint32 readLittleEndian(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

}  // namespace

void HashMix(std::array<quint32, 4> &state)
{
    quint32 a = state[0], b = state[1], c = state[2], d = state[3];
    a += d; d += a; a ^= a >> 7;
    b += a; a += b; b ^= b << 13;
    c += b; b += c; c ^= c >> 17;
    d += c; c += d; d ^= d << 9;
    a += d; d += a; a ^= a >> 3;
    b += a; a += b; b ^= b << 7;
    // The shifted value comes from d here, not from c; stored hashes depend on it.
    c += b; b += c; c ^= d >> 15;
    d += c; c += d; d ^= d << 11;
    state = {a, b, c, d};
}

void HashBytes(quint32 &result, const char *data, qsizetype length)
{
    std::array<quint32, 4> state = {0x243F6A88u, 0x93F40317u, 0x0C110496u, 0xC709C289u};
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    qsizetype pos = 0;
    for (; length - pos >= 16; pos += 16) {
        for (int w = 0; w < 4; ++w)
            state[w] += readLittleEndian(bytes + pos + 4 * w);
        HashMix(state);
    }
    const qsizetype rest = length - pos;
    if (rest > 0) {
        // The tail is added byte by byte onto the state seen as 16 little-endian bytes;
        // each addition wraps inside its byte and never carries into the next.
        for (qsizetype j = 0; j < rest; ++j) {
            quint32 &word = state[j / 4];
            const int shift = int(j % 4) * 8;
            const quint32 byte = ((word >> shift) + bytes[pos + j]) & 0xFFu;
            word = (word & ~(0xFFu << shift)) | (byte << shift);
        }
        HashMix(state);
    }
    result = state[3];
}

qint32 HashStr(const QString &text)
{
    const QByteArray bytes = Win1252::encode(text);
    quint32 result = 0;
    HashBytes(result, bytes.constData(), bytes.size());
    return static_cast<qint32>(result);
}
