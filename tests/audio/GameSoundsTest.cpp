/*
 * Checks the game-level sound calls of the audio manager and the vibration manager on top of a
 * real controller. SetUp builds a controller with three effects and two looping music entries and
 * hands it to the manager, which then plays by tag. Effects are observed by counting temporary
 * sources under the entry's object, music through the entry's own source, and haptics through the
 * count and kind that the vibration manager reports after a frame.
 */
#include <algorithm>

#include "AudioFixture.h"
#include "audio/VibrationManager.h"

namespace audiotest {
namespace {

class GameSounds : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    std::vector<AudioComponent> files;
    for (const char* tag : {"sfx_button", "sfx_squeak", "sfx_puncture"}) files.push_back(Tagged(tag, {tag}));
    for (const char* tag : {"music_menu", "music_level"}) {
      AudioComponent m = Tagged(tag, {tag});
      m.AudioLayer = EAudioLayer::Music;
      m.DoLoop = true;
      m.WaitForPrevSoundToFinish = true;
      m.AudioFadeInDelay = 1.0f;
      m.AudioFadeOutDelay = 0.5f;
      files.push_back(m);
    }
    controller = MakeController(files);
    audio = AudioManager::Instance();
    // The manager plays through this reference, so it has to be set after the controller is built
    // and before the first sound call.
    audio->audioController.Reset(controller);
  }
  // An unknown tag makes at throw, so a misspelt name fails the test instead of returning null.
  bf::SoundSource* Own(const std::string& tag) { return controller->AudioEvents.at(tag)->Backup.Get(); }
  // Counts sources that still exist. Temporary ones go away after their clip, so tests compare
  // counts without stepping in between.
  int TemporarySources(const std::string& tag) { return Own(tag)->Owner()->ChildCount(); }
  int Count(const std::string& tag) const {
    auto& p = audio->Played();
    return static_cast<int>(std::count(p.begin(), p.end(), tag));
  }

  TandrelAudioController* controller = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(GameSounds, EffectsFollowTheSoundSwitch) {
  audio->SfxSqueak();
  EXPECT_EQ(TemporarySources("sfx_squeak"), 1) << "effects play on a source of their own";
  SetLayer(EAudioLayer::Sound, false);
  audio->SfxSqueak();
  audio->SfxPuncture();
  EXPECT_EQ(TemporarySources("sfx_squeak"), 1);
  EXPECT_EQ(TemporarySources("sfx_puncture"), 0);
  EXPECT_EQ(Count("sfx_squeak"), 1);
}

TEST_F(GameSounds, MenuAndLevelLoopsHandOverWithFades) {
  audio->MusicLoopMenu();
  audio->MusicLoopMenu();  // already the current loop: not triggered again
  EXPECT_EQ(Count("music_menu"), 1);
  bf::SoundSource* menu = Own("music_menu");
  bf::SoundSource* level = Own("music_level");
  EXPECT_TRUE(menu->IsPlaying());
  StepSeconds(1.1);
  EXPECT_FLOAT_EQ(menu->volume, 1.0f);

  audio->MusicLoopLevel();
  EXPECT_FALSE(audio->loopIsMenu);
  EXPECT_TRUE(level->IsPlaying());
  // At 0.25 s the menu is halfway through its 0.5 s fade-out and the level loop a quarter into its
  // 1 s fade-in. The later steps reach 0.65 s, when the menu has stopped, and 1.15 s, when the
  // level is at full volume.
  StepSeconds(0.25);
  EXPECT_TRUE(menu->IsPlaying()) << "the menu loop fades out before it stops";
  EXPECT_GT(level->volume, 0.0f);
  EXPECT_LT(level->volume, 1.0f);
  StepSeconds(0.4);
  EXPECT_FALSE(menu->IsPlaying());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(level->volume, 1.0f);

  audio->MusicLoopMenu();
  EXPECT_EQ(Count("music_menu"), 2);
  EXPECT_TRUE(audio->loopIsMenu);
}

TEST_F(GameSounds, MusicSwitchOffKeepsBothLoopsSilent) {
  SetLayer(EAudioLayer::Music, false);
  audio->MusicLoopMenu();
  audio->MusicLoopLevel();
  EXPECT_FALSE(Own("music_menu")->IsPlaying());
  EXPECT_FALSE(Own("music_level")->IsPlaying());
  // The flag follows the last loop asked for, even though the switch kept it from playing.
  EXPECT_FALSE(audio->loopIsMenu);
}

TEST_F(GameSounds, WithoutAControllerNothingPlays) {
  // Only the manager loses its controller; the fixture keeps its own pointer, so Own and
  // TemporarySources still work.
  audio->audioController.Reset();
  audio->SfxSqueak();
  audio->MusicLoopMenu();
  EXPECT_EQ(TemporarySources("sfx_squeak"), 0);
  EXPECT_FALSE(Own("music_menu")->IsPlaying());
  EXPECT_TRUE(audio->loopIsMenu);
}

TEST_F(GameSounds, ButtonClickFollowsTheVibrationSwitch) {
  struct Case {
    bool vibration;
    int sounds;
    HapticTypes played;
  } cases[] = {{false, 0, HapticTypes::None}, {true, 1, HapticTypes::HeavyImpact}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.vibration);
    PlayerDataManager::playerData().CommonData.IsVibrationOn = k.vibration;
    VibrationManager* v = VibrationManager::Instance();
    const int before = v->PlayedCount();
    const int sounds = TemporarySources("sfx_button");
    v->DoButtonClick();
    EXPECT_EQ(TemporarySources("sfx_button") - sounds, k.sounds);
    // The sound starts within the call, but the haptic is counted only after the next frame.
    Step();
    EXPECT_EQ(v->PlayedCount() - before, k.sounds);
    if (k.sounds) {
      EXPECT_EQ(v->LastPlayed(), k.played);
    }
  }
}

TEST_F(GameSounds, RequestsOfOneFrameGiveOneHapticOfTheLastKind) {
  VibrationManager* v = VibrationManager::Instance();
  Step();
  EXPECT_EQ(v->PlayedCount(), 0);
  v->DoHapticImpact(HapticTypes::HeavyImpact, true);
  v->DoHapticImpact(HapticTypes::MediumImpact, true);
  Step();
  EXPECT_EQ(v->PlayedCount(), 1);
  EXPECT_EQ(v->LastPlayed(), HapticTypes::MediumImpact);
  v->DoHapticImpact(HapticTypes::HeavyImpact, false);  // Android: not cross-platform, dropped
  PlayerDataManager::playerData().CommonData.IsVibrationOn = false;
  v->DoHapticImpact(HapticTypes::HeavyImpact, true);
  // Both refused requests share this frame; had either got through, the count would be 2.
  Step();
  EXPECT_EQ(v->PlayedCount(), 1);
}

}  // namespace
}  // namespace audiotest
