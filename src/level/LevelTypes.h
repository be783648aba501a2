#pragma once

// Registers the level flow's components for scene files.
void RegisterLevelTypes();
