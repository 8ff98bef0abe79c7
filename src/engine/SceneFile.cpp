/*
 * Builds trees of game objects from JSON and writes such trees back in the form the same reader
 * accepts. Loading runs through Builder, which makes the objects and components, then sets
 * component fields, then hides what is marked inactive, so a path in a field can reach an object
 * listed later. The check functions run the same Builder dry: it makes no game object and resolves
 * no path. Writing leaves out values equal to those of a fresh object, then rounds the numbers and
 * prints. FileLinks translates paths in both directions, and faults in the data travel as
 * DataFieldError, prefixed with the object's path on the way up.
 */
#include "engine/SceneFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

// Lists come out in brackets with single spaces, so [1, 0.5, true] gives "[1 0.5 true]". Objects,
// and lists holding lists or objects, give false; text may then hold a half-built list, so it is
// meaningful only when the result is true.
bool SceneValueText(const Json& j, std::string& text) {
  if (j.is_string()) {
    text = j.get<std::string>();
  } else if (j.is_boolean()) {
    text = j.get<bool>() ? "true" : "false";
  } else if (j.is_number_integer()) {
    text = j.dump();
  } else if (j.is_number_float()) {
    // The shortest text that reads back as the same float: the fields are floats.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, float(j.get<double>()));
    // to_chars writes no terminating zero, so the end of the text has to come from r.ptr.
    text.assign(buf, r.ptr);
  } else if (j.is_null()) {
    text = "null";
  } else if (j.is_array()) {
    text = "[";
    for (size_t i = 0; i < j.size(); ++i) {
      std::string part;
      // Testing for nested structures first keeps the recursion one level deep.
      if (j[i].is_structured() || !SceneValueText(j[i], part)) return false;
      text += (i ? " " : "") + part;
    }
    text += "]";
  } else {
    return false;
  }
  return true;
}

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Paths of a file, seen from where it is loaded.
class FileLinks : public SceneLinks {
 public:
  FileLinks(GameObject* parent, const SceneAnchors& anchors) : _parent(parent), _anchors(anchors) {}

  // The first character picks the starting point: '@' an anchor, '/' the world, anything else the
  // load parent, or the world if there is none. An empty path matches no case and ends in the "no
  // object" error. This never returns null, so callers that load for real need no check of their
  // own.
  GameObject* Resolve(const std::string& path) const override {
    GameObject* go = nullptr;
    if (!path.empty() && path[0] == '@') {
      size_t slash = path.find('/');
      // For "@hud/Bar" the slash is at 4, so the name is the 3 characters from 1, "hud", and "Bar"
      // is searched below that anchor. Without a slash the anchor itself is the answer.
      std::string name = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
      auto it = _anchors.find(name);
      if (it == _anchors.end() || !it->second) throw DataFieldError{"unknown anchor " + Quoted("@" + name)};
      go = slash == std::string::npos ? it->second : it->second->Find(path.substr(slash + 1));
    } else if (!path.empty() && path[0] == '/') {
      go = World::Current().FindPath(path.substr(1));
    } else if (!path.empty()) {
      go = _parent ? _parent->Find(path) : World::Current().FindPath(path);
    }
    // An object already destroyed counts as missing, so no link is made to one that is on its way
    // out.
    if (!go || go->isDestroyed()) throw DataFieldError{"no object at " + Quoted(path)};
    return go;
  }

  // The file's own objects by their path from where it loads; others under the nearest
  // anchor, else from where it loads, else absolute.
  std::string PathFor(const GameObject* go) const override {
    const World& w = World::Current();
    // Cuts the base's path and the slash after it: base "A/B" and object "A/B/C" give "C". The
    // object must lie strictly below the base, since for the base itself the cut would start past
    // the end of the string and substr would throw.
    auto relative = [&](const GameObject* base) {
      std::string b = w.PathOf(base), p = w.PathOf(go);
      return p.substr(b.size() + 1);
    };
    bool inFile = false;
    for (const GameObject* r : written)
      if (go->IsChildOf(r)) inFile = true;
    // With no load parent, Resolve looks up a plain path from the world, so the world path is
    // already the right form and needs no leading slash.
    if (inFile && !_parent) return w.PathOf(go);
    if (inFile && go->IsChildOf(_parent)) return relative(_parent);
    const GameObject* best = nullptr;
    std::string bestName;
    // An anchor replaces the best so far only if it lies under it, which leaves the deepest one
    // and so the shortest remaining path.
    for (auto& [name, a] : _anchors)
      if (a && go->IsChildOf(a) && (!best || a->IsChildOf(best))) best = a, bestName = name;
    if (best) return best == go ? "@" + bestName : "@" + bestName + "/" + relative(best);
    if (_parent && go != _parent && go->IsChildOf(_parent)) return relative(_parent);
    // The leading slash makes Resolve start from the world even when the file is loaded under a
    // parent.
    return "/" + w.PathOf(go);
  }

