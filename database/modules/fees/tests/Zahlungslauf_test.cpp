// The payment runs' shared pieces: the position mask per switch for SEPA and DTA, the purpose
// tokens of the booking step and the person pass, the dry-run banner, and which open items the
// selection takes.

#include "SchreibAktion.h"
#include "Zahlungslauf.h"
#include "support/LaufWelt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Every switch on, then the one named off.
TPosartSchalter ZlAlleAusser(bool TPosartSchalter::*Aus)
{
    TPosartSchalter s;
    for (bool TPosartSchalter::*an :
         {&TPosartSchalter::MitBeitrag, &TPosartSchalter::MitMahngebuehr, &TPosartSchalter::MitVerpflegung,
          &TPosartSchalter::MitGetraenkegeld, &TPosartSchalter::MitVPauschale, &TPosartSchalter::MitZusBetr,
          &TPosartSchalter::MitSonstKost, &TPosartSchalter::MitWeitereVertraege, &TPosartSchalter::MitAndereAng,
          &TPosartSchalter::MitBuechergeld, &TPosartSchalter::MitSchulgeld})
        s.*an = true;
    if (Aus)
        s.*Aus = false;
    return s;
}

TDateTime ZlTag(int Jahr, int Monat, int Tag)
{
    return TDateTime::encodeDate(Jahr, Monat, Tag);
}

}  // namespace

// The mask table: each switch off removes its letters from "BZSVGMRFWAEUCDNH" (the letters
// taken out by hand from the full mask); a switch the DTA run does not have changes nothing
// there. Every switch off leaves no kind at all.
TEST(Zahlungslauf, PositionMaskPerSwitch)
{
    struct Fall {
        const char *name;
        bool TPosartSchalter::*aus;
        const char *sepa, *dta;
    };
    const Fall faelle[] = {
        {"alle an", nullptr, "BZSVGMRFWAEUCDNH", "BZSVGMRFWAEUCDNH"},
        {"MitBeitrag", &TPosartSchalter::MitBeitrag, "ZSVGMWAUCDNH", "ZSVGWAUCDNH"},
        {"MitMahngebuehr", &TPosartSchalter::MitMahngebuehr, "BZSVGRFWAEUCDNH", "BZSVGMRFWAEUCDNH"},
        {"MitVerpflegung", &TPosartSchalter::MitVerpflegung, "BZSGMRFWAEUCDNH", "BZSGMRFWAEUCDNH"},
        {"MitGetraenkegeld", &TPosartSchalter::MitGetraenkegeld, "BZSVMRFWAEUCDNH", "BZSVMRFWAEUCDNH"},
        {"MitVPauschale", &TPosartSchalter::MitVPauschale, "BZSVGMRFWAEUCDN", "BZSVGMRFWAEUCDNH"},
        {"MitZusBetr", &TPosartSchalter::MitZusBetr, "BSVGMRFWAEUNH", "BSVGMRFWAEUNH"},
        {"MitSonstKost", &TPosartSchalter::MitSonstKost, "BZVGMRFWAEUCDNH", "BZVGMRFWAEUCDH"},
        {"MitWeitereVertraege", &TPosartSchalter::MitWeitereVertraege, "BZSVGMRFAEUCDNH", "BZSVGMRFAEUCDNH"},
        {"MitAndereAng", &TPosartSchalter::MitAndereAng, "BZSVGMRFWEUCDNH", "BZSVGMRFWAEUCDNH"},
        {"MitBuechergeld", &TPosartSchalter::MitBuechergeld, "BZSVGMRFWAEUCDH", "BZSVGMRFWAEUCDNH"},
        {"MitSchulgeld", &TPosartSchalter::MitSchulgeld, "BZSVGMRFWAECDNH", "BZSVGMRFWAECDNH"},
    };
    for (const Fall &f : faelle) {
        const TPosartSchalter s = ZlAlleAusser(f.aus);
        EXPECT_EQ(LaufPosMaske(s, TLaufFamilie::SEPA), QLatin1String(f.sepa)) << f.name;
        EXPECT_EQ(LaufPosMaske(s, TLaufFamilie::DTA), QLatin1String(f.dta)) << f.name;
    }

    TPosartSchalter aus;
    aus.MitBeitrag = aus.MitVerpflegung = aus.MitGetraenkegeld = aus.MitZusBetr = aus.MitSonstKost =
        aus.MitWeitereVertraege = aus.MitAndereAng = aus.MitBuechergeld = aus.MitSchulgeld = false;
    EXPECT_EQ(LaufPosMaske(aus, TLaufFamilie::SEPA), QString());
    // The DTA run's table keeps A and H whatever its switches: with all of them off it takes
    // nothing all the same.
    aus.MitAndereAng = aus.MitVPauschale = true;
    EXPECT_EQ(LaufPosMaske(aus, TLaufFamilie::DTA), QString());
}

