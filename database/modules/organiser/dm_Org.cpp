/*
 * Keeps the current user's organiser look and finds or creates the folders of to-dos. The look is
 * loaded on construction, changed through Farbensatz, and stored on destruction if it was marked
 * as changed; tables of parameter keys and members drive both directions. GetToDoVerzeichnis works
 * on the shared tr and qu, and each way it returns after its select ends the transaction first.
 */
#include "dm_Org.h"

#include "CaseMap.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_fib.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>

namespace {

// The colours of the look in the order they are stored, after ORG_FARBEHG.
struct FarbFeld {
    const char *Key;
    // A pointer to member, so that one loop over a table can load or store each colour as
    // s.*f.Feld. A colour added to a table is thereby both read and written.
    int TFarbensatz::*Feld;
};

const FarbFeld InhaltFarben[] = {
    {"ORG_FARBEINHALTHG", &TFarbensatz::InhaltHG},
    {"ORG_FARBEINHALTTITELHG", &TFarbensatz::InhaltTitelHG},
    {"ORG_FARBEINHALTTITELVG", &TFarbensatz::InhaltTitelVG},
    {"ORG_FARBELISTEHG", &TFarbensatz::ListeHG},
    {"ORG_FARBELISTEVG", &TFarbensatz::ListeVG},
    {"ORG_FARBEDATUMHG", &TFarbensatz::DatumHG},
    {"ORG_FARBEDATUMVG", &TFarbensatz::DatumVG},
    {"ORG_FARBEUNTERSCHRIFTVG", &TFarbensatz::UnterschriftVG},
    {"ORG_FARBEUEBERSCHRIFTVG", &TFarbensatz::UeberschriftVG},
};

// Separate from the table above because SaveDesign stores the fonts between the two.
const FarbFeld KalenderFarben[] = {
    {"ORG_FARBEKALHG", &TFarbensatz::KalHG},
    {"ORG_FARBEKALRAND", &TFarbensatz::KalRand},
    {"ORG_FARBEKALTITELHG", &TFarbensatz::KalTitelHG},
    {"ORG_FARBEKALHEUTEHG", &TFarbensatz::KalHeuteHG},
    {"ORG_FARBEKALWTHG", &TFarbensatz::KalWtHG},
    {"ORG_FARBEKALSAHG", &TFarbensatz::KalSaHG},
    {"ORG_FARBEKALSOHG", &TFarbensatz::KalSoHG},
    {"ORG_FARBEKALFTHG", &TFarbensatz::KalFtHG},
    {"ORG_FARBEKALVG", &TFarbensatz::KalVG},
    {"ORG_FARBEKALTITELVG", &TFarbensatz::KalTitelVG},
    {"ORG_FARBEKALHEUTEVG", &TFarbensatz::KalHeuteVG},
    {"ORG_FARBEKALWTVG", &TFarbensatz::KalWtVG},
    {"ORG_FARBEKALSAVG", &TFarbensatz::KalSaVG},
    {"ORG_FARBEKALSOVG", &TFarbensatz::KalSoVG},
    {"ORG_FARBEKALFTVG", &TFarbensatz::KalFtVG},
};

const std::pair<const char *, QString TFarbensatz::*> Schriften[] = {
    {"ORG_FONTUEBERSCHRIFT", &TFarbensatz::UeberschriftFont},
    {"ORG_FONTUNTERSCHRIFT", &TFarbensatz::UnterschriftFont},
    {"ORG_FONTLISTE", &TFarbensatz::ListeFont},
};

QString Pfad(const QString &Text)
{
    // Changes a copy: the database keeps its backslashes, and only the path used on disk gets
    // slashes.
    return QString(Text).replace(u'\\', u'/');
}

}  // namespace

// Both queries are built on tr, which the class therefore has to declare before them.
TdmOrg::TdmOrg() : tr(Datenbank().dbMandant.Connection()), dt(tr), qu(tr)
{
    LoadDesign();
}

// Storing the look may throw, and a destructor is noexcept by default, which would end the
// program. During the unwinding of another exception it still would.
TdmOrg::~TdmOrg() noexcept(false)
{
    if (FDesignGeaendert)
        SaveDesign();
}

void TdmOrg::LoadDesign()
{
    TdmPAR &par = dmPAR();
    const int user = Datenbank().BearbeiterID();
    TFarbensatz &s = Farbensatz;
    s.MLStandardDesign = par.GetBoolKey(QStringLiteral("ORG_MLSTANDARD"), user, true);
    s.Kartenreiter = par.GetIntegerKey(QStringLiteral("ORG_KARTENREITERPOS"), user, 1);
    // The standard colours go in before the stored ones are read into the same members; the other
    // way round they would wipe out the user's choice. The two settings read above are not touched
    // by it.
    InitFarbensatz(s);
    for (const auto &[key, feld] : Schriften)
        par.GetStringKey(QLatin1String(key), user, s.*feld, s.*feld);
    // A background colour given by Datenbank takes precedence over the user's own ORG_FARBEHG.
    if (Datenbank().HatHintergrundfarbe())
        s.HG = Datenbank().Hintergrundfarbe();
    else
        par.GetIntegerKeyVar(QStringLiteral("ORG_FARBEHG"), user, s.HG);
    for (const FarbFeld &f : InhaltFarben)
        par.GetIntegerKeyVar(QLatin1String(f.Key), user, s.*f.Feld);
    for (const FarbFeld &f : KalenderFarben)
        par.GetIntegerKeyVar(QLatin1String(f.Key), user, s.*f.Feld);
    // Loading replaces whatever was changed and not stored, so nothing is left for the destructor
    // to save.
    FDesignGeaendert = false;
}

