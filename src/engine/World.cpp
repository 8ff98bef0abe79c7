/*
 * Keeps the tree of game objects, runs the frame over their components and swaps scenes. Ownership
 * runs down the tree: the root list and the child lists hold the objects, which hold their
 * components, while the lists the frame walks are raw pointers that must be purged before a
 * component is freed. Destroys are queued and carried out near the end of a step, so hooks can ask
 * for them while those lists are being walked. A structure version, bumped when the tree changes,
 * tells caches and the Start scan when to look again.
 */
#include "engine/World.h"

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Freed pictures below this are not worth a walk over the heap.
constexpr size_t kTrimAfterBytes = size_t(1) << 20;

// Does nothing where the C library is not glibc, so callers need no check of their own.
void TrimHeap() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

#ifdef __GLIBC__
// Pictures' pixels (a quarter of a megabyte and up) get pages of their own, handed back to the
// system when freed. Left to itself the allocator raises that bar to the largest block freed
// so far, and from then on keeps every picture's memory in its heap for good.
[[maybe_unused]] const bool kLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
#endif
// The innermost living world. Each world saves the previous value when made and puts it back when
// destroyed, so nested worlds have to end in the reverse order of their making.
World* g_current = nullptr;
// A static inside a function is built on first use, so scenes can be registered from static
// initialisers of other source files whatever order those run in.
std::map<std::string, World::SceneBuilder>& SceneTable() {
  static std::map<std::string, World::SceneBuilder> t;
  return t;
}
}  // namespace

// ---------------------------------------------------------------- World

std::vector<std::function<void(World&)>>& DefaultSystems() {
  static std::vector<std::function<void(World&)>> v;
  return v;
}

// The result carries no news; returning a value lets the call serve as the initialiser of a static
// variable.
bool World::RegisterDefaultSystem(std::function<void(World&)> make) {
  DefaultSystems().push_back(std::move(make));
  return true;
}

World::World() {
  // Versions never repeat across worlds, so a cache keyed on (world, version) cannot take a
  // new world at a freed one's address for the old one.
  static uint64_t worlds = 0;
  // The world's number fills the upper 32 bits: the first world starts at 4294967296, the second
  // at 8589934592, and each counts its changes up from there. Version 0 is thus free to mean "no
  // version yet", as _startScanVersion uses it.
  _structureVersion = ++worlds << 32;
  _prevCurrent = g_current;
  g_current = this;
  // The clock and the input belong to the run the world plays: a world made on its own starts
  // them afresh (no time passed, no press left over from an earlier world). A world made while
  // another is current (a tool's side world) leaves the running one's alone.
  if (!_prevCurrent) {
    ShowClock(&_clock);
    ShowInput(&_input);
    Time::publishedTime.store(0, std::memory_order_relaxed);
  }
  Resources::Forget();
  // Runs last, with g_current, the clock and the input in place, so a system may reach them while
  // it is being made.
  for (auto& make : DefaultSystems()) make(*this);
}

World::~World() {
  // Tear down without running game hooks: the process or test is ending.
  _routines.Clear();
  // The lists of calls and raw component pointers are emptied before _roots lets go of the objects
  // they refer to. The systems go after the objects, and g_current moves back only then, so
  // destructors that run here can still ask for the current world.
  _invokes.clear();
  _comps.clear();
  _toStart.clear();
  _updates.clear();
  _lateUpdates.clear();
  _roots.clear();
  _systems.clear();
  Resources::Forget();
  g_current = _prevCurrent;
  if (!_prevCurrent) {
    ShowClock(nullptr);
    ShowInput(nullptr);
  }
}

