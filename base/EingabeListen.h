#pragma once

#include "TvzkKeyList.h"

#include <functional>

// The lists that the choice dialog of the controls (Tam_EingabeKeyComboBox) offers and cannot
// read itself. The settings cache of the data modules installs them when it is created: its
// address-group and facility lists. A question whose list is not installed raises an error.
struct TEingabeKeyComboBoxListen {
    // "Nicht zugeordnet." with the empty key, then one entry per address group keyed by its id;
    // the previous choice is kept when it still exists.
    std::function<TvzkKeyList()> Adressgruppen;
    // "[nicht zugeordnet]" with the empty key, then the facilities (of the carrier when
    // TraegerId > 0); the only real facility chosen.
    std::function<TvzkKeyList(int TraegerId)> Einrichtungen;
};
TEingabeKeyComboBoxListen &EingabeKeyComboBoxListen();
