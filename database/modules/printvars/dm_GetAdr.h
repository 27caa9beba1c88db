#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

// Questions about one address given by its id: any address template variable, the fields that
// payment runs and exports need, the short name and the salutation line of a letter. The row
// of the last id asked for is kept; another id reads its row (one statement), so a print
// record's variables read their address once. Changes made elsewhere are seen after
// ResetCache (the address dialog calls it after saving).
class TdmGetAdr {
public:
    TdmGetAdr();

    FbTransaction tr;  // read-only, on the program's connection
    FbDataSet dt_Adr;  // the current address row (all fields of QJ_ADR); empty for an unknown id

    // The address resolver of TdmGet_DT on the row of Id.
    void GetAdrVariable(int Id, const QString &Name, QString &Text, TDateTime Stichtag, const QString &Default,
                        bool UseDefault);
    // GetAdrVariable without default as an integer; 0 when the text is no number.
    int GetAdrVariableInt(int Id, const QString &Name);
    // A date field of the row; 0 when null. Field-not-found error for a field QJ_ADR lacks.
    TDateTime GetAdrDatum(int Id, const QString &FieldName);
    void GetAdrKurz(int Id, QString &Text);
    // KONTOINHABER; when blank KURZ; when that is blank too ART + "-" + the id ("Z-17").
    void GetKontoinhaber(int Id, QString &Text);
    void GetIBAN(int Id, QString &Text);
    void GetBIC(int Id, QString &Text);
    void GetGlaeubigerID(int Id, QString &Text);
    // The expanded salutation, trimmed, with "," appended unless blank or ending with one.
    void GetBriefAnrede(int Id, QString &Text);
    // The next request reads its row again.
    void ResetCache();

private:
    void Lade(int Id);
    QString Feld(const QString &Name);

    int FAktId = -1;
};

TdmGetAdr &dmGetAdr();
void FreeDmGetAdr();
