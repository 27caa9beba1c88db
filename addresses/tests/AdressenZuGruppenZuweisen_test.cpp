// The group assignment dialog keeps its changes until "Speichern": "Abbruch" after a change
// asks and discards them; ">" and ">>" add, "<<" empties the group. "Speichern" is one action at
// the dialog's end: nothing is written or held open while the user works.

#include "support/AdressTest.h"

#include "am_AdressenZuGruppenZuweisen.h"
#include "dm_Datenbank.h"
#include "vz7_KeyComboBox.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Plays the user of a modal dialog. Each test queues a zero-delay timer and then calls
// ExecuteGruppe, which returns only once the dialog has closed; the queued lambda runs in between
// and triggers the dialog's actions. What the lists show is then compared with the committed rows
// of group 9003, which starts without members.
const auto *const adressenZuGruppenZuweisenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Zuweisen : public AdressTest {
protected:
    static int Mitglieder(int Gruppe)
    {
        return Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G WHERE ADRGRP_ID=") + QString::number(Gruppe)).toInt();
    }
    static int OffeneSchreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
};

TEST_F(Zuweisen, CancelAfterChangesAsksAndDiscards)
{
    Tam_AdressenZuGruppenZuweisen &dialog = am_AdressenZuGruppenZuweisen();
    int links = 0, rechts = 0;
    QTimer::singleShot(0, [&] {
        links = dialog.dt_L.recordCount();
        dialog.ax_AddSelected->trigger();
        dialog.ax_AddSelected->trigger();
        rechts = dialog.dt_R.recordCount();
        // The answer must be queued before the trigger, because the question comes up while the
        // action runs. No keeps the dialog open, Yes closes it and ExecuteGruppe returns false.
        ui->queueAnswer(UserInteraction::Button::No);
        dialog.ax_Cancel->trigger();
        EXPECT_TRUE(dialog.isVisible());
        ui->queueAnswer(UserInteraction::Button::Yes);
        dialog.ax_Cancel->trigger();
    });
    EXPECT_FALSE(dialog.ExecuteGruppe(9003));
    EXPECT_EQ(dialog.windowTitle(), u"Adressen zur Adressgruppe LEER - Ohne Mitglieder");
    EXPECT_EQ(links, 8);
    EXPECT_EQ(rechts, 2);
    EXPECT_EQ(Meldungen().last(), u"Wollen Sie die Änderungen in der Auswahl verwerfen?");
    EXPECT_EQ(Mitglieder(9003), 0);
}

TEST_F(Zuweisen, SaveKeepsAddedAndRemovedMembers)
{
    Tam_AdressenZuGruppenZuweisen &dialog = am_AdressenZuGruppenZuweisen();
    QTimer::singleShot(0, [&] {
        dialog.cb_Filter_AdressArt->SetKey(QStringLiteral("S"));
        // Loads the left list again under the filter, so that ">>" takes the 4 addresses of kind
        // "S" and not the 8 that the unfiltered list holds.
        dialog.LadeLinks();
        dialog.ax_AddAll->trigger();
        EXPECT_EQ(dialog.dt_R.recordCount(), 4);
        dialog.ax_OK->trigger();
    });
    EXPECT_TRUE(dialog.ExecuteGruppe(9003));
    EXPECT_EQ(Mitglieder(9003), 4);
    EXPECT_TRUE(Meldungen().isEmpty());

    // The timer fires once, so the second run needs its own. It starts from the 4 members just
    // saved.
    QTimer::singleShot(0, [&] {
        dialog.ax_DelAll->trigger();
        dialog.ax_OK->trigger();
    });
    EXPECT_TRUE(dialog.ExecuteGruppe(9003));
    EXPECT_EQ(Mitglieder(9003), 0);
}

TEST_F(Zuweisen, SavingIsOneActionAtTheEndAndNothingIsWrittenOrHeldWhileTheDialogIsOpen)
{
    Tam_AdressenZuGruppenZuweisen &dialog = am_AdressenZuGruppenZuweisen();
    QTimer::singleShot(0, [&] {
        dialog.cb_Filter_AdressArt->SetKey(QStringLiteral("S"));
        dialog.LadeLinks();
        dialog.ax_AddAll->trigger();
        dialog.ax_DelSelected->trigger();
        EXPECT_EQ(dialog.dt_R.recordCount(), 3);
        EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
        EXPECT_EQ(Mitglieder(9003), 0);
        // Another workstation adds an address meanwhile: the save keeps it.
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (103, 9003)"));
        dialog.ax_OK->trigger();
    });
    EXPECT_TRUE(dialog.ExecuteGruppe(9003));
    // 4 added less 1 removed leaves 3, and address 103 from the other workstation makes 4. A save
    // that replaced the group's rows with the dialog's list would end at 3.
    EXPECT_EQ(Mitglieder(9003), 4);
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
}

}  // namespace
