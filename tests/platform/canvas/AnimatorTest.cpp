/*
 * Drives an Animator built from scene text and checks the values it writes into other components.
 * The fixture loads one scene with the states Idle, Play and Dance, then tests set triggers or
 * bools and advance the world in frames of 1/60 s. A change of state shows only after a Step,
 * since parameters are evaluated during the frame. The last test feeds faulty scene text to the
 * same builder and checks the error message.
 */
#include "CanvasFixture.h"
#include "platform/canvas/Animator.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/core/SceneFile.h"

namespace bf {
namespace {

using AnimatorTest = CanvasFixture;

// Screen transition: hidden while idle; the trigger fades the cover in over 0.25 s and out again
// by 0.5 s, then returns to idle.
const char* kTransitionScene = R"({"objects": [{
  "name": "Transition",
  "components": [{"type": "Animator", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "tracks": [{"target": "Cover", "property": "alpha", "keys": [{"t": 0, "v": 0}]}]},
      {"name": "Play", "next": "Idle", "tracks": [
        {"target": "Cover", "property": "alpha",
         "keys": [{"t": 0, "v": 0}, {"t": 0.25, "v": 1, "ease": "Linear"}, {"t": 0.5, "v": 0}]},
        {"target": "Cover", "property": "scale", "keys": [{"t": 0, "v": 0.5, "ease": "OutBack"}, {"t": 0.25, "v": 1}]},
        {"target": "Cover/Icon", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.2, "v": true}]}]},
      {"name": "Dance", "loop": true, "length": 1.0, "tracks": [
        {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]}],
    "transitions": [
      {"from": "Any", "to": "Play", "trigger": "Transition"},
      {"from": "Idle", "to": "Dance", "bool": "Dancing"},
      {"from": "Dance", "to": "Idle", "bool": "Dancing", "value": false}]}],
  "children": [{"name": "Cover", "components": [{"type": "CanvasGroup", "alpha": 0.7}],
                "children": [{"name": "Icon"}]}]}]})";

class AnimatorScene : public AnimatorTest {
 protected:
  // The base constructor has already registered the canvas types that the scene text refers to. If
  // the build fails, the ASSERT ends SetUp and gtest skips the test body, so the pointers below
  // are not used while null.
  void SetUp() override {
    std::vector<SceneObject*> roots;
    std::string error;
    ASSERT_TRUE(BuildObjectsFromText(world, kTransitionScene, "transition.json", &world.ActiveScene(), roots, error))
        << error;
    root = roots[0];
    anim = root->GetComponent<Animator>();
    cover = root->Find("Cover");
    group = cover->GetComponent<CanvasGroup>();
    icon = root->Find("Cover/Icon");
  }
  // Plain pointers into the world, which owns the objects; they hold as long as the test destroys
  // none of them.
  SceneObject* root = nullptr;
  Animator* anim = nullptr;
  SceneObject* cover = nullptr;
  CanvasGroup* group = nullptr;
  SceneObject* icon = nullptr;
};

TEST_F(AnimatorScene, TriggerPlaysTheStateAndReturns) {
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  Step();
  // The scene gives the group an alpha of 0.7, so 0 shows that the Idle track has been applied.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);

  anim->SetTrigger("Transition");
  // This frame takes the transition and also advances the new state by 1/60 s. The icon's first
  // key is still in force, as it turns active only at 0.2 s.
  Step();
  EXPECT_EQ(anim->CurrentStateName(), "Play");
  EXPECT_FALSE(anim->IsTriggerSet("Transition")) << "the transition used the trigger";
  EXPECT_FALSE(icon->ActiveSelf());
  Step(14);  // 0.25 s into the state
  EXPECT_NEAR(anim->StateTime(), 0.25f, 1e-4f);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-4f);
  EXPECT_NEAR(cover->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(icon->ActiveSelf());
  // 21 frames are 0.35 s, which is 0.1 s into the 0.25 s way down: 1 - 0.1 / 0.25 = 0.6.
  Step(6);
  EXPECT_NEAR(group->alpha, 0.6f, 1e-3f) << "linear back down: 0.35 s";
  // 31 frames are about 0.517 s, past the last key at 0.5 s, so Play hands over to its "next"
  // state.
  Step(10);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
}

TEST_F(AnimatorScene, BoolsSwitchLoopingStatesAndSpeedScalesTime) {
  anim->SetBool("Dancing", true);
  Step();
  EXPECT_EQ(anim->CurrentStateName(), "Dance");
  // Set after the first Dance frame, so that frame counts 1/60 s. The 30 frames at double speed
  // add 1 s, and the time of about 1.017 s wraps to about 0.017 s.
  anim->speed = 2.0f;
  Step(30);  // 0.5 s real, 1 s of animation: the loop wrapped once
  EXPECT_LT(anim->StateTime(), 0.1f);
  EXPECT_EQ(anim->CurrentStateName(), "Dance");
  anim->SetBool("Dancing", false);
  Step();
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorScene, DisabledOrPausedAnimatorsHoldStill) {
  anim->SetTrigger("Transition");
  // Five frames are about 0.083 s, well inside the 0.5 s of Play, so the state cannot end by
  // itself during the check.
  Step(5);
  float t = anim->StateTime();
  anim->SetEnabled(false);
  Step(5);
  EXPECT_FLOAT_EQ(anim->StateTime(), t);
  anim->SetEnabled(true);
  EXPECT_EQ(anim->CurrentStateName(), "Idle") << "enabling starts over from the default state";

  anim->SetTrigger("Transition");
  Step();
  // Step still passes 1/60 s of real time; only the scaled game time stands still. That is why
  // switching updateMode below is enough to get the same animator moving again.
  world.time.timeScale = 0.0f;
  t = anim->StateTime();
  Step(5);
  EXPECT_FLOAT_EQ(anim->StateTime(), t) << "game time stopped";
  anim->updateMode = AnimatorUpdateMode::UnscaledTime;
  Step(5);
  EXPECT_GT(anim->StateTime(), t) << "unscaled animators run in the pause screen";
}

// The cases are an unknown ease, an unknown property, a state without a name and keys that go back
// from 1 to 0.5. The message must contain both the problem and the file name given to the builder,
// so that an author can find the spot.
TEST_F(AnimatorTest, BadAnimatorDataIsReportedWithItsPlace) {
  struct Case {
    const char* json;
    const char* problem;
  } cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Animator","states":[{"name":"S","tracks":[
          {"property":"alpha","keys":[{"t":0,"v":0,"ease":"Wobbly"}]}]}]}]}]})",
       "unknown ease"},
      {R"({"objects":[{"name":"A","components":[{"type":"Animator","states":[{"name":"S","tracks":[
          {"property":"glow","keys":[]}]}]}]}]})",
       "glow"},
      {R"({"objects":[{"name":"A","components":[{"type":"Animator","states":[{"tracks":[]}]}]}]})", "name"},
      {R"({"objects":[{"name":"A","components":[{"type":"Animator","states":[{"name":"S","tracks":[
          {"property":"alpha","keys":[{"t":1,"v":0},{"t":0.5,"v":1}]}]}]}]}]})",
       "time order"},
  };
  for (auto& c : cases) {
    std::vector<SceneObject*> roots;
    std::string error;
    EXPECT_FALSE(BuildObjectsFromText(world, c.json, "bad.json", &world.ActiveScene(), roots, error));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bf
