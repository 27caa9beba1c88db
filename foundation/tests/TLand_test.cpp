// The federal-state value: its numberings and code, the one default for a stored value that
// names no state, and the rules that differ by state.

#include "TLand.h"

#include "GermanFormat.h"
#include "vz7_date.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(const char *Text)
{
    return GermanFormat::parseDate(QString::fromLatin1(Text));
}

QString T(TDateTime Value)
{
    return GermanFormat::formatDate(Value);
}

QString Feiertag(TLand Land, const char *Datum)
{
    QString name = QStringLiteral("vorher");
    FeiertagName(Land.Id(), name, D(Datum));
    return name;
}

// The codes and names of ISO 3166-2:DE, numbered in the order the database stores them
// (1 BW ... 16 TH).
const struct {
    int nr;
    const char *code;
    QString name;
    TLand land;
} Laender[] = {
    {1, "BW", QStringLiteral("Baden-Württemberg"), TLand::BW},
    {2, "BY", QStringLiteral("Bayern"), TLand::BY},
    {3, "BE", QStringLiteral("Berlin"), TLand::BE},
    {4, "BB", QStringLiteral("Brandenburg"), TLand::BB},
    {5, "HB", QStringLiteral("Bremen"), TLand::HB},
    {6, "HH", QStringLiteral("Hamburg"), TLand::HH},
    {7, "HE", QStringLiteral("Hessen"), TLand::HE},
    {8, "MV", QStringLiteral("Mecklenburg-Vorpommern"), TLand::MV},
    {9, "NI", QStringLiteral("Niedersachsen"), TLand::NI},
    {10, "NW", QStringLiteral("Nordrhein-Westfalen"), TLand::NW},
    {11, "RP", QStringLiteral("Rheinland-Pfalz"), TLand::RP},
    {12, "SL", QStringLiteral("Saarland"), TLand::SL},
    {13, "SN", QStringLiteral("Sachsen"), TLand::SN},
    {14, "ST", QStringLiteral("Sachsen-Anhalt"), TLand::ST},
    {15, "SH", QStringLiteral("Schleswig-Holstein"), TLand::SH},
    {16, "TH", QStringLiteral("Thüringen"), TLand::TH},
};

}  // namespace

TEST(TLand, EveryStateGoesFromCodeToNumberAndBack)
{
    ASSERT_EQ(std::size(Laender), TLand::Alle.size());
    for (const auto &row : Laender) {
        const std::optional<TLand> land = TLand::AusKuerzel(QString::fromLatin1(row.code));
        ASSERT_TRUE(land) << row.code;
        EXPECT_EQ(*land, row.land) << row.code;
        EXPECT_EQ(land->Nr(), row.nr) << row.code;
        EXPECT_EQ(land->Id(), row.nr - 1) << row.code;
        EXPECT_EQ(land->Kuerzel(), QString::fromLatin1(row.code));
        EXPECT_EQ(land->Name(), row.name);
        EXPECT_EQ(TLand::AusNr(row.nr), land) << row.nr;
        EXPECT_EQ(TLand::AusId(row.nr - 1), land) << row.nr;
        EXPECT_EQ(TLand::Alle[row.nr - 1], *land) << row.nr;

        // The routines of the constants and date units give the same answers.
        EXPECT_EQ(BundeslandCodeToNr(QString::fromLatin1(row.code), 0), row.nr);
        EXPECT_EQ(BundeslandNrToIndex(row.nr), row.nr - 1);
        EXPECT_EQ(BundeslandKuerzel(TBundesLand(row.nr - 1)), QString::fromLatin1(row.code));
        EXPECT_EQ(BundeslandName(TBundesLand(row.nr - 1)), row.name);
    }
    for (int nr : {0, 17, -1, 255})
        EXPECT_FALSE(TLand::AusNr(nr)) << nr;
    for (int id : {-1, 16})
        EXPECT_FALSE(TLand::AusId(id)) << id;
}

// The parameter BUNDESLAND names a state by its code, compared exactly; anything else is the
// state of an installation that does not know its own: North Rhine-Westphalia, number 10.
TEST(TLand, StoredValueThatNamesNoStateGivesNorthRhineWestphalia)
{
    EXPECT_EQ(TLand::Standard, TLand::NW);
    EXPECT_EQ(TLand::Standard.Nr(), 10);

    EXPECT_EQ(TLand::AusParameter(u"SN"), TLand::SN);
    EXPECT_EQ(TLand::AusParameter(u"BE"), TLand::BE);
    EXPECT_EQ(TLand::AusParameter(u"TH"), TLand::TH);

    // Case counts and blanks are not trimmed.
    const char *const keinLand[] = {"", "XX", "sn", "nw", "SN ", " SN", "SNX", "S", "Sachsen", "13"};
    for (const char *wert : keinLand) {
        EXPECT_FALSE(TLand::AusKuerzel(QString::fromLatin1(wert))) << '"' << wert << '"';
        EXPECT_EQ(TLand::AusParameter(QString::fromLatin1(wert)), TLand::NW) << '"' << wert << '"';
    }
    EXPECT_EQ(TLand::AusParameter(QString()), TLand::NW);
}

