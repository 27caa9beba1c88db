// The cash run's print: its caption, the head with the facilities of the run kind, the tables
// of the sum formats with payer and child once per group, the two item layouts (accounts per
// kind; CSV booking lines with tax kind and code, sorted by facility number), a format without
// layout, and the built lines the same under every LANG.

#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_LumoCSVlauf.h"
#include "support/DruckText.h"
#include "support/FremdeLocale.h"
#include "support/LaufWelt.h"

namespace {

// Registered while the program's static objects are built, so the environment is in place before
// the first test starts. GoogleTest owns the object; the pointer just gives the call a place at
// namespace scope.
const auto *const lumoApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Values that could be mixed up differ on purpose: the facility is 9 but its cost centre 88, the
// payer's account 911 but the ledger account S-911. An expected line thus shows which field a
// layout took.
TLumoZeile LumoTestZeile()
{
    TLumoZeile z;
    z.ZahlerID = 911;
    z.KindID = 1;
    z.KitaID = 9;
    z.ZahlerKurz = QStringLiteral("Berg, Anna");
    z.KindKurz = QStringLiteral("Berg, Mia");
    z.KindPK = QStringLiteral("K-1");
    z.ZahlerArt = QStringLiteral("1");
    z.ZahlerPK = QStringLiteral("911");
    z.Sachkonto = QStringLiteral("S-911");
    z.Posart = QStringLiteral("V");
    z.KitaKostenstelle = QStringLiteral("88");
    z.Datum = TDateTime::encodeDate(2024, 3, 1);
    z.Betrag = Currency::fromCents(123450);
    return z;
}

// The receipt date (20 March) differs from the item date (1 March), so layout B's first field
// proves that it takes the receipt date while its text takes the item's month.
TLumoBeleg LumoBelegMaerz()
{
    return {TDateTime::encodeDate(2024, 3, 20), QStringLiteral("77"), QStringLiteral("USt"), QStringLiteral("19")};
}

TEST(LumoSatz, IdentifiersOfTheFormats)
{
    EXPECT_EQ(LumoSatz::Kennung(0), QStringLiteral("Lumo_3_CSV_Pro_Zahler"));
    EXPECT_EQ(LumoSatz::Kennung(3), QStringLiteral("Lumo_3_CSV_Pro_PosArt"));
    EXPECT_TRUE(LumoSatz::Kennung(5).startsWith(QStringLiteral("Lumo_3_CSV_")));
    // 7 and -1 lie outside the known formats on both sides; they yield a fixed text instead of an
    // index beyond the table.
    EXPECT_EQ(LumoSatz::Kennung(7), QStringLiteral("Unbekannte Kennung"));
    EXPECT_EQ(LumoSatz::Kennung(-1), QStringLiteral("Unbekannte Kennung"));
}

// Layout A: a payer of kind "Z" books on its own account and general-ledger account; others
// on the child's account and the meal account for V, G, H, the other account for the rest.
TEST(LumoSatz, LayoutAChoosesTheAccounts)
{
    TLumoZeile z = LumoTestZeile();
    const QString v = QStringLiteral("8701000"), s = QStringLiteral("8150000");
    EXPECT_EQ(LumoSatz::ZeileA(z, v, s), QStringList({"88", "K-1", "8701000", "Berg, Mia", "03/2024", "V", "1.234,50"}));
    z.Posart = QStringLiteral("B");
    EXPECT_EQ(LumoSatz::ZeileA(z, v, s).at(2), QStringLiteral("8150000"));
    // The kind is still "B" here, so the change of both accounts comes from the payer kind alone.
    z.ZahlerArt = QStringLiteral("Z");
    EXPECT_EQ(LumoSatz::ZeileA(z, v, s).mid(1, 2), QStringList({"911", "S-911"}));
}

// Layout B: ten quoted fields with the run's tax kind and code; a quote inside a value turns
// into a blank; the print reads text and amount back from the line.
TEST(LumoSatz, LayoutBLineCarriesTaxKindAndCode)
{
    TLumoZeile z = LumoTestZeile();
    const TLumoKonten konten{QStringLiteral("4400"), QStringLiteral("100 \"A\""), QStringLiteral("K1")};
    const QString zeile = LumoSatz::ZeileB(z, LumoBelegMaerz(), konten);
    // The amount has a decimal point and no thousands separator, unlike layout A. Both quotes in
    // 100 "A" become blanks, and the one left at the end is trimmed away.
    EXPECT_EQ(zeile, QStringLiteral("\"20.03.2024\",\"77\",\"9-03/24-V_Berg, Mia  Beleg 77\",\"911\",\"4400\","
                                    "\"1234.50\",\"USt\",\"19\",\"100  A\",\"K1\""));
    // The text itself holds a comma ("Berg, Mia"), so reading the line back has to respect the
    // quotes; a plain split at commas would tear the name apart. 1234.50 returns as 1.234,50.
    EXPECT_EQ(LumoSatz::DruckzeileB(zeile), QStringLiteral("\t9-03/24-V_Berg, Mia  Beleg 77\t1.234,50"));
    z.Datum = TDateTime();
    // Without an item date the month is left empty but both hyphens stay, which gives "9--V_".
    EXPECT_TRUE(LumoSatz::BuchungstextB(z, LumoBelegMaerz()).startsWith(QStringLiteral("9--V_")));

    struct Fall {
        const char *Art;
        int Haben, Kostenstelle, Kostentraeger;
    };
    // Lower case and surrounding blanks make no difference: " v" finds the numbers of V, "d "
    // those of D. Within one kind the three numbers share their last digit.
    for (const Fall &f : {Fall{"B", 17111, 17121, 17131}, Fall{" v", 17112, 17122, 17132}, Fall{"g", 17113, 17123, 17133},
                          Fall{"Z", 17115, 17125, 17135}, Fall{"W", 17116, 17126, 17136}, Fall{"d ", 17117, 17127, 17137},
                          Fall{"S", 17114, 17124, 17134}}) {
        // Reset for each case, so that numbers left from the case before cannot pass for a result.
        int h = 0, k = 0, t = 0;
        LumoSatz::KontenArtenB(QString::fromLatin1(f.Art), h, k, t);
        EXPECT_EQ(QList<int>({h, k, t}), QList<int>({f.Haben, f.Kostenstelle, f.Kostentraeger})) << f.Art;
    }

    // Compared as text, "10-a" would come before "9-a"; the number in the pair decides first. For
    // equal numbers the text decides, since 9-b stands before 9-a in the input and must move
    // behind it.
    QList<std::pair<int, QString>> texte{{10, QStringLiteral("\t10-a")}, {9, QStringLiteral("\t9-b")},
                                         {9, QStringLiteral("\t9-a")}};
    LumoSatz::SortiereB(texte);
    EXPECT_EQ(texte.at(0).second, QStringLiteral("\t9-a"));
    EXPECT_EQ(texte.at(2).second, QStringLiteral("\t10-a"));
}

TEST(LumoSatz, BuiltLinesAreTheSameUnderEveryLocale)
{
    const auto bauen = [] {
        const TLumoZeile z = LumoTestZeile();
        const QString b = LumoSatz::ZeileB(z, LumoBelegMaerz(), {});
        return (QStringList{b, LumoSatz::DruckzeileB(b)} + LumoSatz::Summenzeile(3, z, {}) +
                LumoSatz::ZeileA(z, QStringLiteral("1"), QStringLiteral("2")))
            .join(u'\n')
            .toUtf8();
    };
    QByteArray c, us;
    MitLocale("C", [&] { c = bauen(); });
    MitLocale("en_US.UTF-8", [&] { us = bauen(); });
    EXPECT_EQ(c, us);
    // Equal bytes alone would also hold for two empty or equally wrong results, so one German
    // amount is checked as well.
    EXPECT_TRUE(c.contains("1.234,50"));
}

// Run 50 of run kind 7001 "NORD" (facilities 1 "Sonne" and 2 "Mond"), total 220,00, items of
// payer 911: child 1 "Berg, Mia" B 01/24 and 02/24 of 100,00, child 2 "Berg, Ben" V 02/24 20,00.
class LumoDruck : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        // The UPDATE has no WHERE and reaches the facilities present at this moment. A facility
        // that a test inserts later joins the run kind only if it sets MICOSLAUF itself.
        Execute({"INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (7001, 9901, 'NORD', 'Kassenlauf Nord')",
                 "UPDATE QJ_KITA SET MICOSLAUF=7001",
                 "INSERT INTO QJ_DTA (ID, DATUM, BELEGDAT, BELEGNUM, LAUFART_ID, AUSGABEFORMAT, SUMME, SAGE_STEUERART, "
                 "SAGE_STEUERCODE) VALUES (50, '2024-03-15', '2024-03-20', '77', 7001, 1, 220, 'USt', '19')"});
        Posten(101, 911, 1, "2024-01-01", "B", "100", "100");
        Posten(102, 911, 1, "2024-02-01", "B", "100", "100");
        Posten(103, 911, 2, "2024-02-01", "V", "20", "20");
        // Copies each open item into the run under the same ID, with its SOLL as the booked
        // amount; a single arg call fills both %1. The amounts add up to the run's SUMME of 220.
        for (int id : {101, 102, 103})
            Execute({QStringLiteral("INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                                    "SELECT %1, 50, ZAHLER_ID, ID, SOLL, DATUM, POSART FROM QJ_BEILISX WHERE ID=%1")
                         .arg(id)});
        LaufDruck::Druckbreite = [](const ReportWriter &) { return 170.0; };
        // The caption bar is collected here instead of drawn, so it does not turn up among the
        // lines that Druck returns.
        LaufDruck::Titelbalken = [this](ReportWriter &, const QString &Text) { titel << Text; };
    }
    // Print runs inside Execute through OnPrint, so ergebnis holds the result of the latest call
    // and is to be read after it.
    QStringList Druck(int DtaID = 50)
    {
        ReportWriter report;
        report.OnPrint = [&](ReportWriter &Report) { ergebnis = dmLumoCSVlauf().Print(DtaID, Report); };
        report.Execute();
        return DruckText(report);
    }
    // Mond stands before Sonne although its ID is higher: without a display width the facilities
    // are ordered by name. Tests also use the length of this list to skip the head.
    static QStringList Kopf(const QString &Kennung)
    {
        return {"Datum|15.03.2024",       "Belegdatum|20.03.2024", "Belegnummer|77", "Kassenlaufkennung|" + Kennung,
                "Kassenlaufart|NORD",     "Einrichtung|Mond",      "Einrichtung|Sonne", "Summe|220,00"};
    }

