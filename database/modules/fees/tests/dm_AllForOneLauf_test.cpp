// The AllForOne export on an installed database: the BOOKING record against its attribute
// table (counter accounts, negative amounts, the cuts), the booking run as one action (a cancel,
// a failure, a dry run and a run without amounts leave nothing behind; the print form opens
// only for a kept run), the run's print, and records that do not depend on the user's locale.

#include "Exceptions.h"
#include "FbError.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_AllForOneLauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "support/DruckText.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

namespace {

// The settings with counter accounts that tell the four apart.
TAllForOneRecord A4oEinstellungen()
{
    TAllForOneRecord r;
    r.OrgUnitID = QStringLiteral("01");
    r.ClientKind = QStringLiteral("K");
    r.PayCondID = QStringLiteral("01");
    r.Acc2Eltern = QStringLiteral("ELTERN");
    r.Acc2Kommune = QStringLiteral("KOMMUNE");
    r.Acc2VPauschale = QStringLiteral("VPAUSCHALE");
    r.Acc2Mittagessen = QStringLiteral("MITTAG");
    return r;
}

// A contribution of 1234,56 for March 2024 of "Berg, Mia" (personal account "K-0001") paid by
// "P911", contract voucher "GS-4711", cost centre "KST 4-711".
TAllForOnePosten A4oPosten()
{
    TAllForOnePosten p;
    p.Posart = QStringLiteral("B");
    p.Datum = TDateTime::encodeDate(2024, 3, 1);
    p.Bez = QStringLiteral("GS-4711");
    p.Betrag = Currency::fromCents(123456);
    p.ZahlerBVAktenz = QStringLiteral("P911");
    p.KindKurz = QStringLiteral("Berg, Mia");
    p.KindBVAktenz = QStringLiteral("K-0001");
    p.Kostenstelle = QStringLiteral("KST 4-711");
    p.PosartBez = QStringLiteral("Beitrag");
    return p;
}

// The world of the runs with personal accounts for the children, contract vouchers, the cost
// centre "KST 4-711" of facility 1 and the meal flat-rate prices "FR" and "VE" (price group 8)
// of Mia's additional contract for 2024; "ALT" was hers until February, "WV" is of group 2.
class AllForOneLauf : public LaufWelt {
protected:
    LaufDruckAttrappe druckAttrappe;
    void SetUp() override
    {
        LaufWelt::SetUp();
        TestApplication::instance();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (7, 'B', 'Bearbeiterin')",
                 "UPDATE QJ_KIND SET BVAKTENZ='K-0001' WHERE ID=1",
                 "UPDATE QJ_KIND SET BVAKTENZ='K-0002' WHERE ID=2",
                 "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ) VALUES (97701, 1, 'KST 4-711')",
                 "UPDATE QJ_KITA SET KOSTENST_ID=97701 WHERE ID=1",
                 "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, GUTSCHEIN) "
                 "VALUES (50, 1, 1, 'B', '2024-01-01', 'GS-4711')",
                 "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, STATUS, DATUM, GUTSCHEIN) "
                 "VALUES (51, 2, 1, 'B', '2024-01-01', 'GS-4712')",
                 "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER) VALUES (1, 'FR', 8)",
                 "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER) VALUES (2, 'VE', 8)",
                 "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER) VALUES (3, 'WV', 2)",
                 "INSERT INTO QJ_PREISE (ID, KURZ, WOFUER) VALUES (4, 'ALT', 8)",
                 "INSERT INTO QJ_KINDZUS (ID, ELT_ID, KIND_ID, VON, BIS) VALUES (1, 1, 1, '2024-01-01', '2024-12-31')",
                 "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID) VALUES (1, 1, 1)",
                 "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID) VALUES (2, 1, 2)",
                 "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID) VALUES (3, 1, 3)",
                 "INSERT INTO QJ_KINDZUS (ID, ELT_ID, KIND_ID, VON, BIS) VALUES (2, 1, 1, '2023-01-01', '2024-02-29')",
                 "INSERT INTO QJ_KINDZUSX (ID, ZUS_ID, PREIS_ID) VALUES (4, 2, 4)"});
        LaufDruck::DruckFormular = [this](int DtaID) {
            geoeffnet.append(DtaID);
            return true;
        };
    }
    void TearDown() override
    {
        LaufDruck::DruckFormular = nullptr;
        LaufWelt::TearDown();
    }
    // A real run of facility 1 up to 31.03.2024, made on 15.03.2024 10:30.
    static TAllForOneRecord Parameter()
    {
        TAllForOneRecord r;
        r.ErstelltAm = TDateTime(Tag(2024, 3, 15).value() + TDateTime::encodeTime(10, 30, 0).value());
        r.ErstelltVon = 7;
        r.Datum = r.ErstelltAm;
        r.Bis = Tag(2024, 3, 31);
        r.Bez = QStringLiteral("AllForOne März");
        r.NurFuerKita = 1;
        return r;
    }
    bool Lauf(TAllForOneRecord &R)
    {
        const bool ok = dmAllForOneLauf().Lauf(R);
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        return ok;
    }
    QStringList Druck(int DtaID, bool *Gedruckt = nullptr)
    {
        ReportWriter report;
        bool gedruckt = false;
        report.OnPrint = [&](ReportWriter &Report) { gedruckt = dmAllForOneLauf().Drucken(DtaID, Report); };
        report.Execute();
        if (Gedruckt)
            *Gedruckt = gedruckt;
        return DruckText(report);
    }
    QString Offen() { return Zeilen("SELECT ID FROM QJ_BEILISX WHERE IST IS DISTINCT FROM SOLL ORDER BY ID"); }
    int Gebucht()
    {
        return Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_DTAY")) +
               Anzahl(QStringLiteral("QJ_DTAX")) + Anzahl(QStringLiteral("QJ_BEILISE"));
    }
    QStringList Meldungen() const
    {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte;
    }

    QList<int> geoeffnet;  // the runs the print form was opened for
};

}  // namespace

