#include "vz7_PirolToHtml.h"

#include "vz7_htm.h"
#include "vz7_str.h"

#include <QStringList>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Stand-ins for the bold and underline toggles of a line until its tags are known; they are
// turned into tags last, so that the inline tags can nest inside the tags the line gets.
constexpr char16_t BoldMark = u'\uE000';
constexpr char16_t UnderlineMark = u'\uE001';

// The toggles written back as typed, for a value that goes into an attribute.
QString withMarkers(QString s)
{
    s.replace(QChar(BoldMark), QStringLiteral("**"));
    s.replace(QChar(UnderlineMark), QStringLiteral("__"));
    return s;
}

// A value from the raw line for an attribute.
QString rawAttr(const QString &s) { return withMarkers(s).toHtmlEscaped(); }

// A value already passed through EncodeEntities (or given by the link handler) for an
// attribute: its entities stay, nothing can end the attribute or open a tag, and no "[" is
// left for the links of the line to find.
QString encodedAttr(QString s)
{
    s = withMarkers(s);
    s.replace(u'[', QStringLiteral("&#91;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    return s;
}

// Only the toggles of t.
QString marksOf(const QString &t)
{
    QString r;
    for (const QChar c : t)
        if (c == QChar(BoldMark) || c == QChar(UnderlineMark))
            r += c;
    return r;
}

const QString &tagName(char16_t mark)
{
    static const QString strong = QStringLiteral("strong"), u = QStringLiteral("u");
    return mark == BoldMark ? strong : u;
}

}  // namespace

QString TvzkPirolToHtml::ConvertText(const QString &Text)
{
    QString result = BeginText();
    // Lines end with CR LF, CR or LF.
    for (qsizetype anfang = 0;;) {
        qsizetype ende = anfang;
        while (ende < Text.size() && Text[ende] != u'\r' && Text[ende] != u'\n')
            ++ende;
        if (const QString out = ConvertLine(Text.mid(anfang, ende - anfang)); !out.isEmpty())
            result += out + CRLF;
        if (ende == Text.size())
            break;
        anfang = ende + (Text[ende] == u'\r' && ende + 1 < Text.size() && Text[ende + 1] == u'\n' ? 2 : 1);
    }
    return result + EndText();
}

QString TvzkPirolToHtml::ConvertTextEscaped(const QString &Text) { return ConvertText(Text); }

QString TvzkPirolToHtml::BeginText()
{
    QString r = Preformatted ? QStringLiteral("</pre>") : QString();
    r += QStringLiteral("</ul>").repeated(ListDepth);
    if (TableOpen)
        r += QStringLiteral("</table>");
    ListDepth = 0;
    TableOpen = Preformatted = false;
    InlineOpen.clear();
    ParagraphOpen = true;
    return r + QStringLiteral("\r\n<p>\r\n");
}

QString TvzkPirolToHtml::EndText()
{
    QString r = Preformatted ? QStringLiteral("</pre>") : QString();
    Preformatted = false;
    r += QStringLiteral("</ul>").repeated(ListDepth);
    ListDepth = 0;
    if (TableOpen)
        r += QStringLiteral("</table>");
    TableOpen = false;
    if (ParagraphOpen)
        r += QStringLiteral("\r\n</p>");
    ParagraphOpen = false;
    return r;
}

QString TvzkPirolToHtml::EncodeEntities(const QString &s) const
{
    // One pass over the text: no entity written contains a character that is replaced.
    const auto entity = [this](char16_t c) -> const char * {
        switch (c) {
        case u'&': return "&amp;";
        case u'<': return "&lt;";
        case u'>': return "&gt;";
        case u'"': return "&rdquo;";
        case u'©': return "&copy;";
        case u'®': return "&reg;";
        case u'§': return "&sect;";
        case u'™': return "&trade;";
        case u'»': return "&raquo;";
        case u'«': return "&laquo;";
        case u'¶': return "&para;";
        case u'„': return "&bdquo;";
        case u'è': return "&egrave;";
        case u'é': return "&eacute;";
        default: break;
        }
        if (!UmlauteWandeln)
            return nullptr;
        switch (c) {
        case u'ä': return "&auml;";
        case u'ö': return "&ouml;";
        case u'ü': return "&uuml;";
        case u'ß': return "&szlig;";
        case u'Ä': return "&Auml;";
        case u'Ö': return "&Ouml;";
        case u'Ü': return "&Uuml;";
        default: return nullptr;
        }
    };
    QString r;
    r.reserve(s.size() + s.size() / 8);
    for (const QChar c : s) {
        if (const char *e = entity(c.unicode()))
            r += QLatin1StringView(e);
        else
            r += c;
    }
    return r;
}

QString TvzkPirolToHtml::ConvertLine(const QString &Line)
{
    if (Preformatted) {
        QString out = EncodeEntities(Line);
        if (out.startsWith(QStringLiteral("}}"))) {
            out = QStringLiteral("</pre>\r\n") + out.mid(2);
            Preformatted = false;
        }
        return out;
    }
    const QString s = TrimBlanks(Line);
    if (s.isEmpty()) {
        if (TableOpen) {
            // A list begun inside the table ends with it.
            const QString listen = QStringLiteral("</ul>").repeated(ListDepth);
            ListDepth = 0;
            TableOpen = false;
            return listen + QStringLiteral("</table>\r\n<br />");
        }
        if (ListDepth == 0) {
            if (!ParagraphOpen)
                return QString();
            ParagraphOpen = false;
            return QStringLiteral("\r\n</p>");
        }
    }
    if (s.startsWith(QStringLiteral("_GALERIE_")))
        return Galerie(s);

    QString t = Toggles(EncodeEntities(s));
    if (t.startsWith(QStringLiteral("[@")))
        t = InlineBild(t);
    if (t.contains(u'['))
        t = Links(t);

    // Lines whose text is dropped still switch bold and underline.
    if (t.startsWith(QStringLiteral("..")))
        t = marksOf(t);
    else if (t.startsWith(QStringLiteral("----")))
        t = QStringLiteral("<hr />") + marksOf(t);
    else if (t.startsWith(QStringLiteral("!!!")))
        t = QStringLiteral("<h1>") + t.mid(3) + QStringLiteral("</h1>");
    else if (t.startsWith(QStringLiteral("!!")))
        t = QStringLiteral("<h2>") + t.mid(2) + QStringLiteral("</h2>");
    else if (t.startsWith(u'!'))
        t = QStringLiteral("<h3>") + t.mid(1) + QStringLiteral("</h3>");
    else if (t.startsWith(u'-') || ListDepth > 0)
        t = ListItem(t);
    else if (t.startsWith(u'|') || TableOpen)
        t = t.startsWith(u'|') ? TableRow(t) : marksOf(t);
    else if (t.startsWith(QStringLiteral("{{"))) {
        Preformatted = true;
        t = QStringLiteral("<pre>\r\n") + t.mid(2);
    }
    t = InlineTags(t);

    if (!t.isEmpty() && !ParagraphOpen) {
        ParagraphOpen = true;
        t = QStringLiteral("<p>\r\n") + t;
    }
    return t;
}

QString TvzkPirolToHtml::Toggles(QString t) const
{
    // Stand-in characters typed into the text stay text.
    if (t.contains(QChar(BoldMark)))
        t.replace(QChar(BoldMark), QStringLiteral("&#57344;"));
    if (t.contains(QChar(UnderlineMark)))
        t.replace(QChar(UnderlineMark), QStringLiteral("&#57345;"));
    if (t.contains(u'*'))
        t.replace(QStringLiteral("**"), QString(QChar(BoldMark)));
    if (t.contains(u'_'))
        t.replace(QStringLiteral("__"), QString(QChar(UnderlineMark)));
    return t;
}

QString TvzkPirolToHtml::InlineTags(const QString &t)
{
    // Without a toggle open or in the line, every character stays as it is.
    if (InlineOpen.isEmpty() && !t.contains(QChar(BoldMark)) && !t.contains(QChar(UnderlineMark)))
        return t;
    QString r;
    QList<char16_t> shown;  // the inline tags open in r, outermost first
    const auto closeTo = [&](qsizetype keep) {
        while (shown.size() > keep)
            r += QStringLiteral("</") + tagName(shown.takeLast()) + u'>';
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == BoldMark || c == UnderlineMark) {
            if (!InlineOpen.removeOne(c))
                InlineOpen.append(c);
            continue;
        }
        if (c == u'<') {
            // Inline tags stay inside every other tag: they close before it and open again
            // at the next text.
            closeTo(0);
            const bool script = QStringView(t).mid(i).startsWith(QStringLiteral("<script"));
            qsizetype end = script ? t.indexOf(QStringLiteral("</script>"), i) : t.indexOf(u'>', i);
            end = end < 0 ? t.size() : end + (script ? 9 : 1);
            r += QStringView(t).mid(i, end - i);
            i = end - 1;
            continue;
        }
        qsizetype same = 0;
        while (same < shown.size() && same < InlineOpen.size() && shown[same] == InlineOpen[same])
            ++same;
        closeTo(same);
        // Blanks and line ends open nothing, so that no tag is left empty.
        if (!QChar(c).isSpace()) {
            for (qsizetype k = shown.size(); k < InlineOpen.size(); ++k) {
                shown.append(InlineOpen[k]);
                r += u'<' + tagName(InlineOpen[k]) + u'>';
            }
        }
        r += QChar(c);
    }
    closeTo(0);
    return r;
}

