// The toolkit's addresses, households, users, sample dates, children and contracts on an
// installed database (working date 15.03.2024), written in the caller's transaction.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "dm_Demo.h"
#include "jqn_IBAN.h"

#include <memory>

namespace {

TDateTime BausteinTag(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }

// The toolkit object and the reading helpers share the transaction tr(), so a test sees the rows
// just written without a commit, and TearDown can discard them with one rollback.
class DemoBausteine : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // A fixed seed makes the drawn names, towns and dates repeat from run to run, so a failure
        // can be reproduced.
        DemoZufallStarten(7);
        demo = std::make_unique<TdmDemo>(tr());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the object built on the transaction goes first, then the
        // transaction is rolled back, and the base class cleans up last.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // The next address id drawn will be Id.
    void NaechsteAdresse(int Id) { Execute({QStringLiteral("SET GENERATOR QJ_ADR TO %1").arg(Id - 1)}); }
    // Returns the first field of the first row. The marker text keeps a query without a row apart
    // from a row with an empty value, which would otherwise compare alike.
    QString Text(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int Zahl(const QString &SQL)
    {
        FbQuery q(tr());
        return ExecSelectInteger(q, SQL);
    }
    // The column name is put into the SQL text because a column cannot be a bound parameter;
    // callers pass literals.
    QString Adresse(int Id, const char *Feld)
    {
        return Text(QStringLiteral("SELECT %1 FROM QJ_ADR WHERE ID=%2").arg(QLatin1String(Feld)).arg(Id));
    }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoBausteine, AddressNumbersArePaddedAndEveryBankAccountIsValid)
{
    // Fixing the id makes the derived numbers predictable. The expected endings fit 5, 6, 8 and 9,
    // that is the id plus 0, 1, 3 and 4, filled on the left with 7, 8, 6 and 5.
    NaechsteAdresse(5);
    const int gemeinde = demo->_GetAdr(QStringLiteral("G"), QStringLiteral("Gemeinde Nord"));
    ASSERT_EQ(gemeinde, 5);
    EXPECT_TRUE(Adresse(5, "TEL1").endsWith(QStringLiteral(" 7775")));
    EXPECT_TRUE(Adresse(5, "FAX").endsWith(QStringLiteral(" 8886")));
    EXPECT_TRUE(Adresse(5, "TEL2").endsWith(QStringLiteral(" 6668")));
    EXPECT_EQ(Adresse(5, "HANDY"), QStringLiteral("0172 555559"));
    EXPECT_EQ(Adresse(5, "KONTO"), QStringLiteral("00000005"));
    EXPECT_EQ(Adresse(5, "ANREDE"), QStringLiteral("SGDH "));
    EXPECT_EQ(Adresse(5, "ZAHLART"), QStringLiteral("L"));
    // Appending an empty text makes the server convert the date, giving the form 2023-01-01. A
    // date field read directly comes back as day, month, year, as in the check of the shifted
    // leaver below.
    EXPECT_EQ(Text(QStringLiteral("SELECT MANDATDATUM || '' FROM QJ_ADR WHERE ID=5")), QStringLiteral("2023-01-01"));
    EXPECT_TRUE(Adresse(5, "EMAIL").startsWith(QStringLiteral("gemeindenord@")));

    // The same kind and short name again: the same address, nothing written.
    const int anzahl = Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR"));
    EXPECT_EQ(demo->_GetAdr(QStringLiteral("G"), QStringLiteral("Gemeinde Nord")), 5);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")), anzahl);

    // A four-digit id shows that the account number is filled up to eight places, not given a
    // fixed prefix: 1234 becomes 00001234, and the mandate reference repeats it.
    NaechsteAdresse(1234);
    const int zahler = demo->_GetAdr(QStringLiteral("Z"), QStringLiteral("Sozialamt"));
    ASSERT_EQ(zahler, 1234);
    demo->_SetBankDemo(zahler, QStringLiteral("U"));
    EXPECT_EQ(Adresse(zahler, "KONTO"), QStringLiteral("00001234"));
    EXPECT_EQ(Adresse(zahler, "MANDATSREFERENZ"), QStringLiteral("Mandat-00001234"));
    EXPECT_EQ(Adresse(zahler, "KONTOINHABER"), QStringLiteral("Sozialamt"));
    EXPECT_EQ(Adresse(zahler, "ZAHLART"), QStringLiteral("U"));

    // All four sample banks, a foreign account and the own address.
    for (const QString &kurz : {QStringLiteral("Schule A"), QStringLiteral("Schule B"), QStringLiteral("Schule C")})
        demo->_GetAdr(QStringLiteral("D"), kurz);
    // Replaces the account the municipality got when it was made. The country is passed in lower
    // case and must appear in capitals in the IBAN, while the national account number is emptied.
    demo->_SetBankAusland(gemeinde, QStringLiteral("L"), QStringLiteral("BKAUATWW"), QStringLiteral("at"));
    EXPECT_TRUE(Adresse(gemeinde, "IBAN").startsWith(QStringLiteral("AT")));
    EXPECT_EQ(Adresse(gemeinde, "KONTO"), QString());
    // Must be set before the own address is fetched, since it becomes that address's short name.
    demo->fDemoName = QStringLiteral("Kita Regenbogen");
    const int eigene = demo->_GetEigeneAdr();
    EXPECT_EQ(Adresse(eigene, "KURZ"), QStringLiteral("Kita Regenbogen"));
    EXPECT_EQ(Adresse(eigene, "GLAEUBIGERID"), QStringLiteral("DE98ZZZ09999999999"));

    FbQuery q(tr());
    // Takes in every address with an IBAN, also any the installed database brought along, not just
    // those made above.
    ExecSQL(q, QStringLiteral("SELECT ID, IBAN, BIC FROM QJ_ADR WHERE IBAN IS NOT NULL"));
    int geprueft = 0;
    for (; !q.eof(); q.next(), ++geprueft) {
        EXPECT_TRUE(IsValidIBAN(q.field(1).asText())) << q.field(0).asInt() << " " << q.field(1).asText().toStdString();
        EXPECT_FALSE(q.field(2).asText().isEmpty()) << q.field(0).asInt();
    }
    // Keeps the loop from passing on an empty result. Six addresses were set up here: the
    // municipality, the payer, three schools and the own address.
    EXPECT_GE(geprueft, 6);
}

TEST_F(DemoBausteine, GuardiansAreFoundAgainSoAHouseholdIsMadeOnce)
{
    demo->fFamStand = 0;
    // Both are filled by _NeueEltern with the address ids of the two guardians.
    int eb1 = 0, eb2 = 0;
    const int eltern = demo->_NeueEltern(QStringLiteral("Berg"), eb1, eb2);
    EXPECT_EQ(Adresse(eb1, "KURZ"), QStringLiteral("Berg, Anna"));
    EXPECT_EQ(Adresse(eb1, "BVAKTENZ"), QStringLiteral("EB1") + QString::number(eb1));
    EXPECT_EQ(Adresse(eb1, "ANREDE"), QStringLiteral("SGF Berg"));
    EXPECT_EQ(Adresse(eb1, "AN1"), QStringLiteral("Frau"));
    EXPECT_EQ(Adresse(eb2, "KURZ"), QStringLiteral("Berg, Thomas"));
    EXPECT_EQ(Adresse(eb2, "AN1"), QStringLiteral("Herr"));
    EXPECT_EQ(Adresse(eb1, "EMAIL").section(u'@', 0, 0), QString::number(eb1));
    for (const char *feld : {"STR", "PLZ", "ORT"})
        EXPECT_EQ(Adresse(eb1, feld), Adresse(eb2, feld)) << feld;

    // Fresh variables starting at 0 show that the ids are also returned when the household already
    // exists and nothing is inserted.
    int eb1Wieder = 0, eb2Wieder = 0;
    EXPECT_EQ(demo->_NeueEltern(QStringLiteral("Berg"), eb1Wieder, eb2Wieder), eltern);
    EXPECT_EQ(eb1Wieder, eb1);
    EXPECT_EQ(eb2Wieder, eb2);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ELTERN WHERE KURZ='Berg'")), 1);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ STARTING WITH 'Berg'")), 2);

    // With a town address both guardians get its postcode and town.
    const int ort = demo->_GetAdr(QStringLiteral("G"), QStringLiteral("Amt"), QStringLiteral("01234"),
                                  QStringLiteral("Musterstadt"));
    // Reuses eb1 and eb2, which from here on name the guardians of Kern and no longer those of
    // Berg.
    const int andere = demo->_NeueEltern(QStringLiteral("Kern"), eb1, eb2, ort);
    EXPECT_NE(andere, eltern);
    EXPECT_EQ(Adresse(eb2, "PLZ"), QStringLiteral("01234"));
    EXPECT_EQ(Adresse(eb1, "ORT"), QStringLiteral("Musterstadt"));
}

