#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/script/Dump.h"
#include "platform/script/Script.h"

namespace engine {
class World;
class Component;
}

namespace platform {
class FrontEnd;
}

namespace platform::script {

// Carries out runner commands against a world at a fixed step. Queries write one JSON line
// each to `out`, flushed at once, so another program can drive the runner through a pipe.
class Runner {
 public:
  Runner(engine::World& world, FrontEnd& frontEnd, std::ostream& out, double dt);

  // Runs one command; false with err set when it cannot be carried out (no such object,
  // operation, field, scene; a value that does not fit; a file that cannot be written).
  bool Execute(const Command& c, std::string& err);
  // Reads, parses and runs lines until the input ends, `quit`, or the game or the platform
  // asks to stop. Returns 0, or 2 after writing "script line N: ..." to errOut (also for a
  // line longer than kMaxScriptLine).
  int Run(std::istream& in, std::ostream& errOut);
  // The same over any source of lines.
  enum class Next { Line, End, TooLong };
  int Run(const std::function<Next(std::string&)>& nextLine, std::ostream& errOut);
  // Runs one line of text (the demo's moves); false with err set like Run's message.
  bool ExecuteLine(const std::string& text, int line, std::string& err);

  // One fixed step: platform events, the world's frame, the front end's present.
  void Step();
  void Steps(int64_t n);
  // Ends the run after the current step (quit, the game quitting, SIGTERM).
  void RequestStop() { _stop = true; }
  bool stopped() const { return _stop; }
  double dt() const { return _dt; }

 private:
  void Emit(const OrderedJson& j);
  void Tap(engine::Vec2 p);
  engine::Component* FindComponent(const Command& c, std::string& err);

  engine::World& _world;
  FrontEnd& _frontEnd;
  std::ostream& _out;
  double _dt;
  bool _stop = false;
};

// No command needs a line anywhere near this long; a longer one is a script error, and it is
// never held in memory whole.
constexpr size_t kMaxScriptLine = 1u << 20;

// Reads lines from a file descriptor as they arrive (a pipe, a terminal, a file). Each byte
// is looked at once, so one long line costs as little per byte as many short ones.
class FdLineReader {
 public:
  explicit FdLineReader(int fd, int stopFd = -1, size_t maxLine = kMaxScriptLine)
      : _fd(fd), _stopFd(stopFd), _maxLine(maxLine) {}
  // The next line without its newline (a last line without one still counts). End at the end
  // of the input, on a read error, or once stopFd (when not -1) becomes readable; TooLong when
  // the line passes maxLine bytes before its end.
  Runner::Next Read(std::string& line);

 private:
  int _fd, _stopFd;
  size_t _maxLine;
  std::string _buffer;
  size_t _start = 0;    // where the unread part of _buffer begins
  size_t _scanned = 0;  // how far past _start no newline was found
};

// How many fixed steps cover `seconds`: at least that long, never a step more; -1 when that
// is more steps than a 64-bit count holds.
int64_t StepsFor(double seconds, double dt);

}  // namespace platform::script
