#pragma once

namespace bf::app {

// The --state-out fields of what brings a player back: the daily calendar's next day and whether
// its prize is waiting.
void AddRetentionStateFields();

}  // namespace bf::app
