// The base of the accounting exports: the run as an export reads it, the shared item statement,
// the finance system a stored run prints with, and the one German form of amounts and dates.

#include "ExportFormat.h"
#include "support/FremdeLocale.h"
#include "InstalledDatabaseTest.h"
#include "dm_Finanzlauf.h"

namespace {

// The smallest concrete module for these tests: it supplies a system name, and the using line
// makes the inherited query dt public so that a test can run the item statement itself. The name
// matters, because the default export folder expected below ends in "Diamant/".
class DiamantAehnlich : public TdmFinanzLauf {
public:
    QString GetSystemName() const override { return QStringLiteral("Diamant"); }
    using TdmFinanzLauf::dt;
};

class FinanzlaufTest : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // Facility 3 goes in before facility 1, so the list "(1,3)" cannot come from insertion
        // order, and facility 2 has no run kind and must stay out. Run 6 has run kind 0 and leaves
        // its end date, facility and creator empty.
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (42, 'B', 'Bearbeiterin')",
                 "INSERT INTO QJ_KITA (ID, KURZ, MICOSLAUF) VALUES (3, 'Drei', 77)",
                 "INSERT INTO QJ_KITA (ID, KURZ, MICOSLAUF) VALUES (1, 'Eins', 77)",
                 "INSERT INTO QJ_KITA (ID, KURZ) VALUES (2, 'Zwei')",
                 "INSERT INTO QJ_DTA (ID, DATUM, BEZ, VON, BIS, LAUFART_ID, NURFUERKITA, ERSTELLTVON) "
                 "VALUES (5, '2024-03-10', 'März', '2024-03-01', '2024-03-31', 77, 3, 42)",
                 "INSERT INTO QJ_DTA (ID, DATUM, BEZ, LAUFART_ID) VALUES (6, '2024-03-11', 'ohne Art', 0)"});
    }
};

TEST_F(FinanzlaufTest, LoadLaufReadsTheRunAndCreatesTheExportFolderParameterWithItsDefault)
{
    // Without a stored value beforehand, the one read after LoadLauf must have been written by
    // that call.
    ASSERT_FALSE(Value("SELECT WERT FROM QJ_PAR WHERE NAME='FINANZLAUF_DIR'").isValid());
    DiamantAehnlich modul;
    TFinanzLaufRecord lauf;
    ASSERT_TRUE(modul.LoadLauf(5, lauf));
    const QString ordner = Datenbank().DatenPfad() + QStringLiteral("Diamant/");
    EXPECT_EQ(lauf.Verzeichnis, ordner);
    EXPECT_EQ(Value("SELECT WERT FROM QJ_PAR WHERE NAME='FINANZLAUF_DIR'").toString(), ordner);
    EXPECT_EQ(lauf.DtaID, 5);
    EXPECT_EQ(lauf.Bez, QStringLiteral("März"));
    EXPECT_EQ(lauf.Datum, TDateTime::encodeDate(2024, 3, 10));
    EXPECT_EQ(lauf.Bis, TDateTime::encodeDate(2024, 3, 31));
    EXPECT_EQ(lauf.NurFuerKita, 3);
    EXPECT_EQ(lauf.ErstelltVon, 42);
    // The facilities of run kind 77 in ascending order; a run kind of 0 has none.
    EXPECT_EQ(lauf.LaufartKitas, QStringLiteral("(1,3)"));
    // The record still holds "(1,3)" from run 5, so an empty list here shows that a second load
    // clears what the first one left.
    ASSERT_TRUE(modul.LoadLauf(6, lauf));
    EXPECT_TRUE(lauf.LaufartKitas.isEmpty());

    // A folder the user set stays.
    SetParameter("FINANZLAUF_DIR", "/srv/export/");
    ASSERT_TRUE(modul.LoadLauf(6, lauf));
    EXPECT_EQ(lauf.Verzeichnis, QStringLiteral("/srv/export/"));
    // The record holds run 6 at this point. A failed load resets DtaID to 0 instead of leaving the
    // number of the previous run behind.
    EXPECT_FALSE(modul.LoadLauf(99, lauf));
    EXPECT_EQ(lauf.DtaID, 0);
}

