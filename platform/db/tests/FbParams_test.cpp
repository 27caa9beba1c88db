/*
 * Checks how named parameters in SQL text become question marks. Each case feeds one statement to
 * parseNamedParams and compares the rewritten text, the list of names and the list that ties the
 * question marks to those names. A separate test covers the call with false as its second
 * argument.
 */
#include "FbParams.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char *sql;
    const char *parsed;
    QStringList names;
    // One entry per question mark, in text order, each an index into names: {0, 1, 0} with VON and
    // BIS means that marks one and three take VON and mark two takes BIS.
    QList<int> places;
};

class ParseNamedParams : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNamedParams, ReplacesOnlyRealParameters)
{
    const ParseCase &c = GetParam();
    const FbParsedSql result = parseNamedParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(result.sql, QString::fromUtf8(c.parsed));
    EXPECT_EQ(result.names, c.names);
    EXPECT_EQ(result.places, c.places);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNamedParams,
    ::testing::Values(
        ParseCase{"SELECT * FROM T WHERE ID=:ID", "SELECT * FROM T WHERE ID=?", {"ID"}, {0}},
        // A repeated name is one parameter with two places; names compare without case.
        ParseCase{"WHERE A=:Von OR B=:bis OR C=:VON", "WHERE A=? OR B=? OR C=?", {"VON", "BIS"}, {0, 1, 0}},
        ParseCase{"SELECT ':X', 'it''s :Y' FROM T WHERE Z=:Z", "SELECT ':X', 'it''s :Y' FROM T WHERE Z=?", {"Z"}, {0}},
        ParseCase{"SELECT \"A:B\" FROM T WHERE C=:C", "SELECT \"A:B\" FROM T WHERE C=?", {"C"}, {0}},
        ParseCase{"SELECT 1 -- :NO\nFROM T WHERE A=:A", "SELECT 1 -- :NO\nFROM T WHERE A=?", {"A"}, {0}},
        ParseCase{"SELECT /* :NO ' */ :A_1$ FROM T", "SELECT /* :NO ' */ ? FROM T", {"A_1$"}, {0}},
        ParseCase{"SELECT CAST('12:30' AS TIME), :P FROM T", "SELECT CAST('12:30' AS TIME), ? FROM T", {"P"}, {0}},
        // A colon without a name after it is text; an unclosed literal swallows the rest.
        ParseCase{"SELECT a :1, 'x :Y", "SELECT a :1, 'x :Y", {}, {}}));

TEST(ParseNamedParamsOff, KeepsPsqlVariables)
{
    // :X is a variable of the procedure body here, so the text has to come back unchanged; a
    // question mark in its place would break the body.
    const QString body = QStringLiteral("CREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = :X + 1; END");
    const FbParsedSql result = parseNamedParams(body, false);
    EXPECT_EQ(result.sql, body);
    EXPECT_TRUE(result.names.isEmpty());
}

}  // namespace
