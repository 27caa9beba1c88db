/*
 * Checks a combo box whose entries pair a key with a text: adding entries, setting the key by
 * code, searching by typed characters, refilling from a pick list and fitting the width. The
 * fixture holds one box and counts its OnChange calls, which tells a silent key change from a
 * reported one. Tests that need a starting key add the entries first, since a key the list lacks
 * leaves the choice as it was. The refill tests then zero the counter, so that only the step under
 * test is counted.
 */
#include "vz7_KeyComboBox.h"

#include "QtPrinters.h"
#include "TestApplication.h"
#include "vz7_DBKeyComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Widgets are members of the fixtures: the application must exist before the first fixture.
const auto *const vz7KeyComboBoxApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class KeyComboBoxTest : public ::testing::Test {
protected:
    KeyComboBoxTest()
    {
        TestApplication::instance();
        box.OnChange = [this](QObject *Sender) {
            EXPECT_EQ(Sender, &box);
            ++changes;
        };
    }
    // Order matters: when two entries have the same key, the first one stays.
    void fill(std::initializer_list<TvzkKeyString> entries)
    {
        for (const TvzkKeyString &entry : entries)
            box.AddKeyString(entry);
    }
    // sendEvent delivers synchronously, so the box has handled the key when this returns and the
    // event may live on the stack.
    void press(Qt::Key key, const QString &text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &event);
    }
    // The key code is unknown on purpose: the search has to work from the text carried by the
    // event.
    void type(const QString &text)
    {
        for (QChar c : text)
            press(Qt::Key_unknown, QString(c));
    }
    QString shown() const { return box.currentText(); }
    // The incremental search marks the matched part of the shown text as the selection, so after
    // typing "ant" this is "Ant" out of "Anton".
    QString highlighted() const { return box.lineEdit()->selectedText(); }

    TvzkKeyComboBox box;
    int changes = 0;
};

TEST_F(KeyComboBoxTest, KeysAreUniqueIgnoringCaseAndTheFirstEntryWins)
{
    fill({{"1", "A"}, {"m", "männlich"}});
    box.AddKey("1", "B");
    box.AddKey("M", "Mann");
    EXPECT_EQ(box.Count(), 2);
    EXPECT_EQ(box.KeyList(), QStringList({"1", "m"}));

    box.SetKey("1");
    EXPECT_EQ(shown(), "A");
    box.SetKey("M");
    // The entry was stored as "m". Key() returns the spelling passed to SetKey, while the lookup
    // of the text ignores case.
    EXPECT_EQ(box.Key(), "M");
    EXPECT_EQ(shown(), "männlich");
    EXPECT_EQ(changes, 0) << "setting Key never fires OnChange";
}

TEST_F(KeyComboBoxTest, SetKeyRules)
{
    box.SetErsterEintrag("(keine)");
    fill({{"7", "Sieben"}, {"8", "Acht"}});
    // Blanks around the key are trimmed before the lookup.
    box.SetKey(" 7 ");
    EXPECT_EQ(box.Key(), "7");
    EXPECT_EQ(shown(), "Sieben");

    box.SetKey("99");
    EXPECT_EQ(box.Key(), "7") << "an unknown key keeps the choice";
    EXPECT_EQ(shown(), "Sieben");

    // Without an entry "0" the empty key shows the first-entry text. Once "0" has been added, the
    // same kind of call selects that entry, and a key of blanks counts as empty.
    box.SetKey("");
    EXPECT_TRUE(box.IsKeyEmpty());
    EXPECT_EQ(shown(), "(keine)");

    box.AddKey("0", "Null");
    box.SetKey("  ");
    EXPECT_EQ(box.Key(), "0") << "an empty key chooses the entry with key 0";
    EXPECT_EQ(shown(), "Null");
}

TEST_F(KeyComboBoxTest, AddingTheCurrentKeyShowsItsTextAndAddingOthersKeepsTheShownText)
{
    // A fresh box already has the empty key, so adding an entry for it shows the text at once,
    // without SetKey. The call also replaces the first-entry text.
    box.AddKeyNZ("");
    EXPECT_EQ(box.ErsterEintrag(), "[nicht zugeordnet]");
    EXPECT_EQ(shown(), "[nicht zugeordnet]") << "the empty key is the current key";
    box.AddKey("1", "Eins");
    EXPECT_EQ(shown(), "[nicht zugeordnet]");
    EXPECT_TRUE(box.IsKeyEmpty());

    box.Clear();
    box.SetErsterEintrag("bitte wählen");
    box.AddKey("1", "Eins");
    EXPECT_EQ(shown(), "bitte wählen") << "the first entry is not chosen by itself";
    EXPECT_TRUE(box.IsKeyEmpty());
}

