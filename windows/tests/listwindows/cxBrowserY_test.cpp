// The list window on the banded grid over the program's address table: the search condition
// and what it finds, the wait window after slow loads, the record count, typing in the grid,
// the refresh button, the reload message, the saved layout and the drawn tabs.

#include "dcxBrowserY.h"

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "Clocks.h"
#include "FbGridView.h"
#include "ListWindowCore.h"
#include "ScopedHeadless.h"
#include "TIniFile.h"
#include "TestApplication.h"
#include "WindowMessage.h"
#include "dm_FastReport.h"
#include "jqn_RPVorschau.h"
#include "jqn_MemData.h"
#include "vz7_BitteWarten.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs a small list window against a test database and checks what it loads, shows and stores. The
// fixture fills QJ_ADR, replaces the real clock with Jetzt and gives each test its own settings
// path. Adressliste builds its statement in OpenData, where it also moves the clock and notes
// which wait windows are visible, so slow loads need no waiting. Tests drive the window through
// keys, actions, messages or direct calls, then read back rows, panel texts, counters or the
// settings file. Jetzt and the static NavPosition outlive a single window; SetUp resets only the
// latter.
const auto *const cxBrowserYApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A TDateTime counts in days, so a second is 1/86400 of one; a load with Dauer 1.5 moves Jetzt by
// 1.5 * kSekunde.
constexpr double kSekunde = 1.0 / 86400.0;

// The clock the windows time their loads by; a load advances it by its duration.
TDateTime Jetzt(45000.5);

// An address list as the program's windows are: its statement searches KURZ and, with
// ShowRecordId, reads that one address.
class Adressliste : public Td_cxBrowserY {
public:
    Adressliste(const QString &IniFile, bool Karteikarten = false)
    {
        // The layout test reads the window's settings from the section of this name, so the two
        // must stay the same.
        SetFormClassName(this, QStringLiteral("TestAdressliste"));
        setWindowTitle(QStringLiteral("Adressen"));
        PAR->DateiName = IniFile;
        for (const char *name : {"ts_Karte", "ts_Notiz"}) {
            auto *page = new QWidget(pc);
            page->setObjectName(QString::fromLatin1(name));
            // The caption is the object name without its first three characters, "ts_Karte" giving
            // "Karte". The full object name stays on the page and comes back in settings keys such
            // as mpc_ts_Notiz.
            pc->addTab(page, QString::fromLatin1(name).mid(3));
        }
        SetTabsConfigurable(Karteikarten);
    }

    // Stands in for a program window's load: it counts the call, lets the clock run on by Dauer,
    // records the visible wait windows and only then opens the statement.
    void OpenData() override
    {
        ++Ladungen;
        // The clock moves inside the load, so the difference between its start and end is exactly
        // Dauer, however fast the database answers.
        Jetzt = Jetzt + Dauer * kSekunde;
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<TModalForm *>(widget); wait && wait->isVisible())
                texts << wait->TextLabel()->text();
        // Qt gives the top-level widgets in no promised order, so the texts are sorted before they
        // are joined. A load without a wait window adds an empty string, which keeps one entry per
        // load.
        texts.sort();
        Wartetexte << texts.join(u'|');
        // A statement set in Anweisung is opened as it stands; SuchText and ShowRecordId then have
        // no part in it.
        QString sql = Anweisung;
        if (sql.isEmpty()) {
            // The condition ID > 0 lets both optional parts start with AND. Each part ends with a
            // space, so ORDER BY can follow directly: "... WHERE ID > 0 AND ID = 1010 ORDER BY
            // KURZ".
            sql = QStringLiteral("SELECT * FROM QJ_ADR WHERE ID > 0 ");
            if (const QString suche = GetSuchBedingung(QStringLiteral("KURZ")); !suche.isEmpty())
                sql += QStringLiteral("AND ") + suche;
            if (ShowRecordId != 0)
                sql += QStringLiteral("AND ID = %1 ").arg(ShowRecordId);
            sql += QStringLiteral("ORDER BY KURZ");
        }
        OpenListe(sql);
    }
    void SpaceKey() override { ++Leertasten; }
    void DoAfterScrollDelayed() override { ++Detailanzeigen; }

    // The short names of the rows, in order.
    QStringList Kurz()
    {
        QStringList result;
        // The loop leaves the cursor behind the last row, so a test that needs a certain record
        // must locate it again after calling Kurz.
        for (dt.first(); !dt.eof(); dt.next())
            result << dt.field(QStringLiteral("KURZ")).asText();
        return result;
    }

    // Empty means that OpenData builds the address statement itself.
    QString Anweisung;
    double Dauer = 0;  // seconds a load takes
    // Opening the window already counts as a load, so tests compare with a value taken after
    // Oeffnen instead of an absolute number.
    int Ladungen = 0;
    int Leertasten = 0;
    int Detailanzeigen = 0;
    QStringList Wartetexte;  // per load: the wait windows shown meanwhile
};

