/*
 * Fills the static function hooks of several modules with calls into windows and the database
 * module, so that the callers need not know them. The lambdas assigned here look up their window
 * or module when they are called, so assigning them opens nothing.
 */
#include "ProgrammHooks.h"

#include "AdressDialoge.h"
#include "ICSProtokoll.h"
#include "InstallBeispieldaten.h"
#include "InstallLaufDruck.h"
#include "SerienMail.h"
#include "am_AdressenEingabe_2012.h"
#include "am_AdressenZuGruppenZuweisen.h"
#include "am_Mailingliste.h"
#include "dFormSL.h"
#include "dm_Datenbank.h"
#include "dm_Delete.h"
#include "dm_OT.h"
#include "dm_PreiseOT.h"
#include "qj_DruckvorschauSMTP.h"

void InstallProgrammHooks()
{
    TdmOT::InstallKorrekturRoutinen();
    TdmPreiseOT::InstallJahressollRoutinen();
    TdmDelete::DeleteAllTables = [](FbQuery &Query) { Datenbank().DeleteAllTables(Query); };
    TdmOT::ZeigeListe = [](const QStringList &Liste, const QString &Caption) {
        // The window lives on the stack, so it exists just for the duration of ShowListe.
        Td_FormSL window;
        window.ShowListe(Liste, Caption);
    };
    InstallAdressDialoge();
    Tam_Mailingliste::AdressEingabe = [](int AdrID, const QString &Art) {
        return am_AdressenEingabe_2012().EditAdresse(AdrID, Art);
    };
    Tam_Mailingliste::GruppeZuweisen = [](int GroupID) {
        // A group ID of 0 means that no group is given, and the dialog then starts through its
        // general Execute.
        return GroupID != 0 ? am_AdressenZuGruppenZuweisen().ExecuteGruppe(GroupID) : am_AdressenZuGruppenZuweisen().Execute();
    };
    // Previews and serial e-mail runs send through the program's mail service.
    InstallVorschauEmail();
    InstallSerienEmail();
    InstallICSProtokollFenster();
    InstallLaufDruck();
    InstallBeispieldaten();
}
