#pragma once
#include <string>

namespace game {

// The typed front for the player's progress and stock in the persistent store. Getters
// return the table's default while a key is absent; setters write through without
// clamping or flushing (callers refresh their own labels).
class GlobalValues {
 public:
  // Stored keys. Shuffles and time freezes keep their historical key texts; saved games
  // depend on them.
  static constexpr const char* kCurrentLevel = "CurrentLevel";
  static constexpr const char* kTotalCoins = "TotalCoins";
  static constexpr const char* kTotalStars = "TotalStars";
  static constexpr const char* kTotalShuffles = "TotalRockets";
  static constexpr const char* kTotalTimeFreezes = "TotalTimeFreeze";
  static constexpr const char* kTotalHammers = "TotalHammers";
  static constexpr const char* kTotalSpins = "TotalSpins";
  static constexpr const char* kTotalTime = "TotalTime";

  static int CurrentLevel();
  static void SetCurrentLevel(int v);
  static int TotalCoins();
  static void SetTotalCoins(int v);
  static int TotalStars();
  static void SetTotalStars(int v);
  static int TotalShuffles();
  static void SetTotalShuffles(int v);
  static int TotalTimeFreezes();
  static void SetTotalTimeFreezes(int v);
  static int TotalHammers();
  static void SetTotalHammers(int v);
  static int TotalSpins();
  static void SetTotalSpins(int v);
  static int TotalTime();
  static void SetTotalTime(int v);

  // Process-wide, not stored: zero at start-up.
  static inline int ComboCount = 0;
  static inline bool HammerSelected = false;
};

// Other keys that several parts of the game share.
namespace keys {
constexpr const char* timerBtn = "timerBtn";
constexpr const char* shuffleButton = "shuffleButton";
constexpr const char* timeFreezeBtn = "timeFreezeBtn";
constexpr const char* hammerBtn = "hammerBtn";
constexpr const char* Sound = "Sound";
constexpr const char* Music = "Music";
constexpr const char* SoundVolume = "SoundVolume";
constexpr const char* MusicVolume = "MusicVolume";
constexpr const char* Vibration = "Vibration";
constexpr const char* Timebottom = "Timebottom";
constexpr const char* Level = "Level";
constexpr const char* Levels = "Levels";
constexpr const char* Coins = "Coins";
// A reward item's key: its name followed by its id in decimal ("Skin" and 3 give "Skin3").
inline std::string RewardItem(const std::string& rewardName, int id) { return rewardName + std::to_string(id); }
}  // namespace keys

}  // namespace game
