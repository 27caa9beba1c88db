// The property frame's field groups: the list per role, hidden groups and tabs, required
// groups, the settings window's messages, and the frame's failures that must come early.

#include "d4FrameEingabeEinstellungen.h"
#include "d4FrameEingabeOT.h"
#include "support/FormsTest.h"

#include "Exceptions.h"
#include "jqnDbGrid.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_Parameter.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A small frame with real tabs and group boxes is created on a host widget, and its list manz, one
// row per field group, is edited as a user would do it. ApplyAnzeige carries the rows' flags over
// to the groups and tabs, CheckNotwendig reads them to test the inputs, and Speichern stores them
// for later frames. Part of the work is posted to the event loop, so ProcessPosted has to run
// before results are checked. The settings window is shared between tests and only borrows the
// list of the frame it shows.
const auto *const d4FrameEingabeOTApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Page must already have a layout, since the box is added to it without a check. The empty line
// edit is the input that the check for required groups looks at.
QGroupBox *Gruppe(QWidget *Page, const QString &Name, const QString &Titel)
{
    auto *box = new QGroupBox(Titel, Page);
    box->setObjectName(Name);
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QLineEdit(box);
    layout->addWidget(edit);
    Page->layout()->addWidget(box);
    return box;
}

// An address frame: two tabs with field groups, and a group without caption.
class AdressFrame : public Td4FrameEingabeOT {
public:
    AdressFrame(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction)
        : Td4FrameEingabeOT(Panel, Owner, Transaction)
    {
        SetFormClassName(this, QStringLiteral("TestAdressFrame"));
        auto *layout = new QVBoxLayout(Inhalt());
        pc = new QTabWidget(Inhalt());
        layout->addWidget(pc);
        auto *person = new QWidget();
        // The layout installs itself on the page, where Gruppe expects to find it.
        new QVBoxLayout(person);
        pc->addTab(person, QStringLiteral("Person"));
        auto *bank = new QWidget();
        new QVBoxLayout(bank);
        pc->addTab(bank, QStringLiteral("Bank"));
        gb_Name = Gruppe(person, QStringLiteral("gb_Name"), QStringLiteral("Name"));
        // The upper-case prefix is deliberate: the group must be listed just like those starting
        // with "gb_".
        gb_Ort = Gruppe(person, QStringLiteral("GB_Ort"), QStringLiteral("Ort"));
        // A caption of one blank counts as no caption, so this group gets no row in the list.
        gb_Leer = Gruppe(person, QStringLiteral("gb_x"), QStringLiteral(" "));
        gb_Konto = Gruppe(bank, QStringLiteral("gb_Konto"), QStringLiteral("Konto"));
    }
    // The number must not be 0, because LoadAnzeige throws for a frame whose module ID is 0.
    int GetModulId() override { return 9901; }
    QTabWidget *pc;
    QGroupBox *gb_Name;
    QGroupBox *gb_Ort;
    QGroupBox *gb_Leer;
    QGroupBox *gb_Konto;
};

class PropertyFrame : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        Host.resize(500, 400);
        Frame = Td4FrameEingabeOT::Create<AdressFrame>(&Host, &Host, &tr());
        // The after-create step builds the group list and applies it.
        ProcessPosted();
    }
    void TearDown() override
    {
        // The frame works on the fixture's transaction, so it goes before the base class tears
        // down. After a test that deleted the frame and set the pointer to null, this does
        // nothing.
        delete Frame;
        FormsTest::TearDown();
    }
    // Gives "Groupbox|Caption" in the order of the table. The walk leaves the table's cursor at
    // the end, so a caller that needs a certain row must locate it again.
    QStringList Liste()
    {
        QStringList rows;
        TjqnMemTable &m = Frame->manz;
        for (m.first(); !m.eof(); m.next())
            rows << m.field(QStringLiteral("Groupbox")).asText() + u'|' + m.field(QStringLiteral("Caption")).asText();
        return rows;
    }
    void Setze(const QString &Gruppe, const char *Feld, bool Wert)
    {
        // A failed assertion leaves only this helper, not the calling test; the flag then stays
        // unchanged.
        ASSERT_TRUE(Frame->manz.locate(QStringLiteral("Groupbox"), {Gruppe}));
        Frame->manz.edit();
        // Only the row changes here. The widgets follow when the caller runs ApplyAnzeige.
        Frame->manz.field(QString::fromLatin1(Feld)).setBool(Wert);
        Frame->manz.post();
    }

    QWidget Host;
    AdressFrame *Frame = nullptr;
};

