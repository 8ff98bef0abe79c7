// A tween: a box slides across and back for ever (a yoyo loop with an ease), and a second
// one pulses once a second, counting its loops through a callback.
#include "Examples.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"

namespace examples {
using namespace engine;

namespace {
// Counts the pulses, so a run can show that the tween went on looping.
class PulseCounter : public Component {
  SP_COMPONENT(PulseCounter)
 public:
  int pulses = 0;
  void Start() override {
    // One loop: 0.5 s up to 1.3 times the size, 0.5 s back; the callback ends each cycle.
    Ref<PulseCounter> self = this;
    Pulse(self);
  }

 private:
  static void Pulse(Ref<PulseCounter> self) {
    tween::ScaleTo(self->gameObject(), 1.3f, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).OnComplete([self] {
      if (!self) return;  // the scene has gone
      ++self->pulses;
      Pulse(self);
    });
  }
};
SP_DEFINE_COMPONENT(PulseCounter, Component)
void PulseCounter::Reflect(TypeBuilder<PulseCounter>& t) { t.Field("pulses", &PulseCounter::pulses); }

void Build() {
  GameObject* canvas = CameraAndCanvas();
  GameObject* slider = Box("Slider", canvas, {160, 160}, {-300, 300}, Color::RGB8(240, 120, 90));
  // Endless (-1) yoyo: out and back, easing in and out of each end.
  tween::AnchorPosTo(slider, {300, 300}, 1.2f).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo);
  GameObject* pulser = Box("Pulser", canvas, {200, 200}, {0, -200}, Color::RGB8(90, 170, 240));
  pulser->AddComponent<PulseCounter>();
}
}  // namespace

void RegisterTween() { World::RegisterScene("Examples/Tween", Build); }

}  // namespace examples