World& World::Current() {
  assert(g_current && "no world");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

void World::RegisterScene(const std::string& name, SceneBuilder b) { SceneTable()[name] = std::move(b); }
bool World::SceneExists(const std::string& name) { return SceneTable().count(name) > 0; }
// Names come out in alphabetical order, the order of the map's keys, whatever order they were
// registered in.
std::vector<std::string> World::SceneNames() {
  std::vector<std::string> v;
  for (auto& [k, _] : SceneTable()) v.push_back(k);
  return v;
}

// Only notes the name; Step does the load after its destroys. A later request in the same frame
// replaces an earlier one, while an unknown name leaves an earlier request standing. A suspended
// step does not get as far as the load, so the request waits for the app to come back.
void World::LoadScene(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  _pendingScene = name;
}

bool World::LoadSceneNow(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  DoSceneLoad(name);
  return true;
}

void World::DoSceneLoad(std::string name) {
  // ReplaceScene is a call of its own because its local copy of the root list keeps the old
  // objects alive until it returns. Released any earlier, their pictures would still count as in
  // use.
  ReplaceScene(name);
  // The objects of the scene that was left are gone now: the pictures only they showed are
  // let go (drawn again if they come back)...
  const size_t released = Assets::ReleaseUnusedPictures();
  // ...and the allocator hands their pages back rather than keeping them for good.
  if (released >= kTrimAfterBytes) TrimHeap();
}

void World::ReplaceScene(const std::string& name) {
  // Cleared before any hook or builder runs, so a LoadScene made by one of them is kept and
  // carried out by a later step instead of being wiped here.
  _pendingScene.clear();
  // Everything not kept goes, with its routines and delayed calls.
  std::vector<std::shared_ptr<GameObject>> roots = _roots;
  for (auto& r : roots)
    if (!r->_persistent) DestroyNow(r.get());
  // OnDisable and OnDestroy hooks may have queued further destroys; they are finished before the
  // systems hear that the scene is gone and before the new one is built.
  FlushDestroys();
  for (auto& s : _systems) s->OnSceneUnloaded();
  _sceneName = name;
  ++_sceneLoads;
  auto builder = SceneTable()[name];
  Build([&] { builder(); });
  // Build has woken the new objects by now, so Awake and OnEnable have run on the active ones, but
  // their Start waits for the next step.
  if (onSceneLoaded) onSceneLoaded(name);
}

// Calls may nest: an inner one only lowers the depth, and the outermost wakes the tree. That pass
// also visits objects from before the build, which is harmless because WakeComponent skips hooks
// that have already run. The root list is copied since a hook may add roots.
void World::Build(const std::function<void()>& fn) {
  ++_buildDepth;
  fn();
  if (--_buildDepth == 0) {
    std::vector<std::shared_ptr<GameObject>> roots = _roots;
    for (auto& r : roots) Wake(r.get());
  }
}

void World::Step(float dt) {
  if (dt < 0) dt = 0;
  // Read once, so a hook that calls SetSuspended halfway through cannot split the step between the
  // two modes.
  const bool suspended = _suspended;
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = suspended ? 0.f : dt * Time::timeScale;
  Time::unscaledTime += dt;
  Time::time += double(Time::deltaTime);
  Time::publishedTime.store(Time::time, std::memory_order_relaxed);
  ++Time::frameCount;
  if (suspended) {
    StepSuspended();
    return;
  }

  for (auto& s : _systems) s->InputPhase();
  for (auto& s : _systems) s->PointerPhase();
  for (auto& s : _systems) s->PhysicsPhase();

  // Start every component that is due, then update; components added from here on wait a frame.
  // Those left waiting sit on inactive objects or are disabled; only a change of structure
  // (an object made active, a component enabled or added) can make one of them due.
  if (_structureVersion != _startScanVersion) {
    const uint64_t before = _structureVersion;
    // The count is taken before the first Start, so components appended by a Start hook are left
    // for the next step. The size is tested again in the loop because a hook can also cause the
    // list to shrink.
    size_t n = _toStart.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n && i < _toStart.size(); ++i) {
      Component* c = _toStart[i];
      if (c && !c->_started && !c->_destroyed && c->_enabled && c->_go->_activeInHierarchy) {
        c->_started = true;
        anyStarted = true;
        c->Start();
      }
    }
    if (anyStarted) std::erase_if(_toStart, [](Component* c) { return c->_started; });
    // If a Start hook changed the structure, a component already passed over may now be due, so 0
    // is stored and the next step scans again. Otherwise the scan is skipped until the version
    // moves, however many inactive components are waiting.
    _startScanVersion = _structureVersion == before ? before : 0;
  }
  size_t n;
  n = _updates.size();
  for (size_t i = 0; i < n && i < _updates.size(); ++i) {
    Component* c = _updates[i];
    if (c && c->_started && !c->_destroyed && c->_enabled && c->_go->_activeInHierarchy) c->Update();
  }
  RunInvokes();
  _routines.Tick();
  for (auto& s : _systems) s->TweenPhase();
  n = _lateUpdates.size();
  for (size_t i = 0; i < n && i < _lateUpdates.size(); ++i) {
    Component* c = _lateUpdates[i];
    if (c && c->_started && !c->_destroyed && c->_enabled && c->_go->_activeInHierarchy) c->LateUpdate();
  }
  DrainPosted();
  // Destroys that were due by game time.
  for (auto& d : _delayedDestroys)
    if (d.go && Time::time >= d.at - 1e-7) {
      // A delay of 0 puts the object in the ordinary queue, so the FlushDestroys below removes it
      // in this same step. Entries whose object went some other way have an empty Ref and are
      // dropped with the finished ones.
      DestroyObject(d.go.get(), 0);
      d.go.reset();
    }
  std::erase_if(_delayedDestroys, [](const DelayedDestroy& d) { return !d.go; });
  FlushDestroys();
  if (!_pendingScene.empty()) DoSceneLoad(_pendingScene);
  for (auto& s : _systems) s->AfterFrame();
}

