// The year view on the program's database: typing codes, the holiday account, and saving
// that keeps what the view does not show and refuses unknown codes.

#include "am_AnwesenheitJahressicht.h"
#include "am_DruckAnwesenheitJahresliste.h"
#include "support/AttendanceTest.h"

#include "Exceptions.h"
#include "dm_Fast.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Drives the year view as a user would, through selection, keys, check box and buttons, and
// compares the view's own cells with the rows in the database. Code reads what the view holds at
// the moment, Codes what has been stored, and the two differ until the view is saved. All tests
// share the single view instance, so each one opens it on 2025 and closes it at the end.
// Schliessen(true) saves the changes, Schliessen(false) drops them.
const auto *const amAnwesenheitJahressichtApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Gives every test one staff member, Anna, whose ID links the entries, the holiday account and the
// opened view.
class Jahressicht : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        Anna = Mitarbeiter(QStringLiteral("Anna"));
    }
    Tam_AnwesenheitJahressicht &Oeffnen()
    {
        Tam_AnwesenheitJahressicht &view = am_AnwesenheitJahressicht();
        view.Oeffnen(TvzkKalenderGridModus::kgmJahr, Anna, QStringLiteral("Anna"), QStringLiteral("M"), D(2025, 3, 3));
        return view;
    }
    // In this mode the column is the day and the row is the month, so the date itself addresses
    // the cell. Keys go in one by one, because the effect of each depends on the one before it.
    void Tippe(Tam_AnwesenheitJahressicht &view, TDateTime Datum, const QString &Tasten)
    {
        view.gr->SelectRect(TagVon(Datum), MonatVon(Datum), TagVon(Datum), MonatVon(Datum));
        for (QChar c : Tasten)
            view.grKeyPress(c);
    }
    QString Code(Tam_AnwesenheitJahressicht &view, TDateTime Datum) { return view.Zelle(Datum)->Status; }
    int Anna = 0;
};

TEST_F(Jahressicht, TypedKeysReplaceAppendAndClear)
{
    Tam_AnwesenheitJahressicht &view = Oeffnen();
    const TDateTime montag = D(2025, 3, 3);
    // The keys alternate between replacing and appending: "ula" gives U, then UL, then A. A blank
    // empties the cell, so " k" ends as K.
    struct Fall {
        const char *Tasten;
        const char *Code;
    } const faelle[] = {{"u", "U"}, {"ul", "UL"}, {"ula", "A"}, {" k", "K"}};
    for (const Fall &f : faelle) {
        Tippe(view, montag, QString::fromLatin1(f.Tasten));
        EXPECT_EQ(Code(view, montag), QString::fromLatin1(f.Code)) << f.Tasten;
        // The alternation carries on from one case to the next. After one or three keys the next
        // key would append, so one more is typed; the X it leaves behind is replaced by the next
        // case.
        if (QByteArray(f.Tasten).size() % 2)
            view.grKeyPress(u'x');  // puts the toggle back to "replace"
    }
    const TDateTime samstag = D(2025, 3, 8);
    Tippe(view, samstag, QStringLiteral("u"));
    EXPECT_TRUE(Code(view, samstag).isEmpty()) << "a Saturday takes no code while the box is off";
    view.Schliessen(false);
}

TEST_F(Jahressicht, HolidayAccountCountsTheFormulaInsideTheHistory)
{
    // The formula lists the codes that use up holiday; both codes entered below are in it.
    dmPAR().SetString(QStringLiteral("MITUFORMEL"), QStringLiteral("U;AU;UL;"));
    Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) "
                        "VALUES (GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 5, 0)").arg(Anna));
    // The history begins long before 2025 and is given no end date, so every entry below lies
    // inside it.
    Exec(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT) VALUES (GEN_ID(QJ_MITHIS, 1), 1, %1, '2020-01-01')")
             .arg(Anna));
    tr().commit();
    int u = 0, ul = 0;
    for (TDateTime d = D(2025, 3, 1); u + ul < 12; d = d + 1) {
        // Weekends and holidays of the program's own region are skipped, so the twelve entries lie
        // on working days wherever the test database is located.
        if (!IsWerktag(TBundesLand(dmFast().GetFeiertagRegion()), d))
            continue;
        // Ten entries of U, then two of UL. The code is chosen before the counter moves, so both
        // use the same value of u.
        Eintrag(QStringLiteral("M"), Anna, d, u < 10 ? QStringLiteral("U") : QStringLiteral("UL"));
        (u < 10 ? u : ul)++;
    }
    Tam_AnwesenheitJahressicht &view = Oeffnen();
    EXPECT_EQ(view.Soll, 30);
    EXPECT_EQ(view.Alt, 5);
    EXPECT_EQ(view.Gesamt, 12);
    // simplified removes the padding used for alignment. If no line matches, value(0) is an empty
    // string and the comparison fails without an index error.
    EXPECT_EQ(view.UrlaubsZeilen.filter(QStringLiteral("Urlaub gesamt")).value(0).simplified(),
              QStringLiteral("- 12 Tage Urlaub gesamt"));
    // 30 days for the year plus 5 from before, less 12 taken, leaves 23.
    EXPECT_EQ(view.UrlaubsZeilen.filter(QStringLiteral("Resturlaub")).value(0).simplified(),
              QStringLiteral("= 23 Tage Resturlaub"));
    // A time account of 0 produces no line at all.
    EXPECT_TRUE(view.UrlaubsZeilen.filter(QStringLiteral("Zeitkonto")).isEmpty());
    view.Schliessen(false);
}

