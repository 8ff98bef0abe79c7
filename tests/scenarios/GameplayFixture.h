#pragma once
// The gameplay scene loaded headless at a fixed step, with helpers to drive it like a player.
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

namespace testsupport {

constexpr float kStepDt = 1.f / 60;

inline void StepFor(engine::World& w, float seconds) {
  for (int i = 0, n = int(seconds / kStepDt + 0.5f); i < n; ++i) w.Step(kStepDt);
}

// A finger drag from a to b in screen pixels: press, twelve moves, release, each followed by
// `step` (one frame of the caller's own stepping).
template <class StepFn>
void DragScreen(engine::Vec2 a, engine::Vec2 b, StepFn&& step) {
  using engine::Input;
  Input::Queue(Input::Kind::Press, a);
  step();
  for (int i = 1; i <= 12; ++i) {
    Input::Queue(Input::Kind::Move, engine::Lerp(a, b, i / 12.f));
    step();
  }
  Input::Queue(Input::Kind::Release, b);
  step();
}
inline void DragScreen(engine::World& w, engine::Vec2 a, engine::Vec2 b) {
  DragScreen(a, b, [&w] { w.Step(kStepDt); });
}

// Plays the running board with the move finder until it is empty or no move is left;
// returns the number of moves made.
inline int PlayBoardToEmpty(engine::World& w, int maxMoves = 400) {
  game::LevelHolder* board = game::LevelHolder::Instance.get();
  int moves = 0;
  while (board && board->ItemsLeft() > 0 && moves < maxMoves) {
    auto m = game::FindBoardMove(*board, unsigned(moves));
    if (!m) {
      StepFor(w, 0.5f);  // clears and layer changes still running
      if (!game::FindBoardMove(*board, unsigned(moves))) break;
      continue;
    }
    DragScreen(w, m->fromScreen, m->toScreen);
    StepFor(w, 0.3f);
    ++moves;
  }
  return moves;
}

struct GameplayScene {
  static constexpr float kDt = 1.f / 60;
  engine::World world;

  explicit GameplayScene(uint64_t seed, int level = 1, bool retry = false, int screenWidth = 1080,
                         int screenHeight = 1920) {
    using namespace engine;
    world.screenWidth = screenWidth;
    world.screenHeight = screenHeight;
    // The clock and input start with the new world. A store a test opened stays open; a retry
    // is the same run going on and keeps what it holds.
    Log::SetEcho(false);
    Log::ClearCapture();
    if (!retry) Prefs::DeleteAll();
    game::GlobalValues::SetCurrentLevel(level);
    game::GlobalValues::ComboCount = 0;
    game::GlobalValues::HammerSelected = false;
    game::NewGameManager::levelRetry = retry;
    Random::InitState(seed);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    world.LoadSceneNow("Scenes/GamPlayNew");
    Step(2);
  }
  ~GameplayScene() { engine::App::millisecondSource = nullptr; }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  void Wait(float s) { Step(int(s / kDt + 0.5f)); }
  void Drag(engine::Vec2 a, engine::Vec2 b) { DragScreen(world, a, b); }
  static engine::Vec2 ScreenOf(engine::GameObject* g) {
    return engine::Camera::WorldToScreen(g->transform().WorldCenter());
  }
  game::LevelHolder* Board() { return game::LevelHolder::Instance.get(); }
  game::NewGameManager* Manager() { return game::NewGameManager::Instance.get(); }
  std::vector<game::BoxHolder*> Boxes() {
    std::vector<game::BoxHolder*> out;
    for (auto& b : Board()->GetBoxHolders()) out.push_back(b.get());
    return out;
  }
  static std::string NameIn(game::ItemSlot* s) { return game::BoxHolder::GetItemName(s); }
  // Plays moves until the board is empty; returns the number of moves made.
  int PlayToEmpty(int maxMoves = 400) {
    int moves = PlayBoardToEmpty(world, maxMoves);
    Wait(1.5f);
    return moves;
  }
  // A seed whose start picks a board with (or without) a second layer at this level.
  static uint64_t SeedFor(bool secondLayer, int level = 1) {
    for (uint64_t s = 1; s < 300; ++s) {
      GameplayScene sc(s, level);
      if (sc.Board() && sc.Board()->useSecondLayer == secondLayer) return s;
    }
    return 0;
  }
};

}  // namespace testsupport