// Delayed destroys and a pending scene load are left out on purpose of the order here: the first
// are due by game time, which does not move, and the second waits for a full step.
void World::StepSuspended() {
  for (auto& s : _systems)
    if (s->RunsWhileSuspended()) s->InputPhase();
  for (auto& s : _systems)
    if (s->RunsWhileSuspended()) s->PointerPhase();
  // The networks hand their answers to the main thread while their screen is up.
  DrainPosted();
  FlushDestroys();
  for (auto& s : _systems)
    if (s->RunsWhileSuspended()) s->AfterFrame();
}

void World::SetSuspended(bool on) {
  if (on == _suspended) return;
  _suspended = on;
  if (on) return;
  ++_resumeCount;
  // Suspended steps add nothing to game time, so this equals the time at which play stopped.
  _resumedAt = Time::time;
}

void World::Post(std::function<void()> fn) {
  std::lock_guard lock(_postMu);
  _posted.push_back(std::move(fn));
}

// The queue is swapped out under the lock and run after the lock is released. A posted function
// may therefore call Post itself without blocking on the mutex; what it posts runs at the next
// drain.
void World::DrainPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(_postMu);
    work.swap(_posted);
  }
  for (auto& f : work) f();
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(const std::string& name, GameObject* parent, bool rect) {
  auto go = std::make_shared<GameObject>(*this);
  go->name = name;
  go->_transform.isRect = rect;
  GameObject* raw = go.get();
  ++_structureVersion;
  if (parent) {
    raw->_parent = parent;
    // Taken from the parent at once, because Attach reads it to decide whether a new component
    // wakes now or waits until the object is activated.
    raw->_activeInHierarchy = parent->_activeInHierarchy;
    parent->_children.push_back(std::move(go));
  } else {
    _roots.push_back(std::move(go));
  }
  return raw;
}

size_t World::ObjectCount() const {
  size_t n = 0;
  std::function<void(const GameObject*)> count = [&](const GameObject* g) {
    ++n;
    for (auto& c : g->_children) count(c.get());
  };
  for (auto& r : _roots) count(r.get());
  return n;
}

void World::RegisterComponent(Component* c) {
  _comps.push_back(c);
  uint8_t hooks = c->GetType().frameHooks;
  // Start also marks the component started, which its updates wait for.
  if (hooks & (kHookStart | kHookUpdate | kHookLateUpdate)) _toStart.push_back(c);
  if (hooks & kHookUpdate) _updates.push_back(c);
  if (hooks & kHookLateUpdate) _lateUpdates.push_back(c);
}

// Reads the _destroyed flag through the raw pointers, so it has to run after the flag is set and
// before the last owner lets the component go.
void World::ForgetDestroyedComponents() {
  auto gone = [](Component* c) { return !c || c->_destroyed; };
  std::erase_if(_comps, gone);
  std::erase_if(_toStart, gone);
  std::erase_if(_updates, gone);
  std::erase_if(_lateUpdates, gone);
}

// Awake runs once in a component's life, even if the component is disabled. OnEnable runs once per
// spell of being enabled and active, with _enabledCalled as the record that Disable clears. The
// conditions are tested after Awake, since that hook may disable, deactivate or destroy its own
// component.
void World::WakeComponent(Component* c) {
  if (c->_destroyed) return;
  if (!c->_awoken) {
    c->_awoken = true;
    c->Awake();
  }
  if (c->_enabled && !c->_enabledCalled && c->_go->_activeInHierarchy && !c->_destroyed) {
    c->_enabledCalled = true;
    c->OnEnable();
  }
}

