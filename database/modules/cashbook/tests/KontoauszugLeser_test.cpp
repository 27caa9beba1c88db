// The statement readers on the bytes of one file, as a bank or a hostile sender gives them:
// camt.052 dates, purposes, references and amounts, documents that are no camt.052 report,
// and the CSV file's quoting and amounts.

#include "Exceptions.h"
#include "Kontoauszug.h"
#include "dm_SepaCamt.h"
#include "vz7_CSVUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TDateTime LeserDatum(int Jahr, int Monat, int Tag)
{
    return TDateTime::encodeDate(Jahr, Monat, Tag);
}

// A camt.052.001.08 report around the entries' XML.
QByteArray LeserCamt(const QString &Eintraege, const QString &Namensraum = QStringLiteral("camt.052.001.08"))
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:") +
            Namensraum + QStringLiteral("\"><BkToCstmrAcctRpt><Rpt><Id>R</Id>\n") + Eintraege +
            QStringLiteral("</Rpt></BkToCstmrAcctRpt></Document>\n"))
        .toUtf8();
}

// An entry with the dates' XML and a transaction of TxDtls' XML.
QString LeserNtry(const QString &Daten, const QString &TxDtls = QString(),
                  const QString &Amt = QStringLiteral("<Amt Ccy=\"EUR\">1.50</Amt>"))
{
    return QStringLiteral("<Ntry>") + Amt + QStringLiteral("<CdtDbtInd>CRDT</CdtDbtInd>") + Daten +
           QStringLiteral("<NtryDtls><TxDtls>") + TxDtls + QStringLiteral("</TxDtls></NtryDtls></Ntry>\n");
}

TEST(KontoauszugLeser, CamtDatesAsBanksWriteThem)
{
    struct Fall {
        const char *Daten;
        TDateTime Erwartet;
    };
    const QList<Fall> faelle = {
        {"<BookgDt><Dt>2025-12-08</Dt></BookgDt>", LeserDatum(2025, 12, 8)},
        {"<BookgDt><Dt>2025-12-08-01:00</Dt></BookgDt>", LeserDatum(2025, 12, 8)},
        {"<BookgDt><Dt>2025-12-08+01:00</Dt></BookgDt>", LeserDatum(2025, 12, 8)},
        {"<BookgDt><Dt>2025-12-08Z</Dt></BookgDt>", LeserDatum(2025, 12, 8)},
        {"<BookgDt><DtTm>2025-12-08T23:10:00.000+01:00</DtTm></BookgDt>", LeserDatum(2025, 12, 8)},
        {"<ValDt><Dt>2025-12-09-01:00</Dt></ValDt>", LeserDatum(2025, 12, 9)},
        {"<ValDt><DtTm>2025-12-10T08:00:00</DtTm></ValDt>", LeserDatum(2025, 12, 10)},
        {"<BookgDt><Dt>2025-12-08</Dt></BookgDt><ValDt><Dt>2025-12-10</Dt></ValDt>", LeserDatum(2025, 12, 8)},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Daten);
        const TCamtBericht b = CamtBerichtLesen(LeserCamt(LeserNtry(QString::fromUtf8(fall.Daten))));
        ASSERT_EQ(b.Zeilen.size(), 1u);
        EXPECT_EQ(b.Zeilen.front().Datum, fall.Erwartet);
        EXPECT_TRUE(b.Unlesbar.isEmpty());
    }
    // An entry without a readable date is named by its line, the others still read.
    const TCamtBericht b = CamtBerichtLesen(LeserCamt(LeserNtry("<BookgDt><Dt>2025-12-8</Dt></BookgDt>") +
                                                      LeserNtry("<BookgDt><Dt>2025-12-08</Dt></BookgDt>") +
                                                      LeserNtry(QString())));
    EXPECT_EQ(b.Zeilen.size(), 1u);
    EXPECT_EQ(b.Unlesbar, QList<int>({3, 5}));
}

