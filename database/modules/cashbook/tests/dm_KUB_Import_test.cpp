// Bank-statement imports into an account: online-banking CSV files and zip archives of
// camt.052 reports (.001.02 and .001.08), each file checked with xmllint against the report's
// schema before it is read.

#include "support/KubTest.h"

#include "Kontoauszug.h"
#include "SchreibAktion.h"
#include "ZipWriter.h"
#include "dm_SepaCamt.h"
#include "vz7_fib.h"
#include "Patience.h"

#include <QProcess>
#include <QStringConverter>

namespace {

const QString SchemaDir = QStringLiteral(CAMT_XSD_DIR);

// One Ntry of a report; Txs holds the TxDtls (empty: an entry without details).
struct Tx {
    QString Amt;  // own amount of a batch transaction, or empty
    QString TxId, Prtry, Name, IBAN, Ustrd;
};
struct Ntry {
    QString Amt;
    QString Ind;  // CRDT or DBIT
    QString Datum;
    QList<Tx> Txs;
    QString Info;
    bool Storno = false;
};

class KubImport : public KubTest {
protected:
    void SetUp() override
    {
        KubTest::SetUp();
        Execute({"INSERT INTO QJ_KUB (ID, KURZ, ART, BKONTO, IMPORTENABLED) VALUES (7, 'Giro', 'B', '123', 1)",
                 "INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (8, 'Spar', 'B')"});
    }

    // A report of version "02" or "08" (texts are written as given, as XML); a debit names the
    // creditor, a credit the debtor.
    static QString Camt(const QString &Version, const QList<Ntry> &Entries)
    {
        const bool neu = Version == QLatin1String("08");
        QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
                                   "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.%1\"><BkToCstmrAcctRpt>"
                                   "<GrpHdr><MsgId>M1</MsgId><CreDtTm>2024-03-15T10:00:00</CreDtTm></GrpHdr>"
                                   "<Rpt><Id>R1</Id><Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>")
                        .arg(Version);
        for (const Ntry &n : Entries) {
            x += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>%2</CdtDbtInd>").arg(n.Amt, n.Ind);
            if (n.Storno)
                x += QStringLiteral("<RvslInd>true</RvslInd>");
            x += neu ? QStringLiteral("<Sts><Cd>BOOK</Cd></Sts>") : QStringLiteral("<Sts>BOOK</Sts>");
            if (!n.Datum.isEmpty())
                x += QStringLiteral("<BookgDt><Dt>%1</Dt></BookgDt>").arg(n.Datum);
            x += QStringLiteral("<BkTxCd/>");
            if (!n.Txs.isEmpty()) {
                x += QStringLiteral("<NtryDtls>");
                for (const Tx &t : n.Txs) {
                    x += QStringLiteral("<TxDtls>");
                    if (!t.TxId.isEmpty() || !t.Prtry.isEmpty()) {
                        x += QStringLiteral("<Refs>");
                        if (!t.TxId.isEmpty())
                            x += QStringLiteral("<TxId>%1</TxId>").arg(t.TxId);
                        if (!t.Prtry.isEmpty())
                            x += QStringLiteral("<Prtry><Tp>T</Tp><Ref>%1</Ref></Prtry>").arg(t.Prtry);
                        x += QStringLiteral("</Refs>");
                    }
                    if (!t.Amt.isEmpty())
                        x += neu ? QStringLiteral("<Amt Ccy=\"EUR\">%1</Amt>").arg(t.Amt)
                                 : QStringLiteral("<AmtDtls><TxAmt><Amt Ccy=\"EUR\">%1</Amt></TxAmt></AmtDtls>").arg(t.Amt);
                    // The party of the payment: the creditor of a debit, the debtor of a credit,
                    // and the other way round for a reversal.
                    const bool zahler = (n.Ind == QLatin1String("CRDT")) != n.Storno;
                    if (!t.Name.isEmpty() || !t.IBAN.isEmpty()) {
                        const QString rolle = zahler ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
                        x += QStringLiteral("<RltdPties>");
                        if (!t.Name.isEmpty())
                            x += neu ? QStringLiteral("<%1><Pty><Nm>%2</Nm></Pty></%1>").arg(rolle, t.Name)
                                     : QStringLiteral("<%1><Nm>%2</Nm></%1>").arg(rolle, t.Name);
                        if (!t.IBAN.isEmpty())
                            x += QStringLiteral("<%1Acct><Id><IBAN>%2</IBAN></Id></%1Acct>").arg(rolle, t.IBAN);
                        x += QStringLiteral("</RltdPties>");
                    }
                    if (!t.Ustrd.isEmpty())
                        x += QStringLiteral("<RmtInf><Ustrd>%1</Ustrd></RmtInf>").arg(t.Ustrd);
                    x += QStringLiteral("</TxDtls>");
                }
                x += QStringLiteral("</NtryDtls>");
            }
            if (!n.Info.isEmpty())
                x += QStringLiteral("<AddtlNtryInf>%1</AddtlNtryInf>").arg(n.Info);
            x += QStringLiteral("</Ntry>");
        }
        return x + QStringLiteral("</Rpt></BkToCstmrAcctRpt></Document>\n");
    }

