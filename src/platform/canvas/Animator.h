#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace bf {

class SceneObject;

// What a track animates on its target object.
enum class AnimProperty {
  Scale,             // Transform local scale (a number: uniform)
  LocalPosition,     // Transform local position
  Rotation,          // local Euler angles in degrees (a number: about z)
  Alpha,             // the CanvasGroup's alpha, else the alpha of every graphic
  Color,             // the colour of every graphic
  Active,            // object switched on above 0.5
  AnchoredPosition,  // RectTransform
  SizeDelta,         // RectTransform
  FillAmount,        // UiImage
};

struct AnimKeyframe {
  float time = 0.0f;
  Vec4 value{0.0f};
  Ease ease = Ease::Linear;  // curve from this key to the next
};

struct AnimTrack {
  std::string target;  // path of a child ("Panel/Icon"); empty: the animator's own object
  AnimProperty property = AnimProperty::Scale;
  std::vector<AnimKeyframe> keys;  // by rising time
  Vec4 Evaluate(float t) const;
};

struct AnimState {
  std::string name;
  std::vector<AnimTrack> tracks;
  float length = -1.0f;  // < 0: the last key's time
  bool loop = false;
  float speed = 1.0f;
  std::string next;      // state entered when a non-looping state ends; empty: stay
  float Length() const;
};

// Moves from `from` ("Any" for every state) to `to` when the trigger is set and/or the bool
// parameter has the wanted value; with exitTime only once the current state has ended.
struct AnimTransition {
  std::string from = "Any";
  std::string to;
  std::string trigger;
  std::string boolName;
  bool boolValue = true;
  bool exitTime = false;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// A small state machine of keyframed tracks, defined in scene data. Enabling it starts the
// default state from its beginning; triggers stay set until a transition uses them.
class Animator : public Component {
 public:
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // empty: the first state
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Enters a state now; false for an unknown name.
  bool Play(const std::string& stateName);

  const std::string& CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  float StateTime() const { return stateTime_; }
  // Time in the state divided by its length (1 at the end of a non-looping state).
  float NormalizedTime() const;
  const AnimState* FindState(const std::string& name) const;

  // Advances by dt seconds (already chosen from game or real time) and applies the tracks.
  void Tick(float dt);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Enter(int index);
  bool TryTransitions();
  void Apply();
  SceneObject* Target(const std::string& path) const;

  std::set<std::string> triggers_;
  std::map<std::string, bool> bools_;
  int current_ = -1;
  float stateTime_ = 0.0f;
};

}  // namespace bf
