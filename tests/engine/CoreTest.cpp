/*
 * Drives a World frame by frame and checks who runs, in what order and on which clock. Probe
 * components write each lifecycle hook they receive to one shared log, which the tests compare
 * with the exact sequence expected; other small components count or log from coroutines. Objects
 * are made either inside World::Build, which holds their hooks back until its callback returns, or
 * directly, where hooks run at once. Later tests cover suspension and how Time and Input pass
 * between an outer world, a nested one and no world at all.
 */
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
// Shared by the components below and emptied by the fixture before each test; tests empty it again
// between the phases they compare.
std::vector<std::string> g_calls;

// Logs every hook as tag and hook name. Outside World::Build, Awake and OnEnable run inside
// AddComponent, before the caller can set tag_, and so appear under the default "p".
class Probe : public Component {
  SP_COMPONENT(Probe)
 public:
  std::string tag_ = "p";
  int value = 0;
  Ref<GameObject> target;
  Ref<Probe> other;
  void Awake() override { g_calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  void Update() override { g_calls.push_back(tag_ + ".Update"); }
  void OnDisable() override { g_calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".OnDestroy"); }
  void Bump() { ++value; }
  void Add(int n) { value += n; }
  // Counts once as soon as it is started, then once per second of game time. It never ends by
  // itself, so the counter behind out has to outlive it.
  Routine Count(int* out) {
    for (;;) {
      ++*out;
      co_await Wait(1.0);
    }
  }
  Routine Real(int* out) {
    co_await WaitRealtime(0.5);
    ++*out;
  }
};
SP_DEFINE_COMPONENT(Probe, Component)
void Probe::Reflect(TypeBuilder<Probe>& t) {
  // The operation names registered here are the ones that Invoke and CallOp accept.
  t.Field("value", &Probe::value).Field("target", &Probe::target).Field("other", &Probe::other);
  t.Op("Bump", &Probe::Bump).Op("Add", &Probe::Add);
}

// Each test gets a world of its own, built before SetUp runs, so the log is empty when the test
// body begins.
struct CoreTest : ::testing::Test {
  void SetUp() override { g_calls.clear(); }
  World world;
};
}  // namespace

TEST_F(CoreTest, LifecycleOrderAwakeEnableThenStartBeforeUpdate) {
  world.Build([&] {
    auto* a = GameObject::Create("A");
    a->AddComponent<Probe>()->tag_ = "a";
    auto* b = GameObject::Create("B", a);
    b->AddComponent<Probe>()->tag_ = "b";
  });
  // The tags set inside the callback already show, because Build woke the components only
  // afterwards. Each one is woken and enabled before the next, parent before child.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  g_calls.clear();
  world.Step(1.f / 60);
  // All pending starts run before the first update, so an Update may rely on other components
  // having started.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(CoreTest, DeactivationStopsRoutinesAndDestroyedRefsReadEmpty) {
  GameObject* a = GameObject::Create("A");
  auto* p = a->AddComponent<Probe>();
  int n = 0;
  p->StartCoroutine(p->Count(&n));
  // The routine runs up to its first wait inside StartCoroutine, so the first count needs no step.
  EXPECT_EQ(n, 1);
  // Sixty steps make one second; one more keeps float rounding from leaving the wait just short.
  for (int i = 0; i < 61; ++i) world.Step(1.f / 60);
  EXPECT_EQ(n, 2);
  a->SetActive(false);
  // More than three seconds pass, enough for three further counts if the routine had survived the
  // deactivation.
  for (int i = 0; i < 200; ++i) world.Step(1.f / 60);
  EXPECT_EQ(n, 2);
  Ref<Probe> ref = p;
  Ref<GameObject> go = a;
  Destroy(a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Step(1.f / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(go);
}

// A reference to something inside the copied tree must point at its counterpart in the copy, or
// the copy would act on the original's children. A reference to something outside stays as it is.
TEST_F(CoreTest, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject* t = GameObject::Create("T");
  GameObject* child = GameObject::Create("C", t);
  GameObject* outside = GameObject::Create("Out");
  auto* p = t->AddComponent<Probe>();
  auto* q = child->AddComponent<Probe>();
  p->target = child;
  p->other = q;
  q->target = outside;
  p->value = 7;
  GameObject* copy = Instantiate(t);
  auto* cp = copy->GetComponent<Probe>();
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->value, 7);
  EXPECT_EQ(cp->target.get(), copy->GetChild(0));
  EXPECT_EQ(cp->other.get(), copy->GetChild(0)->GetComponent<Probe>());
  EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->target.get(), outside);
}

