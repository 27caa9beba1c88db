/*
 * Checks what the XML document class writes, reads back and keeps in memory. A tree is built
 * through Add and SetAttr and saved to a list of lines, a buffer or a file; the output is compared
 * exactly or loaded into a second document, whose tree is compared as DescribeTree text. A stream
 * has to be rewound between saving and loading. ExtVersion switches one document between
 * attributes in the start tag and attributes as lines of their own. The last test follows the
 * element count through lookups, insertions and deletions.
 */
#include "jqn_XMLFile.h"

#include "support/XmlTree.h"

#include "QtPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Root with attributes, a nested child, an attribute needing escapes and one holding a line
// break, and an empty element.
void Fill(TjqnXMLFile &Doc)
{
    // Add with nullptr hangs an element on the root, so the tree has five elements: the root,
    // Adresse, Ort, Leer and Kind.
    TjqnXmlElement *root = Doc.Root();
    root->SetAttr(QStringLiteral("Version"), QStringLiteral("2"));
    TjqnXmlElement *adresse = Doc.Add(nullptr, QStringLiteral("Adresse"));
    adresse->SetAttr(QStringLiteral("Name"), QStringLiteral("Müller & Söhne \"GmbH\" <Köln> 'x'"));
    adresse->SetAttr(QStringLiteral("Notiz"), QStringLiteral("Zeile1\r\nZeile2"));
    TjqnXmlElement *ort = Doc.Add(adresse, QStringLiteral("Ort"));
    ort->SetAttr(QStringLiteral("PLZ"), QStringLiteral("50667"));
    Doc.Add(Doc.Add(nullptr, QStringLiteral("Leer")), QStringLiteral("Kind"))->SetAttr(QStringLiteral("a"), QStringLiteral("1"));
}

QByteArray ReadBytes(const QString &FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(XmlWriter, PlainFormLines)
{
    TjqnXMLFile doc(QStringLiteral("Daten"));
    Fill(doc);
    // Blank and full stop each turn into an underscore, in the start tag and the end tag alike:
    // Strasse_Nr_.
    doc.Add(doc.Add(nullptr, QStringLiteral("Strasse Nr.")), QStringLiteral("Blatt"));
    QStringList lines;
    doc.SaveToStrings(lines);
    // Saved as a list, the document has no byte order mark. Each level indents by two blanks, and
    // an element without children closes itself. The \r\n in Notiz shrinks to a bare \r inside one
    // entry.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                         QStringLiteral("<Daten Version=\"2\">"),
                         QStringLiteral("  <Adresse Name=\"Müller &amp; Söhne &quot;GmbH&quot; &lt;Köln&gt; &apos;x&apos;\" "
                                        "Notiz=\"Zeile1\rZeile2\">"),
                         QStringLiteral("    <Ort PLZ=\"50667\"/>"),
                         QStringLiteral("  </Adresse>"),
                         QStringLiteral("  <Leer>"),
                         QStringLiteral("    <Kind a=\"1\"/>"),
                         QStringLiteral("  </Leer>"),
                         QStringLiteral("  <Strasse_Nr_>"),
                         QStringLiteral("    <Blatt/>"),
                         QStringLiteral("  </Strasse_Nr_>"),
                         QStringLiteral("</Daten>"),
                     }));
}

