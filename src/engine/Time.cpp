#include "engine/Time.h"

namespace engine {
namespace {
Clock g_processClock;
// Set by the main thread as worlds come and go; read on every Time access.
std::atomic<Clock*> g_shown{&g_processClock};
}  // namespace

Clock& CurrentClock() { return *g_shown.load(std::memory_order_relaxed); }

void ShowClock(Clock* clock) { g_shown.store(clock ? clock : &g_processClock, std::memory_order_relaxed); }

}  // namespace engine
