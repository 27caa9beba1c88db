#pragma once

#include <QByteArray>
#include <QString>

// The Windows-1252 code page of the program's "ANSI" files. Qt 6 has no codec for it,
// so the 0x80-0x9F block ("€", "„", "™", ...) is our own table; the rest is Latin-1.
namespace Win1252 {

QString decode(const QByteArray &bytes);
// Characters the code page cannot hold become '?'; the ASCII suffix, when given, follows.
QByteArray encode(QStringView text, const char *suffix = nullptr);
// True when every character of the text has a Windows-1252 byte.
bool canEncode(const QString &text);

}  // namespace Win1252