    QStringList titel;
    bool ergebnis = false;
};

TEST_F(LumoDruck, CaptionAndPayerAndChildOncePerGroup)
{
    QString caption;
    dmLumoCSVlauf().GetCaption(50, caption);
    EXPECT_EQ(caption, QStringLiteral("Kassenlauf 77"));

    // SetUp stores format 1. Mia's two months stay separate lines, and the last one leaves out
    // payer and child because both repeat the line above.
    EXPECT_EQ(Druck(), Kopf("Lumo_3_CSV_Pro_Kind") + QStringList({"Berg, Anna|Berg, Ben|20,00", "Berg, Mia|100,00",
                                                                  "100,00"}));
    EXPECT_TRUE(ergebnis);
    EXPECT_EQ(titel, QStringList{QStringLiteral("\tKassenlauf \t\t77")});

    Execute({"UPDATE QJ_DTA SET AUSGABEFORMAT=3"});
    EXPECT_EQ(Druck(), Kopf("Lumo_3_CSV_Pro_PosArt") +
                           QStringList({"Berg, Anna|Berg, Ben|01.02.2024|V|20,00", "Berg, Mia|01.01.2024|B|100,00",
                                        "01.02.2024|B|100,00"}));
    // Format 0 adds all three items of the payer into one line: 100 + 100 + 20 = 220.
    Execute({"UPDATE QJ_DTA SET AUSGABEFORMAT=0"});
    EXPECT_EQ(Druck(), Kopf("Lumo_3_CSV_Pro_Zahler") + QStringList({"Berg, Anna|220,00"}));
}

