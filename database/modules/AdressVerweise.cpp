/*
 * Walks every table of the program's definition and gathers the foreign keys on QJ_ADR whose
 * delete action is ibfkaNo_Action into one shared list.
 */
#include "AdressVerweise.h"

#include "ProgramDefinition.h"
#include "jqnFIBDef.h"

const QList<TAdressVerweis> &AdressVerweise()
{
    // Built on the first call only; later calls return the same list, so the reference stays valid
    // while the program runs.
    static const QList<TAdressVerweis> verweise = [] {
        TJqnFIBDef definition;
        ReadProgramDefinition(definition);
        QList<TAdressVerweis> liste;
        const TIBdefTableCollection &tabellen = definition.Table();
        for (int t = 0; t < tabellen.Count(); ++t) {
            const TTableItem *tabelle = tabellen.Items(t);
            for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
                const TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
                if (schluessel->ReferenceTable() != QLatin1String("QJ_ADR") || schluessel->On_Delete() != ibfkaNo_Action)
                    continue;
                const int feld = tabelle->Fields().IndexOfName(schluessel->Field());
                // A column not found among the table's fields has a negative index and counts as
                // not mandatory.
                liste.append({tabelle->Name(), schluessel->Field(), schluessel->Description(), schluessel->GetSQLName(),
                              feld >= 0 && tabelle->Fields().Items(feld)->notNull()});
            }
        }
        return liste;
    }();
    return verweise;
}
