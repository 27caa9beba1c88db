// The year and month views as the user sees them: a stored holiday is painted in its status
// colour, and the cells grow with the program's font size. With ORGA_SCREENSHOTS set, the
// pictures are saved there.

#include "am_AnwesenheitJahressicht.h"
#include "am_AnwesenheitMonatssicht.h"
#include "support/AttendanceTest.h"

#include "MainForm.h"
#include "vz7_FontSize.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>

namespace {

// Shows the real views on the test database and checks them by sampled pixels and measured cell
// sizes. SetUp stores one status colour and a week of entries; each pass then sets a font, opens a
// view, shows it, lets Qt process its events and only then measures. Both views are single
// instances, so every pass hides and closes them before the next opening. Closing with false
// leaves the stored entries as they were for the following pass.
const auto *const amAnwesenheitBilderApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Holds the stored data and the helpers for both tests. Anna has entries and Bernd has none, so
// the month view gets more than one row.
class Bilder : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        // Pure green is the middle byte, so the number means the same colour whether red or blue
        // is the lowest byte.
        Exec(QStringLiteral("UPDATE QJ_KALSTA SET FARBE=%1 WHERE STATUS='U'").arg(0x00FF00));
        // Committed because a read in another transaction would not see the new colour before
        // that.
        tr().commit();
        Anna = Mitarbeiter(QStringLiteral("Anna"));
        Mitarbeiter(QStringLiteral("Bernd"));
        // 3 to 7 March 2025 run from Monday to Friday, so no entry falls on a weekend.
        for (int tag = 3; tag <= 7; ++tag)
            Eintrag(QStringLiteral("M"), Anna, D(2025, 3, tag), QStringLiteral("U"));
    }
    static void Speichere(QWidget &Fenster, const QString &Name)
    {
        // Without the variable nothing is rendered or written. The folder has to exist already,
        // since saving a picture does not create it.
        const QString ordner = qEnvironmentVariable("ORGA_SCREENSHOTS");
        if (!ordner.isEmpty())
            Fenster.grab().save(QDir(ordner).filePath(Name));
    }
    // The colour painted at the centre of a grid cell.
    static QColor Farbe(TvzkDrawGrid &Grid, int Col, int Row)
    {
        // The model counts without headers, so column 3, row 3 is index (2, 2). visualRect answers
        // in viewport coordinates, which is why the viewport is grabbed and not the whole grid.
        // The sample lies two pixels inside the top left corner of the cell.
        const QRect r = Grid.visualRect(Grid.model()->index(Row - 1, Col - 1));
        return Grid.viewport()->grab().toImage().pixelColor(r.left() + 2, r.top() + 2);
    }
    // On a screen of 1024 pixels the view keeps "Speichern" and "Abbruch" in reach.
    static void ImBild(Td_FormF2 &Sicht)
    {
        EXPECT_LE(Sicht.width(), 1024);
        for (QPushButton *knopf : {Sicht.bb_OK, Sicht.bb_Cancel}) {
            // mapTo carries the button's corner into the view's coordinates, however deeply the
            // button is nested; its own position would only be relative to its parent.
            const QRect lage(knopf->mapTo(&Sicht, QPoint()), knopf->size());
            EXPECT_TRUE(Sicht.rect().contains(lage)) << knopf->objectName().toStdString();
        }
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
        // Layout and painting wait in the event queue after show, so they must run before a pixel
        // is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(Farbe(*jahr.gr, 3, 3), QColor(0, 255, 0));  // 3 March: "U"
        // 10 March is a Monday without an entry, so neither a status nor a weekend colour may
        // cover the window colour.
        EXPECT_EQ(Farbe(*jahr.gr, 10, 3), PlanerFarben::QFarbe(PlanerFarben::clWindow));
        Speichere(jahr, QStringLiteral("jahressicht_%1pt.png").arg(punkt));
        jahr.hide();
        jahr.Schliessen(false);

        Tam_AnwesenheitMonatssicht &monat = am_AnwesenheitMonatssicht();
        monat.setFont(font);
        monat.resize(1000, 700);
        // The order by KURZ puts Anna into row 1, on which the colour and header checks below
        // rely.
        ASSERT_TRUE(monat.Oeffnen(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ"),
                                  QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
        monat.show();
        QCoreApplication::processEvents();
        // In the month view the column is the day and the row is the person, unlike the year view,
        // where the row is the month.
        EXPECT_EQ(Farbe(*monat.gr, 3, 1), QColor(0, 255, 0));
        EXPECT_EQ(monat.gr->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Anna"));
        Speichere(monat, QStringLiteral("monatssicht_%1pt.png").arg(punkt));
        monat.hide();
        monat.Schliessen(false);
    }
}

// The views are single instances that outlive a change of the program's font size: each
// opening takes the size of the moment, and rows, columns and headers are measured by it.
TEST_F(Bilder, CellsGrowWithTheProgramsFontSize)
{
    // A bare widget serves as the main form: only its font matters, and it is never shown.
    QWidget hauptfenster;
    setMainForm(&hauptfenster);
    SetvzkFontSizeEnabled(true);
    // Restores the global settings even when an ASSERT leaves the test early. It is declared after
    // hauptfenster and so destroyed before it, which clears the main form pointer while the widget
    // still exists.
    struct Zurueck {
        ~Zurueck()
        {
            SetvzkFontSizeEnabled(false);
            setMainForm(nullptr);
        }
    } zurueck;
    // The sizes of the previous pass; starting at 0 lets the first pass succeed with any positive
    // height.
    int jahrZeile = 0, monatZeile = 0, monatName = 0;
    for (int punkt : {9, 12, 16, 24}) {
        SCOPED_TRACE(punkt);
        QFont font = hauptfenster.font();
        font.setPointSize(punkt);
        // Must come before Oeffnen, because the view takes over the font size while opening.
        hauptfenster.setFont(font);

        Tam_AnwesenheitJahressicht &jahr = am_AnwesenheitJahressicht();
        jahr.Oeffnen(TvzkKalenderGridModus::kgmJahr, Anna, QStringLiteral("Anna"), QStringLiteral("M"), D(2025, 3, 3));
        jahr.show();
        QCoreApplication::processEvents();
        const QFontMetrics jahrMass(jahr.gr->font());
        EXPECT_EQ(jahr.gr->font().pointSize(), punkt);
        // rowHeight counts from the first data row, whereas ColWidth(0) is the title column and
        // ColWidth(1) the first day.
        EXPECT_GT(jahr.gr->rowHeight(0), jahrZeile);
        jahrZeile = jahr.gr->rowHeight(0);
        EXPECT_GE(jahrZeile, jahrMass.height());
        EXPECT_GE(jahr.gr->ColWidth(1), jahrMass.horizontalAdvance(QStringLiteral("AU")));
        EXPECT_GE(jahr.gr->ColWidth(0), jahrMass.horizontalAdvance(QStringLiteral("September")));
        EXPECT_GE(jahr.gr->horizontalHeader()->height(), jahrMass.height());
        ImBild(jahr);
        Speichere(jahr, QStringLiteral("jahressicht-%1pt.png").arg(punkt));
        jahr.hide();
        jahr.Schliessen(false);

        Tam_AnwesenheitMonatssicht &monat = am_AnwesenheitMonatssicht();
        ASSERT_TRUE(monat.Oeffnen(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ"),
                                  QStringLiteral("M"), 0, QStringLiteral("Alle Mitarbeiter"), D(2025, 3, 1)));
        monat.show();
        QCoreApplication::processEvents();
        const QFontMetrics monatMass(monat.gr->font());
        EXPECT_EQ(monat.gr->font().pointSize(), punkt);
        EXPECT_GT(monat.gr->rowHeight(0), monatZeile);
        monatZeile = monat.gr->rowHeight(0);
        EXPECT_GE(monatZeile, monatMass.height());
        EXPECT_GE(monat.gr->ColWidth(31), monatMass.horizontalAdvance(QStringLiteral("31")));
        // Rows must grow at each step, but this column may stay equal from one size to the next;
        // it just must not shrink.
        EXPECT_GE(monat.gr->ColWidth(0), monatName);
        monatName = monat.gr->ColWidth(0);
        ImBild(monat);
        Speichere(monat, QStringLiteral("monatssicht-%1pt.png").arg(punkt));
        monat.hide();
        monat.Schliessen(false);
    }
    EXPECT_GT(monatName, 200) << "the name column widens at the largest size";
}

}  // namespace
