// The mailing dialog saves through the mail-list service: a mailing changed on another
// workstation while the dialog was open is refused with the input kept, and neither saving nor
// cancelling leaves a write transaction open. Attachments are chosen in a file-open dialog.

#include "support/MailTest.h"

#include "am_MailinglisteEingabe.h"
#include "dm_Datenbank.h"
#include "jqnCombo.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test queues its user actions with a zero-delay timer and then calls Bearbeiten or Kopie,
// which return only once the dialog has closed. The queued lambda therefore runs while the dialog
// is open, fills fields, triggers OK or Cancel and has to leave the dialog closed. Afterwards the
// test compares the return value with the row in QJ_MAIL and with the number of open write
// transactions. The tests work on mailing 500, as the row edited or as the source of a copy.
const auto *const mailinglisteSpeichernApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class MailingSpeichern : public MailTest {
protected:
    void SetUp() override { SetUpWith(2); }
    // Counts on the connection the program itself uses, so a write the dialog forgot to end shows
    // up here as a number above 0.
    static int OffeneSchreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
    QString Inhalt() { return Committed(QStringLiteral("SELECT INHALT FROM QJ_MAIL WHERE ID=500")).toString(); }
};

TEST_F(MailingSpeichern, AMailingChangedElsewhereMeanwhileIsRefusedAndTheInputStays)
{
    Tam_MailinglisteEingabe &dialog = am_MailinglisteEingabe();
    // Queued before Bearbeiten because that call blocks. Capturing by reference is fine, since the
    // locals outlive the call that runs the lambda.
    QTimer::singleShot(0, &dialog, [&] {
        // Checked before the neighbour's update: merely having the dialog open must not hold a
        // write transaction.
        EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
        dialog.me_Inhalt->setPlainText(QStringLiteral("Meine Fassung"));
        // The row changes after the dialog has loaded it and before OK, so the text the dialog
        // started from is no longer the stored one.
        ExecuteCommitted(QStringLiteral("UPDATE QJ_MAIL SET INHALT='Fassung des Nachbarn' WHERE ID=500"));
        dialog.ax_OK->trigger();
        EXPECT_TRUE(dialog.isVisible());
        // With no message at all, value(-1) yields an empty string and a plain test failure, where
        // last() would need a non-empty list.
        EXPECT_EQ(Meldungen().value(Meldungen().size() - 1),
                  QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht."))
            << Meldungen().join(u'|').toStdString();
        EXPECT_EQ(dialog.me_Inhalt->toPlainText(), u"Meine Fassung");
        EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
        // The refused save leaves the dialog open, so it has to be cancelled here for Bearbeiten
        // to return.
        dialog.ax_Cancel->trigger();
    });
    // A cancelled dialog reports false, and the neighbour's text must still be the stored one.
    EXPECT_FALSE(dialog.Bearbeiten(500));
    EXPECT_EQ(Inhalt(), u"Fassung des Nachbarn");
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
}

TEST_F(MailingSpeichern, SavingAnUnchangedMailingOrANewOneCommitsAndLeavesNoWriteOpen)
{
    Tam_MailinglisteEingabe &dialog = am_MailinglisteEingabe();
    QTimer::singleShot(0, &dialog, [&] {
        dialog.me_Inhalt->setPlainText(QStringLiteral("Neue Fassung"));
        dialog.ax_OK->trigger();
        // A refused save would keep the dialog open and block the test. The messages go into the
        // failure and the cancel lets Bearbeiten return.
        if (dialog.isVisible()) {
            ADD_FAILURE() << Meldungen().join(u'|').toStdString();
            dialog.ax_Cancel->trigger();
        }
    });
    EXPECT_TRUE(dialog.Bearbeiten(500));
    EXPECT_EQ(Inhalt(), u"Neue Fassung");
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.ed_Betrifft->setText(QStringLiteral("Sommerfest"));
        dialog.ax_OK->trigger();
        if (dialog.isVisible()) {
            ADD_FAILURE() << Meldungen().join(u'|').toStdString();
            dialog.ax_Cancel->trigger();
        }
    });
    // Kopie returns the ID of the new mailing, or 0 when none was saved; the query below needs a
    // real ID.
    const int neu = dialog.Kopie(500);
    ASSERT_NE(neu, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT BETRIFFT FROM QJ_MAIL WHERE ID=%1").arg(neu)).toString(), u"Sommerfest");
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
}

TEST_F(MailingSpeichern, EachAttachmentIsChosenInAFileDialogAndSavedWithTheMailing)
{
    QTemporaryDir ordner;
    const QStringList dateien{ordner.filePath(QStringLiteral("Einladung.pdf")),
                              ordner.filePath(QStringLiteral("Brief an die Eltern.odt")),
                              ordner.filePath(QStringLiteral("Anfahrt.png"))};
    // The files must exist on disk, as a file-open dialog accepts only existing ones.
    for (const QString &datei : dateien) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Anhang");
    }
    Tam_MailinglisteEingabe &dialog = am_MailinglisteEingabe();
    QStringList titel;
    QTimer::singleShot(0, &dialog, [&] {
        const QStringList namen{"ed_Anhang1", "ed_Anhang2", "ed_Anhang3"};
        for (int i = 0; i < 3; ++i) {
            // A missing widget and one of another class both give a null pointer here. The loop
            // then goes on, so the dialog still gets closed at the end.
            auto *edit = qobject_cast<TFilenameEdit *>(dialog.findChild<QWidget *>(namen[i]));
            if (!edit) {
                ADD_FAILURE() << namen[i].toStdString() << " is no file-name edit";
                continue;
            }
            // Has to be queued before the click, which returns only after the file dialog has
            // closed. The index is captured by value, as it belongs to the loop.
            QTimer::singleShot(0, &dialog, [&, i] {
                auto *wahl = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!wahl)
                    return;
                titel << wahl->windowTitle();
                wahl->selectFile(dateien[i]);
                // QFileDialog declares accept as protected, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(wahl, "accept");
            });
            edit->Button()->click();
            EXPECT_EQ(edit->text(), dateien[i]);
        }
        // ORGA_SHOTS names a folder for pictures of the dialog at 9 and 24 pt.
        if (const QString folder = qEnvironmentVariable("ORGA_SHOTS"); !folder.isEmpty()) {
            const QFont vorher = dialog.font();
            for (int punkt : {9, 24}) {
                QFont schrift = vorher;
                schrift.setPointSize(punkt);
                dialog.setFont(schrift);
                dialog.resize(dialog.sizeHint().expandedTo(QSize(600, 560)));
                QCoreApplication::processEvents();
                dialog.grab().save(folder + QStringLiteral("/MailinglisteEingabe-%1pt.png").arg(punkt));
            }
            dialog.setFont(vorher);
        }
        dialog.ax_OK->trigger();
        if (dialog.isVisible()) {
            ADD_FAILURE() << Meldungen().join(u'|').toStdString();
            dialog.ax_Cancel->trigger();
        }
    });
    EXPECT_TRUE(dialog.Bearbeiten(500));
    // Three equal titles also prove that the file dialog came up once per attachment.
    EXPECT_EQ(titel, QStringList(3, QStringLiteral("Datei wählen")));
    // The columns count from 1: i = 0 checks ANHANG1 against Einladung.pdf, i = 2 checks ANHANG3
    // against Anfahrt.png.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Committed(QStringLiteral("SELECT ANHANG%1 FROM QJ_MAIL WHERE ID=500").arg(i + 1)).toString(), dateien[i]);
}

}  // namespace
