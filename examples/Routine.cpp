// A routine: a traffic light written as the sequence it is. Each wait is game time, so the
// light pauses with the game; the routine stops by itself when its object goes.
#include "Examples.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace examples {
using namespace engine;

namespace {
class TrafficLight : public Component {
  SP_COMPONENT(TrafficLight)
 public:
  Ref<Image> lamp;
  std::string showing = "off";
  int cycles = 0;  // full red-green-amber rounds
  void Start() override { StartCoroutine(Run()); }

 private:
  Routine Run() {
    for (;;) {
      Show("red", Color::RGB8(230, 60, 50));
      co_await Wait(1.0);
      Show("green", Color::RGB8(60, 200, 90));
      co_await Wait(1.0);
      Show("amber", Color::RGB8(245, 180, 40));
      co_await Wait(0.5);
      ++cycles;
    }
  }
  void Show(const char* name, Color c) {
    showing = name;
    if (lamp) lamp->color = c;
  }
};
SP_DEFINE_COMPONENT(TrafficLight, Component)
void TrafficLight::Reflect(TypeBuilder<TrafficLight>& t) {
  t.Field("lamp", &TrafficLight::lamp).Field("showing", &TrafficLight::showing).Field("cycles", &TrafficLight::cycles);
}

void Build() {
  GameObject* canvas = CameraAndCanvas();
  GameObject* lamp = Box("Lamp", canvas, {300, 300}, {0, 0}, Color::RGB8(60, 60, 60));
  lamp->AddComponent<TrafficLight>()->lamp = lamp->GetComponent<Image>();
}
}  // namespace

void RegisterRoutine() { World::RegisterScene("Examples/Routine", Build); }

}  // namespace examples
