/*
 * Checks animations that sit on objects as components and are played by id, by an operation call
 * or by themselves at start. The tests set objects up inside world.Build, step the world in fixed
 * 1/60 s frames, then read positions, scales and a counter component back. The counter observes in
 * two ways: a named operation bound to onComplete counts finished plays, and a plain float serves
 * as the value a custom tween drives. Durations are multiples of a quarter second, so expected
 * values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/TweenAnimation.h"

using namespace engine;

namespace {

// Observer for the tests: count goes up through the bound operation, level is written straight
// through a member pointer by the custom tween.
class AnimCounter : public Component {
  SP_COMPONENT(AnimCounter)
 public:
  int count = 0;
  float level = 0;
  void Count() { ++count; }
};
SP_DEFINE_COMPONENT(AnimCounter, Component)
void AnimCounter::Reflect(TypeBuilder<AnimCounter>& t) {
  // The string "Count" is what the OpCall bindings below name, so it must match them. level is not
  // registered, since the tween reaches it without reflection.
  t.Field("count", &AnimCounter::count).Op("Count", &AnimCounter::Count);
}

constexpr float kStep = 1.f / 60;

struct TweenAnimationTest : ::testing::Test {
  // Rounds instead of truncating: 0.25f / kStep may land a hair under 15, and a truncated count
  // would then lose the last frame, the one in which a tween completes.
  void Run(float seconds) {
    int frames = int(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  // Half a second and linear, so 0.25 s is exactly the halfway value. autoPlay is off, so a test
  // that wants it must set it afterwards.
  static TweenAnimation* Add(GameObject* go, const std::string& id, TweenAnimationType type, Vec3 end) {
    auto* a = go->AddComponent<TweenAnimation>();
    a->id = id;
    a->animationType = type;
    a->endValue = end;
    a->duration = 0.5f;
    a->ease = Ease::Linear;
    a->autoPlay = false;
    return a;
  }
  World world;
};

}  // namespace

TEST_F(TweenAnimationTest, RestartByIdReplaysTheSamePathOnTheObjectAndItsChildren) {
  GameObject *panel = nullptr, *icon = nullptr;
  AnimCounter* counter = nullptr;
  world.Build([&] {
    panel = GameObject::Create("Panel");
    icon = GameObject::Create("Icon", panel);
    counter = panel->AddComponent<AnimCounter>();
    auto* in = Add(panel, "In", TweenAnimationType::LocalMove, {-10, 0, 0});
    // With isFrom, endValue is where the move begins: the panel stands at 0, so the path runs from
    // -10 to 0.
    in->isFrom = true;
    in->onComplete.push_back(OpCall::Operation(counter, "Count"));
    Add(icon, "In", TweenAnimationType::Scale, {2, 2, 2});
    Add(panel, "Out", TweenAnimationType::LocalMove, {10, 0, 0});
  });
  Run(0.5f);
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{0, 0, 0}));  // nothing plays by itself

  // Two are restarted, one on the panel and one on its child; "Out" has another id and stays idle.
  // The from value shows at once, before a frame has run.
  EXPECT_EQ(tween::RestartById(panel, "In"), 2);
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{-10, 0, 0}));
  Run(0.25f);
  EXPECT_NEAR(panel->transform().localPosition().x, -5.f, 1e-3f);
  Run(0.25f);
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(icon->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(counter->count, 1);

  // Moved elsewhere, a restart still runs the path it took the first time.
  panel->transform().SetLocalPosition({3, 3, 0});
  // The same restart through the reflected operation, with the id passed as a string.
  EXPECT_TRUE(panel->GetComponent<TweenAnimation>()->CallOp("RestartById", {"In"}));
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{-10, 0, 0}));
  Run(0.5f);
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(counter->count, 2);

  EXPECT_EQ(tween::PlayBackwardsById(panel, "In"), 2);
  Run(0.5f);
  EXPECT_EQ(panel->transform().localPosition(), (Vec3{-10, 0, 0}));
  EXPECT_EQ(icon->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(counter->count, 2);  // only forward plays complete

  // "Out" plays for the first time here, so it starts from the -10 that the backwards play left
  // behind.
  EXPECT_EQ(tween::RestartById(panel, "Out"), 1);
  Run(0.25f);
  EXPECT_EQ(tween::KillById(panel, "Out"), 1);
  Run(0.5f);
  EXPECT_NEAR(panel->transform().localPosition().x, 0.f, 1e-3f);  // stopped halfway from -10 to 10
  EXPECT_EQ(tween::RestartById(panel, "Missing"), 0);
}

TEST_F(TweenAnimationTest, AutoPlayAndCopiesPlayOnTheirOwn) {
  GameObject* original = nullptr;
  world.Build([&] {
    original = GameObject::Create("Badge");
    auto* counter = original->AddComponent<AnimCounter>();
    auto* a = Add(original, "Pop", TweenAnimationType::LocalMove, {1, 0, 0});
    a->autoPlay = true;
    a->isRelative = true;
    // Delay plus duration is 0.75 s, the moment at which both positions and both counts are
    // checked.
    a->delay = 0.25f;
    a->onComplete.push_back(OpCall::Operation(counter, "Count"));
    // A custom animation, as UI fades are made: a level that rises and falls back.
    auto* c = Add(original, "Level", TweenAnimationType::Custom, {4, 0, 0});
    c->autoPlay = true;
    // Two passes of 0.5 s: level reaches 4 at 0.5 s and is back at 0 at 1 s.
    c->loops = 2;
    c->loopType = LoopType::Yoyo;
    // Works from self and captures nothing, so the copy's function finds the copy's own
    // AnimCounter.
    c->custom = [](TweenAnimation& self) {
      return tween::To(self.GetComponent<AnimCounter>(), &AnimCounter::level, self.endValue.x, self.duration);
    };
  });
  GameObject* copy = Instantiate(original);
  // Placed before its first frame, so the relative move takes 5 as its start and ends at 6.
  copy->transform().SetLocalPosition({5, 0, 0});
  world.Step(kStep);  // both start, and make their tweens, in this frame
  Run(0.5f);
  EXPECT_NEAR(original->GetComponent<AnimCounter>()->level, 4.f, 1e-4f);
  Run(0.25f);
  EXPECT_EQ(original->transform().localPosition().x, 1.f);
  EXPECT_EQ(copy->transform().localPosition().x, 6.f);
  EXPECT_EQ(original->GetComponent<AnimCounter>()->count, 1);
  EXPECT_EQ(copy->GetComponent<AnimCounter>()->count, 1);  // the binding follows the copy
  Run(0.25f);
  EXPECT_EQ(original->GetComponent<AnimCounter>()->level, 0.f);
  EXPECT_EQ(copy->GetComponent<AnimCounter>()->level, 0.f);

  // The copy's tweens die with it; the original's go on.
  Destroy(copy);
  world.Step(kStep);
  EXPECT_EQ(tween::RestartById(original, "Pop"), 1);
  EXPECT_EQ(original->transform().localPosition().x, 0.f);
  Run(0.75f);
  EXPECT_EQ(original->transform().localPosition().x, 1.f);
  EXPECT_EQ(original->GetComponent<AnimCounter>()->count, 2);

  // A copy of an object whose animation already has its tween still makes its own.
  GameObject* late = Instantiate(original);
  // Moved before its first frame as well: -3 plus the relative 1 gives -2, while the original
  // stays at 1.
  late->transform().SetLocalPosition({-3, 0, 0});
  world.Step(kStep);
  Run(0.75f);
  EXPECT_EQ(late->transform().localPosition().x, -2.f);
  EXPECT_EQ(original->transform().localPosition().x, 1.f);
}
