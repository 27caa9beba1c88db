/*
 * Exercises the reader, the text helpers and the element interface of the XML model. Documents are
 * fed to LoadFromStrings as one string; good ones are compared as DescribeTree text, broken ones
 * must raise EjqnXmlException and leave a bare root behind. Generated input checks that reading
 * copes with random characters, deep nesting and very many attributes. The element tests work on
 * the root of a new document, where later lines build on attribute values left by earlier ones, so
 * their order matters.
 */
#include "jqn_XMLFile.h"
#include "jqn_XmlObjects.h"
#include "NameValueLines.h"

#include "support/XmlTree.h"

#include "Clocks.h"
#include "QtPrinters.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QString Parse(const QString &Text)
{
    TjqnXMLFile doc(QStringLiteral("Root"));
    doc.LoadFromStrings({Text});
    return DescribeTree(doc.Root());
}

// The tree is given as DescribeTree prints it: name, attributes in square brackets, children in
// round ones, so r(k[a=1]) is r with one child k.
struct ReadCase {
    const char *name;
    QString xml;
    QString tree;
};

}  // namespace

TEST(XmlReader, MapsDocumentsOntoTheModel)
{
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The model has no text nodes: text becomes an attribute. A child holding just text is folded
    // into its parent, while Betrag, having an attribute of its own, stays an element and keeps
    // its text under its own name, with the leading blank dropped and the trailing one kept.
    // Repeated values are trimmed and joined by one blank, so " A " and "B" give "A B". Each
    // character of a line break becomes a blank, two for \r\n. A second top-level element renames
    // the root and adds to its attributes.
    const ReadCase cases[] = {
        {"text-only child becomes an attribute", decl + "<Adresse Typ=\"P\"><Ort>Berlin</Ort></Adresse>",
         "Adresse[Typ=P,Ort=Berlin]"},
        {"repeated text children join trimmed", decl + "<Adresse><Ort> A </Ort><Ort>B</Ort><Typ>x</Typ></Adresse>",
         "Adresse[Ort=A B,Typ=x]"},
        {"own text becomes an attribute named like the element",
         decl + "<Konto><Betrag Waehrung=\"EUR\"> 12.50 </Betrag></Konto>", "Konto(Betrag[Waehrung=EUR,Betrag=12.50 ])"},
        {"comment before the declaration, stylesheet after it",
         "<!-- erzeugt --> " + decl + "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?><r x=\"1\"/>", "r[x=1]"},
        {"only double quotes count", decl + "<r a='1'/>", "r"},
        {"blanks around =", decl + "<r b = \"2\"  c=\"3\"/>", "r[b=2,c=3]"},
        {"last duplicate attribute wins", decl + "<r a=\"1\" a=\"2\"/>", "r[a=2]"},
        {"attribute entities decoded once", decl + "<r v=\"&quot;&amp;&apos;&lt;&gt;\" w=\"&amp;lt;\" x=\"&AMP;\" y=\"&#65;\"/>",
         "r[v=\"&'<>,w=&lt;,x=&,y=&#65;]"},
        {"text content and simple elements decoded once",
         decl + "<r k=\"1\">A &amp; B<n>C &lt; D &amp;gt;</n><n>&quot;E&quot;</n><m>&#65;&x;</m></r>",
         "r[k=1,r=A & B,n=C < D &gt; \"E\",m=&#65;&x;]"},
        {"line breaks become blanks", decl + "<r v=\"a\r\nb\" w=\"c\nd\" x=\"e\tf\"/>", "r[v=a  b,w=c d,x=e f]"},
        {"simple element text may hold =", decl + "<r k=\"1\"><f>a=b</f></r>", "r[k=1,f=a=b]"},
        {"empty simple element stores nothing", decl + "<r k=\"1\"><leer></leer><leer2 ></leer2></r>", "r[k=1]"},
        {"empty self-closing root", decl + "<r/>", "r"},
        {"nested elements", decl + "<r><k a=\"1\"><e b=\"2\"/></k><k a=\"3\"></k></r>", "r(k[a=1](e[b=2]),k[a=3])"},
        {"element with only a child element", decl + "<r><k><e b=\"2\"/></k></r>", "r(k(e[b=2]))"},
        {"second top-level element lands on the root", decl + "<a x=\"1\"/><b y=\"2\"/>", "b[x=1,y=2]"},
        {"declaration only", decl, "Root"},
        {"namespace prefixes are names", decl + "<ns:r ns:a=\"1\"><ns:k>v</ns:k></ns:r>", "ns:r[ns:a=1,ns:k=v]"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.xml), c.tree);
    }
}

