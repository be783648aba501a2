#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

enum class ParticleShape { Cone, Sphere };

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

// Billboard particles simulated on game time in Update, so effects behave the same headless
// (IsAlive, counts) as in a window. Ranges are (min, max) picked uniformly per particle.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;  // world space (local space when simulateInWorldSpace is off)
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 1;
    float rotation = 0, angularVelocity = 0;  // degrees, degrees per second
    Color color{1};
  };

  // --- main ---
  float duration = 1.0f;  // length of one emission cycle
  bool looping = false;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  Vec2 startLifetime{1.0f, 1.0f};
  Vec2 startSpeed{5.0f, 5.0f};
  Vec2 startSize{0.2f, 0.2f};
  Vec2 startRotation{0.0f, 0.0f};
  Vec2 angularVelocity{0.0f, 0.0f};
  Color startColor{1, 1, 1, 1};
  std::vector<Color> startColors;  // when not empty, each particle picks one (confetti)
  float gravityModifier = 0.0f;    // times 9.81 downward
  float drag = 0.0f;               // fraction of speed lost per second
  int maxParticles = 1000;
  bool simulateInWorldSpace = true;
  bool useUnscaledTime = false;
  // --- emission ---
  float rateOverTime = 10.0f;  // particles per second while emitting
  std::vector<ParticleBurst> bursts;
  // --- shape: emitted along the object's forward (+z) ---
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   // cone half angle, degrees
  float shapeRadius = 0.1f;   // emission disc (cone) or ball (sphere) radius
  // --- over lifetime: linear from start to end ---
  Vec2 sizeOverLifetime{1.0f, 1.0f};          // size multipliers
  Color colorOverLifetimeStart{1, 1, 1, 1};  // multiplies the start colour
  Color colorOverLifetimeEnd{1, 1, 1, 1};
  // --- look ---
  bool roundParticles = true;  // soft discs; false draws squares (confetti, sparks)
  std::shared_ptr<Material> material;  // its colour tints every particle
  uint32_t seed = 0;                   // 0: a seed of its own per system

  void Play();
  // Stops emitting; live particles finish unless clear.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  // Advances the simulation by dt seconds (Update does this every frame).
  void Simulate(float dt);

  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Emitting, or still showing particles.
  bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  float CycleTime() const { return time_; }

  // Own copy of the material (like MeshRenderer::GetMaterial); SetMaterial shares one.
  Material& GetMaterial();
  void SetMaterial(std::shared_ptr<Material> m);
  Color Tint() const { return material ? material->color : Color(1); }

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& o);
  RegistrySlot& RegistrySlotRef() { return slot_; }
  ~ParticleSystem() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Range(const Vec2& r);
  float Next01();
  void Spawn();

  RegistrySlot slot_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;      // time into the current cycle, after the start delay
  float delayLeft_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  uint64_t rng_ = 0;
  bool ownsMaterial_ = false;
};

}  // namespace bf
