#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything the world owns (objects and components). Owned through shared_ptr by
// the world; everything else holds a Ref.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  Object() = default;
  Object(const Object&) : std::enable_shared_from_this<Object>() {}
  Object& operator=(const Object&) { return *this; }
};

// A checked handle: reads as empty once its target has been destroyed, so "if it exists"
// is a real test and a destroyed object is never touched.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _p(p) {
    if (p) _w = static_cast<const Object*>(p)->weak_from_this();
    if (_w.expired()) _p = nullptr;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (_p && !_w.expired()) ? _p : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { _p = nullptr; _w.reset(); }

 private:
  T* _p = nullptr;
  std::weak_ptr<const Object> _w;
};

}  // namespace engine
