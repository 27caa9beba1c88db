// The CX-FiBu export on an installed database: the head record (type 10) and the part record
// (type 11) against their position tables, the signed cents, the field messages, umlauts made
// ASCII before the length is checked, the print of a stored run in both variants, and records
// that do not depend on the user's locale.

#include "Exceptions.h"
#include "support/FremdeLocale.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_CXFiBu.h"
#include "support/DruckText.h"
#include "support/LaufWelt.h"

#include <functional>

namespace {

// Company 12, document "BV-03", account and cost type 4711, cost centre 300, cost object
// "KT Sonne", run of 15.03.2024 handing over March 2024; payer lines (variant 0).
TCXFiBuRecord CXRecord()
{
    TCXFiBuRecord r;
    r.Bis = TDateTime::encodeDate(2024, 3, 31);
    r.Datum = TDateTime::encodeDate(2024, 3, 15);
    r.EinreicherID = 1;
    r.Firmennummer = 12;
    r.Belegnummer = QStringLiteral("BV-03");
    r.Kontonummer = 4711;
    r.Kostenstelle = 300;
    r.Kostentraeger = QStringLiteral("KT Sonne");
    r.DtaID = 50;
    return r;
}

TCXFiBuZeile CXZahlerZeile(qint64 Cent, const QString &VZweck1 = QStringLiteral("Gebühren März"))
{
    TCXFiBuZeile z;
    z.BVAktenz = QStringLiteral("10023");
    z.Betrag = Currency::fromCents(Cent);
    z.VZweck1 = VZweck1;
    return z;
}

// Positions von..bis (1-based, both included) of a record.
QString CXStellen(const QString &Satz, int Von, int Bis)
{
    return Satz.mid(Von - 1, Bis - Von + 1);
}

// The field message of the internal error that Build raises, or what else happened.
QString CXMeldung(const std::function<void()> &Build)
{
    try {
        Build();
    } catch (const EInternalError &e) {
        if (!e.message().startsWith(QStringLiteral("Interner Fehler im Modul [dm_CXFiBu]\r\r")))
            return QStringLiteral("anderes Modul: ") + e.message();
        return e.message().section(QStringLiteral("\r\r"), 1, 1);
    }
    return QStringLiteral("kein Fehler");
}

// Facility 1 with the CX-FiBu settings of CXRecord; payers 911 and 921 and children 1 and 3
// with numeric personal accounts. Run 50 (payer lines) and run 51 (items) of 15.03.2024.
class CXFiBuLauf : public LaufWelt {
protected:
    LaufDruckAttrappe druckAttrappe;
    void SetUp() override
    {
        LaufWelt::SetUp();
        TestApplication::instance();
        Execute({"INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12001, '/daten/cx')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12002, '12')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12003, 'BV-03')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12004, '4711')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12005, '300')",
                 "INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (1, 12006, 'KT Sonne')",
                 "UPDATE QJ_ADR SET BVAKTENZ='10921' WHERE ID=921",
                 "UPDATE QJ_ADR SET BVAKTENZ='10911' WHERE ID=911",
                 "UPDATE QJ_KIND SET BVAKTENZ='20001' WHERE ID=1",
                 "UPDATE QJ_KIND SET BVAKTENZ='20003' WHERE ID=3",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, DATUM, BIS, BEZ, SUMME, CXFIBU_FUERKUNDE) "
                 "VALUES (50, 1, '2024-03-15 10:30:00', '2024-03-31', 'CX März', 1130, 0)",
                 "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG, VZWECK1) VALUES (2, 50, 921, -20, 'Erstattung')",
                 "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG, VZWECK1) VALUES (1, 50, 911, 1150, 'Gebühren März')",
                 "INSERT INTO QJ_DTA (ID, EINREICHER_ID, DATUM, BIS, BEZ, SUMME, CXFIBU_FUERKUNDE) "
                 "VALUES (51, 1, '2024-03-15 10:30:00', '2024-03-31', 'CX Kinder', 185, 1)"});
        Posten(101, 911, 1, "2024-03-01", "B", "100");
        Posten(102, 911, 1, "2024-02-01", "M", "5");
        Posten(103, 921, 3, "2024-03-01", "B", "80");
        Execute({"INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (1, 51, 911, 101, 100, '2024-03-01', 'B')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (2, 51, 911, 102, 5, '2024-02-01', 'M')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (3, 51, 921, 103, 80, '2024-03-01', 'B')",
                 "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART) "
                 "VALUES (4, 51, 921, 103, 0, '2024-03-01', 'B')"});
    }
    // The printed lines, every cell trimmed; Gedruckt receives the print's result.
    QStringList Druck(int DtaID, bool *Gedruckt)
    {
        ReportWriter report;
        report.OnPrint = [&](ReportWriter &Report) { *Gedruckt = dmCXFiBuLauf().Print(DtaID, Report); };
        report.Execute();
        QStringList zeilen;
        for (const QString &zeile : DruckText(report)) {
            QStringList zellen = zeile.split(u'|');
            for (QString &zelle : zellen)
                zelle = zelle.trimmed();
            zeilen << zellen.join(u'|');
        }
        return zeilen;
    }
};

}  // namespace

