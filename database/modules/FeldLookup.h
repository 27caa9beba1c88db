#pragma once

#include "FbField.h"

#include <QString>

#include <functional>

class FbConnection;

// The texts list columns show in place of a stored id or code: facility, user and address
// short names, code-list entries, role short names, address kinds. Until the settings cache
// holds these lists, every column reads its texts itself: its handler looks each key up
// once through a read-only transaction of Connection and keeps the text as long as the
// handler lives (in a table model: as long as the model). NULL, and a key without a row,
// show as the empty text. Connection must outlive the handlers; it may connect later.
namespace FeldLookup {

using TextHandler = std::function<QString(const FbField &)>;

// KURZ of the facility (QJ_KITA) with the field's id.
TextHandler KitaKurz(FbConnection &Connection);
// KURZ of the user (QJ_ADR of kind "B") with the field's id.
TextHandler BearbeiterKurz(FbConnection &Connection);
// KURZ of the address (QJ_ADR) with the field's id.
TextHandler AdresseKurz(FbConnection &Connection);
// KURZ + " - " + BEZ of the code-list entry (QJ_UNIVERS) with the field's id.
TextHandler UniversKurzBez(FbConnection &Connection);
// The stored value + " - " + BEZ of the first entry (by BEZ) of code list TitelId whose KURZ
// is the stored value (trimmed, any case); empty when that BEZ is empty.
TextHandler UniversKurzBezByKurz(FbConnection &Connection, int TitelId);
// KURZ of the role (QJ_ROLLE) with the field's id.
TextHandler RolleKurz(FbConnection &Connection);
// BEZ of the first entry (by BEZ) of status list TitelId (QJ_STATUS) with the stored code
// (any case).
TextHandler StatusBez(FbConnection &Connection, int TitelId);

}  // namespace FeldLookup
