#pragma once

// Registers the customisation component for scene files.
void RegisterShopTypes();
