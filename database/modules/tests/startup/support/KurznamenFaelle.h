#pragma once

// Short names of addresses written in two ways that are one name: every Unicode blank (leading,
// trailing, doubled, between words), every invisible format character, letter case, and
// letters outside the Basic Multilingual Plane. Shared by the tests of the address service and
// of the upgrade.

#include <QList>
#include <QString>

struct TKurzFall {
    QString Anders;       // as typed, or as another program wrote it
    QString Gespeichert;  // as the address service stores it
    QString Schluessel;   // the name in the form the key of kind and name compares
};

inline QList<TKurzFall> KurzFaelle()
{
    QList<TKurzFall> faelle;
    // Tab, line feed, vertical tab, form feed, carriage return, next line, no-break space, Ogham
    // space mark, U+2000..U+200A, line and paragraph separator, narrow no-break space, medium
    // mathematical space, ideographic space.
    const char16_t leer[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x85,   0xA0,   0x1680, 0x2000, 0x2001,
                             0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                             0x2029, 0x202F, 0x205F, 0x3000};
    for (const char16_t c : leer) {
        const QString z(QChar{c}), hex = QString::number(c, 16).toUpper();
        faelle.append({z + QStringLiteral("Leer ") + hex + z + z + QStringLiteral("a") + z,
                       QStringLiteral("Leer %1 a").arg(hex), QStringLiteral("LEER %1 A").arg(hex)});
    }
    // Zero-width space, non-joiner and joiner, word joiner, byte order mark, soft hyphen.
    const char16_t unsichtbar[] = {0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF, 0xAD};
    for (const char16_t c : unsichtbar) {
        const QString hex = QString::number(c, 16).toUpper();
        faelle.append({QStringLiteral("Un") + QChar{c} + QStringLiteral("sichtbar ") + hex,
                       QStringLiteral("Unsichtbar ") + hex, QStringLiteral("UNSICHTBAR ") + hex});
    }
    const char16_t *const weitere[][3] = {
        {u" Müller,  Jörg ", u"Müller, Jörg", u"MÜLLER, JÖRG"},
        {u"zahler  😀", u"zahler 😀", u"ZAHLER 😀"},
        {u"Zahler 😁", u"Zahler 😁", u"ZAHLER 😁"},
        {u"𐐨 anna", u"𐐨 anna", u"𐐀 ANNA"},
        {u"Familie 👩\u200D👧", u"Familie 👩👧", u"FAMILIE 👩👧"},
    };
    for (const auto &[anders, gespeichert, schluessel] : weitere)
        faelle.append({QString::fromUtf16(anders), QString::fromUtf16(gespeichert), QString::fromUtf16(schluessel)});
    return faelle;
}
