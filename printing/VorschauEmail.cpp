/*
 * Keeps the one installed routine in a function-local static that owns it; installed() lends a
 * pointer, valid until the next exchange.
 */
#include "VorschauEmail.h"

namespace {

std::unique_ptr<VorschauEmail> &Installed()
{
    static std::unique_ptr<VorschauEmail> routine;
    return routine;
}

}  // namespace

VorschauEmail *VorschauEmail::installed()
{
    return Installed().get();
}

std::unique_ptr<VorschauEmail> VorschauEmail::exchange(std::unique_ptr<VorschauEmail> Routine)
{
    std::swap(Installed(), Routine);
    return Routine;
}
