#pragma once

// Registers the flight's components and their scene-file fields. Called by the app and tests.
void RegisterFlightTypes();