TEST(XmlReader, MalformedDocumentsRaiseAndClearTheRoot)
{
    // The short declaration without a version is accepted, as the later tests read with it, so the
    // entries starting with it fail because of what follows.
    const char *cases[] = {
        "<r/>",                                  // no declaration
        "<?xml version=\"1.0\"?><!-- c --><r/>",  // comment after the declaration
        "<!-- offen <?xml?><r/>",
        "<?xml version=\"1.0\"",
        "<?xml?><r>",
        "<?xml?><r a=\"1\"><k>",
        "<?xml?><r></s>",
        "<?xml?><r></R>",                        // end tags are case-sensitive
        "<?xml?></r>",
        "<?xml?><r/></r>",
        "<?xml?><r>nur Text</r>",                // top-level element holding only text
        "<?xml?>Text",
        "<?xml?><r><k/>a=b</r>",                 // content with "="
        "<?xml?><r><k/>a>b</r>",
        "<?xml?><r>a<k/>b</r>",                  // two runs of text
        "<?xml?><r><![CDATA[x]]></r>",
        "<?xml?><!DOCTYPE r><r/>",
        "<?xml?><r><?pi x?></r>",
        "<?xml?><r a=\"1\"",
        "<?xml?><r><",
        "<?xml?><>",
        "<?xml?>< r/>",
        "<?xml?><r></r x=\"1\">",
        "<?xml?><r k=\"1\"><n>v</n x></r>",
        "<?xml?><r></r/>",
    };
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        TjqnXMLFile doc(QStringLiteral("Root"));
        // Without this attribute the check for AttrCount() 0 would also pass if the failed load
        // left the root untouched.
        doc.Root()->SetAttr(QStringLiteral("alt"), QStringLiteral("1"));
        try {
            doc.LoadFromStrings({QString::fromUtf8(xml)});
            ADD_FAILURE() << "no error";
        } catch (const EjqnXmlException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Das XML-Dokument ist fehlerhaft"));
        }
        // Some inputs fail at the very end, after elements were already built. Those have to be
        // gone too, leaving the root as the one counted element.
        EXPECT_EQ(doc.Root()->ChildCount(), 0);
        EXPECT_EQ(doc.Root()->AttrCount(), 0);
        EXPECT_EQ(doc.Count(), 1);
    }
}

// Random documents built from the characters that drive the reader: each either reads or
// raises the reader's error, and every read ends.
TEST(XmlReader, RandomInputNeverCrashesOrLoops)
{
    const QString alphabet = QStringLiteral("<>/=\" ab?!-&;\r\n");
    QRandomGenerator random(4711);
    for (int trial = 0; trial < 5000; ++trial) {
        QString xml = QStringLiteral("<?xml?>");
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            xml += alphabet.at(random.bounded(alphabet.size()));
        TjqnXMLFile doc(QStringLiteral("Root"));
        try {
            // Both outcomes are allowed, and a good read isn't checked further. Any other
            // exception type would leave the test as a failure, and an endless loop would hang it.
            doc.LoadFromStrings({xml});
        } catch (const EjqnXmlException &) {
            EXPECT_EQ(doc.Count(), 1) << xml.toStdString();
        }
    }
}

