#include "AdressDialoge.h"

#include "am_BLZEingabe.h"
#include "am_UniversEingabe.h"
#include "d4FrameEingabeOT.h"

void InstallAdressDialoge()
{
    Td4FrameEingabeOT::BLZEingabe = [] {
        QString blz;
        am_BLZEingabe().Neu(blz);
        return blz;
    };
    Td4FrameEingabeOT::UniversEingabe = [](int ListNr, const QString &Titel) {
        return am_UniversEingabe().Neu(ListNr, Titel);
    };
}
