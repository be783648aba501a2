/*
 * Simulates particle emitters on the CPU: each step ages, moves and compacts the live particles,
 * then walks the emission timeline and spawns new ones. Update feeds Simulate the frame time, Play
 * restarts the timeline, and Emit adds particles directly whether or not the system is playing.
 * Spawning draws on a random state kept per system, where zero means unseeded, so Play and Emit
 * seed it on demand. While enabled, a system sits in the registry list from which the draw pass
 * reads its particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace bf {

namespace {
uint64_t NextSeed() {
  static std::atomic<uint64_t> n{0x9E3779B97F4A7C15ull};
  return n.fetch_add(0x632BE59BD9B4E019ull);
}
}  // namespace

// Copies settings only, so the copy starts unseeded, not playing and without particles. An owned
// material is cloned to keep later edits apart; a shared one stays shared.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startDelay(o.startDelay),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startRotation(o.startRotation),
      angularVelocity(o.angularVelocity),
      startColor(o.startColor),
      startColors(o.startColors),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      maxParticles(o.maxParticles),
      simulateInWorldSpace(o.simulateInWorldSpace),
      useUnscaledTime(o.useUnscaledTime),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetimeStart(o.colorOverLifetimeStart),
      colorOverLifetimeEnd(o.colorOverLifetimeEnd),
      roundParticles(o.roundParticles),
      material(o.ownsMaterial_ && o.material ? std::make_shared<Material>(*o.material) : o.material),
      seed(o.seed),
      ownsMaterial_(o.ownsMaterial_) {}

float ParticleSystem::Next01() {
  // xorshift64*: cheap, and separate from the game's generator so effects never shift it.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  return static_cast<float>(r >> 40) / static_cast<float>(1ull << 24);
}

float ParticleSystem::Range(const Vec2& r) { return r.x + (r.y - r.x) * Next01(); }

void ParticleSystem::Awake() {
  // The low bit is forced on because an xorshift state of zero stays zero forever, and zero also
  // stands for unseeded here.
  rng_ = seed ? (static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull) | 1 : NextSeed() | 1;
}

void ParticleSystem::OnEnable() {
  EnabledList<ParticleSystem>::Add(this, slot_, &Owner()->GetWorld());
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() { EnabledList<ParticleSystem>::Remove(slot_); }
ParticleSystem::~ParticleSystem() { EnabledList<ParticleSystem>::Remove(slot_); }

void ParticleSystem::Play() {
  if (rng_ == 0) Awake();
  // A call while emitting changes nothing; after Stop, the cycle restarts and particles still
  // alive are kept.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  delayLeft_ = startDelay;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // A burst at time zero shows on the frame Play is called, not one frame later.
  if (delayLeft_ <= 0.0f) Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  if (rng_ == 0) Awake();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Particle p;
  Vec3 dir, offset;
  if (shape == ParticleShape::Sphere) {
    // Uniform direction on the sphere.
    float z = Next01() * 2 - 1, a = Next01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = Vec3(r * std::cos(a), r * std::sin(a), z);
    offset = dir * (shapeRadius * std::cbrt(Next01()));
  } else {
    float a = Next01() * 2 * kPi;
    float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Picking the cosine evenly between cosMax and 1 spreads directions evenly by area over the
    // cone's cap instead of crowding the axis.
    float c = 1 - Next01() * (1 - cosMax), s = std::sqrt(std::max(0.0f, 1 - c * c));
    dir = Vec3(s * std::cos(a), s * std::sin(a), c);
    float rr = shapeRadius * std::sqrt(Next01());
    offset = Vec3(std::cos(a) * rr, std::sin(a) * rr, 0);
  }
  float speed = Range(startSpeed);
  if (simulateInWorldSpace) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  // Keeps the draw pass from dividing age by a lifetime of zero.
  p.lifetime = std::max(1e-3f, Range(startLifetime));
  p.size = Range(startSize);
  p.rotation = Range(startRotation);
  p.angularVelocity = Range(angularVelocity);
  p.color = startColor;
  if (!startColors.empty()) {
    size_t i = std::min(startColors.size() - 1, static_cast<size_t>(Next01() * startColors.size()));
    p.color = startColors[i] * startColor;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the live particles first, so newborns start at age zero.
  Vec3 gravity(0, -9.81f * gravityModifier, 0);
  if (!simulateInWorldSpace) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long step from reversing
  // it.
  float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    if (w != i) particles_[w] = p;
    ++w;
  }
  particles_.resize(w);

  if (playing_ && emitting_) {
    float step = dt;
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    if (delayLeft_ <= 0) {
      float cycle = std::max(duration, 1e-3f);
      float end = time_ + step;
      // Walk through the cycle boundaries crossed in this step.
      while (emitting_) {
        // With duration 1, looping, time_ 0.9 and a step of 0.3 s, end is 1.2: the first pass
        // covers 0.9 to 1.0, then end becomes 0.2 and a second pass covers 0 to 0.2.
        float segEnd = std::min(end, cycle);
        // A looping system skips a burst timed exactly at the end of the cycle, which is also the
        // start of the next; a one-shot system still fires it.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= segEnd &&
               (bursts[nextBurst_].time < cycle || !looping)) {
          Emit(bursts[nextBurst_].count);
          ++nextBurst_;
        }
        // Fractions carry over between steps: 10 per second at 0.02 s adds 0.2 a step, so a
        // particle appears about every fifth step.
        emitCarry_ += rateOverTime * (segEnd - time_);
        int n = static_cast<int>(emitCarry_);
        if (n > 0) {
          Emit(n);
          // The whole count is taken off even when maxParticles cuts Emit short, so no backlog
          // builds up.
          emitCarry_ -= static_cast<float>(n);
        }
        time_ = segEnd;
        if (end < cycle) break;
        if (!looping) {
          emitting_ = false;
          break;
        }
        end -= cycle;
        time_ = 0.0f;
        nextBurst_ = 0;
        if (end <= 0.0f) break;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
  Simulate(useUnscaledTime ? bf::Time::UnscaledDeltaTime() : bf::Time::DeltaTime());
}

Material& ParticleSystem::GetMaterial() {
  // Clones a shared material once and then keeps returning that copy, until SetMaterial clears the
  // flag.
  if (!ownsMaterial_) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material;
}

void ParticleSystem::SetMaterial(std::shared_ptr<Material> m) {
  material = std::move(m);
  ownsMaterial_ = false;
}

}  // namespace bf