void World::Wake(GameObject* go) {
  if (!go->_activeInHierarchy || go->_destroyPending) return;
  go->_wokenOnce = true;
  // Copies guard against components added or removed by the hooks themselves.
  auto comps = go->_components;
  for (auto& c : comps) {
    if (!go->_activeInHierarchy) return;
    WakeComponent(c.get());
  }
  auto kids = go->_children;
  for (auto& k : kids) Wake(k.get());
}

// While a build is running nothing wakes here; the Wake pass at the end of the outermost Build
// picks the component up with its flag already set.
void World::Enable(Component* c) {
  if (_buildDepth > 0) return;
  WakeComponent(c);
}

// OnDisable runs only to match an earlier OnEnable. The flag drops before the hook, so a hook that
// leads back here does not run a second time.
void World::Disable(Component* c) {
  if (c->_enabledCalled) {
    c->_enabledCalled = false;
    c->OnDisable();
  }
}

// The list comes from RefreshActive and already names each descendant whose state flipped, so
// children are not walked here as Wake does. Activity is tested again because an earlier hook may
// have switched an object back off.
void World::OnActivated(const std::vector<GameObject*>& on) {
  if (_buildDepth > 0) return;
  for (GameObject* g : on) {
    if (!g->_activeInHierarchy) continue;
    auto comps = g->_components;
    for (auto& c : comps) {
      if (!g->_activeInHierarchy) break;
      WakeComponent(c.get());
    }
  }
}

// Deactivating an object ends its routines for good, but its delayed calls stay queued and still
// run. Disabling just a component stops neither.
void World::OnDeactivated(const std::vector<GameObject*>& off) {
  for (GameObject* g : off) {
    auto comps = g->_components;
    for (auto& c : comps) {
      Disable(c.get());
      _routines.StopAllOf(c.get());
    }
  }
}

void World::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (auto& c : go->_children) CollectTree(c.get(), out);
}

// A delay counts in game time, so it stretches with the time scale and stands still while the app
// is suspended. Without a delay the object is only marked and queued: it stays linked, and its
// components go on running until FlushDestroys. Asking again for a marked object changes nothing.
void World::DestroyObject(GameObject* go, float delay) {
  if (!go) return;
  if (delay > 0) {
    _delayedDestroys.push_back({go, Time::time + delay});
    return;
  }
  if (go->_destroyPending) return;
  go->_destroyPending = true;
  ++_structureVersion;
  _pendingDestroy.push_back(go);
}

void World::DestroyComponent(Component* c) {
  if (!c || c->_destroyed) return;
  _pendingComponentDestroy.push_back(c);
}

// Works in passes over the whole tree: mark, then disable, then destroy. OnDisable hooks thus run
// before the first OnDestroy, while the tree is still linked. OnDestroy is called only on
// components whose Awake ran, so the two hooks pair up.
void World::DestroyNow(GameObject* go) {
  std::vector<GameObject*> tree;
  CollectTree(go, tree);
  for (GameObject* g : tree) g->_destroyPending = true;
  ++_structureVersion;
  // Disable then destroy, children after their parents, as the frame's last step.
  for (GameObject* g : tree)
    for (auto& c : g->_components) Disable(c.get());
  for (GameObject* g : tree)
    for (auto& c : g->_components) {
      if (c->_destroyed) continue;
      _routines.StopAllOf(c.get());
      CancelInvokes(c.get(), nullptr);
      bool awoken = c->_awoken;
      c->_destroyed = true;
      if (awoken) c->OnDestroy();
    }
  _compsDirty = true;
  // Unlink: the shared_ptr held by the parent or the root list is the owner.
  auto& sib = SiblingsOf(go);
  // Holds the object once it is out of its list. Without it the erase could free the components
  // while _comps and the frame lists still point at them.
  std::shared_ptr<GameObject> keep;
  for (auto it = sib.begin(); it != sib.end(); ++it)
    if (it->get() == go) {
      keep = *it;
      sib.erase(it);
      break;
    }
  ForgetDestroyedComponents();
  _compsDirty = false;
  ++_structureVersion;
  keep.reset();
}

