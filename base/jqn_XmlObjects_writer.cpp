// The writer of jqn_XmlObjects.h. The tree is walked with an explicit stack, so a deeply
// nested document cannot exhaust the call stack.

#include "jqn_XmlObjects.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QByteArray Utf8WithMark(const QStringList &Lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// The reader takes a tag beginning with "!" or "?" for something other than an element, so an
// attribute of such a name cannot stand on a line of its own.
bool NeedsPlainAttribute(const QString &Name)
{
    return Name.startsWith(u'!') || Name.startsWith(u'?');
}

QString PlainAttribute(const QString &Name, const QString &Value)
{
    return u' ' + Name + QStringLiteral("=\"") + XmlEscape(Value) + u'"';
}

// Writes the opening line(s) of one element; true when it needs a closing line.
bool OpenElement(QStringList &L, const TjqnXmlElement *Element, const QString &Indent, bool ExtVersion)
{
    const QString name = XmlName(Element->Name());
    QString attributes;
    QStringList attributeLines;
    for (int i = 0; i < Element->AttrCount(); ++i) {
        const QString attr = XmlName(Element->GetAttrName(i));
        const QString value = Element->GetAttrValue(i);
        if (!ExtVersion || NeedsPlainAttribute(attr))
            attributes += PlainAttribute(attr, value);
        else
            attributeLines.append(Indent + QStringLiteral("  <") + attr + u'>' + XmlEscape(value) + QStringLiteral("</") +
                                  attr + u'>');
    }
    // An element with nothing inside closes itself in both forms: an empty pair of lines
    // would read back as an attribute of its parent.
    if (attributeLines.isEmpty() && Element->ChildCount() == 0) {
        L.append(Indent + u'<' + name + attributes + QStringLiteral("/>"));
        return false;
    }
    L.append(Indent + u'<' + name + attributes + u'>');
    L.append(attributeLines);
    return true;
}

// Two blanks per level up to this depth; deeper levels keep its indentation, so that the size
// of a deeply nested document grows with its depth, not with the square of it.
constexpr int MaxIndentLevel = 50;

QString IndentOf(int Level)
{
    return QString(2 * std::min(Level, MaxIndentLevel), u' ');
}

}  // namespace

void TCustomXmlWriter::WriteTree(QStringList &L, bool ExtVersion)
{
    TjqnXmlElement *root = Root();
    if (!root)
        return;
    struct Open {
        const TjqnXmlElement *element;
        int nextChild;
        int level;
    };
    std::vector<Open> stack;
    if (OpenElement(L, root, QString(), ExtVersion))
        stack.push_back({root, 0, 0});
    while (!stack.empty()) {
        Open &top = stack.back();
        if (top.nextChild < top.element->ChildCount()) {
            const TjqnXmlElement *child = top.element->Child(top.nextChild++);
            const int level = top.level + 1;
            if (OpenElement(L, child, IndentOf(level), ExtVersion))
                stack.push_back({child, 0, level});
        } else {
            L.append(IndentOf(top.level) + QStringLiteral("</") + XmlName(top.element->Name()) + u'>');
            stack.pop_back();
        }
    }
}

void TCustomXmlWriter::SaveToStrings(QStringList &L, const QStringList *Header, bool ExtVersion)
{
    L.clear();
    L.append(Declaration);
    if (Header)
        L.append(*Header);
    WriteTree(L, ExtVersion);
}

void TCustomXmlWriter::SaveToStream(QIODevice &Stream, const QStringList *Header, bool ExtVersion)
{
    QStringList lines;
    SaveToStrings(lines, Header, ExtVersion);
    const QByteArray bytes = Utf8WithMark(lines);
    if (Stream.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Fehler beim Schreiben des XML-Dokuments."));
}

void TCustomXmlWriter::SaveToFile(const QString &FileName, const QString &XSLName, const QString &Kommentar,
                                  const QStringList *Header, bool ExtVersion)
{
    QStringList lines;
    if (!Kommentar.isEmpty())
        lines.append(QStringLiteral("<!--") + XmlEscape(Kommentar) + QStringLiteral("-->"));
    lines.append(Declaration);
    if (Header)
        lines.append(*Header);
    if (!XSLName.isEmpty())
        lines.append(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>").arg(XSLName));
    WriteTree(lines, ExtVersion);

    const QByteArray bytes = Utf8WithMark(lines);
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFileError(QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(FileName));
}