    QString Write(const QString &Name, const QByteArray &Data)
    {
        const QString file = dir.filePath(Name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
        return file;
    }
    // xmllint's verdict against the schema ("" when valid).
    static QString Validate(const QString &File, const QString &Schema)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                            SchemaDir + u'/' + Schema + QStringLiteral(".xsd"), File});
        if (!p.waitForFinished(PatienceMs))
            return QStringLiteral("xmllint did not finish");
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll());
    }
    // A zip of the reports (version "02" or "08" each), every report valid against its schema.
    QString Zip(const QString &Name, const QList<std::pair<QString, QString>> &Reports)
    {
        const QString zip = dir.filePath(Name);
        ZipWriter w(zip);
        int i = 0;
        for (const auto &[version, xml] : Reports) {
            const QString file = Write(QStringLiteral("report%1.xml").arg(++i), xml.toUtf8());
            if (version == QLatin1String("02") || version == QLatin1String("08")) {
                EXPECT_EQ(Validate(file, QStringLiteral("camt.052.001.") + version), "") << xml.toStdString();
            }
            w.addFile(file, QFileInfo(file).fileName(), 6);
        }
        w.commit();
        return zip;
    }
    bool ImportCamt(const QString &Zip, int Kub = 7)
    {
        return dmKUB().ImportUmsaetzeCamt(Kub, QStringLiteral("Auszug"), false, TDateTime::encodeDate(2024, 3, 1), Zip);
    }
    bool ImportCsv(const QString &File)
    {
        return dmKUB().ImportUmsaetzeCSV(7, QStringLiteral("Auszug"), false, TDateTime::encodeDate(2024, 3, 1), File);
    }
    // The account's entries as "KURZ|DATUM|BETRAG|GEGENINHABER|GEGENIBAN|GEGENKENNUNG", by id.
    QStringList Entries(int Kub = 7)
    {
        QStringList rows;
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT KURZ, DATUM, BETRAG, GEGENINHABER, GEGENIBAN, GEGENKENNUNG FROM QJ_KUBEA "
                                    "WHERE KUB_ID=%1 ORDER BY ID")
                         .arg(Kub));
        for (query.execute(); !query.eof(); query.next())
            rows << QStringList({query.field(0).asText(), query.field(1).asDateTime().toDate().toString("dd.MM."),
                                 query.field(2).asText(), query.field(3).asText(), query.field(4).asText(),
                                 query.field(5).asText()})
                        .join(u'|');
        query.close();
        CommitIfActive(tr());
        return rows;
    }

    QTemporaryDir dir;
};

// --- camt.052 -----------------------------------------------------------------------------

TEST_F(KubImport, CamtCreditsAndDebitsOfBothVersions)
{
    for (const QString &version : {QStringLiteral("02"), QStringLiteral("08")}) {
        SCOPED_TRACE(version.toStdString());
        Execute({"DELETE FROM QJ_KUBEA"});
        const QString zip = Zip(
            "umsaetze_123_" + version + ".zip",
            {{version,
              Camt(version, {{"1250.5", "CRDT", "2024-03-04", {{"", "TX1", "", "Familie M&#252;ller &amp; S\xc3\xb6hne", "DE89370400440532013000", "Beitrag   M\xc3\xa4rz"}}, ""},
                             {"12.34", "DBIT", "2024-03-05", {{"", "TX2", "", "Stadtwerke", "DE02120300000000202051", "Strom"}}, ""},
                             {"99", "DBIT", "2024-02-29", {{"", "TX3", "", "Vorher", "", "zu alt"}}, ""}})}});
        ASSERT_TRUE(ImportCamt(zip));
        EXPECT_EQ(Entries(), QStringList({"Familie Müller & Söhne|04.03.|1250,5|Familie Müller & Söhne|DE89370400440532013000|TX1",
                                          "Stadtwerke|05.03.|-12,34|Stadtwerke|DE02120300000000202051|TX2"}));
        ASSERT_TRUE(ImportCamt(zip));
        EXPECT_EQ(Entries().size(), 2) << "the same archive again books nothing";
        ASSERT_TRUE(ImportCamt(zip, 8));
        EXPECT_EQ(Entries(8).size(), 2) << "the keys count per account";
    }
}

