/*
 * Drives a game world from script lines at a fixed step and answers queries with JSON lines. Text
 * goes from Run through ExecuteLine, which parses it and adds the line number to errors, to
 * Execute, which carries out the command. Waits and pointer commands advance the game through
 * Step, the one place that polls the platform and notices a request to close. The stop flag is
 * never cleared once set: from then on Step does nothing and Run fetches no further line.
 */
#include "platform/script/Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <unordered_set>

#include "engine/Analytics.h"
#include "engine/DataFiles.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Web.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "platform/FrontEnd.h"

namespace platform::script {

using engine::Vec2;

// Rounds up so the steps cover the time: 0.51 s at 1/60 is 30.6 steps and gives 31. Infinity and
// NaN both fail the last comparison, so they give -1 just as a count that is too large does.
int64_t StepsFor(double seconds, double dt) {
  if (seconds <= 0 || dt <= 0) return 0;
  // The small slack keeps 0.5 s at 1/60 from becoming 31 steps through rounding.
  double steps = std::ceil(seconds / dt - 1e-6);
  // 2^63 is exact in a double; anything from it on has no int64_t.
  return steps < 9223372036854775808.0 ? int64_t(steps) : -1;
}

namespace {
std::string TooManySteps(const char* verb, double seconds, double dt) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: %g seconds at a step of %g seconds are more steps than can be counted", verb,
                seconds, dt);
  return text;
}
}  // namespace

Runner::Runner(engine::World& world, FrontEnd& frontEnd, std::ostream& out, double dt)
    : _world(world), _frontEnd(frontEnd), _out(out), _dt(dt) {}

void Runner::Step() {
  // Checked here so that multi-step commands can simply go on calling Step: after a stop, the
  // release step of a tap or drag passes without running a frame.
  if (_stop) return;
  // A refusal from the platform ends the run before the world moves, so no frame is simulated or
  // presented after it.
  if (!_frontEnd.PollEvents()) {
    _stop = true;
    return;
  }
  // The game's own files are read off the main thread; waiting for them here makes each one
  // arrive in the step after it was asked for, so runs repeat whatever the machine's load.
  engine::Web::SettleLocalReads();
  _world.Step(float(_dt));
  _frontEnd.Present(_world);
}

void Runner::Steps(int64_t n) {
  // The flag is read on each pass, so a long wait ends with the step that raised it instead of
  // counting through the rest.
  for (int64_t i = 0; i < n && !_stop; ++i) Step();
}

void Runner::Emit(const OrderedJson& j) {
  // Indent -1 keeps the value on one line, which is what lets a reader split replies at newlines.
  // The replace handler substitutes invalid UTF-8 in names or texts; the default handler would
  // throw.
  _out << j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) << '\n';
  _out.flush();
}

// A press and its release always land in different steps, so the event system sees a
// press frame and a release frame as it would from a finger.
void Runner::Tap(Vec2 p) {
  engine::Input::Queue(engine::Input::Kind::Press, p);
  Step();
  engine::Input::Queue(engine::Input::Kind::Release, p);
  Step();
}

// Shared by call and set. When several live components match the type, the first in the object's
// order is taken. The pointer stays owned by the object, and null comes with err filled in.
engine::Component* Runner::FindComponent(const Command& c, std::string& err) {
  engine::GameObject* go = _world.FindPath(c.path);
  if (!go) {
    err = "no object at '" + c.path + "'";
    return nullptr;
  }
  for (auto& comp : go->components())
    if (!comp->isDestroyed() && comp->GetType().IsA(c.type)) return comp.get();
  err = "'" + c.path + "' has no " + c.type + " component";
  return nullptr;
}

