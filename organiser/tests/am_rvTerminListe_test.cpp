// The start page's appointment and to-do lists on a small set of appointments and to-dos:
// each date once, links in one-line mode, nothing checked, and other users' private to-dos.

#include "am_rvTerminListe.h"
#include "am_rvToDoListe.h"

#include "../../database/modules/organiser/tests/support/OrganiserTest.h"
#include "TestApplication.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Fills the start page's appointment and to-do cards from a few rows and checks the plain text
// they produce. The fixture adds three appointments on two days; the to-do test adds its own rows.
// Each test creates a card, lets its queued start-up work run, sets the filter controls and then
// calls Text(), which refreshes the card before reading it.
const auto *const amRvTerminListeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class StartListen : public OrganiserTest {
protected:
    void SetUp() override
    {
        OrganiserTest::SetUp();
        Termin("E", "Sitzung", D(2026, 3, 4, 9), TDateTime(), 0, 0, QStringLiteral("Raum 1"));
        Termin("E", "Essen", D(2026, 3, 4, 12), TDateTime(), 0, 0, QStringLiteral("Kantine"));
        Termin("E", "Bericht", D(2026, 3, 6), TDateTime(), 0, 0, QStringLiteral("Abgabe"));
    }
    // A changed control is only sure to show after Refresh(), so the tests call this again after
    // each change. Taking the base class lets both cards use it.
    QString Text(Tam_rvGrundlage &Card)
    {
        Card.Refresh();
        return Card.rv->toPlainText();
    }
    void ToDo(const char *Kurz, int Owner, int Privat, const char *Erledigt = "N")
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_TODO (ID, BEARB_ID, KURZ, PRIVAT, ERLEDIGT, ANGELEGT_AM) "
                                    "VALUES (GEN_ID(QJ_TODO, 1), :B, :K, :P, :E, CURRENT_TIMESTAMP)"));
        query.param(QStringLiteral("B")).setInt(Owner);
        query.param(QStringLiteral("K")).setText(QString::fromUtf8(Kurz));
        query.param(QStringLiteral("P")).setInt(Privat);
        query.param(QStringLiteral("E")).setText(QString::fromLatin1(Erledigt));
        query.execute();
        // Committed at once, so that a card reading in another transaction sees the row.
        tr().commit();
    }
};

TEST_F(StartListen, EachDateOnceAndNothingCheckedIsEmpty)
{
    Tam_rvTerminListe liste(nullptr);
    QCoreApplication::processEvents();  // the stored settings load first
    // Stored settings may have left other boxes checked, so all but the appointments are switched
    // off here.
    for (QCheckBox *box : liste.pa_Einstellungen->findChildren<QCheckBox *>())
        box->setChecked(box == liste.cx_Termine);
    liste.bb_Datum->SetAnzeigeModus(vzkdbm_Monat);
    liste.bb_Datum->SetDatum(D(2026, 3, 1));
    const QString text = Text(liste);
    // Sitzung and Essen share 4 March, so a date repeated for each appointment would count 2.
    EXPECT_EQ(text.count(QStringLiteral("04.03.2026")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("06.03.2026")), 1);
    EXPECT_LT(text.indexOf(QStringLiteral("Sitzung")), text.indexOf(QStringLiteral("Bericht")));
    liste.cx_Einzeilig->setChecked(true);
    const QString einzeilig = Text(liste);
    EXPECT_TRUE(einzeilig.contains(QStringLiteral("Essen")));
    // One entry for each of the three appointments, not one for each of the two dates.
    EXPECT_EQ(liste.sl_Jump.size(), 3);
    for (QCheckBox *box : {liste.cx_Termine, liste.cx_ZyklTermine, liste.cx_Jahrestage})
        box->setChecked(false);
    EXPECT_TRUE(Text(liste).trimmed().isEmpty());
}

TEST_F(StartListen, ToDoListHidesOthersPrivateAndDoneToDos)
{
    // One row for each case: own private and another's public to-do are shown, another's private
    // and a done one are not.
    ToDo("Eigene", Benutzer, 1);
    ToDo("Offen fuer alle", Anderer, 0);
    ToDo("Bernds Geheimnis", Anderer, 1);
    ToDo("Schon erledigt", Benutzer, 0, "J");
    Tam_rvToDoListe liste(nullptr);
    QCoreApplication::processEvents();
    liste.cx_Erledigt->setChecked(false);
    liste.cx_Einzeilig->setChecked(false);
    // Key 0 has to leave the list unfiltered here: the rows are stored without a priority and are
    // still expected.
    liste.cb_Filter_Prio->SetKeyAsInteger(0);
    const QString text = Text(liste);
    EXPECT_TRUE(text.contains(QStringLiteral("Eigene")));
    EXPECT_TRUE(text.contains(QStringLiteral("Offen fuer alle")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bernds Geheimnis")));
    EXPECT_FALSE(text.contains(QStringLiteral("Schon erledigt")));
    liste.cx_Erledigt->setChecked(true);
    EXPECT_TRUE(Text(liste).contains(QStringLiteral("Schon erledigt")));
    // Showing done to-dos must not bring back another user's private ones.
    EXPECT_FALSE(Text(liste).contains(QStringLiteral("Bernds Geheimnis")));
}

}  // namespace
