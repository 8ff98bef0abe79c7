/*
 * Gives each progress value its own integer entry in Prefs. Nothing is cached here: every getter
 * reads the store again, so callers change a total by reading it, computing and writing the result
 * back.
 */
#include "game/progress/GlobalValues.h"

#include "engine/prefs/Prefs.h"

namespace game {
using engine::Prefs;

// Without a stored value the player is on level 1, not 0.
int GlobalValues::CurrentLevel() { return Prefs::GetInt(kCurrentLevel, 1); }
void GlobalValues::SetCurrentLevel(int v) { Prefs::SetInt(kCurrentLevel, v); }
int GlobalValues::TotalCoins() { return Prefs::GetInt(kTotalCoins, 0); }
void GlobalValues::SetTotalCoins(int v) { Prefs::SetInt(kTotalCoins, v); }
int GlobalValues::TotalStars() { return Prefs::GetInt(kTotalStars, 0); }
void GlobalValues::SetTotalStars(int v) { Prefs::SetInt(kTotalStars, v); }
// The defaults of 2 here and below act as a starting stock: with no key stored, a caller that adds
// 3 writes 5.
int GlobalValues::TotalShuffles() { return Prefs::GetInt(kTotalShuffles, 2); }
void GlobalValues::SetTotalShuffles(int v) { Prefs::SetInt(kTotalShuffles, v); }
int GlobalValues::TotalTimeFreezes() { return Prefs::GetInt(kTotalTimeFreezes, 2); }
void GlobalValues::SetTotalTimeFreezes(int v) { Prefs::SetInt(kTotalTimeFreezes, v); }
int GlobalValues::TotalHammers() { return Prefs::GetInt(kTotalHammers, 2); }
void GlobalValues::SetTotalHammers(int v) { Prefs::SetInt(kTotalHammers, v); }
int GlobalValues::TotalSpins() { return Prefs::GetInt(kTotalSpins, 2); }
void GlobalValues::SetTotalSpins(int v) { Prefs::SetInt(kTotalSpins, v); }
int GlobalValues::TotalTime() { return Prefs::GetInt(kTotalTime, 2); }
void GlobalValues::SetTotalTime(int v) { Prefs::SetInt(kTotalTime, v); }

}  // namespace game
