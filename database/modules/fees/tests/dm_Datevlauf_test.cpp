// The DATEV export on an installed database: the header and item lines of the four layouts
// against their column tables, debit and credit marks, decimal modes, separator and delimiter
// (also inside a value), the account after "-" of layout 1, the Simba numbering per print, an
// item without an account that shows why it has no line, the print of a stored run, and lines
// that do not depend on the user's locale.

#include "Exceptions.h"
#include "support/FremdeLocale.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_Datevlauf.h"
#include "support/DruckText.h"
#include "support/LaufWelt.h"

namespace {

// Item 17 of 12,50 for March 2024: payer "Berg, Anna" (personal account 10023), child "Berg,
// Mia" (20001) of facility 1, position kind "B", counter account 8400, template cost centre
// "KST-1".
TDatevPosten DatevPosten(qint64 Cent = 1250)
{
    TDatevPosten p;
    p.ID = 17;
    p.Betrag = Currency::fromCents(Cent);
    p.Datum = TDateTime::encodeDate(2024, 3, 1);
    p.Posart = QStringLiteral("B");
    p.Kurz = QStringLiteral("Berg, Anna");
    p.BVAktenz = QStringLiteral("10023");
    p.KindKurz = QStringLiteral("Berg, Mia");
    p.KindBVAktenz = QStringLiteral("20001");
    p.KitaID = 1;
    p.KitaKostenstelle = QStringLiteral("8400");
    p.Kost1 = QStringLiteral("KST-1");
    return p;
}

// Run 60 "Datev März" of facility 1 ("Sonne"), made 15.03.2024, up to 31.03.2024, total
// 5,00: item 1 of 12,50 (payer 911, child 1, "B"), item 2, a refund of 12,50 (payer 921,
// child 3 of facility 2, "B"), item 3 of 5,00 (payer 911, child 1, "M", February) and an item
// of 0,00. Counter accounts: facility 1 "B" 8400, "M" 8500, facility 2 "B" 8401.
class DatevLauf : public LaufWelt {
protected:
    LaufDruckAttrappe druckAttrappe;
    void SetUp() override
    {
        LaufWelt::SetUp();
        TestApplication::instance();
        Execute({"UPDATE QJ_ADR SET BVAKTENZ='10023' WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ='10024' WHERE ID=921",
                 "UPDATE QJ_KIND SET BVAKTENZ='20001' WHERE ID=1", "UPDATE QJ_KIND SET BVAKTENZ='20003' WHERE ID=3",
                 "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (1, 1, 'B', '8400')",
                 "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (2, 2, 'B', '8401')",
                 "INSERT INTO QJ_KITA_PK (ID, KITA_ID, POSART, KOSTENSTELLE) VALUES (3, 1, 'M', '8500')",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, NURFUERKITA, DATUM, BIS, BEZ, SUMME, DATEV_FUERKUNDE) "
                 "VALUES (60, 900, 1, '2024-03-15 10:30:00', '2024-03-31', 'Datev März', 5, 0)"});
        Posten(101, 911, 1, "2024-03-01", "B", "100");
        Posten(102, 911, 1, "2024-02-01", "M", "5");
        Posten(103, 921, 3, "2024-03-01", "B", "80");
        Execute({"INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (1, 60, 911, 101, 12.5, '2024-03-01', 'B', 'Beitrag')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (2, 60, 921, 103, -12.5, '2024-03-01', 'B', 'Erstattung')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (3, 60, 911, 102, 5, '2024-02-01', 'M', 'Mahnung')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                 "VALUES (4, 60, 911, 101, 0, '2024-03-01', 'B', 'Null')"});
    }
    // Run 60 loaded in Layout with the parameters as they are now.
    TDatevRecord Lade(int Layout)
    {
        Execute({QStringLiteral("UPDATE QJ_DTA SET DATEV_FUERKUNDE=%1 WHERE ID=60").arg(Layout)});
        TDatevRecord rec;
        EXPECT_TRUE(dmDatevLauf().LoadLauf(60, rec));
        return rec;
    }
    static QString Zeile(TDatevRecord &Rec, const TDatevPosten &Posten, int Modus = 1)
    {
        dmDatevLauf().BuildZeile(Modus, Rec, Posten);
        return dmDatevLauf().Zeile();
    }
    QStringList Druck(int DtaID, bool *Gedruckt)
    {
        ReportWriter report;
        report.OnPrint = [&](ReportWriter &Report) { *Gedruckt = dmDatevLauf().Print(DtaID, Report); };
        report.Execute();
        return DruckText(report);
    }
};

const QString DatevZusatz = QStringLiteral("Zusatzinformation - Art;Zusatzinformation - Inhalt;");

}  // namespace

// The header lines of column names with the default parameters; a layout other than 1, 2
// and 3 is the default layout.
TEST_F(DatevLauf, HeaderLinesOfTheFourLayouts)
{
    const QString zusatz = (DatevZusatz + DatevZusatz + DatevZusatz).chopped(1);
    const struct {
        int Layout;
        QString Kopf;
    } faelle[] = {
        {0, "Konto;Datum;Soll/Haben-Kennzeichen;Umsatz (ohne Soll/Haben-Kz);Gegenkonto (ohne BU-Schlüssel);"
            "Buchungstext;" + zusatz},
        {7, "Konto;Datum;Soll/Haben-Kennzeichen;Umsatz (ohne Soll/Haben-Kz);Gegenkonto (ohne BU-Schlüssel);"
            "Buchungstext;" + zusatz},
        {1, "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;Konto;Gegenkonto (ohne BU-Schlüssel);Belegdatum;"
            "Belegfeld 1;Buchungstext;KOST1 - Kostenstelle;Festschreibung;Leistungsdatum;Datum Zuord. Steuerperiode"},
        {2, "Konto;Datum;Soll/Haben-Kennzeichen;Umsatz (ohne Soll/Haben-Kz);Gegenkonto (ohne BU-Schlüssel);"
            "Kostfeld1;Belegnummer_Simba;Buchungstext_Simba;Buchungstext;" + zusatz},
        {3, "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;Gegenkonto (ohne BU-Schlüssel);Belegfeld 1;"
            "Buchungsdatum;Konto;Kost1;Buchungstext"},
    };
    for (const auto &f : faelle) {
        TDatevRecord rec = Lade(f.Layout);
        EXPECT_EQ(Zeile(rec, TDatevPosten(), 0), f.Kopf) << f.Layout;
    }
}

// One item in each layout with the default parameters, column by column as the tables give
// them; layout 1 takes the account after "-" and shows the amount with thousands.
TEST_F(DatevLauf, ItemLinesOfTheFourLayouts)
{
    TDatevPosten p = DatevPosten();
    TDatevRecord rec = Lade(0);
    EXPECT_EQ(Zeile(rec, p), QStringLiteral("10023;01.03.2024;S;12.50;8400;Datev März;Wofür;Beiträge;Kind;Berg, Mia;"
                                            "Zahler;Berg, Anna"));
    rec = Lade(2);
    EXPECT_EQ(Zeile(rec, p), QStringLiteral("20001;01.03.2024;S;12.50;8400;1;0324B10001;RG:0324 B Berg, Mia;Datev März;"
                                            "Wofür;Beiträge;Kind;Berg, Mia;Zahler;Berg, Anna"));
    rec = Lade(3);
    EXPECT_EQ(Zeile(rec, p), QStringLiteral("12.50;S;8400;03/2024;01.03.2024;20001;KST-1;Berg, Mia"));

    rec = Lade(1);
    p.BVAktenz = QStringLiteral("4711- 10023 -9");
    p.Betrag = Currency::fromCents(-123456);
    p.KitaKostenstelle = QStringLiteral("K84");  // no integer: 0 in layout 1
    EXPECT_EQ(Zeile(rec, p), QStringLiteral("1.234,56;H;10023;0;15032024;17;B 03/24 Berg, Mia;1;0;01032024;01032024"));

    // Layouts 0, 2 and 3 stop on a counter account that is no integer.
    p.BVAktenz = QStringLiteral("10023");
    rec = Lade(0);
    EXPECT_THROW(Zeile(rec, p), EConvertError);
}

// Marks and decimal modes by parameter, and the delimiter: around every value, and a blank
// where it stands inside one.
TEST_F(DatevLauf, MarksDecimalModesAndDelimiter)
{
    const struct {
        qint64 Cent;
        const char *Dezimal, *Begrenzer, *Soll, *Haben;
        QString Erwartet;
    } faelle[] = {
        {1250, nullptr, nullptr, nullptr, nullptr, "12.50;S;8400"},
        {-1250, nullptr, nullptr, nullptr, nullptr, "12.50;H;8400"},
        {-123456, "1", nullptr, nullptr, nullptr, "1234,56;H;8400"},
        {1250, "0", nullptr, "Debit", "Credit", "12.50;D;8400"},
        {-1250, "1", nullptr, "Debit", "Credit", "12,50;C;8400"},
        {1250, "1", "\"", nullptr, nullptr, "\"12,50\";\"S\";\"8400\""},
    };
    for (const auto &f : faelle) {
        Execute({"DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'DATEV_'"});
        if (f.Dezimal)
            SetParameter(QStringLiteral("DATEV_DEZIMALTRENNER"), QLatin1String(f.Dezimal));
        if (f.Begrenzer)
            SetParameter(QStringLiteral("DATEV_SPALTENBEGRENZER"), QLatin1String(f.Begrenzer));
        if (f.Soll) {
            SetParameter(QStringLiteral("DATEV_SOLLKENNZEICHEN"), QLatin1String(f.Soll));
            SetParameter(QStringLiteral("DATEV_HABENKENNZEICHEN"), QLatin1String(f.Haben));
        }
        TDatevRecord rec = Lade(3);
        EXPECT_TRUE(Zeile(rec, DatevPosten(f.Cent)).startsWith(f.Erwartet + u';')) << dmDatevLauf().Zeile().toStdString();
    }

    // The delimiter inside a value becomes a blank (after the value is trimmed).
    TDatevPosten p = DatevPosten();
    p.KindKurz = QStringLiteral(" Berg \"Mia\"");
    TDatevRecord rec = Lade(3);
    EXPECT_EQ(Zeile(rec, p), QStringLiteral("\"12,50\";\"S\";\"8400\";\"03/2024\";\"01.03.2024\";\"20001\";\"KST-1\";"
                                            "\"Berg  Mia \""));
}

// A separator other than ";": the lines use it, a value holding it without a delimiter keeps
// its column (the separator becomes a blank), and the protocol of layout 0 shows the values of
// the line's own columns.
TEST_F(DatevLauf, AnotherSeparatorKeepsTheColumns)
{
    SetParameter(QStringLiteral("DATEV_SPALTENTRENNER"), QStringLiteral("|"));
    TDatevPosten p = DatevPosten();
    p.Kurz = QStringLiteral("Berg|Anna");
    TDatevRecord rec = Lade(0);
    EXPECT_EQ(Zeile(rec, p),
              QStringLiteral("10023|01.03.2024|S|12.50|8400|Datev März|Wofür|Beiträge|Kind|Berg, Mia|Zahler|Berg Anna"));

    bool gedruckt = false;
    const QStringList zeilen = Druck(60, &gedruckt);
    EXPECT_EQ(zeilen.mid(1), QStringList({"Nr.|Konto|S/H|Umsatz|Gegenkonto|Datum|Wofür|Kind|Zahler",
                                          "1|10023|S|12.50|8400|01.03.2024|Beiträge|Berg, Mia|Berg, Anna",
                                          "2|10024|H|12.50|8401|01.03.2024|Beiträge|Tal, Lea|Tal, Tom",
                                          "3|10023|S|5.00|8500|01.02.2024|Mahngebühr|Berg, Mia|Berg, Anna"}));
    EXPECT_TRUE(gedruckt);
}

// Layout 1: 4711-10023 gives the account 10023; an account without "-" (or not a number in
// the other layouts) gives no line, and the protocol says so in the item's row instead of
// leaving it empty. The last column shows the line's cost centre.
TEST_F(DatevLauf, AnItemWithoutAccountSaysWhy)
{
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='4711-10023' WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ='4711' WHERE ID=921",
             "UPDATE QJ_DTA SET DATEV_FUERKUNDE=1 WHERE ID=60"});
    bool gedruckt = false;
    EXPECT_EQ(Druck(60, &gedruckt),
              QStringList({"[Datev für Sonne 03/2024 /  / 5,00 EUR]",
                           "Nr.|Umsatz|S/H|Konto|Gegenkonto|Belegdatum|Belegfeld 1|Buchungstext|Kostenstelle",
                           "1|12,50|S|10023|8400|15032024|1|B 03/24 Berg, Mia|1",
                           "2|Keine Buchungszeile für -12,50 EUR: kein gültiges Konto im Personenkonto \"4711\" von "
                           "Tal, Tom.",
                           "3|5,00|S|10023|8500|15032024|3|M 02/24 Berg, Mia|1"}));
    EXPECT_TRUE(gedruckt);

    TDatevRecord rec = Lade(2);
    TDatevPosten p = DatevPosten();
    p.KindBVAktenz = QStringLiteral("K-1");
    EXPECT_EQ(Zeile(rec, p), QString());
    EXPECT_EQ(dmDatevLauf().Fehlt(),
              QStringLiteral("Keine Buchungszeile für 12,50 EUR: kein gültiges Konto im Personenkonto \"K-1\" von Berg, Mia."));
    EXPECT_EQ(rec.Zaehler, 0);
}

