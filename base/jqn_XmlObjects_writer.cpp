// The writer of jqn_XmlObjects.h. The tree is walked with an explicit stack, so a deeply
// nested document cannot exhaust the call stack.

#include "jqn_XmlObjects.h"

#include <QIODevice>
#include <QSaveFile>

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

// Writes the opening line(s) of one element; true when it needs a closing line.
bool OpenElement(QStringList &L, const TjqnXmlElement *Element, const QString &Indent, bool ExtVersion)
{
    const QString name = XmlName(Element->Name());
    if (ExtVersion) {
        L.append(Indent + u'<' + name + u'>');
        for (int i = 0; i < Element->AttrCount(); ++i) {
            const QString attr = XmlName(Element->GetAttrName(i));
            L.append(Indent + QStringLiteral("  <") + attr + u'>' + XmlEscape(Element->GetAttrValue(i)) +
                     QStringLiteral("</") + attr + u'>');
        }
        return true;
    }
    QString attributes;
    for (int i = 0; i < Element->AttrCount(); ++i)
        attributes += u' ' + XmlName(Element->GetAttrName(i)) + QStringLiteral("=\"") +
                      XmlEscape(Element->GetAttrValue(i)) + u'"';
    if (Element->ChildCount() == 0) {
        L.append(Indent + u'<' + name + attributes + QStringLiteral("/>"));
        return false;
    }
    L.append(Indent + u'<' + name + attributes + u'>');
    return true;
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
        QString indent;
    };
    std::vector<Open> stack;
    if (OpenElement(L, root, QString(), ExtVersion))
        stack.push_back({root, 0, QString()});
    while (!stack.empty()) {
        Open &top = stack.back();
        if (top.nextChild < top.element->ChildCount()) {
            const TjqnXmlElement *child = top.element->Child(top.nextChild++);
            const QString indent = top.indent + QStringLiteral("  ");
            if (OpenElement(L, child, indent, ExtVersion))
                stack.push_back({child, 0, indent});
        } else {
            L.append(top.indent + QStringLiteral("</") + XmlName(top.element->Name()) + u'>');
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
