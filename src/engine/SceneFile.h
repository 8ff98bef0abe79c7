#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Objects outside a scene file that it may name as "@name/child/path": the builder that loads
// the file passes them in (the managers a button calls, the bar a button sits on).
using SceneAnchors = std::map<std::string, GameObject*>;

// A scene file is a tree of objects in JSON, built through the same reflection the runner's
// `set` and `dump` use:
//   {"objects": [{"name": "Panel", "active": false, "parent": "@Bar",
//                 "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//                 "components": [{"type": "Image", "fields": {"sprite": "panel@800x1000"}},
//                                {"type": "Button", "fields": {"onClick": [
//                                    {"target": "@managers", "component": "PauseMenu", "op": "Open"}]}}],
//                 "children": [...]}]}
// Objects with "rect" are UI rectangles; "position", "rotation" and "scale" are the local
// transform. Fields take JSON values by their reflected names; references are paths relative
// to where the file is loaded ("Panel/Sound"), under an anchor ("@managers") or absolute
// ("/Canvas/Bar"). A picture is named as the art registers it ("panel@800x1000"); "banana?"
// is one drawn from a data table (the emoji), left empty if the table lacks it. A root's "parent" puts it under another object than the one the file is
// loaded under. Every field is set once all objects exist, so a reference may point ahead.

// Builds the file's objects under `parent` (roots of the world when null). On failure nothing
// of the file is left (what was made is destroyed) and `error` is one line:
// "FILE: OBJECT/PATH: Type.field: what", or "FILE: OBJECT/PATH: what" for the object itself.
bool LoadSceneFile(const std::string& path, GameObject* parent, const SceneAnchors& anchors, std::string& error,
                   std::vector<GameObject*>* roots = nullptr);
// The same from text already read; `name` stands for the file in errors.
bool BuildSceneText(const std::string& text, const std::string& name, GameObject* parent,
                    const SceneAnchors& anchors, std::string& error, std::vector<GameObject*>* roots = nullptr);

// Checks a file without building it: its keys, component types, field names and values, and
// the operations its bindings name with their argument counts; only what its paths point at
// waits for the build. For a start-up check and for a reload that must not break the scene.
bool CheckSceneFile(const std::string& path, std::string& error);
bool CheckSceneText(const std::string& text, const std::string& name, std::string& error);

// Writes object trees as the scene file that builds them again under `parent`: only what
// differs from a fresh object or component. False with `error` for what no file can hold (a
// listener in code, a component that cannot be made from its type).
bool WriteSceneFile(const std::vector<GameObject*>& roots, GameObject* parent, const SceneAnchors& anchors,
                    std::string& text, std::string& error);

}  // namespace engine
