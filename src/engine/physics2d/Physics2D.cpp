/*
 * Keeps the world's colliders, finds the overlapping pairs at each Step, compares them with the
 * pairs of the step before and reports enters and exits to both objects. Poses and outlines are
 * cached for this: transforms share nodes whose generation moves when they or something above them
 * change, and an outline is rebuilt only when that number or the collider's own measures differ.
 * The point and ray queries do not use these caches; they ask the collider for its present
 * outline.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegistered = World::RegisterDefaultSystem([](World& w) { w.Get<Physics2D>(); });

// Picking order, front first: the smaller z, then the later collider. Serials are unique, so the
// result does not depend on the order of the list.
bool Before(const Collider2D* a, const Collider2D* b) {
  float za = a->transform().position().z, zb = b->transform().position().z;
  if (za != zb) return za < zb;
  return a->serial() > b->serial();
}
}  // namespace

bool Physics2D::Usable(const Collider2D* c) {
  return c && !c->isDestroyed() && c->enabled() && c->gameObject()->activeInHierarchy();
}

// A layer outside 0..31 matches no mask, which also keeps the shift defined. Mask 5 takes layers 0
// and 2.
bool Physics2D::InMask(const Collider2D* c, int mask) {
  int layer = c->layer();
  return layer >= 0 && layer < 32 && (uint32_t(mask) & (1u << layer)) != 0;
}

void Physics2D::Add(Collider2D* c) {
  for (auto& e : _colliders)
    if (e.c == c) return;
  _colliders.emplace_back().c = c;
}

void Physics2D::Remove(Collider2D* c) {
  std::erase_if(_colliders, [c](const Entry& e) { return !e.c || e.c == c; });
  // The contacts end now, while the leaving collider can still be read by the other side.
  std::vector<Contact> ended;
  // The ended contacts leave the list before a handler runs, since a handler that leads back into
  // Remove would otherwise change it under the loop.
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

// Answers from the contacts kept by the last step, not from the present outlines. The order of the
// arguments does not matter, and a pair with a collider gone is no contact.
bool Physics2D::InContact(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return false;
  uint64_t ka = std::min(a->serial(), b->serial()), kb = std::max(a->serial(), b->serial());
  for (auto& k : _contacts)
    if (k.ka == ka && k.kb == kb) return k.a && k.b;
  return false;
}

void Physics2D::Notify(GameObject* go, Collider2D* otherPtr, bool enter) {
  // An inactive object hears nothing: when a contact ends because one object was deactivated, only
  // the other side gets the exit.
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

namespace {
constexpr int kMaxChain = 32;
}  // namespace

// Brings a node up to date, at most once per pass however many colliders share it. The parent must
// have been checked before, as its generation and size are read here. A node that is worked out
// again takes a new generation, and that is how a change travels down to its children.
void Physics2D::Check(int index) {
  PoseNode& n = _nodes[index];
  if (n.pass == _pass) return;
  n.pass = _pass;
  const PoseNode* p = n.parent < 0 ? nullptr : &_nodes[n.parent];
  const uint64_t parentGen = p ? p->gen : 0;
  const Vec2 parentSize = p ? p->size : Vec2{0, 0};
  const Transform::LocalBlock bits = n.t->localBlock();
  // Generation 0, which Link sets when a node gets another parent, forces the work even if the
  // local values are the same.
  if (n.gen != 0 && n.parentGen == parentGen && n.bits == bits) return;
  n.bits = bits;
  n.parentGen = parentGen;
  n.local = n.t->LocalMatrixWithin(parentSize);
  n.size = n.t->SizeWithin(parentSize);
  n.gen = ++_gen;
}

void Physics2D::Link(Entry& e, const Transform* const* up, int depth) {
  // Nodes of transforms no chain reaches any more are dropped all together once they
  // outnumber the live ones; every collider links its chain again then.
  size_t onChains = depth;
  for (auto& other : _colliders) onChains += other.chain.size();
  // With 30 chain places counted, the table is dropped once it holds more than 124 nodes.
  if (_nodes.size() > 2 * onChains + 64) {
    _nodes.clear();
    _nodeOf.clear();
    // An empty chain cannot match in PoseOf, so the old node indices are not used again.
    for (auto& other : _colliders) other.chain.clear();
  }
  e.chain.assign(up, up + depth);
  e.nodes.resize(depth);
  e.gen = 0;
  int parent = -1;
  // From the root down, so that the parent's index is known when a node is reached.
  for (int i = depth - 1; i >= 0; --i) {
    auto [it, fresh] = _nodeOf.try_emplace(up[i], int(_nodes.size()));
    if (fresh) _nodes.emplace_back().t = up[i];
    PoseNode& n = _nodes[it->second];
    if (n.parent != parent) {
      n.parent = parent;
      n.gen = 0;
      n.pass = 0;
    }
    e.nodes[i] = parent = it->second;
  }
}

Affine2 Physics2D::PoseOf(Entry& e) {
  const Transform* up[kMaxChain];  // the object first
  int depth = 0;
  for (const Transform* p = &e.c->transform(); p; p = p->parent()) {
    if (depth == kMaxChain) {
      // With the chain emptied, the collider is linked anew once its depth fits again.
      e.chain.clear();
      e.gen = 0;
      return e.c->transform().LocalToWorld();
    }
    up[depth++] = p;
  }
  bool linked = int(e.chain.size()) == depth;
  for (int i = 0; linked && i < depth; ++i) linked = e.chain[i] == up[i];
  if (!linked) Link(e, up, depth);
  for (int i = depth - 1; i >= 0; --i) Check(e.nodes[i]);
  const PoseNode& own = _nodes[e.nodes[0]];
  // Changes higher up have already reached the object's own node, so this one comparison covers
  // the whole chain.
  if (e.gen != own.gen) {
    Affine2 m = own.local;
    for (int i = 1; i < depth; ++i) m = _nodes[e.nodes[i]].local * m;
    e.world = m;
    e.gen = own.gen;
  }
  return e.world;
}

const Shape2D& Physics2D::ShapeOf(Entry& e) {
  const Affine2 world = PoseOf(e);
  Collider2D& c = *e.c;
  const Vec2 extent = c.Extent();
  // Compared as bit patterns, so a NaN equals itself instead of forcing a rebuild at each step.
  const uint32_t bits[4] = {std::bit_cast<uint32_t>(c.offset.x), std::bit_cast<uint32_t>(c.offset.y),
                            std::bit_cast<uint32_t>(extent.x), std::bit_cast<uint32_t>(extent.y)};
  // A pose worked out past the node table (a chain too deep) has no generation to keep it by.
  if (e.gen == 0 || e.shapeGen != e.gen || std::memcmp(bits, e.shapeBits, sizeof bits) != 0) {
    e.shape = c.WorldShapeAt(world);
    e.shapeGen = e.gen;
    std::memcpy(e.shapeBits, bits, sizeof bits);
  }
  return e.shape;
}

void Physics2D::Step() {
  std::erase_if(_colliders, [](const Entry& e) { return !e.c || e.c->isDestroyed(); });

  // The step's lists are members so that their room is kept from frame to frame.
  std::vector<Live>& live = _live;
  live.clear();
  ++_pass;
  // The shape pointers lead into the entries of _colliders, so that list must stay as it is until
  // the sweep is over; handlers run only after that.
  for (auto& e : _colliders)
    if (Collider2D* c = e.c.get(); Usable(c)) live.push_back({c, &ShapeOf(e)});

  // Sweep along x: only pairs whose bounds meet on x are looked at closely.
  std::sort(live.begin(), live.end(), [](const Live& a, const Live& b) { return a.shape->bounds.x < b.shape->bounds.x; });
  std::vector<Seen>& now = _now;
  now.clear();
  for (size_t i = 0; i < live.size(); ++i) {
    const Live& p = live[i];
    if (p.shape->empty) continue;
    float maxX = p.shape->bounds.x + p.shape->bounds.w;
    // The list is sorted by left edge, so the first outline starting at or past maxX ends the
    // search: for p from 0 to 2, a q at 1.5 is tried and one at 2 is not.
    for (size_t j = i + 1; j < live.size() && live[j].shape->bounds.x < maxX; ++j) {
      const Live& q = live[j];
      if (!p.c->isTrigger && !q.c->isTrigger) continue;
      if (p.c->gameObject() == q.c->gameObject()) continue;
      const Rect &pb = p.shape->bounds, &qb = q.shape->bounds;
      if (qb.y >= pb.y + pb.h || pb.y >= qb.y + qb.h) continue;
      if (!engine::Overlaps(*p.shape, *q.shape)) continue;
      Collider2D *a = p.c, *b = q.c;
      // The older collider becomes a, giving a pair the same key whichever side the sweep meets
      // first.
      if (a->serial() > b->serial()) std::swap(a, b);
      now.push_back({a->serial(), b->serial(), a, b, a->offCount(), b->offCount()});
    }
  }
  auto before = [](const auto& x, const auto& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; };
  std::sort(now.begin(), now.end(), before);

  // Compare with the last step's contacts; a contact whose collider was switched off in
  // between has ended even though both are on and overlapping again. Contacts that go on
  // keep their handles.
  std::vector<Contact> exits, enters;
  std::vector<Contact>& next = _next;
  next.clear();
  auto start = [&](const Seen& k) {
    Contact c{k.ka, k.kb, k.a, k.b, k.offA, k.offB};
    enters.push_back(c);
    next.push_back(std::move(c));
  };
  size_t i = 0, j = 0;
  // Both lists are in key order, so one walk compares them. Old {1,2}, {1,5} against new {1,2},
  // {3,4} keeps {1,2}, ends {1,5} and starts {3,4}. The kept list comes out in the same order,
  // ready for the next step.
  while (i < _contacts.size() || j < now.size()) {
    if (j == now.size() || (i < _contacts.size() && before(_contacts[i], now[j]))) {
      exits.push_back(std::move(_contacts[i++]));
    } else if (i == _contacts.size() || before(now[j], _contacts[i])) {
      start(now[j++]);
    } else {
      Contact& old = _contacts[i++];
      const Seen& cur = now[j++];
      if (old.offA != cur.offA || old.offB != cur.offB) {
        exits.push_back(std::move(old));
        start(cur);
      } else {
        next.push_back(std::move(old));
      }
    }
  }
  std::swap(_contacts, next);
  next.clear();
  now.clear();
  live.clear();

  auto report = [](const std::vector<Contact>& list, bool enter) {
    for (auto& k : list) {
      // Read through the handles each time: a handler may have loaded a scene.
      if (k.a && k.b) Notify(k.a->gameObject(), k.b.get(), enter);
      if (k.a && k.b) Notify(k.b->gameObject(), k.a.get(), enter);
    }
  };
  // The new contacts are already in place, so InContact answers for this step inside a handler.
  // Exits go first: a contact that ended and began again is heard in that order.
  report(exits, false);
  report(enters, true);
}

// ---------------------------------------------------------------- queries

std::vector<Collider2D*> Physics2D::Picked(Vec2 world, int mask) const {
  std::vector<Collider2D*> out;
  for (auto& e : _colliders) {
    Collider2D* c = e.c.get();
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
    // Without a main camera the distance is measured from z 0.
    float camZ = cam ? cam->transform().position().z : 0.f;
    hit.point = p;
    hit.distance = std::fabs(hit.collider->transform().position().z - camZ);
  }
  return hit;
}

RayHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  float len = direction.Length();
  // A direction too short to normalise turns the cast into a point test at the origin.
  if (len < 1e-12f) {
    RayHit2D hit;
    hit.collider = OverlapPoint(origin, layerMask);
    hit.point = origin;
    return hit;
  }
  Vec2 dir = direction / len;
  RayHit2D best;
  float bestT = 0;
  for (auto& e : World::Current().Get<Physics2D>()._colliders) {
    Collider2D* c = e.c.get();
    if (!Usable(c) || !InMask(c, layerMask)) continue;
    float t;
    if (!RayHit(c->WorldShape(), origin, dir, distance, t)) continue;
    // At equal distance the picking order decides, so the collider in front wins.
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
