// The choice and input dialogs, answered by a headless user and by clicking the shown dialog:
// preselection, what a cancel leaves, the search-mode list, the federal-state question that
// cannot be cancelled, and the input dialog's width.

#include "qj_EingabeJqnEdit.h"
#include "qj_EingabeKeyCombobox.h"

#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "WidgetInteraction.h"
#include "jqnEdit.h"
#include "vz7_KeyComboBox.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The call runs while the file's globals are initialised, before googletest starts the first test,
// so the application is set up before any dialog is made. googletest owns the environment from
// then on; the constant only gives the call a place to stand.
const auto *const qjEingabeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The lists as the settings cache hands them out: address groups 7 and 9 (or only 7), two
// facilities of carrier 1 and one of carrier 2.
class EingabeTest : public ::testing::Test {
protected:
    // Replaces the fillers in a list store that is shared beyond this fixture, so each test starts
    // from the same two lists, whatever the test before it did.
    void SetUp() override
    {
        TEingabeKeyComboBoxListen &lists = EingabeKeyComboBoxListen();
        // The filler reads oneGroup when it is called, not when it is installed, so a test may
        // switch the flag between two questions. Row numbers matter to the headless answers: row 0
        // is "Nicht zugeordnet.", row 1 is key 7 and row 2 is key 9.
        lists.Adressgruppen = [this] {
            TvzkKeyList list;
            list.Add(QString(), QStringLiteral("Nicht zugeordnet."));
            list.Add(QStringLiteral("7"), QStringLiteral("Elternbeirat"));
            if (!oneGroup)
                list.Add(QStringLiteral("9"), QStringLiteral("Förderverein"));
            list.Choice = TKeyChoice::KeepKey;
            return list;
        };
        // Carrier 1 gets 11 and 12, carrier 2 gets only 21, and any other number, 0 for instance,
        // gets all three facilities.
        lists.Einrichtungen = [](int traeger) {
            TvzkKeyList list;
            list.AddNZ(QString());
            if (traeger != 2) {
                list.Add(QStringLiteral("11"), QStringLiteral("Kita Sonnenschein"));
                list.Add(QStringLiteral("12"), QStringLiteral("Kita Regenbogen"));
            }
            if (traeger != 1)
                list.Add(QStringLiteral("21"), QStringLiteral("Hort am Park"));
            list.Choice = TKeyChoice::SingleEntry;
            return list;
        };
    }
    // The address group filler holds a pointer to this fixture, which is destroyed after each
    // test. Without the reset the shared store would keep a function that reads a dead object.
    void TearDown() override { EingabeKeyComboBoxListen() = {}; }

    // Tests look at the box and the buttons after a question has returned, so this relies on every
    // call giving the same dialog.
    Tam_EingabeKeyComboBox &dialog() { return *am_EingabeKeyComboBox(); }

    bool oneGroup = false;
};

TEST_F(EingabeTest, HeadlessAnswersChooseFromTheListAndCancelKeepsTheId)
{
    ScopedHeadless ui;
    int gruppe = 9;
    // Each queued answer serves one question: a number is the row in the list, counted from 0, and
    // nullopt is a cancel.
    ui->queueChoice(std::nullopt);
    EXPECT_FALSE(dialog().AskAdressgruppe(QString(), gruppe));
    EXPECT_EQ(gruppe, 9) << "cancelled: the id stays";
    EXPECT_EQ(ui->prompts.last(), QStringLiteral("Bitte wählen Sie eine Adressgruppe aus"));

    ui->queueChoice(1);
    EXPECT_TRUE(dialog().AskAdressgruppe(QStringLiteral("Gruppe für den Serienbrief"), gruppe));
    EXPECT_EQ(gruppe, 7);
    EXPECT_EQ(ui->prompts.last(), QStringLiteral("Gruppe für den Serienbrief"));
    // Row 0 has an empty key, which reaches the caller as 0 with the result true. Choosing no
    // group is thus an answer, unlike a cancel, which returns false and leaves the id alone.
    ui->queueChoice(0);
    EXPECT_TRUE(dialog().AskAdressgruppe(QString(), gruppe));
    EXPECT_EQ(gruppe, 0) << "Nicht zugeordnet.";

    int kita = 0;
    // For carrier 2 the list is the empty entry followed by 21, so row 1 is facility 21.
    ui->queueChoice(1);
    EXPECT_TRUE(dialog().AskEinrichtung(QString(), kita, 2));
    EXPECT_EQ(kita, 21);
    EXPECT_EQ(ui->prompts.last(), QStringLiteral("Bitte wählen Sie eine Einrichtung aus"));

    // Unlike AskAdressgruppe, this question overwrites the id even when it is cancelled: 5 becomes
    // 0. A caller that needs the old value must keep it or look at the result.
    int id = 5;
    ui->queueChoice(std::nullopt);
    EXPECT_FALSE(dialog().AskAusListe(QStringLiteral("Liste"), id));
    EXPECT_EQ(id, 0) << "a cancelled list question gives 0";

    std::uint8_t modus = 0;
    ui->queueChoice(1);
    EXPECT_TRUE(dialog().AskSuchmodus(modus));
    EXPECT_EQ(modus, 1);
    EXPECT_EQ(ui->prompts.last(), QStringLiteral("Bitte wählen Sie die Art der Suche aus:"));
}

