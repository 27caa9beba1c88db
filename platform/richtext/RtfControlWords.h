#pragma once

#include <string_view>

// The control words the reader acts on. Every other word is ignored, which is what RTF asks
// of a reader for words it does not know.
enum class RtfWord {
    Unknown,
    // destinations
    FontTable, ColorTable, Field, FieldInstruction, FieldResult,
    SkippedDestination,  // a destination whose text is not part of the document (pictures, headers, ...)
    // document
    DefaultFont, Unicode, UnicodeSkip,
    // font and colour table entries
    FontCharset, Red, Green, Blue,
    // character formatting
    Plain, Font, FontSize, Bold, Italic, Underline, UnderlineNone, Strike, StrikeDouble,
    Color, Background,
    // paragraphs and tables
    ParagraphDefault, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, InTable,
    Paragraph, Line, Tab, Cell, Row, NestedCell,
    // a character of its own (\emdash, \bullet, ...)
    Character,
};

struct RtfWordInfo {
    RtfWord word = RtfWord::Unknown;
    char16_t character = 0;  // for RtfWord::Character
};

RtfWordInfo RtfLookupWord(std::string_view word);
