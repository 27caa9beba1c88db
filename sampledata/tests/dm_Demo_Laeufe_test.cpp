// Fee corrections and the sample SEPA run on an installed database (working date 15.03.2024),
// all in the caller's transaction.

#include "DemoZufall.h"
#include "Exceptions.h"
#include "InstalledDatabaseTest.h"
#include "SepaSchema.h"
#include "dm_Demo.h"
#include "dm_OT.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Builds a small fee setup, runs fee corrections, the annual debit and payment runs on it, and
// checks the rows, messages and files that result. SetUp makes the fee location, its period, a
// kind of fee and one fee row; Vertrag adds the facility, household, child and contract where a
// test needs them. The ids are kept in the fixture because each later call refers to earlier ones.
// The annual debit has to come before extra charges are added, since these attach to its month
// rows. The database work stays in one transaction that TearDown rolls back.
TDateTime LaeufeTag(int J, int M, int T) { return TDateTime::encodeDate(J, M, T); }

class DemoLaeufe : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        SetParameter(QStringLiteral("BV_BEGINNTAM"), QStringLiteral("01.01.2024"));
        SetParameter(QStringLiteral("MITBEITRAEGEBERECHNEN"), QStringLiteral("Ja"));
        // Of each list shown only the caption is kept; the test of the refused run looks for it in
        // gezeigt.
        TdmOT::ZeigeListe = [this](const QStringList &, const QString &Caption) { gezeigt << Caption; };
        DemoZufallStarten(3);
        demo = std::make_unique<TdmDemo>(tr());
        // The ids build on one another: the period and the kind of fee need the location, and the
        // fee row needs both of them.
        ort = demo->_GetBeitabort(QStringLiteral("DEMO"), QStringLiteral("Demo-Beitragsort"));
        beiOrt = demo->_InsBeiOrt(ort, 15, LaeufeTag(2024, 1, 1), LaeufeTag(2024, 12, 31), true, false, false, false,
                                  1, 1);
        art = demo->_InsBeitrag(ort, QStringLiteral("K"), QStringLiteral("K35"), QStringLiteral("Kita 35 Stunden"));
        // The fifth argument is the fee and the last one the unreduced fee. Both are 150 here, so
        // this row carries no reduction.
        beitab = demo->_InsBeiTab(beiOrt, art, Currency(), Currency(999999), Currency(150), 1, QStringLiteral("N"),
                                  Currency(), QStringLiteral("N"), Currency(150));
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Answers the first column of the first row, or "<keine Zeile>" when there is none. The SEPA
    // test uses that text to notice that no run was written.
    QString LaeufeText(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    // A facility on the fee location and a household paying by direct debit with a child
    // under contract from January.
    void Vertrag()
    {
        kita = demo->_NeueKita(301, QStringLiteral("Kita Sonne"), ort, 0, 0, 0, 0, 0, QString(), QString());
        int eb2 = 0;
        // eb1 is filled by this call, so it has to come before the bank details and the child,
        // which both refer to that parent. The second id is not needed here.
        eltern = demo->_NeueEltern(QStringLiteral("Sommer"), eb1, eb2);
        demo->_SetBankDemo(eb1, QStringLiteral("L"));
        // The empty TDateTime leaves the end of this income period open.
        demo->_InsEltHis(eltern, Currency(2000), LaeufeTag(2024, 1, 1), TDateTime(), QStringLiteral("N"), Currency(300));
        kind = demo->_InsKind(eltern, QStringLiteral("Sommer"), LaeufeTag(2020, 5, 1), eb1, false);
        // The id returned is that of the QJ_KINDHIS row, which the Saxony-Anhalt test changes and
        // reads.
        vertrag = demo->_NeuerVertrag(eltern, kind, art, kita, QStringLiteral("B"), LaeufeTag(2024, 1, 1));
    }
    std::unique_ptr<TdmDemo> demo;
    QStringList gezeigt;  // captions of the protocols shown
    int ort = 0, beiOrt = 0, art = 0, beitab = 0;
    int kita = 0, eltern = 0, eb1 = 0, kind = 0, vertrag = 0;
};

