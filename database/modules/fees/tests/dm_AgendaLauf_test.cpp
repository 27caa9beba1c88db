// The Agenda export on an installed database: the head line and the booking line against their
// column table, the facility values with the cost defaults 6000, the print of a stored run (only
// contributions, meals and drinks money), and lines that do not depend on the user's locale.

#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_AgendaLauf.h"
#include "support/DruckText.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

namespace {

// Run 42 of facility 1 made on 15.03.2024 with counter accounts 4400 (meals and drinks) and
// 4300 (contributions) and the cost defaults.
TAgendaRecord AgendaRecord()
{
    TAgendaRecord r;
    r.RunID = 42;
    r.Kita = 1;
    r.Datum = TDateTime::encodeDate(2024, 3, 15);
    r.Bis = TDateTime::encodeDate(2024, 3, 31);
    r.GegenkontoVG = 4400;
    r.GegenkontoB = 4300;
    return r;
}

TAgendaPosten AgendaPosten(const char *Art, qint64 Cent, const char *Bez = "GS-4711")
{
    return {QLatin1String(Art), TDateTime::encodeDate(2024, 3, 1), QString::fromUtf8(Bez), Currency::fromCents(Cent),
            QStringLiteral("P911")};
}

// Run 42 of facility 1 (counter accounts 4400 and 4300, no cost values) of 15.03.2024 up to
// 31.03.2024 with a total of 1.234,56, and items of every kind the export takes and of "S".
class AgendaLauf : public LaufWelt {
protected:
    LaufDruckAttrappe druckAttrappe;
    void SetUp() override
    {
        LaufWelt::SetUp();
        TestApplication::instance();
        Execute({"INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15001, '/daten/agenda/buchungen.csv')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15002, '4400')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15003, '4300')",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, DATUM, BIS, BEZ, SUMME) "
                 "VALUES (42, 1, '2024-03-15 10:30:00', '2024-03-31', 'Agenda März', 1234.56)"});
    }
    void Gebucht(int ID, int Zahler, const char *Art, const char *Betrag, const char *Bez)
    {
        Execute({QStringLiteral("INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, DATUM, POSART, BEZ) "
                                "VALUES (%1, 42, %2, %3, '2024-03-01', '%4', '%5')")
                     .arg(ID)
                     .arg(Zahler)
                     .arg(QLatin1String(Betrag), QLatin1String(Art), QLatin1String(Bez))});
    }
    QStringList Druck(int DtaID, bool *Gedruckt)
    {
        ReportWriter report;
        report.OnPrint = [&](ReportWriter &Report) { *Gedruckt = dmAgendaLauf().Print(DtaID, Report); };
        report.Execute();
        return DruckText(report);
    }
};

}  // namespace

// The head line ends with ";"; the booking line quotes its eight values: the amount in the
// German form, the counter account by kind, the dates as dd.mm.yy, the cost values, kind and
// text, and the run's voucher of date, facility and run.
TEST_F(AgendaLauf, TheLinesFollowTheirColumnTable)
{
    EXPECT_EQ(AgendaKopfzeile(), "Umsatz in Euro;Gegenkonto;Datum;Konto;Kost1;Kost2;Buchungstext;Fremdbelegnr;");
    const TAgendaRecord r = AgendaRecord();
    EXPECT_EQ(AgendaBuchungszeile(r, AgendaPosten("B", 123456)),
              "\"1234,56\";\"4300\";\"01.03.24\";\"P911\";\"6000\";\"6000\";\"B GS-4711\";\"15.03.24 1 42\"");
    EXPECT_EQ(AgendaBuchungszeile(r, AgendaPosten("V", -4550)),
              "\"-45,50\";\"4400\";\"01.03.24\";\"P911\";\"6000\";\"6000\";\"V GS-4711\";\"15.03.24 1 42\"");
    EXPECT_EQ(AgendaBuchungszeile(r, AgendaPosten("G", 5)),
              "\"0,05\";\"4400\";\"01.03.24\";\"P911\";\"6000\";\"6000\";\"G GS-4711\";\"15.03.24 1 42\"");
}

// Kind, blank and text make at most 30 characters; the voucher at most 20.
TEST_F(AgendaLauf, TextAndVoucherAreCut)
{
    TAgendaRecord r = AgendaRecord();
    r.Kita = 12345;
    r.RunID = 678901;  // "15.03.24 12345 678901" has 21 characters
    const QString text = QStringLiteral("Beitrag März Krippe ganztags mit Frühstück");  // 42 characters
    QStringList werte = AgendaBuchungszeile(r, AgendaPosten("B", 100, text.toUtf8().constData())).split(u';');
    ASSERT_EQ(werte.size(), 8);
    EXPECT_EQ(werte[6], "\"B Beitrag März Krippe ganztags\"");
    EXPECT_EQ(werte[6].size(), 32);
    EXPECT_EQ(werte[7], "\"15.03.24 12345 67890\"");
}

