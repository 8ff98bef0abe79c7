/*
 * Splits a descriptor's bytes into lines, blocking in poll when the buffer holds no complete one.
 * Buffered lines are handed out first, so a stop request is noticed only once more input is
 * needed.
 */
#include "platform/script/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform::script {

LineStatus FdLineReader::Read(std::string& line) {
  for (;;) {
    auto nl = _buffer.find('\n', _start + _scanned);
    // A newline beyond the limit is treated as not found, which leads to TooLong below.
    if (nl != std::string::npos && nl - _start <= _maxLine) {
      line.assign(_buffer, _start, nl - _start);
      _start = nl + 1;
      _scanned = 0;
      // The consumed front goes once it outweighs the rest, so the moves add up to the input.
      if (_start > _buffer.size() / 2) {
        _buffer.erase(0, _start);
        _start = 0;
      }
      return LineStatus::Line;
    }
    _scanned = _buffer.size() - _start;
    if (_scanned > _maxLine) return LineStatus::TooLong;
    pollfd p[2] = {{_fd, POLLIN, 0}, {_stopFd, POLLIN, 0}};
    if (::poll(p, _stopFd >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return LineStatus::End;
    }
    if (_stopFd >= 0 && p[1].revents) return LineStatus::End;
    char chunk[65536];
    ssize_t n = ::read(_fd, chunk, sizeof chunk);
    if (n > 0) {
      _buffer.append(chunk, size_t(n));
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Input ending in "quit" without a newline yields that line here; the next call finds the
    // buffer empty and returns End.
    if (n == 0 && _buffer.size() > _start) {
      line.assign(_buffer, _start, std::string::npos);
      _buffer.clear();
      _start = _scanned = 0;
      return LineStatus::Line;
    }
    return LineStatus::End;
  }
}

}  // namespace platform::script
