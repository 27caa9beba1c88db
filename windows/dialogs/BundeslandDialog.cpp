/*
 * Connects the federal-state question of BundeslandAbfrage with the dialog of the key combo box,
 * converting the number it delivers into a TLand.
 */
#include "BundeslandDialog.h"

#include "BundeslandAbfrage.h"
#include "qj_EingabeKeyCombobox.h"

#include <cstdint>

namespace {

class DialogBundeslandAbfrage : public BundeslandAbfrage {
public:
    TLand Frage() override
    {
        std::uint8_t nr = 0;
        am_EingabeKeyComboBox()->AskBundesland(nr);
        // AskBundesland returns only with a state of the table.
        return TLand::AusNr(nr).value_or(TLand::Standard);
    }
};

}  // namespace

void InstallBundeslandDialog()
{
    // The new object passes into the ownership of BundeslandAbfrage.
    BundeslandAbfrage::exchange(std::make_unique<DialogBundeslandAbfrage>());
}
