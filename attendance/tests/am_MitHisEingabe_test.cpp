// The employment history: which new periods collide with the stored ones, the order of the
// checks of "Speichern", and "Speichern" as one action that refuses a period changed elsewhere.

#include "am_MitHisEingabe.h"
#include "support/AttendanceTest.h"

#include <QAction>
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

// The open period is edited while another workstation changes its job title (or does not):
// "Speichern" is refused with the input kept, or stores the title; no write stays open.
TEST_F(MitHis, SpeichernRefusesAPeriodChangedElsewhereMeanwhile)
{
    Exec(QStringLiteral("UPDATE OR INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Sonnenhof') MATCHING (ID)"));
    const int offen = Value(QStringLiteral("SELECT ID FROM QJ_MITHIS WHERE BISDAT IS NULL")).toInt();
    tr().commit();
    const QString titel = QStringLiteral("SELECT ALS FROM QJ_MITHIS WHERE ID=%1").arg(offen);
    Tam_MitHisEingabe &dialog = am_MitHisEingabe();
    for (const bool anderswo : {true, false}) {
        SCOPED_TRACE(anderswo ? "anderswo geändert" : "unverändert");
        ui->messages.clear();
        WhenShown([&] {
            dialog.ed_ALS->setText(QStringLiteral("Erzieherin"));
            if (anderswo)
                ExecuteCommitted(QStringLiteral("UPDATE QJ_MITHIS SET ALS='Leitung' WHERE ID=%1").arg(offen));
            dialog.ax_OK->trigger();
            if (dialog.isVisible()) {
                EXPECT_EQ(dialog.ed_ALS->text(), QStringLiteral("Erzieherin"));
                EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
                dialog.ax_Cancel->trigger();
            }
        });
        EXPECT_EQ(dialog.Execute(offen, QStringLiteral("Anna"), Anna, 0, 1), !anderswo);
        EXPECT_EQ(Meldungen().join(u'|').contains(QStringLiteral("Der Datensatz wurde inzwischen von einem anderen "
                                                                 "Benutzer geändert oder gelöscht.")),
                  anderswo);
        EXPECT_EQ(Committed(titel).toString().trimmed(), anderswo ? QStringLiteral("Leitung") : QStringLiteral("Erzieherin"));
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
}

}  // namespace
