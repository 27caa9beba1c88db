// The Infoma export on an installed database: the 149-field standard record, the cash
// reference, the booking texts, the levy type and its refund fallback, the 9200 record set, the
// checks "Kontrolle INFOMA", the booking step as one action (dry run, cancel and refused records
// leave nothing behind), the run print by the run's own kind, and records that do not depend on
// the user's locale.

#include "Exceptions.h"
#include "support/FremdeLocale.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "dm_InfomaLauf.h"
#include "support/DruckText.h"
#include "support/LaufWelt.h"


#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace {

using ::testing::HasSubstr;

// A line of fields each followed by "|", from the fields given by number; the others empty.
QString InfomaErwartet(int Anzahl, const std::map<int, QString> &Felder)
{
    QStringList f(Anzahl);
    for (const auto &[nr, wert] : Felder)
        f[nr - 1] = wert;
    return f.join(u'|') + u'|';
}

// The fields of a record, field 1 first.
QStringList InfomaFelder(const QString &Satz)
{
    QStringList f = Satz.split(u'|');
    f.removeLast();
    return f;
}

// The message of the internal error Body raises; empty when it raises none.
QString InfomaFehler(const std::function<void()> &Body)
{
    try {
        Body();
    } catch (const EInternalError &e) {
        return e.message();
    }
    return QString();
}

// Facility 1 "Sonne" with levy types 4711 (fees), 4712 (catering), 4713 (other costs), 4714
// (additional care) and accounts "SK11".."SK14", cost centres "KS11".., cost objects "KT11"..;
// facility 2 "Mond" the same with 5511.. and "SK21"... Payer 911 has the personal account
// 12345, payer 921 67890. A run is made for "INFOMA" unless a test configures another system.
class InfomaLauf : public LaufWelt {
protected:
    LaufDruckAttrappe druckAttrappe;
    void SetUp() override
    {
        LaufWelt::SetUp();
        TestApplication::instance();
        SetParameter("ZBVFIBU", "INFOMA");
        Einrichten(1, 47);
        Einrichten(2, 55);
        Execute({"UPDATE QJ_ADR SET BVAKTENZ='12345' WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ='67890' WHERE ID=921"});
    }
    void Einrichten(int Kita, int Art)
    {
        QStringList sql{QStringLiteral("UPDATE QJ_KITA SET ABGABEART_B=%1, ABGABEART_V=%2, ABGABEART_S=%3, "
                                       "ABGABEART_Z=%4 WHERE ID=%5")
                            .arg(Art * 100 + 11)
                            .arg(Art * 100 + 12)
                            .arg(Art * 100 + 13)
                            .arg(Art * 100 + 14)
                            .arg(Kita)};
        for (int g = 1; g <= 4; ++g) {
            for (const auto &[art, kuerzel] : {std::pair{15200, "SK"}, {15210, "KS"}, {15220, "KT"}})
                sql << QStringLiteral("INSERT INTO QJ_KITA_V (KITA_ID, ART_ID, BEZ) VALUES (%1, %2, '%3')")
                           .arg(Kita)
                           .arg(art + g)
                           .arg(QLatin1String(kuerzel) + QString::number(Kita) + QString::number(g));
        }
        Execute(sql);
    }
    void Finanzwesen(const char *ZbvFibu)
    {
        SetParameter("ZBVFIBU", ZbvFibu);
        dmFast().LoadAll();
    }
    // A real run over facility 1 up to 31.03.2024, due 28.03.2024, document number 17.
    static TInfomaRecord Parameter()
    {
        TInfomaRecord p;
        p.ErstelltAm = TDateTime(Tag(2024, 3, 15).value() + TDateTime::encodeTime(10, 30, 5).value());
        p.Datum = p.ErstelltAm;
        p.Bez = QStringLiteral("März");
        p.BelegNum = 17;
        p.BelegDat = Tag(2024, 3, 15);
        p.Bis = Tag(2024, 3, 31);
        p.FaelligAm = Tag(2024, 3, 28);
        p.Testlauf = false;
        return p;
    }
    bool Lauf(TInfomaRecord P, int KitaID = 1)
    {
        Gezeigt.clear();
        const bool ok = dmInfomaLauf().Run(P, KitaID, Summe, DtaID);
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        return ok;
    }
    // A hand-filled item: payer 12345 "Berg, Anna" paying by direct debit, child "Berg, Mia"
    // (id 1), facility 1 with its levy types, a fee of 1234,50 of 15.03.2024, item 4711 of
    // debit item 301 in debit list 300, run of 15.03.2024 10:30:05 due 28.03.2024, number 17.
    static TInfomaPosten Muster()
    {
        TInfomaPosten p;
        p.ErstelltAm = TDateTime(Tag(2024, 3, 15).value() + TDateTime::encodeTime(10, 30, 5).value());
        p.FaelligAm = Tag(2024, 3, 28);
        p.BelegNum = QStringLiteral("17");
        p.BVAktenz = QStringLiteral("12345");
        p.Kurz = QStringLiteral("Berg, Anna");
        p.Zahlart = QStringLiteral("L");
        p.BLZ = QStringLiteral("12030000");
        p.Konto = QStringLiteral("202051");
        p.Kontoinhaber = QStringLiteral("Anna Berg");
        p.KindKurz = QStringLiteral("Berg, Mia");
        p.KindID = 1;
        p.BeilisxID = 301;
        p.BeilisID = 300;
        p.KitaID = 1;
        p.KitaKurz = QStringLiteral("Sonne");
        p.AbgabeartB = 4711;
        p.AbgabeartV = 4712;
        p.AbgabeartS = 4713;
        p.AbgabeartZ = 4714;
        p.Datum = Tag(2024, 3, 15);
        p.Posart = QStringLiteral("B");
        p.Betrag = Currency::fromCents(123450);
        p.DtaxID = 4711;
        return p;
    }
    QString Satz(const TInfomaPosten &P)
    {
        int zaehler = 0;
        QString satz;
        dmInfomaLauf().BuildBuchungssatz(P, zaehler, satz);
        return satz;
    }
    // The lines of the print of run DtaID, each line's texts left to right joined by "|".
    QStringList Druck(int Lauf, bool MitFeldnummern, bool *Gedruckt = nullptr)
    {
        ReportWriter report;
        bool gedruckt = false;
        report.OnPrint = [&](ReportWriter &Report) { gedruckt = dmInfomaLauf().Print(Lauf, Report, MitFeldnummern); };
        report.Execute();
        if (Gedruckt)
            *Gedruckt = gedruckt;
        return DruckText(report);
    }
    QString Offen() { return Zeilen(QStringLiteral("SELECT ID FROM QJ_BEILISX WHERE IST IS NULL OR IST<>SOLL ORDER BY ID")); }

