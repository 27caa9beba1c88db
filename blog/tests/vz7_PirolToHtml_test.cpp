/*
 * Compares converted texts with their exact HTML and checks the nesting of that HTML separately. A
 * table of inputs covers the markup itself, each row with a new converter. The tests after it
 * reuse one converter on purpose, to see what carries over from text to text and how the settings
 * act. The last test turns to HtmlBalanceFault, on whose judgement the others rely.
 */
#include "vz7_PirolToHtml.h"
#include "vz7_htm.h"

#include "support/HtmlBalance.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString P = QStringLiteral("\r\n<p>\r\n");    // what every text begins with
const QString EP = QStringLiteral("\r\n</p>");      // what closes the paragraph at its end

// The name is printed when a row fails, as the rows have no test names of their own.
struct Fall {
    const char *name;
    QString input;
    QString expected;  // the whole result
};

// The expected texts include line ends, so a missing \r\n fails a row. Lists close late: for "-a",
// "--b", "-c" the item c is still written into the inner list, which is closed after it. A plain
// line directly after a list item becomes an item too, and then the open lists are closed. An
// empty line closes them at once.
TEST(PirolToHtml, Lines)
{
    // An inline picture gets width 400 whatever size its link names, so 300x200 leaves no trace. A
    // gallery line holds name, width, height and alternative text between semicolons: an empty
    // width becomes 400, a height of 0 or none is left out, and without a text the name is used.
    // Bold and underline are closed and reopened around cells, items, lines and links, which keeps
    // the tags nested: "**a__b**c__" closes u and strong after b and opens u again for c.
    const Fall faelle[] = {
        {"heading keeps its blank", QStringLiteral("!!! Titel"), P + QStringLiteral("<h1> Titel</h1>\r\n") + EP},
        {"h2 and h3", QStringLiteral("!!Zwei\n!Drei"), P + QStringLiteral("<h2>Zwei</h2>\r\n<h3>Drei</h3>\r\n") + EP},
        {"list levels", QStringLiteral("-a\n--b\n-c"),
         P + QStringLiteral("<ul><li>a</li>\r\n<ul><li>b</li>\r\n<li>c</li></ul>\r\n</ul>") + EP},
        {"a jump of several levels", QStringLiteral("-a\n---b\nx"),
         P + QStringLiteral("<ul><li>a</li>\r\n<ul><ul><li>b</li>\r\n<li>x</li></ul></ul></ul>\r\n") + EP},
        {"an empty line ends every list", QStringLiteral("-a\n--b\n\nText"),
         P + QStringLiteral("<ul><li>a</li>\r\n<ul><li>b</li>\r\n</ul></ul>\r\nText\r\n") + EP},
        {"text ending in a deep list", QStringLiteral("---a"), P + QStringLiteral("<ul><ul><ul><li>a</li>\r\n</ul></ul></ul>") + EP},
        {"table", QStringLiteral("|a|b|\n\nText"),
         P + QStringLiteral("<table>\r\n<tr valign=\"top\"><td>a</td><td>b</td></tr>\r\n</table>\r\n<br />\r\nText\r\n") + EP},
        {"lines without | inside a table", QStringLiteral("|a\nb\n|c"),
         P + QStringLiteral("<table>\r\n<tr valign=\"top\"><td>a</td></tr>\r\n<tr valign=\"top\"><td>c</td></tr>\r\n</table>") + EP},
        {"two links", QStringLiteral("[http://a.de|A] und [https://b.de|B]"),
         P + QStringLiteral("<a href=\"http://a.de\">A</a> und <a href=\"https://b.de\">B</a>\r\n") + EP},
        {"a | before the first [", QStringLiteral("x | [http://a.de|A]"), P + QStringLiteral("x | [http://a.de|A]\r\n") + EP},
        {"a [ without link", QStringLiteral("a [b] c"), P + QStringLiteral("a [b] c\r\n") + EP},
        {"inline image", QStringLiteral("[@bild.jpg:300x200] Haus"),
         P + QStringLiteral("<img src=\"files/bild.jpg\" width=\"400\" alt=\"bild.jpg\"/> Haus\r\n") + EP},
        {"gallery", QStringLiteral("_GALERIE_;bild.jpg;;120;"),
         P + QStringLiteral("<img src=\"files/bild.jpg\" width=\"400\" height=\"120\" alt=\"bild.jpg\"/>\r\n") + EP},
        {"gallery with alt text", QStringLiteral("_GALERIE_ ;a.jpg;300;0;Haus & Hof"),
         P + QStringLiteral("<img src=\"files/a.jpg\" width=\"300\" alt=\"Haus &amp; Hof\"/>\r\n") + EP},
        {"two empty lines", QStringLiteral("a\n\n\nb"),
         P + QStringLiteral("a\r\n\r\n</p>\r\n<p>\r\nb\r\n") + EP},
        {"unclosed bold runs on", QStringLiteral("**fett\nweiter"),
         P + QStringLiteral("<strong>fett</strong>\r\n<strong>weiter</strong>\r\n") + EP},
        {"bold and underline", QStringLiteral("**a** __b__"), P + QStringLiteral("<strong>a</strong> <u>b</u>\r\n") + EP},
        {"bold ends inside underline", QStringLiteral("**a__b**c__"),
         P + QStringLiteral("<strong>a<u>b</u></strong><u>c</u>\r\n") + EP},
        {"toggles without text carry on", QStringLiteral("**__**\nx"), P + QStringLiteral("<u>x</u>\r\n") + EP},
        {"underline across cells", QStringLiteral("|__a|b__|c"),
         P + QStringLiteral("<table>\r\n<tr valign=\"top\"><td><u>a</u></td><td><u>b</u></td><td>c</td></tr>\r\n</table>") + EP},
        {"a list begun inside a table ends with it", QStringLiteral("|a\n-b\n\nx"),
         P + QStringLiteral("<table>\r\n<tr valign=\"top\"><td>a</td></tr>\r\n<ul><li>b</li>\r\n</ul></table>\r\n<br />\r\nx\r\n") + EP},
        {"bold link text", QStringLiteral("[http://a.de|**A] B**"),
         P + QStringLiteral("<a href=\"http://a.de\"><strong>A</strong></a> <strong>B</strong>\r\n") + EP},
        {"a [ in link text starts no link inside", QStringLiteral("[http://a.de|x[http://b.de|y]"),
         P + QStringLiteral("<a href=\"http://a.de\">x&#91;http://b.de|y</a>\r\n") + EP},
        {"a __ in a link target", QStringLiteral("[http://a.de/x__y|T] z"),
         P + QStringLiteral("<a href=\"http://a.de/x__y\">T</a> z\r\n") + EP},
        {"bold across list items", QStringLiteral("-**a\n-b**"),
         P + QStringLiteral("<ul><li><strong>a</strong></li>\r\n<li><strong>b</strong></li>\r\n</ul>") + EP},
        {"quotes", QStringLiteral("sagte „ja\" & <b>"),
         P + QStringLiteral("sagte &bdquo;ja&rdquo; &amp; &lt;b&gt;\r\n") + EP},
        {"umlauts", QStringLiteral("Grüße Ö"), P + QStringLiteral("Gr&uuml;&szlig;e &Ouml;\r\n") + EP},
        {"comment and rule", QStringLiteral("..nicht\n----"), P + QStringLiteral("<hr />\r\n") + EP},
        {"preformatted", QStringLiteral("{{\n  <code>\n}} danach"),
         P + QStringLiteral("<pre>\r\n\r\n  &lt;code&gt;\r\n</pre>\r\n danach\r\n") + EP},
        {"unclosed preformatted block", QStringLiteral("{{x"), P + QStringLiteral("<pre>\r\nx\r\n</pre>") + EP},
        {"internal link in a cell", QStringLiteral("|[seite|Link]|b"),
         P + QStringLiteral("<table>\r\n<tr valign=\"top\"><td><a href=\"seite.html\">Link</a></td><td>b</td></tr>\r\n</table>") + EP},
        {"link target with quotes", QStringLiteral("[x\" onclick=\"y|T]"),
         P + QStringLiteral("<a href=\"x&rdquo; onclick=&rdquo;y.html\">T</a>\r\n") + EP},
        {"script link targets as plain text", QStringLiteral("[javascript:alert(1)|A] [ JavaScript:x|B] [data:text/html,x|C] "
                                                            "[vb\tscript:x|D] [http://a.de|E]"),
         P + QStringLiteral("&#91;javascript:alert(1)&#124;A&#93; &#91; JavaScript:x&#124;B&#93; "
                            "&#91;data:text/html,x&#124;C&#93; &#91;vb\tscript:x&#124;D&#93; "
                            "<a href=\"http://a.de\">E</a>\r\n") + EP},
        {"gallery name with markup", QStringLiteral("_GALERIE_;a\"b<c>.jpg"),
         P + QStringLiteral("<img src=\"files/a&quot;b&lt;c&gt;.jpg\" width=\"400\" alt=\"a&quot;b&lt;c&gt;.jpg\"/>\r\n") + EP},
    };
    for (const Fall &f : faelle) {
        // A new converter for each row keeps an unclosed bold or block from reaching the next one.
        TvzkPirolToHtml p;
        p.ImageSourcePfad = QStringLiteral("files/");
        p.OnInternerLink = [](const QString &url) { return url + QStringLiteral(".html"); };
        const QString html = p.ConvertText(f.input);
        // EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(html, f.expected) << f.name;
        // Independent of the expected text: a row whose expectation was itself written with
        // crossed tags would pass the comparison and fail here.
        EXPECT_EQ(HtmlBalanceFault(html), QString()) << f.name << ": " << html.toStdString();
    }
}