TEST_F(KeyComboBoxTest, KeyAsNumbers)
{
    fill({{"abc", "Text"}, {"1.234,5", "Betrag"}, {"42", "Zahl"}});
    // A key that is no number reads as zero instead of failing.
    box.SetKey("abc");
    EXPECT_EQ(box.KeyAsInteger(), 0);
    EXPECT_EQ(box.KeyAsCurrency(), Currency());
    box.SetKey("1.234,5");
    // The key is read in German notation, point for thousands and comma for decimals. Raw values
    // carry four decimals: 1234.5 * 10000 = 12345000.
    EXPECT_EQ(box.KeyAsCurrency(), Currency::fromRaw(12345000));
    box.SetKeyAsInteger(42);
    EXPECT_EQ(box.Key(), "42");
    EXPECT_EQ(box.KeyAsInteger(), 42);

    box.AddKey("12,5", "Zwölfeinhalb");
    // 125000 / 10000 = 12.5, which is looked up as "12,5", so the stored key must use the comma.
    box.SetKeyAsCurrency(Currency::fromRaw(125000));
    EXPECT_EQ(box.Key(), "12,5");
}

TEST_F(KeyComboBoxTest, KeyOfTextIgnoresCaseAndBlanks)
{
    fill({{"1", "Anna"}, {"2", "Bert"}, {"3", "bert"}});
    // Keys 2 and 3 both match once case is ignored; the first one is returned.
    EXPECT_EQ(box.KeyOfText(" BERT "), "2");
    EXPECT_EQ(box.KeyOfTextAsInteger("anna"), 1);
    EXPECT_EQ(box.KeyOfText("Carl"), "");
    // No match gives 0, which cannot be told from an entry whose key is 0.
    EXPECT_EQ(box.KeyOfTextAsInteger("Carl"), 0);
}

TEST_F(KeyComboBoxTest, DropDownCountFollowsTheEntriesUpToTheMaximum)
{
    for (int i = 1; i <= 3; ++i)
        box.AddKeyInt(i, QString::number(i));
    EXPECT_EQ(box.DropDownCount(), 3);
    for (int i = 4; i <= 20; ++i)
        box.AddKeyInt(i, QString::number(i));
    EXPECT_EQ(box.DropDownCount(), 8);

    // This maximum is shared by all key combo boxes. It ends at 8 again, so no reset is needed for
    // later tests.
    SetKeyComboMaxDropDownCount(5);
    box.AddKeyInt(21, "21");
    EXPECT_EQ(KeyComboMaxDropDownCount(), 8) << "a maximum below 8 is raised again";
    EXPECT_EQ(box.DropDownCount(), 8);
}

TEST_F(KeyComboBoxTest, EntryTexts)
{
    // The key stays the plain number of minutes and only the text is formatted: 90 is one hour and
    // 30 minutes, "01:30".
    box.AddKeyDplMinutenHH_MM(45);
    box.AddKeyDplMinutenHH_MM(90);
    box.AddKeyDplMinutenHH_MM(600);
    EXPECT_EQ(box.KeyList(), QStringList({"45", "90", "600"}));
    EXPECT_EQ(box.itemText(0), "00:45");
    EXPECT_EQ(box.itemText(1), "01:30");
    EXPECT_EQ(box.itemText(2), "10:00");

    // Replaces the three entries above instead of adding to them.
    box.FillGeschlecht();
    EXPECT_EQ(box.KeyList(), QStringList({"", "M", "W", "D", "X"}));
    EXPECT_EQ(box.itemText(4), "ohne Angabe");
    EXPECT_TRUE(box.Wraparound);
}

TEST_F(KeyComboBoxTest, IncrementalSearch)
{
    fill({{"1", "Anna"}, {"2", "Anton"}, {"3", "Bert"}});
    type("ant");
    EXPECT_EQ(box.Key(), "2");
    EXPECT_EQ(highlighted(), "Ant");
    EXPECT_GT(changes, 0);

    type("x");
    EXPECT_EQ(box.Key(), "2") << "a character that matches nothing is ignored";
    EXPECT_EQ(shown(), "Anton");

    // The search starts anew after Backspace: "b" then finds Bert with only "B" highlighted, while
    // "antb" would match nothing.
    press(Qt::Key_Backspace, "\b");
    EXPECT_EQ(shown(), "Anton") << "typed characters never reach the edit part";
    type("b");
    EXPECT_EQ(box.Key(), "3");
    EXPECT_EQ(highlighted(), "B");
}

