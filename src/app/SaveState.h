#pragma once

namespace bf::app {

// The --state-out fields of save trouble: `saveTrouble`, the causes told this run, and
// `saveNotice`, the notice on screen (empty when none).
void AddSaveStateFields();

}  // namespace bf::app
