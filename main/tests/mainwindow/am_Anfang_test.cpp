// The start page after the program's start on a database with an appointment and an open
// to-do: the four-week calendar draws the appointment in its day, the to-do list lists the
// to-do; closing writes the desktop-calendar file only when the settings ask for it; a sample
// set that did not finish is named at the start and offered again.

#include "am_Anfang.h"
#include "am_Main.h"
#include "am_frDesktopkalender.h"
#include "am_rvToDoListe.h"
#include "support/MainWindowTest.h"

#include "Clocks.h"
#include "SchreibAktion.h"
#include "WindowMessage.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "dm_PAR.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextBrowser>

#include <utility>

#include <gtest/gtest.h>

namespace {

class Startseite : public MainWindowTest {
protected:
    // Runs the event queue several times, because handling one event can post another that a
    // single pass might leave waiting.
    static void Warten()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Stores an appointment for the active user through the service, in a write action of its own.
    // The commit comes before the return, so a window that reads afterwards can see the row.
    static void Termin(const QString &Kurz, TDateTime Von)
    {
        TOrgTermin termin;
        termin.BearbId = Datenbank().BearbeiterID();
        termin.Art = QStringLiteral("E");
        termin.Kurz = Kurz;
        termin.Von = Von;
        termin.Farbe = 0x0000FF;
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        TdmOrgService::Speichern(aktion, termin);
        aktion.Commit();
    }
    // Counterpart of Termin for to-dos: the same user, and again its own committed write action.
    // Erledigt decides whether the start page should list the entry.
    static void ToDo(const QString &Kurz, bool Erledigt)
    {
        TOrgToDo todo;
        todo.BearbId = Datenbank().BearbeiterID();
        todo.Kurz = Kurz;
        todo.Erledigt = Erledigt;
        todo.AngelegtAm = Clocks::workingDate();
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        TdmOrgService::Speichern(aktion, todo);
        aktion.Commit();
    }
};

TEST_F(Startseite, CalendarDrawsTheAppointmentsAndTheToDoListTheOpenToDos)
{
    ASSERT_TRUE(Start());
    Tam_Main &main = am_Main();
    main.resize(1000, 700);
    main.show();
    Warten();
    // Entered after the start, as a user does in the organiser's windows; then back to the
    // start page ("Anfang").
    const TDateTime heute = Clocks::workingDate().datePart();
    // A TDateTime counts in days, so 10.5 / 24 is half past ten, which the calendar has to show as
    // "10:30". The second appointment has no fraction, falls on midnight and is expected without a
    // time.
    Termin(QStringLiteral("Zahnarzt"), heute + 10.5 / 24);
    Termin(QStringLiteral("Übermorgen"), heute + 2);
    ToDo(QStringLiteral("Steuererklärung"), false);
    ToDo(QStringLiteral("Schon gemacht"), true);
    // The entries went straight to the database, past the windows; returning to the start page is
    // what has to bring them into view.
    SendWindowMessage(&main, WM_BACKTOSTART);
    Warten();
    Tam_Anfang &anfang = am_Anfang();

    const QString todos = anfang.ToDoListe->rv->toPlainText();
    EXPECT_TRUE(todos.contains(QStringLiteral("Steuererklärung"))) << todos.toStdString();
    EXPECT_FALSE(todos.contains(QStringLiteral("Schon gemacht")));

    TDesktopkalenderCanvas *kalender = anfang.Desktopkalender->Canvas;
    ASSERT_NE(kalender, nullptr);
    QStringList gezeigt;
    for (int i = 0; i < kalender->ObjectCount(); ++i) {
        // The cast is unchecked and relies on the canvas holding only TDesktopkalenderObject
        // entries.
        const auto *o = static_cast<const TDesktopkalenderObject *>(kalender->GetObject(i));
        // Day and caption are joined into one text, such as "15.03. 10:30 Zahnarzt", so that a
        // match proves the appointment stands in the right day and not merely somewhere in the
        // calendar.
        gezeigt << o->Datum.toDate().toString(QStringLiteral("dd.MM.")) + u' ' + o->Anzeige;
    }
    const QString tag = heute.toDate().toString(QStringLiteral("dd.MM.")) + u' ';
    EXPECT_TRUE(gezeigt.contains(tag + QStringLiteral("10:30 Zahnarzt"))) << gezeigt.join(u'|').toStdString();
    EXPECT_TRUE(gezeigt.contains((heute + 2).toDate().toString(QStringLiteral("dd.MM. ")) + QStringLiteral("Übermorgen")));
    // Filling the page must leave no write transaction open.
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(Startseite, ClosingWritesTheCalendarFileOnlyWhenTheSettingsAskForIt)
{
    ASSERT_TRUE(Start());
    const QString datei = ProgramFolder() + QStringLiteral("vzkDesktopKalender.ini");
    // Points the calendar file into the test's program folder, where its existence can be checked.
    dmPAR().SetStringComputerUser(QStringLiteral("DESKTOPKALENDERINI"), datei);
    Termin(QStringLiteral("Zahnarzt"), Clocks::workingDate().datePart() + 0.5);
    // The order matters: with true first, the file would already exist when the pass with false
    // expects none.
    for (bool an : {false, true}) {
        SCOPED_TRACE(an);
        dmPAR().SetBool(QStringLiteral("TERMINETODESKTOPKALENDER"), an);
        // Fetched in each pass, because the previous pass closed the main window.
        Tam_Main &main = am_Main();
        main.show();
        Warten();
        // Sent in both passes, so that the setting is the only difference between them.
        SendWindowMessage(&main, WM_APPOINTMENTSCHANGED);
        ui->messages.clear();
        EXPECT_TRUE(main.close());
        EXPECT_EQ(QFile::exists(datei), an);
        EXPECT_TRUE(ui->messages.isEmpty());
    }
}

TEST_F(Startseite, ASampleSetThatDidNotFinishIsNamedAtTheStartAndOfferedAgain)
{
    ASSERT_TRUE(Start());
    // What a run of the Brandenburg facility sample leaves when the program ends half way.
    FbQuery query(Datenbank().trMandant);
    for (const auto &[name, wert] : {std::pair{"DEMODATENBEGONNEN", "1"}, std::pair{"DEMODATENBEGONNENLAND", "4"}}) {
        // MATCHING (NAME) updates a row that already exists and inserts one otherwise, so the test
        // does not depend on what the new database contains.
        query.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), :NAME, "
                                    ":WERT) MATCHING (NAME)"));
        query.param(QStringLiteral("NAME")).setText(QLatin1String(name));
        query.param(QStringLiteral("WERT")).setText(QLatin1String(wert));
        query.execute();
    }
    // Committed before the main window is first fetched, so the start finds both parameters.
    CommitIfActive(Datenbank().trMandant);
    ui->messages.clear();
    // Queued before show(), since the question comes up during the start. Answering No keeps the
    // data, and the start page can then be checked.
    ui->queueAnswer(UserInteraction::Button::No);
    Tam_Main &main = am_Main();
    main.show();
    Warten();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text,
              QStringLiteral("Die Demodaten \"Brandenburger Personalbedarf und Meldebogen\" wurden nicht vollständig "
                             "angelegt: das Anlegen wurde vor seinem Ende abgebrochen.\r\rSollen die Demodaten jetzt "
                             "neu angelegt werden?\rDabei gehen die bisherigen Daten verloren."));
    // Yes would discard the existing data, so the preselected button has to be No.
    EXPECT_EQ(ui->messages[0].defaultButton, UserInteraction::Button::No);
    EXPECT_TRUE(am_Anfang().isVisible()) << "the start goes on to the start page";
}

}  // namespace
