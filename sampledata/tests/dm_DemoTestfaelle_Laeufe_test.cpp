// The test cases of the payment runs and dunning with their second steps, in one transaction
// (working date 15.03.2024). The common run's annual debit is stood in for by the annual debit
// of every child before a second step.

#include "DemoTestfallTest.h"
#include "SepaSchema.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

class DemoTestfaelleLaeufe : public DemoTestfallTest {
protected:
    void SetUp() override
    {
        DemoTestfallTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
    }
    // The annual debit of every child, as the common run makes it before the second step.
    void Jahressoll()
    {
        FbQuery q(tr());
        QList<int> kinder;
        for (ExecSQL(q, QStringLiteral("SELECT ID FROM QJ_KIND ORDER BY ID")); !q.eof(); q.next())
            kinder << q.field(0).asInt();
        q.close();
        for (const int kind : kinder)
            ASSERT_TRUE(demo->_Jahressoll(kind)) << kind;
    }
    bool Nachbereiten(int Id)
    {
        return demo->Nachbereiten(TDemodaten_Record{u"", DemoArtTestfall, TLand::SN, static_cast<std::uint8_t>(Id)});
    }
};

TEST_F(DemoTestfaelleLaeufe, ReturnedDebitCaseCollectsEveryMonthByASepaRunOfItsOwn)
{
    ASSERT_TRUE(Erzeugen(68));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA-2in1"));
    EXPECT_EQ(Text("SELECT LIST(E.KURZ || ':' || H.ESSENGELD, '|') FROM (SELECT * FROM QJ_KINDHIS ORDER BY ID) H JOIN "
                   "QJ_ELTERN E ON E.ID = H.ELT_ID"),
              QStringLiteral("2 Kinder:20.00|2 Kinder:21.00|1 Kind:22.00"));
    // One birth date and care period for all three children.
    EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT K.GEB || H.DATUM || COALESCE(H.BIS, '-')) FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = "
                   "H.KIND_ID"),
              1);
    EXPECT_EQ(demo->fEB1, Zahl("SELECT EB1ID FROM QJ_ELTERN WHERE KURZ = '1 Kind'"));

    Jahressoll();
    const int monate = Zahl("SELECT DATEDIFF(MONTH FROM MIN(DATUM) TO DATE '2024-03-01') + 1 FROM QJ_BEILISX WHERE "
                            "IST IS NULL");
    ASSERT_GT(monate, 1);
    protokolle.clear();
    ASSERT_TRUE(Nachbereiten(68)) << protokolle.join(u'\n').toStdString();
    EXPECT_FALSE(gezeigt.contains(QStringLiteral("Demo-SEPA-Lauf"))) << "no run failed";
    // A run per month up to the working month, each due ten days into its month.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_DTA WHERE DTAART = 'L'"), monate);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_DTA WHERE EXTRACT(DAY FROM DATUM) <> 11"), 0);
    EXPECT_EQ(Text("SELECT CAST(MAX(BIS) AS DATE) FROM QJ_DTA"), QStringLiteral("31.03.2024"));
    // Each run names its file in its protocol.
    static const QRegularExpression dateiname(QStringLiteral("^Dateiname (.+\\.xml)$"),
                                              QRegularExpression::MultilineOption);
    int dateien = 0;
    for (const QString &protokoll : protokolle)
        for (const QRegularExpressionMatch &m : dateiname.globalMatch(protokoll)) {
            const QString datei = m.captured(1);
            SCOPED_TRACE(datei.toStdString());
            ++dateien;
            EXPECT_EQ(SepaSchemaName(datei), QStringLiteral("pain.008.001.02"));
            EXPECT_EQ(SepaSchemaFehler(datei), QString());
            // The data folder is shared with the other tests, which look for their run's file.
            QFile::remove(datei);
        }
    EXPECT_EQ(dateien, monate);
}

TEST_F(DemoTestfaelleLaeufe, DunningCasesRemindPerChildOrPerPayerOnFourDates)
{
    struct Fall {
        int Id;
        int ProKind;
    };
    QList<int> briefe;
    for (const Fall fall : {Fall{76, 1}, Fall{77, 0}}) {
        SCOPED_TRACE(fall.Id);
        ASSERT_TRUE(Erzeugen(fall.Id)) << protokolle.join(u'\n').toStdString();
        EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("SEPA-2in1"));
        EXPECT_EQ(Text("SELECT LIST(KURZ) FROM QJ_ELTERN"), QStringLiteral("Mahn"));
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEILISE")), 0) << "nothing paid";
        // Runs on 1 October 2023 and the three months after it: the third reaches level 3
        // and stops the dunning of the payer, so the fourth reminds nothing.
        EXPECT_EQ(Text("SELECT LIST(CAST(DATUM AS DATE) || ':' || MAHNSTUFE, '|') FROM (SELECT DISTINCT DATUM, "
                       "MAHNSTUFE FROM QJ_MAHNK ORDER BY DATUM)"),
                  QStringLiteral("2023-10-01:1|2023-11-01:2|2023-12-01:3"));
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MAHN"), 3);
        EXPECT_EQ(Text("SELECT LIST(DISTINCT TRIM(A.MAHNSTOP)) FROM QJ_MAHNK K JOIN QJ_ADR A ON A.ID = K.ZAHLER_ID"),
                  QStringLiteral("J"));
        // Per child every letter names its child; per payer none does.
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_MAHNK WHERE KIND_ID IS NULL"),
                  fall.ProKind ? 0 : Anzahl(QStringLiteral("QJ_MAHNK")));
        EXPECT_EQ(Zahl("SELECT COUNT(DISTINCT KIND_ID) FROM QJ_MAHNK"), fall.ProKind ? 2 : 0);
        briefe << Anzahl(QStringLiteral("QJ_MAHNK"));
        RollbackIfActive(tr());
        demo = std::make_unique<TdmDemoTestfaelle>(tr());
    }
    EXPECT_EQ(briefe.at(0), 2 * briefe.at(1)) << "two children, one payer";
}

