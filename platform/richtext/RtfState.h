#pragma once

#include <vector>

// What a group of RTF text is read into.
enum class RtfDestination {
    Body,              // the document's text
    FontTable,         // \fonttbl: "\fN name;" entries
    ColorTable,        // \colortbl: "\redR\greenG\blueB;" entries
    FieldInstruction,  // \fldinst: the field's code, e.g. HYPERLINK "..."
};

// Character formatting as the control words set it, kept as table indexes until a run of
// text is written (the font and colour tables may follow the words that use them).
struct RtfCharStyle {
    int font = -1;       // index into the font table; -1: the default font (\deff)
    int halfPoints = 0;  // \fs; 0: not given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;       // index into the colour table; 0: automatic
    int background = 0;  // index into the colour table; 0: none
    int field = -1;      // the hyperlink field whose result this text is; -1: none

    bool operator==(const RtfCharStyle &) const = default;
};

// Paragraph formatting; lengths in twips (1/1440 inch).
struct RtfParagraphStyle {
    enum class Align { Left, Center, Right, Justify };
    Align align = Align::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    bool inTable = false;

    bool operator==(const RtfParagraphStyle &) const = default;
};

// The state that each group inherits from its enclosing group and that '}' restores.
struct RtfGroupState {
    RtfDestination destination = RtfDestination::Body;
    RtfCharStyle chars;
    RtfParagraphStyle paragraph;
    int unicodeSkip = 1;  // \ucN: fallback characters that follow each \uN
};

// The group nesting: '{' saves the current state, '}' restores it. Past kMaxSaved levels the
// groups are only counted, so that 100,000 nested braces cost no memory; what such deep groups
// change then stays in effect until a shallower group ends.
class RtfGroupStack {
public:
    static constexpr int kMaxSaved = 4096;

    RtfGroupState current;

    void open()
    {
        ++m_depth;
        if (m_saved.size() < static_cast<std::size_t>(kMaxSaved))
            m_saved.push_back(current);
        else
            ++m_unsaved;
    }

    // False for a '}' without its '{'.
    bool close()
    {
        if (m_depth == 0)
            return false;
        --m_depth;
        if (m_unsaved > 0) {
            --m_unsaved;
        } else {
            current = m_saved.back();
            m_saved.pop_back();
        }
        return true;
    }

    int depth() const { return m_depth; }

private:
    std::vector<RtfGroupState> m_saved;
    int m_depth = 0;
    int m_unsaved = 0;
};
