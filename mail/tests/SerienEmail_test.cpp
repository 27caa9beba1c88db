// The serial e-mail run of the print-template form: one mail per recipient with the template
// printed into a PDF attachment, sent to the real local SMTP server and logged.

#include "support/MailTest.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "MailMime.h"
#include "SerienMail.h"
#include "dDruckVorlage.h"
#include "dm_DruckV.h"
#include "vz7_KeyComboBox.h"
#include "jqn_MemData.h"

#include <QDirIterator>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Vertragsbrief feeds a run of the form through overrides: StartSerienEmail gives the values
// common to all mails, FillSerienMailRecord those of the current row of msm, and GetPlainVariable
// the text for the template's variables. The fixture stores the template in the database, opens
// the form on it and fills msm with recipients. The tests then call SendSerienEmail and compare
// its count with the messages at the server, the PDFs below the temporary folder and the rows in
// QJ_MAIL and QJ_MAILX. The installed SerienEmailVersand is shared by the whole program, so it is
// exchanged for the test and put back afterwards.
const auto *const serienEmailApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A contract letter to the rows of msm: NAME is the row's short name.
class Vertragsbrief : public Td_DruckVorlage {
public:
    // Has to be set before a run starts, as StartSerienEmail hands it on as the base folder of the
    // PDFs.
    QString Basis;
    // The recipients filled in so far, in order. Its size is also the position that AbbruchBei is
    // compared with, so clearing it starts the count again.
    QStringList Gefuellt;
    int AbbruchBei = 0;  // the run dies on filling this recipient (1-based; 0: never)

    int StartSerienEmail(TSerienMailRecord &Record) override
    {
        // A fixed date, which the tests find again in the year folder 2026 and in the file names
        // as 2026_12_10.
        Record.Datum = TDateTime::fromDate(QDate(2026, 12, 10)).value();
        Record.Art = 3;
        Record.AbsenderEmail = QStringLiteral("kita@example.org");
        Record.AbsenderName = QStringLiteral("Kita Sonnenschein");
        Record.AbsenderID = 200;
        Record.MailBetreff = QStringLiteral("Verträge Dezember");
        Record.MailInhalt = QStringLiteral("Die Verträge des Monats");
        Record.Basisordner = Basis;
        Record.Ordner = QStringLiteral("Vertraege");
        Record.Vorsilbe = QStringLiteral("Brief");
        // Keeps the PDFs after sending, so that the tests can count them on disk.
        Record.PDFBehalten = true;
        return 1;
    }
    void FillSerienMailRecord(TSerienMailRecord &Record) override
    {
        // Checked before anything is filled: with AbbruchBei = 3 and two names in the list, 2 + 1
        // matches and the third recipient gets no mail. The sum is at least 1, so 0 never matches.
        if (Gefuellt.size() + 1 == AbbruchBei)
            throw std::runtime_error("Programm beendet");
        // Takes the row msm stands on, so the run has to move through msm and call this once per
        // row.
        Record.AdrID = msm->field(QStringLiteral("ADR_ID")).asInt();
        Record.EmpfaengerName = msm->field(QStringLiteral("ADR_KURZ")).asText();
        Record.Email = msm->field(QStringLiteral("EMAIL")).asText();
        Record.Betreff = QStringLiteral("Ihr Vertrag");
        Record.Inhalt = QStringLiteral("Anbei Ihr Vertrag.");
        Record.Dokument = QStringLiteral("Vertrag");
        Gefuellt << Record.EmpfaengerName;
    }
    void GetPlainVariable(ReportWriter *, const QString &Variable, QString &Text) override
    {
        // A variable other than NAME comes back as its own name and would be visible in the
        // printed text.
        Text = Variable == u"NAME" ? msm->field(QStringLiteral("ADR_KURZ")).asText() : Variable;
    }
};

