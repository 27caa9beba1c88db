/*
 * Fills key combo boxes from constant tables: each filler empties the box, adds its rows and
 * selects the first, and does nothing for a null box. The two meal-money fillers share one helper
 * and differ only in the text of key 0 and the modes they pass.
 */
#include "dm_Fast_Konstanten.h"

#include "TLand.h"
#include "vz7_KeyComboBox.h"
#include "vz7_const.h"

#include <initializer_list>

namespace {

void FillEssengeld(TvzkKeyComboBox *Box, const QString &Ohne, std::initializer_list<int> Modi)
{
    if (!Box)
        return;
    Box->Clear();
    Box->AddKey(QStringLiteral("0"), Ohne);
    // The rows stand in the order of the argument, not by number, so 5 comes before 4.
    for (int modus : Modi)
        Box->AddKeyInt(modus, EssengeldModusText(modus));
    Box->SelectFirst();
}

}  // namespace

void FillBundeslandComboBox(TvzkKeyComboBox *Box)
{
    if (!Box)
        return;
    Box->Clear();
    for (const TLand &land : TLand::Alle)
        Box->AddKey(land.Kuerzel(), land.Name());
    Box->SelectFirst();
}

void FillEssengeldKinderComboBox(TvzkKeyComboBox *Box)
{
    FillEssengeld(Box, QStringLiteral("ohne Essengeld für Kinder arbeiten"), {1, 2, 3, 5, 4});
}

void FillEssengeldMitarbeiterComboBox(TvzkKeyComboBox *Box)
{
    FillEssengeld(Box, QStringLiteral("ohne Essengeld für Mitarber arbeiten"), {5, 4});
}
