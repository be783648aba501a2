#pragma once

namespace bf {

// Registers the rendering components (Camera, MeshRenderer, Light, RenderSettings, LineRenderer,
// ParticleSystem, CharacterSkin, TextLabel3D) and assets (Mesh, Material, SkinModel) for scene
// files. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace bf
