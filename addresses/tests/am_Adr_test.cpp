// The address window on the test's address book: its statement for every filter and search
// (quotes and "%" are searched for as typed), the group bar, "Vote Top 10", "Neu" and
// "Abbruch", deleting, and the remark page, which only shows the remark.

#include "support/AdressTest.h"

#include "TDBRichEdit.h"
#include "am_Adr.h"
#include "am_frRTFDBEditor.h"
#include "am_AdressenEingabe_2012.h"
#include "am_rvAdressKarte.h"
#include "am_rvMinimal.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Evaluated before main starts the tests, which is when GoogleTest has to learn of the
// environment. It becomes the owner of the object.
const auto *const amAdrApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class AdrWindow : public AdressTest {
protected:
    // The settings file is chosen before show(), so the window works with one in the test's
    // folder. The second round of processEvents handles work that the first one may have queued.
    void SetUp() override
    {
        AdressTest::SetUp();
        Window = &am_Adr();
        Window->PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Walks the window's own data set and leaves it at the end. A test that needs a certain row
    // afterwards has to locate it again.
    QStringList Kurz()
    {
        QStringList result;
        for (Window->dt.first(); !Window->dt.eof(); Window->dt.next())
            result << Window->dt.field(QStringLiteral("KURZ")).asText();
        return result;
    }
    // Points to the window that am_Adr() returns by reference. The fixture does not own it and
    // must not delete it; it is set from SetUp on.
    Tam_Adr *Window = nullptr;
};

TEST_F(AdrWindow, StatementOfEveryFilter)
{
    struct Fall {
        const char *name;
        QString such;
        int gruppe;
        QStringList kurz;
    };
    const int ohne = Tam_Adr::OhneGruppeKey;
    // The test data holds both "100% Bio" and "1000 Bio" for the percent case: as a wildcard "0%"
    // would find both, as plain text it finds only the first. In the same way "_" as a wildcard
    // would match every name instead of none.
    const Fall faelle[] = {
        {"all but staff, users and the own address", "", 0,
         {"100% Bio", "1000 Bio", "Müller, Anna", "O'Brien \"Pat\"", "Papier & Co"}},
        {"a group: members of every kind", "", 9001, {"Mitarbeiterin Meier", "Müller, Anna"}},
        {"without group: every kind", "", ohne,
         {"100% Bio", "1000 Bio", "Eigene Kita", "O'Brien \"Pat\"", "Papier & Co", "admin"}},
        {"a search contains, in any case", "ü", 0, {"Müller, Anna"}},
        {"a search within a group", "MEI", 9001, {"Mitarbeiterin Meier"}},
        {"an apostrophe", "O'B", 0, {"O'Brien \"Pat\""}},
        {"a double quote", "\"PAT\"", 0, {"O'Brien \"Pat\""}},
        {"a percent sign is a plain character", "0%", 0, {"100% Bio"}},
        {"an underscore is a plain character", "_", 0, {}},
        {"an injection attempt finds nothing", "x' OR '1'='1", 0, {}},
    };
    for (const Fall &f : faelle) {
        // The search text has to be set first, because SetAdrGruppe is the call that opens the
        // list again with both filters. It is passed in upper case, whatever case the row of the
        // table uses.
        Window->SuchText = f.such.toUpper();
        Window->SetAdrGruppe(f.gruppe);
        EXPECT_EQ(Kurz(), f.kurz) << f.name << "\n" << GetLastSQL().toStdString();
        // Panel 1 of the status bar shows the number of addresses listed and must follow each
        // change of filter.
        EXPECT_EQ(Window->sb->PanelText(1), QString::number(f.kurz.size())) << f.name;
    }
    TSqlWerte werte;
    // Group 0 means all addresses, so only the three kinds are left out and no group condition
    // appears, although the key for "without group" is passed too.
    EXPECT_EQ(Tam_Adr::AdrSelect(QString(), 0, ohne, werte),
              u"SELECT * FROM QJ_ADR A WHERE A.ART<>'M' AND A.ART<>'0' AND A.ART<>'B' ORDER BY KURZ");
}

TEST_F(AdrWindow, GroupBarListsTheGroupsBetweenAllAndWithout)
{
    // Between the two fixed entries the groups stand in the order of their names, not of their
    // IDs: 9003 comes before 9002.
    EXPECT_EQ(Window->GruppenTexte(), (QStringList{"Alle Adressen", "Elternbeirat", "Ohne Mitglieder",
                                                   "Presseverteiler", "Adressen ohne Adressgruppe"}));

    // "Without group" chosen and saved; a group made afterwards gets the next code-list id,
    // and the saved choice loaded again (group bar and all) still lists the addresses without
    // group.
    Window->SetAdrGruppe(Tam_Adr::OhneGruppeKey);
    const QStringList ohne = Kurz();
    // Without this check two empty lists would compare equal at the end and prove nothing.
    ASSERT_FALSE(ohne.isEmpty());
    Window->PAR->Speichern();
    // MAX(ID) + 1 is the next ID a real group would get. The key for "without group" must not
    // coincide with it, or the saved choice would turn into the new group.
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES "
                                    "((SELECT MAX(ID) + 1 FROM QJ_UNIVERS), 26, 'NEU', 'Neue Gruppe')"));
    Window->PAR->Laden();
    Window->LoadData();
    // The five entries from above and the new group. The count shows that the bar was really
    // rebuilt before the saved choice is checked.
    EXPECT_EQ(Window->GruppenTexte().size(), 6);
    EXPECT_EQ(Window->AdrGruppe, Tam_Adr::OhneGruppeKey);
    EXPECT_EQ(Kurz(), ohne);
}

