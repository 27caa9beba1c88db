/*
 * Keeps one replaceable asker for the federal state; until another is installed, it offers the
 * names from TLand::Alle through the user interaction.
 */
#include "BundeslandAbfrage.h"

#include "UserInteraction.h"

#include <QStringList>

namespace {

// Asks through the user interaction's choice of an entry, again after every cancel.
class InteractionBundeslandAbfrage : public BundeslandAbfrage {
public:
    TLand Frage() override
    {
        QStringList namen;
        for (const TLand &land : TLand::Alle)
            namen << land.Name();
        // Only a state ends the loop: a cancelled choice and an index for which AusId gives
        // nothing both ask again, with index back at 0.
        for (;;) {
            int index = 0;
            if (!UserInteraction::current().chooseItem(QStringLiteral("Region"),
                                                       QStringLiteral("Bitte wählen Sie Ihre Region aus:"), namen, index))
                continue;
            if (const std::optional<TLand> land = TLand::AusId(index))
                return *land;
        }
    }
};

std::unique_ptr<BundeslandAbfrage> &Installed()
{
    static std::unique_ptr<BundeslandAbfrage> installed = std::make_unique<InteractionBundeslandAbfrage>();
    return installed;
}

}  // namespace

BundeslandAbfrage &BundeslandAbfrage::current()
{
    return *Installed();
}

std::unique_ptr<BundeslandAbfrage> BundeslandAbfrage::exchange(std::unique_ptr<BundeslandAbfrage> Abfrage)
{
    if (!Abfrage)
        Abfrage = std::make_unique<InteractionBundeslandAbfrage>();
    // After the swap Abfrage holds the replaced implementation. The caller now owns it, and
    // references taken earlier from current() last only as long as it does.
    std::swap(Installed(), Abfrage);
    return Abfrage;
}
