// The entry dialog on a database shared with another workstation: an entry changed elsewhere
// while the dialog holds it is not overwritten, and neither "Speichern" nor "Abbruch" leaves a
// write open; offscreen on the program's database.

#include "am_kubKassenbuchEingabe.h"

#include "support/KassenbuchFensterTest.h"
#include "dm_PAR.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Drives the modal entry dialog from callbacks while a second transaction plays the other
// workstation. Fuellen stores one account and one entry, whose IDs the tests share through static
// members. Each test first hands its steps to WhenShown and then opens the dialog, because the
// opening call returns only after the dialog has closed. The outcome is read from that call's
// result, from the stored short text and from the number of open write transactions.
const auto *const eintragApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Compared with contains(), so the dialog may put more text around it.
const QString Geaendert =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

class KassenbuchEintrag : public KassenbuchFensterTest {
protected:
    QString Name() const override { return QStringLiteral("KassenbuchEintrag"); }
    void Fuellen() override
    {
        // The IDs come from the database's own generators, so records the dialogs add later do not
        // collide with them.
        Kasse = Datenbank().GenID(QStringLiteral("QJ_KUB"));
        Eintrag = Datenbank().GenID(QStringLiteral("QJ_KUBEA"));
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (%1, 'Kasse', 'K')").arg(Kasse));
        query.execute();
        query.setSql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, BELEG) "
                                    "VALUES (%1, %2, 'Briefmarken', 5, '2024-03-01', 'B-1')")
                         .arg(Eintrag)
                         .arg(Kasse));
        query.execute();
        tr().commit();
        dmPAR().SetString(QStringLiteral("KUB_BELEGNUMMERN_MODUS"), QStringLiteral("0"));
    }
    // Another workstation changes the entry's short text and commits.
    void AnderswoAendern(const QString &Kurz)
    {
        // A transaction of its own, apart from tr(), committed before the dialog saves: the dialog
        // meets a finished change and not an open write.
        FbTransaction andere(Datenbank().dbMandant.Connection());
        FbQuery query(andere);
        query.setSql(QStringLiteral("UPDATE QJ_KUBEA SET KURZ=:KURZ WHERE ID=:ID"));
        query.param(QStringLiteral("KURZ")).setText(Kurz);
        query.param(QStringLiteral("ID")).setInt(Eintrag);
        query.execute();
        andere.commit();
    }
    QString Kurz()
    {
        return Committed(QStringLiteral("SELECT KURZ FROM QJ_KUBEA WHERE ID=%1").arg(Eintrag)).toString();
    }
    // Counts for the whole connection, so a write the test itself left open would show up here as
    // well.
    static int AktiveSchreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }

    static inline int Kasse = 0, Eintrag = 0;
};

TEST_F(KassenbuchEintrag, ChangeMadeElsewhereIsNotOverwritten)
{
    Tam_kubKassenbuchEingabe &d = am_kubKassenbuchEingabe();
    WhenShown([&] {
        // The dialog has already read "Briefmarken", so its copy is now out of date.
        AnderswoAendern(QStringLiteral("Porto"));
        d.ed_Kurz->setText(QStringLiteral("Briefmarken 10x"));
        ui->messages.clear();
        d.ax_OK->trigger();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        ASSERT_FALSE(ui->messages.isEmpty());
        EXPECT_TRUE(ui->messages.last().text.contains(Geaendert)) << ui->messages.last().text.toStdString();
        EXPECT_EQ(d.ed_Kurz->text(), "Briefmarken 10x") << "the input is kept";
        // Checked while the dialog is still open: the refused save itself must have ended its
        // write, without help from Cancel.
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
        d.ax_Cancel->trigger();
    });
    EXPECT_FALSE(d.Bearbeiten(Eintrag));
    EXPECT_EQ(Kurz(), "Porto");

    // Opening again reads "Porto", so the same input now meets no conflict and may replace it.
    WhenShown([&] {
        d.ed_Kurz->setText(QStringLiteral("Briefmarken 10x"));
        Ok(d);
    });
    EXPECT_TRUE(d.Bearbeiten(Eintrag)) << "read again, the entry saves";
    EXPECT_EQ(Kurz(), "Briefmarken 10x");
}

TEST_F(KassenbuchEintrag, NoWriteStaysOpenAfterSavingOrCancelling)
{
    Tam_kubKassenbuchEingabe &d = am_kubKassenbuchEingabe();
    struct Fall {
        const char *Name;
        bool Speichern;
        // Brings the different results to one form: 0 when nothing was saved, otherwise not 0.
        std::function<int()> Oeffnen;
    };
    const QList<Fall> faelle = {
        {"Bearbeiten, Abbruch", false, [&] { return d.Bearbeiten(Eintrag) ? 1 : 0; }},
        {"Neu, Abbruch", false, [&] { return d.Neu(Kasse); }},
        {"Bearbeiten, Speichern", true, [&] { return d.Bearbeiten(Eintrag) ? 1 : 0; }},
        {"Kopie, Speichern", true, [&] { return d.Kopie(Eintrag); }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        // The callback refers to fall and runs inside fall.Oeffnen() below, within the same pass
        // of the loop.
        WhenShown([&] {
            if (fall.Speichern)
                Ok(d);
            else
                d.ax_Cancel->trigger();
        });
        EXPECT_EQ(fall.Oeffnen() != 0, fall.Speichern);
        EXPECT_EQ(AktiveSchreibvorgaenge(), 0);
    }
}

}  // namespace
