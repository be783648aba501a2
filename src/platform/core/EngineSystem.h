#pragma once

namespace bf {

// An engine module that takes part in the frame (physics, tweens, input, audio, rendering...).
// The world calls these at their places in the frame; see World::Step.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}            // after the clocks advanced; input is read here
  virtual void PhysicsStep(float dt) {}   // simulate one fixed step and deliver its events
  virtual void AfterUpdate() {}           // after Update, timers and sequences (tweens run here)
  virtual void AfterLateUpdate() {}       // after LateUpdate (audio, canvas layout)
  virtual void Render() {}                // draw the frame (windowed only)
  virtual void EndFrame() {}              // after end-of-frame waits, before deferred destruction
  virtual void OnPause(bool paused) {}
  // Lower runs first within each phase.
  virtual int Order() const { return 0; }
};

}  // namespace bf
