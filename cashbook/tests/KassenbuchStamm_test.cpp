// The master data of the cash book: budgets that must not overlap per category and facility,
// short names unique without regard to case, the monthly editor next to a closing date, the
// account list's delete and the category window's filters; offscreen on the program's
// database.

#include "am_KuBEingabeMonatlich.h"
#include "am_kubBudgetEingabe.h"
#include "am_kubKasseBrowser.h"
#include "am_kubAnfang.h"
#include "am_kubKasseEingabe.h"
#include "am_rvKUBStatus.h"
#include "am_kubKategorieBrowser.h"
#include "am_kubKategorieEingabe.h"

#include "support/KassenbuchFensterTest.h"
#include "FbDataSet.h"
#include "FbGridView.h"
#include "ML_ComCtrls.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "jqn_MemData.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QTextBrowser>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const auto *const kassenbuchStammApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

class KassenbuchStamm : public KassenbuchFensterTest {
protected:
    QString Name() const override { return QStringLiteral("KassenbuchStamm"); }
    void Fuellen() override
    {
        Sql("INSERT INTO QJ_KUB (ID, KURZ, ART, KABSCHLUSS) VALUES (7, 'Kasse', 'K', '2024-02-15')");
        Sql(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (4, 'Porto', 'Briefe', %1)").arg(Benutzer));
        Sql(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (5, 'Miete', 'Raum', %1)").arg(Benutzer));
        Sql("INSERT INTO QJ_KITA (ID, KURZ) VALUES (31, 'Kita A')");
        tr().commit();
    }
    void Sql(const QString &Statement)
    {
        FbQuery query(tr());
        query.setSql(Statement);
        query.execute();
    }
    // Presses OK; true when the dialog closed, else the messages it showed are kept.
    bool Ok(Td_FormF2 &Dialog)
    {
        ui->messages.clear();
        try {
            Dialog.ax_OK->trigger();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
        if (!Dialog.isVisible())
            return true;
        Dialog.ax_Cancel->trigger();
        return false;
    }
    // Runs Work once Dialog is shown (a load before the modal loop may run timers early).
    static void WennSichtbar(QWidget &Dialog, std::function<void()> Work)
    {
        QTimer::singleShot(10, [&Dialog, Work] {
            if (Dialog.isVisible())
                Work();
            else
                WennSichtbar(Dialog, Work);
        });
    }
    QString LetzteMeldung() const { return ui->messages.isEmpty() ? QString() : ui->messages.last().text; }
    // A budget of category 4 through the dialog; true when it was saved.
    bool Budget(TDateTime Von, TDateTime Bis, int Betrag, int Kita = 0)
    {
        Tam_kubBudgetEingabe &d = am_kubBudgetEingabe();
        bool gespeichert = false;
        WennSichtbar(d, [&] {
            d.ed_Von->SetDate(Von);
            d.ed_Bis->SetDate(Bis);
            d.ed_Budget->SetAsCurrency(Currency(Betrag));
            d.cb_Kita->SetKeyAsInteger(Kita);
            gespeichert = Ok(d);
        });
        Datenbank().SetKitaID(Kita);
        d.Neu(4, TDateTime());
        Datenbank().SetKitaID(0);
        return gespeichert;
    }
};

// The budget rules in their order: a budget of 0, a period that does not run forward, and one
// that overlaps another budget of the same category and facility are refused.
TEST_F(KassenbuchStamm, BudgetsOverlapOnlyWithinTheirFacility)
{
    ASSERT_TRUE(Budget(D(2024, 1, 1), D(2024, 12, 31), 1000));
    EXPECT_FALSE(Budget(D(2024, 6, 1), D(2024, 6, 30), 100));
    EXPECT_EQ(LetzteMeldung(), "Der eingegebene Zeitraum überschneidet sich mit einem bereits existierenden Zeitraum.");
    EXPECT_TRUE(Budget(D(2024, 6, 1), D(2024, 6, 30), 100, 31)) << "another facility";
    EXPECT_TRUE(Budget(D(2025, 1, 1), D(2025, 12, 31), -6000)) << "the next year";
    EXPECT_FALSE(Budget(D(2026, 3, 1), D(2026, 3, 1), 10));
    EXPECT_EQ(LetzteMeldung(), "Das von-Datum muss kleiner als das bis-Datum sein. (Budget gilt für die Zeit von - bis)");
    EXPECT_FALSE(Budget(D(2026, 1, 1), D(2026, 2, 1), 0));
    EXPECT_EQ(LetzteMeldung(), "Das Feld Das Budget beträgt muss ausgefüllt werden.");
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBUDGET").toInt(), 3);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBUDGET WHERE KITA_ID=31").toInt(), 1);
}

// Filter keys 1 to 5 of the category window: budgets overlapping the year, the threshold by
// amount (-6000 is listed), categories without entries.
TEST_F(KassenbuchStamm, CategoryFilterStatements)
{
    Sql("INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (1, 4, 1000, '2024-01-01', '2024-06-30')");
    Sql("INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (2, 4, 2000, '2024-07-01', '2024-12-31')");
    Sql("INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, VON, BIS) VALUES (3, 5, -6000, '2024-01-01', '2025-12-31')");
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KURZ, BETRAG, DATUM) VALUES (1, 7, 5, 'x', -1, '2024-03-01')");
    tr().commit();
    const auto liste = [&](int Filter, const QString &Suche = QString()) {
        FbQuery q(tr());
        TSqlWerte werte;
        q.setSql(KategorieBrowserSQL(Filter, Currency(5000), Suche, werte));
        werte.Binden(q);
        if (Filter >= 1 && Filter <= 4) {
            const int jahr = Filter % 2 == 0 ? 2025 : 2024;
            q.param(QStringLiteral("VON")).setDate(D(jahr, 1, 1));
            q.param(QStringLiteral("BIS")).setDate(D(jahr, 12, 31));
        }
        QStringList kurz;
        for (q.execute(); !q.eof(); q.next())
            kurz << q.field(QStringLiteral("KURZ")).asText();
        return kurz;
    };
    EXPECT_EQ(liste(0), (QStringList{"Miete", "Porto"}));
    EXPECT_EQ(liste(1), (QStringList{"Miete", "Porto", "Porto"})) << "two budgets in the year, two rows";
    EXPECT_EQ(liste(2), (QStringList{"Miete"}));
    EXPECT_EQ(liste(3), (QStringList{"Miete"}));
    EXPECT_EQ(liste(5), (QStringList{"Porto"}));
    EXPECT_EQ(liste(1, QStringLiteral("PO")), (QStringList{"Porto", "Porto"}));
}

