// The address data module on the test's address book: the vCard import by UID, the
// salutation from the gender, the mandate-reference check, the group exports and the pick
// lists of addresses.

#include "support/AdressTest.h"

#include "TStringObjList.h"
#include "TestDatabase.h"
#include "TextFile.h"
#include "dm_Adr.h"
#include "vz7_fib_records.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Checks the address module against the address book of AdressTest, mostly by what is committed in
// QJ_ADR afterwards. Import tests build vCard text, write it to the temporary folder, import it
// and then look at the module's counters, the stored rows and the closing message. The counters
// belong to the shared module object and describe its latest import, so they are read before the
// next one. The round-trip test joins export and import, while the salutation test works on a
// table in memory without stored addresses. The other tests cover mandate references, group files,
// variables and pick lists.
const auto *const dmAdrApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Builds one card as text. FN becomes "first name last name", and that is what the import stores
// as KURZ: Schulz and Eva are found later as "Eva Schulz".
QString Karte(const QString &Name, const QString &Vorname, const QString &UID, const QString &Tel)
{
    QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\nFN:%2 %1\r\n").arg(Name, Vorname);
    // Without a UID the whole line is left out, which is different from a card with an empty UID.
    if (!UID.isEmpty())
        text += QStringLiteral("UID:%1\r\n").arg(UID);
    return text + QStringLiteral("TEL;HOME:%1\r\nEND:VCARD\r\n").arg(Tel);
}

class DmAdr : public AdressTest {
protected:
    QString Datei(const QString &Name, const QString &Inhalt)
    {
        const QString path = Folder.filePath(Name);
        QFile file(path);
        // EXPECT because the method returns a value, where ASSERT does not compile. The file is
        // closed when the local QFile is destroyed on return, so callers import a complete file.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Inhalt.toLatin1());
        return path;
    }
};

TEST_F(DmAdr, ImportingTheSameFileTwiceChangesWhatTheFirstRunCreated)
{
    // The first two UIDs share 20 leading characters and differ in the last one. A key cut down to
    // 20 characters would merge Karl and Eva into one address.
    const QString prefix(20, u'a');
    const QString datei =
        Datei(QStringLiteral("karten.vcf"),
              Karte(QStringLiteral("Schmidt"), QStringLiteral("Karl"), prefix + QStringLiteral("-1"), QStringLiteral("111"))
                  + Karte(QStringLiteral("Schulz"), QStringLiteral("Eva"), prefix + QStringLiteral("-2"),
                          QStringLiteral("222"))
                  + Karte(QStringLiteral("Kurz"), QStringLiteral("Uwe"), QStringLiteral("kurze-uid"), QStringLiteral("333")));
    TdmAdr &dm = dmAdr();
    EXPECT_EQ(dm.ImportVCardDatei(9002, QStringLiteral("S"), true, datei), 3);
    EXPECT_EQ(std::tuple(dm.Gelesen, dm.Angelegt, dm.Geaendert), std::tuple(3, 3, 0));
    EXPECT_EQ(Meldungen().last(), QStringLiteral("3 VCards gelesen.\r3 neue VCards angelegt.\r0 VCards geändert.\r"));

    EXPECT_EQ(dm.ImportVCardDatei(9002, QStringLiteral("S"), false, datei), 3);
    // The counters start again with each import: the second run reports 3 read, not 6, and counts
    // the cards as changed instead of created.
    EXPECT_EQ(std::tuple(dm.Gelesen, dm.Angelegt, dm.Geaendert), std::tuple(3, 0, 3));
    // The address book itself has no GUIDs, so the three rows come from the cards; a second run
    // that inserted again would make six.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE GUID IS NOT NULL")).toInt(), 3);
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 FROM QJ_ADR WHERE KURZ='Eva Schulz'")).toString(), u"222");
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 FROM QJ_ADR WHERE KURZ='Karl Schmidt'")).toString(), u"111");
    EXPECT_EQ(Committed(QStringLiteral("SELECT TRIM(GUID) FROM QJ_ADR WHERE KURZ='Uwe Kurz'")).toString(), u"kurzeuid");
    // Each card once in the group, however often it was read.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G WHERE ADRGRP_ID=9002")).toInt(), 4);
}

