#pragma once

#include "Currency.h"
#include "TvzkKeyList.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;

// A drop-down list of entries, each a key (a short text: the digits of a record id, a code
// letter) with a display text. Forms read and write the choice through the key (as text,
// integer or money value), never through the row. Entries keep the order they were added in;
// keys compare ignoring case and the first entry with a key wins.
//
// The edit part shows the chosen entry's text, or ErsterEintrag when nothing is chosen. Typed
// characters never reach the edit part: they search the entries (incrementally, or with
// Wraparound one letter cycling through the entries that begin with it).
// Setting Key never fires OnChange; a choice by the user and the Select* routines do.
class TvzkKeyComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TvzkKeyComboBox(QWidget *parent = nullptr);
    ~TvzkKeyComboBox() override;

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    // Fired with the box as sender when the user chose an entry and by the Select* routines.
    TNotifyEvent OnChange;
    // Fired when the box gets and loses the focus.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // --- Building the list ---

    // Appends the entry unless KeyList already holds Key (ignoring case). When Key is the
    // current key, the edit part shows Text. Raises the unit-wide maximum to 8 when it is
    // below, and DropDownCount becomes the smaller of the entry count and that maximum.
    virtual void AddKey(const QString &Key, const QString &Text);
    // AddKey with the decimal digits of Value.
    virtual void AddKeyInt(int Value, const QString &Text);
    // AddKeyInt(Minutes, "hh:mm"): 90 gives "01:30", 600 "10:00".
    void AddKeyDplMinutenHH_MM(int Minutes);
    void AddKeyString(const TvzkKeyString &Entry);
    // ErsterEintrag := "[nicht zugeordnet]" (the shown text is left alone), then
    // AddKey(Key, "[nicht zugeordnet]").
    void AddKeyNZ(const QString &Key);
    // AddKeyNZ("0").
    void AddKeyIntNZ();
    // Empties the entries and KeyList, clears the current key and shows ErsterEintrag. The
    // search position, the remembered key and DropDownCount stay.
    virtual void Clear();
    // Fill(TvzkKeyList::Geschlecht()).
    void FillGeschlecht();
    // Clear, then the list's entries (its AddNZ entry through AddKeyNZ), its Wraparound and
    // its hint (only when the box has none), then the choice the list asks for. A list of
    // the KeepKey choice is taken between RememberKey and RestoreKey.
    void Fill(const TvzkKeyList &List);

    // --- The choice ---

    // The key of the chosen entry; empty when none is chosen.
    QString Key() const { return FKey; }
    // Blanks around Value are dropped. A key of the list becomes the current key (spelled as
    // given) and its text is shown. An empty value chooses the entry with the key "0" when
    // there is one, else nothing (ErsterEintrag shown). Any other value changes nothing.
    void SetKey(const QString &Value);
    // The current key as an integer; 0 when empty or no number.
    int KeyAsInteger() const;
    void SetKeyAsInteger(int Value);
    // The current key read as a German number ("1.234,5"), to four decimals; 0 when empty
    // or unreadable.
    Currency KeyAsCurrency() const;
    // Key := the value with "," and no trailing zeros ("12,5").
    void SetKeyAsCurrency(Currency Value);

    // Entry i of KeyList is the key of row i.
    const QStringList &KeyList() const { return FKeyList; }
    // The text shown when no entry is chosen.
    QString ErsterEintrag() const { return FErsterEintrag; }
    // A changed value is stored and shown at once, whatever is chosen.
    void SetErsterEintrag(const QString &Value);

    bool IsKeyEmpty() const { return FKey.isEmpty(); }
    // KeyList holds Key (ignoring case).
    bool HasKey(const QString &Key) const;
    // The key of the first entry whose text equals Text, both trimmed and ignoring case;
    // empty when none does.
    QString KeyOfText(const QString &Text) const;
    // KeyOfText as an integer; 0 when empty or no number.
    int KeyOfTextAsInteger(const QString &Text) const;
    // The number of entries.
    int Count() const { return count(); }

    // --- Choosing with OnChange ---

    // Key := the first key when there are entries; then OnChange (also on an empty list).
    void SelectFirst();
    // Key := the second key when there are two entries or more; then OnChange.
    void SelectSecond();
    // With exactly two entries ("not assigned" and one real entry) Key := the second key;
    // then OnChange when FireChange.
    void SelectSingleEntry(bool FireChange);
    // When KeyList holds Key: Key := that entry's key, OnChange, true. Else false.
    bool SelectKey(const QString &Key);
    bool SelectKeyInt(int Value);
    // Fill routines: RememberKey, Clear, add the entries, RestoreKey.
    void RememberKey();
    // A blank remembered key does nothing; one still in the list is chosen again without
    // OnChange; otherwise SelectFirst (with OnChange).
    void RestoreKey();

    // --- Settings ---

    // Typed letters cycle through the entries beginning with them (else: incremental search).
    bool Wraparound = false;
    // The form settings store the whole entry list besides the key, and rebuild it on load.
    bool vzkPAR_Save_Keys = false;

    // The caller's wish for the enabled state: a changed wish is stored and applied.
    void SetUserEnabled(bool Value);
    bool UserEnabled() const { return FUserEnabled; }
    // Width := the largest of 80 and, for every entry text and the edit text,
    // (characters × font height) / 2 + 20.
    void AdjustWidth();

    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int Value) { setMaxVisibleItems(Value); }

protected:
    // The user chose an entry or edited the text: the first entry whose text equals the
    // shown text (ignoring case) gives the current key, else the key becomes empty; then
    // OnChange.
    virtual void Change();
    // Fires OnChange with the box as sender when it is set.
    void DoChange();
    // Shows the entry of the current key (or ErsterEintrag) in the edit part.
    void ShowCurrent();
    // No entry chosen: the key becomes empty and ErsterEintrag is shown.
    void ClearChoice();

    // Typed characters: backspace clears the search, characters 32..255 search and are
    // swallowed, others go to the standard handling. Returns true when the key was handled
    // (swallowed).
    bool KeyPress(QKeyEvent *Event);
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The first entry whose upper-cased text begins with the search text is chosen and the
    // matched part selected; returns its row or -1.
    int IncrementalSearch();
    // The next entry after the search position beginning with Letter, else the first from
    // the top; chosen with OnChange.
    void WrapAroundSearch(const QString &Letter);
    int IndexOfKey(const QString &Key) const;
    void SetSelection(int Start, int Length);

    QString FKey;
    QStringList FKeyList;
    QString FErsterEintrag;
    QString FSearchText;
    int FSearchPos = 0;
    bool FUserEnabled = true;
    QString FRememberedKey;
};