// Each round moves the queues out first, so hooks append to fresh ones that the next round
// handles. After 64 rounds what is left stays queued for a later flush, which keeps hooks that
// destroy and create without end from hanging the frame. Components go before objects, and one
// queued twice is skipped by its _destroyed flag.
void World::FlushDestroys() {
  // Hooks may destroy more; keep going until nothing is pending.
  for (int guard = 0; guard < 64 && (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()); ++guard) {
    auto comps = std::move(_pendingComponentDestroy);
    _pendingComponentDestroy.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || c->_destroyed) continue;
      Disable(c);
      _routines.StopAllOf(c);
      CancelInvokes(c, nullptr);
      bool awoken = c->_awoken;
      c->_destroyed = true;
      ++_structureVersion;
      if (awoken) c->OnDestroy();
      auto& list = c->_go->_components;
      ForgetDestroyedComponents();
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          // The extra reference delays the component's destructor until the list has finished
          // closing the gap.
          auto keep = *it;
          list.erase(it);
          break;
        }
    }
    auto objs = std::move(_pendingDestroy);
    _pendingDestroy.clear();
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Marks the root because ReplaceScene looks at the flag on roots only; keeping a child therefore
// keeps the whole tree it sits in.
void World::MarkPersistent(GameObject* go) {
  if (!go) return;
  GameObject* r = go->root();
  r->_persistent = true;
}

std::vector<std::shared_ptr<GameObject>>& World::SiblingsOf(GameObject* go) {
  return go->_parent ? go->_parent->_children : _roots;
}

// Copies the tree parent first and notes each old and new pair in map. It neither registers nor
// wakes the copies and leaves their reference fields for InstantiateObject, since a field may
// point at a part copied later. On return the copy still sits in _roots, from where the caller
// moves it. Parts waiting to be destroyed are left out.
GameObject* World::CloneTree(GameObject* src, Remapper& map, std::vector<std::pair<Component*, Component*>>& pairs) {
  auto go = std::make_shared<GameObject>(*this);
  go->name = src->name;
  go->tag = src->tag;
  go->layer = src->layer;
  go->_transform.CopyFrom(src->_transform);
  go->_activeSelf = src->_activeSelf;
  GameObject* raw = go.get();
  ++_structureVersion;
  map.map[src] = raw;
  // Hold the copy in a temporary root slot until it is linked in.
  _roots.push_back(go);
  for (auto& c : src->_components) {
    if (c->_destroyed) continue;
    auto& type = c->GetType();
    if (!type.clone) {
      Log::Error("Instantiate: component " + type.name + " cannot be copied");
      continue;
    }
    auto copy = type.clone(*c);
    copy->_go = raw;
    map.map[c.get()] = copy.get();
    pairs.push_back({c.get(), copy.get()});
    raw->_components.push_back(copy);
  }
  for (auto& ch : src->_children) {
    if (ch->_destroyPending) continue;
    GameObject* k = CloneTree(ch.get(), map, pairs);
    // Move from the temporary root slot under its parent.
    auto it = std::find_if(_roots.begin(), _roots.end(), [k](auto& p) { return p.get() == k; });
    auto owned = *it;
    _roots.erase(it);
    owned->_parent = raw;
    raw->_children.push_back(std::move(owned));
  }
  return raw;
}

GameObject* World::InstantiateObject(GameObject* original, GameObject* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  Remapper map;
  std::vector<std::pair<Component*, Component*>> pairs;
  Vec3 worldPos = original->_transform.position();
  Vec3 worldRot = original->_transform.eulerAngles();
  GameObject* copy = CloneTree(original, map, pairs);
  copy->_persistent = false;
  copy->name = original->name + "(Clone)";
  // Walks up the chain of base types so that inherited fields are remapped too. This has to come
  // before any hook runs on the copy.
  for (auto& [from, to] : pairs)
    for (const TypeInfo* t = &to->GetType(); t; t = t->base)
      for (auto& f : t->fields) f.remap(*to, map);
  // Register components in tree order, then link the tree where it belongs.
  std::vector<GameObject*> tree;
  CollectTree(copy, tree);
  for (GameObject* g : tree)
    for (auto& c : g->_components) RegisterComponent(c.get());
  if (parent) {
    copy->SetParent(parent, false);
    // Only position and rotation are restored; the copy keeps its local scale, so its size follows
    // the new parent.
    if (worldPositionStays) {
      copy->_transform.SetPosition(worldPos);
      copy->_transform.SetEulerAngles(worldRot);
    }
  } else {
    // The lists are filled but not used: the Wake below reaches the same objects, and inside a
    // build the outermost Build does it.
    std::vector<GameObject*> on, off;
    copy->RefreshActive(true, on, off);
  }
  if (_buildDepth == 0) Wake(copy);
  return copy;
}