// The key of a card is its UID without "-", cut to 38 characters; a UID is looked up unchanged
// first, so that a card this program exported (its GUID as UID) changes its address.
TEST_F(DmAdr, ACardFindsItsAddressByTheUIDWithoutDashesOrUnchanged)
{
    // Two stored forms to be found: 9101 holds braces and dashes and matches the card's UID
    // unchanged, 9102 holds a key without dashes and matches once they are removed from the card's
    // UID.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, GUID) VALUES "
                                    "(9101, 'S', 'Alt Eins', '{5b0e4c1a-3f7d-4a52-9c1e-7a2d0b6f8e31}')"));
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, GUID) VALUES (9102, 'S', 'Alt Zwei', 'abcdef0123456789')"));
    // Ten blocks of four characters: without the nine dashes 40 remain, and the cut to 38 drops
    // the final "78".
    const QString lang = QStringLiteral("1234-5678-9abc-def0-1234-5678-9abc-def0-1234-5678");
    const QString datei = Datei(
        QStringLiteral("uids.vcf"),
        Karte(QStringLiteral("Eins"), QStringLiteral("Neu"), QStringLiteral("{5b0e4c1a-3f7d-4a52-9c1e-7a2d0b6f8e31}"),
              QStringLiteral("1"))
            + Karte(QStringLiteral("Zwei"), QStringLiteral("Neu"), QStringLiteral("abcdef01-2345-6789"), QStringLiteral("2"))
            + Karte(QStringLiteral("Drei"), QStringLiteral("Neu"), lang, QStringLiteral("3")));
    TdmAdr &dm = dmAdr();
    EXPECT_EQ(dm.ImportVCardDatei(0, QStringLiteral("S"), false, datei), 3);
    // The third card has no counterpart and is created, the other two change existing rows.
    EXPECT_EQ(std::tuple(dm.Angelegt, dm.Geaendert), std::tuple(1, 2));
    // The new short name under the old ID shows that the row was updated and not replaced by
    // another.
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=9101")).toString(), u"Neu Eins");
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=9102")).toString(), u"Neu Zwei");
    EXPECT_EQ(Committed(QStringLiteral("SELECT TRIM(GUID) FROM QJ_ADR WHERE KURZ='Neu Drei'")).toString(),
              QString(lang).remove(u'-').left(38));
}

// A plain TEL fills the home number only while it is empty; a fax and a URL without a
// location are read. A value longer than its column is shortened and noted; a card the
// database refuses (its address held by another workstation) is left out alone, the cards
// around it are stored.
TEST_F(DmAdr, NumbersLongValuesAndARefusedCardInTheImport)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, GUID) VALUES (9103, 'S', 'Gesperrt', 'gesperrt1')"));
    // A second connection plays the other workstation. Its transaction has to be separate from the
    // module's, or the two updates would not conflict.
    FbConnection andere;
    andere.setParams(TestDatabase::embeddedParams(db.path));
    andere.attach();
    FbTransaction sperre(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    FbQuery halten(sperre);
    // The value stays the same, but the update still creates an uncommitted row version, and that
    // is what blocks other writers.
    halten.setSql(QStringLiteral("UPDATE QJ_ADR SET KURZ='Gesperrt' WHERE ID=9103"));
    halten.execute();

    // Three cards in this order: one that is stored, one whose key "gesperrt1" leads to the held
    // row, and one whose 70-character name is too long. The refused card stands in the middle so
    // that an import stopping there would lose the last one.
    const QByteArray karten =
        QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Tel;Tina\r\nFN:Tina Tel\r\nUID:tel-1\r\nTEL;HOME:111\r\n"
                   "TEL:222\r\nTEL;FAX:333\r\nURL:http://tina.example\r\nEND:VCARD\r\n")
        + "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Sperre;Sven\r\nFN:Sven Sperre\r\nUID:gesperrt-1\r\nEND:VCARD\r\n"
        + "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lang;Lena\r\nFN:" + QByteArray(70, 'L') + "\r\nUID:lang-1\r\nEND:VCARD\r\n";
    const QString datei = Folder.filePath(QStringLiteral("gemischt.vcf"));
    QFile file(datei);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(karten);
    file.close();
    TdmAdr &dm = dmAdr();
    // The result counts the cards read, including the refused one.
    EXPECT_EQ(dm.ImportVCardDatei(0, QStringLiteral("S"), true, datei), 3);
    // The lock must last through the whole import; released earlier, it would let the second card
    // update its address.
    sperre.rollback();
    // Tina and Lena are created. Sven's card would have been a change, but its update was refused,
    // so it counts in neither number.
    EXPECT_EQ(std::tuple(dm.Angelegt, dm.Geaendert), std::tuple(2, 0));
    // In SQL, joining with NULL gives NULL, so this one comparison also fails when any of the
    // three columns was left empty. TEL1 keeps 111 because the home number came before the plain
    // 222.
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 || '/' || FAX || '/' || URL FROM QJ_ADR WHERE GUID='tel1'")).toString(),
              u"111/333/http://tina.example");
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE GUID='lang1'")).toString(), QString(60, u'L'));
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=9103")).toString(), u"Gesperrt");
    const QString summe = Meldungen().last();
    EXPECT_TRUE(summe.contains(QStringLiteral("Gekürzt auf 60 Zeichen: KURZ"))) << summe.toStdString();
    EXPECT_TRUE(summe.contains(QStringLiteral("Nicht gespeichert: Sven Sperre"))) << summe.toStdString();
}

