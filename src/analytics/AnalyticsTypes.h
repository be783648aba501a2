#pragma once

// Registers the analytics module's component types for scene files.
void RegisterAnalyticsTypes();
