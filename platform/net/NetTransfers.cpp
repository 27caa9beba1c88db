/*
 * Keeps a process-wide atomic stop flag that nothing resets once set.
 */
#include "NetTransfers.h"

#include <atomic>

namespace {

std::atomic<bool> g_stopped = false;

}  // namespace

void StopNetworkTransfers()
{
    g_stopped = true;
}

bool NetworkTransfersStopped()
{
    return g_stopped;
}
