// The employment history: which new periods collide with the stored ones, and the order of
// the checks of "Speichern".

#include "am_MitHisEingabe.h"
#include "support/AttendanceTest.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const auto *const amMitHisEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class MitHis : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        Anna = Mitarbeiter(QStringLiteral("Anna"));
        Exec(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, BISDAT) VALUES "
                            "(GEN_ID(QJ_MITHIS, 1), 1, %1, '2020-01-01', '2020-12-31')").arg(Anna));
        Exec(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT) VALUES "
                            "(GEN_ID(QJ_MITHIS, 1), 1, %1, '2024-01-01')").arg(Anna));
        tr().commit();
    }
    int Anna = 0;
};

TEST_F(MitHis, OverlappingPeriods)
{
    struct Fall {
        TDateTime Von, Bis;
        bool Ueberschneidet;
    } const faelle[] = {
        {D(2025, 6, 1), D(2025, 12, 31), true},   // inside the open period
        {D(2026, 1, 1), TDateTime(), false},      // a later open period ends the open one
        {D(2020, 6, 1), TDateTime(), true},       // starts inside a closed period
        {D(2019, 1, 1), D(2019, 12, 31), false},
        {D(2019, 6, 1), D(2020, 2, 1), true},     // ends inside a closed period
        {D(2021, 1, 1), D(2021, 12, 31), false},
        {D(2021, 1, 1), D(2024, 1, 1), true},     // ends on the open period's first day
    };
    Tam_MitHisEingabe &dialog = am_MitHisEingabe();
    for (const Fall &f : faelle)
        EXPECT_EQ(dialog.Ueberschneidet(0, Anna, f.Von, f.Bis), f.Ueberschneidet)
            << f.Von.toDate().toString().toStdString() << " " << f.Bis.toDate().toString().toStdString();
    const int offen = Value(QStringLiteral("SELECT ID FROM QJ_MITHIS WHERE BISDAT IS NULL")).toInt();
    EXPECT_FALSE(dialog.Ueberschneidet(offen, Anna, D(2024, 1, 1), TDateTime())) << "a period never collides with itself";
}

TEST_F(MitHis, AFacilityIsAskedForBeforeTheDate)
{
    Tam_MitHisEingabe &dialog = am_MitHisEingabe();
    dialog.cb_Kita->clear();
    dialog.ed_Von->clear();
    EXPECT_FALSE(dialog.Pruefen());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Die Einrichtung muss zugeordnet sein."));
}

}  // namespace