TEST_F(FinanzlaufTest, TheItemStatementSkipsZeroAndEmptyAmountsAndOrdersByPersonalAccountAndKind)
{
    // Payer 921 has the lower account P1, and item 4 of kind B follows item 1 of kind V, so the
    // expected order differs from both payer and item numbers. Items 2 (zero) and 3 (NULL) drop
    // out, the negative item 4 stays, and item 6 belongs to run 6.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ, BVAKTENZ, ZAHLART) VALUES (911, '1', 'Berg, Anna', 'P2', 'L')",
             "INSERT INTO QJ_ADR (ID, ART, KURZ, BVAKTENZ, ZAHLART) VALUES (921, '1', 'Tal, Tom', 'P1', 'L')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (1, 5, 911, 10, 'V', 'a')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (2, 5, 911, 0, 'B', 'null')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (3, 5, 911, NULL, 'B', 'leer')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (4, 5, 911, -5, 'B', 'b')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (5, 5, 921, 7, 'V', 'c')",
             "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BETRAG, POSART, BEZ) VALUES (6, 6, 921, 8, 'B', 'd')"});
    DiamantAehnlich modul;
    TFinanzLaufRecord lauf;
    ASSERT_TRUE(modul.LoadLauf(5, lauf));
    QString sql;
    // GetBuchungenSQL delivers just the text; the caller still has to bind DTA_ID before
    // executing.
    modul.GetBuchungenSQL(lauf, sql);
    modul.dt.setSql(sql);
    modul.dt.param(QStringLiteral("DTA_ID")).setInt(5);
    QStringList zeilen;
    for (modul.dt.execute(); !modul.dt.eof(); modul.dt.next())
        zeilen << modul.dt.field(QStringLiteral("BVAKTENZ")).asText() + u' ' + modul.dt.field(QStringLiteral("POSART")).asText()
                + u' ' + modul.dt.field(QStringLiteral("BEZ")).asText();
    modul.dt.close();
    EXPECT_EQ(zeilen, QStringList({"P1 V c", "P2 B b", "P2 V a"}));
}

TEST_F(FinanzlaufTest, AStoredRunPrintsWithItsOwnSystemNotTheOneConfiguredNow)
{
    SetParameter("ZBVFIBU", "SEPA");
    FbQuery query(tr());
    LaufFinanzwesenSetzen(query, 5, QStringLiteral("BSA"));
    CommitIfActive(tr());
    EXPECT_EQ(LaufFinanzwesen(query, 5), 5);   // BSA
    EXPECT_EQ(LaufFinanzwesen(query, 6), 13);  // kept none: SEPA, as configured
    EXPECT_EQ(LaufFinanzwesen(query, 99), 0);
    CommitIfActive(tr());
    const QList<TGespeicherterLauf> laeufe = GespeicherteLaeufe();
    ASSERT_EQ(laeufe.size(), 2);
    // Run 6 has both the later date and the higher ID, so this order fits either sort key.
    EXPECT_EQ(laeufe.at(0).ID, 6);  // the newest first
    EXPECT_EQ(laeufe.at(1).Finanzwesen, 5);
}

TEST(ExportFormat, AmountsDatesAndFieldsHaveOneGermanFormWhateverTheLocale)
{
    // A lambda, so that the formatting itself happens while the foreign locale is set.
    const auto formen = [] {
        // Raw values count ten-thousandths: 12345600 / 10000 = 1234,56.
        const Currency betrag = Currency::fromRaw(12345600);  // 1234,56
        const Currency minus = Currency::fromRaw(-455000);    // -45,50
        const TDateTime datum = TDateTime::encodeDate(2024, 3, 5);
        // Raw 123490 is 12,349; Cent cuts it to 1234 rather than rounding up to 1235.
        return QStringList{ExportFormat::Betrag(betrag), ExportFormat::Betrag(minus),
                           ExportFormat::BetragTausender(betrag), QString::number(ExportFormat::Cent(Currency::fromRaw(123490))),
                           ExportFormat::CentMitVorzeichen(minus, 11), ExportFormat::CentMitVorzeichen(Currency(), 11),
                           ExportFormat::Datum(datum, QStringLiteral("dd.mm.yyyy")), ExportFormat::Datum(datum, QStringLiteral("yyyymmdd")),
                           ExportFormat::Datum(datum, QStringLiteral("yymm")), ExportFormat::Datum(datum, QStringLiteral("mm/yyyy")),
                           ExportFormat::Datum(TDateTime(), QStringLiteral("dd.mm.yy")),
                           ExportFormat::Feld(QStringLiteral("  Berg; Anna\t "), u';', 8), ExportFormat::Links(QStringLiteral("ab"), 4),
                           ExportFormat::RechtsNull(QStringLiteral("12"), 5), ExportFormat::RechtsNull(QStringLiteral("123456"), 4)};
    };
    // The width 11 counts digits, and the sign follows as a twelfth character, with plus for zero.
    // An empty date gives an empty text. Feld trims, turns the separator into a blank and then
    // cuts to 8: "Berg; Anna" becomes "Berg  An". RechtsNull pads on the left but keeps the last
    // digits of a longer value, so "123456" at width 4 gives "3456".
    const QStringList erwartet{"1234,56", "-45,50", "1.234,56", "1234", "00000004550-", "00000000000+",
                               "05.03.2024", "20240305", "2403", "03/2024", "",
                               "Berg  An", "ab  ", "00012", "3456"};
    // The first two locales write a decimal point and de_DE a comma, so a formatter that followed
    // the locale would differ in at least one round.
    for (const char *lang : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        QStringList ergebnis;
        MitLocale(lang, [&] { ergebnis = formen(); });
        EXPECT_EQ(ergebnis, erwartet) << lang;
    }
}

}  // namespace