TEST_F(KassenbuchStamm, SearchTextsThatMatchNothingFindNothingWithoutAnError)
{
    const struct {
        const char *name;
        Td_cxBrowserY &list;
    } windows[] = {{"accounts", am_kubKasseBrowser()}, {"categories", am_kubKategorieBrowser()}};
    for (const auto &w : windows) {
        w.list.Refresh();
        for (const QString &text : {QString(300, u'A'), QStringLiteral("x' OR '1'='1")}) {
            SCOPED_TRACE(std::string(w.name) + ": " + text.left(20).toStdString());
            w.list.SuchText = text;
            EXPECT_NO_THROW(w.list.LoadData());
            EXPECT_EQ(w.list.dt.recordCount(), 0);
        }
        EXPECT_TRUE(w.list.dt.isOpen());
        w.list.SuchText.clear();
    }
}

// A short name in another case is refused for categories and accounts alike.
TEST_F(KassenbuchStamm, DuplicateNamesAreRefusedWithoutRegardToCase)
{
    Tam_kubKategorieEingabe &k = am_kubKategorieEingabe();
    bool gespeichert = true;
    WennSichtbar(k, [&] { gespeichert = Ok(k); });
    EXPECT_EQ(k.Neu(QStringLiteral("PORTO"), QStringLiteral("Briefe")), 0);
    EXPECT_FALSE(gespeichert);
    EXPECT_EQ(LetzteMeldung(), "Es existiert bereits eine Kategorie\rmit der Bezeichnung PORTO");

    WennSichtbar(k, [&] { gespeichert = Ok(k); });
    const int neu = k.Neu(QStringLiteral("Porto neu"), QStringLiteral("Briefe"));
    EXPECT_NE(neu, 0);
    EXPECT_TRUE(Committed(QStringLiteral("SELECT GUID FROM QJ_KUBKAT WHERE ID=%1").arg(neu)).isNull());

    Tam_kubKasseEingabe &a = am_kubKasseEingabe();
    WennSichtbar(a, [&] {
        a.ed_Kurz->setText(QStringLiteral("KASSE"));
        a.cb_Art->SetKey(QStringLiteral("K"));
        gespeichert = Ok(a);
    });
    EXPECT_EQ(a.Neu(), 0);
    EXPECT_EQ(LetzteMeldung(), "Es existiert bereits ein Finanzkonto\rmit der Bezeichnung KASSE");
    WennSichtbar(a, [&] {
        a.ed_Kurz->setText(QStringLiteral("Bank"));
        a.cx_ImportEnabled->setChecked(true);
        gespeichert = Ok(a);
    });
    EXPECT_EQ(a.Neu(), 0) << "without a kind";
    EXPECT_EQ(LetzteMeldung(), "Das Feld Art des Finanzkontos muss ausgefüllt werden.");
}

