/*
 * Decides which mesh and material a renderer draws with. An assigned mesh wins over the primitive
 * name, whose three forms are looked up together and cached, and the material stays shared until
 * GetMaterial makes a private copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Primitives.h"

namespace bf {

namespace {
const Material& DefaultMaterial() {
  static Material m;
  return m;
}
}  // namespace

// The slot and the cached primitive meshes are not copied, so the new renderer starts unregistered
// and looks its primitive up on first use.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      primitive(o.primitive),
      sharedMaterial(o.ownsMaterial_ && o.sharedMaterial ? std::make_shared<Material>(*o.sharedMaterial)
                                                         : o.sharedMaterial),
      castShadows(o.castShadows),
      ownsMaterial_(o.ownsMaterial_) {}

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() const {
  if (mesh) return mesh;
  // Looked up again only when the name differs from the cached one, so editing `primitive` takes
  // effect at the next call.
  if (primitiveName_ != primitive) {
    primitiveName_ = primitive;
    primitiveMesh_ = primitive.empty() ? nullptr : Primitives::Shared(primitive);
    coarseMesh_ = primitive.empty() ? nullptr : Primitives::SharedCoarse(primitive);
    shadowMesh_ = primitive.empty() ? nullptr : Primitives::SharedShadow(primitive);
  }
  return primitiveMesh_;
}

const std::shared_ptr<Mesh>& MeshRenderer::GetCoarseMesh() const {
  // Must come before coarseMesh_ is read: it refreshes the cache, which could otherwise still hold
  // the previous primitive's form.
  const std::shared_ptr<Mesh>& full = GetMesh();
  return mesh || !coarseMesh_ ? full : coarseMesh_;
}

const std::shared_ptr<Mesh>& MeshRenderer::GetShadowMesh() const {
  const std::shared_ptr<Mesh>& full = GetMesh();
  return mesh || !shadowMesh_ ? full : shadowMesh_;
}

Material& MeshRenderer::GetMaterial() {
  // Later calls return the same copy until SetSharedMaterial clears the flag.
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *sharedMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  sharedMaterial = std::move(m);
  ownsMaterial_ = false;
}

const Material& MeshRenderer::DrawMaterial() const { return sharedMaterial ? *sharedMaterial : DefaultMaterial(); }

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this, slot_, &Owner()->GetWorld()); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(slot_); }
MeshRenderer::~MeshRenderer() { EnabledList<MeshRenderer>::Remove(slot_); }

}  // namespace bf
