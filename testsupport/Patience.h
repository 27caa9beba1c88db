#pragma once

// How long a test waits for an event (a server listening, a thread ending, a print job done)
// before it calls the wait hung: far above what the slowest busy machine takes, so that a
// verdict never depends on the machine's load. A wait stops as soon as its event has come;
// only a hang costs the whole bound, and CTest's own timeout (600 s) stays above it.
constexpr int PatienceMs = 240000;