// The run's facility values; the cost values are 6000 where the facility has none (or 0).
TEST_F(AgendaLauf, TheFacilityValuesWithTheCostDefaults)
{
    TAgendaRecord r;
    ASSERT_TRUE(dmAgendaLauf().RecordLesen(42, r));
    EXPECT_EQ(r.RunID, 42);
    EXPECT_EQ(r.Kita, 1);
    EXPECT_EQ(r.Datum, TDateTime::encodeDate(2024, 3, 15) + TDateTime::encodeTime(10, 30, 0).value());
    EXPECT_EQ(r.Bis, TDateTime::encodeDate(2024, 3, 31));
    EXPECT_EQ(r.Verzeichnis, "/daten/agenda/");
    EXPECT_EQ(QList<int>({r.GegenkontoVG, r.GegenkontoB, r.Kost1, r.Kost2}), QList<int>({4400, 4300, 6000, 6000}));
    Execute({"INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15004, '7100')",
             "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 15005, '0')"});
    ASSERT_TRUE(dmAgendaLauf().RecordLesen(42, r));
    EXPECT_EQ(r.Kost1, 7100);
    EXPECT_EQ(r.Kost2, 6000);
    EXPECT_FALSE(dmAgendaLauf().RecordLesen(4711, r));
}

// The print: the title bar with the month of Bis and the total, the heading, and one row per
// item of kind B, V or G with an amount (Kost1 and Kost2 not shown), by kind, payer and text.
TEST_F(AgendaLauf, ThePrintListsContributionsMealsAndDrinks)
{
    Gebucht(1, 921, "V", "30", "GS-3");
    Gebucht(2, 911, "B", "1234.56", "GS-1");
    Gebucht(3, 911, "S", "99", "GS-1");
    Gebucht(4, 911, "G", "-5.5", "GS-1");
    Gebucht(5, 911, "B", "0", "GS-0");
    Gebucht(6, 911, "V", "12", "GS-2");
    bool gedruckt = false;
    EXPECT_EQ(Druck(42, &gedruckt),
              QStringList({"[Agenda für 03/2024 /  / 1.234,56 EUR]",
                           "Umsatz in Euro|Gegenkonto|Datum|Konto|Buchungstext|Fremdbelegnr",
                           "1234,56|4300|01.03.24|P911|B GS-1|15.03.24 1 42",
                           "-5,50|4400|01.03.24|P911|G GS-1|15.03.24 1 42",
                           "12,00|4400|01.03.24|P911|V GS-2|15.03.24 1 42",
                           "30,00|4400|01.03.24|P921|V GS-3|15.03.24 1 42"}));
    EXPECT_TRUE(gedruckt);
}

// A run with items of kind "S" only, and a run that does not exist, print nothing.
TEST_F(AgendaLauf, OtherKindsAndUnknownRunsPrintNothing)
{
    Gebucht(1, 911, "S", "99", "GS-1");
    bool gedruckt = true;
    EXPECT_TRUE(Druck(42, &gedruckt).isEmpty());
    EXPECT_FALSE(gedruckt);
    gedruckt = true;
    EXPECT_TRUE(Druck(4711, &gedruckt).isEmpty());
    EXPECT_FALSE(gedruckt);
}

// The lines of a run are the same bytes whatever the user's locale.
TEST_F(AgendaLauf, TheLinesDoNotDependOnTheLocale)
{
    Gebucht(1, 911, "B", "1234.56", "GS-1");
    Gebucht(2, 911, "V", "-1000.5", "GS-1");
    const auto zeilen = [] {
        TAgendaRecord r;
        EXPECT_TRUE(dmAgendaLauf().RecordLesen(42, r));
        QByteArray bytes;
        for (const TAgendaPosten &p : dmAgendaLauf().Posten(42))
            bytes += AgendaBuchungszeile(r, p).toUtf8() + '\n';
        return bytes;
    };
    QByteArray c, us;
    MitLocale("C", [&] { c = zeilen(); });
    MitLocale("en_US.UTF-8", [&] { us = zeilen(); });
    EXPECT_EQ(c, us);
    EXPECT_EQ(c, "\"1234,56\";\"4300\";\"01.03.24\";\"P911\";\"6000\";\"6000\";\"B GS-1\";\"15.03.24 1 42\"\n"
                 "\"-1000,50\";\"4400\";\"01.03.24\";\"P911\";\"6000\";\"6000\";\"V GS-1\";\"15.03.24 1 42\"\n");
}