// A card without UID never updates an address: read again, it is a new address, which its
// short name (taken by the first reading) keeps out.
TEST_F(DmAdr, CardsWithoutUIDAlwaysMakeNewAddresses)
{
    const QString datei = Datei(QStringLiteral("ohne.vcf"),
                                Karte(QStringLiteral("Ohne"), QStringLiteral("Uid"), QString(), QStringLiteral("1")));
    dmAdr().ImportVCardDatei(0, QStringLiteral("S"), false, datei);
    EXPECT_EQ(std::tuple(dmAdr().Angelegt, dmAdr().Geaendert), std::tuple(1, 0));
    dmAdr().ImportVCardDatei(0, QStringLiteral("S"), false, datei);
    // The second reading neither creates nor changes anything, although it raises no error here.
    EXPECT_EQ(std::tuple(dmAdr().Angelegt, dmAdr().Geaendert), std::tuple(0, 0));
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Uid Ohne'")).toInt(), 1);
    // A file that does not exist gives -1, which keeps it apart from a count of cards.
    EXPECT_EQ(dmAdr().ImportVCardDatei(0, QStringLiteral("S"), true, Folder.filePath(QStringLiteral("fehlt.vcf"))), -1);
}

// An address exported as a vCard and imported again (its row removed in between, so that the
// card makes it anew) comes back with every field the card carries: a guardian's telephones
// and fax as home and work, every other address's as work and home, a second telephone
// without a first, the web page, and values that must be encoded or consist of separators only.
TEST_F(DmAdr, AnExportedAddressComesBackWithEveryField)
{
    // The order matters: the names serve as columns, as parameter names and, by index, as labels
    // for the values of each case.
    const QStringList felder = {"KURZ", "NAM", "VOR",  "GESCHL", "EMAIL", "HANDY", "STR",
                                "ORT",  "PLZ", "TEL1", "TEL2",   "FAX",   "URL"};
    struct Fall {
        const char *art;
        QStringList werte;  // in the order of felder
    };
    // Besides ordinary addresses there are rows with a second telephone or a fax alone, and rows
    // with separators, backslashes, an equals sign, the euro sign, umlauts or single spaces as
    // values. The spaces at the edges are deliberate, as an import that trims would lose them.
    const QList<Fall> faelle = {
        {"1", {"Berg, Eva", "Berg", "Eva", "W", "eva@berg.de", "0171 111", "Weg 2", "Ulm", "89073", "0731 1", "0731 2",
               "0731 9", "https://berg.de/eva"}},
        {"2", {"Berg, Tom", "Berg", "Tom", "M", "", "", "", "", "", "0731 3", "", "", ""}},
        {"2", {"Berg, Ida", "Berg", "Ida", "W", "", "", "", "", "", "", "0731 4", "0731 8", ""}},
        {"S", {"Kita Sonne", "Sonne", "", "", "info@sonne.de", "", "Hauptstr. 1", "Berlin", "10115", "030 1", "030 2",
               "030 9", "www.kita-sonne.de"}},
        {"S", {"Kita Mond", "Mond", "", "", "", "", "", "", "", "", "030 4", "", "http://mond.de/?a=1&b=2"}},
        {"L", {"Groß; Söhne, \\ Co", "Groß;", "Ève", "M", ";", "=", "Straße 1;2", "Köln,Deutz", ";", ";;", "+49 221 €",
               "; =", "ftp://groß.de/ä ö"}},
        {"M", {"Rand", "Rand ", " Rita", "W", "a=b\\c@x.de", ";", "; ;", " ", "", " ", "0221 9", " ", " x "}},
        {"M", {"Fax", "Fax", "", "", "", "", "", "", "", "", "", "0221 8", ""}},
    };
    // Reads the IDs in a transaction of its own, so each call sees what has been committed up to
    // then.
    const auto ids = [] {
        QSet<int> result;
        FbTransaction lesen(Datenbank().dbMandant.Connection());
        FbQuery query(lesen);
        query.setSql(QStringLiteral("SELECT ID FROM QJ_ADR"));
        for (query.execute(); !query.eof(); query.next())
            result.insert(query.field(0).asInt());
        return result;
    };
    for (qsizetype i = 0; i < faelle.size(); ++i) {
        const Fall &f = faelle[i];
        // Adds the short name of the case to failure messages, which would otherwise not tell the
        // passes of the loop apart.
        SCOPED_TRACE(f.werte.first().toStdString());
        // IDs from 9300 upwards stay clear of the address book's 101 to 108; the third case gets
        // 9302.
        const int id = 9300 + int(i);
        {
            // The block ends query and transaction before the export, which can then find the
            // committed row.
            FbTransaction schreiben(Datenbank().dbMandant.Connection());
            FbQuery einfuegen(schreiben);
            // The format supplies the first colon and the separator the others, giving "KURZ, NAM,
            // ..." for the columns and ":KURZ, :NAM, ..." for the parameters.
            einfuegen.setSql(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, %1) VALUES (:ID, :ART, :%2)")
                                 .arg(felder.join(QStringLiteral(", ")), felder.join(QStringLiteral(", :"))));
            einfuegen.param(QStringLiteral("ID")).setInt(id);
            einfuegen.param(QStringLiteral("ART")).setText(QString::fromLatin1(f.art));
            for (qsizetype k = 0; k < felder.size(); ++k) {
                // Empty values go in as NULL, the state of an address whose field was never
                // filled; after the import they are expected to read as empty text.
                if (f.werte[k].isEmpty())
                    einfuegen.param(felder[k]).setNull();
                else
                    einfuegen.param(felder[k]).setText(f.werte[k]);
            }
            einfuegen.execute();
            schreiben.commit();
        }
        const QString datei = Folder.filePath(QStringLiteral("adresse%1.vcf").arg(i));
        ASSERT_TRUE(dmAdr().ExportVCard(id, datei));
        ExecuteCommitted(QStringLiteral("DELETE FROM QJ_ADR WHERE ID=%1").arg(id));
        // Taken after the deletion and before the import, so that the difference of the two sets
        // is the imported row alone.
        const QSet<int> vorher = ids();
        ASSERT_EQ(dmAdr().ImportVCardDatei(0, QString::fromLatin1(f.art), false, datei), 1);
        // On failure the module's notes are printed, since they can name the reason a card was not
        // stored.
        ASSERT_EQ(dmAdr().Angelegt, 1) << dmAdr().Hinweise.join(u'\n').toStdString();
        const QSet<int> neue = ids() - vorher;
        // Has to stop the test when it fails, because the next line dereferences the first element
        // of the set.
        ASSERT_EQ(neue.size(), 1);
        const int neu = *neue.begin();
        // One query per column, so that a failure names the field that was lost.
        for (qsizetype k = 0; k < felder.size(); ++k)
            EXPECT_EQ(Committed(QStringLiteral("SELECT %1 FROM QJ_ADR WHERE ID=%2").arg(felder[k]).arg(neu)).toString(),
                      f.werte[k])
                << felder[k].toStdString();
    }
}

