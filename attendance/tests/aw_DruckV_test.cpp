// The monthly attendance list printed to PDF and read back: one column per day of the month,
// a day marked for everybody wins over a person's own entry, and a page too narrow for the
// month is refused with a message instead of drawing columns of negative width.

#include "aw_DruckV.h"
#include "support/PrintTest.h"

#include "Exceptions.h"
#include "FbDataSet.h"

namespace {

const auto *const awDruckVApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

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

// The numbered form shows the working days only; the totals count the persons' own rows per
// evaluated status and day, in code order with the total row last; the counts per person
// count them per status; the legend lists the evaluated codes.
TEST_F(Monatsliste, NumberedFormTotalsCountsAndLegend)
{
    Exec(QStringLiteral("UPDATE QJ_KALSTA SET AUSWERTEN='N' WHERE STATUS NOT IN ('U', 'K')"));
    tr().commit();
    const QStringList zeilen = Drucke(QStringLiteral(".QUERFORMAT\r\n.RAND=5,5,10,10\r\n&PLAN_LVARIANTE&\r\n"
                                                     "&PLAN_SMONATSLISTE&\r\n&PLAN_ZMONATSLISTE&\r\n&PLAN_LEGENDE&\r\n"));
    QStringList werktage{QStringLiteral("Name")};
    for (int t : {1, 2, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 26, 27, 28, 29})
        werktage << QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Name")), werktage.join(u' '));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("1 Anna")));
    EXPECT_TRUE(zeilen.contains(QStringLiteral("3 Carl")));
    QStringList tage{QStringLiteral("Status")};
    for (int t = 1; t <= 29; ++t)
        tage << QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("Status")), tage.join(u' ') + QStringLiteral(" Summe"));
    const qsizetype k = zeilen.indexOf(QStringLiteral("K 1 1"));
    ASSERT_GE(k, 0) << zeilen.join(u'\n').toStdString();
    EXPECT_EQ(zeilen.value(k + 1), QStringLiteral("U 1 1 2"));
    EXPECT_EQ(zeilen.value(k + 2), QStringLiteral("Summe 1 1 1 3"));
    for (const char *zeile : {"Name K U", "Anna 2 2", "Bernd 1 1", "Carl", "Summe 1 2 3", "K Art K U Art U"})
        EXPECT_TRUE(zeilen.contains(QString::fromLatin1(zeile))) << zeile << "\n" << zeilen.join(u'\n').toStdString();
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