TEST_F(AdrWindow, VoteTopTenCountsInItsOwnTransaction)
{
    Window->SetAdrGruppe(0);
    // The vote goes to the current row, so the test stops if 108 cannot be found.
    ASSERT_TRUE(LocateRecord(&Window->dt, QStringLiteral("ID"), QVariantList{108}));
    Window->ax_Top10->trigger();
    Window->ax_Top10->trigger();
    // No address has a counter at the start, so two votes give 2. The value is read as committed,
    // independently of what the window's own data set shows.
    EXPECT_EQ(Committed(QStringLiteral("SELECT TOP10 FROM QJ_ADR WHERE ID=108")).toInt(), 2);
    EXPECT_TRUE(Window->Top10Karte->rv->toPlainText().contains(QStringLiteral("1000 Bio")));
    EXPECT_EQ(Window->pc->currentWidget(), Window->pc_Top10);
}

// Every address with a counter is in the Top 10, one counted 0 as well; without any the card
// says so.
TEST_F(AdrWindow, TopTenListsEveryAddressWithACounter)
{
    // LoadData also redraws the Top 10 card; without it the card would not show the change made by
    // the UPDATE below.
    Window->LoadData();
    EXPECT_EQ(Window->Top10Karte->rv->toPlainText().trimmed(), u"Es ist noch keine Adresse unter den Top10");
    // 0 is not the same as no value: an address that has the counter at 0 still belongs in the
    // list.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET TOP10=0 WHERE ID=108"));
    Window->LoadData();
    EXPECT_TRUE(Window->Top10Karte->rv->toPlainText().contains(QStringLiteral("1000 Bio")));
}

TEST_F(AdrWindow, NewThenCancelLeavesNoRow)
{
    const int vorher = Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt();
    Tam_AdressenEingabe_2012 &eingabe = am_AdressenEingabe_2012();
    QString titel, kurz;
    // The "Neu" action returns only after the input window closes, so its title and preset name
    // are read from inside, before cancelling.
    QTimer::singleShot(0, [&] {
        titel = eingabe.windowTitle();
        kurz = eingabe.Eigenschaften->dt.field(QStringLiteral("KURZ")).asText();
        eingabe.ax_Cancel->trigger();
    });
    Window->ax_Neu->trigger();
    EXPECT_EQ(titel, u"Neue Adresse anlegen");
    EXPECT_TRUE(kurz.startsWith(QStringLiteral("S - "))) << kurz.toStdString();
    // Cancelling must leave as many committed rows as before, even though the window already had a
    // record with a preset KURZ.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(), vorher);
}

