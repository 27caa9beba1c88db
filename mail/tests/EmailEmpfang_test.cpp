// Receiving from a real POP3 server (Dovecot): an empty box, attachments saved under plain
// names only, a message deleted on the server only after it was processed, and a server
// whose certificate is not trusted. A server of the test's own cuts the line.

#include "../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "MailServers.h"
#include "MainForm.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "am_EmailEmpfang.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "jqnIniFile.h"
#include "support/CuttingPop3Server.h"
#include "vz7_Memo.h"
#include "vz7_sys.h"

#include <QDir>
#include <QRegularExpression>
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

// An incoming folder stored empty stands for the default folder: the attachments are saved
// there, not dropped.
TEST_F(EmailEmpfang, AnEmptyIncomingFolderSavesIntoTheDefaultFolder)
{
    dmPAR().SetString(QStringLiteral("EMAILEINGANG"), QString());
    const QString standard = Datenbank().DokumentenOrdner() + QStringLiteral("EmailEingang/");
    pop3->Deliver(Nachricht("Anmeldung", {{"Anmeldung.pdf", "PDF-Inhalt"}}));
    Tam_EmailEmpfang fenster;
    EXPECT_EQ(fenster.Execute(QString(), nullptr, false, false), 1);
    EXPECT_TRUE(QFile::exists(standard + QStringLiteral("Anmeldung.pdf"))) << standard.toStdString();
    QDir(standard).removeRecursively();
}

// One bad message never stops the receipt: an attachment name longer than the file system
// takes is cut keeping its extension, one whose name a folder has taken gets a number; a
// message that cannot be read is stored unchanged in the incoming folder, reported, and deleted
// on the server only then; the messages after it are received.
TEST_F(EmailEmpfang, ABadMessageIsKeptAndReportedAndTheMessagesAfterItAreReceived)
{
    const QByteArray langerName = QByteArray(300, 'a') + ".pdf";
    pop3->Deliver(Nachricht("lang", {{langerName, "L"}}));
    pop3->Deliver(Nachricht("zwei", {{"b.txt", "B"}}));
    pop3->Deliver("kein Kopf, nur Text\r\n\r\nHallo\r\n");
    pop3->Deliver(Nachricht("vier", {{"c.txt", "C"}}));
    // A folder named b.txt is in the way.
    const QString eingang = Eingang.path() + QStringLiteral("/Eingang/");
    QDir().mkpath(eingang + QStringLiteral("b.txt"));
    Tam_EmailEmpfang fenster;
    EXPECT_EQ(fenster.Execute(QString(), nullptr, false, true), 4)
        << fenster.me_Status->Lines().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(eingang + QString(116, u'a') + QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(eingang + QStringLiteral("b (1).txt")));
    EXPECT_TRUE(QFile::exists(eingang + QStringLiteral("c.txt")));
    const QStringList gespeichert = QDir(eingang).entryList({QStringLiteral("Email_*.eml")}, QDir::Files, QDir::Name);
    ASSERT_EQ(gespeichert.size(), 1) << Dateien().join(u' ').toStdString();
    QFile kopflos(eingang + gespeichert.last());
    ASSERT_TRUE(kopflos.open(QIODevice::ReadOnly));
    EXPECT_EQ(kopflos.readAll(), QByteArray("kein Kopf, nur Text\r\n\r\nHallo\r\n"));
    const QString status = fenster.me_Status->Lines().join(u'\n');
    EXPECT_EQ(status.count(QStringLiteral("kann nicht verarbeitet werden")), 1) << status.toStdString();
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
        EXPECT_EQ(fenster.Execute(QString(), nullptr, false, false), -1)
            << "ssl=" << ssl << " read=" << fenster.SslType << " port=" << fenster.Port << " pop3s=" << pop3->Pop3sPort()
            << " pop3=" << pop3->Pop3Port() << " ca=" << fenster.CaFile.toStdString();
        const QString status = fenster.me_Status->Lines().join(u'\n');
        EXPECT_TRUE(status.contains(QStringLiteral("nicht vertrauenswürdig"))) << status.toStdString();
        EXPECT_TRUE(status.contains(QStringLiteral("Es sind Fehler aufgetreten.")));
        EXPECT_FALSE(status.contains(QString::fromLatin1(TestPop3Server::Password)));
    }
}

// Against a server of the test's own that breaks the line while messages are received: a
// message that did not come complete is not stored and stays on the server, no message is
// deleted on another connection than the one that retrieved it, and the status says so in
// German.
class EmailEmpfangLeitung : public ::testing::Test {
protected:
    void SetUp() override { setMainForm(&Main); }
    void TearDown() override { setMainForm(nullptr); }

    // Receives from Server with deleting; the status.
    QString Abholen(CuttingPop3Server &Server, int Erwartet)
    {
        Tam_EmailEmpfang fenster;
        fenster.Host = QStringLiteral("127.0.0.1");
        fenster.Port = Server.Port();
        fenster.UserID = QStringLiteral("kita");
        fenster.Password = QStringLiteral("geheim");
        fenster.IncomingFolder = Eingang.path();
        fenster.DeleteAfterRetrieve = true;
        EXPECT_EQ(fenster.Abholen(nullptr), Erwartet);
        EXPECT_EQ(fenster.Unverarbeitet, 0);
        return fenster.me_Status->Lines().join(u'\n');
    }
    QStringList Dateien() const { return QDir(Eingang.path()).entryList(QDir::Files, QDir::Name); }
    static QStringList Geloescht(const CuttingPop3Server &Server)
    {
        return Server.Commands().filter(QRegularExpression(QStringLiteral("^DELE")));
    }