// The attributes in the order they are set, against the record's table.
TEST_F(AllForOneLauf, TheBookingRecordFollowsItsAttributeTable)
{
    TAllForOneRecord r = A4oEinstellungen();
    const TAllForOneBooking erwartet = {
        {"VOUCHERNO1", "2403-GS-4711"}, {"ACC1TYPE", "D"},       {"ACC1", "P911"},
        {"BOOKINGDATE", "20240301"},    {"ORGUNITID", "01"},     {"BUSINESSEVENTID", "110"},
        {"DCCODE", "S"},                {"CURRENCYIDFC", "EUR"}, {"AMOUNTFC", "1234,56"},
        {"AMOUNTNETFC", "1234,56"},     {"TAXID", "51"},         {"ACC2TYPE", "S"},
        {"ACC2", "ELTERN"},             {"ACC3TYPE", "KST"},     {"ACC3", "4711"},
        {"CLIENTTYPE", "D"},            {"CLIENTID", "0001"},    {"CLIENTKIND", "K"},
        {"DESC1", "Berg,Mia"},          {"DESC2", "KITA-03/2024"}, {"DESC3", "Beitrag"},
        {"PAYCONDID", "01"},
    };
    EXPECT_EQ(AllForOneBooking(r, A4oPosten()), erwartet);
}

// H the meal flat rate, 1 lunch, K, I, J, Q and P the municipality, every other kind the parents.
TEST_F(AllForOneLauf, TheCounterAccountFollowsThePositionKind)
{
    const TAllForOneRecord r = A4oEinstellungen();
    const std::pair<const char *, const char *> faelle[] = {
        {"H", "VPAUSCHALE"}, {"1", "MITTAG"}, {"K", "KOMMUNE"}, {"I", "KOMMUNE"}, {"J", "KOMMUNE"},
        {"Q", "KOMMUNE"},    {"P", "KOMMUNE"}, {"B", "ELTERN"},  {"V", "ELTERN"},  {"G", "ELTERN"},
        {"S", "ELTERN"},     {"k", "ELTERN"},  {"", "ELTERN"},
    };
    for (const auto &[art, konto] : faelle) {
        TAllForOnePosten p = A4oPosten();
        p.Posart = QLatin1String(art);
        EXPECT_EQ(AllForOneWert(AllForOneBooking(r, p), QStringLiteral("ACC2")), QLatin1String(konto)) << art;
    }
}

