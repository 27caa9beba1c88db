// The sample cash books on an installed database (working date 15.03.2024), written in the
// caller's transaction.

#include "DemoZufall.h"
#include "Exceptions.h"
#include "InstalledDatabaseTest.h"
#include "dm_Delete.h"
#include "dm_Demo.h"
#include "vz7_fib.h"

#include <memory>

namespace {

class DemoKasse : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // Vouchers "yyyymm" and the counter.
        SetParameter(QStringLiteral("KUB_BELEGNUMMERN_FORMAT"), QStringLiteral("0"));
        DemoZufallStarten(5);
        demo = std::make_unique<TdmDemo>(tr());
        // The cash book's service records the program's user.
        Datenbank().SetBearbeiterID(demo->_GetDemoBearbeiter());
    }
    void TearDown() override
    {
        Datenbank().SetBearbeiterID(0);
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    QString KasseText(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    int KasseZahl(const QString &SQL) { return KasseText(SQL).toInt(); }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoKasse, CashBook2008NumbersVouchersBudgetsAndStatistics)
{
    EXPECT_EQ(demo->_Kassenbuch2008(), 1);
    // Reference year 2008 on the working year 2024: literals move by 16 years.
    EXPECT_EQ(demo->fMonatsVersatz, 192);
    EXPECT_EQ(KasseText("SELECT LIST(KURZ || ' ' || ART, '|') FROM (SELECT * FROM QJ_KUB ORDER BY ID)"),
              QStringLiteral("Kassenbuch 1 K|Kassenbuch 2 K|Bankkonto 1 B|Bankkonto 2 B"));
    EXPECT_EQ(KasseText("SELECT TRIM(BKONTO) || '|' || KONTOINHABER FROM QJ_KUB WHERE KURZ='Bankkonto 1'"),
              QStringLiteral("45203|Kontoinhaber Bankkonto 1"));
    EXPECT_EQ(KasseText("SELECT COUNT(*) || ' ' || MIN(BUDGET) || ' ' || MAX(BUDGET) FROM QJ_KUBUDGET"),
              QStringLiteral("10 1200.00 8800.00"));
    EXPECT_EQ(KasseText("SELECT B.BUDGET || ' ' || CAST(B.VON AS DATE) || ' ' || CAST(B.BIS AS DATE) FROM QJ_KUBUDGET B "
                        "JOIN QJ_KUBKAT K ON K.ID=B.KAT_ID WHERE K.KURZ='EG' ORDER BY B.VON DESC ROWS 1"),
              QStringLiteral("1320.00 2024-01-01 2024-12-31"));

    // Cash book 1 in date order KB1_001, KB1_002, ...: the opening balance first.
    const int kb1 = KasseZahl("SELECT ID FROM QJ_KUB WHERE KURZ='Kassenbuch 1'");
    FbQuery q(tr());
    ExecSQL(q, QStringLiteral("SELECT BELEG, KURZ FROM QJ_KUBEA WHERE KUB_ID=%1 AND BELEG STARTING WITH 'KB1_' "
                              "ORDER BY DATUM, ID").arg(kb1));
    int nr = 0;
    for (; !q.eof(); q.next()) {
        ++nr;
        EXPECT_EQ(q.field(0).asText(), QStringLiteral("KB1_%1").arg(nr, 3, 10, QLatin1Char('0')));
        if (nr == 1) {
            EXPECT_EQ(q.field(1).asText(), QStringLiteral("Anfangsbestand"));
        }
    }
    q.close();
    // The opening balance, three purchases a month from August 2023 to March 2024 (March's
    // only when its day is not after the working date) and St Nicholas.
    EXPECT_GE(nr, 1 + 3 * 7 + 1);
    EXPECT_LE(nr, 1 + 3 * 8 + 1);
    EXPECT_EQ(KasseZahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=%1 AND PROJEKT_ID IS NOT NULL").arg(kb1)),
              16);
    // Bank accounts keep the numbers of the month: yyyymm and a four-digit counter.
    EXPECT_EQ(KasseText("SELECT E.BELEG FROM QJ_KUBEA E JOIN QJ_KUB K ON K.ID=E.KUB_ID WHERE K.KURZ='Bankkonto 2' "
                        "AND E.KURZ='Anfangsbestand'"),
              QStringLiteral("2023010001"));
    const auto bankBeleg = [&](const char *Kurz) {
        return KasseText(QStringLiteral("SELECT E.BELEG FROM QJ_KUBEA E JOIN QJ_KUB K ON K.ID=E.KUB_ID WHERE "
                                        "K.KURZ='Bankkonto 2' AND E.KURZ='%1'").arg(QString::fromUtf8(Kurz)));
    };
    const QString klettern = bankBeleg("Klettergerüst");
    EXPECT_TRUE(klettern.startsWith(QStringLiteral("202403"))) << klettern.toStdString();
    EXPECT_EQ(bankBeleg("Reparatur Dachrinne").toLongLong(), klettern.toLongLong() + 1);
    // No monthly series runs into the future.
    EXPECT_EQ(KasseZahl("SELECT COUNT(*) FROM QJ_KUBEA WHERE DATUM > '2024-03-15' AND PROJEKT_ID IS NULL"), 0);

    // Branch 1 sums food, toys and play equipment; branch 2 house, administration and openings.
    const auto zweig = [&](const char *Kurz) {
        return KasseText(QStringLiteral("SELECT LIST(KURZ, ',') FROM (SELECT X.KURZ FROM QJ_KUBSTATX X JOIN QJ_KUBSTATX V "
                                        "ON V.ID=X.VATER_ID WHERE V.KURZ='%1' ORDER BY X.LFDNR)")
                             .arg(QLatin1String(Kurz)));
    };
    EXPECT_EQ(zweig("Zweig 1"), QStringLiteral("EG,SP,SG"));
    EXPECT_EQ(zweig("Zweig 2"), QStringLiteral("HH,VW,Anfang"));
    EXPECT_EQ(zweig("Gesamt"), QStringLiteral("H1,H2"));
    EXPECT_EQ(KasseText("SELECT BEZ FROM QJ_KUBSTATX WHERE KURZ='SP'"),
              QStringLiteral("Summe der Buchungen für Kategorie SP"));
    EXPECT_EQ(KasseText("SELECT BEZ || '|' || COALESCE(QUELLE_ID, 0) FROM QJ_KUBSTATX WHERE KURZ='Zweig 1'"),
              QStringLiteral("Summe der Buchungen für Kategorie |0"));
    // The cash-book roles with their rights, and their three users.
    EXPECT_EQ(KasseText("SELECT LIST(X.RECHT_ID, ',') FROM (SELECT X.RECHT_ID FROM QJ_ROLLEX X JOIN QJ_ROLLE R ON "
                        "R.ID=X.ROLLE_ID WHERE R.KURZ='Bearbeiter Kassenbuch' ORDER BY 1) X"),
              QStringLiteral("1400,1403"));
    EXPECT_EQ(KasseZahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART='B' AND KURZ STARTING WITH 'Bearbeiter Kassenbuch'"), 2);
}

TEST_F(DemoKasse, CashBook2011ReplacesTheWholeCashBook)
{
    demo->_Kassenbuch2008();
    // As the run of the set does: the cash book emptied and committed before it is filled anew.
    dmDelete()->DeleteKassenbuch(tr());
    CommitIfActive(tr());
    demo = std::make_unique<TdmDemo>(tr());
    EXPECT_TRUE(demo->_Kassenbuch2011());
    EXPECT_EQ(KasseText("SELECT LIST(KURZ, '|') FROM QJ_KUB"), QStringLiteral("Kassenbuch 1"));
    EXPECT_EQ(KasseZahl("SELECT COUNT(*) FROM QJ_KUBKAT"), 8);
    EXPECT_EQ(KasseZahl("SELECT COUNT(*) FROM QJ_KUBSTAT"), 0);
    EXPECT_EQ(KasseText("SELECT COUNT(*) || ' ' || SUM(BUDGET) FROM QJ_KUBUDGET"), QStringLiteral("8 0.00"));
    // Eight entries on 01.08.2011 (moved by 13 years) and two invoices for each of four trades
    // in two rooms.
    EXPECT_EQ(KasseText("SELECT COUNT(*) || ' ' || SUM(BETRAG) FROM QJ_KUBEA WHERE PROJEKT_ID IS NULL AND "
                        "DATUM='2024-08-01'"),
              QStringLiteral("8 0.00"));
    EXPECT_EQ(KasseText("SELECT COUNT(*) || ' ' || SUM(BETRAG) FROM QJ_KUBEA WHERE PROJEKT_ID IS NOT NULL"),
              QStringLiteral("16 -24000.00"));
    EXPECT_EQ(KasseText("SELECT LIST(KURZ || ':' || BEZ, '|') FROM (SELECT P.KURZ, P.BEZ FROM QJ_KUBPROJEKT P JOIN "
                        "QJ_KUBPROJEKT O ON O.ID=P.OBER_ID WHERE O.KURZ='Gruppenzimmer 2' ORDER BY P.ID)"),
              QStringLiteral("Malerarbeiten:für Gruppenzimmer 2|Maurerarbeiten:für Gruppenzimmer 2|"
                             "Tischlerarbeiten:für Gruppenzimmer 2|Schneiderarbeiten:für Gruppenzimmer 2"));
}

TEST_F(DemoKasse, StatisticLineOfAnUnknownSourceIsRefused)
{
    QString meldung;
    try {
        demo->_InsKubStatX(1, 0, QStringLiteral("X"), 0, 23, 1, 0);
    } catch (const EInternalError &e) {
        meldung = e.message();
    }
    EXPECT_TRUE(meldung.contains(QStringLiteral("Wert 23 ist für QJ_KUBSTATX_QUELLE nicht definiert."))) << meldung.toStdString();
}

}  // namespace
