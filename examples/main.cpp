// Tiny scenes, one engine feature each. Run one in a window:
//   shelfpop_examples --scene Examples/Tween --windowed
// or headless with the automation runner (the same commands as the game's):
//   shelfpop_examples --headless --scene Examples/Tween --script checks/Tween.txt
#include "Examples.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "platform/AppMain.h"

namespace examples {
using namespace engine;

GameObject* CameraAndCanvas() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = Color::RGB8(150, 200, 245);
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  return canvas;
}

GameObject* Box(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos, Color color) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->transform().sizeDelta = size;
  g->transform().anchoredPosition = pos;
  g->AddComponent<Image>()->color = color;
  return g;
}

}  // namespace examples

int main(int argc, char** argv) {
  examples::RegisterTween();
  examples::RegisterRoutine();
  examples::RegisterDrag();
  examples::RegisterParticles();
  examples::RegisterText();
  platform::SetStartScene("Examples/Tween");
  return platform::AppMain(argc, argv);
}
