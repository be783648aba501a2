/*
 * Drives the audio controller through its public calls and reads the outcome from the sound
 * sources it creates. Tagged entries are played with TriggerAudio and found again through the
 * controller's event map; untagged entries are reached through the listener components placed on
 * their bound objects. Time moves only when a test steps the world, so clip ends, fades and
 * callbacks are checked by stepping to just before and just after the expected moment. What a call
 * does at once is checked before any step.
 */
#include "AudioFixture.h"
#include "audio/AudioListeners.h"
#include "platform/canvas/PointerEvents.h"

namespace audiotest {
namespace {

// Uses find rather than the index operator, so asking for an unknown tag yields null and adds no
// entry. Tests that dereference the result directly rely on having registered the tag themselves.
bf::SoundSource* EntrySource(TandrelAudioController* c, const std::string& tag) {
  auto it = c->AudioEvents.find(tag);
  return it == c->AudioEvents.end() ? nullptr : it->second->Source.Get();
}

using Controller = AudioTest;

TEST_F(Controller, TagPlaysItsEntryAndCallsBackAfterTheClip) {
  AudioComponent e = Tagged("sfx_collect", {"sfx_collect"});
  e.Volume = 0.6f;
  auto* c = MakeController({e});
  bf::SoundSource* src = EntrySource(c, "sfx_collect");
  ASSERT_NE(src, nullptr);
  EXPECT_NE(src->Owner(), c->Owner()) << "a tagged entry gets a source object of its own";
  EXPECT_EQ(src->Owner()->Name(), "sfx_collect");
  EXPECT_FALSE(src->IsPlaying());

  int done = 0;
  c->TriggerAudio("sfx_collect", [&] { ++done; }, false);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->clip, "sfx_collect");
  EXPECT_FLOAT_EQ(src->volume, 0.6f);  // no fade-in: the volume is there at once
  const double length = src->ClipLength();
  // The next step runs for the length less 0.1 s, so the clip has to be clearly longer than that
  // margin.
  ASSERT_GT(length, 0.2);
  // For a clip of 0.5 s this stops at 0.4 s, before the callback is due, and the second step goes
  // on to 0.6 s, past the end.
  StepSeconds(length - 0.1);
  EXPECT_EQ(done, 0);
  StepSeconds(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(Controller, UnknownTagsAndEmptyClipListsDoNothing) {
  AudioComponent empty = Tagged("nothing", {});
  auto* c = MakeController({Tagged("sfx_buy", {"sfx_buy"}), empty});
  int called = 0;
  // Covers an empty tag, an unknown one and a known one without clips. The last argument asks for
  // temporary sources, so a wrongly started play would also show up in the child count below.
  for (const char* tag : {"", "sfx_nope", "nothing"}) c->TriggerAudio(tag, [&] { ++called; }, true);
  c->StopAudio("sfx_nope", [&] { ++called; });
  // Never played: no clip on the source yet, so stopping is a no-op without callback.
  c->StopAudio("sfx_buy", [&] { ++called; });
  // Two seconds leave room for a delayed callback to show itself.
  StepSeconds(2.0);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(EntrySource(c, "sfx_buy")->IsPlaying());
  // The two children are the source objects of the two entries; the entry without clips gets one
  // as well.
  EXPECT_EQ(c->Owner()->ChildCount(), 2) << "no temporary sources were made";
}

TEST_F(Controller, MultiSourcePlaysOverlapAndEachTemporarySourceGoesAfterItsClip) {
  auto* c = MakeController({Tagged("sfx_fanfare", {"sfx_fanfare"})});
  bf::SoundSource* own = EntrySource(c, "sfx_fanfare");
  c->TriggerAudio("sfx_fanfare", true);
  ASSERT_EQ(own->Owner()->ChildCount(), 1);
  // The reference turns false once its object is destroyed, so removal can be observed without
  // following a dangling pointer.
  bf::Ref<bf::SceneObject> first(own->Owner()->GetChild(0));
  const double length = first->GetComponent<bf::SoundSource>()->ClipLength();
  StepSeconds(0.5);
  c->TriggerAudio("sfx_fanfare", true);
  ASSERT_EQ(own->Owner()->ChildCount(), 2);
  bf::Ref<bf::SceneObject> second(own->Owner()->GetChild(1));
  EXPECT_TRUE(first->GetComponent<bf::SoundSource>()->IsPlaying()) << "the second play must not cut the first";
  EXPECT_TRUE(second->GetComponent<bf::SoundSource>()->IsPlaying());
  EXPECT_FALSE(own->IsPlaying()) << "the entry's own source stays idle";
  EXPECT_FALSE(second->GetComponent<bf::SoundSource>()->loop);

  // The first play began 0.5 s ago, so this reaches its clip length plus 0.05 s. The second is
  // then 0.45 s short of its end and must survive until the next step.
  StepSeconds(length - 0.5 + 0.05);
  EXPECT_FALSE(first) << "first temporary source removed one clip length after its trigger";
  EXPECT_TRUE(second);
  StepSeconds(0.5);
  EXPECT_FALSE(second);
  EXPECT_EQ(own->Owner()->ChildCount(), 0);
}

TEST_F(Controller, WaitForPrevSoundToFinishKeepsALoopRunning) {
  for (bool wait : {true, false}) {
    SCOPED_TRACE(wait ? "waits" : "restarts");
    AudioComponent music = Tagged("music_menu", {"music_menu"});
    music.DoLoop = true;
    music.WaitForPrevSoundToFinish = wait;
    auto* c = MakeController({music});
    bf::SoundSource* src = EntrySource(c, "music_menu");
    c->TriggerAudio("music_menu", false);
    ASSERT_TRUE(src->loop);
    StepSeconds(13.0);  // past the 12 s loop: it wraps and keeps going
    ASSERT_TRUE(src->IsPlaying());
    // No frame runs between this reading and the next trigger, so any change in position comes
    // from the trigger alone. After 13 s of a 12 s loop it stands at about 1 s, far enough from 0
    // to tell a restart from an undisturbed play.
    const double before = src->Time();
    EXPECT_GT(before, 0.5);
    c->TriggerAudio("music_menu", false);
    if (wait) {
      EXPECT_NEAR(src->Time(), before, 1e-6);
    } else {
      EXPECT_LT(src->Time(), 0.01);
    }
    EXPECT_TRUE(src->IsPlaying());
    // Removes this round's controller, so the second round starts with a fresh one.
    world->DestroyImmediate(c->Owner());
  }
}

TEST_F(Controller, TriggerChanceDecidesHowOftenAnEntryPlays) {
  struct Case {
    float chance;
    int minPlays, maxPlays;
  } cases[] = {{100.0f, 200, 200}, {1.0f, 0, 0}, {50.0f, 70, 130}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.chance);
    AudioComponent e = Tagged("sfx_button", {"sfx_button"});
    e.AudioTriggerChance = k.chance;
    auto* c = MakeController({e});
    int plays = 0;
    for (int i = 0; i < 200; ++i) {
      // Plays are counted by the callback after the clip, so each clip has to end before the next
      // trigger.
      c->TriggerAudio("sfx_button", [&] { ++plays; }, false);
      StepSeconds(0.1);  // the button tick is shorter than this
    }
    EXPECT_GE(plays, k.minPlays);
    EXPECT_LE(plays, k.maxPlays);
    world->DestroyImmediate(c->Owner());
  }
}

TEST_F(Controller, EachPlayPicksOneOfTheEntrysClips) {
  auto* c = MakeController({Tagged("pops", {"sfx_puncture", "sfx_deflate", "sfx_squeak"})});
  std::map<std::string, int> seen;
  for (int i = 0; i < 60; ++i) {
    c->TriggerAudio("pops", false);
    // The choice is already visible on the source when the trigger call returns, so no step is
    // needed before reading it.
    seen[EntrySource(c, "pops")->clip]++;
    Step();
  }
  EXPECT_EQ(seen.size(), 3u);
  // Sixty plays over three clips average 20 each; more than 5 apiece shows that no clip is
  // neglected, without asking for an even spread.
  for (auto& [clip, n] : seen) EXPECT_GT(n, 5) << clip;
}

TEST_F(Controller, LayerSwitchesMuteTheirEntriesAndListeners) {
  bf::SceneObject* button = world->CreateObject("Button");
  // This entry and the click entry keep the default layer, and the checks below expect the Sound
  // switch to govern both.
  AudioComponent sfx = Tagged("sfx_squeak", {"sfx_squeak"});
  AudioComponent music = Tagged("music_level", {"music_level"});
  music.AudioLayer = EAudioLayer::Music;
  AudioComponent click;
  click.PlayOnAwake = false;
  click.ClipToPlay = {"sfx_button"};
  click.Event = EventTriggerType::PointerClick;
  // With no tag and a bound object, this entry is reached through a listener component on the
  // button, not through the event map.
  click.BoundObjects = {bf::Ref<bf::SceneObject>(button)};
  auto* c = MakeController({sfx, music, click});
  auto* listener = button->GetComponent<AudioOnPointerClick>();
  ASSERT_NE(listener, nullptr);

  SetLayer(EAudioLayer::Sound, false);
  c->UpdateAudioSettings();
  EXPECT_TRUE(EntrySource(c, "sfx_squeak")->mute);
  EXPECT_TRUE(listener->Source()->mute);
  EXPECT_FALSE(EntrySource(c, "music_level")->mute);

  // Muted sources still play (silently); the switch coming back unmutes them.
  c->TriggerAudio("sfx_squeak", false);
  EXPECT_TRUE(EntrySource(c, "sfx_squeak")->IsPlaying());
  SetLayer(EAudioLayer::Sound, true);
  c->UpdateAudioSettings();
  EXPECT_FALSE(EntrySource(c, "sfx_squeak")->mute);
  EXPECT_FALSE(listener->Source()->mute);

  // An off switch at initialisation mutes at once.
  SetLayer(EAudioLayer::Music, false);
  c->Initialize();
  EXPECT_TRUE(EntrySource(c, "music_level")->mute);
  EXPECT_FALSE(EntrySource(c, "sfx_squeak")->mute);
}

TEST_F(Controller, LayerMissingFromThePlayersMapKeepsItsMuteState) {
  auto* c = MakeController({Tagged("sfx_lose", {"sfx_lose"})});
  PlayerDataManager::playerData().CommonData.AudioLayerToggle.Clear();
  // The map now has an entry, but none for the layer of the tested sound. Updating the settings
  // and the calls for all audio must then leave its mute flag alone, while the calls by tag still
  // change it.
  PlayerDataManager::playerData().CommonData.AudioLayerToggle[EAudioLayer::Music] = false;
  c->MuteAudio("sfx_lose");
  c->UpdateAudioSettings();
  c->UnMuteAllAudio();
  EXPECT_TRUE(EntrySource(c, "sfx_lose")->mute);
  c->UnmuteAudio("sfx_lose");
  c->MuteAllAudio();
  EXPECT_FALSE(EntrySource(c, "sfx_lose")->mute);
}

TEST_F(Controller, UntaggedEntryPlaysOnItsBoundEventOnly) {
  bf::SceneObject* a = world->CreateObject("A");
  bf::SceneObject* b = world->CreateObject("B");
  AudioComponent click;
  click.PlayOnAwake = false;
  click.DoLoop = false;
  click.ClipToPlay = {"sfx_button"};
  click.Volume = 0.4f;
  click.Event = EventTriggerType::PointerDown;
  // The empty reference in the middle must be skipped without losing the binding of the object
  // after it.
  click.BoundObjects = {bf::Ref<bf::SceneObject>(a), bf::Ref<bf::SceneObject>(), bf::Ref<bf::SceneObject>(b)};
  auto* c = MakeController({click});
  // Initialising again replaces listeners rather than stacking them.
  c->Initialize();
  int listeners = 0;
  // Casting to the common base counts listeners for any event, so one left over from the first
  // initialisation would be noticed whatever its type.
  for (auto& comp : a->Components()) listeners += dynamic_cast<AudioBase*>(comp.get()) != nullptr;
  ASSERT_EQ(listeners, 1);
  auto* la = a->GetComponent<AudioOnPointerDown>();
  ASSERT_NE(la, nullptr);
  ASSERT_NE(b->GetComponent<AudioOnPointerDown>(), nullptr);
  bf::SoundSource* src = la->Source();
  ASSERT_NE(src, nullptr);
  // The source hangs under the controller and not under the bound object.
  EXPECT_EQ(src->Owner()->Parent(), c->Owner());

  bf::PointerEventData e;
  bf::UiExecute::Execute<bf::PointerClickHandler>(a, [&](bf::PointerClickHandler& h) { h.OnPointerClick(e); });
  EXPECT_FALSE(src->IsPlaying()) << "a click is not the bound press";

  b->SetActive(false);
  bf::UiExecute::Execute<bf::PointerDownHandler>(b, [&](bf::PointerDownHandler& h) { h.OnPointerDown(e); });
  b->GetComponent<AudioOnPointerDown>()->PlayAudio();  // even called directly: inactive objects stay silent
  EXPECT_FALSE(src->IsPlaying());

  bf::UiExecute::Execute<bf::PointerDownHandler>(a, [&](bf::PointerDownHandler& h) { h.OnPointerDown(e); });
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->clip, "sfx_button");
  // The volume is read a frame after the press, so the test does not demand that it is set within
  // the call.
  Step();
  EXPECT_FLOAT_EQ(src->volume, 0.4f);
}

TEST_F(Controller, ListenerFadesLeaveTheSourcePlayingSilentUntilStopped) {
  bf::SceneObject* a = world->CreateObject("A");
  AudioComponent e;
  e.PlayOnAwake = true;  // starts with the controller
  e.ClipToPlay = {"music_menu"};
  e.Volume = 0.8f;
  e.AudioFadeInDelay = 0.5f;
  e.AudioFadeOutDelay = 0.5f;
  e.BoundObjects = {bf::Ref<bf::SceneObject>(a)};
  MakeController({e});
  // The entry names no event, so this also pins down pointer enter as the default.
  auto* l = a->GetComponent<AudioOnPointerEnter>();
  bf::SoundSource* src = l->Source();
  ASSERT_TRUE(src->IsPlaying());
  StepSeconds(0.25);
  // Halfway through a 0.5 s fade to 0.8 a straight ramp would be near 0.4; the wide limits allow
  // for a curved one.
  EXPECT_GT(src->volume, 0.1f);
  EXPECT_LT(src->volume, 0.7f);
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(src->volume, 0.8f);

  l->FadeOutAudio();
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  // Fading out alone does not end playback here; a separate StopAudio call does.
  EXPECT_TRUE(src->IsPlaying());
  l->StopAudio();
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(Controller, StopFadesOutThenStops) {
  AudioComponent music = Tagged("music_level", {"music_level"});
  music.DoLoop = true;
  music.AudioFadeInDelay = 1.0f;
  music.AudioFadeOutDelay = 0.5f;
  auto* c = MakeController({music});
  bf::SoundSource* src = EntrySource(c, "music_level");
  c->TriggerAudio("music_level", false);
  // With a fade-in the source starts at zero volume. The 1.1 s step then passes the 1 s fade and
  // reaches the default volume of 1.
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(src->volume, 1.0f);
  c->StopAudio("music_level");
  // This is halfway through the 0.5 s fade-out, so the source is quieter but still running. The
  // next step brings the total to 0.6 s, when it must have stopped.
  StepSeconds(0.25);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_LT(src->volume, 0.9f);
  StepSeconds(0.35);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(Controller, PitchFollowsTimeScaleAndLowPassSitsOnTheMainCamera) {
  auto* c = MakeController({Tagged("sfx_squeak", {"sfx_squeak"})});
  bf::SceneObject* cam = world->CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  // The time scale is global, so it is put back to 1 before the filter checks.
  bf::Time::SetTimeScale(0.5f);
  c->AffectPitch();
  Step(20);
  EXPECT_FLOAT_EQ(EntrySource(c, "sfx_squeak")->pitch, 0.5f);
  bf::Time::SetTimeScale(1.0f);

  bf::Mixer& mixer = bf::AudioSystem::Current().GetMixer();
  // A cutoff above zero puts a listener on the object tagged as main camera, and zero takes it
  // away again, both without a frame in between.
  c->ApplyLowFrequencyCutoff(800.0f);
  ASSERT_NE(cam->GetComponent<bf::SoundListener>(), nullptr);
  EXPECT_FLOAT_EQ(mixer.LowPassCutoff(), 800.0f);
  EXPECT_TRUE(mixer.LowPassActive());
  c->ApplyLowFrequencyCutoff(0.0f);
  EXPECT_EQ(cam->GetComponent<bf::SoundListener>(), nullptr);
  EXPECT_FALSE(mixer.LowPassActive());
}

}  // namespace
}  // namespace audiotest
