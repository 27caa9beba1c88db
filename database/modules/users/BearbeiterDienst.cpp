#include "BearbeiterDienst.h"

#include "FbQuery.h"
#include "SchreibAktion.h"
#include "dm_OT.h"

namespace BearbeiterDienst {

void SpeichereTraeger(TSchreibAktion &Aktion, int BearbeiterId, int TraegerId)
{
    FbQuery query(Aktion.Transaktion());
    dmOT().SetAdrVInt(query, BearbeiterId, TraegerId, 61);
}

}  // namespace BearbeiterDienst