TEST(KontoauszugLeser, CamtPurposeLinesAndReferences)
{
    const QString datum = QStringLiteral("<BookgDt><Dt>2025-12-08</Dt></BookgDt>");
    const TCamtBericht b = CamtBerichtLesen(LeserCamt(
        LeserNtry(datum, "<Refs><TxId>NOTPROVIDED</TxId><AcctSvcrRef>A-7</AcctSvcrRef></Refs>"
                         "<RmtInf><Ustrd>Rechnung 12 </Ustrd><Ustrd> Kunde  4711</Ustrd><Ustrd>Danke</Ustrd></RmtInf>")));
    ASSERT_EQ(b.Zeilen.size(), 1u);
    EXPECT_EQ(b.Zeilen.front().Bez, "Rechnung 12 Kunde 4711 Danke");
    EXPECT_EQ(b.Zeilen.front().TxID, "");
    EXPECT_EQ(b.Zeilen.front().AcctSvcrRef, "A-7");
}

// Each document is refused as a whole, without a crash and without reading anything outside.
TEST(KontoauszugLeser, CamtRefusesWhatIsNoReport)
{
    const QString datum = QStringLiteral("<BookgDt><Dt>2025-12-08</Dt></BookgDt>");
    const QString gut = LeserNtry(datum);
    const auto betrag = [&](const char *Amt) { return LeserCamt(LeserNtry(datum, QString(), QString::fromUtf8(Amt))); };
    const QByteArray tief = "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\">" +
                            QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000) + "</Document>";
    const QByteArray lachen =
        "<?xml version=\"1.0\"?><!DOCTYPE Document [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\">"
        "<BkToCstmrAcctRpt><Rpt><Ntry><Amt>1</Amt><BookgDt><Dt>2025-12-08</Dt></BookgDt><NtryDtls><TxDtls><RmtInf>"
        "<Ustrd>&c;</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry></Rpt></BkToCstmrAcctRpt></Document>";
    const QByteArray extern_ =
        "<?xml version=\"1.0\"?><!DOCTYPE Document [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\"><BkToCstmrAcctRpt><Rpt><Ntry><Amt>1</Amt>"
        "<BookgDt><Dt>2025-12-08</Dt></BookgDt><AddtlNtryInf>&x;</AddtlNtryInf></Ntry></Rpt></BkToCstmrAcctRpt></Document>";
    const QList<std::pair<const char *, QByteArray>> faelle = {
        {"camt.053", LeserCamt(gut, QStringLiteral("camt.053.001.08"))},
        {"no namespace", LeserCamt(gut).replace(" xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\"", "")},
        {"entry without Amt", LeserCamt(gut + LeserNtry(datum, QString(), QString()))},
        {"decimal comma", betrag("<Amt>1,50</Amt>")},
        {"beyond Currency", betrag("<Amt>999999999999999.99</Amt>")},
        {"transaction beyond Currency", LeserCamt(LeserNtry(datum, QStringLiteral("<Amt>922337203685478</Amt>")))},
        {"100,000 levels", tief},
        {"entities", lachen},
        {"external entity", extern_},
        {"not XML", QByteArray("Buchungstag;Betrag\n")},
        {"empty", QByteArray()},
    };
    for (const auto &[name, daten] : faelle) {
        SCOPED_TRACE(name);
        EXPECT_THROW(CamtBerichtLesen(daten), Exception);
    }
    EXPECT_NO_THROW(CamtBerichtLesen(LeserCamt(gut)));
}

TEST(KontoauszugLeser, ExactAmounts)
{
    struct Fall {
        const char *Text;
        QChar Komma;
        bool Gelesen;
        qint64 Raw;
    };
    const QList<Fall> faelle = {
        {"12.50", u'.', true, 125000},       {"-0.00005", u'.', true, -1},
        {"0.00004", u'.', true, 0},          {"922337203685477.5807", u'.', true, std::numeric_limits<qint64>::max()},
        {"922337203685477.5808", u'.', false, 0}, {"99999999999999999999", u'.', false, 0},
        {"1e5", u'.', false, 0},             {"12,50", u'.', false, 0},
        {"12.", u'.', false, 0},             {".5", u'.', false, 0},
        {"", u'.', false, 0},                {"12,5", u',', true, 125000},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Text);
        Currency betrag;
        EXPECT_EQ(DezimalBetrag(QString::fromUtf8(fall.Text), fall.Komma, betrag), fall.Gelesen);
        if (fall.Gelesen) {
            EXPECT_EQ(betrag.raw(), fall.Raw);
        }
    }
}

