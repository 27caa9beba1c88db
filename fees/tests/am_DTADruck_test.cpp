// "Kassenschnittstelle drucken": a stored run prints through the export of the finance system
// it was made for, whatever is configured now; a system without an export says so; the Infoma
// check box shows for Infoma runs only and is kept per user, the export button for Diamant runs
// only; from the menu the stored runs are offered.

#include "am_DTADruck.h"

#include "InstallLaufDruck.h"
#include "InstalledDatabaseTest.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "vz7_KeyComboBox.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

const auto *const dtaDruckApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class DTADruck : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        InstallLaufDruck();
        SetParameter("ZBVFIBU", "SEPA");
        Execute({"INSERT INTO QJ_DTA (ID, DATUM, BEZ, DTAART, VON, SUMME, BELEGNUM) "
                 "VALUES (7, '2024-03-20', 'BSA Jugendamt März', 'J', '2024-03-05', 0, 'B-17')"});
    }
    // The texts of the printed pages, in order.
    static QString Druck(int DtaID)
    {
        Tam_DTADruck &form = am_DTADruck();
        form.Vorbereiten(DtaID);
        ReportWriter report;
        report.OnBeforePrint = [&form](ReportWriter &r) { form.DoBeforePrint(r); };
        report.OnPrint = [&form](ReportWriter &r) { form.DoPrint(r); };
        report.Execute();
        QStringList texte;
        for (const ReportPage &seite : report.Document().Pages)
            for (const QString &text : seite.Texts())
                if (!text.isEmpty())
                    texte << text;
        return texte.join(u'|');
    }
    void Finanzwesen(const char *Wert) { Execute({QStringLiteral("UPDATE QJ_DTA SET FINANZWESEN='%1' WHERE ID=7").arg(Wert)}); }
};

TEST_F(DTADruck, ARunPrintsWithItsOwnSystemAndASystemWithoutExportSaysSo)
{
    // Made before runs kept their system: the one configured now, SEPA, has no export.
    EXPECT_EQ(Druck(7), QStringLiteral("Das Finanzwesen ist in den globalen Parametern BV nicht zugeordnet."));
    Finanzwesen("BSA");
    EXPECT_TRUE(Druck(7).startsWith(QStringLiteral("BSA Jugendamt März|Belegnummer:|B-17"))) << Druck(7).toStdString();
    // Infoma 8.10 has no protocol: the page says so instead of staying empty.
    Finanzwesen("INFOMA_810");
    EXPECT_EQ(Druck(7), QStringLiteral("Für den Lauf 7 gibt es im Finanzwesen Infoma nichts zu drucken."));
    Finanzwesen("DTA");
    EXPECT_EQ(Druck(7), QStringLiteral("Das Finanzwesen ist in den globalen Parametern BV nicht zugeordnet."));
}

TEST_F(DTADruck, TheInfomaBoxTheCaptionAndThePageFollowTheRunsSystem)
{
    struct Fall {
        const char *Wert;
        bool Feldnummern;
        QString Titel;
        ReportOrientation Seite;
    };
    const Fall faelle[] = {
        {"INFOMA", true, "Infoma", ReportOrientation::Landscape},
        {"INFOMA_810", true, "Infoma", ReportOrientation::Landscape},
        {"INFOMA_9200", false, "Infoma", ReportOrientation::Landscape},
        {"MICOS", false, "MICOS", ReportOrientation::Portrait},
        {"A4O", false, "AllForOne", ReportOrientation::Landscape},
        {"MPS-BTSN", false, "MPS-BTSN", ReportOrientation::Landscape},
        {"LumoCSV", false, "Kassenlauf B-17", ReportOrientation::Portrait},
        {"SEPA", false, "SEPA", ReportOrientation::Portrait},
        {"Diamant", false, "Diamant", ReportOrientation::Portrait},
    };
    for (const Fall &fall : faelle) {
        Finanzwesen(fall.Wert);
        am_DTADruck().Vorbereiten(7);
        EXPECT_EQ(!am_DTADruck().cx_Feldnummern->isHidden(), fall.Feldnummern) << fall.Wert;
        EXPECT_EQ(am_DTADruck().windowTitle(), fall.Titel) << fall.Wert;
        EXPECT_EQ(am_DTADruck().RP.Orientation(), fall.Seite) << fall.Wert;
        // Only a Diamant run writes files of its own.
        EXPECT_EQ(!am_DTADruck().bb_Export->isHidden(), fall.Titel == u"Diamant") << fall.Wert;
    }
}

TEST_F(DTADruck, TheInfomaBoxIsKeptPerUserAndTheMenuOffersTheStoredRuns)
{
    Execute({"INSERT INTO QJ_DTA (ID, DATUM, BEZ, FINANZWESEN) VALUES (8, '2024-03-22', 'Infoma März', 'INFOMA')"});
    // The settings are read when the form is first shown and kept when it goes.
    am_DTADruck().show();
    am_DTADruck().cx_Feldnummern->setChecked(true);
    am_DTADruck().hide();
    FreeAm_DTADruck();
    am_DTADruck().show();
    EXPECT_TRUE(am_DTADruck().cx_Feldnummern->isChecked());
    am_DTADruck().hide();

    am_DTADruck().Vorbereiten(0);
    EXPECT_FALSE(am_DTADruck().cb_Lauf->isHidden());
    ASSERT_EQ(am_DTADruck().cb_Lauf->Count(), 2);
    EXPECT_EQ(am_DTADruck().cb_Lauf->itemText(0), QStringLiteral("8  22.03.2024  Infoma März"));
    EXPECT_EQ(am_DTADruck().DtaID(), 8);
    EXPECT_EQ(am_DTADruck().Code(), 3);
    am_DTADruck().cb_Lauf->setCurrentIndex(1);
    emit am_DTADruck().cb_Lauf->activated(1);
    EXPECT_EQ(am_DTADruck().DtaID(), 7);
    EXPECT_TRUE(am_DTADruck().cx_Feldnummern->isHidden());
    am_DTADruck().Vorbereiten(7);
    EXPECT_TRUE(am_DTADruck().cb_Lauf->isHidden());
}

}  // namespace