// Simba numbers count the lines of one print from 0001: run date as mmyy, position kind,
// facility and the counter; a new print starts again.
TEST_F(DatevLauf, SimbaNumbersCountPerPrint)
{
    TDatevRecord rec = Lade(2);
    QStringList nummern;
    for (int i = 0; i < 3; ++i) {
        Zeile(rec, DatevPosten());
        nummern << dmDatevLauf().Felder().value(6);
    }
    EXPECT_EQ(nummern, QStringList({"0324B10001", "0324B10002", "0324B10003"}));

    for (int druck = 0; druck < 2; ++druck) {
        bool gedruckt = false;
        const QStringList zeilen = Druck(60, &gedruckt);
        EXPECT_EQ(dmDatevLauf().Felder().value(6), QStringLiteral("0324M10003"));
        EXPECT_EQ(zeilen.value(1), QStringLiteral("Nr.|Umsatz (ohne Soll/Haben-Kz)|Soll/Haben-Kennzeichen|Konto|"
                                                  "Gegenkonto (ohne BU-Schlüssel)|Datum|Kostfeld1|Wofür|Kind|Zahler"));
        EXPECT_EQ(zeilen.value(3), QStringLiteral("2|12.50|H|20003|8401|01.03.2024|2|Beiträge|Tal, Lea|Tal, Tom"));
    }
}