void TdmOrg::SaveDesign()
{
    TdmPAR &par = dmPAR();
    const int user = Datenbank().BearbeiterID();
    const TFarbensatz &s = Farbensatz;
    par.SetBoolKey(QStringLiteral("ORG_MLSTANDARD"), user, s.MLStandardDesign);
    // While Datenbank supplies the background, HG holds that colour and not the user's; storing it
    // would overwrite the user's own setting.
    if (!Datenbank().HatHintergrundfarbe())
        par.SetIntegerKey(QStringLiteral("ORG_FARBEHG"), user, s.HG);
    for (const FarbFeld &f : InhaltFarben)
        par.SetIntegerKey(QLatin1String(f.Key), user, s.*f.Feld);
    for (const auto &[key, feld] : Schriften)
        par.SetStringKey(QLatin1String(key), user, s.*feld);
    for (const FarbFeld &f : KalenderFarben)
        par.SetIntegerKey(QLatin1String(f.Key), user, s.*f.Feld);
    par.SetIntegerKey(QStringLiteral("ORG_KARTENREITERPOS"), user, s.Kartenreiter);
    // Cleared only after the last write: if one of them throws, the look still counts as changed.
    FDesignGeaendert = false;
}

bool TdmOrg::GetToDoVerzeichnis(int ToDoID, QString &Folder)
{
    // No to-do, no folder: Folder stays as it was.
    if (ToDoID == 0)
        return false;
    qu.setSql(QStringLiteral("SELECT KURZ, VERZEICHNIS, ANGELEGT_AM FROM QJ_TODO WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(ToDoID);
    qu.execute();
    if (qu.eof()) {
        qu.close();
        CommitIfActive(tr);
        return false;
    }
    const QString kurz = qu.field(QStringLiteral("KURZ")).asText();
    const QString verzeichnis = qu.field(QStringLiteral("VERZEICHNIS")).asText();
    // A NULL date becomes an unset TDateTime, which later selects the other folder scheme.
    const TDateTime angelegt =
        qu.field(QStringLiteral("ANGELEGT_AM")).isNull() ? TDateTime() : qu.field(QStringLiteral("ANGELEGT_AM")).asDateTime();
    qu.close();
    const QString basis = dmFast().ParText(QStringLiteral("TODODATENGRUNDVERZEICHNIS")).trimmed();
    // Stays empty when no base directory is configured, which the checks below rely on.
    const QString grund = basis.isEmpty() ? QString() : IncludeTrailingDelimiter(Pfad(basis));

    if (!verzeichnis.trimmed().isEmpty()) {
        CommitIfActive(tr);
        Folder = IncludeTrailingDelimiter(grund + Pfad(verzeichnis));
        return ForceDirMsg(Folder, true);
    }
    if (grund.isEmpty()) {
        // Committed before the message, so that no transaction stays open while the box waits for
        // the user.
        CommitIfActive(tr);
        ShowInfoBox(QStringLiteral("Bitte stellen Sie in den globalen Parametern\r"
                                   "das Grundverzeichnis für weitere Dateien für die ToDo-Liste ein."));
        return false;
    }
    if (!QDir(grund).exists()) {
        CommitIfActive(tr);
        ShowInfoBox(QStringLiteral("Das Grundverzeichnis für weitere Dateien die ToDo-Liste\r") + basis +
                    QStringLiteral("\rexistiert nicht."));
        Folder.clear();
        return false;
    }
    // The id keeps the folders of two to-dos with the same title apart.
    const QString name = SafeFileName(kurz.trimmed()) + u'_' + QString::number(ToDoID);
    // To-do 7 "Fest", created on 17 May 2024, gets "2024\05\17\Fest_7\"; without a creation date
    // it gets "fes\Fest_7\".
    const QString relativ =
        angelegt.isSet()
            ? QStringLiteral("%1\\%2\\%3\\").arg(angelegt.toDate().toString(QStringLiteral("yyyy")), angelegt.toDate().toString(QStringLiteral("MM")),
                                                 angelegt.toDate().toString(QStringLiteral("dd"))) +
                  name + u'\\'
            : LowerChars(name.left(3)) + u'\\' + name + u'\\';
    // Only the part below the base directory is stored, so later calls put the base configured by
    // then in front. Since this is committed before the folder is made, a failure there lets the
    // next call try the same folder again.
    qu.setSql(QStringLiteral("UPDATE QJ_TODO SET VERZEICHNIS=:VERZEICHNIS WHERE ID=:ID"));
    qu.param(QStringLiteral("VERZEICHNIS")).setText(relativ);
    qu.param(QStringLiteral("ID")).setInt(ToDoID);
    try {
        qu.execute();
        CommitIfActive(tr);
    } catch (...) {
        // Ends the shared transaction before the error goes on to the caller; Folder is not yet
        // set.
        RollbackIfActive(tr);
        throw;
    }
    Folder = grund + Pfad(relativ);
    return ForceDirMsg(Folder, true);
}

TdmOrg &dmOrg()
{
    return SingleInstance<TdmOrg>::get();
}

void dmOrgFree()
{
    // If this destroys a changed look, the destructor stores it through dmPAR() and Datenbank(),
    // so both must still be usable at this point.
    SingleInstance<TdmOrg>::release();
}