// Taking counter-clockwise as positive, B lies at (3, -2) from A; undoing A's quarter turn gives
// (-2, -3) and its scale of 2 gives a local (-1, -1.5). Reparenting has to work that out for the
// world position to stay at (5, 1).
TEST_F(CoreTest, ReparentKeepsWorldPositionAndSiblingIndexMoves) {
  GameObject* a = GameObject::Create("A");
  a->transform().SetLocalPosition({2, 3, 0});
  a->transform().SetLocalScale({2, 2, 1});
  a->transform().SetLocalEulerAngles({0, 0, 90});
  GameObject* b = GameObject::Create("B");
  b->transform().SetPosition({5, 1, 0});
  b->SetParent(a);
  Vec3 w = b->transform().position();
  EXPECT_NEAR(w.x, 5, 1e-4);
  EXPECT_NEAR(w.y, 1, 1e-4);
  GameObject* c = GameObject::Create("C", a);
  EXPECT_EQ(c->GetSiblingIndex(), 1);
  c->SetSiblingIndex(0);
  EXPECT_EQ(a->GetChild(0), c);
  // An index past the end means the last place, here 1 of two children.
  c->SetSiblingIndex(99);
  EXPECT_EQ(a->GetChild(1), c);
  EXPECT_EQ(world.FindPath("A/C"), c);
  EXPECT_EQ(world.PathOf(c), "A/C");
}

// Game time stands still, so the counter keeps only the count it made on starting. The two seconds
// of real time stepped here easily cover the half-second wait.
TEST_F(CoreTest, RealtimeWaitsIgnoreTimeScaleZero) {
  GameObject* a = GameObject::Create("A");
  auto* p = a->AddComponent<Probe>();
  int game = 0, real = 0;
  Time::timeScale = 0;
  p->StartCoroutine(p->Count(&game));
  p->StartCoroutine(p->Real(&real));
  for (int i = 0; i < 120; ++i) world.Step(1.f / 60);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(CoreTest, InvokeCallsRegisteredOperationByName) {
  GameObject* a = GameObject::Create("A");
  auto* p = a->AddComponent<Probe>();
  // Only schedules the call: Bump adds 1 after half a second of steps, while CallOp below adds its
  // 4 at once. Together they make the 5 checked at the end.
  p->Invoke("Bump", 0.5f);
  std::string err;
  EXPECT_TRUE(p->CallOp("Add", {"4"}, &err));
  // An argument that does not convert to the parameter's type and an unknown name both report
  // failure and leave the value alone.
  EXPECT_FALSE(p->CallOp("Add", {"x"}, &err));
  EXPECT_FALSE(p->CallOp("Nope", {}, &err));
  for (int i = 0; i < 31; ++i) world.Step(1.f / 60);
  EXPECT_EQ(p->value, 5);
}

TEST_F(CoreTest, SceneLoadsRequestedInAFrameHappenAtItsEndAndKeepPersistentObjects) {
  World::RegisterScene("CoreTestA", [] { GameObject::Create("FromA")->AddComponent<Probe>()->tag_ = "a"; });
  World::RegisterScene("CoreTestB", [] { GameObject::Create("FromB"); });
  ASSERT_TRUE(world.LoadSceneNow("CoreTestA"));
  // Made while scene A is loaded, so without the next line it would go when that scene does.
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  Ref<GameObject> fromA = world.FindPath("FromA");
  ASSERT_TRUE(fromA);
  world.LoadScene("CoreTestB");
  EXPECT_EQ(world.SceneName(), "CoreTestA");  // not before the frame ends
  world.Step(1.f / 60);
  EXPECT_EQ(world.SceneName(), "CoreTestB");
  EXPECT_FALSE(fromA);
  EXPECT_TRUE(world.FindPath("FromB"));
  EXPECT_EQ(world.FindPath("Kept"), kept);
  // Leaving a scene destroys its objects properly, hooks included, and does not merely drop them.
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "a.OnDestroy"), g_calls.end());
}

