#include "StartAnzeige.h"

namespace {

std::unique_ptr<StartAnzeige> &Installed()
{
    static std::unique_ptr<StartAnzeige> anzeige;
    return anzeige;
}

}  // namespace

StartAnzeige *StartAnzeige::installed()
{
    return Installed().get();
}

std::unique_ptr<StartAnzeige> StartAnzeige::exchange(std::unique_ptr<StartAnzeige> Anzeige)
{
    std::swap(Installed(), Anzeige);
    return Anzeige;
}
