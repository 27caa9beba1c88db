// The shared operations that fill key combo boxes from a code list.

#include "dm_OT.h"

#include "FbQuery.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"

void TdmOT::FillUniversBox(FbQuery &Query, TvzkKeyComboBox &Box, int TitelID, int AusserID, bool KurzBez)
{
    ExecSQL(Query, QStringLiteral("SELECT U.ID, U.KURZ, U.BEZ FROM QJ_UNIVERS U WHERE U.TITEL_ID=") +
                       QString::number(TitelID) + QStringLiteral(" AND U.ID <> ") + QString::number(AusserID) +
                       QStringLiteral(" ORDER BY U.KURZ"));
    Box.Clear();
    while (!Query.eof()) {
        QString text = Query.field(1).asText();
        if (KurzBez) {
            const QString bez = Query.field(2).asText();
            if (text.trimmed().isEmpty())
                text = bez;
            else if (!bez.trimmed().isEmpty())
                text += QStringLiteral(" - ") + bez;
        }
        Box.AddKeyInt(Query.field(0).asInt(), text);
        Query.next();
    }
    Query.close();
}

void TdmOT::FuelleUniversKombo(FbQuery &Query, TvzkKeyComboBox &Box, int TitelID, int AusserID)
{
    FillUniversBox(Query, Box, TitelID, AusserID, false);
}

void TdmOT::FuelleUniversKomboKurzBez(FbQuery &Query, TvzkKeyComboBox &Box, int TitelID, int AusserID)
{
    FillUniversBox(Query, Box, TitelID, AusserID, true);
}