TEST_F(DmAdr, SalutationFollowsTheGender)
{
    // The first four values go into the row, the last three are what the call must leave there.
    struct Fall {
        QString geschl, anrede, an1, an2;
        QString anredeDanach, an1Danach, an2Danach;
    };
    // A salutation code for the wrong gender is exchanged: "SGH  Berg" with W becomes "SGF  Berg
    // ". Free text such as "Liebe Eva" stays, while empty AN1 and AN2 are still filled. With X or
    // no gender nothing changes. The spaces are part of the expected values.
    const Fall faelle[] = {
        {"W", "SGH  Berg", "", "", "SGF  Berg ", "Frau ", "Eva Berg"},
        {"M", "", "", "", "SGH Berg", "Herr ", "Eva Berg"},
        {"M", "SGH  Berg", "Herr ", "Eva Berg", "SGH  Berg", "Herr ", "Eva Berg"},
        {"W", "Liebe Eva", "", "", "Liebe Eva", "Frau ", "Eva Berg"},
        {"X", "SGH  Berg", "", "", "SGH  Berg", "", ""},
        {"", "", "", "", "", "", ""},
    };
    // The function takes the dataset it is to change, so a table in memory with the six fields is
    // enough.
    TjqnMemTable mem;
    for (const char *feld : {"GESCHL", "ANREDE", "AN1", "AN2", "NAM", "VOR"})
        mem.AddField(QString::fromLatin1(feld), ftString, 60);
    mem.open();
    for (const Fall &f : faelle) {
        mem.append();
        mem.field(QStringLiteral("GESCHL")).setText(f.geschl);
        mem.field(QStringLiteral("ANREDE")).setText(f.anrede);
        mem.field(QStringLiteral("AN1")).setText(f.an1);
        mem.field(QStringLiteral("AN2")).setText(f.an2);
        mem.field(QStringLiteral("NAM")).setText(QStringLiteral("Berg"));
        mem.field(QStringLiteral("VOR")).setText(QStringLiteral("Eva"));
        // Called while the appended row is still being edited, because it writes into the current
        // row; the row is posted after the checks.
        TdmAdr::SetAnredeAusGeschlecht(&mem);
        EXPECT_EQ(mem.field(QStringLiteral("ANREDE")).asText(), f.anredeDanach) << f.geschl.toStdString() << " " << f.anrede.toStdString();
        EXPECT_EQ(mem.field(QStringLiteral("AN1")).asText(), f.an1Danach);
        EXPECT_EQ(mem.field(QStringLiteral("AN2")).asText(), f.an2Danach);
        mem.post();
    }
}