// Every transaction of a batch entry is booked with its own amount; a reversed debit
// (money back) names the creditor of the original payment; fee lines need the whole word.
TEST_F(KubImport, CamtBatchesReversalsAndFeeWords)
{
    const QString zip = Zip("umsaetze_123_1.zip",
        {{"08", Camt("08", {{"30", "CRDT", "2024-03-06", {{"10", "B1", "", "Anna", "", "a"}, {"20", "B2", "", "Bernd", "", "b"}}, ""},
                            {"5", "CRDT", "2024-03-07", {{"", "R1", "", "Versicherung", "", "Lastschrift zurueck"}}, "", true},
                            {"2.5", "DBIT", "2024-03-08", {{"", "", "P1", "", "", ""}}, "Entgeltabschluss"},
                            {"3", "DBIT", "2024-03-08", {{"", "", "P2", "", "", ""}}, "Rech"}})}});
    ASSERT_TRUE(ImportCamt(zip));
    EXPECT_EQ(Entries(), QStringList({"Anna|06.03.|10|Anna||B1", "Bernd|06.03.|20|Bernd||B2",
                                      "Versicherung|07.03.|5|Versicherung||R1",
                                      "Entgeltabschluss|08.03.|-2,5|Entgeltabschluss||P1"}));
}

// Two payments alike in everything are both booked, once.
TEST_F(KubImport, CamtIdenticalPaymentsWithoutKeyAreBothBookedOnce)
{
    const Ntry n{"7", "DBIT", "2024-03-09", {{"", "", "", "Kiosk", "", "Milch"}}, ""};
    const QString zip = Zip("umsaetze_123_2.zip", {{"02", Camt("02", {n, n})}});
    ASSERT_TRUE(ImportCamt(zip));
    ASSERT_TRUE(ImportCamt(zip));
    EXPECT_EQ(Entries().size(), 2);
}

// Entries the account held before the run are known as the database compares texts (trailing
// blanks ignored, case kept); of identical payments only those beyond the ones held are booked.
TEST_F(KubImport, CamtKnowsTheEntriesHeldBeforeTheRun)
{
    Execute({"INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, GEGENKENNUNG) VALUES (-3, 7, 'a', 1, '2024-03-04', 'TX5  ')",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, GEGENKENNUNG) VALUES (-2, 7, 'b', 1, '2024-03-04', 'tx6')",
             "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, GEGENKENNUNG, BEZ) "
             "VALUES (-1, 7, 'c', -7, '2024-03-09', '', 'Milch ')"});
    const Ntry milch{"7", "DBIT", "2024-03-09", {{"", "", "", "Kiosk", "", "MILCH"}}, ""};
    const QString zip = Zip("umsaetze_123_4.zip",
        {{"02", Camt("02", {{"1", "CRDT", "2024-03-04", {{"", "TX5", "", "Fuenf", "", "f"}}, ""},
                            {"1", "CRDT", "2024-03-04", {{"", "TX6", "", "Sechs", "", "s"}}, ""}, milch, milch})}});
    ASSERT_TRUE(ImportCamt(zip));
    EXPECT_EQ(Entries().mid(3), QStringList({"Sechs|04.03.|1|Sechs||TX6", "Kiosk|09.03.|-7|Kiosk||"}));
}

// A camt.053 statement and a damaged report are each named and book nothing of themselves,
// while the sound report beside them is booked.
TEST_F(KubImport, CamtStatementsAndDamagedFilesBookNothing)
{
    QString stmt = Camt("02", {{"1", "CRDT", "2024-03-04", {{"", "S1", "", "X", "", "x"}}, ""}});
    stmt.replace("Rpt>", "Stmt>").replace("camt.052", "camt.053").replace("AcctRpt>", "Stmt>");
    QString kaputt = Camt("02", {{"4", "CRDT", "2024-03-04", {{"", "K1", "", "Y", "", "y"}}, ""},
                                 {"1,5", "CRDT", "2024-03-04", {{"", "K2", "", "Z", "", "z"}}, ""}});
    QString abgebrochen = Camt("02", {{"6", "CRDT", "2024-03-04", {{"", "K3", "", "W", "", "w"}}, ""}});
    abgebrochen.chop(30);
    const QString gut = Camt("02", {{"8", "CRDT", "2024-03-04", {{"", "G1", "", "Gut", "", "g"}}, ""}});
    const QString zip = Zip("umsaetze_123_3.zip", {{"053", stmt}, {"kaputt", kaputt}, {"kaputt", abgebrochen}, {"02", gut}});
    ui->messages.clear();
    ASSERT_TRUE(ImportCamt(zip));
    EXPECT_EQ(Entries(), QStringList({"Gut|04.03.|8|Gut||G1"}));
    ASSERT_EQ(ui->messages.size(), 4) << "each refused file is named, then the summary";
    EXPECT_TRUE(ui->messages[0].text.contains("report1.xml")) << ui->messages[0].text.toStdString();
    EXPECT_EQ(ui->messages[3].text, "1 Umsatz importiert, 0 übergangen, 0 Zeilen konnten nicht gelesen werden.");
}

