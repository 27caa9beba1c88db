// The year list printed to PDF and read back: the codes of the working days, the global
// entries of the person's own facility only, the legend's counts and the holiday calculation.

#include "am_DruckAnwesenheitJahresliste.h"
#include "support/PrintTest.h"

#include "Exceptions.h"
#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "vz7_DatumButton.h"
#include "vz7_Parameter.h"

#include <QFileInfo>

namespace {

// Prints the year list of one person to a PDF, reads the text lines back and compares them with
// entries whose weekdays and totals are known. SetUp stores the facilities, Anna's entitlement,
// one week of entries and a small template; Vorbereiten then fixes person, kind and start month,
// Liste picks the template, and ExportPDF writes the file. The last two tests print nothing: they
// ask the form for its template variables, and check that the chosen period survives a new
// instance of the form.
const auto *const amDruckAnwesenheitJahreslisteApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Jahresliste : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // A skip in the base SetUp leaves only that function, so this one has to return by itself
        // before it touches the database.
        if (IsSkipped())
            return;
        // UPDATE OR INSERT works whether or not the database already has facilities 1 and 2; arg()
        // fills both places of %1 with the same number.
        for (int kita : {1, 2})
            Exec(QStringLiteral("UPDATE OR INSERT INTO QJ_KITA (ID, KURZ) VALUES (%1, 'Kita %1') MATCHING (ID)")
                     .arg(kita));
        // AUSWERTEN 'N' makes "Z" the type that appears in its month's line but gets no legend
        // entry of its own.
        Exec(QStringLiteral("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, FARBE, AUSWERTEN) VALUES "
                            "(GEN_ID(QJ_KALSTA, 1), 'Z', 'M', 'Art Z', 255, 'N')"));
        tr().commit();
        anna = Mitarbeiter(QStringLiteral("Anna"));
        Exec(QStringLiteral("UPDATE QJ_ADR SET KITA_ID=1 WHERE ID=%1").arg(anna));
        // The entitlement the holiday calculation starts from: 30 + 5 + 0 = 35 days.
        Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) VALUES "
                            "(GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 5, 0)")
                 .arg(anna));
        tr().commit();
        // One week, Monday 3 to Saturday 8 March 2025, with a different case nearly every day.
        // Entries of kind "X" carry a facility's ID instead of a person's: 2 is not Anna's
        // facility, 1 is.
        Eintrag(QStringLiteral("M"), anna, D(2025, 3, 3), QStringLiteral("U"));   // Monday
        Eintrag(QStringLiteral("M"), anna, D(2025, 3, 4), QStringLiteral("U"));
        Eintrag(QStringLiteral("X"), 2, D(2025, 3, 5), QStringLiteral("UL"));     // another facility
        Eintrag(QStringLiteral("M"), anna, D(2025, 3, 6), QStringLiteral("Z"));   // not evaluated
        Eintrag(QStringLiteral("X"), 1, D(2025, 3, 7), QStringLiteral("UL"));     // her facility
        Eintrag(QStringLiteral("M"), anna, D(2025, 3, 8), QStringLiteral("U"));   // Saturday
        // The first template line yields the heading "Jahresliste 2025 Anna Kita 1"; the two
        // placeholders after it stand for the table of months and the legend with the holiday
        // calculation.
        Vorlage(QStringLiteral("Planer_Jahresliste"), QStringLiteral("Jahr"),
                QStringLiteral(".QUERFORMAT\r\nJahresliste &PLANER.JAHR& &PLANER.PERSON& &KITA.KURZ&\\par\r\n"
                               "&PLAN_JAHRESLISTE&\r\n&PLAN_LEGENDE&\r\n"));
    }
    // Returns the lines of the PDF, or an empty list unless exactly one file was written; callers
    // therefore assert that the result is not empty before they use zeilen[0].
    QStringList Drucke(int Person, const QString &Art)
    {
        Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
        form.Vorbereiten(tr(), Person, Art, D(2025, 1, 1), false);
        form.Liste = QStringLiteral("Jahr.vor");
        form.ExportPDF(out.path(), QString(), false);
        return form.PDFDateien.size() == 1 ? PdfZeilen(form.PDFDateien[0]) : QStringList();
    }

    int anna = 0;
};