// One converter takes several texts in a row. Each leaves something open at its end, a table, bold
// or a preformatted block, and the following text must come out as if it were the first.
TEST(PirolToHtml, StateBetweenTexts)
{
    TvzkPirolToHtml p;
    const QString table = p.ConvertText(QStringLiteral("|a"));
    EXPECT_TRUE(table.endsWith(QStringLiteral("</table>") + EP));
    EXPECT_EQ(p.ConvertText(QStringLiteral("x")), P + QStringLiteral("x\r\n") + EP);

    // The result is of no interest here. The call is made for the open bold, which would otherwise
    // put x into a strong element.
    p.ConvertText(QStringLiteral("**offen"));
    EXPECT_EQ(p.ConvertText(QStringLiteral("x")), P + QStringLiteral("x\r\n") + EP);

    // A block left open does not swallow the next text.
    p.ConvertText(QStringLiteral("{{\nCode"));
    // With the block still open, the exclamation mark would be kept as text instead of making a
    // heading.
    EXPECT_EQ(p.ConvertText(QStringLiteral("!Titel")), P + QStringLiteral("<h3>Titel</h3>\r\n") + EP);
}

// The settings add up, since the same converter is used to the end: the breaks around pictures
// stay switched on while the links are tested.
TEST(PirolToHtml, Settings)
{
    TvzkPirolToHtml p;
    // Turns off the entities for umlauts alone. The ampersand is still escaped, as the HTML would
    // be wrong without that.
    p.UmlauteWandeln = false;
    EXPECT_EQ(p.EncodeEntities(QStringLiteral("Grün & Co")), "Grün &amp; Co");
    p.BildMitBR = true;
    // No ImageSourcePfad is set in this test, so the picture name stands without a folder. A break
    // is written both before and after the picture.
    EXPECT_EQ(p.ConvertText(QStringLiteral("[@a.png:1]")),
              P + QStringLiteral("<br /><img src=\"a.png\" width=\"400\" alt=\"a.png\"/><br />\r\n") + EP);

    p.EmailadresseVerstecken = false;
    EXPECT_EQ(p.ConvertText(QStringLiteral("[mailto:a@b.de|Mail]")),
              P + QStringLiteral("<a href=\"mailto:a@b.de\">Mail</a>\r\n") + EP);
    p.EmailadresseVerstecken = true;
    // The exact script is not compared. What counts is that the address does not appear in one
    // piece, and that the pieces, once joined, form a well-nested link.
    const QString versteckt = p.ConvertText(QStringLiteral("[mailto:a@b.de|Mail]"));
    EXPECT_TRUE(versteckt.contains(QStringLiteral("<script")));
    EXPECT_FALSE(versteckt.contains(QStringLiteral("a@b.de")));
    EXPECT_EQ(HtmlBalanceFault(versteckt), QString());

    // The returned text would end the attribute and open a script if it were inserted as it is.
    // The expected href shows its quote and brackets as entities.
    p.OnInternerLink = [](const QString &) { return QStringLiteral("a\"><script>"); };
    EXPECT_EQ(p.ConvertText(QStringLiteral("[x|T]")),
              P + QStringLiteral("<a href=\"a&quot;&gt;&lt;script&gt;\">T</a>\r\n") + EP);
}

