// The sample-data chooser "Demodaten": the description follows the chosen set, the dialog opens
// on the stored set (on a set that did not finish, which it names), installs only after Yes and
// refuses on a database not marked for sample data.

#include "DemoLaufTest.h"
#include "DemodatenBeschreibung.h"
#include "InstalledDatabaseTest.h"
#include "MainForm.h"
#include "TestApplication.h"
#include "am_Demo2.h"
#include "am_frDemo2.h"
#include "dm_PAR.h"
#include "qj_const_demo.h"
#include "vz7_FontSize.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_params.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Runs the chooser frame and its dialog against an installed database and judges them by the
// card's plain text, the recorded messages and row counts. A test stores its parameters first,
// then makes the frame or dialog, so that the chooser starts from them. Answers are queued before
// the step that asks for them. A modal dialog is worked from a timer callback, since Ausfuehren
// does not return until something ends the dialog. The environment is registered during static
// initialization, because the test framework takes environments only before the tests start.
const auto *const demodatenwahlApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Looks the title up in the program's own list, so the expected texts follow a renamed set.
QString DemoTitel(int Nr)
{
    for (const TDemodaten_Record &set : Demodaten)
        if (set.Nr == Nr)
            return set.Titel.toString();
    // An unlisted number gives an empty title, and contains() is true for an empty text, so
    // callers pass listed numbers only.
    return QString();
}

// Tat runs once Dialog is shown and its modal loop runs (a timer of 0 may fire while the dialog
// is still being made).
template <class F>
void WennOffen(QWidget &Dialog, F Tat)
{
    // The dialog owns the timer and is the connection's context, so neither the timer nor the
    // captured reference outlives it.
    auto *uhr = new QTimer(&Dialog);
    // Polls every 10 ms; a tick that comes before the dialog is visible does nothing and waits for
    // the next one.
    uhr->setInterval(10);
    QObject::connect(uhr, &QTimer::timeout, &Dialog, [&Dialog, uhr, Tat] {
        if (!Dialog.isVisible())
            return;
        // Stopped before Tat runs: Tat may process events itself, and another tick would then
        // start it a second time.
        uhr->stop();
        Tat();
    });
    uhr->start();
}

