/*
 * Keeps two pictures in step with a toggle. Awake subscribes to its changes and also applies the
 * current state once, because the listener hears only later changes. Creation and enabling arm a
 * flag that the next LateUpdate turns into canTrackData.
 */
#include "ui/Switch.h"

#include "platform/canvas/Toggle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void Switch::Awake() {
  _toggle.Reset(Owner()->GetComponent<bf::Toggle>());
  canTrackData = false;
  armTracking_ = true;
  if (bf::Toggle* t = _toggle.Get()) {
    t->onValueChanged.AddListener([this](bool on) { ActiveSpriteOff(on); });
    ActiveSpriteOff(t->isOn);
  }
}

void Switch::OnEnable() { armTracking_ = true; }

void Switch::OnDisable() {
  // Disarming as well keeps a later LateUpdate from raising canTrackData again.
  canTrackData = false;
  armTracking_ = false;
}

// "At the end of the frame" after creation or enabling.
void Switch::LateUpdate() {
  if (!armTracking_) return;
  armTracking_ = false;
  canTrackData = true;
}

void Switch::ActiveSpriteOff(bool active) {
  if (bf::SceneObject* on = _spriteOn.Get()) on->SetActive(active);
  if (bf::SceneObject* off = _spriteOff.Get()) off->SetActive(!active);
}

void Switch::ActiveSpriteOff(bool active, bool track) {
  bf::Log::Info("ACTIVE SPRITE" + Owner()->Name());
  if (bf::SceneObject* off = _spriteOff.Get(); off && track) off->SetActive(!active);
}
