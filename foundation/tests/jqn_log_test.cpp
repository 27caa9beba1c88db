/*
 * Checks the log writer against real files in a temporary home: the marker file that switches it
 * on, the file names, the line format and what append means within a run and across runs. The log
 * unit keeps its state for the whole process, so the fixture calls ResetLogRun before and after
 * each test, and a test calls it in between to play the next program start.
 */
#include "jqn_log.h"

#include "Clocks.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test runs in a home of its own, with a fixed clock and a fresh run of the log unit.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These variables must be set before anything asks for the log folder; they hold for the
        // whole process and TearDown leaves them set.
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("local"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("roaming"))));
        folder = dir.filePath(QStringLiteral("local/Quarzlicht/"));
        Clocks::setRealClock([] { return TDateTime::encodeDate(2024, 3, 15) + TDateTime::encodeTime(8, 9, 10).value(); });
        ResetLogRun();
    }
    void TearDown() override
    {
        // Takes the fixed clock away again, so that it does not reach tests outside this fixture.
        Clocks::setRealClock({});
        ResetLogRun();
    }

    // An empty file is enough, as only its presence counts. Call this before the first log call of
    // a run, or it has no effect until ResetLogRun.
    void switchOn()
    {
        QDir().mkpath(folder);
        QFile marker(folder + QStringLiteral("jqn_log_datei_on.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    QByteArray log(const char *name) const
    {
        QFile file(folder + QStringLiteral("LogFiles/") + QLatin1String(name));
        // A missing file gives a text of its own, which keeps it apart from an empty log.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString folder;  // <data>/Quarzlicht/
};

const QByteArray kStamp = "15.03.2024 08:09:10 - ";

}  // namespace

TEST_F(LogTest, WithoutMarkerNothingIsWrittenEvenWhenTheMarkerComesLater)
{
    EXPECT_FALSE(IsLogOn());
    WriteLog(QStringLiteral("datenbank.open.log"), QStringLiteral("Open:"), true);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("LogFiles")));

    switchOn();
    WriteLog(QStringLiteral("datenbank.open.log"), QStringLiteral("Open:"), true);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("LogFiles")));  // read once per run

    ResetLogRun();  // the next start
    EXPECT_TRUE(IsLogOn());
    WriteLog(QStringLiteral("datenbank.open.log"), QStringLiteral("Öffnen"), true);
    // One byte 0xD6 stands for "Ö". The literal is split because the "ff" that follows would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(log("datenbank.open.log"), kStamp + "\xD6" "ffnen\r\n");
}

TEST_F(LogTest, AppendFalseStartsAfreshEachRunAndGrowsWithinIt)
{
    switchOn();
    // Folder and case of the name are dropped, so both calls reach update.log. The second one
    // appends despite false, since the file was already begun in this run.
    WriteLog(QStringLiteral("update.LOG"), QStringLiteral("eins"), false);
    WriteLog(QStringLiteral("C:\\Temp\\UPDATE.log"), QStringLiteral("zwei"), false);
    EXPECT_EQ(log("update.log"), kStamp + "eins\r\n" + kStamp + "zwei\r\n");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("LogFiles/UPDATE.log")));

    ResetLogRun();
    WriteLog(QStringLiteral("update.log"), QStringLiteral("drei"), false);
    EXPECT_EQ(log("update.log"), kStamp + "drei\r\n");
}

TEST_F(LogTest, AppendTrueGrowsAcrossRunsWithAnEmptyLineBetween)
{
    switchOn();
    WriteLog(QStringLiteral("schema.log"), QStringLiteral("eins"), true);
    ResetLogRun();
    WriteLog(QStringLiteral("schema.log"), QStringLiteral("zwei"), true);
    WriteLog(QStringLiteral("schema.log"), QStringLiteral("drei"), true);
    // The empty line comes before the first entry of the second run only; "drei" follows "zwei"
    // directly.
    EXPECT_EQ(log("schema.log"), kStamp + "eins\r\n\r\n" + kStamp + "zwei\r\n" + kStamp + "drei\r\n");
}
