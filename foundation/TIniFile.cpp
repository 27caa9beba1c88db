/*
 * Reads and edits ini files as lists of lines; between calls only the file name is kept. An access
 * builds a Document, which loads the file and finds sections and keys by line index; editing calls
 * change its lines and then save it whole. The typed calls convert their values to and from text
 * and go through the virtual ReadString and WriteString, so a subclass that overrides those two
 * redirects them as well. The section calls, ValueExists and DeleteKey work on a Document directly
 * and are not redirected.
 */
#include "TIniFile.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Windows takes blanks and tabs around names and values as no part of them.
QString trimSpace(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True for a "[Name]" line; Name is the text up to the first "]" (or the end), trimmed.
bool parseSection(const QString &line, QString &name)
{
    const QString text = trimSpace(line);
    if (!text.startsWith(u'['))
        return false;
    // Text behind the "]" is ignored, so "[Main] x" gives "Main". For an unclosed "[Main" close
    // becomes 5, the length, and the name is again "Main".
    qsizetype close = text.indexOf(u']');
    if (close < 0)
        close = text.size();
    name = trimSpace(text.mid(1, close - 1));
    return true;
}

// True for a "Name=Value" line that is no comment.
bool parseEntry(const QString &line, QString &key, QString &value)
{
    const QString text = trimSpace(line);
    if (text.startsWith(u';') || text.startsWith(u'['))
        return false;
    // Split at the first "=", so later ones belong to the value: "a=b=c" gives "a" and "b=c". When
    // the result is false, key and value keep what they held.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimSpace(text.left(eq));
    value = trimSpace(text.mid(eq + 1));
    return true;
}

// One line per name and value: a line break would start a line of its own in the file.
QString oneLine(QString text)
{
    // A CR LF pair becomes two blanks, not one.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The lines of one file for the length of one call. An index from the find methods holds only
// until a line before it is inserted or removed.
class Document {
public:
    explicit Document(const QString &fileName) : m_fileName(fileName)
    {
        // A missing file is no error here: m_content stays as constructed, and a write starts from
        // that.
        TextFile::read(fileName, m_content);
    }

    QStringList &lines() { return m_content.lines; }
    const QStringList &lines() const { return m_content.lines; }

    // Index of the first header of Section at or after From; -1 when none.
    qsizetype findSection(const QString &section, qsizetype from = 0) const
    {
        QString name;
        for (qsizetype i = from; i < lines().size(); ++i) {
            if (parseSection(lines().at(i), name) && sameName(name, section))
                return i;
        }
        return -1;
    }

    // The line after the last line of the section whose header is at Header.
    qsizetype sectionEnd(qsizetype header) const
    {
        QString name;
        qsizetype i = header + 1;
        // Stops at the next header of any name or behind the last line of the file. The result is
        // therefore an exclusive end that also serves as an insert position.
        while (i < lines().size() && !parseSection(lines().at(i), name))
            ++i;
        return i;
    }

    // Index of the first entry of Ident in the section; -1 when none.
    qsizetype findKey(qsizetype header, const QString &ident, QString *value = nullptr) const
    {
        // Takes the -1 of findSection as it comes, so callers can nest the two calls without a
        // check in between.
        if (header < 0)
            return -1;
        QString key;
        QString text;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (parseEntry(lines().at(i), key, text) && sameName(key, ident)) {
                if (value)
                    *value = text;
                return i;
            }
        }
        return -1;
    }

    void makeRoomFor(const QString &text)
    {
        // Only a Windows-1252 document can change its encoding here. This has to run before
        // save(), which encodes all lines with the encoding set at that time.
        if (!TextFile::canEncode(text, m_content.encoding))
            m_content.encoding = TextFile::Encoding::Utf8Bom;
    }

    void save() const
    {
        const QString error = QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(m_fileName);
        QSaveFile file(m_fileName);
        // QSaveFile normally writes a temporary file and replaces the target in commit(), so a
        // failed write leaves the old file in place. The fallback writes straight into the target
        // where the folder lets no temporary file be created; that protection is then absent.
        file.setDirectWriteFallback(true);
        if (!file.open(QIODevice::WriteOnly))
            throw EFileError(error);
        const QByteArray bytes = TextFile::encode(lines(), m_content.encoding);
        if (file.write(bytes) != bytes.size() || !file.commit())
            throw EFileError(error);
    }

private:
    QString m_fileName;
    TextFile::Content m_content;
};

}  // namespace

