// Per-character case mapping: the table pins the characters where whole-text case mapping
// would change the length ("ß", the "ﬁ" ligature, the dotted capital I) beside the plain
// German letters.

#include "CaseMap.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseMap, UpperAndLowerKeepTheLength)
{
    struct Case {
        const char16_t *text;
        const char16_t *upper;
        const char16_t *lower;
    };
    const Case cases[] = {
        {u"", u"", u""},
        {u"ß", u"ß", u"ß"},
        {u"Straße", u"STRAßE", u"straße"},
        {u"ẞ", u"ẞ", u"ß"},
        {u"ä", u"Ä", u"ä"},
        {u"ÄÖÜ äöü", u"ÄÖÜ ÄÖÜ", u"äöü äöü"},
        {u"Müller-Lüdenscheidt, Kita 3", u"MÜLLER-LÜDENSCHEIDT, KITA 3", u"müller-lüdenscheidt, kita 3"},
        {u"ﬁnanzamt", u"ﬁNANZAMT", u"ﬁnanzamt"},
        {u"İstanbul", u"İSTANBUL", u"İstanbul"},  // whole-text lower case would make "i" and a dot
        {u"a\U00010428", u"A\U00010428", u"a\U00010428"},  // a surrogate pair stays as it is
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(UpperChars(text), QString::fromUtf16(c.upper)) << text.toStdString();
        EXPECT_EQ(LowerChars(text), QString::fromUtf16(c.lower)) << text.toStdString();
    }
}

}  // namespace
