/*
 * Converts level types to their names and back, accepting the number as well when parsing.
 */
#include "game/levels/LevelType.h"

#include <charconv>

namespace game {

// Indexed by the enum's value, so the order must match LevelType.
static const char* kNames[] = {"EasyC1", "EasyC2", "MediumC1", "MediumC2", "HardC1", "HardC2"};

const char* LevelTypeName(LevelType t) {
  int i = int(t);
  return (i >= 0 && i < 6) ? kNames[i] : "?";
}

bool ParseLevelType(const std::string& s, LevelType& out) {
  for (int i = 0; i < 6; ++i)
    if (s == kNames[i]) {
      out = LevelType(i);
      return true;
    }
  int v = -1;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number from 0 to 5: "3" gives MediumC2, while "3x", "6" and empty
  // text fail and leave out untouched.
  if (r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0 && v < 6) {
    out = LevelType(v);
    return true;
  }
  return false;
}

}  // namespace game
