/*
 * Turns a stream of RTF tokens into calls on a document builder. read() tracks the group nesting,
 * drops skipped groups and Unicode fallback text, and hands what remains to controlWord(),
 * controlSymbol() or bytes(). Their characters meet in text(), which sends them to the builder,
 * the font table, the colour table or a field's instruction, depending on the current group's
 * destination. Formatting and destination live in m_groups.current, so a closing brace restores
 * them, while the tables, open fields and half-read entries are shared by the whole run.
 */
#include "RtfReader.h"

#include "RtfControlWords.h"
#include "Win1252.h"

#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kMaxIndent = 31680;      // 22 inches in twips
constexpr int kMaxHalfPoints = 3276;   // 1638 pt, Word's largest size
constexpr int kMaxUnicodeSkip = 16;
constexpr std::size_t kMaxFields = 4096;

// A word without a parameter arrives here as 0, the token's initial value. An out-of-range number
// takes the nearest bound, so \fs99999 gives 3276.
int clamped(const RtfToken &token, int low, int high)
{
    return std::clamp(token.parameter, low, high);
}

// A toggle word: on without parameter, off with 0.
bool toggle(const RtfToken &token)
{
    return !token.hasParameter || token.parameter != 0;
}

// The target of a HYPERLINK field instruction: its address, with "#name" for a \l bookmark.
QString hyperlinkTarget(const QString &instruction)
{
    // Example: HYPERLINK "a.htm" \l "top" gives a.htm#top, and with the \l part alone it gives
    // #top.
    const QString code = instruction.trimmed();
    if (!code.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString address;
    QString bookmark;
    QString ignored;          // the arguments of \o (tooltip) and \t (target frame)
    QString *next = nullptr;  // the switch whose argument comes next
    // Starts behind the nine letters of HYPERLINK. Every branch moves i forward, so the loop ends
    // on any input.
    for (qsizetype i = 9; i < code.size();) {
        if (code[i].isSpace()) {
            ++i;
            continue;
        }
        QString argument;
        // A single backslash starts a switch; a doubled one starts an unquoted argument. Switches
        // other than \l, \o and \t leave next null, so an argument after them can still become the
        // address.
        if (code[i] == QLatin1Char('\\') && i + 1 < code.size() && code[i + 1] != QLatin1Char('\\')) {
            const QChar name = code[i + 1].toLower();
            i += 2;
            next = (name == QLatin1Char('l')) ? &bookmark
                 : (name == QLatin1Char('o') || name == QLatin1Char('t')) ? &ignored : nullptr;
            continue;
        }
        if (code[i] == QLatin1Char('"')) {
            // Without a closing quote the argument runs to the end of the code, and the ++i behind
            // the loop then merely ends the outer loop.
            for (++i; i < code.size() && code[i] != QLatin1Char('"'); ++i) {
                // Field codes double a backslash inside quotes.
                if (code[i] == QLatin1Char('\\') && i + 1 < code.size())
                    ++i;
                argument += code[i];
            }
            ++i;
        } else {
            while (i < code.size() && !code[i].isSpace())
                argument += code[i++];
        }
        // A switch takes exactly one argument. Of the free arguments the first non-empty one is
        // the address and later ones are ignored.
        if (next) {
            *next = argument;
            next = nullptr;
        } else if (address.isEmpty()) {
            address = argument;
        }
    }
    if (!bookmark.isEmpty())
        return address + QLatin1Char('#') + bookmark;
    return address;
}

// Symbol fonts carry their own glyphs on the upper bytes; lists use them for bullets.
QChar symbolCharacter(unsigned char byte)
{
    switch (byte) {
    case 0xB7:
        return QChar(0x2022);  // Symbol's bullet
    case 0xA7:
        return QChar(0x25AA);  // Wingdings' small square
    default:
        // Relies on decode() returning at least one character for one byte.
        return Win1252::decode(QByteArray(1, static_cast<char>(byte))).at(0);
    }
}

}  // namespace

// The tokenizer only views the bytes, so rtf must stay alive until read() is done. m_tables is
// declared before m_builder and therefore exists when it is passed on; it is still empty then and
// fills during read().
RtfReader::RtfReader(const QByteArray &rtf, QTextDocument &document)
    : m_tokenizer(rtf), m_builder(document, m_tables)
{
}

