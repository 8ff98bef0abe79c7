#pragma once
// Readers for the fields of the game's data files. Each throws BadField with "field: what
// is wrong"; the loader adds the file name in front and turns it into its one-line error.
#include <nlohmann/json.hpp>
#include <string>

namespace scenes::fields {

using Json = nlohmann::json;

struct BadField {
  std::string what;
};

inline const Json& Need(const Json& o, const char* key, const std::string& at) {
  if (!o.is_object() || !o.contains(key)) throw BadField{at + key + ": missing"};
  return o.at(key);
}
inline int Int(const Json& v, const std::string& field, int lo, int hi) {
  if (!v.is_number_integer()) throw BadField{field + ": must be a whole number"};
  long long x = v.get<long long>();
  if (x < lo || x > hi)
    throw BadField{field + ": " + std::to_string(x) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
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
