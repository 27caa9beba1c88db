/*
 * Tests the program's start from outside and from inside, and the filter that turns the mouse
 * wheel into arrow keys. The first fixture runs the real executable in its own folder and then
 * reads the database and the connection file it left behind, so a run has to come before the
 * reads. The second calls RunOrgadesk within the test process on a prepared database copy. The
 * filter test needs neither database nor program, only a focused widget that records its keys.
 */
#include "OrgadeskStart.h"
#include "support/MainWindowTest.h"

#include "FbQuery.h"
#include "ProgramFolder.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"

#include "vz7_str_params.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The real program copied into an empty folder, with the client library beside it (as the
// build puts it), started in a home of its own on a developer machine so that "/OHNEERSTESCHRITTE"
// skips the federal-state question of a new database.
class Program : public ::testing::Test {
protected:
    Program() : folder(QStringLiteral(ORGADESK_PROGRAM))
    {
        folder.linkBeside(QStringLiteral(FBCLIENT_LIBRARY), QStringLiteral("libfbclient.so.2"));
        folder.makeDeveloperMachine();
    }

    int Run(const QStringList &Arguments)
    {
        const int code = folder.run(Arguments);
        // A run that did not end is reported here, and the code is still returned, because a fatal
        // assertion cannot be used in a function with a return value.
        EXPECT_NE(code, -1) << "orgadesk did not end";
        return code;
    }

    QVariant Value(const QString &SQL) { return folder.value(QStringLiteral("orgadesk.fdb"), SQL); }

    QByteArray ConnectionFile()
    {
        QFile file(folder.path(QStringLiteral("orgadesk.IBConf")));
        // A missing file reads as empty, so the check for the SERVER line fails instead of passing
        // unnoticed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ProgramFolder folder;
};

TEST_F(Program, HaltOnAnEmptyFolderCreatesTheDatabaseAndASecondStartChangesNothing)
{
    const QStringList halt{QStringLiteral("/HALT"), QStringLiteral("/OHNEERSTESCHRITTE")};
    ASSERT_EQ(Run(halt), 0);
    const QByteArray connectionFile = ConnectionFile();
    EXPECT_TRUE(connectionFile.contains("#SERVER=localhost")) << connectionFile.constData();
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'")).toString(),
              QString::number(TDatenbank::ProgrammBuild));
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")).toInt(), 0);
    const int logRows = Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH")).toInt();
    // The counts of the first run are the baseline: a second start that logged or filled in
    // anything again would raise them.
    const int codeRows = Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")).toInt();

    ASSERT_EQ(Run(halt), 0);
    EXPECT_EQ(ConnectionFile(), connectionFile);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH")).toInt(), logRows);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")).toInt(), codeRows);
}

using ProgramStart = MainWindowTest;

TEST_F(ProgramStart, ADatabaseOfANewerBuildEndsWithExitCode1)
{
    // The fixture's connection is closed first, and the inner block ends the helper connection
    // before RunOrgadesk is called.
    db.connection->detach();
    {
        FbConnection connection(TestDatabase::embeddedParams(db.path));
        connection.attach();
        // SetUp stored the program's own build, so one more is the smallest newer build.
        connection.executeImmediate(QStringLiteral("UPDATE QJ_PAR SET WERT='%1' WHERE NAME='PROJEKTBUILD'")
                                        .arg(TDatenbank::ProgrammBuild + 1));
    }
    SetProgramArguments({ProgramFolder() + QStringLiteral("Orgadesk")});
    Datenbank().ProgrammDatei = ProgramFolder() + QStringLiteral("Orgadesk");
    EXPECT_EQ(RunOrgadesk(), 1);
    EXPECT_FALSE(ui->messages.isEmpty());
}

// The keys the widget received, as Qt key codes.
class KeyRecorder : public QLineEdit {
public:
    QList<int> keys;

protected:
    // The base class is not called, so a key is only recorded and does not edit the line.
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

TEST(WheelToArrow, WheelTurnsBecomeArrowKeysOfTheFocusedControl)
{
    TWheelToArrowFilter filter;
    qApp->installEventFilter(&filter);
    KeyRecorder focused;
    QWidget under;
    focused.show();
    focused.activateWindow();
    focused.setFocus();
    // A vertical delta of 0 counts as down only while the horizontal one is 0 too: (0, 0) gives
    // Key_Down, (120, 0) gives no key.
    const struct {
        QPoint delta;
        QList<int> keys;
    } cases[] = {
        {QPoint(0, 120), {Qt::Key_Up}},
        {QPoint(0, -120), {Qt::Key_Down}},
        {QPoint(0, 0), {Qt::Key_Down}},
        {QPoint(120, 0), {}},
    };
    for (const auto &c : cases) {
        focused.keys.clear();
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), c.delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // With the focus where it belongs, the wheel event goes to the other widget, so the
        // recorded key shows that the filter redirects it to the focused one.
        QCoreApplication::sendEvent(QApplication::focusWidget() == &focused ? static_cast<QWidget *>(&under) : &focused,
                                    &wheel);
        EXPECT_EQ(focused.keys, c.keys) << c.delta.x() << "," << c.delta.y();
    }
    qApp->removeEventFilter(&filter);
}

}  // namespace
