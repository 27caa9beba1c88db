// The entry points of the sample data on an installed database: the sample-data mark, set
// numbers outside the table, the test-case names and the chooser's list.

#include "InstalledDatabaseTest.h"
#include "TestApplication.h"
#include "dm_Demo.h"
#include "dm_PAR.h"
#include "vz7_KeyComboBox.h"

namespace {

// Calls the free functions that install sample data and checks what they return, which messages
// they show and whether addresses were added. Most tests first mark the database or store a
// parameter, since the functions act on that state. The environment is registered during static
// initialisation because GoogleTest needs it before the run starts; GoogleTest also takes
// ownership of the object.
const auto *const demoEinstiegApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class DemoEinstieg : public InstalledDatabaseTest {
protected:
    void DemodatenbankMarkieren()
    {
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
    }
    // An unchanged address count before and after a call stands for "no set was written".
    int Adressen() { return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(); }
};

TEST_F(DemoEinstieg, OnlyADatabaseMarkedForSampleDataTakesASet)
{
    const int vorher = Adressen();
    // Set 1 is one the chooser offers, so the refusal comes from the missing mark and not from the
    // number.
    EXPECT_FALSE(CreateDemodaten(1));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Demodaten dürfen nur in einer Demodatenbank angelegt werden."));
    EXPECT_EQ(Adressen(), vorher);
}

TEST_F(DemoEinstieg, ASetNumberOutsideTheTableIsRefusedWithAnEmptyName)
{
    DemodatenbankMarkieren();
    const int vorher = Adressen();
    EXPECT_FALSE(CreateDemodaten(28));
    ASSERT_EQ(ui->messages.size(), 1);
    // The set's name belongs between the two \r; for a number outside the table it is empty.
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Testdaten \r\r wurden nicht angelegt."));
    EXPECT_EQ(Adressen(), vorher);
}

TEST(DemoTestdaten, NamesAreFoundWithoutRegardToCaseAndSurroundingBlanks)
{
    // The whole name has to match: without its suffix, or with blanks in place of the underscores,
    // the result is -1, as for an empty name.
    const struct {
        const char *Name;
        int Nr;
    } faelle[] = {
        {"Test_Verlegung_1", 18},  {"test_verlegung_1 ", 18},       {"  TEST_VERLEGUNG_Z", 17},
        {"Test_Verlegung_2", 19},  {"test_terminal_z", TestdatenTerminal}, {"Test_Verlegung", -1},
        {"Test Verlegung 1", -1},  {"", -1},
    };
    for (const auto &fall : faelle)
        EXPECT_EQ(TestdatenSetNr(QString::fromUtf8(fall.Name)), fall.Nr) << fall.Name;
}

TEST_F(DemoEinstieg, AnUnknownTestNameDoesNothingAndSucceeds)
{
    DemodatenbankMarkieren();
    const int vorher = Adressen();
    // An unknown name returns true without a message, whereas an unknown set number returns false
    // with one.
    EXPECT_TRUE(InstallTestdaten(QStringLiteral("Kein_Testfall")));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(Adressen(), vorher);
}

TEST_F(DemoEinstieg, InstallDemodatenMarksTheDatabaseAlsoWhenTheSetFails)
{
    EXPECT_FALSE(InstallDemodaten(0, false));  // no federal state has the number 0
    // Reloading makes dmPAR read what the failed call stored.
    dmPAR().Neuladen();
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false));
}

TEST_F(DemoEinstieg, ChooserListsTheSingleFacilitySetsAndChoosesTheLastInstalled)
{
    SetParameter(QStringLiteral("DEMODATEN"), QStringLiteral("3"));
    dmPAR().Neuladen();
    TvzkKeyComboBox box;
    FillDemodatenCombo(box);
    EXPECT_TRUE(box.HasKey(QStringLiteral("1")));
    EXPECT_TRUE(box.HasKey(QStringLiteral("6")));
    EXPECT_FALSE(box.HasKey(QStringLiteral("7"))) << "a central office's set outside central-office mode";
    EXPECT_FALSE(box.HasKey(QStringLiteral("72"))) << "the generic sample is no row of the table";
    // The preselected key comes from the DEMODATEN parameter stored above.
    EXPECT_EQ(box.KeyAsInteger(), 3);
}

}  // namespace