// The booking step's tokens: the period of January to March 2024 and the run name. Every
// occurrence counts, also inside a word and right after other text, and only in upper case;
// what they put in (the run name is the customer's own text) is never searched for tokens again.
TEST(Zahlungslauf, PurposeTokens)
{
    const TLaufZweckWerte werte{LaufZeitraum(ZlTag(2024, 1, 1), ZlTag(2024, 3, 31)), QStringLiteral("name"),
                                QStringLiteral("7")};
    struct Fall {
        const char *maske, *ergebnis;
    };
    const Fall faelle[] = {
        {"MM/JJ BEZ", "01/24-03/24 name"},
        {"Demo SEPA LaufMM/JJ", "Demo SEPA Lauf01/24-03/24"},
        {"BEZMM/JJ", "name01/24-03/24"},
        {"BEZahlung MM/JJ", "nameahlung 01/24-03/24"},
        {"Kita KITANR, BEZ.", "Kita 7, name."},
        {"KITANRBEZ", "7name"},
        {"MM/JJMM/JJ", "01/24-03/2401/24-03/24"},
        {"bez mm/jj kitanr", "bez mm/jj kitanr"},
        {"Beitrag NACHNAMEN MM/JJ", "Beitrag NACHNAMEN 01/24-03/24"},
        {"Elternbeitrag fuer die Kinder BEZ", "Elternbeitrag fuer die Kinder "},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(LaufZweck(QLatin1String(f.maske), werte), QLatin1String(f.ergebnis)) << f.maske;

    // A run name holding tokens itself keeps them.
    const TLaufZweckWerte kunde{QStringLiteral("03/24"), QStringLiteral("BEZUG KITANR MM/JJ"), QStringLiteral("7")};
    EXPECT_EQ(LaufZweck(QStringLiteral("BEZ KITANR"), kunde), QStringLiteral("BEZUG KITANR MM/JJ 7"));
    EXPECT_EQ(LaufZweck(QStringLiteral("BEZBEZ"), kunde), QStringLiteral("BEZUG KITANR MM/JJBEZUG KITANR"));
    // The remittance text of a payment per child: the person tokens too, in the same one pass.
    const TLaufPersonWerte mia{QStringLiteral("NACHNAMEN"), QStringLiteral("Mia"), QStringLiteral("K-1"),
                               QStringLiteral("P-9")};
    EXPECT_EQ(LaufZweckAlle(QStringLiteral("VORNAMENNACHNAMEN PKKIND/PKZAHLER MM/JJ"), kunde, mia),
              QStringLiteral("MiaNACHNAMEN K-1/P-9 03/24"));

    EXPECT_EQ(LaufZeitraum(ZlTag(2024, 3, 1), ZlTag(2024, 3, 31)), QStringLiteral("03/24"));
    EXPECT_EQ(LaufZeitraum(TDateTime(), ZlTag(2024, 3, 31)), QStringLiteral("-03/24"));
}

// The person pass over the items of one payer: two children with the same surname give the
// surname once; each first name is appended with its blank; an empty value adds one blank.
TEST(Zahlungslauf, PersonPassNamesOnce)
{
    const TLaufPersonWerte mia{QStringLiteral("Berg"), QStringLiteral("Mia"), QString(), QStringLiteral("P-911")};
    const TLaufPersonWerte ben{QStringLiteral("Berg"), QStringLiteral("Ben"), QString(), QStringLiteral("P-911")};

    const QString nachnamen = QStringLiteral("Beitrag NACHNAMEN");
    QString text = LaufPersonZweck(nachnamen, nachnamen, mia);
    text = LaufPersonZweck(nachnamen, text, ben);
    EXPECT_EQ(text, QStringLiteral("Beitrag Berg "));

    const QString beide = QStringLiteral("Beitrag NACHNAMEN VORNAMEN");
    text = LaufPersonZweck(beide, beide, mia);
    text = LaufPersonZweck(beide, text, ben);
    EXPECT_EQ(text, QStringLiteral("Beitrag  Berg Mia Ben "));

    const QString konten = QStringLiteral("PKKIND PKZAHLER");
    EXPECT_EQ(LaufPersonZweck(konten, konten, mia), QStringLiteral("  P-911 "));
    // A surname inside another word is not the surname.
    const TLaufPersonWerte bergmann{QStringLiteral("Berg"), QString(), QString(), QString()};
    EXPECT_EQ(LaufPersonZweck(nachnamen, QStringLiteral("Bergmann "), bergmann), QStringLiteral("Bergmann Berg "));

    EXPECT_TRUE(LaufHatPersonToken(QString(), QStringLiteral("fuer VORNAMEN")));
    EXPECT_TRUE(LaufHatPersonToken(QStringLiteral("KindVORNAMEN"), QString())) << "a token inside a word counts";
    EXPECT_FALSE(LaufHatPersonToken(QStringLiteral("Vornamen"), QStringLiteral("pkkind")));
    // A token inside a word is taken out as well.
    const QString angehaengt = QStringLiteral("KindVORNAMEN");
    EXPECT_EQ(LaufPersonZweck(angehaengt, angehaengt, mia), QStringLiteral("KindMia "));
}

TEST(Zahlungslauf, DryRunBanner)
{
    // 72 - 32 characters of text leave 20 "#" on each side.
    EXPECT_EQ(LaufTestlaufBanner(), QString(20, u'#') + QStringLiteral(" T E S T L A U F ohne Buchungen ") +
                                        QString(20, u'#'));
    EXPECT_EQ(LaufTestlaufBanner().size(), 72);

    TLaufProtokoll protokoll;
    protokoll.Zeile(QStringLiteral("Berg, Anna"), LaufBetrag(Currency::fromCents(123450)));
    protokoll.Fehler(QStringLiteral("Der Verwendungszweck ist leer."));
    ASSERT_EQ(protokoll.Zeilen().size(), 2);
    EXPECT_EQ(protokoll.Zeilen().at(0), QStringLiteral("Berg, Anna").leftJustified(60) + QStringLiteral("    1.234,50"));
    EXPECT_EQ(protokoll.Zeilen().at(1), QStringLiteral("FEHLER: Der Verwendungszweck ist leer."));
    EXPECT_EQ(protokoll.FehlerAnzahl(), 1);
}

// A run's file is written beside its place under a hidden temporary name and appears under its
// name only when taken over (after the run's commit); a run that ends otherwise leaves nothing.
TEST(Zahlungslauf, TheRunFileAppearsOnlyWhenTakenOver)
{
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("SEPA_L_2024_03_Lauf_7.xml"));
    const auto dateien = [&ordner] {
        return QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    {
        TLaufDatei datei;
        datei.Schreiben(ziel, [](QIODevice &Datei) { Datei.write("eins"); });
        EXPECT_FALSE(QFile::exists(ziel));
        ASSERT_EQ(dateien().size(), 1);
        EXPECT_TRUE(dateien().constFirst().startsWith(u'.'));
    }
    EXPECT_EQ(dateien(), QStringList());
    {
        TLaufDatei datei;
        datei.Schreiben(ziel, [](QIODevice &Datei) { Datei.write("zwei"); });
        datei.Uebernehmen();
    }
    EXPECT_EQ(dateien(), QStringList{QFileInfo(ziel).fileName()});
    EXPECT_EQ(QFileInfo(ziel).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "bank files are readable by their owner only";
    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), QByteArray("zwei"));
}

