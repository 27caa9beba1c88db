// The dunning run on an installed database (working date 15.03.2024, dunning date 15.03.2024,
// due up to 29.02.2024, fees 1,00 / 2,00 / 3,00 for the levels 1 to 3): the refusals, the
// credit of unallocated receipts for lines and fees, the level cap, the fee of the reached
// level, one letter per child, the protocol lines, and a cancelled or failing run leaving
// nothing booked.

#include "InstalledDatabaseTest.h"
#include "ScopedEnvironment.h"
#include "dm_Mahnlauf.h"
#include "support/ZeilenText.h"

#include <QLocale>

namespace {

// The choices of a run that the tests vary.
struct MahnlaufOptionen {
    int kita = 0;
    bool gebuehren = false;
    int modus = 0;
    bool ignorieren = false;
    bool mahnstop = false;
};

// Payer 911 "Berg, Anna" of household 1 with the children 1 "Berg, Mia" and 2 "Berg, Ben";
// payer 921 "Zorn, Karl" of household 2 with child 3 "Zorn, Ida". Facility 1 "Kita", 2 "Hort".
class Mahnlauf : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        for (int stufe = 1; stufe <= 3; ++stufe)
            SetParameter("MAHN_GEBUEHR_" + QString::number(stufe), QString::number(stufe));
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')", "INSERT INTO QJ_KITA (ID, KURZ) VALUES (2, 'Hort')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, '1', 'Berg, Anna')",
                 "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (921, '1', 'Zorn, Karl')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (2, 'Familie Zorn', 921)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (2, 1, 'Berg, Ben')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (3, 2, 'Zorn, Ida')"});
    }
    // Payer line Id (with its month row) of child Kind in facility Kita: Soll owed, Ist paid
    // (SQL literals, NULL allowed), at level Stufe.
    void Zeile(int Id, const char *Datum, const char *Soll, const char *Ist = "NULL", int Kind = 1,
               const char *Stufe = "NULL", int Kita = 1)
    {
        const int zahler = Kind == 3 ? 921 : 911, elt = Kind == 3 ? 2 : 1;
        Execute({QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM) VALUES (%1, %2, %3, %4, '%5')")
                     .arg(Id).arg(elt).arg(Kind).arg(Kita).arg(QLatin1String(Datum)),
                 QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, "
                                "DATUM, MAHNSTUFE) VALUES (%1, %1, %2, %3, %4, 'B', %5, %6, '%7', %8)")
                     .arg(Id).arg(zahler).arg(Kind).arg(elt)
                     .arg(QLatin1String(Soll), QLatin1String(Ist), QLatin1String(Datum), QLatin1String(Stufe))});
    }
    // Receipt Id of payer 911, allocated with Zugeteilt to the line (or fee, Art "M") Posten.
    void Beleg(int Id, const char *Betrag, int Posten = 0, const char *Zugeteilt = "0", const char *Art = "B")
    {
        Execute({QStringLiteral("INSERT INTO QJ_BEILISE (ID, ELT_ID, ZAHLER_ID, DATUM, BETRAG) "
                                "VALUES (%1, 1, 911, '2024-03-01', %2)").arg(Id).arg(QLatin1String(Betrag))});
        if (Posten != 0)
            Execute({QStringLiteral("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BEILISX_ID, BETRAG, POSART) "
                                    "VALUES (%1, %1, %2, %3, '%4')")
                         .arg(Id).arg(Posten).arg(QLatin1String(Zugeteilt), QLatin1String(Art))});
    }
    // An earlier letter 800 + Id of payer 911 (for child Kind when not 0) dated Datum.
    void FruehereMahnung(int Id, const char *Datum, int Kind = 0)
    {
        Execute({QStringLiteral("INSERT INTO QJ_MAHN (ID, DATUM, KURZ) VALUES (%1, '%2', 'alt')").arg(800 + Id).arg(QLatin1String(Datum)),
                 QStringLiteral("INSERT INTO QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID, DATUM, KIND_ID) VALUES (%1, %1, 911, '%2', %3)")
                     .arg(800 + Id).arg(QLatin1String(Datum), Kind != 0 ? QString::number(Kind) : QStringLiteral("NULL"))});
    }

    using Lauf = MahnlaufOptionen;
    // A run with the defaults: minimum 10,00, 14 days, maximum level 3.
    int Mahne(const Lauf &L = Lauf())
    {
        protokoll.clear();
        return dmMahnlauf().Mahnlauf(L.kita, 0, &protokoll, L.gebuehren, L.modus, L.ignorieren, L.mahnstop, 3, 14,
                                     TDateTime::encodeDate(2024, 2, 29), Currency(10), QString(),
                                     TDateTime::encodeDate(2024, 3, 15), summe, mahnID);
    }
    QString Zeilen(const QString &SQL) { return ZeilenText(tr(), SQL); }
    QString Positionen()
    {
        // "neu" for the fee the letter itself adds
        return Zeilen("SELECT COALESCE((SELECT 'neu' FROM QJ_MAHNG G WHERE X.WOFUER='M' AND G.ID=X.BEILISX_ID AND G.MAHNK_ID=X.MAHNK_ID), "
                      "BEILISX_ID), BETRAG, MAHNSTUFE, WOFUER, SOLL, IST FROM QJ_MAHNX X "
                      "ORDER BY WOFUER, MAHNSTUFE NULLS FIRST, BEILISX_ID");
    }
    // The protocol lines after the head, blanks made one.
    QStringList Ergebnis() const
    {
        QStringList zeilen;
        bool kopf = true;
        for (const QString &z : protokoll) {
            if (!kopf)
                zeilen << z.simplified();
            kopf = kopf && !z.startsWith(QStringLiteral("Es wird eine Mahnung"));
        }
        return zeilen;
    }
    int Schreibende() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }

    QStringList protokoll;
    Currency summe;
    int mahnID = 0;
};

}  // namespace

