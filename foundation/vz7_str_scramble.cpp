#include "vz7_str_scramble.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Marks the stored form of a text with characters beyond code 255. Never a hex digit, so
// no value stored in the plain hex form can start with it.
constexpr QChar WideMarker = u'U';

// The hex form of bytes XORed with the key's low bytes.
QString xorToHex(const QByteArray &bytes, const QString &key)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    QString result;
    result.reserve(bytes.size() * 2);
    qsizetype k = 0;
    for (const char byte : bytes) {
        const int b = (static_cast<unsigned char>(byte) ^ key.at(k).unicode()) & 0xFF;
        result.append(QChar(Digits[b >> 4]));
        result.append(QChar(Digits[b & 0xF]));
        if (++k == key.size())
            k = 0;
    }
    return result;
}

// The bytes of a hex form XORed with the key; false when a character is not a hex digit.
bool hexToXor(QStringView hex, const QString &key, QByteArray &bytes)
{
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    qsizetype k = 0;
    int hi = 0;
    for (qsizetype j = 0; j < hex.size(); ++j) {
        const int v = HexDigitValue(hex.at(j));
        if (v > 15)
            return false;
        if (j % 2 == 0) {
            hi = 16 * v;
            continue;
        }
        bytes.append(char(((hi | v) ^ key.at(k).unicode()) & 0xFF));
        if (++k == key.size())
            k = 0;
    }
    return true;
}

}  // namespace

int HexDigitValue(QChar C)
{
    const char16_t u = C.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return 255;
}

QString EncodeHexXorText(const QString &Text, const QString &Key)
{
    if (Key.isEmpty())
        return Text;
    const bool narrow = std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (narrow)
        return xorToHex(Text.toLatin1(), Key);
    return QString(WideMarker) + xorToHex(Text.toUtf8(), Key);
}

QString DecodeHexXorText(const QString &Text, const QString &Key)
{
    if (Key.isEmpty())
        return Text;
    const bool wide = Text.startsWith(WideMarker);
    QByteArray bytes;
    if (!hexToXor(QStringView(Text).mid(wide ? 1 : 0), Key, bytes))
        return QString();
    if (!wide)
        return QString::fromLatin1(bytes);
    // A U+FEFF at the start is part of the value, not a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = decoder(bytes);
    // A damaged value reads as empty, like any other text that is not in the scrambled form.
    return decoder.hasError() ? QString() : decoded;
}
