#pragma once

namespace bf {
class World;
class Window;
}

namespace bf::app {

struct Options;

// Registers every component and asset type of the engine and the game (idempotent).
void RegisterAllTypes();
// Game fields of the --state-out snapshot.
void AddStateFields();
// Development switch --level: sets the player data's levelIndex once the boot has loaded the
// player data (call after every frame until it returns true; true at once without --level).
// On a save that was there before the run it says so in one line.
bool ApplyStartLevel(const Options& options, bool existingSave = false);
// --start-x: moves the figure's start placement along the level before the first level is built.
// False until the main scene is there.
bool ApplyStartX(const Options& options);
// Installs the engine systems a run needs: rendering and the real audio device only in a window.
void InstallSystems(World& world, const Options& options, Window* window);

}  // namespace bf::app