  // Filled only by WriteSceneFile; while it is empty PathFor treats every object as outside the
  // file.
  std::vector<const GameObject*> written;  // roots being written

 private:
  GameObject* _parent;
  // Held by value, so the map passed in may be a temporary, as the empty one of the check
  // functions is. The objects it points to are not owned.
  SceneAnchors _anchors;
};

// Goes through the text form, so [1, 2] reaches the field parser as "[1 2]" and vectors here
// follow the same parsing rules as text. The key serves only the error message.
Vec2 ReadVec2(const Json& j, const char* key) {
  Vec2 v;
  std::string text;
  if (!SceneValueText(j, text) || !FieldTraits<Vec2>::FromText(text, v))
    throw DataFieldError{std::string(key) + ": expected [x, y], not " + j.dump()};
  return v;
}
Vec3 ReadVec3(const Json& j, const char* key) {
  Vec3 v;
  std::string text;
  if (!SceneValueText(j, text) || !FieldTraits<Vec3>::FromText(text, v))
    throw DataFieldError{std::string(key) + ": expected [x, y, z], not " + j.dump()};
  return v;
}

// A check without a scene resolves no path. It answers null rather than throwing: a check
// passes with nothing thrown, which the browser build (no exception catching) needs.
class UnresolvedLinks : public SceneLinks {
 public:
  GameObject* Resolve(const std::string&) const override { return nullptr; }
  std::string PathFor(const GameObject*) const override { return ""; }
};

// One component's fields, held back until all objects exist. The fields pointer leads into the
// parsed JSON, so that document must stay alive and unchanged until Build has worked through the
// list.
struct PendingFields {
  Component* component;
  std::string at;  // the object's path in the file
  const Json* fields;
};

// Makes the objects of one file and keeps the work that has to wait for later. In a dry run the
// object pointers are null throughout, yet each value is still read and checked, so faults in the
// data are reported the same way. The pending lists are not cleared after a build, so each Builder
// serves a single Build.
class Builder {
 public:
  Builder(GameObject* parent, const SceneAnchors& anchors, bool dry = false)
      : _parent(parent), _links(parent, anchors), _dry(dry) {}

  // Either the whole file is built or nothing stays: a failure at any stage destroys the roots
  // made so far, empties the caller's list and passes the exception on.
  void Build(const Json& root, std::vector<GameObject*>& roots) {
    if (!root.is_object()) throw DataFieldError{"expected an object with \"objects\""};
    OnlyKnownKeys(root, {"objects"}, "");
    if (!root.contains("objects") || !root["objects"].is_array()) throw DataFieldError{"objects: expected a list"};
    try {
      for (auto& o : root["objects"]) {
        GameObject* under = _parent;
        // Needed only to label errors about the parent, which is handled before Object has checked
        // the name; "?" stands in for a missing one.
        std::string name = o.is_object() && o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?";
        if (o.is_object() && o.contains("parent")) {
          if (!o["parent"].is_string()) throw DataFieldError{name + ": parent: expected a path"};
          try {
            // Parents are resolved while the list is being built, so one may name an object made
            // by an earlier entry but not one from a later entry.
            if (!_dry) under = _links.Resolve(o["parent"].get<std::string>());
          } catch (const DataFieldError& e) {
            throw DataFieldError{name + ": parent: " + e.what};
          }
        }
        roots.push_back(Object(o, under, "", true));
      }
      // Field values may hold paths to any object of the file, so none is set until the loop above
      // has made them all.
      for (auto& p : _pending) SetFields(p);
      // Hidden last, as a builder hides a panel once it is wired.
      for (auto it = _hide.rbegin(); it != _hide.rend(); ++it) (*it)->SetActive(false);
    } catch (...) {
      // Also covers a root that failed halfway, because Object records it right after creating it.
      // Clearing the list then keeps pointers to destroyed objects from reaching the caller.
      for (GameObject* r : _loose) Destroy(r);
      roots.clear();
      throw;
    }
  }

