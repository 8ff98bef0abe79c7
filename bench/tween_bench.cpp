// How long the tween phase and particle simulation take on a busy frame: 1000 objects with
// running tweens (moves, scales, punches, spins) and four bursts of 200 particles.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/tween/Tween.h"

using namespace engine;

// Both benchmarks build their objects before the timed loop, so set-up stays out of the
// measurement. The first advances a whole World by 1/60 s per iteration, which carries its tweens
// and particle systems forward together. The second steps its World once, then only turns one
// system's particles into vertices in a DrawList.
static void BM_TweenFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < 1000; ++i) {
    GameObject* go = GameObject::Create("Item");
    switch (i % 4) {
      case 0:
        // Endless loops (-1), here and in the other cases, keep the 1000 tweens running however
        // many frames the benchmark takes.
        tween::LocalMoveTo(go, {3, 2, 0}, 1.f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        tween::ScaleTo(go, 1.3f, 0.5f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        tween::PunchScale(go, {0.3f, 0.3f, 0.3f}, 0.3f, 2, 1).SetLoops(-1);
        break;
      case 3:
        tween::LocalRotateTo(go, {0, 0, -180}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
        break;
    }
  }
  for (int i = 0; i < 4; ++i) {
    auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    ps->burstCount = 200;
    ps->loop = true;
    ps->lifetimeMin = ps->lifetimeMax = 5;
    ps->gravity = {0, -5};
  }
  for (auto _ : state) world.Step(1.f / 60);
}
BENCHMARK(BM_TweenFrame);

static void BM_ParticleDraw(benchmark::State& state) {
  World world;
  auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  ps->burstCount = 800;
  ps->maxParticles = 800;
  ps->lifetimeMin = ps->lifetimeMax = 1000;
  // The timed loop does not step the world again, so each pass draws what this one step left.
  world.Step(1.f / 60);
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    DrawContext ctx{list, Affine2{}};
    ps->Draw(ctx);
    benchmark::DoNotOptimize(list.vertices.data());
  }
}
BENCHMARK(BM_ParticleDraw);

BENCHMARK_MAIN();