// A negative delay counts as 0. Such a call made from Update runs later in the same step, because
// RunInvokes comes after the updates; made from LateUpdate or from another delayed call, it waits
// for the next step.
void World::AddInvoke(Component* c, const std::string& op, float delay, float repeat) {
  _invokes.push_back({c, c, op, Time::time + std::max(0.f, delay), repeat});
}

// Entries are only marked dead, since an operation may cancel calls while RunInvokes is walking
// the list, which removes them at its end. A null op cancels the component's whole set.
void World::CancelInvokes(const Component* c, const std::string* op) {
  for (auto& e : _invokes)
    if (e.key == c && (!op || e.op == *op)) e.dead = true;
}

bool World::IsInvoking(const Component* c, const std::string& op) const {
  for (auto& e : _invokes)
    if (!e.dead && e.key == c && e.op == op && e.c) return true;
  return false;
}

void World::RunInvokes() {
  size_t n = _invokes.size();
  for (size_t i = 0; i < n && i < _invokes.size(); ++i) {
    if (_invokes[i].dead) continue;
    if (!_invokes[i].c) {
      _invokes[i].dead = true;
      continue;
    }
    // Game time is a sum of small float steps and may land just short of the due time. The slack
    // lets a call due at 1.5 run when the clock reads 1.49999995 instead of a step later.
    if (Time::time < _invokes[i].at - 1e-7) continue;
    Component* c = _invokes[i].c.get();
    // Copied, and the entry updated before the call, because the operation may add calls and so
    // move the vector's storage. A repeating entry runs once per step at most and advances from
    // its due time: due at 1.0, repeating at 0.5, at time 2.2 it runs now, then is due at 1.5 and
    // catches up in the following steps.
    std::string op = _invokes[i].op;
    if (_invokes[i].repeat > 0)
      _invokes[i].at += _invokes[i].repeat;
    else
      _invokes[i].dead = true;
    std::string err;
    if (!c->CallOp(op, {}, &err)) Log::Error("Invoke: " + err);
  }
  std::erase_if(_invokes, [](const InvokeEntry& e) { return e.dead; });
}

// ---------------------------------------------------------------- paths

namespace {
// Among siblings named A, B, A the first A gives "A" and the last gives "A[1]".
std::string Segment(const GameObject* g, const std::vector<std::shared_ptr<GameObject>>& sibs) {
  int k = 0;
  // Counted the way Match looks them up: siblings waiting to be destroyed do not count.
  for (auto& s : sibs) {
    if (s.get() == g) break;
    if (s->name == g->name && !s->isDestroyed()) ++k;
  }
  return k == 0 ? g->name : g->name + "[" + std::to_string(k) + "]";
}

GameObject* Match(const std::vector<std::shared_ptr<GameObject>>& sibs, const std::string& seg) {
  std::string name = seg;
  int k = 0;
  if (!seg.empty() && seg.back() == ']') {
    auto open = seg.rfind('[');
    if (open != std::string::npos) {
      int v = 0;
      // The whole text between the brackets must be a number that fits an int: "Door[2]" asks for
      // the third live Door, while "Door[2a]" and "Door[]" are taken as plain names.
      auto res = std::from_chars(seg.data() + open + 1, seg.data() + seg.size() - 1, v);
      // A negative number is no index: such a segment can only be a name of its own.
      if (res.ec == std::errc() && res.ptr == seg.data() + seg.size() - 1 && v >= 0) {
        name = seg.substr(0, open);
        k = v;
      }
    }
  }
  // k drops only on live siblings with the right name, because the tests before it cut the
  // expression short; "A" and "A[0]" find the same object.
  for (auto& s : sibs)
    if (s->name == name && !s->isDestroyed() && k-- == 0) return s.get();
  // An object whose own name ends in [..] is still found by its full name.
  if (name != seg)
    for (auto& s : sibs)
      if (s->name == seg) return s.get();
  return nullptr;
}

// Empty pieces are dropped, so "/A//B/" gives A and B, and an empty path gives nothing. An object
// can be reached by path only if its name has no slash.
std::vector<std::string> SplitPath(const std::string& p) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : p) {
    if (ch == '/') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}
}  // namespace

