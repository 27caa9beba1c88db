#pragma once

#include "Hook.h"

#include <QString>

class QWidget;

// The address windows that the folders above the address folder open: the read-only card of
// one address on a tab and the small address input. The address folder installs them at the
// program's start (InstallAdressDialoge), so that a caller needs no header of that folder.
struct AdressAufrufe {
    // A new card on TabSheet (not yet laid out).
    static inline Hook<QWidget *(QWidget *TabSheet)> Karte{"AdressAufrufe::Karte", "AdressAufrufe",
                                                          "Die Adresskarte ist nicht eingerichtet."};
    // Karte (made by Karte) shows the address AdrID, none for 0.
    static inline Hook<void(QWidget &Karte, int AdrID)> KarteZeigen{"AdressAufrufe::KarteZeigen", "AdressAufrufe",
                                                                    "Die Adresskarte ist nicht eingerichtet."};
    // A new address of kind Art in the small input titled Caption: its id when saved (Kurz :=
    // its short name), else 0.
    static inline Hook<int(const QString &Caption, const QString &Art, QString &Kurz)> NeueAdresse{
        "AdressAufrufe::NeueAdresse", "AdressAufrufe", "Die Adresseingabe ist nicht eingerichtet."};
    // The address AdrID in the small input; true when saved.
    static inline Hook<bool(int AdrID)> AdresseBearbeiten{"AdressAufrufe::AdresseBearbeiten", "AdressAufrufe",
                                                          "Die Adresseingabe ist nicht eingerichtet."};
};
