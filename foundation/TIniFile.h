#pragma once

#include "TDateTime.h"

#include <QString>
#include <QStringList>

// An ini file with the rules of Windows' profile routines, so that the files stay readable by
// people and keep their meaning:
// - "[Section]" lines open a section, "Name=Value" lines hold the entries; section and key
//   names are compared ignoring case; blanks and tabs around names and values are not part of
//   them; the first section and the first key of a name win; lines starting with ";" and
//   lines without "=" are kept but never read as entries.
// - Every call reads the file afresh, every write goes to the file at once (no caching): a
//   missing file reads as empty, and a write creates it (its folder must exist).
// - Writing keeps every other line as it was; a changed key keeps its spelling; a new key goes
//   behind the last entry of its section, a new section to the end of the file.
// - Encoding: Windows-1252 unless a byte-order mark says UTF-8 or UTF-16; lines end with CR LF.
//   A value that Windows-1252 cannot hold turns the file into UTF-8 with a mark rather than
//   losing characters.
// - Values are one line: line breaks inside a written value become blanks. Unlike Windows,
//   values are not cut after 2047 characters and quotes around a value are kept.
// Numbers, Booleans ("1"/"0"), dates and floats are texts in the fixed German formats.
class TIniFile {
public:
    explicit TIniFile(const QString &FileName);
    virtual ~TIniFile() = default;

    const QString &FileName() const { return m_fileName; }

    // The stored text; Default when the section or key is missing.
    virtual QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    // Stores Value; throws EFileError when the file cannot be written.
    virtual void WriteString(const QString &Section, const QString &Ident, const QString &Value);

    // Decimal text, or hexadecimal after "$" or "0x"; Default when missing or no integer.
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    // True when the value read as an integer is not 0; Default when it is no integer.
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;
    // Writes "1" or "0".
    void WriteBool(const QString &Section, const QString &Ident, bool Value);
    // German number text ("1,5"); Default when missing or unreadable.
    double ReadFloat(const QString &Section, const QString &Ident, double Default) const;
    void WriteFloat(const QString &Section, const QString &Ident, double Value);
    // dd.mm.yyyy; Default when missing or unreadable.
    TDateTime ReadDate(const QString &Section, const QString &Ident, TDateTime Default) const;
    void WriteDate(const QString &Section, const QString &Ident, TDateTime Value);
    // dd.mm.yyyy hh:mm:ss; Default when missing or unreadable.
    TDateTime ReadDateTime(const QString &Section, const QString &Ident, TDateTime Default) const;
    void WriteDateTime(const QString &Section, const QString &Ident, TDateTime Value);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    // Clears Strings and adds the key names of the section, in file order.
    void ReadSection(const QString &Section, QStringList &Strings) const;
    // Clears Strings and adds the section names, in file order.
    void ReadSections(QStringList &Strings) const;
    // Clears Strings and adds "Name=Value" for every entry of the section.
    void ReadSectionValues(const QString &Section, QStringList &Strings) const;
    // Removes every section of that name with all its lines.
    void EraseSection(const QString &Section);
    // Removes the key's lines from the section.
    void DeleteKey(const QString &Section, const QString &Ident);
    // Nothing to do: every write already reached the file.
    void UpdateFile() {}

private:
    QString m_fileName;
};