const QByteArray LeserKopf = "Buchungstag;Zahlungsgegner;Verwendungszweck;Betrag\r\n";

TEST(KontoauszugLeser, CsvQuotedLineBreakIsOneField)
{
    TKontoauszug a;
    QStringList fehlende;
    ASSERT_TRUE(KontoauszugAusCSVDaten(LeserKopf + "04.03.2024;Anna;\"Miete\r\nMärz\";-500,00\r\n"
                                                   "05.03.2024;Bernd;\"Strom \"\"Nord\"\"\";-1,00\r\n",
                                       true, a, fehlende));
    ASSERT_EQ(a.Zeilen.size(), 2);
    EXPECT_EQ(a.Zeilen[0].Zweck, "Miete\nMärz");
    EXPECT_EQ(a.Zeilen[0].Betrag, Currency(-500));
    EXPECT_EQ(a.Zeilen[1].Zweck, "Strom \"Nord\"");
    EXPECT_TRUE(a.Unlesbar.isEmpty());
}

// A line the reader cannot read is named by its line in the file; lines the booking passes
// over (amount 0) are read.
TEST(KontoauszugLeser, CsvAmountsAndDatesItCannotRead)
{
    struct Fall {
        const char *Zeile;
        bool Lesbar;
        qint64 Raw;
    };
    const QList<Fall> faelle = {
        {"04.03.2024;A;x;-1.234,56", true, -12345600}, {"04.03.2024;A;x;12,5", true, 125000},
        {"04.03.2024;A;x;0,00", true, 0},              {"04.03.2024;A;x;0,001", false, 0},
        {"04.03.2024;A;x;12,345", false, 0},           {"04.03.2024;A;x;1.234,567", false, 0},
        {"04.03.2024;A;x;1e5", false, 0},              {"04.03.2024;A;x;12.50", false, 0},
        {"04.03.2024;A;x;1.2345,00", false, 0},        {"04.03.2024;A;x;", false, 0},
        {"04.03.2024;A;x;99999999999999999999,00", false, 0}, {"4.3.;A;x;1,00", false, 0},
        {";A;x;1,00", false, 0},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Zeile);
        TKontoauszug a;
        QStringList fehlende;
        ASSERT_TRUE(KontoauszugAusCSVDaten(LeserKopf + "\"04.03.2024\";\"A\";\"a\r\nb\";\"1,00\"\r\n" + fall.Zeile + "\r\n",
                                           false, a, fehlende));
        EXPECT_EQ(a.Zeilen.size(), fall.Lesbar ? 2 : 1);
        EXPECT_EQ(a.Unlesbar, fall.Lesbar ? QStringList() : QStringList({"Zeile 4"}));
        if (fall.Lesbar && a.Zeilen.size() == 2) {
            EXPECT_EQ(a.Zeilen[1].Betrag.raw(), fall.Raw);
        }
    }
}

