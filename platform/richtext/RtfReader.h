#pragma once

#include "RtfControlWords.h"
#include "RtfDocumentBuilder.h"
#include "RtfState.h"
#include "RtfTokenizer.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

class QTextDocument;

// Reads one RTF document into a QTextDocument (see Rtf.h for what is understood). The reader
// never throws on malformed input: it reads what it can and stops at the end of the bytes or
// of the outermost group.
class RtfReader {
public:
    RtfReader(const QByteArray &rtf, QTextDocument &document);

    void read();

private:
    // An open \field group: its depth and the link its instruction names.
    struct Field {
        int depth = 0;
        QString instruction;
        int link = -1;
    };

    void openGroup();
    void closeGroup();
    void controlWord(const RtfToken &token);
    void controlSymbol(char symbol);
    void formatWord(const RtfToken &token, RtfWord word);
    void destinationWord(RtfWord word);
    void text(const QString &text);
    void bytes(std::string_view bytes);
    void endFontEntry();
    void endColorEntry();
    void skipGroup();

    RtfTokenizer m_tokenizer;
    RtfGroupStack m_groups;
    RtfTables m_tables;
    RtfDocumentBuilder m_builder;

    int m_skipDepth = 0;          // > 0: inside a skipped group that began at this depth
    bool m_destinationMark = false;  // \* was read: the group is skipped unless its word is known
    int m_fallbackLeft = 0;       // fallback characters still to drop after \uN
    std::vector<Field> m_fields;

    int m_fontEntry = -1;
    int m_fontCharset = 0;
    QString m_fontName;
    int m_red = -1, m_green = -1, m_blue = -1;
};