 private:
  // Makes one object and, by recursion, its children. The path of the object in the file, such as
  // "Panel/Label", is built from base and labels its errors; base is empty for a root.
  GameObject* Object(const Json& o, GameObject* under, const std::string& base, bool root) {
    if (!o.is_object()) throw DataFieldError{(base.empty() ? "objects" : base) + ": expected an object, not " + o.dump()};
    if (!o.contains("name") || !o["name"].is_string())
      throw DataFieldError{(base.empty() ? "objects" : base) + ": an object without a \"name\""};
    const std::string name = o["name"].get<std::string>();
    const std::string at = base.empty() ? name : base + "/" + name;
    auto fail = [&](const std::string& what) { return DataFieldError{at + ": " + what}; };
    try {
      // Only a root may carry "parent"; a nested object gets its place from the "children" list it
      // stands in.
      if (root)
        OnlyKnownKeys(o, {"name", "parent", "active", "tag", "layer", "rect", "position", "rotation", "scale",
                          "components", "children"}, "");
      else
        OnlyKnownKeys(o, {"name", "active", "tag", "layer", "rect", "position", "rotation", "scale", "components",
                          "children"}, "");
    } catch (const DataFieldError& e) {
      throw fail(e.what);
    }
    // The mere presence of "rect", even an empty one, makes this a UI object.
    const bool ui = o.contains("rect");
    GameObject* go = _dry ? nullptr : ui ? GameObject::CreateUI(name, under) : GameObject::Create(name, under);
    // Recorded before anything else can throw, so that Build can destroy it on failure. Children
    // are not recorded, since they hang under a root.
    if (root && go) _loose.push_back(go);
    try {
      // Null in a dry run. The blocks below read their value before testing t, so a malformed one
      // is reported in a check too.
      Transform* t = go ? &go->transform() : nullptr;
      if (ui) {
        const Json& r = o["rect"];
        if (!r.is_object()) throw DataFieldError{"rect: expected an object"};
        OnlyKnownKeys(r, {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}, "rect.");
        // Pairs each key with the Transform member it sets, so one loop reads them all and a key
        // that is absent leaves the member as created.
        const std::pair<const char*, Vec2 Transform::*> rectFields[] = {{"anchorMin", &Transform::anchorMin},
                                                                        {"anchorMax", &Transform::anchorMax},
                                                                        {"pivot", &Transform::pivot},
                                                                        {"sizeDelta", &Transform::sizeDelta},
                                                                        {"anchoredPosition", &Transform::anchoredPosition}};
        for (auto& [key, member] : rectFields)
          if (r.contains(key)) {
            Vec2 v = ReadVec2(r[key], ("rect." + std::string(key)).c_str());
            if (t) t->*member = v;
          }
      }
      if (o.contains("position")) {
        Vec3 v = ReadVec3(o["position"], "position");
        if (t) t->SetLocalPosition(v);
      }
      if (o.contains("rotation")) {
        Vec3 v = ReadVec3(o["rotation"], "rotation");
        if (t) t->SetLocalEulerAngles(v);
      }
      if (o.contains("scale")) {
        Vec3 v = ReadVec3(o["scale"], "scale");
        if (t) t->SetLocalScale(v);
      }
      if (o.contains("tag")) {
        if (!o["tag"].is_string()) throw DataFieldError{"tag: expected a text"};
        if (go) go->tag = o["tag"].get<std::string>();
      }
      if (o.contains("layer")) {
        if (!o["layer"].is_number_integer()) throw DataFieldError{"layer: expected a whole number"};
        if (go) go->layer = o["layer"].get<int>();
      }
      if (o.contains("active")) {
        if (!o["active"].is_boolean()) throw DataFieldError{"active: expected true or false"};
        // Noted here and applied at the end of Build. A parent is noted before its children, and
        // Build walks the list backwards, so children are hidden before their parents.
        if (!o["active"].get<bool>() && go) _hide.push_back(go);
      }
      if (o.contains("components")) {
        if (!o["components"].is_array()) throw DataFieldError{"components: expected a list"};
        for (auto& c : o["components"]) AddComponent(go, c, at);
      }
    } catch (const DataFieldError& e) {
      throw fail(e.what);
    }
    // Kept outside the try block above: a child's error already carries its full path, and
    // catching it there would put the parent's path in front a second time.
    if (o.contains("children")) {
      if (!o["children"].is_array()) throw fail("children: expected a list");
      for (auto& ch : o["children"]) Object(ch, go, at, false);
    }
    return go;
  }