// Every position of both records of a payer line of 150,00, as the position tables give them.
TEST_F(CXFiBuLauf, HeadAndPartRecordFollowTheirPositionTables)
{
    QString kopf, teil;
    dmCXFiBuLauf().BuildKopfsatz(CXZahlerZeile(15000), CXRecord(), kopf);
    dmCXFiBuLauf().BuildTeilsatz(CXZahlerZeile(15000), CXRecord(), teil);
    ASSERT_EQ(kopf.size(), 368);
    ASSERT_EQ(teil.size(), 368);
    const QString text30 = QStringLiteral("Gebuehren Maerz") + QString(15, u' ');
    const struct {
        const QString *Satz;
        int Von, Bis;
        QString Erwartet;
    } felder[] = {
        {&kopf, 1, 3, "10 "}, {&kopf, 4, 7, "0012"}, {&kopf, 8, 15, "BV-03   "}, {&kopf, 16, 21, "240315"},
        {&kopf, 22, 23, "S "}, {&kopf, 24, 25, "RA"}, {&kopf, 26, 27, "24"}, {&kopf, 28, 29, "03"},
        {&kopf, 30, 35, "010023"}, {&kopf, 36, 53, "000000000000015000"}, {&kopf, 54, 59, "EUR   "},
        {&kopf, 60, 73, "00000000000001"}, {&kopf, 74, 77, "0000"}, {&kopf, 78, 85, "00000001"},
        {&kopf, 86, 111, QString(26, u' ')}, {&kopf, 112, 152, QString(18 + 5 + 18, u'0')}, {&kopf, 153, 154, "N "},
        {&kopf, 155, 228, QString(8 + 6 + 16 + 24 + 20, u'0')}, {&kopf, 229, 268, QString(40, u' ')},
        {&kopf, 269, 270, "N "}, {&kopf, 271, 276, "000000"}, {&kopf, 277, 278, "N "},
        {&kopf, 279, 291, QString(13, u'0')}, {&kopf, 292, 321, text30}, {&kopf, 322, 368, QString(47, u' ')},
        {&teil, 1, 3, "11 "}, {&teil, 4, 9, "004711"}, {&teil, 10, 27, "000000000000015000"}, {&teil, 28, 29, "H "},
        {&teil, 30, 35, "004711"}, {&teil, 36, 41, "000300"}, {&teil, 42, 59, QString(18, u'0')},
        {&teil, 60, 65, QString(6, u' ')}, {&teil, 66, 83, "KT Sonne          "}, {&teil, 84, 101, QString(18, u'0')},
        {&teil, 102, 111, QString(10, u' ')}, {&teil, 112, 134, QString(5 + 18, u'0')}, {&teil, 135, 164, text30},
        {&teil, 165, 168, "1   "}, {&teil, 169, 368, QString(200, u' ')},
    };
    for (const auto &f : felder)
        EXPECT_EQ(CXStellen(*f.Satz, f.Von, f.Bis), f.Erwartet)
            << (f.Satz == &kopf ? "Kopfsatz " : "Teilsatz ") << f.Von << "-" << f.Bis;
}

// cents(18): the amount times 100, truncated towards zero, with its sign behind the zeros; the
// same in the head (36-53) and the part record (10-27).
TEST_F(CXFiBuLauf, SignedCentsInBothRecords)
{
    const struct {
        Currency Betrag;
        const char *Erwartet;
    } faelle[] = {
        {Currency::fromCents(15000), "000000000000015000"},
        {Currency::fromCents(-15000), "000000000000-15000"},
        {Currency::fromRaw(12345678), "000000000000123456"},  // 1.234,5678: the 78 is cut
        {Currency::fromRaw(-5), "000000000000000000"},        // -0,0005: less than a cent
    };
    for (const auto &f : faelle) {
        TCXFiBuZeile zeile = CXZahlerZeile(0);
        zeile.Betrag = f.Betrag;
        QString kopf, teil;
        dmCXFiBuLauf().BuildKopfsatz(zeile, CXRecord(), kopf);
        dmCXFiBuLauf().BuildTeilsatz(zeile, CXRecord(), teil);
        EXPECT_EQ(CXStellen(kopf, 36, 53), QLatin1String(f.Erwartet));
        EXPECT_EQ(CXStellen(teil, 10, 27), QLatin1String(f.Erwartet));
    }
}

