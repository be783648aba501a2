#include "app/GameSetup.h"

#include "app/Options.h"
#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "audio/AudioGameTypes.h"
#include "boot/BootTypes.h"
#include "flight/FlightTypes.h"
#include "level/LevelTypes.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/StateReport.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sound/AudioSystem.h"
#include "platform/tween/TweenSystem.h"

namespace bf::app {

void RegisterAllTypes() {
  RegisterSoundTypes();
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterCanvasTypes();
  RegisterBootTypes();
  RegisterPersistenceTypes();
  RegisterAdsTypes();
  RegisterAnalyticsTypes();
  RegisterAudioGameTypes();
  RegisterFlightTypes();
  RegisterLevelTypes();
  RegisterUiTypes();
  RegisterShopTypes();
}

void AddStateFields() {
  StateReport::Set("levelIndex", []() -> nlohmann::json {
    if (!PlayerDataManager::HasPlayerData()) return nullptr;
    return PlayerDataManager::playerData().CommonData.levelIndex;
  });
  StateReport::Set("currencyCount", []() -> nlohmann::json {
    if (!PlayerDataManager::HasPlayerData()) return nullptr;
    return PlayerDataManager::playerData().currencyCount;
  });
  StateReport::Set("DateOfInstall", []() -> nlohmann::json {
    if (!PlayerDataManager::HasPlayerData()) return nullptr;
    return PlayerDataManager::playerData().TrackingData.DateOfInstall.ToText();
  });
  StateReport::Set("TotalSessions", []() -> nlohmann::json {
    if (!PlayerDataManager::HasPlayerData()) return nullptr;
    return PlayerDataManager::playerData().TrackingData.TotalSessions;
  });
}

void InstallSystems(World& world, const Options& options) {
  world.AddSystem<InputSystem>();
  world.AddSystem<TweenSystem>();
  world.AddSystem<PhysicsSystem>();
  AudioDeviceOptions audio;
  audio.backend = options.headless ? AudioBackend::Null : AudioBackend::Sdl;
  audio.captureFile = options.audioOut;
  world.AddSystem<AudioSystem>(audio);
}

}  // namespace bf::app
