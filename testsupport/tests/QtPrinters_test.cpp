// What a failing comparison of Qt values shows.

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(QtPrinters, ValuesReadAsTheyAre)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Müller")), "\"Müller\"");
    // The code point comes first, so characters that look alike can still be told apart: ß is
    // 00DF.
    EXPECT_EQ(::testing::PrintToString(QChar(u'ß')), "U+00DF 'ß'");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("ä")}), "{ \"a\", \"ä\" }");
    EXPECT_EQ(::testing::PrintToString(QDate(2024, 3, 5)), "2024-03-05");
    // A null date has no day to format, so a word stands in its place.
    EXPECT_EQ(::testing::PrintToString(QDate()), "null");
    // With the type named, the number 5 and the text "5" differ in a failure.
    EXPECT_EQ(::testing::PrintToString(QVariant(5)), "QVariant(int: 5)");
    EXPECT_EQ(::testing::PrintToString(QVariant(QStringLiteral("Kita"))), "QVariant(QString: \"Kita\")");
    EXPECT_EQ(::testing::PrintToString(QVariant(QDate(2024, 3, 5))), "QVariant(QDate: 2024-03-05)");
    EXPECT_EQ(::testing::PrintToString(QVariant()), "QVariant(invalid)");
}

}  // namespace
