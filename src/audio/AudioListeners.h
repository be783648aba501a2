/*
 * Ties interface events to sounds through small classes that each join AudioBase with one event
 * handler interface. The handler ignores its event data and calls PlayAudio, while Kind reports
 * which event the class serves. TandrelAudioController::Initialize attaches these classes through
 * AddAudioListener and binds each to its entry. Later the controller finds them again by comparing
 * Kind with the entry's Event, so the two overrides of a class have to name the same event.
 */
#pragma once
#include "audio/AudioBase.h"
#include "platform/canvas/PointerEvents.h"

// One listener per interface event kind; each plays its entry when the event reaches its object.

class AudioOnPointerEnter : public AudioBase, public bf::PointerEnterHandler {
 public:
  // This value is the lookup key of TandrelAudioController::ListenerOf. With a wrong kind the
  // listener would still play, but rebinding, muting and pitch changes would not find it.
  EventTriggerType Kind() const override { return EventTriggerType::PointerEnter; }
  void OnPointerEnter(bf::PointerEventData&) override { PlayAudio(); }
};

// Enter and exit are separate kinds, so one object can carry both listeners with a different entry
// for each.
class AudioOnPointerExit : public AudioBase, public bf::PointerExitHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::PointerExit; }
  void OnPointerExit(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnPointerDown : public AudioBase, public bf::PointerDownHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::PointerDown; }
  void OnPointerDown(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnPointerUp : public AudioBase, public bf::PointerUpHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::PointerUp; }
  void OnPointerUp(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnPointerClick : public AudioBase, public bf::PointerClickHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::PointerClick; }
  void OnPointerClick(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnDrag : public AudioBase, public bf::DragHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Drag; }
  // Nothing here limits repeats: every delivery of the event during a drag asks for playback
  // again.
  void OnDrag(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnDrop : public AudioBase, public bf::DropHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Drop; }
  void OnDrop(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnScroll : public AudioBase, public bf::ScrollHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Scroll; }
  void OnScroll(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnUpdateSelected : public AudioBase, public bf::UpdateSelectedHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::UpdateSelected; }
  // Selection events carry BaseEventData, not pointer data; the parameter type must match the
  // handler interface or the override does not compile.
  void OnUpdateSelected(bf::BaseEventData&) override { PlayAudio(); }
};

class AudioOnSelect : public AudioBase, public bf::SelectHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Select; }
  void OnSelect(bf::BaseEventData&) override { PlayAudio(); }
};

class AudioOnDeselect : public AudioBase, public bf::DeselectHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Deselect; }
  void OnDeselect(bf::BaseEventData&) override { PlayAudio(); }
};

class AudioOnMove : public AudioBase, public bf::MoveHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Move; }
  // Move takes AxisEventData, unlike the pointer and selection handlers, though its content is not
  // used either.
  void OnMove(bf::AxisEventData&) override { PlayAudio(); }
};

// Starting, continuing and ending a drag are three kinds, so a sound for the start alone belongs
// here and not on AudioOnDrag.
class AudioOnBeginDrag : public AudioBase, public bf::BeginDragHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::BeginDrag; }
  void OnBeginDrag(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnEndDrag : public AudioBase, public bf::EndDragHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::EndDrag; }
  void OnEndDrag(bf::PointerEventData&) override { PlayAudio(); }
};

class AudioOnSubmit : public AudioBase, public bf::SubmitHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Submit; }
  void OnSubmit(bf::BaseEventData&) override { PlayAudio(); }
};

class AudioOnCancel : public AudioBase, public bf::CancelHandler {
 public:
  EventTriggerType Kind() const override { return EventTriggerType::Cancel; }
  void OnCancel(bf::BaseEventData&) override { PlayAudio(); }
};

// Adds the listener of kind to o; nullptr for a kind without a listener type.
AudioBase* AddAudioListener(bf::SceneObject* o, EventTriggerType kind);
// Registers the sixteen listener types by name.
void RegisterAudioListenerTypes();
