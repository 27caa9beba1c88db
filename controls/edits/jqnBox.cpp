/*
 * Keeps string and object lists alive for as long as their QObject owner. The string holders share
 * AddString, whose binary search relies on a sorted list being in LessText order; TObjectList
 * deletes what it removes while OwnsObjects is set.
 */
#include "jqnBox.h"

#include "Exceptions.h"

#include <algorithm>

namespace {

bool LessText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) < 0;
}

}  // namespace

TjqnCustomBox::TjqnCustomBox(QObject *Owner, std::unique_ptr<QStringList> List)
    : QObject(Owner), FList(std::move(List))
{
}

TjqnCustomBox::~TjqnCustomBox() = default;

void TjqnCustomBox::SetSorted(bool Value)
{
    // Strings that differ only in case keep their relative order, and duplicates already in the
    // list remain.
    if (Value && !FSorted)
        std::stable_sort(FList->begin(), FList->end(), LessText);
    FSorted = Value;
}

void TjqnCustomBox::Clear()
{
    FList->clear();
}

int TjqnCustomBox::Count() const
{
    return static_cast<int>(FList->size());
}

void TjqnCustomBox::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw Exception(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(Index));
}

QString TjqnCustomBox::GetItem(int Index) const
{
    CheckIndex(Index);
    return FList->at(Index);
}

void TjqnCustomBox::SetItem(int Index, const QString &Text)
{
    // The text is replaced in place without sorting, so in a sorted list it has to fit its
    // position.
    CheckIndex(Index);
    (*FList)[Index] = Text;
}

int TjqnCustomBox::AddString(const QString &Text)
{
    if (!FSorted) {
        FList->append(Text);
        return Count() - 1;
    }
    // With "Anna" and "Berta" in the list, "Bach" goes in at 1, while "berta" returns 1 and leaves
    // "Berta" unchanged.
    const auto at = std::lower_bound(FList->begin(), FList->end(), Text, LessText);
    const int index = static_cast<int>(at - FList->begin());
    if (at != FList->end() && at->compare(Text, Qt::CaseInsensitive) == 0)
        return index;
    FList->insert(index, Text);
    return index;
}

TStringListBox::TStringListBox(QObject *Owner) : TjqnCustomBox(Owner, std::make_unique<QStringList>()) {}

void TStringListBox::SetStrings(const QStringList &Strings)
{
    // Strings must not be this holder's own list, which is emptied here before the loop reads it.
    Clear();
    for (const QString &text : Strings)
        AddString(text);
}

TIntegerListBox::TIntegerListBox(QObject *Owner) : TjqnCustomBox(Owner, std::make_unique<TIntegerList>()) {}

TObjectList::~TObjectList()
{
    Clear();
}

int TObjectList::Add(QObject *Item)
{
    FItems.append(Item);
    return Count() - 1;
}

void TObjectList::Delete(int Index)
{
    QObject *item = FItems.takeAt(Index);
    if (OwnsObjects)
        delete item;
}

void TObjectList::Clear()
{
    // The list is emptied first, so destructors that look at it find no half-deleted entries.
    const QList<QObject *> items = std::exchange(FItems, {});
    if (OwnsObjects)
        qDeleteAll(items);
}

TObjectListBox::TObjectListBox(QObject *Owner) : QObject(Owner) {}

TObjectListBox::~TObjectListBox() = default;
