/*
 * Moves the state of a window's named controls to and from one section of an ini file, using each
 * object name as the key. StoredComponents walks the object tree for candidates, and SaveControl
 * and LoadControl then test a component against one control type after another. Both must build
 * the same keys, so they share the key helpers and the choice of toolbar actions. Loading mostly
 * passes the control's current value as the default, which leaves a control alone when its key is
 * missing, whereas memos and list boxes are emptied first.
 */
#include "ParameterControls.h"

#include "GermanFormat.h"
#include "JqnForm.h"
#include "JqnFrame.h"
#include "TIniFile.h"
#include "TRadioGroup.h"
#include "jqnButtonEdit.h"
#include "vz7_BrowserPanelBase.h"
#include "vz7_ColorButton.h"
#include "vz7_DatumButton.h"
#include "vz7_PathKeyComboBox.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_str_numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace {

// Read as the default of the entries of a list: a key that returns it may be missing.
const QString EndMarker = QStringLiteral("@#@");

// A memo or list named "Notes" keeps its lines under "Notes_0", "Notes_1" and so on. The bare name
// stays free for a list's current row.
QString LineKey(const QString &Name, int Index)
{
    return Name + u'_' + QString::number(Index);
}

QString EntryKey(const QString &Name, int Index)
{
    return Name + QStringLiteral("_Keys_") + IntToStrZ2(Index);
}

// The values of Key(0), Key(1), ... up to the first missing key. A stored value equal to the
// end marker is a value, not the end.
template <class KeyOf>
QStringList ReadList(const TIniFile &Ini, const QString &Section, KeyOf Key)
{
    // The index must run without gaps: with Notes_0, Notes_1 and Notes_3 stored, the result has
    // two values and Notes_3 is not reached.
    QStringList values;
    for (int i = 0;; ++i) {
        const QString key = Key(i);
        const QString value = Ini.ReadString(Section, key, EndMarker);
        // ValueExists is asked only when the marker comes back, which tells a missing key from a
        // line whose text happens to be "@#@".
        if (value == EndMarker && !Ini.ValueExists(Section, key))
            return values;
        values.append(value);
    }
}

// The entry list of a key combo box and of the folder and file choosers around one.
struct KeyEntries {
    QString Key;
    QStringList Keys;
    QStringList Texts;
    bool SaveKeys = false;
};

// The chosen key goes under the plain name. With SaveKeys, each entry follows as one line of two
// semicolon fields, key then text, in the order LoadKeyEntries takes them apart.
void SaveKeyEntries(TIniFile &Ini, const QString &Section, const QString &Name, const KeyEntries &Entries)
{
    Ini.WriteString(Section, Name, Entries.Key);
    if (!Entries.SaveKeys)
        return;
    // Keys and texts are paired by index; if the lists differ in length, the surplus of the longer
    // one is not written.
    for (int i = 0; i < Entries.Keys.size() && i < Entries.Texts.size(); ++i)
        Ini.WriteString(Section, EntryKey(Name, i), AsSemicolonField(Entries.Keys[i]) + AsSemicolonField(Entries.Texts[i]));
}

// Clear and Add rebuild the list when the entries are stored; then the key is chosen.
template <class Box>
void LoadKeyEntries(const TIniFile &Ini, const QString &Section, const QString &Name, Box &box, bool SaveKeys)
{
    if (SaveKeys) {
        // With SaveKeys the stored list replaces the box's own entries completely, so a section
        // without entries leaves the box empty.
        const QStringList entries = ReadList(Ini, Section, [&](int i) { return EntryKey(Name, i); });
        box.Clear();
        for (const QString &entry : entries)
            box.AddKey(GetSemicolonField(entry, 0), GetSemicolonField(entry, 1));
    }
    // The default is asked for after the rebuild, so without a stored key it is whatever the box
    // reports then, which need not be the key it had before.
    box.SetKey(Ini.ReadString(Section, Name, box.Key()));
}

KeyEntries EntriesOf(const TvzkKeyComboBox &Box)
{
    QStringList texts;
    for (int i = 0; i < Box.count(); ++i)
        texts.append(Box.itemText(i));
    return {Box.Key(), Box.KeyList(), texts, Box.vzkPAR_Save_Keys};
}

template <class Chooser>
KeyEntries ChooserEntries(const Chooser &Box)
{
    return {Box.Key(), Box.KeyList(), Box.Items(), Box.vzkPAR_Save_Keys()};
}

// Key combo boxes are excluded because they store their key under the same name; writing the index
// as well would overwrite it.
bool IsPlainComboBox(const QObject *Component)
{
    return qobject_cast<const QComboBox *>(Component) && !qobject_cast<const TvzkKeyComboBox *>(Component);
}

