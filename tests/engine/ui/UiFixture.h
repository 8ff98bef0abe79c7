#pragma once
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace uitest {
using namespace engine;

// A world with a screen of the given size and one scaled root canvas.
struct UiFixture : ::testing::Test {
  World world;
  GameObject* canvasGo = nullptr;
  Canvas* canvas = nullptr;

  void MakeCanvas(int w, int h, float match = 0) {
    world.screenWidth = w;
    world.screenHeight = h;
    world.Build([&] {
      canvasGo = GameObject::CreateUI("Canvas");
      canvas = canvasGo->AddComponent<Canvas>();
      canvasGo->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
    });
  }
  // A UI rectangle with a plain Image, centred at `pos` (parent units) with `size`.
  static GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->transform().anchoredPosition = pos;
    g->transform().sizeDelta = size;
    g->AddComponent<Image>();
    return g;
  }
  void Press(Vec2 p) { Input::Queue(Input::Kind::Press, p); }
  void Move(Vec2 p) { Input::Queue(Input::Kind::Move, p); }
  void Release(Vec2 p) { Input::Queue(Input::Kind::Release, p); }
  void Step() { world.Step(1.f / 60); }
};

}  // namespace uitest
