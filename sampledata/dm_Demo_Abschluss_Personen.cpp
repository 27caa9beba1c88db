// Grandparents and the sample staff member of the last step of a set (the staff routines of
// the toolkit). Nothing here commits.

#include "dm_Demo.h"

#include "vz7_date.h"
#include "vz7_fib.h"

#include <vector>

namespace {

// Gives each household that has no address of kind W yet two grandparents, links them to its
// children and enters the emergency contacts, and creates one sample staff member with pay and
// work history. The struct holds a household between the read and the inserts. It is needed
// because qu3 first reads the households and is then used again for the children of each one, so
// the first result must be complete and closed by then.
struct TAbschlussHaushalt {
    int EltId, Eb1Id, Eb2Id;
    QString Name;
};

}  // namespace

void TdmDemo::DemoAbschlussGrosseltern()
{
    std::vector<TAbschlussHaushalt> haushalte;
    // The LEFT JOIN keeps households without a first guardian. The NOT EXISTS test makes a second
    // run pass over households that were served before.
    for (ExecSQL(qu3, QStringLiteral("SELECT E.ID, E.EB1ID, E.EB2ID, A.NAM FROM QJ_ELTERN E LEFT JOIN QJ_ADR A ON "
                                     "A.ID=E.EB1ID WHERE NOT EXISTS(SELECT * FROM QJ_ADR W WHERE W.ART='W' AND "
                                     "W.ELT_ID=E.ID) ORDER BY E.ID"));
         !qu3.eof(); qu3.next())
        haushalte.push_back({qu3.field(0).asInt(), qu3.field(1).asInt(), qu3.field(2).asInt(), qu3.field(3).asText()});
    qu3.close();
    for (const TAbschlussHaushalt &h : haushalte) {
        const int oma = _GetAdrW(QStringLiteral("Oma ") + h.Name, h.EltId);
        const int opa = _GetAdrW(QStringLiteral("Opa ") + h.Name, h.EltId);
        SetSQL(qu3, QStringLiteral("SELECT ID FROM QJ_KIND WHERE ELT_ID=:ELT_ID ORDER BY ID"));
        qu3.param(QStringLiteral("ELT_ID")).setInt(h.EltId);
        std::vector<int> kinder;
        for (ExecQuery(qu3); !qu3.eof(); qu3.next())
            kinder.push_back(qu3.field(0).asInt());
        qu3.close();
        for (const int kind : kinder) {
            _InsKindW(kind, oma);
            _InsKindW(kind, opa);
            int prio = 0;
            // A household without a second guardian gets no empty contact.
            for (const int adr : {opa, oma, h.Eb2Id, h.Eb1Id}) {
                // Counts up before the test for 0, so a missing guardian leaves a gap instead of
                // moving the others: grandfather 1, grandmother 2, second guardian 3, first
                // guardian 4.
                ++prio;
                if (adr != 0)
                    _InsKindNotfall(kind, adr, prio);
            }
        }
    }
}

// Returns true once the member is entered; _DemoAbschluss then lets the staff reminders start at
// S3.
bool TdmDemo::DemoAbschlussMitarbeiter(int KitaId, TDateTime S, TDateTime S3)
{
    const QString vorname = _ZufallVornameW();
    const QString name = _ZufallNachname();
    // The birth date lies 240 months, that is 20 years, before today.
    const int mit = _NeuerMitarbeiter(KitaId, name, vorname, QStringLiteral("W"),
                                      TDateTime::fromDate(AktDatum().toDate().addMonths(-240)), QStringLiteral("302"),
                                      fKraftArtP, true, true);
    _InsMitXF(mit, S, S3, QStringLiteral("200"));
    _InsMitHisMonate(mit, KitaId, 0, 24, QStringLiteral("G"), QStringLiteral("Gruppenleiterin"),
                     Currency::fromCents(4000), 0);
    return true;
}
