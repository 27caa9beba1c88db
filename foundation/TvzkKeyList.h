#pragma once

#include <QList>
#include <QString>

// A key and its display text, one entry of a pick list.
struct TvzkKeyString {
    QString Key;
    QString Text;
};

// The largest number of drop-down rows a key combo box shows; 8 at program start. The settings
// cache sets it from the global parameter DROPDOWNCOUNT; a box that adds an entry raises a
// value below 8 to 8.
int KeyComboMaxDropDownCount();
void SetKeyComboMaxDropDownCount(int Value);

// How a key combo box makes its choice once it holds the entries of a pick list. Filling
// always begins by clearing the box, which leaves no key chosen.
enum class TKeyChoice {
    None,         // nothing more
    KeepKey,      // the key chosen before is chosen again when still offered, else the first
                  // entry with change event (RememberKey before, RestoreKey after)
    SingleEntry,  // with exactly two entries the second, without change event (SelectSingleEntry)
    First,        // the first entry, then the change event (SelectFirst)
    SetKey,       // the list's ChoiceKey, without change event (SetKey)
    Previous,     // the integer key chosen before, when not 0, again (SelectKeyInt); else
                  // SelectSingleEntry with change event; a data-aware box is left as filled
};

// A pick list as the data modules hand it out and a key combo box fills itself from it
// (TvzkKeyComboBox::Fill): the entries in order and what the fill does besides them. The box
// ignores an entry whose key it already holds (ignoring case), as it does when adding.
struct TvzkKeyList {
    // The text of the not-assigned entry.
    static const QString NichtZugeordnet;

    QList<TvzkKeyString> Entries;
    // The entry added by AddNZ (-1: none): the box shows its text also when nothing is chosen.
    int NZEntry = -1;
    TKeyChoice Choice = TKeyChoice::None;
    // The key that TKeyChoice::SetKey chooses.
    QString ChoiceKey;
    // The box's hint (tool tip) when it has none (blanks only).
    QString Hint;
    // Typed letters cycle through the entries beginning with them.
    bool Wraparound = false;

    void Add(const QString &Key, const QString &Text);
    // Add with the decimal digits of Key.
    void AddInt(int Key, const QString &Text);
    // Add(Key, "[nicht zugeordnet]") as the entry the box shows when nothing is chosen.
    void AddNZ(const QString &Key);
    // Choice := TKeyChoice::SetKey with the decimal digits of Key.
    void ChooseInt(int Key);
    int Count() const { return static_cast<int>(Entries.size()); }

    // The gender list: "[nicht zugeordnet]" (empty key), M "männlich", W "weiblich",
    // D "divers", X "ohne Angabe"; Wraparound on.
    static TvzkKeyList Geschlecht();
};