// One payment given twice by its reference (an intraday and a final report, or a report that
// lists it twice) is booked once; two payments alike in amount and text but with references of
// their own are both booked.
TEST_F(KubImport, CamtSameReferenceTwiceIsBookedOnce)
{
    const Ntry einmal{"7", "DBIT", "2024-03-09", {{"", "T-1", "", "Kiosk", "", "Milch"}}, ""};
    const Ntry anders{"7", "DBIT", "2024-03-09", {{"", "T-2", "", "Kiosk", "", "Milch"}}, ""};
    const Ntry prtry{"3", "DBIT", "2024-03-09", {{"", "", "P-9", "Bäcker", "", "Brot"}}, ""};
    const QString zip = Zip("umsaetze_123_5.zip", {{"08", Camt("08", {einmal, anders, prtry})},
                                                   {"08", Camt("08", {einmal, prtry, prtry})}});
    ASSERT_TRUE(ImportCamt(zip));
    QStringList gebucht = Entries();
    gebucht.sort();
    EXPECT_EQ(gebucht, QStringList({"Bäcker|09.03.|-3|Bäcker||P-9", "Kiosk|09.03.|-7|Kiosk||T-1",
                                    "Kiosk|09.03.|-7|Kiosk||T-2"}));
}

// Real banks write the booking date with a time-zone suffix or as a date and time; every line
// of the purpose is kept.
TEST_F(KubImport, CamtDatesWithTimeZoneAndAllPurposeLines)
{
    QString xml = Camt("08", {{"5", "CRDT", "2024-03-04-01:00", {{"", "Z1", "", "Anna", "", "Teil 1"}}, ""},
                              {"6", "CRDT", "", {{"", "Z2", "", "Bernd", "", "b"}}, ""}});
    xml.replace("<Ustrd>Teil 1</Ustrd>", "<Ustrd>Teil 1</Ustrd><Ustrd>Teil 2</Ustrd>");
    xml.replace("<Sts><Cd>BOOK</Cd></Sts><BkTxCd/><NtryDtls><TxDtls><Refs><TxId>Z2",
                "<Sts><Cd>BOOK</Cd></Sts><BookgDt><DtTm>2024-03-05T09:30:00+01:00</DtTm></BookgDt><BkTxCd/><NtryDtls>"
                "<TxDtls><Refs><TxId>Z2");
    ASSERT_TRUE(ImportCamt(Zip("umsaetze_123_6.zip", {{"08", xml}})));
    EXPECT_EQ(Entries(), QStringList({"Anna|04.03.|5|Anna||Z1", "Bernd|05.03.|6|Bernd||Z2"}));
    EXPECT_EQ(Value("SELECT BEZ FROM QJ_KUBEA WHERE GEGENKENNUNG='Z1'").toString(), "Teil 1 Teil 2");
}

// An error that is no database error is shown with its own message, not with a statement some
// other module ran last.
TEST_F(KubImport, FileErrorIsShownWithoutAnotherModulesStatement)
{
    LastSQL = QStringLiteral("SELECT GEHEIM FROM QJ_ANDERES WHERE X=4711");
    const QString zip = dir.filePath("umsaetze_123_9.zip");
    Write("umsaetze_123_9.zip", "PK\x03\x04 kein zip");
    ui->messages.clear();
    bool ergebnis = true;
    try {
        ergebnis = ImportCamt(zip);
    } catch (const std::exception &) {
        ergebnis = false;
    }
    EXPECT_FALSE(ergebnis);
    ASSERT_FALSE(ui->messages.isEmpty());
    for (const auto &m : ui->messages)
        EXPECT_FALSE(m.text.contains("GEHEIM")) << m.text.toStdString();
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(KubImport, CamtMissingArchiveIsReported)
{
    EXPECT_FALSE(ImportCamt(dir.filePath("fehlt.zip")));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.contains("nicht vorhanden"));
}

// --- CSV ----------------------------------------------------------------------------------

const QByteArray Kopf = "\"Buchungstag\";\"Valuta\";\"Wertstellung\";\"Zahlungsgegner\";\"Konto-Nr.\";\"BLZ\";\"Verwendungszweck\";\"Betrag\"\r\n";

QByteArray Cp1252(const QString &Text)
{
    return QStringEncoder(QStringConverter::Latin1).encode(Text);
}

