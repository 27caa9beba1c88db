/*
 * Fills the function hooks through which the input frames and other folders open address dialogs,
 * so that those callers need not include the dialog classes. Nothing is shown while the hooks are
 * set; a dialog is made when its hook is called. A hook has to be assigned before its first use,
 * hence the place in the start-up.
 */
#include "AdressDialoge.h"

#include "AdressAufrufe.h"
#include "am_AdressenEingabeKlein.h"
#include "am_BLZEingabe.h"
#include "am_UniversEingabe.h"
#include "am_rvAdressKarte.h"
#include "fr_AdressenEigenschaften.h"

void InstallAdressDialoge()
{
    Td4FrameEingabeOT::BLZEingabe = [] {
        QString blz;
        am_BLZEingabe().Neu(blz);
        return blz;
    };
    Td4FrameEingabeOT::UniversEingabe = [](int ListNr, const QString &Titel) {
        return am_UniversEingabe().Neu(ListNr, Titel);
    };
    AdressAufrufe::Karte = [](QWidget *TabSheet) -> QWidget * { return new Tam_rvAdressKarte(TabSheet); };
    AdressAufrufe::KarteZeigen = [](QWidget &Karte, int AdrID) {
        // The cast is unchecked, so Karte must be a widget that the Karte hook above returned.
        static_cast<Tam_rvAdressKarte &>(Karte).ShowAdresse(AdrID);
    };
    AdressAufrufe::NeueAdresse = [](const QString &Caption, const QString &Art, QString &Kurz) {
        return am_AdressenEingabeKlein().NeueAdresse(Caption, Art, Kurz);
    };
    AdressAufrufe::AdresseBearbeiten = [](int AdrID) { return am_AdressenEingabeKlein().EditAdresse(AdrID); };
    TAdressRahmen::Erzeugen = [](QWidget *Panel, QWidget *Owner, FbTransaction *Transaction) -> TAdressRahmen * {
        return Td4FrameEingabeOT::Create<Tfr_AdressenEigenschaften>(Panel, Owner, Transaction);
    };
    TAdressRahmen::DialogGroesse = Tfr_AdressenEigenschaften::DialogGroesse;
    TAdressRahmen::DialogAnSchriftAnpassen = Tfr_AdressenEigenschaften::DialogAnSchriftAnpassen;
}