TEST_F(EingabeTest, SingleGroupAndGivenIdArePreselected)
{
    ScopedHeadless ui;
    oneGroup = true;
    int gruppe = 0;
    // The cancel ends the question without touching the box, so the key read afterwards is the one
    // the dialog had preselected.
    ui->queueChoice(std::nullopt);
    dialog().AskAdressgruppe(QString(), gruppe);
    EXPECT_EQ(dialog().cb->Key(), QStringLiteral("7")) << "the only group is chosen";

    oneGroup = false;
    // With both groups in the list the id passed in decides: 9 selects key 9.
    gruppe = 9;
    ui->queueChoice(std::nullopt);
    dialog().AskAdressgruppe(QString(), gruppe);
    EXPECT_EQ(dialog().cb->Key(), QStringLiteral("9"));

    std::uint8_t modus = 1;
    ui->queueChoice(std::nullopt);
    dialog().AskSuchmodus(modus);
    EXPECT_EQ(dialog().cb->currentText(), QStringLiteral("Das Feld beginnt mit dem Suchstring (STARTING WITH)"));
    EXPECT_EQ(dialog().cb->Count(), 2);
}

TEST_F(EingabeTest, FederalStateIsAskedUntilAStateIsChosen)
{
    ScopedHeadless ui;
    // The two cancels are each answered by asking again, and only row 0 ends the loop. That makes
    // three prompts for one call.
    ui->queueChoice(std::nullopt);
    ui->queueChoice(std::nullopt);
    ui->queueChoice(0);
    std::uint8_t code = 0;
    EXPECT_TRUE(dialog().AskBundesland(code));
    // The code is the row plus one: row 0 gives 1, and row 15 further down gives 16.
    EXPECT_EQ(code, 1) << "Baden-Württemberg, the first state";
    EXPECT_EQ(ui->prompts.size(), 3);
    EXPECT_EQ(ui->prompts.last(), QStringLiteral("Bitte wählen Sie Ihre Region aus:"));
    // The dialog is shared with the questions that may be cancelled, so a button left hidden here
    // would be missing from them.
    EXPECT_FALSE(dialog().bb_Cancel->isHidden()) << "Abbruch is back after the question";

    ui->queueChoice(15);
    EXPECT_TRUE(dialog().AskBundesland(code));
    EXPECT_EQ(code, 16);
}

TEST_F(EingabeTest, MissingListFillerIsAnError)
{
    ScopedHeadless ui;
    // Only this entry is cleared, and SetUp fills it again for the next test. Asking without a
    // filler must throw instead of offering an empty list.
    EingabeKeyComboBoxListen().Adressgruppen = nullptr;
    int gruppe = 0;
    EXPECT_THROW(dialog().AskAdressgruppe(QString(), gruppe), Exception);
}

// The widget interaction installed for a scope, so that the dialogs show themselves.
class ScopedWidgets {
public:
    // exchange installs the widget interaction and hands back the one before it. The member owns
    // that one until the destructor puts it back, so nested scopes must end in reverse order.
    ScopedWidgets() : m_previous(UserInteraction::exchange(std::make_unique<WidgetInteraction>())) {}
    ~ScopedWidgets() { UserInteraction::install(std::move(m_previous)); }

private:
    std::unique_ptr<UserInteraction> m_previous;
};

// Runs Click once the dialog is shown (it runs inside the dialog's modal loop).
void WhenShown(Td_FormF2 &form, std::function<void()> click)
{
    // The Ask call blocks until the dialog closes, so the click has to be armed before it. The
    // zero timer then fires from the dialog's own event loop. The form is the timer's context, so
    // the call is dropped if the form goes first, and click is copied because the caller's
    // function may be gone by then.
    QTimer::singleShot(0, &form, [&form, click] {
        EXPECT_TRUE(form.isVisible());
        click();
    });
}

