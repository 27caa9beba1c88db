// "Speichern" of the attendance: a day changed on another workstation while the year view was
// open is never overwritten, and no write stays open after "Speichern" or "Abbruch" of the
// view or of the entitlement dialog.

#include "am_AnwesenheitJahressicht.h"
#include "am_MitUrlaubEingabe.h"
#include "support/AttendanceTest.h"

#include "AnwesenheitDienst.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "jqnEdit.h"

#include <QCheckBox>

namespace {

const auto *const amAnwesenheitSpeichernApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString GeaendertMeldung =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");
const QString EingetragenMeldung =
    QStringLiteral("Der Tag 10.03.2025 wurde inzwischen von einem anderen Benutzer eingetragen.");

class AnwesenheitSpeichern : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        Anna = Mitarbeiter(QStringLiteral("Anna"));
    }
    static int AktiveSchreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
    // The year view shown for Anna, Work run while it is open.
    bool Jahressicht(const std::function<void(Tam_AnwesenheitJahressicht &View)> &Work)
    {
        Tam_AnwesenheitJahressicht &view = am_AnwesenheitJahressicht();
        WennSichtbar(view, Work);
        return view.Execute(TvzkKalenderGridModus::kgmJahr, Anna, QStringLiteral("Anna"), QStringLiteral("M"),
                            D(2025, 3, 3));
    }
    // Loading the view may process events (the wait hint of a query): Work waits until it is
    // shown.
    static void WennSichtbar(Tam_AnwesenheitJahressicht &View,
                             const std::function<void(Tam_AnwesenheitJahressicht &View)> &Work)
    {
        WhenShown([&View, Work] {
            if (View.isVisible())
                Work(View);
            else
                WennSichtbar(View, Work);
        });
    }
    // Code applied to the day as a double-click in the status panel does.
    static void Setze(Tam_AnwesenheitJahressicht &View, TDateTime Datum, const QString &Code)
    {
        View.gr->SelectRect(TagVon(Datum), MonatVon(Datum), TagVon(Datum), MonatVon(Datum));
        View.SetzeStatus(Code);
    }
    int Anna = 0;
};

// Monday's entry as read is changed, deleted or (the day empty when read) filled elsewhere
// before "Speichern": the save is refused with the message, the view keeps the input, and
// Tuesday, typed too, is not written either.
TEST_F(AnwesenheitSpeichern, ADayChangedElsewhereMeanwhileRefusesTheWholeSave)
{
    const TDateTime montag = D(2025, 3, 10), dienstag = D(2025, 3, 11);
    const int k = StatusId(QStringLiteral("K"));
    tr().commit();
    struct Fall {
        const char *Name;
        bool Gespeichert;  // Monday holds "U" when the view opens
        QString Anderswo;
        QStringList Danach;
        QString Meldung;
    } const faelle[] = {
        {"geändert", true, QStringLiteral("UPDATE QJ_PLANER SET STATUS_ID=%1 WHERE PERSON_ID=%2").arg(k).arg(Anna), {"K"},
         GeaendertMeldung},
        {"gelöscht", true, QStringLiteral("DELETE FROM QJ_PLANER WHERE PERSON_ID=%1").arg(Anna), {}, GeaendertMeldung},
        {"eingetragen", false,
         QStringLiteral("INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (GEN_ID(QJ_PLANER, 1), "
                        "'2025-03-10', %1, %2, 'M')").arg(k).arg(Anna),
         {"K"}, EingetragenMeldung},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        ExecuteCommitted(QStringLiteral("DELETE FROM QJ_PLANER"));
        if (fall.Gespeichert)
            Eintrag(QStringLiteral("M"), Anna, montag, QStringLiteral("U"));
        ui->messages.clear();
        const bool gespeichert = Jahressicht([&](Tam_AnwesenheitJahressicht &view) {
            Setze(view, montag, QStringLiteral("A"));
            Setze(view, dienstag, QStringLiteral("K"));
            ExecuteCommitted(fall.Anderswo);
            view.ax_OK->trigger();
            EXPECT_TRUE(view.isVisible());
            EXPECT_EQ(view.Zelle(montag)->Status, QStringLiteral("A"));
            EXPECT_EQ(view.Zelle(dienstag)->Status, QStringLiteral("K"));
            EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
            ui->queueAnswer(UserInteraction::Button::Yes);  // "Wollen Sie die Änderungen verwerfen?"
            view.ax_Cancel->trigger();
        });
        EXPECT_FALSE(gespeichert);
        ASSERT_FALSE(ui->messages.isEmpty());
        EXPECT_TRUE(ui->messages.first().text.contains(fall.Meldung)) << ui->messages.first().text.toStdString();
        EXPECT_EQ(Codes(Anna, montag), fall.Danach);
        EXPECT_TRUE(Codes(Anna, dienstag).isEmpty());
    }
}

