/*
 * Exercises TvzkParameter by a round trip: controls on a form are saved to an ini file in a
 * temporary folder, changed, loaded again and compared. The ParameterTest fixture holds the form,
 * the path and a RecordingParameter, whose save hook notes the names of the controls and can throw
 * on request. Many tests read or plant raw text through a separate TIniFile, so the stored
 * spelling is checked apart from the component's own reading methods. Grids take another path:
 * their save and load calls sit in the OnSpeichern and OnLaden handlers. The last two tests do
 * without the fixture and cover the default ini file and the decoding of XML tokens.
 */
#include "vz7_Parameter.h"

#include "Clocks.h"
#include "ControlAlign.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "JqnForm.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "TIniFile.h"
#include "TRadioGroup.h"
#include "TestApplication.h"
#include "jqnButtonEdit.h"
#include "jqnEdit.h"
#include "jqnIniFile.h"
#include "jqn_XMLFile.h"
#include "vz7_ColorButton.h"
#include "vz7_DatumButton.h"
#include "vz7_DirectoryKeyComboBox.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Memo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Widgets are members of the fixtures: the application must exist before the first fixture.
const auto *const vz7ParameterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The fixture gives this name to the form, and direct TIniFile reads use it as the section. It
// also appears in the grid's keys and file name, so changing it breaks the literal names expected
// in GridColumns.
const QString Section = QStringLiteral("Tam_Test");

// Settings that record which components reached the hooks, and can fail while saving.
class RecordingParameter : public TvzkParameter {
public:
    using TvzkParameter::TvzkParameter;
    // Names in the order of the hook calls. Nothing empties the list between saves, so a test that
    // saves repeatedly has to clear it itself.
    QStringList saved;
    // Stays empty unless a test sets it, and then matches no named control, so saves succeed by
    // default.
    QString failAt;  // the component whose save fails

protected:
    // Does not call the base class. The tests still expect the values of the standard controls in
    // the file, so this hook comes on top of their saving and does not replace it.
    void SaveComponent(TIniFile &, QObject *Component, const QString &) override
    {
        // Recorded before the check, so the component whose save fails appears in the list as
        // well.
        saved << Component->objectName();
        if (Component->objectName() == failAt)
            throw EFileError(QStringLiteral("Schreibfehler"));
    }
};

// Each test gets a fresh folder, form and settings object. The order of the members matters: the
// ini path is built from the folder, and the settings object receives the address of the form, so
// both must be declared after what they use.
class ParameterTest : public ::testing::Test {
protected:
    ParameterTest()
    {
        TestApplication::instance();
        // A fixed working date keeps results that depend on it the same on every day the tests
        // run.
        Clocks::setWorkingDate(GermanFormat::parseDate(QStringLiteral("15.05.2024")));
        SetFormClassName(&form, Section);
        PAR->DateiName = ini;
        // Matches the default tag of add(), so a control created without a tag argument takes part
        // in saving and loading.
        PAR->TagInclusive = 99;
    }
    // The working date outlives the fixture. Without this reset the fixed day would leak into
    // later tests of the same program.
    ~ParameterTest() override { Clocks::setWorkingDate(TDateTime()); }

    // The object name doubles as the key in the ini file and the tag decides whether the filter
    // picks the control. The form is the Qt parent and deletes the control, unless a test deletes
    // it earlier.
    template <class T>
    T *add(const char *name, int tag = 99)
    {
        auto *control = new T(&form);
        control->setObjectName(QString::fromLatin1(name));
        SetComponentTag(control, tag);
        return control;
    }
    // Opens the file anew on each call, so it sees what was written and not what the settings
    // object holds. The default "-" marks a missing key, which an empty or zero value could not
    // do.
    QString stored(const QString &key) const { return TIniFile(ini).ReadString(Section, key, QStringLiteral("-")); }
    // Lists every regular file, so a temporary copy left behind by a save would show up beside the
    // ini file.
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }

    // Declared first because ini calls folder.filePath() during its initialisation. The directory
    // is deleted when the fixture is destroyed.
    QTemporaryDir folder;
    QString ini = folder.filePath(QStringLiteral("Orgadesk.ini"));
    TJqnForm form;
    RecordingParameter *PAR = new RecordingParameter(&form);
};