// A negative amount is booked as 111 "H" with its absolute amount; 0 counts as positive.
TEST_F(AllForOneLauf, ANegativeAmountIsACreditWithItsAbsoluteAmount)
{
    const TAllForOneRecord r = A4oEinstellungen();
    const struct {
        qint64 Cent;
        const char *Ereignis, *Code, *Betrag;
    } faelle[] = {{-4550, "111", "H", "45,50"}, {-123456, "111", "H", "1234,56"}, {1, "110", "S", "0,01"}};
    for (const auto &f : faelle) {
        TAllForOnePosten p = A4oPosten();
        p.Betrag = Currency::fromCents(f.Cent);
        const TAllForOneBooking b = AllForOneBooking(r, p);
        EXPECT_EQ(AllForOneWert(b, QStringLiteral("BUSINESSEVENTID")), QLatin1String(f.Ereignis)) << f.Cent;
        EXPECT_EQ(AllForOneWert(b, QStringLiteral("DCCODE")), QLatin1String(f.Code)) << f.Cent;
        EXPECT_EQ(AllForOneWert(b, QStringLiteral("AMOUNTFC")), QLatin1String(f.Betrag)) << f.Cent;
        EXPECT_EQ(AllForOneWert(b, QStringLiteral("AMOUNTNETFC")), QLatin1String(f.Betrag)) << f.Cent;
    }
}

// The cuts of the table: VOUCHERNO1 16, ACC3 and CLIENTID 24 digits, DESC1 and DESC2 40,
// PAYCONDID 3; ", " becomes "," in DESC1; kind H names the child's account and the prices.
TEST_F(AllForOneLauf, TheRecordCutsItsValues)
{
    TAllForOneRecord r = A4oEinstellungen();
    r.PayCondID = QStringLiteral("01234");
    TAllForOnePosten p = A4oPosten();
    p.Bez = QStringLiteral("GS-1234567890123");
    p.KindKurz = QStringLiteral("Sonnenschein-Müllerhausen, Marie-Luise, Anna");
    p.KindBVAktenz = QStringLiteral("KD 1234567890 1234567890 12345");
    p.Kostenstelle = QStringLiteral("1234567890-1234567890-1234567890");
    TAllForOneBooking b = AllForOneBooking(r, p);
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("VOUCHERNO1")), "2403-GS-12345678");
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("DESC1")), "Sonnenschein-Müllerhausen,Marie-Luise,An");
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("CLIENTID")), "123456789012345678901234");
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("ACC3")), "123456789012345678901234");
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("PAYCONDID")), "012");

    p.Posart = QStringLiteral("H");
    p.KindBVAktenz = QStringLiteral("K-0001");
    p.VPauschalePreise = {QStringLiteral("Frühstück"), QStringLiteral("Vesper")};
    b = AllForOneBooking(r, p);
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("VOUCHERNO1")), "2403-K-0001");
    EXPECT_EQ(AllForOneWert(b, QStringLiteral("DESC2")), "KITA-03/2024 Frühstück, Vesper");
    p.VPauschalePreise = {QStringLiteral("Frühstück Kindergarten"), QStringLiteral("Vesper")};
    EXPECT_EQ(AllForOneWert(AllForOneBooking(r, p), QStringLiteral("DESC2")),
              "KITA-03/2024 Frühstück Kindergarten, Ves");
}

