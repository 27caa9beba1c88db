// The build of a database that does not name it (no PROJEKTBUILD, or none that is a number),
// told from what the database holds, so that it gets exactly the corrections it lacks.

#include "dm_Korrektur.h"

#include "Exceptions.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <iterator>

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

// Correction 2503 gave the key of an accident report's editor the rule "on delete set null":
// with that rule the database had it, with another it lacked it.
constexpr int UnfallBearbeiterGeleert = 2503;

// A database in use holds rows in one of these: code lists, addresses, facilities, children.
constexpr const char *TabellenImGebrauch[] = {"QJ_UNIVERS", "QJ_ADR", "QJ_KITA", "QJ_KIND"};

// What the telling found, for the user and the support: "ausgeführt ist …, es fehlt …".
QString Erkannt(int Hat, int Fehlt, const QStringList &Offen)
{
    QString text = Hat > 0 ? QStringLiteral("ausgeführt ist die Korrektur der Programmversion %1").arg(Hat)
                           : QStringLiteral("keine Korrektur ist erkennbar ausgeführt");
    text += Fehlt < INT_MAX ? QStringLiteral(", es fehlt die der Programmversion %1").arg(Fehlt)
                            : QStringLiteral(", es fehlt erkennbar keine");
    if (Hat >= Fehlt)
        return text + QStringLiteral("; das widerspricht sich");
    return text + QStringLiteral("; nicht erkennbar ist, ob die Korrekturen der Programmversionen ")
           + Offen.join(QStringLiteral(", ")) + QStringLiteral(" ausgeführt sind");
}

}  // namespace

bool TdmKorrektur::InGebrauch()
{
    return std::any_of(std::begin(TabellenImGebrauch), std::end(TabellenImGebrauch), [this](const char *tabelle) {
        const QString name = QString::fromLatin1(tabelle);
        return TableExists(qu, name)
               && ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %1)")
                                            .arg(name))
                      > 0;
    });
}

int TdmKorrektur::BuildWithoutEntry()
{
    if (const int build = BuildOfMarks(); build > 0)
        return build;
    // Not installed yet: the install marks it as new.
    if (!InGebrauch())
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
    switch (ExecSelectInteger(qu, QStringLiteral("SELECT COALESCE(MAX(CASE WHEN TRIM(RDB$DELETE_RULE)='SET NULL' "
                                                 "THEN 2 ELSE 1 END), 0) FROM RDB$REF_CONSTRAINTS "
                                                 "WHERE RDB$CONSTRAINT_NAME='FK_QJ_UNFALL_BEARBEITER'"))) {
    case 2:
        hat = std::max(hat, UnfallBearbeiterGeleert);
        break;
    case 1:
        fehlt = std::min(fehlt, UnfallBearbeiterGeleert);
        break;
    }
    // Told when no correction lies between the last it had and the first it lacks.
    QStringList offen;
    for (const TKorrektur &k : Corrections())
        if (k.Threshold > hat && k.Threshold < fehlt && !offen.contains(QString::number(k.Threshold)))
            offen << QString::number(k.Threshold);
    if (hat >= fehlt || !offen.isEmpty())
        throw Exception(
            QStringLiteral(
                "In der Datenbank ist nicht eingetragen, mit welcher Programmversion sie zuletzt benutzt wurde, und aus "
                "ihren Daten lässt sich nicht sicher erkennen, welche Korrekturen ihr fehlen.\r"
                "Die Datenbank wurde nicht verändert.\r"
                "Erkannt wurde: %1.\r"
                "Sie können die Datenbank aus einer Datensicherung zurückholen, in der die Programmversion noch "
                "eingetragen ist, oder die Programmversion, mit der sie zuletzt benutzt wurde, als Parameter "
                "PROJEKTBUILD eintragen lassen. Wissen Sie beides nicht, wenden Sie sich bitte an den Support und geben "
                "Sie ihm die Datenbankdatei (%2), die Programmversion dieses Programms (%3) und diese Meldung.")
                .arg(Erkannt(hat, fehlt, offen), tr.connection().params().database,
                     QString::number(TDatenbank::ProgrammBuild)));
    // The last build before the first correction it lacks: a database of the releases without
    // marks is told as their build, 2536 (BeginMarks knows what they left out).
    return fehlt == INT_MAX ? std::max(hat, 1) : fehlt - 1;
}
