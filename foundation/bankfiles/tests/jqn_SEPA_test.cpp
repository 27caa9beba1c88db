/*
 * Tests the SEPA payment file from adding payments to the finished XML. The fixture pins today's
 * date and can fill in a submitter; the tests then add payments, whose refusal is seen as an
 * EjqnSEPAError, and look at the message in one of two ways. text() takes it straight from ToXml,
 * unchecked, for looking up elements, while write() goes through SaveToFile and validate() hands
 * the file to the external program xmllint with the schema of its variant. The sign of an amount
 * matters throughout: debits are added as positive and credit transfers as negative amounts.
 */
#include "jqn_SEPA.h"

#include "Clocks.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ctime>

namespace {

// The folder comes from the build as a string literal macro; it must hold one .xsd file per schema
// name used below.
const QString SchemaDir = QStringLiteral(SEPA_XSD_DIR);

TDateTime day(int y, int m, int d) { return TDateTime::encodeDate(y, m, d); }

class SEPATest : public ::testing::Test {
protected:
    void SetUp() override { setToday(day(2026, 12, 16)); }  // a Wednesday
    // The clocks are static and shared by the whole test program, so a pinned date left behind
    // would reach the tests that run later.
    void TearDown() override
    {
        Clocks::setWorkingDate(TDateTime());
        Clocks::setRealClock({});
    }

    static void setToday(TDateTime today)
    {
        // Both clocks are set to the same day, since the collection dates and the creation time
        // must not depend on when the tests run. Adding 0.5 makes it noon, as a TDateTime counts
        // in days. The lambda captures by value because it is called after this function has
        // returned.
        Clocks::setWorkingDate(today);
        Clocks::setRealClock([today] { return today + 0.5; });
    }

    // A submitter as the payment runs set it up.
    static void absender(TjqnSEPA &s, bool ohneBIC)
    {
        // The name holds an ampersand, angle brackets and umlauts, so each file built with this
        // submitter also exercises the character conversion in its header.
        s.SetName(QStringLiteral("Kita Sonnenschein & Söhne <Träger> e.V."));
        s.SetIBAN(QStringLiteral("DE89370400440532013000"));
        s.SetBIC(QStringLiteral("COBADEFFXXX"));
        s.SetGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
        s.SetOhneBIC(ohneBIC);
        s.MsgId = 4711;
    }

    QString write(const TjqnSEPA &s, const QString &name)
    {
        const QString file = dir.filePath(name);
        s.SaveToFile(file);
        return file;
    }

    // xmllint's verdict on the file against the schema of its variant ("" when valid).
    static QString validate(const QString &file, const QString &schema)
    {
        QProcess p;
        // xmllint reports on standard error; merging the channels brings its complaints into the
        // returned text.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("xmllint"),
                {QStringLiteral("--noout"), QStringLiteral("--schema"),
                 SchemaDir + u'/' + schema + QStringLiteral(".xsd"), file});
        // Also taken when xmllint could not be started, so a machine without it fails the tests
        // instead of passing them.
        if (!p.waitForFinished(PatienceMs))
            return QStringLiteral("xmllint did not finish");
        const QString out = QString::fromLocal8Bit(p.readAll());
        return p.exitCode() == 0 ? QString() : out;
    }

    // ToXml does not validate, so tests can look at messages that SaveToFile would refuse.
    static QString text(const TjqnSEPA &s) { return QString::fromUtf8(s.ToXml()); }

    QTemporaryDir dir;
};

// Long enough to pass the limit of 140 characters, with umlauts and markup characters so that
// cutting, spelling out and blanking meet in one text.
const QString LangerZweck = QStringLiteral("Beitrag Übermittagsbetreuung für Jürgen & Björn <Krippe> \"Gänseblümchen\" ")
                                .repeated(3);
const QString LangerName = QStringLiteral("Müller-Lüdenscheidt & Söhne, Großhändler für Äpfel <und> Öle ").repeated(2);

