/*
 * Stores what a control runs when it fires, and carries it through invoking, dumping, scene files
 * and copying. All of these rest on one rule: a listener with a non-empty fn is code, one without
 * is a binding found by component and operation name.
 */
#include "engine/ui/UIEvent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void UIEvent::AddListener(std::function<void()> fn) {
  // An empty function is dropped, since an entry without fn would be taken for a binding.
  if (fn) _listeners.push_back({std::move(fn), nullptr, "", "", {}});
}

void UIEvent::AddBinding(Component* target, const std::string& op, std::vector<std::string> args) {
  _listeners.push_back({nullptr, target, target ? target->GetType().name : "", op, std::move(args)});
}

void UIEvent::Invoke() {
  // A listener may add or remove listeners (or destroy this control): run a snapshot.
  std::vector<Listener> run = _listeners;
  for (auto& l : run) {
    if (l.fn) {
      l.fn();
      continue;
    }
    Component* c = l.target.get();
    if (!c || c->isDestroyed()) continue;  // its object is gone; nothing to call
    std::string err;
    // A failed operation is logged and the remaining listeners still run.
    if (!c->CallOp(l.op, l.args, &err)) Log::Error("UI event " + l.typeName + "." + l.op + ": " + err);
  }
}

std::vector<std::string> UIEvent::Describe() const {
  std::vector<std::string> out;
  for (auto& l : _listeners) {
    if (l.fn) {
      out.push_back("(code)");
      continue;
    }
    std::string s = l.typeName + "." + l.op;
    if (!l.args.empty()) {
      s += "(";
      for (size_t i = 0; i < l.args.size(); ++i) s += (i ? ", " : "") + l.args[i];
      s += ")";
    }
    Component* c = l.target.get();
    s += " on " + (c ? PathOfObject(c->gameObject()) : std::string("(missing)"));
    out.push_back(std::move(s));
  }
  return out;
}

Json FieldTraits<UIEvent>::ToJson(const UIEvent& e) {
  Json a = Json::array();
  for (auto& s : e.Describe()) a.push_back(s);
  return a;
}

void FieldTraits<UIEvent>::FromScene(const Json& j, UIEvent& e, const SceneLinks& links) {
  if (!j.is_array()) throw DataFieldError{"expected a list of bindings, not " + j.dump()};
  // Bindings collect in a local event, so if reading one throws, e keeps its old listeners; on
  // success they are replaced, not extended.
  UIEvent read;
  for (auto& b : j) {
    SceneBinding sb = ReadSceneBinding(b, links);
    read.AddBinding(sb.target, sb.op, std::move(sb.args));
  }
  e = std::move(read);
}

Json FieldTraits<UIEvent>::ToScene(const UIEvent& e, const SceneLinks& links) {
  Json a = Json::array();
  for (auto& l : e._listeners) {
    // A function has no name to write, so a single code listener makes the whole export fail.
    if (l.fn) throw DataFieldError{"a listener in code cannot be written to a file"};
    a.push_back(WriteSceneBinding(l.target.get(), l.op, l.args, links));
  }
  return a;
}

void FieldTraits<UIEvent>::Remap(UIEvent& e, const Remapper& m) {
  for (auto& l : e._listeners) FieldTraits<Ref<Component>>::Remap(l.target, m);
}

}  // namespace engine
