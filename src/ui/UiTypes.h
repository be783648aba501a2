#pragma once

// Registers the screens' components for scene files and the operations their controls call.
void RegisterUiTypes();
