/*
 * Passes device requests on to optional hooks; with none set, OpenURL reports false.
 */
#include "engine/App.h"

#include <chrono>

namespace engine {
void App::Vibrate() {
  ++vibrateCount;
  if (onVibrate) onVibrate();
}
bool App::OpenURL(const std::string& url) { return onOpenURL ? onOpenURL(url) : false; }
void App::Quit() {
  if (onQuit) onQuit();
}
int App::NowMillisecond() {
  if (millisecondSource) return millisecondSource();
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // The remainder is taken before narrowing, because the full millisecond count would overflow an
  // int.
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}
}  // namespace engine
