// The global parameter form: controls bound by name to QJ_PAR, values by control class,
// the per-workstation keys, saving all or nothing, cancelling, and the history page.

#include "dParGlobal.h"
#include "support/FormsTest.h"

#include "CaseMap.h"
#include "FbConnection.h"
#include "Schreibprotokoll.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_str_numbers.h"
#include "TRadioGroup.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "vz7_ColorButton.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_BrowserPanel.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Runs the global parameter dialog against the test database. Set commits a QJ_PAR row, Laden
// fills the controls from the rows, Speichern writes them back, and Stored reads the committed
// result, so a test sees what reached the database and not what a control still shows. Modal tests
// queue their clicks with WhenShown before they call Execute, because Execute returns only once
// the dialog is closed. Messages to the main window arrive through the event loop, so
// ProcessPosted has to run before Main.Messages is compared. The history tests work the same way
// on QJ_PARHIS, through the dialog's own dataset and the dated-value dialog.
const auto *const dParGlobalApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The object name is what ties a control to its key: ED_T_EDIT stands for the row T_EDIT. Page
// must already have a layout, since its pointer is used unchecked. The control is a child of Page
// and is deleted with it.
template <class T>
T *Put(QWidget *Page, const QString &Name)
{
    auto *control = new T(Page);
    control->setObjectName(Name);
    Page->layout()->addWidget(control);
    return control;
}

// A settings dialog with one control of each bound class.
class Einstellungen : public Td_ParGlobal {
public:
    Einstellungen()
    {
        SetFormClassName(this, QStringLiteral("TestParGlobal"));
        // The tab widget takes the page over when it is added. The inherited history page sits at
        // index 0, so this one is widget(1), which later tests use to add further controls.
        auto *page = new QWidget();
        // The layout has to be there before the first Put, which adds to it.
        new QVBoxLayout(page);
        pc->addTab(page, QStringLiteral("Test"));
        edit = Put<QLineEdit>(page, QStringLiteral("ED_T_EDIT"));
        check = Put<QCheckBox>(page, QStringLiteral("ED_T_CHECK"));
        date = Put<TDateEdit>(page, QStringLiteral("ED_T_DATE"));
        folder = Put<TDirectoryEdit>(page, QStringLiteral("ED_T_FOLDER"));
        combo = Put<TvzkKeyComboBox>(page, QStringLiteral("ED_T_COMBO"));
        // The stored text is the key and the list shows its caption: a stored 2 appears as "zwei"
        // and is saved as 2 again.
        combo->AddKey(QStringLiteral("1"), QStringLiteral("eins"));
        combo->AddKey(QStringLiteral("2"), QStringLiteral("zwei"));
        colour = Put<TvzkColorButton>(page, QStringLiteral("ED_T_COLOUR"));
        radio = Put<TRadioGroup>(page, QStringLiteral("ED_T_RADIO"));
        // The stored value is the item's index, so 0 and 1 are the valid ones here. Other text,
        // such as x, selects nothing and gives -1.
        radio->SetItems({QStringLiteral("a"), QStringLiteral("b")});
        group = Put<Tvzk_Groupbox>(page, QStringLiteral("ED_T_GROUP"));
        number = Put<TjqnEdit>(page, QStringLiteral("ED_T_NUMBER"));
        number->SetDataType(jqndtInteger);
        label = Put<QLabel>(page, QStringLiteral("ED_T_LABEL"));
        // The CLIENT_ prefix marks a value kept per workstation; its key gets the computer's name
        // appended.
        client = Put<QLineEdit>(page, QStringLiteral("CLIENT_T_CLIENT"));
        // The lower-case letters are intended: they show that loading and saving treat the name's
        // case differently.
        mixed = Put<QLineEdit>(page, QStringLiteral("ED_t_Mixed"));
    }
    QLineEdit *edit;
    QCheckBox *check;
    TDateEdit *date;
    TDirectoryEdit *folder;
    TvzkKeyComboBox *combo;
    TvzkColorButton *colour;
    TRadioGroup *radio;
    Tvzk_Groupbox *group;
    TjqnEdit *number;
    QLabel *label;
    QLineEdit *client;
    QLineEdit *mixed;
};

