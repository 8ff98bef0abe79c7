/*
 * Converts text and scene values into typed fields, and looks up type records and their members by
 * name. The parsers build their result in a local and assign it only on success, so refused input
 * leaves the field as it was. Vector and colour readers split the text first and then parse each
 * part as a float; sprite and clip readers ask Assets for the name. Type records must pass through
 * Register before Find can return them, and member lookups follow the base pointers.
 */
#include "engine/Reflect.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

#include "engine/Assets.h"

namespace engine {

namespace {
// Built on first use, so a registration during static initialisation does not depend on the order
// of source files. The map holds bare pointers: a registered record has to outlive its lookups.
std::map<std::string, const TypeInfo*>& Types() {
  static std::map<std::string, const TypeInfo*> m;
  return m;
}
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
// The whole trimmed text must be consumed: " 1.5 " parses, "1.5x" and blank text do not.
bool ParseFloat(const std::string& raw, float& v) {
  std::string s = Trim(raw);
  if (s.empty()) return false;
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  v = f;
  return true;
}
}  // namespace

std::vector<std::string> SplitListText(const std::string& raw) {
  std::string s = Trim(raw);
  // Brackets come off only as a pair.
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == ',' || ch == ' ' || ch == '\t') {
      // Empty parts are skipped, so "[1, 2]" gives "1" and "2" although both the comma and the
      // space end a part.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

bool FieldTraits<int>::FromText(const std::string& raw, int& v) {
  std::string s = Trim(raw);
  int x = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), x);
  // from_chars reports values outside int through ec, and stops early at the point in "12.5"; both
  // are refused.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return false;
  v = x;
  return true;
}
bool FieldTraits<float>::FromText(const std::string& s, float& v) { return ParseFloat(s, v); }
bool FieldTraits<double>::FromText(const std::string& s, double& v) {
  float f;
  if (!ParseFloat(s, f)) return false;
  v = f;
  return true;
}
bool FieldTraits<bool>::FromText(const std::string& raw, bool& v) {
  std::string s = Trim(raw);
  if (s == "true" || s == "1") v = true;
  else if (s == "false" || s == "0") v = false;
  else return false;
  return true;
}
bool FieldTraits<Vec2>::FromText(const std::string& s, Vec2& v) {
  auto p = SplitListText(s);
  Vec2 r;
  if (p.size() != 2 || !ParseFloat(p[0], r.x) || !ParseFloat(p[1], r.y)) return false;
  v = r;
  return true;
}
bool FieldTraits<Vec3>::FromText(const std::string& s, Vec3& v) {
  auto p = SplitListText(s);
  Vec3 r;
  // The size test comes first, since it guards the indexing. With two parts z becomes 0 and does
  // not keep its old value: "3 4" over {1, 1, 9} gives {3, 4, 0}.
  if (p.size() < 2 || p.size() > 3 || !ParseFloat(p[0], r.x) || !ParseFloat(p[1], r.y)) return false;
  if (p.size() == 3 && !ParseFloat(p[2], r.z)) return false;
  v = r;
  return true;
}
bool FieldTraits<Color>::FromText(const std::string& s, Color& v) {
  auto p = SplitListText(s);
  // Alpha starts at 1, so three parts make an opaque colour.
  Color c;
  if (p.size() < 3 || p.size() > 4 || !ParseFloat(p[0], c.r) || !ParseFloat(p[1], c.g) || !ParseFloat(p[2], c.b))
    return false;
  if (p.size() == 4 && !ParseFloat(p[3], c.a)) return false;
  v = c;
  return true;
}

Json FieldTraits<std::shared_ptr<Sprite>>::ToJson(const std::shared_ptr<Sprite>& v) {
  return v ? Json(v->name) : Json(nullptr);
}
bool FieldTraits<std::shared_ptr<Sprite>>::FromText(const std::string& s, std::shared_ptr<Sprite>& v) {
  // Clearing the field counts as success, whereas an unknown name fails and keeps the current
  // sprite.
  if (s == "null" || s.empty()) {
    v = nullptr;
    return true;
  }
  auto sp = Assets::GetSprite(s);
  if (!sp) return false;
  v = sp;
  return true;
}
void FieldTraits<std::shared_ptr<Sprite>>::FromScene(const Json& j, std::shared_ptr<Sprite>& v, const SceneLinks&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw DataFieldError{"bad value " + j.dump()};
  std::string name = j.get<std::string>();
  // A lone "?" is too short to carry the marker and is looked up as a name. "hat?" looks up "hat"
  // and falls back to null; a plain "hat" that is not found throws.
  const bool mayBeMissing = name.size() > 1 && name.back() == '?';
  if (mayBeMissing) name.pop_back();
  if (FromText(name, v)) return;
  if (!mayBeMissing) throw DataFieldError{"bad value " + j.dump()};
  v = nullptr;
}
Json FieldTraits<std::shared_ptr<AudioClip>>::ToJson(const std::shared_ptr<AudioClip>& v) {
  return v ? Json(v->name) : Json(nullptr);
}
// With no FromScene of its own, a clip in a scene file is read through here, so a trailing "?" is
// just part of the name.
bool FieldTraits<std::shared_ptr<AudioClip>>::FromText(const std::string& s, std::shared_ptr<AudioClip>& v) {
  if (s == "null" || s.empty()) {
    v = nullptr;
    return true;
  }
  auto c = Assets::GetClip(s);
  if (!c) return false;
  v = c;
  return true;
}
Json FieldTraits<std::shared_ptr<Texture>>::ToJson(const std::shared_ptr<Texture>& v) {
  return v ? Json(v->name) : Json(nullptr);
}

// Searches the type itself before its bases, so a derived op hides a base op of the same name. The
// pointer refers into the ops vector and would dangle if that vector grew.
const OpInfo* TypeInfo::FindOp(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}
bool TypeInfo::IsA(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t->name == n) return true;
  return false;
}
const TypeInfo* TypeInfo::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}
// A second record with the same name replaces the first. The name must be set before this call, as
// it is the key.
void TypeInfo::Register(const TypeInfo* t) { Types()[t->name] = t; }

}  // namespace engine
