// Plays one level of the main scene for a while with taps on empty sky and writes a screenshot:
//   level_preview <levelIndex> <seconds> <out.png> [width height]
// For looking at levels while authoring them (run under xvfb-run without a display).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/AudioGameTypes.h"
#include "boot/BootTypes.h"
#include "flight/BallonManager.h"
#include "flight/FlightTypes.h"
#include "level/LevelManager.h"
#include "level/LevelTypes.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/PlayerDataManager.h"
#include "platform/canvas/CanvasTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Window.h"
#include "platform/sound/AudioSystem.h"
#include "platform/tween/Tweens.h"
#include "shop/ShopTypes.h"
#include "ui/UiTypes.h"
#include "ui/Uimanager.h"

// Runs the game's main scene in a hidden window at a fixed 1/60 s a frame, whatever the real time
// taken, and saves the last picture. Types are registered and the asset root set before the scene
// loads, and the level index is stored between the player data's initialisation and that load.
// Exit status is 2 for missing arguments and 1 when the window, scene or screenshot fails.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: level_preview <levelIndex> <seconds> <out.png> [width height]\n");
    return 2;
  }
  int level = std::atoi(argv[1]);
  double seconds = std::atof(argv[2]);
  std::string out = argv[3];
  bf::WindowSettings ws;
  ws.hidden = true;
  // The size counts only when both numbers are given; a width alone is ignored and the default
  // size stays.
  if (argc >= 6) {
    ws.width = std::atoi(argv[4]);
    ws.height = std::atoi(argv[5]);
  }
  bf::Log::SetEnabled(false);
  // Set before the player data is initialised, so the tool works with a data folder of its own.
  bf::Application::SetPersistentDataPath("/tmp/bf-level-preview");
  RegisterBootTypes();
  RegisterPersistenceTypes();
  bf::RegisterPhysicsTypes();
  bf::RegisterRenderTypes();
  bf::RegisterCanvasTypes();
  bf::RegisterSoundTypes();
  RegisterFlightTypes();
  RegisterLevelTypes();
  RegisterUiTypes();
  RegisterShopTypes();
  RegisterAudioGameTypes();
  bf::Resources::SetRoot(BF_DEFAULT_ASSETS_DIR);

  // Declared before the world and so destroyed after it, since the render system inside the world
  // is given a pointer to this window.
  bf::Window window;
  std::string error;
  if (!window.Open(ws, &error)) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return 1;
  }
  bf::World world;
  world.AddSystem<bf::InputSystem>();
  bf::PhysicsSystem::Of(world);
  bf::Tweens::System();
  auto* render = world.AddSystem<bf::RenderSystem>(&window);
  PlayerDataManager::Initialize();
  PlayerDataManager::playerData().CommonData.levelIndex = level;
  if (!bf::LoadSceneFile(world, world.ActiveScene(), "scenes/Main", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      window.PumpEvents();
      world.Step(1.0 / 60.0);
    }
  };
  // Half a second of game time for the scene to start up before play is requested.
  step(30);
  Uimanager::Instance()->LoadPlayScene();
  // Keep four to five balloons: a tap in the sky whenever fewer fly.
  bf::Vec2 sky(static_cast<float>(bf::Screen::Width()) * 0.9f, 30.0f);
  // Fractions of a frame are dropped: 2.51 s gives 150 frames. Text that is not a number reads as
  // 0 and gives none.
  int frames = static_cast<int>(seconds * 60.0);
  for (int f = 0; f < frames; ++f) {
    // At most one tap every 20 frames, three a second, starting with frame 0. The step that
    // follows lets the world handle it before the next count.
    if (f % 20 == 0 && BallonManager::Instance()->list.size() < 5) bf::Input::InjectTap(sky);
    step(1);
  }
  // Ensures at least one frame after the switch to play, even for a run of 0 seconds.
  step(1);
  if (!render->SaveScreenshot(out)) return 1;
  bf::SceneObject* hips = BallonManager::Instance()->GetPlayerHips();
  // Without a figure the summary is left out, but the run still succeeds because the picture is
  // written.
  if (hips) {
    bf::Vec3 p = hips->GetTransform().Position();
    std::printf("level %s hips (%.1f, %.1f) balloons %zu gameover %d\n", LevelManager::Instance()->GetLevelName().c_str(),
                p.x, p.y, BallonManager::Instance()->list.size(), BallonManager::Instance()->isGameover ? 1 : 0);
  }
  return 0;
}
