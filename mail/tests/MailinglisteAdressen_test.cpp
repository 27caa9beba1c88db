// The mailing-list window's address actions: where they stand, and the program's address
// dialogs they open (put in by the test), with what the window reads anew after a save.

#include "support/MailTest.h"

#include "FbGridView.h"
#include "am_Mailingliste.h"
#include "am_MailinglisteEingabe.h"
#include "d4FrameEingabeOT.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const auto *const mailinglisteAdressenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The window on the mailing 500 to one recipient. Each call of an address dialog is recorded,
// and what the dialog "saves" is committed by the test's own statement.
class MailinglisteAdressen : public MailTest {
protected:
    void SetUp() override
    {
        SetUpWith(1);
        Window = &am_Mailingliste();
        Window->PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), QVariantList{500}));
        Window->DoAfterScrollDelayed();
    }
    void TearDown() override
    {
        Tam_Mailingliste::AdressEingabe = nullptr;
        Tam_Mailingliste::GruppeZuweisen = nullptr;
        Td4FrameEingabeOT::UniversEingabe = savedUniversEingabe;
        MailTest::TearDown();
    }
    // The address input: records the call, runs Speichern (when given) and returns Ergebnis.
    void AdressEingabe(int Ergebnis, const QString &Speichern = QString())
    {
        Tam_Mailingliste::AdressEingabe = [this, Ergebnis, Speichern](int AdrID, const QString &Art) {
            eingaben << std::pair{AdrID, Art};
            if (!Speichern.isEmpty())
                ExecuteCommitted(Speichern);
            return Ergebnis;
        };
    }
    static QStringList Namen(const QList<QAction *> &Actions)
    {
        QStringList namen;
        for (const QAction *action : Actions)
            namen << action->objectName();
        return namen;
    }

    Tam_Mailingliste *Window = nullptr;
    QTemporaryDir Folder;
    QList<std::pair<int, QString>> eingaben;
    std::function<int(int, const QString &)> savedUniversEingabe = Td4FrameEingabeOT::UniversEingabe.Current();
};

// The toolbar, the list's popup and the recipients' popup offer the address actions; without
// the program's address dialogs an action reports the internal error once.
TEST_F(MailinglisteAdressen, TheActionsStandWhereTheyBelongAndSayWhenTheDialogIsMissing)
{
    const QStringList werkzeuge = Namen(Window->tb->actions());
    EXPECT_TRUE(werkzeuge.contains("ax_AdressenZuweisen"));
    EXPECT_TRUE(werkzeuge.contains("ax_NeueAdressgruppe"));
    EXPECT_EQ(Namen(Window->pugr->actions()).mid(0, 4),
              QStringList({"ax_AbsenderBearbeiten", "ax_AbsenderNeu", "ax_Vorschau", "ax_SendeProtokoll"}));
    EXPECT_EQ(Namen(Window->bp_Adr->actions()), QStringList({"ax_EmpfaengerBearbeiten", "ax_EinzelEmail"}));
    EXPECT_EQ(Window->ax_AdressenZuweisen->text(), "Adressen zur Adressgruppe zuweisen");
    EXPECT_EQ(Window->ax_NeueAdressgruppe->text(), "neue Adressgruppe anlegen");
    EXPECT_EQ(Window->ax_AbsenderBearbeiten->text(), "Absenderadresse bearbeiten");
    EXPECT_EQ(Window->ax_AbsenderNeu->text(), "neue Absenderadresse");
    EXPECT_EQ(Window->ax_EmpfaengerBearbeiten->text(), "Empfängeradresse bearbeiten");

    Td4FrameEingabeOT::UniversEingabe = nullptr;
    for (QAction *action : {Window->ax_AbsenderNeu, Window->ax_AdressenZuweisen, Window->ax_NeueAdressgruppe}) {
        const qsizetype vorher = Meldungen().size();
        action->trigger();
        ASSERT_EQ(Meldungen().size(), vorher + 1) << action->objectName().toStdString();
        EXPECT_TRUE(Meldungen().last().startsWith("Interner Fehler im Modul [")) << Meldungen().last().toStdString();
    }
}