// A run that does not exist, or one without items, prints nothing.
TEST_F(DatevLauf, NothingToPrint)
{
    bool gedruckt = true;
    EXPECT_EQ(Druck(99, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);
    Execute({"DELETE FROM QJ_DTAX WHERE BETRAG<>0"});
    gedruckt = true;
    EXPECT_EQ(Druck(60, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);
}

// The lines of every layout in both decimal modes and the protocol are the same under LANG=C
// and en_US.UTF-8.
TEST_F(DatevLauf, LinesDoNotDependOnTheLocale)
{
    const auto lauf = [this] {
        QStringList zeilen;
        for (const char *modus : {"0", "1"}) {
            SetParameter(QStringLiteral("DATEV_DEZIMALTRENNER"), QLatin1String(modus));
            for (int layout = 0; layout <= 3; ++layout) {
                TDatevRecord rec = Lade(layout);
                TDatevPosten p = DatevPosten(-123456);
                if (layout == 1)
                    p.BVAktenz = QStringLiteral("4711-10023");
                zeilen << Zeile(rec, p);
            }
        }
        bool gedruckt = false;
        return zeilen + Druck(60, &gedruckt);
    };
    QStringList c, us;
    MitLocale("C", [&] { c = lauf(); });
    MitLocale("en_US.UTF-8", [&] { us = lauf(); });
    EXPECT_EQ(c, us);
    EXPECT_TRUE(c.value(4).startsWith(QStringLiteral("10023;01.03.2024;H;1234,56;"))) << c.value(4).toStdString();
    EXPECT_TRUE(c.value(5).startsWith(QStringLiteral("1.234,56;H;"))) << c.value(5).toStdString();
}