  // Adds one component and checks the names of its fields, leaving the values to SetFields. Errors
  // thrown here carry no object path; the catch in Object adds it.
  void AddComponent(GameObject* go, const Json& c, const std::string& at) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw DataFieldError{"components: an entry without a \"type\""};
    const std::string type = c["type"].get<std::string>();
    OnlyKnownKeys(c, {"type", "enabled", "fields"}, type + ".");
    const TypeInfo* info = TypeInfo::Find(type);
    if (!info) throw DataFieldError{"unknown component type " + Quoted(type)};
    Component* comp = nullptr;
    if (go) {
      comp = go->AddComponentOfType(*info);
    } else if (info->create) {
      // A check has no object to hold the component, so it is made on its own and kept in
      // _scratch, because the pending entry stores only a raw pointer.
      _scratch.push_back(info->create());
      comp = _scratch.back().get();
    }
    // Reached with null when a type has no create function in a check, or when the object returned
    // no component.
    if (!comp) throw DataFieldError{"a " + type + " cannot be made from a file"};
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) throw DataFieldError{type + ".enabled: expected true or false"};
      comp->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("fields")) {
      const Json& f = c["fields"];
      if (!f.is_object()) throw DataFieldError{type + ".fields: expected an object"};
      // Checked now, set once every object of the file exists.
      for (auto& [name, value] : f.items()) {
        const FieldInfo* fi = info->FindField(name);
        if (!fi) throw DataFieldError{type + "." + name + ": unknown field"};
        if (!fi->fromScene) throw DataFieldError{type + "." + name + ": not a field a scene file sets"};
      }
      // Points at the JSON value rather than copying it; see PendingFields.
      _pending.push_back({comp, at, &f});
    }
  }

  // Uses the result of FindField untested, as AddComponent has already refused unknown names and
  // fields without fromScene. A JSON type error raised by a setter is turned into a
  // DataFieldError, so the message still names the object, component and field.
  void SetFields(const PendingFields& p) {
    const TypeInfo& info = p.component->GetType();
    for (auto& [name, value] : p.fields->items()) {
      try {
        if (_dry)
          info.FindField(name)->fromScene(*p.component, value, _unresolved);
        else
          info.FindField(name)->fromScene(*p.component, value, _links);
      } catch (const DataFieldError& e) {
        throw DataFieldError{p.at + ": " + info.name + "." + name + ": " + e.what};
      } catch (const Json::exception& e) {
        throw DataFieldError{p.at + ": " + info.name + "." + name + ": bad value " + value.dump()};
      }
    }
  }

  GameObject* _parent;
  FileLinks _links;
  bool _dry;
  UnresolvedLinks _unresolved;
  // Must outlive _pending's use in Build, whose raw component pointers lead here during a check.
  std::vector<std::shared_ptr<Component>> _scratch;  // the components of a check, on no object
  std::vector<PendingFields> _pending;
  std::vector<GameObject*> _hide;
  std::vector<GameObject*> _loose;  // roots made so far, destroyed on failure
};

// ---------------------------------------------------------------- writing

using Ordered = nlohmann::ordered_json;

// The JSON library stores these floats as doubles, which brings in the long digits that Tidy later
// removes.
Ordered Arr(Vec2 v) { return Ordered::array({v.x, v.y}); }
Ordered Arr(Vec3 v) { return Ordered::array({v.x, v.y, v.z}); }

// Floats as their shortest text, so a file reads 0.6 and not 0.6000000238418579.
void Tidy(Ordered& j) {
  if (j.is_number_float()) {
    float f = float(j.get<double>());
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    // Read back as a double, not a float: 0.6f gives the text "0.6", and the double nearest to
    // that prints as 0.6 again. Integral results are then stored as integers, so 2.0 is written as
    // 2.
    std::from_chars(buf, r.ptr, d);
    // Whole numbers without their ".0"; -0 keeps its sign (a stretched rectangle's size).
    if (d == double(int64_t(d)) && d > -1e15 && d < 1e15 && !(d == 0 && std::signbit(d)))
      j = int64_t(d);
    else
      j = d;
  } else if (j.is_structured()) {
    for (auto& v : j) Tidy(v);
  }
}

