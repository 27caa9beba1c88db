#pragma once

#include <QString>
#include <QStringList>

// The key rule of every Name=Value list of the system (connection file, XML attributes,
// parameter lists): a line's name is the text before its first "=", compared with the key
// ignoring case and untrimmed (a blank before the key or before the "=" makes another name,
// and so does a "#" in front, which switches a line off). The first matching line wins; its
// value is everything after the first "=". Lines without "=" never match.

// Index of the first line named Name, -1 when there is none.
qsizetype NameValueIndex(const QStringList &Lines, const QString &Name);
// The value of the first line named Name; empty when there is none.
QString NameValueGet(const QStringList &Lines, const QString &Name);
// Replaces the first line named Name in place by Name=Value, or appends it; the empty value
// removes that line instead, so a key with an empty value does not exist.
void NameValueSet(QStringList &Lines, const QString &Name, const QString &Value);
// The name and the value part of one line (the whole line is the name when it has no "=").
QString NameValueLineName(const QString &Line);
QString NameValueLineValue(const QString &Line);
