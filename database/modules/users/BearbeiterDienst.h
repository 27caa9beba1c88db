#pragma once

class TSchreibAktion;

// The writes of the user administration that belong to the user alone (the user's address row
// and groups are written by the address input the user dialog hosts, in the same action).
namespace BearbeiterDienst {

// The carrier restriction of "Speichern" in the user dialog, in Aktion: extra value 61 of the
// user, the carrier whose facilities alone the user may work on (0: no restriction).
void SpeichereTraeger(TSchreibAktion &Aktion, int BearbeiterId, int TraegerId);

}  // namespace BearbeiterDienst