// Owed 100,00, received 95,00 and fully allocated: below the minimum. 5,00 of it unallocated:
// the receipts must be allocated first, unless they are ignored; then the line's open 10,00 is
// reminded at level 1 with the fee 1,00 (100 + 1 - 90 = 11,00).
TEST_F(Mahnlauf, MinimumAmountAndUnallocatedReceipts)
{
    Zeile(1, "2024-01-01", "100", "95");
    Beleg(1, "95", 1, "95");
    EXPECT_EQ(Mahne(), 0);
    EXPECT_EQ(Ergebnis(), (QStringList{"Keine Mahnung für Berg, Anna Mindestbetrag nicht erreicht.",
                                       "Es wurden 0 Mahnungen mit einer Gesamtsumme von 0,00 erzeugt."}));
    EXPECT_EQ(mahnID, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHN").toInt(), 0);

    Execute({"UPDATE QJ_BEILISX SET IST=90 WHERE ID=1", "UPDATE QJ_BEILISEX SET BETRAG=90 WHERE ID=1"});
    EXPECT_EQ(Mahne(), 0);
    EXPECT_EQ(Ergebnis().value(0), "Keine Mahnung für Berg, Anna Zahlungseingang neu zuordnen.");

    Lauf ignorieren;
    ignorieren.ignorieren = true;
    EXPECT_EQ(Mahne(ignorieren), 1);
    EXPECT_EQ(Ergebnis(), (QStringList{"Mahnung für Berg, Anna 11,00",
                                       "Es wurden 1 Mahnung mit einer Gesamtsumme von 11,00 erzeugt."}));
    EXPECT_EQ(summe, Currency(11));
    EXPECT_EQ(Positionen(), "1|10|1|B|100|90; neu|1|-|M|1|-");
}

// Unallocated 30,00 against 20,00 (January) and 25,00 (February): January is covered, February
// reminded with 25 - 10 = 15,00; letter 25 + 1 - 10 = 16,00. The fee of level 1 is a new open
// dunning fee dated the first of the dunning month, and the letter's level and fee are stored.
TEST_F(Mahnlauf, CreditCoversTheOldestLineFirst)
{
    Zeile(1, "2024-01-01", "20");
    Zeile(2, "2024-02-01", "25");
    Beleg(1, "30");
    EXPECT_EQ(Mahne(), 1);
    EXPECT_EQ(Positionen(), "2|15|1|B|25|10; neu|1|-|M|1|-");
    EXPECT_EQ(Zeilen("SELECT ID, MAHNSTUFE, MAHNDATUM FROM QJ_BEILISX ORDER BY ID"), "1|-|-; 2|1|15.03.2024");
    EXPECT_EQ(Zeilen("SELECT ZAHLER_ID, MAHNSTUFE, MAHNGEBUEHR, DATUM, MAHNUNGBIS, KIND_ID FROM QJ_MAHNK"),
              "911|1|1|15.03.2024|29.02.2024|-");
    EXPECT_EQ(Zeilen("SELECT G.DATUM, G.SOLL, G.IST, G.ZAHLER_ID FROM QJ_MAHNG G JOIN QJ_MAHNK K ON K.ID=G.MAHNK_ID"),
              "01.03.2024|1|-|911");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DATUM, KURZ FROM QJ_MAHN WHERE ID=%1").arg(mahnID)),
              "15.03.2024|Mahnlauf vom 15.03.2024");
    EXPECT_EQ(summe, Currency(16));
    EXPECT_EQ(Schreibende(), 0);
}

