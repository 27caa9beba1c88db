// The month view on the program's database: the limit of 300 persons, and months kept by the
// view until "Speichern" that "Abbruch" discards.

#include "am_AnwesenheitMonatssicht.h"
#include "aw_DruckV.h"
#include "support/AttendanceTest.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Puts the month view through whole sessions on a database filled by each test. Persons are
// created and committed, Oeffnen loads them with a query for one month, cells are selected and
// filled by key presses, and Schliessen ends the session: true saves, false discards. The outcome
// is then read from committed data and from the messages collected in ui. The tests call
// Schliessen after a refused Oeffnen as well, and reuse the same view reference for the next one.
const auto *const amAnwesenheitMonatssichtApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Monatssicht : public AttendanceTest {
protected:
    // The counter goes on from the previous call: Personen(300) makes "Person 000" to "Person
    // 299", and Personen(1) after it makes "Person 300", the 301st. Padding to three digits keeps
    // the text order of KURZ equal to the numeric order.
    void Personen(int Anzahl)
    {
        FbQuery query(tr());
        for (int i = 0; i < Anzahl; ++i, ++naechste)
            dmOT().NeueAdresse(query, QStringLiteral("M"), QStringLiteral("Person %1").arg(naechste, 3, 10, QLatin1Char('0')));
        tr().commit();
    }
    int naechste = 0;  // short names are unique within their kind
    // ID as the second sort key keeps the row order fixed even where two persons share a KURZ.
    static QString Liste() { return QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ, ID"); }
};

TEST_F(Monatssicht, ThreeHundredPersonsOpenAndOneMoreIsRefused)
{
    Personen(300);
    Tam_AnwesenheitMonatssicht &view = am_AnwesenheitMonatssicht();
    ASSERT_TRUE(view.Oeffnen(Liste(), QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
    // The additional row is row 0 above the persons; the first person is in row 1, as the cell
    // selections of the next test show.
    EXPECT_EQ(view.gr->RowCount(), 301);
    EXPECT_EQ(view.la_PersonenAnz->text(), QStringLiteral("300 Mitarbeiter"));
    view.Schliessen(false);
    // No message so far, so the single one expected below can come only from the refused opening.
    EXPECT_TRUE(ui->messages.isEmpty());

    Personen(1);
    EXPECT_FALSE(view.Oeffnen(Liste(), QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
    view.Schliessen(false);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.startsWith(QStringLiteral("Sie haben mehr als 300 Mitarbeiter ausgewählt.")))
        << ui->messages.first().text.toStdString();
}

TEST_F(Monatssicht, MonthChangeKeepsTheChangesUntilSpeichernAndAbbruchDiscardsBoth)
{
    const int anna = Mitarbeiter(QStringLiteral("Anna"));
    Tam_AnwesenheitMonatssicht &view = am_AnwesenheitMonatssicht();
    ASSERT_TRUE(view.Oeffnen(Liste(), QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
    // The column is the day of the month and the row is the person, so columns 3 to 4 of row 1 are
    // two days of Anna.
    view.gr->SelectRect(3, 1, 4, 1);  // Monday and Tuesday, 3 and 4 March 2025
    view.grKeyPress(u'u');
    view.gr->SetDatum(D(2025, 4, 1));
    // ZellenGeaendert answers for the month on screen: April is untouched, although the input for
    // March is still pending.
    EXPECT_FALSE(view.ZellenGeaendert());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PLANER")).toInt(), 0) << "nothing committed yet";
    view.gr->SelectRect(1, 1, 1, 1);  // Tuesday, 1 April 2025
    view.grKeyPress(u'k');
    view.Schliessen(false);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    EXPECT_TRUE(Codes(anna, D(2025, 3, 3)).isEmpty());
    EXPECT_TRUE(Codes(anna, D(2025, 4, 1)).isEmpty());

    ASSERT_TRUE(view.Oeffnen(Liste(), QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
    view.gr->SelectRect(3, 1, 3, 1);
    view.grKeyPress(u'u');
    EXPECT_EQ(view.Zelle(3, 1)->Status, QStringLiteral("U"));
    EXPECT_TRUE(view.ZellenGeaendert());
    view.gr->SetDatum(D(2025, 4, 1));
    // The answer is false again after the change to April, yet Schliessen(true) must still write
    // March; a save that relied on this answer alone would lose the "U" checked below.
    EXPECT_FALSE(view.ZellenGeaendert());
    view.Schliessen(true);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    for (const auto &m : ui->messages)
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(Codes(anna, D(2025, 3, 3)), QStringList{QStringLiteral("U")});
}

// "Drucken" opens the monthly list for the persons and the month shown.
TEST_F(Monatssicht, DruckenOpensTheMonthlyListOfThePersonsShown)
{
    Personen(3);
    Tam_AnwesenheitMonatssicht &view = am_AnwesenheitMonatssicht();
    ASSERT_TRUE(view.Oeffnen(Liste(), QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 12)));
    EXPECT_EQ(view.bb_Druck->text(), QStringLiteral("Drucken"));
    // Set only inside the callback, so the test fails if the form never appears and the checks in
    // there are skipped.
    bool gezeigt = false;
    // Registered before the click, because the form is shown and closed again, by bb_Cancel,
    // before click() returns.
    WhenShown([&] {
        Tam_plnDruckV &form = am_plnDruckV();
        gezeigt = form.isVisible();
        EXPECT_EQ(form.Pfad, QStringLiteral("Planer"));
        ASSERT_NE(form.Personen, nullptr);
        form.Personen->fetchAll();
        EXPECT_EQ(form.Personen->recordCount(), 3);
        // The view was opened on 12 March; the form gets the first of that month and its length of
        // 31 days.
        EXPECT_EQ(form.Monat, D(2025, 3, 1));
        EXPECT_EQ(form.Tage, 31);
        EXPECT_EQ(form.Art, QStringLiteral("M"));
        EXPECT_EQ(form.FilterBezeichnung, view.windowTitle());
        form.bb_Cancel->click();
    });
    view.bb_Druck->click();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(am_plnDruckV().Personen, nullptr) << "the list is forgotten afterwards";
    view.Schliessen(false);
    EXPECT_TRUE(ui->messages.isEmpty());
}

}  // namespace