// Objects one key a line, lists of plain values on one line: a file a designer can read.
void Print(const Ordered& j, int indent, std::string& out) {
  // Members sit two spaces deeper than the bracket that closes them, which goes at indent itself.
  const std::string pad(size_t(indent + 2), ' ');
  if (j.is_object() && !j.empty()) {
    // Bindings read as sentences: target, component, operation, arguments.
    std::vector<std::string> keys;
    // These four come first when present; the loop after it adds the remaining keys in their
    // stored order, skipping those already taken.
    for (const char* k : {"target", "component", "op", "args"})
      if (j.contains(k)) keys.push_back(k);
    for (auto& [k, v] : j.items())
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    out += "{\n";
    for (size_t i = 0; i < keys.size(); ++i) {
      // Dumping the key as a JSON string adds the quotes and any escapes.
      out += pad + Ordered(keys[i]).dump() + ": ";
      Print(j[keys[i]], indent + 2, out);
      out += i + 1 < keys.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "}";
  } else if (j.is_array() && !j.empty() &&
             std::any_of(j.begin(), j.end(), [](const Ordered& v) { return v.is_structured(); })) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      Print(j[i], indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(indent), ' ') + "]";
  } else if (j.is_array()) {
    // Lists without nested structures, such as [0, 2.5, 0], and empty lists, which print as [].
    out += "[";
    for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
    out += "]";
  } else {
    // Plain values, and also an empty object, which prints as {}.
    out += j.dump();
  }
}

// Compares each field with that of a newly made component of the same type and writes only the
// differences; loading starts from such a component, so omitted fields get the same values back. A
// type without a create function is refused, since the file could not be loaded again.
Ordered WriteComponent(const Component& c, const FileLinks& links, const std::string& at) {
  const TypeInfo& info = c.GetType();
  if (!info.create) throw DataFieldError{at + ": a " + info.name + " cannot be made from a file"};
  std::shared_ptr<Component> fresh = info.create();
  Ordered out = {{"type", info.name}};
  if (!c.enabled()) out["enabled"] = false;
  std::vector<const TypeInfo*> chain;
  // Collected from the type up to its root and walked in reverse below, so base fields come before
  // those of derived types.
  for (const TypeInfo* t = &info; t; t = t->base) chain.push_back(t);
  Ordered fields = Ordered::object();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) {
      if (!f.toScene) continue;
      try {
        Json v = f.toScene(c, links);
        // Json and Ordered are different types, so the value crosses over by way of its text.
        if (v != f.toScene(*fresh, links)) fields[f.name] = Ordered::parse(v.dump());
      } catch (const DataFieldError& e) {
        throw DataFieldError{at + ": " + info.name + "." + f.name + ": " + e.what};
      }
    }
  if (!fields.empty()) out["fields"] = std::move(fields);
  return out;
}