// Levels: a line at level 1 reaches 2 and the letter the fee 2,00 (dated 01.03.2024); a line
// at the maximum level 3 stays at 3, with the fee 3,00 and the dunning stop when chosen; the
// payer with the stop is not reminded again.
TEST_F(Mahnlauf, LevelsTheirFeesAndTheCap)
{
    Zeile(1, "2024-01-01", "40", "NULL", 1, "1");
    Zeile(2, "2024-01-01", "50", "NULL", 3, "3");
    Lauf stop;
    stop.mahnstop = true;
    EXPECT_EQ(Mahne(stop), 2);
    EXPECT_EQ(Ergebnis().value(0), "2 Zahler mit offenen Posten werden überprüft.");
    EXPECT_EQ(Zeilen("SELECT ID, MAHNSTUFE FROM QJ_BEILISX ORDER BY ID"), "1|2; 2|3");
    EXPECT_EQ(Zeilen("SELECT ZAHLER_ID, MAHNSTUFE, MAHNGEBUEHR FROM QJ_MAHNK ORDER BY ZAHLER_ID"), "911|2|2; 921|3|3");
    EXPECT_EQ(Zeilen("SELECT ZAHLER_ID, DATUM, SOLL FROM QJ_MAHNG ORDER BY ZAHLER_ID"),
              "911|01.03.2024|2; 921|01.03.2024|3");
    EXPECT_EQ(Zeilen("SELECT ID, MAHNSTOP FROM QJ_ADR WHERE ID IN (911, 921) ORDER BY ID"), "911|-; 921|J");
    // 40 + 2 and 50 + 3
    EXPECT_EQ(summe, Currency(95));

    Execute({"DELETE FROM QJ_MAHN"});
    EXPECT_EQ(Mahne(), 1);
    EXPECT_TRUE(Ergebnis().contains("Keine Mahnung für Zorn, Karl Mahnstop.")) << Ergebnis().join('\n').toStdString();
}

// A letter 10 days before the dunning date with 14 days between two letters: no letter, and a
// single payer writes no count line. One letter per child: Ben's recent letter keeps only Ben
// from a letter; Mia is reminded.
TEST_F(Mahnlauf, DistanceBetweenTwoLetters)
{
    Zeile(1, "2024-01-01", "40", "NULL", 1);
    Zeile(2, "2024-01-01", "30", "NULL", 2);
    FruehereMahnung(1, "2024-03-05");
    EXPECT_EQ(Mahne(), 0);
    EXPECT_EQ(Ergebnis(), (QStringList{"Keine Mahnung für Berg, Anna Mahnabstand zwischen zwei Mahnungen unterschritten.",
                                       "Es wurden 0 Mahnungen mit einer Gesamtsumme von 0,00 erzeugt."}));

    Execute({"DELETE FROM QJ_MAHN"});
    FruehereMahnung(2, "2024-03-05", 2);
    Lauf proKind;
    proKind.modus = 1;
    EXPECT_EQ(Mahne(proKind), 1);
    EXPECT_EQ(Ergebnis(), (QStringList{
                              "Keine Mahnung für Berg, Anna (Berg, Ben) Mahnabstand zwischen zwei Mahnungen unterschritten.",
                              "Mahnung für Berg, Anna (Berg, Mia) 41,00",
                              "Es wurden 1 Mahnung mit einer Gesamtsumme von 41,00 erzeugt."}));
    EXPECT_EQ(Zeilen("SELECT KIND_ID, MAHNSTUFE FROM QJ_MAHNK WHERE MAHN_ID=" + QString::number(mahnID)), "1|1");
}