// Decides where Walk stops descending, not what gets saved. It is wider than the branches of
// SaveControl: a plain push button counts here, yet nothing is written for it.
bool IsStoredControl(const QObject *Component)
{
    return qobject_cast<const QPlainTextEdit *>(Component) || qobject_cast<const QLineEdit *>(Component) ||
           qobject_cast<const QComboBox *>(Component) || qobject_cast<const TvzkPathKeyComboBox *>(Component) ||
           qobject_cast<const TvzkColorButton *>(Component) ||
           qobject_cast<const TvzkDatumButton *>(Component) || qobject_cast<const Tvzk_Groupbox *>(Component) ||
           qobject_cast<const QAbstractButton *>(Component) || qobject_cast<const QAbstractSpinBox *>(Component) ||
           qobject_cast<const QListWidget *>(Component) || qobject_cast<const QToolBar *>(Component) ||
           qobject_cast<const TvzkCustomBrowserPanel *>(Component);
}

// Collects depth first, a parent before its children. The pointers remain owned by the object
// tree, so the list is valid only while those objects live.
void Walk(QObject *Parent, QList<QObject *> &Components)
{
    // A nested form or frame is skipped together with everything inside it, so its controls do not
    // mix their names into this owner's section.
    for (QObject *child : Parent->children()) {
        if (qobject_cast<TJqnForm *>(child) || qobject_cast<TjqnFrame *>(child))
            continue;
        // Qt names its internal children this way, such as "qt_spinbox_lineedit". Unnamed and qt_
        // objects are left out of the list but can still be descended into, which is how controls
        // inside a scroll area's "qt_scrollarea_viewport" are found.
        const QString name = child->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            Components.append(child);
        // A group box holds controls of the form; other stored controls hold only their parts.
        if (!IsStoredControl(child) || qobject_cast<Tvzk_Groupbox *>(child))
            Walk(child, Components);
    }
}

// The actions are stored under their own names without the toolbar's, so a name must be unique
// among everything saved in the same section.
QList<QAction *> NamedActions(const QToolBar &Bar)
{
    QList<QAction *> actions;
    for (QAction *action : Bar.actions()) {
        if (!action->objectName().isEmpty() && action->isCheckable())
            actions.append(action);
    }
    return actions;
}

}  // namespace

// The owner itself is not in the result. Named objects of other kinds, such as layouts, can be;
// SaveControl and LoadControl match no branch for them and do nothing.
QList<QObject *> StoredComponents(QObject *Owner)
{
    QList<QObject *> components;
    Walk(Owner, components);
    return components;
}

// A number is tried first, so 0 is false and 1 or -1 is true; other text goes to StrToBoolDef with
// the caller's default.
bool ReadStoredBool(const TIniFile &Ini, const QString &Section, const QString &Key, bool Default)
{
    const QString text = TrimBlanks(Ini.ReadString(Section, Key, QString()));
    int number = 0;
    if (GermanFormat::tryParseInt(text, number))
        return number != 0;
    return StrToBoolDef(text, Default);
}

// The branches are independent tests rather than an else chain, so a component matching two types
// runs both, and a later write to the same key wins. Component must not be null and should have a
// name, as StoredComponents ensures.
void SaveControl(TIniFile &Ini, const QString &Section, QObject *Component)
{
    const QString name = Component->objectName();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Component)) {
        const QString text = memo->toPlainText();
        // Splitting an empty text would give one empty line, so an empty memo is treated as having
        // none. The text "a", blank, "b" gives three keys, ending in _0, _1 and _2.
        const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            Ini.WriteString(Section, LineKey(name, i), lines[i]);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(Component))
        Ini.WriteString(Section, name, edit->text());
    if (auto *box = qobject_cast<TvzkKeyComboBox *>(Component))
        SaveKeyEntries(Ini, Section, name, EntriesOf(*box));
    if (auto *chooser = qobject_cast<TvzkPathKeyComboBox *>(Component))
        SaveKeyEntries(Ini, Section, name, ChooserEntries(*chooser));
    if (auto *color = qobject_cast<TvzkColorButton *>(Component))
        Ini.WriteInteger(Section, name, color->Color());
    if (auto *spin = qobject_cast<QSpinBox *>(Component))
        Ini.WriteInteger(Section, name, spin->value());
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(Component))
        Ini.WriteFloat(Section, name, spin->value());
    if (auto *datum = qobject_cast<TvzkDatumButton *>(Component)) {
        Ini.WriteDate(Section, name, datum->SettingsDatum());
        Ini.WriteInteger(Section, name + QStringLiteral("_AnzeigeModus"), datum->AnzeigeModus());
    }
    if (auto *group = qobject_cast<Tvzk_Groupbox *>(Component))
        Ini.WriteBool(Section, name, group->Checked());
    if (auto *check = qobject_cast<QCheckBox *>(Component))
        Ini.WriteBool(Section, name, check->isChecked());
    if (auto *radio = qobject_cast<QRadioButton *>(Component))
        Ini.WriteBool(Section, name, radio->isChecked());
    if (auto *radios = qobject_cast<TRadioGroup *>(Component))
        Ini.WriteInteger(Section, name, radios->ItemIndex());
    if (auto *speed = qobject_cast<QToolButton *>(Component))
        Ini.WriteBool(Section, name, speed->isChecked());
    // The index is stored, not the text, so reordering the items in the form changes what an
    // already stored value selects.
    if (IsPlainComboBox(Component))
        Ini.WriteInteger(Section, name, static_cast<QComboBox *>(Component)->currentIndex());
    if (auto *list = qobject_cast<QListWidget *>(Component)) {
        Ini.WriteInteger(Section, name, list->currentRow());
        for (int i = 0; i < list->count(); ++i)
            Ini.WriteString(Section, LineKey(name, i), list->item(i)->text());
    }
    if (auto *bar = qobject_cast<QToolBar *>(Component)) {
        for (QAction *action : NamedActions(*bar))
            Ini.WriteBool(Section, action->objectName(), action->isChecked());
    }
}

