// The to-do list's sort orders and visibility, the diary's title from its text, and the
// three lists as a user sees them (pictures with ORGA_SHOTS set), offscreen on the
// program's database.

#include "am_TagebuchBrowser.h"
#include "am_TagebuchEingabe.h"
#include "am_TerminBrowser.h"
#include "am_ToDoBrowser.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "dm_OT.h"
#include "jqnCombo.h"
#include "vz7_fib.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

const auto *const amToDoBrowserApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class ToDoListe : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        Ben = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("ben"));
        ToDo(1, "Zahnarzt", 2, "N", QDate(2026, 3, 2), Anna, 0);
        ToDo(2, "Abrechnung", 1, "J", QDate(2026, 3, 5), Anna, 0);
        ToDo(3, "Einkauf", 1, nullptr, QDate(2026, 3, 1), Anna, 0);
        ToDo(4, "Geheim", 1, "N", QDate(2026, 3, 1), Ben, 1);
        tr().commit();
        Datenbank().SetBearbeiterID(Anna);
    }
    void ToDo(int Id, const char *Kurz, int Prio, const char *Erledigt, QDate Angelegt, int Owner, int Privat)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_TODO (ID, KURZ, PRIO, ERLEDIGT, ANGELEGT_AM, BEARB_ID, PRIVAT) "
                                    "VALUES (:ID, :K, :P, :E, :A, :B, :PR)"));
        query.param(QStringLiteral("ID")).setInt(Id);
        query.param(QStringLiteral("K")).setText(QString::fromLatin1(Kurz));
        query.param(QStringLiteral("P")).setInt(Prio);
        if (Erledigt)
            query.param(QStringLiteral("E")).setText(QString::fromLatin1(Erledigt));
        query.param(QStringLiteral("A")).setDateTime(TDateTime::fromDate(Angelegt));
        query.param(QStringLiteral("B")).setInt(Owner);
        query.param(QStringLiteral("PR")).setInt(Privat);
        query.execute();
    }
    QStringList Liste(TToDoFilter F)
    {
        F.Bearbeiter = Anna;
        TSqlWerte werte;
        const QString sql = ToDoBrowserSQL(F, werte);
        return KurzSpalte(sql, werte);
    }
    int Anna = 0, Ben = 0;
};

TEST_F(ToDoListe, SortOrdersOpenOnesAndOthersPrivateToDos)
{
    TToDoFilter prio;
    TToDoFilter erledigt;
    erledigt.Sortierung = 1;
    TToDoFilter offen;
    offen.NurNichtErledigt = true;
    // Priority, title; then the done mark in descending order: "N" before "J", and a to-do
    // without a mark last (Firebird puts NULL last when sorting in descending order).
    EXPECT_EQ(Liste(prio), (QStringList{"Abrechnung", "Einkauf", "Zahnarzt"}));
    EXPECT_EQ(Liste(erledigt), (QStringList{"Zahnarzt", "Abrechnung", "Einkauf"}));
    EXPECT_EQ(Liste(offen), (QStringList{"Einkauf", "Zahnarzt"}));
}

TEST_F(ToDoListe, DiaryEntryWithoutTitleTakesTheBeginningOfItsText)
{
    Tam_TagebuchEingabe &dialog = am_TagebuchEingabe();
    const QString text = QString(70, u'x');
    QTimer::singleShot(0, [&] {
        dialog.ed_Datum->SetDate(TDateTime::fromDate(QDate(2026, 5, 4)));
        dialog.me_Bem->setPlainText(text);
        dialog.ax_OK->trigger();
        if (dialog.isVisible())
            dialog.ax_Cancel->trigger();
    });
    const int id = dialog.Anlegen();
    ASSERT_NE(id, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_TAGEBUCH WHERE ID=%1").arg(id)).toString(), text.left(60));
    EXPECT_EQ(Committed(QStringLiteral("SELECT CAST(ZEIT AS DATE) FROM QJ_TAGEBUCH WHERE ID=%1").arg(id)).toDate(),
              QDate(2026, 5, 4));
}

TEST_F(ToDoListe, SearchTextsThatMatchNothingFindNothingWithoutAnError)
{
    const struct {
        const char *name;
        Td_cxBrowserY &list;
    } windows[] = {{"to-dos", am_ToDoBrowser()}, {"diary", am_TagebuchBrowser()}, {"appointments", am_TerminBrowser()}};
    for (const auto &w : windows) {
        w.list.show();
        ProcessPosted();
        for (const QString &text : {QString(300, u'A'), QStringLiteral("x' OR '1'='1")}) {
            SCOPED_TRACE(std::string(w.name) + ": " + text.left(20).toStdString());
            w.list.SuchText = text;
            EXPECT_NO_THROW(w.list.LoadData());
            EXPECT_TRUE(w.list.dt.isOpen());
            EXPECT_EQ(w.list.dt.recordCount(), 0);
        }
        w.list.SuchText = QStringLiteral("Z");
        w.list.LoadData();
        EXPECT_EQ(w.list.dt.recordCount(), std::string(w.name) == "to-dos" ? 1 : 0) << "the search still finds";
    }
}

TEST_F(ToDoListe, Pictures)
{
    if (qEnvironmentVariableIsEmpty("ORGA_SHOTS"))
        GTEST_SKIP() << "ORGA_SHOTS names no folder for the pictures";
    const QString folder = qEnvironmentVariable("ORGA_SHOTS");
    auto bild = [&](QWidget &Fenster, const QString &Name) {
        Fenster.resize(1100, 600);
        Fenster.show();
        ProcessPosted();
        Fenster.grab().save(folder + u'/' + Name + QStringLiteral(".png"));
        QFont gross = Fenster.font();
        gross.setPointSize(15);
        Fenster.setFont(gross);
        ProcessPosted();
        Fenster.grab().save(folder + u'/' + Name + QStringLiteral("-gross.png"));
    };
    bild(am_ToDoBrowser(), QStringLiteral("ToDo"));
    bild(am_TagebuchBrowser(), QStringLiteral("Tagebuch"));
    bild(am_TerminBrowser(), QStringLiteral("Termine"));
}

}  // namespace