    Currency Summe;
    int DtaID = 0;
};

}  // namespace

// The standard record against its field table: 149 fields, each ended by "|"; the counter
// counts the records of one print.
TEST_F(InfomaLauf, TheStandardRecordFollowsItsFieldTable)
{
    TInfomaPosten p = Muster();
    int zaehler = 0;
    QString satz;
    dmInfomaLauf().BuildBuchungssatz(p, zaehler, satz);
    EXPECT_EQ(satz, InfomaErwartet(149, {{1, "Lumo3X"},  {2, "17"},   {3, "1"},
                                         {4, "15.03.2024"}, {5, "10:30:05"}, {6, "1"},
                                         {7, "01"},      {8, "1"},    {9, "4711"},
                                         {11, "3"},      {12, "12345"}, {16, "Berg, Anna"},
                                         {68, "0"},      {69, "2024"}, {70, "0"},
                                         {71, "12345-202403-B-4711"}, {72, "EUR"}, {73, "28.03.2024"},
                                         {74, "0"},      {75, "0"},   {77, "0000001234,50"},
                                         {78, "0"},      {79, "0"},   {80, "Beitrag 03/2024"},
                                         {81, "Berg, Mia"}, {86, "0"}, {96, "2024"},
                                         {97, "01"}}));
    EXPECT_EQ(satz.count(u'|'), 149);
    EXPECT_TRUE(satz.endsWith(u'|'));
    EXPECT_TRUE(satz.startsWith(QStringLiteral("Lumo3X|17|1|15.03.2024|10:30:05|1|01|1|4711||3|12345||||Berg, Anna|")));

    // The second record of the print; "|" inside a value becomes a blank, texts are cut.
    p.Kurz = QStringLiteral("Berg|Anna, verwitwete Bergmann-Tal");
    p.KindKurz = QStringLiteral("Bergmann-Tal, Mia Sophie Charlotte");
    dmInfomaLauf().BuildBuchungssatz(p, zaehler, satz);
    const QStringList f = InfomaFelder(satz);
    ASSERT_EQ(f.size(), 149);
    EXPECT_EQ(f.at(2), "2");
    EXPECT_EQ(f.at(15), "Berg Anna, verwitwete Bergmann");  // 30 characters
    EXPECT_EQ(f.at(80), "Bergmann-Tal, Mia Sophie Ch");     // 27 characters
}