// The order of the checks matters: braces are handled before the skip test, so the depth stays
// right inside skipped groups, and a pending \* is settled before fallback text is counted.
void RtfReader::read()
{
    RtfToken token;
    while (m_tokenizer.next(token)) {
        if (token.kind == RtfToken::Kind::GroupStart) {
            openGroup();
            continue;
        }
        if (token.kind == RtfToken::Kind::GroupEnd) {
            // The end of the outermost group ends the document; what follows is not read.
            if (m_groups.depth() == 1)
                break;
            // A '}' before any group changes nothing, because close() refuses it at depth 0.
            closeGroup();
            continue;
        }
        // Blanks before the outermost group are not text.
        if (m_skipDepth > 0 || m_groups.depth() == 0)
            continue;
        // Only a control word can name a destination after \*. Anything else makes the rest of the
        // group skipped, this token included.
        if (m_destinationMark && token.kind != RtfToken::Kind::ControlWord) {
            skipGroup();
            continue;
        }
        if (m_fallbackLeft > 0) {
            if (token.kind == RtfToken::Kind::Text) {
                const auto dropped = std::min<std::size_t>(token.text.size(), static_cast<std::size_t>(m_fallbackLeft));
                token.text.remove_prefix(dropped);
                m_fallbackLeft -= static_cast<int>(dropped);
                if (token.text.empty())
                    continue;
            } else if (token.kind != RtfToken::Kind::ControlWord) {
                // A \'xx byte or a control symbol counts as one fallback character, however many
                // bytes it takes in the file.
                --m_fallbackLeft;
                continue;
            } else {
                // A control word ends the fallback text (a \par after \u must not be lost).
                m_fallbackLeft = 0;
            }
        }
        switch (token.kind) {
        case RtfToken::Kind::ControlWord:
            controlWord(token);
            break;
        case RtfToken::Kind::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case RtfToken::Kind::HexByte:
            bytes(std::string_view(reinterpret_cast<const char *>(&token.byte), 1));
            break;
        case RtfToken::Kind::Text:
            bytes(token.text);
            break;
        default:
            break;
        }
    }
    // The outermost '}' leaves the loop without being popped, so current still holds the paragraph
    // format of the last text and not the defaults saved before the first brace.
    m_builder.finish(m_groups.current.paragraph);
}

void RtfReader::openGroup()
{
    m_groups.open();
    // A fallback count or a \* holds only up to the next brace, so closeGroup() drops both as
    // well.
    m_fallbackLeft = 0;
    m_destinationMark = false;
}

void RtfReader::closeGroup()
{
    // Must be read before close(), which overwrites current with the enclosing group's state.
    const RtfDestination leaving = m_groups.current.destination;
    if (!m_groups.close())
        return;
    m_fallbackLeft = 0;
    m_destinationMark = false;
    // A skip that began at depth 3 outlasts the end of deeper groups and stops when the depth
    // falls to 2. Returning early also keeps a skipped group inside a font entry, as in {\f0
    // Arial{\*\falt Helvetica};}, from ending that entry.
    if (m_skipDepth > 0) {
        if (m_groups.depth() < m_skipDepth)
            m_skipDepth = 0;
        return;
    }
    const RtfDestination returning = m_groups.current.destination;
    // Saves an entry that had no closing ';'. After a ';' the collected name is empty and the call
    // adds nothing.
    if (leaving == RtfDestination::FontTable)
        endFontEntry();
    // Instructions often hold inner groups, as in {\*\fldinst{HYPERLINK "a.htm"}}. The inner '}'
    // returns to the same destination, so the target is worked out only once, when the outermost
    // instruction group ends. A field of another type gets an empty entry.
    if (leaving == RtfDestination::FieldInstruction && returning != RtfDestination::FieldInstruction
        && !m_fields.empty()) {
        Field &field = m_fields.back();
        field.link = static_cast<int>(m_tables.links.size());
        m_tables.links.append(hyperlinkTarget(field.instruction));
    }
    // A field opened at depth 2 survives the end of its instruction and result groups at depth 3
    // and goes when the depth falls to 1.
    while (!m_fields.empty() && m_fields.back().depth > m_groups.depth())
        m_fields.pop_back();
}

// Skips from here to the end of the current group; what was already read from it stays. Depth 0 is
// left out because m_skipDepth 0 means that nothing is skipped.
void RtfReader::skipGroup()
{
    m_destinationMark = false;
    if (m_groups.depth() > 0)
        m_skipDepth = m_groups.depth();
}

