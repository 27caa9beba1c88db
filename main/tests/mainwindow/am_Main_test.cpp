/*
 * Drives the real main window on a test database and checks its start switches, menus, navigation
 * codes, closing and the editing of the connection file. Most tests call Start() first and fetch
 * the window with am_Main() afterwards, then trigger an action or send a window message and look
 * at the active MDI window, the parameters or the recorded messages and beeps. Posted messages
 * take effect only when events are processed, so such steps are followed by processEvents(). Where
 * an action opens a modal window, the code that closes it is queued beforehand. The tests of
 * IBConfSpeichern need neither window nor database and work on files in a temporary folder.
 */
#include "am_Adr.h"
#include "am_AdressenEingabe_2012.h"
#include "am_Mailingliste.h"
#include "fr_AdressenEigenschaften.h"
#include "am_Univers.h"
#include "am_Anfang.h"
#include "am_Main.h"
#include "am_kubAnfang.h"
#include "am_rvKUBStatus.h"
#include "dFormSL.h"
#include "support/MainWindowTest.h"

#include "FbQuery.h"
#include "MainForm.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "vz7_str_params.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

// Object names rather than captions, so the order of the actions can be checked independently of
// their wording.
QStringList Names(const QList<QAction *> &Actions)
{
    QStringList names;
    for (const QAction *action : Actions)
        names << action->objectName();
    return names;
}

// A caption as shown: the accelerator's "&" left out ("&&" shows one "&").
QString Shown(const QAction *Action)
{
    QString shown;
    const QString text = Action->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The character after an "&" is taken over unseen, so "&Datei" gives "Datei" and "A && B"
        // gives "A & B". A single "&" at the very end has nothing after it and is kept.
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

// The visible captions of a menu's entries ("-" for a separator, "[x]" for an invisible one).
QStringList Captions(const QList<QAction *> &Actions)
{
    QStringList captions;
    for (const QAction *action : Actions) {
        QString caption = action->isSeparator() ? QStringLiteral("-") : Shown(action);
        // An invisible entry stays in the list in brackets, as with "[Blog]", so a test notices
        // both a missing entry and one whose visibility changed.
        captions << (action->isVisible() ? caption : u'[' + caption + u']');
    }
    return captions;
}

TEST(StartSchalter, FirstMatchInOrderPrefixAndCaseIgnored)
{
    struct Case {
        QStringList switches;
        TStartSchalter expected;
    };
    // The fourth case shows that the program's own order decides and not that of the arguments:
    // "/Adressen" comes first, yet "/Termine" wins. "/mailingliste" beats "/Adressen" too, and
    // "/halt" beats both. The last two cases show that the slash has to be the first character.
    const Case cases[] = {
        {{}, TStartSchalter::Keiner},
        {{QStringLiteral("/adressenXYZ")}, TStartSchalter::Adressen},
        {{QStringLiteral("/TERMINE")}, TStartSchalter::Termine},
        {{QStringLiteral("/Adressen"), QStringLiteral("/Termine")}, TStartSchalter::Termine},
        {{QStringLiteral("/Adressen"), QStringLiteral("/mailingliste")}, TStartSchalter::Mailingliste},
        {{QStringLiteral("/Adressen"), QStringLiteral("/Mailingliste"), QStringLiteral("/halt")}, TStartSchalter::Halt},
        {{QStringLiteral("Adressen")}, TStartSchalter::Keiner},
        {{QStringLiteral("x/HALT")}, TStartSchalter::Keiner},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.switches.join(u' ').toStdString());
        // The program name takes the first place, as in a real argument list. The second argument
        // is present in every case and must not count as a start switch, which the empty first
        // case confirms.
        SetProgramArguments(QStringList{QStringLiteral("orgadesk"), QStringLiteral("/ISMEINCOMPUTER=NEIN")} + c.switches);
        EXPECT_EQ(StartSchalter(), c.expected);
    }
    // The arguments outlive the test, so they are emptied for the tests that follow.
    SetProgramArguments({});
}

using MainWindow = MainWindowTest;

// The status-bar text of every entry whose window comes with a later version.