// The monthly editor saves short texts and markers of open entries only.
// The category and account dialogs on a database shared with another workstation: a change
// made elsewhere while the dialog holds the record is refused with the input kept, and neither
// "Speichern" nor "Abbruch" leaves a write open.
TEST_F(KassenbuchStamm, CategoryAndAccountChangedElsewhereAreNotOverwritten)
{
    // The account's kind "K" in the code list of account kinds.
    Sql("INSERT INTO QJ_STATUS (ID, TITEL_ID, STATUS, BEZ) VALUES (9063, 63, 'K', 'Kasse')");
    tr().commit();
    dmFast().LoadAll();
    Tam_kubKategorieEingabe &k = am_kubKategorieEingabe();
    Tam_kubKasseEingabe &a = am_kubKasseEingabe();
    struct Fall {
        const char *Name;
        Td_FormF2 *Dialog;
        QLineEdit *Kurz;
        const char *Tabelle;
        int ID;
        std::function<bool()> Bearbeiten;
    };
    const QList<Fall> faelle = {
        {"category", &k, k.ed_Kurz, "QJ_KUBKAT", 4, [&] { return k.Bearbeiten(4); }},
        {"account", &a, a.ed_Kurz, "QJ_KUB", 7, [&] { return a.Bearbeiten(7); }},
    };
    const auto kurz = [&](const Fall &F) {
        return Committed(QStringLiteral("SELECT KURZ FROM %1 WHERE ID=%2").arg(QLatin1String(F.Tabelle)).arg(F.ID)).toString();
    };
    const auto schreibend = [] { return Datenbank().dbMandant.Connection().activeWriteTransactions(); };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        bool gespeichert = true;
        WennSichtbar(*fall.Dialog, [&] {
            // Another workstation renames the record and commits.
            FbTransaction andere(Datenbank().dbMandant.Connection());
            FbQuery query(andere);
            query.setSql(QStringLiteral("UPDATE %1 SET KURZ='Anderswo' WHERE ID=%2").arg(QLatin1String(fall.Tabelle)).arg(fall.ID));
            query.execute();
            andere.commit();
            fall.Kurz->setText(QStringLiteral("Hier"));
            ui->messages.clear();
            fall.Dialog->ax_OK->trigger();
            gespeichert = !fall.Dialog->isVisible();
            EXPECT_TRUE(LetzteMeldung().contains(
                "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht."))
                << LetzteMeldung().toStdString();
            EXPECT_EQ(fall.Kurz->text(), "Hier") << "the input is kept";
            EXPECT_EQ(schreibend(), 0);
            if (!gespeichert)
                fall.Dialog->ax_Cancel->trigger();
        });
        EXPECT_FALSE(fall.Bearbeiten());
        EXPECT_FALSE(gespeichert);
        EXPECT_EQ(kurz(fall), "Anderswo");
        EXPECT_EQ(schreibend(), 0) << "after Abbruch";

        WennSichtbar(*fall.Dialog, [&] {
            fall.Kurz->setText(QStringLiteral("Hier"));
            Ok(*fall.Dialog);
        });
        EXPECT_TRUE(fall.Bearbeiten()) << "read again, the record saves";
        EXPECT_EQ(kurz(fall), "Hier");
        EXPECT_EQ(schreibend(), 0) << "after Speichern";
    }
}

