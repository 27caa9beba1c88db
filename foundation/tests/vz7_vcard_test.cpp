#include "vz7_vcard.h"

#include "Clocks.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

class VCardTest : public ::testing::Test {
protected:
    void SetUp() override { tzset(); }
    void TearDown() override
    {
        Clocks::setWorkingDate(TDateTime());
        Clocks::setRealClock({});
    }

    QString file(const char *name = "karte.vcf") const { return dir.filePath(QString::fromLatin1(name)); }

    // The file's lines (Windows-1252, CR LF).
    QStringList lines(const QString &name) const
    {
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = Win1252::decode(f.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    void writeRaw(const QByteArray &bytes, const char *name = "karte.vcf") const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // REV is written in UTC: a zone other than UTC shows the conversion.
    ScopedEnvironment berlin{"TZ", "Europe/Berlin"};
    QTemporaryDir dir;
};

TEST_F(VCardTest, WritesOnlyTheGivenProperties)
{
    TvzkVCardRecord r;
    r.FamilyName = QStringLiteral("Müller");
    ASSERT_TRUE(WriteVCard(file(), r));
    EXPECT_EQ(lines(file()), QStringList({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"),
                                          QStringLiteral("N;ENCODING=QUOTED-PRINTABLE:M=FCller;;;"),
                                          QStringLiteral("END:VCARD")}));

    TvzkVCardRecord a;
    a.WorkStreet = QStringLiteral("Hauptstr. 1");
    a.WorkCity = QStringLiteral("Ulm");
    a.WorkPostalCode = QStringLiteral("89073");
    a.OrgName = QStringLiteral(" Firma ");
    a.Gender = QStringLiteral("w");
    a.Email = QStringLiteral("a=b@c.de");
    WriteVCard(file(), a);
    EXPECT_EQ(lines(file()),
              QStringList({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"), QStringLiteral("ORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=20Firma=20"),
                           QStringLiteral("ADR;WORK:;;Hauptstr. 1;Ulm;;89073;"),
                           QStringLiteral("EMAIL;PREF;INTERNET;ENCODING=QUOTED-PRINTABLE:a=3Db@c.de"),
                           QStringLiteral("X-GENDER:Female"), QStringLiteral("END:VCARD")}));
}

TEST_F(VCardTest, RoundTrip)
{
    TvzkVCardRecord r;
    r.FN = QStringLiteral("Jürgen =E4 Groß");
    r.FamilyName = QStringLiteral("Groß");
    r.GivenName = QStringLiteral("Jürgen");
    r.AdditionalNames = QStringLiteral("Émile");
    r.NamePrefix = QStringLiteral("Herr");
    r.OrgName = QStringLiteral("Kita Sonne");
    r.OrgUnit = QStringLiteral("Krippe = Ü3");
    r.Title = QStringLiteral("Leitung");
    r.WorkStreet = QStringLiteral("Weg 1");
    r.WorkCity = QStringLiteral("Köln");
    r.WorkPostalCode = QStringLiteral("50667");
    r.WorkRegion = QStringLiteral("NRW");
    r.WorkCountry = QStringLiteral("DE");
    r.HomePOBox = QStringLiteral("PF 12");
    r.HomeStreet = QStringLiteral("Öde 2");
    r.HomeCity = QStringLiteral("Ulm");
    r.HomePostalCode = QStringLiteral("89073");
    r.TelHome = QStringLiteral("0731 1");
    r.TelWork = QStringLiteral("0221 2");
    r.TelCell = QStringLiteral("0170 3");
    r.FaxHome = QStringLiteral("0731 4");
    r.FaxWork = QStringLiteral("0221 5");
    r.UrlWork = QStringLiteral("https://kita.de/?a=1");
    r.Email = QStringLiteral("j=g@kita.de");
    r.Role = QStringLiteral("Preis 5 €");
    r.Gender = QStringLiteral("M");
    r.Rev = TDateTime::encodeDate(2024, 3, 5) + TDateTime::encodeTime(9, 7, 6).value();
    WriteVCard(file(), r);
    EXPECT_TRUE(lines(file()).contains(QStringLiteral("REV:20240305T080706Z")));

    TvzkVCardRecord b;
    ASSERT_TRUE(ReadVCard(file(), b, false));
    EXPECT_EQ(b.Version, "2.1");
    EXPECT_EQ(b.NText, "Groß;Jürgen;Émile;Herr");
    for (const auto field : {&TvzkVCardRecord::FN, &TvzkVCardRecord::FamilyName, &TvzkVCardRecord::GivenName,
                             &TvzkVCardRecord::AdditionalNames, &TvzkVCardRecord::NamePrefix,
                             &TvzkVCardRecord::OrgName, &TvzkVCardRecord::OrgUnit, &TvzkVCardRecord::Title,
                             &TvzkVCardRecord::WorkStreet, &TvzkVCardRecord::WorkCity, &TvzkVCardRecord::WorkPostalCode,
                             &TvzkVCardRecord::WorkRegion, &TvzkVCardRecord::WorkCountry, &TvzkVCardRecord::HomePOBox,
                             &TvzkVCardRecord::HomeStreet, &TvzkVCardRecord::HomeCity, &TvzkVCardRecord::HomePostalCode,
                             &TvzkVCardRecord::TelHome, &TvzkVCardRecord::TelWork, &TvzkVCardRecord::TelCell,
                             &TvzkVCardRecord::FaxHome, &TvzkVCardRecord::FaxWork, &TvzkVCardRecord::UrlWork,
                             &TvzkVCardRecord::Email, &TvzkVCardRecord::Role, &TvzkVCardRecord::Gender})
        EXPECT_EQ(b.*field, r.*field);
    EXPECT_EQ(b.Rev, r.Rev);
    EXPECT_TRUE(b.HasHomeAdr);
    EXPECT_TRUE(b.HasWorkAdr);
    EXPECT_EQ(VCardDateTimeISO(r.Rev), "2024-03-05T08:07:06Z");
}

// Values the code page cannot hold and blanks that reading trims are written in UTF-8,
// quoted-printable; each one reads back unchanged and leaves the other fields empty.
TEST_F(VCardTest, ValuesWrittenInUtf8)
{
    struct Fall {
        QString TvzkVCardRecord::*field;
        QString value;
        QString line;  // the property line written
    };
    const QString utf8 = QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:");
    const Fall faelle[] = {
        {&TvzkVCardRecord::FN, QStringLiteral("Łukasz Ø"), QStringLiteral("FN") + utf8 + QStringLiteral("=C5=81ukasz=20=C3=98")},
        {&TvzkVCardRecord::NamePrefix, QStringLiteral("Dr.  "), QStringLiteral("N") + utf8 + QStringLiteral(";;;Dr.=20=20")},
        {&TvzkVCardRecord::GivenName, QStringLiteral(" Anna"), QStringLiteral("N") + utf8 + QStringLiteral(";=20Anna;;")},
        {&TvzkVCardRecord::Title, QStringLiteral("Zeile\r\n2 = ä"), QStringLiteral("TITLE") + utf8 + QStringLiteral("Zeile=0D=0A2=20=3D=20=C3=A4")},
        {&TvzkVCardRecord::Title, QStringLiteral("\uFEFFText"), QStringLiteral("TITLE") + utf8 + QStringLiteral("=EF=BB=BFText")},
        {&TvzkVCardRecord::HomeCountry, QStringLiteral("DE "), QStringLiteral("ADR;HOME") + utf8 + QStringLiteral(";;;;;;DE=20")},
        {&TvzkVCardRecord::OrgName, QStringLiteral("Kita "), QStringLiteral("ORG") + utf8 + QStringLiteral("Kita=20")},
        {&TvzkVCardRecord::OrgUnit, QStringLiteral("Krippe"), QStringLiteral("ORG:;Krippe")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.line.toStdString());
        TvzkVCardRecord r;
        r.*f.field = f.value;
        WriteVCard(file(), r);
        EXPECT_EQ(lines(file()).value(2), f.line);
        TvzkVCardRecord b;
        ASSERT_TRUE(ReadVCard(file(), b, false));
        for (const auto field : {&TvzkVCardRecord::FN, &TvzkVCardRecord::FamilyName, &TvzkVCardRecord::GivenName,
                                 &TvzkVCardRecord::NamePrefix, &TvzkVCardRecord::OrgName, &TvzkVCardRecord::OrgUnit,
                                 &TvzkVCardRecord::Title, &TvzkVCardRecord::HomeCountry})
            EXPECT_EQ(b.*field, r.*field);
    }
}

TEST_F(VCardTest, CardsOfOtherAddressBooks)
{
    struct Fall { const char *name; QByteArray card; std::function<void(const TvzkVCardRecord &)> check; };
    const Fall faelle[] = {
        {"vCard 2.1 with quoted-printable and folded lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=de:M\xFCller;Hans\r\nN:Meier;Anna;;Frau\r\n"
         "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Stra=DFe 1;Ulm;BW;89073;DE\r\n"
         "ADR;WORK:;;Lange\r\n Stra\xDF" "e 5 ;K\xF6ln\r\ntel;cell;voice:0170 1\r\nTEL;VOICE:0731 2\r\n"
         "REV:2024-03-05T08:07:06Z\r\nNOTE:x=41\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.FamilyName, "Meier");
             EXPECT_EQ(r.NamePrefix, "Frau");
             EXPECT_EQ(r.HomeStreet, "Straße 1");
             EXPECT_EQ(r.HomeRegion, "BW");
             EXPECT_EQ(r.HomePostalCode, "89073");
             EXPECT_EQ(r.HomeCountry, "DE");
             EXPECT_EQ(r.WorkStreet, "LangeStraße 5 ");
             EXPECT_EQ(r.WorkCity, "Köln");
             EXPECT_EQ(r.TelCell, "0170 1");
             EXPECT_EQ(r.TelHome, "0731 2");
             EXPECT_TRUE(r.HasHomeAdr && r.HasWorkAdr);
             EXPECT_EQ(r.Rev, TDateTime());
         }},
        {"vCard 3.0 with TYPE lists in UTF-8",
         "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\xC3\xBCrgen Gro\xC3\x9F\r\nN:Gro\xC3\x9F;J\xC3\xBCrgen;;;\r\n"
         "TEL;TYPE=CELL:0170 9\r\nEMAIL;TYPE=INTERNET:j@g.de\r\nUID:abcd-ef01-2345\r\nORG:Firma\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.Version, "3.0");
             EXPECT_EQ(r.FN, "Jürgen Groß");
             EXPECT_EQ(r.GivenName, "Jürgen");
             EXPECT_EQ(r.TelCell, "");
             EXPECT_EQ(r.Email, "");
             EXPECT_EQ(r.UID, "abcd-ef01-2345");
             EXPECT_EQ(VCardImportGUID(r), "abcdef012345");
             EXPECT_EQ(r.OrgName, "Firma");
             EXPECT_EQ(r.OrgUnit, "");
         }},
        {"UTF-8 quoted-printable beside the code page's",
         "BEGIN:VCARD\r\nN;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=3Bb; =C5=81ukasz ;;Dr.=20\r\n"
         "FN;ENCODING=QUOTED-PRINTABLE:M=FCller =3D=20=\r\nTITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E4=G1=\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.FamilyName, "A;b");
             EXPECT_EQ(r.GivenName, "Łukasz");
             EXPECT_EQ(r.NamePrefix, "Dr. ");
             EXPECT_EQ(r.FN, "Müller ==20=");  // without the charset only the code page's codes
             EXPECT_EQ(r.Title, QStringLiteral("\uFFFD=G1="));
         }},
        {"charset parameters are not read",
         "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8:X\nEMAIL;WORK;INTERNET:w@x.de\nREV:20240101T000000\nEND:VCARD",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.FN, "");
             EXPECT_EQ(r.Email, "w@x.de");
             EXPECT_EQ(r.Rev, TDateTime::encodeDate(2024, 1, 1));
         }},
    };
    for (const Fall &f : faelle) {
        writeRaw(f.card);
        TvzkVCardRecord r;
        ASSERT_TRUE(ReadVCard(file(), r, false)) << f.name;
        SCOPED_TRACE(f.name);
        f.check(r);
    }
}