// Value date from "Valuta", else "Wertstellung", else "Buchungstag"; a value date after the
// booking day, before the start date or a zero amount passes the line over.
TEST_F(KubImport, CsvDatesAndFeeLines)
{
    const QString file = Write("umsaetze_123_2024.csv", Kopf + Cp1252(
        "03.03.2024;02.03.2024;;Anna;111;222;Miete März;-500,00\r\n"
        "03.03.2024;;04.03.2024;Bernd;111;222;zu früh gebucht;-1,00\r\n"
        "05.03.2024;;;Clara;;;Spende;1.234,56\r\n"
        "29.02.2024;;;Dora;;;vor dem Start;1,00\r\n"
        "06.03.2024;;;Emil;;;null;0,00\r\n"
        "07.03.2024;;;;;;Abrechnung 03/2024;-7,50\r\n"
        "07.03.2024;;;;;;Zinsen;-1,50\r\n"
        "08.03.2024;;;;;87050000;Kontoauszug;-2,00\r\n"
        "08.03.2024;;;;;12345678;Kontoauszug;-3,00\r\n"));
    ui->messages.clear();
    ASSERT_TRUE(ImportCsv(file));
    EXPECT_EQ(Entries(), QStringList({"Anna|02.03.|-500|Anna||Miete März", "Clara|05.03.|1234,56|Clara||Spende",
                                      "Kontoführungsgebühr|07.03.|-7,5|Kontoführungsgebühr||Abrechnung 03/2024",
                                      "Kontoführungsgebühr|08.03.|-2|Kontoführungsgebühr||Kontoauszug"}));
    ASSERT_EQ(ui->messages.size(), 1) << "a run where every line was read ends with its summary too";
    EXPECT_EQ(ui->messages.first().text, "4 Umsätze importiert, 5 übergangen, 0 Zeilen konnten nicht gelesen werden."
                                         "\rÜbergangen: 2 ohne Zahlungsgegner und Konto-Nr., 1 ohne Buchungstag oder mit "
                                         "Wertstellung danach");
}

// Identical payments in one file are all booked; the file again, or a line without purpose,
// books nothing more.
TEST_F(KubImport, CsvDuplicatesAndEmptyPurposes)
{
    const QByteArray zeilen = "04.03.2024;;;Kiosk;1;2;Milch;-1,00\r\n04.03.2024;;;Kiosk;1;2;Milch;-1,00\r\n"
                              "04.03.2024;;;Kiosk;1;2;;-2,00\r\n";
    const QString file = Write("umsaetze_123_2024.csv", Kopf + zeilen);
    ASSERT_TRUE(ImportCsv(file));
    EXPECT_EQ(Entries().size(), 3);
    ASSERT_TRUE(ImportCsv(file));
    EXPECT_EQ(Entries().size(), 3);
    const QString mehr = Write("umsaetze_123_2024b.csv", Kopf + zeilen + "04.03.2024;;;Kiosk;1;2;Milch;-1,00\r\n");
    ASSERT_TRUE(ImportCsv(mehr));
    EXPECT_EQ(Entries().size(), 4) << "a third payment alike";
}

// Two workstations import the same file into one account at once: while the first run is open,
// the second is refused with a message and books nothing, another account stays free, and once
// the first has ended each line is in the account once.
TEST_F(KubImport, ASecondWorkstationImportingIntoTheSameAccountIsRefusedAndEachLineIsBookedOnce)
{
    const QString file = Write("umsaetze_123_2024.csv", Kopf + Cp1252("04.03.2024;;;Anna;1;2;Miete;-500,00\r\n"
                                                                      "05.03.2024;;;Bernd;1;2;Spende;20,00\r\n"
                                                                      "05.03.2024;;;Bernd;1;2;Spende;20,00\r\n"));
    TKontoauszug auszug;
    ASSERT_TRUE(KontoauszugAusCSV(file, false, auszug));
    FbConnection zweiterArbeitsplatz(Datenbank().dbMandant.Connection().params());
    zweiterArbeitsplatz.attach();
    {
        TSchreibAktion laufend(zweiterArbeitsplatz);
        EXPECT_EQ(dmKUB().KontoauszugBuchen(laufend, auszug, 7, QStringLiteral("Auszug"),
                                            TDateTime::encodeDate(2024, 3, 1)), 3);
        ui->messages.clear();
        EXPECT_FALSE(ImportCsv(file));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.first().text, "In dieses Konto werden gerade an einem anderen Arbeitsplatz Umsätze "
                                             "importiert. Bitte importieren Sie den Auszug, wenn dieser Import beendet ist.");
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        EXPECT_EQ(dmKUB().ImportUmsaetzeCSV(8, QStringLiteral("Auszug"), false, TDateTime::encodeDate(2024, 3, 1), file),
                  true);
        laufend.Commit();
    }
    EXPECT_TRUE(ImportCsv(file));
    EXPECT_EQ(Entries().size(), 3);
    EXPECT_EQ(Entries(8).size(), 3);
}

TEST_F(KubImport, CsvWithoutNeededColumnsIsRefused)
{
    const QString file = Write("umsaetze_123_x.csv", "\"Datum\";\"Betrag\"\r\n04.03.2024;-1,00\r\n");
    EXPECT_FALSE(ImportCsv(file));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.contains("Buchungstag")) << ui->messages.first().text.toStdString();
    EXPECT_TRUE(Entries().isEmpty());
}

