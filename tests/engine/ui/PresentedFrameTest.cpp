// The window skips frames that would look like the one on screen: every kind of visible
// change has to make the next frame differ, and a frame where nothing moved must not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/PresentedFrame.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Fills all 16 pixels of a 4×4 texture with one value. Each call returns a new object, so two
// calls with the same pixel give equal contents in distinct textures, which the look-alike swap
// below depends on.
std::shared_ptr<Texture> MakeTexture(uint32_t pixel) {
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 4;
  tex->pixels.assign(16, pixel);
  return tex;
}

// A small scene with something of every kind a frame shows, none of it moving, and the
// frame last "presented".
struct Scene {
  World world;
  DrawList list;
  // Holds the last frame that counted as drawn, while `list` is rebuilt on every step; the two
  // part ways as soon as a frame is skipped.
  PresentedFrame shown;
  GameObject *pictureGo = nullptr, *shelf = nullptr;
  Text* label = nullptr;
  Image* picture = nullptr;
  CanvasGroup* group = nullptr;
  ParticleSystem* particles = nullptr;

  Scene() {
    world.screenWidth = 1080;
    world.screenHeight = 1920;
    world.Build([&] {
      GameObject* canvasGo = GameObject::CreateUI("Canvas");
      canvasGo->AddComponent<Canvas>();
      canvasGo->AddComponent<CanvasScaler>();
      GameObject* panel = GameObject::CreateUI("Panel", canvasGo);
      panel->transform().sizeDelta = {600, 400};
      panel->AddComponent<Image>();
      group = panel->AddComponent<CanvasGroup>();
      pictureGo = GameObject::CreateUI("Picture", panel);
      pictureGo->transform().anchoredPosition = {100, 50};
      picture = pictureGo->AddComponent<Image>();
      auto sprite = std::make_shared<Sprite>();
      sprite->name = "apple";
      sprite->texture = MakeTexture(0xff0000ffu);
      picture->sprite = sprite;
      GameObject* l = GameObject::CreateUI("Label", panel);
      l->transform().sizeDelta = {400, 80};
      label = l->AddComponent<Text>();
      label->text = "0:59";
      shelf = GameObject::Create("Shelf");
      shelf->AddComponent<SpriteRenderer>()->size = {2, 1};
      particles = GameObject::Create("Pop")->AddComponent<ParticleSystem>();
      // With emission on awake turned off, the system adds nothing by itself and the baseline
      // stays still; the particle case calls Emit(1) instead.
      particles->playOnAwake = false;
    });
    // The baseline takes the same path as later frames, one 1/60 s step and then a build, so the
    // first comparison is between like and like.
    world.Step(1.f / 60);
    BuildDrawList(world, list);
    shown.Remember(list);
  }
  // Steps and builds the next frame; true when the window would draw it (then it is shown).
  bool NextFrameDraws() {
    world.Step(1.f / 60);
    BuildDrawList(world, list);
    const bool differs = shown.Differs(list);
    // Remembering only on a difference keeps the comparison against the last frame drawn, not the
    // last one built. After a change, one call returns true and the next returns false if the
    // scene has settled.
    if (differs) shown.Remember(list);
    return differs;
  }
};

}  // namespace

TEST(PresentedFrame, AFrameWhereNothingMovedIsNotDrawn) {
  Scene s;
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(s.NextFrameDraws()) << "frame " << i;
}

TEST(PresentedFrame, NothingShownYetOrForgottenDraws) {
  PresentedFrame fresh;
  DrawList empty;
  // Having nothing remembered is not the same as having remembered an empty list: even an empty
  // frame must be drawn the first time.
  EXPECT_TRUE(fresh.Differs(empty));
  Scene s;
  EXPECT_FALSE(s.shown.Differs(s.list));
  // The list is left untouched here, so the switch to differing can come only from the dropped
  // memory, and remembering the same list again undoes it.
  s.shown.Forget();
  EXPECT_TRUE(s.shown.Differs(s.list));
  s.shown.Remember(s.list);
  EXPECT_FALSE(s.shown.Differs(s.list));
}

