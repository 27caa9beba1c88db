#pragma once

#include <QString>

class QFile;

// The small pieces of HTML that the program writes itself: entity escaping of German texts,
// placeholder replacement with an escaped value, the head and foot of a simple page, and a
// script that writes a mailto link without the address standing in the page as one piece.

// The address of the maker's web site, linked in every page foot.
inline constexpr char16_t HtmlMakerWebSite[] = u"https://www.brakon.de";

// "&" first (so the entities written later are not escaped again), then the German umlauts,
// "ß", "<", ">", "©", "®", "§", "™", "»", "«", "¶", "„" and the double quote (both as
// "&ldquo;" / "&rdquo;"), "è" and "é" as entities. Everything else passes unchanged.
QString TextToHtmlEntities(const QString &Text);
// Every Placeholder in Text (case-sensitive) replaced by TextToHtmlEntities(Value).
QString ReplaceHtmlEscaped(const QString &Text, const QString &Placeholder, const QString &Value);
// A script block that writes a mailto link for the address, split at its "@" and at the
// first "." behind it; empty for a blank address. Whatever the address holds, the script
// writes nothing but the link: the pieces are escaped for JavaScript and for the page.
QString EmailToScript(const QString &Address);
// Writes the page head up to the opening BODY tag into an open text file (Windows-1252,
// CR LF): BgColor is the background colour, or Background an image when not empty. Raises
// EFileError when a line cannot be written.
void WriteHtmlHeader(QFile &TextFile, const QString &Title, const QString &BgColor, const QString &Background);
// Writes the page foot: the date of today (real clock), "Diese Seite wurde erstellt mit " +
// ProgramName and the maker's link, then closes BODY and HTML. Raises EFileError when a line
// cannot be written.
void WriteHtmlFooter(QFile &TextFile, const QString &ProgramName);
// Opens an existing file with the desktop's program for it, in the file's folder (errors are
// shown); nothing when the file does not exist.
void OpenFileInItsFolder(const QString &FileName);
