#pragma once

namespace platform {

// SIGTERM and SIGINT ask a headless run to stop. The handler sets a flag and writes a byte
// into a pipe, so a runner blocked on reading its next command can wait on both and wake.
void InstallStopSignalHandlers();
bool StopSignalled();
// Readable once a stop signal arrived; -1 before the handlers are installed.
int StopSignalFd();
// Whether a loop is watching the flag (the runner, the demo). Until one is, a stop signal ends
// the process at once, as it would without the handlers, so nothing can wait through it.
void WatchStopSignals(bool on);
struct StopSignalWatch {
  StopSignalWatch() { WatchStopSignals(true); }
  ~StopSignalWatch() { WatchStopSignals(false); }
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;
};

}  // namespace platform
