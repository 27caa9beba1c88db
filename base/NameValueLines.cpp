/*
 * Looks up and edits Name=Value entries in a string list; keyed reading, replacing and removing go
 * through NameValueIndex and so hit the same first match.
 */
#include "NameValueLines.h"

qsizetype NameValueIndex(const QStringList &Lines, const QString &Name)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        // A line such as "=x" has the empty name, so eq may be 0.
        if (eq >= 0 && QStringView(line).left(eq).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString NameValueGet(const QStringList &Lines, const QString &Name)
{
    const qsizetype i = NameValueIndex(Lines, Name);
    return i < 0 ? QString() : NameValueLineValue(Lines.at(i));
}

void NameValueSet(QStringList &Lines, const QString &Name, const QString &Value)
{
    const qsizetype i = NameValueIndex(Lines, Name);
    // Removing an absent key leaves the list unchanged.
    if (Value.isEmpty()) {
        if (i >= 0)
            Lines.removeAt(i);
        return;
    }
    const QString line = Name + u'=' + Value;
    if (i >= 0)
        Lines[i] = line;
    else
        Lines.append(line);
}

QString NameValueLineName(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    return eq < 0 ? Line : Line.left(eq);
}

QString NameValueLineValue(const QString &Line)
{
    const qsizetype eq = Line.indexOf(u'=');
    // Later "=" signs stay in the value: "A=b=c" gives "b=c".
    return eq < 0 ? QString() : Line.mid(eq + 1);
}
