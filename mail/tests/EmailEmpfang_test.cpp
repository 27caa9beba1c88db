// Receiving from a real POP3 server (Dovecot): an empty box, attachments saved under plain
// names only, a message deleted on the server only after it was processed, and a server
// whose certificate is not trusted.

#include "../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "MailServers.h"
#include "MainForm.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "am_EmailEmpfang.h"
#include "dm_PAR.h"
#include "jqnIniFile.h"
#include "vz7_Memo.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const auto *const emailEmpfangApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

QByteArray Nachricht(const QByteArray &Betreff, const QList<QPair<QByteArray, QByteArray>> &Anhaenge)
{
    QByteArray m = "From: Eltern <eltern@familie.example>\r\nTo: kita@example.org\r\nSubject: " + Betreff
                   + "\r\nDate: Mon, 07 Dec 2026 10:00:00 +0100\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: multipart/mixed; boundary=\"GRENZE\"\r\n\r\n--GRENZE\r\n"
                     "Content-Type: text/plain; charset=utf-8\r\n\r\nHallo\r\n";
    for (const auto &[name, inhalt] : Anhaenge)
        m += "--GRENZE\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"" + name
             + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + inhalt.toBase64() + "\r\n";
    return m + "--GRENZE--\r\n";
}

class EmailEmpfang : public ProgramDatabaseTest {
protected:
    static void SetUpTestSuite()
    {
        certificates = new TestCertificates;
        pop3 = new TestPop3Server(*certificates);
    }
    static void TearDownTestSuite()
    {
        delete pop3;
        delete certificates;
    }
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        setMainForm(&Main);
        TdmPAR &par = dmPAR();
        par.SetString(QStringLiteral("POPHOST"), QStringLiteral("localhost"));
        par.SetInteger(QStringLiteral("POPPORT"), pop3->Pop3sPort());
        par.SetInteger(QStringLiteral("POPSSLTYPE"), 1);
        par.SetString(QStringLiteral("POPUSERID"), QString::fromLatin1(TestPop3Server::User));
        par.SetString(QStringLiteral("POPPASSWORT"), QString::fromLatin1(TestPop3Server::Password));
        par.SetString(QStringLiteral("EMAILEINGANG"), Eingang.path() + QStringLiteral("/Eingang/"));
        GlobalIniFile().WriteString(QStringLiteral("Email"), QStringLiteral("CA-Datei"), certificates->CaFile());
        // Whatever an earlier test left in the box goes first.
        Tam_EmailEmpfang leeren;
        leeren.Execute(QString(), nullptr, true, true);
    }
    void TearDown() override
    {
        GlobalIniFile().WriteString(QStringLiteral("Email"), QStringLiteral("CA-Datei"), QString());
        setMainForm(nullptr);
        ProgramDatabaseTest::TearDown();
    }
    QStringList Dateien() const
    {
        return QDir(Eingang.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
               + QDir(Eingang.path() + QStringLiteral("/Eingang")).entryList(QDir::Files, QDir::Name);
    }

    static inline TestCertificates *certificates = nullptr;
    static inline TestPop3Server *pop3 = nullptr;
    QTemporaryDir Eingang;
    QWidget Main;
    ScopedHeadless ui;
};

TEST_F(EmailEmpfang, AnEmptyBoxWritesNothing)
{
    Tam_EmailEmpfang fenster;
    EXPECT_EQ(fenster.Execute(QStringLiteral("QUENDEL_BV"), nullptr, false, false), 0);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Eingang")});
}

