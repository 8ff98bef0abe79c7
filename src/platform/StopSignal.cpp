#include "platform/StopSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace platform {

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_watched = 0;
int g_pipe[2] = {-1, -1};
extern "C" void OnStopSignal(int sig) {
  if (!g_watched) {
    // Nobody looks at the flag yet (start-up, data files, the store opening): the process
    // ends at once with the status a shell reports for the signal (143 for SIGTERM). Not by
    // re-raising it: that depends on how a runtime hands the signal on once the handler returns.
    ::_exit(128 + sig);
  }
  g_stop = 1;
  if (g_pipe[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &b, 1);  // async-signal-safe
  }
}
}  // namespace

void InstallStopSignalHandlers() {
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool StopSignalled() { return g_stop != 0; }
void WatchStopSignals(bool on) { g_watched = on ? 1 : 0; }
int StopSignalFd() { return g_pipe[0]; }

}  // namespace platform