QString TvzkPirolToHtml::Bild(const QString &Tag) const
{
    return BildMitBR ? QStringLiteral("<br />") + Tag + QStringLiteral("<br />") : Tag;
}

QString TvzkPirolToHtml::Galerie(const QString &s) const
{
    QStringList f = (s.endsWith(u';') ? s : s + u';').split(u';');
    if (f[0].trimmed().compare(QStringLiteral("_GALERIE_"), Qt::CaseInsensitive) != 0)
        return EncodeEntities(s);
    const QString name = f.value(1);
    bool ok = false;
    int breite = f.value(2).trimmed().toInt(&ok);
    if (!ok)
        breite = 400;
    const int hoehe = f.value(3).trimmed().toInt();
    const QString alt = f.value(4).isEmpty() ? rawAttr(name) : EncodeEntities(f.value(4));
    QString tag = QStringLiteral("<img src=\"") + ImageSourcePfad + rawAttr(name) + QStringLiteral("\" width=\"")
                  + QString::number(breite) + u'"';
    if (hoehe > 0)
        tag += QStringLiteral(" height=\"%1\"").arg(hoehe);
    tag += QStringLiteral(" alt=\"") + alt + QStringLiteral("\"/>");
    return Bild(tag);
}

QString TvzkPirolToHtml::InlineBild(const QString &t) const
{
    const qsizetype b = t.indexOf(QStringLiteral("[@"));
    const qsizetype c = t.indexOf(u':');
    const qsizetype e = t.indexOf(u']');
    if (b < 0 || c < b || e < c)
        return t;
    const QString name = encodedAttr(t.mid(b + 2, c - b - 2));
    const QString tag = QStringLiteral("<img src=\"") + ImageSourcePfad + name
                        + QStringLiteral("\" width=\"400\" alt=\"") + name + QStringLiteral("\"/>");
    const QString r = t.left(b) + Bild(tag) + t.mid(e + 1);
    return r.contains(u'[') ? Links(r) : r;
}

