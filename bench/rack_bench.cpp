// The rack mode's heaviest frame: the largest rack level (most bottles on the most racks),
// played to its win by the rack autoplayer, measured mid-win (the win panel's pop-up with its
// ten flying stars and filling bar, the spinning shine, the swinging multiplier arrow, the
// confetti) as update plus software draw against a bare SDL loop making that same frame's
// drawing calls (FrameCopies.h: the same pixels, checked), with the full-screen dim and the
// rotated quads among them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "automation/RackAutoPlayer.h"
#include "engine/App.h"
#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/WinPopUp.h"
#include "platform/headless/HeadlessSurface.h"
#include "scenes/data/RackData.h"

#include "FrameCopies.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;

// The level of data/rack-levels.json with the most bottles, the most racks breaking ties.
std::string LargestLevel(int& bottles, int& racks) {
  std::string err, best;
  bottles = racks = -1;
  auto levels = scenes::LoadRackLevels(DataFile("rack-levels.json"), err);
  if (!levels) return best;
  for (const auto& lv : *levels) {
    int b = 0;
    for (const auto& r : lv.racks)
      for (const auto& s : r.slots) b += !s.empty();
    int n = int(lv.racks.size());
    if (b > bottles || (b == bottles && n > racks)) best = lv.name, bottles = b, racks = n;
  }
  return best;
}

struct Scene {
  std::unique_ptr<platform::HeadlessSurface> surface;
  World world;
  DrawList list;
  bench::FrameCopies bare;
  bench::ComposedCopies composing;  // the same, keeping the still part in a texture
  std::string level, error;
  int bottles = 0, racks = 0;
  Ref<GameObject> winPanel;
  Ref<game::WinPopUp> popup;

  Scene() {
    Log::SetEcho(false);
    SDL_Init(SDL_INIT_VIDEO);
    surface = std::make_unique<platform::HeadlessSurface>(1080, 1920);
    Time::Reset();
    Input::Reset();
    Random::InitState(7);
    App::millisecondSource = [] { return Random::Range(0, 1000); };
    level = LargestLevel(bottles, racks);
    if (level.empty() || !world.LoadSceneNow(level)) {
      error = "no rack level to load";
      return;
    }
    world.Step(kDt);
    GameObject* controller = world.FindPath("RackCanvas/LevelController");
    winPanel = world.FindPath("RackCanvas/WinGame");
    auto* player = controller ? controller->GetComponent<scenes::RackAutoPlayer>() : nullptr;
    if (!player || !winPanel) {
      error = "the rack scene has no autoplayer or win panel";
      return;
    }
    player->playing = true;
    for (int i = 0; i < 60 * 240 && !winPanel->activeInHierarchy(); ++i) world.Step(kDt);
    if (!winPanel->activeInHierarchy()) {
      error = "the autoplayer did not win " + level;
      return;
    }
    if (GameObject* p = world.FindPath("RackCanvas/WinGame/Panel/Popup")) popup = p->GetComponent<game::WinPopUp>();
    if (!popup) {
      error = "the win panel has no pop-up";
      return;
    }
    for (int i = 0; i < 30; ++i) world.Step(kDt);  // the panel has scaled in; stars are flying
    UpdateAndDraw();
    Capture();
  }
  // Plays the win's pop-up again (stars, bar, shine) and its confetti once the last round has
  // had its time, so that every measured frame is mid-win; the arrow swings throughout.
  void KeepWinning() {
    if (++framesSinceWin < kWinFrames) return;
    framesSinceWin = 0;
    if (popup->innerbar) popup->innerbar->fillAmount = 0;
    if (popup->shinepic) popup->shinepic->SetActive(true);
    popup->StartCoroutine(popup->delaytime());
    if (auto* gph = game::GamePlayHandler::Instance.get())
      if (gph->finalparticles) gph->finalparticles->Play();
  }
  static constexpr int kWinFrames = 150;  // the pop-up's ten stars take two seconds
  int framesSinceWin = 0;
  void UpdateAndDraw() {
    world.Step(kDt);
    BuildDrawList(world, list);
    surface->Draw(list);
  }
  void Capture() { bare.Capture(list, *surface); }
  bool MidWin() const { return winPanel && winPanel->activeInHierarchy(); }
};
Scene& S() {
  static Scene s;
  return s;
}

// Engine frame (update, draw list, software draw) against the bare loop drawing that same
// frame, alternating frame by frame; thread CPU time, so a busy machine blurs neither.
void BM_RackMidWinRatio(benchmark::State& state) {
  if (!S().error.empty()) return state.SkipWithError(S().error.c_str());
  if (!bench::RunRatio(state, S().bare, *S().surface, S().list, [] { S().KeepWinning(); }, [] { S().UpdateAndDraw(); },
                        &S().composing))
    return;
  if (!S().MidWin()) return state.SkipWithError("the win panel closed during the run");
  state.counters["bottles"] = S().bottles;
  state.counters["racks"] = S().racks;
  state.SetLabel(S().level);
}
BENCHMARK(BM_RackMidWinRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// The same frames, update only.
void BM_RackMidWinUpdate(benchmark::State& state) {
  if (!S().error.empty()) return state.SkipWithError(S().error.c_str());
  for (auto _ : state) {
    S().KeepWinning();
    S().world.Step(kDt);
  }
}
BENCHMARK(BM_RackMidWinUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

SHELFPOP_BENCHMARK_MAIN()
