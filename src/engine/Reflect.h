#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/DataFiles.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class GameObject;
struct HookProbe;  // Component.h
struct Sprite;
struct AudioClip;
struct Texture;

using Json = nlohmann::json;

// Maps objects of a template tree to their copies, so references inside a copied tree
// point into the copy.
struct Remapper {
  std::unordered_map<const Object*, Object*> map;
  Object* operator()(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

// Helpers the field traits need from the world (defined in World.cpp).
std::string PathOfObject(const GameObject* go);
GameObject* ObjectAtPath(const std::string& path);
GameObject* OwnerOf(Component* c);

template <class V, class = void>
struct FieldTraits;  // ToJson / FromText / Remap per field type; FromScene / ToScene where text will not do

// How a scene file names objects: the file's reader resolves its paths (relative to where the
// file is loaded, "@anchor/..." or "/absolute"), its writer turns objects back into them.
class SceneLinks {
 public:
  virtual ~SceneLinks() = default;
  // The object at a path of the file; throws DataFieldError when nothing is there. Null only
  // from a check without a scene, which resolves no path: the value is then left as it is.
  virtual GameObject* Resolve(const std::string& path) const = 0;
  virtual std::string PathFor(const GameObject* go) const = 0;
};

// A scene file's value as the text `set` takes: numbers, true/false, strings, and lists of
// them ("[a b c]"). False for anything else (objects, nested lists).
bool SceneValueText(const Json& j, std::string& text);

// Reads a field's value from a scene file, throwing DataFieldError "what is wrong"; types
// whose traits have FromScene (references, lists, bindings) read their JSON themselves, the
// rest go through the same FromText the runner's `set` uses.
template <class V>
void FieldFromScene(const Json& j, V& v, const SceneLinks& links) {
  if constexpr (requires { FieldTraits<V>::FromScene(j, v, links); }) {
    FieldTraits<V>::FromScene(j, v, links);
  } else {
    std::string text;
    if (!SceneValueText(j, text) || !FieldTraits<V>::FromText(text, v))
      throw DataFieldError{"bad value " + j.dump()};
  }
}
// A field's value as a scene file writes it; throws DataFieldError for what no file can hold
// (a listener in code).
template <class V>
Json FieldToScene(const V& v, const SceneLinks& links) {
  if constexpr (requires { FieldTraits<V>::ToScene(v, links); })
    return FieldTraits<V>::ToScene(v, links);
  else
    return FieldTraits<V>::ToJson(v);
}

// One operation bound by name in a scene file: {"target": PATH, "component": TYPE, "op": NAME,
// "args": [...]}; without "component" the first component of the target that has the
// operation. Throws DataFieldError for an unknown target, operation or argument count.
struct SceneBinding {
  Component* target = nullptr;
  std::string op;
  std::vector<std::string> args;
};
SceneBinding ReadSceneBinding(const Json& j, const SceneLinks& links);
Json WriteSceneBinding(const Component* target, const std::string& op, const std::vector<std::string>& args,
                       const SceneLinks& links);

template <>
struct FieldTraits<int> {
  static Json ToJson(const int& v) { return v; }
  static bool FromText(const std::string& s, int& v);
  static void Remap(int&, const Remapper&) {}
};
template <>
struct FieldTraits<float> {
  static Json ToJson(const float& v) { return v; }
  static bool FromText(const std::string& s, float& v);
  static void Remap(float&, const Remapper&) {}
};
template <>
struct FieldTraits<double> {
  static Json ToJson(const double& v) { return v; }
  static bool FromText(const std::string& s, double& v);
  static void Remap(double&, const Remapper&) {}
};
template <>
struct FieldTraits<bool> {
  static Json ToJson(const bool& v) { return v; }
  static bool FromText(const std::string& s, bool& v);
  static void Remap(bool&, const Remapper&) {}
};
template <>
struct FieldTraits<std::string> {
  static Json ToJson(const std::string& v) { return v; }
  static bool FromText(const std::string& s, std::string& v) { v = s; return true; }
  static void Remap(std::string&, const Remapper&) {}
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Json ToJson(const E& v) { return int(v); }
  static bool FromText(const std::string& s, E& v) {
    int i;
    if (!FieldTraits<int>::FromText(s, i)) return false;
    v = E(i);
    return true;
  }
  static void Remap(E&, const Remapper&) {}
};
template <>
struct FieldTraits<Vec2> {
  static Json ToJson(const Vec2& v) { return Json::array({v.x, v.y}); }
  static bool FromText(const std::string& s, Vec2& v);
  static void Remap(Vec2&, const Remapper&) {}
};
template <>
struct FieldTraits<Vec3> {
  static Json ToJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static bool FromText(const std::string& s, Vec3& v);
  static void Remap(Vec3&, const Remapper&) {}
};
template <>
struct FieldTraits<Color> {
  static Json ToJson(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static bool FromText(const std::string& s, Color& v);
  static void Remap(Color&, const Remapper&) {}
};
// Pictures and sounds show by their names.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static Json ToJson(const std::shared_ptr<Sprite>& v);
  static bool FromText(const std::string& s, std::shared_ptr<Sprite>& v);
  // A scene file names a picture as `set` does; "name?" is a picture that may be missing (one
  // drawn from a data table a player's copy may lack), left empty then instead of refused.
  static void FromScene(const Json& j, std::shared_ptr<Sprite>& v, const SceneLinks& links);
  static void Remap(std::shared_ptr<Sprite>&, const Remapper&) {}
};
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static Json ToJson(const std::shared_ptr<AudioClip>& v);
  static bool FromText(const std::string& s, std::shared_ptr<AudioClip>& v);
  static void Remap(std::shared_ptr<AudioClip>&, const Remapper&) {}
};
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static Json ToJson(const std::shared_ptr<Texture>& v);
  static bool FromText(const std::string&, std::shared_ptr<Texture>&) { return false; }
  static void Remap(std::shared_ptr<Texture>&, const Remapper&) {}
};
// References show as the path of the object they point at.
template <class T>
struct FieldTraits<Ref<T>> {
  static Json ToJson(const Ref<T>& r) {
    T* p = r.get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>)
      return PathOfObject(p);
    else
      return PathOfObject(OwnerOf(p));
  }
  static bool FromText(const std::string& s, Ref<T>& r) {
    if (s == "null" || s.empty()) { r = nullptr; return true; }
    GameObject* go = ObjectAtPath(s);
    if (!go) return false;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      r = go;
      return true;
    } else {
      T* c = FindOnObject<T>(go);
      if (!c) return false;
      r = c;
      return true;
    }
  }
  template <class C>
  static C* FindOnObject(GameObject* go);
  static void FromScene(const Json& j, Ref<T>& r, const SceneLinks& links) {
    if (j.is_null()) { r = nullptr; return; }
    if (!j.is_string()) throw DataFieldError{"a reference is an object's path, not " + j.dump()};
    GameObject* go = links.Resolve(j.get<std::string>());
    if (!go) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      r = go;
    } else {
      T* c = FindOnObject<T>(go);
      if (!c) throw DataFieldError{"'" + j.get<std::string>() + "' has no component of the referenced type"};
      r = c;
    }
  }
  static Json ToScene(const Ref<T>& r, const SceneLinks& links) {
    T* p = r.get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>)
      return links.PathFor(p);
    else
      return links.PathFor(OwnerOf(p));
  }
  static void Remap(Ref<T>& r, const Remapper& m) {
    if (T* p = r.get())
      if (Object* n = m(p)) r = static_cast<T*>(n);
  }
};
template <class X>
struct FieldTraits<std::vector<X>> {
  static Json ToJson(const std::vector<X>& v) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldTraits<X>::ToJson(x));
    return a;
  }
  static bool FromText(const std::string& s, std::vector<X>& v);
  static void FromScene(const Json& j, std::vector<X>& v, const SceneLinks& links) {
    if (!j.is_array()) throw DataFieldError{"expected a list, not " + j.dump()};
    std::vector<X> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldFromScene(j[i], out[i], links);
    v = std::move(out);
  }
  static Json ToScene(const std::vector<X>& v, const SceneLinks& links) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldToScene(x, links));
    return a;
  }
  static void Remap(std::vector<X>& v, const Remapper& m) {
    for (auto& x : v) FieldTraits<X>::Remap(x, m);
  }
};
template <class X, size_t N>
struct FieldTraits<std::array<X, N>> {
  static Json ToJson(const std::array<X, N>& v) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldTraits<X>::ToJson(x));
    return a;
  }
  static bool FromText(const std::string&, std::array<X, N>&) { return false; }
  static void FromScene(const Json& j, std::array<X, N>& v, const SceneLinks& links) {
    if (!j.is_array() || j.size() != N) throw DataFieldError{"expected a list of " + std::to_string(N) + ", not " + j.dump()};
    std::array<X, N> out{};
    for (size_t i = 0; i < N; ++i) FieldFromScene(j[i], out[i], links);
    v = std::move(out);
  }
  static Json ToScene(const std::array<X, N>& v, const SceneLinks& links) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldToScene(x, links));
    return a;
  }
  static void Remap(std::array<X, N>& v, const Remapper& m) {
    for (auto& x : v) FieldTraits<X>::Remap(x, m);
  }
};