// Written and read back, in both forms: the tree comes back, the line break as one blank.
TEST(XmlWriter, RoundTripBothForms)
{
    const QString expected = QStringLiteral("Daten[Version=2](Adresse[Name=Müller & Söhne \"GmbH\" <Köln> 'x',"
                                            "Notiz=Zeile1 Zeile2](Ort[PLZ=50667]),Leer(Kind[a=1]))");
    TjqnXMLFile doc(QStringLiteral("Daten"));
    Fill(doc);

    // One buffer serves for writing and reading, so it is opened for both. Saving leaves its
    // position at the end; without seek(0) the load would start behind the document.
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    doc.SaveToStream(plain);
    EXPECT_TRUE(plain.data().startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(plain.data().endsWith("</Daten>\r\n"));
    plain.seek(0);
    // Braces are needed: with round brackets the line would declare a function. The root takes its
    // name from the loaded document.
    TjqnXMLFile back{QString()};
    back.LoadFromStream(plain);
    EXPECT_EQ(DescribeTree(back.Root()), expected);
    EXPECT_EQ(back.Count(), 5);

    // The extended form writes attributes as lines; they read back decoded, as written.
    doc.ExtVersion = true;
    QBuffer extended;
    extended.open(QIODevice::ReadWrite);
    doc.SaveToStream(extended);
    EXPECT_TRUE(extended.data().contains("\r\n  <Adresse>\r\n    <Name>M\xC3\xBCller &amp; S"));
    extended.seek(0);
    back.LoadFromStream(extended);
    EXPECT_EQ(DescribeTree(back.Root()), expected);
}

TEST(XmlWriter, FileWithCommentHeaderAndStylesheet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.xml"));
    TjqnXMLFile doc(QStringLiteral("Liste"));
    doc.Root()->SetAttr(QStringLiteral("a"), QStringLiteral("1"));
    doc.AddHeader(QStringLiteral("<!-- Kopf -->"));
    doc.SaveToFile(file, QStringLiteral("liste.xsl"), QStringLiteral("Export <1>"));
    EXPECT_EQ(ReadBytes(file), QByteArray("\xEF\xBB\xBF<!--Export &lt;1&gt;-->\r\n"
                                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                          "<!-- Kopf -->\r\n"
                                          "<?xml-stylesheet type=\"text/xsl\" href=\"liste.xsl\"?>\r\n"
                                          "<Liste a=\"1\"/>\r\n"));

    // The header comment stands after the declaration, which the reader refuses.
    TjqnXMLFile back{QString()};
    EXPECT_THROW(back.LoadFromFile(file, true), EjqnXmlException);
    // Clear drops the header and also the root's attributes, so the attribute is set again. Now
    // only the comment from SaveToFile stands before the declaration, and the reader accepts that.
    doc.Clear();
    doc.Root()->SetAttr(QStringLiteral("a"), QStringLiteral("1"));
    doc.SaveToFile(file, QStringLiteral("liste.xsl"), QStringLiteral("Export"));
    back.LoadFromFile(file, true);
    EXPECT_EQ(DescribeTree(back.Root()), QStringLiteral("Liste[a=1]"));

    // With false a missing file is no error: the document is emptied and loses a=1, but the root
    // keeps the name Liste from the previous load. With true the same file raises EFileError.
    back.LoadFromFile(dir.filePath(QStringLiteral("fehlt.xml")), false);
    EXPECT_EQ(DescribeTree(back.Root()), QStringLiteral("Liste"));
    EXPECT_THROW(back.LoadFromFile(dir.filePath(QStringLiteral("fehlt.xml")), true), EFileError);
}

TEST(XmlWriter, EmptyRoot)
{
    TjqnXMLFile doc(QStringLiteral("Root"));
    // The old entry proves that the list is emptied. A root without attributes and children gives
    // no lines at all here, while the stream below still gets declaration and element.
    QStringList lines{QStringLiteral("alt")};
    doc.SaveToStrings(lines);
    EXPECT_TRUE(lines.isEmpty());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Root/>\r\n"));
}

TEST(XmlWriter, DeepTreeRoundTrip)
{
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *e = doc.Root();
    for (int i = 0; i < 2000; ++i) {
        e = doc.Add(e, QStringLiteral("e"));
        // Counting starts at 1 because SetAttrInt stores nothing for 0. The root has index 0, so
        // Elements(2000) is the deepest element and carries n=2000.
        e->SetAttrInt(QStringLiteral("n"), i + 1);
    }
    QStringList lines;
    doc.SaveToStrings(lines);
    TjqnXMLFile back{QString()};
    back.LoadFromStrings(lines);
    EXPECT_EQ(back.Count(), 2001);
    EXPECT_EQ(back.Elements(2000)->GetAttrInt(QStringLiteral("n")), 2000);
    EXPECT_EQ(back.Elements(2000)->Parent(), back.Elements(1999));
}

TEST(XmlWriter, ExtendedFormReadsBackBareElementsAndMarkedNames)
{
    TjqnXMLFile doc(QStringLiteral("r"));
    doc.ExtVersion = true;
    TjqnXmlElement *a = doc.Add(nullptr, QStringLiteral("a"));
    doc.Add(a, QStringLiteral("leer"));
    a->SetAttr(QStringLiteral("!x"), QStringLiteral("1"));
    a->SetAttr(QStringLiteral("y"), QStringLiteral("2"));
    doc.Add(nullptr, QStringLiteral("b"))->SetAttr(QStringLiteral("?z"), QStringLiteral("3"));
    doc.Add(nullptr, QStringLiteral("c"));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    doc.SaveToStream(buffer);
    // Names starting with ! or ? stay in the start tag even in the extended form; y becomes a line
    // ahead of the child elements. A bare element has to be written self-closing, since the reader
    // stores nothing for a start tag directly followed by its end tag.
    EXPECT_EQ(buffer.data(), QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                        "<r>\r\n"
                                        "  <a !x=\"1\">\r\n"
                                        "    <y>2</y>\r\n"
                                        "    <leer/>\r\n"
                                        "  </a>\r\n"
                                        "  <b ?z=\"3\"/>\r\n"
                                        "  <c/>\r\n"
                                        "</r>\r\n"));
    buffer.seek(0);
    TjqnXMLFile back{QString()};
    back.LoadFromStream(buffer);
    EXPECT_EQ(DescribeTree(back.Root()), DescribeTree(doc.Root()));
}