TEST_F(VCardTest, ReadingSeveralCards)
{
    writeRaw("\r\nBEGIN:VCARD\r\nFN:Eins\r\nEND:VCARD\r\n\r\nbegin:vcard\r\nFN:Zwei\r\nend:vcard\r\n"
             "BEGIN:VCARD\r\nFN:Drei\r\nEND:VCARD\r\n");
    QStringList names;
    ReadVCards(file(), [&names](const TvzkVCardRecord &r, bool &) { names << r.FN; });
    EXPECT_EQ(names, QStringList({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
    names.clear();
    ReadVCards(file(), [&names](const TvzkVCardRecord &r, bool &stop) { names << r.FN; stop = names.size() == 2; });
    EXPECT_EQ(names.size(), 2);

    // The first line is empty: no card for ReadVCard.
    ScopedHeadless ui;
    TvzkVCardRecord r;
    EXPECT_FALSE(ReadVCard(file(), r, true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Datei %1 enthält keine gültige VCard").arg(file()));
    EXPECT_FALSE(ReadVCard(file("fehlt.vcf"), r, true));
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Datei\r%1\rnicht vorhanden.").arg(file("fehlt.vcf")));
    writeRaw("", "leer.vcf");
    EXPECT_FALSE(ReadVCard(file("leer.vcf"), r, true));
    EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(VCardTest, AddressMapping)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2026, 12, 16));
    Clocks::setRealClock([] { return TDateTime::encodeDate(2026, 12, 20) + 0.5; });
    TvzkVCardAdresse adr;
    adr.ART = QStringLiteral("1");
    adr.KURZ = QStringLiteral("Müller, Eva");
    adr.NAM = QStringLiteral("Müller");
    adr.VOR = QStringLiteral("Eva");
    adr.GESCHL = QStringLiteral("w");
    adr.STR = QStringLiteral("Weg 2");
    adr.ORT = QStringLiteral("Ulm");
    adr.PLZ = QStringLiteral("89073");
    adr.TEL1 = QStringLiteral("1");
    adr.TEL2 = QStringLiteral("2");
    TvzkVCardRecord r = VCardAusAdresse(adr);
    EXPECT_EQ(r.Gender, "W");
    EXPECT_EQ(r.NamePrefix, "Frau ");
    EXPECT_EQ(r.HomeStreet, "Weg 2");
    EXPECT_EQ(r.WorkStreet, "");
    EXPECT_EQ(r.TelHome, "1");
    EXPECT_EQ(r.TelWork, "2");
    EXPECT_EQ(r.Rev, TDateTime::encodeDate(2026, 12, 16) + 0.5);
    adr.ART = QStringLiteral("7");
    r = VCardAusAdresse(adr);
    EXPECT_EQ(r.WorkCity, "Ulm");
    EXPECT_EQ(r.HomeCity, "");
    EXPECT_EQ(r.TelWork, "1");
    EXPECT_EQ(r.TelHome, "2");

    // Written, read back and imported as a guardian: the address comes back.
    adr.ART = QStringLiteral("1");
    WriteVCard(file(), VCardAusAdresse(adr));
    TvzkVCardRecord gelesen;
    ReadVCard(file(), gelesen, false);
    TvzkVCardAdresse neu;
    neu.ART = QStringLiteral("1");
    VCardInImportAdresse(gelesen, neu);
    for (const auto field : {&TvzkVCardAdresse::KURZ, &TvzkVCardAdresse::NAM, &TvzkVCardAdresse::VOR,
                             &TvzkVCardAdresse::STR, &TvzkVCardAdresse::ORT, &TvzkVCardAdresse::PLZ,
                             &TvzkVCardAdresse::TEL1, &TvzkVCardAdresse::TEL2})
        EXPECT_EQ(neu.*field, adr.*field);
    EXPECT_EQ(neu.AN1, adr.KURZ);
    EXPECT_EQ(neu.GESCHL, "W");
    EXPECT_TRUE(neu.ANREDE.startsWith(QStringLiteral("SGF")));

    // Editing: the work address only for a card that has one and an address that is no guardian.
    TvzkVCardRecord karte;
    karte.NText = QStringLiteral("Roth;Tim");
    karte.HomeStreet = QStringLiteral("Privat 1");
    karte.WorkStreet = QStringLiteral("Dienst 1");
    karte.HasWorkAdr = true;
    karte.TelWork = QStringLiteral("9");
    TvzkVCardAdresse bearbeitet;
    bearbeitet.ART = QStringLiteral("5");
    bearbeitet.TEL2 = QStringLiteral("alt");
    VCardInAdresse(karte, bearbeitet);
    EXPECT_EQ(bearbeitet.KURZ, "Roth;Tim");
    EXPECT_EQ(bearbeitet.STR, "Dienst 1");
    EXPECT_EQ(bearbeitet.TEL1, "9");
    EXPECT_EQ(bearbeitet.TEL2, "alt");
    bearbeitet.ART = QStringLiteral("2");
    VCardInAdresse(karte, bearbeitet);
    EXPECT_EQ(bearbeitet.STR, "Privat 1");
}

TEST_F(VCardTest, ImportSkipsCardsWithoutUidOrName)
{
    writeRaw("BEGIN:VCARD\r\nUID:1234-5678\r\nTEL;HOME:1\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nN:Roth;Tim\r\nADR;WORK:;;Dienst 1;Ulm;;89073;\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nTEL;HOME:2\r\nEMAIL;PREF;INTERNET:x@y.de\r\nEND:VCARD\r\n");
    QList<TvzkVCardAdresse> gespeichert;
    const TvzkVCardImport ergebnis =
        ImportVCards(file(), QStringLiteral("4"), [&](const TvzkVCardAdresse &a) { gespeichert << a; });
    EXPECT_EQ(ergebnis.Gespeichert, 2);
    EXPECT_EQ(ergebnis.Uebersprungen, 1);
    ASSERT_EQ(gespeichert.size(), 2);
    EXPECT_EQ(gespeichert[0].GUID, "12345678");
    EXPECT_EQ(gespeichert[0].TEL1, "1");
    EXPECT_EQ(gespeichert[1].GUID, "");
    EXPECT_EQ(gespeichert[1].KURZ, "Roth, Tim");
    EXPECT_EQ(gespeichert[1].ART, "4");
    EXPECT_EQ(gespeichert[1].STR, "Dienst 1");
}

}  // namespace