TEST_F(DmAdr, MandateReferenceWithWrongCharactersOrOfAnotherAddress)
{
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET MANDATSREFERENZ='M-1' WHERE ID=102"));
    // An empty reference is accepted.
    EXPECT_FALSE(dmAdr().MandatsreferenzFehlerhaft(101, QString(), true));
    // The space is the wrong character, and the suggestion in the message puts a dash in its
    // place.
    EXPECT_TRUE(dmAdr().MandatsreferenzFehlerhaft(101, QStringLiteral("M 1"), true));
    EXPECT_EQ(Meldungen().last(),
              QStringLiteral("Die Mandatsreferenz enthält falsche Zeichen.\r\nFalsch M 1<> richtig wäre z.B: M-1"));
    EXPECT_TRUE(dmAdr().MandatsreferenzFehlerhaft(101, QStringLiteral("M-1"), true));
    EXPECT_EQ(Meldungen().last(), QStringLiteral("Die Mandatsreferenz M-1 existiert bereits für\rPapier & Co"));
    // The same reference is no duplicate for address 102, which owns it; the search has to leave
    // out the address being checked.
    EXPECT_FALSE(dmAdr().MandatsreferenzFehlerhaft(102, QStringLiteral("M-1"), true));
    // An apostrophe belongs to the SEPA set; it is looked up as it is, never part of the statement.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET MANDATSREFERENZ='M''1' WHERE ID=102"));
    EXPECT_TRUE(dmAdr().MandatsreferenzFehlerhaft(101, QStringLiteral("M'1"), false));
    // Written without spaces, so that it passes the character check and reaches the lookup. Placed
    // between quotes in the statement text it would read 'x'OR'P'LIKE'P', a condition true for any
    // row, and the result would turn to true.
    EXPECT_FALSE(dmAdr().MandatsreferenzFehlerhaft(101, QStringLiteral("x'OR'P'LIKE'P"), false));
}