TEST(PirolToHtml, EscapedVariantHasNoBackslash)
{
    TvzkPirolToHtml p;
    // Both straight quotes turn into the closing quote entity, the one before the word included,
    // so no quote is left that would need a backslash.
    EXPECT_EQ(p.ConvertTextEscaped(QStringLiteral("Das \"Fest\"")), P + QStringLiteral("Das &rdquo;Fest&rdquo;\r\n") + EP);
}

}  // namespace

namespace {

// The first four inputs each break one rule: crossed tags, an element left open, a "<" in running
// text, and a stray quote inside a tag. The fifth is in order: br needs no end, img closes itself,
// and B and b count as the same name.
TEST(HtmlBalance, FindsFaults)
{
    EXPECT_NE(HtmlBalanceFault(QStringLiteral("<ul><li>a</ul>")), QString());
    EXPECT_NE(HtmlBalanceFault(QStringLiteral("<p>a")), QString());
    EXPECT_NE(HtmlBalanceFault(QStringLiteral("a < b")), QString());
    EXPECT_NE(HtmlBalanceFault(QStringLiteral("<a href=\"x\"y\">z</a>")), QString());
    EXPECT_EQ(HtmlBalanceFault(QStringLiteral("<p><br><img src=\"a\"/><B>b</b></p>")), QString());

    // A mail script counts as the link it writes.
    const QString script = EmailToScript(QStringLiteral("a@b.de"));
    EXPECT_EQ(HtmlBalanceFault(QStringLiteral("<p>") + script + QStringLiteral("</p>")), QString());
    // The link from the script is complete in itself, so the fault comes from the open p.
    EXPECT_NE(HtmlBalanceFault(QStringLiteral("<p>") + script), QString());
    // Replaces the piece "a" by an escaped img tag, which shows up as markup only after decoding.
    // If the script did not contain "a" as a string of its own, the replacement would change
    // nothing and this check would fail.
    EXPECT_NE(HtmlBalanceFault(QString(script).replace(QStringLiteral("\"a\""), QStringLiteral("\"\\x3cimg src=x\\x3e\""))), QString());
    // The added backslash escapes the closing quote, so the string no longer ends where its
    // semicolon stands.
    EXPECT_NE(HtmlBalanceFault(QString(script).replace(QStringLiteral("\"a\""), QStringLiteral("\"a\\\""))), QString());
}

}  // namespace