TEST_F(MainWindow, ActionsAndMenuInTheirOrder)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    EXPECT_EQ(Names(main.ActionList()),
              (QStringList{"ax_Ende", "ax_Hilfe", "ax_RefreshChilds", "ax_Adr", "ax_AdrGruppen", "ax_Info", "ax_Backup",
                           "ax_ParGlobal", "ax_Restore", "ax_Mailingliste", "ax_Emaileinrichten", "ax_ToDo",
                           "ax_Tagebuch", "ax_Bezirk", "ax_ZelkAdressen", "ax_kub_Kassenbuch",
                           "ax_AdressenZurAdressgruppeZuweisen", "ax_Termine", "ax_Blogkategorien", "ax_BlogTemplates",
                           "ax_BlogPar", "ax_BlogEintraege", "ax_Urlaubsplanung", "ax_IBConf", "ax_Bearbeiter",
                           "ax_Entwickler", "ax_Notizen", "ax_OwnCloud", "ax_QL570", "ax_FontSize",
                           "ax_DTARueckbuchung", "ax_Mahnlaufprotokoll", "ax_DTADruck"}));
    EXPECT_EQ(Captions(main.mm->actions()),
              (QStringList{"Datei", "Adressen", "Mailingliste", "ToDo", "Tagebuch", "Termine", "Notizen", "Kassenbuch",
                           "[Blog]", "Urlaubsplanung", "Optionen", "Entwickler", "Hilfe"}));
    // The indexes below follow the caption list just checked, in which the invisible Blog menu
    // counts as well: 8 is Blog, 10 Optionen, 12 Hilfe. A menu inserted further up shifts them.
    const QList<QAction *> top = main.mm->actions();
    EXPECT_EQ(Captions(top[0]->menu()->actions()),
              (QStringList{"Alle Adressen (Bearbeiter,Eigene)", "Adressen zur Adressgruppe zuweisen", "Rückbuchung",
                           "Mahnlaufprotokoll", "Kassenschnittstelle drucken", "Beenden"}));
    EXPECT_EQ(Captions(top[8]->menu()->actions()),
              (QStringList{"BlogEinträge", "Blogkategorien", "BlogTemplates", "Blog Einstellungen"}));
    QMenu *optionen = top[10]->menu();
    EXPECT_EQ(Captions(optionen->actions()),
              (QStringList{"Einstellungen", "Adressgruppen", "Statistische Bezirke", "Email einrichten", "Bearbeiter",
                           "Etikettendrucker einrichten", "Verbindung zu OwnCloud einrichten", "-", "Datensicherung",
                           "IBConf bearbeiten"}));
    // The separator takes index 7, which puts "Datensicherung" at 8.
    EXPECT_EQ(Captions(optionen->actions()[8]->menu()->actions()), (QStringList{"Backup", "Restore"}));
    EXPECT_EQ(Captions(top[12]->menu()->actions()),
              (QStringList{"Hilfe", "Refresh der Anzeige", "Info", "Schriftgröße ändern"}));
    // No action is gated, and none says any more that its window comes later.
    for (QAction *action : main.ActionList()) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_TRUE(action->isEnabled());
        EXPECT_EQ(action->statusTip(), QString());
    }
    EXPECT_EQ(main.windowTitle(), Datenbank().GetProgrammTitel() + QStringLiteral(" - ") + Datenbank().GetDBName());
}

// Every title and entry of the menu bar and of every menu below it has an Alt+letter of its
// own within its menu.
void ExpectAcceleratorsUnique(const QList<QAction *> &Actions, const QString &Where)
{
    // A fresh set for each call, so a letter may return in another menu but not within the same
    // one.
    QSet<int> keys;
    for (QAction *action : Actions) {
        if (action->isSeparator())
            continue;
        SCOPED_TRACE((Where + u'/' + Shown(action)).toStdString());
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        // Guards the key[0] below, which needs a key to be there. A failure leaves only this call;
        // the calling level goes on with its next entry.
        ASSERT_FALSE(key.isEmpty());
        EXPECT_FALSE(keys.contains(key[0].toCombined())) << key.toString().toStdString();
        keys.insert(key[0].toCombined());
        // Goes down into submenus and extends the path, so that a failure names the entry, for
        // example "mm/Optionen/Datensicherung".
        if (action->menu())
            ExpectAcceleratorsUnique(action->menu()->actions(), Where + u'/' + Shown(action));
    }
}

TEST_F(MainWindow, MenusFromTheKeyboard)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    ExpectAcceleratorsUnique(main.mm->actions(), QStringLiteral("mm"));

    main.show();
    // Key events need a window that is really on screen, so the test waits for it before it sends
    // any.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QCoreApplication::processEvents();
    // At 800 pixels the whole menu shows: the window keeps the width its menu needs.
    main.resize(800, 600);
    QCoreApplication::processEvents();
    // Two conditions together: the menu needs no more than 800 pixels, and it really gets the
    // width it needs. The first alone would not notice a menu bar that is cut off.
    EXPECT_LE(main.mm->sizeHint().width(), 800);
    EXPECT_GE(main.mm->width(), main.mm->sizeHint().width());

    // F10 has to open the first menu, "Datei". The first Escape goes to the open popup, the second
    // to the menu bar, to end its keyboard mode.
    QTest::keyClick(&main, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.mm_Datei));
    QTest::keyClick(main.mm_Datei, Qt::Key_Escape);
    QTest::keyClick(main.mm, Qt::Key_Escape);
    EXPECT_FALSE(main.mm_Datei->isVisible());
}