TEST_F(DemoLaeufe, ReductionSplitsIntoStateDistrictAndMunicipality)
{
    struct Fall {
        double Ungekuerzt, Beitrag;
        const char *Erwartet;
    };
    // The difference between the unreduced and the reduced fee is split 20, 25 and 55 percent, so
    // 200 - 100 gives 20, 25 and 55. Without a difference the shares stay null, shown as '-'. For
    // 0.05 the shares 0.01, 0.0125 and 0.0275 round to 0.01, 0.01 and 0.03 and still add up to
    // 0.05.
    const Fall faelle[] = {{200, 100, "20.00|25.00|55.00"}, {100, 100, "-|-|-"}, {100.05, 100, "0.01|0.01|0.03"}};
    for (const Fall &fall : faelle) {
        const int id = demo->_InsBeiTab(beiOrt, art, Currency(), Currency(999999), Currency::fromDouble(fall.Beitrag),
                                        1, QStringLiteral("N"), Currency(), QStringLiteral("N"),
                                        Currency::fromDouble(fall.Ungekuerzt));
        demo->_SetBeitabAnteile(id);
        EXPECT_EQ(LaeufeText(QStringLiteral("SELECT COALESCE(ANTEILLAND, '-') || '|' || COALESCE(ANTEILKREIS, '-') || "
                                            "'|' || COALESCE(ANTEILKOMMUNE, '-') FROM QJ_BEITAB WHERE ID=%1")
                                 .arg(id)),
                  QString::fromLatin1(fall.Erwartet))
            << fall.Ungekuerzt;
    }
    // No location is passed, so the result is checked over the whole table and not just for
    // beiOrt.
    demo->_SetBeiOrtBVModus(2);
    EXPECT_EQ(LaeufeText("SELECT COUNT(*) FROM QJ_BEIORT WHERE BV_MODUS<>2 OR AUFNAHMETAG<>0"), QStringLiteral("0"));
}

TEST_F(DemoLaeufe, SaxonyAnhaltCapsTheFeeAtSixtyPercent)
{
    Vertrag();
    // The fee is set anew before each case, because the cap overwrites BEITRAG and the next case
    // would otherwise start from the capped amount.
    const auto fall = [&](double Beitrag, int Wert) {
        demo->_SetKindHisBetrag(vertrag, QStringLiteral("BEITRAG"), Currency::fromDouble(Beitrag));
        demo->_SetKindHisSAnhalt60(vertrag, Wert);
        return LaeufeText(QStringLiteral("SELECT SANHALT_60VON || '|' || BEITRAG FROM QJ_KINDHIS WHERE ID=%1").arg(vertrag));
    };
    // The cap is 60 percent of the 150 in the fee row for art, which is 90: 100 is cut to 90,
    // while 80 lies below it and stays. The value -1 sets the fee to 0 and 0 leaves it as it is.
    EXPECT_EQ(fall(100, art), QStringLiteral("%1|90.00").arg(art));
    EXPECT_EQ(fall(80, art), QStringLiteral("%1|80.00").arg(art));
    EXPECT_EQ(fall(100, -1), QStringLiteral("-1|0.00"));
    EXPECT_EQ(fall(100, 0), QStringLiteral("0|100.00"));
}

