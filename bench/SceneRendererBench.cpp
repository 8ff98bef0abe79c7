// How long building a frame's draw list takes for a busy board: 500 item pictures, each
// on its own nested canvas as the game's items are, and 50 labels.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

// The world is built once and never stepped, so the timed loop repeats BuildDrawList on an
// unchanging scene and refills the same list. One root canvas holds the boxes, and each box holds
// a label and ten items that carry sorted canvases of their own. No surface exists here, so the
// measured time contains no drawing.
static void BM_BuildDrawList(benchmark::State& state) {
  World world;
  world.screenWidth = 540;
  world.screenHeight = 960;
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 64;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  world.Build([&] {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    for (int b = 0; b < 50; ++b) {
      GameObject* box = GameObject::CreateUI("Box", canvas);
      box->transform().anchoredPosition = {float(b % 5) * 200 - 400, float(b / 5) * 180 - 800};
      box->transform().sizeDelta = {190, 170};
      box->AddComponent<Image>();
      GameObject* label = GameObject::CreateUI("Label", box);
      label->transform().Stretch();
      label->AddComponent<Text>()->text = "Box number " + std::to_string(b);
      for (int i = 0; i < 10; ++i) {
        GameObject* item = GameObject::CreateUI("Item", box);
        // Three columns and four rows: i = 9 falls in column 0, row 3, at (-60, 60).
        item->transform().anchoredPosition = {float(i % 3) * 60 - 60, float(i / 3) * 40 - 60};
        item->transform().sizeDelta = {56, 56};
        auto* c = item->AddComponent<Canvas>();
        c->overrideSorting = true;
        // Neighbours alternate between orders 5 and 6.
        c->sortingOrder = 5 + i % 2;
        item->AddComponent<Image>()->sprite = sprite;
      }
    }
  });
  DrawList list;
  for (auto _ : state) {
    BuildDrawList(world, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  // Read after the loop, so it describes the last build, at four vertices to a quad.
  state.counters["quads"] = double(list.vertices.size() / 4);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