TEST(XmlReader, DeepNesting)
{
    const int depth = 20000;
    QString xml = QStringLiteral("<?xml?>");
    for (int i = 0; i < depth; ++i)
        xml += QStringLiteral("<e a=\"%1\">").arg(i);
    QString closing;
    for (int i = 0; i < depth; ++i)
        closing += QStringLiteral("</e>");

    TjqnXMLFile doc{QString()};
    doc.LoadFromStrings({xml + closing});
    // The outermost element becomes the root itself, so 20000 levels give 20000 elements, with
    // indexes 0 to 19999, and not one more.
    EXPECT_EQ(doc.Count(), depth);
    const TjqnXmlElement *deepest = doc.Elements(depth - 1);
    EXPECT_EQ(deepest->GetAttr(QStringLiteral("a")), QString::number(depth - 1));

    // Unclosed at the end: the error frees the whole partial tree.
    for (int i = 0; i < 5 * depth; ++i)
        xml += QStringLiteral("<e>");
    // The text now opens 20000 + 5 * 20000 = 120000 elements and closes none, so the error comes
    // only at its end.
    EXPECT_THROW(doc.LoadFromStrings({xml}), EjqnXmlException);
    EXPECT_EQ(doc.Count(), 1);
}

TEST(XmlReader, ManyAttributesAndJoinedValuesReadInLinearTime)
{
    // Each attribute was looked up line by line and a joined value copied again for every
    // element: a file of 0,7 MB took half a minute. These files of several MB read at once.
    const int count = 100000;
    QString attributes;
    QString joined;
    QString expected;
    for (int i = 0; i < count; ++i) {
        attributes += QStringLiteral(" a%1=\"%1\"").arg(i);
        joined += QStringLiteral("<Ort> %1 </Ort>").arg(i);
        expected += (i ? QStringLiteral(" ") : QString()) + QString::number(i);
    }
    TjqnXMLFile doc{QString()};
    // ORT names the same attribute as Ort, so its x joins the long value instead of starting a
    // second attribute.
    doc.LoadFromStrings({QStringLiteral("<?xml?><r") + attributes + QStringLiteral("><k>") + joined +
                         QStringLiteral("<ORT>x</ORT><b/></k></r>")});
    const TjqnXmlElement *root = doc.Root();
    ASSERT_EQ(root->AttrCount(), count);
    EXPECT_EQ(root->GetAttr(QStringLiteral("A98765")), QStringLiteral("98765"));
    const TjqnXmlElement *k = root->Child(0);
    ASSERT_EQ(k->AttrCount(), 1);
    EXPECT_EQ(k->GetAttrName(0), QStringLiteral("ORT"));  // named as last written
    EXPECT_EQ(k->GetAttr(QStringLiteral("Ort")), expected + QStringLiteral(" x"));
}

TEST(XmlTexts, EscapeUnescapeAndNames)
{
    // In \r\n the line feed is dropped and the carriage return kept, so \r\n and a lone \r both
    // come out as \r.
    EXPECT_EQ(XmlEscape(QStringLiteral("\"&<>'x\r\ny\rz")), QStringLiteral("&quot;&amp;&lt;&gt;&apos;x\ry\rz"));
    EXPECT_EQ(XmlUnescape(XmlEscape(QStringLiteral("a\"&b<>'"))), QStringLiteral("a\"&b<>'"));
    // Decoding goes through the text once: the ampersand gained from the first entity isn't
    // combined with the quot; behind it. Unknown or unfinished entities stay as they are.
    EXPECT_EQ(XmlUnescape(QStringLiteral("&amp;quot; & &x; &lt")), QStringLiteral("&quot; & &x; &lt"));
    EXPECT_EQ(XmlName(QStringLiteral("Strasse Nr.")), QStringLiteral("Strasse_Nr_"));
    // Separators and umlauts become one underscore each, while ß stays: backslash, Ä, ö and ü give
    // the four in a row.
    EXPECT_EQ(XmlName(QStringLiteral("a,b/c:d;e\\Äöüß")), QStringLiteral("a_b_c_d_e____ß"));
    EXPECT_EQ(XmlName(QString()), QStringLiteral("Item"));
}