TIniFile::TIniFile(const QString &FileName) : m_fileName(FileName) {}

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    const Document doc(m_fileName);
    QString value;
    if (doc.findKey(doc.findSection(Section), Ident, &value) < 0)
        return Default;
    return value;
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    // Names are brought into the trimmed form that parseSection and parseEntry return. Otherwise "
    // Main " would not match the header written for it, and each write would add another section.
    const QString section = trimSpace(oneLine(Section));
    const QString ident = trimSpace(oneLine(Ident));
    // Not trimmed: blanks around the value reach the file, but parseEntry drops them on reading.
    const QString value = oneLine(Value);

    Document doc(m_fileName);
    QStringList &lines = doc.lines();
    const qsizetype header = doc.findSection(section);
    if (header < 0) {
        // Sets the new section off with one blank line, unless the file is empty or already ends
        // in a blank line.
        if (!lines.isEmpty() && !trimSpace(lines.last()).isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(ident + u'=' + value);
    } else {
        const qsizetype at = doc.findKey(header, ident);
        if (at >= 0) {
            QString key;
            QString old;
            // Parsed again for the key as the file spells it. The comparison below is on the whole
            // line, so writing 80 over "Port = 80" still counts as a change and stores "Port=80".
            parseEntry(lines.at(at), key, old);
            const QString line = key + u'=' + value;
            if (lines.at(at) == line)
                return;  // unchanged: the file keeps its date
            lines[at] = line;
        } else {
            // Behind the section's last non-empty line, so blank lines stay between sections.
            qsizetype insertAt = doc.sectionEnd(header);
            // With the header at 0, an entry at 1, a blank line at 2 and the next header at 3,
            // insertAt goes from 3 to 2. The bound keeps it behind the header when the section
            // holds nothing but blank lines.
            while (insertAt > header + 1 && trimSpace(lines.at(insertAt - 1)).isEmpty())
                --insertAt;
            lines.insert(insertAt, ident + u'=' + value);
        }
    }
    doc.makeRoomFor(section + ident + value);
    doc.save();
}

int TIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    int value = 0;
    // A missing key and an unreadable text take the same path: ReadString hands over an empty
    // text, and the parser's verdict selects Default.
    return GermanFormat::tryParseInt(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    // Default travels as 1 or 0 and is turned back by the comparison. Any other non-zero integer,
    // such as 2, reads as true.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TIniFile::ReadFloat(const QString &Section, const QString &Ident, double Default) const
{
    double value = 0;
    return GermanFormat::tryParseFloat(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TIniFile::WriteFloat(const QString &Section, const QString &Ident, double Value)
{
    WriteString(Section, Ident, GermanFormat::formatFloatGeneral(Value));
}

TDateTime TIniFile::ReadDate(const QString &Section, const QString &Ident, TDateTime Default) const
{
    TDateTime value;
    return GermanFormat::tryParseDate(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TIniFile::WriteDate(const QString &Section, const QString &Ident, TDateTime Value)
{
    WriteString(Section, Ident, GermanFormat::formatDate(Value));
}

TDateTime TIniFile::ReadDateTime(const QString &Section, const QString &Ident, TDateTime Default) const
{
    TDateTime value;
    // The parser has to accept a date without a time as well, because WriteDateTime stores
    // midnight values that way.
    return GermanFormat::tryParseDateTime(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TIniFile::WriteDateTime(const QString &Section, const QString &Ident, TDateTime Value)
{
    // As the platform's date-time text: a value at midnight is written as a date alone.
    WriteString(Section, Ident,
                Value.timeFraction() == 0.0 ? GermanFormat::formatDate(Value) : GermanFormat::formatDateTime(Value));
}

bool TIniFile::SectionExists(const QString &Section) const
{
    return Document(m_fileName).findSection(Section) >= 0;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    const Document doc(m_fileName);
    return doc.findKey(doc.findSection(Section), Ident) >= 0;
}

void TIniFile::ReadSection(const QString &Section, QStringList &Strings) const
{
    // Cleared before the lookup, so a missing section leaves an empty list and not the caller's
    // old entries.
    Strings.clear();
    const Document doc(m_fileName);
    const qsizetype header = doc.findSection(Section);
    if (header < 0)
        return;
    QString key;
    QString value;
    const qsizetype end = doc.sectionEnd(header);
    // A key that occurs twice is listed twice, although ReadString returns only the first one's
    // value.
    for (qsizetype i = header + 1; i < end; ++i) {
        if (parseEntry(doc.lines().at(i), key, value))
            Strings.append(key);
    }
}

void TIniFile::ReadSections(QStringList &Strings) const
{
    Strings.clear();
    QString name;
    const Document doc(m_fileName);
    for (const QString &line : doc.lines()) {
        if (parseSection(line, name))
            Strings.append(name);
    }
}

void TIniFile::ReadSectionValues(const QString &Section, QStringList &Strings) const
{
    Strings.clear();
    const Document doc(m_fileName);
    const qsizetype header = doc.findSection(Section);
    if (header < 0)
        return;
    QString key;
    QString value;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        // Put together from the trimmed parts: a line "Port = 80" is listed as "Port=80".
        if (parseEntry(doc.lines().at(i), key, value))
            Strings.append(key + u'=' + value);
    }
}

void TIniFile::EraseSection(const QString &Section)
{
    Document doc(m_fileName);
    bool changed = false;
    for (qsizetype header = doc.findSection(Section); header >= 0; header = doc.findSection(Section, header)) {
        doc.lines().remove(header, doc.sectionEnd(header) - header);
        changed = true;
    }
    // Without a match nothing is written, so a missing file is not created and an existing one
    // keeps its date.
    if (changed)
        doc.save();
}

void TIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    Document doc(m_fileName);
    const qsizetype header = doc.findSection(Section);
    bool changed = false;
    // Repeated lines of the key go one by one. Each lies behind the header, so header stays valid;
    // for a missing section it is -1 and the loop does not start.
    for (qsizetype at = doc.findKey(header, Ident); at >= 0; at = doc.findKey(header, Ident)) {
        doc.lines().removeAt(at);
        changed = true;
    }
    if (changed)
        doc.save();
}
