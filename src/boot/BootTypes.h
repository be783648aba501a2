#pragma once

// Registers the boot module's component and asset types for scene and asset files.
void RegisterBootTypes();