// The lines of a description as the card shows them, one paragraph each.
QString Angezeigt(const QString &Text)
{
    // toPlainText separates paragraphs with a bare line feed, so a description with CR LF would
    // never be found in the card unconverted.
    return QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TEST(DemodatenBeschreibung, TheSetsOfTheListHaveOneAndTheOthersNone)
{
    // The numbers expected to have a description; a listed set missing here must return an empty
    // text.
    const QList<int> mit{0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                         24, 25, 26, 27, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                         50, 51, 53, 55, 58, 59, 60, 61, 62, 63, 64, 65, 70, 71, 74, 78, 79, 80};
    // Walks the program's list and not the numbers above, so each listed set is checked in both
    // directions: described if in the list, empty if not.
    for (const TDemodaten_Record &set : Demodaten)
        EXPECT_EQ(DemodatenBeschreibung(set.Nr).isEmpty(), !mit.contains(set.Nr)) << int(set.Nr);

    // Compared character by character, with the blank before the first line break and the CR LF
    // pairs.
    EXPECT_EQ(DemodatenBeschreibung(71),
              QStringLiteral("Es werden Testdaten zur Überprüfung \r\ndes Postausgangs und des Posteingangs erzeugt."
                             "\r\n\r\nDabei werden für alle zu überprüfenden Tabellen\r\nDatensätze angelegt."));
    // 71 + 128 is 199; without its top bit it is 71 again, so both calls must give the same text.
    EXPECT_EQ(DemodatenBeschreibung(71 + 128), DemodatenBeschreibung(71)) << "the low seven bits count";
    EXPECT_EQ(DemodatenBeschreibung(74),
              QStringLiteral("Ein Kind wurde zum 15. des Vormonats in eine andere Einrichtung verlegt.\r\n"
                             "Ein Kind wird zum 15. des nächsten Monats in eine andere Einrichtung verlegt."));
    // Sets 12 and 13 share one text and differ only in the facility named, which is put in for %1.
    for (const auto &[nr, einrichtung] : {std::pair{12, "die Einrichtung 1"}, std::pair{13, "die Einrichtung 2"}})
        EXPECT_EQ(DemodatenBeschreibung(nr),
                  QStringLiteral("Es werden Daten für %1 erzeugt.\r\nDie Einrichtung arbeitet mit \r\n"
                                 "- Essengeld aus Eingabe\r\n- der kompletten Beitragsverwaltung.\r\n- weiteren Zahlern"
                                 "\r\nIn der Zentrale erfolgt der Zahlungseingang über DTA-Lauf.")
                      .arg(QLatin1String(einrichtung)));
    // Both cash book sets must tell the user that other data stays, unlike the question before an
    // installation, which speaks of losing the data.
    for (const QString &kassenbuch : {DemodatenBeschreibung(79), DemodatenBeschreibung(80)})
        EXPECT_TRUE(kassenbuch.contains(QStringLiteral("nur die Daten des Kassenbuchs"))
                    && kassenbuch.contains(QStringLiteral("Alle anderen Daten bleiben erhalten"))
                    && kassenbuch.contains(QStringLiteral("ein Benutzer mit allen Rechten für das Kassenbuch")))
            << kassenbuch.toStdString();
    EXPECT_TRUE(DemodatenBeschreibung(79).contains(QStringLiteral("zwei Kassenbücher und zwei Bankkonten")));
    EXPECT_TRUE(DemodatenBeschreibung(79).contains(QStringLiteral("ein Benutzer für jedes Kassenbuch")));
    EXPECT_TRUE(DemodatenBeschreibung(80).contains(QStringLiteral("Einnahmen und Ausgaben")));
}

class Demodatenwahl : public InstalledDatabaseTest {
protected:
    // The base prepares the database first, because the parameter is written into it. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // A database marked for sample data: Yes would replace its data.
        Setze(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        ASSERT_TRUE(Datenbank().DemodatenErlaubt());
    }
    // A parameter as the settings cache and the database's flags see it.
    void Setze(const QString &Name, const QString &Wert)
    {
        // Written first, then cache and flag are refreshed; in the other order they would still
        // hold the state before the change.
        SetParameter(Name, Wert);
        dmPAR().Neuladen();
        Datenbank().SetDemodatenFlag();
    }
    // The card's text.
    static QString Karte(const Tam_frDemo2 &Frame) { return Frame.rv->toPlainText(); }
    // Row counts of the tables a set fills.
    QList<int> Zeilen()
    {
        QList<int> anzahl;
        // The fixed table order lets two results be compared as lists. QJ_PAR is among them, so a
        // newly stored parameter changes the result too.
        for (const char *tabelle : {"QJ_ADR", "QJ_KIND", "QJ_KITA", "QJ_PAR", "QJ_KINDHIS"})
            anzahl << Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabelle))).toInt();
        return anzahl;
    }
    // The lines of the question are separated by a single carriage return, with the title on a
    // line of its own.
    QString Frage(const QString &Titel) const
    {
        return QStringLiteral("Wollen Sie die Demodaten\r") + Titel
            + QStringLiteral("\rinstallieren?\r\rDabei gehen Ihre bisherigen Daten verloren.");
    }
};

TEST_F(Demodatenwahl, OpensOnTheStoredSetAndTheDescriptionFollowsTheComboBox)
{
    // Stored before the frame is made, so that Refresh finds set 4.
    Setze(QStringLiteral("DEMODATEN"), QStringLiteral("4"));
    Tam_frDemo2 frame(nullptr);
    frame.Refresh();
    ASSERT_EQ(frame.cb_Demo2->KeyAsInteger(), 4);
    EXPECT_EQ(frame.cb_Demo2->currentText(), DemoTitel(4));
    EXPECT_TRUE(Karte(frame).contains(QStringLiteral("Demodaten:"))) << Karte(frame).toStdString();
    EXPECT_TRUE(Karte(frame).contains(DemoTitel(4)));
    EXPECT_TRUE(Karte(frame).contains(Angezeigt(DemodatenBeschreibung(4)))) << Karte(frame).toStdString();

    // Only the key changes and Refresh is not called again, so the card has to follow the combo
    // box by itself.
    ASSERT_TRUE(frame.cb_Demo2->SelectKey(QStringLiteral("5")));
    EXPECT_TRUE(Karte(frame).contains(DemoTitel(5))) << Karte(frame).toStdString();
    EXPECT_TRUE(Karte(frame).contains(Angezeigt(DemodatenBeschreibung(5))));
    // The card is replaced, not extended: the previous title must be gone.
    EXPECT_FALSE(Karte(frame).contains(DemoTitel(4)));
}