TEST(XmlElement, TypedAttributes)
{
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *e = doc.Root();

    // The plain setter treats 0 as nothing to store, the Fix setter writes it. The same pairing
    // holds for the bool and numeric setters below.
    e->SetAttrInt(QStringLiteral("i"), 0);
    EXPECT_FALSE(e->HasAttr(QStringLiteral("i")));
    e->SetAttrIntFix(QStringLiteral("i"), 0);
    EXPECT_EQ(e->GetAttr(QStringLiteral("i")), QStringLiteral("0"));
    e->SetAttrInt(QStringLiteral("i"), -42);
    EXPECT_EQ(e->GetAttrInt(QStringLiteral("i")), -42);
    // An integer that can't be parsed reads as 0 without an error, unlike dates and numerics,
    // which raise EConvertError.
    e->SetAttr(QStringLiteral("i"), QStringLiteral("12x"));
    EXPECT_EQ(e->GetAttrInt(QStringLiteral("i")), 0);

    e->SetAttrBool(QStringLiteral("b"), true);
    EXPECT_EQ(e->GetAttr(QStringLiteral("b")), QStringLiteral("True"));
    e->SetAttrBool(QStringLiteral("b"), false);
    EXPECT_FALSE(e->HasAttr(QStringLiteral("b")));
    e->SetAttrBoolFix(QStringLiteral("b"), false);
    EXPECT_EQ(e->GetAttr(QStringLiteral("b")), QStringLiteral("False"));
    // The comparison is case-sensitive, so true in lower case doesn't count as the stored True.
    e->SetAttr(QStringLiteral("b"), QStringLiteral("true"));
    EXPECT_FALSE(e->GetAttrBool(QStringLiteral("b")));

    e->SetAttrChar(QStringLiteral("c"), u'ä');
    EXPECT_EQ(e->GetAttrChar(QStringLiteral("c")), QChar(u'ä'));
    e->SetAttrChar(QStringLiteral("c"), QChar(0));
    EXPECT_FALSE(e->HasAttr(QStringLiteral("c")));
    EXPECT_EQ(e->GetAttrChar(QStringLiteral("c")), QChar(0));

    const TDateTime day = TDateTime::encodeDate(2024, 3, 5);
    e->SetAttrDate(QStringLiteral("d"), day);
    EXPECT_EQ(e->GetAttr(QStringLiteral("d")), QStringLiteral("2024/03/05"));
    EXPECT_EQ(e->GetAttrDate(QStringLiteral("d")), day);
    e->SetAttrDateTime(QStringLiteral("t"), day + TDateTime::encodeTime(14, 7, 9).value());
    EXPECT_EQ(e->GetAttr(QStringLiteral("t")), QStringLiteral("2024/03/05 14:07:09"));
    EXPECT_EQ(e->GetAttrDateTime(QStringLiteral("t")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    e->SetAttrDateTime(QStringLiteral("t"), day);
    EXPECT_EQ(e->GetAttr(QStringLiteral("t")), QStringLiteral("2024/03/05"));
    // The default TDateTime stands for no date: storing it removes the attribute, and reading a
    // missing one returns it.
    e->SetAttrDate(QStringLiteral("d"), TDateTime());
    EXPECT_FALSE(e->HasAttr(QStringLiteral("d")));
    EXPECT_EQ(e->GetAttrDate(QStringLiteral("d")), TDateTime());
    e->SetAttr(QStringLiteral("d"), QStringLiteral("05.03.2024"));
    EXPECT_THROW(e->GetAttrDate(QStringLiteral("d")), EConvertError);
    e->SetAttr(QStringLiteral("d"), QStringLiteral("2024/02/30"));
    EXPECT_THROW(e->GetAttrDate(QStringLiteral("d")), EConvertError);

    // At most 15 significant digits are kept. 123456789012345 has 15 and is written out, 1e15
    // would need 16 and gets an exponent; at the small end 0.0001 is plain and 0.00001 becomes
    // 1E-5.
    const struct {
        double value;
        const char *text;
    } numbers[] = {{12.5, "12.5"},       {-0.25, "-0.25"},   {1e20, "1E20"},
                   {0.00001, "1E-5"},    {0.0001, "0.0001"}, {123456789012345.0, "123456789012345"},
                   {1e15, "1E15"},       {-1.5e-7, "-1.5E-7"}, {1.0 / 3, "0.333333333333333"},
                   {1234.5678, "1234.5678"}};
    for (const auto &n : numbers) {
        e->SetAttrNumeric(QStringLiteral("n"), n.value);
        EXPECT_EQ(e->GetAttr(QStringLiteral("n")), QString::fromLatin1(n.text));
        // Compared with the written text, not with n.value: 0.333333333333333 is further from 1/3
        // than EXPECT_DOUBLE_EQ tolerates.
        EXPECT_DOUBLE_EQ(e->GetAttrNumeric(QStringLiteral("n")), QString::fromLatin1(n.text).toDouble());
    }
    e->SetAttrNumeric(QStringLiteral("n"), 0);
    EXPECT_FALSE(e->HasAttr(QStringLiteral("n")));
    e->SetAttrNumericFix(QStringLiteral("n"), 0);
    EXPECT_EQ(e->GetAttr(QStringLiteral("n")), QStringLiteral("0"));
    e->SetAttr(QStringLiteral("n"), QStringLiteral("1,5"));
    EXPECT_THROW(e->GetAttrNumeric(QStringLiteral("n")), EConvertError);

    // The break is stored as the single character ÿ, since a real one wouldn't survive writing and
    // reading: it would come back as a blank.
    e->SetTextList(QStringLiteral("l"), QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(e->GetAttr(QStringLiteral("l")), QStringLiteral("Zeile 1ÿZeile 2"));
    EXPECT_EQ(e->GetTextList(QStringLiteral("l")), QStringLiteral("Zeile 1\r\nZeile 2"));

    // The clock stands at noon. For a missing attribute and an empty default, asDateDef returns
    // today's date without the half day; a given default wins over the clock.
    Clocks::setRealClock([] { return TDateTime::encodeDate(2025, 7, 1) + 0.5; });
    EXPECT_EQ(e->asDateDef(QStringLiteral("fehlt"), TDateTime()), TDateTime::encodeDate(2025, 7, 1));
    EXPECT_EQ(e->asDateDef(QStringLiteral("fehlt"), day), day);
    // Takes the fixed clock away again so that later tests don't run on it.
    Clocks::setRealClock({});
    EXPECT_EQ(e->asIntegerDef(QStringLiteral("fehlt"), 7), 7);
    EXPECT_EQ(e->asStringDef(QStringLiteral("i"), QStringLiteral("v")), QStringLiteral("12x"));
}

TEST(XmlElement, AttributeListRules)
{
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *e = doc.Root();
    e->SetAttr(QStringLiteral("Name"), QStringLiteral("a"));
    // Asking for the change also resets it, so the second call says no.
    EXPECT_TRUE(e->isAttrChanged());
    EXPECT_FALSE(e->isAttrChanged());
    e->SetAttr(QStringLiteral("NAME"), QStringLiteral("a"));  // same value: no change
    EXPECT_FALSE(e->isAttrChanged());
    e->SetAttr(QStringLiteral("name"), QStringLiteral("b"));
    EXPECT_EQ(e->AttrCount(), 1);
    EXPECT_EQ(e->GetAttr(QStringLiteral("NAME")), QStringLiteral("b"));
    EXPECT_TRUE(e->isAttrChanged());
    e->SetAttrValue(0, QStringLiteral("c"));
    EXPECT_FALSE(e->isAttrChanged());
    EXPECT_EQ(e->GetAttrValue(0), QStringLiteral("c"));
    // An empty value deletes the attribute, so index 0 is out of range afterwards and GetAttrName
    // raises.
    e->SetAttrValue(0, QString());
    EXPECT_EQ(e->AttrCount(), 0);
    EXPECT_THROW(e->GetAttrName(0), EInternalError);

    QStringList lines{QStringLiteral("alt")};
    e->SetAttr(QStringLiteral("x"), QStringLiteral("1"));
    e->AssignTo(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("x=1")});
}

TEST(XmlElement, LongAttributeListsKeepTheKeyRule)
{
    // Long lists are looked up through an index; every step must agree with the key rule on
    // plain lines.
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *e = doc.Root();
    QStringList lines;
    // Every change goes both to the element and, through NameValueSet, to plain lines, and the
    // whole lists are compared. The upper-case lookup shows that the element's search ignores case
    // as well. A failed ASSERT only leaves the lambda; the remaining steps still run.
    const auto set = [&](const QString &name, const QString &value) {
        e->SetAttr(name, value);
        NameValueSet(lines, name, value);
        QStringList copy;
        e->AssignTo(copy);
        ASSERT_EQ(copy, lines) << name.toStdString() << "=" << value.toStdString();
        for (const QString &line : lines) {
            const QString lineName = NameValueLineName(line);
            ASSERT_EQ(e->GetAttr(lineName.toUpper()), NameValueGet(lines, lineName)) << lineName.toStdString();
        }
    };
    // Comparing after each insertion covers the passage from a short list to an indexed one,
    // whatever the length at which it happens.
    for (int i = 0; i < 40; ++i)
        set(QStringLiteral("n%1").arg(i), QString::number(i));
    set(QStringLiteral("N5"), QStringLiteral("fünf"));  // in place, spelled anew
    set(QStringLiteral("n7"), QString());              // removed
    set(QStringLiteral("x=y"), QStringLiteral("1"));   // the line's name is "x"
    set(QStringLiteral("X"), QStringLiteral("2"));
    set(QStringLiteral("x=y"), QStringLiteral("3"));   // a name with "=" matches no line
    set(QStringLiteral("Ä"), QStringLiteral("4"));
    set(QStringLiteral("ä"), QStringLiteral("5"));
    set(QStringLiteral("n7"), QStringLiteral("sieben"));
    // A line's name ends at its first =, so the line x=y=3 is called x and can't be found under
    // x=y.
    EXPECT_EQ(e->GetAttr(QStringLiteral("x=y")), QString());
    // Clear has to empty the index too; a stale entry could make the next comparison fail.
    e->Clear();
    lines.clear();
    set(QStringLiteral("a"), QStringLiteral("1"));
}

TEST(XmlElement, ChildLookupAndStringLists)
{
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *root = doc.Root();
    root->AddChild(QStringLiteral("Kind"))->SetAttr(QStringLiteral("Nr"), QStringLiteral("a"));
    TjqnXmlElement *second = root->AddChild(QStringLiteral("kind"));
    second->SetAttr(QStringLiteral("Nr"), QStringLiteral("B"));

    EXPECT_EQ(root->FindChild(QStringLiteral("KIND")), root->Child(0));
    EXPECT_EQ(root->FindChild(QStringLiteral("Kind"), QStringLiteral("nr"), QStringLiteral("b"), false), second);
    EXPECT_EQ(root->GetChildByAttr(QStringLiteral("Nr"), QStringLiteral("b")), second);
    EXPECT_EQ(root->FindChild(QStringLiteral("Kind"), QStringLiteral("Nr"), QStringLiteral("c"), false), nullptr);
    // With true, a child that isn't found is created with the name and attribute value searched
    // for.
    TjqnXmlElement *created = root->FindChild(QStringLiteral("Kind"), QStringLiteral("Nr"), QStringLiteral("c"), true);
    EXPECT_EQ(DescribeTree(created), QStringLiteral("Kind[Nr=c]"));

    const QStringList lines{QStringLiteral("  eingerückt "), QString(), QStringLiteral("a=b")};
    root->SaveStrings(QStringLiteral("Memo"), lines);
    // An empty list leaves a trace, so hasStrings can tell it from one that was never saved.
    root->SaveStrings(QStringLiteral("Leer"), {});
    QStringList back{QStringLiteral("alt")};
    root->LoadStrings(QStringLiteral("memo"), back);
    EXPECT_EQ(back, lines);
    root->LoadStrings(QStringLiteral("Leer"), back);
    EXPECT_TRUE(back.isEmpty());
    EXPECT_TRUE(root->hasStrings(QStringLiteral("Leer")));
    EXPECT_FALSE(root->hasStrings(QStringLiteral("Fehlt")));

    // Through the writer and reader the lists survive as well.
    QStringList xml;
    doc.SaveToStrings(xml);
    TjqnXMLFile copy{QString()};
    copy.LoadFromStrings(xml);
    copy.Root()->LoadStrings(QStringLiteral("Memo"), back);
    EXPECT_EQ(back, lines);
}
