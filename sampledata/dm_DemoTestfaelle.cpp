#include "dm_DemoTestfaelle.h"

TdmDemoTestfaelle::TdmDemoTestfaelle(FbTransaction &Transaction) : TdmDemo(Transaction) {}

bool TdmDemoTestfaelle::Erzeugen(const TDemodaten_Record &Set)
{
    switch (Set.Nr) {
    case 79:
        return _Kassenbuch2008() != 0;
    case 80:
        return _Kassenbuch2011();
    case 81:
        return _Notizen() != 0;
    default:
        return false;
    }
}
