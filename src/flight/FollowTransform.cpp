#include "flight/FollowTransform.h"

#include "platform/core/SceneObject.h"

void FollowTransform::Update() {
  bf::SceneObject* target = transformToFollow.Get();
  // A follower whose target went away stays where it is.
  if (!target) return;
  const bf::Vec3 p = target->GetTransform().Position();
  if (FollowXOnly)
    GetTransform().SetPosition(bf::Vec3(p.x, yPos, 0.0f));
  else
    GetTransform().SetPosition(p + offset);
}