// The settings come from the global parameters, with their defaults where none is set.
TEST_F(AllForOneLauf, TheSettingsAreTheParametersWithTheirDefaults)
{
    TAllForOneRecord r;
    dmAllForOneLauf().EinstellungenLesen(r);
    EXPECT_EQ(QStringList({r.CID, r.Area, r.AccMode, r.OrgUnitID, r.ClientKind, r.PayCondID, r.Acc2Eltern,
                           r.Acc2Kommune, r.Acc2VPauschale, r.Acc2Mittagessen}),
              QStringList({"70", "Lumo", "1", "01", "K", "01", "0466200", "0466220", "0466201", "0466220"}));
    EXPECT_EQ(r.Verzeichnis, Datenbank().DatenPfad() + "AllForOne/");
    EXPECT_EQ(TdmAllForOneLauf::StandardOrgUnit(), "01");
    SetParameter("A4O_ORGUNITID", "07");
    SetParameter("A4O_ACC2_KOMMUNE", "0466299");
    dmAllForOneLauf().EinstellungenLesen(r);
    EXPECT_EQ(r.OrgUnitID, "07");
    EXPECT_EQ(r.Acc2Kommune, "0466299");
}

// The open debits of facility 1 up to Bis are booked into one run of kind "A4O"; the header
// carries the month's end, the facility's name, the count and the total; the print form opens
// for the run once it is committed.
TEST_F(AllForOneLauf, ARunBooksTheFacilitysOpenDebitsAndOpensThePrintForm)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    Posten(102, 911, 2, "2024-02-01", "V", "40.5", "10");
    Posten(103, 921, 3, "2024-03-01", "B", "80");         // facility 2
    Posten(104, 911, 1, "2024-04-01", "B", "100", "0");   // after Bis
    TAllForOneRecord r = Parameter();
    r.Bis = Tag(2024, 3, 20);
    ASSERT_TRUE(Lauf(r));
    ASSERT_NE(r.DtaID, 0);
    EXPECT_EQ(r.Anzahl, 2);
    EXPECT_EQ(r.Summe, Currency::fromCents(13050));  // 100,00 + (40,50 - 10,00)
    EXPECT_EQ(geoeffnet, QList<int>{r.DtaID});
    EXPECT_TRUE(Meldungen().isEmpty());
    EXPECT_EQ(Offen(), "103; 104");
    // The facility is the run's, not an address: EINREICHER_KITA, no submitter.
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, EINREICHER_ID, EINREICHER_KITA, DATUM, BIS, BEZ, BEZ2, SUMME, "
                                    "CSATZANZ, ERSTELLTAM, ERSTELLTVON, FINANZWESEN FROM QJ_DTA WHERE ID=%1")
                         .arg(r.DtaID)),
              "A|-|1|15.03.2024 10:30:00|31.03.2024|AllForOne März|Sonne|130,5|2|15.03.2024 10:30:00|7|A4O");
    EXPECT_EQ(Zeilen("SELECT BEILISX_ID, BEZ, BETRAG FROM QJ_DTAX ORDER BY BEILISX_ID"),
              "101|GS-4711|100; 102|GS-4712|30,5");
    EXPECT_EQ(Zeilen("SELECT DISTINCT BELEG FROM QJ_BEILISE"), QStringLiteral("A4O %1").arg(r.DtaID, 4, 10, QChar(u'0')));
}

// A quiet run (the sample data's) books the same without the print form; LaufFuerMonat runs
// the month of its date.
TEST_F(AllForOneLauf, TheSampleDatasRunIsQuiet)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    Posten(102, 911, 1, "2024-04-01", "B", "100", "0");
    Datenbank().SetBearbeiterID(7);
    ASSERT_TRUE(dmAllForOneLauf().LaufFuerMonat(1, Tag(2024, 3, 10)));
    EXPECT_TRUE(geoeffnet.isEmpty());
    EXPECT_TRUE(Meldungen().isEmpty());
    EXPECT_EQ(Offen(), "102");
    EXPECT_EQ(Zeilen("SELECT STATUS, DATUM, BIS, BEZ, ERSTELLTAM, FINANZWESEN FROM QJ_DTA"),
              "A|10.03.2024|31.03.2024|A4O 1|10.03.2024|A4O");
    EXPECT_EQ(Zeilen("SELECT ERSTELLTVON FROM QJ_DTA"), "7");
}

