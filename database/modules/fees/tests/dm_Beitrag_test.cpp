// The annual debit run over all children (locks, cancel, the current facility, the first fee
// date, a failing child), the contract fee recomputation and the fee-table look-ups.

#include "InstalledDatabaseTest.h"
#include "dm_Beitrag.h"
#include "dm_Lock.h"
#include "dm_OT.h"

namespace {

// Facilities 1 "Kita" and 2 "Hort" at fee place 500, whose fee table (20) charges 310.00 a
// month for fee kind 10. Children Anna (50), Berta (51) and Clara (52) of facility 1 and Dora
// (53) of facility 2, each of household 40 + n with a contract (60 + n) from 01.01.2024.
class Jahressollstellung : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        SetParameter("MITBEITRAEGEBERECHNEN", "J");
        Execute({"INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (1, 'Kita', 500)",
                 "INSERT INTO QJ_KITA (ID, KURZ, BEITABORT) VALUES (2, 'Hort', 500)",
                 "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, ORT_ID, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 500, 'K')",
                 "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BV_MODUS, PROGVERSION, VERPFLEG) "
                 "VALUES (20, 500, '2020-01-01', 2, 2536, 45.5)",
                 "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
                 "VALUES (30, 20, 10, 0, 1000000, 310, 1, 'N')"});
        const char *namen[] = {"Anna", "Berta", "Clara", "Dora"};
        for (int n = 0; n < 4; ++n) {
            const QString id = QString::number(50 + n), elt = QString::number(40 + n), kita = n < 3 ? "1" : "2";
            Execute({"INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (" + elt + ", 'Familie " + elt + "')",
                     "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KITA_ID, GEB) VALUES (" + id + ", '" + namen[n] + "', " +
                         elt + ", " + kita + ", '2020-06-01')"});
            Contract(60 + n, 50 + n, "2024-01-01", kita);
        }
        TdmOT::ZeigeListe = [this](const QStringList &Liste, const QString &Caption) {
            listen.append({Caption, Liste});
        };
    }
    void TearDown() override
    {
        TdmOT::ZeigeListe = nullptr;
        InstalledDatabaseTest::TearDown();
    }
    // A contract of the child's household; Stufe the fee level (ELTHISPERSONENANZ), 0 none.
    void Contract(int ID, int KindID, const QString &Von, const QString &Kita, int Stufe = 0)
    {
        Execute({QStringLiteral("INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, "
                                "BEITRAGSFREI, ELTHISPERSONENANZ) VALUES (%1, %2, %3, '%4', 'B', %5, 10, 0, %6)")
                     .arg(ID)
                     .arg(KindID)
                     .arg(KindID - 10)
                     .arg(Von, Kita, Stufe != 0 ? QString::number(Stufe) : QStringLiteral("NULL"))});
    }
    bool Run() { return dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 12, 31)); }
    // The month rows of the child's debit list.
    int Monate(int KindID)
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS WHERE KIND_ID=%1").arg(KindID)).toInt();
    }
    QVariant Jahressoll2024() { return Value("SELECT WERT FROM QJ_PAR WHERE NAME='BV_JAHRESSOLL_2024'"); }
    int OffeneSchreibaktionen() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }

    QList<std::pair<QString, QStringList>> listen;  // the lists shown, with their captions
};

TEST_F(Jahressollstellung, RunsEveryChildWithProgressAndWritesTheYear)
{
    EXPECT_TRUE(Run());
    for (int kind = 50; kind <= 53; ++kind)
        EXPECT_EQ(Monate(kind), 12) << kind;
    EXPECT_EQ(Value("SELECT CAST(SUM(BETRAG) AS VARCHAR(20)) FROM QJ_BEILISY WHERE KIND_ID=50 AND POSART='B'").toString(),
              "3720.00")
        << "12 x 310.00";
    EXPECT_TRUE(Jahressoll2024().isValid());
    ASSERT_EQ(ui->progress.size(), 1);
    EXPECT_EQ(ui->progress[0].text, "Jahressoll erstellen ...");
    EXPECT_EQ(ui->progress[0].steps, 4);
    EXPECT_EQ(ui->progress[0].stepTexts,
              QStringList({"Jahressoll Kita 0001 Anna", "Jahressoll Kita 0001 Berta", "Jahressoll Kita 0001 Clara",
                           "Jahressoll Kita 0002 Dora"}));
    EXPECT_TRUE(ui->progress[0].ended);
    EXPECT_TRUE(listen.isEmpty());
    EXPECT_EQ(OffeneSchreibaktionen(), 0);

    ui->messages.clear();
    EXPECT_TRUE(dmBeitrag().ErstelleJahressoll(true, TDateTime::encodeDate(2024, 12, 31)));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.startsWith("Jahressoll erstellen ... nach 00:00:")) << ui->messages[0].text.toStdString();
    EXPECT_TRUE(ui->messages[0].text.endsWith(" beendet.")) << ui->messages[0].text.toStdString();
}

