// The desktop-calendar file: its layout (sections, keys, dates, colour names, intervals,
// merged date ranges), export then import into the same database, garbled colours.

#include "dm_Termin.h"

#include "support/OrganiserTest.h"

#include <QFile>

namespace {

// Fixture for the export and import tests: each test writes to one path in the test folder, so an
// import reads what the same test exported or wrote by hand.
class DesktopKalender : public OrganiserTest {
protected:
    QString Datei() const { return folder.filePath(QStringLiteral("vzkDesktopKalender.ini")); }
    // Reads the file anew on each call and without text mode, so the \r\n line ends stay visible
    // to the checks.
    QString Text() const
    {
        QFile file(Datei());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll());
    }
};

TEST_F(DesktopKalender, LayoutOfTheFile)
{
    // The semicolon separates fields in the file, so the one in the title goes out as a blank:
    // "Geburtstag; Oma" becomes "Geburtstag  Oma" with two blanks.
    Termin("J", "Geburtstag; Oma", D(1950, 4, 2));
    // The last argument is the repetition code; the file holds an interval in days instead: code 3
    // goes out as 28, code 8 below as 21.
    const int monatlich = Termin("Y", "Putzen", D(2026, 1, 31), TDateTime(), 0, 0, QString(), 3);
    Termin("Y", "Wochen", D(2026, 1, 5), TDateTime(), 0, 0, QString(), 8);
    // Private and owned by another user, so it must not reach the file.
    Termin("E", "Fremd", D(2026, 6, 11), TDateTime(), 1, Anderer);
    const int multi = Termin("M", "Elternabend", D(2026, 3, 1), D(2026, 3, 1));
    // Three days in a row merge into one range, 01.03. to 03.03.; the 10th stands alone.
    for (int tag : {1, 2, 3, 10})
        Multidatum(multi, D(2026, 3, tag));
    // Marked as deleted, so the 20th appears in neither the text nor the file.
    Multidatum(multi, D(2026, 3, 20), QStringLiteral("J"));
    // Must run before the next statement, which gives one row its colour back. Without a colour
    // the birthday is written as clGreen, the others as clWhite.
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET FARBE=NULL, ZEITRAUMGILT=0"));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET FARBE=%1 WHERE ID=%2").arg(0x123456).arg(monatlich));

    EXPECT_EQ(dmTermin().MultiDatenText(multi), QStringLiteral("01.03.2026-03.03.2026;10.03.2026;"));
    EXPECT_EQ(dmTermin().WriteDesktopKalender(Datei()), 4);
    const QString text = Text();
    EXPECT_TRUE(text.contains(QLatin1String("[Geburtstage]\r\n0000=02.04.1950;Geburtstag  Oma;clGreen;\r\n"))) << text.toStdString();
    // Made after "Putzen" but numbered before it, as 5 January precedes 31 January.
    EXPECT_TRUE(text.contains(QLatin1String("0000=05.01.2026;21;Wochen;clWhite;0;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("0001=31.01.2026;28;Putzen;$00123456;0;"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("[Multi]\r\n0000=Elternabend;clWhite;0;01.03.2026-03.03.2026;10.03.2026;")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Fremd")));
}

TEST_F(DesktopKalender, ExportThenImportCreatesOnlyWhatIsMissing)
{
    Termin("J", "Gründung", D(2001, 4, 1));
    Termin("E", "Mit Uhrzeit", D(2026, 6, 10, 19, 30));
    Termin("Z", "Ferien", D(2026, 7, 1), D(2026, 7, 14));
    Termin("Y", "Monatlich", D(2026, 1, 31), TDateTime(), 0, 0, QString(), 3);
    const int multi = Termin("M", "Elternabend", D(2026, 3, 1), D(2026, 3, 1));
    for (int tag : {1, 2, 3, 10})
        Multidatum(multi, D(2026, 3, tag));
    // The multi-date appointment counts once, whatever its number of dates.
    ASSERT_EQ(dmTermin().WriteDesktopKalender(Datei()), 5);

    // Only the appointment with a time of day is not found again; the multi-date one counts as
    // its dates are rebuilt.
    EXPECT_EQ(dmTermin().ImportDesktopKalender(Datei()), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN WHERE KURZ='Mit Uhrzeit'").toInt(), 2);
    // Rebuilt, not appended: four dates, not eight.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX WHERE TERMIN_ID=%1").arg(multi)).toInt(), 4);
    // The five from before plus the second "Mit Uhrzeit".
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 6);

    // Into an empty database: a monthly cycle comes back as 28 days, i.e. no repetition code.
    Execute(QStringLiteral("DELETE FROM QJ_TERMIN"));
    EXPECT_EQ(dmTermin().ImportDesktopKalender(Datei()), 5);
    EXPECT_EQ(Value("SELECT WIEDERH FROM QJ_TERMIN WHERE ART='Y'").toInt(), 0);
    EXPECT_EQ(Value("SELECT BIS FROM QJ_TERMIN WHERE ART='Z'").toDateTime().date(), QDate(2026, 7, 14));
    // Counts the whole table, so no date from before the delete may be left beside the four new
    // ones.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMINX").toInt(), 4);
}

TEST_F(DesktopKalender, GarbledColoursAndDatesOnImport)
{
    QFile file(Datei());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Termine]\r\n0000=01.02.2026;Ohne Farbe;;\r\n0001=02.02.2026;Kaputt;clGrau;\r\n"
               "0002=kein Datum;Ohne Datum;clRed;\r\n0003=03.02.2026;Rot;clRed;\r\n");
    // Closing flushes the buffered text before the import opens the file by its path.
    file.close();
    // Three of four: an entry without a readable date is skipped, while a missing or unknown
    // colour only falls back to grey.
    EXPECT_EQ(dmTermin().ImportDesktopKalender(Datei()), 3);
    EXPECT_EQ(Value("SELECT FARBE FROM QJ_TERMIN WHERE KURZ='Ohne Farbe'").toInt(), 0x808080);
    EXPECT_EQ(Value("SELECT FARBE FROM QJ_TERMIN WHERE KURZ='Kaputt'").toInt(), 0x808080);
    // Red sits in the lowest byte of a stored colour.
    EXPECT_EQ(Value("SELECT FARBE FROM QJ_TERMIN WHERE KURZ='Rot'").toInt(), 0x0000FF);
    EXPECT_EQ(dmTermin().ImportDesktopKalender(Datei()), 0);
}

}  // namespace
