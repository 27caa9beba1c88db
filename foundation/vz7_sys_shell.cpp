/*
 * Opens files, addresses and the help file through DesktopShell, and puts plain text, lists and
 * reformatted SQL on the clipboard. DateiStarten passes to DateiStartenEx, which needs a main
 * window, and from there to ShellOpen, where the status becomes a numeric code that decides both
 * the result and the error text. OpenMailTo and ShowHelp call DesktopShell directly and so show no
 * shell error text. The SQL path is text in, text out: FormatSql chains the two break helpers, and
 * only the last step touches the clipboard.
 */
#include "vz7_sys.h"

#include "DesktopShell.h"
#include "MainForm.h"
#include "Repaint.h"
#include "vz7_str.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {

// Shell result codes as the error texts know them; a result above 32 is success.
constexpr qint64 shellStarted = 42;

// NoApplication leaves the switch and shares the final 31 with any value that has no case, so an
// unmapped status counts as a failure.
qint64 shellCode(DesktopShell::Status status)
{
    switch (status) {
    case DesktopShell::Status::Started:
        return shellStarted;
    case DesktopShell::Status::FileNotFound:
        return 2;
    case DesktopShell::Status::PathNotFound:
        return 3;
    case DesktopShell::Status::AccessDenied:
        return 5;
    case DesktopShell::Status::NoApplication:
        break;
    }
    return 31;
}

QString helpFileName()
{
    // No separator is added here, so GetExeDir has to return the folder with its trailing
    // delimiter.
    return GetExeDir() + ExtractFileNameOnly(GetExeFileName()) + QStringLiteral(".chm");
}

}  // namespace

// --- Shell and help ---------------------------------------------------------------------

bool DateiStarten(const QString &FileName, bool ShowError)
{
    return DateiStartenEx(FileName, QString(), QString(), ShowError);
}

bool DateiStartenEx(const QString &FileName, const QString &Params, const QString &Dir, bool ShowError)
{
    if (QWidget *main = mainForm())
        return ShellOpen(main, FileName, Params, Dir, ShowError);
    ShowInfoBox(InternalErrorText(QStringLiteral("vzkDateiStarten"), QStringLiteral("Mainform noch nicht erzeugt.")));
    return false;
}

bool ShellOpen(QWidget *, const QString &FileName, const QString &Params, const QString &Dir, bool ShowError)
{
    ProcessPaintEvents();
    const qint64 code = shellCode(DesktopShell::open(FileName, Params, Dir));
    // Only a result above 32 is success; anything else, 0 included, is a failure.
    if (code > 32)
        return true;
    // With ShowError off the return value is the only sign of the failure.
    if (ShowError) {
        ShowInfoBoxFmt(QStringLiteral("Bei der Ausführung von \r%s\rist folgender Fehler aufgetreten :\r%s"),
                       {FileName, ShellErrorText(code)});
    }
    return false;
}

QString ShellErrorText(qint64 Code)
{
    // ShellOpen can only bring 2, 3, 5 or 31 here, the failure codes of shellCode. A number
    // without a case appears in the text itself: 99 gives "Unbekannter Fehler (99)".
    switch (Code) {
    case 0:
    case 42:
        return QString();
    case 2:
        return QStringLiteral("Datei nicht gefunden.");
    case 3:
        return QStringLiteral("Das angegebene Verzeichnis/Datei existiert nicht.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("Windows 95 only: There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being "
                              "processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    // The literal is unsigned, so it matches the positive 3221225784; the same bits sign-extended
    // from 32 bits would be -1073741512 and reach the default.
    case 0xC0000138:
        return QStringLiteral("A older or mismatched version of a DLL in your path.");
    default:
        return QStringLiteral("Unbekannter Fehler (") + QString::number(Code) + u')';
    }
}

bool OpenMailTo(const QString &Address)
{
    return DesktopShell::open(QStringLiteral("mailto:") + Address) == DesktopShell::Status::Started;
}

bool ShowHelp(int)
{
    const QString helpFile = helpFileName();
    if (!FileExistsMsg(helpFile, true))
        return false;
    // The status is dropped: true is returned even when no viewer starts.
    DesktopShell::open(helpFile);
    return true;
}

// --- Clipboard --------------------------------------------------------------------------

void CopyToClipboard(const QString &Text)
{
    // The clipboard needs the GUI application; without one (command-line runs) nothing is copied.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(Text);
}

void CopyLinesToClipboard(const QStringList &StringList)
{
    // An empty list gives an empty text, which is still handed on to CopyToClipboard.
    QString text;
    for (const QString &line : StringList)
        text += line + QStringLiteral("\r\n");
    CopyToClipboard(text);
}

QString BreakBeforeKeyword(const QString &Sql, const QString &Word)
{
    const qsizetype at = Sql.indexOf(Word);
    if (Word.isEmpty() || at < 0)
        return Sql;
    // Counts the characters behind the first occurrence: in "x FROM B" the word starts at 2 and 8
    // - (2 + 4) = 2 is just enough, while "x FROM" leaves 0 and stays unchanged.
    const bool followedByTwo = Sql.size() - (at + Word.size()) >= 2;
    const bool startsWord = at == 0 || CharClass(Sql.at(at - 1)) >= 2;
    if (!followedByTwo || !startsWord)
        return Sql;
    return StrReplaceAll(Sql, Word, QStringLiteral("\r\n") + Word);
}

QString BreakAfterText(const QString &Sql, const QString &Text)
{
    if (Text.isEmpty() || Sql.startsWith(Text))
        return Sql;
    return StrReplaceAll(Sql, Text, Text + QStringLiteral("\r\n"));
}

QString FormatSql(const QString &Sql)
{
    static const char *const keywords[] = {"EXISTS", "UNION",    "SELECT", "FROM", "WHERE", "LEFT JOIN", "GROUP BY",
                                           "ORDER BY", "CASE", "WHEN",   "ELSE", "END",   "AND"};
    static const char *const breaksAfter[] = {",", "SELECT ", "GROUP BY ", "ORDER BY "};

    // The breaks before keywords must come first. "SELECT A FROM B" becomes CR LF "SELECT A " CR
    // LF "FROM B"; as the text no longer begins with "SELECT ", BreakAfterText then also breaks
    // behind it, leaving "A " on a line of its own.
    QString text = DoubleToSingleQuotes(Sql);
    for (const char *word : keywords)
        text = BreakBeforeKeyword(text, QString::fromLatin1(word));
    for (const char *piece : breaksAfter)
        text = BreakAfterText(text, QString::fromLatin1(piece));
    return text;
}

void CopySqlToClipboard(const QString &Sql)
{
    CopyToClipboard(FormatSql(Sql));
}
