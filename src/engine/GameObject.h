#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentCast.h"
#include "engine/Transform.h"

namespace engine {

class World;

// A scene object: name, tag, layer, active flag, ordered children, a transform and components.
// Owned by the world (roots) or by its parent; everything else holds a Ref<GameObject>.
class GameObject final : public Object {
 public:
  // Creates an object in the current world, active, under parent (or as a root).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // The same with a rectangle transform, for UI objects.
  static GameObject* CreateUI(const std::string& name, GameObject* parent = nullptr);

  explicit GameObject(World& w) : _world(&w), _transform(this) {}
  GameObject(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  World& world() const { return *_world; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool isDestroyed() const { return _destroyPending; }

  GameObject* parent() const { return _parent; }
  GameObject* root() const;
  int childCount() const { return int(_children.size()); }
  GameObject* GetChild(int i) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return _children; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
  // Finds a descendant by a relative path of names ("A/B", "Name[k]" for the k-th of that name).
  GameObject* Find(const std::string& relPath) const;

  template <class T>
  T* AddComponent() {
    auto c = std::make_shared<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponentCopy(const Component& src);  // a copy with the same field values
  Component* AddComponentOfType(const TypeInfo& type);  // null for a type that cannot be made
  template <class T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth-first; inactive ones skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->_parent)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return _components; }

 private:
  friend class World;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::shared_ptr<Component> c);
  void RefreshActive(bool parentActive, std::vector<GameObject*>& turnedOn, std::vector<GameObject*>& turnedOff);

  World* _world;
  Transform _transform;
  GameObject* _parent = nullptr;
  std::vector<std::shared_ptr<GameObject>> _children;
  std::vector<std::shared_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  bool _persistent = false;  // kept across scene loads
  bool _wokenOnce = false;
};

// Deferred to the end of the frame (or after delay seconds of game time).
void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c);
// Deep copy of an object tree with its components; references inside the tree point into the copy.
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, Vec3 position, GameObject* parent = nullptr);
void DontDestroyOnLoad(GameObject* go);

template <class T>
T* Component::GetComponent() const {
  return _go->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _go->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _go->GetComponentInParent<T>();
}

template <class T>
template <class C>
C* FieldTraits<Ref<T>>::FindOnObject(GameObject* go) {
  return go->GetComponent<C>();
}

}  // namespace engine