TEST_F(MainWindow, NavigationCodes)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    int fontSizeRuns = 0;
    // The action's own handler is taken off, so that triggering it only counts and does not open
    // the font size window.
    QObject::disconnect(main.ax_FontSize, &QAction::triggered, nullptr, nullptr);
    QObject::connect(main.ax_FontSize, &QAction::triggered, [&] { ++fontSizeRuns; });
    // Code 15 with 29 triggers the font size action. With 33 or -1 it does nothing and stays
    // silent, so the counter remains at 1, while the pairs 52, 3 and 23, 0 are each answered with
    // one beep.
    main.Navigate(15, 29);
    EXPECT_EQ(fontSizeRuns, 1);
    main.Navigate(15, 33);
    main.Navigate(15, -1);
    EXPECT_EQ(fontSizeRuns, 1);
    EXPECT_EQ(ui->beeps, 0);
    main.Navigate(52, 3);
    main.Navigate(23, 0);
    EXPECT_EQ(ui->beeps, 2);
}

TEST_F(MainWindow, CashBookOpensFromTheMenuAndByNavigation)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.show();
    QCoreApplication::processEvents();
    // Dereferences the active subwindow without a check, which is why the ASSERT_NE below has to
    // come before its first use.
    const auto active = [&] { return main.mdi->activeSubWindow()->widget()->objectName(); };
    main.ax_kub_Kassenbuch->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(main.mdi->activeSubWindow(), nullptr);
    EXPECT_EQ(active(), u"am_kubAnfang");
    for (const auto &[code, name] : {std::pair{20, "am_kubKasseBrowser"}, std::pair{21, "am_kubKassenbuch_2012"},
                                     std::pair{22, "am_kubKategorieBrowser"}}) {
        SCOPED_TRACE(code);
        // Posted and not sent, so the window changes only in the processEvents() that follows.
        PostWindowMessage(&main, WM_NAVIGATE, code, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(active(), QString::fromLatin1(name));
    }
    // An unknown code would beep, so silence shows that all three codes were handled.
    EXPECT_EQ(ui->beeps, 0);
}

// After a data change the cash book's start page shows a new account without "Refresh"; the
// "Anfang" button of a cash-book window returns to it.
TEST_F(MainWindow, CashBookStartPageFollowsDataChanges)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.show();
    main.ax_kub_Kassenbuch->trigger();
    QCoreApplication::processEvents();
    // simplified() folds line breaks and runs of spaces into single spaces, so that account name
    // and balance can be matched as one text, "Neues Konto 0,00 EUR".
    const auto karte = [] { return am_kubAnfang().Status->rv->toPlainText().simplified(); };
    // Checked before the insert, so that the later match can only come from the new row.
    EXPECT_FALSE(karte().contains("Neues Konto")) << karte().toStdString();
    {
        // The row is written past the windows in a transaction of its own and committed before the
        // change is announced; the page could not read it otherwise.
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART, BEARBEITER) VALUES (9901, "
                                    "'Neues Konto', 'K', %1)")
                         .arg(Datenbank().BearbeiterID()));
        query.execute();
        own.commit();
    }
    Datenbank().PostDatenGeaendert(0);
    QCoreApplication::processEvents();
    // A second pass, for events that the handling of the change message may itself have posted.
    QCoreApplication::processEvents();
    EXPECT_TRUE(karte().contains("Neues Konto 0,00 EUR")) << karte().toStdString();

    // Leaves the start page first, so that the return to it below is a real change of window.
    PostWindowMessage(&main, WM_NAVIGATE, 20, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.mdi->activeSubWindow()->widget()->objectName(), u"am_kubKasseBrowser");
    PostWindowMessage(&main, WM_CASHBOOKSTART);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.mdi->activeSubWindow()->widget()->objectName(), u"am_kubAnfang");
}