// Field 77 is the absolute amount with no thousands separators, padded with "0" to 13
// characters; a negative amount sets field 68 and takes the refund text.
TEST_F(InfomaLauf, AmountSignAndRefundTextOfTheStandardRecord)
{
    struct Fall {
        qint64 Cent;
        const char *Feld68, *Feld77, *Feld80;
    };
    const Fall faelle[] = {
        {123450, "0", "0000001234,50", "Beitrag 03/2024"},
        {-4550, "1", "0000000045,50", "Erstattung Beitrag 03/2024"},
        {123456789, "0", "0001234567,89", "Beitrag 03/2024"},
        {-1, "1", "0000000000,01", "Erstattung Beitrag 03/2024"},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Cent);
        TInfomaPosten p = Muster();
        p.Betrag = Currency::fromCents(fall.Cent);
        const QStringList f = InfomaFelder(Satz(p));
        EXPECT_EQ(f.at(67), fall.Feld68);
        EXPECT_EQ(f.at(76), fall.Feld77);
        EXPECT_EQ(f.at(79), fall.Feld80);
    }
}

// The cash reference: account, "yyyymm" of the item, kind and item id; more than 27
// characters (16 + 1 + 6 + 1 + 1 + 1 + 6 = 32) stop the record.
TEST_F(InfomaLauf, TheCashReferenceHasAtMost27Characters)
{
    EXPECT_EQ(InfomaFelder(Satz(Muster())).at(70), "12345-202403-B-4711");
    TInfomaPosten p = Muster();
    p.BVAktenz = QStringLiteral("1234567890123456");
    p.DtaxID = 471100;
    EXPECT_THAT(InfomaFehler([&] { Satz(p); }).toStdString(),
                HasSubstr("Das Infoma Kassenzeichen 1234567890123456-202403-B-471100 darf nur 27 Zeichen lang "
                          "sein.\rBerg, Mia 15.03.2024 B"));
    p.DtaxID = 4711;  // 16 + 1 + 6 + 1 + 1 + 1 + 4 = 30: still too long
    EXPECT_THAT(InfomaFehler([&] { Satz(p); }).toStdString(), HasSubstr("darf nur 27 Zeichen lang sein."));
    p.DtaxID = 47;  // 28
    EXPECT_THAT(InfomaFehler([&] { Satz(p); }).toStdString(), HasSubstr("darf nur 27 Zeichen lang sein."));
    p.BVAktenz = QStringLiteral("123456789012345");  // 27
    EXPECT_EQ(InfomaFehler([&] { Satz(p); }), QString());
}

// The booking texts by kind, for amounts owed and refunds, and the levy-type column each
// kind takes.
TEST_F(InfomaLauf, BookingTextsAndLevyTypesByKind)
{
    struct Fall {
        const char *Posart, *Soll, *Erstattung, *Abgabeart;
    };
    const Fall faelle[] = {
        {"B", "Beitrag 03/2024", "Erstattung Beitrag 03/2024", "4711"},
        {"V", "Verpflegung 03/2024", "Erst. Verpflegung 03/2024", "4712"},
        {"G", "Getränke 03/2024", "Erst. Getränke 03/2024", "4712"},
        {"H", "VPauschale 03/2024", "Erst. VPauschale 03/2024", "4712"},
        {"S", "Sonstige Kosten 03/2024", "Erst. Sonst.Kosten 03/2024", "4713"},
        {"Z", "Zus. Betreuung 03/2024", "Erst. Zus. Betreuung 03/2024", "4714"},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Posart);
        TInfomaPosten p = Muster();
        p.Posart = QString::fromLatin1(fall.Posart);
        EXPECT_EQ(InfomaFelder(Satz(p)).at(79), QString::fromUtf8(fall.Soll));
        EXPECT_EQ(InfomaFelder(Satz(p)).at(8), fall.Abgabeart);
        p.Betrag = -p.Betrag;
        // Field 80 holds 27 characters: "Erst. Zus. Betreuung 03/2024" loses its last one.
        EXPECT_EQ(InfomaFelder(Satz(p)).at(79), QString::fromUtf8(fall.Erstattung).left(27));
        EXPECT_EQ(TdmInfomaLauf::Buchungstext(p.Posart, p.Datum, p.Betrag), QString::fromUtf8(fall.Erstattung));
    }
    EXPECT_EQ(TdmInfomaLauf::Buchungstext(QStringLiteral("W"), Tag(2024, 3, 1), Currency::fromCents(100)), QString());
}

