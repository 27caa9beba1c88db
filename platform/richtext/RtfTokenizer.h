#pragma once

#include <QByteArray>

#include <string_view>

// One lexical unit of an RTF byte stream.
struct RtfToken {
    enum class Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

    Kind kind = Kind::Text;
    // ControlWord: the letters (at most RtfTokenizer::kMaxWordLength of them).
    std::string_view word;
    // ControlWord: true when the word had more letters than kept; such a word means nothing.
    bool overlong = false;
    bool hasParameter = false;
    // ControlWord: the numeric parameter, saturated at +-RtfTokenizer::kMaxParameter.
    int parameter = 0;
    // ControlSymbol: the character after the backslash.
    char symbol = 0;
    // HexByte: the value of \'xx.
    unsigned char byte = 0;
    // Text: a run of plain bytes (never holds braces, backslashes or line ends).
    std::string_view text;
};

// Splits RTF into tokens in one pass over the bytes: every byte is looked at a bounded number
// of times whatever the input (long words, long numbers, truncation), so reading is linear.
// The binary data after \binN is skipped here (clamped to the bytes left) and never reaches
// the reader. The tokenizer keeps a view of the bytes: they must outlive it.
class RtfTokenizer {
public:
    static constexpr int kMaxWordLength = 32;
    static constexpr int kMaxParameter = 1'000'000'000;

    explicit RtfTokenizer(const QByteArray &rtf);

    // The next token; false at the end of the input.
    bool next(RtfToken &token);

private:
    void readControl(RtfToken &token);
    void readParameter(RtfToken &token);
    void skipBinary(const RtfToken &token);

    std::string_view m_data;
    std::size_t m_pos = 0;
};
