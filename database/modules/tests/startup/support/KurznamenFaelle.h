#pragma once

// Short names of addresses written in two ways that are one name: every Unicode blank (leading,
// trailing, doubled, between words), invisible characters (format characters, fillers,
// variation selectors), letter case, and letters outside the Basic Multilingual Plane. Shared
// by the tests of the address service and of the upgrade.

#include <QList>
#include <QString>
#include <QStringView>

struct TKurzFall {
    QString Anders;       // as typed, or as another program wrote it
    QString Gespeichert;  // as the address service stores it: as typed, without leading and trailing blanks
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
        const QString innen = QStringLiteral("Leer ") + hex + z + z + QStringLiteral("a");
        faelle.append({z + innen + z, innen, QStringLiteral("LEER %1 A").arg(hex)});
    }
    // Format characters (Unicode category Cf): zero-width space, non-joiner and joiner, word
    // joiner, byte order mark, soft hyphen, direction marks, embeddings, overrides and
    // isolates, invisible operators, deprecated format characters, Arabic letter mark, Mongolian
    // vowel separator, interlinear annotation, Arabic number sign and end of ayah, Kaithi number
    // sign, musical symbol begin beam, tags. Fillers: combining grapheme joiner, Hangul fillers.
    // Variation selectors: Mongolian, standard and supplement, first and last of each.
    const char32_t unsichtbar[] = {
        0x200B,  0x200C,  0x200D,  0x2060,  0xFEFF,  0xAD,    0x200E,  0x200F,  0x202A,  0x202B,  0x202C,
        0x202D,  0x202E,  0x2061,  0x2062,  0x2063,  0x2064,  0x2066,  0x2067,  0x2068,  0x2069,  0x206A,
        0x206B,  0x206C,  0x206D,  0x206E,  0x206F,  0x061C,  0x180E,  0xFFF9,  0xFFFB,  0x0600,  0x06DD,
        0x110BD, 0x1D173, 0xE0001, 0xE0020, 0xE007F, 0x034F,  0x115F,  0x1160,  0x3164,  0xFFA0,  0x180B,
        0x180F,  0xFE00,  0xFE0F,  0xE0100, 0xE01EF};
    for (const char32_t c : unsichtbar) {
        const QString hex = QString::number(c, 16).toUpper();
        // Not QString::fromUcs4, which drops a byte order mark.
        const QString kurz = QStringLiteral("Un") + QStringView(QChar::fromUcs4(c)).toString()
                           + QStringLiteral("sichtbar ") + hex;
        faelle.append({kurz, kurz, QStringLiteral("UNSICHTBAR ") + hex});
    }
    const char16_t *const weitere[][3] = {
        {u" Müller,  Jörg ", u"Müller,  Jörg", u"MÜLLER, JÖRG"},
        {u"zahler  😀", u"zahler  😀", u"ZAHLER 😀"},
        {u"Zahler 😁", u"Zahler 😁", u"ZAHLER 😁"},
        {u"𐐨 anna", u"𐐨 anna", u"𐐀 ANNA"},
        {u"Familie 👩\u200D👧", u"Familie 👩\u200D👧", u"FAMILIE 👩👧"},
        {u"Oma 👨\u200D👩\u200D👧", u"Oma 👨\u200D👩\u200D👧", u"OMA 👨👩👧"},
        {u"\u200BAnna Meier\u200E ", u"\u200BAnna Meier\u200E", u"ANNA MEIER"},
    };
    for (const auto &[anders, gespeichert, schluessel] : weitere)
        faelle.append({QString::fromUtf16(anders), QString::fromUtf16(gespeichert), QString::fromUtf16(schluessel)});
    return faelle;
}
