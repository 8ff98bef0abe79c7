// Start-up cost of the art and sound kits: every picture drawn and every clip synthesised
// from nothing, as the game does once when it starts. Each should stay well under 300 ms.
#include <benchmark/benchmark.h>

#include "assets/art/ArtKit.h"
#include "assets/sounds/SoundKit.h"
#include "engine/Assets.h"

namespace {

// Pictures are drawn when first needed; here every one of them is drawn at once.
void BM_ArtKitMakeAll(benchmark::State& state) {
  scenes::ArtKit::MakeAll();  // the first run also opens the font files
  engine::Texture::RealizeDeferred(1e9);
  for (auto _ : state) {
    engine::Assets::Clear();
    scenes::ArtKit::MakeAll();
    engine::Texture::RealizeDeferred(1e9);
  }
  state.counters["sprites"] = double(scenes::ArtKit::Names().size());
}
BENCHMARK(BM_ArtKitMakeAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SoundKitMakeAll(benchmark::State& state) {
  for (auto _ : state) {
    engine::Assets::Clear();
    scenes::SoundKit::MakeAll();
  }
  state.counters["clips"] = double(scenes::SoundKit::Names().size());
}
BENCHMARK(BM_SoundKitMakeAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
