// The headless surface composes the still part of a frame (the leading commands that stayed
// put) once into a texture and draws only the rest over a copy of it. Whole scenes are drawn
// both ways, frame by frame, and must come out pixel for pixel the same; and a small scene
// counts when the composed part is drawn again and when it is reused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/Pictures.h"
#include "GameplayFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "platform/headless/HeadlessSurface.h"

using namespace engine;
using platform::HeadlessSurface;

namespace {

std::vector<uint32_t> Pixels(const HeadlessSurface& s) {
  return testsupport::PixelsOf(s.surface(), SDL_PIXELFORMAT_ARGB8888);
}

// Draws the world's frame composed, then the same frame in full; how many pixels differ.
struct BothWays {
  HeadlessSurface surface;
  DrawList list;
  BothWays(int w, int h) : surface(w, h) {}
  size_t Frame(World& world) {
    BuildDrawList(world, list);
    surface.Draw(list);
    const std::vector<uint32_t> composed = Pixels(surface);
    surface.DrawInFull(list);
    const std::vector<uint32_t> full = Pixels(surface);
    size_t n = 0;
    for (size_t i = 0; i < full.size(); ++i) n += full[i] != composed[i];
    return n;
  }
  platform::StillLayers::Stats stats() const { return surface.stillStats(); }
};

// The first label the frame draws: the text furthest under everything else.
Text* LowestLabel(World& world) {
  DrawList list;
  BuildDrawList(world, list);
  for (const DrawCmd& c : list.cmds)
    if (c.kind == DrawCmd::Kind::Text && c.owner)
      if (auto* t = const_cast<GameObject*>(c.owner)->GetComponent<Text>()) return t;
  return nullptr;
}

// A finger drag over `frames` frames, `each` after every one of them.
void DragOver(testsupport::GameplayScene& s, Vec2 a, Vec2 b, int frames, const std::function<void(int)>& each) {
  Input::Queue(Input::Kind::Press, a);
  s.Step(1);
  each(0);
  for (int i = 1; i <= frames; ++i) {
    Input::Queue(Input::Kind::Move, Lerp(a, b, float(i) / float(frames)));
    s.Step(1);
    each(i);
  }
  Input::Queue(Input::Kind::Release, b);
  s.Step(1);
  each(frames + 1);
}

}  // namespace