TEST_F(Jahresliste, WorkingDaysOwnFacilityLegendAndHolidayCalculation)
{
    const QStringList zeilen = Drucke(anna, QStringLiteral("M"));
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_EQ(zeilen[0], QStringLiteral("Jahresliste 2025 Anna Kita 1"));
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("01 02 03")).endsWith(QStringLiteral("29 30 31")));
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("01/2025")), QStringLiteral("01/2025 FT")) << "Neujahr";
    // The four codes belong to the 3rd, 4th, 6th and 7th.
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("03/2025")), QStringLiteral("03/2025 U U Z UL"))
        << "neither the Saturday nor the other facility's day";
    // 25 and 26 December 2025 are a Thursday and a Friday, so both show up among the working days.
    EXPECT_EQ(Zeile(zeilen, QStringLiteral("12/2025")), QStringLiteral("12/2025 FT FT")) << "Christmas";
    const QString text = zeilen.join(u'\n');
    // The day count is 2 "U" + 1 "UL" + 1 unassigned, the "Z", = 4; the Saturday adds nothing. The
    // calculation is 30 + 5 + 0 - 2 - 1 = 32, with 3 days taken or planned.
    for (const char *erwartet :
         {"U Art U 2", "UL Art UL 1", "1 Tag ist nicht zugeordnet.", "4 Tage wurden ausgewertet.", "Urlaubsberechnung",
          "30 Tage Urlaubsanspruch 2025", "+ 5 Tage alter Urlaub", "+ 0 Tage Zeitkonto", "- 2 Tage Art U U",
          "- 1 Tag Art UL UL", "= 3 Tage Urlaub genommen/geplant", "= 32 Tage Resturlaub"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Art Z"))) << "a type not evaluated has no legend entry";
}

// Without an entitlement row of the year the year view takes the employment history's holiday
// (26 days, 3 taken: 23 left); the print names the same figures, and marks the public holidays
// the view colours (Neujahr on a Thursday in 2026, Christmas on Friday).
TEST_F(Jahresliste, PrintNamesTheFiguresAndHolidaysOfTheYearView)
{
    const int uwe = Mitarbeiter(QStringLiteral("Lang, Uwe"));
    // Uwe gets this history row but no row in QJ_MITURLAUB, so 26 days is the only figure
    // available as his entitlement.
    Exec(QStringLiteral("INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VONDAT, URLAUB, ZEITKONTO) VALUES "
                        "(GEN_ID(QJ_MITHIS, 1), 1, %1, '2020-01-01', 26, 0)").arg(uwe));
    tr().commit();
    for (int tag : {10, 11, 12})  // Tuesday to Thursday
        Eintrag(QStringLiteral("M"), uwe, D(2026, 3, tag), QStringLiteral("U"));
    Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
    form.Vorbereiten(tr(), uwe, QStringLiteral("M"), D(2026, 1, 1), false);
    form.Liste = QStringLiteral("Jahr.vor");
    // Created after Vorbereiten and just before the export, so its list holds what ExportPDF
    // reports and nothing earlier.
    ScopedHeadless ui;
    form.ExportPDF(out.path(), QString(), false);
    ASSERT_EQ(form.PDFDateien.size(), 1);
    // Saved without a dialog, the file is named to the user with its folder.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die PDF-Datei \"%1\" wurde im Ordner %2/ gespeichert.")
                                        .arg(QFileInfo(form.PDFDateien[0]).fileName(), out.path()));
    const QStringList zeilen = PdfZeilen(form.PDFDateien[0]);
    const QString text = zeilen.join(u'\n');
    // 26 days less the three entries of March leave 23.
    for (const char *erwartet : {"26 Tage Urlaubsanspruch 2026", "- 3 Tage Art U U", "= 23 Tage Resturlaub"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(erwartet))) << erwartet << "\n" << text.toStdString();
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("01/2026")).startsWith(QStringLiteral("01/2026 FT"))) << text.toStdString();
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("03/2026")).contains(QStringLiteral("U U U")));
    EXPECT_TRUE(Zeile(zeilen, QStringLiteral("12/2026")).endsWith(QStringLiteral("FT FT"))) << text.toStdString();
}

