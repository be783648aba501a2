#pragma once

// Registers the persistence module's component types for scene files.
void RegisterPersistenceTypes();