// Each field rule fails with its message for its label; a personal account that is no number
// fails when it is read.
TEST_F(CXFiBuLauf, FieldRulesFailWithTheirMessages)
{
    const struct {
        std::function<void(TCXFiBuRecord &, TCXFiBuZeile &)> Aendern;
        const char *Meldung;
    } faelle[] = {
        {[](TCXFiBuRecord &r, TCXFiBuZeile &) { r.Firmennummer = 0; },
         "Der Wert für Firmennummer darf nicht = 0 sein."},
        {[](TCXFiBuRecord &r, TCXFiBuZeile &) { r.Firmennummer = 12345; },
         "Der Wert für Firmennummer = \"12345\" ist länger als 4"},
        {[](TCXFiBuRecord &, TCXFiBuZeile &z) { z.BVAktenz = QStringLiteral("1234567"); },
         "Der Wert für Debitornummer = \"1234567\" ist länger als 6"},
        {[](TCXFiBuRecord &, TCXFiBuZeile &z) { z.BVAktenz = QStringLiteral("0"); },
         "Der Wert für Debitornummer darf nicht = 0 sein."},
        {[](TCXFiBuRecord &r, TCXFiBuZeile &) { r.Belegnummer = QStringLiteral("BV-2024-3"); },
         "Der Wert für Belegnummer = \"BV-2024-3\" ist länger als 8"},
        {[](TCXFiBuRecord &r, TCXFiBuZeile &) { r.Belegnummer = QStringLiteral("  "); },
         "Der Wert für Belegnummer darf nicht leer sein."},
        {[](TCXFiBuRecord &, TCXFiBuZeile &z) { z.VZweck1.clear(); },
         "Der Wert für Buchungstext darf nicht leer sein."},
    };
    for (const auto &f : faelle) {
        TCXFiBuRecord rec = CXRecord();
        TCXFiBuZeile zeile = CXZahlerZeile(15000);
        f.Aendern(rec, zeile);
        EXPECT_EQ(CXMeldung([&] {
                      QString satz;
                      dmCXFiBuLauf().BuildKopfsatz(zeile, rec, satz);
                  }),
                  QString::fromUtf8(f.Meldung));
    }

    const struct {
        std::function<void(TCXFiBuRecord &)> Aendern;
        const char *Meldung;
    } teil[] = {
        {[](TCXFiBuRecord &r) { r.Kontonummer = 0; }, "Der Wert für Kontonummer darf nicht = 0 sein."},
        {[](TCXFiBuRecord &r) { r.Kontonummer = 1234567; }, "Der Wert für Kontonummer = \"1234567\" ist länger als 6"},
        {[](TCXFiBuRecord &r) { r.Kostenstelle = 0; }, "Der Wert für Kostenstelle darf nicht = 0 sein."},
        {[](TCXFiBuRecord &r) { r.Kostentraeger.clear(); }, "Der Wert für Kostenträger darf nicht leer sein."},
        {[](TCXFiBuRecord &r) { r.Kostentraeger = QStringLiteral("Kostenträger Sonne 1"); },
         "Der Wert für Kostenträger = \"Kostenträger Sonne 1\" ist länger als 18"},
    };
    for (const auto &f : teil) {
        TCXFiBuRecord rec = CXRecord();
        f.Aendern(rec);
        EXPECT_EQ(CXMeldung([&] {
                      QString satz;
                      dmCXFiBuLauf().BuildTeilsatz(CXZahlerZeile(15000), rec, satz);
                  }),
                  QString::fromUtf8(f.Meldung));
    }

    TCXFiBuZeile zeile = CXZahlerZeile(15000);
    zeile.BVAktenz = QStringLiteral("K-17");
    QString satz;
    EXPECT_THROW(dmCXFiBuLauf().BuildKopfsatz(zeile, CXRecord(), satz), EConvertError);
}

// Umlauts and ß are expanded, other characters outside ASCII become "_", and the length is
// checked on the expanded text: 29 characters with two umlauts are 31 in the record, which
// fails with the field's message instead of making a record of 369 characters.
TEST_F(CXFiBuLauf, TextsAreMadeAsciiBeforeTheirLengthIsChecked)
{
    TCXFiBuRecord rec = CXRecord();
    rec.Kostentraeger = QStringLiteral("Straße Ä-Ö-Ü €");
    QString kopf, teil;
    dmCXFiBuLauf().BuildKopfsatz(CXZahlerZeile(100, QStringLiteral("Gebühren März 2024 Kita Sonn")), rec, kopf);
    dmCXFiBuLauf().BuildTeilsatz(CXZahlerZeile(100, QStringLiteral("Gebühren März 2024 Kita Sonn")), rec, teil);
    EXPECT_EQ(CXStellen(kopf, 292, 321), QStringLiteral("Gebuehren Maerz 2024 Kita Sonn"));
    EXPECT_EQ(CXStellen(teil, 135, 164), QStringLiteral("Gebuehren Maerz 2024 Kita Sonn"));
    EXPECT_EQ(CXStellen(teil, 66, 83), QStringLiteral("Strasze Ae-Oe-Ue _"));
    EXPECT_EQ(kopf.size(), 368);

    EXPECT_EQ(CXMeldung([&] {
                  dmCXFiBuLauf().BuildKopfsatz(CXZahlerZeile(100, QStringLiteral("Gebühren März 2024 Kita Sonne")),
                                               CXRecord(), kopf);
              }),
              QStringLiteral("Der Wert für Buchungstext = \"Gebühren März 2024 Kita Sonne\" ist länger als 30"));
}

