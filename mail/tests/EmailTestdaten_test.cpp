// "Demodaten" of the e-mail settings: the developer's mail test file goes into the parameters
// and the own sender address as one write; a missing file asks for another.

#include "support/MailTest.h"

#include "EmailTestdaten.h"
#include "FbConnection.h"
#include "am_ParGlobalEmail.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Imports mail settings from an ini file and checks that they arrive in the parameter table, in
// the own address and in the settings dialog. The tests write the ini text either to the path the
// import expects or to another folder, then call LoadEmailTestSettings directly or through the
// dialog's button. Results are read back from committed data, so a value held only in memory would
// not pass. Modal dialogs are answered by a zero timer that has to be queued before the call that
// opens them.
const auto *const emailTestdatenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A single facility's section, with the central office's beside it; EMAIL_AN_BV is missing.
const char *const TestdatenIni = "[zentrale]\r\nEMAIL=zentrale@example.org\r\nPOPHOST=pop.zentrale.example\r\n"
                                 "[kita_01]\r\nEMAIL=kita01@example.org\r\nPOPHOST=pop.example.org\r\nPOPPORT=995\r\n"
                                 "POPUSERID=kita01\r\nPOPPASSWORT=geheim\r\nSMTPHOST=smtp.example.org\r\n"
                                 "SMTPPORT=587\r\nSMTPUSERID=kita01-smtp\r\nSMTPPASSWORT=geheim2\r\n"
                                 "SMTPTESTEMPFAENGER=test@example.org\r\nSMTPANMELDUNG=1\r\nSMTPALSMAPI=Nein\r\n"
                                 "EMAIL_BV=bv@example.org\r\nEMAIL_FB=fb@example.org\r\nEMAIL_AN_FB=Ja\r\n";

// Gives each test a known start and removes the ini file afterwards. The file lies at a fixed
// path, so one left behind would keep the next test from meeting the missing-file case.
class EmailTestdaten : public MailTest {
protected:
    void SetUp() override
    {
        SetUpWith(0);
        // The ini text lacks this key, so the preset "Ja" shows what an import does to it: it
        // becomes empty after a read and stays "Ja" after a cancel.
        dmPAR().SetString(QStringLiteral("EMAIL_AN_BV"), QStringLiteral("Ja"));
        ui->messages.clear();
    }
    void TearDown() override
    {
        QFile::remove(EmailTestdatenDatei());
        MailTest::TearDown();
    }
    // Returns void because ASSERT_TRUE needs that. A failure here ends only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    static void Schreibe(const QString &Datei)
    {
        QDir().mkpath(QFileInfo(Datei).path());
        QFile file(Datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TestdatenIni);
    }
    // Reads the committed row rather than asking dmPAR. The name goes into the SQL text unescaped,
    // so pass plain parameter names only.
    static QString Par(const char *Name)
    {
        return Committed(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='%1'").arg(QLatin1String(Name))).toString();
    }
    static QString EigeneEmail() { return Committed(QStringLiteral("SELECT EMAIL FROM QJ_ADR WHERE ART='0'")).toString(); }
    // Answers the open dialog with File, or cancels it for an empty name; its title is kept.
    void WaehleDatei(const QString &File)
    {
        // Runs once the dialog's own event loop is turning. It fires a single time, so each
        // expected dialog needs its own call beforehand.
        QTimer::singleShot(0, [this, File] {
            auto *wahl = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!wahl)
                return;
            dialogTitel = wahl->windowTitle();
            if (File.isEmpty()) {
                wahl->reject();
                return;
            }
            wahl->selectFile(File);
            // accept is protected in QFileDialog, but it is a slot and can be called by name
            // through the meta-object.
            QMetaObject::invokeMethod(wahl, "accept");
        });
    }
    QString dialogTitel;
};

