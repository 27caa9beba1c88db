// XML lists (the setup tool's definition file, the update list, bank-statement and export
// files): read leniently; a document read is written in both forms and must read back.
// The plain form gives the same tree; the extended form gives the same elements, attribute
// names (in an order of their own) and values.

#include "FuzzSupport.h"

#include "jqn_XMLFile.h"

#include <QBuffer>
#include <QHash>

namespace {

// Names of elements and attributes, in document order, with their values; the attributes in
// their order or sorted.
QStringList Shape(const TjqnXMLFile &Doc, bool InOrder)
{
    QHash<const TjqnXmlElement *, int> index;
    QStringList shape;
    for (int i = 0; i < Doc.Count(); ++i) {
        const TjqnXmlElement *e = Doc.Elements(i);
        index.insert(e, i);
        shape.append(QStringLiteral("<%1 in %2").arg(e->Name()).arg(index.value(e->Parent(), -1)));
        QStringList attributes;
        for (int a = 0; a < e->AttrCount(); ++a)
            attributes.append(e->GetAttrName(a) + u'=' + e->GetAttrValue(a));
        // The extended form writes attributes of marked names in the tag, ahead of the others.
        if (!InOrder)
            attributes.sort();
        shape.append(attributes);
    }
    return shape;
}

QStringList Written(TjqnXMLFile &Doc, bool Extended)
{
    Doc.ExtVersion = Extended;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Doc.SaveToStream(buffer);
    return QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
}

void ReadBack(const QStringList &Lines, TjqnXMLFile &Doc)
{
    Doc.LoadFromStrings(Lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    TjqnXMLFile doc{QString()};
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    if (!FuzzExpected([&] { doc.LoadFromStream(input); }))
        return 0;
    // The written form names elements and attributes through XmlName; one round brings them
    // to that form, after which writing and reading must change nothing.
    TjqnXMLFile first{QString()};
    const QStringList plain = Written(doc, false);
    FUZZ_CHECK(FuzzExpected([&] { ReadBack(plain, first); }), plain.join(u'\n'));

    for (bool extended : {false, true}) {
        TjqnXMLFile back{QString()};
        const QStringList lines = Written(first, extended);
        const bool read = FuzzExpected([&] { ReadBack(lines, back); });
        FUZZ_CHECK(read, lines.join(QStringLiteral("\n")));
        FUZZ_CHECK(Shape(back, !extended) == Shape(first, !extended),
                   lines.join(QStringLiteral("\n")) + QStringLiteral("\n--\n") + Shape(back, !extended).join(u'\n') +
                       QStringLiteral("\n--\n") + Shape(first, !extended).join(u'\n'));
    }
    return 0;
}
