/*
 * Checks the reading and writing of vCard files and the step between card records and address
 * records. Records are written and the resulting lines compared, hand-made cards are read and the
 * filled fields compared, and round trips chain both. Case tables carry pointers to record
 * members, so one loop can check that a value lands in its field and leaves the neighbouring ones
 * empty. The address tests carry a record on into an address and, for a file of several cards,
 * into a save callback. The last test swaps files with a Python library in a separate process and
 * is skipped where that is not installed.
 */
#include "vz7_vcard.h"

#include "Clocks.h"
#include "MissingComponent.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "Win1252.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

namespace {

// Gives each test a fresh directory and the Berlin time zone. GoogleTest builds a new fixture
// object per test, so files of one test are not seen by the next; within a test the default file
// name is reused and overwritten.
class VCardTest : public ::testing::Test {
protected:
    // The C library may keep the zone it read earlier in the process. The members are constructed
    // before SetUp runs, so TZ is already set when tzset reads it again.
    void SetUp() override { tzset(); }
    // The clocks belong to the process, not to the fixture. Without the reset, the fixed dates of
    // AddressMapping would still hold in whichever test runs next.
    void TearDown() override
    {
        Clocks::setWorkingDate(TDateTime());
        Clocks::setRealClock({});
    }

    // Builds the path only and creates nothing, so a name that was never written serves as the
    // missing file in ReadingSeveralCards.
    QString file(const char *name = "karte.vcf") const { return dir.filePath(QString::fromLatin1(name)); }