class ParGlobal : public FormsTest {
protected:
    void Set(const QString &Name, const QVariant &Wert)
    {
        FbQuery query(tr());
        // An existing row keeps its ID, which the subselect finds by name. A new name draws the
        // next one from the generator. MATCHING (NAME) makes a second Set for the same key an
        // update instead of a second row.
        SetSQL(query, QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES "
                                     "(COALESCE((SELECT ID FROM QJ_PAR WHERE NAME=:NAME), GEN_ID(QJ_PAR, 1)), :NAME, :WERT) "
                                     "MATCHING (NAME)"));
        query.param(QStringLiteral("NAME")).setText(Name);
        // An empty QVariant stores a row whose WERT is NULL, which is not the same as having no
        // row.
        if (Wert.isNull())
            query.param(QStringLiteral("WERT")).setNull();
        else
            query.param(QStringLiteral("WERT")).setText(Wert.toString());
        query.execute();
        // Without the commit, the dialog's own transaction could not see the row.
        CommitIfActive(tr());
    }
    // The committed value: "<NULL>" for NULL, invalid without a row.
    QVariant Stored(const QString &Name)
    {
        // COALESCE gives a NULL value a text of its own, so it can be told from a missing row.
        // Name goes into the statement as it is and must not contain a quote.
        return Committed(QStringLiteral("SELECT COALESCE(WERT, '<NULL>') FROM QJ_PAR WHERE NAME='%1'").arg(Name));
    }
};

// Takes one stored value at a time through loading, display and saving. What is saved need not
// equal what was stored, because the control's own form of the value is written back.
TEST_F(ParGlobal, StoredValuesLoadIntoEachControlClassAndSaveBack)
{
    // Stored text, what the control shows (as a text) and what saving writes back.
    struct Case {
        QString key;
        QVariant stored;
        // A function rather than a value, because the form it reads is created later, in the loop.
        std::function<QString(Einstellungen &)> shown;
        QString shownText;
        QString saved;
    };
    // Saving normalises: "ja" and "1" both tick the check box and come back as "Ja", and "abc" in
    // the integer field becomes 0. NULL survives in the text and date fields, but a check box
    // turns it into "Nein" and the colour button into 16777215.
    const Case cases[] = {
        {"T_EDIT", "Text", [](Einstellungen &f) { return f.edit->text(); }, "Text", "Text"},
        {"T_EDIT", QVariant(), [](Einstellungen &f) { return f.edit->text(); }, "", "<NULL>"},
        {"T_CHECK", "ja", [](Einstellungen &f) { return BoolToJaNein(f.check->isChecked()); }, "Ja", "Ja"},
        {"T_CHECK", "1", [](Einstellungen &f) { return BoolToJaNein(f.check->isChecked()); }, "Ja", "Ja"},
        {"T_CHECK", "N", [](Einstellungen &f) { return BoolToJaNein(f.check->isChecked()); }, "Nein", "Nein"},
        {"T_CHECK", QVariant(), [](Einstellungen &f) { return BoolToJaNein(f.check->isChecked()); }, "Nein", "Nein"},
        {"T_DATE", "05.03.2024", [](Einstellungen &f) { return f.date->text(); }, "05.03.2024", "05.03.2024"},
        {"T_DATE", QVariant(), [](Einstellungen &f) { return f.date->HasDateText() ? f.date->text() : QString(); }, "", "<NULL>"},
        {"T_FOLDER", "/daten/kopie", [](Einstellungen &f) { return f.folder->text(); }, "/daten/kopie", "/daten/kopie"},
        {"T_COMBO", "2", [](Einstellungen &f) { return f.combo->currentText(); }, "zwei", "2"},
        {"T_COLOUR", "255", [](Einstellungen &f) { return QString::number(f.colour->Color()); }, "255", "255"},
        {"T_COLOUR", QVariant(), [](Einstellungen &f) { return QString::number(f.colour->Color()); }, "16777215", "16777215"},
        {"T_RADIO", "1", [](Einstellungen &f) { return QString::number(f.radio->ItemIndex()); }, "1", "1"},
        {"T_RADIO", "x", [](Einstellungen &f) { return QString::number(f.radio->ItemIndex()); }, "-1", "-1"},
        {"T_GROUP", "Nein", [](Einstellungen &f) { return BoolToJaNein(f.group->AllEnabled()); }, "Nein", "Nein"},
        {"T_NUMBER", "abc", [](Einstellungen &f) { return f.number->text(); }, "0", "0"},
        {"T_NUMBER", "42", [](Einstellungen &f) { return f.number->text(); }, "42", "42"},
        {"T_LABEL", "Beschriftung", [](Einstellungen &f) { return f.label->text(); }, "Beschriftung", "Beschriftung"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " = " + c.stored.toString().toStdString());
        Set(c.key, c.stored);
        // A new dialog for each case, so that no control still shows the value of the case before.
        // Set has already replaced what earlier cases left under this key.
        Einstellungen form;
        form.Laden();
        EXPECT_EQ(c.shown(form), c.shownText);
        form.Speichern();
        EXPECT_EQ(Stored(c.key).toString(), c.saved);
    }
}