// The cases fix how the two tags combine. With both 0 nothing is handled. Inclusive 99 alone picks
// "a". Exclusive 5 alone picks everything but "c". With inclusive 5 and exclusive 99 the control
// "b" with tag 0 is handled too, so a set exclusive tag wins over the inclusive one.
TEST_F(ParameterTest, TagFilterPicksTheControls)
{
    add<QLineEdit>("a", 99);
    add<QLineEdit>("b", 0);
    add<QLineEdit>("c", 5);
    new QLineEdit(&form);  // no name: no component of the settings
    struct Case {
        int inclusive;
        int exclusive;
        QStringList handled;
    };
    const Case cases[] = {
        {0, 0, {}},
        {99, 0, {"a"}},
        {0, 5, {"a", "b"}},
        {5, 99, {"b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("inclusive %1, exclusive %2").arg(c.inclusive).arg(c.exclusive).toStdString());
        PAR->TagInclusive = c.inclusive;
        PAR->TagExclusive = c.exclusive;
        // The hook appends, so names from the previous case would otherwise be compared again.
        PAR->saved.clear();
        PAR->Speichern();
        EXPECT_EQ(PAR->saved, c.handled);
        // The cases share one file, so this also proves that the section is replaced: "a" is
        // stored by the third case and must be missing after the fourth, which leaves just "b" and
        // "c".
        QStringList keys;
        TIniFile(ini).ReadSection(Section, keys);
        EXPECT_EQ(keys, c.handled) << "only handled controls are written, and old keys are gone";
    }
}

// Runs one save and load per control class. A new class needs a row that creates the control, sets
// the value to keep, sets a different one, and turns the state into a string that can be compared.
TEST_F(ParameterTest, EveryControlClassComesBack)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
        std::function<void(QWidget *)> setKept;
        std::function<void(QWidget *)> setOther;
        std::function<QString(QWidget *)> value;
    };
    // The semicolon in the first text is deliberate: it survives while the entries stay in the
    // box, but comes back as a blank when the entries themselves are stored.
    const auto fillBox = [](TvzkKeyComboBox *box) {
        box->AddKey("1", "Eins;a");
        box->AddKey("2", "Zwei");
    };
    // Puts entries and selection into one string, so a lost entry is noticed as well as a wrong
    // key. With key "2" chosen, the filled box gives "1=Eins;a,2=Zwei|2".
    const auto boxValue = [](QWidget *w) {
        auto *box = static_cast<TvzkKeyComboBox *>(w);
        QStringList entries;
        for (int i = 0; i < box->Count(); ++i)
            entries << box->KeyList()[i] + "=" + box->itemText(i);
        return entries.join(',') + "|" + box->Key();
    };
    const Case cases[] = {
        {"typed edit", [&] { return add<TjqnEdit>("ed"); },
         [](QWidget *w) { static_cast<TjqnEdit *>(w)->setText("Müller & Söhne"); },
         [](QWidget *w) { static_cast<TjqnEdit *>(w)->setText("x"); },
         [](QWidget *w) { return static_cast<TjqnEdit *>(w)->text(); }},
        {"memo with the end marker as a line", [&] { return add<TvzkMemo>("me"); },
         [](QWidget *w) { static_cast<TvzkMemo *>(w)->setPlainText("eins\n@#@\ndrei"); },
         [](QWidget *w) { static_cast<TvzkMemo *>(w)->setPlainText("x"); },
         [](QWidget *w) { return static_cast<TvzkMemo *>(w)->toPlainText(); }},
        {"empty memo", [&] { return add<QPlainTextEdit>("me"); },
         [](QWidget *w) { static_cast<QPlainTextEdit *>(w)->clear(); },
         [](QWidget *w) { static_cast<QPlainTextEdit *>(w)->setPlainText("x"); },
         [](QWidget *w) { return static_cast<QPlainTextEdit *>(w)->toPlainText(); }},
        {"key combo box keeps its entries", [&] { auto *b = add<TvzkKeyComboBox>("cb"); fillBox(b); return b; },
         [](QWidget *w) { static_cast<TvzkKeyComboBox *>(w)->SetKey("2"); },
         [](QWidget *w) { static_cast<TvzkKeyComboBox *>(w)->SetKey("1"); }, boxValue},
        {"key combo box with its entries",
         [&] {
             auto *b = add<TvzkKeyComboBox>("cb");
             // Makes the entries part of what is saved. Without it only the key could return, and
             // the entries removed by the third function of this row would stay lost.
             b->vzkPAR_Save_Keys = true;
             return b;
         },
         [&](QWidget *w) {
             // Filled here and not on creation, because in this row the entries belong to the kept
             // state. The value function replaces "Eins;a" by "Eins a" before and after loading,
             // so both sides read "1=Eins a,2=Zwei|2".
             fillBox(static_cast<TvzkKeyComboBox *>(w));
             static_cast<TvzkKeyComboBox *>(w)->SetKey("2");
         },
         [](QWidget *w) {
             // Leaves a single foreign entry, so the load has to remove "9" and bring back both
             // old entries before key "2" can be selected.
             static_cast<TvzkKeyComboBox *>(w)->Clear();
             static_cast<TvzkKeyComboBox *>(w)->AddKey("9", "Neun");
         },
         [&](QWidget *w) { return boxValue(w).replace("Eins;a", "Eins a"); }},
        {"check box", [&] { return add<QCheckBox>("ch"); },
         [](QWidget *w) { static_cast<QCheckBox *>(w)->setChecked(true); },
         [](QWidget *w) { static_cast<QCheckBox *>(w)->setChecked(false); },
         [](QWidget *w) { return QString::number(static_cast<QCheckBox *>(w)->isChecked()); }},
        {"radio button", [&] { return add<QRadioButton>("rb"); },
         [](QWidget *w) { static_cast<QRadioButton *>(w)->setChecked(true); },
         [](QWidget *w) { static_cast<QRadioButton *>(w)->setChecked(false); },
         [](QWidget *w) { return QString::number(static_cast<QRadioButton *>(w)->isChecked()); }},
        {"radio group: its chosen item, not its buttons",
         [&] {
             auto *g = add<TRadioGroup>("rg");
             g->SetItems({"Hochkant", "Querformat", "Beides"});
             return g;
         },
         [](QWidget *w) { static_cast<TRadioGroup *>(w)->SetItemIndex(2); },
         [](QWidget *w) { static_cast<TRadioGroup *>(w)->SetItemIndex(0); },
         [](QWidget *w) { return QString::number(static_cast<TRadioGroup *>(w)->ItemIndex()); }},
        {"speed button", [&] { auto *b = add<QToolButton>("sb"); b->setCheckable(true); return b; },
         [](QWidget *w) { static_cast<QToolButton *>(w)->setChecked(true); },
         [](QWidget *w) { static_cast<QToolButton *>(w)->setChecked(false); },
         [](QWidget *w) { return QString::number(static_cast<QToolButton *>(w)->isChecked()); }},
        {"spin edit", [&] { return add<QSpinBox>("sp"); },
         [](QWidget *w) { static_cast<QSpinBox *>(w)->setValue(42); },
         [](QWidget *w) { static_cast<QSpinBox *>(w)->setValue(1); },
         [](QWidget *w) { return QString::number(static_cast<QSpinBox *>(w)->value()); }},
        {"currency edit", [&] { return add<QDoubleSpinBox>("cu"); },
         [](QWidget *w) { static_cast<QDoubleSpinBox *>(w)->setValue(2.5); },
         [](QWidget *w) { static_cast<QDoubleSpinBox *>(w)->setValue(1); },
         [](QWidget *w) { return QString::number(static_cast<QDoubleSpinBox *>(w)->value()); }},
        {"plain combo box",
         [&] {
             // The items are added once and stay, so only the index has to return: from 0 back to
             // 2.
             auto *b = add<QComboBox>("co");
             b->addItems({"a", "b", "c"});
             return b;
         },
         [](QWidget *w) { static_cast<QComboBox *>(w)->setCurrentIndex(2); },
         [](QWidget *w) { static_cast<QComboBox *>(w)->setCurrentIndex(0); },
         [](QWidget *w) { return QString::number(static_cast<QComboBox *>(w)->currentIndex()); }},
        {"list box: items first, then the index", [&] { return add<QListWidget>("li"); },
         [](QWidget *w) {
             // The value is "3|2". The other state empties the list, and row 2 can only be
             // selected once the three items are back, so loading the index before the items would
             // fail here.
             static_cast<QListWidget *>(w)->addItems({"x", "y", "z"});
             static_cast<QListWidget *>(w)->setCurrentRow(2);
         },
         [](QWidget *w) { static_cast<QListWidget *>(w)->clear(); },
         [](QWidget *w) {
             auto *list = static_cast<QListWidget *>(w);
             return QString::number(list->count()) + "|" + QString::number(list->currentRow());
         }},
        {"colour button", [&] { return add<TvzkColorButton>("cl"); },
         [](QWidget *w) { static_cast<TvzkColorButton *>(w)->SetColor(0x123456); },
         [](QWidget *w) { static_cast<TvzkColorButton *>(w)->SetColor(0); },
         [](QWidget *w) { return QString::number(static_cast<TvzkColorButton *>(w)->Color()); }},
        {"group box", [&] { return add<Tvzk_Groupbox>("gb"); },
         [](QWidget *w) { static_cast<Tvzk_Groupbox *>(w)->SetAllEnabled(false); },
         [](QWidget *w) { static_cast<Tvzk_Groupbox *>(w)->SetAllEnabled(true); },
         [](QWidget *w) { return QString::number(static_cast<Tvzk_Groupbox *>(w)->AllEnabled()); }},
        {"date button: mode, then date", [&] { return add<TvzkDatumButton>("db"); },
         [](QWidget *w) {
             // The range text depends on the date as well as the mode, so comparing it together
             // with the mode number covers both stored parts.
             auto *b = static_cast<TvzkDatumButton *>(w);
             b->SetAnzeigeModus(vzkdbm_Woche);
             b->SetDatum(GermanFormat::parseDate("02.01.2023"));
         },
         [](QWidget *w) { static_cast<TvzkDatumButton *>(w)->SetAnzeigeModus(vzkdbm_Monat); },
         [](QWidget *w) {
             auto *b = static_cast<TvzkDatumButton *>(w);
             return QString::number(b->AnzeigeModus()) + " " + b->GetVonBisText();
         }},
        {"folder chooser", [&] {
             auto *b = add<TvzkDirectoryKeyComboBox>("dc");
             b->AddKey("/a", "A");
             b->AddKey("/b", "B");
             return b;
         },
         [](QWidget *w) { static_cast<TvzkDirectoryKeyComboBox *>(w)->SetKey("/b"); },
         [](QWidget *w) { static_cast<TvzkDirectoryKeyComboBox *>(w)->SetKey("/a"); },
         [](QWidget *w) { return static_cast<TvzkDirectoryKeyComboBox *>(w)->Key(); }},
        {"file edit: its dialog starts in the file's folder", [&] { return add<TjqnFileEdit>("fe"); },
         [](QWidget *w) {
             // The folder is set by hand to form the expected state. After the load, text and
             // folder must read "/daten/briefe/vorlage.rtf|/daten/briefe/", including the final
             // slash.
             auto *e = static_cast<TjqnFileEdit *>(w);
             e->setText("/daten/briefe/vorlage.rtf");
             e->Dialog()->InitialDir = "/daten/briefe/";
         },
         [](QWidget *w) {
             auto *e = static_cast<TjqnFileEdit *>(w);
             e->clear();
             e->Dialog()->InitialDir.clear();
         },
         [](QWidget *w) {
             auto *e = static_cast<TjqnFileEdit *>(w);
             return e->text() + "|" + e->Dialog()->InitialDir;
         }},
    };
    // The kept value is read back from the control after setting it, so any rounding or
    // normalising by the control itself does not count as a difference.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *control = c.make();
        c.setKept(control);
        const QString kept = c.value(control);
        PAR->Speichern();
        c.setOther(control);
        // If both states gave the same string, a load that does nothing would pass unnoticed.
        ASSERT_NE(c.value(control), kept) << "the case must change the control";
        PAR->Laden();
        EXPECT_EQ(c.value(control), kept);
        // Several rows reuse a name such as "me" or "cb". Deleting the control takes it off the
        // form, so the next save and load deal with one control only.
        delete control;
    }
}