// Mirrors Builder::Object key for key, so a key added to one needs its match in the other. A
// non-empty parent becomes the "parent" key; the recursion passes an empty one, because the reader
// refuses that key on nested objects.
Ordered WriteObject(const GameObject& go, const FileLinks& links, const std::string& base, const std::string& parent) {
  const std::string at = base.empty() ? go.name : base + "/" + go.name;
  Ordered o = {{"name", go.name}};
  if (!parent.empty()) o["parent"] = parent;
  if (!go.activeSelf()) o["active"] = false;
  if (go.tag != "Untagged") o["tag"] = go.tag;
  if (go.layer != 0) o["layer"] = go.layer;
  const Transform& t = go.transform();
  // An untouched transform that supplies the default values to compare with.
  const Transform fresh(nullptr);
  if (t.isRect) {
    Ordered r = Ordered::object();
    if (t.anchorMin != fresh.anchorMin) r["anchorMin"] = Arr(t.anchorMin);
    if (t.anchorMax != fresh.anchorMax) r["anchorMax"] = Arr(t.anchorMax);
    if (t.pivot != fresh.pivot) r["pivot"] = Arr(t.pivot);
    if (t.sizeDelta != fresh.sizeDelta) r["sizeDelta"] = Arr(t.sizeDelta);
    if (t.anchoredPosition != fresh.anchoredPosition) r["anchoredPosition"] = Arr(t.anchoredPosition);
    // Written even when empty, as its presence is what makes the reader create a UI object.
    o["rect"] = std::move(r);
  } else if (t.localPosition() != Vec3{0, 0, 0}) {
    // Only for objects without a rect; a rect's place is stored through anchoredPosition instead.
    o["position"] = Arr(t.localPosition());
  }
  if (t.localEulerAngles() != Vec3{0, 0, 0}) o["rotation"] = Arr(t.localEulerAngles());
  if (t.localScale() != Vec3{1, 1, 1}) o["scale"] = Arr(t.localScale());
  Ordered comps = Ordered::array();
  for (auto& c : go.components())
    if (!c->isDestroyed()) comps.push_back(WriteComponent(*c, links, at));
  if (!comps.empty()) o["components"] = std::move(comps);
  Ordered kids = Ordered::array();
  for (auto& ch : go.children())
    if (!ch->isDestroyed()) kids.push_back(WriteObject(*ch, links, at, ""));
  if (!kids.empty()) o["children"] = std::move(kids);
  return o;
}

}  // namespace

// Reads one binding in two stages: what can be checked from type names alone, then the search for
// the real target. When links resolves to null, the result has its op but no target and no args,
// so a caller must expect a null target from a check.
SceneBinding ReadSceneBinding(const Json& j, const SceneLinks& links) {
  if (!j.is_object()) throw DataFieldError{"a binding is {\"target\", \"op\"}, not " + j.dump()};
  OnlyKnownKeys(j, {"target", "component", "op", "args"}, "");
  if (!j.contains("target") || !j["target"].is_string()) throw DataFieldError{"a binding without a \"target\" path"};
  if (!j.contains("op") || !j["op"].is_string()) throw DataFieldError{"a binding without an \"op\""};
  const std::string path = j["target"].get<std::string>();
  SceneBinding b;
  b.op = j["op"].get<std::string>();
  // A missing "args" counts as zero, as does one that is not a list; the latter is refused on its
  // own further down.
  const size_t argc = j.contains("args") && j["args"].is_array() ? j["args"].size() : 0;
  auto checkArity = [&](const std::string& type, const OpInfo& op) {
    if (size_t(op.arity) != argc)
      throw DataFieldError{type + "." + b.op + " takes " + std::to_string(op.arity) + " argument(s), got " +
                           std::to_string(argc)};
  };
  // A named type is checked before the target is looked up, so a file checked without its
  // scene still has its operations checked.
  if (j.contains("component")) {
    if (!j["component"].is_string()) throw DataFieldError{"component: expected a type name"};
    const std::string type = j["component"].get<std::string>();
    const TypeInfo* info = TypeInfo::Find(type);
    if (!info) throw DataFieldError{"unknown component type " + Quoted(type)};
    const OpInfo* named = info->FindOp(b.op);
    if (!named) throw DataFieldError{type + " has no operation " + Quoted(b.op)};
    checkArity(type, *named);
  }
  GameObject* go = links.Resolve(path);
  if (!go) return b;  // checked without a scene
  const OpInfo* op = nullptr;
  if (j.contains("component")) {
    const std::string type = j["component"].get<std::string>();
    // The first live component that passes IsA wins, so the one found may be of a type derived
    // from the named one. Its operation is therefore looked up again on its actual type.
    for (auto& c : go->components())
      if (!c->isDestroyed() && c->GetType().IsA(type)) {
        b.target = c.get();
        break;
      }
    if (!b.target) throw DataFieldError{Quoted(path) + " has no " + type};
    op = b.target->GetType().FindOp(b.op);
    if (!op) throw DataFieldError{type + " has no operation " + Quoted(b.op)};
  } else {
    // With no component named, the first live one offering the operation is taken. The number of
    // arguments plays no part in the choice: if it doesn't fit, the arity check at the end fails
    // and no further component is tried.
    for (auto& c : go->components())
      if (!c->isDestroyed())
        if ((op = c->GetType().FindOp(b.op))) {
          b.target = c.get();
          break;
        }
    if (!b.target) throw DataFieldError{"no component on " + Quoted(path) + " has an operation " + Quoted(b.op)};
  }
  if (j.contains("args")) {
    if (!j["args"].is_array()) throw DataFieldError{"args: expected a list"};
    for (auto& a : j["args"]) {
      std::string text;
      // SceneValueText would accept lists and null, so both are ruled out beforehand; arguments
      // are single values.
      if (a.is_structured() || a.is_null() || !SceneValueText(a, text))
        throw DataFieldError{"args: bad argument " + a.dump()};
      b.args.push_back(std::move(text));
    }
  }
  // Needed although a named type was checked above: without a name nothing has been checked yet,
  // and with one the operation may come from a derived type.
  checkArity(b.target->GetType().name, *op);
  return b;
}

