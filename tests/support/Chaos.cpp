/*
 * Plays the game with random input and checks rules after each frame, in episodes that a seed can
 * repeat. RunChaos plans a mode and a seed for each episode, and RunEpisodes builds, plays and
 * destroys them one at a time, since they share the game's statics. Play draws weighted actions,
 * which move the world through Tap, Drag and Frame; Frame steps once and then runs the mode's
 * invariants. The first break that is not skipped is kept by Fail, makes the stepping methods
 * return false and ends the whole run with a report. ReplayEpisode takes the same path with a
 * single seed.
 */
#include "Chaos.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "RandomAds.h"
#include "TestReset.h"
#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/ZephAdmobAdsManager.h"
#include "game/ads/appOpenManager.h"
#include "game/ads/showAD.h"
#include "game/gameplay/NewGameManager.h"
#include "game/menus/Loading_New.h"
#include "game/progress/GlobalValues.h"
#include "services/ads/SimAdNetworks.h"

namespace chaos {
using namespace engine;

namespace {
// Each frame has the same length whatever the real time taken, which a replay needs to meet the
// same states.
constexpr float kDt = 1.f / 60;
}

// The result depends on the run seed and the index alone. The index is raised by one because run
// seed 0 with index 0 would otherwise stay 0 through all the mixing.
uint64_t EpisodeSeed(uint64_t runSeed, int index) {
  // splitmix64: neighbouring episodes get unrelated seeds.
  uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + uint64_t(index + 1) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return (z ^ (z >> 31)) & 0x7FFFFFFFFFFFull;  // short enough to type back in
}

std::string Failure::Report() const {
  std::ostringstream s;
  s << "chaos: invariant \"" << invariant << "\" broken in mode " << mode << ", episode " << episode << " (seed "
    << episodeSeed << "), step " << step << ", frame " << frame << "\n  " << detail << "\n  steps:\n";
  for (auto& line : steps) s << "    " << line << "\n";
  s << "  replay: SHELFPOP_CHAOS_SEED=" << episodeSeed << " SHELFPOP_CHAOS_MODE=" << mode
    << " ./shelfpop_tests --gtest_filter=Chaos.Replay\n";
  return s.str();
}

// One seed feeds the action dice, the simulated ads and the game's Random. The dice get it
// altered, so that they and Random do not start from the same value.
Episode::Episode(const Mode& m, uint64_t s, int i, const Options& o)
    : dice(s ^ 0x5DEECE66Dull), mode(m), seed(s), index(i), _skip(o.skip), _verbose(o.verbose) {
  // The world is new; what lives in statics across scene loads is reset as a fresh start would.
  testsupport::ResetForTests();
  Log::SetEcho(o.verbose);
  game::ZephAdmobAdsManager::ResetRunState();
  game::appOpenManager::instance = nullptr;
  game::showAD::instance = nullptr;
  _headless = App::headless;
  App::headless = true;
  services::SimAdNetworks::UseConfig(testsupport::RandomAds(s));
  game::GlobalValues::ComboCount = 0;
  game::GlobalValues::HammerSelected = false;
  game::NewGameManager::levelRetry = false;
  game::Loading_New::SceneLoadingCompleted = nullptr;
  Random::InitState(s);
  // Milliseconds come from the seeded Random and not from a clock, so a replay sees the same
  // values.
  App::millisecondSource = [] { return Random::Range(0, 1000); };
}

Episode::~Episode() {
  services::SimAdNetworks::UseConfig(std::nullopt);
  game::ZephAdmobAdsManager::ResetRunState();
  App::millisecondSource = nullptr;
  App::headless = _headless;
}

void Episode::Fail(const std::string& invariant, const std::string& detail) {
  // Only the first break is kept; later ones are often just its consequences.
  if (_failure) return;
  if (std::find(_skip.begin(), _skip.end(), invariant) != _skip.end()) {
    // The first break of each episode is noted, for the first three episodes.
    if (_summary && _skippedHere.insert(invariant).second && _summary->skippedEpisodes[invariant]++ < 3)
      _summary->firstSkipped[invariant] += "\n    seed " + std::to_string(seed) + " (" + mode.name + "), step " + std::to_string(_step) +
                                           ", frame " + std::to_string(_frames) + ": " + detail;
    // Every break of a skipped invariant is counted here, even repeats within an episode. _failure
    // stays empty, so the episode plays on.
    if (_summary) ++_summary->skipped[invariant];
    return;
  }
  _failure.emplace(invariant, detail);
}

bool Episode::Frame() {
  if (_failure) return false;
  world.Step(kDt);
  ++_frames;
  for (auto& inv : mode.invariants) {
    inv.check(*this);
    if (_failure) return false;
  }
  return true;
}

// With n of 0 no frame runs, and the result only tells whether the episode is still unbroken.
bool Episode::Frames(int n) {
  for (int i = 0; i < n; ++i)
    if (!Frame()) return false;
  return !_failure;
}

Vec2 Episode::ScreenOf(const GameObject* g) { return Camera::WorldToScreen(g->transform().WorldCenter()); }

// Press and release fall in separate frames, so the game handles the press before beforeRelease
// looks at it. False means that the episode has failed, not that the tap missed.
bool Episode::Tap(Vec2 p) {
  Input::Queue(Input::Kind::Press, p);
  if (!Frame()) return false;
  if (beforeRelease) beforeRelease(p);
  Input::Queue(Input::Kind::Release, p);
  return Frame();
}

bool Episode::Drag(Vec2 a, Vec2 b, int moveFrames) {
  Input::Queue(Input::Kind::Press, a);
  if (!Frame()) return false;
  // At least one move is needed for the pointer to reach b before the release. With 4 moves it
  // passes 0.25, 0.5 and 0.75 of the way and then b itself, and the whole drag takes 6 frames.
  moveFrames = std::max(1, moveFrames);
  for (int i = 1; i <= moveFrames; ++i) {
    Input::Queue(Input::Kind::Move, Lerp(a, b, float(i) / float(moveFrames)));
    if (!Frame()) return false;
  }
  if (beforeRelease) beforeRelease(b);
  Input::Queue(Input::Kind::Release, b);
  return Frame();
}

bool Episode::TapObject(GameObject* g) { return g && Tap(ScreenOf(g)); }

// Nothing here tests whether something lies over a button, so one behind an ad overlay is listed
// too.
std::vector<Button*> Episode::Buttons() const {
  std::vector<Button*> out;
  for (Button* b : FindObjectsOfType<Button>())
    if (b->enabled() && b->interactable && b->gameObject()->activeInHierarchy()) out.push_back(b);
  return out;
}

std::string Episode::BindingsOf(const Button* b) {
  std::string out;
  for (auto& d : b->onClick.Describe()) out += (out.empty() ? "" : "+") + d;
  return out.empty() ? "(listener)" : out;
}

std::vector<GameObject*> Episode::AdOverlays() const {
  std::vector<GameObject*> out;
  GameObject* canvas = const_cast<World&>(world).FindPath("AdNetworkCanvas");
  if (!canvas) return out;
  for (auto& c : canvas->children())
    if (!c->isDestroyed() && c->name == "AdOverlay") out.push_back(c.get());
  return out;
}

std::optional<Failure> Episode::Play(const Options& o, Summary& s) {
  auto fail = [&]() -> std::optional<Failure> {
    Failure f;
    f.episodeSeed = seed;
    f.mode = mode.name;
    f.invariant = _failure->first;
    f.detail = _failure->second;
    f.episode = index;
    f.step = _step;
    f.frame = _frames;
    f.steps = _steps;
    return f;
  };
  _summary = &s;
  if (!mode.start(*this)) {
    Fail("start", "the mode's scene did not come up");
    return fail();
  }
  if (_failure) return fail();
  int total = 0;
  for (auto& a : mode.actions) total += a.weight;
  for (_step = 0; _step < o.steps; ++_step) {
    // Draw until an action applies; waiting always does, so give up after a few draws.
    std::optional<std::string> did;
    const Action* ran = nullptr;
    for (int tries = 0; tries < 12 && !did; ++tries) {
      // Each weight is taken off r until it drops below zero. With weights 3, 1 and 2, an r of 3
      // becomes 0 after the first action and -1 at the second, which is chosen. If that action
      // declines by returning nothing, a new r is drawn.
      int r = dice.Int(0, total - 1);
      for (auto& a : mode.actions) {
        if ((r -= a.weight) >= 0) continue;
        _lastAction = a.name;
        // The action itself steps frames, so the frame it began at is noted first for the log
        // line.
        const int64_t before = _frames;
        did = a.act(*this);
        if (did) {
          ran = &a;
          std::string line = "#" + std::to_string(_step) + " f" + std::to_string(before) + " " + a.name + ": " + *did;
          if (_verbose) std::printf("%s\n", line.c_str());
          _steps.push_back(std::move(line));
        }
        break;
      }
    }
    if (ran) ++s.actions[ran->name];
    ++s.steps;
    if (_failure) return fail();
    // Often the next action comes in the same frame; otherwise after a random pause.
    const int gap = dice.Chance(0.25) ? 0 : dice.Int(1, o.maxGapFrames);
    if (gap) _steps.back() += " +" + std::to_string(gap);
    if (!Frames(gap)) return fail();
  }
  // A break in finish is reported with a step one past the last action's number.
  _step = o.steps;
  _lastAction = "finish";
  if (mode.finish) mode.finish(*this);
  if (_failure) return fail();
  return std::nullopt;
}

namespace {
Summary RunEpisodes(const std::vector<Mode>& modes, const Options& o, const std::vector<std::pair<size_t, uint64_t>>& plan) {
  Summary s;
  for (size_t i = 0; i < plan.size(); ++i) {
    const Mode& m = modes[plan[i].first];
    auto e = std::make_unique<Episode>(m, plan[i].second, int(i), o);
    auto f = e->Play(o, s);
    s.frames += e->frame();
    ++s.episodes;
    // The frame count and the failure have been taken from the episode by now, so it can go and
    // undo its global settings before the run continues or stops.
    e.reset();
    if (f) {
      s.failure = std::move(f);
      break;
    }
  }
  return s;
}
}  // namespace

Summary RunChaos(const std::vector<Mode>& modes, const Options& o) {
  std::vector<std::pair<size_t, uint64_t>> plan;
  // Modes take turns: with 3 of them, episodes 0 to 3 play modes 0, 1, 2 and 0. The list must not
  // be empty, as its size is the divisor.
  for (int i = 0; i < o.episodes; ++i) plan.emplace_back(size_t(i) % modes.size(), EpisodeSeed(o.seed, i));
  return RunEpisodes(modes, o, plan);
}

// The options must match the first run as well: maxGapFrames shapes the dice's pauses, and skip
// decides which break ends the episode.
Summary ReplayEpisode(const Mode& mode, uint64_t episodeSeed, const Options& o) {
  return RunEpisodes({mode}, o, {{0, episodeSeed}});
}

}  // namespace chaos