TEST_F(KeyComboBoxTest, WrapAroundSearchCyclesThroughTheEntriesOfOneLetter)
{
    fill({{"", "[nicht zugeordnet]"}, {"1", "Anna"}, {"2", "Bert"}, {"3", "Anton"}});
    box.Wraparound = true;
    QStringList found;
    for (int i = 0; i < 3; ++i) {
        type("a");
        found << box.Key();
    }
    // From the empty entry "a" goes to Anna (1), then past Bert to Anton (3), then around the end
    // back to Anna. Each step fires OnChange once.
    EXPECT_EQ(found, QStringList({"1", "3", "1"}));
    EXPECT_EQ(changes, 3);
    type("q");
    EXPECT_EQ(box.Key(), "1") << "no match changes nothing";
    EXPECT_EQ(changes, 3);
}

TEST_F(KeyComboBoxTest, PickingAnEntryTakesTheKeyOfTheFirstEntryWithThatText)
{
    fill({{"1", "Meier"}, {"2", "Müller"}, {"3", "Meier"}});
    box.setCurrentIndex(2);
    // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the pick
    // is completed by hand. The key is looked up by the text "Meier", which finds index 0 first;
    // entries with equal texts cannot be told apart this way.
    emit box.activated(2);
    EXPECT_EQ(box.Key(), "1");
    EXPECT_EQ(changes, 1);
}

TEST_F(KeyComboBoxTest, SelectRoutinesFireOnChange)
{
    box.SelectFirst();
    EXPECT_EQ(changes, 1) << "also on an empty list";
    fill({{"", "[nicht zugeordnet]"}, {"5", "Kita"}});
    // Entries with an empty key do not count, so "5" is the single one. Passing false makes the
    // choice silent: the count stays at 1.
    box.SelectSingleEntry(false);
    EXPECT_EQ(box.Key(), "5");
    EXPECT_EQ(changes, 1);
    // Fires although "5" is already chosen, taking the count to 2. The unknown key 6 returns false
    // and does not fire.
    EXPECT_TRUE(box.SelectKey("5"));
    EXPECT_FALSE(box.SelectKeyInt(6));
    EXPECT_EQ(changes, 2);
    box.SelectFirst();
    EXPECT_TRUE(box.IsKeyEmpty());
    box.SelectSecond();
    EXPECT_EQ(box.Key(), "5");
    EXPECT_EQ(changes, 4);
}