// When the last annual debit did not end, the run asks before it books, as every run that books
// does; unattended (No preselected) it books nothing.
TEST_F(AllForOneLauf, AnUnfinishedAnnualDebitIsAskedAboutBeforeBooking)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023");
    TAllForOneRecord r = Parameter();
    EXPECT_FALSE(Lauf(r));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Confirmation);
    EXPECT_EQ(ui->messages[0].text, "Die letzte Jahressollstellung bis 31.12.2023 wurde nicht beendet. Die Beiträge, die sie noch nicht "
                                  "gestellt hat, fehlen in diesem Lauf.\rSoll der Lauf trotzdem gebucht werden?");
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_EQ(Offen(), "101");
}

// A dry run books everything and leaves nothing; nothing is kept to print.
TEST_F(AllForOneLauf, ADryRunLeavesNothing)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    TAllForOneRecord r = Parameter();
    r.Testlauf = true;
    EXPECT_TRUE(Lauf(r));
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(r.Anzahl, 1);
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_EQ(Offen(), "101");
    EXPECT_TRUE(geoeffnet.isEmpty());
}

// A cancel stops the booking and rolls back what was booked: no run, no print form.
TEST_F(AllForOneLauf, ACancelLeavesNothingBookedAndPrintsNothing)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    Posten(102, 911, 2, "2024-03-01", "B", "100", "0");
    ui->cancelProgressAfter(1);
    TAllForOneRecord r = Parameter();
    EXPECT_FALSE(Lauf(r));
    ASSERT_FALSE(ui->progress.isEmpty());
    EXPECT_EQ(ui->progress.last().stepTexts.size(), 1);
    EXPECT_TRUE(ui->progress.last().ended);
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_EQ(Offen(), "101; 102");
    EXPECT_TRUE(geoeffnet.isEmpty());
    EXPECT_EQ(Meldungen(), QStringList{"AllForOne Der Lauf wurde abgebrochen, es wurde nichts gebucht."});
}

// A database error in the middle of the run rolls back the debits booked before it.
TEST_F(AllForOneLauf, AFailureRollsBackWhatWasBooked)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    Posten(102, 911, 2, "2024-03-01", "B", "100", "0");
    Execute({"CREATE EXCEPTION A4O_TEST_FEHLER 'kaputt'"});
    Execute({"CREATE TRIGGER A4O_TEST_FEHLER FOR QJ_DTAX BEFORE INSERT AS BEGIN "
             "IF (NEW.BEILISX_ID = 102) THEN EXCEPTION A4O_TEST_FEHLER; END"});
    TAllForOneRecord r = Parameter();
    EXPECT_THROW(Lauf(r), FbError);
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_EQ(Offen(), "101; 102");
    EXPECT_TRUE(geoeffnet.isEmpty());
}

// Nothing open: the message unless quiet, no run. Open items of amount 0 only: a header is
// made and rolled back, and the message comes even for a quiet run.
TEST_F(AllForOneLauf, ARunWithoutAmountsSaysSoAndLeavesNoRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "100");
    TAllForOneRecord r = Parameter();
    EXPECT_TRUE(Lauf(r));
    EXPECT_EQ(Meldungen(), QStringList{"AllForOne Es gab nichts zu tun."});
    r.Still = true;
    EXPECT_TRUE(Lauf(r));
    EXPECT_EQ(Meldungen().size(), 1);

    Posten(102, 911, 1, "2024-03-01", "B", "0");
    EXPECT_TRUE(Lauf(r));
    EXPECT_EQ(r.DtaID, 0);
    EXPECT_EQ(r.Anzahl, 0);
    EXPECT_EQ(Meldungen(), QStringList({"AllForOne Es gab nichts zu tun.", "AllForOne Es gab nichts zu tun."}));
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_TRUE(geoeffnet.isEmpty());
}