// A kind without a levy type stops the record. A refund whose facility has none takes the
// levy type of the facility the child moved to (the contract history before the item date):
// fees, catering and drinks, other costs, additional care with D; the catering flat rate only
// in the 9200 set.
TEST_F(InfomaLauf, TheLevyTypeOfARefundFallsBackToTheFacilityTheChildMovedTo)
{
    TInfomaPosten p = Muster();
    p.Posart = QStringLiteral("W");
    EXPECT_EQ(InfomaFelder(Satz(Muster())).at(8), "4711");
    EXPECT_THAT(InfomaFehler([&] { Satz(p); }).toStdString(),
                HasSubstr("Die Infoma-Abgabeart konnte nicht zugeordnet werden.\rBerg, Mia 15.03.2024 W"));

    Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, NACHKITA) VALUES (1, 1, '2023-08-01', 1)",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, NACHKITA) VALUES (2, 1, '2024-02-01', 2)",
             "INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, NACHKITA) VALUES (3, 1, '2024-04-01', 1)"});
    struct Fall {
        const char *Posart;
        const char *Standard;  // empty: not found
    };
    const Fall faelle[] = {{"B", "5511"}, {"V", "5512"}, {"G", "5512"}, {"H", ""},
                           {"S", "5513"}, {"Z", "5514"}, {"D", "5514"}, {"W", ""}};
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Posart);
        TInfomaPosten r = Muster();
        r.AbgabeartB = r.AbgabeartV = r.AbgabeartS = r.AbgabeartZ = 0;
        r.Posart = QString::fromLatin1(fall.Posart);
        r.Betrag = Currency::fromCents(-2000);
        QString satz;
        const QString fehler = InfomaFehler([&] { satz = Satz(r); });
        if (*fall.Standard)
            EXPECT_EQ(InfomaFelder(satz).value(8), fall.Standard) << fehler.toStdString();
        else
            EXPECT_THAT(fehler.toStdString(), HasSubstr("Die Infoma-Abgabeart konnte nicht zugeordnet werden."));
        // An amount owed never falls back.
        r.Betrag = Currency::fromCents(2000);
        EXPECT_THAT(InfomaFehler([&] { Satz(r); }).toStdString(),
                    HasSubstr("Die Infoma-Abgabeart konnte nicht zugeordnet werden."));
    }
    TInfomaPosten h = Muster();
    h.AbgabeartV = 0;
    h.Posart = QStringLiteral("H");
    h.Betrag = Currency::fromCents(-2000);
    TInfomaKonten konten;
    dmInfomaLauf().AssignKonten(h, konten);
    EXPECT_EQ(konten.Abgabeart, "5512");
}

// The 9200 debtor posting against its field table, a direct-debit payer with "LS-DEB" and
// the amount with thousands separators in field 15; the counter-posting with the negated
// amount without them in field 11 and the accounts of the item's facility.
TEST_F(InfomaLauf, The9200RecordsFollowTheirFieldTables)
{
    const TInfomaPosten p = Muster();
    QString satz;
    dmInfomaLauf().BuildKopfsatz(p, satz);
    EXPECT_EQ(satz, "0|Lumo_9200|17|15.03.2024|10:30:05|3|||||");
    dmInfomaLauf().BuildSatz9200_1(p, 1, satz);
    EXPECT_EQ(satz, InfomaErwartet(64, {{1, "1"},          {2, "10000"},    {3, "1"},         {4, "301"},
                                        {5, "300"},        {7, "15.03.2024"}, {8, "15.03.2024"}, {9, "1"},
                                        {10, "12345"},     {12, "0"},       {15, "1.234,50"}, {16, "Beitrag 03/2024"},
                                        {18, "28.03.2024"}, {31, "01"},     {33, "4711"},     {38, "12030000"},
                                        {39, "202051"},    {40, "LS-DEB"},  {41, "Anna Berg"},
                                        {51, "Zahler Berg, Anna für Kind Berg, Mia"}}));
    dmInfomaLauf().BuildSatz9200_2(p, 2, satz);
    EXPECT_EQ(satz, InfomaErwartet(46, {{1, "2"}, {2, "20000"}, {3, "1"}, {4, "301"}, {5, "300"}, {6, "0"},
                                        {7, "SK11"}, {11, "-1234,50"}, {12, "Beitrag 03/2024"}, {13, "KS11"},
                                        {14, "KT11"}, {18, "01"}, {20, "4711"}}));

    // A refund of a cash payer (not "L"): sign fields, the debit list in field 25, no bank.
    TInfomaPosten r = Muster();
    r.Betrag = Currency::fromCents(-4550);
    r.Posart = QStringLiteral("Z");
    for (const char *zahlart : {"B", "", " l "}) {
        SCOPED_TRACE(zahlart);
        r.Zahlart = QString::fromLatin1(zahlart);
        dmInfomaLauf().BuildSatz9200_1(r, 5, satz);
        const QStringList a = InfomaFelder(satz);
        ASSERT_EQ(a.size(), 64);
        EXPECT_EQ(a.at(1), "50000");
        EXPECT_EQ(a.at(2), "2");
        EXPECT_EQ(a.at(14), "-45,50");
        EXPECT_EQ(a.at(15), "Erst. Zus. Betreuung 03/2024");
        EXPECT_EQ(a.at(22), "2");
        EXPECT_EQ(a.at(24), "300");
        EXPECT_EQ(a.mid(37, 4).join(u'|'), *zahlart == ' ' ? "12030000|202051|LS-DEB|Anna Berg" : "|||");
    }
    dmInfomaLauf().BuildSatz9200_2(r, 6, satz);
    const QStringList b = InfomaFelder(satz);
    ASSERT_EQ(b.size(), 46);
    EXPECT_EQ(b.at(1), "60000");
    EXPECT_EQ(b.at(2), "2");
    EXPECT_EQ(b.at(10), "45,50");
    EXPECT_EQ(b.mid(12, 2).join(u'|'), "KS14|KT14");
}