void Tippen(QWidget *Target, Qt::Key Key, const QString &Text)
{
    // Only the press is sent, and it is handled before the call returns. Key and Text are separate
    // because an umlaut is sent as Key_unknown with the character in its text.
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Target, &press);
}

// Lets a running timer fire now.
void Ablaufen(QTimer *Timer)
{
    ASSERT_TRUE(Timer->isActive());
    // QTimer reacts only to an event that carries its own timer id. Sending one runs the timeout
    // at once, without the event loop or the real interval.
    QTimerEvent event(Timer->timerId());
    QCoreApplication::sendEvent(Timer, &event);
}

class CxBrowserY : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        // The names come in near pairs: "Müller" and "Mueller" would show an umlaut being folded,
        // "100% Bio" and "100 Bio" a percent sign acting as a wildcard. The quotes test how the
        // search text is passed on.
        const QStringList kurz{"Müller", "Mueller", "Abel", "Abraham", "Zabel", "O'Neil", "Say \"hi\"", "100% Bio",
                               "100 Bio", "Meier"};
        int id = 1000;
        for (const QString &k : kurz) {
            QString literal = k;
            literal.replace(u'\'', QStringLiteral("''"));
            // The id is raised before use, so the rows run from 1001 (Müller) to 1010 (Meier);
            // later tests rely on 1003 Abel, 1004 Abraham and 1005 Zabel. The name goes in with
            // the last arg call, so a percent sign in it is not taken for a placeholder.
            db.execute(QStringLiteral("insert into QJ_ADR (ID, KURZ) values (%1, '%2')").arg(++id).arg(literal));
        }
        db.commit();
        OpenAsProgramConnection();
        // The function reads Jetzt anew on each call, so a load that moves Jetzt is seen at once.
        Clocks::setRealClock([] { return Jetzt; });
        // NavPosition is static and would otherwise carry over from a window of an earlier test.
        Td_cxBrowserY::NavPosition = 0;
        ini = folder.filePath(QStringLiteral("Orgadesk.ini"));
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would go on reading Jetzt.
        Clocks::setRealClock({});
        ProgramDatabaseTest::TearDown();
    }
    // A new list, shown, after its first load.
    std::unique_ptr<Adressliste> Oeffnen(bool Karteikarten = false)
    {
        auto list = std::make_unique<Adressliste>(ini, Karteikarten);
        list->show();
        // The first load runs from the event loop, so the list has no rows to test before this
        // call.
        QCoreApplication::processEvents();
        return list;
    }

    ScopedHeadless ui;
    QTemporaryDir folder;
    QString ini;
};

