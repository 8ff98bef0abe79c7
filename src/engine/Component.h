#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;

// Base of every behaviour that lives on a scene object. The world calls the lifecycle hooks
// in its fixed frame order; see World.h.
class Component : public Object {
 public:
  virtual const TypeInfo& GetType() const = 0;

  GameObject* gameObject() const { return _go; }
  Transform& transform() const;
  const std::string& name() const;
  bool enabled() const { return _enabled; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return _destroyed; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  // Timed routines end with this component, and when its object is deactivated.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed calls of registered operations by name; they keep running while the object is
  // inactive and are dropped when this component is destroyed.
  void Invoke(const std::string& op, float delay);
  void InvokeRepeating(const std::string& op, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& op);
  bool IsInvoking(const std::string& op) const;

  // Runs a registered operation of this component, as a button or animation event would.
  bool CallOp(const std::string& op, const std::vector<std::string>& args = {}, std::string* err = nullptr);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  Component() = default;
  Component(const Component& o) : Object(o), _enabled(o._enabled) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;
  GameObject* _go = nullptr;
  uint32_t _routines = 0;  // routines it owns that have not finished: most own none
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyed = false;
};

enum FrameHook : uint8_t { kHookStart = 1, kHookUpdate = 2, kHookLateUpdate = 4 };

// Finds which frame hooks a component type overrides: naming the hook through T yields a
// pointer to member of the class that last declared it, which is Component unless overridden.
// A friend of every component type, so private overrides count too; a hook it cannot name
// counts as overridden.
struct HookProbe {
  template <class T>
  static constexpr uint8_t Of() {
    uint8_t m = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Start), void (Component::*)()>; }) m |= kHookStart;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) m |= kHookUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
      m |= kHookLateUpdate;
    return m;
  }
};

template <class B>
const TypeInfo* BaseTypeOf() {
  if constexpr (std::is_same_v<B, Component>)
    return nullptr;
  else
    return &B::StaticType();
}

template <class T>
std::function<std::shared_ptr<Component>(const Component&)> MakeCloner() {
  if constexpr (std::is_copy_constructible_v<T>)
    return [](const Component& c) -> std::shared_ptr<Component> { return std::make_shared<T>(static_cast<const T&>(c)); };
  else
    return nullptr;
}

template <class T>
std::function<std::shared_ptr<Component>()> MakeCreator() {
  if constexpr (std::is_default_constructible_v<T>)
    return [] () -> std::shared_ptr<Component> { return std::make_shared<T>(); };
  else
    return nullptr;
}

}  // namespace engine

// Components reach their objects everywhere (and field readers need GetComponent), so the
// object type comes with this header.
#include "engine/GameObject.h"
