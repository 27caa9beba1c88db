// The common run of a sample set on an installed database: a set that fails leaves nothing of
// itself and names the step; a set that succeeds replaces the data, counts its ids from the start
// and records itself; a run that ends half way leaves a database that says so at the next start.

#include "DemoZufall.h"
#include "Exceptions.h"
#include "DemoLaufTest.h"
#include "dm_Demo.h"
#include "dm_PAR.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A set whose generator is the test's.
class TdmDemoLaufProbe : public TdmDemo {
public:
    using TdmDemo::TdmDemo;
    // Has to be set before the run starts, since calling an empty std::function throws. Nachlauf
    // has a default, so a test sets it only when the last step matters.
    std::function<bool(TdmDemo &)> Generator;
    std::function<bool(TdmDemo &)> Nachlauf = [](TdmDemo &) { return true; };
    // The record of the set is ignored; the test's function gets the object itself and can call
    // the generator methods on it.
    bool Erzeugen(const TDemodaten_Record &) override { return Generator(*this); }
    bool Nachbereiten(const TDemodaten_Record &) override { return Nachlauf(*this); }
};

// The program ending where the run shows Schritt, as a killed program does: nothing of the run
// goes on, nothing is cleaned up, what was not committed is lost.
class TEndeBeiSchritt : public HeadlessInteraction {
public:
    // An empty Schritt does not match any named step, so the run then ends only where the test's
    // own functions throw.
    explicit TEndeBeiSchritt(QString Schritt) : FSchritt(std::move(Schritt)) {}
    void showProgressText(const QString &Text) override
    {
        // The text must match the step exactly, and the exception is thrown before the base class
        // handles it. EAbort leaves the run as an exception and not as a failure with a message.
        if (Text == FSchritt)
            throw EAbort();
        HeadlessInteraction::showProgressText(Text);
    }

private:
    QString FSchritt;
};

// Runs a whole set per call of Lauf, on a transaction of its own, and then looks at what is left
// in the database. The other sample tests stay inside one transaction; here commit and removal are
// the very thing under test.
class DemoLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        // This row stands for the data before the run. It also takes a number from the QJ_ADR
        // generator, so a later MIN(ID) of 1 shows that counting began again.
        Execute({QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (GEN_ID(QJ_ADR, 1), 'T', 'Altbestand')")});
        DemoZufallStarten(7);
    }
    bool Lauf(std::function<bool(TdmDemo &)> Generator, std::function<bool(TdmDemo &)> Nachlauf = nullptr)
    {
        // The transaction is declared before the probe and so outlives it. When the run ends by an
        // exception, both are destroyed on the way out, before the test reads the database.
        FbTransaction transaktion(Datenbank().dbMandant.Connection());
        TdmDemoLaufProbe probe(transaktion);
        probe.Generator = std::move(Generator);
        // A missing Nachlauf keeps the default that answers true; assigning the nullptr would
        // leave nothing to call.
        if (Nachlauf)
            probe.Nachlauf = std::move(Nachlauf);
        return probe.RunDemodaten(Demodaten[1]);
    }
    // Counts the rows made in SetUp: 0 means that the wipe before the set took place and was kept.
    int Altbestand() { return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Altbestand'")).toInt(); }
    // Reads the table directly and not through dmPAR, so no Neuladen is needed to see what a run
    // left there.
    QString Par(const char *Name)
    {
        return Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='%1'").arg(QLatin1String(Name))).toString();
    }
    // Must be 0 after a run, whether it finished or was broken off, or a write would still be
    // pending on the shared connection.
    int OffeneSchreibtransaktionen() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
};

// A set that makes a little of everything the run's steps work on.
bool KleinerSatz(TdmDemo &Demo)
{
    Demo._DemoInit(4);
    Demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
    return true;
}

TEST_F(DemoLauf, AFailingSetLeavesNothingOfItselfAndNamesTheStep)
{
    // The return after the throw is not reached, but it gives the lambda its bool result; without
    // it the type would be void and would not fit Generator.
    EXPECT_FALSE(Lauf([](TdmDemo &demo) {
        demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        throw Exception(QStringLiteral("Die Probe ist fehlgeschlagen."));
        return true;
    }));
    // ASSERT and not EXPECT, because the next check reads messages[0]. The text names the set,
    // then the step, then the reason from the exception.
    ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Testdaten \rBrandenburger Personalbedarf und Meldebogen\r "
                                                   "wurden nicht angelegt.\r\rAnlegen der Demodaten:\rDie Probe ist "
                                                   "fehlgeschlagen."));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
    // Neuladen comes first so that dmPAR answers from the database as the run left it. The default
    // of -1 then shows that no set is recorded.
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), -1);
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false)) << "still a database for sample data";
}