// Mirrors SaveControl key by key; a new control type needs a branch in both, and a place in
// IsStoredControl if its inner parts are not to be collected.
void LoadControl(TIniFile &Ini, const QString &Section, QObject *Component)
{
    const QString name = Component->objectName();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(Component)) {
        // Cleared before reading, so a memo without stored lines ends up empty instead of keeping
        // its text.
        memo->clear();
        const QStringList lines = ReadList(Ini, Section, [&](int i) { return LineKey(name, i); });
        if (!lines.isEmpty())
            memo->setPlainText(lines.join(u'\n'));
    }
    if (auto *edit = qobject_cast<QLineEdit *>(Component))
        edit->setText(Ini.ReadString(Section, name, edit->text()));
    // The start folder is taken from the edit's text, so this has to follow the step that loads
    // line edits. An edit without a dialog is skipped.
    if (auto *fileEdit = qobject_cast<TjqnFileEdit *>(Component); fileEdit && fileEdit->Dialog())
        fileEdit->Dialog()->InitialDir = FilePathOf(fileEdit->text());
    if (auto *box = qobject_cast<TvzkKeyComboBox *>(Component))
        LoadKeyEntries(Ini, Section, name, *box, box->vzkPAR_Save_Keys);
    if (auto *chooser = qobject_cast<TvzkPathKeyComboBox *>(Component))
        LoadKeyEntries(Ini, Section, name, *chooser, chooser->vzkPAR_Save_Keys());
    if (auto *color = qobject_cast<TvzkColorButton *>(Component))
        color->SetColor(Ini.ReadInteger(Section, name, color->Color()));
    // Qt limits the value to the spin box's range, so minimum and maximum must be set before
    // loading.
    if (auto *spin = qobject_cast<QSpinBox *>(Component))
        spin->setValue(Ini.ReadInteger(Section, name, spin->value()));
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(Component))
        spin->setValue(Ini.ReadFloat(Section, name, spin->value()));
    if (auto *datum = qobject_cast<TvzkDatumButton *>(Component)) {
        // The display mode is applied before the date, so the SettingsDatum default is taken with
        // the loaded mode already in place.
        const int mode = Ini.ReadInteger(Section, name + QStringLiteral("_AnzeigeModus"), datum->AnzeigeModus());
        datum->SetAnzeigeModus(static_cast<TvzkDatumButtonModus>(mode));
        datum->SetDatum(Ini.ReadDate(Section, name, datum->SettingsDatum()));
    }
    if (auto *group = qobject_cast<Tvzk_Groupbox *>(Component))
        group->SetAllEnabled(ReadStoredBool(Ini, Section, name, group->AllEnabled()));
    if (auto *check = qobject_cast<QCheckBox *>(Component))
        check->setChecked(ReadStoredBool(Ini, Section, name, check->isChecked()));
    // Qt ignores unchecking the checked button of an exclusive group, so the selection moves when
    // the button stored as true is loaded, whatever the order.
    if (auto *radio = qobject_cast<QRadioButton *>(Component))
        radio->setChecked(ReadStoredBool(Ini, Section, name, radio->isChecked()));
    if (auto *radios = qobject_cast<TRadioGroup *>(Component))
        radios->SetItemIndex(Ini.ReadInteger(Section, name, radios->ItemIndex()));
    if (auto *speed = qobject_cast<QToolButton *>(Component))
        speed->setChecked(ReadStoredBool(Ini, Section, name, speed->isChecked()));
    if (IsPlainComboBox(Component)) {
        auto *combo = static_cast<QComboBox *>(Component);
        combo->setCurrentIndex(Ini.ReadInteger(Section, name, combo->currentIndex()));
    }
    if (auto *list = qobject_cast<QListWidget *>(Component)) {
        list->clear();
        list->addItems(ReadList(Ini, Section, [&](int i) { return LineKey(name, i); }));
        // The row can be selected only once the items exist. Its default is read after the clear,
        // so the selection from before loading is not kept.
        list->setCurrentRow(Ini.ReadInteger(Section, name, list->currentRow()));
    }
    if (auto *bar = qobject_cast<QToolBar *>(Component)) {
        for (QAction *action : NamedActions(*bar))
            action->setChecked(ReadStoredBool(Ini, Section, action->objectName(), action->isChecked()));
    }
}
