#pragma once

#include "FbField.h"
#include "TDateTime.h"

#include <QString>

class TSchreibAktion;

// The writes of the settings dialogs: their parameter values, the own sender address of the
// mail settings and the dated parameters of the history page.
namespace ParameterDienst {

// A parameter row as a settings dialog read it: its id (0: there was none) and its value.
struct TGelesen {
    int Id = 0;
    FbValue Wert;
};

// Stores Wert (empty as NULL) under the global parameter Name (QJ_PAR), in Aktion. A row that
// was read is updated only while it still holds its value as read; a name without a row gets a
// new one, unless another workstation has added it meanwhile. Both are refused with "Der
// Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.". Nothing is
// written when Wert is the value as read. The row as it is stored now.
TGelesen SpeichereGlobal(TSchreibAktion &Aktion, const QString &Name, const QString &Wert, const TGelesen &Gelesen);
// Stores Wert (empty as NULL) under the global parameter Name in Aktion, whatever its row holds
// now (a name without a row gets one): for values that come from elsewhere than a dialog.
void SpeichereGlobal(TSchreibAktion &Aktion, const QString &Name, const QString &Wert);
// The same for a parameter of the user AdrId (QJ_ADR_PAR; 0: of all users); a new row holds
// from Von on, without end.
TGelesen SpeichereFuerBearbeiter(TSchreibAktion &Aktion, int AdrId, const QString &Name, const QString &Wert,
                                 const TGelesen &Gelesen, TDateTime Von);

// The own address's e-mail (the sender of the program's mails), in Aktion.
void SpeichereEigeneEmail(TSchreibAktion &Aktion, const QString &Email);

// "Neu" and "Bearbeiten" of the history page, as one action: kind Art holds Wert from Von on
// (QJ_SET_PARHIS_INT); the row's id.
int SpeichereHistorie(int Art, TDateTime Von, int Wert);
// "Löschen" of the history page, as one action.
void LoescheHistorie(int Id);

}  // namespace ParameterDienst