TEST_F(KassenbuchStamm, MonthlyEditorLeavesClosedEntries)
{
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (1, 7, 'zu', -5, '2024-02-15')");
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (2, 7, 'offen', -6, '2024-02-16')");
    tr().commit();
    Tam_KuBEingabeMonatlich &m = am_KuBEingabeMonatlich();
    WennSichtbar(m, [&] {
        ASSERT_EQ(m.mem->recordCount(), 2);
        for (m.mem->first(); !m.mem->eof(); m.mem->next()) {
            m.mem->edit();
            m.mem->field(QStringLiteral("KURZ")).setText(QStringLiteral("Miete"));
            m.mem->field(QStringLiteral("MONATLICH")).setInt(1);
            m.mem->post();
        }
        m.ax_OK->trigger();
    });
    EXPECT_TRUE(m.Execute(7, D(2024, 2, 1), D(2024, 2, 29)));
    EXPECT_EQ(Committed("SELECT KURZ FROM QJ_KUBEA WHERE ID=1").toString(), "zu");
    EXPECT_EQ(Committed("SELECT KURZ || MONATLICH FROM QJ_KUBEA WHERE ID=2").toString(), "Miete1");
}

// An account with closed entries is not deleted (its entries would go with it).
TEST_F(KassenbuchStamm, AccountWithClosedEntriesIsNotDeleted)
{
    Sql("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (8, 'Bank', 'B')");
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (1, 7, 'zu', -5, '2024-02-15')");
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (2, 8, 'offen', -6, '2024-02-16')");
    tr().commit();
    Tam_kubKasseBrowser &w = am_kubKasseBrowser();
    w.Refresh();
    for (int id : {7, 8}) {
        ASSERT_TRUE(LocateID(&w.dt, id));
        ui->queueAnswer(UserInteraction::Button::Yes);
        w.ax_DelExecute();
    }
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUB").toInt(), 1);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=7").toInt(), 1);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBEA").toInt(), 1);
}

}  // namespace

namespace {

class KassenbuchAnfang : public KassenbuchStamm {};

// The status card lists the user's accounts with their balances and the total; an account
// without entries shows 0,00 EUR and no date.
TEST_F(KassenbuchAnfang, StatusCardListsBalancesAndTotal)
{
    const int user = Benutzer;
    Sql(QStringLiteral("UPDATE QJ_KUB SET BEARBEITER=%1 WHERE ID=7").arg(user));
    Sql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART, BEARBEITER) VALUES (8, 'Giro', 'B', %1)").arg(user));
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (1, 7, 'a', 1234.5, '2024-02-15')");
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (2, 7, 'b', -34.5, '2024-03-01')");
    tr().commit();
    Tam_kubAnfang &a = am_kubAnfang();
    a.RefreshData();
    const QString text = a.Status->rv->toPlainText().simplified();
    EXPECT_TRUE(text.contains("Ihre Kassenbücher Stand vom Kasse 1.200,00 EUR 01.03.2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ihre Bankkonten Stand vom Giro 0,00 EUR")) << text.toStdString();
    EXPECT_TRUE(text.contains("Summe 1.200,00 EUR")) << text.toStdString();
    EXPECT_EQ(a.Status->Summe(), Currency(1200));
}