// Splits "a b c" or "[a,b,c]" into its parts; shared by the list readers.
std::vector<std::string> SplitListText(const std::string& s);

template <class X>
bool FieldTraits<std::vector<X>>::FromText(const std::string& s, std::vector<X>& v) {
  std::vector<X> out;
  for (auto& part : SplitListText(s)) {
    X x{};
    if (!FieldTraits<X>::FromText(part, x)) return false;
    out.push_back(std::move(x));
  }
  v = std::move(out);
  return true;
}

struct FieldInfo {
  std::string name;
  std::function<Json(const Component&)> get;
  std::function<bool(Component&, const std::string&)> set;  // false when the text does not parse
  std::function<void(Component&, const Remapper&)> remap;
  // Scene files: null for values no file sets (computed ones, run-wide statics).
  std::function<void(Component&, const Json&, const SceneLinks&)> fromScene;
  std::function<Json(const Component&, const SceneLinks&)> toScene;
};

struct OpInfo {
  std::string name;
  int arity = 0;
  // Runs the operation with its arguments given as text; false with err set when they do not fit.
  std::function<bool(Component&, const std::vector<std::string>&, std::string& err)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<std::shared_ptr<Component>(const Component&)> clone;
  std::function<std::shared_ptr<Component>()> create;  // a fresh one, for scene files
  // Which of Start/Update/LateUpdate the type overrides (FrameHook bits): the world walks only
  // those components in each phase. A type built by hand is assumed to override all three.
  uint8_t frameHooks = 0xff;

