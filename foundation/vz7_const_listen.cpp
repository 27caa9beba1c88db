/*
 * Builds the key and text lists for choosing a federal state or a meal-money mode. Both meal-money
 * lists go through one helper, which puts the "0" entry first, so that preselecting the first
 * entry means working without meal money.
 */
#include "vz7_const_listen.h"

#include "TLand.h"
#include "vz7_const.h"

#include <initializer_list>

namespace {

TvzkKeyList Essengeld(const QString &Ohne, std::initializer_list<int> Modi)
{
    TvzkKeyList list;
    list.Add(QStringLiteral("0"), Ohne);
    // Entries keep the order passed in, so 5 can stand before 4. A mode outside 1 to 5 would get
    // an empty text.
    for (int modus : Modi)
        list.AddInt(modus, EssengeldModusText(modus));
    list.Choice = TKeyChoice::First;
    return list;
}

}  // namespace

TvzkKeyList FillBundeslandComboBox()
{
    TvzkKeyList list;
    for (const TLand &land : TLand::Alle)
        list.Add(land.Kuerzel(), land.Name());
    list.Choice = TKeyChoice::First;
    return list;
}

TvzkKeyList FillEssengeldKinderComboBox()
{
    return Essengeld(QStringLiteral("ohne Essengeld für Kinder arbeiten"), {1, 2, 3, 5, 4});
}

TvzkKeyList FillEssengeldMitarbeiterComboBox()
{
    return Essengeld(QStringLiteral("ohne Essengeld für Mitarber arbeiten"), {5, 4});
}
