#pragma once

namespace platform {

// SIGTERM and SIGINT ask a headless run to stop. The handler sets a flag and writes a byte
// into a pipe, so a runner blocked on reading its next command can wait on both and wake.
void InstallStopSignalHandlers();
bool StopSignalled();
// Readable once a stop signal arrived; -1 before the handlers are installed.
int StopSignalFd();

}  // namespace platform