TEST_F(LumoDruck, UnknownFormatPrintsTheHeadAndFails)
{
    Execute({"UPDATE QJ_DTA SET AUSGABEFORMAT=7"});
    EXPECT_EQ(Druck(), Kopf("Unbekannte Kennung"));
    EXPECT_FALSE(ergebnis);
    // A run that does not exist prints nothing at all, whereas an unknown format still gets its
    // head.
    EXPECT_EQ(Druck(999), QStringList());
    EXPECT_FALSE(ergebnis);
}

TEST_F(LumoDruck, FacilityNumbersPaddedToTheDisplayWidth)
{
    Execute({"INSERT INTO QJ_KITA (ID, KURZ, MICOSLAUF) VALUES (7, 'Stern', 7001)"});
    SetParameter(QStringLiteral("KITAANZEIGEMODUS"), QStringLiteral("3"));
    const QStringList zeilen = Druck();
    // With the padded number in front, Sonne (001) now precedes Mond (002), the reverse of the
    // order by name.
    EXPECT_EQ(zeilen.filter(QStringLiteral("Einrichtung|")),
              QStringList({"Einrichtung|001 - Sonne", "Einrichtung|002 - Mond", "Einrichtung|007 - Stern"}));
}

// Layout B over items of facilities 9 and 10: facility 9 first; the credit account of the
// kind from the facility's variables.
TEST_F(LumoDruck, LayoutBSortsFacilitiesAsNumbers)
{
    // The new facilities get no MICOSLAUF, so they stay out of the head and its length is still
    // that of Kopf.
    Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (9, 'Neun')", "INSERT INTO QJ_KITA (ID, KURZ) VALUES (10, 'Zehn')",
             "UPDATE QJ_BEILIS SET KITA_ID=10 WHERE ID=101", "UPDATE QJ_BEILIS SET KITA_ID=9 WHERE ID IN (102, 103)",
             "UPDATE QJ_DTA SET AUSGABEFORMAT=5"});
    const QStringList zeilen = Druck();
    EXPECT_TRUE(ergebnis);
    // Within facility 9 the text decides, B before V. Facility 10 comes last although its item is
    // the oldest.
    EXPECT_EQ(zeilen.mid(Kopf({}).size()),
              QStringList({"9-02/24-B_Berg, Mia  Beleg 77|100,00", "9-02/24-V_Berg, Ben  Beleg 77|20,00",
                           "10-01/24-B_Berg, Mia  Beleg 77|100,00"}));

    Execute({"UPDATE QJ_DTA SET AUSGABEFORMAT=4", "UPDATE QJ_ADR SET BVAKTENZ='911' WHERE ID=911",
             "UPDATE QJ_KIND SET BVAKTENZ='K-1' WHERE ID=1"});
    const QStringList a = Druck().mid(Kopf({}).size());
    ASSERT_EQ(a.size(), 3) << a.join(u'\n').toStdString();
    // Six cells instead of the seven of ZeileA: the cost centre is empty here and drops out of the
    // line. Kind B takes the other account, 8150000.
    EXPECT_TRUE(a.contains(QStringLiteral("K-1|8150000|Berg, Mia|01/2024|B|100,00"))) << a.join(u'\n').toStdString();
}

}  // namespace