// The statement most savings banks export (Windows-1252, two-digit years, the counterparty in
// "Beguenstigter/Zahlungspflichtiger") has none of the counterparty's columns the import reads:
// one message names the columns it reads and that nothing was booked.
TEST_F(KubImport, ASavingsBankStatementIsRefusedNamingTheColumnsTheImportReads)
{
    const QString file = SchemaDir + QStringLiteral("/sparkasse.csv");
    ui->messages.clear();
    EXPECT_FALSE(ImportCsv(file));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text,
              "In der Datei\rsparkasse.csv\rfehlen die Spalten Zahlungsgegner, Konto-Nr. oder BLZ.\rDer Import liest "
              "die Spalten Buchungstag, Betrag, Zahlungsgegner, Konto-Nr., BLZ, Verwendungszweck und Valuta oder "
              "Wertstellung.\rEs wurde nichts gebucht.");
    EXPECT_TRUE(Entries().isEmpty());
}

// Lines that cannot be booked say why, also beside lines that are booked: a savings bank's
// "CSV-MT940" statement has "BLZ" but names the counterparty in columns the import does not
// read, a line may have its value date after its booking day; an empty file says that it is
// empty.
TEST_F(KubImport, AFileThatBooksNothingSaysWhy)
{
    struct Fall {
        const char *Name;
        QByteArray Daten;
        bool Ergebnis;
        QString Meldung;
    };
    const QString nichts = QStringLiteral("0 Umsätze importiert, 1 übergangen, 0 Zeilen konnten nicht gelesen werden.");
    const QList<Fall> faelle = {
        {"umsaetze_mt940.csv",
         "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
         "\"Beguenstigter/Zahlungspflichtiger\";\"Kontonummer\";\"BLZ\";\"Betrag\";\"Waehrung\";\"Info\"\r\n"
         "\"123\";\"04.03.2024\";\"04.03.2024\";\"GUTSCHRIFT\";\"Beitrag\";\"Anna\";\"1234567\";\"10050000\";"
         "\"20,00\";\"EUR\";\"Umsatz gebucht\"\r\n",
         true, nichts + "\rÜbergangen: 1 ohne Zahlungsgegner und Konto-Nr."},
        {"umsaetze_valuta.csv", Kopf + "02.03.2024;03.03.2024;;Anna;111;222;Miete;-500,00\r\n", true,
         nichts + "\rÜbergangen: 1 ohne Buchungstag oder mit Wertstellung danach"},
        {"umsaetze_eine.csv",
         Kopf + "02.03.2024;03.03.2024;;Anna;111;222;Miete;-500,00\r\n04.03.2024;;;Bernd;1;2;Spende;5,00\r\n"
                "04.03.2024;;;;;;Zinsen;1,00\r\n",
         true,
         "1 Umsatz importiert, 2 übergangen, 0 Zeilen konnten nicht gelesen werden.\rÜbergangen: 1 ohne Zahlungsgegner "
         "und Konto-Nr., 1 ohne Buchungstag oder mit Wertstellung danach"},
        {"umsaetze_leer.csv", QByteArray(), false,
         "Die Datei\rumsaetze_leer.csv\renthält keine Zeile.\rEs wurde nichts gebucht."},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        ui->messages.clear();
        EXPECT_EQ(ImportCsv(Write(QString::fromLatin1(fall.Name), fall.Daten)), fall.Ergebnis);
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.first().text, fall.Meldung);
    }
    EXPECT_EQ(Entries(), QStringList{"Bernd|04.03.|5|Bernd||Spende"});
}

// A field opened by a quote and never closed: the file is refused naming the line where the
// field began, and nothing of it is booked.
TEST_F(KubImport, CsvFieldNeverClosedBooksNothing)
{
    QByteArray zeilen = "04.03.2024;;;Anna;1;2;Miete;-500,00\r\n05.03.2024;;;Bernd;1;2;\"Strom;-1,00\r\n";
    for (int i = 0; i < 500; ++i)
        zeilen += "06.03.2024;;;Clara;1;2;Spende;1,00\r\n";
    ui->messages.clear();
    EXPECT_FALSE(ImportCsv(Write("umsaetze_123_offen.csv", Kopf + zeilen)));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, "Die Umsatzdatei kann nicht gelesen werden: Das Feld, das in Zeile 3 mit einem "
                                         "Anführungszeichen beginnt, wird nicht geschlossen. Es wurde nichts gebucht.");
    EXPECT_TRUE(Entries().isEmpty());
}

// A category given to a counterparty's first entry goes to its next imported ones; a purpose
// with a double quote is booked as it is.
TEST_F(KubImport, CsvTakesTheCategoryOfTheCounterparty)
{
    Execute({"INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (4, 'Energie', 1)",
             "INSERT INTO QJ_KUBKST (ID, KURZ) VALUES (5, 'Haus')"});
    ASSERT_TRUE(ImportCsv(Write("a.csv", Kopf + "04.03.2024;;;Stadtwerke;9;8;Abschlag \"M\xe4rz\";-60,00\r\n")));
    Execute({"UPDATE QJ_KUBEA SET KAT_ID=4, KST_ID=5"});
    ASSERT_TRUE(ImportCsv(Write("b.csv", Kopf + "04.04.2024;;;Stadtwerke;9;8;Abschlag April;-60,00\r\n")));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUBEA WHERE KAT_ID=4 AND KST_ID=5").toInt(), 2);
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_KUBEA WHERE DATUM='2024-04-04'").toString(), "Energie");
    EXPECT_EQ(Value("SELECT BEM FROM QJ_KUBEA WHERE DATUM='2024-03-04'").toString(), "Abschlag \"März\"");
}