TEST(TLand, HolidaysThatOnlySomeStatesKeep)
{
    // Fronleichnam is a public holiday throughout these six states only.
    for (const TLand &land : TLand::Alle) {
        const bool fronleichnam = land == TLand::BW || land == TLand::BY || land == TLand::HE || land == TLand::NW
                                  || land == TLand::RP || land == TLand::SL;
        EXPECT_EQ(land.HatFronleichnam(), fronleichnam) << land.Kuerzel().toStdString();
        EXPECT_EQ(Feiertag(land, "30.05.2024"), fronleichnam ? "Fronleichnam" : "") << land.Kuerzel().toStdString();
    }
    EXPECT_EQ(Feiertag(TLand::BY, "30.05.2024"), "Fronleichnam");
    EXPECT_EQ(Feiertag(TLand::BE, "30.05.2024"), "");

    // Reformationstag in Saxony, not in Bavaria; Buß- und Bettag (the Wednesday before
    // 23 November) in Saxony alone.
    EXPECT_EQ(Feiertag(TLand::SN, "31.10.2024"), "Reformationstag");
    EXPECT_EQ(Feiertag(TLand::BY, "31.10.2024"), "");
    for (const char *bussUndBettag : {"20.11.2024", "22.11.2023", "19.11.2025"}) {
        for (const TLand &land : TLand::Alle)
            EXPECT_EQ(Feiertag(land, bussUndBettag), land == TLand::SN ? "Buß-und Bettag" : "")
                << land.Kuerzel().toStdString() << " " << bussUndBettag;
    }
    EXPECT_EQ(TLand::SN.Landesfeiertag(2024, 11, 21), "");
    EXPECT_EQ(TLand::SN.Landesfeiertag(2024, 12, 25), "") << "a holiday of every state is no state's own";
}

TEST(TLand, SchoolEntryAndAfterSchoolCareFollowTheStatesRule)
{
    // Cut-off months: BW 9, RP 8, the general rule 6 (Bremen and Mecklenburg-Vorpommern).
    const struct {
        TLand land;
        const char *geburt;
        const char *schuleintritt;
    } eintritt[] = {
        {TLand::BW, "15.09.2018", "31.07.2024"}, {TLand::HB, "15.09.2018", "31.07.2025"},
        {TLand::MV, "15.09.2018", "31.07.2025"}, {TLand::RP, "15.08.2018", "31.07.2024"},
        {TLand::RP, "15.09.2018", "31.07.2025"}, {TLand::NW, "15.06.2001", "31.07.2007"},
    };
    for (const auto &c : eintritt)
        EXPECT_EQ(T(c.land.Schuleintritt(D(c.geburt))), c.schuleintritt) << c.land.Kuerzel().toStdString() << " " << c.geburt;

    // The birth window of the school beginners of 2024: BW from October, MV (a rule of its
    // own) and HB (the general rule) from July; Berlin's transition year 2017.
    const struct {
        TLand land;
        const char *datum;
        const char *von;
        const char *bis;
    } anfaenger[] = {
        {TLand::BW, "01.03.2024", "01.10.2017", "30.09.2018"},
        {TLand::MV, "01.03.2024", "01.07.2017", "30.06.2018"},
        {TLand::HB, "01.03.2024", "01.07.2017", "30.06.2018"},
        {TLand::BE, "01.03.2017", "01.01.2011", "30.09.2011"},
    };
    for (const auto &c : anfaenger) {
        TDateTime von;
        TDateTime bis;
        c.land.Schulanfaenger(von, bis, D(c.datum));
        EXPECT_EQ(T(von), c.von) << c.land.Kuerzel().toStdString();
        EXPECT_EQ(T(bis), c.bis) << c.land.Kuerzel().toStdString();
    }

    // After-school care ends four years after school entry: in NW by its own entry rule
    // (31.07.2016 for a birth in August 2010), everywhere else by the general one (2017),
    // Baden-Württemberg included.
    EXPECT_EQ(T(TLand::NW.HortEnde(D("15.08.2010"))), "31.07.2020");
    EXPECT_EQ(T(TLand::BW.HortEnde(D("15.08.2010"))), "31.07.2021");
    EXPECT_EQ(T(TLand::SN.HortEnde(D("15.08.2010"))), "31.07.2021");
}
