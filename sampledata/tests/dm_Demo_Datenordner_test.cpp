// Every sample set installs in a data folder whose path has 200 characters: the folders a set
// stores in the settings are kept only where they fit the column, and nothing the set writes
// fails on the folder's length. Each set is a test of its own.

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "ScopedEnvironment.h"
#include "dm_Demo.h"
#include "dm_PAR.h"
#include "qj_const_demo.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

constexpr int OrdnerLaenge = 200;

std::vector<int> AlleSaetze()
{
    std::vector<int> ids;
    for (const TDemodaten_Record &set : Demodaten)
        ids.push_back(set.Nr);
    return ids;
}

class DemoDatenordner : public DemoLaufTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The user's documents folder lies in the home folder; the data folder is the
        // program's own folder in it, padded to 200 characters by the home folder's name.
        const QString programm = ExtractFileNameOnly(GetExeFileName());
        const QString rest = QStringLiteral("/Documents/") + programm + u'/';
        const int fehlt = OrdnerLaenge - static_cast<int>(basis.path().length() + 1 + rest.length());
        ASSERT_GT(fehlt, 0);
        const QString home = basis.path() + u'/' + QString(fehlt, u'o');
        ASSERT_TRUE(QDir().mkpath(home + rest));
        homeVariable.emplace("HOME", QFile::encodeName(home));
        configVariable.emplace("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        DemoLaufTest::SetUp();
        Datenbank().SetDatenPfad(Datenbank().DokumentenOrdner());
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(GetParam());
    }

    QTemporaryDir basis;
    std::optional<ScopedEnvironment> homeVariable, configVariable;
};

TEST_P(DemoDatenordner, TheSetInstallsInADataFolderOf200Characters)
{
    ASSERT_EQ(Datenbank().DatenPfad().length(), OrdnerLaenge) << Datenbank().DatenPfad().toStdString();
    // The sets without data ask for the federal state.
    ui->queueChoice(0);
    ASSERT_TRUE(CreateDemodaten(static_cast<std::uint8_t>(GetParam()))) << Meldungen();
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), GetParam());
}

INSTANTIATE_TEST_SUITE_P(JederSatz, DemoDatenordner, ::testing::ValuesIn(AlleSaetze()));

}  // namespace
