#pragma once
#include "platform/core/Math.h"

// Where each of a figure's balloons floats. The roots of all a figure's balloons meet at about
// one point just above the figure, and a figure lifted by many balloons rises to it, so balloons
// floating on their roots hide the figure in the bunch. On the fan they spread in arcs above and
// beside the figure instead: the five oldest on an inner arc, the others on an outer one, no
// higher than the bunch reached.

// The arcs' centre: over the hips, at the roots' height, and never lower than a little over the
// figure's head.
bf::Vec3 BalloonFanCentre(const bf::Vec3& root, const bf::Vec3& hips);

// Where the balloon (its visible middle) of this index, oldest first, floats from the centre.
bf::Vec3 BalloonFanPlace(int index, int count);
