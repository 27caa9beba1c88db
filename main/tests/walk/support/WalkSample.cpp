#include "WalkSample.h"

#include "DemoZufall.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "vz7_fib.h"

#include <QString>

bool MakeSample(FbConnection &Connection, const TLand &Land)
{
    FbTransaction mark(Connection);
    FbQuery query(mark);
    query.setSql(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), 'DEMODATENENABLED', 'Ja')"));
    query.execute();
    mark.commit();
    Datenbank().SetDemodatenFlag();
    CommitIfActive(Datenbank().trMandant);
    DemoZufallStarten(7);
    return CreateDemodatenEinrichtung(Land.Nr());
}