class SerienEmail : public MailTest {
protected:
    void SetUpWith(int Anzahl)
    {
        // The base version comes first, because the inserts below need the database it prepares.
        MailTest::SetUpWith(Anzahl);
        // Two rows make up the template: this one names Vertrag.txt as its content, and the next
        // holds that text with the variable &NAME&, which GetPlainVariable replaces by the
        // recipient's short name.
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                                        "(9101,'V','VERTRAG','VERTRAG.VOR','Vertrag','J','Vertrag.txt')"));
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                                        "(9102,'T','VERTRAG','VERTRAG.TXT','Vertrag','J','Vertrag für &NAME&')"));
        // The sender found here is kept before InstallSerienEmail puts in the program's own; the
        // other way round it would be lost.
        previous = SerienEmailVersand::exchange(nullptr);
        InstallSerienEmail();
        OpenForm(Anzahl);
    }
    // The form with the template chosen and Anzahl recipients, as after a start of the program.
    void OpenForm(int Anzahl)
    {
        // A new form starts with an empty Gefuellt and AbbruchBei 0, which makes a second call
        // behave like a restart after a broken run.
        form = std::make_unique<Vertragsbrief>();
        form->Basis = out.path();
        form->Pfad = QStringLiteral("Vertrag");
        // The template is chosen as in the form's pick list.
        dmDruckV().FillVorlagenCombo(*form->cb_Auswahl, form->Pfad);
        form->cb_Auswahl->SetKey(QStringLiteral("VERTRAG.VOR"));
        // Comes before the recipients, which are then appended to the prepared list.
        form->PrepareSerienEmailList();
        FillRecipients(Anzahl);
    }
    void TearDown() override
    {
        // The form goes first, while the sender and the database it works with are still in place;
        // the base class clears up last.
        form.reset();
        SerienEmailVersand::exchange(std::move(previous));
        MailTest::TearDown();
    }
    void FillRecipients(int Anzahl)
    {
        for (int i = 1; i <= Anzahl; ++i) {
            form->msm->append();
            form->msm->field(QStringLiteral("ADR_ID")).setInt(1000 + i);
            form->msm->field(QStringLiteral("ADR_KURZ")).setText(QStringLiteral("Empf %1").arg(i, 2, 10, QLatin1Char('0')));
            form->msm->field(QStringLiteral("EMAIL")).setText(QStringLiteral("empf%1@familie.example").arg(i, 2, 10, QLatin1Char('0')));
            form->msm->post();
        }
    }
    int LoggedMails() const
    {
        // Counts by the subject of the single mail, which FillSerienMailRecord sets, and not by
        // that of the run.
        return Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE BETRIFFT='Ihr Vertrag'")).toInt();
    }
    QStringList PdfFiles() const
    {
        QStringList files;
        for (QDirIterator it(out.path(), {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        // A directory iterator promises no order; sorted lists can be indexed and compared.
        files.sort();
        return files;
    }

    QTemporaryDir out;
    std::unique_ptr<Vertragsbrief> form;
    // Owns the earlier sender during the test until TearDown hands it back.
    std::unique_ptr<SerienEmailVersand> previous;
};

TEST_F(SerienEmail, ThreeRecipientsGetOneMailEachWithTheirPdfAndTheRunIsLogged)
{
    SetUpWith(3);
    const int vorher = int(smtp->Messages().size());
    EXPECT_EQ(form->SendSerienEmail(), 3);
    // Only the messages of this run, in the order the server received them.
    const QStringList mails = smtp->Messages().mid(vorher);
    ASSERT_EQ(mails.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MailReceived mail = MailMime::Parse(TestSmtpServer::Read(mails[i]));
        EXPECT_EQ(TestSmtpServer::Recipients(mails[i]), QStringList{QStringLiteral("empf0%1@familie.example").arg(i + 1)});
        EXPECT_EQ(mail.subject, "Ihr Vertrag");
        ASSERT_EQ(mail.attachments.size(), 1);
        EXPECT_TRUE(mail.attachments[0].data.startsWith("%PDF"));
        // The name is built from Vorsilbe, the date and the recipient, with the blank turned into
        // an underscore: "Empf 01" gives Brief_2026_12_10_Empf_01.
        EXPECT_TRUE(mail.attachments[0].fileName.startsWith(QStringLiteral("Brief_2026_12_10_Empf_0%1").arg(i + 1)))
            << mail.attachments[0].fileName.toStdString();
    }
    // The PDFs stay under the base folder by year, facility and folder.
    const QStringList pdfs = PdfFiles();
    ASSERT_EQ(pdfs.size(), 3);
    EXPECT_TRUE(pdfs[0].contains(QStringLiteral("/2026/"))) << pdfs[0].toStdString();
    EXPECT_TRUE(pdfs[0].contains(QStringLiteral("/Vertraege/"))) << pdfs[0].toStdString();
    // The run has one row in QJ_MAIL under its common subject; the single mails hang on it in
    // QJ_MAILX through MAIL_ID, each with its own subject and PDF path.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAIL WHERE BETRIFFT='Verträge Dezember' AND ART=3 "
                                       "AND ABSENDER_ID=200 AND GESENDET_AM IS NOT NULL")).toInt(), 1);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX X JOIN QJ_MAIL M ON M.ID=X.MAIL_ID "
                                       "WHERE M.BETRIFFT='Verträge Dezember' AND X.BETRIFFT='Ihr Vertrag' "
                                       "AND X.ANHANG1 LIKE '%.pdf'")).toInt(), 3);
    EXPECT_EQ(Meldungen(), QStringList{QStringLiteral("Es wurden 3 E-Mails versandt.")});

    // A second run refuses the same mails as sent already and makes no new PDF.
    form->Gefuellt.clear();
    // The same form and recipients again: 0 mails are reported and the server's count stays where
    // it was.
    EXPECT_EQ(form->SendSerienEmail(), 0);
    EXPECT_EQ(int(smtp->Messages().size()), vorher + 3);
    EXPECT_EQ(PdfFiles().size(), 3);
    ASSERT_EQ(shownProtocols.size(), 1);
    // The date in the refusal is the working date on which the mail went out, not the date in
    // Record.Datum.
    EXPECT_EQ(shownProtocols[0].count(QStringLiteral("Diese E-Mail wurde bereits am ")
                                            + Clocks::workingDate().toDate().toString(QStringLiteral("dd.MM.yyyy"))), 3) << shownProtocols[0].toStdString();

    if (!qEnvironmentVariableIsEmpty("ORGA_SHOTS")) {
        const QString folder = qEnvironmentVariable("ORGA_SHOTS");
        form->pc->setTabVisible(2, true);
        form->pc->setCurrentWidget(form->pc_SerienEmail);  // the list starts empty
        FillRecipients(3);
        form->resize(480, 320);
        form->grab().save(folder + QStringLiteral("/SerienEmail.png"));
        QFont gross = form->font();
        gross.setPointSize(16);
        form->setFont(gross);
        form->resize(640, 420);
        form->grab().save(folder + QStringLiteral("/SerienEmail-gross.png"));
    }
}