TEST_F(Demodatenwahl, ASetThatDidNotFinishIsNamedAndChosenToBeMadeAgain)
{
    Setze(QStringLiteral("DEMODATEN"), QStringLiteral("4"));
    // The begun set (5) differs from the stored one (4), so the key checked below shows which of
    // the two wins.
    SetParameter(QStringLiteral("DEMODATENBEGONNEN"), QStringLiteral("5"));
    SetParameter(QStringLiteral("DEMODATENBEGONNENLAND"), QStringLiteral("4"));
    Tam_frDemo2 frame(nullptr);
    frame.Refresh();
    ASSERT_EQ(frame.cb_Demo2->KeyAsInteger(), 5);
    const QString unfertig = QStringLiteral("Die Demodaten \"") + DemoTitel(5)
        + QStringLiteral("\" wurden nicht vollständig angelegt: das Anlegen wurde vor seinem Ende abgebrochen.");
    const QString wieder = QStringLiteral("Mit \"Installieren\" werden sie neu angelegt.");
    EXPECT_TRUE(Karte(frame).contains(unfertig + QStringLiteral("\n") + wieder)) << Karte(frame).toStdString();

    // Another set chosen: the card still says that the database's set did not finish.
    ASSERT_TRUE(frame.cb_Demo2->SelectKey(QStringLiteral("4")));
    EXPECT_TRUE(Karte(frame).contains(unfertig)) << Karte(frame).toStdString();
    // The offer to make the set again belongs to the chosen set and goes when another is chosen,
    // while the warning stays.
    EXPECT_FALSE(Karte(frame).contains(wieder));
}

TEST_F(Demodatenwahl, NoLeavesTheDataUntouched)
{
    Setze(QStringLiteral("DEMODATEN"), QStringLiteral("4"));
    // Counted after Setze, which may itself add a row to QJ_PAR.
    const QList<int> vorher = Zeilen();
    Tam_Demo2 dialog;
    ui->queueAnswer(UserInteraction::Button::No);
    // The click happens inside the modal loop that Ausfuehren starts. No cancel follows, so the
    // answer No must itself end the dialog with false.
    WennOffen(dialog, [&dialog] { dialog.bb_OK->click(); });
    EXPECT_FALSE(dialog.Ausfuehren());

    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, Frage(DemoTitel(4)));
    EXPECT_EQ(ui->messages[0].buttons, (QList<UserInteraction::Button>{UserInteraction::Button::Yes, UserInteraction::Button::No}));
    // No is the default, so a hasty Enter does not replace the data.
    EXPECT_EQ(ui->messages[0].defaultButton, UserInteraction::Button::No);
    EXPECT_EQ(Zeilen(), vorher);
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='DEMODATEN'")).toString(), QStringLiteral("4"));
}

TEST_F(Demodatenwahl, TheDialogInstallsWithItsOwnButton)
{
    Tam_Demo2 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Demodaten"));
    EXPECT_EQ(dialog.ax_OK->text(), QStringLiteral("Installieren"));
    EXPECT_EQ(dialog.bb_OK->text(), QStringLiteral("Installieren"));
    EXPECT_FALSE(dialog.fr_Demo2->ax_Demo2->isVisible());
    // The dialog is not shown yet, so isVisible would be false for the button in any case;
    // isVisibleTo asks whether it would appear together with the dialog.
    EXPECT_FALSE(dialog.fr_Demo2->bb_Demo2->isVisibleTo(&dialog));
    WennOffen(dialog, [&dialog] { dialog.bb_Cancel->click(); });
    EXPECT_FALSE(dialog.Ausfuehren());
    EXPECT_TRUE(ui->messages.isEmpty()) << "Abbruch asks nothing";
}

