#pragma once

namespace bf {
class World;
}

namespace bf::app {

struct Options;

// Registers every component and asset type of the engine and the game (idempotent).
void RegisterAllTypes();
// Game fields of the --state-out snapshot.
void AddStateFields();
// Installs the engine systems a run needs: rendering and the real audio device only in a window.
void InstallSystems(World& world, const Options& options);

}  // namespace bf::app