// Names the component type explicitly, so reading it back doesn't depend on which component offers
// the operation first. Arguments are written as strings, which ReadSceneBinding takes unchanged:
// an argument given as 5 returns as "5" and reads the same.
Json WriteSceneBinding(const Component* target, const std::string& op, const std::vector<std::string>& args,
                       const SceneLinks& links) {
  if (!target || target->isDestroyed()) throw DataFieldError{"bound to a component that is gone"};
  Json j = {{"target", links.PathFor(target->gameObject())}, {"component", target->GetType().name}, {"op", op}};
  if (!args.empty()) j["args"] = args;
  return j;
}

bool BuildSceneText(const std::string& text, const std::string& name, GameObject* parent,
                    const SceneAnchors& anchors, std::string& error, std::vector<GameObject*>* roots) {
  std::vector<GameObject*> made;
  bool ok = ParseJsonData(text, name, [&](const Json& root) { Builder(parent, anchors).Build(root, made); }, error);
  // Replaces the caller's list instead of adding to it. After a failed build it becomes empty,
  // since Build clears what it had collected.
  if (roots) *roots = made;
  return ok;
}

// Runs the Builder dry, with no parent and no anchors. The list receives one null per root and is
// thrown away.
bool CheckSceneFile(const std::string& path, std::string& error) {
  return ReadJsonDataFile(path, [&](const Json& root) {
    std::vector<GameObject*> none;
    Builder(nullptr, {}, true).Build(root, none);
  }, error);
}

bool CheckSceneText(const std::string& text, const std::string& name, std::string& error) {
  return ParseJsonData(text, name, [&](const Json& root) {
    std::vector<GameObject*> none;
    Builder(nullptr, {}, true).Build(root, none);
  }, error);
}

bool LoadSceneFile(const std::string& path, GameObject* parent, const SceneAnchors& anchors, std::string& error,
                   std::vector<GameObject*>* roots) {
  std::vector<GameObject*> made;
  bool ok = ReadJsonDataFile(path, [&](const Json& root) { Builder(parent, anchors).Build(root, made); }, error);
  if (roots) *roots = made;
  return ok;
}

bool WriteSceneFile(const std::vector<GameObject*>& roots, GameObject* parent, const SceneAnchors& anchors,
                    std::string& text, std::string& error) {
  // Its written list stays empty, so a parent that is itself among the written objects still gets
  // a path by anchor, load parent or world.
  FileLinks outside(parent, anchors);  // a root's parent is named as any object outside the file
  FileLinks links(parent, anchors);
  for (GameObject* r : roots) links.written.push_back(r);
  try {
    Ordered objs = Ordered::array();
    for (GameObject* r : roots) {
      std::string under;
      // A root directly under the load parent needs no "parent" key. With no load parent and no
      // anchors, a root below Canvas/Panel gets "/Canvas/Panel".
      if (r->parent() != parent) {
        if (!r->parent()) throw DataFieldError{r->name + ": a root of the world among objects loaded under another"};
        under = outside.PathFor(r->parent());
      }
      objs.push_back(WriteObject(*r, links, "", under));
    }
    Ordered out = {{"objects", std::move(objs)}};
    Tidy(out);
    // Cleared only once all objects have been converted, so a DataFieldError leaves the caller's
    // text as it was.
    text.clear();
    Print(out, 0, text);
    text += "\n";
  } catch (const DataFieldError& e) {
    error = e.what;
    return false;
  }
  return true;
}

}  // namespace engine