TEST(ComposedFrame, RealScenesLookTheSameComposedAsDrawnInFull) {
  constexpr int kW = 540, kH = 960;
  struct Case {
    const char* what;
    // Plays the scene, calling `frame` after every step it wants compared.
    std::function<void(testsupport::GameplayScene&, const std::function<void()>& frame)> play;
    uint64_t minRebuilds;  // times the composed part must have been drawn
  };
  auto anyMove = [](testsupport::GameplayScene& s) {
    auto m = game::FindBoardMove(*s.Board(), 0);
    EXPECT_TRUE(m.has_value());
    return m;
  };
  const Case cases[] = {
      {"a level at rest",
       [](auto& s, auto& frame) {
         for (int i = 0; i < 40; ++i) s.Step(1), frame();
       },
       1},
      {"an item dragged across the board and dropped",
       [&](auto& s, auto& frame) {
         auto m = anyMove(s);
         if (!m) return;
         DragOver(s, m->fromScreen, m->toScreen, 30, [&](int) { frame(); });
         for (int i = 0; i < 30; ++i) s.Step(1), frame();
       },
       1},
      {"a tween on the board under a dragged item",
       [&](auto& s, auto& frame) {
         auto m = anyMove(s);
         if (!m) return;
         GameObject* other = nullptr;
         for (game::ItemSlot* slot : FindObjectsOfType<game::ItemSlot>())
           if (GameObject* item = slot->Item(); item && !other &&
                                                 (testsupport::GameplayScene::ScreenOf(item) - m->fromScreen).Length() > 50)
             other = item;
         ASSERT_NE(other, nullptr);
         DragOver(s, m->fromScreen, Lerp(m->fromScreen, m->toScreen, 0.5f), 40, [&](int i) {
           // Still for a while (composed), then growing and back while the drag goes on.
           if (i == 12) tween::ScaleTo(other, 1.3f, 0.25f);
           if (i == 28) tween::ScaleTo(other, 1.f, 0.1f);
           frame();
         });
       },
       2},
      {"a label under a dragged item changing its text",
       [&](auto& s, auto& frame) {
         auto m = anyMove(s);
         if (!m) return;
         Text* label = LowestLabel(s.world);
         ASSERT_NE(label, nullptr);
         DragOver(s, m->fromScreen, Lerp(m->fromScreen, m->toScreen, 0.5f), 40, [&](int i) {
           if (i % 12 == 11) label->text = "Level " + std::to_string(100 + i);
           frame();
         });
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::GameplayScene s(1, 8, false, kW, kH);
    s.Wait(2);  // the intro has played
    BothWays both(kW, kH);
    int frames = 0;
    c.play(s, [&] {
      EXPECT_EQ(both.Frame(s.world), 0u) << "pixels differing in frame " << frames;
      ++frames;
    });
    EXPECT_GT(both.stats().layeredFrames, uint64_t(frames) / 3) << "frames drawn over the composed part";
    EXPECT_GE(both.stats().layersDrawn, c.minRebuilds) << "times the composed part was drawn";
  }
}

namespace {

// A small scene: pictures, a masked panel with a label, a faded group, then one picture that
// moves every frame over all of them.
struct StillScene {
  World world;
  std::vector<std::shared_ptr<Texture>> textures;
  SpriteRenderer* back = nullptr;
  SpriteRenderer* middle = nullptr;
  Text* label = nullptr;
  CanvasGroup* group = nullptr;
  GameObject* masked = nullptr;
  GameObject* canvas = nullptr;
  GameObject* moving = nullptr;
  int step = 0;

  std::shared_ptr<Sprite> Picture(uint32_t pixel) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 8;
    t->pixels.assign(64, pixel);
    t->pixels[9] = 0x80ffffffu;
    textures.push_back(t);
    auto s = std::make_shared<Sprite>();
    s->name = "p";
    s->texture = t;
    return s;
  }
  StillScene(int w, int h) {
    world.screenWidth = w;
    world.screenHeight = h;
    world.Build([&] {
      back = GameObject::Create("Back")->AddComponent<SpriteRenderer>();
      back->sprite = Picture(0xff3050e0u);
      back->size = {4, 3};
      middle = GameObject::Create("Middle")->AddComponent<SpriteRenderer>();
      middle->sprite = Picture(0xc020c040u);
      middle->size = {2, 2};
      middle->sortingOrder = 1;
      middle->transform().SetLocalPosition({1, 1, 0});
      canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      canvas->AddComponent<CanvasScaler>();
      masked = GameObject::CreateUI("Panel", canvas);
      masked->transform().sizeDelta = {500, 200};
      masked->AddComponent<RectMask>();
      auto* img = GameObject::CreateUI("Picture", masked)->AddComponent<Image>();
      img->sprite = Picture(0xffe0a020u);
      img->transform().sizeDelta = {700, 120};
      GameObject* l = GameObject::CreateUI("Label", masked);
      l->transform().sizeDelta = {600, 120};
      label = l->AddComponent<Text>();
      label->text = "Level 7";
      label->font = "Comfortaa-Bold";
      label->color = Color::black();
      GameObject* g = GameObject::CreateUI("Faded", canvas);
      g->transform().SetLocalPosition({0, -300, 0});
      g->transform().sizeDelta = {300, 100};
      group = g->AddComponent<CanvasGroup>();
      group->alpha = 0.6f;
      g->AddComponent<Image>()->color = Color::RGB8(200, 40, 40);
      moving = GameObject::Create("Dragged");
      auto* sr = moving->AddComponent<SpriteRenderer>();
      sr->sprite = Picture(0xff1010ffu);
      sr->size = {1, 1};
      sr->sortingOrder = 5;
    });
  }
  // The moving picture moves; the world steps.
  void Step() {
    ++step;
    moving->transform().SetLocalPosition({-3 + 0.07f * float(step), 2 - 0.05f * float(step), 0});
    world.Step(1.f / 60);
  }
};

}  // namespace

TEST(ComposedFrame, AnUnchangedStillPartIsComposedOnceAndReused) {
  StillScene scene(360, 640);
  BothWays both(360, 640);
  for (int i = 0; i < 12; ++i) {
    scene.Step();
    EXPECT_EQ(both.Frame(scene.world), 0u) << "frame " << i;
  }
  // Two frames in full (the still part must stay put over two frames running), then composed.
  EXPECT_EQ(both.stats().fullFrames, 2u);
  EXPECT_EQ(both.stats().layeredFrames, 10u);
  EXPECT_EQ(both.stats().layersDrawn, 1u) << "composed once, reused after";
  EXPECT_GT(both.surface.stillCommands(), 0u);
}

TEST(ComposedFrame, AChangeUnderTheMovingPartComposesTheStillPartAgain) {
  struct Change {
    const char* what;
    std::function<void(StillScene&)> apply;
  };
  const Change changes[] = {
      {"a transform", [](StillScene& s) { s.middle->transform().SetLocalPosition({1.25f, 1, 0}); }},
      {"a scale", [](StillScene& s) { s.back->transform().SetLocalScale({1.1f, 1.f, 1.f}); }},
      {"a sprite", [](StillScene& s) { s.middle->sprite = s.Picture(0xff808080u); }},
      {"a picture's pixels", [](StillScene& s) {
         s.textures[0]->pixels[20] = 0xff00ff00u;
         ++s.textures[0]->version;
       }},
      {"a colour", [](StillScene& s) { s.back->color = Color::RGB8(250, 200, 200); }},
      {"a text", [](StillScene& s) { s.label->text = "Level 8"; }},
      {"a canvas group's alpha", [](StillScene& s) { s.group->alpha = 0.59f; }},
      {"a mask's rectangle", [](StillScene& s) { s.masked->transform().sizeDelta = {480, 200}; }},
      {"the sorting order", [](StillScene& s) { s.middle->sortingOrder = -1; }},
      {"an object added", [](StillScene& s) {
         s.world.Build([&] {
           auto* sr = GameObject::Create("New")->AddComponent<SpriteRenderer>();
           sr->sprite = s.Picture(0xff00ffffu);
           sr->size = {1, 1};
           sr->sortingOrder = -1;  // under everything
         });
       }},
      {"an object removed", [](StillScene& s) { Destroy(s.middle->gameObject()); }},
      {"an object hidden", [](StillScene& s) { s.middle->gameObject()->SetActive(false); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    StillScene scene(360, 640);
    BothWays both(360, 640);
    for (int i = 0; i < 6; ++i) scene.Step(), both.Frame(scene.world);
    ASSERT_EQ(both.stats().layersDrawn, 1u);
    const uint64_t layered = both.stats().layeredFrames;
    c.apply(scene);
    DrawList after;
    BuildDrawList(scene.world, after);
    const size_t stillBefore = after.cmds.size() - 1;  // all but the moving picture
    scene.Step();
    EXPECT_EQ(both.Frame(scene.world), 0u) << "the frame with the change";
    // Either drawn in full or over a newly composed part: never over the stale one.
    EXPECT_TRUE(both.stats().layeredFrames == layered || both.stats().layersDrawn == 2u);
    // Settling: the part below the change composed at once (or nothing), the whole still part
    // again once it has stayed put over two frames.
    for (int i = 0; i < 2; ++i) {
      scene.Step();
      EXPECT_EQ(both.Frame(scene.world), 0u) << "frame " << i << " after the change";
    }
    const uint64_t rebuilt = both.stats().layersDrawn;
    EXPECT_GE(rebuilt, 2u) << "composed again";
    EXPECT_LE(rebuilt, 3u);
    EXPECT_EQ(both.surface.stillCommands(), stillBefore) << "all of the still part";
    const uint64_t layeredBefore = both.stats().layeredFrames;
    for (int i = 0; i < 4; ++i) {
      scene.Step();
      EXPECT_EQ(both.Frame(scene.world), 0u) << "frame " << i << " after settling";
    }
    EXPECT_EQ(both.stats().layersDrawn, rebuilt) << "reused while nothing changes";
    EXPECT_EQ(both.stats().layeredFrames, layeredBefore + 4);
  }
}

TEST(ComposedFrame, CompositionOffOrForgottenDrawsInFull) {
  StillScene scene(360, 640);
  BothWays both(360, 640);
  for (int i = 0; i < 5; ++i) scene.Step(), both.Frame(scene.world);
  ASSERT_EQ(both.stats().layersDrawn, 1u);
  // Another scene: the next frames compose afresh.
  both.surface.ForgetStill();
  const uint64_t full = both.stats().fullFrames;
  for (int i = 0; i < 3; ++i) {
    scene.Step();
    EXPECT_EQ(both.Frame(scene.world), 0u);
  }
  EXPECT_EQ(both.stats().fullFrames, full + 1) << "the frame after; the one before it stayed put too";
  EXPECT_EQ(both.stats().layersDrawn, 2u);
  both.surface.SetComposing(false);
  const uint64_t layered = both.stats().layeredFrames;
  for (int i = 0; i < 4; ++i) {
    scene.Step();
    EXPECT_EQ(both.Frame(scene.world), 0u);
  }
  EXPECT_EQ(both.stats().layeredFrames, layered);
  EXPECT_EQ(both.surface.stillCommands(), 0u);
}

TEST(ComposedFrame, AnotherClearColourComposesAgain) {
  HeadlessSurface surface(64, 64);
  DrawList list;
  const Vec2 quad[4] = {{4, 40}, {40, 40}, {40, 4}, {4, 4}};
  list.AddQuad(nullptr, quad, {0, 0, 1, 1}, Color::RGB8(200, 0, 0));
  for (int i = 0; i < 3; ++i) surface.Draw(list);
  ASSERT_EQ(surface.stillStats().layersDrawn, 1u);
  list.clearColor = Color::RGB8(0, 0, 0);
  surface.Draw(list);
  EXPECT_TRUE(surface.PixelAt(60, 60) == Color::RGB8(0, 0, 0)) << "the new clear colour shows";
  EXPECT_EQ(surface.stillStats().fullFrames, 3u) << "drawn in full, not over the stale part";
}

// What the composed part shows is on screen though not drawn: its uploads, labels and stretched
// copies stay cached however long it lasts, so composing it again makes none of them anew.
TEST(ComposedFrame, WhatTheComposedPartShowsStaysCached) {
  StillScene scene(360, 640);
  BothWays both(360, 640);
  platform::Renderer& r = both.surface.renderer();
  DrawList list;
  for (int i = 0; i < 5; ++i) {
    scene.Step();
    BuildDrawList(scene.world, list);
    both.surface.Draw(list);
  }
  ASSERT_EQ(both.stats().layersDrawn, 1u);
  ASSERT_GT(r.copies().size(), 0u);
  const uint64_t uploads = r.stats().textureUploads, renders = r.text().renders(), bakes = r.copies().bakes();
  for (uint64_t i = 0; i < 2 * platform::Renderer::kIdleUploadFrames + 1; ++i) {
    scene.Step();
    BuildDrawList(scene.world, list);
    both.surface.Draw(list);
  }
  both.surface.ForgetStill();
  for (int i = 0; i < 3; ++i) {
    scene.Step();
    EXPECT_EQ(both.Frame(scene.world), 0u);
  }
  EXPECT_EQ(both.stats().layersDrawn, 2u);
  EXPECT_EQ(r.stats().textureUploads, uploads) << "no picture uploaded again";
  EXPECT_EQ(r.text().renders(), renders) << "no label rendered again";
  EXPECT_EQ(r.copies().bakes(), bakes) << "no stretched copy made again";
}