TEST_F(KeyComboBoxTest, RestoreKeyAfterARefill)
{
    struct Case {
        const char *name;
        QString chosen;
        QStringList refill;
        QString key;
        int changes;
    };
    const Case cases[] = {
        {"key still there", "2", {"1", "2"}, "2", 0},
        {"key gone", "2", {"1", "3"}, "1", 1},
        {"nothing chosen", "", {"1", "3"}, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.Clear();
        box.SetErsterEintrag("leer");
        fill({{"1", "Eins"}, {"2", "Zwei"}});
        box.SetKey(c.chosen);
        changes = 0;
        // Must come before Clear, which drops the current key.
        box.RememberKey();
        box.Clear();
        for (const QString &key : c.refill)
            box.AddKey(key, "Text " + key);
        box.RestoreKey();
        EXPECT_EQ(box.Key(), c.key);
        // A remembered key that is gone falls back to the first entry and is reported once. A key
        // found again is restored silently, and an empty one stays empty although entries exist.
        EXPECT_EQ(changes, c.changes);
        if (c.key.isEmpty()) {
            EXPECT_EQ(shown(), "leer");
        }
    }
}

// A pick list of the given entries ("key=text") asking for Choice.
TvzkKeyList List(const QStringList &Entries, TKeyChoice Choice = TKeyChoice::None)
{
    TvzkKeyList list;
    // Splits at the first "=" only, so a text may itself contain one. "=leer" gives an empty key.
    for (const QString &entry : Entries)
        list.Add(entry.section('=', 0, 0), entry.section('=', 1));
    list.Choice = Choice;
    return list;
}

TEST_F(KeyComboBoxTest, FillTakesTheEntriesTheNotAssignedEntryTheHintAndTheSearchMode)
{
    fill({{"7", "Sieben"}});
    box.SetKey("7");
    box.SetErsterEintrag("leer");
    TvzkKeyList list;
    list.AddNZ(QString());
    list.Add("5", "Kita");
    list.Add("K5", "Krippe");
    // Equal to "K5" except for case. The list accepts it; the box drops it while filling.
    list.Add("k5", "doppelt");
    list.Hint = "Einrichtungen";
    list.Wraparound = true;
    box.Fill(list);
    EXPECT_EQ(box.KeyList(), QStringList({"", "5", "K5"})) << "the box's own rule: the first entry of a key wins";
    EXPECT_EQ(box.itemText(0), "[nicht zugeordnet]");
    EXPECT_EQ(box.ErsterEintrag(), "[nicht zugeordnet]");
    EXPECT_TRUE(box.IsKeyEmpty()) << "the fill begins by clearing the box";
    EXPECT_EQ(box.toolTip(), "Einrichtungen");
    EXPECT_TRUE(box.Wraparound);
    EXPECT_EQ(changes, 0);

    box.setToolTip("Eigener Hinweis");
    list.Hint = "Anderer";
    box.Fill(list);
    EXPECT_EQ(box.toolTip(), "Eigener Hinweis") << "a box with a hint keeps it";

    box.SetErsterEintrag("leer");
    // Here the entry comes from Add and not from AddNZ. Only the latter changes the first-entry
    // text, whatever the text says.
    box.Fill(List({"=[nicht zugeordnet]", "M=männlich"}));
    EXPECT_EQ(box.ErsterEintrag(), "leer") << "a plain entry of that text is no not-assigned entry";
}

TEST_F(KeyComboBoxTest, FillMakesTheChoiceTheListAsksFor)
{
    struct Case {
        const char *name;
        QString before;  // the key chosen before the fill
        TvzkKeyList list;
        QString key;     // chosen after the fill
        int changes;
    };
    TvzkKeyList mode = List({"0=festgelegt", "1=Personenkonto", "2=Mandatdatum"});
    mode.ChooseInt(2);
    // KeepKey falls back to the first entry: with 2 gone, 1 is chosen and reported. Previous does
    // not: with 10 gone, the key ends empty and silent. With nothing chosen before, Previous takes
    // the only entry besides key 0, and with several it stays empty, but OnChange fires in both
    // cases.
    const Case cases[] = {
        {"none", "2", List({"=leer", "2=Zwei"}), "", 0},
        {"kept key still offered", "2", List({"1=Eins", "2=Zwei"}, TKeyChoice::KeepKey), "2", 0},
        {"kept key gone", "2", List({"1=Eins", "3=Drei"}, TKeyChoice::KeepKey), "1", 1},
        {"kept key, nothing chosen", "", List({"1=Eins", "3=Drei"}, TKeyChoice::KeepKey), "", 0},
        {"single entry", "", List({"=[nicht zugeordnet]", "5=Wiesenweg"}, TKeyChoice::SingleEntry), "5", 0},
        {"single entry of several", "", List({"=[nicht zugeordnet]", "5=A", "10=B"}, TKeyChoice::SingleEntry), "", 0},
        {"first", "2", List({"BW=Baden-Württemberg", "BY=Bayern"}, TKeyChoice::First), "BW", 1},
        {"set key", "1", mode, "2", 0},
        {"previous", "10", List({"0=[Alle]", "10=Sonnenhof", "2=Regenbogen"}, TKeyChoice::Previous), "10", 1},
        {"previous gone", "10", List({"0=[Alle]", "2=Regenbogen", "5=Wiesenweg"}, TKeyChoice::Previous), "", 0},
        {"previous none, one entry", "", List({"0=[Alle]", "5=Wiesenweg"}, TKeyChoice::Previous), "5", 1},
        {"previous none, several", "", List({"0=[Alle]", "10=Sonnenhof", "5=Wiesenweg"}, TKeyChoice::Previous), "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box.Clear();
        fill({{"1", "Eins"}, {"2", "Zwei"}, {"10", "Zehn"}});
        box.SetKey(c.before);
        changes = 0;
        box.Fill(c.list);
        EXPECT_EQ(box.Key(), c.key);
        EXPECT_EQ(changes, c.changes);
    }

    // The same list and mode make a plain box choose "5" in the table above.
    TvzkDBKeyComboBox bound;
    bound.Fill(List({"0=[Alle]", "5=Wiesenweg"}, TKeyChoice::Previous));
    EXPECT_EQ(bound.Key(), "") << "a data-aware box is left as filled";
}

TEST_F(KeyComboBoxTest, AdjustWidthFitsTheLongestText)
{
    box.AddKey("1", "kurz");
    box.AdjustWidth();
    // 80 is the lower limit, used when a short text would need less.
    EXPECT_EQ(box.width(), 80);
    const QString longText(40, u'x');
    box.AddKey("2", longText);
    box.AdjustWidth();
    // The width is estimated from the number of characters, half the font's pixel size each, plus
    // 20. Multiplying before halving matters for odd sizes: 40 * 13 / 2 is 260, whereas 40 * (13 /
    // 2) would be 240.
    EXPECT_EQ(box.width(), 40 * QFontInfo(box.font()).pixelSize() / 2 + 20);
}

}  // namespace