// Entries held before the run know a CSV line as the database compares texts: an empty account
// number, bank code or purpose equals NULL, trailing blanks are ignored, case and amount count,
// and only entries of the same account count.
TEST_F(KubImport, CsvKnowsEntriesHeldWithNullOrTrailingBlanks)
{
    Execute({"INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (9, 'Bar', 'K')"});
    struct Fall {
        const char *Gehalten;  // GEGENKONTO, GEGENBLZ, GEGENINHABER, GEGENKENNUNG, DATUM, BETRAG, account
        const char *Zeile;
        bool Gebucht;
    };
    const QList<Fall> faelle{
        {"NULL, NULL, 'Anna', 'Miete', '2024-03-04', -500, 7", "04.03.2024;;;Anna;;;Miete;-500,00", false},
        {"'1', '2', 'Bernd', NULL, '2024-03-05', 20, 7", "05.03.2024;;;Bernd;1;2;;20,00", false},
        {"'1', '2', 'Clara  ', 'Spende  ', '2024-03-06', 30, 7", "06.03.2024;;;Clara;1;2;Spende;30,00", false},
        {"'', '', 'Dora', '', '2024-03-07', 40, 7", "07.03.2024;;;Dora;;;;40,00", false},
        {"NULL, NULL, 'emil', 'Beitrag', '2024-03-08', 50, 7", "08.03.2024;;;Emil;;;Beitrag;50,00", true},
        {"NULL, NULL, 'Frida', 'Beitrag', '2024-03-09', 60, 7", "09.03.2024;;;Frida;;;Beitrag;60,01", true},
        {"NULL, NULL, 'Gerd', 'Beitrag', '2024-03-10', 70, 9", "10.03.2024;;;Gerd;;;Beitrag;70,00", true},
        {"'3', NULL, 'Hans', 'Beitrag', '2024-03-11', 80, 7", "11.03.2024;;;Hans;;;Beitrag;80,00", true},
    };
    QByteArray datei = Kopf;
    QStringList gebucht;
    for (const Fall &f : faelle) {
        Execute({QStringLiteral("INSERT INTO QJ_KUBEA (ID, GEGENKONTO, GEGENBLZ, GEGENINHABER, GEGENKENNUNG, DATUM, "
                                "BETRAG, KUB_ID, KURZ) VALUES (GEN_ID(QJ_KUBEA, 1), %1, 'gehalten')")
                     .arg(QLatin1String(f.Gehalten))});
        datei += QByteArray(f.Zeile) + "\r\n";
        if (f.Gebucht)
            gebucht << QString::fromLatin1(f.Zeile).section(u';', 3, 3);
    }
    ASSERT_TRUE(ImportCsv(Write("umsaetze_123_n.csv", datei)));
    QStringList neu;
    for (const QString &e : Entries())
        if (!e.startsWith(QLatin1String("gehalten|")))
            neu << e.section(u'|', 3, 3);
    EXPECT_EQ(neu, gebucht);
}

