// SIGTERM ends a headless run at any moment: a loop that watches the flag stops cleanly, and
// before one does (start-up, a read that blocks) the process ends at once with status 143.
#include "platform/StopSignal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace {
// A child that installs the handlers and then blocks in a read nobody answers; what SIGTERM
// does to it. The parent gives up (and kills it) after a few seconds, so a fault cannot hang
// the suite. Only async-signal-safe calls run in the child.
struct Outcome {
  bool ended = false;      // within the time limit
  bool bySignal = false;   // killed by the signal itself
  int exitCode = -1;
};
Outcome BlockedChild(bool watched) {
  int ready[2], never[2];
  if (::pipe(ready) != 0 || ::pipe(never) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    platform::InstallStopSignalHandlers();
    platform::WatchStopSignals(watched);
    char b = 1;
    [[maybe_unused]] ssize_t w = ::write(ready[1], &b, 1);
    if (watched) {
      // A watching loop waits on its input and the stop pipe together.
      pollfd p[2] = {{never[0], POLLIN, 0}, {platform::StopSignalFd(), POLLIN, 0}};
      ::poll(p, 2, 10000);
      ::_exit(platform::StopSignalled() ? 0 : 3);
    }
    char c;
    [[maybe_unused]] ssize_t r = ::read(never[0], &c, 1);  // restarted after the handler
    ::_exit(4);
  }
  char b;
  [[maybe_unused]] ssize_t r = ::read(ready[0], &b, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into the read
  ::kill(pid, SIGTERM);
  Outcome o;
  int status = 0;
  for (int i = 0; i < 300; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      o.ended = true;
      o.bySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
      o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!o.ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  for (int fd : {ready[0], ready[1], never[0], never[1]}) ::close(fd);
  return o;
}
}  // namespace

TEST(StopSignal, EndsAProcessBlockedBeforeAnyLoopWatchesAndStopsAWatchingLoopCleanly) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer only queues a signal that arrives in a blocking call and runs the handler
  // when the call returns, which a restarted read never does.
  GTEST_SKIP() << "signal handlers are deferred under ThreadSanitizer";
#endif
  Outcome blocked = BlockedChild(false);
  EXPECT_TRUE(blocked.ended) << "SIGTERM was swallowed while nothing looked at the flag";
  EXPECT_EQ(blocked.exitCode, 128 + SIGTERM);
  Outcome watching = BlockedChild(true);
  EXPECT_TRUE(watching.ended);
  EXPECT_FALSE(watching.bySignal);
  EXPECT_EQ(watching.exitCode, 0);
}
