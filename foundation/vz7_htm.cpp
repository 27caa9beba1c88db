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
    const QByteArray bytes = TextFile::encodeLine(line, TextFile::Encoding::Windows1252) + "\r\n";
    if (file.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Die Datei\r%1\rkann nicht geschrieben werden.").arg(file.fileName()));
}

}  // namespace

QString TextToHtmlEntities(const QString &Text)
{
    static const std::pair<const char16_t *, const char16_t *> Entities[] = {
        {u"&", u"&amp;"},     {u"ä", u"&auml;"},    {u"ö", u"&ouml;"},   {u"ü", u"&uuml;"},
        {u"ß", u"&szlig;"},   {u"Ä", u"&Auml;"},    {u"Ö", u"&Ouml;"},   {u"Ü", u"&Uuml;"},
        {u"<", u"&lt;"},      {u">", u"&gt;"},      {u"©", u"&copy;"},   {u"®", u"&reg;"},
        {u"§", u"&sect;"},    {u"™", u"&trade;"},   {u"»", u"&raquo;"},  {u"«", u"&laquo;"},
        {u"¶", u"&para;"},    {u"„", u"&ldquo;"},   {u"\"", u"&rdquo;"}, {u"è", u"&egrave;"},
        {u"é", u"&eacute;"},
    };
    QString result = Text;
    for (const auto &[character, entity] : Entities)
        result = StrReplaceAll(result, QString::fromUtf16(character), QString::fromUtf16(entity));
    return result;
}

QString ReplaceHtmlEscaped(const QString &Text, const QString &Placeholder, const QString &Value)
{
    return StrReplaceAll(Text, Placeholder, TextToHtmlEntities(Value));
}

QString EmailToScript(const QString &Address)
{
    if (IsBlank(Address))
        return QString();
    const qsizetype at = Address.indexOf(u'@');
    const QString s1 = at < 0 ? QString() : Address.left(at);
    const QString rest = at < 0 ? Address : Address.mid(at + 1);
    const qsizetype dot = rest.indexOf(u'.');
    const QString s2 = dot < 0 ? rest : rest.left(dot);
    const QString s3 = dot < 0 ? QString() : rest.mid(dot + 1);
    return QStringLiteral("<script type=\"text/javascript\" language=\"JavaScript\">\r\n  <!--\r\n\tvar s1 = \"")
           + s1 + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s2 = \"") + s2 + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s3 = \"") + s3 + QStringLiteral("\";\r\n")
           + QStringLiteral(" \tvar s4 = \"@\";\r\n")
           + QStringLiteral(" \tvar s5 = \".\";\r\n")
           + QStringLiteral("    document.write('<a href=\\\"mailto:' + s1 + s4 + s2 + s5 + s3 + '\\\">');")
           + QStringLiteral(" \tdocument.write(s1 + s4 + s2 + s5 + s3+'</a>');\r\n")
           + QStringLiteral("  //-->\r\n</script>  \r\n");
}

void WriteHtmlHeader(QFile &TextFile, const QString &Title, const QString &BgColor, const QString &Background)
{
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
    if (FileExistsMsg(FileName, false))
        DateiStartenEx(FileName, QString(), FilePathOf(FileName), true);
}
