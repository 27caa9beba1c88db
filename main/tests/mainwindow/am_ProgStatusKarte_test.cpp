/*
 * Drives the program status window and its card inside a started program and compares the card
 * with the database, the connection file and the host. CardLines refreshes the card and flattens
 * its text into a list, and Row finds a value as the entry after its label, so the checks work on
 * label and value pairs. Rows that must exist at login are committed before Start. Tests that open
 * the window modally start a polling timer first, because Execute returns only after the timer's
 * code has clicked the window shut.
 */
#include "am_ProgStatusDeluxe.h"
#include "am_Main.h"
#include "am_ProgStatusKarte.h"
#include "support/MainWindowTest.h"

#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_FontSize.h"
#include "vz7_sys.h"
#include "ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class StatusCard : public MainWindowTest {
protected:
    // The card's text, one cell per line.
    QStringList CardLines()
    {
        // Refresh rebuilds the text from the current state, so a second call sees changes made in
        // between. A list returned earlier stays a snapshot.
        Tam_ProgStatusKarte &karte = *am_ProgStatusDeluxe().Karte;
        karte.Refresh();
        QStringList lines = karte.rv->toPlainText().split(u'\n');
        // Without the blank lines a label and its value are neighbours, which Row relies on. A
        // value cell with no text disappears too, and Row would then return the label of the
        // following row.
        lines.removeAll(QString());
        return lines;
    }
    // The value that follows Label on the card; "<none>" when the card has no such row.
    static QString Row(const QStringList &Lines, const QString &Label)
    {
        // The label must match a whole cell, including spaces, and the first match counts. If the
        // label is the last entry, value() yields an empty string instead of reading past the end.
        const qsizetype at = Lines.indexOf(Label);
        return at < 0 ? QStringLiteral("<none>") : Lines.value(at + 1);
    }
};

TEST_F(StatusCard, FactsInTheirOrder)
{
    ASSERT_TRUE(Start());
    const QStringList lines = CardLines();
    // Order matters here, and so do the leading and trailing spaces: "  am " and "Datenbankzugriff
    // " are compared as complete cells.
    const QStringList labels{QStringLiteral("Programm"), QStringLiteral("Programmbuild"), QStringLiteral("erstellt am"),
                             QStringLiteral("Installiert am"), QStringLiteral("Programmstatus vom"),
                             QStringLiteral("Betriebssystem"), QStringLiteral("Linux"), QStringLiteral("Computername"),
                             QStringLiteral("Username"), QStringLiteral("Exe-Datei"), QStringLiteral("Temporärer Pfad"),
                             QStringLiteral("Eigene Dateien"), QStringLiteral("Anwendungsdaten"),
                             QStringLiteral("IBCONF-Datei"), QStringLiteral("Datenbank"), QStringLiteral("Datenbankserver"),
                             QStringLiteral("Datenbankzugriff "), QStringLiteral("IBCONF-Database"),
                             QStringLiteral("IBCONF-Server"), QStringLiteral("Letzte Datensicherung"),
                             QStringLiteral("  am "), QStringLiteral("  von "), QStringLiteral("Bundesland"),
                             QStringLiteral("Rechteverwaltung aktiv"), QStringLiteral("Anzahl aktive Bearbeiter"),
                             QStringLiteral("Aktueller Bearbeiter"), QStringLiteral("Bildschirmauflösung"),
                             QStringLiteral("- ohne Taskbar")};
    // Starting at -1 lets a label at index 0 pass, while a missing label, also -1, fails. The
    // maximum is kept so that one misplaced label does not spoil the next check: with positions 4,
    // 2, 6 only the 2 fails.
    qsizetype last = -1;
    for (const QString &label : labels) {
        const qsizetype at = lines.indexOf(label);
        EXPECT_GT(at, last) << label.toStdString();
        last = std::max(last, at);
    }
    EXPECT_EQ(Row(lines, QStringLiteral("Programm")), QStringLiteral("Orgadesk"));
    EXPECT_EQ(Row(lines, QStringLiteral("Programmbuild")), QString::number(TDatenbank::ProgrammBuild));
    EXPECT_EQ(Row(lines, QStringLiteral("erstellt am")), QStringLiteral("10.07.2023"));
    // No PROJEKTBUILD has been set by this test yet, and the row is expected to be absent rather
    // than empty. It appears below once the parameter has a value.
    EXPECT_EQ(Row(lines, QStringLiteral("Datenbankversion")), QStringLiteral("<none>"));
    EXPECT_EQ(Row(lines, QStringLiteral("Computername")), QSysInfo::machineHostName());
    EXPECT_EQ(Row(lines, QStringLiteral("IBCONF-Database")), db.path);
    EXPECT_EQ(Row(lines, QStringLiteral("IBCONF-Instance")), QStringLiteral("<none>"));
    EXPECT_EQ(Row(lines, QStringLiteral("Rechteverwaltung aktiv")), QStringLiteral("Nein"));
    EXPECT_EQ(Row(lines, QStringLiteral("Rechte aus Benutzergruppe:")), QStringLiteral("<none>"));
    EXPECT_FALSE(lines.contains(QStringLiteral("Recht Backup erstellen")));
    // The space after "Recht" matters: it keeps "Rechteverwaltung aktiv", which is on the card
    // even without rights management, out of the count.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith("Recht "); }), 0);

    // The window can be opened again: the card is rebuilt, a newer database build shows.
    dmPAR().SetString(QStringLiteral("PROJEKTBUILD"), QStringLiteral("2500"));
    EXPECT_EQ(Row(CardLines(), QStringLiteral("Datenbankversion")), QStringLiteral("2500"));
}

