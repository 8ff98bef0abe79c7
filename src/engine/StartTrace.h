#pragma once

namespace engine {

// Start-up timing for finding where the first frame's time goes: with SHELFPOP_START_TRACE
// set, each mark writes "start: <ms since the process began> <what>" to stderr. Costs one
// branch when unset. Main thread or worker alike.
void StartMark(const char* what);

}  // namespace engine
