#include "vz7_str_translit.h"

#include "vz7_str.h"

#include "CaseMap.h"
#include "Win1252.h"

#include <QStringDecoder>

namespace {

bool isNameLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'Ä' || u == u'Ö' || u == u'Ü'
           || u == u'ä' || u == u'ö' || u == u'ü';
}

bool isBankChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
           || QStringView(u" $%&*+,-./").contains(c);
}

// Every letter is one (é, ç, ñ as well as ä, ö, ü): a name keeps what the file system allows.
bool isFileNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || c.isLetter() || QStringView(u" $-@_~").contains(c);
}

// \'xx: a character of the document's code page in two hex digits.
bool isHexEscape(const QString &word)
{
    return word.size() == 4 && word.startsWith(QStringLiteral("\\'"));
}

// \uN (N a signed 16-bit number): a Unicode character; it ends at the first non-digit.
// Stops at the first character that does not fit, so that checking a growing word stays cheap.
bool isUnicodeEscape(const QString &word)
{
    if (word.size() < 3 || word.at(0) != u'\\' || word.at(1) != u'u')
        return false;
    qsizetype i = word.at(2) == u'-' ? 3 : 2;
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i) {
        if (word.at(i) < u'0' || word.at(i) > u'9')
            return false;
    }
    return true;
}

}  // namespace

QString NameCase(const QString &Text)
{
    QString result = Text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const bool afterLetter = i > 0 && isNameLetter(Text.at(i - 1));
        result[i] = afterLetter ? Text.at(i).toLower() : Text.at(i).toUpper();
    }
    return result;
}

int CharClass(QChar C)
{
    const char16_t u = C.unicode();
    if (u >= u'0' && u <= u'9')
        return 0;
    if (isNameLetter(C) || u == u'ß')
        return 1;
    if (u >= 65 && u <= 254)
        return 2;
    return 3;
}

QString ToBankText(const QString &Text)
{
    QString result = UpperChars(TrimBlanks(Text));
    result = StrReplaceAll(result, QStringLiteral("Ä"), QStringLiteral("AE"));
    result = StrReplaceAll(result, QStringLiteral("Ö"), QStringLiteral("OE"));
    result = StrReplaceAll(result, QStringLiteral("Ü"), QStringLiteral("UE"));
    result = StrReplaceAll(result, QStringLiteral("ß"), QStringLiteral("SS"));
    for (QChar &c : result) {
        if (!isBankChar(c))
            c = u' ';
    }
    return result;
}

QString ToAsciiText(const QString &Text)
{
    static const std::pair<const char16_t *, const char16_t *> Umlauts[] = {
        {u"ä", u"ae"}, {u"ö", u"oe"}, {u"ü", u"ue"}, {u"Ä", u"Ae"},
        {u"Ö", u"Oe"}, {u"Ü", u"Ue"}, {u"ß", u"sz"},
    };
    QString result = Text;
    for (const auto &[from, to] : Umlauts)
        result = StrReplaceAll(result, QString::fromUtf16(from), QString::fromUtf16(to));
    for (QChar &c : result) {
        if (c.unicode() < 32 || c.unicode() >= 128)
            c = u'_';
    }
    return result;
}

QString Utf8ToAnsiText(const QString &Text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(Win1252::encode(Text));
    if (decoder.hasError())
        return Text;
    return Win1252::decode(Win1252::encode(decoded));
}

QString ReplaceUnsafeChars(const QString &Text, QChar FillChar)
{
    QString result = Text;
    for (QChar &c : result) {
        if (c.unicode() <= 255 && !isFileNameChar(c))
            c = FillChar;
    }
    return result;
}

QString SafeFileName(const QString &Text)
{
    QString result = ReplaceUnsafeChars(Text, u'_');
    result.replace(u' ', u'_');
    return StrReplaceAll(result, QStringLiteral("__"), QStringLiteral("_"));
}

QString RtfEscapeToText(const QString &Word)
{
    if (Word == QStringLiteral("\\par"))
        return QStringLiteral("\r\n");
    if (isHexEscape(Word)) {
        const int hi = HexDigitValue(Word.at(2));
        const int lo = HexDigitValue(Word.at(3));
        if (hi > 15 || lo > 15)
            return QString();
        return Win1252::decode(QByteArray(1, char(hi * 16 + lo)));
    }
    if (isUnicodeEscape(Word)) {
        bool ok = false;
        const int code = Word.mid(2).toInt(&ok);
        if (!ok || code < -32768 || code > 65535)
            return QString();
        return QString(QChar(char16_t(code < 0 ? code + 65536 : code)));
    }
    return QString();
}

QString RtfToPlainText(const QString &Rtf)
{
    QString result;
    QString word;  // the pending control word, with its backslash
    int depth = 0;
    // After \uN the next character (or \'xx escape) is the substitute for readers without
    // Unicode; it is skipped.
    bool skipSubstitute = false;

    const auto appendChar = [&](const QString &text) {
        if (skipSubstitute)
            skipSubstitute = false;
        else
            result += text;
    };
    const auto decodeWord = [&] {
        if (isHexEscape(word)) {
            appendChar(RtfEscapeToText(word));
        } else {
            skipSubstitute = false;
            result += RtfEscapeToText(word);
        }
        word.clear();
    };

    for (const QChar c : Rtf) {
        if (c.unicode() == 0)
            break;
        if (depth > 1) {
            if (c == u'{')
                ++depth;
            else if (c == u'}')
                --depth;
            continue;
        }
        // The digits of a \uN word are checked once, at the character that ends it.
        if (!(c >= u'0' && c <= u'9') && isUnicodeEscape(word)) {
            result += RtfEscapeToText(word);
            word.clear();
            skipSubstitute = true;
            if (c == u' ')
                continue;  // the blank only ends the control word
        }
        switch (c.unicode()) {
        case u'\\':
            if (!word.isEmpty())
                decodeWord();
            word = c;
            break;
        case u'\r':
        case u'\n':
            break;
        case u' ':
            if (!word.isEmpty())
                decodeWord();
            else
                appendChar(QStringLiteral(" "));
            break;
        case u'{':
            skipSubstitute = false;
            ++depth;
            break;
        case u'}':
            skipSubstitute = false;
            --depth;
            break;
        default:
            if (!word.isEmpty())
                word += c;
            else if (c.unicode() >= 32 && c.unicode() <= 126)
                appendChar(QString(c));
            else
                skipSubstitute = false;
            break;
        }
        // Hex escapes need no delimiter: four characters make them complete.
        if (isHexEscape(word))
            decodeWord();
    }
    return result;
}
