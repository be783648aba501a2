#pragma once

// Registers the screen manager for scene files.
void RegisterUiTypes();
