// The monthly attendance list printed to PDF and read back: one column per day of the month,
// a day marked for everybody wins over a person's own entry, and a page too narrow for the
// month is refused with a message instead of drawing columns of negative width.

#include "aw_DruckV.h"
#include "support/PrintTest.h"

#include "Exceptions.h"
#include "FbDataSet.h"

namespace {

const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Monatsliste : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        if (IsSkipped())
            return;
        anna = Mitarbeiter(QStringLiteral("Anna"));
        bernd = Mitarbeiter(QStringLiteral("Bernd"));
        carl = Mitarbeiter(QStringLiteral("Carl"));
        Eintrag(QStringLiteral("M"), anna, D(2024, 2, 5), QStringLiteral("U"));
        Eintrag(QStringLiteral("M"), anna, D(2024, 2, 7), QStringLiteral("U"));
        Eintrag(QStringLiteral("M"), bernd, D(2024, 2, 29), QStringLiteral("K"));
        Eintrag(QStringLiteral("X"), 1, D(2024, 2, 7), QStringLiteral("UL"));
        Eintrag(QStringLiteral("M"), carl, D(2024, 3, 1), QStringLiteral("K"));  // next month
    }
    // The list of the three printed with the template Text; the PDF's lines.
    QStringList Drucke(const QString &Text)
    {
        Vorlage(QStringLiteral("Planer"), QStringLiteral("Monat"), Text);
        FbDataSet personen(tr());
        personen.setSelectSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ"));
        personen.open();
        Tam_plnDruckV &form = am_plnDruckV();
        form.Vorbereiten(tr(), personen, D(2024, 2, 14), QStringLiteral("Alle Mitarbeiter"), QStringLiteral("ID"),
                         QStringLiteral("KURZ"), QStringLiteral("M"), 0);
        form.Liste = QStringLiteral("Monat.vor");
        form.ExportPDF(out.path(), QString(), false);
        return form.PDFDateien.size() == 1 ? PdfZeilen(form.PDFDateien[0]) : QStringList();
    }

    int anna = 0, bernd = 0, carl = 0;
};

TEST_F(Monatsliste, ALeapYearFebruaryHas29ColumnsAndADayForEverybodyWins)
{
    const QStringList zeilen = Drucke(QStringLiteral(".QUERFORMAT\r\n.RAND=5,5,10,10\r\n"
                                                     "Monat &PLANER.MONAT&/&PLANER.JAHR& &KITA.KURZ&\\par\r\n"
                                                     "&PLAN_MONATSLISTE&\r\n"));
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen[0], QStringLiteral("Monat 02/2024 alle Einrichtungen"));
    QStringList kopf{QStringLiteral("Name")};
    for (int t = 1; t <= 29; ++t)
        kopf << QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Name")), kopf.join(u' '));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Anna")), QStringLiteral("Anna U UL")) << "the 7th is UL for everybody";
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Bernd")), QStringLiteral("Bernd UL K"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Carl")), QStringLiteral("Carl UL"));
}

// Counts per person count the person's own rows of the month; the legend lists the codes.
TEST_F(Monatsliste, CountsPerPersonAndTheLegend)
{
    Exec(QStringLiteral("UPDATE QJ_KALSTA SET AUSWERTEN='N' WHERE STATUS NOT IN ('U', 'K')"));
    tr().commit();
    const QStringList zeilen = Drucke(QStringLiteral(".QUERFORMAT\r\n&PLAN_ZMONATSLISTE&\r\n&PLAN_LEGENDE&\r\n"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Name")), QStringLiteral("Name K U"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Anna")), QStringLiteral("Anna 2 2"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Bernd")), QStringLiteral("Bernd 1 1"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Carl")), QStringLiteral("Carl"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Summe")), QStringLiteral("Summe 1 2 3"));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("K ")), QStringLiteral("K Art K U Art U"));
}

TEST_F(Monatsliste, APortraitPageIsRefusedWithAMessage)
{
    EXPECT_THROW(Drucke(QStringLiteral(".HOCHFORMAT\r\n&PLAN_KMONATSLISTE&\r\n")), EAbort);
    EXPECT_TRUE(am_plnDruckV().PDFDateien.isEmpty());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("Die Monatsliste passt nicht auf die Seite")))
        << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("Bitte wählen Sie eine Vorlage im Querformat.")));
}

}  // namespace
