#pragma once

// Registers the ads module's component and asset types for scene and asset files.
void RegisterAdsTypes();
