#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// A child process with pipes on its standard input, output and error, for tests that drive
// the real binary. Lines are read as they come, so a test can talk to it turn by turn.
class Process {
 public:
  explicit Process(const std::vector<std::string>& args) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&_pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) _pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    _in = in[1];
    _out = out[0];
    _err = err[0];
  }
  ~Process() {
    CloseInput();
    if (_pid > 0 && !_reaped) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    if (_out >= 0) close(_out);
    if (_err >= 0) close(_err);
  }
  Process(const Process&) = delete;

  bool started() const { return _pid > 0; }
  void Signal(int sig) {
    if (_pid > 0 && !_reaped) kill(_pid, sig);
  }
  void Write(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      ssize_t n = ::write(_in, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  void CloseInput() {
    if (_in >= 0) close(_in);
    _in = -1;
  }
  // The next line of standard output without its newline; false at the end of the output.
  // The time limit only keeps a broken child from hanging the suite.
  bool ReadLine(std::string& line, int limitMs = 60000) {
    for (;;) {
      auto nl = _outBuf.find('\n');
      if (nl != std::string::npos) {
        line = _outBuf.substr(0, nl);
        _outBuf.erase(0, nl + 1);
        return true;
      }
      // Standard error is read alongside, so the child never blocks on a full pipe there.
      pollfd p[2] = {{_out, POLLIN, 0}, {_errOpen ? _err : -1, POLLIN, 0}};
      if (poll(p, 2, limitMs) <= 0) return false;
      char buf[4096];
      if (p[1].revents) {
        ssize_t n = ::read(_err, buf, sizeof buf);
        if (n <= 0)
          _errOpen = false;
        else
          _errBuf.append(buf, size_t(n));
      }
      if (!p[0].revents) continue;
      ssize_t n = ::read(_out, buf, sizeof buf);
      if (n <= 0) return false;
      _outBuf.append(buf, size_t(n));
    }
  }
  // Closes the input (unless asked not to), collects the rest of both outputs and returns
  // the exit code. A child that does not finish within the limit (for one quiet spell of its
  // outputs) is killed.
  int Wait(bool closeInput = true, int limitMs = 60000) {
    if (closeInput) CloseInput();
    if (!DrainBoth(limitMs)) kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& out() const { return _outBuf; }  // after Wait: what was not read as lines
  const std::string& err() const { return _errBuf; }

 private:
  // Both at once, so a child filling one pipe never waits on a test reading the other.
  bool DrainBoth(int limitMs) {
    bool outOpen = true, errOpen = _errOpen;
    char buf[4096];
    while (outOpen || errOpen) {
      pollfd p[2] = {{outOpen ? _out : -1, POLLIN, 0}, {errOpen ? _err : -1, POLLIN, 0}};
      if (poll(p, 2, limitMs) <= 0) return false;
      for (int i = 0; i < 2; ++i) {
        if (!p[i].revents) continue;
        ssize_t n = ::read(i == 0 ? _out : _err, buf, sizeof buf);
        if (n <= 0)
          (i == 0 ? outOpen : errOpen) = false;
        else
          (i == 0 ? _outBuf : _errBuf).append(buf, size_t(n));
      }
    }
    return true;
  }
  pid_t _pid = -1;
  bool _reaped = false;
  bool _errOpen = true;
  int _in = -1, _out = -1, _err = -1;
  std::string _outBuf, _errBuf;
};

}  // namespace testsupport
