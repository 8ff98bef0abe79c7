// "Fixture": the smallest scene with every kind of thing the runner and the screenshot checks
// look at: a camera, a scaled canvas, a picture, a label and a button that changes the label.
#include <cmath>
#include <memory>

#include "engine/Analytics.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace scenes {

using namespace engine;

// What the fixture's button is bound to: it rewrites the label and leaves a log line and an
// analytics event, so one click shows in dump, log and events alike.
class FixtureLabel : public Component {
  SP_COMPONENT(FixtureLabel)
 public:
  Ref<Text> label;
  int clicks = 0;
  void ShowClicked() {
    ++clicks;
    if (label) label->text = clicks == 1 ? "Clicked" : "Clicked " + std::to_string(clicks) + " times";
    Log::Debug("Fixture: button clicked");
    Analytics::LogEvent("FixtureClicked");
  }
};
SP_DEFINE_COMPONENT(FixtureLabel, Component)
void FixtureLabel::Reflect(TypeBuilder<FixtureLabel>& t) {
  t.Field("label", &FixtureLabel::label).Field("clicks", &FixtureLabel::clicks);
  t.Op("ShowClicked", &FixtureLabel::ShowClicked);
}

namespace {

// A round badge drawn in code, so the fixture needs no file.
std::shared_ptr<Sprite> BadgeSprite() {
  if (auto s = Assets::GetSprite("FixtureBadge")) return s;
  auto tex = std::make_shared<Texture>();
  tex->name = "FixtureBadge";
  tex->width = tex->height = 128;
  tex->pixels.resize(size_t(tex->width) * tex->height);
  for (int y = 0; y < tex->height; ++y)
    for (int x = 0; x < tex->width; ++x) {
      float dx = x + 0.5f - 64, dy = y + 0.5f - 64;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(60.f - d, 0.f, 1.f);  // one pixel of soft edge
      bool ring = d > 48;
      uint32_t r = ring ? 0xF2 : 0xFF, g = ring ? 0xB1 : 0xD9, b = ring ? 0x2C : 0x5A;
      tex->pixels[size_t(y) * tex->width + x] = (uint32_t(a * 255) << 24) | (b << 16) | (g << 8) | r;
    }
  auto s = std::make_shared<Sprite>();
  s->name = "FixtureBadge";
  s->texture = tex;
  Assets::AddSprite(s);
  return s;
}

GameObject* UI(const char* name, GameObject* parent, Vec2 size, Vec2 pos) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->transform().sizeDelta = size;
  g->transform().anchoredPosition = pos;
  return g;
}

void BuildFixture() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = Color::RGB8(150, 200, 245);

  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;

  GameObject* panel = UI("Panel", canvas, {900, 1300}, {0, 0});
  panel->AddComponent<Image>()->color = Color::RGB8(255, 250, 240);

  GameObject* badge = UI("Badge", canvas, {256, 256}, {0, 380});
  badge->AddComponent<Image>()->sprite = BadgeSprite();

  GameObject* label = UI("Label", canvas, {800, 160}, {0, 80});
  auto* text = label->AddComponent<Text>();
  text->text = "Not clicked";
  text->fontSize = 72;
  text->color = Color::RGB8(70, 60, 90);
  auto* switcher = label->AddComponent<FixtureLabel>();
  switcher->label = text;

  GameObject* button = UI("Button", canvas, {520, 170}, {0, -300});
  button->AddComponent<Image>()->color = Color::RGB8(88, 190, 110);
  button->AddComponent<Button>()->onClick.AddBinding(switcher, "ShowClicked");
  GameObject* caption = UI("Text", button, {480, 140}, {0, 0});
  auto* ct = caption->AddComponent<Text>();
  ct->text = "Press me";
  ct->fontSize = 64;
  ct->raycastTarget = false;
}

}  // namespace

void RegisterFixtureScene() { World::RegisterScene("Fixture", BuildFixture); }

}  // namespace scenes