// Any household lock blocks the run, the user's own too.
TEST_F(Jahressollstellung, AHouseholdLockEvenTheUsersOwnBlocksTheRun)
{
    ASSERT_TRUE(dmLock()->Lock(41, 0));
    EXPECT_FALSE(Run());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "Es sind 1 Elternhäuser durch andere Bearbeiter gesperrt.");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS").toInt(), 0);
    EXPECT_TRUE(ui->progress.isEmpty());
    EXPECT_FALSE(Jahressoll2024().isValid());
}

TEST_F(Jahressollstellung, CancelKeepsTheFinishedChildrenAndWritesNoYear)
{
    ui->cancelProgressAfter(3);  // the cancel is seen at Clara's step
    EXPECT_FALSE(dmBeitrag().ErstelleJahressoll(true, TDateTime::encodeDate(2024, 12, 31)));
    EXPECT_EQ(Monate(50), 12);
    EXPECT_EQ(Monate(51), 12);
    EXPECT_EQ(Monate(52), 0);
    EXPECT_EQ(Monate(53), 0);
    EXPECT_FALSE(Jahressoll2024().isValid());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.endsWith(" abgebrochen.")) << ui->messages[0].text.toStdString();
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// A run that did not end, cancelled or failed on a child, is told at the next run, which runs
// every child to the cut-off run's end at least; the run after that has nothing to tell.
TEST_F(Jahressollstellung, TheNextRunTellsOfARunThatDidNotEndAndCompletesIt)
{
    const QString Hinweis = "Die letzte Jahressollstellung bis 31.12.2024 wurde nicht beendet. Dieser Lauf "
                            "vervollständigt sie.";
    const auto meldungen = [this] {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        ui->messages.clear();
        return texte;
    };

    // Failed on Berta; the next run, asked only up to June, still reaches December.
    Execute({"CREATE EXCEPTION E_BEITRAG_TEST 'Monat gesperrt'",
             "CREATE TRIGGER T_BEITRAG_TEST FOR QJ_BEILIS BEFORE INSERT AS BEGIN "
             "IF (NEW.KIND_ID = 51) THEN EXCEPTION E_BEITRAG_TEST; END"});
    EXPECT_FALSE(Run());
    EXPECT_EQ(Monate(52), 0);
    Execute({"DROP TRIGGER T_BEITRAG_TEST"});
    meldungen();
    EXPECT_TRUE(dmBeitrag().ErstelleJahressoll(false, TDateTime::encodeDate(2024, 6, 30)));
    EXPECT_EQ(meldungen(), QStringList{Hinweis});
    for (int kind = 50; kind <= 53; ++kind)
        EXPECT_EQ(Monate(kind), 12) << kind;
    EXPECT_TRUE(Jahressoll2024().isValid());

    // Cancelled at Clara.
    ui->cancelProgressAfter(3);
    EXPECT_FALSE(Run());
    ui->cancelProgressAfter(-1);
    meldungen();
    EXPECT_TRUE(Run());
    EXPECT_EQ(meldungen(), QStringList{Hinweis});
    EXPECT_TRUE(Run());
    EXPECT_EQ(meldungen(), QStringList());
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

TEST_F(Jahressollstellung, WithACurrentFacilityOnlyItsChildrenRun)
{
    Datenbank().SetKitaID(2);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Monate(53), 12);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILIS WHERE KIND_ID<>53").toInt(), 0);
    EXPECT_EQ(ui->progress[0].stepTexts, QStringList({"Jahressoll Kita 0002 Dora"}));
}