TEST_F(ParameterTest, ControlsReadBothBooleanSpellings)
{
    auto *box = add<QCheckBox>("ch");
    struct Case {
        const char *stored;
        bool before;
        bool after;
    };
    // In the first four rows the state before is the opposite of the state after, so the load must
    // really change the box. The last text is neither spelling and must leave the checked box as
    // it is.
    const Case cases[] = {{"1", false, true}, {"0", true, false}, {"Ja", false, true},
                          {"Nein", true, false}, {"vielleicht", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TIniFile(ini).WriteString(Section, "ch", QString::fromLatin1(c.stored));
        box->setChecked(c.before);
        PAR->Laden();
        EXPECT_EQ(box->isChecked(), c.after);
    }
    // Uses the control's own key, so the next Laden reads this value into the box.
    PAR->WriteBool("ch", true);
    EXPECT_EQ(stored("ch"), "Ja");
    box->setChecked(false);
    PAR->Laden();
    EXPECT_TRUE(box->isChecked()) << "a value of WriteBool restores a check box";
}

TEST_F(ParameterTest, AFailedSaveKeepsTheStoredSettings)
{
    auto *first = add<QLineEdit>("first");
    add<QLineEdit>("second");
    first->setText("alt");
    PAR->Speichern();
    // Raw bytes are compared instead of keys, so a change in order or layout would count too. The
    // lambda closes the file before the next save needs it.
    const QByteArray before = [&] {
        QFile file(ini);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    first->setText("neu");
    // Controls are saved in the order of their creation, so "first" with its new text has already
    // been handled when the exception comes. A save that wrote straight into the file would have
    // changed it by then.
    PAR->failAt = "second";
    EXPECT_THROW(PAR->Speichern(), EFileError);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(filesInFolder(), QStringList({"Orgadesk.ini"})) << "no half-written copy is left";
}

TEST_F(ParameterTest, HandlersWriteIntoTheNewSection)
{
    TIniFile(ini).WriteString(Section, "Veraltet", "1");
    TIniFile(ini).WriteString("Anderes", "Bleibt", "1");
    // Runs in the middle of a save. The handler's key must survive while "Veraltet" disappears, so
    // it has to write into the section being built and not into the old one.
    PAR->OnSpeichern = [this](QObject *Sender) {
        EXPECT_EQ(Sender, PAR);
        PAR->WriteInteger("Eigen", 7);
    };
    PAR->Speichern();
    EXPECT_EQ(stored("Eigen"), "7");
    EXPECT_EQ(stored("Veraltet"), "-");
    EXPECT_EQ(TIniFile(ini).ReadString("Anderes", "Bleibt", ""), "1");
}

TEST_F(ParameterTest, LadenOfAMissingFileDoesNothing)
{
    auto *edit = add<QLineEdit>("ed");
    edit->setText("bleibt");
    int events = 0;
    // Nothing has been saved yet, so the ini file does not exist. All three handlers receive the
    // same lambda and count in one variable, which shows that not even the event before loading is
    // raised.
    PAR->OnBeforeLaden = PAR->OnLaden = PAR->OnAfterLaden = [&](QObject *) { ++events; };
    PAR->Laden();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(edit->text(), "bleibt");
}

TEST_F(ParameterTest, TypedValues)
{
    PAR->WriteBool("b", false);
    EXPECT_EQ(stored("b"), "Nein");
    // WriteBool stores the words "Ja" and "Nein", but ReadBool must accept the digit as well.
    TIniFile(ini).WriteString(Section, "eins", "1");
    EXPECT_TRUE(PAR->ReadBool("eins", false));
    EXPECT_EQ(PAR->ReadInteger("fehlt", 5), 5);
    PAR->WriteDate("d", GermanFormat::parseDate("03.04.2024"));
    EXPECT_EQ(stored("d"), "03.04.2024");
    // This is no valid date, so the caller's default has to come back. The value 7 is merely easy
    // to tell from a date that was parsed.
    TIniFile(ini).WriteString(Section, "kaputt", "31.02.");
    EXPECT_EQ(PAR->ReadDate("kaputt", TDateTime(7)), TDateTime(7));
    // An empty key is ignored on both sides: nothing is stored, and the read returns its default.
    PAR->WriteString("", "x");
    EXPECT_EQ(PAR->ReadString("", "def"), "def");

    // The file name is set and valid here, so the owner alone is the reason that the value is not
    // kept.
    QObject plainOwner;
    TvzkParameter other(&plainOwner);
    other.DateiName = ini;
    other.WriteString("k", "v");
    EXPECT_EQ(other.ReadString("k", "def"), "def") << "an owner that is no form keeps nothing";
}

TEST_F(ParameterTest, WindowPlace)
{
    // The window's place does not hang on the tag filter and is written with the inclusive tag at
    // 0.
    PAR->TagInclusive = 0;
    PAR->FormPosSizeSave = true;
    form.setGeometry(50, 60, 400, 300);
    PAR->Speichern();
    EXPECT_EQ(stored("__MAXIMIZED"), "0");
    EXPECT_EQ(stored("__WIDTH"), "400");

    // The keys of the previous save, among them "__TOP", must disappear when the window becomes
    // aligned, because its position then follows from the alignment.
    SetControlAlign(&form, TvzkAlign::Right);
    form.resize(250, 300);
    PAR->Speichern();
    EXPECT_EQ(stored("__WIDTH"), "250");
    EXPECT_EQ(stored("__TOP"), "-") << "an aligned window keeps only its width";
    // Alignment and size are both changed, so the load has to restore each of them.
    SetControlAlign(&form, TvzkAlign::None);
    form.resize(100, 100);
    PAR->Laden();
    EXPECT_EQ(ControlAlign(&form), TvzkAlign::Right);
    EXPECT_EQ(form.width(), 250);

    // For a maximised window only the state is expected, without a width. The state is reset
    // before loading, so the final check cannot pass by itself.
    SetControlAlign(&form, TvzkAlign::None);
    form.setWindowState(Qt::WindowMaximized);
    PAR->Speichern();
    EXPECT_EQ(stored("__MAXIMIZED"), "1");
    EXPECT_EQ(stored("__WIDTH"), "-");
    form.setWindowState(Qt::WindowNoState);
    PAR->Laden();
    EXPECT_TRUE(form.isMaximized());
}

TEST_F(ParameterTest, GridColumns)
{
    QStandardItemModel model(2, 3);
    auto *grid = new QTableView(&form);
    grid->setObjectName("gr");
    grid->setModel(&model);
    QHeaderView *header = grid->horizontalHeader();
    const QList<int> widths{50, 60, 70};
    for (int i = 0; i < 3; ++i)
        header->resizeSection(i, widths[i]);
    header->setSectionHidden(1, true);
    // The grid is saved and loaded from the handlers, as a program would do it. The empty name
    // makes the section name the prefix, as the key "Tam_Test_gr_Width_02" below shows.
    PAR->OnSpeichern = [&](QObject *) { PAR->SaveGrid("", grid); };
    PAR->OnLaden = [&](QObject *) { PAR->LoadGrid("", grid); };
    PAR->Speichern();
    const QString dat = folder.filePath("Orgadesk_Tam_Test_gr.dat");
    EXPECT_EQ(PAR->GridFileName("Tam_Test", grid), dat);
    EXPECT_TRUE(QFile::exists(dat));
    // Column numbers in the keys count from zero and have two digits, so "_02" is the third column
    // with its width of 70.
    EXPECT_EQ(stored("Tam_Test_gr_Width_02"), "70");
    EXPECT_EQ(stored("Tam_Test_gr_Visible_01"), "Nein");

    // Every width becomes 10 and the hidden column is shown, so all the values checked after the
    // load must come from the file. The width of column 1 is not checked, since Qt reports 0 for a
    // hidden section.
    for (int i = 0; i < 3; ++i)
        header->resizeSection(i, 10);
    header->setSectionHidden(1, false);
    PAR->Laden();
    EXPECT_EQ(header->sectionSize(0), 50);
    EXPECT_EQ(header->sectionSize(2), 70);
    EXPECT_TRUE(header->isSectionHidden(1));

    const QByteArray layout = [&] {
        QFile file(dat);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // The save below still calls SaveGrid through the handler, but with a single column the layout
    // file must stay byte for byte the same.
    model.setColumnCount(1);
    PAR->Speichern();
    QFile file(dat);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), layout) << "a one-column grid keeps the file of the earlier save";
}

TEST(ParameterIniTest, TheProgramsIniFileByDefault)
{
    TestApplication::instance();
    QTemporaryDir home;
    const ScopedEnvironment data("XDG_DATA_HOME", QFile::encodeName(home.path()));
    TJqnForm form;
    SetFormClassName(&form, Section);
    TvzkParameter PAR(&form);
    EXPECT_EQ(PAR.IniDateiName(), GlobalIniFile().FileName());
    // DateiName is not set, so the write must land in the program's global ini file, where it is
    // read back directly.
    PAR.WriteString("k", "v");
    EXPECT_EQ(GlobalIniFile().ReadString(Section, "k", ""), "v");
    // The global ini file is shared state, so the section is removed for the tests that follow.
    GlobalIniFile().EraseSection(Section);
}

TEST(XmlTokensTest, DecodedInOrder)
{
    TjqnXMLFile document("Kategorien");
    TjqnXmlElement &element = *document.Root();
    // The outer blanks are trimmed and the token is decoded, which turns " a_UND_b " into "a&b".
    element.SetAttr("wert", " a_UND_b ");
    element.SetAttr("leer", "   ");
    EXPECT_EQ(XmlValue(element, "wert", "def"), "a&b");
    EXPECT_EQ(XmlValue(element, "leer", "def"), "") << "blanks only: present, and empty";
    EXPECT_EQ(XmlValue(element, "fehlt", "def"), "def");
    EXPECT_EQ(DecodeXmlTokens("a_UND_b"), "a&b");
    EXPECT_EQ(DecodeXmlTokens("x_CRLF_y_TAB_z"), "x\r\ny\tz");
    // Each token brings its own pair of underscores, so neighbours meet in a double one. Decoded
    // one by one they give "<", "<>", ">" and a quotation mark.
    EXPECT_EQ(DecodeXmlTokens("_KLEINERALS__UNGLEICH__GROESSERALS__ANFUEHR_"), "<<>>\"");
}

}  // namespace
