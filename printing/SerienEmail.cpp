/*
 * Keeps the one installed routine in a function-local static that owns it; exchange swaps, so the
 * caller then owns the replaced one.
 */
#include "SerienEmail.h"

namespace {

std::unique_ptr<SerienEmailVersand> &Installed()
{
    static std::unique_ptr<SerienEmailVersand> routine;
    return routine;
}

}  // namespace

SerienEmailVersand *SerienEmailVersand::installed()
{
    return Installed().get();
}

std::unique_ptr<SerienEmailVersand> SerienEmailVersand::exchange(std::unique_ptr<SerienEmailVersand> Routine)
{
    std::swap(Installed(), Routine);
    return Routine;
}
