#pragma once
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Facts about the device and the application that the game asks for. The platform fills
// these in at start; tests set them directly.
struct App {
  static inline std::string version = SHELFPOP_VERSION;
  static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  static inline int sleepTimeout = -2;     // screen sleep time-out; -1 never sleep, -2 system setting
  static inline int vibrateCount = 0;      // how often the device vibrated (read by tests and dumps)
  static inline bool headless = false;
  static inline std::string dataDir;       // where the store and the analytics file live
  static inline std::string adsConfigPath; // --ads-config: the simulated networks' settings; empty: packaged
  static inline bool muted = false;        // --mute: no sound device, silent mixer
  static inline std::function<void()> onVibrate;
  static inline std::function<bool(const std::string&)> onOpenURL;  // returns whether it was opened
  static inline std::function<void()> onQuit;
  // Replaces the wall clock's millisecond, so that seeded runs repeat.
  static inline std::function<int()> millisecondSource;

  // Counts the times the app came back to the foreground (the platform raises it when its
  // window regains focus); components that react to a return compare it with what they saw.
  static inline int resumeCount = 0;

  static void Vibrate();
  static bool OpenURL(const std::string& url);
  static void Quit();
  static int NowMillisecond();  // the current wall-clock time's millisecond, 0..999
};

}  // namespace engine
