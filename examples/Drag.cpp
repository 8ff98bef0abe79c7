// Input drag: a token follows the finger and lands in the tray it is dropped on, or goes
// back where it was. The event system routes begin-drag, drag and end-drag to the token and
// the drop to the tray under the pointer, which the dragged token does not hide.
#include "Examples.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace examples {
using namespace engine;

namespace {
class Token : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  SP_COMPONENT(Token)
 public:
  Vec2 home{0, 0};  // anchored position it returns to
  void OnBeginDrag(PointerEventData&) override {
    home = gameObject()->transform().anchoredPosition;
    // Rays pass through it while carried, so the drop finds the tray beneath.
    GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(PointerEventData& e) override {
    Canvas* canvas = GetComponentInParent<Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1.f;
    // Screen y grows downwards, canvas y upwards.
    gameObject()->transform().anchoredPosition += Vec2{e.delta.x / scale, -e.delta.y / scale};
  }
  void OnEndDrag(PointerEventData&) override {
    GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // A tray that took it has moved `home` already.
    tween::AnchorPosTo(gameObject(), home, 0.2f).SetEase(Ease::OutBack);
  }
};
SP_DEFINE_COMPONENT(Token, Component)
void Token::Reflect(TypeBuilder<Token>& t) { t.Field("home", &Token::home); }

class Tray : public Component, public IDropHandler {
  SP_COMPONENT(Tray)
 public:
  int received = 0;
  void OnDrop(PointerEventData& e) override {
    Token* token = e.pointerDrag ? e.pointerDrag->GetComponent<Token>() : nullptr;
    if (!token) return;
    ++received;
    token->home = gameObject()->transform().anchoredPosition;
  }
};
SP_DEFINE_COMPONENT(Tray, Component)
void Tray::Reflect(TypeBuilder<Tray>& t) { t.Field("received", &Tray::received); }

void Build() {
  GameObject* canvas = CameraAndCanvas();
  Box("Left", canvas, {300, 300}, {-250, 0}, Color::RGB8(220, 225, 235))->AddComponent<Tray>();
  Box("Right", canvas, {300, 300}, {250, 0}, Color::RGB8(220, 235, 220))->AddComponent<Tray>();
  GameObject* token = Box("Token", canvas, {150, 150}, {-250, 0}, Color::RGB8(240, 150, 60));
  token->AddComponent<CanvasGroup>();
  token->AddComponent<Token>();
}
}  // namespace

void RegisterDrag() { World::RegisterScene("Examples/Drag", Build); }

}  // namespace examples
