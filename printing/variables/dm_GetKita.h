#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TStringObjList.h"

#include <QString>

// Variables of a facility by id: its own row, its address, its carrier and youth welfare
// office, head and officers, opening times, municipality and district. A facility's rows are
// read once until another facility is asked for; every address variable works for a facility
// too, as a variable of its address. (It stands in the printing layer because it fills the
// carrier's and the youth welfare office's lists through the address book's module.)
class TdmGetKita {
public:
    TdmGetKita();

    FbTransaction tr;  // read-only, on the program's connection
    FbQuery qu;
    FbDataSet dt_Kita;          // QJ_KITA by id
    FbDataSet dt_Adr;           // the facility's address
    TStringObjList slTraeger;   // the carrier's address variables, Name=Value
    TStringObjList slJugendamt; // the youth welfare office's address variables

    // Names compared exactly (upper case); facility id 0 gives an empty text. A default that
    // begins with "KITA.KOMMUNE." ("KITA.LANDKREIS.") resolves its rest as a variable of the
    // municipality's (district's) address, so callers pass the whole variable as default.
    void GetKitaVariable(int KitaId, const QString &Name, QString &Text, const QString &Default, bool UseDefault);
    // The integer extra value of kind 15140 (15141) of the facility, 0 when it has none;
    // kept once it is not 0.
    int GetKitaExtraInt1(int KitaId);
    int GetKitaExtraInt2(int KitaId);

private:
    void Lade(int KitaId);
    int ExtraInt(int KitaId, int &Wert, int ArtId);

    int FKitaId = -1;
    int FKommuneId = 0;
    int FLandkreisId = 0;
    int FExtra1 = 0;
    int FExtra2 = 0;
};

TdmGetKita &dmGetKita();
void FreeDmGetKita();
