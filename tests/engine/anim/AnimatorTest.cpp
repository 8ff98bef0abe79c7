/*
 * Checks that an Animator moves through its controller's states, poses objects from a clip's keys
 * and fires clip events by name on a component beside it. Each test builds objects in the
 * fixture's world, hands the animator a controller and advances time in fixed 1/60 s steps, so
 * expected poses and event counts follow from the number of frames run. Parameters set between
 * steps take effect at the next step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"

using namespace engine;

namespace {

class AnimReceiver : public Component {
  SP_COMPONENT(AnimReceiver)
 public:
  int pressed = 0;
  int hooked = 0;
  void Pressed() { ++pressed; }
  void Hook(int v) { hooked += v; }
};
SP_DEFINE_COMPONENT(AnimReceiver, Component)
void AnimReceiver::Reflect(TypeBuilder<AnimReceiver>& t) {
  // Clip events find their target by these strings, so they must match the names used in the
  // clips. Hook's argument arrives as text, "7", and is converted to int.
  t.Op("Pressed", &AnimReceiver::Pressed).Op("Hook", &AnimReceiver::Hook);
}

constexpr float kStep = 1.f / 60;

struct AnimatorTest : ::testing::Test {
  // The hook is static and the looping test's lambda captures its locals by reference, so a hook
  // left set would outlive them.
  void TearDown() override { Animator::colorHook = nullptr; }
  void Run(float seconds) {
    // Rounded because a float quotient meant to be 6 may land just below it, and truncating would
    // drop a frame.
    int frames = int(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  World world;
};

// Idle is added first, which makes it the start state, and it is left only on the trigger. Press
// has no condition and leaves at exit time 1, counted in clip lengths, not seconds: the test finds
// Idle again about 0.62 s in.
std::shared_ptr<AnimatorController> PressController() {
  auto press = std::make_shared<AnimClip>();
  press->name = "Press";
  press->length = 0.5f;
  press->tracks.push_back(
      {"Icon",
       AnimProperty::LocalScale,
       {AnimKey::At(0, Vec3{1, 1, 1}), AnimKey::At(0.25f, Vec3{1.5f, 1.5f, 1.5f}), AnimKey::At(0.5f, Vec3{1, 1, 1})}});
  press->events = {{0.25f, "Pressed", {}}, {0.5f, "Hook", {"7"}}};
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Trigger");
  c->AddState("Idle").transitions.push_back({"Press", {{"Trigger", AnimCondition::Mode::Trigger}}, false, 1});
  c->AddState("Press", press).transitions.push_back({"Idle", {}, true, 1});
  return c;
}

}  // namespace

TEST_F(AnimatorTest, TriggerStartsAClipWhoseEventsCallOperations) {
  GameObject* button = GameObject::Create("Button");
  GameObject* icon = GameObject::Create("Icon", button);
  auto* receiver = button->AddComponent<AnimReceiver>();
  auto* animator = button->AddComponent<Animator>();
  animator->controller = PressController();
  Run(0.2f);
  EXPECT_EQ(animator->currentStateName(), "Idle");

  animator->SetTrigger("Trigger");
  world.Step(kStep);
  EXPECT_EQ(animator->currentStateName(), "Press");
  EXPECT_FALSE(animator->GetBool("Trigger"));  // used up by the transition
  Run(0.1f);                                   // 7 frames into the clip
  // The step that took the transition also advanced the clip, hence 1 + 6 frames: 7/60 s gives a
  // scale of about 1.233.
  EXPECT_NEAR(icon->transform().localScale().x, 1.f + 0.5f * (7 * kStep) / 0.25f, 1e-3f);
  EXPECT_EQ(receiver->pressed, 0);
  Run(0.2f);
  EXPECT_EQ(receiver->pressed, 1);
  EXPECT_EQ(receiver->hooked, 0);
  Run(0.3f);
  EXPECT_EQ(receiver->hooked, 7);
  // Exact equality needs the last key itself applied: one frame earlier the scale is still about
  // 1.03.
  EXPECT_EQ(icon->transform().localScale().x, 1.f);
  EXPECT_EQ(animator->currentStateName(), "Idle");  // back after its exit time
  Run(1.f);
  EXPECT_EQ(receiver->pressed, 1);

  // Switched off it does nothing; switched on it starts from its first state and takes the
  // trigger that waited.
  animator->SetEnabled(false);
  animator->SetTrigger("Trigger");
  Run(1.f);
  EXPECT_EQ(receiver->pressed, 1);
  EXPECT_TRUE(animator->CallOp("SetEnabled", {"true"}));  // as a script would
  Run(0.6f);
  EXPECT_EQ(receiver->pressed, 2);
  EXPECT_EQ(receiver->hooked, 14);
}

TEST_F(AnimatorTest, LoopingClipWithFlagsColoursAndABoolExit) {
  GameObject* root = GameObject::Create("Rack");
  GameObject* star = GameObject::Create("Star", root);
  auto* receiver = root->AddComponent<AnimReceiver>();
  auto clip = std::make_shared<AnimClip>();
  clip->length = 0.5f;
  clip->loop = true;
  clip->tracks.push_back({"Star", AnimProperty::Active, {AnimKey::At(0, false), AnimKey::At(0.25f, true)}});
  // The empty path targets the animator's own object, so the hook must see root.
  clip->tracks.push_back(
      {"", AnimProperty::Color, {AnimKey::At(0, Color::black()), AnimKey::At(0.5f, Color::white())}});
  clip->events = {{0, "Pressed", {}}, {0.28f, "Missing", {}}};
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Second");
  c->AddState("Loop", clip).transitions.push_back({"Done", {{"Second", AnimCondition::Mode::IfTrue}}, false, 1});
  c->AddState("Done");
  Color seen = Color::clear();
  GameObject* seenOn = nullptr;
  Animator::colorHook = [&](GameObject* go, Color col) {
    seenOn = go;
    seen = col;
  };
  auto* animator = root->AddComponent<Animator>();
  animator->controller = c;

  Run(0.1f);
  EXPECT_FALSE(star->activeSelf());
  EXPECT_EQ(seenOn, root);
  EXPECT_NEAR(seen.r, 0.2f, 1e-3f);
  Run(0.2f);
  EXPECT_TRUE(star->activeSelf());
  EXPECT_TRUE(Log::Contains("Animation event 'Missing' on 'Rack' has no receiver"));
  Run(0.3f);  // 0.6 s: the start event has run for the first and the second play
  EXPECT_EQ(receiver->pressed, 2);
  // 0.6 s wraps to 0.1 s into the clip, where the key at 0 holds false again.
  EXPECT_FALSE(star->activeSelf());

  // This transition does not wait for an exit time, so Loop is left before 1.0 s, when a third
  // play would add a press.
  animator->SetBool("Second", true);
  Run(1.f);
  EXPECT_EQ(animator->currentStateName(), "Done");
  EXPECT_EQ(receiver->pressed, 2);
}