namespace {

// True for a target that a browser would run as a script (javascript:, vbscript:) or open as
// inline content (data:): browsers ignore blanks and control characters in the scheme and its
// case.
bool isScriptTarget(const QString &Target)
{
    QString scheme;
    for (const QChar c : Target.left(Target.indexOf(u':')))
        if (c.unicode() > 0x20)
            scheme += c.toLower();
    return Target.contains(u':')
        && (scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data");
}

}  // namespace

QString TvzkPirolToHtml::Links(const QString &t) const
{
    QString r = t;
    // Each round replaces one "[" at least; the bound stops a text whose targets hold "[".
    for (qsizetype runde = t.count(u'['); runde > 0; --runde) {
        const qsizetype b = r.indexOf(u'['), p = r.indexOf(u'|'), e = r.indexOf(u']');
        if (b < 0 || p < b || e < p)
            break;
        r = r.left(b) + Link(r.mid(b + 1, p - b - 1), r.mid(p + 1, e - p - 1)) + r.mid(e + 1);
        if (!r.contains(u'['))
            break;
    }
    return r;
}

QString TvzkPirolToHtml::Link(const QString &Target, const QString &aText) const
{
    // A "[" left in the link text would start another link inside this one on the next round.
    const QString Text = QString(aText).replace(u'[', QStringLiteral("&#91;"));
    const QString ende = QStringLiteral("\">") + Text + QStringLiteral("</a>");
    if (Target.startsWith(QStringLiteral("mailto:"))) {
        const QString adresse = Target.mid(7);
        if (EmailadresseVerstecken)
            return EmailToScript(withMarkers(adresse).replace(u'[', QStringLiteral("&#91;")));
        return QStringLiteral("<a href=\"mailto:") + encodedAttr(adresse) + ende;
    }
    if (Target.startsWith(QStringLiteral("http://")) || Target.startsWith(QStringLiteral("https://")))
        return QStringLiteral("<a href=\"") + encodedAttr(Target) + ende;
    const QString ziel = OnInternerLink ? OnInternerLink(Target) : Target;
    if (isScriptTarget(Target) || isScriptTarget(ziel))
        return QStringLiteral("&#91;") + withMarkers(Target).replace(u'[', QStringLiteral("&#91;"))
               + QStringLiteral("&#124;") + Text + QStringLiteral("&#93;");
    return QStringLiteral("<a href=\"") + encodedAttr(ziel) + ende;
}

QString TvzkPirolToHtml::ListItem(const QString &t)
{
    int n = 0;
    while (n < t.size() && t[n] == u'-')
        ++n;
    const QString rest = t.mid(n);
    const QString item = QStringLiteral("<li>") + rest + QStringLiteral("</li>");
    QString r;
    if (n < ListDepth)
        r = (rest.isEmpty() ? QString() : item) + QStringLiteral("</ul>").repeated(ListDepth - n);
    else if (n > ListDepth)
        r = QStringLiteral("<ul>").repeated(n - ListDepth) + item;
    else if (!rest.isEmpty())
        r = item;
    ListDepth = n;
    return r;
}

QString TvzkPirolToHtml::TableRow(const QString &t)
{
    QString r;
    if (!TableOpen) {
        r = QStringLiteral("<table>\r\n");
        TableOpen = true;
    }
    QString zellen;
    QString rest = t.mid(1);
    while (!rest.isEmpty()) {
        const qsizetype b = rest.indexOf(u'['), p = rest.indexOf(u'|'), e = rest.indexOf(u']');
        if (b >= 0 && e > b && (p < 0 || b < p)) {
            zellen += rest.left(b) + Links(rest.mid(b, e - b + 1));
            rest = rest.mid(e + 1);
        } else if (p < 0) {
            zellen += rest;
            break;
        } else {
            zellen += rest.left(p);
            rest = rest.mid(p + 1);
            if (!rest.isEmpty())
                zellen += QStringLiteral("</td><td>");
        }
    }
    return r + QStringLiteral("<tr valign=\"top\"><td>") + zellen + QStringLiteral("</td></tr>");
}
