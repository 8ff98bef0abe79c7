#pragma once
// A seeded random player for whole scenes, headless. It runs episodes: each gets a fresh world
// and store, its own seed (drawn from the run's seed), a mode's set-up, then random steps from
// the mode's table of actions, at random gaps of zero or more frames, so that several actions
// can land in one frame and anywhere inside timed sequences. Every frame is stepped here, and
// after each one every invariant of the mode is checked. The first broken invariant ends the
// run with the episode's seed and its step list; running that seed again (see the README's
// soak section) replays the episode frame for frame.
//
// Pointer actions go through the engine's input queue, as the automation runner's do.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace chaos {

class Episode;

// The episode's own random source; the game keeps its own (seeded from the same seed).
class Dice {
 public:
  explicit Dice(uint64_t seed) : _g(seed) {}
  int Int(int lo, int hiInclusive) { return std::uniform_int_distribution<int>(lo, hiInclusive)(_g); }
  float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_g); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_g) < p; }
  template <class V>
  auto& Pick(V& v) {
    return v[size_t(Int(0, int(v.size()) - 1))];
  }

 private:
  std::mt19937_64 _g;
};

// One entry of a mode's action table. `act` returns what it did, for the step list, or
// nothing when it does not apply now (another action is drawn).
struct Action {
  const char* name;
  int weight;
  std::function<std::optional<std::string>(Episode&)> act;
};

// Checked after every frame; a broken one calls Episode::Fail with its values.
struct Invariant {
  const char* name;
  std::function<void(Episode&)> check;
};

// A play mode: how an episode starts, what may happen and what must hold.
struct Mode {
  const char* name;
  // Sets up the store and loads the mode's scene (the world is fresh); false: could not start.
  std::function<bool(Episode&)> start;
  std::vector<Action> actions;
  std::vector<Invariant> invariants;
  // Called once after the last step, while the world is still up (checks for what is owed).
  std::function<void(Episode&)> finish;
};

struct Options {
  uint64_t seed = 1;
  int episodes = 10;
  int steps = 40;        // actions per episode
  int maxGapFrames = 45;  // frames between two actions: 0 (same frame) up to this
  bool verbose = false;   // print every step as it runs (replays)
  // Invariants (by name) whose breaks are only counted, so that a run can look past a fault
  // already known to find the next one.
  std::vector<std::string> skip;
};

struct Failure {
  uint64_t episodeSeed = 0;
  std::string mode, invariant, detail;
  int episode = 0, step = 0;
  int64_t frame = 0;
  std::vector<std::string> steps;
  std::string Report() const;
};

struct Summary {
  int episodes = 0, steps = 0;
  int64_t frames = 0;
  std::map<std::string, int> actions;  // how often each action ran
  std::map<std::string, int> skipped;  // breaks of skipped invariants, by invariant
  std::map<std::string, int> skippedEpisodes;  // episodes in which each was broken
  std::map<std::string, std::string> firstSkipped;  // where, in the first few of those episodes
  std::optional<Failure> failure;
};

// The seed of episode `index` of a run.
uint64_t EpisodeSeed(uint64_t runSeed, int index);

// Runs `o.episodes` episodes, cycling through the modes, until the first failure.
Summary RunChaos(const std::vector<Mode>& modes, const Options& o);
// Replays one episode from its seed (as printed in a failure).
Summary ReplayEpisode(const Mode& mode, uint64_t episodeSeed, const Options& o);

class Episode {
 public:
  Episode(const Mode& mode, uint64_t seed, int index, const Options& o);
  ~Episode();

  engine::World world;
  std::shared_ptr<void> user;  // the mode's own state for this episode
  // Called with the screen point of every release this player sends, just before it is
  // queued (a mode reads what lies under it: a button about to be clicked).
  std::function<void(engine::Vec2)> beforeRelease;
  Dice dice;
  const Mode& mode;
  const uint64_t seed;
  const int index;

  // One frame of the world, then every invariant; false once something failed.
  bool Frame();
  bool Frames(int n);
  bool failed() const { return _failure.has_value(); }
  // Reports a broken invariant (the first one counts).
  void Fail(const std::string& invariant, const std::string& detail);
  int64_t frame() const { return _frames; }
  int step() const { return _step; }

  // Pointer input through the engine's queue, one event per frame, as the runner sends it.
  bool Tap(engine::Vec2 p);
  bool Drag(engine::Vec2 a, engine::Vec2 b, int moveFrames);
  // A tap on the centre of the object; false when the episode failed meanwhile.
  bool TapObject(engine::GameObject* g);
  static engine::Vec2 ScreenOf(const engine::GameObject* g);

  // Active, interactable buttons of the running scene and the run-wide objects, in listing order.
  std::vector<engine::Button*> Buttons() const;
  // "Type.Operation" of every binding of a button's click, for the step list and the ledger.
  static std::string BindingsOf(const engine::Button* b);
  // Full-screen ad overlays of the simulated networks now on screen.
  std::vector<engine::GameObject*> AdOverlays() const;

  // The step being run, for invariants that want to know what the player just did.
  const std::string& lastAction() const { return _lastAction; }

  // Runs the episode; the failure, if any.
  std::optional<Failure> Play(const Options& o, Summary& s);

 private:
  std::optional<std::pair<std::string, std::string>> _failure;
  std::vector<std::string> _skip;
  std::set<std::string> _skippedHere;
  Summary* _summary = nullptr;
  std::vector<std::string> _steps;
  std::string _lastAction;
  int64_t _frames = 0;
  int _step = -1;
  bool _verbose = false;
  bool _headless = false;
};

}  // namespace chaos