TEST_F(PropertyFrame, FieldGroupsAreListedByTabAndCaptionWithoutTheUncaptionedOne)
{
    // Bank comes before Person although its tab was added second, so the rows are sorted by the
    // combined caption and not by creation.
    EXPECT_EQ(Liste(), (QStringList{"gb_Konto|Bank - Konto", "gb_Name|Person - Name", "GB_Ort|Person - Ort"}));
    // Building the list must not count as a change by the user.
    EXPECT_FALSE(Frame->Geaendert);
}

TEST_F(PropertyFrame, ATabWhoseGroupsAreAllHiddenLosesItsTabUntilOneIsShownAgain)
{
    Setze(QStringLiteral("gb_Name"), "SICHTBAR", false);
    Setze(QStringLiteral("GB_Ort"), "SICHTBAR", false);
    Frame->ApplyAnzeige();
    EXPECT_TRUE(Frame->gb_Name->isHidden());
    // The group without caption is no field group: never hidden, and it keeps the tab.
    EXPECT_FALSE(Frame->gb_Leer->isHidden());
    EXPECT_TRUE(Frame->pc->isTabVisible(0));

    // With this one hidden by hand, no group on the first tab is left showing, so the next
    // ApplyAnzeige takes the tab away.
    Frame->gb_Leer->hide();
    Frame->ApplyAnzeige();
    EXPECT_FALSE(Frame->pc->isTabVisible(0));
    EXPECT_TRUE(Frame->pc->isTabVisible(1));

    Setze(QStringLiteral("GB_Ort"), "SICHTBAR", true);
    Frame->ApplyAnzeige();
    EXPECT_TRUE(Frame->pc->isTabVisible(0));
    EXPECT_TRUE(Frame->Geaendert);
}

TEST_F(PropertyFrame, NotwendigInTheSettingsWindowAlsoMakesTheGroupVisible)
{
    // gb_Konto is the only group on the Bank tab, so hiding it hides the tab with index 1.
    Setze(QStringLiteral("gb_Konto"), "SICHTBAR", false);
    Frame->ApplyAnzeige();
    ASSERT_FALSE(Frame->pc->isTabVisible(1));

    Td4FrameEingabeEinstellungen &fenster = d4FrameEingabeEinstellungen();
    fenster.Zeigen(Frame, &Frame->manz);
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Einstellungen bearbeiten"));
    // The check box column acts on the current row, so the cursor must stand on gb_Konto first.
    ASSERT_TRUE(Frame->manz.locate(QStringLiteral("Groupbox"), {QStringLiteral("gb_Konto")}));
    fenster.gvNOTWENDIG->SetChecked(true);
    ProcessPosted();

    EXPECT_TRUE(Frame->manz.field(QStringLiteral("NOTWENDIG")).asBool());
    // Ticking NOTWENDIG alone has to set SICHTBAR as well, since a hidden group could not be
    // filled in.
    EXPECT_TRUE(Frame->manz.field(QStringLiteral("SICHTBAR")).asBool());
    EXPECT_FALSE(Frame->gb_Konto->isHidden());
    EXPECT_TRUE(Frame->pc->isTabVisible(1));

    // Saving the frame stores the list for the role and closes the window.
    Frame->Speichern();
    EXPECT_FALSE(fenster.isVisible());
    EXPECT_FALSE(Frame->Geaendert);
    // A second frame starts with its own list, so the flag can only reach it through what
    // Speichern stored.
    auto *zweiter = Td4FrameEingabeOT::Create<AdressFrame>(nullptr, &Host, &tr());
    ProcessPosted();
    ASSERT_TRUE(zweiter->manz.locate(QStringLiteral("Groupbox"), {QStringLiteral("gb_Konto")}));
    EXPECT_TRUE(zweiter->manz.field(QStringLiteral("NOTWENDIG")).asBool());
    delete zweiter;
}

