// The short address inputs: the customer's mask (short name from district and house number,
// its checks, values kept for the next entry) and the short input (a short name is needed,
// "Abbruch" leaves no row).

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
};

TEST_F(KurzeEingaben, CustomerMaskNamesTheAddressAfterItsStreetAndKeepsPlaceAndGroup)
{
    Tam_AdressenEingabeZelkInitiative &maske = am_AdressenEingabeZelkInitiative();
    // The kept values of the test's own layout file, not those of an earlier run.
    maske.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    QTimer::singleShot(0, [&] {
        maske.cb_Bezirk->SetKey(QStringLiteral("9301"));
        maske.ed_HN->setText(QStringLiteral("5"));
        maske.ed_PLZ->setText(QStringLiteral("50667"));
        maske.ed_Ort->setText(QStringLiteral("Köln"));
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

}  // namespace
