#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// A subsystem that takes part in the frame (input, pointer events, physics, tweens, audio).
// Each phase hook runs at its fixed place in World::Step.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void InputPhase() {}
  virtual void PointerPhase() {}
  virtual void PhysicsPhase() {}
  virtual void TweenPhase() {}
  virtual void AfterFrame() {}         // after destroys and scene loads, before drawing
  virtual void OnSceneUnloaded() {}    // the old scene's objects are gone
  // True for the parts of the device that keep going while the app is suspended (input and
  // its delivery, the ad networks' own screens); every other system waits.
  virtual bool RunsWhileSuspended() const { return false; }
};

// The world owns every object, runs the frame and loads scenes.
//
// Frame order: input -> pointer events -> physics -> Start (pending) -> Update -> delayed
// calls and routines -> tweens -> LateUpdate -> main-thread queue -> destroys -> pending
// scene load. Drawing is the platform's, after Step.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;

  static World& Current();
  static bool HasCurrent();
  // Subsystems every world has (event system, physics, tweens, audio): each module registers
  // its own from a static initialiser, and every new world creates them in that order.
  static bool RegisterDefaultSystem(std::function<void(World&)> make);

  // --- scenes
  using SceneBuilder = std::function<void()>;
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool SceneExists(const std::string& name);
  static std::vector<std::string> SceneNames();
  void LoadScene(const std::string& name);   // happens at the end of the frame
  bool LoadSceneNow(const std::string& name);  // outside a frame (start-up, tests)
  const std::string& SceneName() const { return _sceneName; }
  bool IsSceneLoadPending() const { return !_pendingScene.empty(); }
  int SceneLoadCount() const { return _sceneLoads; }

  // --- frame
  void Step(float dt);

  // --- the app suspended, as a phone's system pauses an app while another activity (a
  // full-screen ad) covers it. A suspended step advances real time only: game time stands
  // still, and components, routines, delayed calls, tweens, physics and sound wait. Input, the
  // systems that run while suspended and work posted from other threads still run, so the
  // covering screen counts down and takes every touch. Takes effect from the next step.
  void SetSuspended(bool on);
  bool suspended() const { return _suspended; }
  // How often the app came back from a suspension, and the game time when it last did
  // (-infinity before the first).
  int resumeCount() const { return _resumeCount; }
  double resumedAt() const { return _resumedAt; }
  // Objects created inside fn wake together when it returns, after every field is set, the
  // way a scene file would load.
  void Build(const std::function<void()>& fn);
  bool building() const { return _buildDepth > 0; }

  // --- objects
  const std::vector<std::shared_ptr<GameObject>>& Roots() const { return _roots; }
  GameObject* CreateObject(const std::string& name, GameObject* parent, bool rect);
  void DestroyObject(GameObject* go, float delay);
  void DestroyComponent(Component* c);
  GameObject* InstantiateObject(GameObject* original, GameObject* parent, bool worldPositionStays);
  void MarkPersistent(GameObject* go);
  // Every live component in creation order (the fixed listing order of find queries).
  const std::vector<Component*>& AllComponents() const { return _comps; }
  size_t ObjectCount() const;
  // Moves on whenever the shape of the scene changes: an object created, destroyed,
  // activated, deactivated, re-parented or reordered among its siblings, a component added,
  // destroyed, enabled or disabled. Caches of what the hierarchy holds compare it to know
  // when to rebuild; plain fields (transforms, sorting orders, flags) are theirs to read live.
  uint64_t structureVersion() const { return _structureVersion; }
  void FlushDestroys();

  std::string PathOf(const GameObject* go) const;
  GameObject* FindPath(const std::string& path) const;

  // --- routines and delayed calls
  RoutineScheduler& Routines() { return _routines; }
  void AddInvoke(Component* c, const std::string& op, float delay, float repeat);
  void CancelInvokes(const Component* c, const std::string* op);
  bool IsInvoking(const Component* c, const std::string& op) const;

  // --- work posted by other threads, run on the main thread in the next frame
  void Post(std::function<void()> fn);

  // --- subsystems
  template <class S>
  S& Get() {
    auto key = std::type_index(typeid(S));
    auto it = _systemIndex.find(key);
    if (it != _systemIndex.end()) return *static_cast<S*>(it->second);
    auto s = std::make_unique<S>();
    S* raw = s.get();
    _systemIndex[key] = raw;
    _systems.push_back(std::move(s));
    return *raw;
  }
  template <class S>
  S* Find() {
    auto it = _systemIndex.find(std::type_index(typeid(S)));
    return it == _systemIndex.end() ? nullptr : static_cast<S*>(it->second);
  }

  // --- screen (the drawing surface, in pixels)
  int screenWidth = 1080;
  int screenHeight = 1920;

  // Called after every scene load with the new scene's name (runner prints, tests listen).
  std::function<void(const std::string&)> onSceneLoaded;

 private:
  friend class GameObject;
  friend class Component;
  void Wake(GameObject* go);
  void WakeComponent(Component* c);
  void Enable(Component* c);
  void Disable(Component* c);
  void OnActivated(const std::vector<GameObject*>& on);
  void OnDeactivated(const std::vector<GameObject*>& off);
  void RegisterComponent(Component* c);
  void ForgetDestroyedComponents();
  void DestroyNow(GameObject* go);
  void CollectTree(GameObject* go, std::vector<GameObject*>& out);
  void DoSceneLoad(std::string name);  // by value: the pending name is cleared inside
  void ReplaceScene(const std::string& name);  // DoSceneLoad's part with the old scene's objects alive
  void RunInvokes();
  void DrainPosted();
  void StepSuspended();
  GameObject* CloneTree(GameObject* src, Remapper& map, std::vector<std::pair<Component*, Component*>>& pairs);
  std::vector<std::shared_ptr<GameObject>>& SiblingsOf(GameObject* go);

  std::vector<std::shared_ptr<GameObject>> _roots;
  std::vector<Component*> _comps;
  // Subsequences of _comps (same order) of the components whose type overrides the phase's
  // hook: the frame walks these instead of every component. _toStart holds those not yet
  // started; the flags on each component still decide who runs, as for _comps.
  std::vector<Component*> _toStart, _updates, _lateUpdates;
  bool _compsDirty = false;
  std::vector<Ref<GameObject>> _pendingDestroy;
  std::vector<Ref<Component>> _pendingComponentDestroy;
  struct DelayedDestroy { Ref<GameObject> go; double at; };
  std::vector<DelayedDestroy> _delayedDestroys;
  struct InvokeEntry { Ref<Component> c; const Component* key; std::string op; double at; float repeat; bool dead = false; };
  std::vector<InvokeEntry> _invokes;
  RoutineScheduler _routines;
  std::string _sceneName;
  std::string _pendingScene;
  int _sceneLoads = 0;
  int _buildDepth = 0;
  bool _suspended = false;
  int _resumeCount = 0;
  double _resumedAt = -std::numeric_limits<double>::infinity();
  uint64_t _structureVersion = 0;
  uint64_t _startScanVersion = 0;  // nothing waiting to start could start at this version
  std::mutex _postMu;
  std::vector<std::function<void()>> _posted;
  std::vector<std::unique_ptr<WorldSystem>> _systems;
  std::unordered_map<std::type_index, WorldSystem*> _systemIndex;
  World* _prevCurrent = nullptr;
  // The clock and input of the run this world plays, shown through Time and Input while it is
  // the outermost world (one made inside it plays on these).
  Clock _clock;
  InputState _input;
};

// A value worked out from the scene (a find, a list of components), kept while the world's
// structure is unchanged: anything made, destroyed, activated, enabled or moved in the
// hierarchy moves the version, and versions never repeat across worlds, so one world's
// value is never taken for another's.
template <class T>
class KeptPerStructure {
 public:
  template <class Make>
  const T& Get(World& w, Make make) {
    if (_version != w.structureVersion()) {
      _value = make();
      _version = w.structureVersion();
    }
    return _value;
  }

 private:
  uint64_t _version = 0;  // no world's version is 0
  T _value{};
};

template <class T>
T* FindObjectOfType() {
  for (Component* c : World::Current().AllComponents())
    if (c && !c->isDestroyed() && c->gameObject()->activeInHierarchy())
      if (auto* t = ComponentCast<T>(c)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Component* c : World::Current().AllComponents())
    if (c && !c->isDestroyed() && c->gameObject()->activeInHierarchy())
      if (auto* t = ComponentCast<T>(c)) out.push_back(t);
  return out;
}

}  // namespace engine
