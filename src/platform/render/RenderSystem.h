#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace bf {

class Window;
struct DrawList2D;

// What the last frame drew.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;   // mesh renderers drawn after culling
  int shadowCasters = 0;
  int shadowPasses = 0;    // 1 when the shadow map was drawn this frame, 0 when last frame's still held
  int triangles = 0;       // mesh triangles submitted, shadow pass included
  int particles = 0;
  int lineSegments = 0;
  int textQuads = 0;
  int interfaceBatches = 0;
};

// Draws the main camera's view of every enabled MeshRenderer, LineRenderer, ParticleSystem and
// TextLabel3D, lit by the active Light and RenderSettings, over the camera's sky gradient, then
// the interface draw list on top. Mesh renderers go into one world-space batch per pass (one
// draw for the opaque ones, one for the transparent, one for the shadow casters); one uniform
// buffer carries the frame's camera, light and fog. Without a window (or with a
// headless one) it draws nothing; the components still work.
class RenderSystem : public EngineSystem {
 public:
  // The window (its GL context) must outlive the system.
  explicit RenderSystem(Window* window = nullptr);
  ~RenderSystem() override;

  void Render() override;
  int Order() const override { return 1000; }  // after the other systems' Render work

  // The interface to draw over the scene, asked for every frame (the canvas's draw list).
  void SetInterfaceSource(std::function<const DrawList2D*()> source);
  // A fixed list drawn every frame until replaced (nullptr: none). Must outlive its use.
  void SetInterfaceDrawList(const DrawList2D* list);

  // Writes the last rendered frame to a PNG file; false (and a logged error) when nothing was
  // rendered or the file cannot be written. The frame is drawn once more from the current state
  // and read before it is shown, since a swapped window buffer cannot be read back.
  bool SaveScreenshot(const std::string& path);
  // The same frame as RGBA, top row first, at the rendering size (Screen's size).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

  // Waits until the GPU has finished the frame (for timing; the swap does this anyway).
  void Finish();

  // A GL context is there and the shaders built.
  bool HasDevice() const;
  const RenderStats& Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bf