TEST_F(CxBrowserY, SearchConditionAndTheRowsItFinds)
{
    auto list = Oeffnen();
    const QStringList alle = {"100 Bio", "100% Bio", "Abel", "Abraham", "Meier",
                              "Mueller", "Müller", "O'Neil", "Say \"hi\"", "Zabel"};
    // The text is a parameter: the condition holds its placeholder, never the text.
    auto bedingung = [](const char *Art, int Laenge) {
        // Laenge counts characters, not bytes: "MÜ" gives VARCHAR(2), although it takes three
        // bytes in UTF-8. The trailing space is part of the expected condition.
        return QStringLiteral("UPPER(KURZ) %1 CAST(:SUCHTEXT AS VARCHAR(%2) CHARACTER SET UTF8) ")
            .arg(QLatin1String(Art))
            .arg(Laenge);
    };
    // Mode 1 searches with STARTING WITH, mode 0 with CONTAINING; "AB" therefore finds Zabel only
    // in mode 0. The cases share one window and run in order, so the last one shows that loads
    // still work after searches without a result.
    const struct {
        const char *name;
        std::uint8_t modus;
        QString text;
        QString bedingung;
        QStringList kurz;
    } cases[] = {
        {"empty text", 0, "", "", alle},
        {"starts with", 1, "AB", bedingung("STARTING WITH", 2), {"Abel", "Abraham"}},
        {"contains", 0, "AB", bedingung("CONTAINING", 2), {"Abel", "Abraham", "Zabel"}},
        {"apostrophe", 0, "'", bedingung("CONTAINING", 1), {"O'Neil"}},
        {"double quote", 0, "\"", bedingung("CONTAINING", 1), {"Say \"hi\""}},
        {"percent is a character", 1, "100%", bedingung("STARTING WITH", 4), {"100% Bio"}},
        {"umlaut", 1, "MÜ", bedingung("STARTING WITH", 2), {"Müller"}},
        {"an injection attempt finds nothing", 0, "X' OR '1'='1", bedingung("CONTAINING", 12), {}},
        {"a text longer than the column finds nothing", 1, QString(300, u'A'), bedingung("STARTING WITH", 300), {}},
        {"and the list works on", 0, "", "", alle},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list->SuchModus = c.modus;
        // Set directly, the text skips the conversion to capitals that typing goes through. The
        // cases with letters are therefore written in capitals, to match UPPER(KURZ).
        list->SuchText = c.text;
        EXPECT_EQ(list->GetSuchBedingung("KURZ"), c.bedingung);
        list->LoadData();
        EXPECT_EQ(list->Kurz(), c.kurz);
        EXPECT_EQ(list->sb->PanelText(1), QString::number(c.kurz.size()));  // counted with the same value
    }
}

