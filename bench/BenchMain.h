#pragma once
#include <benchmark/benchmark.h>

#include "scenes/Scenes.h"

// BENCHMARK_MAIN with the game's scenes registered first, as the game's own main does.
#define SHELFPOP_BENCHMARK_MAIN()                                   \
  int main(int argc, char** argv) {                                 \
    scenes::RegisterAll();                                          \
    benchmark::Initialize(&argc, argv);                             \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                            \
    benchmark::Shutdown();                                          \
    return 0;                                                       \
  }
