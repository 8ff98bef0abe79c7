#include "ForkAndKill.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

namespace testsupport {

void KillReports::Send(const std::string& line) {
  const std::string text = line + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
    if (n <= 0) ::_exit(4);
    done += size_t(n);
  }
}

bool ChildEnd::killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

bool ChildEnd::exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

std::string ChildEnd::Describe() const {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "exited with " + std::to_string(WEXITSTATUS(status));
}

namespace {
// A fork copies only the calling thread: one forked while another thread holds a lock (the
// allocator's, say) leaves the child stuck on it for good. Threads an earlier test left to
// finish by themselves (a web request, a network's worker) get a few seconds to end first.
void WaitForOtherThreadsToEnd() {
  namespace fs = std::filesystem;
  for (int waited = 0; waited < 5000; waited += 10) {
    std::error_code ec;
    auto tasks = fs::directory_iterator("/proc/self/task", ec);
    if (ec || std::distance(tasks, fs::directory_iterator()) <= 1) return;
    ::usleep(10000);
  }
}

// Reads what is there into `buf` and moves whole lines to `out`; false at the end of the pipe
// or after `limitMs` without a byte.
bool ReadSome(int fd, std::string& buf, std::vector<std::string>& out, int limitMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, limitMs) <= 0) return false;
  char chunk[4096];
  ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n <= 0) return false;
  buf.append(chunk, size_t(n));
  for (size_t nl; (nl = buf.find('\n')) != std::string::npos; buf.erase(0, nl + 1)) out.push_back(buf.substr(0, nl));
  return true;
}
}  // namespace

ChildEnd ForkAndKill(int killAfter, const std::function<void(KillReports&)>& work, int delayUs) {
  ChildEnd result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  WaitForOtherThreadsToEnd();
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    ::close(fds[0]);
    KillReports reports(fds[1]);
    work(reports);
    for (;;) ::pause();
  }
  ::close(fds[1]);
  constexpr int kQuietLimitMs = 60000;
  std::string buf;
  while (int(result.reports.size()) < killAfter && ReadSome(fds[0], buf, result.reports, kQuietLimitMs)) {
  }
  if (delayUs > 0) ::usleep(useconds_t(delayUs));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &result.status, 0);
  while (ReadSome(fds[0], buf, result.reports, 0)) {
  }
  ::close(fds[0]);
  return result;
}

ChildEnd RunInChild(const std::function<int()>& work) {
  ChildEnd result;
  WaitForOtherThreadsToEnd();
  pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) ::_exit(work());
  for (int waited = 0; ::waitpid(pid, &result.status, WNOHANG) == 0; ++waited) {
    if (waited == 60000) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &result.status, 0);
      break;
    }
    ::usleep(1000);
  }
  return result;
}

}  // namespace testsupport