    // The file's lines (Windows-1252, CR LF).
    QStringList lines(const QString &name) const
    {
        // Opened without the Text flag, so that CR LF arrives unchanged and the line ends
        // themselves are checked.
        QFile f(name);
        // EXPECT instead of ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so cannot stand in a function that returns a list.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = Win1252::decode(f.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Drops the final CR LF so that split gives no empty last entry: "A\r\nB\r\n" becomes "A",
        // "B". A lone LF would stay inside an entry and make the comparison fail.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    // Replaces the file with exactly these bytes, in whatever character set and line ends the case
    // needs. A failed ASSERT leaves only this helper, not the calling test. The file is closed
    // when f goes out of scope, so a read right after the call sees the whole content.
    void writeRaw(const QByteArray &bytes, const char *name = "karte.vcf") const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // REV is written in UTC: a zone other than UTC shows the conversion.
    ScopedEnvironment berlin{"TZ", "Europe/Berlin"};
    // Deleted with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(VCardTest, WritesOnlyTheGivenProperties)
{
    // One filled component is enough for the N line, which then keeps the separators of the empty
    // ones: family, given, additional names and prefix make three semicolons. FN has no line
    // because it is empty. The ü is byte FC in Windows-1252.
    TvzkVCardRecord r;
    r.FamilyName = QStringLiteral("Müller");
    ASSERT_TRUE(WriteVCard(file(), r));
    EXPECT_EQ(lines(file()), QStringList({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"),
                                          QStringLiteral("N;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:M=FCller;;;"),
                                          QStringLiteral("END:VCARD")}));

    // Without any name there is neither an N nor an FN line. The encoding is chosen per line: the
    // blanks around " Firma " and the "=" in the e-mail address force quoted-printable there,
    // while the plain address keeps its blank in "Hauptstr. 1" as it is. The address has seven
    // components, so street, city and postal code stand third, fourth and sixth. The gender "w" is
    // written as Female.
    TvzkVCardRecord a;
    a.WorkStreet = QStringLiteral("Hauptstr. 1");
    a.WorkCity = QStringLiteral("Ulm");
    a.WorkPostalCode = QStringLiteral("89073");
    a.OrgName = QStringLiteral(" Firma ");
    a.Gender = QStringLiteral("w");
    a.Email = QStringLiteral("a=b@c.de");
    WriteVCard(file(), a);
    EXPECT_EQ(lines(file()),
              QStringList({QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1"), QStringLiteral("ORG;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:=20Firma=20"),
                           QStringLiteral("ADR;WORK:;;Hauptstr. 1;Ulm;;89073;"),
                           QStringLiteral("EMAIL;PREF;INTERNET;CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:a=3Db@c.de"),
                           QStringLiteral("X-GENDER:Female"), QStringLiteral("END:VCARD")}));
}

TEST_F(VCardTest, RoundTrip)
{
    TvzkVCardRecord r;
    // The text "=E4" is meant literally. If its "=" were not encoded on writing, reading would
    // turn it into "ä". The "=" in the unit, the URL and the e-mail address below test the same
    // for their lines.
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
    // The euro sign lies outside Latin-1 but has a place in Windows-1252, so it shows which of the
    // two is used.
    r.Role = QStringLiteral("Preis 5 €");
    r.Gender = QStringLiteral("M");
    // Local time in Berlin. In March before the change to summer time the zone is one hour ahead
    // of UTC, so 09:07:06 is written as 080706Z.
    r.Rev = TDateTime::encodeDate(2024, 3, 5) + TDateTime::encodeTime(9, 7, 6).value();
    WriteVCard(file(), r);
    EXPECT_TRUE(lines(file()).contains(QStringLiteral("REV:20240305T080706Z")));

    TvzkVCardRecord b;
    ASSERT_TRUE(ReadVCard(file(), b, false));
    EXPECT_EQ(b.Version, "2.1");
    // NText holds the components of the N line after decoding, still joined by semicolons.
    EXPECT_EQ(b.NText, "Groß;Jürgen;Émile;Herr");
    // Compares through member pointers, so a new string field of the record is covered only once
    // it is added to this list. A failure shows the two values but not the field's name.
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
    // Equal only if reading turns the UTC time of the file back into local time; the file says
    // 08:07:06, the record 09:07:06.
    EXPECT_EQ(b.Rev, r.Rev);
    // The flags were not set in r: the reader derives them from the address lines it finds.
    EXPECT_TRUE(b.HasHomeAdr);
    EXPECT_TRUE(b.HasWorkAdr);
    EXPECT_EQ(VCardDateTimeISO(r.Rev), "2024-03-05T08:07:06Z");
}

// Values that cannot stand as they are: quoted-printable with every byte outside printable
// ASCII encoded, in Windows-1252 or, for characters it lacks, UTF-8, with the charset named;
// blanks that reading trims encoded too. Each one reads back unchanged and leaves the other
// fields empty.
TEST_F(VCardTest, ValuesWrittenQuotedPrintable)
{
    // One field set alone in an otherwise empty record, and the line it must produce.
    struct Fall {
        QString TvzkVCardRecord::*field;
        QString value;
        QString line;  // the property line written
    };
    // What follows the property name in an encoded line. The charset applies to the whole line, so
    // one character that Windows-1252 lacks moves its neighbours to UTF-8 too: with the Ł in the
    // value, the é of "Renée" becomes C3 A9 instead of E9.
    const QString utf8 = QStringLiteral(";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:");
    const QString ansi = QStringLiteral(";CHARSET=WINDOWS-1252;ENCODING=QUOTED-PRINTABLE:");
    // The values sit on the borders of the rule. Œ, the low and high quotes, ½ and € all exist in
    // Windows-1252, as 8C, 84, 93, BD and 80, so that value needs no UTF-8. U+0081 has no
    // character assigned there and goes out as C2 81. A comma is escaped with a backslash even
    // inside an encoded line. A unit without an organisation keeps the leading semicolon, as
    // otherwise it would be read back as the organisation.
    const Fall faelle[] = {
        {&TvzkVCardRecord::FN, QStringLiteral("Łukasz Ø"), QStringLiteral("FN") + utf8 + QStringLiteral("=C5=81ukasz=20=C3=98")},
        {&TvzkVCardRecord::FN, QStringLiteral("Renée Ørsted, Ł"), QStringLiteral("FN") + utf8 + QStringLiteral("Ren=C3=A9e=20=C3=98rsted\\,=20=C5=81")},
        {&TvzkVCardRecord::FN, QStringLiteral("Œuvre „Süd“ ½ €"), QStringLiteral("FN") + ansi + QStringLiteral("=8Cuvre=20=84S=FCd=93=20=BD=20=80")},
        {&TvzkVCardRecord::NamePrefix, QStringLiteral("Dr.  "), QStringLiteral("N") + ansi + QStringLiteral(";;;Dr.=20=20")},
        {&TvzkVCardRecord::GivenName, QStringLiteral(" Anna"), QStringLiteral("N") + ansi + QStringLiteral(";=20Anna;;")},
        {&TvzkVCardRecord::Title, QStringLiteral("Zeile\r\n2 = ä"), QStringLiteral("TITLE") + ansi + QStringLiteral("Zeile=0D=0A2=20=3D=20=E4")},
        {&TvzkVCardRecord::Title, QStringLiteral("\uFEFFText"), QStringLiteral("TITLE") + utf8 + QStringLiteral("=EF=BB=BFText")},
        {&TvzkVCardRecord::Title, QStringLiteral("A\u0081B"), QStringLiteral("TITLE") + utf8 + QStringLiteral("A=C2=81B")},
        {&TvzkVCardRecord::HomeCountry, QStringLiteral("DE "), QStringLiteral("ADR;HOME") + ansi + QStringLiteral(";;;;;;DE=20")},
        {&TvzkVCardRecord::OrgName, QStringLiteral("Kita "), QStringLiteral("ORG") + ansi + QStringLiteral("Kita=20")},
        {&TvzkVCardRecord::OrgUnit, QStringLiteral("Krippe"), QStringLiteral("ORG:;Krippe")},
    };
    for (const Fall &f : faelle) {
        // Names the case in each failure below, as the checks are the same for the whole table.
        SCOPED_TRACE(f.line.toStdString());
        TvzkVCardRecord r;
        r.*f.field = f.value;
        WriteVCard(file(), r);
        // Index 2 is the first line after BEGIN and VERSION. value() gives an empty string if the
        // line is missing, so the check fails instead of running past the end.
        EXPECT_EQ(lines(file()).value(2), f.line);
        TvzkVCardRecord b;
        ASSERT_TRUE(ReadVCard(file(), b, false));
        // Fields not set in r are empty, so this also catches a value that slips into a
        // neighbouring component.
        for (const auto field : {&TvzkVCardRecord::FN, &TvzkVCardRecord::FamilyName, &TvzkVCardRecord::GivenName,
                                 &TvzkVCardRecord::NamePrefix, &TvzkVCardRecord::OrgName, &TvzkVCardRecord::OrgUnit,
                                 &TvzkVCardRecord::Title, &TvzkVCardRecord::HomeCountry})
            EXPECT_EQ(b.*field, r.*field);
    }
}

TEST_F(VCardTest, CardsOfOtherAddressBooks)
{
    // The card as bytes, since the cases differ in character set and line ends, and a function
    // with its own checks, since each card fills different fields.
    struct Fall { const char *name; QByteArray card; std::function<void(const TvzkVCardRecord &)> check; };
    // Some literals are split after a hex escape, as in "\xDF" "e". An escape takes every hex
    // digit that follows, so an "e" or "B" directly behind it would become part of the number.
    const Fall faelle[] = {
        {"vCard 2.1 with quoted-printable and folded lines",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=de:M\xFCller;Hans\r\nN:Meier;Anna;;Frau\r\n"
         "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Stra=DFe 1;Ulm;BW;89073;DE\r\n"
         "ADR;WORK:;;Lange\r\n Stra\xDF" "e 5 ;K\xF6ln\r\ntel;cell;voice:0170 1\r\nTEL;VOICE:0731 2\r\n"
         "REV:2024-03-05T08:07:06Z\r\nNOTE:x=41\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             // The card has two N lines, and the later one counts.
             EXPECT_EQ(r.FamilyName, "Meier");
             EXPECT_EQ(r.NamePrefix, "Frau");
             EXPECT_EQ(r.HomeStreet, "Straße 1");
             EXPECT_EQ(r.HomeRegion, "BW");
             EXPECT_EQ(r.HomePostalCode, "89073");
             EXPECT_EQ(r.HomeCountry, "DE");
             // Unfolding removes the line end and the one blank after it, so "Lange" and "Straße"
             // join without a gap. The blank before the next semicolon belongs to the street and
             // stays.
             EXPECT_EQ(r.WorkStreet, "LangeStraße 5 ");
             EXPECT_EQ(r.WorkCity, "Köln");
             EXPECT_EQ(r.TelCell, "0170 1");
             // A number marked only as VOICE has no location and is taken as the home number.
             EXPECT_EQ(r.TelHome, "0731 2");
             EXPECT_TRUE(r.HasHomeAdr && r.HasWorkAdr);
             // The form of REV with dashes and colons leaves Rev at its default; the compact form
             // that WriteVCard produces is read.
             EXPECT_EQ(r.Rev, TDateTime());
         }},
        {"vCard 3.0 with TYPE lists in UTF-8",
         "\xEF\xBB\xBF" "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:J\xC3\xBCrgen Gro\xC3\x9F\r\nN:Gro\xC3\x9F;J\xC3\xBCrgen;;;\r\n"
         "TEL;TYPE=CELL:0170 9\r\nEMAIL;TYPE=INTERNET:j@g.de\r\nUID:abcd-ef01-2345\r\nORG:Firma\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.Version, "3.0");
             EXPECT_EQ(r.FN, "Jürgen Groß");
             EXPECT_EQ(r.GivenName, "Jürgen");
             EXPECT_EQ(r.TelCell, "0170 9");
             EXPECT_EQ(r.Email, "j@g.de");
             EXPECT_EQ(r.UID, "abcd-ef01-2345");
             // The import GUID is the UID without its dashes.
             EXPECT_EQ(VCardImportGUID(r), "abcdef012345");
             EXPECT_EQ(r.OrgName, "Firma");
             // An ORG line with a single component leaves the unit empty.
             EXPECT_EQ(r.OrgUnit, "");
         }},
        {"UTF-8 quoted-printable beside the code page's, soft line breaks joined",
         "BEGIN:VCARD\r\nN;CHARSET=utf-8;ENCODING=QUOTED-PRINTABLE:A=3Bb; =C5=81ukasz ;;Dr.=20\r\n"
         "FN;ENCODING=QUOTED-PRINTABLE:M=FCller =3D=20=\r\n=9Ar=E9 =\r\n=BD\r\nTITLE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E4=G1=\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             // Components are split before the quoted-printable is decoded. An encoded semicolon,
             // =3B, therefore stays inside the name, while a bare one separates.
             EXPECT_EQ(r.FamilyName, "A;b");
             // Bare blanks around the component are trimmed, but the encoded blank in "Dr.=20" on
             // the same line is kept. This is why the writer encodes blanks at the edges of a
             // value.
             EXPECT_EQ(r.GivenName, "Łukasz");
             EXPECT_EQ(r.NamePrefix, "Dr. ");
             // The line is joined from three pieces. The "=" at a line end is a soft break and
             // disappears, while =3D and =20 just before the first break are content.
             EXPECT_EQ(r.FN, "Müller = šré ½");  // all of Windows-1252, the card's code page
             // E4 alone is not a complete UTF-8 sequence and becomes the replacement character.
             // "=G1" is no hex pair and stays as text. The last "=" is dropped without drawing
             // END:VCARD into the title.
             EXPECT_EQ(r.Title, QStringLiteral("\uFFFD=G1"));
         }},
        {"charset parameters are read, with or without quoted-printable",
         "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=UTF-8:J\xC3\xBCrgen\nORG;CHARSET=ISO-8859-1:K\xF6ln\n"
         "TITLE;CHARSET=X-UNBEKANNT:T\nEMAIL;WORK;INTERNET:w@x.de\nREV:20240101T000000\nEND:VCARD",
         [](const TvzkVCardRecord &r) {
             EXPECT_EQ(r.FN, "Jürgen");
             EXPECT_EQ(r.OrgName, "Köln");
             // A value in an unknown charset is left out rather than read in a guessed one.
             EXPECT_EQ(r.Title, "");
             EXPECT_EQ(r.Email, "w@x.de");
             // Without a Z the time is taken as local. Read as UTC, it would come out as one
             // o'clock in Berlin.
             EXPECT_EQ(r.Rev, TDateTime::encodeDate(2024, 1, 1));
         }},
        {"a folded line without a colon is left out; a name folded before its colon is read",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nX-NOTIZ;ENCODING=QUOTED-PRINTABLE\r\n " + QByteArray(3000, 'a')
             + "\r\n\tbbb=\r\nTEL;WO\r\n RK:0731 5\r\nN;CHARSET=WINDOWS-1252;ENCODING=QUOTED-\r\n PRINTABLE:M=FC=\r\n"
               "ller;Eva\r\nEND:VCARD\r\n",
         [](const TvzkVCardRecord &r) {
             // The line before has no colon but ends in "=". If that counted as a soft break, the
             // TEL line would be swallowed; instead it is read, and its own name is put together
             // from "WO" and "RK".
             EXPECT_EQ(r.TelWork, "0731 5");
             // Unfolding has to come first here: only the joined parameter says QUOTED-PRINTABLE,
             // and only then is the "=" after M=FC a soft break that continues with "ller".
             EXPECT_EQ(r.FamilyName, "Müller");
             EXPECT_EQ(r.GivenName, "Eva");
         }},
    };
    for (const Fall &f : faelle) {
        writeRaw(f.card);
        TvzkVCardRecord r;
        // The name is streamed in because the trace starts one line later. A card that cannot be
        // read ends the test, so the remaining cases do not run.
        ASSERT_TRUE(ReadVCard(file(), r, false)) << f.name;
        SCOPED_TRACE(f.name);
        f.check(r);
    }
}