TEST_F(PropertyFrame, AFrameThatGoesClosesTheSettingsWindowAndLeavesItNothingOfItsList)
{
    Td4FrameEingabeEinstellungen &fenster = d4FrameEingabeEinstellungen();
    fenster.Zeigen(Frame, &Frame->manz);
    ASSERT_EQ(fenster.ds->DataSet(), &Frame->manz);
    delete Frame;
    // TearDown deletes Frame again, so the pointer must not keep the old address.
    Frame = nullptr;
    EXPECT_FALSE(fenster.isVisible());
    // The list goes with its frame; a data source still pointing to it would dangle.
    EXPECT_EQ(fenster.ds->DataSet(), nullptr);
    // Rendering the window makes the grid paint without a dataset, which would expose leftover
    // access to the old list.
    fenster.grab();

    // The window shows the next frame's list.
    Frame = Td4FrameEingabeOT::Create<AdressFrame>(&Host, &Host, &tr());
    ProcessPosted();
    fenster.Zeigen(Frame, &Frame->manz);
    EXPECT_EQ(fenster.ds->DataSet(), &Frame->manz);
    EXPECT_GT(fenster.gr->model()->rowCount(), 0);
}

TEST_F(PropertyFrame, ARequiredGroupWithAnEmptyInputFailsTheCheckNamingTheGroup)
{
    // All inputs are empty here, but no group is required yet, so the check passes.
    EXPECT_TRUE(Frame->CheckNotwendig());
    Setze(QStringLiteral("GB_Ort"), "NOTWENDIG", true);
    EXPECT_FALSE(Frame->CheckNotwendig());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Das Feld Ort muss ausgefüllt werden."));

    Frame->gb_Ort->findChild<QLineEdit *>()->setText(QStringLiteral("Berlin"));
    EXPECT_TRUE(Frame->CheckNotwendig());
}

TEST_F(PropertyFrame, AFrameWithoutModuleNumberSaysSoWhenFirstUsedEvenWithoutGroups)
{
    // The base class is created directly, without groups and without its own GetModulId, which
    // leaves the module ID at 0.
    auto *frame = Td4FrameEingabeOT::Create<Td4FrameEingabeOT>(nullptr, &Host, &tr());
    try {
        frame->LoadAnzeige();
        ADD_FAILURE() << "loaded";
    } catch (const EInternalError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(
            "Die Einstellungen zur Anzeige für d4FrameEingabeOT\rkönnen nicht gespeichert werden, da die Modul-ID=0 ist.")));
    }
    delete frame;
}

TEST_F(PropertyFrame, ACodeListButtonThatCannotServeItsListSaysSoBeforeAnEntryIsCreated)
{
    int gefragt = 0;
    // The callback stands in for the entry dialog and counts its calls. It holds a reference to a
    // local variable, so it must be reset before the test ends.
    Td4FrameEingabeOT::UniversEingabe = [&gefragt](int, const QString &) { return ++gefragt; };
    TvzkDBKeyComboBox box(&Host);
    TvzkSpeedbuttonFuerCB button(&Host);
    const struct {
        int liste;
        QString hint;
        bool served;
    } cases[] = {
        {1, QStringLiteral("Neue Staatsangehörigkeit anlegen."), true},
        {4, QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.liste);
        gefragt = 0;
        Frame->ConnectListenButton(&button, QStringLiteral("STAATSANG"),
                                   [this](QObject *sender) { Frame->NeuerListenEintrag(sender); }, c.liste, &box);
        EXPECT_EQ(button.toolTip(), c.hint);
        if (c.served) {
            Frame->NeuerListenEintrag(&button);
            EXPECT_EQ(gefragt, 1);
            ProcessPosted();
            continue;
        }
        EXPECT_THROW(Frame->NeuerListenEintrag(&button), EInternalError);
        // The error has to come before the callback is asked; otherwise an entry would exist that
        // the list cannot take over.
        EXPECT_EQ(gefragt, 0);
        EXPECT_TRUE(ui->messages.last().text.contains(QStringLiteral("onBBClick für Listenparameter ")));
    }
    Td4FrameEingabeOT::UniversEingabe = nullptr;
}

}  // namespace