TEST_F(ParGlobal, KeysAreUpperCaseOnSavingAndExactOnLoading)
{
    // The row has the upper-case key, the one that saving uses for the control ED_t_Mixed.
    Set(QStringLiteral("T_MIXED"), QStringLiteral("gespeichert"));
    Einstellungen form;
    form.Laden();
    // "ED_t_Mixed" stores into T_MIXED but does not load it.
    EXPECT_EQ(form.mixed->text(), QString());
    form.mixed->setText(QStringLiteral("neu"));
    form.Speichern();
    EXPECT_EQ(Stored(QStringLiteral("T_MIXED")).toString(), QStringLiteral("neu"));
}

// A control whose name lacks a binding prefix is passed over in both directions: its row is not
// shown, and text typed into it is not written.
TEST_F(ParGlobal, ScrambledNamesAreNotBound)
{
    Set(QStringLiteral("T_GEHEIM"), QStringLiteral("gespeichert"));
    Einstellungen form;
    // Added to the test page after construction, before Laden, so loading has the chance to find
    // it.
    auto *geheim = Put<QLineEdit>(form.pc->widget(1), QStringLiteral("XX_T_GEHEIM"));
    form.Laden();
    EXPECT_EQ(geheim->text(), QString());
    geheim->setText(QStringLiteral("neu"));
    form.Speichern();
    EXPECT_EQ(Stored(QStringLiteral("T_GEHEIM")).toString(), QStringLiteral("gespeichert"));
}

