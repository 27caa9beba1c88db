// The staff colours of the shared operations.

#include "dm_OT.h"

#include "vz7_str_colors.h"

void TdmOT::SetAdrFarbe(FbQuery &Query, int AdrID, int ArtID, int Farbe)
{
    SetAdrVFarbe(Query, AdrID, ArtID, Farbe, GetContrastFontColor(Farbe, 159));
}