TEST(PresentedFrame, EveryVisibleChangeDrawsTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    // When false, a third frame must equal the second. It is true for the particle and the tween,
    // which go on changing after they start.
    bool keepsMoving;  // the frame after may differ again
  };
  const Case cases[] = {
      {"a rectangle moved", [](Scene& s) { s.pictureGo->transform().anchoredPosition = {101, 50}; }, false},
      {"a rectangle resized", [](Scene& s) { s.pictureGo->transform().sizeDelta = {100, 101}; }, false},
      {"a world object rotated", [](Scene& s) { s.shelf->transform().SetLocalEulerAngles({0, 0, 5}); }, false},
      {"a world object scaled", [](Scene& s) { s.shelf->transform().SetLocalScale({1.1f, 1, 1}); }, false},
      {"a text changed", [](Scene& s) { s.label->text = "0:58"; }, false},
      {"a text's colour changed", [](Scene& s) { s.label->color = Color(1, 0, 0, 1); }, false},
      {"a text's size changed", [](Scene& s) { s.label->fontSize += 2; }, false},
      {"an image's alpha changed", [](Scene& s) { s.picture->color.a = 0.5f; }, false},
      {"an image's colour changed", [](Scene& s) { s.picture->color = Color(0.9f, 1, 1, 1); }, false},
      {"a canvas group faded", [](Scene& s) { s.group->alpha = 0.7f; }, false},
      {"the camera's background changed",
       [](Scene& s) {
         // The scene is built without a camera, so this case creates one carrying the colour
         // instead of editing an existing one.
         s.world.Build([] { GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1); });
       },
       false},
      {"a picture's pixels changed",
       [](Scene& s) {
         s.picture->sprite->texture->pixels[0] = 0xff00ff00u;
         // The pixel is overwritten in place, leaving the same texture object and size, so the
         // version is raised along with it to mark the new contents.
         ++s.picture->sprite->texture->version;
       },
       false},
      {"a picture swapped for one that looks alike", [](Scene& s) { s.picture->sprite->texture = MakeTexture(0xff0000ffu); },
       false},
      {"an object hidden", [](Scene& s) { s.pictureGo->SetActive(false); }, false},
      {"a component switched off", [](Scene& s) { s.picture->SetEnabled(false); }, false},
      {"a particle emitted", [](Scene& s) { s.particles->Emit(1); }, true},
      {"a tween started", [](Scene& s) { tween::LocalMoveTo(s.shelf, {1, 0, 0}, 1.f); }, true},
      {"another scene loaded", [](Scene& s) { s.world.LoadScene("PresentedFrameOther"); }, false},
  };
  // Registered before the loop because the last case loads it by name.
  World::RegisterScene("PresentedFrameOther", [] { GameObject::Create("Other")->AddComponent<SpriteRenderer>()->size = {3, 3}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case keeps one change from leaking into the next.
    Scene s;
    // If the untouched scene already drew, the expectation after the change would prove nothing,
    // so the test stops here.
    ASSERT_FALSE(s.NextFrameDraws());
    c.change(s);
    EXPECT_TRUE(s.NextFrameDraws());
    if (!c.keepsMoving) {
      EXPECT_FALSE(s.NextFrameDraws()) << "a still frame after the change";
    }
  }
}

TEST(PresentedFrame, ATweenDrawsEveryFrameUntilItEndsThenRests) {
  Scene s;
  tween::LocalMoveTo(s.shelf, {1, 0, 0}, 0.5f);
  int drawn = 0;
  // Each drawn frame adds 1. The 0.5 s tween spans 30 steps of 1/60 s, so the loop covers its
  // whole length.
  for (int i = 0; i < 30; ++i) drawn += s.NextFrameDraws();
  EXPECT_GE(drawn, 29);  // its last step may land where the one before did
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(s.NextFrameDraws()) << "frame " << i << " after the end";
}