bool Runner::Execute(const Command& c, std::string& err) {
  using engine::Input;
  using engine::Time;
  switch (c.verb) {
    case Verb::Wait: {
      int64_t n = StepsFor(c.seconds, _dt);
      // Steps would run no passes for -1, so without this check an uncountable wait would look
      // like one that succeeded.
      if (n < 0) {
        err = TooManySteps("wait", c.seconds, _dt);
        return false;
      }
      Steps(n);
      return true;
    }
    case Verb::Frames:
      Steps(c.frames);
      return true;
    case Verb::Press:
      Input::Queue(Input::Kind::Press, c.from);
      Step();
      return true;
    case Verb::Move:
      Input::Queue(Input::Kind::Move, c.from);
      Step();
      return true;
    case Verb::Release:
      Input::Queue(Input::Kind::Release, c.from);
      Step();
      return true;
    case Verb::Tap:
      Tap(c.from);
      return true;
    case Verb::Drag: {
      int64_t n = StepsFor(c.seconds, _dt);
      if (n < 0) {
        err = TooManySteps("drag", c.seconds, _dt);
        return false;
      }
      // Even a drag of zero seconds needs one move, or the pointer would be released at the target
      // without having travelled there.
      n = std::max<int64_t>(1, n);
      Input::Queue(Input::Kind::Press, c.from);
      Step();
      for (int64_t i = 1; i <= n && !_stop; ++i) {
        // With n = 4, a drag from x = 100 to x = 300 moves to 150, 200, 250 and 300. The last
        // fraction is exactly 1, so the pointer reaches the target before the release. Press and
        // release take a step each, making n + 2 steps in total.
        Input::Queue(Input::Kind::Move, engine::Lerp(c.from, c.to, float(double(i) / double(n))));
        Step();
      }
      Input::Queue(Input::Kind::Release, c.to);
      Step();
      return true;
    }
    case Verb::Click: {
      engine::GameObject* go = _world.FindPath(c.path);
      if (!go) {
        err = "no object at '" + c.path + "'";
        return false;
      }
      if (!go->activeInHierarchy()) {
        err = "'" + c.path + "' is inactive, nothing there to click";
        return false;
      }
      // The point is worked out once, before the press, so press and release share it even if the
      // object moves in between.
      Tap(ScreenPointOf(*go));
      return true;
    }
    case Verb::Call: {
      engine::Component* comp = FindComponent(c, err);
      if (!comp) return false;
      std::string why;
      if (!comp->CallOp(c.member, c.args, &why)) {
        err = "call " + c.type + "." + c.member + ": " + why;
        return false;
      }
      return true;
    }
    case Verb::Set: {
      engine::Component* comp = FindComponent(c, err);
      if (!comp) return false;
      const engine::FieldInfo* f = comp->GetType().FindField(c.member);
      if (!f) {
        err = c.type + " has no field '" + c.member + "'";
        return false;
      }
      if (!f->set(*comp, c.value)) {
        err = "cannot set " + c.type + "." + c.member + " to '" + c.value + "'";
        return false;
      }
      return true;
    }
    case Verb::Load:
      // Checked first, so a misspelled name leaves the running scene as it was.
      if (!engine::World::SceneExists(c.name)) {
        err = "no scene named '" + c.name + "'";
        return false;
      }
      _world.LoadSceneNow(c.name);
      return true;
    case Verb::PrefSet:
      switch (c.prefType) {
        case PrefType::Int: engine::Prefs::SetInt(c.key, c.intValue); break;
        case PrefType::Float: engine::Prefs::SetFloat(c.key, c.floatValue); break;
        case PrefType::Text: engine::Prefs::SetString(c.key, c.value); break;
      }
      return true;
    case Verb::PrefDel:
      engine::Prefs::DeleteKey(c.key);
      return true;
    case Verb::TimeScale:
      // Waits are counted from the runner's own step, not from this scale: "wait 0.5" at 1/60
      // remains 30 steps whatever is set here.
      Time::timeScale = c.timeScale;
      return true;
    case Verb::Dump:
      // No path means the whole scene; a path limits the dump to that object and what lies below
      // it.
      if (c.path.empty()) {
        Emit(DumpScene(_world));
        return true;
      }
      if (engine::GameObject* go = _world.FindPath(c.path)) {
        Emit({{"object", DumpObject(_world, *go)}});
        return true;
      }
      err = "no object at '" + c.path + "'";
      return false;
    case Verb::Find: {
      OrderedJson paths = OrderedJson::array();
      std::unordered_set<const engine::GameObject*> seen;
      // The engine's own listing: active objects, creation order.
      for (engine::Component* comp : _world.AllComponents()) {
        if (!comp || comp->isDestroyed() || !comp->gameObject()->activeInHierarchy()) continue;
        // The order of the two tests matters. An object is recorded as seen only once a component
        // matches; recording it at a non-matching component would hide a match later in the list.
        // An object with two matching components is listed once.
        if (!comp->GetType().IsA(c.type) || !seen.insert(comp->gameObject()).second) continue;
        paths.push_back(_world.PathOf(comp->gameObject()));
      }
      Emit({{"find", c.type}, {"paths", std::move(paths)}});
      return true;
    }
    case Verb::Scene:
      Emit({{"scene", _world.SceneName()}});
      return true;
    case Verb::Time:
      Emit({{"time", double(Time::time)}, {"unscaledTime", double(Time::unscaledTime)}, {"frame", int64_t(Time::frameCount)},
            {"timeScale", float(Time::timeScale)}, {"suspended", _world.suspended()}});
      return true;
    case Verb::Prefs: {
      OrderedJson p = OrderedJson(engine::Prefs::Entries());
      TidyFloats(p);
      Emit({{"prefs", std::move(p)}});
      return true;
    }
    case Verb::Events: {
      OrderedJson events = OrderedJson::array();
      for (auto& e : engine::Analytics::Events()) events.push_back({{"t", e.t}, {"event", e.event}});
      Emit({{"events", std::move(events)}});
      return true;
    }
    case Verb::Log: {
      OrderedJson lines = OrderedJson::array();
      for (auto& l : engine::Log::Snapshot())
        lines.push_back({{"t", l.t}, {"level", l.error ? "error" : "debug"}, {"text", l.text}});
      Emit({{"log", std::move(lines)}});
      return true;
    }
    case Verb::Screenshot:
      // The front end fills err itself, and the reply is written only after it reports success, so
      // a program on the pipe can wait for that line before opening the image.
      if (!_frontEnd.Screenshot(_world, c.name, err)) return false;
      Emit({{"screenshot", c.name}});
      return true;
    case Verb::Texts: {
      std::vector<FrontEnd::TextSample> samples;
      if (!_frontEnd.ReadTexts(_world, samples, err)) return false;
      auto hex = [](engine::Color c) {
        // Clamping first keeps each channel within two hex digits, so the text is nine characters
        // long. A channel of 0.5 gives 127.5, which rounds to 128 and prints as 80.
        auto b = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        char s[16];
        std::snprintf(s, sizeof s, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
        return std::string(s);
      };
      OrderedJson texts = OrderedJson::array();
      // Contrast is cut to two decimals for reading: 4.5678 is scaled to 456.78, rounded to 457
      // and written as 4.57.
      for (auto& s : samples)
        texts.push_back({{"path", s.path}, {"text", s.text}, {"px", s.px}, {"rect", {s.x, s.y, s.w, s.h}},
                         {"color", hex(s.color)}, {"under", hex(s.under)},
                         {"contrast", std::round(double(s.contrast) * 100) / 100}});
      Emit({{"texts", std::move(texts)}});
      return true;
    }
    case Verb::Quit:
      // Only raises the flag; Run sees it before asking for another line and returns 0, so
      // quitting counts as success.
      _stop = true;
      return true;
  }
  return true;
}

bool Runner::ExecuteLine(const std::string& text, int line, std::string& err) {
  ParsedLine p = ParseLine(text, line);
  if (!p.ok()) {
    err = ScriptError(line, p.error);
    return false;
  }
  // A line can parse well and still hold no command; it succeeds without taking a step.
  if (!p.command) return true;
  std::string why;
  if (!Execute(*p.command, why)) {
    err = ScriptError(line, why);
    return false;
  }
  return true;
}

int Runner::Run(std::istream& in, std::ostream& errOut) {
  return Run(
      [&in](std::string& text) {
        if (!std::getline(in, text)) return Next::End;
        // The limit is inclusive, as in FdLineReader: a line of exactly 1048576 bytes is accepted
        // and one byte more is refused.
        return text.size() > kMaxScriptLine ? Next::TooLong : Next::Line;
      },
      errOut);
}

int Runner::Run(const std::function<Next(std::string&)>& nextLine, std::ostream& errOut) {
  std::string text, err;
  // Lines without a command are counted too, so the number in an error matches the script's own
  // line. The stop flag is tested before the source is asked, so a run that has quit does not
  // block waiting for input.
  for (int line = 1; !_stop; ++line) {
    Next next = nextLine(text);
    if (next == Next::End) break;
    if (next == Next::TooLong) {
      errOut << ScriptError(line, "line longer than " + engine::ByteSize(kMaxScriptLine)) << '\n';
      errOut.flush();
      return 2;
    }
    // Editors that save with a byte-order mark put it before the first command.
    if (line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!ExecuteLine(text, line, err)) {
      errOut << engine::Log::Printable(err) << '\n';  // the line quotes the script
      errOut.flush();
      return 2;
    }
  }
  return 0;
}

}  // namespace platform::script
