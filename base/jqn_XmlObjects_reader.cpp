// The reader of jqn_XmlObjects.h. The parse is one loop over the text with an explicit stack
// of open elements: every step consumes at least one character, so malformed input ends in
// EjqnXmlException, never in a crash or a loop.

#include "jqn_XmlObjects.h"

#include "Win1252.h"
#include "vz7_str.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>

#include <functional>
#include <vector>

namespace {

// The file's text: UTF-8 or UTF-16 after a byte-order mark, Windows-1252 without one. The
// text is parsed as a whole (not as lines), so a lone CR or LF becomes exactly one blank.
QString DecodeFileText(const QByteArray &Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8).decode(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(Bytes.mid(2));
    if (Bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(Bytes.mid(2));
    return Win1252::decode(Bytes);
}

[[noreturn]] void Fail()
{
    throw EjqnXmlException();
}

using ElementFactory = std::function<TjqnXmlElement *(TjqnXmlElement *, const QString &)>;

class Parser {
public:
    Parser(const QString &Text, ElementFactory NewElement, TjqnXmlElement *&Root)
        : s(Text), newElement(std::move(NewElement)), root(Root)
    {
    }

    void Run()
    {
        // Line breaks and tabs are blanks everywhere, also inside values.
        for (QChar &c : s) {
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
        }
        n = s.size();
        while (n > 0 && s.at(n - 1) == u' ')
            --n;
        s.truncate(n);
        SkipBlanks();

        if (At(QLatin1String("<!--"))) {
            const qsizetype end = s.indexOf(QLatin1String("-->"), pos + 4);
            if (end < 0)
                Fail();
            pos = end + 3;
            SkipBlanks();
        }
        if (!At(QLatin1String("<?xml")))
            Fail();
        while (At(QLatin1String("<?xml"))) {
            const qsizetype end = s.indexOf(QLatin1String("?>"), pos);
            if (end < 0)
                Fail();
            pos = end + 2;
            SkipBlanks();
        }

        while (pos < n) {
            const QChar c = s.at(pos);
            if (c == u' ')
                ++pos;
            else if (c == u'<')
                Tag();
            else if (c == u'>')
                TagEnd();
            else
                TextContent();
        }
        if (!stack.empty())
            Fail();
    }

private:
    bool At(QLatin1String Text) const { return QStringView(s).mid(pos).startsWith(Text); }

    void SkipBlanks()
    {
        while (pos < n && s.at(pos) == u' ')
            ++pos;
    }

    // From a "<": the tag runs to the next blank or ">".
    qsizetype TagNameEnd(qsizetype From) const
    {
        qsizetype end = From + 1;
        while (end < n && s.at(end) != u' ' && s.at(end) != u'>')
            ++end;
        return end;
    }

    void Tag()
    {
        const qsizetype tagEnd = TagNameEnd(pos);
        const QString tag = s.mid(pos, tagEnd - pos);

        if (tag.startsWith(QLatin1String("</"))) {
            if (stack.empty())
                Fail();
            TjqnXmlElement *element = stack.back().element;
            Close();
            if (tag != QLatin1String("</") + element->Name())
                Fail();
            pos = tagEnd;
            SkipBlanks();
            // An end tag carries nothing but its name.
            if (pos >= n || s.at(pos) != u'>')
                Fail();
            ++pos;
            return;
        }

        QString name = tag.mid(1);
        const bool slash = name.endsWith(u'/');
        if (slash)
            name.chop(1);
        // Comments, CDATA, document types and further processing instructions are not part
        // of the format.
        if (name.isEmpty() || name.startsWith(u'!') || name.startsWith(u'?'))
            Fail();
        const qsizetype close = s.indexOf(u'>', tagEnd);
        if (close < 0)
            Fail();

        if (!slash && IsBlank(s.mid(tagEnd, close - tagEnd)) && SimpleElement(name, close))
            return;

        TjqnXmlElement *element = newElement(stack.empty() ? nullptr : stack.back().element, name);
        if (!element)
            Fail();
        element->SetName(name);
        if (!root)
            root = element;
        stack.push_back({element, {}});
        Attributes(element, s.mid(tagEnd, close - tagEnd));
        pos = close;
    }

    // <Name>text</Name> becomes the attribute Name = text of the enclosing element; a second
    // one of the same name appends a blank and its text. False (nothing consumed) when the
    // next tag is anything but the end tag.
    bool SimpleElement(const QString &Name, qsizetype Close)
    {
        const qsizetype next = s.indexOf(u'<', Close + 1);
        if (next < 0)
            return false;
        const qsizetype nextEnd = TagNameEnd(next);
        if (QStringView(s).mid(next, nextEnd - next) != QString(QLatin1String("</") + Name))
            return false;
        const QString text = s.mid(Close + 1, next - Close - 1);
        qsizetype after = nextEnd;
        while (after < n && s.at(after) == u' ')
            ++after;
        if (after >= n || s.at(after) != u'>')
            Fail();
        if (stack.empty())
            Fail();
        Open &parent = stack.back();
        const QString key = Name.toCaseFolded();
        auto joined = parent.joined.find(key);
        if (joined == parent.joined.end() && parent.element->HasAttr(Name))
            joined = parent.joined.insert(key, {Name, parent.element->GetAttr(Name)});
        // The writer escapes the text of the extended form, so it is decoded like an
        // attribute value.
        if (joined == parent.joined.end()) {
            parent.element->SetAttr(Name, XmlUnescape(text));
        } else {
            joined->name = Name;
            AppendTrimmed(joined->value, XmlUnescape(text));
        }
        pos = after + 1;
        return true;
    }

    // Value := trimmed Value + blank + trimmed Text, in place, so that a value joined from many
    // elements is not copied again for each of them.
    static void AppendTrimmed(QString &Value, const QString &Text)
    {
        qsizetype end = Value.size();
        while (end > 0 && Value.at(end - 1) == u' ')
            --end;
        Value.truncate(end);
        qsizetype start = 0;
        while (start < Value.size() && Value.at(start) == u' ')
            ++start;
        Value.remove(0, start);
        Value += u' ';
        Value += TrimBlanks(Text);
    }

    // Pops the innermost element and stores the values joined on it.
    void Close()
    {
        const Open top = stack.back();
        stack.pop_back();
        for (const Joined &joined : top.joined)
            top.element->SetAttr(joined.name, joined.value);
    }

    // Only double-quoted values count; blanks around "=" do no harm.
    static void Attributes(TjqnXmlElement *Element, const QString &Text)
    {
        bool quoted = false;
        bool afterEquals = false;
        QString name;
        QString value;
        for (QChar c : Text) {
            if (c == u'"') {
                quoted = !quoted;
                if (!quoted) {
                    Element->SetAttr(name, XmlUnescape(value));
                    afterEquals = false;
                    name.clear();
                    value.clear();
                }
            } else if (c == u'=') {
                if (!afterEquals)
                    afterEquals = true;
                else if (quoted)
                    value += c;
            } else if (afterEquals) {
                if (quoted)
                    value += c;
            } else if (c != u' ') {
                name += c;
            }
        }
    }

    void TagEnd()
    {
        if (pos > 0 && s.at(pos - 1) == u'/') {
            if (stack.empty())
                Fail();
            Close();
        }
        ++pos;
    }

    // Text content is stored, decoded like an attribute value, as the attribute named like the
    // innermost open element; one run of text per element.
    void TextContent()
    {
        qsizetype end = s.indexOf(u'<', pos);
        if (end < 0)
            end = n;
        const QString text = s.mid(pos, end - pos);
        if (stack.empty())
            Fail();
        TjqnXmlElement *element = stack.back().element;
        if (element->HasAttr(element->Name()) || text.contains(u'=') || text.contains(u'>'))
            Fail();
        element->SetAttr(element->Name(), XmlUnescape(text));
        pos = end;
    }

    QString s;
    qsizetype n = 0;
    qsizetype pos = 0;
    // A value joined from several simple elements of one name, kept apart until its element
    // closes: the name as last written, the value so far.
    struct Joined {
        QString name;
        QString value;
    };
    struct Open {
        TjqnXmlElement *element;
        QHash<QString, Joined> joined;  // by case-folded name
    };
    std::vector<Open> stack;
    ElementFactory newElement;
    TjqnXmlElement *&root;
};

}  // namespace

void TCustomXmlReader::Parse(const QString &Text)
{
    FRoot = nullptr;
    try {
        Parser parser(Text, [this](TjqnXmlElement *Parent, const QString &Name) { return NewElement(Parent, Name); },
                      FRoot);
        parser.Run();
    } catch (...) {
        if (FRoot)
            FRoot->Clear();
        throw;
    }
}

void TCustomXmlReader::LoadFromFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(FileName));
    Parse(DecodeFileText(file.readAll()));
}

void TCustomXmlReader::LoadFromStream(QIODevice &Stream)
{
    QByteArray bytes = Stream.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    Parse(decoder(bytes));
}

void TCustomXmlReader::LoadFromStrings(const QStringList &L)
{
    Parse(L.join(QLatin1String("\r\n")));
}
