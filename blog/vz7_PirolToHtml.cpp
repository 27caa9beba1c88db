#include "vz7_PirolToHtml.h"

#include "vz7_htm.h"
#include "vz7_str.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A value from the raw line for an attribute.
QString rawAttr(const QString &s) { return s.toHtmlEscaped(); }

// A value already passed through EncodeEntities (or given by the link handler) for an
// attribute: its entities stay, nothing can end the attribute or open a tag.
QString encodedAttr(QString s)
{
    s.replace(u'"', QStringLiteral("&quot;"));
    s.replace(u'<', QStringLiteral("&lt;"));
    s.replace(u'>', QStringLiteral("&gt;"));
    return s;
}

QString toggle(QString t, const QString &marker, const QString &open, const QString &close, bool &isOpen)
{
    qsizetype from = 0;
    for (qsizetype at; (at = t.indexOf(marker, from)) >= 0;) {
        const QString &tag = isOpen ? close : open;
        t.replace(at, marker.size(), tag);
        from = at + tag.size();
        isOpen = !isOpen;
    }
    return t;
}

}  // namespace

QString TvzkPirolToHtml::ConvertText(const QString &Text)
{
    const QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QString result = BeginText();
    for (const QString &line : lines)
        if (const QString out = ConvertLine(line); !out.isEmpty())
            result += out + CRLF;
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
    TableOpen = Preformatted = BoldOpen = UnderlineOpen = false;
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
    QString r = s;
    r.replace(u'&', QStringLiteral("&amp;"));
    if (UmlauteWandeln) {
        static const char16_t *const umlaute[][2] = {
            {u"ä", u"&auml;"}, {u"ö", u"&ouml;"}, {u"ü", u"&uuml;"}, {u"ß", u"&szlig;"},
            {u"Ä", u"&Auml;"}, {u"Ö", u"&Ouml;"}, {u"Ü", u"&Uuml;"},
        };
        for (const auto &u : umlaute)
            r.replace(QString::fromUtf16(u[0]), QString::fromUtf16(u[1]));
    }
    static const char16_t *const zeichen[][2] = {
        {u"<", u"&lt;"},     {u">", u"&gt;"},      {u"©", u"&copy;"},   {u"®", u"&reg;"},
        {u"§", u"&sect;"},   {u"™", u"&trade;"},   {u"»", u"&raquo;"},  {u"«", u"&laquo;"},
        {u"¶", u"&para;"},   {u"„", u"&bdquo;"},   {u"\"", u"&rdquo;"}, {u"è", u"&egrave;"},
        {u"é", u"&eacute;"},
    };
    for (const auto &z : zeichen)
        r.replace(QString::fromUtf16(z[0]), QString::fromUtf16(z[1]));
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
            TableOpen = false;
            return QStringLiteral("</table>\r\n<br />");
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

    if (t.startsWith(QStringLiteral("..")))
        t.clear();
    else if (t.startsWith(QStringLiteral("----")))
        t = QStringLiteral("<hr />");
    else if (t.startsWith(QStringLiteral("!!!")))
        t = QStringLiteral("<h1>") + Balanced(t.mid(3)) + QStringLiteral("</h1>");
    else if (t.startsWith(QStringLiteral("!!")))
        t = QStringLiteral("<h2>") + Balanced(t.mid(2)) + QStringLiteral("</h2>");
    else if (t.startsWith(u'!'))
        t = QStringLiteral("<h3>") + Balanced(t.mid(1)) + QStringLiteral("</h3>");
    else if (t.startsWith(u'-') || ListDepth > 0)
        t = ListItem(t);
    else if (t.startsWith(u'|') || TableOpen)
        t = TableRow(t);
    else if (t.startsWith(QStringLiteral("{{"))) {
        Preformatted = true;
        t = QStringLiteral("<pre>\r\n") + Balanced(t.mid(2));
    } else
        t = Balanced(t);

    if (!t.isEmpty() && !ParagraphOpen) {
        ParagraphOpen = true;
        t = QStringLiteral("<p>\r\n") + t;
    }
    return t;
}

QString TvzkPirolToHtml::Toggles(QString t)
{
    BoldAtStart = BoldOpen;
    UnderlineAtStart = UnderlineOpen;
    t = toggle(t, QStringLiteral("**"), QStringLiteral("<strong>"), QStringLiteral("</strong>"), BoldOpen);
    return toggle(t, QStringLiteral("__"), QStringLiteral("<u>"), QStringLiteral("</u>"), UnderlineOpen);
}

QString TvzkPirolToHtml::Balanced(const QString &Content) const
{
    if (Content.isEmpty())
        return Content;
    QString r;
    if (BoldAtStart)
        r += QStringLiteral("<strong>");
    if (UnderlineAtStart)
        r += QStringLiteral("<u>");
    r += Content;
    if (UnderlineOpen)
        r += QStringLiteral("</u>");
    if (BoldOpen)
        r += QStringLiteral("</strong>");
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

QString TvzkPirolToHtml::Link(const QString &Target, const QString &Text) const
{
    const QString ende = QStringLiteral("\">") + Text + QStringLiteral("</a>");
    if (Target.startsWith(QStringLiteral("mailto:"))) {
        const QString adresse = Target.mid(7);
        if (EmailadresseVerstecken)
            return EmailToScript(adresse);
        return QStringLiteral("<a href=\"mailto:") + encodedAttr(adresse) + ende;
    }
    if (Target.startsWith(QStringLiteral("http://")) || Target.startsWith(QStringLiteral("https://")))
        return QStringLiteral("<a href=\"") + encodedAttr(Target) + ende;
    const QString ziel = OnInternerLink ? OnInternerLink(Target) : Target;
    return QStringLiteral("<a href=\"") + encodedAttr(ziel) + ende;
}

QString TvzkPirolToHtml::ListItem(const QString &t)
{
    int n = 0;
    while (n < t.size() && t[n] == u'-')
        ++n;
    const QString rest = t.mid(n);
    const QString item = QStringLiteral("<li>") + Balanced(rest) + QStringLiteral("</li>");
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
    if (!t.startsWith(u'|'))
        return QString();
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
    return r + QStringLiteral("<tr valign=\"top\"><td>") + Balanced(zellen) + QStringLiteral("</td></tr>");
}