// Payer lines: the settings of the first records, then a row per line by personal account
// with the amount read back from the head record.
TEST_F(CXFiBuLauf, PrintOfPayerLines)
{
    bool gedruckt = false;
    EXPECT_EQ(Druck(50, &gedruckt),
              QStringList({"[CX-FiBu für 03/2024 / CX März / 1.130,00 EUR]", "Firmennummer|0012", "Belegnummer|BV-03",
                           "Belegdatum|240315", "Konto|004711", "Kostenart|004711", "Kostenstelle|000300",
                           "Kostenträger|KT Sonne", "Kostenträgerart|1", "Debitorennummer|Betrag|Bezeichnung",
                           "010911|1.150,00 EUR|Gebuehren Maerz", "010921|-20,00 EUR|Erstattung"}));
    EXPECT_TRUE(gedruckt);
}

// Items of the child variant: by the child's personal account and month, the booking text of
// position kind and month; an item of 0,00 is left out.
TEST_F(CXFiBuLauf, PrintOfChildItems)
{
    bool gedruckt = false;
    const QStringList zeilen = Druck(51, &gedruckt);
    EXPECT_EQ(zeilen.mid(10), QStringList({"020001|5,00 EUR|Mahngebuehr  02/2024", "020001|100,00 EUR|Beitraege  03/2024",
                                          "020003|80,00 EUR|Beitraege  03/2024"}));
    EXPECT_EQ(zeilen.value(0), QStringLiteral("[CX-FiBu für 03/2024 / CX Kinder / 185,00 EUR]"));
    EXPECT_TRUE(gedruckt);
}

// A run that does not exist, or one without rows, prints nothing; a broken setting stops the
// print before its first row.
TEST_F(CXFiBuLauf, NothingToPrintAndABrokenSetting)
{
    bool gedruckt = true;
    EXPECT_EQ(Druck(99, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);
    Execute({"DELETE FROM QJ_DTAY"});
    gedruckt = true;
    EXPECT_EQ(Druck(50, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);

    Execute({"DELETE FROM QJ_KITA_V WHERE ART_ID=12002"});
    ReportWriter report;
    report.OnPrint = [](ReportWriter &Report) { dmCXFiBuLauf().Print(51, Report); };
    EXPECT_EQ(CXMeldung([&] { report.Execute(); }), QStringLiteral("Der Wert für Firmennummer darf nicht = 0 sein."));
}

// The records and the protocol of the child run are the same under LANG=C and en_US.UTF-8.
TEST_F(CXFiBuLauf, RecordsDoNotDependOnTheLocale)
{
    const auto lauf = [this] {
        TCXFiBuRecord rec = CXRecord();
        rec.Variante = 1;
        TCXFiBuZeile zeile;
        zeile.BVAktenz = QStringLiteral("20001");
        zeile.Betrag = Currency::fromCents(-123456);
        zeile.Posart = QStringLiteral("B");
        zeile.Datum = TDateTime::encodeDate(2024, 3, 1);
        QString kopf, teil;
        dmCXFiBuLauf().BuildKopfsatz(zeile, rec, kopf);
        dmCXFiBuLauf().BuildTeilsatz(zeile, rec, teil);
        bool gedruckt = false;
        return QStringList({kopf, teil}) + Druck(51, &gedruckt);
    };
    QStringList c, us;
    MitLocale("C", [&] { c = lauf(); });
    MitLocale("en_US.UTF-8", [&] { us = lauf(); });
    EXPECT_EQ(c, us);
    EXPECT_EQ(CXStellen(c.value(0), 36, 53), QStringLiteral("00000000000-123456"));
    EXPECT_EQ(CXStellen(c.value(0), 292, 321), QStringLiteral("Beitraege  03/2024") + QString(12, u' '));
    EXPECT_EQ(c.value(2), QStringLiteral("[CX-FiBu für 03/2024 / CX Kinder / 185,00 EUR]"));
}
