/*
 * Checks how many particles a ParticleSystem holds as time passes, when it counts as emitting or
 * playing, and what geometry it draws. Each test sets the system's fields before the first step,
 * because emission happens while the world steps, then runs whole 1/60 s frames and compares
 * counts. Drawing is done separately into a fresh list and does not advance the simulation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60;

struct ParticleSystemTest : ::testing::Test {
  // A fixed seed makes the random lifetimes the same in each run, whatever tests ran before.
  void SetUp() override { Random::InitState(3); }
  void Run(float seconds) {
    int frames = int(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) world.Step(kStep);
  }
  // Draws with local units as pixels and returns the list.
  DrawList DrawOnce(ParticleSystem* ps) {
    DrawList list;
    DrawContext ctx{list, Affine2{}};
    ps->Draw(ctx);
    return list;
  }
  World world;
};

}  // namespace

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndParticlesExpireWithTheirLifetime) {
  GameObject* go = GameObject::Create("Pop");
  auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
  // The system is already playing, but nothing has been emitted yet, so the burst in the first
  // step uses these values.
  ps->burstCount = 12;
  ps->lifetimeMin = 0.4f;
  ps->lifetimeMax = 0.6f;
  ps->duration = 0.2f;
  EXPECT_TRUE(ps->isEmitting());
  world.Step(kStep);
  EXPECT_EQ(ps->particleCount(), 12);
  // 22 frames in all, 0.367 s: past the 0.2 s duration but short of the 0.4 s minimum lifetime.
  // The next 18 frames reach 0.667 s, beyond the 0.6 s maximum.
  Run(0.35f);
  EXPECT_EQ(ps->particleCount(), 12);  // none has reached its shortest lifetime
  EXPECT_FALSE(ps->isEmitting());      // the one cycle is over
  Run(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());

  // Played again by code, one soft square (8 vertices) or one sprite quad per particle.
  ps->Play();
  world.Step(kStep);
  DrawList soft = DrawOnce(ps);
  EXPECT_EQ(soft.vertices.size(), 12u * 8u);
  auto tex = std::make_shared<Texture>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = tex;
  ps->sprite = sprite;
  DrawList quads = DrawOnce(ps);
  ASSERT_EQ(quads.vertices.size(), 12u * 4u);
  // All twelve quads share one texture, so they must merge into a single draw command.
  ASSERT_EQ(quads.cmds.size(), 1u);
  EXPECT_EQ(quads.cmds[0].texture, tex.get());
}

TEST_F(ParticleSystemTest, RateLoopStopClearAndCap) {
  GameObject* go = GameObject::Create("Stream");
  auto* ps = go->AddComponent<ParticleSystem>();
  // Ends the play begun on awake, so that the count starts from the Play below with the new
  // settings.
  ps->Stop();
  ps->burstCount = 0;
  ps->emissionRate = 30;
  ps->loop = true;
  // Far longer than the test runs, so no particle expires and the count shows emission alone: 30
  // per second for 2 s is 60, give or take one for rounding.
  ps->lifetimeMin = ps->lifetimeMax = 100;
  ps->maxParticles = 1000;
  ps->Play();
  Run(2.f);
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  ps->Stop();
  Run(1.f);
  EXPECT_NEAR(ps->particleCount(), 60, 1);
  EXPECT_TRUE(ps->isPlaying());  // live particles still play out
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);

  // About 167 particles are due per step, so the cap of 50 is what limits the count.
  ps->emissionRate = 10000;
  ps->maxParticles = 50;
  ps->Play();
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheEmitterMoves) {
  for (auto space : {ParticleSystem::Space::Local, ParticleSystem::Space::World}) {
    SCOPED_TRACE(int(space));
    GameObject* go = GameObject::Create("Tap");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 1;
    ps->speedMin = ps->speedMax = 0;
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->simulationSpace = space;
    ps->Play();
    world.Step(kStep);
    // Moved only after the step, so the particle was born with the emitter at the origin. Seen
    // from the emitter, now at x = 5, a world-space particle lies at -5 and a local one still at
    // 0.
    go->transform().SetLocalPosition({5, 0, 0});
    DrawList list = DrawOnce(ps);  // drawn in the object's local units
    ASSERT_EQ(list.vertices.size(), 8u);
    float cx = 0;
    for (auto& v : list.vertices) cx += v.x / 8;
    EXPECT_NEAR(cx, space == ParticleSystem::Space::World ? -5.f : 0.f, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, TemplateLoadedByNameCopiesAndPlaysOnActivation) {
  Resources::Register("TestSparks", [] {
    GameObject* t = GameObject::Create("TestSparks");
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    ps->startColor = Color::RGB8(255, 200, 0);
    return t;
  });
  GameObject* tmpl = Resources::Load("TestSparks");
  ASSERT_TRUE(tmpl);
  GameObject* copy = Instantiate(tmpl);
  copy->SetActive(true);
  Run(0.1f);
  auto* ps = copy->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  // No lifetime is set here, so this relies on the default one outlasting the 6 frames run.
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_EQ(ps->startColor, Color::RGB8(255, 200, 0));
  // The template went through the same steps, so a zero count shows that it stayed dormant and
  // shares no particles with its copy.
  EXPECT_EQ(tmpl->GetComponent<ParticleSystem>()->particleCount(), 0);
}
