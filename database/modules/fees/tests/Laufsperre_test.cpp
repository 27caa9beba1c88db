// The runs over the debit items at two workstations: a second attachment of the same database
// holds the claim of a run of one kind, as that run does while it is on. A run of any kind
// started here meanwhile is refused at once with the name of the run that is on, and writes
// nothing; once the other run has ended, it runs.

#include "InstalledDatabaseTest.h"
#include "Laufsperre.h"
#include "dm_Beitrag.h"
#include "dm_Mahnlauf.h"
#include "dm_OT.h"
#include "dm_SEPALauf.h"

#include <initializer_list>

namespace {

class Laufsperre : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        TdmOT::ZeigeListe = [](const QStringList &, const QString &) {};
    }
    void TearDown() override
    {
        TdmOT::ZeigeListe = nullptr;
        InstalledDatabaseTest::TearDown();
    }

    // What each run started here tells the user when it is refused; "gelaufen" when it ran.
    QString Jahressoll()
    {
        ui->messages.clear();
        const bool gelaufen = dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 12, 31));
        return gelaufen ? QStringLiteral("gelaufen") : LetzteMeldung();
    }
    QString Mahnlauf()
    {
        ui->messages.clear();
        Currency summe;
        int mahnID = 0;
        dmMahnlauf().Mahnlauf(0, 0, nullptr, false, 0, false, false, 3, 14, TDateTime::encodeDate(2024, 2, 29),
                              Currency(10), QString(), TDateTime::encodeDate(2024, 3, 15), summe, mahnID);
        return LetzteMeldung().contains(QStringLiteral("läuft gerade")) ? LetzteMeldung() : QStringLiteral("gelaufen");
    }
    QString SEPALauf()
    {
        TSEPARecord r;
        r.OhneZahlerMeldung = true;
        try {
            dmSEPALauf().Lauf(r);
        } catch (const Exception &e) {
            return e.message();
        }
        return QStringLiteral("gelaufen");
    }
    QString LetzteMeldung() const { return ui->messages.isEmpty() ? QString() : ui->messages.last().text; }
};

}  // namespace

TEST_F(Laufsperre, ARunOfAnyKindKeepsTheRunsOfEveryKindOut)
{
    SetParameter("MAHN_MODUS", "0");
    FbConnection andere(TestDatabase::embeddedParams(path));
    andere.attach();
    for (const TLaufArt art : {TLaufArt::Jahressoll, TLaufArt::Zahlungslauf, TLaufArt::Mahnlauf}) {
        const QString meldung = LaufLaeuftMeldung(art);
        SCOPED_TRACE(meldung.toStdString());
        FbTransaction lauf(andere, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
        LaufBeanspruchen(lauf, art);
        EXPECT_EQ(Jahressoll(), meldung);
        EXPECT_EQ(Mahnlauf(), meldung);
        EXPECT_EQ(SEPALauf(), meldung);
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        lauf.rollback();
    }
    EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM QJ_MAHN) + (SELECT COUNT(*) FROM QJ_DTA) FROM RDB$DATABASE").toInt(),
              0);
    EXPECT_FALSE(Value("SELECT WERT FROM QJ_PAR WHERE NAME='BV_JAHRESSOLL_2024'").isValid());

    EXPECT_EQ(Jahressoll(), QStringLiteral("gelaufen"));
    EXPECT_EQ(Mahnlauf(), QStringLiteral("gelaufen"));
    andere.detach();
}