// Customer variant 1 puts account and levy type into field 5; the account must not be empty
// nor longer than 20 characters; an item without a general-ledger account is refused.
TEST_F(InfomaLauf, The9200AccountChecksAndCustomerVariant)
{
    TInfomaPosten p = Muster();
    p.FuerKunde = 1;
    p.BVAktenz = QStringLiteral("0815");
    QString satz;
    dmInfomaLauf().BuildSatz9200_1(p, 1, satz);
    EXPECT_EQ(InfomaFelder(satz).at(4), "0815/4711");

    p.BVAktenz = QStringLiteral("123456789012345678901");
    EXPECT_THAT(InfomaFehler([&] { dmInfomaLauf().BuildSatz9200_1(p, 1, satz); }).toStdString(),
                HasSubstr("Die Infoma Kontonummer 123456789012345678901 darf nur 20 Zeichen lang sein.\r"
                          "Berg, Mia 15.03.2024 B"));
    p.BVAktenz = QStringLiteral(" ");
    EXPECT_THAT(InfomaFehler([&] { dmInfomaLauf().BuildSatz9200_1(p, 1, satz); }).toStdString(),
                HasSubstr("Die Infoma Kontonummer  darf nicht leer sein.\rBerg, Mia 15.03.2024 B"));

    Execute({"DELETE FROM QJ_KITA_V WHERE KITA_ID=1 AND ART_ID=15202"});
    dmFast().LoadAll();
    QString caption;
    dmFast().GetPosartBez(QStringLiteral("V"), caption);
    TInfomaPosten v = Muster();
    v.Posart = QStringLiteral("V");
    FreeDmInfomaLauf();  // forgets the accounts it read
    EXPECT_THAT(InfomaFehler([&] { dmInfomaLauf().BuildSatz9200_2(v, 2, satz); }).toStdString(),
                HasSubstr(("Das Infoma-Sachkonto konnte nicht zugeordnet werden.\rV - " + caption + "\r1 - Sonne")
                              .toStdString()));
}

// A refund whose levy type only the fallback finds is booked to the accounts of the facility
// the child moved to, where its levy type came from, instead of always failing for want of a
// general-ledger account.
TEST_F(InfomaLauf, ARefundFoundByTheFallbackTakesTheAccountsOfThatFacility)
{
    Execute({"INSERT INTO QJ_KINDHIS (ID, KIND_ID, DATUM, NACHKITA) VALUES (1, 1, '2024-02-01', 2)",
             "DELETE FROM QJ_KITA_V WHERE KITA_ID=1"});
    TInfomaPosten r = Muster();
    r.AbgabeartB = r.AbgabeartV = r.AbgabeartS = r.AbgabeartZ = 0;
    r.Posart = QStringLiteral("V");
    r.Betrag = Currency::fromCents(-2000);
    QString satz;
    dmInfomaLauf().BuildSatz9200_2(r, 2, satz);
    const QStringList b = InfomaFelder(satz);
    EXPECT_EQ(b.at(6), "SK22");
    EXPECT_EQ(b.mid(12, 2).join(u'|'), "KS22|KT22");
    EXPECT_EQ(b.at(19), "5512");
}

