/*
 * Turns live game objects into ordered JSON for the runner's queries. One recursive walk writes an
 * object, its components and then its children, passing over destroyed components and children on
 * the way. The two public dump functions tidy the floats once over the finished tree, so the walk
 * itself stores raw values.
 */
#include "platform/script/Dump.h"

#include <charconv>
#include <vector>

#include "engine/Camera.h"
#include "engine/World.h"

namespace platform::script {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
OrderedJson Arr(Vec2 v) { return OrderedJson::array({v.x, v.y}); }
OrderedJson Arr(Vec3 v) { return OrderedJson::array({v.x, v.y, v.z}); }

OrderedJson DumpTree(const engine::World& world, const GameObject& go);

OrderedJson DumpComponent(const engine::Component& c) {
  OrderedJson out;
  const engine::TypeInfo& type = c.GetType();
  out["type"] = type.name;
  out["enabled"] = c.enabled();
  // Base fields first, the way the type was built up.
  std::vector<const engine::TypeInfo*> chain;
  for (const engine::TypeInfo* t = &type; t; t = t->base) chain.push_back(t);
  OrderedJson fields = OrderedJson::object();
  // The chain runs from derived to base, so it is read backwards. A derived field that repeats a
  // base name replaces the value but keeps the earlier place, because ordered_json finds the
  // existing key.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) fields[f.name] = OrderedJson(f.get(c));
  out["fields"] = std::move(fields);
  return out;
}
OrderedJson DumpTree(const engine::World& world, const GameObject& go) {
  OrderedJson o;
  const engine::Transform& t = go.transform();
  o["name"] = go.name;
  o["path"] = world.PathOf(&go);
  o["active"] = go.activeSelf();
  o["activeInHierarchy"] = go.activeInHierarchy();
  o["tag"] = go.tag;
  o["layer"] = go.layer;
  o["world"] = Arr(t.position());
  o["local"] = Arr(t.localPosition());
  o["rotation"] = Arr(t.localEulerAngles());
  o["scale"] = Arr(t.localScale());
  o["screen"] = Arr(ScreenPointOf(go));
  if (t.isRect) {
    o["rect"] = {{"anchorMin", Arr(t.anchorMin)}, {"anchorMax", Arr(t.anchorMax)},
                 {"pivot", Arr(t.pivot)},         {"sizeDelta", Arr(t.sizeDelta)},
                 {"anchoredPosition", Arr(t.anchoredPosition)}, {"size", Arr(t.size())}};
  }
  OrderedJson comps = OrderedJson::array();
  for (auto& c : go.components())
    if (!c->isDestroyed()) comps.push_back(DumpComponent(*c));
  o["components"] = std::move(comps);
  OrderedJson kids = OrderedJson::array();
  for (auto& ch : go.children())
    if (!ch->isDestroyed()) kids.push_back(DumpTree(world, *ch));
  o["children"] = std::move(kids);
  return o;
}
}  // namespace

Vec2 ScreenPointOf(const GameObject& go) { return engine::Camera::WorldToScreen(go.transform().WorldCenter()); }

OrderedJson DumpObject(const engine::World& world, const GameObject& go) {
  OrderedJson o = DumpTree(world, go);
  TidyFloats(o);
  return o;
}

OrderedJson DumpScene(const engine::World& world) {
  OrderedJson roots = OrderedJson::array();
  for (auto& r : world.Roots())
    if (!r->isDestroyed()) roots.push_back(DumpTree(world, *r));
  TidyFloats(roots);
  return {{"objects", std::move(roots)}};
}

// Works in place, going down through arrays and objects by reference; integers, strings and
// booleans stay as they are.
void TidyFloats(OrderedJson& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    float f = float(d);
    // The test is whether the number survives a trip through float. 0.10000000149011612 does, gets
    // spelled "0.1" and is read back as the double 0.1. That 0.1 no longer survives the trip, so a
    // second pass leaves it alone. NaN also leaves here, being unequal to itself.
    if (double(f) != d) return;  // a real double: keep every digit
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double shortest = d;
    std::from_chars(buf, r.ptr, shortest);
    j = shortest;
  } else if (j.is_structured()) {
    for (auto& v : j) TidyFloats(v);
  }
}

}  // namespace platform::script
