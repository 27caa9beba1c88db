#include "OrgadeskStart.h"
#include "support/MainWindowTest.h"

#include "FbQuery.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"

#include "vz7_str_params.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The real program copied into an empty folder, with the client library beside it (as the
// build puts it), started in a home of its own on a developer machine so that "/OHNEERSTESCHRITTE"
// skips the federal-state question of a new database.
class Program : public ::testing::Test {
protected:
    Program()
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        QDir(root.path()).mkpath(QStringLiteral("home/config/Quarzlicht"));
        program = root.filePath(QStringLiteral("prog/orgadesk"));
        QFile::copy(QStringLiteral(ORGADESK_PROGRAM), program);
        QFile::link(QStringLiteral(FBCLIENT_LIBRARY), root.filePath(QStringLiteral("prog/libfbclient.so.2")));
        QFile(root.filePath(QStringLiteral("home/config/Quarzlicht/Entwicklerrechner.jqn"))).open(QIODevice::WriteOnly);
    }

    int Run(const QStringList &Arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/local")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, Arguments);
        if (!process.waitForFinished(300000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "orgadesk did not end";
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QVariant Value(const QString &SQL)
    {
        FbConnection connection(TestDatabase::embeddedParams(root.filePath(QStringLiteral("prog/orgadesk.fdb"))));
        connection.attach();
        FbTransaction transaction(connection);
        FbQuery query(transaction);
        query.setSql(SQL);
        query.execute();
        return query.eof() ? QVariant() : query.field(0).asVariant();
    }

    QByteArray ConnectionFile()
    {
        QFile file(root.filePath(QStringLiteral("prog/orgadesk.IBConf")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir root;
    QString program;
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
    const int codeRows = Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")).toInt();

    ASSERT_EQ(Run(halt), 0);
    EXPECT_EQ(ConnectionFile(), connectionFile);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH")).toInt(), logRows);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")).toInt(), codeRows);
}

using ProgramStart = MainWindowTest;

TEST_F(ProgramStart, ADatabaseOfANewerBuildEndsWithExitCode1)
{
    db.connection->detach();
    {
        FbConnection connection(TestDatabase::embeddedParams(db.path));
        connection.attach();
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
        QCoreApplication::sendEvent(QApplication::focusWidget() == &focused ? static_cast<QWidget *>(&under) : &focused,
                                    &wheel);
        EXPECT_EQ(focused.keys, c.keys) << c.delta.x() << "," << c.delta.y();
    }
    qApp->removeEventFilter(&filter);
}

}  // namespace