TEST_F(DemoLauf, ASetFailingInItsLastStepIsRemovedAgainAsTheFailureBoxSays)
{
    // The generator succeeds and the failure comes only in the last step, when the set's rows have
    // already been made. The second lambda names its result type because it does nothing but
    // throw.
    EXPECT_FALSE(Lauf(
        [](TdmDemo &demo) {
            demo._DemoInit(4);
            demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
            return true;
        },
        [](TdmDemo &) -> bool { throw Exception(QStringLiteral("Der Nachlauf ist fehlgeschlagen.")); }));
    // No template folder lies beside the tests: the run says so and goes on.
    ASSERT_EQ(ui->messages.size(), 2) << Meldungen();
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("Die Druckvorlagen wurden nicht importiert: Der Ordner ")))
        << ui->messages[0].text.toStdString();
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("Die Testdaten \rBrandenburger Personalbedarf und Meldebogen\r "
                                                   "wurden nicht angelegt.\r\rNachbereitung der Demodaten:\rDer "
                                                   "Nachlauf ist fehlgeschlagen."));
    // The set's address and the notes of the closing step must both be gone although those steps
    // had succeeded, while the old data stays deleted. A failure this late does not bring back the
    // earlier contents.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")).toInt(), 0) << "nor the closing step's notes";
    EXPECT_EQ(Altbestand(), 0) << "the wipe before the set stays";
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), -1);
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false)) << "still a database for sample data";
}

TEST_F(DemoLauf, AGeneratorAnsweringFalseLeavesNothingOfItself)
{
    EXPECT_FALSE(Lauf([](TdmDemo &demo) {
        demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        return false;
    }));
    ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
    // A generator that answers false gives no reason, so the box names the set and the step only,
    // in other words than after an exception.
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Erzeugung der Demodaten\rBrandenburger Personalbedarf und "
                                                   "Meldebogen\rist fehlgeschlagen.\r\rAnlegen der Demodaten"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE KURZ='Neuer Träger'")).toInt(), 0);
}

