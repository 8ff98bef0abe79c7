// How the runner's line reader scales with the length of a line: one line of N bytes, and the
// same bytes as short lines, read through a file descriptor as the runner reads its script.
// Bytes per second should stay flat as N grows (linear time).
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "platform/script/LineReader.h"

namespace {
int ScriptFd(const std::string& text) {
  int fd = memfd_create("script", MFD_CLOEXEC);
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  return fd;
}

void ReadAll(benchmark::State& state, const std::string& text) {
  int fd = ScriptFd(text);
  for (auto _ : state) {
    ::lseek(fd, 0, SEEK_SET);
    platform::script::FdLineReader reader(fd);
    std::string line;
    size_t lines = 0;
    while (reader.Read(line) == platform::script::LineStatus::Line) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  ::close(fd);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.SetComplexityN(int64_t(text.size()));
}
}  // namespace

static void BM_OneLongLine(benchmark::State& state) {
  ReadAll(state, "# " + std::string(size_t(state.range(0)) - 3, 'x') + "\n");
}
BENCHMARK(BM_OneLongLine)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN);

static void BM_ShortLines(benchmark::State& state) {
  std::string text;
  while (text.size() < size_t(state.range(0))) text += "wait 0.1\n";
  ReadAll(state, text);
}
BENCHMARK(BM_ShortLines)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
