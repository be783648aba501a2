#pragma once

// Registers the shop and customisation types for scene files.
void RegisterShopTypes();
