#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace bf {

class MeshRenderer;

// One outfit's body: a mesh per bone of the figure, in the figure's bone order.
// Data asset: {"type": "SkinModel", "meshes": ["Meshes/TorsoA", null, ...],
//              "primitives": ["capsule", "sphere", ...]} — a primitive name serves where the
// mesh entry is missing.
class SkinModel : public Asset {
 public:
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::string> primitives;
  // Mesh of part i: meshes[i], else the shared primitive primitives[i], else nullptr.
  std::shared_ptr<Mesh> PartMesh(size_t i) const;
  size_t PartCount() const { return std::max(meshes.size(), primitives.size()); }
};

// The stand-in for a skinned body: a set of mesh renderers bound to the figure's bones whose
// meshes and material change together when the figure changes outfit.
class CharacterSkin : public Component {
 public:
  // The bone renderers; filled from the object's children when left empty.
  std::vector<Ref<MeshRenderer>> parts;
  std::shared_ptr<SkinModel> model;       // applied when the component wakes, if set
  std::shared_ptr<Material> material;

  // Part i takes meshes[i]; parts without a mesh (a null entry or past the list) are hidden.
  // Every part shares material.
  void SetSkin(const std::vector<std::shared_ptr<Mesh>>& meshes, std::shared_ptr<Material> material);
  void SetSkin(std::shared_ptr<SkinModel> model, std::shared_ptr<Material> material);
  void SetMaterial(std::shared_ptr<Material> material);
  const std::shared_ptr<Material>& GetMaterial() const { return material; }
  // The meshes currently shown, one entry per part (nullptr for a hidden part).
  std::vector<std::shared_ptr<Mesh>> Meshes() const;
  void CollectParts();

 protected:
  void Awake() override;
};

}  // namespace bf
