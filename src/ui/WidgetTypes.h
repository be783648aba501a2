#pragma once

// The small interface components (click bounce, zooms, shake, blink, switch look, theme colours,
// drop-down), the credits panel and the debug panel, with their scene-data fields and calls.
void RegisterWidgetTypes();
