#pragma once
#include <cstddef>
#include <string>

namespace platform::script {

// No command needs a line anywhere near this long; a longer one is a script error, and it is
// never held in memory whole.
constexpr size_t kMaxScriptLine = 1u << 20;

enum class LineStatus { Line, End, TooLong };

// Reads lines from a file descriptor as they arrive (a pipe, a terminal, a file). Each byte
// is looked at once, so one long line costs as little per byte as many short ones.
class FdLineReader {
 public:
  explicit FdLineReader(int fd, int stopFd = -1, size_t maxLine = kMaxScriptLine)
      : _fd(fd), _stopFd(stopFd), _maxLine(maxLine) {}
  // The next line without its newline (a last line without one still counts). End at the end
  // of the input, on a read error, or once stopFd (when not -1) becomes readable; TooLong when
  // the line passes maxLine bytes before its end.
  LineStatus Read(std::string& line);

 private:
  int _fd, _stopFd;
  size_t _maxLine;
  std::string _buffer;
  size_t _start = 0;    // where the unread part of _buffer begins
  size_t _scanned = 0;  // how far past _start no newline was found
};

}  // namespace platform::script
