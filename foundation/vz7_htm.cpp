/*
 * Produces HTML in two ways: the text functions return a string and touch no file, while header
 * and footer push line after line through writeLine into a file the caller has opened.
 * TextToHtmlEntities escapes plain page text and also serves ReplaceHtmlEscaped; EmailToScript
 * uses htmScriptString instead, because its text is read first by JavaScript and then by the HTML
 * parser. The header must be written before the page content and the footer after it, since the
 * footer closes the tags the header opened. OpenFileInItsFolder stands apart and hands a file to
 * the desktop.
 */
#include "vz7_htm.h"

#include "TextFile.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "GermanFormat.h"

#include <QFile>

namespace {

void writeLine(QFile &file, const QString &line)
{
    // The line end is written out here, so the file must not be opened in Qt's text mode, which
    // would turn the line feed into another CR LF on Windows. A partial write counts as a failure
    // too, hence the comparison with the full length.
    const QByteArray bytes = TextFile::encodeLine(line, TextFile::Encoding::Windows1252) + "\r\n";
    if (file.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(file.fileName()));
}

// A piece of a mail address as the inside of a JavaScript string that document.write turns
// into page text: "<", ">" and the double quote become entities, so the written link holds
// no markup, and every character but ASCII letters, digits and "@._+-" becomes a \uXXXX
// escape, so nothing ends the string, the script or the comment around it.
QString htmScriptString(const QString &Piece)
{
    QString html = Piece;
    html.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;")).replace(u'"', QStringLiteral("&quot;"));
    QString script;
    script.reserve(html.size());
    for (const QChar c : std::as_const(html)) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'@' || u == u'.'
            || u == u'_' || u == u'+' || u == u'-')
            script += c;
        else
            script += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return script;
}

}  // namespace

QString TextToHtmlEntities(const QString &Text)
{
    // No entity contains a character that has one, so one pass gives what replacing the
    // characters one after the other would.
    const auto entity = [](char16_t c) -> const char16_t * {
        switch (c) {
        case u'&': return u"&amp;";
        case u'ä': return u"&auml;";
        case u'ö': return u"&ouml;";
        case u'ü': return u"&uuml;";
        case u'ß': return u"&szlig;";
        case u'Ä': return u"&Auml;";
        case u'Ö': return u"&Ouml;";
        case u'Ü': return u"&Uuml;";
        case u'<': return u"&lt;";
        case u'>': return u"&gt;";
        case u'©': return u"&copy;";
        case u'®': return u"&reg;";
        case u'§': return u"&sect;";
        case u'™': return u"&trade;";
        case u'»': return u"&raquo;";
        case u'«': return u"&laquo;";
        case u'¶': return u"&para;";
        case u'„': return u"&ldquo;";
        case u'"': return u"&rdquo;";
        case u'è': return u"&egrave;";
        case u'é': return u"&eacute;";
        default: return nullptr;
        }
    };
    // Looks for the first character that needs an entity, so a text without one is returned as it
    // is and no second string is built.
    qsizetype first = 0;
    while (first < Text.size() && !entity(Text[first].unicode()))
        ++first;
    if (first == Text.size())
        return Text;
    QString result;
    // The extra 16 characters only save early reallocations; the string grows when more entities
    // come.
    result.reserve(Text.size() + 16);
    result += QStringView(Text).left(first);
    for (qsizetype i = first; i < Text.size(); ++i) {
        if (const char16_t *e = entity(Text[i].unicode()))
            result += QStringView(e);
        else
            result += Text[i];
    }
    return result;
}

QString ReplaceHtmlEscaped(const QString &Text, const QString &Placeholder, const QString &Value)
{
    // Only Value is escaped; Text is a template whose markup stays. A Value that contains the
    // placeholder itself is not replaced again, as StrReplaceAll goes on behind each insertion.
    return StrReplaceAll(Text, Placeholder, TextToHtmlEntities(Value));
}

