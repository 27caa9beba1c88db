/*
 * Runs a combo box whose entries each carry a key. FKeyList is filled in step with the box's rows,
 * so a row number found in one serves for the other. FKey holds the current choice, and
 * ShowCurrent brings the display in line with it. User input arrives either as typed letters,
 * which KeyPress turns into a search, or through Qt's signals; both lead to Change, which derives
 * the key from the shown text and fires OnChange. SetKey itself stays silent, while the Select
 * methods can fire the event.
 */
#include "vz7_KeyComboBox.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "GermanFormat.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_str.h"

#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {

// A text that is no number gives 0, so callers cannot tell it from the key "0".
int KeyToInt(const QString &Key)
{
    int value = 0;
    return GermanFormat::tryParseInt(Key, value) ? value : 0;
}

}  // namespace

TvzkKeyComboBox::TvzkKeyComboBox(QWidget *parent) : QComboBox(parent)
{
    // The box searches by itself: no completion, and typed text never becomes an entry.
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(KeyComboMaxDropDownCount());
    connect(this, &QComboBox::activated, this, [this] { runGuarded([this] { Change(); }); });
    // textEdited, unlike textChanged, stays silent when code sets the text, so showing an entry
    // does not come back as a user change.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { runGuarded([this] { Change(); }); });
}

TvzkKeyComboBox::~TvzkKeyComboBox() = default;