  const OpInfo* FindOp(const std::string& n) const;
  const FieldInfo* FindField(const std::string& n) const;
  bool IsA(const std::string& typeName) const;  // this type or one of its bases
  static const TypeInfo* Find(const std::string& name);
  static void Register(const TypeInfo* t);
};

template <class A>
bool ParseArg(const std::string& s, A& out) {
  if constexpr (std::is_same_v<A, std::string>) {
    out = s;
    return true;
  } else {
    return FieldTraits<A>::FromText(s, out);
  }
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& t) : _t(t) {}

  template <class V>
  TypeBuilder& Field(const std::string& name, V T::*member) {
    _t.fields.push_back(FieldInfo{
        name,
        [member](const Component& c) { return FieldTraits<V>::ToJson(static_cast<const T&>(c).*member); },
        [member](Component& c, const std::string& s) { return FieldTraits<V>::FromText(s, static_cast<T&>(c).*member); },
        [member](Component& c, const Remapper& m) { FieldTraits<V>::Remap(static_cast<T&>(c).*member, m); },
        [member](Component& c, const Json& j, const SceneLinks& l) { FieldFromScene(j, static_cast<T&>(c).*member, l); },
        [member](const Component& c, const SceneLinks& l) {
          return FieldToScene(static_cast<const T&>(c).*member, l);
        }});
    return *this;
  }
  // A static shown like a field (single instances, run-wide flags).
  template <class V>
  TypeBuilder& Static(const std::string& name, V* var) {
    _t.fields.push_back(FieldInfo{
        name, [var](const Component&) { return FieldTraits<V>::ToJson(*var); },
        [var](Component&, const std::string& s) { return FieldTraits<V>::FromText(s, *var); },
        [](Component&, const Remapper&) {}, nullptr, nullptr});  // run-wide: no scene file sets it
    return *this;
  }
  // A read-only value computed for the dump.
  TypeBuilder& Computed(const std::string& name, std::function<Json(const T&)> fn) {
    _t.fields.push_back(FieldInfo{name, [fn](const Component& c) { return fn(static_cast<const T&>(c)); },
                                  [](Component&, const std::string&) { return false; },
                                  [](Component&, const Remapper&) {}, nullptr, nullptr});
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& Op(const std::string& name, R (T::*fn)(A...)) {
    _t.ops.push_back(OpInfo{name, int(sizeof...(A)),
                            [fn, name](Component& c, const std::vector<std::string>& args, std::string& err) {
                              return CallWith<R, std::decay_t<A>...>(static_cast<T&>(c), fn, args, err, name);
                            }});
    return *this;
  }
  // A lambda operation, for wiring that needs no member function.
  TypeBuilder& Op0(const std::string& name, std::function<void(T&)> fn) {
    _t.ops.push_back(OpInfo{name, 0, [fn, name](Component& c, const std::vector<std::string>& args, std::string& err) {
                              if (!args.empty()) { err = name + " takes 0 argument(s), got " + std::to_string(args.size()); return false; }
                              fn(static_cast<T&>(c));
                              return true;
                            }});
    return *this;
  }

 private:
  template <class R, class... A, class F>
  static bool CallWith(T& self, F fn, const std::vector<std::string>& args, std::string& err, const std::string& name) {
    if (args.size() != sizeof...(A)) {
      err = name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
      return false;
    }
    std::tuple<A...> parsed;
    bool ok = true;
    size_t i = 0;
    std::apply([&](auto&... a) { ((ok = ok && ParseArg(args[i++], a)), ...); }, parsed);
    if (!ok) {
      err = "bad argument for " + name;
      return false;
    }
    std::apply([&](auto&... a) { (self.*fn)(a...); }, parsed);
    return true;
  }
  TypeInfo& _t;
};

}  // namespace engine

// Inside a component class: declares its type record.
#define SP_COMPONENT(T)                                                  \
 public:                                                                 \
  static const ::engine::TypeInfo& StaticType();                         \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
  static void Reflect(::engine::TypeBuilder<T>& t);                      \
  friend struct ::engine::HookProbe;                                     \
                                                                         \
 private:

// In the component's source: builds the type record once, with its base's fields and ops first.
#define SP_DEFINE_COMPONENT(T, BASE)                                               \
  const ::engine::TypeInfo& T::StaticType() {                                     \
    static const ::engine::TypeInfo* info = [] {                                  \
      auto* t = new ::engine::TypeInfo();                                         \
      t->name = #T;                                                               \
      t->base = ::engine::BaseTypeOf<BASE>();                                     \
      ::engine::TypeBuilder<T> b(*t);                                             \
      T::Reflect(b);                                                              \
      t->clone = ::engine::MakeCloner<T>();                                       \
      t->create = ::engine::MakeCreator<T>();                                     \
      t->frameHooks = ::engine::HookProbe::Of<T>();                               \
      ::engine::TypeInfo::Register(t);                                            \
      return t;                                                                   \
    }();                                                                          \
    return *info;                                                                 \
  }