TEST_F(VCardTest, ReadingSeveralCards)
{
    // Empty lines before and between cards are passed over, and BEGIN and END may be in lower
    // case.
    writeRaw("\r\nBEGIN:VCARD\r\nFN:Eins\r\nEND:VCARD\r\n\r\nbegin:vcard\r\nFN:Zwei\r\nend:vcard\r\n"
             "BEGIN:VCARD\r\nFN:Drei\r\nEND:VCARD\r\n");
    QStringList names;
    ReadVCards(file(), [&names](const TvzkVCardRecord &r, bool &) { names << r.FN; });
    EXPECT_EQ(names, QStringList({QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")}));
    names.clear();
    // The callback ends the reading through its second parameter. It is set on the second card, so
    // "Drei" is no longer delivered.
    ReadVCards(file(), [&names](const TvzkVCardRecord &r, bool &stop) { names << r.FN; stop = names.size() == 2; });
    EXPECT_EQ(names.size(), 2);

    // The first line is empty: no card for ReadVCard.
    ScopedHeadless ui;
    TvzkVCardRecord r;
    // ReadVCards finds three cards in this same file; ReadVCard wants the card to start on the
    // first line.
    EXPECT_FALSE(ReadVCard(file(), r, true));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Datei %1 enthält keine gültige VCard").arg(file()));
    EXPECT_FALSE(ReadVCard(file("fehlt.vcf"), r, true));
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Datei\r%1\rnicht vorhanden.").arg(file("fehlt.vcf")));
    // An empty file also fails, but without a message: the count stays at the two from the invalid
    // and the missing file.
    writeRaw("", "leer.vcf");
    EXPECT_FALSE(ReadVCard(file("leer.vcf"), r, true));
    EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(VCardTest, AddressMapping)
{
    Clocks::setWorkingDate(TDateTime::encodeDate(2026, 12, 16));
    // The two clocks differ by four days so that the test can tell them apart. Rev takes the date
    // from the working date and the time of day from the real clock: 16 December plus 0.5, which
    // is noon, and not the 20th.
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
    // The gender comes out as a capital letter, and the form of address derived from it ends in a
    // blank.
    EXPECT_EQ(r.Gender, "W");
    EXPECT_EQ(r.NamePrefix, "Frau ");
    EXPECT_EQ(r.HomeStreet, "Weg 2");
    EXPECT_EQ(r.WorkStreet, "");
    EXPECT_EQ(r.TelHome, "1");
    EXPECT_EQ(r.TelWork, "2");
    EXPECT_EQ(r.Rev, TDateTime::encodeDate(2026, 12, 16) + 0.5);
    // With this ART the address goes to the work fields, and the telephone numbers change places
    // with it: TEL1 is now the work number and TEL2 the home number.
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
    // Set before the call, because ART decides whether home or work fields of the card are taken.
    neu.ART = QStringLiteral("1");
    VCardInImportAdresse(gelesen, neu);
    // GESCHL is not in this list, since "w" comes back as "W"; it is checked on its own below.
    for (const auto field : {&TvzkVCardAdresse::KURZ, &TvzkVCardAdresse::NAM, &TvzkVCardAdresse::VOR,
                             &TvzkVCardAdresse::STR, &TvzkVCardAdresse::ORT, &TvzkVCardAdresse::PLZ,
                             &TvzkVCardAdresse::TEL1, &TvzkVCardAdresse::TEL2})
        EXPECT_EQ(neu.*field, adr.*field);
    EXPECT_EQ(neu.AN1, adr.KURZ);
    EXPECT_EQ(neu.GESCHL, "W");
    EXPECT_TRUE(neu.ANREDE.startsWith(QStringLiteral("SGF")));

    // Editing: the work address only for a card that has one and an address that is no guardian.
    TvzkVCardRecord karte;
    // Filled by hand, not read from a file. FN and the single name fields stay empty, so KURZ
    // falls back to NText as it stands, and HasWorkAdr has to be set here because no reader does
    // it.
    karte.NText = QStringLiteral("Roth;Tim");
    karte.HomeStreet = QStringLiteral("Privat 1");
    karte.WorkStreet = QStringLiteral("Dienst 1");
    karte.HasWorkAdr = true;
    karte.TelWork = QStringLiteral("9");
    TvzkVCardAdresse bearbeitet;
    bearbeitet.ART = QStringLiteral("5");
    // An old value to show that an empty field of the card does not erase what the address has.
    // The card's only number is the work number and goes to TEL1; with no home number, TEL2 stays.
    bearbeitet.TEL2 = QStringLiteral("alt");
    VCardInAdresse(karte, bearbeitet);
    EXPECT_EQ(bearbeitet.KURZ, "Roth;Tim");
    EXPECT_EQ(bearbeitet.STR, "Dienst 1");
    EXPECT_EQ(bearbeitet.TEL1, "9");
    EXPECT_EQ(bearbeitet.TEL2, "alt");
    // The same card and the same address, now a guardian's: the home street replaces "Dienst 1"
    // although HasWorkAdr is still true.
    bearbeitet.ART = QStringLiteral("2");
    VCardInAdresse(karte, bearbeitet);
    EXPECT_EQ(bearbeitet.STR, "Privat 1");
}

TEST_F(VCardTest, ImportSkipsCardsWithoutUidOrName)
{
    // The first card has a UID but no name, the second a name but no UID, and both are kept. The
    // third has neither; a telephone number and an e-mail address are not enough.
    writeRaw("BEGIN:VCARD\r\nUID:1234-5678\r\nTEL;HOME:1\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nN:Roth;Tim\r\nADR;WORK:;;Dienst 1;Ulm;;89073;\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nTEL;HOME:2\r\nEMAIL;PREF;INTERNET:x@y.de\r\nEND:VCARD\r\n");
    QList<TvzkVCardAdresse> gespeichert;
    const TvzkVCardImport ergebnis =
        ImportVCards(file(), QStringLiteral("4"), [&](const TvzkVCardAdresse &a) { gespeichert << a; });
    EXPECT_EQ(ergebnis.Gespeichert, 2);
    EXPECT_EQ(ergebnis.Uebersprungen, 1);
    // Stops here if the number is wrong, as the lines below access the entries by index.
    ASSERT_EQ(gespeichert.size(), 2);
    EXPECT_EQ(gespeichert[0].GUID, "12345678");
    // Both cards are imported with the same ART. This one has no work address, so its home number
    // goes to TEL1; the next has one, and its work street goes to STR.
    EXPECT_EQ(gespeichert[0].TEL1, "1");
    EXPECT_EQ(gespeichert[1].GUID, "");
    // Put together from family and given name with a comma, unlike the NText fallback in
    // AddressMapping, which keeps the semicolon.
    EXPECT_EQ(gespeichert[1].KURZ, "Roth, Tim");
    EXPECT_EQ(gespeichert[1].ART, "4");
    EXPECT_EQ(gespeichert[1].STR, "Dienst 1");
}

// The forms in which address books write the same property; each card holds one line.
TEST_F(VCardTest, PropertyForms)
{
    struct Fall {
        const char *line;
        QString TvzkVCardRecord::*field;  // nullptr: the line fills nothing
    };
    // The value is the same in each case, so only the place where it turns up differs. Upper and
    // lower case, a group such as "item1.", a quoted TYPE list and PREF do not change the result.
    // A fax without a location counts as home. An address marked both HOME and WORK fills neither
    // street, and neither do X400, PAGER, a TITLE with a location or a BASE64 value fill anything.
    // In the ADR lines the value stands third, which is the street.
    const Fall faelle[] = {
        {"EMAIL:a@b.de", &TvzkVCardRecord::Email},
        {"EMAIL;INTERNET:a@b.de", &TvzkVCardRecord::Email},
        {"EMAIL;TYPE=INTERNET:a@b.de", &TvzkVCardRecord::Email},
        {"EMAIL;type=INTERNET;type=HOME;type=pref:a@b.de", &TvzkVCardRecord::Email},
        {"item1.EMAIL;TYPE=INTERNET,WORK:a@b.de", &TvzkVCardRecord::Email},
        {"EMAIL;PREF;INTERNET:a@b.de", &TvzkVCardRecord::Email},
        {"EMAIL;X400:a@b.de", nullptr},
        {"TEL:a@b.de", &TvzkVCardRecord::TelHome},
        {"TEL;VOICE:a@b.de", &TvzkVCardRecord::TelHome},
        {"TEL;TYPE=HOME,VOICE:a@b.de", &TvzkVCardRecord::TelHome},
        {"TEL;PREF;CELL:a@b.de", &TvzkVCardRecord::TelCell},
        {"TEL;TYPE=CELL:a@b.de", &TvzkVCardRecord::TelCell},
        {"TEL;CELL;VOICE:a@b.de", &TvzkVCardRecord::TelCell},
        {"TEL;TYPE=WORK,VOICE:a@b.de", &TvzkVCardRecord::TelWork},
        {"TEL;VOICE;WORK:a@b.de", &TvzkVCardRecord::TelWork},
        {"TEL;TYPE=\"work,voice\";PREF=1:a@b.de", &TvzkVCardRecord::TelWork},
        {"TEL;FAX;WORK:a@b.de", &TvzkVCardRecord::FaxWork},
        {"TEL;TYPE=HOME;TYPE=FAX:a@b.de", &TvzkVCardRecord::FaxHome},
        {"TEL;FAX:a@b.de", &TvzkVCardRecord::FaxHome},
        {"TEL;PAGER:a@b.de", nullptr},
        {"ADR;TYPE=WORK,POSTAL;TYPE=PREF:;;a@b.de;;;;", &TvzkVCardRecord::WorkStreet},
        {"ADR;TYPE=home:;;a@b.de;;;;", &TvzkVCardRecord::HomeStreet},
        {"ADR;HOME;WORK:;;a@b.de;;;;", nullptr},
        {"URL;TYPE=WORK:a@b.de", &TvzkVCardRecord::UrlWork},
        {"URL:a@b.de", &TvzkVCardRecord::UrlWork},
        {"TITLE;LANGUAGE=de:a@b.de", &TvzkVCardRecord::Title},
        {"TITLE;WORK:a@b.de", nullptr},
        {"FN;ENCODING=BASE64:a@b.de", nullptr},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.line);
        // Starting with a QByteArray makes each "+" join bytes; two plain literals could not be
        // added.
        writeRaw(QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n") + f.line + "\r\nEND:VCARD\r\n");
        TvzkVCardRecord r;
        ASSERT_TRUE(ReadVCard(file(), r, false));
        // Exactly the expected field may hold the value. For a nullptr case no member pointer
        // matches, so the whole list has to be empty.
        for (const auto field : {&TvzkVCardRecord::Email, &TvzkVCardRecord::TelHome, &TvzkVCardRecord::TelWork,
                                 &TvzkVCardRecord::TelCell, &TvzkVCardRecord::FaxHome, &TvzkVCardRecord::FaxWork,
                                 &TvzkVCardRecord::UrlWork, &TvzkVCardRecord::Title, &TvzkVCardRecord::FN,
                                 &TvzkVCardRecord::WorkStreet, &TvzkVCardRecord::HomeStreet})
            EXPECT_EQ(r.*field, field == f.field ? QStringLiteral("a@b.de") : QString());
    }
}

// A number without a location fills the home number only while that is empty: an explicit
// TEL;HOME stays, before or after it; the same for a fax and a URL without a location.
TEST_F(VCardTest, ANumberWithoutLocationNeverOverwritesAnExplicitOne)
{
    struct Fall {
        const char *lines;
        QString TvzkVCardRecord::*field;
        const char *value;
    };
    // The first two cases hold the same lines in both orders, and 111 wins each time: an explicit
    // number is not overwritten and itself overwrites 222. Between two numbers without a location
    // the first stays, so 333 is dropped.
    const Fall faelle[] = {
        {"TEL;HOME:111\r\nTEL:222", &TvzkVCardRecord::TelHome, "111"},
        {"TEL:222\r\nTEL;HOME:111", &TvzkVCardRecord::TelHome, "111"},
        {"TEL:222\r\nTEL:333", &TvzkVCardRecord::TelHome, "222"},
        {"TEL;HOME;FAX:111\r\nTEL;FAX:222", &TvzkVCardRecord::FaxHome, "111"},
        {"URL;WORK:http://a.de\r\nURL:http://b.de", &TvzkVCardRecord::UrlWork, "http://a.de"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.lines);
        writeRaw(QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n") + f.lines + "\r\nEND:VCARD\r\n");
        TvzkVCardRecord r;
        ASSERT_TRUE(ReadVCard(file(), r, false));
        EXPECT_EQ(r.*f.field, QString::fromLatin1(f.value));
    }
}

// Cards as phones, webmail and desktop address books write them.
TEST_F(VCardTest, CardsOfPhonesWebmailAndDesktops)
{
    // A phone (vCard 2.1): UTF-8 quoted-printable with soft line breaks, no byte-order mark.
    writeRaw("BEGIN:VCARD\r\nVERSION:2.1\r\n"
             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller-L=C3=BCdenscheid;J=C3=\r\n"
             "=BCrgen;;;\r\n"
             "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller-L=C3=BCdens=\r\n"
             "cheid\r\n"
             "TEL;CELL;PREF:+49 170 1\r\nTEL;HOME:0731 2\r\nEMAIL;HOME:j@m.de\r\n"
             "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Gro=C3=9Fe Str. 1;Ulm;;89073;\r\nEND:VCARD\r\n");
    // Used again for the two cards below. The checks after each read therefore concern fields that
    // the card just read sets itself.
    TvzkVCardRecord r;
    ASSERT_TRUE(ReadVCard(file(), r, false));
    EXPECT_EQ(r.FamilyName, "Müller-Lüdenscheid");
    // The soft break falls between the two bytes of the ü, C3 and BC. The lines have to be joined
    // before the UTF-8 is decoded, or neither half would give a character.
    EXPECT_EQ(r.GivenName, "Jürgen");
    EXPECT_EQ(r.FN, "Jürgen Müller-Lüdenscheid");
    EXPECT_EQ(r.TelCell, "+49 170 1");
    EXPECT_EQ(r.TelHome, "0731 2");
    EXPECT_EQ(r.Email, "j@m.de");
    EXPECT_EQ(r.HomeStreet, "Große Str. 1");

    // Webmail (vCard 3.0): UTF-8 without a mark, groups, TYPE lists, escapes, folded lines.
    writeRaw("BEGIN:VCARD\nVERSION:3.0\nFN:Gr\xC3\xB6\xC3\x9F" "e\\, Anna\nN:Gr\xC3\xB6\xC3\x9F" "e;Anna;;;\n"
             "item1.EMAIL;TYPE=INTERNET:a@web.de\nitem1.X-ABLabel:\nTEL;TYPE=WORK,VOICE:0221 1\n"
             "ADR;TYPE=WORK:;;Am Ring 1\\, Hof;K\xC3\xB6ln;;50667;Deutsch\n  land\n"
             "TITLE:Leitung\\, Kita\\nHaus 2\nEND:VCARD\n");
    ASSERT_TRUE(ReadVCard(file(), r, false));
    EXPECT_EQ(r.FN, "Größe, Anna");
    EXPECT_EQ(r.FamilyName, "Größe");
    EXPECT_EQ(r.Email, "a@web.de");
    EXPECT_EQ(r.TelWork, "0221 1");
    EXPECT_EQ(r.WorkStreet, "Am Ring 1, Hof");
    EXPECT_EQ(r.WorkCity, "Köln");
    // The continuation starts with two blanks. Unfolding removes one and the other is the gap
    // between the words.
    EXPECT_EQ(r.WorkCountry, "Deutsch land");
    // The backslash and "n" in the file stand for a line break inside the value, and the backslash
    // before the comma disappears.
    EXPECT_EQ(r.Title, "Leitung, Kita\nHaus 2");

    // A desktop address book (vCard 2.1): Windows-1252 quoted-printable with its charset.
    writeRaw("BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=de;CHARSET=Windows-1252:Stra\xDF" "er;Ren\xE9\r\n"
             "ORG;ENCODING=QUOTED-PRINTABLE;CHARSET=Windows-1252:B=FCro =84Nord=93\r\n"
             "TEL;WORK;VOICE:07 1\r\nTEL;WORK;FAX:07 2\r\nEMAIL;PREF;INTERNET:r@s.de\r\nEND:VCARD\r\n");
    ASSERT_TRUE(ReadVCard(file(), r, false));
    // The N line names a charset but no encoding, so its bytes are taken directly; the ORG line
    // gives the encoding before the charset, which makes no difference.
    EXPECT_EQ(r.FamilyName, "Straßer");
    EXPECT_EQ(r.GivenName, "René");
    EXPECT_EQ(r.OrgName, "Büro „Nord“");
    EXPECT_EQ(r.TelWork, "07 1");
    EXPECT_EQ(r.FaxWork, "07 2");
    EXPECT_EQ(r.Email, "r@s.de");
}

// ";", "," and "\" inside names, the organisation and the address stay in their field.
TEST_F(VCardTest, SeparatorsInValuesAreEscaped)
{
    TvzkVCardRecord r;
    r.FamilyName = QStringLiteral("Meier;Schulz");
    r.GivenName = QStringLiteral("Eva, Marie");
    r.FN = QStringLiteral("Meier, Eva");
    r.OrgName = QStringLiteral("A\\B");
    r.HomeStreet = QStringLiteral("Weg 1;2");
    r.HomeCity = QStringLiteral("Ulm");
    WriteVCard(file(), r);
    const QStringList l = lines(file());
    // Each doubled backslash in these literals is one in the file, so the name is written as
    // Meier\;Schulz. A backslash in a value is itself doubled, as in the ORG line. With only ASCII
    // and no "=", none of the lines needs quoted-printable.
    EXPECT_EQ(l.value(2), QStringLiteral("N:Meier\\;Schulz;Eva\\, Marie;;"));
    EXPECT_EQ(l.value(3), QStringLiteral("FN:Meier\\, Eva"));
    EXPECT_EQ(l.value(4), QStringLiteral("ORG:A\\\\B"));
    EXPECT_EQ(l.value(5), QStringLiteral("ADR;HOME:;;Weg 1\\;2;Ulm;;;"));
    TvzkVCardRecord b;
    ASSERT_TRUE(ReadVCard(file(), b, false));
    // OrgUnit and HomeRegion are empty in r. They are listed because a separator that was not
    // escaped would push text into the components after it.
    for (const auto field : {&TvzkVCardRecord::FamilyName, &TvzkVCardRecord::GivenName, &TvzkVCardRecord::FN,
                             &TvzkVCardRecord::OrgName, &TvzkVCardRecord::OrgUnit, &TvzkVCardRecord::HomeStreet,
                             &TvzkVCardRecord::HomeCity, &TvzkVCardRecord::HomeRegion})
        EXPECT_EQ(b.*field, r.*field);
}

// Python's vobject, the vCard library of Debian's address tools: "read" prints a card's
// fields as JSON, "write" writes a vCard 3.0 of the fields given as JSON.
const char *const VobjectScript = R"(
import json, sys, vobject
from vobject.vcard import Address, Name
def text(v):
    return v if isinstance(v, str) else ','.join(v)
if sys.argv[1] == 'read':
    card = vobject.readOne(open(sys.argv[2], encoding='ascii', newline='').read())
    n = card.n.value
    out = {'FN': card.fn.value, 'FamilyName': text(n.family), 'GivenName': text(n.given),
           'AdditionalNames': text(n.additional), 'NamePrefix': text(n.prefix),
           'OrgName': text(card.org.value[0]), 'OrgUnit': text(card.org.value[1]), 'Title': card.title.value}
    for adr in card.contents['adr']:
        kind = 'Home' if 'HOME' in adr.singletonparams else 'Work'
        a = adr.value
        for field, value in (('POBox', a.box), ('Extended', a.extended), ('Street', a.street), ('City', a.city),
                             ('Region', a.region), ('PostalCode', a.code), ('Country', a.country)):
            out[kind + field] = text(value)
    for tel in card.contents['tel']:
        out['Tel' + ('Cell' if 'CELL' in tel.singletonparams else 'Work')] = tel.value
    out['Email'] = card.email.value
    print(json.dumps(out))
else:
    f = json.loads(sys.argv[3])
    card = vobject.vCard()
    card.add('n').value = Name(family=f['FamilyName'], given=f['GivenName'], additional=f['AdditionalNames'],
                               prefix=f['NamePrefix'])
    card.add('fn').value = f['FN']
    card.add('org').value = [f['OrgName'], f['OrgUnit']]
    card.add('title').value = f['Title']
    for kind in ('Home', 'Work'):
        adr = card.add('adr')
        adr.type_param = kind.upper()
        adr.value = Address(box=f[kind + 'POBox'], extended=f[kind + 'Extended'], street=f[kind + 'Street'],
                            city=f[kind + 'City'], region=f[kind + 'Region'], code=f[kind + 'PostalCode'],
                            country=f[kind + 'Country'])
    for kind in ('Cell', 'Work'):
        tel = card.add('tel')
        tel.type_param = [kind.upper(), 'VOICE']
        tel.value = f['Tel' + kind]
    email = card.add('email')
    email.type_param = 'INTERNET'
    email.value = f['Email']
    open(sys.argv[2], 'w', encoding='utf-8', newline='').write(card.serialize())
)";

// A card written by the program reads in vobject without loss, and one that vobject writes
// reads in the program without loss: names with umlauts, ";", "," and "\", lines in a value.
TEST_F(VCardTest, ExchangeWithVobject)
{
    // A trial import shows whether the library can be used. waitForFinished also returns false if
    // Python cannot be started, and a missing module ends with an exit code other than 0.
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import vobject")});
    if (!probe.waitForFinished(PatienceMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        SKIP_WITHOUT_COMPONENT() << "python3-vobject is not installed (scripts/install-deps installs it)";
    // Runs the script with the given arguments and returns what it prints. With -c, sys.argv[0] is
    // "-c", so "read" or "write" arrives as sys.argv[1]. No shell is involved, so the JSON needs
    // no quoting. After a failure the output may be empty, and the comparisons then fail as well.
    const auto python = [](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(VobjectScript)} + args);
        EXPECT_TRUE(p.waitForFinished(PatienceMs));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    };
    using F = QString TvzkVCardRecord::*;
    // Links the JSON keys with the record members for both directions. The names must match those
    // in the script, which builds some of them from parts, such as "Home" and "POBox".
    const std::pair<const char *, F> fields[] = {
        {"FN", &TvzkVCardRecord::FN}, {"FamilyName", &TvzkVCardRecord::FamilyName},
        {"GivenName", &TvzkVCardRecord::GivenName}, {"AdditionalNames", &TvzkVCardRecord::AdditionalNames},
        {"NamePrefix", &TvzkVCardRecord::NamePrefix}, {"OrgName", &TvzkVCardRecord::OrgName},
        {"OrgUnit", &TvzkVCardRecord::OrgUnit}, {"Title", &TvzkVCardRecord::Title},
        {"HomePOBox", &TvzkVCardRecord::HomePOBox}, {"HomeExtended", &TvzkVCardRecord::HomeExtended},
        {"HomeStreet", &TvzkVCardRecord::HomeStreet}, {"HomeCity", &TvzkVCardRecord::HomeCity},
        {"HomeRegion", &TvzkVCardRecord::HomeRegion}, {"HomePostalCode", &TvzkVCardRecord::HomePostalCode},
        {"HomeCountry", &TvzkVCardRecord::HomeCountry}, {"WorkPOBox", &TvzkVCardRecord::WorkPOBox},
        {"WorkExtended", &TvzkVCardRecord::WorkExtended}, {"WorkStreet", &TvzkVCardRecord::WorkStreet},
        {"WorkCity", &TvzkVCardRecord::WorkCity}, {"WorkRegion", &TvzkVCardRecord::WorkRegion},
        {"WorkPostalCode", &TvzkVCardRecord::WorkPostalCode}, {"WorkCountry", &TvzkVCardRecord::WorkCountry},
        {"TelCell", &TvzkVCardRecord::TelCell}, {"TelWork", &TvzkVCardRecord::TelWork},
        {"Email", &TvzkVCardRecord::Email},
    };
    // Each field of the table gets text. A key missing from the JSON reads as an empty string, so
    // a lost value would go unnoticed if the field were empty here.
    TvzkVCardRecord r;
    r.FN = QStringLiteral("Müller-Lüdenscheid, Jürgen; Dr.");
    r.FamilyName = QStringLiteral("Müller-Lüdenscheid; Groß");
    r.GivenName = QStringLiteral("Jürgen, Renée");
    // Ł is not in Windows-1252, so the N line is written in UTF-8, while the characters of the
    // organisation below all fit the code page. The library thus has to follow the charset of each
    // line.
    r.AdditionalNames = QStringLiteral("Łukasz \\ Ø");
    r.NamePrefix = QStringLiteral("Dr.");
    r.OrgName = QStringLiteral("Kita „Sonne“, e.V.");
    r.OrgUnit = QStringLiteral("Krippe; Ü3 = 1/2 €");
    r.Title = QStringLiteral("Leitung\nHaus 2");
    r.HomePOBox = QStringLiteral("PF 1");
    r.HomeExtended = QStringLiteral("Hinterhaus\nlinks, 2. OG");
    r.HomeStreet = QStringLiteral("Straße 1; Hof");
    r.HomeCity = QStringLiteral("Köln");
    r.HomeRegion = QStringLiteral("NRW");
    r.HomePostalCode = QStringLiteral("50667");
    r.HomeCountry = QStringLiteral("Deutschland");
    r.WorkPOBox = QStringLiteral("a");
    r.WorkExtended = QStringLiteral("b");
    r.WorkStreet = QStringLiteral("Am Ring 5");
    r.WorkCity = QStringLiteral("Ulm");
    r.WorkRegion = QStringLiteral("BW");
    r.WorkPostalCode = QStringLiteral("89073");
    r.WorkCountry = QStringLiteral("DE");
    // Only cell and work numbers, because the script files a TEL that is not CELL under TelWork; a
    // home number would end up there too.
    r.TelCell = QStringLiteral("+49 170 1");
    r.TelWork = QStringLiteral("0731 2");
    r.Email = QStringLiteral("j.m@kita.de");

    WriteVCard(file(), r);
    // The script opens the file as ASCII, so a single unencoded umlaut would make it fail before
    // any field is compared.
    const QJsonObject read = QJsonDocument::fromJson(python({QStringLiteral("read"), file()})).object();
    for (const auto &[name, field] : fields)
        EXPECT_EQ(read.value(QLatin1String(name)).toString(), r.*field) << name;

    QJsonObject given;
    for (const auto &[name, field] : fields)
        given.insert(QLatin1String(name), r.*field);
    // A file of its own, so that the read below cannot pick up the card the program wrote.
    const QString written = file("vobject.vcf");
    python({QStringLiteral("write"), written, QString::fromUtf8(QJsonDocument(given).toJson(QJsonDocument::Compact))});
    TvzkVCardRecord b;
    ASSERT_TRUE(ReadVCard(written, b, false));
    // Shows that the card comes from the library, as WriteVCard writes version 2.1.
    EXPECT_EQ(b.Version, "3.0");
    for (const auto &[name, field] : fields)
        EXPECT_EQ(b.*field, r.*field) << name;
}

}  // namespace