// The copied statement runs by hand: its values follow it as comment lines, unformatted.
TEST_F(CxBrowserY, StatementToClipboardListsItsValues)
{
    auto list = Oeffnen();
    list->SuchModus = 0;
    // These are 15 characters, hence VARCHAR(15) below. The comma, the AND and both kinds of
    // quotes would show if the value were formatted along with the statement.
    list->SuchText = QStringLiteral("O'NEIL, AND \"X\"");
    list->LoadData();
    list->ax_SQLToClipboard->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("CAST(:SUCHTEXT AS VARCHAR(15) CHARACTER SET UTF8)"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n-- SUCHTEXT = O'NEIL, AND \"X\""))) << text.toStdString();
}

TEST_F(CxBrowserY, WaitWindowOnlyAfterALoadOfMoreThanASecond)
{
    // Oeffnen is not used here because Dauer has to be set before the first load.
    auto list = std::make_unique<Adressliste>(ini);
    list->Dauer = 0.9;
    list->show();
    QCoreApplication::processEvents();  // the first load
    list->LoadData();
    list->Dauer = 1.5;
    list->LoadData();
    // The wait window depends on the longest earlier load, not on the running one. So even the
    // third load, which takes 1.5 s, still shows none.
    EXPECT_EQ(list->Wartetexte, QStringList({"", "", ""})) << "no load before took more than a second";
    // The tolerance of 1e-9 days is about 0.09 ms, enough for the rounding of a date near 45000.
    EXPECT_NEAR(list->LongestLoad, 1.5 * kSekunde, 1e-9);

    list->Dauer = 0;
    list->LoadData();
    // The longest load of 1.5 s appears in whole seconds, as 00:00:01.
    EXPECT_EQ(list->Wartetexte.last(), "Bitte warten. Die Daten werden vom Server geholt. 00:00:01");
    list->Refresh();
    // Refresh shows a second wait window without a time. Its text is the beginning of the other
    // one, so it sorts first.
    EXPECT_EQ(list->Wartetexte.last(), "Bitte warten. Die Daten werden vom Server geholt.|"
                                       "Bitte warten. Die Daten werden vom Server geholt. 00:00:01");
    EXPECT_NEAR(list->LongestLoad, 1.5 * kSekunde, 1e-9) << "the longest load only grows";
}

TEST_F(CxBrowserY, DistinctAndExecuteBlockCountedOnTheClientOthersOnTheServer)
{
    // The ids 2001 to 2300 keep clear of the fixture's 1001 to 1010. 300 rows are more than the
    // window fetches for display, so allFetched can tell the two ways of counting apart.
    Datenbank().dbMandant.Connection().executeImmediate(
        "execute block as declare i integer = 0; begin while (i < 300) do begin i = i + 1; "
        "insert into QJ_ADR (ID, KURZ, ORT) values (2000 + :i, 'Viele ' || :i, 'Gleich'); end end");
    auto list = Oeffnen();
    const struct {
        const char *name;
        QString sql;
        QString anzahl;
        // True when counting made the client read every row; false when the server gave the number
        // and rows were still left to fetch.
        bool geholt;
    } cases[] = {
        {"server", "SELECT * FROM QJ_ADR WHERE ORT = 'Gleich'", "300", false},
        {"distinct", "SELECT DISTINCT KURZ FROM QJ_ADR WHERE ORT = 'Gleich'", "300", true},
        // The server cannot count an EXECUTE BLOCK at all.
        {"execute block", "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; N = 2; SUSPEND; END", "2", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list->Anweisung = c.sql;
        list->LoadData();
        EXPECT_EQ(list->sb->PanelText(1), c.anzahl);
        EXPECT_EQ(list->dt.allFetched(), c.geholt);
    }
    list->Anweisung = "SELECT * FROM QJ_ADR WHERE ID < 0";
    list->LoadData();
    EXPECT_EQ(list->sb->PanelText(1), "0");
    EXPECT_FALSE(list->ax_InterneAnzeige->isEnabled());
}

TEST_F(CxBrowserY, TypingSearchesOnce600MillisecondsAfterTheLastKey)
{
    auto list = Oeffnen();
    const int geladen = list->Ladungen;
    Tippen(list->gv, Qt::Key_Backspace, "\b");
    EXPECT_FALSE(list->SuchStringTimer->isActive()) << "Backspace on an empty text does nothing";
    Tippen(list->gv, Qt::Key_M, "m");
    Tippen(list->gv, Qt::Key_unknown, "ü");
    EXPECT_EQ(list->SuchText, "MÜ");
    EXPECT_EQ(list->sb->PanelText(0), "MÜ");
    // The space goes to SpaceKey and is not added to the search text.
    Tippen(list->gv, Qt::Key_Space, " ");
    EXPECT_EQ(list->Leertasten, 1);
    EXPECT_EQ(list->SuchText, "MÜ");
    Tippen(list->gv, Qt::Key_X, "x");
    // Each key starts the wait anew: a wait of 100 s set here ends at most 600 ms after the
    // next key, give or take the 5 % a coarse timer (Qt's default) may move its end.
    list->SuchStringTimer->start(100000);
    // Backspace takes back the X typed just before, so "MÜX" becomes "MÜ" again.
    Tippen(list->gv, Qt::Key_Backspace, "\b");
    EXPECT_EQ(list->SuchText, "MÜ");
    EXPECT_EQ(list->SuchStringTimer->interval(), 600);
    EXPECT_TRUE(list->SuchStringTimer->isActive());
    EXPECT_LE(list->SuchStringTimer->remainingTime(), 630) << "each key starts the wait anew";
    // Five keys have changed or kept the text by now, yet nothing is loaded until the timer fires.
    EXPECT_EQ(list->Ladungen, geladen);

    Ablaufen(list->SuchStringTimer);
    EXPECT_EQ(list->Ladungen, geladen + 1);
    EXPECT_FALSE(list->SuchStringTimer->isActive());
    EXPECT_EQ(list->Kurz(), QStringList({"Müller"}));
}

TEST_F(CxBrowserY, TheRedXEmptiesTheSearchAndKeepsTheFilterBar)
{
    auto list = Oeffnen();
    const int geladen = list->Ladungen;
    EXPECT_EQ(list->bb_FilterVisible->defaultAction(), list->ax_SucheLoeschen);
    list->bb_FilterVisible->click();
    EXPECT_EQ(list->Ladungen, geladen) << "nothing typed, nothing to reload";
    Tippen(list->gv, Qt::Key_M, "m");
    Tippen(list->gv, Qt::Key_unknown, "ü");
    // The timer is still running from the two keys. The click has to stop it and load at once;
    // otherwise a second load would follow.
    list->bb_FilterVisible->click();
    EXPECT_TRUE(list->SuchText.isEmpty());
    EXPECT_TRUE(list->sb->PanelText(0).isEmpty());
    EXPECT_FALSE(list->SuchStringTimer->isActive());
    EXPECT_EQ(list->Ladungen, geladen + 1);
    EXPECT_GT(list->Kurz().size(), 1) << "every row again";
    EXPECT_FALSE(list->pa_FilterGrund->isHidden());
    Tippen(list->gv, Qt::Key_X, "x");
    EXPECT_EQ(list->SuchText, "X") << "a new search starts afresh";
}

TEST_F(CxBrowserY, TheDetailPaneFollowsOnceTheCursorRests)
{
    auto list = Oeffnen();
    QCoreApplication::processEvents();
    const int vorher = list->Detailanzeigen;
    // Three moves in a row without the event loop in between, so the timer cannot fire on its own
    // and has to lead to a single detail display.
    list->dt.first();
    list->dt.next();
    list->dt.next();
    EXPECT_EQ(list->BrowserSkipTimer->interval(), 100);
    EXPECT_EQ(list->Detailanzeigen, vorher) << "not while the cursor moves";
    Ablaufen(list->BrowserSkipTimer);
    EXPECT_EQ(list->Detailanzeigen, vorher + 1);
    EXPECT_FALSE(list->BrowserSkipTimer->isActive());
}

TEST_F(CxBrowserY, RefreshButtonShowsEveryRecordAgainAndStaysOnTheRecord)
{
    auto list = Oeffnen();
    ASSERT_TRUE(list->dt.locate("KURZ", {"Meier"}));
    const int meier = list->dt.field("ID").asInt();
    list->ShowRecord(meier);
    EXPECT_EQ(list->Kurz(), QStringList({"Meier"}));
    list->ShowRecord(0);
    EXPECT_EQ(list->Kurz().size(), 10);

    // Kurz moved the cursor to the end, so the record is located again before the refresh is
    // tested.
    ASSERT_TRUE(list->dt.locate("KURZ", {"Meier"}));
    // Only the field is set, without a load; the button itself must clear it, load all rows and
    // return to Meier.
    list->ShowRecordId = meier;
    list->nav->Button(nbRefresh)->click();
    EXPECT_EQ(list->ShowRecordId, 0);
    EXPECT_EQ(list->dt.recordCount() > 1, true);
    EXPECT_EQ(list->dt.field("KURZ").asText(), "Meier");
    EXPECT_TRUE(list->nav->Button(nbRefresh)->isEnabled());

    const int geladen = list->Ladungen;
    // The message carries the handle of the window that sent it. A window skips its own message,
    // while the 0 below matches none and leads to a load.
    SendWindowMessage(list.get(), WM_RELOADLIST, WindowHandle(list.get()));
    EXPECT_EQ(list->Ladungen, geladen) << "the window that asked for the reload";
    SendWindowMessage(list.get(), WM_RELOADLIST, 0);
    EXPECT_EQ(list->Ladungen, geladen + 1);
}

TEST_F(CxBrowserY, LayoutKeysAreWrittenAndReadBack)
{
    for (const bool karteikarten : {false, true}) {
        SCOPED_TRACE(karteikarten ? "tabs configurable" : "tabs fixed");
        QFile::remove(ini);
        TIniFile(ini).WriteString("Leer", "x", "y");  // the settings are read from an existing file only
        {
            // The inner block ends the window's life before the file is read, as the settings are
            // written by then.
            auto list = Oeffnen(karteikarten);
            list->SuchModus = 0;
            list->ax_FilterAnzeigeEinAus->trigger();
            list->ax_AnsichtNavOben->trigger();
            // The sizes add up to 784; the right one, 284, is what pa_Right stores and the next
            // window restores.
            list->Splitter1->setSizes({500, 284});
            ASSERT_TRUE(list->mpc->locate("Name", {"ts_Notiz"}));
            list->mpc->edit();
            list->mpc->field("Visible").setBool(false);
            list->mpc->post();
        }
        EXPECT_EQ(Td_cxBrowserY::NavPosition, 0) << "read anew by the next window";
        const TIniFile file(ini);
        const QString section = "TestAdressliste";
        // The position of the bar is kept in a section shared by the windows, the other values in
        // the window's own section.
        EXPECT_EQ(file.ReadString("dcxBrowser", "ax_AnsichtNavOben", ""), "2");
        EXPECT_EQ(file.ReadString(section, "ax_Suchmodus", ""), "0");
        EXPECT_EQ(file.ReadString(section, "ax_FilterAnzeigeEinAus", ""), "Nein");
        EXPECT_EQ(file.ReadString(section, "pa_Right", ""), "284");
        EXPECT_FALSE(file.ReadString(section, "gvKURZColumnWeiteItem", "").isEmpty());
        EXPECT_FALSE(file.ReadString(section, "gvKURZColumnPosItem", "").isEmpty());
        // With fixed tabs the key is not written at all, so the default "fehlt" comes back, and
        // the page stays visible in the next window although it was switched off here.
        EXPECT_EQ(file.ReadString(section, "mpc_ts_Notiz", "fehlt"), karteikarten ? "Nein" : "fehlt");

        auto list = Oeffnen(karteikarten);
        EXPECT_EQ(list->SuchModus, 0);
        EXPECT_TRUE(list->pa_FilterGrund->isHidden());
        EXPECT_FALSE(list->ax_AnsichtNavOben->isChecked());
        EXPECT_EQ(list->pa_Left->layout()->indexOf(list->pa_Nav), 1) << "the bar at the bottom";
        EXPECT_EQ(list->Splitter1->sizes().value(1), 284);
        EXPECT_EQ(list->pc->isTabVisible(1), !karteikarten);
        EXPECT_EQ(list->ax_PCeinstellen->isVisible(), karteikarten);
    }
}

TEST_F(CxBrowserY, TabsDrawnWhiteWhenActiveBlueWhenHighlighted)
{
    auto list = Oeffnen();
    auto *page = new QWidget(list->pc);
    page->setObjectName("ts_Ohne");
    list->pc->addTab(page, "Ohne");
    // The mark is a dynamic property of the page, not of the tab. The three tabs cover the active,
    // the marked and the plain case.
    list->pc->widget(1)->setProperty("Highlighted", true);
    list->pc->setCurrentIndex(0);
    QTabBar *bar = list->pc->tabBar();
    const QImage image = bar->grab().toImage();
    // The whole bar is grabbed, so tabRect positions are also image positions; the sample lies two
    // pixels inside the tab's corner.
    const auto farbe = [&](int tab) { return QColor(image.pixel(bar->tabRect(tab).topLeft() + QPoint(2, 2))); };
    EXPECT_EQ(farbe(0), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(farbe(1), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(farbe(2), bar->palette().color(QPalette::Button));
}

TEST_F(CxBrowserY, ActionsOnTheCurrentRecordAndTheShownRows)
{
    auto list = Oeffnen();
    // The union adds one row with ID 0, since RDB$DATABASE holds exactly one row. It must be
    // missing from the copied rows below.
    list->Anweisung = "SELECT ID, KURZ FROM QJ_ADR WHERE KURZ CONTAINING 'ab' "
                      "UNION ALL SELECT 0, 'ohne' FROM RDB$DATABASE ORDER BY 2";
    list->LoadData();
    list->CopyViewToMemTable();
    QStringList kopiert;
    for (list->ma->first(); !list->ma->eof(); list->ma->next())
        kopiert << QString::number(list->ma->field("ID").asInt()) + ' ' + list->ma->field("KURZ").asText();
    EXPECT_EQ(kopiert, QStringList({"1003 Abel", "1004 Abraham", "1005 Zabel"}));

    list->Relocate(1004);
    EXPECT_EQ(list->dt.field("KURZ").asText(), "Abraham");
    list->Relocate(0);
    EXPECT_EQ(list->dt.field("KURZ").asText(), "Abraham") << "stays on the record it was on";

    list->ax_InterneAnzeige->trigger();
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, "SELECT * FROM QJ_ADR WHERE ID = 1004");

    // With Anweisung empty, OpenData builds the statement from the search again, so the change of
    // mode shows in the rows.
    list->Anweisung.clear();
    list->SuchModus = 0;
    list->SuchText = "AB";
    const int geladen = list->Ladungen;
    // The answer is queued first because the action asks for the mode while it runs. Choice 1
    // becomes mode 1, and Zabel drops out of the result.
    ui->queueChoice(1);
    list->ax_Suchmodus->trigger();
    EXPECT_EQ(list->SuchModus, 1);
    EXPECT_EQ(list->Ladungen, geladen + 1);
    EXPECT_EQ(list->Kurz(), QStringList({"Abel", "Abraham"}));
}

TEST_F(CxBrowserY, PrintsTheGridAsShown)
{
    auto list = Oeffnen();
    int vorschau = 0;
    TVorschauDlg::Output = [&vorschau](TVorschauDlg &, const ReportDocument &, bool Preview) {
        vorschau += Preview ? 1 : 0;
        return true;
    };
    list->ax_AnsichtDrucken->trigger();
    // The function refers to the local vorschau, so it is removed before that variable goes out of
    // scope.
    TVorschauDlg::Output = nullptr;
    EXPECT_EQ(vorschau, 1);
    EXPECT_EQ(dmFastReport().RowCount(), 11) << "ten addresses and the footer";
    EXPECT_EQ(dmFastReport().ColumnCount(), list->gv->model()->columnCount());
}

}  // namespace
