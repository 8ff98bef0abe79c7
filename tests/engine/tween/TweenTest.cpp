/*
 * Exercises the tween functions, the handles they return and the system that advances them, from
 * easing curves to callbacks that change the set of running tweens. A typical test starts a tween
 * on the fixture's object, steps the world in 1/60 s frames and compares the value with one
 * computed by hand, mostly with linear easing so that elapsed time maps directly to progress.
 * Killing, destroying and restarting are checked through the handle's state, callback counters and
 * the system's active count. Punch and shake follow no simple line, so they are held to bounds on
 * the way and to an exact return at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A base that is not a component, so a tween can be given a member pointer that belongs to a
// different class than the component it guards.
struct Tinted {
  Color tint = Color::white();
};

class TweenProbe : public Component, public Tinted {
  SP_COMPONENT(TweenProbe)
 public:
  float amount = 0;
};
SP_DEFINE_COMPONENT(TweenProbe, Component)
void TweenProbe::Reflect(TypeBuilder<TweenProbe>& t) {
  t.Field("amount", &TweenProbe::amount);
}

constexpr float kStep = 1.f / 60;

struct TweenTest : ::testing::Test {
  // A fixed seed makes tests that draw from the engine's random numbers repeat the same run.
  void SetUp() override { Random::InitState(7); }
  // Rounds to the nearest frame, as the division can fall just short of a whole number; 0.1 s
  // gives 6 frames.
  void Run(float seconds) { RunFrames(int(std::lround(seconds / kStep))); }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  TweenSystem& tweens() { return world.Get<TweenSystem>(); }
  // Must stay declared before go: members initialise in declaration order, and GameObject::Create
  // is given no world, so one has to exist already.
  World world;
  GameObject* go = GameObject::Create("Target");
};

}  // namespace

TEST(EaseTest, EndPointsAndMidpoints) {
  struct Case {
    Ease ease;
    float mid;  // value at t = 0.5
  };
  // The midpoints follow from the curves: OutQuad gives 1 - 0.5^2 = 0.75 and OutCubic 1 - 0.5^3 =
  // 0.875. InBack dips below 0 and OutBack mirrors it above 1, so values between the ends may
  // leave the 0 to 1 range.
  const Case cases[] = {
      {Ease::Linear, 0.5f},        {Ease::OutQuad, 0.75f},       {Ease::OutCubic, 0.875f}, {Ease::InBack, -0.0876975f},
      {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f}, {Ease::Flash, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.f), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 1.f), 1.f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-5f);
    // Time outside 0 to 1 is clamped to the end points, also for the curves that overshoot.
    EXPECT_EQ(Evaluate(c.ease, -2.f), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 3.f), 1.f);
  }
  EXPECT_EQ(Ease::Default, Ease::OutQuad);
  EXPECT_NEAR(Evaluate(Ease::Flash, 0.25f), 1.f, 1e-5f);  // the first flash reaches the end
}

TEST_F(TweenTest, DelayReadsStartLateAndCompletesOnceOnTime) {
  int done = 0;
  // Due at 0.25 + 0.5 = 0.75 s, which is frame 45.
  TweenHandle h = tween::ScaleTo(go, 2.f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Run(0.1f);
  EXPECT_EQ(go->transform().localScale().x, 1.f);
  go->transform().SetLocalScale({0.5f, 0.5f, 0.5f});  // changed during the delay: the tween starts from here
  Run(0.4f);                                          // 0.25 s into the tween
  // Halfway from the 0.5 set during the delay to 2 is 1.25; a start read at creation would have
  // given 1.5.
  EXPECT_NEAR(go->transform().localScale().x, 1.25f, 1e-3f);
  // 6 + 24 + 14 = 44 frames so far, so the next step is the one that completes.
  RunFrames(14);  // one frame before the end
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(done, 0);
  world.Step(kStep);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_FALSE(h.IsActive());
  Run(1.f);
  EXPECT_EQ(done, 1);
  h.SetDelay(1).Kill(true);  // a stale handle does nothing
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    float at1_25, atEnd;
  };
  // At 1.25 s the second pass is a quarter done: Restart is at 0.25 again, Yoyo is on its way back
  // at 0.75, and Incremental adds the quarter to the 1 already covered.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 1.f}, {LoopType::Yoyo, 0.75f, 0.f}, {LoopType::Incremental, 1.25f, 2.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    // Back to 0 for each case, because the previous one leaves the object at its own end value.
    go->transform().SetLocalPosition({0, 0, 0});
    int done = 0;
    tween::LocalMoveTo(go, {1, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++done; });
    Run(1.25f);
    EXPECT_NEAR(go->transform().localPosition().x, c.at1_25, 1e-3f);
    EXPECT_EQ(done, 0);
    Run(0.75f);
    EXPECT_NEAR(go->transform().localPosition().x, c.atEnd, 1e-5f);
    EXPECT_EQ(done, 1);
  }
  TweenHandle endless = tween::LocalMoveTo(go, {3, 0, 0}, 0.2f).SetLoops(-1, LoopType::Yoyo);
  Run(10.f);
  EXPECT_TRUE(endless.IsPlaying());
  // Counts one: the three finished tweens of the loop above are no longer there to be killed.
  EXPECT_EQ(tween::KillTweensOf(go), 1);
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int done = 0;
  TweenHandle a = tween::LocalMoveTo(go, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Run(0.5f);
  a.Kill();
  Run(1.f);
  // Half of the way to 4; a plain kill leaves the value where it was.
  EXPECT_NEAR(go->transform().localPosition().x, 2.f, 1e-3f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(a.IsActive());

  // Completing jumps to the value after the last pass, and the callback runs once.
  TweenHandle b =
      tween::LocalMoveTo(go, {1, 0, 0}, 1.f).SetRelative().SetLoops(3, LoopType::Incremental).OnComplete([&] {
        ++done;
      });
  Run(0.5f);
  b.Kill(true);
  // The tween is already gone, so this second call neither moves the object nor runs the callback
  // again.
  b.Kill(true);
  // The first tween stopped at 2, and three relative passes of 1 bring it to 5, although just half
  // of the first pass had been played.
  EXPECT_NEAR(go->transform().localPosition().x, 5.f, 1e-4f);
  EXPECT_EQ(done, 1);
  Run(1.f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, RelativeAndFrom) {
  go->transform().SetLocalPosition({2, 0, 0});
  tween::LocalMoveTo(go, {1, 1, 0}, 0.5f).SetRelative();
  Run(0.5f);
  EXPECT_EQ(go->transform().localPosition(), (Vec3{3, 1, 0}));

  // With SetFrom the given value is the start, and the position held at the call, (3, 1, 0),
  // becomes the end.
  tween::LocalMoveTo(go, {-5, 0, 0}, 0.5f).SetFrom();
  EXPECT_EQ(go->transform().localPosition(), (Vec3{-5, 0, 0}));  // applied at once
  Run(0.5f);
  EXPECT_EQ(go->transform().localPosition(), (Vec3{3, 1, 0}));
}

TEST_F(TweenTest, PunchEndsExactlyAtStartAndSwingsBackPerElasticity) {
  struct Case {
    float elasticity;
    float minBelow, maxBelow;  // how far below the start the scale may dip
  };
  // Elasticity scales the swing below the start: up to the full 0.3 at 1, half of that at 0.5,
  // none at 0.
  const Case cases[] = {{1.f, 0.15f, 0.3f}, {0.5f, 0.07f, 0.15f}, {0.f, 0.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elasticity);
    const Vec3 start{1.5f, 1.5f, 1.5f};
    go->transform().SetLocalScale(start);
    bool done = false;
    tween::PunchScale(go, {0.3f, 0.3f, 0.3f}, 0.3f, 2, c.elasticity).OnComplete([&] { done = true; });
    // Seeded beyond any scale expected here, so the first frame replaces both.
    float lo = 10, hi = -10;
    while (!done) {
      world.Step(kStep);
      lo = std::min(lo, go->transform().localScale().x);
      hi = std::max(hi, go->transform().localScale().x);
      // Keeps a tween that never completes from hanging the test. The clock runs on across the
      // cases, three times 0.3 s making 0.9 s, so another case needs a higher limit.
      ASSERT_LT(Time::time, 1.0);
    }
    EXPECT_EQ(go->transform().localScale(), start);
    // Frames sample the swing at intervals and may miss its exact peak, so 90 percent of the punch
    // is enough.
    EXPECT_GT(hi, start.x + 0.27f);
    EXPECT_LE(hi, start.x + 0.3f + 1e-5f);
    EXPECT_GE(start.x - lo, c.minBelow - 1e-6f);
    EXPECT_LE(start.x - lo, c.maxBelow + 1e-6f);
  }
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsAtStart) {
  for (bool fadeOut : {false, true}) {
    SCOPED_TRACE(fadeOut);
    const Vec3 start{3, 4, 0};
    go->transform().SetLocalPosition(start);
    bool done = false;
    tween::ShakePosition(go, 0.5f, {10, 10, 0}, 10, 90, false, fadeOut).OnComplete([&] { done = true; });
    // moved is the largest distance from the start over the whole shake, late the largest after
    // the first 0.4 s of its 0.5 s.
    float moved = 0, late = 0;
    // The second case begins with the clock already advanced, so time is measured from here.
    const double t0 = Time::time;
    while (!done) {
      world.Step(kStep);
      Vec3 d = go->transform().localPosition() - start;
      ASSERT_LE(std::fabs(d.x), 10.f + 1e-4f);
      ASSERT_LE(std::fabs(d.y), 10.f + 1e-4f);
      // The strength along z is 0, so that axis must not move at all.
      ASSERT_EQ(d.z, 0.f);
      moved = std::max(moved, d.Length());
      if (Time::time - t0 > 0.4 && !done) late = std::max(late, d.Length());
      ASSERT_LT(Time::time, 2.0);
    }
    EXPECT_EQ(go->transform().localPosition(), start);
    // Guards against a shake that passes the bounds above by hardly moving.
    EXPECT_GT(moved, 3.f);
    if (fadeOut) {
      EXPECT_LT(late, 0.3f * moved);
    }
  }
}

TEST_F(TweenTest, ShortestAndFullTurnRotation) {
  struct Case {
    float from, to;
    RotateMode mode;
    float half;
  };
  // From 350 to 10 the short way is +20, passing 360 at half time; from 10 to 350 it is -20,
  // passing 0. An exact half turn keeps the direction asked for, and 0 to 360 is no turn at all
  // unless FullTurn is set.
  const Case cases[] = {
      {350, 10, RotateMode::Shortest, 360}, {10, 350, RotateMode::Shortest, 0},  {0, -180, RotateMode::Shortest, -90},
      {0, 180, RotateMode::Shortest, 90},   {0, 360, RotateMode::FullTurn, 180}, {0, 360, RotateMode::Shortest, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " mode " << int(c.mode));
    go->transform().SetLocalEulerAngles({0, 0, c.from});
    tween::LocalRotateTo(go, {0, 0, c.to}, 1.f, c.mode).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(go->transform().localEulerAngles().z, c.half, 1e-3f);
    Run(0.5f);
    // Reads back the angle that was asked for, so 350 to 10 ends at 10 although it passed through
    // 360.
    EXPECT_EQ(go->transform().localEulerAngles().z, c.to);
  }
  // An endless incremental spin keeps turning the same way.
  go->transform().SetLocalEulerAngles({0, 0, 0});
  tween::LocalRotateTo(go, {0, 0, -180}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  Run(1.f);
  // Five passes of -180 in one second; the angle accumulates and is not wrapped into one turn.
  EXPECT_NEAR(go->transform().localEulerAngles().z, -900.f, 1e-2f);
}

TEST_F(TweenTest, DestroyedTargetIsDroppedUntouched) {
  int writes = 0, done = 0;
  auto* probe = go->AddComponent<TweenProbe>();
  GameObject* other = GameObject::Create("Other");
  auto* otherProbe = other->AddComponent<TweenProbe>();
  // Three kinds of target follow: the object moved, an object that merely guards a getter and
  // setter, and a single component.
  tween::MoveTo(go, {5, 5, 0}, 1.f).OnComplete([&] { ++done; });
  tween::To<float>(
      go, [] { return 0.f; }, [&](float) { ++writes; }, 1.f, 1.f)
      .OnComplete([&] { ++done; });
  tween::To(otherProbe, &Tinted::tint, Color::clear(), 1.f).OnComplete([&] { ++done; });
  Run(0.2f);
  int before = writes;
  EXPECT_GT(before, 0);
  Destroy(go);
  Destroy(otherProbe);  // the object stays, the guarded component goes
  Run(2.f);
  // Two more seconds would have finished all three tweens, so an unchanged count shows that the
  // setter was not called even once after Destroy.
  EXPECT_EQ(writes, before);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
  (void)probe;
}

TEST_F(TweenTest, InactiveTargetKeepsTweening) {
  go->SetActive(false);
  tween::LocalMoveTo(go, {2, 0, 0}, 0.5f);
  Run(0.5f);
  EXPECT_EQ(go->transform().localPosition().x, 2.f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
  auto* probe = go->AddComponent<TweenProbe>();
  tween::LocalMoveTo(go, {1, 0, 0}, 0.5f);
  // Runs on unscaled time, so it finishes during the second in which game time stands still.
  tween::To(probe, &TweenProbe::amount, 1.f, 0.5f).SetUnscaled();
  Time::timeScale = 0;
  Run(1.f);
  EXPECT_EQ(go->transform().localPosition().x, 0.f);
  EXPECT_EQ(probe->amount, 1.f);
  Time::timeScale = 1;
  // The frozen tween made no progress, so it still needs its full half second.
  Run(0.5f);
  EXPECT_EQ(go->transform().localPosition().x, 1.f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  GameObject* b = GameObject::Create("B");
  double secondDone = -1;
  // Captured by reference and assigned after the callback is set up, so the callback sees the
  // handle it holds by then.
  TweenHandle victim;
  tween::ScaleTo(go, 2.f, 0.25f).OnComplete([&] {
    victim.Kill();
    // New tweens from inside the sweep, the first in a freed slot later in the sweep order:
    // none may disturb the sweep, and each first advances in the next frame.
    tween::LocalMoveTo(go, {1, 0, 0}, 0.25f).OnComplete([&] { secondDone = Time::time; });
    for (int i = 0; i < 50; ++i) tween::LocalMoveTo(GameObject::Create("X"), {1, 0, 0}, 0.25f);
  });
  tween::LocalMoveTo(b, {9, 0, 0}, 5.f).Kill();  // leaves its slot free for the callback
  victim = tween::LocalMoveTo(b, {9, 0, 0}, 5.f);
  Run(0.25f);
  EXPECT_FALSE(victim.IsActive());
  // The callback's one move plus fifty; the finished scale tween and the victim no longer count.
  EXPECT_EQ(tweens().ActiveCount(), 51u);
  Run(0.25f);
  // Started in frame 15 and first advanced in frame 16, the 15 frame move ends in frame 30, at 0.5
  // s.
  EXPECT_NEAR(secondDone, 0.5, 1e-4);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST(TweenHandleTest, HandleFromAnEarlierWorldNeverMatches) {
  TweenHandle old;
  {
    World w;
    old = tween::LocalMoveTo(GameObject::Create("A"), {1, 0, 0}, 1.f);
    EXPECT_TRUE(old.IsActive());
  }
  World w;
  // Like the old tween, this is the first of its world, so a handle that went by position alone
  // would match it.
  TweenHandle fresh = tween::LocalMoveTo(GameObject::Create("B"), {1, 0, 0}, 1.f);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old.IsActive());
  // Killing through the old handle must not reach the new tween.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, RestartAndPlayBackwardsKeepTheirPath) {
  // Without auto kill the tween outlives its completion, which is what lets the same handle play
  // it backwards and restart it.
  TweenHandle h = tween::LocalMoveTo(go, {2, 0, 0}, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
  Run(1.f);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_EQ(go->transform().localPosition().x, 2.f);
  h.PlayBackwards();
  Run(0.25f);
  EXPECT_NEAR(go->transform().localPosition().x, 1.5f, 1e-3f);
  // More time than the remaining 0.75 s: the backwards play stops at the start and does not run
  // past it.
  Run(1.f);
  EXPECT_EQ(go->transform().localPosition().x, 0.f);
  EXPECT_FALSE(h.IsPlaying());
  go->transform().SetLocalPosition({7, 0, 0});
  h.Restart();  // back to the start it took the first time
  EXPECT_EQ(go->transform().localPosition().x, 0.f);
  Run(0.5f);
  EXPECT_NEAR(go->transform().localPosition().x, 1.f, 1e-3f);
}
