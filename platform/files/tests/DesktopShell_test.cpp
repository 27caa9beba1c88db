/*
 * Tests DesktopShell with real files in temporary folders: the status it returns for documents,
 * addresses and programs, and the command line it builds for xdg-email. The mail tests point PATH
 * at their own folder, where a script takes the place of xdg-email and writes down its arguments
 * for comparison.
 */
#include "DesktopShell.h"

#include "Patience.h"
#include "QtPrinters.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The offscreen platform opens no documents: the desktop hand-over reports failure.
const auto *const desktopShellApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, and the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

}  // namespace

TEST(DesktopShell, ReportsMissingFileFolderAndRefusedHandOver)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("brief.txt"));
    writeFile(doc, "Hallo");

    using S = DesktopShell::Status;
    // A missing name in an existing folder and a missing folder are told apart by their status.
    EXPECT_EQ(DesktopShell::open(dir.filePath(QStringLiteral("fehlt.txt"))), S::FileNotFound);
    EXPECT_EQ(DesktopShell::open(dir.filePath(QStringLiteral("kein/ordner.txt"))), S::PathNotFound);
    // The document exists, so PathNotFound can only come from the working folder.
    EXPECT_EQ(DesktopShell::open(doc, {}, dir.filePath(QStringLiteral("fehlt"))), S::PathNotFound);
    // No program takes the document here: that must be a failure, never "started".
    EXPECT_EQ(DesktopShell::open(doc), S::NoApplication);
    EXPECT_EQ(DesktopShell::open(QStringLiteral("mailto:info@example.org")), S::NoApplication);
    // A relative name is found in the working folder, "\" is read as "/".
    EXPECT_EQ(DesktopShell::open(QStringLiteral("brief.txt"), {}, dir.path()), S::NoApplication);
    // NoApplication shows that the file was found under this spelling; otherwise a "not found"
    // status would come back. The copy is needed because replace() changes the string in place.
    EXPECT_EQ(DesktopShell::open(QString(doc).replace(u'/', u'\\')), S::NoApplication);
}

TEST(DesktopShell, StartsProgramFilesWithParametersInFolder)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString script = dir.filePath(QStringLiteral("lauf.sh"));
    // The script writes its first two parameters and its working folder into the file named by the
    // third.
    writeFile(script, "#!/bin/sh\necho \"$1|$2|$(pwd)\" > \"$3\"\n", true);

    // The quotes hold "a b" together as one parameter; c and the output path follow as the second
    // and third.
    EXPECT_EQ(DesktopShell::open(script, QStringLiteral("\"a b\" c ") + out, dir.path()), DesktopShell::Status::Started);
    // Started does not mean finished, so the test looks for the output every 20 ms until
    // PatienceMs is over.
    for (QDeadlineTimer patience(PatienceMs); !QFile::exists(out) && !patience.hasExpired();)
        QThread::msleep(20);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The shell's pwd can print the folder with links resolved, hence the canonical path;
    // trimmed() drops echo's line end.
    EXPECT_EQ(result.readAll().trimmed(), (QStringLiteral("a b|c|") + QDir(dir.path()).canonicalPath()).toUtf8());

    const QString locked = dir.filePath(QStringLiteral("gesperrt.sh"));
    // Written without the execute permission, which must give AccessDenied.
    writeFile(locked, "#!/bin/sh\n");
    EXPECT_EQ(DesktopShell::open(locked), DesktopShell::Status::AccessDenied);
}

class ComposeMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PATH belongs to the whole process, so the old value is kept for TearDown; otherwise
        // later tests would run with this one. With only the temporary folder on it, an installed
        // xdg-email is not found.
        savedPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8());
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // A stand-in for xdg-email that records its arguments, one a line, and exits with Code.
    void installFakeXdgEmail(int code)
    {
        // The script needs nothing from PATH: /bin/sh is named in full, and the rest is built into
        // the shell. arg() fills %1 and %2 and leaves printf's %s alone.
        writeFile(dir.filePath(QStringLiteral("xdg-email")),
                  QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"%1\"\nexit %2\n")
                      .arg(argsFile())
                      .arg(code)
                      .toUtf8(),
                  true);
    }
    QString argsFile() const { return dir.filePath(QStringLiteral("args.txt")); }
    QStringList recordedArgs() const
    {
        QFile file(argsFile());
        // No file means the script has not run; the last test relies on this empty list.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the one after the last line end, but would also hide an empty
        // argument.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QByteArray savedPath;
};

TEST_F(ComposeMailTest, PassesRecipientsSubjectBodyAndAttachments)
{
    installFakeXdgEmail(0);
    const QString attachment = dir.filePath(QStringLiteral("Rechnung.pdf"));
    writeFile(attachment, "%PDF");

    DesktopShell::MailDraft draft;
    draft.to = {QStringLiteral("a@example.org")};
    draft.cc = {QStringLiteral("b@example.org")};
    draft.subject = QStringLiteral("Grüße");
    draft.body = QStringLiteral("Text");
    draft.attachments = {attachment};
    QString error;
    EXPECT_TRUE(DesktopShell::composeMail(draft, &error)) << error.toStdString();
    // The order counts too: options first, the recipient last.
    EXPECT_EQ(recordedArgs(), (QStringList{"--utf8", "--cc", "b@example.org", "--subject", QStringLiteral("Grüße"),
                                           "--body", "Text", "--attach", attachment, "a@example.org"}));
}

TEST_F(ComposeMailTest, FailureOfXdgEmailOrMissingPiecesIsReported)
{
    DesktopShell::MailDraft draft;
    draft.to = {QStringLiteral("a@example.org")};
    QString error;
    // No script is installed yet, so the program cannot be found.
    EXPECT_FALSE(DesktopShell::composeMail(draft, &error));  // not on the path
    EXPECT_FALSE(error.isEmpty());

    installFakeXdgEmail(3);
    error.clear();
    EXPECT_FALSE(DesktopShell::composeMail(draft, &error));
    // The exit code must appear in the message.
    EXPECT_TRUE(error.contains(QStringLiteral("3"))) << error.toStdString();

    installFakeXdgEmail(0);
    // The run with exit code 3 recorded its arguments before it ended; left there, they would look
    // like a start in the last check.
    QFile::remove(argsFile());
    // The script would now succeed, so the failure can only come from the missing attachment.
    draft.attachments = {dir.filePath(QStringLiteral("fehlt.pdf"))};
    EXPECT_FALSE(DesktopShell::composeMail(draft, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("fehlt.pdf")));
    EXPECT_TRUE(recordedArgs().isEmpty());  // never started
}
