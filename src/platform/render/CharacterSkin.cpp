/*
 * Dresses a figure by giving its mesh renderers a mesh each and one common material. Part i pairs
 * with mesh i, so the order of parts must match the model's bone order. Awake gathers the parts
 * before it applies the model, because SetSkin reaches only parts already listed.
 */
#include "platform/render/CharacterSkin.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace bf {

std::shared_ptr<Mesh> SkinModel::PartMesh(size_t i) const {
  if (i < meshes.size() && meshes[i]) return meshes[i];
  if (i < primitives.size() && !primitives[i].empty()) return Primitives::Shared(primitives[i]);
  return nullptr;
}

void CharacterSkin::CollectParts() {
  parts.clear();
  for (MeshRenderer* r : Owner()->GetComponentsInChildren<MeshRenderer>(true)) parts.emplace_back(r);
}

void CharacterSkin::Awake() {
  if (parts.empty()) CollectParts();
  // Without a model the renderers keep their meshes and take only the material.
  if (model) SetSkin(model, material);
  else if (material) SetMaterial(material);
}

void CharacterSkin::SetSkin(const std::vector<std::shared_ptr<Mesh>>& meshes, std::shared_ptr<Material> mat) {
  material = std::move(mat);
  for (size_t i = 0; i < parts.size(); ++i) {
    MeshRenderer* r = parts[i].Get();
    if (!r) continue;
    std::shared_ptr<Mesh> m = i < meshes.size() ? meshes[i] : nullptr;
    r->primitive.clear();
    r->SetMesh(m);
    r->SetEnabled(m != nullptr);
    // A null material leaves the renderer with the one it has.
    if (material) r->SetSharedMaterial(material);
  }
}

void CharacterSkin::SetSkin(std::shared_ptr<SkinModel> m, std::shared_ptr<Material> mat) {
  model = std::move(m);
  std::vector<std::shared_ptr<Mesh>> meshes;
  // A null model leaves the list empty, which hides the parts.
  if (model)
    for (size_t i = 0; i < parts.size(); ++i) meshes.push_back(model->PartMesh(i));
  SetSkin(meshes, std::move(mat));
}

void CharacterSkin::SetMaterial(std::shared_ptr<Material> mat) {
  material = std::move(mat);
  for (auto& p : parts)
    if (MeshRenderer* r = p.Get()) r->SetSharedMaterial(material);
}

std::vector<std::shared_ptr<Mesh>> CharacterSkin::Meshes() const {
  std::vector<std::shared_ptr<Mesh>> out;
  for (auto& p : parts) {
    MeshRenderer* r = p.Get();
    // A disabled renderer counts as hidden even if it still has a mesh.
    out.push_back(r && r->Enabled() ? r->GetMesh() : nullptr);
  }
  return out;
}

}  // namespace bf