TEST_F(StatusCard, WithoutConnectionFileAndWithRights)
{
    // Written and committed before Start, because other transactions do not see uncommitted rows
    // and the program reads the database through its own connection.
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'MITRECHTEVERWALTUNG', 'J')"));
    db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (501, 'B', 'Anna', 'J')"));
    db.commit();
    ASSERT_TRUE(Start());
    // Removed only after Start, when the program is already connected. The card still names the
    // path, but the rows that depend on the file's content are gone.
    QFile::remove(ConnectionFile());
    const QStringList lines = CardLines();
    EXPECT_EQ(Row(lines, QStringLiteral("IBCONF-Datei")), ConnectionFile());
    EXPECT_EQ(Row(lines, QStringLiteral("IBCONF-Database")), QStringLiteral("<none>"));
    EXPECT_EQ(Row(lines, QStringLiteral("IBCONF-Server")), QStringLiteral("<none>"));
    EXPECT_EQ(Row(lines, QStringLiteral("Rechteverwaltung aktiv")), QStringLiteral("Ja"));
    // An exact count: adding or removing a right on the card means changing this number. Without
    // rights management the same count is 0.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith("Recht "); }), 67);

    // Users added after the login are counted when the card is built again.
    const int vorher = Row(lines, QStringLiteral("Anzahl aktive Bearbeiter")).toInt();
    EXPECT_GE(vorher, 1);
    // The insert gets its own transaction on the program's connection. It has to be committed
    // before the card is built again, or the new user could stay invisible to the card's query.
    FbTransaction andere(Datenbank().dbMandant.Connection());
    FbQuery neu(andere);
    neu.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (502, 'B', 'Berta', 'J')"));
    neu.execute();
    andere.commit();
    EXPECT_EQ(Row(CardLines(), QStringLiteral("Anzahl aktive Bearbeiter")).toInt(), vorher + 1);
}

TEST_F(StatusCard, WindowButtons)
{
    ASSERT_TRUE(Start());
    Tam_ProgStatusDeluxe &window = am_ProgStatusDeluxe();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Programmstatus"));
    // isHidden reports an explicit hide even though the window has not been shown; isVisible would
    // be false for any button at this point.
    EXPECT_TRUE(window.bb_OK->isHidden());
    // The button labelled "OK" is bb_Cancel, which is why the tests below close the window through
    // it.
    EXPECT_EQ(window.bb_Cancel->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.bb_Druck->text(), QStringLiteral("Drucken"));
}

// Qt's warnings while Run runs.
QStringList WarningsOf(const std::function<void()> &Run)
{
    // A Qt message handler is a plain function pointer, so the lambda cannot capture the list and
    // reaches it through this static. Calls must not nest: the inner one would leave the pointer
    // null for the outer one.
    static QStringList *caught = nullptr;
    QStringList warnings;
    caught = &warnings;
    // The handler ignores the message type, so debug output is collected as well as warnings.
    // Nothing is passed on to the previous handler meanwhile.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &Text) { caught->append(Text); });
    Run();
    // The old handler returns before the pointer is cleared; in the other order a message in
    // between would be appended through null.
    qInstallMessageHandler(previous);
    caught = nullptr;
    return warnings;
}

