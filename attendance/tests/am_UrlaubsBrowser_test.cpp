// The holiday window on the program's database: the staff list, the entitlement tab of the
// current staff member with the days taken and planned, and its picture.

#include "am_MitUrlaubFrame.h"
#include "am_UrlaubsBrowser.h"
#include "support/AttendanceTest.h"

#include "FbDataSet.h"
#include "dm_Fast.h"

#include <QDir>
#include <QTabWidget>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class UrlaubsBrowser : public AttendanceTest {};

TEST_F(UrlaubsBrowser, ListsTheStaffAndTheirEntitlements)
{
    const int anna = Mitarbeiter(QStringLiteral("Anna"));
    Mitarbeiter(QStringLiteral("Bernd"));
    dmPAR().SetString(QStringLiteral("MITUFORMEL"), QStringLiteral("U;"));
    dmFast().LoadAll();
    Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) "
                        "VALUES (GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 2, 0)").arg(anna));
    tr().commit();
    Eintrag(QStringLiteral("M"), anna, D(2025, 3, 3), QStringLiteral("U"));  // before the working date
    Eintrag(QStringLiteral("M"), anna, D(2025, 8, 4), QStringLiteral("U"));  // after it

    auto browser = std::make_unique<Tam_UrlaubsBrowser>();
    browser->resize(1000, 650);
    browser->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(browser->dt.isOpen());
    EXPECT_EQ(browser->dt.recordCount(), 2);
    EXPECT_EQ(browser->AktuelleID(), anna);
    browser->DoAfterScrollDelayed();
    browser->pc->setCurrentWidget(browser->pc_Urlaub);
    QCoreApplication::processEvents();
    FbDataSet &urlaub = browser->UrlaubFrame->dt;
    ASSERT_TRUE(urlaub.isOpen());
    EXPECT_EQ(urlaub.field(QStringLiteral("ABGEGOLTEN")).asInt(), 1);
    EXPECT_EQ(urlaub.field(QStringLiteral("VERPLANT")).asInt(), 2);
    EXPECT_EQ(urlaub.field(QStringLiteral("RESTURLAUB")).asInt(), 30);
    const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS");
    if (!ordner.isEmpty())
        browser->grab().save(QDir(ordner).filePath(QStringLiteral("urlaubsplanung.png")));
}

}  // namespace
