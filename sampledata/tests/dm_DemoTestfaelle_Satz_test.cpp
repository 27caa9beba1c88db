// A test case through the whole common run on a database marked for sample data, and the SEPA
// files of the payment runs made over it in both schema families.

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "SchreibAktion.h"
#include "SepaSchema.h"
#include "dm_Demo.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "dm_SEPALauf.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class DemoTestfallSatz : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        TdmOT::ZeigeListe = [this](const QStringList &Zeilen, const QString &) { protokolle << Zeilen.join(u'\n'); };
        DemoZufallStarten(21);
    }
    void TearDown() override
    {
        TdmOT::ZeigeListe = nullptr;
        DemoLaufTest::TearDown();
    }
    int Zahl(const QString &SQL) { return Value(SQL).toInt(); }
    QString Text(const QString &SQL) { return Value(SQL).toString(); }
    // A run of facility 1 for Von..Bis in a write that is rolled back afterwards, so that the
    // next run finds the same items; the file it wrote stays. Its content, empty without one.
    QString SepaLauf(bool Lastschrift, bool OhneBIC, const QString &Von, const QString &Bis)
    {
        TSEPARecord rec;
        rec.Verzeichnis = ordner.path() + u'/';
        rec.Datum = AktDatum();
        rec.FaelligAm = AktDatum() + 2;
        rec.OhneBIC = OhneBIC;
        rec.EinreicherID = Zahl(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE ART = '0'"));
        rec.Bez = QStringLiteral("Testlauf");
        rec.NurFuerKita = 1;
        rec.Testlauf = false;
        rec.Lastschrift = Lastschrift;
        rec.Von = TDateTime::fromDate(QDate::fromString(Von, Qt::ISODate));
        rec.Bis = TDateTime::fromDate(QDate::fromString(Bis, Qt::ISODate));
        rec.VZweck1 = QStringLiteral("Beitrag MM/JJ");
        rec.VZweck2 = QStringLiteral("VORNAMEN");
        TLaufProtokoll protokoll;
        rec.Protokoll = &protokoll;
        {
            TSchreibAktion aktion(Datenbank().dbMandant.Connection());
            EXPECT_TRUE(dmSEPALauf().Lauf(rec, aktion.Transaktion())) << protokolle.join(u'\n').toStdString();
        }
        if (rec.Dateiname.isEmpty())
            return QString();
        SCOPED_TRACE(rec.Dateiname.toStdString());
        EXPECT_EQ(SepaSchemaFehler(rec.Dateiname), QString());
        dateien << rec.Dateiname;
        QFile datei(rec.Dateiname);
        return datei.open(QIODevice::ReadOnly) ? QString::fromLatin1(datei.readAll()) : QString();
    }

    QTemporaryDir ordner;
    QStringList protokolle, dateien;
};

TEST_F(DemoTestfallSatz, SepaRefundSetRunsThroughAndItsNamesMakeValidFilesInBothSchemaFamilies)
{
    ASSERT_TRUE(CreateDemodaten(50)) << Meldungen();
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 50);
    // Debits for all seven children up to the end of the working year; nothing paid.
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(DISTINCT KIND_ID) FROM QJ_BEILIS")), 7);
    EXPECT_EQ(Text(QStringLiteral("SELECT CAST(MAX(DATUM) AS DATE) FROM QJ_BEILIS")).left(10),
              QStringLiteral("2024-12-01"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILISE")), 0);
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")), 280) << "the closing step ran";
    // September: the whole credit offsets the month, the partial one leaves 12.00 to refund.
    EXPECT_EQ(Text(QStringLiteral("SELECT LIST(KURZ || ' ' || S, '|') FROM (SELECT E.KURZ, SUM(X.SOLL) S FROM "
                                  "QJ_BEILISX X JOIN QJ_ELTERN E ON E.ID = X.ELT_ID WHERE X.DATUM = '2024-09-01' AND "
                                  "E.KURZ CONTAINING '_09' GROUP BY E.ID, E.KURZ ORDER BY E.ID)")),
              QStringLiteral("PlusMinusNull_09 0.00|Gutschrift_09 ÄÖÜ äöü ß & -12.00|Lastschrift_09 ÄÖÜ äöü ß & 92.50"));

    // Direct debits of the first year and the refund of September, without and with BICs.
    const QString umlaute = QStringLiteral("AEOEUE aeoeue ss");
    for (const bool ohneBIC : {true, false}) {
        SCOPED_TRACE(ohneBIC);
        if (!ohneBIC)
            Execute({QStringLiteral("UPDATE QJ_ADR SET BIC = 'COBADEFFXXX' WHERE IBAN STARTING WITH 'DE'")});
        const QString lastschrift = SepaLauf(true, ohneBIC, QStringLiteral("2023-08-01"), QStringLiteral("2024-08-31"));
        EXPECT_TRUE(lastschrift.contains(QStringLiteral("Lastschrift 09 ") + umlaute));
        EXPECT_TRUE(lastschrift.contains(QStringLiteral("Gutschrift 09 ") + umlaute));
        EXPECT_TRUE(lastschrift.contains(QStringLiteral("CH")));
        const QString erstattung = SepaLauf(false, ohneBIC, QStringLiteral("2024-09-01"), QStringLiteral("2024-09-30"));
        EXPECT_TRUE(erstattung.contains(QStringLiteral("Gutschrift 09 ") + umlaute));
        EXPECT_TRUE(erstattung.contains(QStringLiteral(">12.00<")));
        EXPECT_FALSE(erstattung.contains(QStringLiteral("PlusMinusNull")));
    }
    QStringList schemas;
    for (const QString &datei : dateien)
        schemas << SepaSchemaName(datei);
    EXPECT_EQ(schemas.join(u' '), QStringLiteral("pain.008.001.02 pain.001.001.03 pain.008.002.02 pain.001.002.03"));
}

}  // namespace
