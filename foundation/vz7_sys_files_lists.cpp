// File lists of a folder and whole-file text helpers.
#include "vz7_sys.h"

#include "Exceptions.h"
#include "TextFile.h"
#include "vz7_str.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Windows' "*.*" matches every name, also one without a dot.
QString maskFilter(const QString &Mask)
{
    return Mask == QStringLiteral("*.*") ? QStringLiteral("*") : Mask;
}

QDir folderOf(const QString &Dir)
{
    const QString native = NativePath(Dir);
    // An empty path stands for the current folder.
    return QDir(native.isEmpty() ? QStringLiteral(".") : native);
}

// Goes down into the subfolders first and adds the folder's own files last: with "a/x.txt" and
// "a/b/y.txt", a search from "a/" lists "a/b/y.txt" before "a/x.txt". Mask applies to file names
// only, never to the folders entered.
void collectRecursive(const QString &Dir, const QString &Mask, QStringList &List, bool SkipSvn)
{
    const QString dir = IncludeTrailingDelimiter(Dir);
    // Linked folders are not entered: a link back up would never end.
    const QStringList subs = folderOf(dir).entryList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subs) {
        // Hidden folders are part of the list, so .svn has to be taken out by name. Skipping it
        // here leaves out its whole subtree.
        if (SkipSvn && sub.compare(QStringLiteral(".svn"), Qt::CaseInsensitive) == 0)
            continue;
        collectRecursive(dir + sub + u'/', Mask, List, SkipSvn);
    }
    // Clear must be false, or each folder would throw away what its subfolders have collected.
    DateienMitPfadToItems(dir, Mask, List, false);
}

}  // namespace

