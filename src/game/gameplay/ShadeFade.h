#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"

namespace game {

// The shades of the win sequence ease in and out instead of darkening or lightening the
// whole screen in one frame. Each works on the image called "Dim" right under `root`.
namespace shade {

inline engine::Image* DimOf(engine::GameObject* root) {
  engine::GameObject* d = root ? root->Find("Dim") : nullptr;
  return d ? d->GetComponent<engine::Image>() : nullptr;
}

// From clear up to the shade's own colour.
inline void FadeIn(engine::GameObject* root, float seconds) {
  engine::Image* dim = DimOf(root);
  if (!dim) return;
  const engine::Color full = dim->color;
  dim->color.a = 0;
  engine::tween::To(dim, &engine::Graphic::color, full, seconds);
}

// Down to clear, then `root` goes and its shade gets its colour back for the next showing.
inline void FadeOutAndHide(engine::GameObject* root, float seconds) {
  engine::Image* dim = DimOf(root);
  if (!dim) {
    if (root) root->SetActive(false);
    return;
  }
  const engine::Color full = dim->color;
  engine::Color clear = full;
  clear.a = 0;
  engine::Ref<engine::GameObject> keep = root;
  engine::Ref<engine::Image> img = dim;
  engine::tween::To(dim, &engine::Graphic::color, clear, seconds).OnComplete([keep, img, full] {
    if (keep) keep->SetActive(false);
    if (img) img->color = full;
  });
}

// A panel that grows in with its "In" animation starts it in the frame it is shown, so no
// frame draws it at full size before its growth; returns how long the growth takes.
inline float GrowInNow(engine::GameObject* panel, float fallback) {
  if (!panel) return fallback;
  for (engine::TweenAnimation* a : panel->GetComponents<engine::TweenAnimation>())
    if (a->id == "In") {
      a->Restart();
      return a->duration;
    }
  return fallback;
}

}  // namespace shade
}  // namespace game