TEST_F(DmAdr, GroupTextExportLeavesOutMembersWithoutPostcode)
{
    const QString datei = Folder.filePath(QStringLiteral("eltern.txt"));
    // Group 9001 has two members: 101 with a postcode and 103 without one.
    ASSERT_TRUE(dmAdr().ExportGruppeText(9001, datei, false));
    TextFile::Content content;
    ASSERT_TRUE(TextFile::read(datei, content));
    EXPECT_TRUE(content.lines.at(0).startsWith(QStringLiteral("Elternbeirat ")));
    // Compares everything after the heading, so a block for the second member would fail here as
    // well as a wrong line in the first.
    EXPECT_EQ(content.lines.mid(1),
              (QStringList{QString(22, u'='), "Müller, Anna", "Hauptstr. 1", "10115 Berlin", QString(22, u'-'),
                           "Handy:  0171 5550123", "Telefon:  030/123-45", "Fax:  030 999", QString(22, u'=')}));
    // Group 9003 has no members: the export reports false and must not leave an empty file behind.
    EXPECT_FALSE(dmAdr().ExportGruppeText(9003, Folder.filePath(QStringLiteral("leer.txt")), false));
    EXPECT_FALSE(QFile::exists(Folder.filePath(QStringLiteral("leer.txt"))));
    EXPECT_TRUE(dmAdr().ExportGruppeHTML(9002, Folder.filePath(QStringLiteral("presse.html"))));
}

TEST_F(DmAdr, VariablesAndPickLists)
{
    TStringObjList list;
    dmAdr().GetAdrVariablen(101, list, true);
    // Looks a value up by name. The marker for a missing name keeps it apart from an empty value,
    // so the GEBJAHR check below also proves that the variable exists.
    auto wert = [&list](const QString &Name) {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Strings(i) == Name)
                return list.Objects(i)->Str;
        return QStringLiteral("<fehlt>");
    };
    EXPECT_EQ(wert(QStringLiteral("KURZ")), u"Müller, Anna");
    EXPECT_EQ(wert(QStringLiteral("PLZORT")), u"10115 Berlin");
    // Address 101 has neither gender nor salutation stored, which leads to the neutral form.
    EXPECT_EQ(wert(QStringLiteral("ANREDEL")), u"Sehr geehrte Damen und Herren ");
    EXPECT_EQ(wert(QStringLiteral("GEBJAHR")), QString());
    QString name;
    dmAdr().GetAdrName(101, name);
    // Put together from first and last name, not taken from the short name "Müller, Anna".
    EXPECT_EQ(name, u"Anna Müller");

    const TvzkKeyList gruppe = dmAdr().FillGruppenAdrComboBoxDefault(9001);
    // The two members of the group plus the leading entry for no choice. Meier comes before Müller
    // although 101 was entered first, so the list does not follow the IDs.
    ASSERT_EQ(gruppe.Count(), 3);
    EXPECT_EQ(gruppe.Entries.at(0).Text, u"Nicht zugeordnet");
    EXPECT_EQ(gruppe.Entries.at(1).Text, u"Mitarbeiterin Meier");
    // Address 102 is the only one of kind L in the address book; its ID as text is the key.
    EXPECT_EQ(dmAdr().FillAdrArtComboBoxDefault(QStringLiteral("L")).Entries.at(1).Key, u"102");
}

}  // namespace
