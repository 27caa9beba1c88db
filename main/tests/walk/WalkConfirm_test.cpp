// The walk that writes (support/Walker.h, confirming) on a throw-away sample database of
// Brandenburg: every question confirmed once, every dialog's "Speichern" or "OK" pressed once,
// so that backups, imports, mails, deletes, a sample set and the fee windows run to their
// end. Files to import come from the small files beside this test (fixtures/), what is saved
// goes to a temporary folder, mail goes to the tests' own SMTP server. No exception, no
// English text and no write transaction left open may show. CTest runs it in parts side by
// side (GoogleTest's shards), each on a database of its own.

#include "support/WalkRun.h"
#include "support/WalkSample.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "MailServers.h"
#include "ScopedEnvironment.h"
#include "dm_Datenbank.h"
#include "dm_EmailSenden.h"
#include "dm_PAR.h"
#include "jqn_SMTP.h"
#include "vz7_fib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int Parts = 6;

class WalkConfirm : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        // The walk's home leaves only its stand-ins on the path; openssl is the system's.
        ScopedEnvironment path("PATH", "/usr/bin:/bin");
        certificates = new TestCertificates;
        smtp = new TestSmtpServer(*certificates);
    }
    static void TearDownTestSuite()
    {
        delete smtp;
        delete certificates;
    }
    static inline TestCertificates *certificates = nullptr;
    static inline TestSmtpServer *smtp = nullptr;
};

// The program's mail settings for the test server (STARTTLS with login) and the facility's
// own address as the sender.
void MailToTheTestServer(FbConnection &Connection)
{
    FbTransaction own(Connection);
    FbQuery query(own);
    query.setSql(QStringLiteral("UPDATE QJ_ADR SET EMAIL='kita@kita.example' WHERE ART='0'"));
    query.execute();
    own.commit();
    TdmPAR &par = dmPAR();
    par.SetString(QStringLiteral("SMTPHOST"), QStringLiteral("localhost"));
    par.SetString(QStringLiteral("SMTPUSERID"), QString::fromLatin1(TestSmtpServer::User));
    par.SetString(QStringLiteral("SMTPPASSWORT"), QString::fromLatin1(TestSmtpServer::Password));
    par.SetString(QStringLiteral("SMTPTESTEMPFAENGER"), QStringLiteral("test@kita.example"));
    par.SetInteger(QStringLiteral("SMTPSSLTYPE"), 2);
    par.SetInteger(QStringLiteral("SMTPANMELDUNG"), 1);
    CommitIfActive(Datenbank().trMandant);
}

TEST_P(WalkConfirm, EveryQuestionAndDialogConfirmedOnceOnASampleDatabase)
{
    QTemporaryDir files;
    for (const QString &name : QDir(QStringLiteral(WALK_FIXTURES)).entryList(QDir::Files))
        QFile::copy(QStringLiteral(WALK_FIXTURES "/") + name, files.filePath(name));
    // The service sends to the port of the security mode; the test server listens on its own.
    const auto sender = TdmEmailSenden::Sender.Current();
    TdmEmailSenden::Sender = [](TjqnSMTPRecord &Record) {
        Record.Port = smtp->StartTlsPort();
        Record.CaFile = certificates->CaFile();
        return SendSMTP(Record);
    };
    bool angelegt = false;
    Walker::Options options;
    options.Confirm = true;
    options.Files = files.path();
    options.Part = GetParam();
    options.Parts = Parts;
    const WalkResult walk = WalkThrough(0, QStringLiteral("Bestaetigt-") + QString::number(GetParam()),
                                        [&](FbConnection &Connection) {
                                            angelegt = MakeSample(Connection, TLand::BB);
                                            MailToTheTestServer(Connection);
                                        },
                                        options);
    TdmEmailSenden::Sender = sender;
    EXPECT_TRUE(angelegt) << "the sample set was not made";
    // The part that saves the mail settings has sent their test mail.
    if (walk.Reached.contains(QStringLiteral("am_ParGlobalEmail"))) {
        EXPECT_FALSE(smtp->Messages().isEmpty()) << "no mail reached the test server";
    }
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Teil, WalkConfirm, ::testing::Range(0, Parts));

}  // namespace
