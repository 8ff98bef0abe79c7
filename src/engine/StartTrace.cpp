#include "engine/StartTrace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// The process's start in CLOCK_BOOTTIME milliseconds (the kernel keeps it in clock ticks),
// so that the marks also count loading and linking before main.
double ProcessStartMs() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // The command name is in parentheses and may hold spaces: count fields after the last ')'.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  // Field 3 (the state) follows; the start time is field 22.
  int field = 2;
  for (; *p && field < 22; ++p)
    if (*p == ' ') ++field;
  return double(std::strtoull(p, nullptr, 10)) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

}  // namespace

void StartMark(const char* what) {
  static const bool on = std::getenv("SHELFPOP_START_TRACE") != nullptr;
  if (!on) return;
  static const double origin = ProcessStartMs();
  std::fprintf(stderr, "start: %7.1f ms %s\n", NowMs() - origin, what);
}

}  // namespace engine