// The file of an export of a run booked before never replaces a file of its name (another
// database's run, a file of the user's, an earlier export): it gets a name of its own, and
// Hinweis says so; the file that was there stays as it was.
TEST(Zahlungslauf, AnExportNeverReplacesAFileItDidNotWrite)
{
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("Lumo_Diamant_B_2024_03_0007.csv"));
    const QString eigener = ordner.filePath(QStringLiteral("Lumo_Diamant_B_2024_03_0007 (2).csv"));
    const auto inhalt = [](const QString &Pfad) {
        QFile datei(Pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    };
    {
        QFile da(ziel);
        ASSERT_TRUE(da.open(QIODevice::WriteOnly));
        da.write("gebucht");
    }
    TLaufDatei datei;
    datei.Schreiben(ziel, [](QIODevice &Datei) { Datei.write("Export"); });
    datei.Uebernehmen();
    EXPECT_EQ(inhalt(ziel), QByteArray("gebucht"));
    EXPECT_EQ(inhalt(eigener), QByteArray("Export"));
    EXPECT_EQ(datei.Ziel(), eigener);
    EXPECT_EQ(datei.Hinweis(), QStringLiteral("Die Datei ") + ziel +
                                   QStringLiteral(" gibt es schon; die Datei dieses Laufs heißt ") + eigener + u'.');
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

namespace {

// Payer 911 (direct debit) with items of the kinds B and V, a blank kind and a lower-case kind
// in March 2024, and payer 912 paying by transfer.
class ZahlungslaufAuswahl : public LaufWelt {
protected:
    void SetUp() override
    {
        LaufWelt::SetUp();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART) VALUES (912, '1', 'Ost, Ida', 'U')"});
        int id = 100;
        for (const char *art : {"B", "V", "", "b"})
            Posten(++id, 911, 1, "2024-03-01", art, "10");
        Posten(++id, 912, 1, "2024-03-01", "B", "10");
    }
    // "payer:open sum" of each row of the selection.
    QString Auswahl(const TPosartSchalter &Schalter)
    {
        TLaufAuswahl auswahl;
        auswahl.Von = Tag(2024, 3, 1);
        auswahl.Bis = Tag(2024, 3, 31);
        auswahl.PosMaske = LaufPosMaske(Schalter, TLaufFamilie::SEPA);
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        QStringList zeilen;
        for (const TLaufZahler &z : LaufZahlerLesen(aktion.Transaktion(), auswahl))
            zeilen << QString::number(z.ZahlerID) + u':' + QString::number(z.Offen().toDouble());
        return zeilen.join(u' ');
    }
};

}  // namespace

// Only the direct-debit payer's open items of the kinds in the mask: a blank or lower-case kind
// is never taken, and with every switch off nothing is.
TEST_F(ZahlungslaufAuswahl, TheMaskDecidesWhichItemsAreOpenForARun)
{
    EXPECT_EQ(Auswahl(ZlAlleAusser(nullptr)), QStringLiteral("911:20"));  // B and V, 10 each
    TPosartSchalter ohneVerpflegung;
    ohneVerpflegung.MitVerpflegung = false;
    EXPECT_EQ(Auswahl(ohneVerpflegung), QStringLiteral("911:10"));
    TPosartSchalter aus;
    aus.MitBeitrag = aus.MitVerpflegung = aus.MitGetraenkegeld = aus.MitZusBetr = aus.MitSonstKost =
        aus.MitWeitereVertraege = aus.MitAndereAng = aus.MitBuechergeld = aus.MitSchulgeld = false;
    EXPECT_EQ(Auswahl(aus), QString());
}
