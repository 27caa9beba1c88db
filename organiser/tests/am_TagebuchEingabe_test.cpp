// The diary dialog reads without a write transaction and leaves none after "Speichern" and
// "Abbruch"; an entry changed meanwhile elsewhere is refused with its message and the dialog
// keeps the input. Offscreen on the program's database.

#include "am_TagebuchEingabe.h"

#include "../../database/modules/organiser/tests/support/OrganiserTest.h"
#include "TestApplication.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks how the diary dialog deals with transactions and with a rival change. Each test queues
// its work with Dann() and then calls Anlegen() or Bearbeiten(), which block until the work closes
// the dialog. The number of open write transactions is taken while the dialog shows and again
// after it has closed, and the stored entry is read back from QJ_TAGEBUCH.
const auto *const amTagebuchEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Compared with startsWith(), so the message may carry further text behind this sentence.
const QString kTagebuchGeaendert =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

class TagebuchDialog : public OrganiserTest {
protected:
    static int Schreibend() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
    // Work once the dialog shows; the work closes it.
    static void Dann(std::function<void(Tam_TagebuchEingabe &)> Work)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, Work] {
            Tam_TagebuchEingabe &d = am_TagebuchEingabe();
            if (!d.isVisible())
                return;
            // Stopped before Work, which may run the event loop and would otherwise be started a
            // second time; deleteLater() because the timer is still emitting its signal.
            timer->stop();
            timer->deleteLater();
            Work(d);
        });
        timer->start(10);
    }
    static QString Kurz(int ID)
    {
        return Committed(QStringLiteral("SELECT KURZ FROM QJ_TAGEBUCH WHERE ID=%1").arg(ID)).toString();
    }
};

TEST_F(TagebuchDialog, NoWriteIsOpenWhileReadingNorAfterSaveAndCancel)
{
    // No count can be -1, so the check for 0 also proves that the work ran.
    int offen = -1;
    Dann([&](Tam_TagebuchEingabe &d) {
        offen = Schreibend();
        d.ed_Kurz->setText(QStringLiteral("Ausflug"));
        d.me_Bem->setPlainText(QStringLiteral("In den Zoo."));
        d.ax_OK->trigger();
    });
    const int id = am_TagebuchEingabe().Anlegen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(offen, 0);
    EXPECT_EQ(Schreibend(), 0);
    EXPECT_EQ(Kurz(id), QStringLiteral("Ausflug"));

    Dann([&](Tam_TagebuchEingabe &d) {
        offen = Schreibend();
        d.ed_Kurz->setText(QStringLiteral("verworfen"));
        // The changed text must not reach the table: after the cancel KURZ still reads "Ausflug".
        d.ax_Cancel->trigger();
    });
    EXPECT_FALSE(am_TagebuchEingabe().Bearbeiten(id));
    EXPECT_EQ(offen, 0);
    EXPECT_EQ(Schreibend(), 0);
    EXPECT_EQ(Kurz(id), QStringLiteral("Ausflug"));
}

TEST_F(TagebuchDialog, AnEntryChangedElsewhereIsRefusedAndTheInputStays)
{
    Dann([](Tam_TagebuchEingabe &d) {
        d.ed_Kurz->setText(QStringLiteral("Ausflug"));
        d.ax_OK->trigger();
    });
    const int id = am_TagebuchEingabe().Anlegen();
    ASSERT_NE(id, 0);

    QString eingabe;
    bool offenNachOk = false;
    Dann([&](Tam_TagebuchEingabe &d) {
        // Runs after the dialog has loaded the entry. It changes BEM while the dialog changes
        // KURZ, so the refusal concerns the entry as a whole and not just the same field.
        ExecuteCommitted(QStringLiteral("UPDATE QJ_TAGEBUCH SET BEM='von nebenan' WHERE ID=%1").arg(id));
        d.ed_Kurz->setText(QStringLiteral("Ausflug in den Zoo"));
        d.ax_OK->trigger();
        // Taken right after the refused save, before the cancel. Without that cancel Bearbeiten()
        // would not return, as the dialog stays open.
        offenNachOk = d.isVisible();
        eingabe = d.ed_Kurz->text();
        d.ax_Cancel->trigger();
    });
    EXPECT_FALSE(am_TagebuchEingabe().Bearbeiten(id));
    EXPECT_TRUE(offenNachOk);
    EXPECT_EQ(eingabe, QStringLiteral("Ausflug in den Zoo"));
    ASSERT_FALSE(Meldungen().isEmpty());
    EXPECT_TRUE(Meldungen().last().startsWith(kTagebuchGeaendert)) << Meldungen().last().toStdString();
    EXPECT_EQ(Kurz(id), QStringLiteral("Ausflug"));
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEM FROM QJ_TAGEBUCH WHERE ID=%1").arg(id)).toString(),
              QStringLiteral("von nebenan"));
    EXPECT_EQ(Schreibend(), 0);
}

}  // namespace