// Acting as another user from the start page needs administrator mode, also with the
// sample-data switch on.
TEST_F(KassenbuchAnfang, OrdinaryUserCannotActAsAnother)
{
    FbQuery query(tr());
    const int ich = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("ich"));
    const int anderer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anderer"));
    Sql(QStringLiteral("UPDATE QJ_ADR SET MITAKTIV='J' WHERE ID IN (%1,%2)").arg(ich).arg(anderer));
    tr().commit();
    Datenbank().SetBearbeiterID(ich);
    dmFast().LoadAll();
    Tam_kubAnfang &a = am_kubAnfang();
    a.RefreshData();
    EXPECT_FALSE(a.gb_Rechte->isEnabled());
    ASSERT_TRUE(a.cb_Bearbeiter->SelectKeyInt(anderer));
    EXPECT_EQ(Datenbank().BearbeiterID(), ich);
}

// The main window's refresh of its children (after every data change) brings a new account
// and a new balance onto the start page, as its "Refresh" button does.
TEST_F(KassenbuchAnfang, RefreshOfTheChildrenShowsNewAccountsAndBalances)
{
    Sql(QStringLiteral("UPDATE QJ_KUB SET BEARBEITER=%1 WHERE ID=7").arg(Benutzer));
    tr().commit();
    Tam_kubAnfang &a = am_kubAnfang();
    a.RefreshData();
    EXPECT_TRUE(a.Status->rv->toPlainText().simplified().contains("Kasse 0,00 EUR"));
    Sql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART, BEARBEITER) VALUES (8, 'Giro', 'B', %1)").arg(Benutzer));
    Sql("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM) VALUES (1, 7, 'a', 12.5, '2024-03-01')");
    tr().commit();
    SendWindowMessage(&a, WM_RELOADLIST, 0);
    const QString text = a.Status->rv->toPlainText().simplified();
    EXPECT_TRUE(text.contains("Kasse 12,50 EUR 01.03.2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Giro 0,00 EUR")) << text.toStdString();
}

// A double-click on an account in the account list opens its cash book: the main window is
// asked for the navigation.
TEST_F(KassenbuchAnfang, DoubleClickOnAnAccountOpensIt)
{
    Tam_kubKasseBrowser &w = am_kubKasseBrowser();
    w.Refresh();
    ASSERT_TRUE(LocateID(&w.dt, 7));
    ProcessPosted();
    Main.Messages.clear();
    emit w.gv->doubleClicked(w.gv->currentIndex());
    ProcessPosted();
    EXPECT_EQ(Main.Messages, QList<int>{WM_NAVIGATE});
}

// "Kostenstellen verwalten" has no window: it only asks the main window (which beeps).
TEST_F(KassenbuchAnfang, GroupBarPostsNavigationCodes)
{
    Tam_kubAnfang &a = am_kubAnfang();
    for (const char *eintrag : {"Finanzkonten verwalten", "Kategorien verwalten", "Kostenstellen verwalten"}) {
        TMLGroupItem *item = a.Eintrag(QString::fromUtf8(eintrag));
        ASSERT_NE(item, nullptr) << eintrag;
        a.AktionAusfuehren(item->Identifier.toInt());
    }
    ProcessPosted();
    EXPECT_EQ(Main.Messages, (QList<int>{WM_NAVIGATE, WM_NAVIGATE, WM_NAVIGATE}));
    a.AktionAusfuehren(99);
    EXPECT_EQ(ui->messages.size(), 1) << "not supported";
}

}  // namespace