// The sender's and the recipient's address open in the address input, a new sender as kind
// "B"; after a save the short names are read anew and the recipients stay on the edited one.
TEST_F(MailinglisteAdressen, SenderAndRecipientOpenInTheAddressInputAndASaveIsShown)
{
    AdressEingabe(200, QStringLiteral("UPDATE QJ_ADR SET KURZ='Büro neu' WHERE ID=200"));
    Window->ax_AbsenderBearbeiten->trigger();
    AdressEingabe(0);
    Window->ax_AbsenderNeu->trigger();
    EXPECT_EQ(eingaben, (QList<std::pair<int, QString>>{{200, QString()}, {0, QStringLiteral("B")}}));
    QString kurz;
    dmFast().GetAdresseKurz(200, kurz);
    EXPECT_EQ(kurz, "Büro neu") << "the settings cache is read anew";

    // A second recipient sorts before the first; the edited one sorts last after its save.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, EMAIL) VALUES (1002, 'S', 'Empf 00', "
                                    "'empf00@familie.example')"));
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (1002, 9001)"));
    Window->DoAfterScrollDelayed();
    ASSERT_TRUE(Window->dt_Adr.locate(QStringLiteral("ID"), QVariantList{1001}));
    eingaben.clear();
    AdressEingabe(1001, QStringLiteral("UPDATE QJ_ADR SET KURZ='Zeta' WHERE ID=1001"));
    Window->ax_EmpfaengerBearbeiten->trigger();
    EXPECT_EQ(eingaben, (QList<std::pair<int, QString>>{{1001, QString()}}));
    EXPECT_EQ(Window->dt_Adr.field(QStringLiteral("ID")).asInt(), 1001);
    EXPECT_EQ(Window->dt_Adr.field(QStringLiteral("KURZ")).asText(), "Zeta");
    EXPECT_TRUE(Meldungen().isEmpty()) << Meldungen().join('\n').toStdString();
}

// Addresses go into the filter's group, or into one picked in the dialog while the filter shows
// every group; a new group gets its members, the filter shows it and a new mailing starts.
TEST_F(MailinglisteAdressen, GroupsAreAssignedAndANewGroupLeadsToANewMailing)
{
    QList<int> zuweisungen;
    Tam_Mailingliste::GruppeZuweisen = [&](int GroupID) {
        zuweisungen << GroupID;
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, EMAIL) VALUES (%1, 'S', 'Neu %1', "
                                        "'neu%1@familie.example')")
                             .arg(1100 + zuweisungen.size()));
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (%1, 9001)")
                             .arg(1100 + zuweisungen.size()));
        return true;
    };
    Window->ax_AdressenZuweisen->trigger();
    Window->cb_Filter_Adressgruppen->SetKeyAsInteger(9001);
    Window->ax_AdressenZuweisen->trigger();
    EXPECT_EQ(zuweisungen, QList<int>({0, 9001}));
    EXPECT_EQ(Window->la_Anz2->text(), " an 3 Empfänger (mit Emailadressen)") << "the list is read anew";

    QList<QString> titel;
    int neueGruppe = 0;
    Td4FrameEingabeOT::UniversEingabe = [&](int ListNr, const QString &Titel) {
        EXPECT_EQ(ListNr, 26);
        titel << Titel;
        if (neueGruppe != 0)
            ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (%1, 26, 'CHOR', "
                                            "'Kinderchor')")
                                 .arg(neueGruppe));
        return neueGruppe;
    };
    Window->ax_NeueAdressgruppe->trigger();
    EXPECT_EQ(zuweisungen.size(), 2) << "a cancelled group assigns nothing";

    neueGruppe = 9050;
    bool neueMail = false;
    QTimer::singleShot(0, [&] {
        neueMail = am_MailinglisteEingabe().isVisible();
        am_MailinglisteEingabe().ax_Cancel->trigger();
    });
    Window->ax_NeueAdressgruppe->trigger();
    EXPECT_EQ(titel.size(), 2);
    EXPECT_FALSE(titel.last().isEmpty()) << "the code list's title";
    EXPECT_EQ(zuweisungen.last(), 9050);
    EXPECT_EQ(Window->cb_Filter_Adressgruppen->KeyAsInteger(), 9050);
    EXPECT_EQ(Window->cb_Filter_Adressgruppen->currentText(), "CHOR - Kinderchor");
    EXPECT_TRUE(neueMail) << "\"Neu\" runs for the new group";
    EXPECT_TRUE(Meldungen().isEmpty()) << Meldungen().join('\n').toStdString();
}

}  // namespace
