/*
 * Maps each event kind to the component class that plays a sound for it, and registers those
 * classes by name. The switch and the registration list cover the same sixteen classes, so a new
 * listener kind needs an entry in both.
 */
#include "audio/AudioListeners.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

// Attaches the listener matching kind to o and returns it as its common base, so the caller can go
// on to Bind it to a controller and entry; until then its Source() is null and PlayAudio does
// nothing. The object must not be null. No check is made here for a listener already attached.
AudioBase* AddAudioListener(bf::SceneObject* o, EventTriggerType kind) {
  switch (kind) {
    case EventTriggerType::PointerEnter:
      return o->AddComponent<AudioOnPointerEnter>();
    case EventTriggerType::PointerExit:
      return o->AddComponent<AudioOnPointerExit>();
    case EventTriggerType::PointerDown:
      return o->AddComponent<AudioOnPointerDown>();
    case EventTriggerType::PointerUp:
      return o->AddComponent<AudioOnPointerUp>();
    case EventTriggerType::PointerClick:
      return o->AddComponent<AudioOnPointerClick>();
    case EventTriggerType::Drag:
      return o->AddComponent<AudioOnDrag>();
    case EventTriggerType::Drop:
      return o->AddComponent<AudioOnDrop>();
    case EventTriggerType::Scroll:
      return o->AddComponent<AudioOnScroll>();
    case EventTriggerType::UpdateSelected:
      return o->AddComponent<AudioOnUpdateSelected>();
    case EventTriggerType::Select:
      return o->AddComponent<AudioOnSelect>();
    case EventTriggerType::Deselect:
      return o->AddComponent<AudioOnDeselect>();
    case EventTriggerType::Move:
      return o->AddComponent<AudioOnMove>();
    case EventTriggerType::BeginDrag:
      return o->AddComponent<AudioOnBeginDrag>();
    case EventTriggerType::EndDrag:
      return o->AddComponent<AudioOnEndDrag>();
    case EventTriggerType::Submit:
      return o->AddComponent<AudioOnSubmit>();
    case EventTriggerType::Cancel:
      return o->AddComponent<AudioOnCancel>();
    // This kind has no listener class, so it falls through to the null result, which callers have
    // to handle. With no default label, a compiler that warns about unhandled enumerators can
    // point out a kind added later.
    case EventTriggerType::InitializePotentialDrag:
      break;
  }
  return nullptr;
}

// Each string repeats its class name exactly; changing one changes the name the type is registered
// under.
void RegisterAudioListenerTypes() {
  bf::TypeRegistry::RegisterComponent<AudioOnPointerEnter>("AudioOnPointerEnter");
  bf::TypeRegistry::RegisterComponent<AudioOnPointerExit>("AudioOnPointerExit");
  bf::TypeRegistry::RegisterComponent<AudioOnPointerDown>("AudioOnPointerDown");
  bf::TypeRegistry::RegisterComponent<AudioOnPointerUp>("AudioOnPointerUp");
  bf::TypeRegistry::RegisterComponent<AudioOnPointerClick>("AudioOnPointerClick");
  bf::TypeRegistry::RegisterComponent<AudioOnDrag>("AudioOnDrag");
  bf::TypeRegistry::RegisterComponent<AudioOnDrop>("AudioOnDrop");
  bf::TypeRegistry::RegisterComponent<AudioOnScroll>("AudioOnScroll");
  bf::TypeRegistry::RegisterComponent<AudioOnUpdateSelected>("AudioOnUpdateSelected");
  bf::TypeRegistry::RegisterComponent<AudioOnSelect>("AudioOnSelect");
  bf::TypeRegistry::RegisterComponent<AudioOnDeselect>("AudioOnDeselect");
  bf::TypeRegistry::RegisterComponent<AudioOnMove>("AudioOnMove");
  bf::TypeRegistry::RegisterComponent<AudioOnBeginDrag>("AudioOnBeginDrag");
  bf::TypeRegistry::RegisterComponent<AudioOnEndDrag>("AudioOnEndDrag");
  bf::TypeRegistry::RegisterComponent<AudioOnSubmit>("AudioOnSubmit");
  bf::TypeRegistry::RegisterComponent<AudioOnCancel>("AudioOnCancel");
}
