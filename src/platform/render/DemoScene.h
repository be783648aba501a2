#pragma once

namespace bf {

class World;
class SceneObject;

// A small scene to look at before the game exists: a camera from the side like the flight's,
// the sun with soft shadows, a ground, one of each primitive, a string, a looping sparkle and a
// metre label. Objects go into the world's active scene; returns the root "RenderDemo".
SceneObject* BuildRenderDemoScene(World& world);

}  // namespace bf