// Without a facility the run does not start; without a date it does nothing.
TEST_F(AllForOneLauf, ARunNeedsAFacilityAndADate)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "0");
    TAllForOneRecord r = Parameter();
    r.NurFuerKita = 0;
    try {
        Lauf(r);
        ADD_FAILURE() << "no internal error";
    } catch (const EInternalError &e) {
        EXPECT_TRUE(e.message().contains("Für diese Funktion muss eine einzelne Einrichtung ausgewählt sein."));
        EXPECT_TRUE(e.message().contains("dm_AllForOneLauf"));
    }
    r = Parameter();
    r.Datum = TDateTime();
    EXPECT_FALSE(Lauf(r));
    EXPECT_EQ(Gebucht(), 0);
    EXPECT_EQ(Offen(), "101");
}

// The print of a run: the title bar with the month of the period's end, the facility and the
// total, the column heads and one row per item by kind, payer and child; kind H names Mia's
// meal flat-rate prices of group 8 valid in March.
TEST_F(AllForOneLauf, ThePrintListsTheRecordsOfTheRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "1234.56", "0");
    Posten(102, 911, 1, "2024-03-01", "H", "20", "0");
    Posten(103, 911, 2, "2024-03-01", "B", "0", "45.5");
    TAllForOneRecord r = Parameter();
    ASSERT_TRUE(Lauf(r));
    QString b, h;
    dmFast().GetPosartBez(QStringLiteral("B"), b);
    dmFast().GetPosartBez(QStringLiteral("H"), h);
    ASSERT_FALSE(b.isEmpty());
    bool gedruckt = false;
    EXPECT_EQ(Druck(r.DtaID, &gedruckt),
              QStringList({"[AllForOne für 03/2024 / Sonne / 1.209,06 EUR]",
                           "lfd Nr.|BOOKINGDATE|VOUCHERNO1|ACC1|BUSINESSEVENTID|ACC2|ACC3|CLIENTID|AMOUNTFC|DCCODE|"
                           "DESC1|DESC2",
                           "1|20240301|2403-GS-4712|P911|111|0466200|4711|0002|45,50|H|Berg,Ben|KITA-03/2024",
                           "2|20240301|2403-GS-4711|P911|110|0466200|4711|0001|1234,56|S|Berg,Mia|KITA-03/2024",
                           "3|20240301|2403-K-0001|P911|110|0466201|4711|0001|20,00|S|Berg,Mia|KITA-03/2024 FR, VE"}));
    EXPECT_TRUE(gedruckt);
    EXPECT_EQ(AllForOneWert(AllForOneBooking(A4oEinstellungen(), dmAllForOneLauf().Posten(r.DtaID).at(0)),
                            QStringLiteral("DESC3")),
              b);

    EXPECT_TRUE(Druck(4711, &gedruckt).isEmpty());
    EXPECT_FALSE(gedruckt);
}

// The records of a run are the same bytes whatever the user's locale.
TEST_F(AllForOneLauf, TheRecordsDoNotDependOnTheLocale)
{
    Posten(101, 911, 1, "2024-03-01", "B", "1234.56", "0");
    Posten(102, 911, 2, "2024-03-01", "B", "0", "1000.5");
    TAllForOneRecord r = Parameter();
    ASSERT_TRUE(Lauf(r));
    const auto saetze = [&] {
        TAllForOneRecord einstellungen;
        dmAllForOneLauf().EinstellungenLesen(einstellungen);
        QByteArray bytes;
        for (const TAllForOnePosten &p : dmAllForOneLauf().Posten(r.DtaID))
            for (const auto &[name, wert] : AllForOneBooking(einstellungen, p))
                bytes += name.toUtf8() + "=\"" + wert.toUtf8() + "\" ";
        return bytes;
    };
    QByteArray c, us;
    MitLocale("C", [&] { c = saetze(); });
    MitLocale("en_US.UTF-8", [&] { us = saetze(); });
    EXPECT_EQ(c, us);
    EXPECT_TRUE(c.contains("AMOUNTFC=\"1234,56\"")) << c.constData();
    EXPECT_TRUE(c.contains("AMOUNTFC=\"1000,50\"")) << c.constData();
}
