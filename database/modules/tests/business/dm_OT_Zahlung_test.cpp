// The payer check before a SEPA run, dunning fees into a direct-debit run and the IBANs of cash
// books completed from bank code and account.

#include "support/BusinessTest.h"

namespace {

// Adds no data of its own; each test inserts the payers, runs or cash books it needs.
class Zahlung : public BusinessTest {};

TEST_F(Zahlung, SepaPayerCheckJoinsItsFaults)
{
    TSEPAZahlerPruefOptionen alle;
    alle.BLZKonto = alle.BIC = alle.IBAN = alle.Mandatsdatum = alle.Mandatsreferenz = alle.Personenkonto = true;
    // A copy of the full set with just the BIC check switched off, for payers whose BIC is NULL
    // and must not be reported for it.
    TSEPAZahlerPruefOptionen ohneBIC = alle;
    ohneBIC.BIC = false;
    // The payment kind decides what is checked: the B payer has no bank data at all, yet only the
    // missing account is named, while for L each missing item counts. A missing IBAN and a wrong
    // one are different faults: 'de 89' is there but wrong. Faults come in a fixed order, joined
    // by a comma and a blank, and a complete payer gives an empty text.
    const struct {
        const char *zahler;  // ZAHLART, BVAKTENZ, BLZ, KONTO, IBAN, BIC, MANDATDATUM, MANDATSREFERENZ
        TSEPAZahlerPruefOptionen optionen;
        const char *fehler;
    } cases[] = {
        {"'B', NULL, NULL, NULL, NULL, NULL, NULL, NULL", alle, "Personenkonto fehlt"},
        {"'L', NULL, '37050198', '123', NULL, NULL, NULL, NULL", ohneBIC,
         "Personenkonto fehlt, IBAN fehlt, Mandatsdatum fehlt, Mandatsreferenz fehlt"},
        {"'L', '4711', NULL, NULL, 'DE00370501980000000123', 'COLSDE33', '2020-01-01', 'M-1'", alle,
         "BLZ fehlt, Kontonummer fehlt, IBAN falsch"},
        {"'L', '4711', '37050198', '123', 'de 89', NULL, '2020-01-01', 'M-1'", ohneBIC, "IBAN falsch"},
        {"'L', '4711', '37050198', '123', 'DE89370400440532013000', 'COLSDE33', '2020-01-01', 'M-1'", alle, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zahler);
        FbQuery qu(tr());
        // RDB$DATABASE has exactly one row, so the query yields one payer made of the literals,
        // without any table to fill. The casts give even a bare NULL a type and a length, and the
        // names are the columns the check reads.
        qu.setSql(QStringLiteral("SELECT CAST(ZAHLART AS CHAR(1)) AS ZAHLART, CAST(BVAKTENZ AS VARCHAR(20)) AS BVAKTENZ, "
                                 "CAST(BLZ AS VARCHAR(8)) AS BLZ, CAST(KONTO AS VARCHAR(10)) AS KONTO, "
                                 "CAST(IBAN AS VARCHAR(34)) AS IBAN, CAST(BIC AS VARCHAR(11)) AS BIC, "
                                 "CAST(MANDATDATUM AS DATE) AS MANDATDATUM, "
                                 "CAST(MANDATSREFERENZ AS VARCHAR(35)) AS MANDATSREFERENZ FROM (SELECT %1 "
                                 "FROM RDB$DATABASE) AS P (ZAHLART, BVAKTENZ, BLZ, KONTO, IBAN, BIC, MANDATDATUM, "
                                 "MANDATSREFERENZ)")
                      .arg(QLatin1String(c.zahler)));
        qu.execute();
        QString fehler;
        dmOT().CheckSEPAZahler(qu, c.optionen, fehler);
        EXPECT_EQ(fehler, c.fehler);
    }
}

TEST_F(Zahlung, OpenDunningFeesMoveIntoTheRunAndCountAsPaid)
{
    // Four fees, one for each case: never paid (IST is NULL), paid with 0, fully paid, and dated
    // after the key day. The first two are open and must move, the other two must not.
    Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (70, '1', 'Müller')",
             "INSERT INTO QJ_DTA (ID) VALUES (5)",
             "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG) VALUES (6, 5, 70, 100)",
             "INSERT INTO QJ_BEILISE (ID, ZAHLER_ID, DATUM, BETRAG) VALUES (7, 70, '2024-03-01', 10)",
             "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL, IST) VALUES (1, 70, '2024-01-10', 5, NULL)",
             "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL, IST) VALUES (2, 70, '2024-02-10', 3, 0)",
             "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL, IST) VALUES (3, 70, '2024-02-11', 4, 4)",
             "INSERT INTO QJ_MAHNG (ID, ZAHLER_ID, DATUM, SOLL, IST) VALUES (4, 70, '2024-04-01', 9, NULL)"});
    TMahngebuehrToDTARecord daten;
    daten.DtaID = 5;
    daten.ZahlerID = 70;
    daten.Buchungsdatum = TDateTime::encodeDate(2024, 3, 1);
    daten.Stichtag = TDateTime::encodeDate(2024, 3, 15);
    FbQuery qu(tr()), qu2(tr());
    // The sum is 5 + 3 = 8. The same 8 is added to both amounts, so the debit goes from 10 to 18
    // and the payer's total in the run from 100 to 108.
    EXPECT_EQ(dmOT().MahngebuehrenInDTA(qu, qu2, 7, daten), Currency(8));
    CommitIfActive(tr());
    EXPECT_EQ(Value("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_BEILISE WHERE ID=7").toString(), "18.00");
    EXPECT_EQ(Value("SELECT CAST(BETRAG AS VARCHAR(20)) FROM QJ_DTAY WHERE ID=6").toString(), "108.00");
    // Fees 1 and 2 now count as paid, and fee 3 already did.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_MAHNG WHERE IST=SOLL").toInt(), 3) << "the fee after the key day stays open";
    // The run gets one position per fee with the fee's own date in its text. The fee of 11
    // February was paid before and does not appear.
    EXPECT_EQ(Value("SELECT LIST(BEZ, '|') FROM (SELECT BEZ FROM QJ_DTAX WHERE POSART='M' ORDER BY DATUM)").toString(),
              "Mahngebühr 10.01.2024|Mahngebühr 10.02.2024");
    EXPECT_EQ(Value("SELECT CAST(SUM(BETRAG) AS VARCHAR(20)) FROM QJ_BEILISEX WHERE BEILISE_ID=7 AND POSART='M'").toString(), "8.00");
}

