#pragma once

// The staff lookup of the attendance planner: the address row of one current staff member
// and the history rows (QJ_MITHIS) valid at one date, cached until another staff member or
// date is asked for or Zuruecksetzen is called.

#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QList>
#include <QString>

class TdmGetMit {
public:
    TdmGetMit();

    // Makes MitId current (loads its address row and its history at the working date);
    // nothing when it is current already.
    void SetMitarbeiter(int MitId);
    void GetMitKurz(int MitId, QString &Text);
    int GetMitKitaId(int MitId);
    // Loads the history rows of MitId valid at Datum; nothing when they are loaded already.
    void LadeMitHis(int MitId, TDateTime Datum);
    // Whether MitId has a history row whose period contains Datum (an empty end is open). The
    // staff member's periods are read once and kept, so a count over many days costs one
    // statement.
    bool HatMitHis(int MitId, TDateTime Datum);
    // URLAUB and ZEITKONTO (whole days) of the history row valid at Datum (the earliest by
    // VONDAT); false and both 0 when there is none. From the periods HatMitHis keeps.
    bool GetMitHisUrlaub(int MitId, TDateTime Datum, int &Urlaub, int &Zeitkonto);
    // Forgets the current staff member, so that the next call reads anew.
    void Zuruecksetzen();
    // Statements run so far (for the planner's statement counts).
    int Anweisungen() const { return FAnweisungen; }

private:
    struct Periode {
        int Id = 0;
        TDateTime Von, Bis;  // Bis 0: open
        int Urlaub = 0, Zeitkonto = 0;
    };
    // The staff member's periods, all in one statement.
    void LadePerioden(int MitId);
    // The first period (by VONDAT) containing Datum; nullptr when none does.
    const Periode *PeriodeAm(int MitId, TDateTime Datum);

    FbTransaction tr;
    FbQuery quAdr, quHis;
    int FMitId = 0;
    QString FKurz;
    int FKitaId = 0;
    int FHisMitId = 0;
    TDateTime FHisDatum;
    int FHisErsteId = 0;
    int FPeriodenMitId = 0;
    QList<Periode> FPerioden;
    int FAnweisungen = 0;
};

TdmGetMit &dmGetMit();
void dmGetMitFree();

// The staff data module's statements.
class TdmMit {
public:
    // The history rows of MitId valid at Datum: "SELECT * FROM QJ_MITHIS WHERE MIT_ID=<id> AND"
    // + the open-period condition (the id and date are numbers, not user text).
    static QString GetMitHisSQL(int MitId, TDateTime Datum);
};
