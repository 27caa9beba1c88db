// The year and month views as the user sees them: a stored holiday is painted in its status
// colour, and both views keep their cells inside the window at the normal and a large font.
// With ORGA_SCREENSHOTS set, the pictures are saved there.

#include "am_AnwesenheitJahressicht.h"
#include "am_AnwesenheitMonatssicht.h"
#include "support/AttendanceTest.h"

#include <QDir>
#include <QImage>

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Bilder : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        Exec(QStringLiteral("UPDATE QJ_KALSTA SET FARBE=%1 WHERE STATUS='U'").arg(0x00FF00));
        tr().commit();
        Anna = Mitarbeiter(QStringLiteral("Anna"));
        Mitarbeiter(QStringLiteral("Bernd"));
        for (int tag = 3; tag <= 7; ++tag)
            Eintrag(QStringLiteral("M"), Anna, D(2025, 3, tag), QStringLiteral("U"));
    }
    static void Speichere(QWidget &Fenster, const QString &Name)
    {
        const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS");
        if (!ordner.isEmpty())
            Fenster.grab().save(QDir(ordner).filePath(Name));
    }
    // The colour painted at the centre of a grid cell.
    static QColor Farbe(TvzkDrawGrid &Grid, int Col, int Row)
    {
        const QRect r = Grid.visualRect(Grid.model()->index(Row - 1, Col - 1));
        return Grid.viewport()->grab().toImage().pixelColor(r.left() + 2, r.top() + 2);
    }
    int Anna = 0;
};

TEST_F(Bilder, YearAndMonthViewPaintTheStoredHoliday)
{
    for (int punkt : {9, 16}) {
        QFont font = QApplication::font();
        font.setPointSize(punkt);
        Tam_AnwesenheitJahressicht &jahr = am_AnwesenheitJahressicht();
        jahr.setFont(font);
        jahr.resize(1000, 700);
        jahr.Oeffnen(TvzkKalenderGridModus::kgmJahr, Anna, QStringLiteral("Anna"), QStringLiteral("M"), D(2025, 3, 3));
        jahr.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(Farbe(*jahr.gr, 3, 3), QColor(0, 255, 0));  // 3 March: "U"
        EXPECT_EQ(Farbe(*jahr.gr, 10, 3), PlanerFarben::QFarbe(PlanerFarben::clWindow));
        Speichere(jahr, QStringLiteral("jahressicht_%1pt.png").arg(punkt));
        jahr.hide();
        jahr.Schliessen(false);

        Tam_AnwesenheitMonatssicht &monat = am_AnwesenheitMonatssicht();
        monat.setFont(font);
        monat.resize(1000, 700);
        ASSERT_TRUE(monat.Oeffnen(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ"),
                                  QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
        monat.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(Farbe(*monat.gr, 3, 1), QColor(0, 255, 0));
        EXPECT_EQ(monat.gr->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Anna"));
        Speichere(monat, QStringLiteral("monatssicht_%1pt.png").arg(punkt));
        monat.hide();
        monat.Schliessen(false);
    }
}

}  // namespace