TEST_F(Zahlung, CashBookIbansAreCompletedAndTheRestIsNamed)
{
    // The first account has nine digits and is filled up with a leading zero to the ten an IBAN
    // needs. The second has eleven and fits into no German IBAN. The third already has its IBAN,
    // so its useless bank code and account must not matter.
    Execute({"INSERT INTO QJ_KUB (ID, KURZ, BLZ, BKONTO) VALUES (1, 'Giro', '37040044', '532013000')",
             "INSERT INTO QJ_KUB (ID, KURZ, BLZ, BKONTO) VALUES (2, 'Spar', '37040044', '12345678901')",
             "INSERT INTO QJ_KUB (ID, KURZ, BLZ, BKONTO, IBAN) VALUES (3, 'Fertig', '1', '2', 'DE02120300000000202051')"});
    FbDataSet dt(tr());
    FbQuery qu(tr());
    dmOT().ErgaenzeKubIBAN(dt, qu);
    CommitIfActive(tr());
    EXPECT_EQ(Value("SELECT IBAN FROM QJ_KUB WHERE ID=1").toString(), "DE89370400440532013000");
    // A cash book that cannot be completed keeps NULL, not half an IBAN.
    EXPECT_FALSE(Value("SELECT IBAN FROM QJ_KUB WHERE ID=2").isValid());
    EXPECT_EQ(Value("SELECT IBAN FROM QJ_KUB WHERE ID=3").toString(), "DE02120300000000202051");
    // The user gets one message after the whole pass, with a line for each cash book that was left
    // over. Those that were completed are not named in it.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(u"\rSpar: ")) << ui->messages[0].text.toStdString();
    EXPECT_FALSE(ui->messages[0].text.contains(u"Giro"));
}

}  // namespace
