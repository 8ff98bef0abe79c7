// Text and UI: a label, and a button bound by operation name (as scene files bind them) that
// counts its presses into the label.
#include "Examples.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace examples {
using namespace engine;

namespace {
// A press travels from the button's onClick through the operation registered as "Count" to the
// counter, which rewrites the label it refers to. Build makes the label first, since the counter
// sits on its object, and the counter before the button, since the binding takes it as target.
class PressCounter : public Component {
  SP_COMPONENT(PressCounter)
 public:
  Ref<Text> label;
  int presses = 0;
  void Count() {
    ++presses;
    // 1 gives "Pressed 1 time", 2 gives "Pressed 2 times"; with no label the press still counts.
    if (label) label->text = "Pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
  }
};
SP_DEFINE_COMPONENT(PressCounter, Component)
void PressCounter::Reflect(TypeBuilder<PressCounter>& t) {
  t.Field("label", &PressCounter::label).Field("presses", &PressCounter::presses);
  // This name has to match the string Build passes to AddBinding.
  t.Op("Count", &PressCounter::Count);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Vec2 pos) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->transform().sizeDelta = {800, size * 2};
  g->transform().anchoredPosition = pos;
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;  // canvas units
  // The caption lies over the button, so it must not catch the pointer itself.
  t->raycastTarget = false;
  return t;
}

void Build() {
  GameObject* canvas = CameraAndCanvas();
  Text* label = Label(canvas, "Label", "Not pressed", 72, {0, 200});
  label->color = Color::RGB8(70, 60, 90);
  auto* counter = label->gameObject()->AddComponent<PressCounter>();
  counter->label = label;
  GameObject* button = Box("Button", canvas, {520, 170}, {0, -200}, Color::RGB8(88, 190, 110));
  button->AddComponent<Button>()->onClick.AddBinding(counter, "Count");
  Label(button, "Caption", "Press me", 64, {0, 0});
}
}  // namespace

void RegisterText() { World::RegisterScene("Examples/Text", Build); }

}  // namespace examples