TEST_F(EmailEmpfang, AttachmentsAreSavedUnderPlainNamesAndTheMessagesStay)
{
    pop3->Deliver(Nachricht("Anmeldung", {{"Anmeldung.pdf", "PDF-Inhalt"},
                                           {"../../boese.txt", "eins"},
                                           {"/tmp/absolut.txt", "zwei"},
                                           {"..", "drei"},
                                           {"C:\\\\Windows\\\\win.ini", "vier"}}));
    QPlainTextEdit ziel;
    Tam_EmailEmpfang fenster;
    EXPECT_EQ(fenster.Execute(QString(), &ziel, false, false), 1);
    EXPECT_EQ(Dateien(), (QStringList{"Eingang", "Anmeldung.pdf", "absolut.txt", "boese.txt", "win.ini"}));
    QFile pdf(Eingang.path() + QStringLiteral("/Eingang/Anmeldung.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), QByteArray("PDF-Inhalt"));
    EXPECT_EQ(pdf.fileTime(QFileDevice::FileModificationTime), QDateTime(QDate(2026, 12, 7), QTime(9, 0), QTimeZone::utc()));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolut.txt")) && QFile(QStringLiteral("/tmp/absolut.txt")).size() == 4);
    EXPECT_TRUE(ziel.toPlainText().contains(QStringLiteral("Anmeldung")));
    EXPECT_EQ(pop3->Count(), 1);
}

// One bad message never stops the receipt: an attachment name longer than the file system
// takes is cut keeping its extension; a message that cannot be read, or whose attachment cannot
// be written, is stored unchanged in the incoming folder, reported, and deleted on the server
// only then; the messages after it are received.
TEST_F(EmailEmpfang, ABadMessageIsKeptAndReportedAndTheMessagesAfterItAreReceived)
{
    const QByteArray langerName = QByteArray(300, 'a') + ".pdf";
    pop3->Deliver(Nachricht("lang", {{langerName, "L"}}));
    pop3->Deliver(Nachricht("zwei", {{"b.txt", "B"}}));
    pop3->Deliver("kein Kopf, nur Text\r\n\r\nHallo\r\n");
    pop3->Deliver(Nachricht("vier", {{"c.txt", "C"}}));
    // b.txt cannot be written: a folder of that name is in the way.
    const QString eingang = Eingang.path() + QStringLiteral("/Eingang/");
    QDir().mkpath(eingang + QStringLiteral("b.txt"));
    Tam_EmailEmpfang fenster;
    EXPECT_EQ(fenster.Execute(QString(), nullptr, false, true), 4)
        << fenster.me_Status->Lines().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(eingang + QString(116, u'a') + QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(eingang + QStringLiteral("c.txt")));
    const QStringList gespeichert = QDir(eingang).entryList({QStringLiteral("Email_*.eml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(gespeichert.size(), 2) << Dateien().join(u' ').toStdString();
    QFile kopflos(eingang + gespeichert.last());
    ASSERT_TRUE(kopflos.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopflos.readAll(), QByteArray("kein Kopf, nur Text\r\n\r\nHallo\r\n"));
    const QString status = fenster.me_Status->Lines().join(u'\n');
    EXPECT_EQ(status.count(QStringLiteral("kann nicht verarbeitet werden")), 2) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Es sind Fehler aufgetreten.")));
    EXPECT_EQ(pop3->Count(), 0);

    // Without an incoming folder a message that could not be stored stays on the server.
    pop3->Deliver("kein Kopf, nur Text\r\n\r\nHallo\r\n");
    Tam_EmailEmpfang ohneOrdner;
    ohneOrdner.IncomingFolder.clear();
    ohneOrdner.Host = QStringLiteral("localhost");
    ohneOrdner.Port = pop3->Pop3sPort();
    ohneOrdner.SslType = 1;
    ohneOrdner.UserID = QString::fromLatin1(TestPop3Server::User);
    ohneOrdner.Password = QString::fromLatin1(TestPop3Server::Password);
    ohneOrdner.DeleteAfterRetrieve = true;
    EXPECT_EQ(ohneOrdner.Abholen(nullptr), 1);
    EXPECT_EQ(ohneOrdner.Unverarbeitet, 1);
    EXPECT_EQ(pop3->Count(), 1);
}

TEST_F(EmailEmpfang, AServerWithAnUntrustedCertificateIsRefused)
{
    GlobalIniFile().WriteString(QStringLiteral("Email"), QStringLiteral("CA-Datei"), certificates->OtherCaFile());
    for (int ssl : {1, 2}) {
        dmPAR().SetInteger(QStringLiteral("POPSSLTYPE"), ssl);
        dmPAR().SetInteger(QStringLiteral("POPPORT"), ssl == 1 ? pop3->Pop3sPort() : pop3->Pop3Port());
        Tam_EmailEmpfang fenster;
        EXPECT_EQ(fenster.Execute(QString(), nullptr, false, false), -1);
        const QString status = fenster.me_Status->Lines().join(u'\n');
        EXPECT_TRUE(status.contains(QStringLiteral("nicht vertrauenswürdig"))) << status.toStdString();
        EXPECT_TRUE(status.contains(QStringLiteral("Es sind Fehler aufgetreten.")));
        EXPECT_FALSE(status.contains(QString::fromLatin1(TestPop3Server::Password)));
    }
}

}  // namespace
