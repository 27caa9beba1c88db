// The README's commands for a start that nobody watches, run as "bash scripts/run" runs them:
// the program built beside its client library and templates, with the command's arguments, on
// an empty folder; each ends as the README says.

#include "support/UnattendedProgram.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString Readme()
{
    QFile file(QStringLiteral(README));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ReadmeStart : public ::testing::Test {
protected:
    // The command "bash scripts/run " + Arguments, which the README must give as it stands.
    int Run(const QString &Arguments)
    {
        const QString command = QStringLiteral("`bash scripts/run ") + Arguments + u'`';
        EXPECT_TRUE(Readme().contains(command)) << command.toStdString() << " is not in the README";
        return program.run(Arguments.split(u' '));
    }

    UnattendedProgram program;
};

TEST_F(ReadmeStart, HaltAloneEndsAtTheStateQuestionWithoutADatabaseAndTheStateSwitchesStartUnattended)
{
    // A first start with "/HALT" alone: the federal-state question ends it, and it leaves nothing
    // for the next start, saying so.
    EXPECT_EQ(Run(QStringLiteral("/HALT")), 2);
    const QString errors = program.errors;
    EXPECT_TRUE(errors.contains(QStringLiteral("Bitte wählen Sie Ihre Region aus:"))) << errors.toStdString();
    for (const QString &name : {UnattendedProgram::NeueDatenbank, UnattendedProgram::Sperre}) {
        EXPECT_FALSE(program.exists(name)) << name.toStdString();
        EXPECT_TRUE(errors.contains(program.path(name))) << name.toStdString() << " not named in: " << errors.toStdString();
    }
    EXPECT_FALSE(program.exists(UnattendedProgram::Datenbank));

    // "/InstallTest": an empty database of the default state, with the shipped templates.
    program.errors.clear();
    ASSERT_EQ(Run(QStringLiteral("/InstallTest /HALT")), 0) << program.errors.toStdString();
    EXPECT_TRUE(program.exists(UnattendedProgram::Datenbank));
    EXPECT_FALSE(program.exists(UnattendedProgram::NeueDatenbank));
    EXPECT_FALSE(program.exists(UnattendedProgram::Sperre));
    EXPECT_EQ(program.value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='BUNDESLAND'")).toString(),
              QStringLiteral("NW"));
    EXPECT_EQ(program.value(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")).toInt(), 0);
    EXPECT_EQ(program.releasedTemplates(), UnattendedProgram::shippedTemplates());

    // "/HALT" on the existing database: the whole start, exit code 0.
    EXPECT_EQ(Run(QStringLiteral("/HALT")), 0) << program.errors.toStdString();
}

}  // namespace