TEST_F(SEPATest, EveryVariantValidatesAgainstItsSchema)
{
    // The kind of payment and the BIC setting choose the schema between them, so four combinations
    // cover the variants.
    struct Case { bool lastschrift, ohneBIC; const char *schema; };
    const Case cases[] = {
        {false, false, "pain.001.002.03"},
        {false, true, "pain.001.001.03"},
        {true, false, "pain.008.002.02"},
        {true, true, "pain.008.001.02"},
    };
    for (const Case &c : cases) {
        TjqnSEPA s;
        absender(s, c.ohneBIC);
        // German accounts may go without a BIC when the file allows it; the Austrian one below
        // keeps its BIC in both cases, because it is demanded there.
        const QString noBIC = c.ohneBIC ? QString() : QStringLiteral("GENODEF1S10");
        if (c.lastschrift) {
            // One first and two recurring debits make the file hold both kinds of block. The
            // amounts of 5 cents and 987.60 test the leading and the trailing zero.
            s.AddFirstDebit(LangerName, QStringLiteral("COBADEFF"), QStringLiteral("EUR"), LangerZweck,
                            QStringLiteral("DE50100000000000000001"), Currency::fromCents(12345),
                            QStringLiteral("KIND-12/2013"), day(2013, 5, 1));
            s.AddRecurringDebit(QStringLiteral("Ärger & Co"), noBIC, QStringLiteral("EUR"), QStringLiteral("ß<&>"),
                                QStringLiteral("DE89370400440532013000"), Currency::fromCents(5),
                                QStringLiteral("M-2"), day(2014, 1, 2));
            s.AddRecurringDebit(QStringLiteral("Österreicher"), QStringLiteral("BKAUATWWXXX"), QStringLiteral("EUR"),
                                QStringLiteral("Juli"), QStringLiteral("AT611904300234573201"),
                                Currency::fromDouble(987.6), QStringLiteral("M-3"), day(2014, 1, 2));
        } else {
            s.AddCreditTransfer(LangerName, QStringLiteral("COBADEFF"), QStringLiteral("EUR"), LangerZweck,
                                QStringLiteral("DE50100000000000000001"), -Currency::fromCents(12345));
            s.AddCreditTransfer(QStringLiteral("Ärger & Co"), noBIC, QStringLiteral("EUR"), QStringLiteral("ß<&>"),
                                QStringLiteral("DE89370400440532013000"), -Currency::fromCents(5));
        }
        EXPECT_EQ(s.SchemaName(), QString::fromLatin1(c.schema));
        QStringList fehler;
        // Called here for its lines, so that a failure names the reason before write() would
        // throw.
        EXPECT_TRUE(s.Validate(&fehler)) << fehler.join(u'\n').toStdString();
        const QString file = write(s, QString::fromLatin1(c.schema) + QStringLiteral(".xml"));
        EXPECT_EQ(validate(file, s.SchemaName()), QString()) << c.schema;

        const QString xml = text(s);
        EXPECT_TRUE(xml.contains(QStringLiteral("xmlns=\"urn:iso:std:iso:20022:tech:xsd:%1\"").arg(c.schema)));
        EXPECT_TRUE(xml.contains(QStringLiteral("xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:%1 %1.xsd\"")
                                     .arg(c.schema)));
        // Umlauts spelt out ("ß" as "ss"), markup characters blanked, texts cut after that.
        EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Kita Sonnenschein   Soehne  Traeger  e.V.</Nm>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<Ustrd>ss   </Ustrd>")));
        // Markup characters have been blanked, so the captured text holds no entities and its
        // length is that of the value.
        const QRegularExpression ustrd(QStringLiteral("<Ustrd>([^<]*)</Ustrd>"));
        for (const auto &m : ustrd.globalMatch(xml))
            EXPECT_LE(m.captured(1).size(), 140);
        const QRegularExpression nm(QStringLiteral("<Nm>([^<]*)</Nm>"));
        for (const auto &m : nm.globalMatch(xml))
            EXPECT_LE(m.captured(1).size(), 70);
        // Exactly 70 characters: the cut falls after the first letter of the second copy, counted
        // after ü became ue and ß became ss. Cutting before the conversion would give a longer
        // text.
        EXPECT_TRUE(xml.contains(QStringLiteral("<Nm>Mueller-Luedenscheidt   Soehne, Grosshaendler fuer AEpfel  und  "
                                                "OEle M</Nm>")));
        // toLatin1 writes one byte per character and UTF-8 needs two or more above 127, so the
        // bytes agree only for plain ASCII.
        EXPECT_TRUE(xml.toLatin1() == s.ToXml()) << "pure ASCII";
        EXPECT_TRUE(xml.endsWith(QStringLiteral("</Document>\r\n")));
        EXPECT_FALSE(xml.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    }
}

TEST_F(SEPATest, RawValuesAreEscaped)
{
    TjqnSEPA s;
    absender(s, true);
    // The creditor identifier does not go through the character conversion as names do, so
    // escaping alone keeps its markup characters from breaking the XML.
    s.SetGlaeubigerID(QStringLiteral("DE98ZZZ<&>"));
    s.AddFirstDebit(QStringLiteral("A"), QString(), QStringLiteral("EUR"), QStringLiteral("x"),
                    QStringLiteral("DE89370400440532013000"), Currency(1), QStringLiteral("M1"), day(2014, 1, 2));
    const QString file = dir.filePath(QStringLiteral("escaped.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Written from ToXml by hand, as SaveToFile would refuse this identifier.
    out.write(s.ToXml());
    out.close();
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    ASSERT_TRUE(p.waitForFinished(PatienceMs));
    EXPECT_EQ(p.exitCode(), 0) << "well-formed";
    EXPECT_TRUE(text(s).contains(QStringLiteral("<Id>DE98ZZZ&lt;&amp;&gt;</Id>")));
    // Such a file is never saved: its creditor identifier fails the check.
    EXPECT_THROW(s.SaveToFile(dir.filePath(QStringLiteral("nie.xml"))), EjqnSEPAError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nie.xml"))));
}

// Payments a bank refuses are refused when added, each with its own message. Each value, as
// the writer used to put it into the file (the replacement in a valid file), fails the
// schema of the German banks, or the bank's own check where the schema cannot tell: the
// IBAN's length by its country, a name or remittance text with no letter or digit.
TEST_F(SEPATest, PaymentsABankRefuses)
{
    const QString gut = QStringLiteral("DE89370400440532013000");
    // One payment per row with the message expected from AddCreditTransfer. Where alt is set, the
    // test also swaps alt for neu in a valid file and expects the schema to refuse that file.
    struct Fall {
        const char *name, *bic, *waehrung, *zweck, *iban;
        Currency betrag;
        const char *fehler;
        const char *alt, *neu;  // in the file of a valid payment: the value written instead (nullptr: bank)
    };
    const Fall faelle[] = {
        {"Anna", "COBADE F", "EUR", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Der BIC COBADE F ist ungültig: er besteht aus vier Buchstaben für die Bank, zwei für das Land, zwei "
         "Buchstaben oder Ziffern für den Ort und gegebenenfalls drei für die Filiale, ohne Leerzeichen.",
         "<BIC>COBADEFF</BIC>", "<BIC>COBADE F</BIC>"},
        {"Anna", "C0BADEFF", "EUR", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Der BIC C0BADEFF ist ungültig: er besteht aus vier Buchstaben für die Bank, zwei für das Land, zwei "
         "Buchstaben oder Ziffern für den Ort und gegebenenfalls drei für die Filiale, ohne Leerzeichen.",
         "<BIC>COBADEFF</BIC>", "<BIC>C0BADEFF</BIC>"},
        {"Anna", "COBADEFF", "EUR", "Beitrag", "DE89370400440532013000", -Currency::fromCents(100000000000),
         "Der Betrag von 1.000.000.000,00 € für Anna ist zu hoch: eine SEPA-Zahlung kann höchstens "
         "999.999.999,99 € betragen.",
         ">12.34</InstdAmt>", ">1000000000.00</InstdAmt>"},
        {" ", "COBADEFF", "EUR", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Für die Zahlung über 1,00 € fehlt der Name des Kontoinhabers.", "<Nm>Anna</Nm>", "<Nm></Nm>"},
        {"€ ∑", "COBADEFF", "EUR", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Der Name € ∑ enthält kein Zeichen, das eine SEPA-Datei erlaubt.", nullptr, nullptr},
        {"Anna", "COBADEFF", "USD", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Die Zahlung für Anna lautet auf die Währung \"USD\"; SEPA-Zahlungen sind nur in Euro (EUR) möglich.",
         "Ccy=\"EUR\"", "Ccy=\"USD\""},
        {"Anna", "COBADEFF", " ", "Beitrag", "DE89370400440532013000", -Currency(1),
         "Die Zahlung für Anna lautet auf die Währung \"\"; SEPA-Zahlungen sind nur in Euro (EUR) möglich.",
         "Ccy=\"EUR\"", "Ccy=\"\""},
        {"Anna", "COBADEFF", "EUR", " ", "DE89370400440532013000", -Currency(1),
         "Für die Zahlung für Anna fehlt der Verwendungszweck.", "<Ustrd>Beitrag</Ustrd>", "<Ustrd></Ustrd>"},
        {"Anna", "COBADEFF", "EUR", "€", "DE89370400440532013000", -Currency(1),
         "Für die Zahlung für Anna fehlt der Verwendungszweck.", nullptr, nullptr},
        {"Anna", "COBADEFF", "EUR", "Beitrag", "DE41370400440532013", -Currency(1),
         "Der IBAN DE41370400440532013 hat 19 Stellen, ein IBAN aus Deutschland hat 22 Stellen.", nullptr, nullptr},
        {"Anna", "COBADEFF", "EUR", "Beitrag", "DE6537040044053201300012", -Currency(1),
         "Der IBAN DE6537040044053201300012 hat 24 Stellen, ein IBAN aus Deutschland hat 22 Stellen.", nullptr, nullptr},
        {"Anna", "COBADEFF", "EUR", "Beitrag", "US64SVBKUS6S3300958879", -Currency(1),
         "Der IBAN US64SVBKUS6S3300958879 hat den Ländercode US, der nicht am SEPA-Verfahren teilnimmt.", nullptr,
         nullptr},
        {"Anna", "COBADEFF", "EUR", "Beitrag", "DE89-3704-0044-0532-0130-00", -Currency(1),
         "DE89-3704-0044-0532-0130-00 ist kein gültiger IBAN.", "<IBAN>DE89370400440532013000</IBAN>",
         "<IBAN>DE89-3704-0044-0532-0130-00</IBAN>"},
    };
    // The swaps are aimed at the payment: the amount is searched with its InstdAmt closing tag,
    // which leaves the control sums alone, and the BIC with both tags, which spares the
    // submitter's longer one. The IBAN is the same on both sides, so that swap changes both
    // places.
    TjqnSEPA gueltig;
    absender(gueltig, false);
    gueltig.AddCreditTransfer(QStringLiteral("Anna"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                              QStringLiteral("Beitrag"), gut, -Currency::fromCents(1234));
    const QString xml = text(gueltig);
    // The unchanged file must pass first; otherwise a later complaint from xmllint would prove
    // nothing about the swapped value.
    ASSERT_EQ(validate(write(gueltig, QStringLiteral("gueltig.xml")), gueltig.SchemaName()), QString());
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.fehler);
        TjqnSEPA s;
        absender(s, false);
        try {
            s.AddCreditTransfer(QString::fromUtf8(f.name), QString::fromLatin1(f.bic), QString::fromLatin1(f.waehrung),
                                QString::fromUtf8(f.zweck), QString::fromLatin1(f.iban), f.betrag);
            ADD_FAILURE() << "accepted";
        } catch (const EjqnSEPAError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(f.fehler));
        }
        EXPECT_EQ(s.Count(), 0);
        if (!f.alt)
            continue;
        // If the string were not found, the replacement would do nothing and the check below would
        // judge an unchanged file.
        ASSERT_TRUE(xml.contains(QString::fromLatin1(f.alt)));
        const QString file = dir.filePath(QStringLiteral("alt.xml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QString(xml).replace(QString::fromLatin1(f.alt), QString::fromLatin1(f.neu)).toUtf8());
        out.close();
        EXPECT_NE(validate(file, gueltig.SchemaName()), QString()) << "the schema refuses it too";
    }
}

// An IBAN in print form or lower case and a BIC in lower case are taken in their standard
// form, and the file passes the schema.
TEST_F(SEPATest, PrintFormIBANAndLowerCaseBIC)
{
    TjqnSEPA s;
    absender(s, false);
    // Blanks inside and around are removed and letters raised, for the submitter as well as for
    // the payee.
    s.SetIBAN(QStringLiteral(" de89 3704 0044 0532 0130 00 "));
    s.SetBIC(QStringLiteral("cobadeffxxx"));
    s.AddCreditTransfer(QStringLiteral("Anna"), QStringLiteral(" cobadeff "), QStringLiteral("EUR"),
                        QStringLiteral("Beitrag"), QStringLiteral("at61 1904 3002 3457 3201"), -Currency(1));
    EXPECT_EQ(s.IBAN(), "DE89370400440532013000");
    EXPECT_EQ(s.BIC(), "COBADEFFXXX");
    EXPECT_EQ(s.Zahlung(0).IBAN, "AT611904300234573201");
    EXPECT_EQ(s.Zahlung(0).BIC, "COBADEFF");
    EXPECT_EQ(validate(write(s, QStringLiteral("druckform.xml")), s.SchemaName()), QString());
    // The submitter's IBAN gets the length check too: this one has 19 places.
    EXPECT_THROW(s.SetIBAN(QStringLiteral("DE41370400440532013")), EjqnSEPAError);
}

// SaveToFile writes no file that Validate refuses; a wrong creditor identifier is refused.
TEST_F(SEPATest, SaveToFileRefusesWhatValidateRefuses)
{
    TjqnSEPA s;
    absender(s, false);
    // Right form but wrong check digits; the valid identifier has 98 where this has 99.
    s.SetGlaeubigerID(QStringLiteral("DE99ZZZ09999999999"));
    s.AddFirstDebit(QStringLiteral("Anna"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("Beitrag"),
                    QStringLiteral("DE89370400440532013000"), Currency(1), QStringLiteral("M1"), day(2014, 1, 2));
    QStringList lines;
    EXPECT_FALSE(s.Validate(&lines));
    // The message shows the name as it was set, with umlauts and brackets, not as the file would
    // write it.
    const QString fehler = QStringLiteral("Die Gläubiger ID DE99ZZZ09999999999 des Absenders %1 ist ungültig: ihre "
                                          "Prüfziffern stimmen nicht.").arg(s.Name());
    EXPECT_EQ(lines, QStringList{fehler});
    const QString file = dir.filePath(QStringLiteral("lastschrift.xml"));
    try {
        s.SaveToFile(file);
        ADD_FAILURE() << "saved";
    } catch (const EjqnSEPAError &e) {
        // SaveToFile puts its own line in front of those from Validate, parted by a carriage
        // return.
        EXPECT_EQ(e.message(), QStringLiteral("Die SEPA-Datei %1 wird nicht geschrieben:\r").arg(file) + fehler);
    }
    EXPECT_FALSE(QFile::exists(file));
    s.SetGlaeubigerID(QStringLiteral("de98zzz09999999999"));
    EXPECT_TRUE(s.Validate());
    s.SetGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
    s.SaveToFile(file);
    EXPECT_EQ(validate(file, s.SchemaName()), QString());

    TjqnSEPA u;
    absender(u, false);
    // SetBIC takes this value without an exception, so the refusal comes only on saving, through
    // Validate.
    u.SetBIC(QStringLiteral("COBADE1FXXX"));
    u.AddCreditTransfer(QStringLiteral("Anna"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"),
                        QStringLiteral("DE89370400440532013000"), -Currency(1));
    EXPECT_THROW(u.SaveToFile(file), EjqnSEPAError);
}

TEST_F(SEPATest, AmountTexts)
{
    struct Case { Currency betrag; const char *text; };
    // 12.349 is cut to 12.34 rather than rounded to 12.35, 5 cents keep their leading zeros, and
    // the minus of a payout is not shown.
    const Case cases[] = {
        {Currency::fromCents(5), "0.05"},      {Currency::fromDouble(987.6), "987.60"},
        {Currency::fromDouble(12.349), "12.34"}, {-Currency::fromCents(1230), "12.30"},
        {Currency(100000), "100000.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SEPABetragText(c.betrag), QString::fromLatin1(c.text));
}

TEST_F(SEPATest, FirstPaymentDecidesAndTheOtherSignIsRefused)
{
    TjqnSEPA s;
    absender(s, false);
    // The first negative amount makes this a transfer file; the kind then binds later payments
    // until Clear().
    s.AddCreditTransfer(QStringLiteral("Erstattung"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                        QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), -Currency::fromCents(1230));
    EXPECT_FALSE(s.Lastschrift());
    EXPECT_TRUE(text(s).contains(QStringLiteral("<Amt><InstdAmt Ccy=\"EUR\">12.30</InstdAmt></Amt>")));
    EXPECT_THROW(s.AddCreditTransfer(QStringLiteral("B"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                                     QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), Currency(5)),
                 EjqnSEPAError);
    EXPECT_THROW(s.AddFirstDebit(QStringLiteral("B"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                                 QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), -Currency(5),
                                 QStringLiteral("M"), day(2014, 1, 1)),
                 EjqnSEPAError);
    EXPECT_EQ(s.Count(), 1);

    // Clear() also lifts the choice of kind, so the next payment may be a debit.
    s.Clear();
    s.AddFirstDebit(QStringLiteral("Zahler"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"),
                    QStringLiteral("DE89370400440532013000"), Currency(20), QStringLiteral("M"), day(2014, 1, 1));
    EXPECT_TRUE(s.Lastschrift());
    try {
        s.AddRecurringDebit(QStringLiteral("Kind"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                            QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), -Currency(7),
                            QStringLiteral("M"), day(2014, 1, 1));
        ADD_FAILURE() << "a refund collected";
    } catch (const EjqnSEPAError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Die Auszahlung an Kind über 7,00 € kann nicht in eine "
                                              "Lastschriftdatei aufgenommen werden."));
    }
    EXPECT_EQ(s.Count(), 1);
    // Less than a cent is no payment.
    s.AddFirstDebit(QStringLiteral("Z"), QString(), QString(), QString(), QString(), Currency::fromRaw(99),
                    QString(), TDateTime());
    EXPECT_EQ(s.Count(), 1);
}

TEST_F(SEPATest, BlocksSumsAndEndToEndIds)
{
    TjqnSEPA s;
    absender(s, false);
    const auto add = [&s](bool first, int cents) {
        const QString iban = QStringLiteral("DE89370400440532013000");
        if (first)
            s.AddFirstDebit(QStringLiteral("F"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                            QStringLiteral("x"), iban, Currency::fromCents(cents), QStringLiteral("M"), day(2014, 1, 1));
        else
            s.AddRecurringDebit(QStringLiteral("R"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                                QStringLiteral("x"), iban, Currency::fromCents(cents), QStringLiteral("M"),
                                day(2014, 1, 1));
    };
    // The types alternate on purpose: the blocks sort the payments by type while the EndToEndId
    // keeps the order of adding. First debits add up to 100 + 30005 = 30105 cents, shown as
    // 301.05, and with the 2000 of the recurring one to 321.05.
    add(true, 100);
    add(false, 2000);
    add(true, 30005);
    const QString xml = text(s);
    // Part 0 is everything before the first block, so 1 and 2 are the blocks. The separator with
    // its closing bracket does not match PmtInfId.
    const QString frst = xml.section(QStringLiteral("<PmtInf>"), 1, 1);
    const QString rcur = xml.section(QStringLiteral("<PmtInf>"), 2, 2);
    EXPECT_TRUE(frst.contains(QStringLiteral("<SeqTp>FRST</SeqTp>")));
    EXPECT_TRUE(rcur.contains(QStringLiteral("<SeqTp>RCUR</SeqTp>")));
    EXPECT_TRUE(frst.contains(QStringLiteral("<EndToEndId>1</EndToEndId>")));
    EXPECT_TRUE(frst.contains(QStringLiteral("<EndToEndId>3</EndToEndId>")));
    EXPECT_TRUE(rcur.contains(QStringLiteral("<EndToEndId>2</EndToEndId>")));
    // Searching both lines at once with the line end between them ties the count to the sum of the
    // same block.
    EXPECT_TRUE(frst.contains(QStringLiteral("<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>301.05</CtrlSum>")));
    EXPECT_TRUE(rcur.contains(QStringLiteral("<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>20.00</CtrlSum>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>321.05</CtrlSum>")));
    EXPECT_TRUE(frst.contains(QStringLiteral("<PmtInfId>4711-FRST</PmtInfId>")));
    EXPECT_TRUE(rcur.contains(QStringLiteral("<PmtInfId>4711-RCUR</PmtInfId>")));

    // Without first debits their block is left out instead of being written empty.
    s.Clear();
    add(false, 100);
    EXPECT_EQ(text(s).count(QStringLiteral("<PmtInf>")), 1);
    EXPECT_TRUE(text(s).contains(QStringLiteral("<SeqTp>RCUR</SeqTp>")));
}

TEST_F(SEPATest, FixedAndFollowUpDates)
{
    TjqnSEPA s;
    absender(s, false);
    // OhneDatum is set as well and must not matter for debits: the first debit gets Friday 18
    // December, two banking days after today, and the recurring one the follow-up date.
    s.SetFolgeDatum(day(2027, 1, 8));
    s.SetOhneDatum(true);
    const QString iban = QStringLiteral("DE89370400440532013000");
    s.AddFirstDebit(QStringLiteral("F"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"), iban,
                    Currency(1), QStringLiteral("M"), day(2014, 1, 1));
    s.AddRecurringDebit(QStringLiteral("R"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"),
                        iban, Currency(1), QStringLiteral("M"), day(2014, 1, 1));
    const QString xml = text(s);
    EXPECT_TRUE(xml.section(QStringLiteral("<PmtInf>"), 1, 1).contains(QStringLiteral("<ReqdColltnDt>2026-12-18<")));
    EXPECT_TRUE(xml.section(QStringLiteral("<PmtInf>"), 2, 2).contains(QStringLiteral("<ReqdColltnDt>2027-01-08<")));

    // In a transfer file the same setting gives the fixed date 1999-01-01, which the schema
    // accepts as a date.
    TjqnSEPA u;
    absender(u, false);
    u.SetOhneDatum(true);
    u.AddCreditTransfer(QStringLiteral("C"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"),
                        iban, -Currency(1));
    EXPECT_TRUE(text(u).contains(QStringLiteral("<ReqdExctnDt>1999-01-01</ReqdExctnDt>")));
    EXPECT_EQ(validate(write(u, QStringLiteral("ohnedatum.xml")), u.SchemaName()), QString());
}

TEST_F(SEPATest, WithoutBIC)
{
    TjqnSEPA s;
    absender(s, true);
    // A German account may lack the BIC in this mode, and the agent is then written as
    // NOTPROVIDED, since a debit keeps the element.
    s.AddRecurringDebit(QStringLiteral("D"), QString(), QStringLiteral("EUR"), QStringLiteral("x"),
                        QStringLiteral("DE89370400440532013000"), Currency(1), QStringLiteral("M"), day(2014, 1, 1));
    EXPECT_TRUE(text(s).contains(
        QStringLiteral("<DbtrAgt><FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId></DbtrAgt>")));
    try {
        // The mode does not cover the Austrian account: its BIC stays required.
        s.AddRecurringDebit(QStringLiteral("A"), QString(), QStringLiteral("EUR"), QStringLiteral("x"),
                            QStringLiteral("AT611904300234573201"), Currency(1), QStringLiteral("M"), day(2014, 1, 1));
        ADD_FAILURE();
    } catch (const EjqnSEPAError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der BIC darf nicht leer sein."));
    }

    TjqnSEPA u;
    absender(u, true);
    u.AddCreditTransfer(QStringLiteral("C"), QString(), QStringLiteral("EUR"), QStringLiteral("x"),
                        QStringLiteral("DE89370400440532013000"), -Currency(1));
    EXPECT_FALSE(text(u).contains(QStringLiteral("<CdtrAgt>")));
}

TEST_F(SEPATest, PaymentChecks)
{
    TjqnSEPA s;
    absender(s, false);
    // Each row spoils one value: check digits 88 instead of 89, a BIC of seven places, a US bank,
    // a blank mandate, a mandate with a blank inside, and an unset signing date.
    struct Case { const char *bic, *iban, *mandat; TDateTime datum; const char *fehler; };
    const Case cases[] = {
        {"COBADEFF", "DE88370400440532013000", "M", day(2014, 1, 1), "DE88370400440532013000 ist kein gültiger IBAN."},
        {"COBADEF", "DE89370400440532013000", "M", day(2014, 1, 1),
         "Der BIC COBADEF muss 8 oder 11 Stellen lang sein. (notfalls ergänzen Sie den BIC mit \"X\")"},
        {"CITIUS33", "DE89370400440532013000", "M", day(2014, 1, 1),
         "Der BIC CITIUS33 mit dem Ländercode US wird nicht unterstützt."},
        {"COBADEFF", "DE89370400440532013000", " ", day(2014, 1, 1),
         "Es wurde für Name kein Mandat-Identifikation angegeben."},
        {"COBADEFF", "DE89370400440532013000", "M 1", day(2014, 1, 1),
         "Es wurde für Name eine falsche Mandat-Identifikation angegeben M 1."},
        {"COBADEFF", "DE89370400440532013000", "M", TDateTime(),
         "Es wurde für Name kein Datum für die Erteilung des Mandates übergeben."},
    };
    // The same object serves all rows, so the count of 0 at the end shows that none of the refused
    // debits was kept.
    for (const Case &c : cases) {
        try {
            s.AddFirstDebit(QStringLiteral("Name"), QString::fromLatin1(c.bic), QStringLiteral("EUR"),
                            QStringLiteral("x"), QString::fromLatin1(c.iban), Currency(1),
                            QString::fromLatin1(c.mandat), c.datum);
            ADD_FAILURE() << c.fehler;
        } catch (const EjqnSEPAError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.fehler));
        }
    }
    EXPECT_EQ(s.Count(), 0);
    EXPECT_THROW(s.SetIBAN(QStringLiteral("DE88370400440532013000")), EjqnSEPAError);
}

TEST_F(SEPATest, CollectionDateSkipsWeekendsAndTargetHolidays)
{
    struct Case { TDateTime heute; bool lastschrift; TDateTime erwartet; };
    // A debit needs two banking days after today, a transfer may run today. From Wednesday 23
    // December the 24th is the first, the 25th and the weekend do not count, so Monday the 28th is
    // the second. From Thursday 25 March the days from Good Friday to Easter Monday drop out,
    // leaving the 30th and 31st.
    const Case cases[] = {
        {day(2026, 12, 16), true, day(2026, 12, 18)},   // Wednesday: Friday
        {day(2026, 12, 17), true, day(2026, 12, 21)},   // Thursday: over the weekend
        {day(2026, 12, 23), true, day(2026, 12, 28)},   // 24th, then Christmas and the weekend
        {day(2027, 3, 25), true, day(2027, 3, 31)},     // Good Friday and Easter Monday
        {day(2026, 12, 31), true, day(2027, 1, 5)},     // New Year
        {day(2026, 12, 19), false, day(2026, 12, 21)},  // a Saturday: a transfer on Monday
        {day(2027, 4, 30), false, day(2027, 4, 30)},    // a Friday before 1 May
    };
    for (const Case &c : cases) {
        setToday(c.heute);
        TjqnSEPA s;
        absender(s, false);
        if (c.lastschrift)
            s.AddFirstDebit(QStringLiteral("N"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                            QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), Currency(1),
                            QStringLiteral("M"), day(2014, 1, 1));
        else
            s.AddCreditTransfer(QStringLiteral("N"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                                QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), -Currency(1));
        // No SetDatum() was called, so this is the earliest date for the kind of file.
        EXPECT_EQ(s.Datum(), c.erwartet) << c.heute.toDate().toString().toStdString();
        EXPECT_EQ(SEPADateiDatum(TDateTime(), c.lastschrift), c.erwartet) << "a date before today";
    }

    setToday(day(2026, 12, 16));
    TjqnSEPA s;
    // Without payments the earliest date is today, so the 15th is raised to the 16th and Christmas
    // Day moves to Monday the 28th. The 17th is a banking day, but adding the debit pushes it to
    // the 18th.
    s.SetDatum(day(2026, 12, 15));
    EXPECT_EQ(s.Datum(), day(2026, 12, 16));
    s.SetDatum(day(2026, 12, 25));
    EXPECT_EQ(s.Datum(), day(2026, 12, 28));
    s.SetDatum(day(2026, 12, 17));
    s.AddFirstDebit(QStringLiteral("N"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QStringLiteral("x"),
                    QStringLiteral("DE89370400440532013000"), Currency(1), QStringLiteral("M"), day(2014, 1, 1));
    EXPECT_EQ(s.Datum(), day(2026, 12, 18));

    // What a run asks for beforehand is what the file then carries: Sunday 20.12. gives Monday.
    for (const TDateTime gewuenscht : {day(2026, 12, 17), day(2026, 12, 20), day(2026, 12, 25)}) {
        TjqnSEPA datei;
        absender(datei, false);
        datei.SetDatum(gewuenscht);
        datei.AddFirstDebit(QStringLiteral("N"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"),
                            QStringLiteral("x"), QStringLiteral("DE89370400440532013000"), Currency(1),
                            QStringLiteral("M"), day(2014, 1, 1));
        EXPECT_EQ(SEPADateiDatum(gewuenscht, true), datei.Datum());
    }
    // The 20th lies after the earliest debit date, the 18th, so it only moves from Sunday to
    // Monday.
    EXPECT_EQ(SEPADateiDatum(day(2026, 12, 20), true), day(2026, 12, 21));
    EXPECT_EQ(SEPADateiDatum(day(2026, 12, 16), false), day(2026, 12, 16));
}

TEST_F(SEPATest, CreationTimeIsUtc)
{
    {
        // In July Berlin is two hours ahead of UTC, so noon becomes 10:00. tzset() makes the C
        // library read the changed TZ, and the inner block ends before the second call so that TZ
        // is read again once berlin is gone.
        ScopedEnvironment berlin("TZ", "Europe/Berlin");
        tzset();
        Clocks::setRealClock([] { return TDateTime::encodeDate(2026, 7, 1) + 0.5; });
        TjqnSEPA s;
        absender(s, false);
        EXPECT_TRUE(text(s).contains(QStringLiteral("<CreDtTm>2026-07-01T10:00:00.000Z</CreDtTm>")));
    }
    tzset();
}

TEST_F(SEPATest, Validate)
{
    TjqnSEPA s;
    QStringList lines;
    // An empty object reports its gaps in one call, in this order; the double blanks stand where
    // the missing name would be.
    EXPECT_FALSE(s.Validate(&lines));
    EXPECT_EQ(lines, QStringList({QStringLiteral("Der Absender ist leer."),
                                  QStringLiteral("Die Gläubiger ID des Absenders  ist leer."),
                                  QStringLiteral("Die Gläubiger BIC des Absenders  BIC fehlt"),
                                  QStringLiteral("Die Gläubiger IBAN des Absenders  ist leer."),
                                  QStringLiteral("Es gibt keine Zahlungen.")}));

    absender(s, false);
    // Leaves only the identifier and the payments missing, so the list shows two lines.
    s.SetGlaeubigerID(QString());
    s.SetBIC(QStringLiteral("COBADEFF"));
    // A payment without remittance text is refused when added, so no file holds one.
    EXPECT_THROW(s.AddCreditTransfer(QStringLiteral("N"), QStringLiteral("COBADEFF"), QStringLiteral("EUR"), QString(),
                                     QStringLiteral("DE89370400440532013000"), -Currency(1)),
                 EjqnSEPAError);
    lines.clear();
    EXPECT_FALSE(s.Validate(&lines));
    EXPECT_EQ(lines, QStringList({QStringLiteral("Die Gläubiger ID des Absenders %1 ist leer.").arg(s.Name()),
                                  QStringLiteral("Es gibt keine Zahlungen.")}));
}

TEST(SEPAXmlText, SharpSIsDoubleS)
{
    // The ampersand becomes a blank, which gives three in a row.
    EXPECT_EQ(SEPAXmlText(QStringLiteral("Straße Grün & Söhne")), "Strasse Gruen   Soehne");
}

}  // namespace
