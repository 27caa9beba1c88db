#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"

#include <QString>

// Variables of a group by id; the row is read once until another group is asked for.
class TdmGetGruppe {
public:
    TdmGetGruppe();

    FbTransaction tr;  // read-only, on the program's connection
    FbDataSet dt_Gruppe;

    // The group-row resolver of TdmGet_DT on the group's row; group id 0 gives an empty text.
    void GetGruppeVariable(int GruppeId, const QString &Name, QString &Text, const QString &Default, bool UseDefault);

private:
    int FGruppeId = -1;
};

TdmGetGruppe &dmGetGruppe();
void FreeDmGetGruppe();
