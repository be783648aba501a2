/*
 * Prepares a run: registers the component types, the fields of the state snapshot and the world's
 * systems, and applies the start switches. ApplyStartLevel and ApplyStartX are made to be polled,
 * because what they change appears only some frames into the boot; false means nothing was changed
 * yet and the call must be repeated. The state fields read live objects through functions, so they
 * can be registered before any player data exists.
 */
#include <cstdio>

#include "app/AdState.h"
#include "app/ControlsState.h"
#include "app/GameSetup.h"

#include "app/Options.h"
#include "app/ScreenState.h"
#include "app/GameState.h"
#include "app/RetentionState.h"
#include "app/SaveState.h"
#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "audio/AudioGameTypes.h"
#include "boot/BootTypes.h"
#include "flight/BallonManager.h"
#include "flight/FlightTypes.h"
#include "level/LevelTypes.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Log.h"
#include "platform/core/StateReport.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/sound/AudioSystem.h"
#include "platform/tween/TweenSystem.h"

namespace bf::app {

// Engine modules come first, then the game's own. A new module with types of its own needs its
// call added here.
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

// Each player data field checks HasPlayerData before touching the data and reports null until it
// is loaded. The lambdas spell out their return type because nullptr and a number could not
// otherwise come from the same one.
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
  AddGameStateFields();
  AddScreenStateFields();
  AddControlStateFields();
  AddRetentionStateFields();
  AddAdStateFields();
  AddSaveStateFields();
}

// Tests whether the switch was given, not its value, so --level 0 is applied too. Only the data in
// memory changes here; the file follows with the next save.
bool ApplyStartLevel(const Options& options, bool existingSave) {
  // The boot loads the player data a few frames before the main scene, whose level manager builds
  // the level 0.1 s after it wakes: setting levelIndex as soon as the data is there lands in time.
  if (!options.level) return true;
  if (!PlayerDataManager::HasPlayerData()) return false;
  // Read before the overwrite so that the warning can name both levels.
  const int saved = PlayerDataManager::playerData().CommonData.levelIndex;
  if (existingSave)
    std::fprintf(stderr,
                 "balloon-flight: warning: --level %d on an existing save: its level index %d is replaced by %d from the "
                 "next save on\n",
                 *options.level, saved, *options.level);
  PlayerDataManager::playerData().CommonData.levelIndex = *options.level;
  Log::Info("Starting at level index " + std::to_string(*options.level));
  return true;
}

// Waits for the world, the manager and its startPosition in turn, and returns false while one of
// them is missing. Once it has returned true, a further call would move the start again.
bool ApplyStartX(const Options& options) {
  if (!options.startX) return true;
  if (!World::HasCurrent()) return false;
  // The main scene's manager, found rather than asked for: asking would make one in the loader.
  BallonManager* bm = BallonManager::IsDestroyed() ? World::Current().FindFirst<BallonManager>() : BallonManager::Instance();
  if (!bm || !bm->startPosition) return false;
  Transform& t = bm->startPosition->GetTransform();
  // Only x is replaced; the height and depth set in the scene are kept.
  Vec3 p = t.Position();
  p.x = *options.startX;
  t.SetPosition(p);
  Log::Info("Starting the figure at x " + std::to_string(*options.startX));
  return true;
}

// The window may be null, and then no RenderSystem is added. RunCounters is needed in both modes,
// as the gameOvers and wins fields report null without it.
void InstallSystems(World& world, const Options& options, Window* window) {
  world.AddSystem<InputSystem>();
  world.AddSystem<TweenSystem>();
  world.AddSystem<PhysicsSystem>();
  world.AddSystem<RunCounters>();
  AudioDeviceOptions audio;
  // A headless run gets the null backend, but the capture file is passed on either way.
  audio.backend = options.headless ? AudioBackend::Null : AudioBackend::Sdl;
  audio.captureFile = options.audioOut;
  audio.unheard = options.headless;
  world.AddSystem<AudioSystem>(audio);
  // Added without a window too, because the "controls" and "texts" fields are read from it.
  auto* canvas = world.GetOrAddSystem<CanvasSystem>();
  if (window) {
    auto* render = world.AddSystem<RenderSystem>(window);
    // The lambda holds a bare pointer to the canvas system, which must therefore live as long as
    // the renderer may ask for its draw list.
    render->SetInterfaceSource([canvas]() -> const DrawList2D* { return &canvas->BuildDrawList(); });
  }
}

}  // namespace bf::app
