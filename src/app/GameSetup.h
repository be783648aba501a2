#pragma once

namespace bf {
class World;
}

namespace bf::app {

// Registers every component and asset type of the engine and the game (idempotent).
void RegisterAllTypes();
// Installs the engine systems a run needs; `windowed` adds rendering and the real audio device.
void InstallSystems(World& world, bool windowed);

}  // namespace bf::app
