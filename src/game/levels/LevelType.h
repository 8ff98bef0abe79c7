#pragma once
#include <cstdint>
#include <string>

namespace game {

// Difficulty of a generated level. The order matters: everything above EasyC2 fits the
// screen alike.
enum class LevelType : int32_t { EasyC1 = 0, EasyC2 = 1, MediumC1 = 2, MediumC2 = 3, HardC1 = 4, HardC2 = 5 };

const char* LevelTypeName(LevelType t);
bool ParseLevelType(const std::string& s, LevelType& out);  // by name or number

}  // namespace game