// One letter per child, 30,00 unallocated: Ben's 20,00 (older) is covered, so Ben gets no
// letter and no count; Mia's 40,00 is reminded with 30,00 (40 + 1 - 10 = 31,00).
TEST_F(Mahnlauf, ALetterOnlyWhereSomethingIsReminded)
{
    Zeile(1, "2024-02-01", "40", "NULL", 1);
    Zeile(2, "2024-01-01", "20", "NULL", 2);
    Beleg(1, "30");
    Lauf proKind;
    proKind.modus = 1;
    EXPECT_EQ(Mahne(proKind), 1);
    EXPECT_EQ(Ergebnis(),
              (QStringList{"Keine Mahnung für Berg, Anna (Berg, Ben) Die offenen Posten sind durch Zahlungseingänge gedeckt.",
                           "Mahnung für Berg, Anna (Berg, Mia) 31,00",
                           "Es wurden 1 Mahnung mit einer Gesamtsumme von 31,00 erzeugt."}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHNK").toInt(), 1);
    EXPECT_EQ(Positionen(), "1|30|1|B|40|10; neu|1|-|M|1|-");
}

// Unpaid dunning fees are credited with what the lines left of the unallocated money.
// Partly paid fee 5,00 (3,00 paid and allocated), 25,00 unallocated against 20,00 and 30,00:
// nothing is left for the fee, so its open 2,00 is reminded (30 + 5 + 1 - 5 - 3 = 28,00).
// A line overpaid by 20,00 after the reminded line leaves 20,00, which covers the open fee.
TEST_F(Mahnlauf, FeesGetWhatTheLinesLeftOfTheCredit)
{
    FruehereMahnung(1, "2024-01-10");
    Execute({"INSERT INTO QJ_MAHNG (ID, MAHNK_ID, ZAHLER_ID, DATUM, SOLL, IST) VALUES (70, 801, 911, '2024-01-01', 5, 3)"});
    Zeile(1, "2024-01-01", "20");
    Zeile(2, "2024-02-01", "30");
    Beleg(1, "25");
    Beleg(2, "3", 70, "3", "M");
    Lauf gebuehren;
    gebuehren.gebuehren = true;
    EXPECT_EQ(Mahne(gebuehren), 1);
    EXPECT_EQ(Positionen(), "2|25|1|B|30|5; neu|1|-|M|1|-; 70|2|1|M|5|3");
    EXPECT_EQ(Zeilen("SELECT MAHNSTUFE, MAHNDATUM FROM QJ_MAHNG WHERE ID=70"), "1|15.03.2024");
    EXPECT_EQ(summe, Currency(28));

    Execute({"DELETE FROM QJ_MAHN WHERE ID<>801", "DELETE FROM QJ_BEILISEX", "DELETE FROM QJ_BEILISE",
             "UPDATE QJ_MAHNG SET IST=NULL, MAHNSTUFE=NULL", "DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILIS"});
    // January 50,00 open, February 10,00 owed with 30,00 allocated; 10,00 unallocated: January
    // is reminded with 40,00, February's surplus 20,00 covers the fee's 5,00.
    Zeile(1, "2024-01-01", "50");
    Zeile(2, "2024-02-01", "10", "30");
    Beleg(1, "30", 2, "30");
    Beleg(2, "10");
    EXPECT_EQ(Mahne(gebuehren), 1);
    EXPECT_EQ(Positionen(), "1|40|1|B|50|10; neu|1|-|M|1|-");
    EXPECT_EQ(Zeilen("SELECT MAHNSTUFE FROM QJ_MAHNG WHERE ID=70"), "-");
}

// The user cancels after the first payer, or the second payer's letter fails: nothing of the
// run is booked, the protocol says so (why, in German), and no write stays open.
TEST_F(Mahnlauf, ACancelledOrFailingRunLeavesNothingBooked)
{
    Zeile(1, "2024-01-01", "40", "NULL", 1);
    Zeile(2, "2024-01-01", "50", "NULL", 3);
    ui->cancelProgressAfter(2);
    EXPECT_EQ(Mahne(), -1);
    EXPECT_EQ(summe, Currency());
    EXPECT_EQ(protokoll.last(), "Der Mahnlauf wurde vom Bediener abgebrochen.");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHN").toInt(), 0);
    EXPECT_EQ(Schreibende(), 0);

    ui->cancelProgressAfter(-1);
    Execute({"CREATE EXCEPTION MAHN_TEST 'Mahnung abgelehnt'",
             "CREATE TRIGGER MAHN_TEST_BI FOR QJ_MAHNX BEFORE INSERT AS BEGIN "
             "IF (NEW.ZAHLER_ID = 921) THEN EXCEPTION MAHN_TEST; END"});
    EXPECT_ANY_THROW(Mahne());
    // The reason in German, as the database's procedure gave it; the engine's lines, with the
    // trigger's name, go to the log only.
    EXPECT_EQ(protokoll.mid(protokoll.size() - 2),
              QStringList({"Der Mahnlauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht.",
                           "Mahnung abgelehnt"}))
        << protokoll.join('\n').toStdString();
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "Mahnung abgelehnt");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHNK").toInt(), 0);
    EXPECT_EQ(Zeilen("SELECT MAHNSTUFE FROM QJ_BEILISX WHERE ID=1"), "-");
    EXPECT_EQ(Schreibende(), 0);
}

// Another workstation's run holds the claim: this run is refused and writes nothing; once the
// other run has ended it runs.
TEST_F(Mahnlauf, ASecondWorkstationWaitsForTheRunningOne)
{
    Zeile(1, "2024-01-01", "40", "NULL", 1);
    SetParameter("MAHN_MODUS", "0");
    FbConnection andere(TestDatabase::embeddedParams(path));
    andere.attach();
    {
        FbTransaction lauf(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
        FbQuery anspruch(lauf);
        anspruch.setSql(QStringLiteral("SELECT ID FROM QJ_PAR WHERE NAME='MAHN_MODUS' WITH LOCK"));
        lauf.start();
        anspruch.execute();
        EXPECT_EQ(Mahne(), 0);
        EXPECT_EQ(protokoll, QStringList{"Der Mahnlauf läuft gerade an einem anderen Arbeitsplatz."});
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.first().text, "Der Mahnlauf läuft gerade an einem anderen Arbeitsplatz.");
        anspruch.close();
        lauf.rollback();
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHN").toInt(), 0);
    EXPECT_EQ(Schreibende(), 0);
    EXPECT_EQ(Mahne(), 1);
    andere.detach();
}

// The head: label and value padded or cut to 40 characters; the letter line padded or cut to
// 60 with the amount right-aligned in 10 characters, German whatever the locale says.
TEST_F(Mahnlauf, ProtocolColumnsInGermanWhateverTheLocale)
{
    const ScopedEnvironment lang("LANG", "en_US.UTF-8");
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Execute({"UPDATE QJ_ADR SET KURZ='Berg-Lindenthaler-Oberhausen, Anna-Maria Josefine Theodora' WHERE ID=911"});
    Zeile(1, "2024-01-01", "1233.5", "NULL", 1);
    Lauf kita;
    kita.kita = 1;
    EXPECT_EQ(Mahne(kita), 1);
    QLocale::setDefault(vorher);

    const auto kopf = [](const char *Label, const char *Wert) {
        return QString::fromUtf8(Label).leftJustified(40, u' ', true) + u' ' +
               QString::fromUtf8(Wert).leftJustified(40, u' ', true);
    };
    EXPECT_EQ(protokoll.mid(0, 11),
              (QStringList{kopf("Mahnlauf", "Mahnlauf vom 15.03.2024"), kopf("Mahndatum", "15.03.2024"),
                           kopf("Fälligkeit bis", "29.02.2024"), kopf("Mahnungen für Einrichtung", "Kita"),
                           kopf("Mindestmahnbetrag", "10,00"), kopf("Mindestabstand zwischen 2 Mahnungen", "14 Tage"),
                           kopf("Maximale Mahnstufe ", "3"), kopf("Mahngebühr für Mahnstufe 1", "1,00"),
                           kopf("Mahngebühr für Mahnstufe 2", "2,00"), kopf("Mahngebühr für Mahnstufe 3", "3,00"),
                           "Es wird eine Mahnung pro Zahler erstellt."}));
    // "Mahnung für " and the name cut to 60 characters; 1233,50 + 1,00
    EXPECT_EQ(protokoll.value(11), "Mahnung für Berg-Lindenthaler-Oberhausen, Anna-Maria Josefin   1.234,50");
    EXPECT_EQ(protokoll.value(12), "Es wurden 1 Mahnung mit einer Gesamtsumme von 1.234,50 erzeugt.");
    EXPECT_EQ(TdmMahnlauf::ProtokollZeile(QString(41, u'x'), QStringLiteral("1")), QString(40, u'x') + u' ' + "1" +
                                                                                        QString(39, u' '));
    EXPECT_EQ(TdmMahnlauf::MahnungsZeile(QStringLiteral("Mahnung für A"), Currency(-5)),
              QStringLiteral("Mahnung für A").leftJustified(60) + "      -5,00");
}