// A new entry takes its category from the latest entry of its counterparty: for a CSV line the
// same name, account number and bank code (an empty one equal to NULL, trailing blanks ignored);
// for a camt line the same name and information (a NULL information matches none), for a cash
// withdrawal the latest withdrawal.
TEST_F(KubImport, ANewEntryFollowsTheLatestEntryOfItsCounterparty)
{
    Execute({"INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (4, 'Energie', 1)",
             "INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (6, 'Wasser', 1)",
             "INSERT INTO QJ_KUBKAT (ID, KURZ, ERFASSTVON) VALUES (10, 'Bargeld', 1)"});
    const QStringList gehalten{
        "NULL, NULL, 'Stadtwerke', NULL, 4",  "'9', '8', 'Baecker', NULL, 4",       "'9', '8', 'Baecker', NULL, 6",
        "'7', NULL, 'Kino', NULL, 4",         "NULL, NULL, 'Post  ', NULL, 6",      "NULL, NULL, 'Netz', 'Strom', 6",
        "NULL, NULL, 'Netz', NULL, 4",        "NULL, NULL, 'Bank', 'GELDAUTOMAT', 10", "NULL, NULL, 'Laden', 'Gutschrift', 4"};
    for (const QString &werte : gehalten)
        Execute({"INSERT INTO QJ_KUBEA (ID, GEGENKONTO, GEGENBLZ, GEGENINHABER, SEPAINFO, KAT_ID, KUB_ID, KURZ, DATUM) "
                 "VALUES (GEN_ID(QJ_KUBEA, 1), " + werte + ", 7, 'gehalten', '2024-02-01')"});
    ASSERT_TRUE(ImportCsv(Write("umsaetze_123_k.csv", Kopf + "04.03.2024;;;Stadtwerke;;;a;-1,00\r\n"
                                                             "04.03.2024;;;Baecker;9;8;b;-2,00\r\n"
                                                             "04.03.2024;;;Kino;7;6;c;-3,00\r\n"
                                                             "04.03.2024;;;Post;;;d;-4,00\r\n"
                                                             "04.03.2024;;;Kiosk;5;;e;-5,00\r\n")));
    Execute({"UPDATE QJ_KUBEA SET KAT_ID=6 WHERE GEGENINHABER='Kiosk'"});
    ASSERT_TRUE(ImportCsv(Write("umsaetze_123_l.csv", Kopf + "05.03.2024;;;Kiosk;5;;f;-6,00\r\n"
                                                             "05.03.2024;;;Kiosk;5;;g;-7,00\r\n")));
    ASSERT_TRUE(ImportCamt(Zip("umsaetze_123_k.zip",
        {{"08", Camt("08", {{"8", "DBIT", "2024-03-06", {{"", "K1", "", "Netz", "", "x"}}, "Strom"},
                            {"9", "DBIT", "2024-03-06", {{"", "K2", "", "Netz", "", "y"}}, ""},
                            {"10", "DBIT", "2024-03-06", {{"", "K3", "", "Automat 17", "", "z"}}, "GELDAUTOMAT"},
                            {"11", "DBIT", "2024-03-06", {{"", "K4", "", "Laden", "", "w"}}, "Gutschrift"},
                            {"12", "DBIT", "2024-03-06", {{"", "K5", "", "Laden", "", "v"}}, "Gutschrift"}})}})));
    QStringList kurz;
    for (const QString &e : Entries())
        if (!e.startsWith(QLatin1String("gehalten|")))
            kurz << e.section(u'|', 0, 0);
    EXPECT_EQ(kurz, QStringList({"Energie", "Wasser", "Kino", "Wasser", "Kiosk", "Wasser", "Wasser", "Wasser", "Netz",
                                 "Bargeld", "Energie", "Energie"}));
}

// An archive with nothing to book, or whose lines are all known, ends as a success with its
// summary.
TEST_F(KubImport, NothingToBookIsASuccess)
{
    const QString leer = Zip("umsaetze_123_7.zip", {{"08", Camt("08", {})}});
    const QString alt = Zip("umsaetze_123_8.zip", {{"08", Camt("08", {{"9", "CRDT", "2024-02-01", {{"", "A1", "", "Alt", "", "a"}}, ""}})}});
    const QString csv = Write("umsaetze_123_leer.csv", Kopf);
    ui->messages.clear();
    EXPECT_TRUE(ImportCamt(leer));
    EXPECT_TRUE(ImportCamt(alt));
    EXPECT_TRUE(ImportCsv(csv));
    QStringList meldungen;
    for (const auto &m : std::as_const(ui->messages))
        meldungen << m.text;
    EXPECT_EQ(meldungen, QStringList({"0 Umsätze importiert, 0 übergangen, 0 Zeilen konnten nicht gelesen werden.",
                                      "0 Umsätze importiert, 1 übergangen, 0 Zeilen konnten nicht gelesen werden.",
                                      "0 Umsätze importiert, 0 übergangen, 0 Zeilen konnten nicht gelesen werden."}));
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

// Lines the reader cannot read are counted and named in one message after the readable ones
// are booked; lines passed over on purpose (before the start, already booked, 0,00) stay
// silent.
TEST_F(KubImport, UnreadableLinesAreNamedInOneMessage)
{
    const QString file = Write("umsaetze_123_u.csv", Kopf + Cp1252(
        "04.03.2024;;;Anna;1;2;Miete;-500,00\r\n"
        "04.03.2024;;;Bernd;1;2;Zinsen;1e5\r\n"
        "29.02.2024;;;Dora;;;vor dem Start;1,00\r\n"
        "05.03.2024;;;Emil;1;2;nichts;0,00\r\n"
        ";;;Fritz;1;2;ohne Datum;1,00\r\n"
        "06.03.2024;;;Gerd;1;2;Punkt;12.50\r\n"
        "07.03.2024;;;Hans;1;2;\"zwei\r\nZeilen\";3,00\r\n"));
    ui->messages.clear();
    EXPECT_FALSE(ImportCsv(file));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text,
              "2 Umsätze importiert, 2 übergangen, 3 Zeilen konnten nicht gelesen werden: Zeile 3, Zeile 6, Zeile 7");
    EXPECT_EQ(Entries(), QStringList({"Anna|04.03.|-500|Anna||Miete", "Hans|07.03.|3|Hans||zwei\nZeilen"}));
}

}  // namespace
