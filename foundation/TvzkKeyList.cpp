/*
 * Holds the row limit shared by the key combo boxes and fills pick lists entry by entry, recording
 * beside the entries how a box is to choose among them.
 */
#include "TvzkKeyList.h"

namespace {

int MaxDropDownCount = 8;

}  // namespace

int KeyComboMaxDropDownCount()
{
    return MaxDropDownCount;
}

void SetKeyComboMaxDropDownCount(int Value)
{
    MaxDropDownCount = Value;
}

const QString TvzkKeyList::NichtZugeordnet = QStringLiteral("[nicht zugeordnet]");

void TvzkKeyList::Add(const QString &Key, const QString &Text)
{
    Entries.append({Key, Text});
}

void TvzkKeyList::AddInt(int Key, const QString &Text)
{
    Add(QString::number(Key), Text);
}

void TvzkKeyList::AddNZ(const QString &Key)
{
    // The index is taken before the entry is appended, so with three entries present it becomes 3,
    // the new one's place.
    NZEntry = Count();
    Add(Key, NichtZugeordnet);
}

void TvzkKeyList::ChooseInt(int Key)
{
    Choice = TKeyChoice::SetKey;
    ChoiceKey = QString::number(Key);
}

TvzkKeyList TvzkKeyList::Geschlecht()
{
    TvzkKeyList list;
    list.Add(QString(), NichtZugeordnet);
    list.Add(QStringLiteral("M"), QStringLiteral("männlich"));
    list.Add(QStringLiteral("W"), QStringLiteral("weiblich"));
    list.Add(QStringLiteral("D"), QStringLiteral("divers"));
    list.Add(QStringLiteral("X"), QStringLiteral("ohne Angabe"));
    list.Wraparound = true;
    return list;
}
