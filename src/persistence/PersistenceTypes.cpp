/*
 * Registers PlayerDataManager with the type registry under its own class name.
 */
#include "persistence/PersistenceTypes.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterPersistenceTypes() { bf::TypeRegistry::RegisterComponent<PlayerDataManager>("PlayerDataManager"); }