TEST_F(MainWindow, AddressesOpenFromTheMenuAndByNavigation)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.show();
    QCoreApplication::processEvents();
    main.ax_Adr->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(main.mdi->activeSubWindow(), nullptr);
    EXPECT_EQ(main.mdi->activeSubWindow()->widget()->objectName(), u"am_Adr");
    // The second argument is the record to show: 7 has to arrive in ShowRecordId.
    main.Navigate(29, 7);
    EXPECT_EQ(am_Adr().ShowRecordId, 7);
    main.ax_AdrGruppen->trigger();
    EXPECT_EQ(main.mdi->activeSubWindow()->widget()->objectName(), u"am_Univers");
    // The address groups share the window am_Univers with other lists, so the window name alone is
    // not enough; ListIndex has to select the right one.
    EXPECT_EQ(am_Univers().ListIndex, 26);
    EXPECT_EQ(ui->beeps, 0);
}

// The mailing list's "neue Absenderadresse" opens the address input on a new address of kind
// "B"; a cancel stores none.
TEST_F(MainWindow, MailingListOpensTheAddressInput)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.show();
    main.ax_Mailingliste->trigger();
    QCoreApplication::processEvents();
    // Each call counts in a new transaction and so sees what is committed at that moment,
    // including rows the dialog might have stored.
    const auto adressen = [] {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR"));
        query.execute();
        return query.field(0).asInt();
    };
    const int vorher = adressen();
    QString dialog, titel, art;
    // The trigger below blocks while the dialog is open, so this has to be queued first; the timer
    // then fires inside the dialog's own event loop. Capturing by reference works because the
    // locals are still alive at that point.
    QTimer::singleShot(0, [&] {
        Tam_AdressenEingabe_2012 &eingabe = am_AdressenEingabe_2012();
        // Without a modal window the name stays empty and the comparison below fails, instead of a
        // null pointer being followed.
        dialog = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString();
        titel = eingabe.windowTitle();
        art = eingabe.Eigenschaften->dt.field(QStringLiteral("ART")).asText();
        // The cancel lets the trigger below return, so the fields have to be read before it.
        eingabe.ax_Cancel->trigger();
    });
    am_Mailingliste().ax_AbsenderNeu->trigger();
    EXPECT_EQ(dialog, u"am_AdressenEingabe_2012");
    EXPECT_EQ(titel, u"Neue Adresse anlegen");
    EXPECT_EQ(art, u"B");
    EXPECT_EQ(adressen(), vorher);
}

TEST_F(MainWindow, CloseWritesBackupWantedOnlyAfterADataChange)
{
    ASSERT_TRUE(Start());
    QTemporaryDir calendar;
    // Closing may write the desktop calendar file; the setting sends it to a temporary folder that
    // disappears with the test.
    dmPAR().SetStringComputerUser(QStringLiteral("DESKTOPKALENDERINI"), calendar.filePath(QStringLiteral("kalender.ini")));
    const QString before = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM"));
    {
        Tam_Main &main = am_Main();
        // An appointment change is not a data change in this sense: closing after it has to leave
        // the parameter as it was.
        SendWindowMessage(&main, WM_APPOINTMENTSCHANGED);
        EXPECT_TRUE(main.close());
        EXPECT_EQ(dmPAR().GetString(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM")), before);
    }
    // Fetched again, because the window of the block above has been closed.
    Tam_Main &main = am_Main();
    EXPECT_EQ(SendWindowMessage(&main, WM_DATACHANGED), 0);
    EXPECT_TRUE(main.DatenGeaendert);
    EXPECT_TRUE(main.close());
    const QString after = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_GEWUENSCHT_AM"));
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.isEmpty());
}

TEST_F(MainWindow, BackupMakesTheChosenAddressCopiesAndAnUnattendedCloseKeepsTheBackupDue)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    // One copy is switched on and the other off, so the files below show that each setting is read
    // for itself.
    dmPAR().SetBool(QStringLiteral("DATENSICHERUNG_CSVKOPIE_ENABLED"), true);
    dmPAR().SetBool(QStringLiteral("DATENSICHERUNG_HTMLKOPIE_ENABLED"), false);
    main.AdressKopien();
    const QString ordner = Datenbank().DokumentenOrdner();
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("OrgadeskAdressen.csv")));
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("OrgadeskAdressen.html")));

    // Due at exit, but nobody could press "Sichern": the program closes and the backup stays due.
    dmPAR().SetBool(QStringLiteral("DATENSICHERUNG_BEIM_BEENDEN"), true);
    // The new database stamps its creation as the last backup; a change in that same second would not count.
    dmPAR().SetString(QStringLiteral("DATENSICHERUNG_AM"), QStringLiteral("01.12.2026 08:00:00"));
    // Kept to show after closing that no backup was recorded as made.
    const QString zuletzt = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_AM"));
    // Without a data change no backup would be due, and the check after closing would prove
    // nothing.
    SendWindowMessage(&main, WM_DATACHANGED);
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(dmPAR().BackupBeimBeendenFaellig());
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("DATENSICHERUNG_AM")), zuletzt);
}

