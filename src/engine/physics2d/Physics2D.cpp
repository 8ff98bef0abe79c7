#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = World::RegisterDefaultSystem([](World& w) { w.Get<Physics2D>(); });

bool Before(const Collider2D* a, const Collider2D* b) {
  float za = a->transform().position().z, zb = b->transform().position().z;
  if (za != zb) return za < zb;
  return a->serial() > b->serial();
}
}  // namespace

bool Physics2D::Usable(const Collider2D* c) {
  return c && !c->isDestroyed() && c->enabled() && c->gameObject()->activeInHierarchy();
}

bool Physics2D::InMask(const Collider2D* c, int mask) {
  int layer = c->layer();
  return layer >= 0 && layer < 32 && (uint32_t(mask) & (1u << layer)) != 0;
}

void Physics2D::Add(Collider2D* c) {
  for (auto& r : _colliders)
    if (r == c) return;
  _colliders.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
  std::erase_if(_colliders, [c](const Ref<Collider2D>& r) { return !r || r == c; });
  // The contacts end now, while the leaving collider can still be read by the other side.
  std::vector<Contact> ended;
  std::erase_if(_contacts, [&](const Contact& k) {
    if (k.a != c && k.b != c) return false;
    ended.push_back(k);
    return true;
  });
  for (auto& k : ended) {
    Collider2D* other = k.a == c ? k.b.get() : k.a.get();
    if (!other) continue;
    Notify(other->gameObject(), c, false);
    Notify(c->gameObject(), other, false);
  }
}

bool Physics2D::InContact(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  uint64_t ka = std::min(a->serial(), b->serial()), kb = std::max(a->serial(), b->serial());
  for (auto& k : _contacts)
    if (k.ka == ka && k.kb == kb) return k.a && k.b;
  return false;
}

void Physics2D::Notify(GameObject* go, Collider2D* otherPtr, bool enter) {
  if (!go || go->isDestroyed() || !go->activeInHierarchy()) return;
  Ref<Collider2D> other = otherPtr;
  auto comps = go->components();  // a handler may add components
  for (auto& c : comps) {
    if (!other) return;
    if (c->isDestroyed()) continue;
    if (enter)
      c->OnTriggerEnter2D(other.get());
    else
      c->OnTriggerExit2D(other.get());
  }
}

void Physics2D::Step() {
  std::erase_if(_colliders, [](const Ref<Collider2D>& r) { return !r || r->isDestroyed(); });

  // The step's lists are members so that their room is kept from frame to frame.
  std::vector<Live>& live = _live;
  live.clear();
  // Colliders sit side by side (bottles in one rack's slots): their shared ancestors' poses
  // are worked out once.
  WorldPoses poses;
  for (auto& r : _colliders)
    if (Usable(r.get())) live.push_back({r.get(), r->WorldShapeAt(poses.LocalToWorld(r->transform()))});

  // Sweep along x: only pairs whose bounds meet on x are looked at closely.
  std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.shape.bounds.x < b.shape.bounds.x; });
  std::vector<Contact>& now = _now;
  now.clear();
  for (size_t i = 0; i < live.size(); ++i) {
    const Live& p = live[i];
    if (p.shape.empty) continue;
    float maxX = p.shape.bounds.x + p.shape.bounds.w;
    for (size_t j = i + 1; j < live.size() && live[j].shape.bounds.x < maxX; ++j) {
      const Live& q = live[j];
      if (!p.c->isTrigger && !q.c->isTrigger) continue;
      if (p.c->gameObject() == q.c->gameObject()) continue;
      const Rect &pb = p.shape.bounds, &qb = q.shape.bounds;
      if (qb.y >= pb.y + pb.h || pb.y >= qb.y + qb.h) continue;
      if (!engine::Overlaps(p.shape, q.shape)) continue;
      Collider2D *a = p.c, *b = q.c;
      if (a->serial() > b->serial()) std::swap(a, b);
      now.push_back({a->serial(), b->serial(), a, b, a->offCount(), b->offCount()});
    }
  }
  auto byKey = [](const Contact& x, const Contact& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; };
  std::sort(now.begin(), now.end(), byKey);

  // Compare with the last step's contacts; a contact whose collider was switched off in
  // between has ended even though both are on and overlapping again.
  std::vector<Contact> exits, enters;
  size_t i = 0, j = 0;
  while (i < _contacts.size() || j < now.size()) {
    if (j == now.size() || (i < _contacts.size() && byKey(_contacts[i], now[j]))) {
      exits.push_back(_contacts[i++]);
    } else if (i == _contacts.size() || byKey(now[j], _contacts[i])) {
      enters.push_back(now[j++]);
    } else {
      const Contact& old = _contacts[i];
      Contact& cur = now[j];
      if (old.offA != cur.offA || old.offB != cur.offB) {
        exits.push_back(old);
        enters.push_back(cur);
      }
      ++i, ++j;
    }
  }
  std::swap(_contacts, now);
  now.clear();
  live.clear();

  auto report = [](const std::vector<Contact>& list, bool enter) {
    for (auto& k : list) {
      // Read through the handles each time: a handler may have loaded a scene.
      if (k.a && k.b) Notify(k.a->gameObject(), k.b.get(), enter);
      if (k.a && k.b) Notify(k.b->gameObject(), k.a.get(), enter);
    }
  };
  report(exits, false);
  report(enters, true);
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> Physics2D::Picked(Vec2 world, int mask) const {
  std::vector<Collider2D*> out;
  for (auto& r : _colliders) {
    Collider2D* c = r.get();
    if (Usable(c) && InMask(c, mask) && c->OverlapPoint(world)) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), Before);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 world, int layerMask) {
  auto all = World::Current().Get<Physics2D>().Picked(world, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 world, int layerMask) {
  return World::Current().Get<Physics2D>().Picked(world, layerMask);
}

RayHit2D Physics2D::GetRayIntersection(Vec2 screenPoint, int layerMask) {
  Vec2 p = Camera::ScreenToWorld(screenPoint).xy();
  RayHit2D hit;
  hit.collider = OverlapPoint(p, layerMask);
  if (hit.collider) {
    Camera* cam = Camera::main();
    float camZ = cam ? cam->transform().position().z : 0.f;
    hit.point = p;
    hit.distance = std::fabs(hit.collider->transform().position().z - camZ);
  }
  return hit;
}

RayHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  float len = direction.Length();
  if (len < 1e-12f) {
    RayHit2D hit;
    hit.collider = OverlapPoint(origin, layerMask);
    hit.point = origin;
    return hit;
  }
  Vec2 dir = direction / len;
  RayHit2D best;
  float bestT = 0;
  for (auto& r : World::Current().Get<Physics2D>()._colliders) {
    Collider2D* c = r.get();
    if (!Usable(c) || !InMask(c, layerMask)) continue;
    float t;
    if (!RayHit(c->WorldShape(), origin, dir, distance, t)) continue;
    if (!best || t < bestT || (t == bestT && Before(c, best.collider))) {
      best.collider = c;
      bestT = t;
    }
  }
  if (best) {
    best.distance = bestT;
    best.point = origin + dir * bestT;
  }
  return best;
}

}  // namespace engine
