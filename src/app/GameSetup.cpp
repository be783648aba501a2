#include "app/GameSetup.h"

#include "platform/core/World.h"

namespace bf::app {

void RegisterAllTypes() {}

void InstallSystems(World& world, bool windowed) {}

}  // namespace bf::app
