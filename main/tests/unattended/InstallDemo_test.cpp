// "orgadesk /InstallDemo=XX /HALT" on an empty folder, nobody there: the closing message of the
// sample is written to standard error and the run goes on, so that the finished database is
// moved into place, complete, with the shipped print templates, and the program ends with 0.
// Brandenburg has sample sets of its own; Bavaria gets the generic set made for a state without.

#include "support/UnattendedProgram.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    const char *Land;
    int Set;  // the set the sample of the state is
};

class InstallDemo : public ::testing::TestWithParam<Sample> {};

TEST_P(InstallDemo, LeavesACompleteSampleDatabaseWithTheTemplatesAndEndsWith0)
{
    const Sample sample = GetParam();
    UnattendedProgram program;
    const QString land = QString::fromLatin1(sample.Land);
    ASSERT_EQ(program.run({QStringLiteral("/InstallDemo=") + land, QStringLiteral("/HALT")}, 600), 0)
        << program.errors.toStdString();
    EXPECT_TRUE(program.errors.contains(QStringLiteral("Sekunden angelegt."))) << program.errors.toStdString();
    EXPECT_TRUE(program.exists(UnattendedProgram::Datenbank));
    EXPECT_FALSE(program.exists(UnattendedProgram::NeueDatenbank));
    EXPECT_FALSE(program.exists(UnattendedProgram::Sperre));

    EXPECT_EQ(program.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='BUNDESLAND'")).toString(), land);
    EXPECT_EQ(program.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DEMODATEN'")).toInt(), sample.Set);
    // Generated, computed (debits, payments) and closed (the note tree of the closing step).
    for (const char *table : {"QJ_KIND", "QJ_KINDHIS", "QJ_BEILISX", "QJ_BEILISE", "QJ_NOTIZ"})
        EXPECT_GT(program.value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0) << table;
    EXPECT_EQ(program.releasedTemplates(), UnattendedProgram::shippedTemplates());
}

INSTANTIATE_TEST_SUITE_P(States, InstallDemo, ::testing::Values(Sample{"BB", 1}, Sample{"BY", 72}),
                         [](const ::testing::TestParamInfo<Sample> &info) { return std::string(info.param.Land); });

}  // namespace
