#pragma once

namespace bf {
class SceneObject;
}

namespace bf::app {

// How big the flight looks on the screen, through the main camera. Both read nothing but the
// bodies' colliders, so they hold headless as well as in a window.

// The figure's height on the screen as a fraction of the screen's height: the bounds of every body
// part's colliders under hips, head to foot in the hips' frame, projected through the main
// camera. Negative when there is no main camera or no body.
float FigureScreenHeight(const SceneObject* hips);

// Where the figure is on the screen: the bounding box of every body part's colliders under hips,
// projected through the main camera, as fractions of the screen from the top left (x, y, width,
// height). False when there is no main camera or no body, or the figure is behind the camera.
bool FigureScreenRect(const SceneObject* hips, float rect[4]);

// The projected width, in pixels, of a balloon's body (its colliders' bounds); negative without a
// main camera or a collider.
float BalloonScreenWidth(const SceneObject* balloonBody);

// How far the flight plane (z = 0) reaches past the figure in view: from the hips to the
// screen's right edge, along x at the hips' screen height. Negative without a camera or hips.
float ViewAhead(const SceneObject* hips);

}  // namespace bf::app
