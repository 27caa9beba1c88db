/*
 * Checks how texts, mail addresses and whole pages are turned into HTML. The first tests compare
 * returned strings: entities for plain text, a marker replaced by an escaped value, and an address
 * split into script variables. The page tests write header and footer to a temporary file and read
 * the raw bytes back, since line ends and the one-byte encoding matter there. They replace the
 * clock to get a fixed date, and the fixture puts the real one back.
 */
#include "vz7_htm.h"

#include "Clocks.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TextToHtmlEntities, EscapesAmpersandFirst)
{
    // If the ampersand were replaced after the other characters, the entities just written would
    // be escaped again and "ü" would end as "&amp;uuml;". Only certain characters have a
    // replacement: "à", "ê", the apostrophe and the closing quote “ pass through unchanged.
    const struct {
        const char16_t *text;
        const char16_t *html;
    } cases[] = {
        {u"Müller & Söhne", u"M&uuml;ller &amp; S&ouml;hne"},
        {u"a<b", u"a&lt;b"},
        {u"&auml;", u"&amp;auml;"},  // not taken as an entity
        {u"\"Haus\"", u"&rdquo;Haus&rdquo;"},
        {u"„Zitat“", u"&ldquo;Zitat“"},
        {u"ÄÖÜß©®§™»«¶èé", u"&Auml;&Ouml;&Uuml;&szlig;&copy;&reg;&sect;&trade;&raquo;&laquo;&para;&egrave;&eacute;"},
        {u"à l'ê", u"à l'ê"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToHtmlEntities(QString::fromUtf16(c.text)), QString::fromUtf16(c.html));
}

TEST(ReplaceHtmlEscaped, EscapesTheValueOnly)
{
    // The tags of the template stay as they are and only the inserted value is escaped. Without
    // the marker in the text nothing changes.
    EXPECT_EQ(ReplaceHtmlEscaped(QStringLiteral("<b>#NAME#</b>"), QStringLiteral("#NAME#"), QStringLiteral("A&B")),
              QStringLiteral("<b>A&amp;B</b>"));
    EXPECT_EQ(ReplaceHtmlEscaped(QStringLiteral("<b>x</b>"), QStringLiteral("#name#"), QStringLiteral("ä")),
              QStringLiteral("<b>x</b>"));
}

TEST(EmailToScript, SplitsTheAddress)
{
    EXPECT_EQ(EmailToScript(QStringLiteral("  ")), QString());
    // The address is cut at the @ and at the first dot after it: "info", "mail" and "example.de".
    // The @ and that dot have variables of their own, so the complete address appears nowhere in
    // the page source and is joined only when the script runs.
    const QString expected = QStringLiteral(
        "<script type=\"text/javascript\" language=\"JavaScript\">\r\n"
        "  <!--\r\n"
        "\tvar s1 = \"info\";\r\n"
        " \tvar s2 = \"mail\";\r\n"
        " \tvar s3 = \"example.de\";\r\n"
        " \tvar s4 = \"@\";\r\n"
        " \tvar s5 = \".\";\r\n"
        "    document.write('<a href=\\\"mailto:' + s1 + s4 + s2 + s5 + s3 + '\\\">');"
        " \tdocument.write(s1 + s4 + s2 + s5 + s3+'</a>');\r\n"
        "  //-->\r\n"
        "</script>  \r\n");
    EXPECT_EQ(EmailToScript(QStringLiteral("info@mail.example.de")), expected);
    // A part that cannot be found leaves its variable empty: no @ means no s1, and a domain
    // without a dot means no s3.
    EXPECT_TRUE(EmailToScript(QStringLiteral("nobody")).contains(QStringLiteral("var s1 = \"\";")));
    EXPECT_TRUE(EmailToScript(QStringLiteral("a@localhost")).contains(QStringLiteral("var s3 = \"\";")));
}

// The pieces stand in JavaScript strings that document.write turns into page text: whatever
// the address holds, no piece ends its string or the script, and none writes markup.
TEST(EmailToScript, NothingInTheAddressRunsAsScript)
{
    const struct {
        const char16_t *address;
        const char16_t *s1;
    } cases[] = {
        {u"\\x3cimg src=x onerror=alert(1)\\x3e@x.de",
         u"\\u005cx3cimg\\u0020src\\u003dx\\u0020onerror\\u003dalert\\u00281\\u0029\\u005cx3e"},
        {u"a\"+alert(1)+\"@x.de", u"a\\u0026quot\\u003b+alert\\u00281\\u0029+\\u0026quot\\u003b"},
        {u"<img src=x>@x.de", u"\\u0026lt\\u003bimg\\u0020src\\u003dx\\u0026gt\\u003b"},
        {u"a\\@x.de", u"a\\u005c"},
        {u"a</script>@x.de", u"a\\u0026lt\\u003b\\u002fscript\\u0026gt\\u003b"},
        {u"a'\r\n-->@x.de", u"a\\u0027\\u000d\\u000a--\\u0026gt\\u003b"},
        {u"jürgen@x.de", u"j\\u00fcrgen"},
        {u"j&uuml;rgen@x.de", u"j\\u0026uuml\\u003brgen"},
    };
    static const QRegularExpression piece(QStringLiteral("var s[1-5] = \"((?:[A-Za-z0-9@._+-]|\\\\u[0-9a-f]{4})*)\";\r\n"));
    for (const auto &c : cases) {
        const QString address = QString::fromUtf16(c.address);
        SCOPED_TRACE(address.toStdString());
        const QString script = EmailToScript(address);
        EXPECT_TRUE(script.contains(QStringLiteral("\tvar s1 = \"") + QString::fromUtf16(c.s1) + QStringLiteral("\";\r\n")))
            << script.toStdString();
        // Every piece is a plain string of safe characters and escapes.
        EXPECT_EQ(script.count(QStringLiteral("var s")), 5);
        // Counting complete matches and comparing with the number of "var s" lines shows that no
        // variable line falls outside the pattern.
        int plain = 0;
        for (auto it = piece.globalMatch(script); it.hasNext(); it.next())
            ++plain;
        EXPECT_EQ(plain, 5) << script.toStdString();
        EXPECT_EQ(script.count(QStringLiteral("</script>")), 1);
        EXPECT_EQ(script.count(QStringLiteral("-->")), 1);
    }
}

class HtmlPageTest : public ::testing::Test {
protected:
    // The clock set by a test would otherwise stay in force for the tests that run after it.
    void TearDown() override { Clocks::setRealClock({}); }

    // Opening for writing empties the file, so one test can write several pages in turn. The
    // checks are EXPECT, because ASSERT returns without a value and cannot be used in a function
    // that returns one.
    QByteArray writePage(const QString &background)
    {
        QFile file(dir.filePath(QStringLiteral("seite.html")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        WriteHtmlHeader(file, QStringLiteral("Adressen Ü"), QStringLiteral("#ffffff"), background);
        WriteHtmlFooter(file, QStringLiteral("Orgadesk"));
        file.close();
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(HtmlPageTest, WritesHeadAndFoot)
{
    // The footer prints the current date, so the clock is held at noon on 5 March 2024.
    Clocks::setRealClock([] { return TDateTime::encodeDate(2024, 3, 5) + 0.5; });
    const QByteArray page = writePage(QString());
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected lines end in \r.
    const QList<QByteArray> lines = page.split('\n');
    // Stops here if the page is too short, because the checks below index into the list.
    ASSERT_GE(lines.size(), 18);
    EXPECT_EQ(lines[0], "<HTML>\r");
    EXPECT_EQ(lines[1].size(), lines[2].size()) << "the maker's line is as wide as the dash line";
    EXPECT_TRUE(lines[2].contains("Brakon"));
    EXPECT_EQ(lines[5], "<TITLE>Adressen \xDC</TITLE>\r") << "Windows-1252";
    EXPECT_EQ(lines[7], "<BODY BGCOLOR=\"#ffffff\"\r");
    EXPECT_EQ(lines[8], " TEXT=\"#000000\" LINK=\"#0000ff\" VLINK=\"#800080\" ALINK=\"#ff0000\">\r");
    EXPECT_EQ(lines[11], "<P>Letzte \xC4nderung am 05.03.2024.&nbsp;\r");
    EXPECT_TRUE(lines[13].startsWith("Diese Seite wurde erstellt mit Orgadesk <A HREF=\""));
    EXPECT_TRUE(lines[13].endsWith("\" target=\"_top\">Brakon</A>\r"));
    EXPECT_TRUE(page.endsWith("</BODY>\r\n</HTML>\r\n"));

    // With a background image the BODY tag names the image in place of the colour, although a
    // colour is passed as well.
    EXPECT_TRUE(writePage(QStringLiteral("bild.gif")).contains("<BODY BACKGROUND=\"bild.gif\"\r\n"));
}

TEST_F(HtmlPageTest, WriteErrorsRaise)
{
    // The file is created first and then opened for reading only, so that writing to it must fail.
    QFile file(dir.filePath(QStringLiteral("nur-lesen.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_THROW(WriteHtmlHeader(file, QStringLiteral("x"), QString(), QString()), EFileError);
    EXPECT_THROW(WriteHtmlFooter(file, QStringLiteral("x")), EFileError);
}

TEST(OpenFileInItsFolder, MissingFileDoesNothing)
{
    // Collects message boxes instead of showing them, so the test can see that none was raised.
    ScopedHeadless boxes;
    OpenFileInItsFolder(QStringLiteral("/nicht/vorhanden/liste.html"));
    EXPECT_TRUE(boxes->messages.isEmpty());
}

}  // namespace