namespace {
class Waiter : public Component {
  SP_COMPONENT(Waiter)
 public:
  int reached = 0;
  // The flag comes by value, so the routine owns a share of it and the predicate a further one.
  // The test counts those shares to see whether both were released.
  Routine Until(std::shared_ptr<int> flag) {
    // A capturing predicate: its captures must live exactly as long as the wait.
    auto ready = [flag] { return *flag > 0; };
    co_await WaitUntil(ready);
    ++reached;
  }
};
SP_DEFINE_COMPONENT(Waiter, Component)
void Waiter::Reflect(TypeBuilder<Waiter>&) {}
}  // namespace

TEST_F(CoreTest, WaitUntilWithACapturingPredicateResumesOnceItHolds) {
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  auto flag = std::make_shared<int>(0);
  w->StartCoroutine(w->Until(flag));
  for (int i = 0; i < 5; ++i) world.Step(1.f / 60);
  EXPECT_EQ(w->reached, 0);
  *flag = 1;
  world.Step(1.f / 60);
  EXPECT_EQ(w->reached, 1);
  for (int i = 0; i < 2; ++i) world.Step(1.f / 60);
  // A count of 1 leaves only the test's own pointer.
  EXPECT_EQ(flag.use_count(), 1) << "the routine and its predicate's copy are gone";
}

namespace {
// Frame hooks reached in different ways: overridden privately in a base, only late, none.
class UpdatesPrivately : public Component {
  SP_COMPONENT(UpdatesPrivately)
 public:
  std::string tag_;
  GameObject* spawnUnder = nullptr;  // adds a Probe there on its first update

 private:
  void Update() override {
    g_calls.push_back(tag_ + ".Update");
    // The exchange clears the pointer before the component is added, so the spawn happens once
    // however often Update runs.
    if (spawnUnder) std::exchange(spawnUnder, nullptr)->AddComponent<Probe>()->tag_ = "spawned";
  }
};
SP_DEFINE_COMPONENT(UpdatesPrivately, Component)
void UpdatesPrivately::Reflect(TypeBuilder<UpdatesPrivately>&) {}

// Declares no Update of its own. The hook has to be recognized although it is inherited and
// private in the base.
class InheritsUpdate : public UpdatesPrivately {
  SP_COMPONENT(InheritsUpdate)
};
SP_DEFINE_COMPONENT(InheritsUpdate, UpdatesPrivately)
void InheritsUpdate::Reflect(TypeBuilder<InheritsUpdate>&) {}

class LateOnly : public Component {
  SP_COMPONENT(LateOnly)
 public:
  void LateUpdate() override { g_calls.push_back("lateonly.LateUpdate"); }
};
SP_DEFINE_COMPONENT(LateOnly, Component)
void LateOnly::Reflect(TypeBuilder<LateOnly>&) {}

// Has no frame hook at all, and so must never disturb the order of those that do.
class NoHooks : public Component {
  SP_COMPONENT(NoHooks)
};
SP_DEFINE_COMPONENT(NoHooks, Component)
void NoHooks::Reflect(TypeBuilder<NoHooks>&) {}
}  // namespace