std::string World::PathOf(const GameObject* go) const {
  if (!go) return "";
  std::vector<std::string> segs;
  for (const GameObject* g = go; g; g = g->_parent)
    segs.push_back(Segment(g, g->_parent ? g->_parent->_children : _roots));
  std::string out;
  for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += *it;
  }
  return out;
}

GameObject* World::FindPath(const std::string& path) const {
  auto segs = SplitPath(path);
  if (segs.empty()) return nullptr;
  GameObject* g = Match(_roots, segs[0]);
  for (size_t i = 1; g && i < segs.size(); ++i) g = Match(g->_children, segs[i]);
  return g;
}

// An empty path returns this object itself, whereas FindPath returns null for one. Inactive
// objects are found as well.
GameObject* GameObject::Find(const std::string& relPath) const {
  const GameObject* g = this;
  for (auto& s : SplitPath(relPath)) {
    g = Match(g->_children, s);
    if (!g) return nullptr;
  }
  return const_cast<GameObject*>(g);
}

std::string PathOfObject(const GameObject* go) { return World::Current().PathOf(go); }
GameObject* ObjectAtPath(const std::string& path) { return World::Current().FindPath(path); }
GameObject* OwnerOf(Component* c) { return c ? c->gameObject() : nullptr; }

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  return World::Current().CreateObject(name, parent, false);
}
GameObject* GameObject::CreateUI(const std::string& name, GameObject* parent) {
  return World::Current().CreateObject(name, parent, true);
}

GameObject* GameObject::root() const {
  const GameObject* g = this;
  while (g->_parent) g = g->_parent;
  return const_cast<GameObject*>(g);
}

GameObject* GameObject::GetChild(int i) const {
  return (i >= 0 && i < int(_children.size())) ? _children[i].get() : nullptr;
}

// The owner is set and the component registered before it wakes, so Awake can already use its
// object and be found by queries. On an active object outside a build, Awake and OnEnable have run
// by the time this returns.
void GameObject::Attach(std::shared_ptr<Component> c) {
  c->_go = this;
  Component* raw = c.get();
  _components.push_back(std::move(c));
  ++_world->_structureVersion;
  _world->RegisterComponent(raw);
  if (!_world->building() && _activeInHierarchy) _world->WakeComponent(raw);
}

