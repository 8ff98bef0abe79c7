#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/script/Dump.h"
#include "platform/script/LineReader.h"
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
  using Next = LineStatus;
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

// How many fixed steps cover `seconds`: at least that long, never a step more; -1 when that
// is more steps than a 64-bit count holds.
int64_t StepsFor(double seconds, double dt);

}  // namespace platform::script
