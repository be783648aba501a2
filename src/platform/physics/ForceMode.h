#pragma once

namespace bf {

// How AddForce and AddTorque read their argument.
enum class EForceMode {
  Force,          // newtons, spread over the next physics step
  Acceleration,   // like Force but ignores the mass
  Impulse,        // newton-seconds, applied at once
  VelocityChange  // metres per second, applied at once, ignores the mass
};

}  // namespace bf
