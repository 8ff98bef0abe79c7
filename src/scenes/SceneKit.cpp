/*
 * Builds UI objects in code for the scene builders. Rect makes the bare rectangle; Img and Label
 * each put their component on the object it returns, and Btn adds a Button to the object Img made,
 * so picture and click area share one object. Layer and Anim instead extend an object the caller
 * already has. Each helper returns what it made, so a builder can go on to change single fields,
 * such as a title's outline.
 */
#include "scenes/SceneKit.h"
#include <algorithm>

#include "engine/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scenes::kit {
using namespace engine;

GameObject* Rect(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
  GameObject* g = GameObject::CreateUI(name, parent);
  auto& t = g->transform();
  // One value sets both anchors and the pivot, so with {0.5, 1} `pos` runs from the parent's top
  // centre to the object's own top centre.
  t.anchorMin = t.anchorMax = t.pivot = anchor;
  t.sizeDelta = size;
  t.anchoredPosition = pos;
  return g;
}

GameObject* Stretched(GameObject* parent, const std::string& name) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->transform().Stretch();
  return g;
}

Image* Img(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size, Vec2 pos,
           Vec2 anchor) {
  GameObject* g = Rect(parent, name, size, pos, anchor);
  auto* img = g->AddComponent<Image>();
  img->sprite = std::move(sprite);
  // Only border entries 0 and 2 decide on slicing. The null test comes first because ArtKit::Get
  // returns null for an unknown name.
  if (img->sprite && (img->sprite->border[0] > 0 || img->sprite->border[2] > 0)) img->type = Image::Type::Sliced;
  return img;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            Vec2 size, Vec2 pos, Vec2 anchor, const std::string& font) {
  GameObject* g = Rect(parent, name, size, pos, anchor);
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->font = font;
  // A label on a button must not catch the pointer itself.
  t->raycastTarget = false;
  t->bestFit = true;
  // Bright text gets a dark edge: kWhite sums to 3.0 and passes 2.4, kGold to about 1.9 and does
  // not. The width is 6% of the font size but at least 3, so size 46 gets 3 and size 150 gets 9.
  if (color.r + color.g + color.b > 2.4f) {
    t->outlineColor = kTextEdge;
    t->outlineWidth = std::max(3.f, fontSize * 0.06f);
  }
  return t;
}

Button* Btn(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size, Vec2 pos,
            Component* target, const std::string& op, std::vector<std::string> args) {
  Image* img = Img(parent, name, std::move(sprite), size, pos);
  auto* b = img->gameObject()->AddComponent<Button>();
  // Without a target or an operation name the button is still made, with no click action; the
  // caller can add bindings later.
  if (target && !op.empty()) b->onClick.AddBinding(target, op, std::move(args));
  return b;
}

GameObject* RootCanvas(const std::string& name, float match, int sortingOrder) {
  GameObject* g = GameObject::CreateUI(name);
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  auto* s = g->AddComponent<CanvasScaler>();
  s->matchWidthOrHeight = match;
  s->heightWhenWide = true;
  return g;
}

Canvas* Layer(GameObject* go, int sortingOrder) {
  auto* c = go->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = sortingOrder;
  return c;
}

TweenAnimation* Anim(GameObject* go, const AnimDef& def) {
  auto* a = go->AddComponent<TweenAnimation>();
  a->id = def.id;
  a->animationType = def.type;
  a->endValue = def.end;
  a->duration = def.duration;
  a->ease = def.ease;
  a->autoPlay = def.autoPlay;
  a->isFrom = def.isFrom;
  a->delay = def.delay;
  return a;
}

GameObject* Camera() {
  GameObject* g = GameObject::Create("Main Camera");
  g->transform().SetLocalPosition({0, 0, -10});
  // The qualifier is needed: inside this function plain `Camera` means the function, not the
  // component type.
  g->AddComponent<engine::Camera>();
  return g;
}

}  // namespace scenes::kit
