#pragma once
#include <ifaddrs.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"

namespace platform {

// The address as it may be handed to the system: http or https only, white space trimmed
// from both ends, a host present, no white space or control characters inside. Empty when
// refused.
std::string CheckedURL(std::string_view url);

// Starts the desktop's opener (xdg-open, found on PATH) with the checked address as its one
// argument; no shell is involved. Reaped in the background unless `wait`, which waits for it
// and reports whether it succeeded.
bool OpenURLWithSystem(std::string_view url, bool wait = false);

// Reachability read from the machine's interfaces, without any traffic: an interface that is
// up, not loopback, with a routable address means the local network is there.
engine::NetworkReachability ReachabilityOf(const ifaddrs* interfaces);
engine::NetworkReachability LocalReachability();

// What headless runs asked to open, in order (they open nothing).
const std::vector<std::string>& RecordedURLs();
void ClearRecordedURLs();

// Fills in engine::App's device hooks for this run: opening links (recorded when headless),
// vibration (a rumble where a haptic device exists; headless only counts) and reachability
// (headless keeps the default, so runs repeat on any machine).
void InstallAppFacts(bool headless);

}  // namespace platform
