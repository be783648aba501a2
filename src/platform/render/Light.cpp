/*
 * Finds the one light and the one settings object that apply to the current world. Both types join
 * a per-type enabled list on enable and leave it on disable or destruction, and each lookup scans
 * that list afresh.
 */
#include "platform/render/Light.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace bf {

namespace {
template <typename T>
T* FirstOfCurrentWorld() {
  World* w = World::HasCurrent() ? &World::Current() : nullptr;
  T* best = nullptr;
  // The lowest instance id wins, so the choice does not depend on the order of enabling: with ids
  // 7 and 3 in this world, 3 is returned.
  for (T* t : EnabledList<T>::Items())
    if (t->RegistrySlotRef().world == w && (!best || t->InstanceId() < best->InstanceId())) best = t;
  return best;
}
}  // namespace

Vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }
Light* Light::Active() { return FirstOfCurrentWorld<Light>(); }
void Light::OnEnable() { EnabledList<Light>::Add(this, slot_, &Owner()->GetWorld()); }
void Light::OnDisable() { EnabledList<Light>::Remove(slot_); }
Light::~Light() { EnabledList<Light>::Remove(slot_); }

const RenderSettings& RenderSettings::Active() {
  static const RenderSettings defaults;
  RenderSettings* s = FirstOfCurrentWorld<RenderSettings>();
  return s ? *s : defaults;
}
void RenderSettings::OnEnable() { EnabledList<RenderSettings>::Add(this, slot_, &Owner()->GetWorld()); }
void RenderSettings::OnDisable() { EnabledList<RenderSettings>::Remove(slot_); }
RenderSettings::~RenderSettings() { EnabledList<RenderSettings>::Remove(slot_); }

}  // namespace bf
