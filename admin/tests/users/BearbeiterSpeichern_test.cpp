// The user dialog's save on the address test's book: a new user is stored only by "Speichern"
// and then stands in the user pick list, no write stays open after the dialog, and a user
// changed meanwhile on another workstation is not overwritten.

#include "../../../addresses/tests/support/AdressTest.h"

#include "FbTransaction.h"
#include "am_BearbeiterEingabe_2018.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, so googletest knows it before the tests run; it also
// takes ownership of the object.
const auto *const bearbeiterSpeichernApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class UserSave : public AdressTest {
protected:
    void SetUp() override
    {
        AdressTest::SetUp();
        // The phone number 111 is the starting value for the conflict test. LoadAll afterwards
        // brings the lists in dmFast up to date with this row.
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV, TEL1) VALUES (112, 'B', 'Zander', 'J', '111')"));
        dmFast().LoadAll();
        CommitIfActive(tr());
    }
    // Runs Input inside the shown dialog, then Opening shows it; Opening's result.
    template <class R>
    R ImDialog(const std::function<void(Tam_BearbeiterEingabe_2018 &)> &Input,
               const std::function<R(Tam_BearbeiterEingabe_2018 &)> &Opening)
    {
        // The timer cannot fire before an event loop runs, which happens inside Opening while the
        // dialog is shown. Input must therefore end the dialog, or Opening does not return.
        Tam_BearbeiterEingabe_2018 &dialog = am_BearbeiterEingabe_2018();
        QTimer::singleShot(0, &dialog, [&dialog, Input] { Input(dialog); });
        return Opening(dialog);
    }
    // Sets the short name in the dialog's data set directly; a record already being edited is
    // carried on instead of being put into edit mode again.
    static void Kurz(Tam_BearbeiterEingabe_2018 &Dialog, const QString &Text)
    {
        FbDataSet &dt = Dialog.Adresse->dt;
        if (!DataSetIsEditing(&dt))
            dt.edit();
        dt.field(QStringLiteral("KURZ")).setText(Text);
    }
    int ActiveWrites() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
    // Counts rows of every kind, so a stray address would be noticed as well.
    int Zeilen() { return Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(); }
};

TEST_F(UserSave, NewUserOrCopyIsStoredOnlyBySavingAndNoWriteStaysOpen)
{
    // Oeffnen gives the ID of the stored user, or 0 when nothing was stored; Bearbeiten gives a
    // bool, which is mapped to 112 or 0.
    struct Fall {
        const char *Name;
        bool Speichern;
        std::function<int(Tam_BearbeiterEingabe_2018 &)> Oeffnen;
    };
    const QList<Fall> faelle = {
        {"Neu, Abbruch", false, [](Tam_BearbeiterEingabe_2018 &d) { return d.Neu(); }},
        {"Kopie, Abbruch", false, [](Tam_BearbeiterEingabe_2018 &d) { return d.Kopie(112); }},
        {"Bearbeiten, Abbruch", false,
         [](Tam_BearbeiterEingabe_2018 &d) { return d.Bearbeiten(112, QStringLiteral("Zander")) ? 112 : 0; }},
        {"Kopie, Speichern", true, [](Tam_BearbeiterEingabe_2018 &d) { return d.Kopie(112); }},
        {"Neu, Speichern", true, [](Tam_BearbeiterEingabe_2018 &d) { return d.Neu(); }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const int vorher = Zeilen();
        // The row count makes the name unique: with 20 rows it is "Neu 20", and after that save
        // the next one is "Neu 21".
        const QString kurz = QStringLiteral("Neu %1").arg(vorher);
        const int id = ImDialog<int>(
            [&](Tam_BearbeiterEingabe_2018 &d) {
                if (!fall.Speichern) {
                    d.ax_Cancel->trigger();
                    return;
                }
                Kurz(d, kurz);
                d.Bearbeiter->cb_Traeger->SelectKeyInt(0);
                d.ax_OK->trigger();
                // A dialog still open means the save was refused. It is cancelled so that the test
                // fails instead of hanging. value() gives an empty text when there is no message,
                // where last() would need one.
                if (d.isVisible()) {
                    ADD_FAILURE() << "not saved: " << Meldungen().value(Meldungen().size() - 1).toStdString();
                    d.ax_Cancel->trigger();
                }
            },
            fall.Oeffnen);
        EXPECT_EQ(ActiveWrites(), 0);
        if (!fall.Speichern) {
            EXPECT_EQ(id, 0);
            EXPECT_EQ(Zeilen(), vorher);
            continue;
        }
        ASSERT_NE(id, 0);
        EXPECT_EQ(Zeilen(), vorher + 1);
        EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1 AND ART='B'").arg(id)).toString(), kurz);
        // The user pick lists know the new user at once.
        const TvzkKeyList liste = dmFast().FillBearbeiterCombo(false);
        // The test does not call LoadAll, so the entry has to come from the save itself. Keys are
        // texts, hence the converted number.
        EXPECT_TRUE(std::any_of(liste.Entries.cbegin(), liste.Entries.cend(), [&](const TvzkKeyString &e) {
            return e.Key == QString::number(id) && e.Text == kurz;
        }));
    }
}

TEST_F(UserSave, UserChangedElsewhereMeanwhileIsNotOverwritten)
{
    ImDialog<bool>(
        [this](Tam_BearbeiterEingabe_2018 &d) {
            FbDataSet &dt = d.Adresse->dt;
            if (!DataSetIsEditing(&dt))
                dt.edit();
            // The order matters: the dialog holds its own 222 before the 999 is committed
            // elsewhere, so the save starts from the outdated 111.
            dt.field(QStringLiteral("TEL1")).setText(QStringLiteral("222"));
            // Another workstation changes the phone number and commits.
            ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET TEL1='999' WHERE ID=112"));
            d.ax_OK->trigger();
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(Meldungen().value(Meldungen().size() - 1).contains(
                QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.")));
            // After the refusal the record stays in edit mode with the typed value, so the input
            // is not lost.
            EXPECT_TRUE(DataSetIsEditing(&dt));
            EXPECT_EQ(dt.field(QStringLiteral("TEL1")).asText(), u"222");
            d.ax_Cancel->trigger();
        },
        [](Tam_BearbeiterEingabe_2018 &d) { return d.Bearbeiten(112, QStringLiteral("Zander")); });
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 FROM QJ_ADR WHERE ID=112")).toString(), u"999");
    EXPECT_EQ(ActiveWrites(), 0);
}

}  // namespace
