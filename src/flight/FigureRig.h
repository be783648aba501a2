#pragma once
#include <initializer_list>
#include <vector>

#include "platform/core/Ref.h"

namespace bf {
class Rigidbody;
class SceneObject;
}  // namespace bf

// The child-index contract of the figure models.
namespace FigureRig {
// Bone root under the rig container (model child 0).
inline constexpr int kStandardBoneRoot = 5;
inline constexpr int kAlternativeBoneRoot = 1;

// Follows child indices from root; nullptr as soon as one is missing.
bf::SceneObject* ChildAt(bf::SceneObject* root, std::initializer_list<int> path);
// The six attachment bodies under the hips, in their fixed order (the hips first).
std::vector<bf::Ref<bf::Rigidbody>> AttachmentBodies(bf::SceneObject* hips, bool alternative);
}  // namespace FigureRig
