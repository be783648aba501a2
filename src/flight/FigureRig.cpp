/*
 * Finds bones by fixed child indices and not by name, so reordering a model's children makes these
 * paths end on another bone or on null.
 */
#include "flight/FigureRig.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace FigureRig {

bf::SceneObject* ChildAt(bf::SceneObject* root, std::initializer_list<int> path) {
  bf::SceneObject* o = root;
  for (int i : path) {
    if (!o) return nullptr;
    o = o->GetChild(i);
  }
  return o;
}

std::vector<bf::Ref<bf::Rigidbody>> AttachmentBodies(bf::SceneObject* hips, bool alternative) {
  // An empty path stays on the hips; {7, 0, 0, 0} takes child 7 of the hips, then the first child
  // three times.
  static const std::vector<std::vector<int>> standard = {
      {}, {6, 0, 0, 0, 1, 0, 0}, {6, 0, 0, 1, 1, 0, 0}, {6, 0, 0, 4, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}};
  static const std::vector<std::vector<int>> sd = {
      {}, {2, 0, 1, 0}, {2, 0, 2, 0}, {2, 0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  std::vector<bf::Ref<bf::Rigidbody>> out;
  if (!hips) return out;
  for (const auto& path : alternative ? sd : standard) {
    bf::SceneObject* o = hips;
    for (int i : path) o = o ? o->GetChild(i) : nullptr;
    // A missing bone keeps its slot as an empty reference, so later bodies do not change index.
    out.emplace_back(o ? o->GetComponent<bf::Rigidbody>() : nullptr);
  }
  return out;
}

}  // namespace FigureRig
