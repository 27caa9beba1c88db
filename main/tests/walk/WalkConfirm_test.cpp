// The walk that writes (support/Walker.h, confirming) on a throw-away sample database of
// Brandenburg: every question confirmed once, every dialog's "Speichern" or "OK" pressed once,
// so that backups, imports, mails, deletes, a sample set and the fee windows run to their
// end. Files to import come from the small files beside this test (fixtures/), what is saved
// goes to a temporary folder, mail goes to the tests' own SMTP server. No exception, no
// English text and no write transaction left open may show, and what a confirmed dialog or
// question must leave is read back once its step has ended. CTest runs it in parts side by
// side (GoogleTest's shards), each on a database of its own; each part records what it reached
// and confirmed, and WalkConfirmAll_test checks their union against Bestaetigen.txt. The last
// part confirms the print of a stored run on the Berlin sample, whose set stores the AllForOne
// runs of its facilities, on a printer of the tests' own CUPS server.

#include "support/WalkReadBack.h"
#include "support/WalkRecord.h"
#include "support/WalkRun.h"
#include "support/WalkSample.h"

#include "../../../printing/tests/support/CupsServer.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "MailServers.h"
#include "MissingComponent.h"
#include "ScopedEnvironment.h"
#include "dm_Datenbank.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "jqn_SMTP.h"
#include "vz7_fib.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The parts on the sample of Brandenburg; the one after them walks the Berlin sample.
constexpr int BrandenburgParts = ConfirmParts - 1;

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
    // The facility's address is read from the cache the opening of the database filled.
    dmFast().LoadAll();
}

// The sample's appointments become the walk's user's, and two of today join them: deleting all
// shown deletes only the user's own, one of them goes by the single delete first, and the
// read-back requires every one shown gone.
void AppointmentsOfTheUser(FbConnection &Connection)
{
    FbTransaction own(Connection);
    FbQuery query(own);
    query.setSql(QStringLiteral("UPDATE QJ_TERMIN SET BEARB_ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(Datenbank().BearbeiterID());
    query.execute();
    for (const char *name : {"Walk-Termin 1", "Walk-Termin 2"}) {
        query.setSql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, ART, PRIVAT) "
                                    "VALUES (GEN_ID(QJ_TERMIN, 1), :ID, :KURZ, CURRENT_DATE, 'E', 0)"));
        query.param(QStringLiteral("ID")).setInt(Datenbank().BearbeiterID());
        query.param(QStringLiteral("KURZ")).setText(QLatin1String(name));
        query.execute();
    }
    own.commit();
}

// A confirming walk that reads back with ReadBack (made when the database is filled) and
// knows the list of what it must confirm.
Walker::Options Confirming(const std::unique_ptr<WalkReadBack> &ReadBack)
{
    Walker::Options options;
    options.Confirm = true;
    options.Before = [&ReadBack](const QString &Key) { ReadBack->Before(Key); };
    options.ReadBack = [&ReadBack](const QString &Key) { return ReadBack->After(Key); };
    options.Listed = [list = ConfirmList(QStringLiteral(WALK_CONFIRM_LIST))](const QString &Key) { return Listed(list, Key); };
    return options;
}

// A statement of the bank's online banking for the statement import: one line, a month after
// the latest entry of any account and after today, so that neither the import's start date
// (the day after the account's latest entry) nor an entry or a cash closing the walk makes
// before it passes over it. In the folder "Ablage" as well, which a folder choice takes.
void StatementToImport(FbConnection &Connection, const QString &Folder)
{
    FbTransaction read(Connection);
    FbQuery query(read);
    query.setSql(QStringLiteral("SELECT MAX(DATUM) FROM QJ_KUBEA"));
    query.execute();
    const QDate latest = query.field(0).isNull() ? QDate() : query.field(0).asDateTime().toDate();
    query.close();
    read.commit();
    const QString date = std::max(latest, QDate::currentDate()).addMonths(1).toString(QStringLiteral("dd.MM.yyyy"));
    QDir(Folder).mkpath(QStringLiteral("Ablage"));
    for (const QString &name : {QStringLiteral("umsaetze_walk.csv"), QStringLiteral("Ablage/umsaetze_walk.csv")}) {
        QFile file(QDir(Folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Buchungstag;Valuta;Betrag;Zahlungsgegner;Konto-Nr.;BLZ;Verwendungszweck\r\n"
                                  "\"%1\";\"%1\";\"-12,50\";\"Walk-Baeckerei\";\"1234567\";\"10020030\";\"Walk-Broetchen\"\r\n")
                       .arg(date)
                       .toLatin1());
    }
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
    std::unique_ptr<WalkReadBack> readBack;
    Walker::Options options = Confirming(readBack);
    options.Files = files.path();
    options.Part = GetParam();
    options.Parts = BrandenburgParts;
    const WalkResult walk = WalkThrough(0, QStringLiteral("Bestaetigt-") + QString::number(GetParam()),
                                        [&](FbConnection &Connection) {
                                            angelegt = MakeSample(Connection, TLand::BB);
                                            AppointmentsOfTheUser(Connection);
                                            MailToTheTestServer(Connection);
                                            StatementToImport(Connection, files.path());
                                            readBack = std::make_unique<WalkReadBack>(
                                                Connection, [] { return smtp->Messages(); }, [] { return QString(); });
                                        },
                                        options);
    TdmEmailSenden::Sender = sender;
    EXPECT_TRUE(angelegt) << "the sample set was not made";
    RecordPart(GetParam(), walk);
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Teil, WalkConfirm, ::testing::Range(0, BrandenburgParts));

TEST(WalkConfirmRun, TheStoredRunPrintsOnTheBerlinSample)
{
    std::optional<CupsServer> cups;
    {
        // The server's tools (lpstat, lpadmin, pdftotext) are the system's.
        ScopedEnvironment path("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");
        cups.emplace();
        if (cups->Ready())
            cups->AddPrinter(QStringLiteral("Standard"), true);
    }
    if (!cups->Ready()) {
        if (cups->NeedsRoot)
            GTEST_SKIP() << cups->Why.toStdString();
        SKIP_WITHOUT_COMPONENT() << cups->Why.toStdString();
    }
    const auto printed = [&cups] {
        ScopedEnvironment path("PATH", "/usr/bin:/bin");
        const QString text = cups->PrintedText(QStringLiteral("Standard"));
        cups->Clear(QStringLiteral("Standard"));
        return text;
    };
    bool angelegt = false;
    std::unique_ptr<WalkReadBack> readBack;
    Walker::Options options = Confirming(readBack);
    options.Entries = {QStringLiteral("ax_DTADruck")};
    options.Targets = {QStringLiteral("am_DTADruck")};
    const WalkResult walk = WalkThrough(0, QStringLiteral("Bestaetigt-Lauf"),
                                        [&](FbConnection &Connection) {
                                            angelegt = MakeSample(Connection, TLand::BE);
                                            readBack = std::make_unique<WalkReadBack>(
                                                Connection, [] { return QStringList(); }, printed);
                                        },
                                        options);
    EXPECT_TRUE(angelegt) << "the sample set was not made";
    RecordPart(BrandenburgParts, walk);
    EXPECT_TRUE(walk.Findings.isEmpty()) << walk.Findings.join(u'\n').toStdString();
}

}  // namespace
