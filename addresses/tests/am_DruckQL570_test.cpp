// Address labels on the label printer: one page per address with five lines in their places,
// the default printer as a choice, and the address window's actions.

#include "support/AdressTest.h"

#include "am_Adr.h"
#include "PrintJob.h"
#include "am_DruckQL570.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class LabelPrinter : public AdressTest {};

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
    ASSERT_GE(dialog.ED_ETIKETTENDRUCKER->Count(), 1);
    EXPECT_EQ(dialog.ED_ETIKETTENDRUCKER->itemText(0), u"[Standarddrucker]");
    EXPECT_TRUE(dialog.ED_ETIKETTENDRUCKER->KeyList().value(0).isEmpty());

    QList<int> seiten;
    QString drucker = QStringLiteral("<keiner>");
    Tam_DruckQL570::Senden = [&](const ReportDocument &Dokument, const QString &Name) {
        seiten << Dokument.PageCount();
        drucker = Name;
    };
    Tam_Adr &fenster = am_Adr();
    fenster.PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
    fenster.show();
    QCoreApplication::processEvents();
    fenster.ax_DruckDatasetEtikettQL570->trigger();
    Tam_DruckQL570::Senden = nullptr;
    if (PrinterNames().isEmpty()) {
        EXPECT_EQ(Meldungen().last(), u"Der Etikettendrucker ist nicht zugeordnet.");
        GTEST_SKIP() << "no printer installed: the labels of the list were not sent";
    }
    ASSERT_EQ(seiten.size(), 1);
    EXPECT_EQ(seiten.first(), fenster.dt.recordCount());
    EXPECT_TRUE(drucker.isEmpty());
}

}  // namespace