TEST_F(SerienEmail, AFailedSendOrAFastReportTemplateSendsNothingAndWritesNoSentRow)
{
    SetUpWith(3);
    // A wrong password makes the server refuse the login, so none of the three mails can go out.
    dmPAR().SetString(QStringLiteral("SMTPPASSWORT"), QStringLiteral("Xq7-Falsch"));
    if (tr().isActive())
        tr().commit();
    EXPECT_EQ(form->SendSerienEmail(), 0);
    // The run's own row must be absent too: a run that sent nothing leaves no trace that could
    // pass for a sent mailing.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAIL WHERE BETRIFFT='Verträge Dezember'")).toInt(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE BETRIFFT='Ihr Vertrag'")).toInt(), 0);
    ASSERT_FALSE(shownProtocols.isEmpty());
    const QString protokoll = shownProtocols.last();
    // Three entries show that the run goes on to the next recipient after a failure and reports
    // each one.
    EXPECT_EQ(protokoll.count(QStringLiteral(" wurde nicht versandt. ")), 3) << protokoll.toStdString();
    EXPECT_TRUE(protokoll.contains(QStringLiteral("Es wurden 0 E-Mails versandt.")));
    for (const QString &shown : shownProtocols)
        EXPECT_FALSE(shown.contains(QStringLiteral("Xq7-Falsch"))) << shown.toStdString();

    // A FastReport template gives no PDF: the run stops with the message, nothing is sent.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                                    "(9103,'F','VERTRAG','LISTE.LUMOFASTREPORT','Liste','J','<TfrxReport/>')"));
    // The list is filled again because the new template was inserted after the form had read it.
    dmDruckV().FillVorlagenCombo(*form->cb_Auswahl, form->Pfad);
    form->cb_Auswahl->SetKey(QStringLiteral("LISTE.LUMOFASTREPORT"));
    // Emptied so that the one message expected below can only come from the FastReport run.
    ui->messages.clear();
    const int vorher = int(smtp->Messages().size());
    // Compared with the list after the run and not with an empty one, as the failed run above may
    // have left files.
    const QStringList pdfs = PdfFiles();
    runGuarded([this] { form->SendSerienEmail(); });
    EXPECT_EQ(int(smtp->Messages().size()), vorher);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("FastReport-Vorlage"))) << ui->messages[0].text.toStdString();
    EXPECT_EQ(PdfFiles(), pdfs) << "no PDF written";
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAIL WHERE BETRIFFT='Verträge Dezember'")).toInt(), 0);
}

