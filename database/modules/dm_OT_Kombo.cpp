// The shared operations that give the pick lists of a code list.

#include "dm_OT.h"

#include "FbQuery.h"
#include "vz7_fib.h"

// Reads the entries of a title in KURZ order without the entry AusserID; an id that does not occur
// leaves out nothing. Both ids are integers and can stand directly in the statement text.
TvzkKeyList TdmOT::UniversListe(FbQuery &Query, int TitelID, int AusserID, bool KurzBez)
{
    ExecSQL(Query, QStringLiteral("SELECT U.ID, U.KURZ, U.BEZ FROM QJ_UNIVERS U WHERE U.TITEL_ID=") +
                       QString::number(TitelID) + QStringLiteral(" AND U.ID <> ") + QString::number(AusserID) +
                       QStringLiteral(" ORDER BY U.KURZ"));
    TvzkKeyList list;
    while (!Query.eof()) {
        QString text = Query.field(1).asText();
        if (KurzBez) {
            const QString bez = Query.field(2).asText();
            // Joins only the parts that are filled: "A" and "Alpha" give "A - Alpha", an empty
            // KURZ gives "Alpha", an empty BEZ leaves "A".
            if (text.trimmed().isEmpty())
                text = bez;
            else if (!bez.trimmed().isEmpty())
                text += QStringLiteral(" - ") + bez;
        }
        list.AddInt(Query.field(0).asInt(), text);
        Query.next();
    }
    Query.close();
    return list;
}

TvzkKeyList TdmOT::FuelleUniversKombo(FbQuery &Query, int TitelID, int AusserID)
{
    return UniversListe(Query, TitelID, AusserID, false);
}

TvzkKeyList TdmOT::FuelleUniversKomboKurzBez(FbQuery &Query, int TitelID, int AusserID)
{
    return UniversListe(Query, TitelID, AusserID, true);
}
