// The week-calendar print onto the recording report writer: one page per week, at most ten
// lines a day, holidays named, the "Zeitraum" box choosing the period appointments and
// "erledigte Termine anzeigen" the done ones.

#include "am_DruckKalenderWoche.h"

#include "../../database/modules/organiser/tests/support/OrganiserTest.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "jqnCombo.h"

#include <QCheckBox>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

const auto *const amDruckKalenderWocheApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class KalenderWoche : public OrganiserTest {
protected:
    ReportDocument Drucke(int Wochen)
    {
        Tam_DruckKalenderWoche &form = am_DruckKalenderWoche();
        form.ed_Datum->SetDate(D(2026, 5, 11));  // the week of Ascension Day (14.05.)
        form.ed_AnzWochen->setValue(Wochen);
        ReportWriter report;
        report.OnPrint = [&form](ReportWriter &r) { form.DoPrint(r); };
        report.Execute();
        return report.Document();
    }
};

TEST_F(KalenderWoche, PagesPerWeekAtMostTenLinesADayAndHolidays)
{
    for (int i = 0; i < 12; ++i)
        Termin("E", QStringLiteral("Gespräch %1").arg(i, 2, 10, QLatin1Char('0')), D(2026, 5, 12, 8 + i % 8, i));
    Termin("Z", "Seminar", D(2026, 5, 10), D(2026, 5, 13));
    EXPECT_TRUE(Drucke(0).Pages.value(0).Texts().isEmpty());
    EXPECT_FALSE(am_DruckKalenderWoche().CanPrint());
    const ReportDocument doc = Drucke(2);
    ASSERT_EQ(doc.PageCount(), 2);
    const QStringList texts = doc.Pages[0].Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Himmelfahrt"))) << texts.join(u'|').toStdString();
    int gespraeche = 0;
    for (const QString &t : texts)
        gespraeche += t.contains(QStringLiteral("Gespräch"));
    // Weekday, date and holiday line, then seven events: ten lines.
    EXPECT_EQ(gespraeche, 7);
    EXPECT_FALSE(doc.Pages[1].Texts().join(u'|').contains(QStringLiteral("Gespräch")));

    am_DruckKalenderWoche().cx_Zeitraum->setChecked(true);
    EXPECT_TRUE(Drucke(1).Pages[0].Texts().join(u'|').contains(QStringLiteral("Seminar")));
    am_DruckKalenderWoche().cx_Zeitraum->setChecked(false);
    const QString ohne = Drucke(1).Pages[0].Texts().join(u'|');
    EXPECT_FALSE(ohne.contains(QStringLiteral("Seminar")));
    EXPECT_TRUE(ohne.contains(QStringLiteral("Gespräch")));
}

// A done appointment is printed only with "erledigte Termine anzeigen"; open ones always.
TEST_F(KalenderWoche, DoneAppointmentsOnlyWhenChosen)
{
    Termin("E", "Offen", D(2026, 5, 12, 9));
    const int erledigt = Termin("E", "Abgehakt", D(2026, 5, 13, 10));
    const int multi = Termin("M", "Mehrfach", D(2026, 5, 14));
    Multidatum(multi, D(2026, 5, 15));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET ERLEDIGT='J' WHERE ID IN (%1, %2)").arg(erledigt).arg(multi));
    for (bool anzeigen : {false, true}) {
        SCOPED_TRACE(anzeigen);
        am_DruckKalenderWoche().cx_Erledigt->setChecked(anzeigen);
        const QString text = Drucke(1).Pages[0].Texts().join(u'|');
        EXPECT_TRUE(text.contains(QStringLiteral("Offen"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Abgehakt")), anzeigen) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Mehrfach")), anzeigen) << text.toStdString();
    }
}

}  // namespace