// Each mail is logged and committed as soon as the server took it: a run that dies after two of
// five mails keeps their log, and the run started again sends the other three only.
TEST_F(SerienEmail, ARunStoppedOnTheWayKeepsItsSentMailsAndTheNextRunSendsOnlyTheRest)
{
    SetUpWith(5);
    QList<int> geloggtBeimSenden;
    // The sender in use is kept and called from the wrapper below, so the mails still reach the
    // server while the wrapper watches.
    const auto sender = TdmEmailSenden::Sender.Current();
    TdmEmailSenden::Sender = [&, sender](TjqnSMTPRecord &Record) {
        // Taken before the mail is passed on: if the log is written after each mail, the nth call
        // sees n - 1 rows.
        geloggtBeimSenden << LoggedMails();
        return sender(Record);
    };
    const int vorher = int(smtp->Messages().size());
    form->AbbruchBei = 3;
    EXPECT_THROW(form->SendSerienEmail(), std::runtime_error);
    EXPECT_EQ(int(smtp->Messages().size()), vorher + 2);
    // Two calls, seeing 0 and 1 logged mails; the third recipient failed while being filled and
    // never reached the sender.
    EXPECT_EQ(geloggtBeimSenden, QList<int>({0, 1}));
    EXPECT_EQ(LoggedMails(), 2);

    // Stands for a new start of the program: the list again holds all five recipients, and only
    // the database knows that two are done.
    OpenForm(5);
    EXPECT_EQ(form->SendSerienEmail(), 3);
    const QStringList mails = smtp->Messages().mid(vorher);
    QStringList empfaenger;
    for (const QString &mail : mails)
        empfaenger += TestSmtpServer::Recipients(mail);
    // Each address appears once over both runs, which rules out a second mail to recipients 01 and
    // 02.
    EXPECT_EQ(empfaenger, QStringList({"empf01@familie.example", "empf02@familie.example", "empf03@familie.example",
                                       "empf04@familie.example", "empf05@familie.example"}));
    // The second run continues with 2, 3 and 4, because the two recipients it skips are not passed
    // to the sender.
    EXPECT_EQ(geloggtBeimSenden, QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(LoggedMails(), 5);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MAIL WHERE BETRIFFT='Verträge Dezember'")).toInt(), 2)
        << "one log row per run that sent";
    ASSERT_EQ(shownProtocols.size(), 1);
    // The two refusals belong to recipients 01 and 02, whose mails were logged before the first
    // run broke off.
    EXPECT_EQ(shownProtocols[0].count(QStringLiteral("Diese E-Mail wurde bereits am ")), 2) << shownProtocols[0].toStdString();
}

}  // namespace