void RtfReader::controlWord(const RtfToken &token)
{
    // An overlong word holds just its first 32 letters, which could match a real word by chance,
    // so it is not looked up.
    const RtfWordInfo info = token.overlong ? RtfWordInfo{} : RtfLookupWord(token.word);
    if (m_destinationMark) {
        // Behind \* only the two field words are obeyed. Every other word, known or not, skips its
        // group.
        if (info.word != RtfWord::FieldInstruction && info.word != RtfWord::FieldResult) {
            skipGroup();
            return;
        }
        m_destinationMark = false;
    }
    RtfGroupState &state = m_groups.current;
    switch (info.word) {
    // Without a \* before it, an unknown word is ignored by itself and the text of its group is
    // still read.
    case RtfWord::Unknown:
        break;
    case RtfWord::FontTable:
    case RtfWord::ColorTable:
    case RtfWord::Field:
    case RtfWord::FieldInstruction:
    case RtfWord::FieldResult:
    case RtfWord::SkippedDestination:
        destinationWord(info.word);
        break;
    case RtfWord::DefaultFont:
        m_tables.defaultFont = token.parameter;
        break;
    case RtfWord::Unicode: {
        // \uN is a signed 16-bit number; anything outside is not a character.
        int code = token.parameter;
        if (code < 0)
            code += 0x10000;
        if (code < 0 || code > 0xFFFF)
            code = 0xFFFD;
        if (code >= 0x20 || code == '\t')
            text(QString(QChar(char16_t(code))));
        // Set even when the character itself was dropped as a control character, since its
        // fallback follows all the same.
        m_fallbackLeft = state.unicodeSkip;
        break;
    }
    case RtfWord::UnicodeSkip:
        state.unicodeSkip = clamped(token, 0, kMaxUnicodeSkip);
        break;
    case RtfWord::FontCharset:
        m_fontCharset = token.parameter;
        break;
    case RtfWord::Red:
        m_red = clamped(token, 0, 255);
        break;
    case RtfWord::Green:
        m_green = clamped(token, 0, 255);
        break;
    case RtfWord::Blue:
        m_blue = clamped(token, 0, 255);
        break;
    case RtfWord::Paragraph:
        if (state.destination == RtfDestination::Body)
            m_builder.endParagraph(state.paragraph);
        break;
    case RtfWord::Line:
        text(QString(QChar::LineSeparator));
        break;
    case RtfWord::Tab:
    // No nested table is built: the end of an inner cell becomes a tab in the surrounding text.
    case RtfWord::NestedCell:
        text(QStringLiteral("\t"));
        break;
    case RtfWord::Cell:
        if (state.destination == RtfDestination::Body)
            m_builder.endCell(state.paragraph);
        break;
    case RtfWord::Row:
        if (state.destination == RtfDestination::Body)
            m_builder.endRow();
        break;
    case RtfWord::Character:
        text(QString(QChar(info.character)));
        break;
    default:
        formatWord(token, info.word);
        break;
    }
}

void RtfReader::formatWord(const RtfToken &token, RtfWord word)
{
    RtfCharStyle &chars = m_groups.current.chars;
    RtfParagraphStyle &paragraph = m_groups.current.paragraph;
    switch (word) {
    case RtfWord::Plain:
        // The field index is kept, because \plain resets formatting only; otherwise link text
        // behind it would lose its link.
        chars = RtfCharStyle{.field = chars.field};
        break;
    case RtfWord::Font:
        // Within the font table \fN begins a new entry, so the previous one is stored first. The
        // charset goes back to 0 here, which means \fcharset counts only when it follows \fN.
        if (m_groups.current.destination == RtfDestination::FontTable) {
            endFontEntry();
            m_fontEntry = token.parameter;
            m_fontCharset = 0;
        } else {
            chars.font = std::max(token.parameter, -1);
        }
        break;
    case RtfWord::FontSize:
        chars.halfPoints = clamped(token, 0, kMaxHalfPoints);
        break;
    case RtfWord::Bold:
        chars.bold = toggle(token);
        break;
    case RtfWord::Italic:
        chars.italic = toggle(token);
        break;
    case RtfWord::Underline:
        chars.underline = toggle(token);
        break;
    case RtfWord::UnderlineNone:
        chars.underline = false;
        break;
    case RtfWord::Strike:
    case RtfWord::StrikeDouble:
        chars.strike = toggle(token);
        break;
    case RtfWord::Color:
        chars.color = std::max(token.parameter, 0);
        break;
    case RtfWord::Background:
        chars.background = std::max(token.parameter, 0);
        break;
    case RtfWord::ParagraphDefault:
        // This clears inTable too, so \intbl has to come after \pard to have an effect.
        paragraph = RtfParagraphStyle{};
        break;
    case RtfWord::AlignLeft:
        paragraph.align = RtfParagraphStyle::Align::Left;
        break;
    case RtfWord::AlignCenter:
        paragraph.align = RtfParagraphStyle::Align::Center;
        break;
    case RtfWord::AlignRight:
        paragraph.align = RtfParagraphStyle::Align::Right;
        break;
    case RtfWord::AlignJustify:
        paragraph.align = RtfParagraphStyle::Align::Justify;
        break;
    case RtfWord::LeftIndent:
        paragraph.leftIndent = clamped(token, -kMaxIndent, kMaxIndent);
        break;
    case RtfWord::RightIndent:
        paragraph.rightIndent = clamped(token, -kMaxIndent, kMaxIndent);
        break;
    case RtfWord::FirstIndent:
        paragraph.firstIndent = clamped(token, -kMaxIndent, kMaxIndent);
        break;
    case RtfWord::InTable:
        paragraph.inTable = true;
        break;
    default:
        break;
    }
}