TEST_F(ParGlobal, ClientKeysBelongToThisWorkstation)
{
    Einstellungen form;
    // On a computer called pc7 the suffix is PC7 and the key T_CLIENT_PC7.
    const QString eigener = QStringLiteral("T_CLIENT_") + form.ClientSuffix;
    ASSERT_FALSE(form.ClientSuffix.isEmpty());
    EXPECT_EQ(form.ClientSuffix, UpperChars(GetComputerNameStr()));

    // With no row for this computer, loading falls back to the key without a suffix.
    Set(QStringLiteral("T_CLIENT"), QStringLiteral("ohne Rechner"));
    form.Laden();
    EXPECT_EQ(form.client->text(), QStringLiteral("ohne Rechner"));

    // Once this computer has a row of its own, that row wins over the common one. The row of
    // another computer plays no part.
    Set(eigener, QStringLiteral("dieser Rechner"));
    Set(QStringLiteral("T_CLIENT_ANDERER"), QStringLiteral("anderer Rechner"));
    form.Laden();
    EXPECT_EQ(form.client->text(), QStringLiteral("dieser Rechner"));

    // Saving goes to this computer's key. The common row and the other computer's row must keep
    // their values, or one workstation would change the settings of the rest.
    form.client->setText(QStringLiteral("geändert"));
    form.Speichern();
    EXPECT_EQ(Stored(eigener).toString(), QStringLiteral("geändert"));
    EXPECT_EQ(Stored(QStringLiteral("T_CLIENT")).toString(), QStringLiteral("ohne Rechner"));
    EXPECT_EQ(Stored(QStringLiteral("T_CLIENT_ANDERER")).toString(), QStringLiteral("anderer Rechner"));
}

TEST_F(ParGlobal, AbbruchLeavesTheParametersUnchangedAndSpeichernTellsTheMainWindow)
{
    Set(QStringLiteral("T_EDIT"), QStringLiteral("alt"));
    // Cancelling comes first, because its check needs the stored value still to be "alt"; the
    // saving pass replaces it.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Speichern" : "Abbruch");
        Main.Messages.clear();
        Einstellungen form;
        // The lambda may hold a reference to form, since it runs inside the modal loop of the call
        // below, while form still exists.
        WhenShown([&form, save] {
            form.edit->setText(QStringLiteral("neu"));
            (save ? form.ax_OK : form.ax_Cancel)->trigger();
        });
        EXPECT_EQ(form.ExecuteOhneMeldung(), save);
        ProcessPosted();
        EXPECT_EQ(Stored(QStringLiteral("T_EDIT")).toString(), save ? QStringLiteral("neu") : QStringLiteral("alt"));
        // ExecuteOhneMeldung posts that data changed, but not that settings changed. A cancelled
        // dialog posts neither.
        EXPECT_EQ(Main.Messages, save ? QList<int>{WM_DATACHANGED} : QList<int>{});
    }
    Main.Messages.clear();
    Einstellungen form;
    // Nothing is edited here, yet OK still counts as saving: Execute returns true and posts both
    // messages, with the data message first.
    WhenShown([&form] { form.ax_OK->trigger(); });
    EXPECT_TRUE(form.Execute());
    ProcessPosted();
    EXPECT_EQ(Main.Messages, (QList<int>{WM_DATACHANGED, WM_SETTINGSCHANGED}));
}

TEST_F(ParGlobal, TheOpenDialogHoldsNoWriteAndSpeichernIsOneCommitTheCacheShows)
{
    Set(QStringLiteral("T_EDIT"), QStringLiteral("alt"));
    // Puts "alt" into the settings cache, so that reading "neu" at the end proves that saving
    // refreshed it. It runs before the protocol is created, as a reload can write rows itself.
    dmPAR().Neuladen();
    FbConnection &connection = Datenbank().dbMandant.Connection();
    // Created after the setup has written, and shared by both passes. The cancelled pass has to
    // come first, since its expected count of 0 could not hold after a save.
    const Schreibprotokoll protokoll(connection, QStringLiteral("QJ_PAR"));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Speichern" : "Abbruch");
        Einstellungen form;
        // Starts at -1, a value that no count gives, so a callback that did not run cannot pass
        // for a count of 0.
        int offen = -1;
        int geschrieben = -1;
        WhenShown([&] {
            // Taken while the dialog is open and loaded: reading the parameters must not leave a
            // write transaction open while the user thinks.
            offen = connection.activeWriteTransactions();
            form.edit->setText(QStringLiteral("neu"));
            // A second changed value, so that a count of one transaction shows that both went into
            // the same commit.
            form.number->setText(QStringLiteral("42"));
            (save ? form.ax_OK : form.ax_Cancel)->trigger();
            // Before the settings cache is reloaded, which stores missing keys of its own.
            geschrieben = protokoll.Transaktionen();
        });
        EXPECT_EQ(form.Execute(), save);
        EXPECT_EQ(offen, 0);
        EXPECT_EQ(geschrieben, save ? 1 : 0);
        EXPECT_EQ(connection.activeWriteTransactions(), 0);
    }
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("T_EDIT")), QStringLiteral("neu"));
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("T_NUMBER"), 0), 42);
}

