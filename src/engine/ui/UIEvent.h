#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflect.h"

namespace engine {

// What a button (or another UI control) runs when it fires: code, or a registered operation
// bound by name to a component, the way a scene wires its buttons. Listeners run in the
// order they were added; bindings survive Instantiate, pointing into the copy.
class UIEvent {
 public:
  struct Listener {
    std::function<void()> fn;  // code listener, or empty for a binding
    Ref<Component> target;
    std::string typeName;  // kept so a dump still says what was bound after the target is gone
    std::string op;
    std::vector<std::string> args;
  };

  void AddListener(std::function<void()> fn);
  void AddBinding(Component* target, const std::string& op, std::vector<std::string> args = {});
  void RemoveAllListeners() { _listeners.clear(); }
  void Invoke();
  size_t size() const { return _listeners.size(); }
  const std::vector<Listener>& listeners() const { return _listeners; }
  // One line per listener: "Type.Operation on path" ("Type.Operation(a, b) on path" with
  // arguments), "(code)" for code.
  std::vector<std::string> Describe() const;

 private:
  friend struct FieldTraits<UIEvent>;
  std::vector<Listener> _listeners;
};

template <>
struct FieldTraits<UIEvent> {
  static Json ToJson(const UIEvent& e);
  static bool FromText(const std::string&, UIEvent&) { return false; }
  static void FromScene(const Json& j, UIEvent& e, const SceneLinks& links);  // a list of bindings
  static Json ToScene(const UIEvent& e, const SceneLinks& links);
  static void Remap(UIEvent& e, const Remapper& m);
};

}  // namespace engine