TEST_F(DemoBausteine, UsersGetNoPasswordAndTheirNamesAreBound)
{
    // Holds both kinds of quotation mark. Pasted into SQL text, the apostrophe would end the
    // literal early; as a bound value the name comes back unchanged.
    const QString name = QStringLiteral("O'Brien \"Chef\"");
    const int benutzer = demo->_GetBenutzer(name, 1);
    EXPECT_EQ(Adresse(benutzer, "KURZ"), name);
    EXPECT_EQ(Adresse(benutzer, "ROLLE_ID"), QStringLiteral("1"));
    // An existing user is found by name alone: asking with role 2 returns the same id and leaves
    // role 1 in place.
    EXPECT_EQ(demo->_GetBenutzer(name, 2), benutzer);
    EXPECT_EQ(Adresse(benutzer, "ROLLE_ID"), QStringLiteral("1"));

    const int erster = Zahl(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE ART='B'"));
    EXPECT_EQ(demo->_GetDemoBearbeiter(), erster);
    EXPECT_EQ(demo->fBearbeiter, erster);
    EXPECT_EQ(Adresse(erster, "UNTERSCHR"), QStringLiteral("Sachbearbeiter"));

    // Without any user the demo user is made, again without password.
    Execute({"UPDATE QJ_ADR SET ART='S' WHERE ART='B'"});
    // fBearbeiter still holds the id found before, so this call has to look for a user again
    // instead of returning the remembered one.
    const int bearbeiter = demo->_GetDemoBearbeiter();
    EXPECT_EQ(Adresse(bearbeiter, "KURZ"), QStringLiteral("Demo Bearbeiter"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B' AND PASSWORT IS NOT NULL")), 0);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B'")), 1);
}

TEST_F(DemoBausteine, SampleDatesStayInTheirYearAndNeverOnNewYearsEve)
{
    struct Fall {
        int Jahr;
        const char *DemoDatum;  // empty: plain dates
        int ErwartetesJahr;
    };
    // The third case checks the shift: with 01.01.2007 as reference, the year 2007 moves by 204
    // months, or 17 years, to 2024.
    for (const Fall &fall : {Fall{2024, "", 2024}, Fall{2023, "", 2023}, Fall{2007, "01.01.2007", 2024}}) {
        demo->_SetDemoDatum(QLatin1String(fall.DemoDatum));
        // Records whether 1 January was ever drawn, so the lower end of the range is proved
        // reachable. Spread evenly over some 364 days, 3000 draws would hit each day about eight
        // times.
        bool ersterTag = false;
        for (int i = 0; i < 3000; ++i) {
            const QDate tag = demo->_DD(fall.Jahr).toDate();
            // ASSERT stops at the first wrong day; EXPECT could report thousands of them.
            ASSERT_EQ(tag.year(), fall.ErwartetesJahr) << fall.Jahr;
            ASSERT_FALSE(tag.month() == 12 && tag.day() == 31) << fall.Jahr;
            ersterTag = ersterTag || (tag.month() == 1 && tag.day() == 1);
        }
        EXPECT_TRUE(ersterTag) << fall.Jahr;
    }
    // Clears the shift left by the last case, so the birth date and quarter end below are reckoned
    // from the working date alone.
    demo->_SetDemoDatum(QString());
    const TDateTime geb = demo->_GebAlter(24);
    // Seen from 15.03.2024 the window opens exactly 25 years earlier and closes two days before
    // the date 24 years earlier.
    EXPECT_GE(geb, BausteinTag(1999, 3, 15));
    EXPECT_LE(geb, BausteinTag(2000, 3, 13));
    EXPECT_EQ(demo->_QuartalEndeText(), QStringLiteral("31.03.2024"));
}

TEST_F(DemoBausteine, ContractsLeaversAndSupplementaryContracts)
{
    // A facility whose fee table depends on income.
    Execute({"INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (7001, 'Kita Demo', 7001)",
             "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, EINKOMMEN) VALUES (7001, 7001, '2020-01-01', 'J')",
             "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (7001, 'K35', 'Kita 35 Stunden', 'K')",
             "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, EINHEIT) VALUES (7001, 'DEMO-MUS', 'Musik', 12.5, 'Monat')",
             "INSERT INTO QJ_PREISE (ID, KURZ, BEZ1, VPREIS, EINHEIT) VALUES (7002, 'DEMO-SPO', 'Sport', 7.25, 'Monat')"});
    int eb1 = 0, eb2 = 0;
    const int eltern = demo->_NeueEltern(QStringLiteral("Ufer"), eb1, eb2);
    // The first guardian is passed along because the child's emergency number is taken from that
    // address.
    const int kind = demo->_InsKind(eltern, QStringLiteral("Ufer"), BausteinTag(2020, 5, 1), eb1, false);
    EXPECT_EQ(Text(QStringLiteral("SELECT NOTFALL FROM QJ_KIND WHERE ID=%1").arg(kind)), Adresse(eb1, "TEL1"));
    // The id is filled to at least four places, so 12 would give K0012, while a longer id stays
    // whole.
    EXPECT_EQ(Text(QStringLiteral("SELECT BVAKTENZ FROM QJ_KIND WHERE ID=%1").arg(kind)),
              QStringLiteral("K") + QString::number(kind).rightJustified(4, u'0'));
    EXPECT_TRUE(Text(QStringLiteral("SELECT KURZ FROM QJ_KIND WHERE ID=%1").arg(kind)).startsWith(QStringLiteral("Ufer, ")));

    // The household has no income period: no fee and no income fields.
    const int vertrag = demo->_NeuerVertrag(eltern, kind, 7001, 7001, QStringLiteral("B"), BausteinTag(2024, 1, 1));
    // Each nullable column gets its own COALESCE, because a single NULL in a concatenation would
    // turn the whole text into NULL and hide which field was empty.
    EXPECT_EQ(Text(QStringLiteral("SELECT BEITRAG || '|' || COALESCE(EINKOMMEN, 'leer') || '|' || "
                                  "COALESCE(MAXBEITRAG, 'leer') || '|' || COALESCE(FREISTELL, 'leer') || '|' || "
                                  "COALESCE(ELTHISPERSONENANZ, 'leer') || '|' || COALESCE(BIS, 'offen') || '|' || "
                                  "COALESCE(ESSENGELD, 'leer') FROM QJ_KINDHIS WHERE ID=%1")
                       .arg(vertrag)),
              QStringLiteral("0.00|leer|leer|leer|leer|offen|leer"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHISA WHERE KINDHIS_ID=%1").arg(vertrag)), 5);
    EXPECT_EQ(Text(QStringLiteral("SELECT VON || '-' || BIS FROM QJ_KINDHISA WHERE KINDHIS_ID=%1 AND WOCHENTAG=5")
                       .arg(vertrag)),
              QStringLiteral("08:30:00.0000-17:30:00.0000"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHISV WHERE KINDHIS_ID=%1").arg(vertrag)), 5);
    // Read while the child has just one contract. The text joins the short code and the name of
    // the fee kind inserted above.
    EXPECT_EQ(Text(QStringLiteral("SELECT BEZ FROM QJ_KINDMELDUNG WHERE KIND_ID=%1").arg(kind)),
              QStringLiteral("Neuer Vertrag mit der Beitragsart K35 - Kita 35 Stunden"));

    // With an income period the contract carries the household's income and the meal money.
    demo->_InsEltHis(eltern, Currency(2500), BausteinTag(2024, 2, 1), TDateTime(), QStringLiteral("N"), Currency(300));
    // The income period has to exist before this call, as the contract takes its values from it
    // when written: 2500 income, 300 maximum fee and the N. The 45 for meals comes from the
    // argument.
    const int zweiter = demo->_NeuerVertrag(eltern, kind, 7001, 7001, QStringLiteral("B"), BausteinTag(2024, 2, 1),
                                            BausteinTag(2024, 6, 30), Currency(45));
    // Builds one SELECT from the four columns, each cast to text with a dash for NULL, so a single
    // comparison covers them all.
    QStringList felder;
    for (const char *feld : {"EINKOMMEN", "MAXBEITRAG", "FREISTELL", "ESSENGELD"})
        felder << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(20)), '-')").arg(QLatin1String(feld));
    EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM QJ_KINDHIS WHERE ID=%2")
                       .arg(felder.join(QStringLiteral(" || '|' || ")))
                       .arg(zweiter)),
              QStringLiteral("2500.00|300.00|N|45.00"));

    // A leaver whose last day is 31 July leaves on 1 August, also from a shifted literal.
    const int abgang = demo->_InsAbgang(eltern, kind, 7001, BausteinTag(2024, 7, 31));
    EXPECT_EQ(Text(QStringLiteral("SELECT STATUS || ' ' || DATUM FROM QJ_KINDHIS WHERE ID=%1").arg(abgang)),
              QStringLiteral("Z 2024-08-01"));
    // Shifts literals of 2007 by 17 years: 31.07.2007 becomes 31.07.2024, and the day after it is
    // the leaving date 01.08.2024.
    demo->_SetDemoDatum(QStringLiteral("01.01.2007"));
    const int abgangText = demo->_InsAbgangText(eltern, kind, 7001, QStringLiteral("31.07.2007"));
    EXPECT_EQ(Text(QStringLiteral("SELECT DATUM FROM QJ_KINDHIS WHERE ID=%1").arg(abgangText)),
              QStringLiteral("01.08.2024"));

    // The head row comes first, since each item below is attached to it by this id.
    const int zus = demo->_InsKindZus(eltern, kind, BausteinTag(2024, 1, 1), TDateTime(), QStringLiteral("Kurse"));
    demo->_InsKindZusX(zus, 7001);
    demo->_InsKindZusX(zus, 7002);
    // The head row carries the sum of its items, 12.50 + 7.25 = 19.75. The comma appears because
    // the number field is read directly and not turned into text by the server.
    EXPECT_EQ(Text(QStringLiteral("SELECT SUMME FROM QJ_KINDZUS WHERE ID=%1").arg(zus)), QStringLiteral("19,75"));
}

}  // namespace
