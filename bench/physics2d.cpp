// Cost of one physics step and of a pointer pick in a busy rack level: 20 rack triggers and
// 180 bottles drifting over them, so contacts start and end every frame.
#include <benchmark/benchmark.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;

namespace {
struct Level {
  World world;
  std::vector<GameObject*> bottles;
  Level() {
    Time::Reset();
    for (int i = 0; i < 20; ++i) {
      auto* rack = GameObject::Create("Rack");
      rack->transform().SetPosition({float(i % 4) * 2.5f - 4, float(i / 4) * 1.6f - 4});
      auto* c = rack->AddComponent<BoxCollider2D>();
      c->size = {2.2f, 1.2f};
      c->isTrigger = true;
    }
    for (int i = 0; i < 180; ++i) {
      auto* b = GameObject::Create("Bottle");
      b->AddComponent<CircleCollider2D>()->radius = 0.25f;
      bottles.push_back(b);
    }
  }
  void Move(int frame) {
    for (size_t i = 0; i < bottles.size(); ++i) {
      float t = frame * 0.02f + float(i) * 0.7f;
      bottles[i]->transform().SetPosition({5 * std::sin(t), 4.5f * std::cos(t * 1.3f)});
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  int frame = 0;
  for (auto _ : state) {
    level.Move(frame++);
    level.world.Get<Physics2D>().Step();
  }
  state.counters["contacts"] = double(level.world.Get<Physics2D>().ContactCount());
}
BENCHMARK(BM_PhysicsStep);

void BM_OverlapPoint(benchmark::State& state) {
  Level level;
  level.Move(0);
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics2D::OverlapPoint({std::sin(x) * 4, std::cos(x) * 4}));
    x += 0.1f;
  }
}
BENCHMARK(BM_OverlapPoint);
}  // namespace

BENCHMARK_MAIN();