TEST_F(Demodatenwahl, YesOnADatabaseNotMarkedForSampleDataInstallsNothing)
{
    // Overrides the "Ja" that SetUp stored.
    Setze(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Nein"));
    Tam_frDemo2 frame(nullptr);
    frame.Refresh();
    const QList<int> vorher = Zeilen();
    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_FALSE(frame.Installieren());
    // The question comes first and the refusal second, so the mark is checked even after a Yes.
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Demodaten dürfen nur in einer Demodatenbank angelegt werden."));
    EXPECT_EQ(Zeilen(), vorher);
}

TEST_F(Demodatenwahl, TheChooserFitsAtTheSmallestAndTheLargestFont)
{
    Setze(QStringLiteral("DEMODATEN"), QStringLiteral("5"));
    // ORGA_SHOTS names a folder for pictures of the dialog.
    const QString folder = qEnvironmentVariable("ORGA_SHOTS");
    for (int punkt : {9, 24}) {
        QWidget haupt;
        QFont schrift = haupt.font();
        schrift.setPointSize(punkt);
        haupt.setFont(schrift);
        // The main form carries the font under test and is set before the dialog is made, so that
        // the dialog can take the size from it.
        setMainForm(&haupt);
        SetvzkFontSizeEnabled(true);
        Tam_Demo2 dialog;
        WennOffen(dialog, [&] {
            // Lets pending layout events run before anything is measured.
            QCoreApplication::processEvents();
            const Tam_frDemo2 &frame = *dialog.fr_Demo2;
            EXPECT_EQ(frame.cb_Demo2->font().pointSize(), punkt);
            EXPECT_GE(frame.cb_Demo2->height(), frame.cb_Demo2->sizeHint().height()) << punkt;
            EXPECT_GE(frame.pa_Top->height(), frame.cb_Demo2->geometry().bottom()) << punkt;
            EXPECT_LE(frame.cb_Demo2->geometry().right(), frame.pa_Top->width()) << punkt;
            EXPECT_GE(dialog.bb_OK->width(), dialog.bb_OK->sizeHint().width()) << punkt;
            // At least three lines of the description stay readable, at 24 points too.
            EXPECT_GE(frame.rv->height(), 3 * frame.rv->fontMetrics().height()) << punkt;
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                dialog.grab().save(folder + QStringLiteral("/Demodaten-%1pt.png").arg(punkt));
            }
            // Ends the modal loop; without it Ausfuehren would not return.
            dialog.bb_Cancel->click();
        });
        EXPECT_FALSE(dialog.Ausfuehren());
        // Both settings are global. They are reset before haupt goes out of scope, or the main
        // form would point to a destroyed widget and later tests would inherit the font setting.
        SetvzkFontSizeEnabled(false);
        setMainForm(nullptr);
    }
}

// A set installed from the chooser into an empty template list brings every shipped template,
// released for printing.
using DemodatenwahlLauf = DemoLaufTest;

TEST_F(DemodatenwahlLauf, ASetInstalledIntoAnEmptyTemplateListBringsTheShippedTemplates)
{
    // The first entry stands for the program name; the second points the program to the template
    // tree that is counted below.
    SetProgramArguments({QStringLiteral("orgadesk"), QStringLiteral("/Reportpfad=%1/").arg(QStringLiteral(DRUCKVORLAGEN))});
    SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
    SetParameter(QStringLiteral("DEMODATEN"), QStringLiteral("1"));
    dmPAR().Neuladen();
    Datenbank().SetDemodatenFlag();
    // Emptied so that the row counts below can come only from the installation.
    Execute({"DELETE FROM QJ_DRUCKV"});
    Tam_frDemo2 frame(nullptr);
    frame.Refresh();
    ui->queueAnswer(UserInteraction::Button::Yes);
    ASSERT_TRUE(frame.Installieren()) << Meldungen();
    const QDir tree(QStringLiteral(DRUCKVORLAGEN));
    int shipped = 0;
    // Counts the files directly inside each first-level folder; files in the root or deeper down
    // do not count.
    for (const QString &ordner : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        shipped += int(QDir(tree.filePath(ordner)).entryList(QDir::Files).size());
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_DRUCKV WHERE FREIGEGEBEN='J'")).toInt(), shipped);
    // Together with the count before, this shows that no row is left unreleased: released rows and
    // all rows both equal the number of files.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_DRUCKV")).toInt(), shipped);
}

}  // namespace