// The frame walks only components whose type has the hook; who runs, and in what order, must
// be exactly as if it walked them all.
TEST_F(CoreTest, FramePhasesKeepCreationOrderThroughEnableActivationAndDestroy) {
  auto* a = GameObject::Create("A");
  a->AddComponent<NoHooks>();
  auto* inherits = a->AddComponent<InheritsUpdate>();
  inherits->tag_ = "inherits";
  auto* late = a->AddComponent<LateOnly>();
  auto* b = GameObject::Create("B");
  b->AddComponent<Probe>()->tag_ = "b";
  auto* own = b->AddComponent<UpdatesPrivately>();
  own->tag_ = "own";
  own->spawnUnder = a;
  g_calls.clear();
  const float dt = 1.f / 60;

  world.Step(dt);  // the spawned probe wakes under its default tag, then is renamed
  // Updates follow the order in which the components were created, not the order of their types.
  // The new probe wakes at once, but its Start and first Update wait for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Start", "inherits.Update", "b.Update", "own.Update", "p.Awake",
                                               "p.OnEnable", "lateonly.LateUpdate"}));
  g_calls.clear();
  inherits->SetEnabled(false);
  b->SetActive(false);
  world.Step(dt);
  // Disabling the inherits component logs nothing, as that class has no OnDisable; only b's probe
  // reports it.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnDisable", "spawned.Start", "spawned.Update",
                                               "lateonly.LateUpdate"}))
      << "added during an update, started the next frame";

  g_calls.clear();
  // Both return to their old places in the order and not to the end. No second "b.Start" appears
  // below, since a component starts only once.
  inherits->SetEnabled(true);
  b->SetActive(true);
  Destroy(late);
  Destroy(own);
  world.Step(dt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.OnEnable", "inherits.Update", "b.Update", "own.Update",
                                               "spawned.Update", "lateonly.LateUpdate"}))
      << "destroyed in a frame, still updated in that frame";
  g_calls.clear();
  world.Step(dt);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"inherits.Update", "b.Update", "spawned.Update"}));
}

namespace {
// An interface placed before the component base, so the cast has to move the pointer.
struct Side {
  virtual ~Side() = default;
  int mark = 7;
};
// Combines both bases, so one object can be asked for as a Side and as a component.
class WithSide : public Side, public Probe {};
template <int N>
class ProbeKind : public Probe {};
// Adds one component per number in the pack. A braced list is evaluated from left to right, so
// entry N of the result is the ProbeKind<N>, which the lookups of kinds[149] and kinds[3] rely on.
template <int... N>
std::vector<Component*> AddProbeKinds(GameObject* g, std::integer_sequence<int, N...>) {
  return {g->AddComponent<ProbeKind<N>>()...};
}
}  // namespace

// Casts are remembered per most-derived type; more types than the memo holds still cast right.
TEST_F(CoreTest, ComponentLookupsCastLikeDynamicCastForEveryKind) {
  std::vector<Component*> kinds;
  WithSide* both = nullptr;
  world.Build([&] {
    auto* g = GameObject::Create("G");
    kinds = AddProbeKinds(g, std::make_integer_sequence<int, 150>{});
    both = g->AddComponent<WithSide>();
  });
  // The second round repeats the casts after the first has filled the memo, so remembered answers
  // are checked as well as fresh ones.
  for (int round = 0; round < 2; ++round) {
    for (Component* c : kinds) {
      EXPECT_EQ(ComponentCast<Probe>(c), dynamic_cast<Probe*>(c));
      EXPECT_EQ(ComponentCast<Side>(c), nullptr);
      EXPECT_EQ(ComponentCast<const WithSide>(static_cast<const Component*>(c)), nullptr);
    }
    Component* c = both;
    // Makes sure the two parts really lie at different addresses. Otherwise a cast that forgot to
    // move the pointer would pass too.
    ASSERT_NE(static_cast<void*>(ComponentCast<Side>(c)), static_cast<void*>(c));
    EXPECT_EQ(ComponentCast<Side>(c), static_cast<Side*>(both));
    EXPECT_EQ(ComponentCast<Side>(c)->mark, 7);
    EXPECT_EQ(ComponentCast<WithSide>(c), both);
  }
  GameObject* g = world.FindPath("G");
  EXPECT_EQ(g->GetComponent<Side>(), static_cast<Side*>(both));
  EXPECT_EQ(g->GetComponent<ProbeKind<149>>(), kinds[149]);
  // One more than the numbered kinds, because WithSide is a Probe as well.
  EXPECT_EQ(g->GetComponents<Probe>().size(), kinds.size() + 1);
  EXPECT_EQ(FindObjectsOfType<ProbeKind<3>>(), std::vector<ProbeKind<3>*>{static_cast<ProbeKind<3>*>(kinds[3])});
}

