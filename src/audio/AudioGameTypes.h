#pragma once

// Registers the game's audio and haptics components. Called by the app and tests.
void RegisterAudioGameTypes();