TEST_F(EmailTestdaten, TheFacilitySectionLandsInTheParametersAndTheOwnAddress)
{
    ASSERT_NO_FATAL_FAILURE(Schreibe(EmailTestdatenDatei()));
    EXPECT_EQ(QFileInfo(EmailTestdatenDatei()).fileName(), QStringLiteral("__lumo_emailtest.ini"));
    ASSERT_TRUE(LoadEmailTestSettings());

    // The address of [kita_01], although [zentrale] comes first in the file and has an EMAIL too.
    EXPECT_EQ(EigeneEmail(), QStringLiteral("kita01@example.org"));
    // Each key of the facility's section except EMAIL, which goes to the address instead. The last
    // entry is the key missing from the file: its "Ja" must be overwritten with an empty value.
    const struct {
        const char *name, *wert;
    } erwartet[] = {
        {"POPHOST", "pop.example.org"}, {"POPPORT", "995"}, {"POPUSERID", "kita01"}, {"POPPASSWORT", "geheim"},
        {"SMTPHOST", "smtp.example.org"}, {"SMTPPORT", "587"}, {"SMTPUSERID", "kita01-smtp"},
        {"SMTPPASSWORT", "geheim2"}, {"SMTPTESTEMPFAENGER", "test@example.org"}, {"SMTPANMELDUNG", "1"},
        {"SMTPALSMAPI", "Nein"}, {"EMAIL_BV", "bv@example.org"}, {"EMAIL_FB", "fb@example.org"},
        {"EMAIL_AN_FB", "Ja"}, {"EMAIL_AN_BV", ""},
    };
    for (const auto &e : erwartet)
        EXPECT_EQ(Par(e.name), QString::fromUtf8(e.wert)) << e.name;
    // The running program must see the new value too, not only the table.
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("POPHOST")), QStringLiteral("pop.example.org"));
    // Still one row for the name, so the import leaves no duplicate.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='POPHOST'")).toInt(), 1);
    EXPECT_EQ(Meldungen().last(), QStringLiteral("Email-Daten gelesen aus \r") + EmailTestdatenDatei());
    // No write transaction may stay open after the import.
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(EmailTestdaten, AMissingFileAsksForAnotherAndCancellingWritesNothing)
{
    QTemporaryDir anderer;
    const QString andere = anderer.filePath(QStringLiteral("kita.ini"));
    ASSERT_NO_FATAL_FAILURE(Schreibe(andere));
    const QString vorher = EigeneEmail();

    WaehleDatei(QString());
    EXPECT_FALSE(LoadEmailTestSettings());
    // Compares the whole list: the missing file is reported once, and cancelling adds no message.
    EXPECT_EQ(Meldungen(), QStringList{QStringLiteral("Datei\r") + EmailTestdatenDatei() + QStringLiteral("\rnicht vorhanden.")});
    EXPECT_EQ(dialogTitel, QStringLiteral("Email-Daten laden"));
    EXPECT_EQ(EigeneEmail(), vorher);
    // An import would have emptied this value, so "Ja" proves that the cancel wrote no parameters.
    EXPECT_EQ(Par("EMAIL_AN_BV"), QStringLiteral("Ja"));

    WaehleDatei(andere);
    EXPECT_TRUE(LoadEmailTestSettings());
    EXPECT_EQ(Par("POPHOST"), QStringLiteral("pop.example.org"));
    EXPECT_EQ(Meldungen().last(), QStringLiteral("Email-Daten gelesen aus \r") + andere);
}

TEST_F(EmailTestdaten, TheButtonShowsTheReadValuesInTheDialog)
{
    ASSERT_NO_FATAL_FAILURE(Schreibe(EmailTestdatenDatei()));
    Tam_ParGlobalEmail dialog;
    // Queued before Execute, which blocks until the dialog closes. The captured dialog therefore
    // still exists when the lambda runs.
    QTimer::singleShot(0, [&] {
        dialog.bb_Demodaten->click();
        EXPECT_EQ(dialog.ED_POPHOST->text(), QStringLiteral("pop.example.org"));
        EXPECT_EQ(dialog.ED_SMTPUSERID->text(), QStringLiteral("kita01-smtp"));
        EXPECT_EQ(dialog.xx_EigeneEmail->text(), QStringLiteral("kita01@example.org"));
        // Ends the modal loop; without it Execute would not return and the test would hang.
        dialog.ax_Cancel->trigger();
    });
    dialog.Execute();
    // The value is in the table although the dialog was cancelled: the button's import commits by
    // itself and does not wait for the dialog to be saved.
    EXPECT_EQ(Par("SMTPHOST"), QStringLiteral("smtp.example.org"));
}

}  // namespace
