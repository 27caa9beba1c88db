// The rotating sample lists, the sample IBANs and the seedable random source behind them.

#include "DemoZufall.h"
#include "jqn_IBAN.h"
#include "vz7_demodaten.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the list's size, 109, for a name that is not in the list, which the caller rules out with
// ASSERT_LT.
int DemodatenNachnameIndex(const QString &Name)
{
    const auto liste = DemoNachnamen();
    return int(std::find(liste.begin(), liste.end(), QStringView(Name)) - liste.begin());
}

QChar DemodatenGeschlecht(const QString &Vorname)
{
    for (const TdemoVornamen_Record &r : DemoVornamen())
        if (r.Vorname == Vorname)
            return r.Geschlecht;
    // A null character equals neither W nor M, so an unknown name fails the gender checks.
    return QChar();
}

TEST(DemoPicker, FirstNamePickersKeepToTheirGender)
{
    const auto vornamen = DemoVornamen();
    // 33 and 19 add up to the 52 entries, so no name carries another letter.
    EXPECT_EQ(std::count_if(vornamen.begin(), vornamen.end(), [](const auto &r) { return r.Geschlecht == u'W'; }), 33);
    EXPECT_EQ(std::count_if(vornamen.begin(), vornamen.end(), [](const auto &r) { return r.Geschlecht == u'M'; }), 19);
    DemoZufallStarten(7);
    // 60 rounds are more than either gender has names, so the pickers also have to pass the end of
    // the list they share.
    for (int i = 0; i < 60; ++i) {
        const QString frau = NextDemoVornameW();
        EXPECT_EQ(DemodatenGeschlecht(frau), u'W') << frau.toStdString();
        const QString mann = NextDemoVornameM();
        EXPECT_EQ(DemodatenGeschlecht(mann), u'M') << mann.toStdString();
    }
}

TEST(DemoPicker, SurnamesRunBackwardsAndWrapToTheLast)
{
    const int anzahl = int(DemoNachnamen().size());
    ASSERT_EQ(anzahl, 109);
    DemoZufallStarten(11);
    int vorher = DemodatenNachnameIndex(NextDemoNachname());
    bool ueberlauf = false;
    // Going back from start position s, the wrap comes at step s + 1, at the latest at step 109;
    // 110 steps therefore include it for every start.
    for (int i = 0; i < anzahl + 1; ++i) {
        const int jetzt = DemodatenNachnameIndex(NextDemoNachname());
        ASSERT_LT(jetzt, anzahl);
        EXPECT_EQ(jetzt, vorher == 0 ? anzahl - 1 : vorher - 1);
        ueberlauf = ueberlauf || (vorher == 0 && jetzt == anzahl - 1);
        vorher = jetzt;
    }
    EXPECT_TRUE(ueberlauf);
}

TEST(DemoPicker, SameSeedGivesTheSamePicks)
{
    // Mixes picks with a direct draw, so that the list positions and the generator's own state are
    // both compared.
    const auto folge = [] {
        QStringList picks;
        for (int i = 0; i < 5; ++i)
            picks << NextDemoNachname() << NextDemoVornameW() << NextDemoAdresse().Strasse << NextDemoBLZ()
                  << QString::number(NextDemoFarbe()) << QString::number(DemoZufall().Zahl(365));
        return picks;
    };
    DemoZufallStarten(20241);
    const QStringList erste = folge();
    // The same seed must also put the positions and the house number back; a reset generator alone
    // would not repeat the addresses.
    DemoZufallStarten(20241);
    EXPECT_EQ(folge(), erste);
    DemoZufallStarten(20242);
    EXPECT_NE(folge(), erste);
    // The standard fixes the generator's output: the 10000th value of mt19937 seeded with
    // 5489 is 4123659995, so its mapping onto a range is the same on every library.
    TDemoZufall zufall(5489);
    // Skips 9999 values, which works because a call of Zahl uses up one generator value.
    for (int i = 0; i < 9999; ++i)
        zufall.Zahl(2);
    // Zahl maps by remainder: 4123659995 modulo 1000000 is 659995.
    EXPECT_EQ(zufall.Zahl(1000000), 4123659995u % 1000000);
}

TEST(DemoPicker, AddressStreetsCountTheHouseNumberOn)
{
    DemoZufallStarten(3);
    // The street drawn varies with the seed, but the number behind it starts at 1 after seeding.
    EXPECT_TRUE(NextDemoAdresse().Strasse.endsWith(QStringLiteral(" 1")));
    EXPECT_TRUE(NextDemoAdresse().Strasse.endsWith(QStringLiteral(" 2")));
}

TEST(DemoIBAN, SampleIbansHaveTheCountrysLengthAndPassTheCheck)
{
    EXPECT_EQ(DemoIBAN(QStringLiteral("DE"), 17).left(2), QStringLiteral("DE"));
    // Behind the country code and check digits, a German IBAN has 18 digits: 16 zeros and the 17.
    EXPECT_EQ(DemoIBAN(QStringLiteral("DE"), 17).mid(4), QStringLiteral("0000000000000000") + QStringLiteral("17"));
    // Lower case and surrounding blanks are included because the country code is normalised before
    // it is looked up.
    const struct {
        const char *land;
        int nr;
        int laenge;
    } faelle[] = {{"DE", 17, 22}, {"de", 17, 22}, {" ch ", 4711, 21}, {"AT", 123456, 20}, {"FR", 99, 27}, {"NL", 5, 18}};
    for (const auto &f : faelle) {
        const QString iban = DemoIBAN(QString::fromLatin1(f.land), f.nr);
        SCOPED_TRACE(iban.toStdString());
        EXPECT_EQ(iban.size(), f.laenge);
        EXPECT_EQ(iban.left(2), QString::fromLatin1(f.land).trimmed().toUpper());
        EXPECT_TRUE(IsValidIBAN(iban));
        EXPECT_EQ(IBANLaengenFehler(iban), QString());
    }
}

}  // namespace