namespace {
// Its routines write to a log owned by the test, so the pointer must be set before any of them
// resumes.
class Sequencer : public Component {
  SP_COMPONENT(Sequencer)
 public:
  std::vector<std::string>* log = nullptr;
  Routine After(std::string name, double seconds) {
    co_await Wait(seconds);
    log->push_back(name);
  }
  // Logs name0, name1 and so on, one per frame, beginning the frame after it starts.
  Routine Frames(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      log->push_back(name + std::to_string(i));
    }
  }
  Routine Outer() {
    StartCoroutine(Frames("inner", 1));  // started, and filed, before its starter waits
    co_await NextFrame();
    log->push_back("outer");
  }
  Routine Spawner() {
    co_await NextFrame();
    log->push_back("spawn");
    StartCoroutine(Frames("kid", 1));  // begins waiting now, resumes next frame
    co_await Wait(0);
    log->push_back("spawner");
  }
};
SP_DEFINE_COMPONENT(Sequencer, Component)
void Sequencer::Reflect(TypeBuilder<Sequencer>&) {}
}  // namespace

// Routines due in one frame resume in the order they were started, whatever they waited on
// and whenever each fell due; stopped or orphaned ones never resume.
TEST_F(CoreTest, RoutinesDueTogetherResumeInStartOrder) {
  std::vector<std::string> log;
  auto* s = GameObject::Create("S")->AddComponent<Sequencer>();
  auto* gone = GameObject::Create("Gone")->AddComponent<Sequencer>();
  s->log = gone->log = &log;
  s->StartCoroutine(s->After("late", 0.5));
  s->StartCoroutine(s->Frames("f", 2));
  RoutineId stopped = s->StartCoroutine(s->After("stopped", 0.1));
  s->StartCoroutine(s->After("early", 0.1));
  gone->StartCoroutine(gone->After("orphan", 0.1));
  s->StartCoroutine(s->Spawner());
  s->StartCoroutine(s->Outer());
  // Seven routines were started here, and Outer has already started its inner one, which makes
  // eight. Each has run as far as its first wait.
  EXPECT_EQ(world.Routines().Count(), 8u);
  s->StopCoroutine(stopped);
  Destroy(gone->gameObject());
  world.Step(1.f / 60);
  // Outer comes before inner0 although inner began waiting first: what counts is when a routine
  // was started, and Outer was started before it launched the other.
  EXPECT_EQ(log, (std::vector<std::string>{"f0", "spawn", "outer", "inner0"}));
  log.clear();
  world.Step(1.0f);  // everything on a clock falls due at once
  // The half-second wait comes before the 0.1 one because it was started first, not because it
  // fell due first. The kid, started last, ends the list; the stopped and the orphaned routine are
  // absent.
  EXPECT_EQ(log, (std::vector<std::string>{"late", "f1", "early", "spawner", "kid0"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
  for (int i = 0; i < 3; ++i) world.Step(1.f / 60);
  EXPECT_EQ(log.size(), 5u);
  EXPECT_EQ(world.Routines().Count(), 0u);
}

// Components that could not start yet (inactive object, disabled) start in the first frame
// after whatever makes them due, however many quiet frames came between.
TEST_F(CoreTest, WaitingComponentsStartInTheFrameAfterTheyBecomeDue) {
  Probe *inactive = nullptr, *disabled = nullptr, *underParent = nullptr;
  GameObject *hidden = nullptr, *parent = nullptr, *child = nullptr;
  // Each probe is made unable to start before Build returns, one by an inactive object, one by
  // being disabled and one by its own inactive child object.
  world.Build([&] {
    hidden = GameObject::Create("Hidden");
    (inactive = hidden->AddComponent<Probe>())->tag_ = "inactive";
    hidden->SetActive(false);
    (disabled = GameObject::Create("Off")->AddComponent<Probe>())->tag_ = "disabled";
    disabled->SetEnabled(false);
    parent = GameObject::Create("Parent");
    parent->SetActive(false);
    child = GameObject::Create("Child");
    (underParent = child->AddComponent<Probe>())->tag_ = "moved";
    child->SetActive(false);
  });
  // Counts the starts under one tag, so a probe that started twice would show as well as one that
  // never did.
  auto started = [&](const std::string& tag) { return std::count(g_calls.begin(), g_calls.end(), tag + ".Start"); };
  // The third change makes the probe due, takes that back by moving it under an inactive parent,
  // then makes it due again. It must still start exactly once.
  const std::vector<std::function<void()>> changes = {
      [&] { hidden->SetActive(true); },
      [&] { disabled->SetEnabled(true); },
      [&] { child->SetActive(true); child->SetParent(parent); parent->SetActive(true); },
  };
  const char* tags[] = {"inactive", "disabled", "moved"};
  for (size_t k = 0; k < changes.size(); ++k) {
    // Quiet frames first, so a waiting component must not be forgotten while nothing changes.
    for (int i = 0; i < 5; ++i) world.Step(1.f / 60);
    for (size_t j = k; j < changes.size(); ++j) EXPECT_EQ(started(tags[j]), 0) << tags[j];
    changes[k]();
    world.Step(1.f / 60);
    EXPECT_EQ(started(tags[k]), 1) << tags[k];
  }
  // One more frame shows that none of them starts a second time.
  world.Step(1.f / 60);
  for (const char* t : tags) EXPECT_EQ(started(t), 1) << t;
}

namespace {
// A system that stands for the device: it keeps counting while the app is suspended.
struct DeviceProbe : WorldSystem {
  int inputs = 0, afters = 0;
  void InputPhase() override { ++inputs; }
  void AfterFrame() override { ++afters; }
  // This answer is what keeps the system's two phases running while the world is suspended.
  bool RunsWhileSuspended() const override { return true; }
};
}  // namespace

// Suspended as a phone suspends an app under another screen: only real time moves, and of the
// frame only the device's own systems and the main-thread queue run.
TEST_F(CoreTest, ASuspendedAppKeepsGameTimeAndEverythingOnItStillUntilItResumes) {
  Probe* p = nullptr;
  GameObject* mover = nullptr;
  int gameTicks = 0, realDone = 0;
  world.Build([&] {
    p = GameObject::Create("P")->AddComponent<Probe>();
    mover = GameObject::Create("Mover");
  });
  // Lets the probe start first, so that later frames log nothing but its updates.
  world.Step(0.1f);
  p->StartCoroutine(p->Count(&gameTicks));
  p->StartCoroutine(p->Real(&realDone));
  p->Invoke("Bump", 0.3f);
  // Linear at 10 units a second, so each step of 0.1 moves the object by 1, which makes the
  // position after the resume easy to predict.
  tween::MoveTo(mover, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  auto& device = world.Get<DeviceProbe>();
  auto& mixer = world.Get<AudioSystem>().mixer();
  world.Step(0.1f);
  // What is noted here, after one ordinary step, is what must still hold at the end of the
  // suspension.
  const double gameTime = Time::time, realTime = Time::unscaledTime;
  const float x = mover->transform().position().x;
  const int64_t sound = mixer.framesAdvanced();
  const int inputs = device.inputs, afters = device.afters, ticks = gameTicks;
  int posted = 0;
  g_calls.clear();
  EXPECT_EQ(world.resumeCount(), 0);

  world.SetSuspended(true);
  world.Post([&] { ++posted; });
  for (int i = 0; i < 120; ++i) world.Step(0.1f);  // twelve seconds under the cover
  EXPECT_TRUE(world.suspended());
  EXPECT_EQ(Time::time, gameTime);
  EXPECT_EQ(Time::deltaTime, 0.f);
  EXPECT_NEAR(Time::unscaledTime, realTime + 12, 1e-4);
  EXPECT_TRUE(g_calls.empty()) << "no Update while suspended";
  EXPECT_EQ(gameTicks, ticks);
  // Its half second ran out long ago, but routines are not resumed under suspension, so it
  // finishes in the first step after.
  EXPECT_EQ(realDone, 0) << "a real-time wait resumes only with the app";
  EXPECT_EQ(p->value, 0) << "delayed calls wait";
  EXPECT_EQ(mover->transform().position().x, x) << "tweens wait";
  EXPECT_EQ(mixer.framesAdvanced(), sound) << "sound pauses";
  EXPECT_EQ(device.inputs, inputs + 120);
  EXPECT_EQ(device.afters, afters + 120);
  EXPECT_EQ(posted, 1) << "work posted from other threads still runs";

  world.SetSuspended(false);
  EXPECT_EQ(world.resumeCount(), 1);
  // The moment of the resume is given in game time, which has not moved since the suspension.
  EXPECT_EQ(world.resumedAt(), gameTime);
  world.Step(0.1f);
  EXPECT_NEAR(Time::time, gameTime + 0.1, 1e-6) << "one step, not the time spent away";
  EXPECT_FALSE(g_calls.empty());
  EXPECT_EQ(realDone, 1);
  EXPECT_GT(mixer.framesAdvanced(), sound);
  EXPECT_NEAR(mover->transform().position().x, x + 1, 1e-3);
  // The delayed Bump had 0.1 of its 0.3 seconds behind it before the suspension. These steps and
  // the one above add 0.4, so it has now run, once.
  for (int i = 0; i < 3; ++i) world.Step(0.1f);
  EXPECT_EQ(p->value, 1);
}

// A world made on its own starts the run's clock and input afresh, whatever an earlier world
// (an earlier test, a run before a reload) left behind; one made while another is current
// leaves them to the running world.
TEST(WorldClock, AWorldOnItsOwnStartsTimeAndInputAfreshANestedOneLeavesThem) {
  {
    World first;
    // Leaves plenty behind for the next world to ignore: a pressed pointer, a running clock, a
    // changed time scale and an event still in the queue.
    Input::Queue(Input::Kind::Press, {10, 20});
    for (int i = 0; i < 30; ++i) first.Step(1.f / 60);
    Time::timeScale = 0.5f;
    Input::Queue(Input::Kind::Press, {30, 40});  // queued but never stepped
    EXPECT_GT(Time::time, 0);
    {
      // Made while another world is current, so it must not reset the clock.
      World side;
      EXPECT_GT(Time::frameCount, 0) << "a nested world keeps the running clock";
      EXPECT_EQ(Time::timeScale, 0.5f);
    }
  }
  World fresh;
  EXPECT_EQ(Time::time, 0);
  EXPECT_EQ(Time::unscaledTime, 0);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(Input::pointerHeld == false);
  // Stepping is what would deliver the leftover press, so only now can its absence be seen.
  fresh.Step(1.f / 60);
  EXPECT_FALSE(Input::pointerDown) << "the press queued in the earlier world is gone";
  EXPECT_TRUE(Input::FrameEvents().empty());
}

// Time and Input show the outermost world's own clock and input: a nested world plays on them,
// and when the world goes they go with it, back to what the process had without a world.
TEST(WorldClock, TimeAndInputAreTheOutermostWorldsOwnAndGoWithIt) {
  Time::time = 5;  // no world: the process's own clock
  Input::Queue(Input::Kind::Press, {1, 2});
  {
    World run;
    EXPECT_EQ(Time::time, 0) << "the world's clock starts at zero";
    for (int i = 0; i < 10; ++i) run.Step(1.f / 60);
    EXPECT_FALSE(Input::pointerHeld) << "input queued without a world is not the world's";
    Input::Queue(Input::Kind::Press, {30, 40});
    run.Step(1.f / 60);
    EXPECT_TRUE(Input::pointerHeld);
    {
      World side;
      side.Step(1.f / 60);
      // Ten steps, one for the press and one by the nested world make twelve.
      EXPECT_EQ(Time::frameCount, 12) << "a nested world steps the running clock";
      EXPECT_TRUE(Input::pointerHeld);
    }
    // The nested world has gone by now, and its end must not reset or swap the clock and input of
    // the world that goes on.
    EXPECT_EQ(Time::frameCount, 12);
    EXPECT_EQ(Input::pointerPosition, (Vec2{30, 40}));
  }
  EXPECT_EQ(Time::time, 5) << "the world's clock went with it";
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_FALSE(Input::pointerHeld);
  // Outside a world no step takes events from the queue, so the test begins an input frame itself.
  // The press queued before the world existed then arrives with its own position.
  Input::BeginFrame();
  EXPECT_TRUE(Input::pointerDown) << "the process's own input kept its press";
  EXPECT_EQ(Input::pointerPosition, (Vec2{1, 2}));
}
