// The build of a database that does not name it (no PROJEKTBUILD, or none that is a number),
// told from what the database holds, so that it gets exactly the corrections it lacks.

#include "dm_Korrektur.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "vz7_fib.h"

#include <algorithm>
#include <climits>

namespace {

// A column that the structure change added at a build whose correction then filled it: a
// database that holds it had that correction, one that lacks it had none from that build on.
struct TSpalteDesBuilds {
    int Threshold;
    const char *Tabelle;
    const char *Spalte;
};

constexpr TSpalteDesBuilds SpaltenDerBuilds[] = {
    {549, "QJ_KIND", "BRENNPUNKT"},         {580, "QJ_BEIORT", "EINKOMMEN"},
    {756, "QJ_BEIORT", "OHNEBEITRAG"},      {775, "QJ_ADR", "MITMELDEBOGEN"},
    {923, "QJ_TODO", "ANGELEGT_AM"},        {924, "QJ_ADR", "BERUFSTAETIG"},
    {1024, "QJ_KINDHIS", "HPZ_ZUBRINGER"},  {1401, "QJ_BEITRAG", "MB_WSTUNDEN"},
    {1432, "QJ_KIND", "EB1BERECHTIGT"},     {1794, "QJ_TERMIN", "ICS_UID_LONG"},
    {1967, "QJ_TERMIN", "ERLEDIGT"},        {1975, "QJ_ADR_U", "UNTERLAGENART"},
    {1989, "QJ_BEITRAG", "MB_IGNORE"},      {2358, "QJ_SQL", "ENABLED"},
    {2394, "QJ_KALSTA", "ENABLED"},         {2537, "QJ_ADR", "KURZNORM"},
};

// Correction 927 makes the municipalities of code list 46 addresses and deletes the list.
constexpr int KommunenAlsAdressen = 927;

}  // namespace

int TdmKorrektur::BuildWithoutEntry()
{
    if (const int build = BuildOfMarks(); build > 0)
        return build;
    // Not installed yet: the install marks it as new.
    if (ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS")) == 0)
        return 0;
    int hat = 0;         // the last correction the database shows it had
    int fehlt = INT_MAX;  // the first correction the database shows it lacks
    for (const TSpalteDesBuilds &spalte : SpaltenDerBuilds) {
        if (FieldExists(qu, QString::fromLatin1(spalte.Tabelle), QString::fromLatin1(spalte.Spalte)))
            hat = std::max(hat, spalte.Threshold);
        else
            fehlt = std::min(fehlt, spalte.Threshold);
    }
    if (ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=46")) > 0)
        fehlt = std::min(fehlt, KommunenAlsAdressen);
    // Told when no correction lies between the last it had and the first it lacks.
    const bool offen = hat >= fehlt || std::any_of(Corrections().begin(), Corrections().end(), [&](const TKorrektur &k) {
                           return k.Threshold > hat && k.Threshold < fehlt;
                       });
    if (offen)
        throw Exception(QStringLiteral(
            "In der Datenbank ist nicht eingetragen, mit welcher Programmversion sie zuletzt benutzt wurde, und aus "
            "ihren Daten lässt sich nicht sicher erkennen, welche Korrekturen ihr fehlen.\r"
            "Die Datenbank wurde nicht verändert. Bitte wenden Sie sich an den Support."));
    return std::max(hat, 1);
}