QString EmailToScript(const QString &Address)
{
    if (IsBlank(Address))
        return QString();
    // Without an "@" the whole text goes into rest and s1 stays empty. Of a rest "b.c.d" only the
    // first dot splits, giving s2 "b" and s3 "c.d". The script puts the "@" and that dot back
    // itself.
    const qsizetype at = Address.indexOf(u'@');
    const QString s1 = at < 0 ? QString() : Address.left(at);
    const QString rest = at < 0 ? Address : Address.mid(at + 1);
    const qsizetype dot = rest.indexOf(u'.');
    const QString s2 = dot < 0 ? rest : rest.left(dot);
    const QString s3 = dot < 0 ? QString() : rest.mid(dot + 1);
    return QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript\">\r\n  <!--\r\n\tvar s1 = \"")
           + htmScriptString(s1) + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s2 = \"") + htmScriptString(s2) + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s3 = \"") + htmScriptString(s3) + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s4 = \"@\";\r\n")
           + QStringLiteral(" \tvar s5 = \".\";\r\n")
           + QStringLiteral("    document.write('<a href=\\\"mailto:' + s1 + s4 + s2 + s5 + s3 + '\\\">');")
           + QStringLiteral(" \tdocument.write(s1 + s4 + s2 + s5 + s3+'</a>');\r\n")
           + QStringLiteral("  //-->\r\n</script>  \r\n");
}

void WriteHtmlHeader(QFile &TextFile, const QString &Title, const QString &BgColor, const QString &Background)
{
    // The text between is padded to this width less 9, the five characters of "<!-- " and the four
    // of " -->", so the three lines end in the same column.
    const QString dashes = QStringLiteral("<!----------------------------------->");
    writeLine(TextFile, QStringLiteral("<HTML>"));
    writeLine(TextFile, dashes);
    // The maker's line, as wide as the dash line.
    writeLine(TextFile, QStringLiteral("<!-- ") + PadRight(QStringLiteral("Erstellt von Brakon"), int(dashes.size()) - 9)
                            + QStringLiteral(" -->"));
    writeLine(TextFile, dashes);
    writeLine(TextFile, QStringLiteral("<HEAD>"));
    writeLine(TextFile, QStringLiteral("<TITLE>") + Title + QStringLiteral("</TITLE>"));
    writeLine(TextFile, QStringLiteral("</HEAD>"));
    // The BODY tag is left open on purpose: the line after this choice adds the colours and the
    // closing ">".
    if (Background.isEmpty())
        writeLine(TextFile, QStringLiteral("<BODY BGCOLOR=\"") + BgColor + u'"');
    else
        writeLine(TextFile, QStringLiteral("<BODY BACKGROUND=\"") + Background + u'"');
    writeLine(TextFile, QStringLiteral(" TEXT=\"#000000\" LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\">"));
}

void WriteHtmlFooter(QFile &TextFile, const QString &ProgramName)
{
    writeLine(TextFile, QStringLiteral("<HR>"));
    writeLine(TextFile, QStringLiteral("<FONT SIZE=2>"));
    writeLine(TextFile, QStringLiteral("<P>Letzte Änderung am ") + GermanFormat::formatDate(Clocks::now())
                            + QStringLiteral(".&nbsp;"));
    writeLine(TextFile, QStringLiteral("<BOLD><font color=000000>"));
    writeLine(TextFile, QStringLiteral("Diese Seite wurde erstellt mit ") + ProgramName + QStringLiteral(" <A HREF=\"")
                            + QString::fromUtf16(HtmlMakerWebSite) + QStringLiteral("\" target=\"_top\">Brakon</A>"));
    writeLine(TextFile, QStringLiteral("</BOLD></P>"));
    writeLine(TextFile, QStringLiteral("</FONT>"));
    writeLine(TextFile, QStringLiteral("</BODY>"));
    writeLine(TextFile, QStringLiteral("</HTML>"));
}

void OpenFileInItsFolder(const QString &FileName)
{
    // FilePathOf keeps the trailing delimiter and gives an empty folder for a bare file name.
    if (FileExistsMsg(FileName, false))
        DateiStartenEx(FileName, QString(), FilePathOf(FileName), true);
}