TEST_F(DemoLaeufe, SepaRunBooksTheDebitsAndWritesAValidFile)
{
    Vertrag();
    // The own address is the creditor of the run, so its bank details and creditor id are set
    // before the file is written.
    demo->fEigeneAdr = demo->_GetEigeneAdr();
    demo->_SetBankDemo(demo->fEigeneAdr, QStringLiteral("L"));
    demo->_SetAdrStr(demo->fEigeneAdr, QStringLiteral("GLAEUBIGERID"), QStringLiteral("DE98ZZZ09999999999"), 35);

    // Before the annual debit there is no month row to add to.
    QString meldung;
    try {
        demo->_SetBeilisY(kita, eltern, 0, QStringLiteral("H"), Currency(5), QStringLiteral("Ausflug"),
                          QStringLiteral("S"), LaeufeTag(2024, 2, 1), kind);
    } catch (const EInternalError &e) {
        meldung = e.message();
    }
    EXPECT_TRUE(meldung.contains(QStringLiteral("BeiLIS_ID=0 01.02.2024\nVorher Jahresoll für das Kind ausführen."))) << meldung.toStdString();

    // The same charge that was refused above goes through once the annual debit has made the month
    // rows. Without them the rest of the test has no meaning, hence ASSERT.
    ASSERT_TRUE(demo->_Jahressoll(kind));
    const int y = demo->_SetBeilisY(kita, eltern, 0, QStringLiteral("H"), Currency(5), QStringLiteral("Ausflug"),
                                    QStringLiteral("S"), LaeufeTag(2024, 2, 1), kind);
    // The charge holds no facility itself; it reaches it through the month row named in BEILIS_ID.
    EXPECT_EQ(LaeufeText(QStringLiteral("SELECT L.KITA_ID || '|' || Y.BETRAG || '|' || Y.POSART FROM QJ_BEILISY Y "
                                        "JOIN QJ_BEILIS L ON L.ID=Y.BEILIS_ID WHERE Y.ID=%1").arg(y)),
              QStringLiteral("%1|5.00|S").arg(kita));

    const TDateTime datum = LaeufeTag(2024, 3, 1);
    demo->_SEPALauf(kita, datum, LaeufeTag(2024, 1, 1), LaeufeTag(2024, 3, 31));
    // The run's id is not returned, so the newest QJ_DTA row is taken. The ASSERT below stops the
    // test before the placeholder text could end up in the next SQL.
    const QString lauf = LaeufeText("SELECT ID FROM QJ_DTA ORDER BY ID DESC ROWS 1");
    ASSERT_NE(lauf, QStringLiteral("<keine Zeile>"));
    EXPECT_EQ(LaeufeText("SELECT CAST(DATUM AS DATE) || '|' || STATUS FROM QJ_DTA WHERE ID=" + lauf),
              QStringLiteral("2024-03-01|A"));
    EXPECT_EQ(LaeufeText("SELECT COUNT(*) FROM QJ_BEILISE WHERE DTA_ID=" + lauf + " AND CAST(DATUM AS DATE)<>'2024-03-01'"),
              QStringLiteral("0"));

    const QDir ordner(QDir(Datenbank().DatenPfad()).filePath(QStringLiteral("SEPA")));
    // The file name ends in the run's id, which tells this run's file from others in the folder.
    const QStringList dateien = ordner.entryList({QStringLiteral("*_") + lauf + QStringLiteral(".xml")}, QDir::Files);
    ASSERT_EQ(dateien.size(), 1);
    const QString datei = ordner.filePath(dateien.first());
    EXPECT_EQ(SepaSchemaFehler(datei), QString());
    // A file is not part of the transaction, so the rollback in TearDown would leave it behind.
    QFile::remove(datei);
}

TEST_F(DemoLaeufe, RefusedRunKeepsTheSetsRowsAndRaises)
{
    Vertrag();
    // The debits made here are the rows that must still be there after the refusal.
    ASSERT_TRUE(demo->_Jahressoll(kind));
    const QString laeufe = LaeufeText("SELECT COUNT(*) FROM QJ_DTA");
    // The facility has no Infoma accounts: the check refuses the run.
    QString meldung;
    try {
        demo->_InfomaLauf();
    } catch (const EInternalError &e) {
        meldung = e.message();
    }
    EXPECT_TRUE(meldung.contains(QStringLiteral("Fehler bei Infomalauf"))) << meldung.toStdString();
    EXPECT_TRUE(gezeigt.contains(QStringLiteral("Kontrolle INFOMA")));
    // No run is recorded, yet the facility and its debits are still readable in the same
    // transaction: the refusal must not roll back what the caller wrote before it.
    EXPECT_EQ(LaeufeText("SELECT COUNT(*) FROM QJ_DTA"), laeufe);
    EXPECT_EQ(LaeufeText(QStringLiteral("SELECT KURZ FROM QJ_KITA WHERE ID=%1").arg(kita)), QStringLiteral("Kita Sonne"));
    EXPECT_NE(LaeufeText(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS WHERE KIND_ID=%1").arg(kind)), QStringLiteral("0"));
}

}  // namespace