TEST_F(DemoTestfaelleLaeufe, MicosCaseReportsTheChangedAddressInTheRunsAfterTheChange)
{
    ASSERT_TRUE(Erzeugen(78));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZBVFIBU'"), QStringLiteral("MICOS"));
    EXPECT_EQ(Text("SELECT LIST(ID || ' ' || KURZ) FROM QJ_KITA"), QStringLiteral("2 Kita Micoslauf"));
    EXPECT_EQ(Text("SELECT LIST(DISTINCT BV_MODUS) FROM QJ_BEIORT"), QStringLiteral("1"));
    EXPECT_EQ(demo->fEB1, Zahl("SELECT MIN(EB1ID) FROM QJ_ELTERN"));

    const QString ordner = QDir(GetProgTempDir()).filePath(QStringLiteral("Demo_MICOS_Lauf"));
    QDir(ordner).removeRecursively();
    Jahressoll();
    ASSERT_TRUE(Nachbereiten(78));
    // The kept runs of 30.11., 31.12., 31.01. and 29.02.; the dry run keeps none.
    EXPECT_EQ(Text("SELECT LIST(CAST(BIS AS DATE), '|') FROM (SELECT BIS FROM QJ_DTA ORDER BY ID)"),
              QStringLiteral("2023-11-30|2023-12-31|2024-01-31|2024-02-29"));
    EXPECT_EQ(Text("SELECT WERT FROM QJ_PAR WHERE NAME = 'MICOSBELEGNUMMER'"), QStringLiteral("5"));
    const auto protokoll = [&](const QString &Bis, QChar Testlauf) {
        QFile datei(QDir(ordner).filePath(QStringLiteral("Demo_MICOS_Lauf_Protokoll_") + Bis + u'_' + Testlauf + u'_' +
                                          QString::number(demo->fMicosLaufart) + QStringLiteral(".txt")));
        return datei.open(QIODevice::ReadOnly) ? QString::fromLatin1(datei.readAll()) : QStringLiteral("<fehlt>");
    };
    const QString geaendert = QString::fromLatin1("ge\xe4nderte Adresse");
    EXPECT_FALSE(protokoll(QStringLiteral("2023_12_31"), u'N').contains(geaendert));
    EXPECT_TRUE(protokoll(QStringLiteral("2024_01_31"), u'J').contains(geaendert));
    EXPECT_TRUE(protokoll(QStringLiteral("2024_01_31"), u'N').contains(geaendert));
    EXPECT_FALSE(protokoll(QStringLiteral("2024_02_29"), u'N').contains(geaendert)) << "reported once";
    EXPECT_EQ(Text("SELECT BVMELDUNG FROM QJ_ADR WHERE ID = " + QString::number(demo->fEB1)), QStringLiteral("A"));
}

TEST_F(DemoTestfaelleLaeufe, RetroactiveSecondStepCollectsFromTheYouthOfficeAndRefundsTheParents)
{
    ASSERT_TRUE(Erzeugen(55));
    Jahressoll();
    ASSERT_TRUE(Nachbereiten(55));
    EXPECT_EQ(Text("SELECT LIST(CAST(VON AS DATE) || '..' || CAST(BIS AS DATE) || ' ' || BETRAG || CALCMODUS || ' ' || "
                   "IIF(ZAHLER_ID = " + QString::number(demo->fZahlerJugendamt) + ", 'JA', ZAHLER_ID)) FROM QJ_BEIZAHL"),
              QStringLiteral("2023-12-01..2024-05-31 100.0000% JA"));
    EXPECT_EQ(Text("SELECT LIST(DTAART || ' ' || CAST(VON AS DATE) || '..' || CAST(BIS AS DATE) || ' ' || SUMME, '|') "
                   "FROM (SELECT * FROM QJ_DTA ORDER BY ID)"),
              QStringLiteral("L 2023-12-01..2023-12-31 80.00|L 2024-01-01..2024-01-31 80.00|"
                             "L 2024-02-01..2024-02-29 80.00|L 2024-03-01..2024-03-31 80.00|"
                             "L 2023-12-01..2024-03-31 320.00|U 2023-12-01..2024-03-31 -320.00"));
}

}  // namespace
