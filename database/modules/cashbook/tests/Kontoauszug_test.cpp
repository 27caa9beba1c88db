// One statement, given as the online-banking CSV file and as a camt.052 report (data/auszug.*),
// read into the same statement record and booked as the same entries; a booking that fails
// books nothing.

#include "support/KubTest.h"

#include "Exceptions.h"
#include "Kontoauszug.h"
#include "ZipWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <ostream>

// A line in a failure message: date, amount, counterparty and purpose.
static void PrintTo(const TKontoauszugZeile &Z, std::ostream *Os)
{
    *Os << Z.Datum.toDate().toString(Qt::ISODate).toStdString() << ' ' << Z.Betrag.raw() << ' '
        << Z.GegenInhaber.toStdString() << " / " << Z.Zweck.toStdString() << " / " << Z.GegenIBAN.toStdString()
        << " / " << Z.Referenz.toStdString() << " / " << Z.Info.toStdString();
}

namespace {

const QString Daten = QStringLiteral(CAMT_XSD_DIR);

TDateTime D(int Tag)
{
    return TDateTime::encodeDate(2024, 3, Tag);
}

TKontoauszugZeile Zeile(int Tag, qint64 Cent, const char *Inhaber, const char *Zweck)
{
    TKontoauszugZeile z;
    z.Datum = z.Buchungstag = D(Tag);
    z.Betrag = Currency::fromCents(Cent);
    z.GegenInhaber = QString::fromUtf8(Inhaber);
    z.Zweck = QString::fromUtf8(Zweck);
    return z;
}

// The statement's lines as the two files give them.
QList<TKontoauszugZeile> Erwartet()
{
    return {Zeile(4, 125050, "Familie Müller", "Beitrag März"), Zeile(5, -1234, "Stadtwerke", "Strom Abschlag"),
            Zeile(6, -700, "Kiosk", "Milch")};
}

class Kontoauszug : public KubTest {
protected:
    void SetUp() override
    {
        KubTest::SetUp();
        Execute({"INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Giro', 'B')",
                 "INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (8, 'Giro camt', 'B')"});
    }
    QString Zip()
    {
        const QString zip = dir.filePath(QStringLiteral("umsaetze_1.zip"));
        ZipWriter w(zip);
        w.addFile(Daten + QStringLiteral("/auszug.xml"), QStringLiteral("auszug.xml"), 6);
        w.commit();
        return zip;
    }
    // The account's entries as "KURZ|DATUM|BETRAG|BEZ|GEGENINHABER|BELEG", by date.
    QStringList Entries(int Kub)
    {
        QStringList rows;
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT KURZ, DATUM, BETRAG, BEZ, GEGENINHABER, BELEG FROM QJ_KUBEA "
                                    "WHERE KUB_ID=%1 ORDER BY DATUM, ID")
                         .arg(Kub));
        for (query.execute(); !query.eof(); query.next())
            rows << QStringList({query.field(0).asText(), query.field(1).asDateTime().toDate().toString("dd.MM.yyyy"),
                                 query.field(2).asText(), query.field(3).asText(), query.field(4).asText(),
                                 query.field(5).asText()})
                        .join(u'|');
        query.close();
        CommitIfActive(tr());
        return rows;
    }

    QTemporaryDir dir;
};

TEST_F(Kontoauszug, CsvAndCamtGiveTheSameRecordAndTheSameEntries)
{
    TKontoauszug csv, camt;
    ASSERT_TRUE(KontoauszugAusCSV(Daten + QStringLiteral("/auszug.csv"), false, csv));
    ASSERT_TRUE(KontoauszugAusCamt(Zip(), camt));
    EXPECT_EQ(csv.Format, TKontoauszugFormat::CSV);
    EXPECT_EQ(camt.Format, TKontoauszugFormat::Camt);
    EXPECT_EQ(csv.Zeilen, Erwartet());
    EXPECT_EQ(camt.Zeilen, Erwartet());

    ASSERT_TRUE(
        dmKUB().ImportUmsaetzeCSV(7, QStringLiteral("Auszug"), false, D(1), Daten + QStringLiteral("/auszug.csv")));
    ASSERT_TRUE(dmKUB().ImportUmsaetzeCamt(8, QStringLiteral("Auszug"), false, D(1), Zip()));
    const QStringList erwartet{"Familie Müller|04.03.2024|1250,5|Beitrag März|Familie Müller|Auszug",
                               "Stadtwerke|05.03.2024|-12,34|Strom Abschlag|Stadtwerke|Auszug",
                               "Kiosk|06.03.2024|-7|Milch|Kiosk|Auszug"};
    EXPECT_EQ(Entries(7), erwartet);
    EXPECT_EQ(Entries(8), erwartet);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

// A line that cannot be booked fails the whole statement: the line before it is not kept.
TEST_F(Kontoauszug, FailedBookingBooksNothing)
{
    // The second line's id is taken already.
    Execute({"INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ) VALUES (GEN_ID(QJ_KUBEA, 0) + 2, 8, 'belegt')"});
    EXPECT_ANY_THROW(
        dmKUB().KontoauszugBuchen({TKontoauszugFormat::CSV, Erwartet(), {}}, 7, QStringLiteral("Auszug"), D(1)));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=7").toInt(), 0);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

// A camt file that is no zip archive, or a damaged one, is refused with a German reason.
TEST_F(Kontoauszug, ACamtFileThatIsNoArchiveOrADamagedOneIsRefusedInGerman)
{
    QFile ganz(Zip());
    ASSERT_TRUE(ganz.open(QIODevice::ReadOnly));
    const QByteArray archiv = ganz.readAll();
    QFile xml(Daten + QStringLiteral("/auszug.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // The entry's packed bytes (after the 30 bytes of its header and its name) with one changed.
    QByteArray verdorben = archiv;
    verdorben[40 + 20] = char(verdorben[40 + 20] ^ 0x55);
    const QString nichtGeoeffnet = QStringLiteral("Das Archiv\r%1\rkann nicht geöffnet werden:\r");
    const QString nichtGelesen = QStringLiteral("Der Eintrag \"auszug.xml\" im Archiv\r%1\rkann nicht gelesen werden:\r");
    struct Fall {
        const char *name;
        QByteArray inhalt;
        QString meldung;  // %1 the file
    };
    const QList<Fall> faelle = {
        {"auszug.xml", xml.readAll(), nichtGeoeffnet + QStringLiteral("Die Datei ist kein Zip-Archiv.")},
        {"leer.zip", QByteArray(), nichtGeoeffnet + QStringLiteral("Die Datei ist kein Zip-Archiv.")},
        {"text.zip", "Umsätze vom März\r\n", nichtGeoeffnet + QStringLiteral("Die Datei ist kein Zip-Archiv.")},
        {"halb.zip", archiv.left(archiv.size() / 2), nichtGeoeffnet + QStringLiteral("Die Datei ist kein Zip-Archiv.")},
        {"verdorben.zip", verdorben, nichtGelesen + QStringLiteral("Die gepackten Daten sind beschädigt.")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = dir.filePath(QString::fromLatin1(f.name));
        QFile file(datei);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.inhalt);
        file.close();
        TKontoauszug auszug;
        try {
            KontoauszugAusCamt(datei, auszug);
            ADD_FAILURE() << "read as a camt archive";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), f.meldung.arg(datei));
        }
    }
}

}  // namespace