// "Kontrolle INFOMA": what a facility lacks (cost centres and objects only for the 9200 set),
// and the personal accounts of the payers of the kinds taken.
TEST_F(InfomaLauf, TheChecksListWhatIsMissingAndRefuseTheRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "V", "20");
    Execute({"UPDATE QJ_KITA SET ABGABEART_S=0, ABGABEART_Z=NULL WHERE ID=2",
             "DELETE FROM QJ_KITA_V WHERE KITA_ID=2 AND ART_ID IN (15201, 15214, 15223)",
             "UPDATE QJ_ADR SET BVAKTENZ=NULL WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ='67A90' WHERE ID=921"});
    QString kind;
    dmFast().GetStatusKurzBez(14, QStringLiteral("1"), kind);
    EXPECT_FALSE(Lauf(Parameter(), 0));
    EXPECT_EQ(Gezeigt, QStringList({"Mond Abgabenart für sonstige Kosten fehlt.",
                                    "Mond Abgabenart für zusätzliche Betreuung fehlt.",
                                    "Mond Sachkonto für Beiträge fehlt.",
                                    "Personenkonto für Berg, Anna " + kind + " fehlt.",
                                    "Personenkonto  für Berg, Anna " + kind + " enthält nicht nur Ziffern.",
                                    "Personenkonto 67A90 für Tal, Tom " + kind + " enthält nicht nur Ziffern."}));
    EXPECT_EQ(DtaID, 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);

    Finanzwesen("INFOMA_9200");
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='12345678901234567' WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ='-7' WHERE ID=921"});
    EXPECT_FALSE(Lauf(Parameter(), 2));
    EXPECT_EQ(Gezeigt, QStringList({"Mond Abgabenart für sonstige Kosten fehlt.",
                                    "Mond Abgabenart für zusätzliche Betreuung fehlt.",
                                    "Mond Sachkonto für Beiträge fehlt.",
                                    "Mond Kostenstelle für zusätzliche Betreuung fehlt.",
                                    "Mond Kostentraeger für sonstige Kosten fehlt."}));

    TInfomaRecord p = Parameter();
    p.MitBeitrag = p.MitVerpflegung = p.MitZusBetr = p.MitSonstKost = p.MitGetraenke = p.MitWeitereVertraege =
        p.MitSchulgeld = p.MitVPauschale = false;
    EXPECT_FALSE(Lauf(p, 1));
    EXPECT_EQ(Gezeigt, QStringList({"Es sind keine Positionen für den INFOMA-Lauf ausgewählt."}));
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
}

// The payer checks take only the kinds of the mask; an account longer than 16 characters is
// named.
TEST_F(InfomaLauf, ThePersonalAccountsOfThePayersOfTheKindsTaken)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 921, 3, "2024-03-01", "V", "20");
    Execute({"UPDATE QJ_ADR SET BVAKTENZ='12345678901234567' WHERE ID=911", "UPDATE QJ_ADR SET BVAKTENZ=NULL WHERE ID=921"});
    QString kind;
    dmFast().GetStatusKurzBez(14, QStringLiteral("1"), kind);
    TInfomaRecord p = Parameter();
    p.MitVerpflegung = false;
    EXPECT_FALSE(Lauf(p, 0));
    EXPECT_EQ(Gezeigt, QStringList({"Personenkonto 12345678901234567 für Berg, Anna " + kind +
                                    " ist länger als 16 Zeichen."}));
    EXPECT_EQ(TdmInfomaLauf::PosMaske(p), "BZSGMRFWAEUCDNH");
}

// A real run books the open items of the facility's debit lists up to Bis through
// QJ_DTAX_POSMASKE and keeps the run with its Infoma fields and the system it was made for.
TEST_F(InfomaLauf, ARunBooksTheOpenItemsAndKeepsTheRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 911, 2, "2024-03-01", "V", "20.5");
    Posten(103, 911, 1, "2024-04-01", "B", "100");  // after Bis
    Posten(104, 921, 3, "2024-03-01", "B", "80");   // another facility
    ASSERT_TRUE(Lauf(Parameter()));
    ASSERT_GT(DtaID, 0);
    EXPECT_EQ(Summe, Currency::fromCents(12050));
    EXPECT_EQ(Offen(), "103; 104");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT STATUS, VON, BIS, SUMME, CSATZANZ, BEZ, BEZ2, BELEGNUM, BELEGDAT, "
                                    "FAELLIGAM, INFOMA_FUERKUNDE, POSMASKE, FINANZWESEN, SUMKONTO, DATEINAME "
                                    "FROM QJ_DTA")),
              "A|-|31.03.2024|120,5|2|März|Sonne|17|15.03.2024|28.03.2024|0|BZSVGMRFWAEUCDNH|INFOMA|0|");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT BEILISX_ID, BETRAG, BEZ FROM QJ_DTAX ORDER BY BEILISX_ID")),
              "101|100|Berg, Mia; 102|20,5|Berg, Ben");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT DISTINCT BELEG FROM QJ_BEILISE")),
              QStringLiteral("INFOMA %1").arg(DtaID, 4, 10, QLatin1Char('0')));
}

// When the last annual debit did not end, the run asks before it books, as every run that books
// does; unattended (No preselected) it books nothing.
TEST_F(InfomaLauf, AnUnfinishedAnnualDebitIsAskedAboutBeforeBooking)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    SetParameter("BV_JAHRESSOLL_OFFEN", "31.12.2023");
    EXPECT_FALSE(Lauf(Parameter()));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Confirmation);
    EXPECT_EQ(ui->messages[0].text, "Die letzte Jahressollstellung bis 31.12.2023 wurde nicht beendet. Die Beiträge, die sie noch nicht "
                                  "gestellt hat, fehlen in diesem Lauf.\rSoll der Lauf trotzdem gebucht werden?");
    EXPECT_EQ(DtaID, 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
    EXPECT_EQ(Zeilen("SELECT COUNT(*) FROM QJ_BEILISX WHERE IST IS NOT NULL"), "0");
}