TEST_F(DemoLauf, ASetReplacesTheDataCountsItsIdsAfreshAndRecordsItself)
{
    int ersteAdresse = 0;
    // The id is taken out by reference, so it can be checked after the run that made it is over.
    EXPECT_TRUE(Lauf([&](TdmDemo &demo) {
        demo._DemoInit(4);
        ersteAdresse = demo._GetAdr(QStringLiteral("T"), QStringLiteral("Neuer Träger"));
        return true;
    })) << Meldungen();
    EXPECT_EQ(Altbestand(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR")).toInt(), 1) << "ids count from the start again";
    EXPECT_GT(ersteAdresse, 0);
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_NOTIZ")).toInt(), 280) << "the closing step's note tree";
}

TEST_F(DemoLauf, ARunEndedHalfWayIsNotRecordedAsInstalledAndIsOfferedAgainAtTheStart)
{
    // Where the program ends: at a step shown, inside the generator or inside the last step.
    struct Ende {
        // A step's text ends the run when that step is shown. It is empty for the two cases that
        // end inside the test's functions, where the flags below decide.
        const char *Schritt;
        bool ImGenerator, ImLetztenSchritt;
    };
    const Ende enden[] = {
        {"", true, false},
        {"Berechnung der Beiträge", false, false},
        {"Berechnung der Essengelder", false, false},
        {"Berechnung der Beiträge (2)", false, false},
        {"Bezahlen der Beiträge", false, false},
        {"Import der Druckvorlagen", false, false},
        {"Abschluss der Demodaten", false, false},
        {"Nachbereitung der Demodaten", false, false},
        {"", false, true},
    };
    const QString titel = QStringLiteral("Brandenburger Personalbedarf und Meldebogen");
    for (const Ende &ende : enden) {
        SCOPED_TRACE(ende.ImGenerator ? "im Generator" : ende.ImLetztenSchritt ? "im letzten Schritt" : ende.Schritt);
        // An older set, 7, is recorded before each pass. The empty value expected afterwards then
        // proves that the run removes the old record and does not merely fail to write its own.
        // MATCHING makes this work whether or not the row exists.
        Execute({QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                "'DEMODATEN', '7') MATCHING (NAME)")});
        {
            // The usual interaction is kept in vorher while the ending one is installed, so ui
            // stays valid and can be used again after the run.
            std::unique_ptr<UserInteraction> vorher =
                UserInteraction::exchange(std::make_unique<TEndeBeiSchritt>(QString::fromUtf8(ende.Schritt)));
            EXPECT_THROW(Lauf(
                             [&](TdmDemo &demo) {
                                 // The small set is made first, so an end inside the generator
                                 // leaves unfinished rows behind and not an empty run.
                                 KleinerSatz(demo);
                                 if (ende.ImGenerator)
                                     throw EAbort();
                                 return true;
                             },
                             [&](TdmDemo &) {
                                 if (ende.ImLetztenSchritt)
                                     throw EAbort();
                                 return true;
                             }),
                         EAbort);
            // This line is reached even when the run ends in an unexpected way, because
            // EXPECT_THROW catches other exceptions too and goes on after reporting them.
            UserInteraction::install(std::move(vorher));
        }
        EXPECT_EQ(OffeneSchreibtransaktionen(), 0);
        EXPECT_EQ(Par("DEMODATEN"), QString()) << "not recorded as installed, nor the set before it";
        EXPECT_EQ(Par("DEMODATENINSTALLIERTAM"), QString());
        const std::optional<TUnfertigeDemodaten> unfertig = UnfertigeDemodaten();
        // An empty optional must not be dereferenced, so the test stops here, and with it the
        // remaining cases.
        ASSERT_TRUE(unfertig.has_value());
        EXPECT_EQ(unfertig->Nr, 1);
        EXPECT_EQ(unfertig->Bundesland, 4);
        EXPECT_EQ(unfertig->Titel, titel);

        // The next start says so and offers to make the set again; "Nein" leaves all as it is.
        ui->messages.clear();
        // The answer is queued before the question is asked. With "Nein" the offer returns false
        // and makes nothing.
        ui->queueAnswer(UserInteraction::Button::No);
        EXPECT_FALSE(UnfertigeDemodatenAnbieten());
        ASSERT_EQ(ui->messages.size(), 1) << Meldungen();
        EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Demodaten \"") + titel
                                            + QStringLiteral("\" wurden nicht vollständig angelegt: das Anlegen wurde "
                                                             "vor seinem Ende abgebrochen.\r\rSollen die Demodaten jetzt "
                                                             "neu angelegt werden?\rDabei gehen die bisherigen Daten "
                                                             "verloren."));
        EXPECT_EQ(ui->messages[0].buttons,
                  (QList<UserInteraction::Button>{UserInteraction::Button::Yes, UserInteraction::Button::No}));
        // Declining must not clear the mark of the unfinished set, or the next start would stay
        // silent about it.
        EXPECT_TRUE(UnfertigeDemodaten().has_value()) << "asked again at the next start";
        ui->messages.clear();
    }
}

TEST_F(DemoLauf, AFinishedSetIsRecordedInItsLastStepAndLeavesNoWriteOpen)
{
    // The default Nachlauf answers true, so the run reaches its end and the mark of an unfinished
    // set has to be gone.
    EXPECT_TRUE(Lauf(KleinerSatz)) << Meldungen();
    EXPECT_EQ(OffeneSchreibtransaktionen(), 0);
    EXPECT_EQ(Par("DEMODATEN"), QStringLiteral("1"));
    EXPECT_FALSE(Par("DEMODATENINSTALLIERTAM").isEmpty());
    EXPECT_FALSE(UnfertigeDemodaten().has_value());
    // A successful run can leave a message too, such as the one about the missing print templates.
    // The list is emptied so that only a question from the next call could fill it.
    ui->messages.clear();
    // The answer is false here as well as after "Nein"; the empty message list is what shows that
    // nothing was asked.
    EXPECT_FALSE(UnfertigeDemodatenAnbieten());
    EXPECT_TRUE(ui->messages.isEmpty()) << "a finished set asks nothing at the start";
}

}  // namespace
