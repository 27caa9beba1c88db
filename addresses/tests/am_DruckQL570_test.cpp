// Address labels on the label printer: one page per address with five lines in their places,
// the default printer as a choice, the saved choice, and the address window's action.

#include "support/AdressTest.h"

#include "am_Adr.h"
#include "am_DruckQL570.h"
#include "vz7_KeyComboBox.h"
#include "SingleInstances.h"
#include "vz7_Parameter.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

const auto *const amDruckQL570Application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Two printers besides the default one; what is sent goes to Gesendet (pages, printer).
class LabelPrinter : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        Tam_DruckQL570::Druckerliste = [] { return QStringList{QStringLiteral("QL-570"), QStringLiteral("Büro")}; };
        Tam_DruckQL570::Senden = [this](const ReportDocument &Dokument, const QString &Drucker) {
            Gesendet.append({Dokument.PageCount(), Drucker});
        };
    }
    void TearDown() override
    {
        Tam_DruckQL570::Druckerliste = nullptr;
        Tam_DruckQL570::Senden = nullptr;
        AdressTest::TearDown();
    }
    QList<std::pair<int, QString>> Gesendet;
};

TEST_F(LabelPrinter, ThreeAddressesGiveThreePagesOfFiveLines)
{
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET AN1='Frau', AN2=NULL, AN3='Anna Müller' WHERE ID=101"));
    const ReportDocument seiten = am_DruckQL570().Seiten(Tam_DruckQL570::DataSet, {101, 102, 107});
    ASSERT_EQ(seiten.PageCount(), 3);
    const QStringList erste = seiten.Pages[0].Texts();
    ASSERT_GE(erste.size(), 4);
    EXPECT_EQ(erste.first(), u"Frau");
    EXPECT_TRUE(erste.contains(u"Anna Müller"));
    EXPECT_TRUE(erste.contains(u"Hauptstr. 1"));
    EXPECT_TRUE(erste.contains(u"10115 Berlin"));
    // The empty AN2 keeps its line: the name stands two lines below the first.
    const auto &items = seiten.Pages[0].Items;
    double yFrau = -1, yName = -1;
    for (const ReportItem &item : items) {
        if (item.Text == u"Frau")
            yFrau = item.Rect.top();
        if (item.Text == u"Anna Müller")
            yName = item.Rect.top();
    }
    ASSERT_GE(yFrau, 0);
    EXPECT_NEAR(yName - yFrau, 2 * items.front().Rect.height(), 0.5);
    EXPECT_TRUE(seiten.Pages[1].Texts().contains(u"20095 Hamburg"));

    EXPECT_EQ(am_DruckQL570().Seiten(Tam_DruckQL570::DataSet, {}).Pages.value(0).Texts(), QStringList());
}

TEST_F(LabelPrinter, DefaultPrinterIsAChoiceAndTheWindowPrintsTheListedAddresses)
{
    Tam_DruckQL570 &dialog = am_DruckQL570();
    dialog.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    QStringList texte;
    for (int i = 0; i < dialog.ED_ETIKETTENDRUCKER->Count(); ++i)
        texte << dialog.ED_ETIKETTENDRUCKER->itemText(i);
    EXPECT_EQ(texte, (QStringList{QStringLiteral("[Standarddrucker]"), QStringLiteral("QL-570"), QStringLiteral("Büro")}));
    EXPECT_EQ(dialog.ED_ETIKETTENDRUCKER->KeyList(), (QStringList{QString(), QStringLiteral("QL-570"), QStringLiteral("Büro")}));

    // Nothing chosen yet: the labels of the listed addresses go to the default printer.
    Tam_Adr &fenster = am_Adr();
    fenster.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    fenster.show();
    QCoreApplication::processEvents();
    fenster.ax_DruckDatasetEtikettQL570->trigger();
    ASSERT_EQ(Gesendet.size(), 1);
    EXPECT_EQ(Gesendet.first().first, fenster.dt.recordCount());
    EXPECT_EQ(Gesendet.first().second, QString());
}

TEST_F(LabelPrinter, TheSavedPrinterPrintsAlsoWhenTheDialogWasNotShown)
{
    const QString ini = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    {
        Tam_DruckQL570 &dialog = am_DruckQL570();
        dialog.PAR->DateiName = ini;
        dialog.ED_ETIKETTENDRUCKER->SetKey(QStringLiteral("QL-570"));
        dialog.PAR->Speichern();
        // Picked in the open dialog: its test page goes there; left with "Abbruch", the pick
        // is not saved, so the labels do not go there.
        dialog.show();
        dialog.ED_ETIKETTENDRUCKER->SetKey(QStringLiteral("Büro"));
        dialog.bb_Drucktest->click();
        dialog.ax_Cancel->trigger();
        ASSERT_FALSE(dialog.isVisible());
    }
    am_DruckQL570().PrintOne(101);

    // A new run of the program: the dialog has never been shown.
    SingleInstance<Tam_DruckQL570>::release();
    am_DruckQL570().PAR->DateiName = ini;
    am_DruckQL570().PrintOne(102);
    ASSERT_EQ(Gesendet.size(), 3);
    EXPECT_EQ(Gesendet.at(0), std::pair(1, QStringLiteral("Büro")));
    EXPECT_EQ(Gesendet.at(1), std::pair(1, QStringLiteral("QL-570")));
    EXPECT_EQ(Gesendet.at(2), std::pair(1, QStringLiteral("QL-570")));
}

TEST_F(LabelPrinter, WithoutAnyPrinterNothingIsPrinted)
{
    Tam_DruckQL570::Druckerliste = [] { return QStringList(); };
    am_DruckQL570().PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    am_DruckQL570().bb_DrucktestClick();
    EXPECT_TRUE(Gesendet.isEmpty());
    EXPECT_EQ(Meldungen().last(), u"Der Etikettendrucker ist nicht zugeordnet.");
}

}  // namespace
