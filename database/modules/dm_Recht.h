#pragma once

#include "SingleInstances.h"

// Rights and the administrator mode. Least behaviour until rights management is built in its
// own work: it is never on, so nobody has to log in.
class TdmRecht {
public:
    // True when rights management is switched on; always false for now.
    bool RechteverwaltungAktiv() const { return false; }
};

// The module, created on first use.
inline TdmRecht &dmRecht()
{
    return SingleInstance<TdmRecht>::get();
}