// Runs Press on the text window once it is shown.
void OnTextWindow(const std::function<void(Td_FormSL &)> &Press)
{
    // Press is captured by value, because this function returns before the timer fires and a
    // reference to the parameter would dangle by then.
    QTimer::singleShot(0, [Press] {
        // find() can give null when the window does not exist; Press runs only on a window that is
        // there and visible.
        if (Td_FormSL *window = SingleInstance<Td_FormSL>::find(); window && window->isVisible())
            Press(*window);
    });
}

TEST_F(MainWindow, IBConfBearbeitenSavesOnlyWithOK)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    QFile file(ConnectionFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept, so that the comparisons below also notice a change of encoding or
    // line ends.
    const QByteArray original = file.readAll();
    file.close();

    QString caption;
    OnTextWindow([&](Td_FormSL &window) {
        caption = window.windowTitle();
        // Something is typed before the cancel, so that there is a change to discard.
        window.me->appendPlainText(QStringLiteral("SERVER=nirgends"));
        window.bb_Cancel->click();
    });
    main.ax_IBConf->trigger();
    EXPECT_EQ(caption, ConnectionFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    file.close();
    // The copy belongs to a save, so a cancel must not create one.
    EXPECT_FALSE(QFile::exists(ConnectionFile() + QStringLiteral(".bak")));
    EXPECT_TRUE(ui->messages.isEmpty());

    OnTextWindow([](Td_FormSL &window) {
        window.me->appendPlainText(QStringLiteral("SERVER=nirgends"));
        window.bb_OK->click();
    });
    main.ax_IBConf->trigger();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old bytes stay as they were, and the new line is added with a Windows line end, CR LF.
    EXPECT_EQ(file.readAll(), original + "SERVER=nirgends\r\n");
    QFile backup(ConnectionFile() + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The copy holds the state before the save, byte for byte.
    EXPECT_EQ(backup.readAll(), original);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Das Programm muss neu gestartet werden."));
}

TEST(IBConfSpeichern, WritesTheTextAndKeepsTheOldFileBesideIt)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Orgadesk.IBConf"));
    {
        QFile old(file);
        old.open(QIODevice::WriteOnly);
        old.write("DATABASE=/alt/Orgadesk.fdb\r\nSERVER=\xE4lt\r\n");  // Windows-1252 "ä"
    }
    // Both lines are passed without line ends; the save adds them. The "Ü" is there to check the
    // encoding of the file.
    Tam_Main::IBConfSpeichern(file, {QStringLiteral("DATABASE=/neu/Orgadesk.fdb"), QStringLiteral("SERVER=Übersee")});
    QFile neu(file), backup(file + QStringLiteral(".bak"));
    ASSERT_TRUE(neu.open(QIODevice::ReadOnly));
    // In Windows-1252 "Ü" is the single byte DC, where UTF-8 would need two. The literal is split
    // after it because "b" and "e" are hex digits and would be read as part of the escape;
    // "\xE4lt" needs no split, since "l" is none.
    EXPECT_EQ(neu.readAll(), QByteArray("DATABASE=/neu/Orgadesk.fdb\r\nSERVER=\xDC" "bersee\r\n"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray("DATABASE=/alt/Orgadesk.fdb\r\nSERVER=\xE4lt\r\n"));
}

// A save that cannot be finished (here: the disk refuses more bytes) keeps the old file and
// leaves no temporary copy behind.
TEST(IBConfSpeichern, InterruptedSaveKeepsTheOldFileAndLeavesNoCopy)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Orgadesk.IBConf"));
    const QByteArray original("DATABASE=/alt/Orgadesk.fdb\r\n");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(original);
    }
    rlimit previous{};
    // The limit applies to the whole process, so the old value is kept and put back below.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write that exceeds the
    // limit fails with an error instead, which the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // 40 bytes lie between the two contents: the old file has 28, the new line has 61 even without
    // its line end. Only the soft limit is lowered, so it can be raised again afterwards.
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QStringList lines{QStringLiteral("DATABASE=/neu/ein/sehr/langer/Pfad/zur/Datenbank/Orgadesk.fdb")};
    EXPECT_THROW(Tam_Main::IBConfSpeichern(file, lines), EFileError);
    // Put back directly after the save and before the checks, so that neither they nor later tests
    // write under the small limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The old file has to be the only one left: no half-written new file, and no ".bak" either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orgadesk.IBConf")});
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
}

}  // namespace