// A contract from 01.10.2023 with the first fee date 01.03.2024: the run posts from March on,
// and the recomputation takes the fee table valid on 01.03.2024 (310.00), not the one of the
// contract's start (250.00).
TEST_F(Jahressollstellung, AContractBeforeTheFirstFeeDateCountsFromThatDate)
{
    SetParameter("BV_BEGINNTAM", "01.03.2024");
    Execute({"UPDATE QJ_KINDHIS SET DATUM='2023-10-01', BEITRAG=0 WHERE ID=60",
             "UPDATE QJ_BEIORT SET VON='2024-03-01' WHERE ID=20",
             "INSERT INTO QJ_BEIORT (ID, ORT_ID, VON, BIS, BV_MODUS, PROGVERSION) "
             "VALUES (19, 500, '2020-01-01', '2024-02-29', 2, 2536)",
             "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
             "VALUES (29, 19, 10, 0, 1000000, 250, 1, 'N')"});
    EXPECT_TRUE(Run());
    EXPECT_EQ(Monate(50), 10);
    EXPECT_EQ(Value("SELECT MIN(DATUM) FROM QJ_BEILIS WHERE KIND_ID=50").toDate(), QDate(2024, 3, 1));

    dmBeitrag().BeitraegeNeuBerechnen();
    EXPECT_EQ(Value("SELECT CAST(BEITRAG AS VARCHAR(20)) FROM QJ_KINDHIS WHERE ID=60").toString(), "310.00");
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// Berta's second contract (from April) names a fee level of another place without counterpart
// at the fee place: her annual debit fails after January to March were written. Nothing of her
// stays, she is listed with the reason, and the others are computed.
TEST_F(Jahressollstellung, AFailingChildIsRolledBackWholeAndListed)
{
    Execute({"INSERT INTO QJ_BEISTUFE_S (ID, ORT_ID, KURZ) VALUES (90, 777, '3 Personen')"});
    Contract(64, 51, "2024-04-01", "1", 90);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Monate(50), 12);
    EXPECT_EQ(Monate(51), 0) << "January to March of the failing child were kept";
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_BEILISY WHERE KIND_ID=51").toInt(), 0);
    EXPECT_EQ(Monate(52), 12);
    EXPECT_EQ(Monate(53), 12);
    ASSERT_EQ(listen.size(), 1);
    EXPECT_EQ(listen[0].first, "Fehler bei der Jahressollstellung");
    EXPECT_EQ(listen[0].second,
              QStringList({"Fehler bei Kita Kind Berta",
                           "  Jahressoll Fehler [Berta] Keine gültige Personenanzahl/Beitragstufe zum 01.04.2024"}));
    EXPECT_TRUE(Jahressoll2024().isValid());
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// A database error in Berta's months from April on: her January to March are rolled back, the
// error is shown, the run stops (Clara and Dora are not computed) and Anna stays committed.
TEST_F(Jahressollstellung, ADatabaseErrorRollsTheChildBackAndCancelsTheRun)
{
    Execute({"CREATE EXCEPTION E_BEITRAG_TEST 'Monat gesperrt'",
             "CREATE TRIGGER T_BEITRAG_TEST FOR QJ_BEILIS BEFORE INSERT AS BEGIN "
             "IF (NEW.KIND_ID = 51 AND NEW.DATUM >= '2024-04-01') THEN EXCEPTION E_BEITRAG_TEST; END"});
    EXPECT_FALSE(Run());
    EXPECT_EQ(Monate(50), 12);
    EXPECT_EQ(Monate(51), 0) << "January to March of the failing child were kept";
    EXPECT_EQ(Monate(52), 0);
    EXPECT_EQ(Monate(53), 0);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.back().kind, UserInteraction::Kind::Error);
    // The database's own German text alone: the engine's lines name the trigger.
    EXPECT_EQ(ui->messages.back().text, "Monat gesperrt");
    ASSERT_EQ(listen.size(), 1);
    EXPECT_EQ(listen[0].second, QStringList({"Fehler bei Kita Kind Berta", "  Monat gesperrt"}));
    EXPECT_FALSE(Jahressoll2024().isValid());
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// An income-dependent fee table (up to 30,000.00: 150.00, above: 310.00): Anna's household
// earns 40,000.00, Clara's and Dora's 20,000.00; Berta's has no income history, so her stored
// fee stays and she is listed instead of getting a fee of 0.
TEST_F(Jahressollstellung, RecomputationListsAContractWithoutIncomeHistory)
{
    Execute({"UPDATE QJ_BEIORT SET EINKOMMEN='J', OHNEELTHIS='N' WHERE ID=20",
             "UPDATE QJ_BEITAB SET EKBIS=30000, BEITRAG=150 WHERE ID=30",
             "INSERT INTO QJ_BEITAB (ID, BEIORT_ID, BEITRAG_ID, EKVON, EKBIS, BEITRAG, FAKTOR, CALCMODUS) "
             "VALUES (31, 20, 10, 30000.01, 1000000, 310, 1, 'N')",
             "INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN) VALUES (70, 40, '2020-01-01', 40000)",
             "INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN) VALUES (72, 42, '2020-01-01', 20000)",
             "INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, EINKOMMEN) VALUES (73, 43, '2020-01-01', 20000)",
             "UPDATE QJ_KINDHIS SET BEITRAG=123"});
    dmBeitrag().BeitraegeNeuBerechnen();
    const auto beitrag = [this](int ID) {
        return Value(QStringLiteral("SELECT CAST(BEITRAG AS VARCHAR(20)) FROM QJ_KINDHIS WHERE ID=%1").arg(ID)).toString();
    };
    EXPECT_EQ(beitrag(60), "310.00");
    EXPECT_EQ(beitrag(61), "123.00") << "a fee of 0 was stored";
    EXPECT_EQ(beitrag(62), "150.00");
    EXPECT_EQ(beitrag(63), "150.00");
    ASSERT_EQ(listen.size(), 1);
    EXPECT_EQ(listen[0].first, "Fehler bei der Beitragsberechnung");
    EXPECT_EQ(listen[0].second, QStringList({"Fehler bei Kita Kind Berta: keine Einkommenshistorie zum 01.01.2024"}));
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// A fee table without fees (OHNEBEITRAG): the fees are typed into the contracts, and the
// recomputation keeps them instead of writing the table's amount over them.
TEST_F(Jahressollstellung, RecomputationKeepsTheFeesTypedIntoContractsOfATableWithoutFees)
{
    Execute({"UPDATE QJ_BEIORT SET OHNEBEITRAG='J' WHERE ID=20", "UPDATE QJ_KINDHIS SET BEITRAG=123 WHERE ID<>61",
             "UPDATE QJ_KINDHIS SET BEITRAG=0 WHERE ID=61"});
    dmBeitrag().BeitraegeNeuBerechnen();
    EXPECT_EQ(Value("SELECT LIST(BEITRAG, '|') FROM (SELECT BEITRAG FROM QJ_KINDHIS ORDER BY ID)").toString(),
              "123.00|0.00|123.00|123.00");
    EXPECT_TRUE(listen.isEmpty());
    EXPECT_EQ(OffeneSchreibaktionen(), 0);
}

// The settings cache and the fee administration read the same fee table.
TEST_F(Jahressollstellung, FeeTableAndHouseholdHistoryLookUps)
{
    Execute({"UPDATE QJ_BEIORT SET EINKOMMEN='J', OHNEELTHIS='J', INFOMATAG=15 WHERE ID=20"});
    TBeiTabOrtRecord beitrag, cache;
    dmBeitrag().GetBeiTabOrt(2, beitrag, TDateTime::encodeDate(2024, 6, 1));
    dmFast().GetBeiTabOrt(2, cache, TDateTime::encodeDate(2024, 6, 1));
    for (const TBeiTabOrtRecord &r : {beitrag, cache}) {
        EXPECT_EQ(r.KITA_ID, 2);
        EXPECT_EQ(r.ABEIORT_ID, 20);
        EXPECT_EQ(r.AORT_ID, 500);
        EXPECT_EQ(r.AVON, TDateTime::encodeDate(2020, 1, 1));
        EXPECT_FALSE(r.ABIS.isSet());
        EXPECT_TRUE(r.AGEFUNDEN);
        EXPECT_EQ(r.AVERPFLEG, Currency::fromCents(4550));
        EXPECT_TRUE(r.AEINKOMMEN);
        EXPECT_TRUE(r.AOHNEELTHIS);
        EXPECT_FALSE(r.APERSONEN);
        EXPECT_FALSE(r.AOHNEBEITRAG);
        EXPECT_EQ(r.ABV_MODUS, 2);
        EXPECT_EQ(r.AINFOMATAG, 15);
    }
    dmBeitrag().GetBeiTabOrt(2, beitrag, TDateTime::encodeDate(2019, 12, 31));
    EXPECT_FALSE(beitrag.AGEFUNDEN);
    EXPECT_EQ(beitrag.ABEIORT_ID, 0);
    EXPECT_EQ(beitrag.AORT_ID, 500);

    // Household 40: 70 up to 2023, 71 and 72 open from 2024 (the higher id counts).
    Execute({"INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON, BIS) VALUES (70, 40, '2020-01-01', '2023-12-31')",
             "INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON) VALUES (71, 40, '2024-01-01')",
             "INSERT INTO QJ_ELTHIS (ID, ELT_ID, VON) VALUES (72, 40, '2024-01-01')"});
    EXPECT_EQ(dmBeitrag().GetEltHisID(40, TDateTime::encodeDate(2019, 12, 31)), 0);
    EXPECT_EQ(dmBeitrag().GetEltHisID(40, TDateTime::encodeDate(2023, 12, 31)), 70);
    EXPECT_EQ(dmBeitrag().GetEltHisID(40, TDateTime::encodeDate(2030, 1, 1)), 72);
}

}  // namespace