TEST_F(EingabeTest, ShownDialogIsAnsweredByItsButtons)
{
    ScopedWidgets widgets;
    int gruppe = 0;
    WhenShown(dialog(), [this] {
        EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Bitte wählen Sie eine Adressgruppe aus"));
        EXPECT_EQ(dialog().bb_OK->text(), QStringLiteral("Auswählen"));
        dialog().cb->SetKey(QStringLiteral("9"));
        dialog().bb_OK->click();
    });
    EXPECT_TRUE(dialog().AskAdressgruppe(QString(), gruppe));
    EXPECT_EQ(gruppe, 9);

    // The selection is moved to 7 before the cancel, which proves that the id comes from the OK
    // button and not from the box's current entry.
    WhenShown(dialog(), [this] {
        dialog().cb->SetKey(QStringLiteral("7"));
        dialog().bb_Cancel->click();
    });
    EXPECT_FALSE(dialog().AskAdressgruppe(QString(), gruppe));
    EXPECT_EQ(gruppe, 9) << "cancelled: the id stays";

    // AskKey takes the entries already in the box, so the test fills it first. The key passed in
    // selects its entry, 12 showing "zwölf", and OK returns it unchanged.
    QString key = QStringLiteral("12");
    dialog().cb->Clear();
    dialog().cb->AddKey(QStringLiteral("11"), QStringLiteral("elf"));
    dialog().cb->AddKey(QStringLiteral("12"), QStringLiteral("zwölf"));
    WhenShown(dialog(), [this] {
        EXPECT_EQ(dialog().cb->currentText(), QStringLiteral("zwölf"));
        dialog().bb_OK->click();
    });
    EXPECT_TRUE(dialog().AskKey(QStringLiteral("Schlüssel"), key));
    EXPECT_EQ(key, QStringLiteral("12"));
}

TEST_F(EingabeTest, ShownFederalStateQuestionComesBackWhenClosedOtherwise)
{
    ScopedWidgets widgets;
    int shown = 0;
    // Declared before it is assigned so that the lambda can pass itself on for a second round. It
    // captures the locals by reference, which holds because AskBundesland does not return before
    // the last round is over.
    std::function<void()> answer;
    answer = [&] {
        ++shown;
        EXPECT_TRUE(dialog().bb_Cancel->isHidden()) << "no Abbruch during the question";
        if (shown == 1) {
            // Armed before the close: afterwards control goes back to AskBundesland, which shows
            // the dialog again, and the timer then fires in that second round.
            WhenShown(dialog(), answer);  // the question comes back
            dialog().close();
        } else {
            // The box is keyed by the state's letters while the caller receives a number: SN comes
            // back as 13.
            dialog().cb->SetKey(QStringLiteral("SN"));
            dialog().bb_OK->click();
        }
    };
    WhenShown(dialog(), answer);
    std::uint8_t code = 0;
    EXPECT_TRUE(dialog().AskBundesland(code));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(code, 13);
    EXPECT_FALSE(dialog().bb_Cancel->isHidden());
}

TEST(EingabeJqnEdit, TextIsAskedInAPlainEditAndTheDialogWidenedToTheMinimum)
{
    Tam_EingabeJqnEdit &dialog = *am_EingabeJqnEdit();
    ScopedHeadless ui;
    QString text = QStringLiteral("Summe");
    // A cancel keeps the text passed in, and the edit is a text field whatever it held before.
    ui->queueInput(std::nullopt);
    EXPECT_FALSE(dialog.AskText(QStringLiteral("Formel"), text, 0));
    EXPECT_EQ(text, QStringLiteral("Summe"));
    EXPECT_EQ(dialog.ed->DataType(), jqndtText);
    EXPECT_EQ(dialog.width(), 347) << "MinWidth 0 leaves the width";

    ui->queueInput(QStringLiteral("A+B"));
    EXPECT_TRUE(dialog.AskText(QStringLiteral("Formel"), text, 200));
    EXPECT_EQ(text, QStringLiteral("A+B"));
    EXPECT_EQ(dialog.width(), 347) << "a smaller MinWidth leaves the width";

    // The width is applied even though the question is cancelled. The 600 stays on the dialog
    // after the call, so this step comes after the two that expect 347.
    ui->queueInput(std::nullopt);
    dialog.AskText(QStringLiteral("Formel"), text, 600);
    EXPECT_EQ(dialog.width(), 600);
}

}  // namespace
