#include "HtmlBalance.h"

#include <QRegularExpression>
#include <QStringList>

QString HtmlBalanceFault(const QString &Html)
{
    static const QRegularExpression script(QStringLiteral("<script[^>]*>.*?</script>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)((?:\\s+[A-Za-z-]+(?:=(?:\"[^\"<>]*\"|[^\\s\"<>/]+))?)*)\\s*(/?)>"));
    const QString html = QString(Html).replace(script, QStringLiteral("<script></script>"));
    QStringList open;
    qsizetype at = 0;
    for (qsizetype lt; (lt = html.indexOf(u'<', at)) >= 0;) {
        const auto m = tag.match(html, lt, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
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