// A dry run books, builds and checks everything, then rolls it back: no run is kept and no
// item is paid.
TEST_F(InfomaLauf, ADryRunMarksNothingPaidAndKeepsNoRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    TInfomaRecord p = Parameter();
    p.Testlauf = true;
    EXPECT_TRUE(Lauf(p));
    EXPECT_EQ(Summe, Currency::fromCents(10000));
    EXPECT_EQ(DtaID, 0);
    EXPECT_EQ(Offen(), "101");
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_DTAX")) + Anzahl(QStringLiteral("QJ_BEILISE")), 0);
}

// Nothing to book: the information box, no run.
TEST_F(InfomaLauf, NothingToBookSaysSo)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100", "100");
    Posten(102, 911, 1, "2024-03-01", "W", "10");
    TInfomaRecord p = Parameter();
    p.MitWeitereVertraege = false;
    EXPECT_FALSE(Lauf(p));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "INFOMA Es gab nichts zu tun.");
    EXPECT_EQ(DtaID, 0);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")), 0);
}

// A cancel in the progress rolls back every list booked so far.
TEST_F(InfomaLauf, ACancelLeavesNothingBooked)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    Posten(102, 911, 2, "2024-03-01", "B", "100");
    ui->cancelProgressAfter(1);
    EXPECT_FALSE(Lauf(Parameter()));
    ASSERT_FALSE(ui->progress.isEmpty());
    EXPECT_EQ(ui->progress.last().stepTexts.size(), 1);
    EXPECT_TRUE(ui->progress.last().ended);
    EXPECT_EQ(DtaID, 0);
    EXPECT_EQ(Offen(), "101; 102");
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_DTAX")), 0);
}

// Every record of the run's kind is built before the booking commits: an item the record
// refuses (a kind without levy type, an item without general-ledger account) refuses the whole
// run and leaves it unbooked.
TEST_F(InfomaLauf, ARecordThatBreaksItsRulesRefusesTheRunBeforeTheCommit)
{
    struct Fall {
        const char *ZbvFibu, *Art, *Fehler;
    };
    const Fall faelle[] = {
        {"INFOMA", "W", "Die Infoma-Abgabeart konnte nicht zugeordnet werden.\rBerg, Mia 01.03.2024 W"},
        {"INFOMA_9200", "W", "Die Infoma-Abgabeart konnte nicht zugeordnet werden.\rW - "},
        {"INFOMA_9200", "D", "Die Infoma-Abgabeart konnte nicht zugeordnet werden.\rD - "},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.ZbvFibu);
        Finanzwesen(fall.ZbvFibu);
        Execute({"DELETE FROM QJ_BEILISX", "DELETE FROM QJ_BEILIS"});
        Posten(101, 911, 1, "2024-03-01", "B", "100");
        Posten(102, 911, 1, "2024-03-01", fall.Art, "10");
        EXPECT_THAT(InfomaFehler([&] { Lauf(Parameter()); }).toStdString(), HasSubstr(fall.Fehler));
        EXPECT_EQ(Offen(), "101; 102");
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_DTA")) + Anzahl(QStringLiteral("QJ_DTAX")), 0);
    }
}

// The run print: the standard records of a run made for "INFOMA" under its head, with the
// field numbers when asked.
TEST_F(InfomaLauf, TheStandardPrintListsTheRecordsOfTheRun)
{
    Posten(101, 911, 1, "2024-03-01", "B", "1234.5");
    Posten(102, 911, 2, "2024-02-01", "V", "-20");
    ASSERT_TRUE(Lauf(Parameter()));
    const QString x101 = Value("SELECT ID FROM QJ_DTAX WHERE BEILISX_ID=101").toString();
    const QString x102 = Value("SELECT ID FROM QJ_DTAX WHERE BEILISX_ID=102").toString();
    bool gedruckt = false;
    EXPECT_EQ(Druck(DtaID, true, &gedruckt),
              QStringList({"[INFOMA-Lauf bis 31.03.2024 / März / 1.214,50 EUR]", "Extern-ID|Lumo3X", "Lfd. Nr:|17",
                           "Erstellt:|15.03.2024 10:30:05", "Fällig am:|28.03.2024",
                           "003|009|069|012|016|068|071|077|072|080|081",
                           "1|4712|2024|12345|Berg, Anna|1|12345-202402-V-" + x102 +
                               "|20,00|EUR|Erst. Verpflegung 02/2024|Berg, Ben",
                           "2|4711|2024|12345|Berg, Anna|0|12345-202403-B-" + x101 +
                               "|1234,50|EUR|Beitrag 03/2024|Berg, Mia"}));
    EXPECT_TRUE(gedruckt);
    EXPECT_FALSE(Druck(DtaID, false).contains(QStringLiteral("003|009|069|012|016|068|071|077|072|080|081")));
}

