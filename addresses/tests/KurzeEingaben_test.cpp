// The short address inputs: the customer's mask (short name from district and house number,
// its checks, values kept for the next entry) and the short input (a short name is needed and
// unique within its kind, "Abbruch" leaves no row).

#include "support/AdressTest.h"

#include "am_AdressenEingabeKlein.h"
#include "am_AdressenEingabeZelkInitiative.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const kurzeEingabenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class KurzeEingaben : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9301, 13, 'HS', 'Hauptstraße')"));
        dmFast().LoadAll();
    }
    // The mask filled for Hauptstraße 5 in 50667 Köln.
    static void Hauptstrasse5(Tam_AdressenEingabeZelkInitiative &Maske)
    {
        Maske.cb_Bezirk->SetKey(QStringLiteral("9301"));
        Maske.ed_HN->setText(QStringLiteral("5"));
        Maske.ed_PLZ->setText(QStringLiteral("50667"));
        Maske.ed_Ort->setText(QStringLiteral("Köln"));
    }
};

TEST_F(KurzeEingaben, CustomerMaskNamesTheAddressAfterItsStreetAndKeepsPlaceAndGroup)
{
    Tam_AdressenEingabeZelkInitiative &maske = am_AdressenEingabeZelkInitiative();
    // The kept values of the test's own layout file, not those of an earlier run.
    maske.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    QTimer::singleShot(0, [&] {
        Hauptstrasse5(maske);
        maske.ax_OK->trigger();
        EXPECT_TRUE(maske.isVisible());
        maske.cb_Adressgruppe->SetKey(QStringLiteral("9002"));
        maske.ax_OK->trigger();
    });
    const int id = maske.NeueAdresse();
    ASSERT_NE(id, 0);
    EXPECT_EQ(Meldungen(), QStringList{"Das Feld Adressgruppe muss ausgefüllt werden."});
    const QString sql = QStringLiteral("SELECT %1 FROM QJ_ADR WHERE ID=") + QString::number(id);
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("KURZ"))).toString(), u"HS - Hauptstraße 5");
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("STR"))).toString(), u"Hauptstraße 5");
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("ART"))).toString(), u"S");
    EXPECT_EQ(Committed(sql.arg(QStringLiteral("BEZIRK_ID"))).toInt(), 9301);
    EXPECT_FALSE(Committed(sql.arg(QStringLiteral("AN1"))).isValid());
    EXPECT_EQ(Committed(QStringLiteral("SELECT ADRGRP_ID FROM QJ_ADR_G WHERE ADR_ID=") + QString::number(id)).toInt(), 9002);

    QStringList danach;
    QTimer::singleShot(0, [&] {
        danach << maske.ed_HN->text() << maske.ed_PLZ->text() << maske.ed_Ort->text() << maske.cb_Adressgruppe->Key();
        maske.ed_Nam->setText(QStringLiteral("Berg"));
        maske.ed_Vor->setText(QStringLiteral("Eva"));
        maske.ed_HN->setText(QStringLiteral("7"));
        maske.ax_OK->trigger();
    });
    const int zweite = maske.NeueAdresse();
    EXPECT_EQ(danach, (QStringList{"", "50667", "Köln", "9002"}));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ || '|' || AN1 FROM QJ_ADR WHERE ID=") + QString::number(zweite)).toString(),
              u"Berg, Eva|Eva Berg");
}

TEST_F(KurzeEingaben, ShortInputNeedsAShortNameAndCancelLeavesNoRow)
{
    Tam_AdressenEingabeKlein &eingabe = am_AdressenEingabeKlein();
    const int vorher = Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt();
    QString kurz;
    QTimer::singleShot(0, [&] { eingabe.ax_Cancel->trigger(); });
    EXPECT_EQ(eingabe.NeueAdresse(QStringLiteral("Neue Person"), QStringLiteral("M"), kurz), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(), vorher);

    QTimer::singleShot(0, [&] {
        eingabe.ax_OK->trigger();
        EXPECT_TRUE(eingabe.isVisible());
        eingabe.dt.field(QStringLiteral("KURZ")).setText(QStringLiteral("Neue Kraft"));
        eingabe.ax_OK->trigger();
    });
    const int id = eingabe.NeueAdresse(QStringLiteral("Neue Person"), QStringLiteral("M"), kurz);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Meldungen(), QStringList{"Das Feld Kurzname muss ausgefüllt werden."});
    EXPECT_EQ(kurz, u"Neue Kraft");
    EXPECT_EQ(Committed(QStringLiteral("SELECT ART FROM QJ_ADR WHERE ID=") + QString::number(id)).toString(), u"M");
}

// The short input checks as the address input does: a short name that an address of the same
// kind has already (in any case) is refused with the form kept open; another kind may have it.
TEST_F(KurzeEingaben, ShortInputRefusesAShortNameThatItsKindHasAlready)
{
    // The fixture's staff member 103 is "Mitarbeiterin Meier".
    const QString zahl = QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE UPPER(KURZ)='MITARBEITERIN MEIER'");
    ASSERT_EQ(Committed(zahl).toInt(), 1);
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9502, 'S', 'Lieferant Berg')"));
    Tam_AdressenEingabeKlein &eingabe = am_AdressenEingabeKlein();
    QString kurz = QStringLiteral("MITARBEITERIN MEIER");
    QTimer::singleShot(0, [&] {
        eingabe.ax_OK->trigger();
        EXPECT_TRUE(eingabe.isVisible());
        eingabe.dt.field(QStringLiteral("KURZ")).setText(QStringLiteral("Lieferant Berg"));
        eingabe.ax_OK->trigger();
    });
    const int id = eingabe.NeueAdresse(QStringLiteral("Neue Person"), QStringLiteral("M"), kurz);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Meldungen(), QStringList{"Es gibt bereits eine Adresse mit dem Kurznamen \rMITARBEITERIN MEIER"});
    EXPECT_EQ(Committed(zahl).toInt(), 1);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=") + QString::number(id)).toString(),
              u"Lieferant Berg");
}

// The customer's mask checks as well: the short name it makes from district and house number
// exists among the addresses of kind "S" already, so "OK" is refused and the mask stays open
// with what was typed; another house number is saved.
TEST_F(KurzeEingaben, CustomerMaskRefusesAShortNameThatExistsAlready)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (9503, 'S', 'HS - Hauptstraße 5')"));
    Tam_AdressenEingabeZelkInitiative &maske = am_AdressenEingabeZelkInitiative();
    maske.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    QString ort;
    QTimer::singleShot(0, [&] {
        Hauptstrasse5(maske);
        maske.cb_Adressgruppe->SetKey(QStringLiteral("9002"));
        maske.ax_OK->trigger();
        EXPECT_TRUE(maske.isVisible());
        ort = maske.ed_Ort->text();
        maske.ed_HN->setText(QStringLiteral("6"));
        maske.ax_OK->trigger();
    });
    const int id = maske.NeueAdresse();
    ASSERT_NE(id, 0);
    EXPECT_EQ(Meldungen(), QStringList{"Es gibt bereits eine Adresse mit dem Kurznamen \rHS - Hauptstraße 5"});
    EXPECT_EQ(ort, u"Köln");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='HS - Hauptstraße 5'")).toInt(), 1);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=") + QString::number(id)).toString(),
              u"HS - Hauptstraße 6");
}

}  // namespace
