#pragma once
// Forked children for tests. Kill tests: a child works and reports as it goes, the parent
// kills it with SIGKILL at a chosen report (SDL turns SIGTERM into a quit event) and then
// checks what survived. Tests that change something process-wide (a resource limit) run
// their body in a child with RunInChild.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The child's end of the report pipe: one line a report. A child that cannot report ends
// with status 4.
class KillReports {
 public:
  explicit KillReports(int fd) : _fd(fd) {}
  void Send(const std::string& line = "");

 private:
  int _fd;
};

struct ChildEnd {
  std::vector<std::string> reports;  // every report the child made before it died, in order
  int status = 0;                    // as waitpid gives it
  bool killed() const;               // by our SIGKILL rather than ending on its own
  bool exited(int code) const;       // ended on its own with this exit code
  std::string Describe() const;      // "exited with 3", "killed by signal 9"
};

// Forks; the child runs `work`, which may end the child with `_exit(code)` on a failure of
// its own; when `work` returns the child waits to be killed. The parent reads reports until
// it has `killAfter` of them (or the child ends), waits `delayUs` more so that the kill lands
// in the middle of the child's work, kills and reaps it, and collects the reports still in
// the pipe: those were made before the kill too. A child that stays quiet for a minute is
// killed as well, so a fault cannot hang the suite.
ChildEnd ForkAndKill(int killAfter, const std::function<void(KillReports&)>& work, int delayUs = 0);

// Runs `work` in a forked child, which exits with what it returns, and waits for the child.
// A child still running after a minute is killed, so a fault cannot hang the suite.
ChildEnd RunInChild(const std::function<int()>& work);

}  // namespace testsupport
