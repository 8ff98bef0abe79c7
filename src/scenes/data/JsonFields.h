#pragma once
// Readers for the fields of the game's data files. Each throws BadField with "field: what
// is wrong"; engine::ReadJsonDataFile adds the file name in front and turns it into its
// one-line error.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/DataFiles.h"

namespace scenes::fields {

using Json = nlohmann::json;

using BadField = engine::DataFieldError;
using engine::OnlyKnownKeys;

inline const Json& Need(const Json& o, const char* key, const std::string& at) {
  if (!o.is_object() || !o.contains(key)) throw BadField{at + key + ": missing"};
  return o.at(key);
}
// Whether v is a whole number from lo to hi, read without wrapping: the parser keeps numbers
// past the signed 64-bit range as unsigned, and narrowing either kind would make a huge number
// look small.
inline bool WholeIn(const Json& v, long long lo, long long hi, long long& out) {
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    unsigned long long u = v.get<unsigned long long>();
    if (hi < 0 || u > static_cast<unsigned long long>(hi) || static_cast<long long>(u) < lo) return false;
    out = static_cast<long long>(u);
    return true;
  }
  long long x = v.get<long long>();
  if (x < lo || x > hi) return false;
  out = x;
  return true;
}
inline int Int(const Json& v, const std::string& field, int lo, int hi) {
  if (!v.is_number_integer()) throw BadField{field + ": must be a whole number"};
  long long x = 0;
  if (!WholeIn(v, lo, hi, x))
    throw BadField{field + ": " + v.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return int(x);
}
inline float Num(const Json& v, const std::string& field, float lo, float hi) {
  if (!v.is_number()) throw BadField{field + ": must be a number"};
  double x = v.get<double>();
  if (!(x >= lo && x <= hi))
    throw BadField{field + ": " + v.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  return float(x);
}
inline bool Bool(const Json& v, const std::string& field) {
  if (!v.is_boolean()) throw BadField{field + ": must be true or false"};
  return v.get<bool>();
}
inline std::string Text(const Json& v, const std::string& field) {
  if (!v.is_string()) throw BadField{field + ": must be a text"};
  return v.get<std::string>();
}

}  // namespace scenes::fields
