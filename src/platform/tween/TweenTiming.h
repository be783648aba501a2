#pragma once

namespace bf {

// Frame times are floats summed in doubles: a step this close to a boundary counts as on it, so
// 60 frames of 1/60 s end a one-second cycle on the 60th frame and not the 61st.
inline constexpr double kTweenEpsilon = 1e-6;

}  // namespace bf