void RtfReader::destinationWord(RtfWord word)
{
    RtfGroupState &state = m_groups.current;
    switch (word) {
    case RtfWord::FontTable:
        state.destination = RtfDestination::FontTable;
        m_fontEntry = -1;
        m_fontName.clear();
        break;
    case RtfWord::ColorTable:
        state.destination = RtfDestination::ColorTable;
        // A second colour table replaces the first, while a second font table adds to the fonts or
        // overwrites equal numbers.
        m_tables.colors.clear();
        m_red = m_green = m_blue = -1;
        break;
    case RtfWord::Field:
        if (m_fields.size() < kMaxFields)
            m_fields.push_back(Field{m_groups.depth(), {}, -1});
        break;
    case RtfWord::FieldInstruction:
        // The instruction must sit in a group deeper than its \field, otherwise it has no field to
        // belong to and is skipped.
        if (m_fields.empty() || m_fields.back().depth >= m_groups.depth()) {
            skipGroup();
            break;
        }
        state.destination = RtfDestination::FieldInstruction;
        m_fields.back().instruction.clear();
        break;
    case RtfWord::FieldResult:
        state.destination = RtfDestination::Body;
        // The link index was stored when the instruction group closed. If no instruction came
        // before the result, it is still -1 and the text gets no link.
        if (!m_fields.empty())
            state.chars.field = m_fields.back().link;
        break;
    default:
        skipGroup();
        break;
    }
}

void RtfReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        text(QString(QLatin1Char(symbol)));
        break;
    // No-break space, soft hyphen and no-break hyphen; RtfWriter::writeText() maps the same three
    // characters back to these symbols.
    case '~':
        text(QString(QChar(0x00A0)));
        break;
    case '-':
        text(QString(QChar(0x00AD)));
        break;
    case '_':
        text(QString(QChar(0x2011)));
        break;
    case '\n':
        if (m_groups.current.destination == RtfDestination::Body)
            m_builder.endParagraph(m_groups.current.paragraph);
        break;
    case '*':
        m_destinationMark = true;
        break;
    default:
        break;
    }
}

void RtfReader::bytes(std::string_view bytes)
{
    QByteArray kept;
    kept.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        // Control characters are not text in RTF, except a literal tab.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            kept.append(c);
    }
    if (kept.isEmpty())
        return;
    const RtfCharStyle &chars = m_groups.current.chars;
    // The charset is looked up while the text is read, so a symbol font is recognised only if its
    // table entry came earlier. An unknown font is decoded as Windows-1252.
    const auto font = m_tables.fonts.constFind(chars.font >= 0 ? chars.font : m_tables.defaultFont);
    const bool symbol = m_groups.current.destination == RtfDestination::Body && font != m_tables.fonts.constEnd()
                        && font->charset == RtfTables::kSymbolCharset;
    if (!symbol) {
        text(Win1252::decode(kept));
        return;
    }
    QString decoded;
    for (char c : kept)
        decoded += symbolCharacter(static_cast<unsigned char>(c));
    text(decoded);
}

void RtfReader::text(const QString &text)
{
    RtfGroupState &state = m_groups.current;
    switch (state.destination) {
    case RtfDestination::Body:
        m_builder.text(text, state.chars, state.paragraph);
        break;
    case RtfDestination::FontTable:
        for (QChar c : text) {
            if (c == QLatin1Char(';'))
                endFontEntry();
            else
                m_fontName += c;
        }
        break;
    case RtfDestination::ColorTable:
        // Only the ';' matters here, since the colour parts arrive as control words.
        for (QChar c : text) {
            if (c == QLatin1Char(';'))
                endColorEntry();
        }
        break;
    case RtfDestination::FieldInstruction:
        if (!m_fields.empty())
            m_fields.back().instruction += text;
        break;
    }
}

void RtfReader::endFontEntry()
{
    const QString name = m_fontName.trimmed();
    // Runs at a ';', at the next \fN and at a group's end. The name is cleared each time, so
    // repeated calls store nothing twice.
    if (m_fontEntry >= 0 && !name.isEmpty())
        m_tables.fonts.insert(m_fontEntry, RtfTables::Font{name, m_fontCharset});
    m_fontName.clear();
}

void RtfReader::endColorEntry()
{
    // In "\colortbl ;\red255;" the first ';' adds an invalid colour as entry 0, the automatic one,
    // and the second adds (255, 0, 0): parts that were not given count as 0 once one was.
    if (m_red < 0 && m_green < 0 && m_blue < 0)
        m_tables.colors.append(QColor());
    else
        m_tables.colors.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    m_red = m_green = m_blue = -1;
}
