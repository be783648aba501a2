#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/sound/AudioSystem.h"

using namespace bf;

// Sources on scene objects follow game frames on the null device: a one-shot ends after its
// length, a looping one keeps going, and a destroyed source leaves the mixer.
TEST(AudioSystemTest, SourcesFollowFramesOnTheNullDevice) {
  World world;
  world.AddSystem<AudioSystem>();
  SceneObject* o = world.CreateObject("speaker");
  SoundSource* once = o->AddComponent<SoundSource>();
  once->SetClip("sfx_puncture");
  SoundSource* loop = o->AddComponent<SoundSource>();
  loop->SetClip("sfx_squeak");
  loop->SetLoop(true);
  ASSERT_GT(once->ClipLength(), 0.0);
  once->Play();
  loop->Play();
  const int frames = static_cast<int>(once->ClipLength() * 60.0) + 3;
  for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_TRUE(loop->IsPlaying());
  const size_t before = world.GetSystem<AudioSystem>()->GetMixer().SourceCount();
  world.DestroyImmediate(o);
  EXPECT_EQ(world.GetSystem<AudioSystem>()->GetMixer().SourceCount(), before - 2);
}

TEST(AudioSystemTest, UnknownClipIsReportedNotFatal) {
  World world;
  auto* audio = world.AddSystem<AudioSystem>();
  EXPECT_EQ(audio->GetClip("no_such_sound"), nullptr);
  EXPECT_EQ(audio->GetClip("../../etc/passwd"), nullptr);
  EXPECT_NE(audio->GetClip("sfx_collect"), nullptr);
}

// A window's clips are made when the game asks for them, never in the device's callback; a
// headless game that nobody hears never makes them, but sees the same lengths.
TEST(AudioSystemTest, ClipsAreMadeUpFrontOnlyWhenHeard) {
  World heardWorld;
  auto* heard = heardWorld.AddSystem<AudioSystem>();
  const AudioClipPtr a = heard->GetClip("music_menu");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Synthesised());

  AudioDeviceOptions options{AudioBackend::Null, "", 1024};
  options.unheard = true;
  World unheardWorld;
  auto* unheard = unheardWorld.AddSystem<AudioSystem>(options);
  EXPECT_FALSE(unheard->Device().MakesSamples());
  const AudioClipPtr b = unheard->GetClip("music_menu");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->Synthesised());
  EXPECT_EQ(b->SampleCount(), a->SampleCount());
  SceneObject* o = unheardWorld.CreateObject("speaker");
  SoundSource* music = o->AddComponent<SoundSource>();
  music->SetClip("music_menu");
  music->SetLoop(true);
  music->Play();
  for (int i = 0; i < 90; ++i) unheardWorld.Step(1.0 / 60.0);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), 1.5, 1e-9);
  EXPECT_FALSE(b->Synthesised());
}
