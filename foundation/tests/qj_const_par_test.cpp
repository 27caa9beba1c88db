#include "qj_const_par.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The shared SQL routines' quote rule: with any double quote present, apostrophes are
// doubled and double quotes become apostrophes.
QString convertQuotes(QString sql)
{
    if (!sql.contains(u'"'))
        return sql;
    sql.replace(u'\'', QStringLiteral("__TEMPAPOSTROPH__"));
    sql.replace(u'"', u'\'');
    sql.replace(QStringLiteral("__TEMPAPOSTROPH__"), QStringLiteral("''"));
    return sql;
}

}  // namespace

TEST(QjConstPar, StatementTextsKeepTheirExactSpacing)
{
    EXPECT_EQ(SQLSelectPar(QStringLiteral("ADMIN_PW")),
              QStringLiteral("SELECT * FROM QJ_PAR WHERE NAME=\"ADMIN_PW\""));
    EXPECT_EQ(SQLUpdatePar(QStringLiteral("BUNDESLAND"), QStringLiteral("13")),
              QStringLiteral("UPDATE QJ_PAR SET WERT=\"13\" WHERE NAME=\"BUNDESLAND\""));
    EXPECT_EQ(SQLInsertPar(42, QStringLiteral("BUNDESLAND"), QStringLiteral("13")),
              QStringLiteral("INSERT INTO QJ_PAR  (ID,NAME,WERT) VALUES   (42,\"BUNDESLAND\",\"13\")"));
    EXPECT_EQ(SQLInsertPar(-1, QString(), QString()),
              QStringLiteral("INSERT INTO QJ_PAR  (ID,NAME,WERT) VALUES   (-1,\"\",\"\")"));
}

// A value typed by a user may hold either quote; after the quote rule it must still be one
// literal with the same text, never the end of the statement's literal.
TEST(QjConstPar, QuotesInValuesStayInsideTheLiteral)
{
    const QString wert = QStringLiteral("Kita \"Sonne\" d'Arc");
    EXPECT_EQ(convertQuotes(SQLUpdatePar(QStringLiteral("KITANAME"), wert)),
              QStringLiteral("UPDATE QJ_PAR SET WERT='Kita '||ASCII_CHAR(34)||'Sonne'||ASCII_CHAR(34)||' d''Arc'"
                             " WHERE NAME='KITANAME'"));

    const QString boese = QStringLiteral("x\" WHERE 1=1 --");
    EXPECT_EQ(convertQuotes(SQLSelectPar(boese)),
              QStringLiteral("SELECT * FROM QJ_PAR WHERE NAME='x'||ASCII_CHAR(34)||' WHERE 1=1 --'"));
    EXPECT_EQ(convertQuotes(SQLInsertPar(1, QStringLiteral("A"), QStringLiteral("\""))),
              QStringLiteral("INSERT INTO QJ_PAR  (ID,NAME,WERT) VALUES   (1,'A',''||ASCII_CHAR(34)||'')"));
}
