/*
 * Cuts RTF bytes into braces, control words, control symbols, hex bytes and text runs. next()
 * picks the kind from the first byte and leaves everything behind a backslash to readControl(),
 * which in turn reads a word's number and jumps over binary data. All of them advance the shared
 * m_pos, which never passes the end of the data, and words and text are views into the input, not
 * copies.
 */
#include "RtfTokenizer.h"

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfTokenizer::RtfTokenizer(const QByteArray &rtf) : m_data(rtf.constData(), static_cast<std::size_t>(rtf.size())) {}

bool RtfTokenizer::next(RtfToken &token)
{
    // Line ends in RTF are not text; skipping them here keeps text runs free of them.
    while (m_pos < m_data.size() && (m_data[m_pos] == '\r' || m_data[m_pos] == '\n'))
        ++m_pos;
    if (m_pos >= m_data.size())
        return false;

    // Clears what the last token left, so a word without a number reports parameter 0.
    token = RtfToken{};
    const char c = m_data[m_pos];
    if (c == '{') {
        token.kind = RtfToken::Kind::GroupStart;
        ++m_pos;
    } else if (c == '}') {
        token.kind = RtfToken::Kind::GroupEnd;
        ++m_pos;
    } else if (c == '\\') {
        ++m_pos;
        readControl(token);
    } else {
        // The run has at least one byte, as c is none of the stopping characters. A line end
        // splits text: "Hel", newline, "lo" gives two tokens.
        const std::size_t start = m_pos;
        while (m_pos < m_data.size()) {
            const char d = m_data[m_pos];
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                break;
            ++m_pos;
        }
        token.kind = RtfToken::Kind::Text;
        token.text = m_data.substr(start, m_pos - start);
    }
    return true;
}

void RtfTokenizer::readControl(RtfToken &token)
{
    if (m_pos >= m_data.size()) {
        // A lone backslash at the very end: nothing to read.
        token.kind = RtfToken::Kind::Text;
        return;
    }
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Example: \'e9 gives 14 * 16 + 9 = 233. Reading stops at the first non-hex character,
            // which stays in the input as text.
            int value = 0;
            for (int digits = 0; digits < 2 && m_pos < m_data.size(); ++digits) {
                const int h = hexValue(m_data[m_pos]);
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++m_pos;
            }
            token.kind = RtfToken::Kind::HexByte;
            token.byte = static_cast<unsigned char>(value);
            return;
        }
        token.kind = RtfToken::Kind::ControlSymbol;
        // A backslash before a line end is a paragraph mark.
        token.symbol = (c == '\r') ? '\n' : c;
        return;
    }

    const std::size_t start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    const std::size_t length = m_pos - start;
    token.kind = RtfToken::Kind::ControlWord;
    token.overlong = length > static_cast<std::size_t>(kMaxWordLength);
    // All letters are consumed even if only 32 are kept, so the rest does not turn up as text.
    token.word = m_data.substr(start, token.overlong ? kMaxWordLength : length);
    readParameter(token);
    // One blank belongs to the word as its delimiter; a second one is text. It must go before
    // skipBinary(), because the data starts right behind it.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    if (token.word == "bin" && !token.overlong)
        skipBinary(token);
}

void RtfTokenizer::readParameter(RtfToken &token)
{
    bool negative = false;
    // A '-' without a digit behind it is not a sign and stays in the input as text.
    if (m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos >= m_data.size() || !isDigit(m_data[m_pos]))
        return;
    long long value = 0;
    while (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        // value is below 1,000,000,000 before each step, so it reaches at most 9,999,999,999 and
        // cannot overflow. Further digits are consumed without effect.
        if (value < kMaxParameter)
            value = value * 10 + (m_data[m_pos] - '0');
        ++m_pos;
    }
    if (value > kMaxParameter)
        value = kMaxParameter;
    token.hasParameter = true;
    token.parameter = static_cast<int>(negative ? -value : value);
}

void RtfTokenizer::skipBinary(const RtfToken &token)
{
    if (token.parameter <= 0)
        return;
    const std::size_t left = m_data.size() - m_pos;
    m_pos += std::min(left, static_cast<std::size_t>(token.parameter));
}