TEST_F(AdrWindow, CardFollowsTheRowAndDeleteAsksFirst)
{
    Window->SetAdrGruppe(0);
    ASSERT_TRUE(LocateRecord(&Window->dt, QStringLiteral("ID"), QVariantList{101}));
    // Called directly, so that the card shows 101 before its text is read.
    Window->DoAfterScrollDelayed();
    const QString karte = Window->Karte->rv->toPlainText();
    EXPECT_TRUE(karte.contains(QStringLiteral("Hauptstr. 1"))) << karte.toStdString();
    EXPECT_TRUE(karte.contains(QStringLiteral("0171 5550123")));

    // The remark module switched on: its heading is no link that would lead nowhere.
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET BEM='Schlüssel beim Hausmeister' WHERE ID=101"));
    ExecuteCommitted(QStringLiteral("UPDATE QJ_RVMODULE SET SICHTBAR='J' WHERE MODUL_ID=106"));
    Window->Karte->ModuleNeuLesen();
    // The card no longer counts 101 as the address it shows, so the next call builds it afresh
    // with the module just switched on.
    Window->Karte->AdrID = -1;
    Window->Karte->ShowAdresse(101);
    EXPECT_TRUE(Window->Karte->rv->toPlainText().contains(QStringLiteral("Schlüssel beim Hausmeister")));
    // Each jump entry is a text with parts separated by semicolons, and section counts from 0, so
    // 2 is the third part: "a;b;37" gives "37". No entry may carry that target.
    for (const QString &sprung : Window->Karte->sl_Jump)
        EXPECT_NE(sprung.section(u';', 2, 2), QStringLiteral("37")) << sprung.toStdString();

    // After No the row has to stay and remain the current one, because the second attempt deletes
    // it without locating it again.
    ui->queueAnswer(UserInteraction::Button::No);
    Window->ax_Del->trigger();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=101")).toInt(), 1);
    ui->queueAnswer(UserInteraction::Button::Yes);
    Window->ax_Del->trigger();
    EXPECT_EQ(Meldungen().last(), u"Soll der Datensatz gelöscht werden ?");
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=101")).toInt(), 0);
    // The group memberships go together with the address, so no row is left pointing to a missing
    // ID.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR_G WHERE ADR_ID=101")).toInt(), 0);
}

TEST_F(AdrWindow, TypingOnTheRemarkPageChangesNothing)
{
    ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET BEM='Schlüssel beim Hausmeister' WHERE ID=101"));
    Window->SetAdrGruppe(0);
    ASSERT_TRUE(LocateRecord(&Window->dt, QStringLiteral("ID"), QVariantList{101}));
    Window->pc->setCurrentWidget(Window->pc_Bem);
    QTextEdit *bemerkung = Window->re_Bem->re;
    // Confirms that the page really shows the remark; otherwise the same check after the typing
    // would mean little.
    EXPECT_EQ(bemerkung->toPlainText(), u"Schlüssel beim Hausmeister");
    bemerkung->setFocus();
    QTest::keyClicks(bemerkung, QStringLiteral("neu"));
    EXPECT_EQ(bemerkung->toPlainText(), u"Schlüssel beim Hausmeister");
    // The keys must not have put the data set into edit mode. The move to the next row and the new
    // filter below would bring out a pending change, either as a message or in the stored remark.
    EXPECT_EQ(Window->dt.state(), FbDataSetState::Browse);
    Window->dt.next();
    Window->SetAdrGruppe(0);
    // messages.first() needs a non-empty list; the text after << is evaluated only when the check
    // fails, and then there is at least one message.
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.first().text.toStdString();
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEM FROM QJ_ADR WHERE ID=101")).toString(), u"Schlüssel beim Hausmeister");
}

}  // namespace
