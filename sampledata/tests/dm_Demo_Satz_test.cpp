// Whole sample sets through their entry points on an installed database marked for sample data:
// the set and the program's own runs over it (fees, meal money, payments, closing step).

#include "DemoZufall.h"
#include "DemoLaufTest.h"
#include "dm_Demo.h"
#include "dm_PAR.h"
#include "qj_const_demo.h"

#include <ibase.h>

#include <map>

namespace {

class DemoSatz : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(5);
    }
    int Anzahl(const QString &Tabelle) { return Value(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelle).toInt(); }
    static QString DemoSatzName(int Nr)
    {
        for (const TDemodaten_Record &set : Demodaten)
            if (set.Nr == Nr)
                return set.Titel.toString();
        return QString();
    }
};

TEST_F(DemoSatz, BrandenburgsFirstSetIsMadeWithItsDebitsPaymentsAndClosingStep)
{
    CommitIfActive(tr());
    ASSERT_TRUE(CreateDemodaten(1)) << Meldungen();
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0) << "the run left a write open";
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 29);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_NOTIZ")), 280);
    EXPECT_GT(Anzahl(QStringLiteral("QJ_BEILIS")), 0) << "the annual debit ran";
    EXPECT_GT(Anzahl(QStringLiteral("QJ_BEILISE")), 0) << "payments were booked";
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 1);
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false)) << "still a database for sample data";
    EXPECT_EQ(Datenbank().BearbeiterID(), Value(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE ART='B'")).toInt());
}

TEST_F(DemoSatz, AdditionalDataKeepTheDataThereIs)
{
    Execute({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (GEN_ID(QJ_ADR, 1), 'T', 'Altbestand')")});
    ASSERT_TRUE(CreateDemodaten(81)) << Meldungen();
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_NOTIZ")), 280);
    ASSERT_TRUE(CreateDemodaten(80)) << Meldungen();
    EXPECT_GT(Anzahl(QStringLiteral("QJ_KUBEA")), 0) << "the sample cash book's entries";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Altbestand'")).toInt(), 1);
    EXPECT_EQ(Anzahl(QStringLiteral("QJ_BEILIS")), 0) << "no fee runs for additional data";
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 80);
}

// A cash-book set that fails leaves the cash book as it was and says what failed in German: the
// database's own text, or the code of an error it has no words for; the engine's lines, with
// the trigger's name, go to the log only.
TEST_F(DemoSatz, ACashBookSetThatFailsLeavesTheCashBookAsItWas)
{
    Execute({"INSERT INTO QJ_KUB (ID, ART, KURZ) VALUES (GEN_ID(QJ_KUB, 1), 'K', 'Eigene Kasse')",
             "CREATE EXCEPTION E_KASSE_PROBE 'Die Kasse ist gesperrt.'"});
    const struct {
        int set;
        const char *ausloeser;
        QString grund;
    } faelle[] = {
        {79, "EXCEPTION E_KASSE_PROBE", QStringLiteral("Die Kasse ist gesperrt.")},
        {80, "NEW.BETRAG = 1 / 0", QStringLiteral("Die Datenbank meldet einen Fehler (Fehlercode %1).").arg(isc_arith_except)},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.set);
        Execute({QStringLiteral("CREATE OR ALTER TRIGGER T_KASSE_PROBE FOR QJ_KUBEA BEFORE INSERT AS BEGIN %1; END")
                     .arg(QLatin1String(f.ausloeser))});
        ui->messages.clear();
        EXPECT_FALSE(CreateDemodaten(static_cast<std::uint8_t>(f.set)));
        EXPECT_EQ(Value(QStringLiteral("SELECT LIST(KURZ) FROM QJ_KUB")).toString(), QStringLiteral("Eigene Kasse"));
        ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
        const QString name = DemoSatzName(f.set);
        EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Testdaten \r") + name +
                                            QStringLiteral("\r wurden nicht angelegt.\r\rAnlegen der Demodaten:\r") + f.grund);
    }
}

// Every state gets a sample of its own: a state with sets of its own its single-facility set,
// every other state the generic sample made for it (with its own code, master data and
// holidays).
TEST_F(DemoSatz, EveryFederalStateGetsASampleOfItsOwn)
{
    const std::map<QString, int> eigeneSaetze = {
        {QStringLiteral("BE"), 0},  {QStringLiteral("BB"), 1},  {QStringLiteral("HH"), 8},  {QStringLiteral("MV"), 16},
        {QStringLiteral("NW"), 25}, {QStringLiteral("SN"), 32}, {QStringLiteral("SH"), 39}, {QStringLiteral("TH"), 42},
    };
    for (const TLand &land : TLand::Alle) {
        SCOPED_TRACE(land.Kuerzel().toStdString());
        ui->messages.clear();
        ASSERT_TRUE(CreateDemodatenEinrichtung(static_cast<std::uint8_t>(land.Nr()))) << Meldungen();
        dmPAR().Neuladen();
        EXPECT_EQ(dmPAR().GetString(QStringLiteral("BUNDESLAND")), land.Kuerzel());
        const auto eigener = eigeneSaetze.find(land.Kuerzel());
        EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1),
                  eigener != eigeneSaetze.end() ? eigener->second : 72);
        if (eigener == eigeneSaetze.end() || land == TLand::BB) {
            EXPECT_EQ(Anzahl(QStringLiteral("QJ_KIND")), 29);
        }
        EXPECT_EQ(Anzahl(QStringLiteral("QJ_NOTIZ")), 280);
    }
}

}  // namespace