TEST_F(Jahresliste, AChildHasNoHolidayCalculation)
{
    // No person with this ID is created by the test; the list must be printed all the same, with
    // the legend's day total but without the calculation, which is for staff.
    const QStringList zeilen = Drucke(987654, QStringLiteral("K"));
    ASSERT_FALSE(zeilen.isEmpty());
    EXPECT_FALSE(zeilen.join(u'\n').contains(QStringLiteral("Urlaubsberechnung")));
    EXPECT_TRUE(zeilen.join(u'\n').contains(QStringLiteral("Tage wurden ausgewertet.")));
}

TEST_F(Jahresliste, TheYearTextSpansTwoYearsWhenTheMonthsDo)
{
    Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
    // A list starting in August 2023 runs into 2024 and names both years; one starting in January
    // stays within a single year.
    const struct {
        TDateTime start;
        const char *jahr, *imZeitraum;
    } faelle[] = {{D(2023, 8, 1), "2023/2024", "im Jahr 2023/2024"}, {D(2024, 1, 1), "2024", "im Jahr 2024"}};
    for (const auto &fall : faelle) {
        // Vorbereiten sets the start month the variables are derived from, so they can be asked
        // for without an export.
        form.Vorbereiten(tr(), anna, QStringLiteral("M"), fall.start, false);
        QString jahr, imZeitraum;
        form.VorlageVariable(QStringLiteral("PLANER.JAHR"), jahr);
        form.VorlageVariable(QStringLiteral("Planer.ImZeitraum"), imZeitraum);
        EXPECT_EQ(jahr, QString::fromLatin1(fall.jahr));
        EXPECT_EQ(imZeitraum, QString::fromLatin1(fall.imZeitraum));
    }
}

TEST_F(Jahresliste, ThePeriodBoxKeepsItsChoiceForTheNextTime)
{
    {
        Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
        form.rg_Zeitraum->SetItemIndex(3);  // "Quartal"
        // The handler is called explicitly after the index is set, as part of choosing the period
        // the way a user would.
        form.rg_ZeitraumClick();
        form.bb_Datum->SetDatum(D(2024, 5, 10));
        form.PAR->Speichern();  // as a print closed with OK does
    }
    // Gives up the first form, so the next call has to build a new one; the block above keeps the
    // old reference from being used after this point.
    SingleInstance<Tam_DruckAnwesenheitJahresliste>::release();
    Tam_DruckAnwesenheitJahresliste &form = am_DruckAnwesenheitJahresliste();
    // Checked before Laden: the default 1 differs from the stored 3, which proves that the 3 below
    // comes from the saved parameters and not from a form that lived on.
    EXPECT_EQ(form.rg_Zeitraum->ItemIndex(), 1) << "a new form starts with \"Kindergartenjahr\"";
    form.PAR->Laden();  // as the print dialog does when it opens
    EXPECT_EQ(form.rg_Zeitraum->ItemIndex(), 3);
    EXPECT_EQ(form.bb_Datum->AnzeigeModus(), vzkdbm_Quartal);
    // 10 May 2024 lies in the second quarter, so the button widens it to 1 April to 30 June.
    EXPECT_EQ(form.bb_Datum->Von, D(2024, 4, 1));
    // Only the date is compared, so a time of day in Bis does not matter.
    EXPECT_EQ(form.bb_Datum->Bis.datePart(), D(2024, 6, 30));
}

}  // namespace
