/*
 * Plays keyframe states on scene objects. Update picks the frame's delta for Tick, which tries one
 * transition, advances the time, settles what happens at the state's end and has Apply write the
 * sampled values to the targets. current_ indexes states, with -1 for none, and stateTime_ counts
 * from that state's start, so states must not be reordered or shortened while one is playing.
 * Triggers and bools are stored until TryTransitions reads them, which makes a request take effect
 * on the next Tick.
 */
#include "platform/canvas/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UiImage.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace bf {

namespace {
const std::string kNoState;
}

// Needs keys in ascending time order; outside their range the first or last value holds.
Vec4 AnimTrack::Evaluate(float t) const {
  if (keys.empty()) return Vec4(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const AnimKeyframe& a = keys[i];
    const AnimKeyframe& b = keys[i + 1];
    if (t >= b.time) continue;
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    if (property == AnimProperty::Active) return a.value;  // switches, no blending
    // The earlier key's ease shapes the segment. Keys of 0 at time 1 and 10 at time 3 give, at
    // 1.5, a fraction of 0.25 and with linear easing 2.5.
    float u = EvaluateEase(a.ease, (t - a.time) / span);
    return a.value + (b.value - a.value) * u;
  }
  return keys.back().value;
}

float AnimState::Length() const {
  // A negative length means the end of the latest track: tracks ending at 0.5 and 1.2 give 1.2.
  if (length >= 0.0f) return length;
  float l = 0.0f;
  for (auto& tr : tracks)
    if (!tr.keys.empty()) l = std::max(l, tr.keys.back().time);
  return l;
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

const AnimState* Animator::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::Play(const std::string& name) {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) {
      Enter(static_cast<int>(i));
      // Shows the first pose at once instead of waiting for the next Tick.
      Apply();
      return true;
    }
  return false;
}

const std::string& Animator::CurrentStateName() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name
                                                                     : kNoState;
}

float Animator::NormalizedTime() const {
  if (current_ < 0) return 0.0f;
  float len = states[static_cast<size_t>(current_)].Length();
  return len > 0 ? stateTime_ / len : 1.0f;
}

void Animator::Enter(int index) {
  current_ = index;
  stateTime_ = 0.0f;
}

void Animator::OnEnable() {
  current_ = -1;
  if (states.empty()) return;
  // The first state serves when none bears the default name. Nothing is posed here; the next Tick
  // does that.
  int index = 0;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == defaultState) index = static_cast<int>(i);
  Enter(index);
}

bool Animator::TryTransitions() {
  const std::string& cur = CurrentStateName();
  // A looping state never counts as ended, so an exit-time transition can leave only a non-looping
  // one.
  bool ended = current_ >= 0 && !states[static_cast<size_t>(current_)].loop &&
               stateTime_ >= states[static_cast<size_t>(current_)].Length();
  // List order is priority, and all conditions a transition names must hold together.
  for (const AnimTransition& t : transitions) {
    if (t.from != "Any" && t.from != cur) continue;
    if (t.trigger.empty() && t.boolName.empty() && !t.exitTime) continue;
    if (!t.trigger.empty() && !triggers_.count(t.trigger)) continue;
    if (!t.boolName.empty() && GetBool(t.boolName) != t.boolValue) continue;
    if (t.exitTime && !ended) continue;
    // A bool-only transition into the state we are in would restart it every frame.
    if (t.trigger.empty() && t.to == cur) continue;
    const AnimState* target = FindState(t.to);
    if (!target) continue;
    // Used up only when the transition is really taken; until then a trigger stays set across
    // frames.
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    Enter(static_cast<int>(target - states.data()));
    return true;
  }
  return false;
}

void Animator::Tick(float dt) {
  if (states.empty()) return;
  if (current_ < 0) OnEnable();
  TryTransitions();
  AnimState& st = states[static_cast<size_t>(current_)];
  stateTime_ += dt * speed * st.speed;
  float len = st.Length();
  if (stateTime_ >= len) {
    if (st.loop && len > 0) {
      // Keeps the overshoot: length 2 and time 5.5 continue at 1.5.
      stateTime_ = std::fmod(stateTime_, len);
    } else if (!st.next.empty() && FindState(st.next)) {
      // Show the end of this state first, then carry on in the next one.
      stateTime_ = len;
      // Properties that the next state does not animate keep these final values; the Apply at the
      // end then shows the next state at time 0.
      Apply();
      Enter(static_cast<int>(FindState(st.next) - states.data()));
    } else {
      stateTime_ = len;
    }
  }
  Apply();
}

void Animator::Update() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  Tick(dt);
}

SceneObject* Animator::Target(const std::string& path) const {
  return path.empty() ? Owner() : Owner()->Find(path);
}

void Animator::Apply() {
  if (current_ < 0) return;
  const AnimState& st = states[static_cast<size_t>(current_)];
  for (const AnimTrack& tr : st.tracks) {
    SceneObject* o = Target(tr.target);
    if (!o || tr.keys.empty()) continue;
    Vec4 v = tr.Evaluate(stateTime_);
    Transform& t = o->GetTransform();
    switch (tr.property) {
      case AnimProperty::Scale: t.SetLocalScale(Vec3(v)); break;
      case AnimProperty::LocalPosition: t.SetLocalPosition(Vec3(v)); break;
      case AnimProperty::Rotation: t.SetLocalEulerAngles(Vec3(v)); break;
      case AnimProperty::Alpha:
        // A CanvasGroup takes precedence, and the graphics' own alpha is then left alone.
        if (auto* g = o->GetComponent<CanvasGroup>())
          g->alpha = v.x;
        else
          for (Graphic* gr : o->GetComponents<Graphic>()) gr->color.a = v.x;
        break;
      case AnimProperty::Color:
        for (Graphic* gr : o->GetComponents<Graphic>()) gr->color = v;
        break;
      case AnimProperty::Active:
        // The owner is exempt, so an animation cannot deactivate the object it runs on.
        if (o != Owner()) o->SetActive(v.x > 0.5f);
        break;
      case AnimProperty::AnchoredPosition:
        if (auto* rt = o->GetComponent<RectTransform>()) rt->anchoredPosition = Vec2(v);
        break;
      case AnimProperty::SizeDelta:
        if (auto* rt = o->GetComponent<RectTransform>()) rt->sizeDelta = Vec2(v);
        break;
      case AnimProperty::FillAmount:
        if (auto* im = o->GetComponent<UiImage>()) im->fillAmount = Clamp01(v.x);
        break;
    }
  }
}

}  // namespace bf