// A stored run prints with the records of the system it was made for: configured "INFOMA_810"
// or "INFOMA_9200" today does not change the print of an "INFOMA" run; a run made for
// "INFOMA_810" and a run that does not exist print nothing.
TEST_F(InfomaLauf, TheRunPrintsWithItsOwnKind)
{
    Posten(101, 911, 1, "2024-03-01", "B", "100");
    ASSERT_TRUE(Lauf(Parameter()));
    const int standard = DtaID;
    Finanzwesen("INFOMA_9200");
    ASSERT_EQ(Druck(standard, false).value(1), "Extern-ID|Lumo3X");

    Posten(201, 911, 1, "2024-03-01", "B", "100");
    ASSERT_TRUE(Lauf(Parameter()));
    bool gedruckt = false;
    EXPECT_EQ(Druck(DtaID, false, &gedruckt),
              QStringList({"[INFOMA-Lauf bis 31.03.2024 / März / 100,00 EUR]", "Extern-ID|Lumo_9200", "Lfd. Nr:|17",
                           "Erstellt:|15.03.2024 10:30:05", "Adressfortschreibung:|3",
                           "1|1|1|201|01.03.2024|1|12345|4711|100,00|Beitrag 03/2024",
                           "2|2|1|201|0|SK11|4711|-100,00|Zahler Berg, Anna für Kind Berg, Mia"}));
    EXPECT_TRUE(gedruckt);

    Finanzwesen("INFOMA_810");
    Posten(301, 911, 1, "2024-03-01", "B", "100");
    ASSERT_TRUE(Lauf(Parameter()));
    EXPECT_EQ(Druck(DtaID, true, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);
    EXPECT_EQ(Druck(9999, true, &gedruckt), QStringList());
    EXPECT_FALSE(gedruckt);
}

// The 9200 print numbers the records of its items: the third item has the records 5 and 6.
TEST_F(InfomaLauf, The9200PrintNumbersTwoRecordsPerItem)
{
    Finanzwesen("INFOMA_9200");
    Posten(101, 911, 1, "2024-01-01", "B", "100");
    Posten(102, 911, 1, "2024-02-01", "B", "100");
    Posten(103, 911, 1, "2024-03-01", "B", "100");
    ASSERT_TRUE(Lauf(Parameter()));
    QStringList nummern;
    for (const QString &zeile : Druck(DtaID, false))
        if (zeile.startsWith(QStringLiteral("1|")) || zeile.startsWith(QStringLiteral("2|")))
            nummern << zeile.section(u'|', 1, 1);
    EXPECT_EQ(nummern, QStringList({"1", "2", "3", "4", "5", "6"}));
}

// The records of a run are the same bytes whatever the user's locale says.
TEST_F(InfomaLauf, TheRecordsAreTheSameUnderEveryLocale)
{
    const auto saetze = [this] {
        TInfomaPosten p = Muster();
        p.Betrag = Currency::fromCents(123456789);
        QByteArray bytes;
        QString satz;
        int zaehler = 0;
        dmInfomaLauf().BuildBuchungssatz(p, zaehler, satz);
        bytes += satz.toUtf8() + '\n';
        dmInfomaLauf().BuildKopfsatz(p, satz);
        bytes += satz.toUtf8() + '\n';
        dmInfomaLauf().BuildSatz9200_1(p, 1, satz);
        bytes += satz.toUtf8() + '\n';
        dmInfomaLauf().BuildSatz9200_2(p, 2, satz);
        bytes += satz.toUtf8() + '\n';
        return bytes;
    };
    QByteArray c, us;
    MitLocale("C", [&] { c = saetze(); });
    MitLocale("en_US.UTF-8", [&] { us = saetze(); });
    EXPECT_EQ(c, us);
    // German forms: "0001234567,89" in field 77, "1.234.567,89" and "-1234567,89" in the 9200 set.
    EXPECT_THAT(c.toStdString(), HasSubstr("|0001234567,89|"));
    EXPECT_THAT(c.toStdString(), HasSubstr("|1.234.567,89|"));
    EXPECT_THAT(c.toStdString(), HasSubstr("|-1234567,89|"));
    EXPECT_THAT(c.toStdString(), HasSubstr("|15.03.2024|10:30:05|"));
}