TEST_F(Jahressicht, SavingKeepsHiddenWeekendEntriesAndNeverDuplicates)
{
    const TDateTime samstag = D(2025, 3, 8), montag = D(2025, 3, 10);
    Eintrag(QStringLiteral("M"), Anna, samstag, QStringLiteral("U"));
    Tam_AnwesenheitJahressicht &view = Oeffnen();
    // The first half only means something while the box is off, so the test stops here otherwise.
    ASSERT_FALSE(view.cx_AuchWochenEnde->isChecked());
    Tippe(view, montag, QStringLiteral("k"));
    view.Schliessen(true);
    // Codes returns a list of the day's entries, so comparing with a list of one also catches a
    // duplicate.
    EXPECT_EQ(Codes(Anna, samstag), QStringList{QStringLiteral("U")});
    EXPECT_EQ(Codes(Anna, montag), QStringList{QStringLiteral("K")});

    // Ticked while the view is open: the stored Saturday entry shows and is changed in place.
    Tam_AnwesenheitJahressicht &again = Oeffnen();
    again.cx_AuchWochenEnde->setChecked(true);
    EXPECT_EQ(Code(again, samstag), QStringLiteral("U"));
    // Column 8, row 3 is 8 March, the Saturday stored above.
    again.gr->SelectRect(8, 3, 8, 3);
    again.SetzeStatus(QStringLiteral("A"));
    again.Schliessen(true);
    EXPECT_EQ(Codes(Anna, samstag), QStringList{QStringLiteral("A")});
}

TEST_F(Jahressicht, AnUnknownCodeIsRefusedAndNothingIsSaved)
{
    const TDateTime montag = D(2025, 3, 10), dienstag = D(2025, 3, 11);
    Eintrag(QStringLiteral("M"), Anna, montag, QStringLiteral("U"));
    Tam_AnwesenheitJahressicht &view = Oeffnen();
    Tippe(view, montag, QStringLiteral("q"));
    // Moves the key alternation on, so that the k for Tuesday replaces and does not append.
    // Monday's code stays an unknown one.
    view.grKeyPress(u'x');
    Tippe(view, dienstag, QStringLiteral("k"));
    EXPECT_THROW(view.Speichern(), Exception);
    view.Schliessen(false);
    EXPECT_EQ(Codes(Anna, montag), QStringList{QStringLiteral("U")});
    // Tuesday's K is a valid code, yet it must not be stored either: one refused code holds back
    // the whole save.
    EXPECT_TRUE(Codes(Anna, dienstag).isEmpty());
}

// "Druck Jahr" opens the year list of the grid's year, "Druck Zeitraum" with the period box;
// after a change the user is asked to save first, and yes saves.
TEST_F(Jahressicht, ThePrintButtonsOpenTheYearListOfThePerson)
{
    Tam_AnwesenheitJahressicht &view = Oeffnen();
    EXPECT_EQ(view.bb_Druck->text(), QStringLiteral("Druck Jahr"));
    Tippe(view, D(2025, 3, 3), QStringLiteral("u"));
    // Queued before the click that raises the question. One answer is enough, because saving
    // leaves no changes for the second button to ask about.
    ui->queueAnswer(UserInteraction::Button::Yes);
    const struct {
        QPushButton *button;
        bool zeitraum;
    } faelle[] = {{view.bb_Druck, false}, {view.bb_DruckZeitraum, true}};
    for (const auto &fall : faelle) {
        // Set only inside the callback; without it, a form that never appeared would skip all the
        // checks unnoticed.
        bool gezeigt = false;
        // Handed over before the click, so it is in place when the form appears. Its last step
        // presses Cancel, which closes the form before the next case.
        WhenShown([&] {
            Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
            gezeigt = form.isVisible();
            EXPECT_EQ(form.Pfad, QStringLiteral("Planer_Jahresliste"));
            EXPECT_EQ(form.PersonId, Anna);
            // isHidden reports the state of the box itself, whereas isVisible would also depend on
            // its parents.
            EXPECT_EQ(form.gb_Zeitraum->isHidden(), !fall.zeitraum);
            // The year button presets 1 January of the grid's year; the period button leaves the
            // start unset.
            EXPECT_EQ(form.Start, fall.zeitraum ? TDateTime() : D(2025, 1, 1));
            form.bb_Cancel->click();
        });
        fall.button->click();
        EXPECT_TRUE(gezeigt);
    }
    EXPECT_EQ(Codes(Anna, D(2025, 3, 3)), QStringList{QStringLiteral("U")}) << "saved before the print";
    view.Schliessen(false);
    // Exactly one question for two clicks. The assertion also protects the access to the first
    // message below.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Wollen Sie die geänderten Daten vor dem Druck speichern?"));
}

}  // namespace