Component* GameObject::AddComponentOfType(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

// Only the type's clone function shapes the copy; the remapping of references that
// InstantiateObject does is not run.
Component* GameObject::AddComponentCopy(const Component& src) {
  auto& t = src.GetType();
  if (!t.clone) return nullptr;
  auto c = t.clone(src);
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

// Updates the flags of the whole subtree and only collects what flipped, so no hook sees a
// half-updated tree. A child switched off by its own flag stays off when the parent comes on and
// is not listed.
void GameObject::RefreshActive(bool parentActive, std::vector<GameObject*>& on, std::vector<GameObject*>& off) {
  bool now = parentActive && _activeSelf;
  if (now != _activeInHierarchy) {
    _activeInHierarchy = now;
    (now ? on : off).push_back(this);
  }
  for (auto& c : _children) c->RefreshActive(now, on, off);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  ++_world->_structureVersion;
  std::vector<GameObject*> on, off;
  RefreshActive(_parent ? _parent->_activeInHierarchy : true, on, off);
  _world->OnDeactivated(off);
  _world->OnActivated(on);
}

bool GameObject::IsChildOf(const GameObject* a) const {
  for (const GameObject* g = this; g; g = g->_parent)
    if (g == a) return true;
  return false;
}

// A null parent makes the object a root, and a move under itself or a descendant is ignored. The
// world values are read first, since changing _parent changes what they work out to. The object
// lands last among its new siblings.
void GameObject::SetParent(GameObject* np, bool worldPositionStays) {
  if (np == this || (np && np->IsChildOf(this))) return;  // no cycles
  Vec3 wp = _transform.position();
  Vec3 we = _transform.eulerAngles();
  Vec3 ws = _transform.lossyScale();
  auto& from = _world->SiblingsOf(this);
  std::shared_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = *it;
      from.erase(it);
      break;
    }
  if (!self) return;
  _parent = np;
  ++_world->_structureVersion;
  (np ? np->_children : _world->_roots).push_back(self);
  if (worldPositionStays) {
    _transform.SetPosition(wp);
    _transform.SetEulerAngles(we);
    Vec3 ps = np ? np->_transform.lossyScale() : Vec3::one();
    // Turns a world scale into a local one: 2 under a parent scaled 4 becomes 0.5. Where the
    // parent's scale is practically zero the world value is kept, which avoids dividing by it.
    auto safe = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    _transform.SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
  }
  std::vector<GameObject*> on, off;
  RefreshActive(np ? np->_activeInHierarchy : true, on, off);
  _world->OnDeactivated(off);
  _world->OnActivated(on);
}

int GameObject::GetSiblingIndex() const {
  auto& sib = _world->SiblingsOf(const_cast<GameObject*>(this));
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return int(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& sib = _world->SiblingsOf(this);
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  auto self = sib[cur];
  sib.erase(sib.begin() + cur);
  // The range is that of the list without the object, so the index is its final place. With four
  // siblings, 3 is the highest result, and the huge index from SetAsLastSibling ends there.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, std::move(self));
  ++_world->_structureVersion;
}
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

void Destroy(GameObject* go, float delay) {
  if (go) go->world().DestroyObject(go, delay);
}
void Destroy(Component* c) {
  if (c) c->gameObject()->world().DestroyComponent(c);
}
GameObject* Instantiate(GameObject* original, GameObject* parent, bool worldPositionStays) {
  return World::Current().InstantiateObject(original, parent, worldPositionStays);
}
// The position is set after the copy has woken, so outside a build its Awake and OnEnable still
// see the place it was copied with.
GameObject* Instantiate(GameObject* original, Vec3 position, GameObject* parent) {
  GameObject* g = World::Current().InstantiateObject(original, parent, false);
  if (g) g->transform().SetPosition(position);
  return g;
}
void DontDestroyOnLoad(GameObject* go) {
  if (go) go->world().MarkPersistent(go);
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return _go->transform(); }
const std::string& Component::name() const { return _go->name; }
bool Component::isActiveAndEnabled() const { return _enabled && _go && _go->activeInHierarchy() && !_destroyed; }

void Component::SetEnabled(bool e) {
  if (_enabled == e) return;
  _enabled = e;
  // Counted even on an inactive object, where no hook runs yet. The new flag is read when the
  // object is activated, and the moved version makes the next step scan for components due to
  // start.
  if (_go) ++_go->_world->_structureVersion;
  if (!_go || !_go->activeInHierarchy()) return;
  if (e)
    _go->world().Enable(this);
  else
    _go->world().Disable(this);
}

// Needs an active object but not an enabled component. A refused start is logged and gives 0.
RoutineId Component::StartCoroutine(Routine r) {
  if (!_go || !_go->activeInHierarchy() || _destroyed) {
    Log::Error("Coroutine couldn't be started because the game object '" + (_go ? _go->name : std::string("?")) +
               "' is inactive!");
    return 0;
  }
  return _go->world().Routines().Start(this, std::move(r));
}
void Component::StopCoroutine(RoutineId id) { _go->world().Routines().Stop(id); }
void Component::StopAllCoroutines() { _go->world().Routines().StopAllOf(this); }
void Component::Invoke(const std::string& op, float delay) { _go->world().AddInvoke(this, op, delay, 0); }
// A rate of zero or less becomes 0.0001 seconds, far below an ordinary step, so the call comes due
// again in each such step instead of being taken for a one-time call.
void Component::InvokeRepeating(const std::string& op, float delay, float rate) {
  _go->world().AddInvoke(this, op, delay, rate > 0 ? rate : 0.0001f);
}
void Component::CancelInvoke() { _go->world().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& op) { _go->world().CancelInvokes(this, &op); }
bool Component::IsInvoking(const std::string& op) const { return _go->world().IsInvoking(this, op); }

// Runs an operation by name through the type's table. The message reaches err only on failure, so
// on success the caller's string keeps what it held; err may be null.
bool Component::CallOp(const std::string& op, const std::vector<std::string>& args, std::string* err) {
  const OpInfo* info = GetType().FindOp(op);
  std::string e;
  if (!info) {
    e = GetType().name + " has no operation " + op;
    if (err) *err = e;
    return false;
  }
  bool ok = info->call(*this, args, e);
  if (!ok && err) *err = e;
  return ok;
}

}  // namespace engine