TEST(XmlWriter, IndentationStopsGrowingAtDepth50)
{
    // Two blanks more per level made a document of 20,000 levels take over a gigabyte.
    const int depth = 20000;
    TjqnXMLFile doc(QStringLiteral("r"));
    TjqnXmlElement *e = doc.Root();
    for (int i = 0; i < depth; ++i)
        e = doc.Add(e, QStringLiteral("e"));
    e->SetAttr(QStringLiteral("n"), QStringLiteral("tief"));
    for (bool extended : {false, true}) {
        doc.ExtVersion = extended;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        doc.SaveToStream(buffer);
        // An ordinary level takes 105 bytes for its start line and 106 for its end line, both with
        // 100 blanks. The limit is 2 * 20001 * 110 = 4,400,220 bytes.
        EXPECT_LT(buffer.size(), 2 * (depth + 1) * 110) << extended;  // two lines of at most 110 bytes a level
        const QList<QByteArray> lines = buffer.data().split('\n');
        // Index 0 is the declaration and 1 the root, so index 51 is the element at depth 50 with 2
        // * 50 = 100 blanks. Index 52 lies one deeper and still has 100, not 102. Splitting at \n
        // leaves the \r.
        EXPECT_EQ(lines.at(51), QByteArray(100, ' ') + "<e>\r") << extended;
        EXPECT_EQ(lines.at(52), QByteArray(100, ' ') + "<e>\r") << extended;
        buffer.seek(0);
        TjqnXMLFile back{QString()};
        back.LoadFromStream(buffer);
        EXPECT_EQ(back.Count(), depth + 1);
        EXPECT_EQ(back.Elements(depth)->GetAttr(QStringLiteral("n")), QStringLiteral("tief"));
    }
}

TEST(XmlDocument, ElementsAndDeletion)
{
    TjqnXMLFile doc(QStringLiteral("Daten"));
    Fill(doc);
    EXPECT_EQ(doc.Count(), 5);
    EXPECT_EQ(doc.ElementByName(QStringLiteral("ORT"))->GetAttr(QStringLiteral("PLZ")), QStringLiteral("50667"));
    EXPECT_EQ(doc.Element(nullptr, QStringLiteral("ort"), false), nullptr);  // children of the root only
    TjqnXMLElementFile *leer = doc.Element(nullptr, QStringLiteral("LEER"), false);
    ASSERT_NE(leer, nullptr);
    TjqnXMLElementFile *neu = doc.Element(leer, QStringLiteral("Neu"), true);
    EXPECT_EQ(neu->Parent(), leer);
    EXPECT_EQ(doc.Count(), 6);

    doc.Add(nullptr, QStringLiteral("ort"));
    QStringList names{QStringLiteral("vorher")};
    doc.GetAllElementNames(names);
    // Names are appended to the list, and each is listed once whatever its case: the new ort is
    // missing because Ort already stands there.
    EXPECT_EQ(names, (QStringList{QStringLiteral("vorher"), QStringLiteral("Daten"), QStringLiteral("Adresse"),
                                  QStringLiteral("Ort"), QStringLiteral("Leer"), QStringLiteral("Kind"),
                                  QStringLiteral("Neu")}));

    // Deleting the root does nothing, so all 7 elements remain. Deleting Leer takes its two
    // children along: 7 - 3 = 4.
    doc.Delete(doc.Root());
    EXPECT_EQ(doc.Count(), 7);
    doc.Delete(leer);  // with Kind and Neu
    EXPECT_EQ(doc.Count(), 4);
    EXPECT_EQ(doc.ElementByName(QStringLiteral("Kind")), nullptr);
    EXPECT_EQ(DescribeTree(doc.Root()), QStringLiteral("Daten[Version=2](Adresse[Name=Müller & Söhne \"GmbH\" "
                                                       "<Köln> 'x',Notiz=Zeile1\r\nZeile2](Ort[PLZ=50667]),ort)"));
    doc.Root()->DeleteChild(0);
    EXPECT_EQ(doc.Count(), 2);

    // Clear undoes the renaming as well: the root returns to Daten, the name given on
    // construction.
    doc.Root()->SetName(QStringLiteral("Anders"));
    doc.AddHeader(QStringLiteral("<!-- h -->"));
    doc.Clear();
    EXPECT_EQ(DescribeTree(doc.Root()), QStringLiteral("Daten"));
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_TRUE(doc.Header().isEmpty());
}