// Two planners fill Monday of the same person: the other workstation saves first. The view's
// "Speichern" is refused naming the day and writes nothing; its input stays, and once the user
// empties Monday, Tuesday is saved and the other planner's Monday stays.
TEST_F(AnwesenheitSpeichern, TheSecondPlannerOfADayIsToldAndKeepsItsOtherDays)
{
    const TDateTime montag = D(2025, 3, 10), dienstag = D(2025, 3, 11);
    const int u = StatusId(QStringLiteral("U"));
    tr().commit();
    FbConnection zweiterArbeitsplatz(Datenbank().dbMandant.Connection().params());
    zweiterArbeitsplatz.attach();
    const bool gespeichert = Jahressicht([&](Tam_AnwesenheitJahressicht &view) {
        Setze(view, montag, QStringLiteral("A"));
        Setze(view, dienstag, QStringLiteral("K"));
        {
            TSchreibAktion anderer(zweiterArbeitsplatz);
            std::vector<AnwesenheitDienst::TTag> tag{{Anna, montag, 0, 0, u, false}};
            AnwesenheitDienst::SpeichereTage(anderer, QStringLiteral("M"), tag);
            anderer.Commit();
        }
        view.ax_OK->trigger();
        ASSERT_TRUE(view.isVisible());
        EXPECT_EQ(Meldungen(), QStringList{EingetragenMeldung});
        EXPECT_EQ(view.Zelle(montag)->Status, QStringLiteral("A"));
        EXPECT_EQ(view.Zelle(dienstag)->Status, QStringLiteral("K"));
        EXPECT_EQ(Codes(Anna, montag), QStringList{QStringLiteral("U")});
        EXPECT_TRUE(Codes(Anna, dienstag).isEmpty());
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);

        Setze(view, montag, QString());
        view.ax_OK->trigger();
    });
    EXPECT_TRUE(gespeichert);
    EXPECT_EQ(Codes(Anna, montag), QStringList{QStringLiteral("U")});
    EXPECT_EQ(Codes(Anna, dienstag), QStringList{QStringLiteral("K")});
    EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
}

TEST_F(AnwesenheitSpeichern, NoWriteStaysOpenAfterSpeichernOrAbbruch)
{
    const TDateTime montag = D(2025, 3, 10);
    for (const bool speichern : {false, true}) {
        SCOPED_TRACE(speichern ? "Speichern" : "Abbruch");
        if (!speichern)
            ui->queueAnswer(UserInteraction::Button::Yes);  // "Wollen Sie die Änderungen verwerfen?"
        const bool ok = Jahressicht([&](Tam_AnwesenheitJahressicht &view) {
            Setze(view, montag, QStringLiteral("U"));
            view.cx_AuchWochenEnde->setChecked(true);
            (speichern ? view.ax_OK : view.ax_Cancel)->trigger();
        });
        EXPECT_EQ(ok, speichern);
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
        EXPECT_EQ(Codes(Anna, montag), speichern ? QStringList{QStringLiteral("U")} : QStringList());
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='ANWAUCHAMWOCHENENDEM' AND WERT='Ja'"))
                      .toInt(),
                  speichern ? 1 : 0);

        Tam_MitUrlaubEingabe &dialog = am_MitUrlaubEingabe();
        WhenShown([&] {
            dialog.ed_Urlaub->SetAsInteger(30);
            if (speichern)
                Ok(dialog);
            else
                dialog.ax_Cancel->trigger();
        });
        const int id = dialog.Anlegen(Anna);
        EXPECT_EQ(id != 0, speichern);
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_MITURLAUB WHERE MIT_ID=%1 AND URLAUB=30").arg(Anna))
                      .toInt(),
                  speichern ? 1 : 0);
    }
}

// With the staff's meal money from attendance (mode 5), "Speichern" enters the meal money of the
// changed month in the same action: two days "A" at 3.20 give 6.40 for March. Taken from
// entries (mode 4), nothing is entered.
TEST_F(AnwesenheitSpeichern, SpeichernEntersTheMealMoneyOfTheChangedMonth)
{
    Exec(QStringLiteral("INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, WOFUER, AKTIV) VALUES (1, 'M1', 'Mittag', 3.2, 4, 'J')"));
    Exec(QStringLiteral("UPDATE QJ_KALSTA SET EGPREIS_ID=1 WHERE STATUS='A' AND ART='M'"));
    tr().commit();
    for (const auto &[modus, erwartet] : {std::pair{4, QString()}, std::pair{5, QStringLiteral("2 6.40")}}) {
        SCOPED_TRACE(modus);
        ExecuteCommitted(QStringLiteral("DELETE FROM QJ_PLANER"));
        FbQuery parameter(tr());
        dmOT().SetParHisInt(parameter, 2, TDateTime(), modus);
        tr().commit();
        dmFast().LoadAll();
        const bool gespeichert = Jahressicht([&](Tam_AnwesenheitJahressicht &view) {
            Setze(view, D(2025, 3, 10), QStringLiteral("A"));
            Setze(view, D(2025, 3, 11), QStringLiteral("A"));
            view.ax_OK->trigger();
        });
        EXPECT_TRUE(gespeichert);
        EXPECT_EQ(Committed(QStringLiteral("SELECT ANZAHL || ' ' || BETRAG FROM QJ_EGEINGABE WHERE QUELLE=3 AND ADR_ID=%1 "
                                           "AND DATUM='2025-03-01'").arg(Anna)).toString(),
                  erwartet);
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
    }
}

}  // namespace
