#pragma once

// What every network transfer of the program (CurlEasy) shares: the low-speed limit, and the
// end of all transfers when the program ends.

// A transfer fails when, on average over its low-speed time, fewer than this many bytes per
// second move: a server that completed the handshake and then stalls. The time is set per
// transfer (HttpsDownload::LowSpeedSeconds); this is its default.
inline constexpr int LowSpeedBytesPerSecond = 10;
inline constexpr int DefaultLowSpeedSeconds = 60;

// Ends every network transfer of the process for good: a running one aborts within about a
// second as if cancelled, a later one at once. The program calls it when it ends, so that no
// thread keeps the end waiting for a server. Any thread.
void StopNetworkTransfers();
bool NetworkTransfersStopped();