// A field opened by a quote and never closed: the file is refused naming the line where the
// field began, after looking at each character once however many lines follow.
TEST(KontoauszugLeser, CsvFieldNeverClosedIsRefusedInOnePass)
{
    QStringList zeilen = {QString::fromLatin1(LeserKopf).trimmed(), QStringLiteral("04.03.2024;Anna;\"a"),
                          QStringLiteral("b\";1,00"), QStringLiteral("04.03.2024;Anna;\"Miete;-500,00")};
    qsizetype zeichen = 0;
    for (int i = 0; i < 20000; ++i)
        zeilen << QStringLiteral("05.03.2024;Bernd;Strom;-1,00");
    for (const QString &zeile : std::as_const(zeilen))
        zeichen += zeile.size();
    qsizetype gelesen = 0;
    try {
        KontoauszugCsvSaetze(zeilen, &gelesen);
        ADD_FAILURE() << "a field never closed was read";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Die Umsatzdatei kann nicht gelesen werden: Das Feld, das in Zeile 4 mit einem "
                               "Anführungszeichen beginnt, wird nicht geschlossen. Es wurde nichts gebucht.");
    }
    EXPECT_LE(gelesen, zeichen);

    // Closed, the same lines are records of their first line.
    zeilen[3] += u'"';
    const QList<TCsvSatz> saetze = KontoauszugCsvSaetze(zeilen, &gelesen);
    ASSERT_EQ(saetze.size(), 20002);
    EXPECT_EQ(saetze[0].Text, "04.03.2024;Anna;\"a\nb\";1,00");
    EXPECT_EQ(saetze[0].Zeile, 2);
    EXPECT_EQ(saetze[1].Zeile, 4);
    EXPECT_EQ(saetze[2].Zeile, 5);
    EXPECT_LE(gelesen, zeichen + 1);
}

// A statement's columns are found once per file: a wide header costs its names once, and each
// value of every line one lookup, however many names the header has.
TEST(KontoauszugLeser, CsvColumnsAreFoundOncePerFile)
{
    for (const int breite : {5, 500}) {
        SCOPED_TRACE(breite);
        QByteArray daten = "Buchungstag;Zahlungsgegner;Verwendungszweck;Betrag";
        for (int i = 4; i < breite; ++i)
            daten += ";Spalte" + QByteArray::number(i);
        daten += "\r\n";
        for (int zeile = 0; zeile < 400; ++zeile)
            daten += "04.03.2024;Anna;Miete;-500,00\r\n";
        TKontoauszug a;
        QStringList fehlende;
        CsvSteps() = {};
        ASSERT_TRUE(KontoauszugAusCSVDaten(daten, false, a, fehlende));
        ASSERT_EQ(a.Zeilen.size(), 400);
        EXPECT_GE(CsvSteps().Lookups, 400 * 4) << "the values of a line are looked up by their columns";
        EXPECT_LE(CsvSteps().NamesLookedAt, breite + CsvSteps().Lookups);
    }
}

// Dates with a two-digit year, as savings banks write them, lie in this century.
TEST(KontoauszugLeser, CsvDateWithTwoDigitYear)
{
    TKontoauszug a;
    QStringList fehlende;
    ASSERT_TRUE(KontoauszugAusCSVDaten(LeserKopf + "01.12.26;Anna;x;1,00\r\n", false, a, fehlende));
    ASSERT_EQ(a.Zeilen.size(), 1);
    EXPECT_EQ(a.Zeilen[0].Datum, LeserDatum(2026, 12, 1));
}

// A header without the counterparty's columns books nothing: every line would be passed over.
TEST(KontoauszugLeser, CsvColumnsTheImportReads)
{
    const struct {
        const char *Kopf;
        QStringList Fehlende;
    } faelle[] = {
        {"Buchungstag;Betrag;Verwendungszweck;Beguenstigter/Zahlungspflichtiger;Kontonummer/IBAN",
         {"Zahlungsgegner, Konto-Nr. oder BLZ"}},
        {"Datum;Zahlungsgegner;Betrag", {"Buchungstag"}},
        {"buchungstag;BETRAG;blz", {}},
        {"Buchungstag;Betrag;Konto-Nr.", {}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Kopf);
        TKontoauszug a;
        QStringList fehlende;
        EXPECT_EQ(KontoauszugAusCSVDaten(QByteArray(fall.Kopf) + "\r\n", false, a, fehlende), fall.Fehlende.isEmpty());
        EXPECT_EQ(fehlende, fall.Fehlende);
    }
}

}  // namespace
