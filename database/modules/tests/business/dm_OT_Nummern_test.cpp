// Registration and voucher numbers: counted as numbers past 9999, one counter per year or month,
// and never the same number for two workstations drawing at once.

#include "support/BusinessTest.h"

#include <QElapsedTimer>

#include <future>

namespace {

class Nummern : public BusinessTest {
protected:
    QString Anmeldnummer(TDateTime Datum)
    {
        FbQuery qu(tr());
        QString nummer;
        dmOT().GetAnmeldNummer(qu, nummer, Datum);
        return nummer;
    }
    QString Beleg(int Modus, int KubID, TDateTime Datum, int Format, FbTransaction &Transaction)
    {
        FbQuery qu(Transaction);
        QString beleg;
        dmOT().NeueKubBelegnummer(qu, Modus, beleg, KubID, Datum, Format);
        return beleg;
    }
    QString Beleg(int Modus, int KubID, int Format = 3)
    {
        const QString beleg = Beleg(Modus, KubID, TDateTime::encodeDate(2024, 7, 12), Format, tr());
        CommitIfActive(tr());
        return beleg;
    }
    void Voucher(int Kub, const QString &Beleg)
    {
        Execute({QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG) VALUES (GEN_ID(QJ_KUBEA, 1), %1, "
                                "'Beleg', '%2')")
                     .arg(Kub)
                     .arg(Beleg)});
    }
    void SetUp() override
    {
        BusinessTest::SetUp();
        Execute({"INSERT INTO QJ_KUB (ID, KURZ) VALUES (1, 'Kasse')", "INSERT INTO QJ_KUB (ID, KURZ) VALUES (2, 'Bank')"});
    }
};

TEST_F(Nummern, RegistrationNumbersCountPerYearAndPast9999)
{
    const TDateTime mai2024 = TDateTime::encodeDate(2024, 5, 2);
    EXPECT_EQ(Anmeldnummer(TDateTime()), "");
    EXPECT_EQ(Anmeldnummer(mai2024), "2024/0001");
    EXPECT_EQ(Anmeldnummer(mai2024), "2024/0002");
    EXPECT_EQ(Anmeldnummer(TDateTime::encodeDate(2025, 1, 3)), "2025/0001");
    CommitIfActive(tr());
    Execute({"UPDATE QJ_PAR SET WERT='9999' WHERE NAME='ANMELDNUM_2024'"});
    EXPECT_EQ(Anmeldnummer(mai2024), "2024/10000");
    EXPECT_EQ(Anmeldnummer(mai2024), "2024/10001");
}

TEST_F(Nummern, VoucherNumbersByFormatAndModeCountPast9999)
{
    Voucher(1, "2024-07-0009");
    Voucher(2, "2024-07-0011");
    Voucher(1, "2024-06-0042");
    EXPECT_EQ(Beleg(1, 1), "2024-07-0012") << "over all cash books";
    EXPECT_EQ(Beleg(2, 1), "2024-07-0010") << "within cash book 1";
    EXPECT_EQ(Beleg(2, 1, 1), "2024 07 0001");
    EXPECT_EQ(Beleg(2, 1, 0), "2024070001");

    Voucher(1, "2024-07-9999");
    EXPECT_EQ(Beleg(1, 1), "2024-07-10000");
    Voucher(1, "2024-07-10000");
    EXPECT_EQ(Beleg(1, 1), "2024-07-10001") << "10000 is higher than 9999";

    EXPECT_THROW(Beleg(3, 1), Exception);
}

// Workstation A draws a number and books its voucher; workstation B, drawing at the same time,
// waits for A's transaction and then counts on from A's voucher.
TEST_F(Nummern, TwoWorkstationsNeverDrawTheSameVoucherNumber)
{
    Voucher(1, "2024-07-0009");
    EXPECT_EQ(Beleg(1, 1), "2024-07-0010");  // makes the lock row, so the draws below insert nothing
    const TDateTime juli = TDateTime::encodeDate(2024, 7, 12);

    const QString a = Beleg(1, 1, juli, 3, tr());
    ASSERT_EQ(a, "2024-07-0010");
    std::future<QString> b = std::async(std::launch::async, [this, juli] {
        FbConnection connection;
        connection.setParams(TestDatabase::embeddedParams(path));
        connection.attach();
        FbTransaction transaction(connection, FbIsolation::ReadCommitted, FbLockWait::Wait);
        const QString beleg = Beleg(1, 1, juli, 3, transaction);
        transaction.commit();
        return beleg;
    });
    // A books its voucher through the layer directly: the other thread uses the shared routines.
    FbQuery insert(tr());
    insert.setSql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG) VALUES (GEN_ID(QJ_KUBEA, 1), 1, 'A', :B)"));
    insert.param(QStringLiteral("B")).setText(a);
    insert.execute();
    tr().commit();
    EXPECT_EQ(b.get(), "2024-07-0011");
}

// Another workstation is booking and holds the voucher numbers until its transaction ends: a
// draw here waits one lock wait, not several, and then says in German why it cannot go on.
TEST_F(Nummern, AVoucherNumberWhileAnotherWorkstationBooksIsRefusedAfterOneLockWait)
{
    EXPECT_EQ(Beleg(1, 1), "2024-07-0001");  // makes the lock row
    const TDateTime juli = TDateTime::encodeDate(2024, 7, 12);
    FbConnection dort;
    dort.setParams(TestDatabase::embeddedParams(path));
    dort.attach();
    FbTransaction bucht(dort, FbIsolation::ReadCommitted, FbLockWait::Wait);
    ASSERT_EQ(Beleg(1, 1, juli, 3, bucht), "2024-07-0001");

    // Long enough that a second wait (the engine ends one up to a second early) lies clearly
    // beyond one and the margin a busy machine needs.
    constexpr int Wartezeit = 8;
    FbTransaction hier(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::seconds(Wartezeit));
    QElapsedTimer uhr;
    uhr.start();
    QString meldung;
    try {
        Beleg(1, 1, juli, 3, hier);
    } catch (const Exception &e) {
        meldung = e.message();
    }
    const qint64 gewartet = uhr.elapsed();
    RollbackIfActive(hier);
    bucht.rollback();
    dort.detach();
    EXPECT_TRUE(meldung.startsWith(QStringLiteral("An einem anderen Arbeitsplatz wird gerade gebucht;")))
        << meldung.toStdString();
    // One wait and four seconds for a busy machine; two waits take at least 14.
    EXPECT_LE(gewartet, Wartezeit * 1000 + 4000) << gewartet << " ms";
}

TEST_F(Nummern, TwoWorkstationsNeverDrawTheSameRegistrationNumber)
{
    const TDateTime mai = TDateTime::encodeDate(2024, 5, 2);
    EXPECT_EQ(Anmeldnummer(mai), "2024/0001") << "A's draw, not yet committed";
    std::future<QString> b = std::async(std::launch::async, [this, mai] {
        FbConnection connection;
        connection.setParams(TestDatabase::embeddedParams(path));
        connection.attach();
        FbTransaction transaction(connection, FbIsolation::ReadCommitted, FbLockWait::Wait);
        FbQuery qu(transaction);
        QString nummer;
        dmOT().GetAnmeldNummer(qu, nummer, mai);
        qu.close();
        transaction.commit();
        return nummer;
    });
    tr().commit();
    EXPECT_EQ(b.get(), "2024/0002");
}

}  // namespace
