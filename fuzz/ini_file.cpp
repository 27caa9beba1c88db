// Ini files (the per-user settings, the program's own ini files): every section and key read
// with the typed readers, then one value written. The value reads back as written (one line,
// blanks and tabs around it dropped) and no other entry changes.

#include "FuzzSupport.h"

#include "TIniFile.h"
#include "TextFile.h"

#include <QFile>

namespace {

// Flattens the file into one list of section|key=value texts in reading order, so two snapshots
// can be compared with ==. The filters at the end of the target rely on this form to find the
// entry that was written.
QStringList AllEntries(const TIniFile &Ini)
{
    QStringList sections;
    Ini.ReadSections(sections);
    QStringList entries;
    for (const QString &section : sections) {
        QStringList values;
        Ini.ReadSectionValues(section, values);
        for (const QString &value : values)
            entries.append(section + u'|' + value);
    }
    return entries;
}

// Line breaks turn into blanks before the ends are cut, so a break at either end goes too, while
// one inside stays as a blank: "\n a\nb\t" gives "a b".
QString Trimmed(QString Value)
{
    Value.replace(u'\r', u' ').replace(u'\n', u' ');
    while (!Value.isEmpty() && (Value.front() == u' ' || Value.front() == u'\t'))
        Value.remove(0, 1);
    while (!Value.isEmpty() && (Value.back() == u' ' || Value.back() == u'\t'))
        Value.chop(1);
    return Value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString file = FuzzScratchFolder() + QStringLiteral("/orgadesk.ini");
    {
        // The block closes the file, which flushes its buffer, before TIniFile opens it.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    TIniFile ini(file);
    QStringList sections;
    ini.ReadSections(sections);
    for (const QString &section : sections) {
        QStringList keys;
        ini.ReadSection(section, keys);
        for (const QString &key : keys) {
            // The values are dropped; the readers only have to cope with whatever text the key
            // holds. Nothing catches exceptions here, so even the program's own would escape.
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadFloat(section, key, 0);
            ini.ReadDate(section, key, TDateTime());
            ini.ReadDateTime(section, key, TDateTime());
        }
    }

    TextFile::Content content;
    TextFile::read(file, content);
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    const QString value = content.lines.isEmpty() ? QStringLiteral("1") : content.lines.last();
    const QStringList before = AllEntries(ini);
    if (!FuzzExpected([&] { ini.WriteString(section, QStringLiteral("Wert"), value); }))
        return 0;
    FUZZ_CHECK(ini.ReadString(section, QStringLiteral("Wert"), QString()) == Trimmed(value), section + u'|' + value);
    QStringList after = AllEntries(ini);
    // Wert may have stood in the file already, so it is taken out of both lists, in any letter
    // case. What is left must match in order as well as in content.
    after.removeIf([&](const QString &entry) { return entry.startsWith(section + QStringLiteral("|Wert="), Qt::CaseInsensitive); });
    QStringList expected = before;
    expected.removeIf([&](const QString &entry) { return entry.startsWith(section + QStringLiteral("|Wert="), Qt::CaseInsensitive); });
    FUZZ_CHECK(after == expected, after.join(u'\n') + QStringLiteral("\n--\n") + expected.join(u'\n'));
    return 0;
}
