/*
 * Gives each audio test a clean start, with helpers to build a controller and to advance time in
 * frames of a sixtieth of a second. Globals such as the data path, the statics and the random seed
 * are set before the world exists, and the player record is requested last. TearDown destroys the
 * world first, then clears those globals and the folder.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioGameTypes.h"
#include "audio/AudioManager.h"
#include "audio/AudioRandom.h"
#include "audio/TandrelAudioController.h"
#include "boot/GameStatics.h"
#include "persistence/PlayerDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/sound/AudioSystem.h"
#include "platform/tween/Tweens.h"

namespace audiotest {

// A headless world (null audio device, tweens) with a fresh player record in a temporary folder.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-audio-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string holds the real folder name
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    bf::Application::SetPersistentDataPath(dataDir);
    bf::Log::SetEnabled(true);
    GameStatics::ResetAll();
    bf::RegisterSoundTypes();
    RegisterAudioGameTypes();
    // A fixed seed makes clip choices and chance rolls repeat from run to run.
    AudioRandom::Seed(3);
    world = std::make_unique<bf::World>();
    world->AddSystem<bf::AudioSystem>();
    bf::Tweens::System();
    PlayerDataManager::playerData();
  }
  void TearDown() override {
    world.reset();
    GameStatics::ResetAll();
    bf::Application::SetPersistentDataPath({});
    std::error_code ec;
    // The overload with an error code does not throw, so a failed removal cannot fail the test.
    std::filesystem::remove_all(dataDir, ec);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(1.0 / 60.0);
  }
  // Rounds to whole frames: 1.1 s gives 66 and 0.1 s gives 6.
  void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5)); }

  static AudioComponent Tagged(const std::string& tag, std::vector<std::string> clips) {
    AudioComponent e;
    e.AudioTriggerTag = tag;
    e.ClipToPlay = std::move(clips);
    e.PlayOnAwake = false;
    e.DoLoop = false;
    e.WaitForPrevSoundToFinish = false;
    return e;
  }

  // A controller whose entries are set before its creation step, as the scene loader does.
  TandrelAudioController* MakeController(std::vector<AudioComponent> files) {
    bf::SceneObject* o = world->CreateObject("Audio");
    o->SetActive(false);
    auto* c = o->AddComponent<TandrelAudioController>();
    c->AudioFiles = std::move(files);
    o->SetActive(true);
    return c;
  }

  // Writes the player record and nothing else, so tests that look at mute flags call
  // UpdateAudioSettings or Initialize afterwards.
  static void SetLayer(EAudioLayer layer, bool on) {
    PlayerDataManager::playerData().CommonData.AudioLayerToggle[layer] = on;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<bf::World> world;
};

}  // namespace audiotest
