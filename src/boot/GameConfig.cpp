/*
 * Applies a quality configuration to the engine's global time, screen and physics settings. Frame
 * rate and resolution change only when the configuration asks for it, while the physics flag is
 * written every time.
 */
#include "boot/GameConfig.h"

#include "platform/physics/Physics.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void GameConfig::DownScaledSize(DownScalingType type, int width, int height, int& outWidth, int& outHeight) {
  // Each enum step adds a half: ByOneAndAHalf is 1, giving 1.5, so 1920x1080 becomes 1280x720.
  // Fractions are rounded down.
  const double divisor = 1.0 + 0.5 * static_cast<int>(type);
  outWidth = static_cast<int>(std::floor(width / divisor));
  outHeight = static_cast<int>(std::floor(height / divisor));
}

void GameConfig::Initialize() {
  bf::TimeState& t = bf::Time::State();
  if (ForceFrameRate) {
    if (ForcedNoVSync) t.vSyncCount = 0;
    // Rates of 23 or less are ignored and the current target stays; 24 is the lowest accepted.
    if (ForcedFrameRate > 23) t.targetFrameRate = ForcedFrameRate;
    bf::Log::Info("Target Frame Rate set to " + std::to_string(t.targetFrameRate));
  }
  if (resolutionDownScaling != DownScalingType::None) {
    int w = 0, h = 0;
    DownScaledSize(resolutionDownScaling, bf::Screen::Width(), bf::Screen::Height(), w, h);
    bf::Log::Info("Perf: Resolution change to " + std::to_string(w) + "x" + std::to_string(h));
    bf::Screen::SetResolution(w, h, true);
  }
  bf::Physics::autoSyncTransforms = PhysicsAutoSyncTransforms;
}