// Appends full paths, sorted by name without regard to case. Only this folder is searched.
void DateienMitPfadToItems(const QString &Dir, const QString &Mask, QStringList &List, bool Clear)
{
    if (Clear)
        List.clear();
    // Checked after the clearing: an empty mask finds nothing, but with Clear the old entries are
    // gone all the same.
    if (Mask.isEmpty())
        return;
    const QString dir = IncludeTrailingDelimiter(Dir);
    const QStringList names = folderOf(dir).entryList({maskFilter(Mask)}, QDir::Files | QDir::Hidden | QDir::System,
                                                      QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        List.append(dir + name);
}

void DateienRekursivToItems(const QString &Dir, const QString &Mask, QStringList &List, bool Clear)
{
    // Cleared once, before the descent, because collectRecursive only ever appends.
    if (Clear)
        List.clear();
    collectRecursive(Dir, Mask, List, false);
}

void DateienRekursivToItemsNoSvn(const QString &Dir, const QString &Mask, QStringList &List, bool Clear)
{
    if (Clear)
        List.clear();
    collectRecursive(Dir, Mask, List, true);
}

// "Newest" goes by name, not by file date, so it fits names that carry a sortable date or number:
// "log_0110.txt" wins over "log_0109.txt". In a recursive search the folder part of the path is
// compared first, so "/b/a.txt" comes after "/a/z.txt". Without a match the result is empty.
QString NewestFileByName(const QString &Dir, const QString &Mask, bool Recursive)
{
    QStringList files;
    if (Recursive)
        DateienRekursivToItems(Dir, Mask, files, true);
    else
        DateienMitPfadToItems(Dir, Mask, files, true);
    if (files.isEmpty())
        return QString();
    // The recursive list is grouped by folder, not in one overall order, so it must be sorted
    // before the last entry counts.
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return files.last();
}

// Splits Text at each Sep. "a;;b;" with ";" gives "a", "" and "b": gaps inside count as entries,
// but a separator at the end adds none. For a non-empty Text the result is the size of the whole
// list, including entries kept because Clear was false.
int vzkStrToSL(const QString &Text, QStringList &List, const QString &Sep, bool Clear)
{
    if (Clear)
        List.clear();
    if (Text.isEmpty())
        return 0;
    // Without a separator there is nothing to split at, and the search below would find the empty
    // text at each position without moving on.
    if (Sep.isEmpty()) {
        List.append(Text);
        return static_cast<int>(List.size());
    }
    qsizetype start = 0;
    for (qsizetype at = Text.indexOf(Sep, start); at >= 0; at = Text.indexOf(Sep, start)) {
        List.append(Text.mid(start, at - start));
        // Steps over the whole separator, which may be longer than one character.
        start = at + Sep.size();
    }
    const QString rest = Text.mid(start);
    if (!rest.isEmpty())
        List.append(rest);
    return static_cast<int>(List.size());
}

// Sep follows each line, the last one too: "a" and "b" become "a;b;". vzkStrToSL takes such a text
// apart again without an extra entry at the end.
QString JoinLinesWithChar(const QStringList &StringList, QChar Sep)
{
    QString result;
    for (const QString &line : StringList)
        result += line + Sep;
    return result;
}

// List is emptied before reading, so an unreadable file leaves it empty and no old entries remain.
void LoadTrimmedLines(const QString &FileName, QStringList &List)
{
    List.clear();
    TextFile::Content content;
    if (!TextFile::read(NativePath(FileName), content))
        return;
    for (const QString &line : std::as_const(content.lines))
        List.append(TrimBlanks(line));
}

// Joins the trimmed lines with one blank each. Empty lines at the start vanish because the result
// is still empty then; later ones leave an additional blank: "", "a", "", "b" gives "a", two
// blanks, "b".
QString FileAsOneLine(const QString &FileName)
{
    TextFile::Content content;
    if (!TextFile::read(NativePath(FileName), content))
        return QString();
    QString result;
    for (const QString &line : std::as_const(content.lines)) {
        const QString piece = TrimBlanks(line);
        if (result.isEmpty())
            result = piece;
        else
            result += u' ' + piece;
    }
    return result;
}

// Line breaks and blanks at the line ends do not count: a file with the lines "a" and "b" equals
// one with the single line "a b".
bool SameTextFileContent(const QString &FileA, const QString &FileB)
{
    return FileAsOneLine(FileA) == FileAsOneLine(FileB);
}

int ReplaceInTextFile(const QString &FileName, const QString &Old, const QString &New, bool MakeBackup)
{
    return ReplaceInTextFileLists(FileName, QStringList{Old}, QStringList{New}, MakeBackup);
}

// Returns the number of hits, or -1 if the lists differ in length; read and write errors throw.
// The pairs work one after the other on the same line, so their order matters: with "a" to "b" and
// then "b" to "c", the line "a" ends as "c" and counts two hits.
int ReplaceInTextFileLists(const QString &FileName, const QStringList &OldList, const QStringList &NewList,
                           bool MakeBackup)
{
    if (OldList.size() != NewList.size())
        return -1;
    if (OldList.isEmpty())
        return 0;

    const QString native = NativePath(FileName);
    TextFile::Content content;
    if (!TextFile::read(native, content))
        throw EFileError(QStringLiteral("Die Datei\r%1\rkann nicht geöffnet werden.").arg(FileName));

    int count = 0;
    bool changed = false;
    for (QString &line : content.lines) {
        // Kept for comparison because hits alone prove no change: replacing a text by itself
        // counts hits but leaves the line as it was.
        const QString read = line;
        for (qsizetype i = 0; i < OldList.size(); ++i) {
            const int n = CountSubstr(line, OldList.at(i));
            if (n > 0) {
                count += n;
                line = StrReplaceAll(line, OldList.at(i), NewList.at(i));
            }
        }
        changed = changed || line != read;
    }
    if (!changed)
        return count;  // the file and its date stay untouched

    // The new content is first written completely to a neighbouring file, "a.txt" to "a.TMP".
    // Until that has succeeded the original is not touched.
    const QString temp = ChangeFileExtTo(native, QStringLiteral("TMP"));
    {
        // The inner block closes the file before it is renamed below.
        QFile out(temp);
        const QByteArray bytes = TextFile::encode(content.lines, content.encoding);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
            throw EFileError(QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(temp));
    }
    const QString cannotReplace = QStringLiteral("Die Datei\r%1\rkann nicht ersetzt werden.").arg(FileName);
    if (MakeBackup) {
        const QString backup = ChangeFileExtTo(native, QStringLiteral("BAK"));
        // QFile::rename does not overwrite, so an older backup has to go first. For the same
        // reason the original is removed when no backup is wanted.
        QFile::remove(backup);
        if (!QFile::rename(native, backup))
            throw EFileError(cannotReplace);
    } else if (!QFile::remove(native)) {
        throw EFileError(cannotReplace);
    }
    if (!QFile::rename(temp, native))
        throw EFileError(cannotReplace);
    return count;
}
