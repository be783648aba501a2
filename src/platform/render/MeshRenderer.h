#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"

namespace bf {

// Draws a mesh with a material at its object's transform.
// Scene data names the mesh by resource path ("mesh": "Meshes/Hat") or as a built-in primitive
// ("primitive": "sphere"); the material by resource path.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  // A copy of a renderer with its own material gets its own copy of that material.
  MeshRenderer(const MeshRenderer& o);

  std::shared_ptr<Mesh> mesh;
  std::string primitive;  // used when mesh is not set
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  // The mesh drawn: `mesh`, else the shared primitive, else nullptr.
  const std::shared_ptr<Mesh>& GetMesh() const;
  // What the renderer draws when the object covers few pixels: the coarse form of a primitive,
  // or GetMesh() for a mesh of its own.
  const std::shared_ptr<Mesh>& GetCoarseMesh() const;
  // What the renderer casts shadows with: rougher than the coarse form for a primitive.
  const std::shared_ptr<Mesh>& GetShadowMesh() const;
  void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

  // This renderer's own material: copied from the shared one on first use, so changing it
  // touches no other renderer.
  Material& GetMaterial();
  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
  // Shares m (drops an own copy).
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // The material drawn with (a default white one when none is set).
  const Material& DrawMaterial() const;

  RegistrySlot& RegistrySlotRef() { return slot_; }
  const RegistrySlot& Slot() const { return slot_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 public:
  ~MeshRenderer() override;

 private:
  RegistrySlot slot_;
  bool ownsMaterial_ = false;
  mutable std::shared_ptr<Mesh> primitiveMesh_;
  mutable std::shared_ptr<Mesh> coarseMesh_;
  mutable std::shared_ptr<Mesh> shadowMesh_;
  mutable std::string primitiveName_;
};

}  // namespace bf
