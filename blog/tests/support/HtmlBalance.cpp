/*
 * Checks HTML in two passes. The first replaces each script by the link it would write, decoding
 * its string pieces and joining them, and stops at a script it cannot read. The second walks
 * through the resulting text from one "<" to the next and keeps the names of open elements on a
 * stack. The first fault ends the check, so later ones are not reported.
 */
#include "HtmlBalance.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The JavaScript string literal that starts after the quote at From, decoded; false when it
// does not end on its line or is not followed by ";".
bool BalanceScriptString(const QString &Script, qsizetype From, QString &Value)
{
    Value.clear();
    for (qsizetype i = From; i < Script.size(); ++i) {
        const QChar c = Script[i];
        // An unescaped quote ends the string, and the result then depends on the semicolon behind
        // it.
        if (c == u'"')
            return i + 1 < Script.size() && Script[i + 1] == u';';
        if (c == u'\r' || c == u'\n')
            return false;
        if (c != u'\\') {
            Value += c;
            continue;
        }
        if (++i >= Script.size())
            return false;
        const QChar e = Script[i];
        const int digits = e == u'u' ? 4 : e == u'x' ? 2 : 0;
        if (digits > 0) {
            bool ok = false;
            const int code = Script.mid(i + 1, digits).toInt(&ok, 16);
            // mid() returns fewer characters near the end of the text, and a shortened number
            // could still parse, so the length is checked too.
            if (!ok || Script.mid(i + 1, digits).size() != digits)
                return false;
            Value += QChar(char16_t(code));
            // Stops on the last digit, and the loop's own step moves past it.
            i += digits;
        } else if (e == u'n' || e == u'r' || e == u't') {
            Value += e == u'n' ? u'\n' : e == u'r' ? u'\r' : u'\t';
        } else if (e != u'\r' && e != u'\n') {
            // Other escaped characters stand for themselves, such as a quote or a backslash. An
            // escaped line end adds nothing.
            Value += e;
        }
    }
    return false;
}

// What the mail link script writes: its pieces s1 .. s5 put together as its document.write
// calls do. Empty with Fault set when the script is not of that form or writes markup.
QString BalanceMailScript(const QString &Script, QString &Fault)
{
    QString s[5];
    for (int n = 0; n < 5; ++n) {
        const QString start = QStringLiteral("var s%1 = \"").arg(n + 1);
        const qsizetype at = Script.indexOf(start);
        if (at < 0 || !BalanceScriptString(Script, at + start.size(), s[n])) {
            Fault = QStringLiteral("script string s%1 broken: %2").arg(n + 1).arg(Script);
            return {};
        }
    }
    const QString address = s[0] + s[3] + s[1] + s[4] + s[2];
    // Tested after decoding, so markup written as \x3c is found as well.
    if (address.contains(u'<') || address.contains(u'>') || address.contains(u'"')) {
        Fault = QStringLiteral("the mail script writes markup: ") + address;
        return {};
    }
    return QStringLiteral("<a href=\"mailto:") + address + QStringLiteral("\">") + address + QStringLiteral("</a>");
}

}  // namespace

QString HtmlBalanceFault(const QString &Html)
{
    // The shortest match is taken, so two scripts are not joined into one.
    static const QRegularExpression script(QStringLiteral("<script[^>]*>.*?</script>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The groups are the end slash, the name, the attributes and the closing slash. A quoted value
    // may not contain a quote or an angle bracket.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)((?:\\s+[A-Za-z-]+(?:=(?:\"[^\"<>]*\"|[^\\s\"<>/]+))?)*)\\s*(/?)>"));
    QString html;
    qsizetype done = 0;
    for (auto it = script.globalMatch(Html); it.hasNext();) {
        const auto m = it.next();
        QString fault;
        const QString written = BalanceMailScript(m.captured(), fault);
        if (!fault.isEmpty())
            return fault;
        html += QStringView(Html).mid(done, m.capturedStart() - done);
        html += written;
        done = m.capturedEnd();
    }
    html += QStringView(Html).mid(done);
    QStringList open;
    qsizetype at = 0;
    for (qsizetype lt; (lt = html.indexOf(u'<', at)) >= 0;) {
        // Anchored at this "<", since otherwise a valid tag further on would hide a broken one
        // here.
        const auto m = tag.match(html, lt, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
        // The position counts in the text with scripts already replaced, not in the input.
        if (!m.hasMatch())
            return QStringLiteral("broken tag at %1: %2").arg(lt).arg(html.mid(lt, 30));
        at = m.capturedEnd();
        const QString name = m.captured(2).toLower();
        if (name == u"br" || name == u"hr" || name == u"img" || !m.captured(4).isEmpty())
            continue;
        if (m.captured(1).isEmpty()) {
            open << name;
        } else if (open.isEmpty() || open.last() != name) {
            return QStringLiteral("</%1> closes %2").arg(name, open.isEmpty() ? QStringLiteral("nothing") : open.last());
        } else {
            open.removeLast();
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("left open: ") + open.join(u' ');
}