TEST_F(ParGlobal, AValueChangedElsewhereWhileTheDialogIsOpenRefusesTheSaveAndKeepsTheInput)
{
    // Three ways in which the rows can differ from what the dialog loaded. In the last, T_FOLDER
    // had no row on loading, so the insert must be noticed as a conflict too.
    const struct {
        const char *name;
        const char *elsewhere;
    } cases[] = {
        {"changed", "UPDATE QJ_PAR SET WERT='anderer' WHERE NAME='T_EDIT'"},
        {"deleted", "DELETE FROM QJ_PAR WHERE NAME='T_EDIT'"},
        {"added", "INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'T_FOLDER', 'anderer')"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the pass before left behind; the "added" case needs T_FOLDER to be absent
        // when the dialog loads. STARTING WITH takes the underscore literally, unlike LIKE.
        ExecuteCommitted(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME STARTING WITH 'T_'"));
        Set(QStringLiteral("T_EDIT"), QStringLiteral("alt"));
        ui->messages.clear();
        Einstellungen form;
        bool offen = false;
        QString eingabe;
        WhenShown([&] {
            form.edit->setText(QStringLiteral("neu"));
            form.folder->setText(QStringLiteral("/neu"));
            // Commits the foreign change between the dialog's loading and its saving, which is the
            // moment under test.
            ExecuteCommitted(QString::fromUtf8(c.elsewhere));
            form.ax_OK->trigger();
            // Visibility and input are noted before the cancel below, which is needed to end the
            // modal loop; without it Execute would not return.
            offen = form.isVisible();
            eingabe = form.edit->text();
            form.ax_Cancel->trigger();
        });
        EXPECT_FALSE(form.Execute());
        EXPECT_TRUE(offen);
        EXPECT_EQ(eingabe, QStringLiteral("neu"));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().text.contains(
            QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.")))
            << ui->messages.first().text.toStdString();
        // The expected value differs by case: "anderer" after the change, no row after the
        // deletion, "alt" after the insertion. What they share is that "neu" was not written.
        EXPECT_NE(Stored(QStringLiteral("T_EDIT")).toString(), QStringLiteral("neu"));
        // The refusal covers the whole save: T_CHECK had no row before and must not have got one,
        // although nobody else touched it.
        EXPECT_FALSE(Stored(QStringLiteral("T_CHECK")).isValid());
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    }
}

TEST_F(ParGlobal, AnUnsupportedControlOrABadValueSavesNothing)
{
    Set(QStringLiteral("T_EDIT"), QStringLiteral("alt"));
    // The date case has an empty message, which contains() accepts in any text, so it only
    // requires that an exception is thrown. In the last case 129 characters exceed the limit of
    // 128 by one.
    const struct {
        const char *name;
        std::function<void(Einstellungen &)> spoil;
        QString message;
    } cases[] = {
        {"unsupported control",
         [](Einstellungen &f) { Put<QSpinBox>(f.pc->widget(1), QStringLiteral("ED_T_SPIN")); },
         "Control ED_T_SPIN wird nicht unterstützt."},
        {"no date", [](Einstellungen &f) { f.date->setText(QStringLiteral("32.13.2024")); }, ""},
        {"too long", [](Einstellungen &f) { f.label->setText(QString(129, u'x')); },
         "Der Wert für T_LABEL ist 129 Zeichen lang; gespeichert werden höchstens 128 Zeichen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Einstellungen form;
        form.Laden();
        form.edit->setText(QStringLiteral("neu"));
        // Spoils the form after loading and after a valid edit, so the checks below can show that
        // the valid edit was held back along with the bad value.
        c.spoil(form);
        try {
            form.Speichern();
            ADD_FAILURE() << "saved";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(Stored(QStringLiteral("T_EDIT")).toString(), QStringLiteral("alt"));
        EXPECT_FALSE(Stored(QStringLiteral("T_CHECK")).isValid());
    }
}

TEST_F(ParGlobal, SpeichernWithAnUnsupportedControlKeepsTheDialogOpen)
{
    Einstellungen form;
    // Here the control is present from the start, so the dialog also has to open with it.
    // Speichern's exception must end as a message and not leave the modal loop.
    Put<QSpinBox>(form.pc->widget(1), QStringLiteral("ED_T_SPIN"));
    bool offen = false;
    WhenShown([&] {
        form.ax_OK->trigger();
        offen = form.isVisible();
        form.ax_Cancel->trigger();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(offen);
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.first().text.contains(QStringLiteral("dParGlobal")));
}

// The history page, shown for the children's meal-money mode.
class Historie : public Td_ParGlobal {
public:
    // Makes the history page usable without the program's own setup: the page is made visible and
    // gets one tab, whose data 1 becomes ParHisArt once Laden has run.
    Historie()
    {
        SetFormClassName(this, QStringLiteral("TestParHis"));
        pc->setTabVisible(pc->indexOf(pc_ParHis), true);
        tc_ParHis->addTab(QStringLiteral("Essengeld Kinder"));
        tc_ParHis->setTabData(0, 1);
    }
    using Td_ParGlobal::bp_ParHisDeleteClick;
};

// Looks a command up by its exact caption and returns the first match, or nullptr if the panel has
// none, so a caller should check before using it.
QAction *HistorienBefehl(Td_ParGlobal &Form, const QString &Text)
{
    for (QAction *action : Form.bp_ParHis->actions())
        if (action->text() == Text)
            return action;
    return nullptr;
}

TEST_F(ParGlobal, TheDialogOpensOnItsFirstVisiblePage)
{
    Einstellungen ohneHistorie;
    Historie mitHistorie;
    mitHistorie.pc->addTab(new QWidget(), QStringLiteral("Test"));
    const struct {
        Td_ParGlobal *form;
        // The page selected beforehand is deliberately the wrong one: 0 is the hidden history page
        // in the first form, 1 is the second page in the other. Opening has to move away from it.
        int vorher;
        const char *seite;
    } cases[] = {{&ohneHistorie, 0, "Test"}, {&mitHistorie, 1, "Historie"}};
    for (const auto &c : cases) {
        c.form->pc->setCurrentIndex(c.vorher);
        c.form->LadenZeigenSchliessen();
        EXPECT_EQ(c.form->pc->tabText(c.form->pc->currentIndex()), QString::fromUtf8(c.seite));
    }
}

TEST_F(ParGlobal, TheFirstHistoryRowCannotBeDeletedLaterOnesCan)
{
    FbQuery query(tr());
    // An entry without a date becomes the opening one, which the dialog names as that of
    // 01.01.1990. The second is valid from 1 August 2024.
    dmOT().SetParHisInt(query, 1, TDateTime(), 2);
    dmOT().SetParHisInt(query, 1, TDateTime::encodeDate(2024, 8, 1), 3);
    CommitIfActive(tr());
    Historie form;
    form.Laden();
    ASSERT_EQ(form.ParHisArt, 1);
    // The record count is certain to cover both rows only after they have all been fetched.
    form.dtParHis.fetchAll();
    ASSERT_EQ(form.dtParHis.recordCount(), 2);

    form.dtParHis.first();
    // No answer is queued, as the opening entry is refused with a message and no question.
    form.bp_ParHisDeleteClick();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Der Parameter zum 01.01.1990 darf nicht gelöscht werden."));

    form.dtParHis.last();
    // The answer has to wait in the queue before the click, because the question is asked during
    // it.
    ui->queueAnswer(UserInteraction::Button::Yes);
    form.bp_ParHisDeleteClick();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PARHIS WHERE ART=1")).toInt(), 1);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(ParGlobal, NeuerEintragIsOfferedForAKindAndStoresTheEntryAsAnActionOfItsOwn)
{
    // The settings dialogs show no history: their history commands are not offered.
    Einstellungen ohne;
    // The commands exist in this form as well, so they are looked up and checked for being
    // disabled, not for being absent.
    ohne.Laden();
    for (const QString &text : {QStringLiteral("Neuer Eintrag"), QStringLiteral("Eintrag bearbeiten"),
                               QStringLiteral("Eintrag löschen")}) {
        QAction *befehl = HistorienBefehl(ohne, text);
        ASSERT_NE(befehl, nullptr) << text.toStdString();
        EXPECT_FALSE(befehl->isEnabled()) << text.toStdString();
    }

    FbQuery query(tr());
    dmOT().SetParHisInt(query, 1, TDateTime(), 1);
    CommitIfActive(tr());
    Historie form;
    form.Laden();
    QAction *neu = HistorienBefehl(form, QStringLiteral("Neuer Eintrag"));
    ASSERT_TRUE(neu->isEnabled());
    Td_ParHis_EingabeIntWert &dialog = d_ParHis_EingabeIntWert();
    // Queued before the trigger below, which does not return until the entry dialog has closed.
    WhenShown([&dialog] {
        dialog.ed_Von->SetDate(TDateTime::encodeDate(2025, 1, 1));
        dialog.cb_IntWert->SetKey(QStringLiteral("2"));
        dialog.ax_OK->trigger();
    });
    neu->trigger();
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(Committed(QStringLiteral("SELECT INTWERT FROM QJ_PARHIS WHERE ART=1 AND VON='2025-01-01'")).toInt(), 2);
    // After storing, the list stands on the new entry. Comparing days leaves a time of day out of
    // account.
    EXPECT_EQ(form.dtParHis.field(QStringLiteral("VON")).asDateTime().days(), TDateTime::encodeDate(2025, 1, 1).days());
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
}

TEST_F(ParGlobal, TheDatedValueDialogCanBeCancelledWithoutADateButNotSaved)
{
    Td_ParHis_EingabeIntWert &dialog = d_ParHis_EingabeIntWert();
    // Empties the date that an earlier use of this shared dialog may have left. It stays empty for
    // the second half, since cancelling enters nothing.
    dialog.ed_Von->setText(QString());
    WhenShown([&dialog] { dialog.ax_Cancel->trigger(); });
    // A result of 0 means that nothing was stored. The missing date must not be reported when the
    // user cancels.
    EXPECT_EQ(dialog.NeuerWert(1), 0);
    EXPECT_TRUE(ui->messages.isEmpty());

    bool offen = false;
    WhenShown([&] {
        // The first OK is refused for the missing date and leaves the dialog open, so the same
        // callback can fill in the fields and confirm again.
        dialog.ax_OK->trigger();
        offen = dialog.isVisible();
        dialog.ed_Von->SetDate(TDateTime::encodeDate(2025, 1, 1));
        dialog.cb_IntWert->SetKey(QStringLiteral("2"));
        dialog.ax_OK->trigger();
    });
    const int id = dialog.NeuerWert(1);
    EXPECT_TRUE(offen);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Das Feld Der Parameter gilt ab muss ausgefüllt werden."));
    EXPECT_NE(id, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT INTWERT FROM QJ_PARHIS WHERE ID=%1").arg(id)).toInt(), 2);
}

}  // namespace
