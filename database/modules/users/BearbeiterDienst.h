#pragma once

#include <QtGlobal>

class TSchreibAktion;
struct FbValue;

// The writes of the user administration that belong to the user alone (the user's address row
// and groups are written by the address input the user dialog hosts, in the same action).
namespace BearbeiterDienst {

// The carrier restriction of "Speichern" in the user dialog, in Aktion: extra value 61 of the
// user, the carrier whose facilities alone the user may work on (0: no restriction).
void SpeichereTraeger(TSchreibAktion &Aktion, int BearbeiterId, int TraegerId);

// "Passwort ändern", as one action (TdmRecht::WritePasswort): the user's password hash becomes
// Hash, but only while the stored one is still Gelesen (as the list read it).
void SetzePasswort(int BearbeiterId, const FbValue &Gelesen, qint32 Hash);
// "Alle Passworte löschen", as one action.
void LoeschePassworte();

}  // namespace BearbeiterDienst