    // The first with a line that starts with a dot, which travels doubled.
    const QList<QByteArray> Nachrichten{
        Nachricht("eins", {{"Erste.pdf", "PDF eins"}}).replace("Hallo\r\n", "Hallo\r\n.Punkt\r\n..\r\n"),
        Nachricht("zwei", {{"Zweite.pdf", QByteArray(30000, 'z')}})};
    QTemporaryDir Eingang;
    QWidget Main;
    ScopedHeadless ui;
};

TEST_F(EmailEmpfangLeitung, AMessageCutShortStaysOnTheServer)
{
    CuttingPop3Server vorlage(Nachrichten, {});
    const QByteArray antwort = vorlage.Answer(2);
    const struct {
        const char *fall;
        CuttingPop3Server::Fault fehler;
    } faelle[] = {
        {"in the middle of a line", {2, antwort.size() / 2}},
        {"after the line end before an empty line", {2, antwort.indexOf("\r\n\r\n") + 3}},
        {"before the terminating line", {2, antwort.size() - 3}},
        {"inside the terminating line", {2, antwort.size() - 1}},
        {"complete but shorter than listed", {2, -1, false, 10}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        QDir(Eingang.path()).removeRecursively();
        QDir().mkpath(Eingang.path());
        CuttingPop3Server server(Nachrichten, f.fehler);
        const QString status = Abholen(server, -1);
        EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Erste.pdf")});
        EXPECT_EQ(Geloescht(server), QStringList{QStringLiteral("DELE 1")});
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_TRUE(status.contains(QStringLiteral("Die Email 2 \"zwei\" wurde nicht empfangen und bleibt auf dem Server.")))
            << status.toStdString();
        EXPECT_TRUE(status.contains(QStringLiteral("nicht vollständig an"))) << status.toStdString();
        EXPECT_TRUE(status.contains(QStringLiteral("Es sind Fehler aufgetreten.")));
    }
}

// The line breaks after a message came whole and was stored: it is not deleted over a new
// connection (whose numbers may name another message), but stays for the next receipt.
TEST_F(EmailEmpfangLeitung, AMessageIsDeletedOnlyOnTheConnectionThatRetrievedIt)
{
    CuttingPop3Server server(Nachrichten, {1, -1, true});
    const QString status = Abholen(server, -1);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Erste.pdf")});
    EXPECT_TRUE(Geloescht(server).isEmpty()) << Geloescht(server).join(u' ').toStdString();
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(status.contains(QStringLiteral("Die Email 1 \"eins\" wurde empfangen, bleibt aber auf dem Server.")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("Es sind Fehler aufgetreten.")));

    CuttingPop3Server heil(Nachrichten, {});
    Abholen(heil, 2);
    EXPECT_EQ(Geloescht(heil), (QStringList{QStringLiteral("DELE 1"), QStringLiteral("DELE 2")}));
    EXPECT_EQ(heil.Connections(), 1);
}

// Attachments of one name, in one message or in the folder already, never overwrite each
// other.
TEST_F(EmailEmpfangLeitung, AttachmentsOfOneNameAreNumbered)
{
    QFile alt(Eingang.filePath(QStringLiteral("Rechnung.pdf")));
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.write("alt");
    alt.close();
    CuttingPop3Server server({Nachricht("Rechnungen", {{"Rechnung.pdf", "A"}, {"Rechnung.pdf", "B"}, {"Mahnung", "C"}}),
                              Nachricht("Mahnung", {{"Mahnung", "D"}})},
                             {});
    Abholen(server, 2);
    EXPECT_EQ(Dateien(), (QStringList{"Mahnung", "Mahnung (1)", "Rechnung (1).pdf", "Rechnung (2).pdf", "Rechnung.pdf"}));
    const struct {
        const char *name;
        QByteArray inhalt;
    } inhalte[] = {{"Rechnung.pdf", "alt"}, {"Rechnung (1).pdf", "A"}, {"Rechnung (2).pdf", "B"}, {"Mahnung", "C"}, {"Mahnung (1)", "D"}};
    for (const auto &i : inhalte) {
        QFile datei(Eingang.filePath(QString::fromUtf8(i.name)));
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly)) << i.name;
        EXPECT_EQ(datei.readAll(), i.inhalt) << i.name;
    }
}

// A file at a name another receipt could take (another user's, or that of a receipt running
// at the same time) is neither replaced nor read: each message is stored from a file of its
// own.
TEST_F(EmailEmpfangLeitung, AFileOfAnotherReceiptIsLeftAlone)
{
    QTemporaryDir temp;
    const ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const QStringList fremde{temp.filePath(QStringLiteral("vzkMail_01.txt")), GetProgTempDir() + QStringLiteral("vzkMail_01.txt")};
    for (const QString &name : fremde) {
        QFile fremd(name);
        ASSERT_TRUE(fremd.open(QIODevice::WriteOnly)) << name.toStdString();
        fremd.write(Nachricht("fremd", {{"Fremd.pdf", "fremd"}}));
    }
    CuttingPop3Server server({Nachricht("eigen", {{"Eigen.pdf", "eigen"}})}, {});
    Abholen(server, 1);
    EXPECT_EQ(Dateien(), QStringList{QStringLiteral("Eigen.pdf")});
    for (const QString &name : fremde) {
        QFile fremd(name);
        ASSERT_TRUE(fremd.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(fremd.readAll().contains("Subject: fremd")) << name.toStdString();
    }
}

}  // namespace
