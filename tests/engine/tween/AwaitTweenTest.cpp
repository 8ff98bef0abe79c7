#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60;

// Writes what its routines reach into a log the test owns, so a routine resumed after its
// owner went would write through a freed component (AddressSanitizer catches that).
class Stager : public Component {
  SP_COMPONENT(Stager)
 public:
  std::vector<std::string>* log = nullptr;
  GameObject* target = nullptr;
  TweenHandle current;
  std::vector<TweenHandle> started;
  std::string name = "stager";

  void Note(const std::string& what) { log->push_back(what + "@" + std::to_string(Time::frameCount)); }

  // Two steps and a pause, written as they happen.
  Routine Steps() {
    Note("begin");
    current = tween::ScaleTo(target, 2.f, 0.1f);
    co_await current;
    Note(name + ":scaled");
    current = tween::LocalMoveTo(target, {5, 0, 0}, 0.1f);
    co_await current;
    Note(name + ":moved");
    co_await Wait(0.05);
    Note(name + ":end");
  }
  Routine Both() {
    started = {tween::ScaleTo(target, 2.f, 0.1f), tween::LocalMoveTo(target, {5, 0, 0}, 0.2f)};
    co_await tween::All(started);
    Note("both");
  }
  Routine InTurn() {
    std::vector<std::function<TweenHandle()>> steps{[this] { return tween::ScaleTo(target, 2.f, 0.1f); },
                                                    [this] { return tween::LocalMoveTo(target, {5, 0, 0}, 0.1f); }};
    co_await tween::Sequence(std::move(steps));
    Note("sequence");
    auto pass = [this](int i) {
      Note("pass" + std::to_string(i));
      return tween::ScaleTo(target, float(i + 1), 0.05f);
    };
    co_await tween::Repeat(3, pass);
    Note("repeated");
  }
  Routine Kept() {
    current = tween::ScaleTo(target, 2.f, 0.05f).SetAutoKill(false);
    co_await current;
    Note("first");
    co_await current;  // completed and kept: goes straight on
    Note("again");
  }
  Routine OnNothing() {
    co_await tween::ScaleTo(nullptr, 2.f, 0.1f);
    Note("never");
  }
};
SP_DEFINE_COMPONENT(Stager, Component)
void Stager::Reflect(TypeBuilder<Stager>&) {}

struct AwaitTweenTest : ::testing::Test {
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) World::Current().Step(kStep);
  }
  Stager* MakeStager(const std::string& name = "Stager") {
    auto* s = GameObject::Create(name)->AddComponent<Stager>();
    s->log = &log;
    s->target = target;
    return s;
  }
  // In the world made current last: a stager two frames into Steps().
  Stager* StepsUnderWay() {
    Time::Reset();
    log.clear();
    target = GameObject::Create("Target");
    Stager* s = MakeStager();
    s->StartCoroutine(s->Steps());
    RunFrames(2);
    return s;
  }
  World world;
  GameObject* target = GameObject::Create("Target");
  std::vector<std::string> log;
};

}  // namespace

// A completed tween resumes its routine in the very frame it completes, right after its own
// on-complete, as a chained on-complete would have run.
TEST_F(AwaitTweenTest, CompletionResumesInTheFrameTheTweenEnds) {
  Stager* s = MakeStager();
  s->StartCoroutine(s->Steps());
  tween::FloatTo(target, 0, 1, 0.1f, [](float) {}).OnComplete([&] { log.push_back("other@" + std::to_string(Time::frameCount)); });
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));
  RunFrames(30);
  // Six frames of 1/60 make 0.1 s: both started at frame 0 and complete in frame 6; the move
  // starts then and first advances in frame 7, completing in frame 12.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "stager:scaled@6", "other@6", "stager:moved@12", "stager:end@15"}));
  EXPECT_FLOAT_EQ(target->transform().localScale().x, 2.f);
  EXPECT_FLOAT_EQ(target->transform().localPosition().x, 5.f);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// Whatever ends the awaited tween other than completing ends the routine there: it never
// hangs, never resumes later, and leaves no routine behind.
TEST_F(AwaitTweenTest, ATweenThatEndsWithoutCompletingEndsItsRoutine) {
  struct Case {
    const char* what;
    void (*end)(Stager*, GameObject* target);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"killed", [](Stager* s, GameObject*) { s->current.Kill(); }, {"begin@0"}},
      {"its target destroyed", [](Stager*, GameObject* t) { Destroy(t); }, {"begin@0"}},
      {"every tween of its target killed", [](Stager*, GameObject* t) { tween::KillTweensOf(t); }, {"begin@0"}},
      {"killed completing", [](Stager* s, GameObject*) { s->current.Kill(true); }, {"begin@0", "stager:scaled@2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Stager* s = StepsUnderWay();
    c.end(s, target);
    RunFrames(40);
    if (c.expected.size() == 1) {
      EXPECT_EQ(log, c.expected);
      EXPECT_EQ(w.Routines().Count(), 0u);
    } else {
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[1], c.expected[1]);
    }
  }
}

// The owner going mid-await stops the routine; the tween's later end finds nothing to resume.
TEST_F(AwaitTweenTest, OwnerDestroyedMidAwaitStopsTheRoutine) {
  Stager* gone = MakeStager("Gone");
  gone->name = "gone";
  Stager* stays = MakeStager("Stays");
  gone->StartCoroutine(gone->Steps());
  stays->StartCoroutine(stays->Steps());
  RunFrames(3);
  Destroy(gone->gameObject());
  RunFrames(1);
  EXPECT_EQ(world.Routines().Count(), 1u);
  RunFrames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0", "begin@0", "stager:scaled@6", "stager:moved@12", "stager:end@15"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// Also when only the component goes and the tween's target lives on, and when the component
// is disabled by deactivating its object.
TEST_F(AwaitTweenTest, ComponentGoneOrDeactivatedMidAwaitNeverResumes) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivated" : "component destroyed");
    World w;
    Stager* s = StepsUnderWay();
    if (deactivate)
      s->gameObject()->SetActive(false);
    else
      Destroy(s);
    RunFrames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@0"}));
    EXPECT_EQ(w.Routines().Count(), 0u);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 2.f);  // the tween itself ran on
  }
}

TEST_F(AwaitTweenTest, AllWaitsForTheLastAndSequenceAndRepeatRunInTurn) {
  Stager* s = MakeStager();
  s->StartCoroutine(s->Both());
  RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"both@12"}));

  log.clear();
  s->StartCoroutine(s->InTurn());
  RunFrames(40);
  // Each step starts in the frame the last completed and first advances in the next.
  EXPECT_EQ(log, (std::vector<std::string>{"sequence@32", "pass0@32", "pass1@35", "pass2@38", "repeated@41"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// One tween of several killed ends the waiting routine, and its owner's other routines and
// the nested helper routine go with it.
TEST_F(AwaitTweenTest, AllEndsWhenOneOfItsTweensIsKilled) {
  Stager* s = MakeStager();
  s->StartCoroutine(s->Both());
  RunFrames(3);
  s->started[1].Kill();
  RunFrames(30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(AwaitTweenTest, KeptTweenAwaitedAgainGoesOnAndAnEndedOneEndsTheRoutine) {
  Stager* s = MakeStager();
  s->StartCoroutine(s->Kept());
  s->StartCoroutine(s->OnNothing());
  RunFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"first@3", "again@3"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}