int TvzkKeyComboBox::IndexOfKey(const QString &Key) const
{
    for (int i = 0; i < FKeyList.size(); ++i) {
        if (FKeyList[i].compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TvzkKeyComboBox::HasKey(const QString &Key) const
{
    return IndexOfKey(Key) >= 0;
}

void TvzkKeyComboBox::ShowCurrent()
{
    const int index = IndexOfKey(FKey);
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
        setEditText(itemText(index));
    } else {
        // The index goes first, because changing it also changes the edit text, which would
        // overwrite the text set below.
        setCurrentIndex(-1);
        setEditText(FErsterEintrag);
    }
}

void TvzkKeyComboBox::ClearChoice()
{
    FKey.clear();
    setCurrentIndex(-1);
    setEditText(FErsterEintrag);
}

void TvzkKeyComboBox::AddKey(const QString &Key, const QString &Text)
{
    // Case is ignored here: a second entry "a" beside "A" is dropped and the first one keeps its
    // text.
    if (HasKey(Key))
        return;
    // Adding to an empty combo box chooses the new row; the shown text stays as it was.
    const int shownIndex = currentIndex();
    const QString shownText = currentText();
    FKeyList.append(Key);
    addItem(Text);
    // Without a choice FKey is empty, so an entry added with an empty key is shown at once.
    if (Key.compare(FKey, Qt::CaseInsensitive) == 0) {
        setCurrentIndex(count() - 1);
        setEditText(Text);
    } else {
        setCurrentIndex(shownIndex);
        setEditText(shownText);
    }
    if (KeyComboMaxDropDownCount() < 8)
        SetKeyComboMaxDropDownCount(8);
    // With a limit of 8, a list of 3 entries opens 3 rows and one of 20 opens 8.
    setMaxVisibleItems(std::min(count(), KeyComboMaxDropDownCount()));
}

void TvzkKeyComboBox::AddKeyInt(int Value, const QString &Text)
{
    AddKey(QString::number(Value), Text);
}

void TvzkKeyComboBox::AddKeyDplMinutenHH_MM(int Minutes)
{
    // 485 minutes give the text "08:05" under the key "485"; hours do not wrap at a day, so 1500
    // gives "25:00".
    const QString text = QStringLiteral("%1:%2")
                             .arg(Minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(Minutes % 60, 2, 10, QLatin1Char('0'));
    AddKeyInt(Minutes, text);
}

void TvzkKeyComboBox::AddKeyString(const TvzkKeyString &Entry)
{
    AddKey(Entry.Key, Entry.Text);
}

void TvzkKeyComboBox::AddKeyNZ(const QString &Key)
{
    // Assigned directly, not through SetErsterEintrag, so the text now shown is not replaced by
    // this line.
    FErsterEintrag = TvzkKeyList::NichtZugeordnet;
    AddKey(Key, TvzkKeyList::NichtZugeordnet);
}

void TvzkKeyComboBox::AddKeyIntNZ()
{
    AddKeyNZ(QStringLiteral("0"));
}

void TvzkKeyComboBox::Clear()
{
    clear();
    FKeyList.clear();
    FKey.clear();
    ShowCurrent();
}

void TvzkKeyComboBox::FillGeschlecht()
{
    Fill(TvzkKeyList::Geschlecht());
}

void TvzkKeyComboBox::Fill(const TvzkKeyList &List)
{
    // Both the number and the remembered key have to be taken before Clear, which empties FKey.
    const int before = KeyAsInteger();
    if (List.Choice == TKeyChoice::KeepKey)
        RememberKey();
    Clear();
    for (int i = 0; i < List.Count(); ++i) {
        const TvzkKeyString &entry = List.Entries[i];
        if (i == List.NZEntry)
            AddKeyNZ(entry.Key);
        else
            AddKey(entry.Key, entry.Text);
    }
    // A list can switch Wraparound on but not off, and its hint does not replace a tool tip that
    // is already set.
    if (List.Wraparound)
        Wraparound = true;
    if (!List.Hint.isEmpty() && TrimBlanks(toolTip()).isEmpty())
        setToolTip(List.Hint);
    switch (List.Choice) {
    case TKeyChoice::None:
        break;
    case TKeyChoice::KeepKey:
        RestoreKey();
        break;
    case TKeyChoice::SingleEntry:
        SelectSingleEntry(false);
        break;
    case TKeyChoice::First:
        SelectFirst();
        break;
    case TKeyChoice::SetKey:
        SetKey(List.ChoiceKey);
        break;
    case TKeyChoice::Previous:
        // A data-aware box takes its choice from its field.
        if (dynamic_cast<TvzkDBKeyComboBox *>(this))
            break;
        // Zero means that the old key was "0", empty or no number. A number that the new list
        // lacks leaves the box without a choice, and OnChange does not fire.
        if (before != 0)
            SelectKeyInt(before);
        else
            SelectSingleEntry(true);
        break;
    }
}

void TvzkKeyComboBox::SetKey(const QString &Value)
{
    const QString key = TrimBlanks(Value);
    // " 5 " chooses the entry "5". An empty value chooses "0" or, without such an entry, clears
    // the choice. An unknown key changes nothing.
    if (HasKey(key)) {
        FKey = key;
    } else if (key.isEmpty()) {
        FKey = HasKey(QStringLiteral("0")) ? QStringLiteral("0") : QString();
    } else {
        return;
    }
    ShowCurrent();
}

int TvzkKeyComboBox::KeyAsInteger() const
{
    return KeyToInt(FKey);
}

void TvzkKeyComboBox::SetKeyAsInteger(int Value)
{
    SetKey(QString::number(Value));
}

Currency TvzkKeyComboBox::KeyAsCurrency() const
{
    QString text = TrimBlanks(FKey);
    // Separators are removed before parsing; a text that still does not parse gives a default
    // Currency.
    text.remove(GermanFormat::ThousandSeparator);
    Currency value;
    return GermanFormat::tryParseCurrency(text, value) ? value : Currency();
}

void TvzkKeyComboBox::SetKeyAsCurrency(Currency Value)
{
    SetKey(CurrToStr(Value));
}

void TvzkKeyComboBox::SetErsterEintrag(const QString &Value)
{
    if (Value == FErsterEintrag)
        return;
    FErsterEintrag = Value;
    setEditText(Value);
}

QString TvzkKeyComboBox::KeyOfText(const QString &Text) const
{
    // Blanks around the text and case do not matter, the first match wins, and no match gives an
    // empty key.
    for (int i = 0; i < count() && i < FKeyList.size(); ++i) {
        if (SameTextTrim(itemText(i), Text))
            return FKeyList[i];
    }
    return QString();
}

int TvzkKeyComboBox::KeyOfTextAsInteger(const QString &Text) const
{
    return KeyToInt(KeyOfText(Text));
}

void TvzkKeyComboBox::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TvzkKeyComboBox::SelectFirst()
{
    if (!FKeyList.isEmpty())
        SetKey(FKeyList[0]);
    // Fires even when the list is empty and nothing was chosen.
    DoChange();
}

void TvzkKeyComboBox::SelectSecond()
{
    if (FKeyList.size() >= 2)
        SetKey(FKeyList[1]);
    DoChange();
}

void TvzkKeyComboBox::SelectSingleEntry(bool FireChange)
{
    // Acts on a list of exactly two entries and takes the second; with one or three the choice
    // stays as it is.
    if (FKeyList.size() == 2)
        SetKey(FKeyList[1]);
    if (FireChange)
        DoChange();
}

bool TvzkKeyComboBox::SelectKey(const QString &Key)
{
    const int index = IndexOfKey(Key);
    if (index < 0)
        return false;
    // Passes the list's own spelling of the key, not the caller's.
    SetKey(FKeyList[index]);
    DoChange();
    return true;
}

bool TvzkKeyComboBox::SelectKeyInt(int Value)
{
    return SelectKey(QString::number(Value));
}

void TvzkKeyComboBox::RememberKey()
{
    FRememberedKey = FKey;
}

void TvzkKeyComboBox::RestoreKey()
{
    // A remembered key that still exists comes back silently; one that is gone gives way to the
    // first entry, and OnChange fires.
    if (TrimBlanks(FRememberedKey).isEmpty())
        return;
    if (HasKey(FRememberedKey))
        SetKey(FRememberedKey);
    else
        SelectFirst();
}

void TvzkKeyComboBox::SetUserEnabled(bool Value)
{
    if (Value == FUserEnabled)
        return;
    FUserEnabled = Value;
    setEnabled(Value);
}

void TvzkKeyComboBox::AdjustWidth()
{
    const int fontHeight = std::abs(QFontInfo(font()).pixelSize());
    const auto widthFor = [fontHeight](const QString &Text) {
        // Counts half the font height per character plus 20: at 16 pixels, 20 characters need 180,
        // while 5 need 60 and are raised to the minimum of 80.
        return static_cast<int>(Text.size()) * fontHeight / 2 + 20;
    };
    int width = std::max(80, widthFor(currentText()));
    for (int i = 0; i < count(); ++i)
        width = std::max(width, widthFor(itemText(i)));
    resize(width, height());
}

void TvzkKeyComboBox::Change()
{
    const QString shown = currentText();
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(shown, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    // Typed text that matches no entry clears the key, yet OnChange still fires.
    FKey = index >= 0 && index < FKeyList.size() ? FKeyList[index] : QString();
    DoChange();
}

void TvzkKeyComboBox::SetSelection(int Start, int Length)
{
    QLineEdit *edit = lineEdit();
    if (Length > 0) {
        edit->setSelection(Start, Length);
    } else {
        edit->deselect();
        edit->setCursorPosition(Start);
    }
}

int TvzkKeyComboBox::IncrementalSearch()
{
    if (FSearchText.isEmpty())
        return -1;
    for (int i = 0; i < count(); ++i) {
        // FSearchText is already in upper case, so only the entry's text has to be converted.
        if (!UpperChars(itemText(i)).startsWith(FSearchText))
            continue;
        if (i < FKeyList.size()) {
            SetKey(FKeyList[i]);
            // Marks the part matched so far: after two typed letters the first two characters are
            // selected.
            SetSelection(0, static_cast<int>(FSearchText.size()));
            // Change is virtual, so a data-aware box writes the found key into its field here.
            Change();
        }
        return i;
    }
    return -1;
}

void TvzkKeyComboBox::WrapAroundSearch(const QString &Letter)
{
    const auto matches = [&](int i) { return UpperChars(itemText(i)).startsWith(Letter); };
    int found = -1;
    // Starts behind the last hit, so repeating a letter walks through its entries. With Anna,
    // Berta and Bernd and the last hit at 1, "B" finds 2, and the next "B" finds 1 again through
    // the second loop.
    for (int i = FSearchPos + 1; i < count() && found < 0; ++i) {
        if (matches(i))
            found = i;
    }
    // Starts from the top and includes the last hit, so a sole match is found again.
    for (int i = 0; i < count() && found < 0; ++i) {
        if (matches(i))
            found = i;
    }
    if (found < 0 || found >= FKeyList.size())
        return;
    SetKey(FKeyList[found]);
    FSearchPos = found;
    Change();
}

bool TvzkKeyComboBox::KeyPress(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Backspace) {
        // Backspace starts the search over; it deletes no character and leaves the key alone.
        FSearchText.clear();
        SetSelection(0, 0);
        return true;
    }
    const QString text = Event->text();
    // Arrows, Enter and Ctrl combinations give no single printable character and go on to the
    // standard combo box.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() > 255)
        return false;
    const QString upper = UpperChars(text);
    if (Wraparound) {
        FSearchText = upper;
        WrapAroundSearch(upper);
    } else {
        // With Bonn and Berlin, "B" finds Bonn and "BE" finds Berlin. A following "X" is chopped
        // off again, and the repeated search for "BE" chooses Berlin once more, firing OnChange
        // again.
        FSearchText += upper;
        // A character that matches nothing is dropped, so the previous match stays.
        while (IncrementalSearch() < 0 && !FSearchText.isEmpty())
            FSearchText.chop(1);
    }
    // Also true when nothing matched, so the character does not reach the line edit.
    return true;
}

void TvzkKeyComboBox::keyPressEvent(QKeyEvent *e)
{
    bool handled = false;
    runGuarded([&] { handled = KeyPress(e); });
    if (handled)
        e->accept();
    else
        QComboBox::keyPressEvent(e);
}

namespace {

// The window or a popup (the box's own list) took the focus for a moment.
bool WindowFocusOnly(const QFocusEvent *e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace

void TvzkKeyComboBox::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    if (WindowFocusOnly(e))
        return;
    // A new visit begins a new search, but closing the list or returning to the window keeps the
    // letters typed so far.
    FSearchText.clear();
    if (OnEnter)
        runGuarded([this] { OnEnter(this); });
}

void TvzkKeyComboBox::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    if (!WindowFocusOnly(e) && OnExit)
        runGuarded([this] { OnExit(this); });
}

void TvzkKeyComboBox::resizeEvent(QResizeEvent *e)
{
    QComboBox::resizeEvent(e);
    // The standard combo box selects its whole text when resized.
    SetSelection(0, 0);
}