TEST_F(StatusCard, OpensAtItsTopAndPrintingWithoutAPrinterSaysSo)
{
    // No print server: no printer is installed.
    ScopedEnvironment cups("CUPS_SERVER", QFile::encodeName(QDir::temp().filePath(QStringLiteral("kein-cups/cups.sock"))));
    ASSERT_TRUE(Start());
    Tam_ProgStatusDeluxe &window = am_ProgStatusDeluxe();
    window.resize(600, 300);  // lower than the card: it scrolls
    // With -1 both checks on the scroll bar fail if the timer's code never got to run.
    int scrolled = -1;
    int maximum = -1;
    QStringList warnings;
    // Once the dialog is up and laid out.
    QTimer poll;
    // Runs inside the event loop of Execute. Ticks that come before the window is exposed return
    // and leave the work to a later one.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (!window.isVisible() || !QTest::qWaitForWindowExposed(&window))
            return;
        // Stopped before events are processed, otherwise the next tick could enter this code a
        // second time.
        poll.stop();
        QCoreApplication::processEvents();
        QScrollBar *bar = window.Karte->rv->verticalScrollBar();
        scrolled = bar->value();
        maximum = bar->maximum();
        warnings = WarningsOf([&] { window.bb_Druck->click(); });
        window.bb_Cancel->click();
    });
    poll.start(10);
    // True is expected although bb_Cancel closed the window, in keeping with its "OK" label.
    EXPECT_TRUE(window.Execute());
    // A range above 0 proves that the card really scrolls. Only then does the value 0 below mean
    // that it opened at its top.
    EXPECT_GT(maximum, 0);
    EXPECT_EQ(scrolled, 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.startsWith(QStringLiteral("Es ist kein Drucker eingerichtet.")))
        << ui->messages.first().text.toStdString();
}

// The start page in the main window and the program status window at the font sizes the
// font-size dialog offers: the status window fits the screen with its buttons inside. With
// ORGA_SHOTS naming a folder, both are saved there as pictures to look at.
TEST_F(StatusCard, StartPageAndStatusWindowAtEveryFontSize)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();
    const QString shots = qEnvironmentVariable("ORGA_SHOTS");
    // This switch is global, not a member of the window, so the test turns it off again at its
    // end.
    SetvzkFontSizeEnabled(true);
    for (const int size : {9, 12, 16, 24}) {
        SCOPED_TRACE(size);
        main.SetFontSize(size);
        QCoreApplication::processEvents();
        // A window cannot be laid out narrower than its minimum, so a larger hint would push the
        // main window off the screen.
        EXPECT_LE(main.minimumSizeHint().width(), WorkAreaWidth());
        if (!shots.isEmpty())
            main.grab().save(QDir(shots).filePath(QStringLiteral("startseite-%1pt.png").arg(size)));
        Tam_ProgStatusDeluxe &window = am_ProgStatusDeluxe();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &window, [&] {
            if (!window.isVisible() || !QTest::qWaitForWindowExposed(&window))
                return;
            poll.stop();
            QCoreApplication::processEvents();
            // The smaller limit applies: 1024 on a work area 1920 wide, but 800 on one that is 800
            // wide.
            EXPECT_LE(window.width(), std::min(1024, WorkAreaWidth()));
            EXPECT_LE(window.height(), std::min(768, WorkAreaHeight()));
            for (QPushButton *button : {window.bb_Druck, window.bb_Cancel}) {
                // A button's own position is relative to its parent, so it is mapped to the window
                // first. contains() then requires the whole button to be inside.
                const QRect shown(button->mapTo(&window, QPoint()), button->size());
                EXPECT_TRUE(window.rect().contains(shown)) << button->objectName().toStdString();
            }
            if (!shots.isEmpty())
                window.grab().save(QDir(shots).filePath(QStringLiteral("programmstatus-%1pt.png").arg(size)));
            window.bb_Cancel->click();
        });
        poll.start(10);
        window.Execute();
        // Frees the window so that the next size gets a newly built one. The reference is invalid
        // from here on, hence it is fetched anew in each pass.
        am_ProgStatusDeluxeFree();
    }
    SetvzkFontSizeEnabled(false);
}

}  // namespace
