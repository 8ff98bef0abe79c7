/*
 * Emits, moves and draws short-lived particles kept in one flat vector. Play only marks a cycle as
 * started; the next Simulate first ages and moves the live particles, then emits the burst and the
 * steady stream through Emit, so new particles are first drawn where they were born. Positions and
 * velocities are stored in local or world units according to simulationSpace, and Emit, Simulate
 * and Draw must agree on that choice.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

SP_DEFINE_COMPONENT(ParticleSystem, Component)
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("lifetimeMin", &ParticleSystem::lifetimeMin)
      .Field("lifetimeMax", &ParticleSystem::lifetimeMax)
      .Field("speedMin", &ParticleSystem::speedMin)
      .Field("speedMax", &ParticleSystem::speedMax)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Computed("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
      .Computed("particleCount", [](const ParticleSystem& p) { return p.particleCount(); });
  t.Op("Play", &ParticleSystem::Play).Op("Stop", &ParticleSystem::Stop).Op("Clear", &ParticleSystem::Clear);
}
namespace {
const bool kRegistered = (ParticleSystem::StaticType(), true);
}

void ParticleSystem::Play() {
  _rt.emitting = true;
  _rt.burstDue = true;
  _rt.time = 0;
  _rt.rateCarry = 0;
  // Room for the full limit is set aside now, so that Emit need not reallocate while the effect
  // runs.
  _rt.particles.reserve(size_t(particleLimit()));
}

void ParticleSystem::Stop() {
  _rt.emitting = false;
}

void ParticleSystem::Clear() {
  _rt.particles.clear();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(Time::deltaTime);
}

// Works whether or not a cycle is running. Whatever exceeds the free room is dropped, not
// postponed.
void ParticleSystem::Emit(int count) {
  int room = particleLimit() - int(_rt.particles.size());
  count = std::min(count, room);
  if (count <= 0) return;
  const bool world = simulationSpace == Space::World;
  Affine2 m;
  float sizeScale = 1;
  if (world) {
    m = transform().LocalToWorld();
    // The square root of the area scale gives one size for uneven scaling: 2 by 8 gives 4. The
    // absolute value covers mirrored objects.
    sizeScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  }
  for (int i = 0; i < count; ++i) {
    // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
    float angle = (direction + Random::Range(-spread / 2, spread / 2)) * kDeg2Rad;
    float speed = Random::Range(speedMin, speedMax);
    Vec2 vel{std::cos(angle) * speed, std::sin(angle) * speed};
    Vec2 pos{0, 0};
    if (shapeRadius > 0) {
      // Square root: evenly spread over the disc rather than bunched at its centre.
      float r = shapeRadius * std::sqrt(Random::value());
      float a = Random::Range(0.f, 2 * kPi);
      pos = {r * std::cos(a), r * std::sin(a)};
    }
    if (world) {
      pos = m.Apply(Vec3{pos}).xy();
      // A velocity is a direction, so the object's position must not be added to it.
      vel = m.ApplyVector(vel);
    }
    // The lower bound keeps Draw's age / life from dividing by zero.
    float life = std::max(1e-3f, Random::Range(lifetimeMin, lifetimeMax));
    _rt.particles.push_back({pos, vel, 0.f, life, sizeScale});
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that a NaN is turned away as well.
  if (!(dt > 0)) return;
  Vec2 g = gravity;
  // Gravity is given in local units, so for world particles it turns and scales with the object.
  if (simulationSpace == Space::World && (g.x != 0 || g.y != 0)) g = transform().LocalToWorld().ApplyVector(g);
  auto& ps = _rt.particles;
  for (size_t i = 0; i < ps.size();) {
    Particle& p = ps[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap, and i stays put so that it gets its own step. This makes
      // removal cheap but does not keep the drawing order.
      p = ps.back();
      ps.pop_back();
      continue;
    }
    p.vel += g * dt;
    p.pos += p.vel * dt;
    ++i;
  }
  if (!_rt.emitting) return;
  if (_rt.burstDue) {
    _rt.burstDue = false;
    Emit(burstCount);
  }
  if (emissionRate > 0) {
    // Held below the limit, so that a huge rate neither overflows the count nor piles up.
    _rt.rateCarry = std::min(_rt.rateCarry + emissionRate * std::min(dt, std::max(0.f, duration - _rt.time)),
                             float(kMostParticles));
    // Whole particles are emitted and the fraction is carried over: at 10 per second and ticks of
    // 0.25 s, the carry is 2.5, so 2 go out and 0.5 stays; the next tick reaches 3 and emits 3.
    int n = int(_rt.rateCarry);
    _rt.rateCarry -= float(n);
    Emit(n);
  }
  _rt.time += dt;
  if (_rt.time >= duration) {
    if (loop && duration > 0) {
      // Keeps the overshoot: with duration 1, a time of 1.25 becomes 0.25. The new burst goes out
      // on the next Simulate, and a step spanning several cycles yields one burst. The duration
      // check above avoids a remainder by zero.
      _rt.time = std::fmod(_rt.time, duration);
      _rt.burstDue = true;
    } else {
      _rt.emitting = false;
    }
  }
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (_rt.particles.empty()) return;
  Affine2 m = ctx.toScreen;
  // toScreen expects local points, so world positions are first taken back into local space.
  if (simulationSpace == Space::World) m = ctx.toScreen * transform().LocalToWorld().Inverse();
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  const Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  for (const Particle& p : _rt.particles) {
    float u = p.age / p.life;
    Color c = Lerp(startColor, endColor, u);
    c.a *= ctx.alpha;
    // Half the edge length, since the corners are offset from the centre.
    float h = Lerp(startSize, endSize, u) * p.sizeScale / 2;
    if (c.a <= 0 || h <= 0) continue;
    auto at = [&](float x, float y) { return m.Apply({p.pos.x + x, p.pos.y + y, 0}).xy(); };
    if (sprite) {
      Vec2 corners[4] = {at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
      ctx.list.AddQuad(tex, corners, uv, c);
      continue;
    }
    // A solid core with a ring that fades out to its edge.
    Color edge = c;
    edge.a = 0;
    float k = h / 2;
    // Corners 0 to 3 are the core at half size in full colour, 4 to 7 the transparent outer edge.
    // The 30 indices make two core triangles and eight for the ring.
    Vec2 q[8] = {at(-k, -k), at(k, -k), at(k, k), at(-k, k), at(-h, -h), at(h, -h), at(h, h), at(-h, h)};
    DrawVertex v[8];
    for (int i = 0; i < 8; ++i) v[i] = {q[i].x, q[i].y, 0, 0, i < 4 ? c : edge};
    static const int idx[30] = {0, 1, 2, 0, 2, 3, 4, 5, 1, 4, 1, 0, 5, 6, 2,
                                5, 2, 1, 6, 7, 3, 6, 3, 2, 7, 4, 0, 7, 0, 3};
    ctx.list.AddMesh(nullptr, v, 8, idx, 30);
  }
}

}  // namespace engine
