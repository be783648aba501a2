#pragma once

namespace bf::app {

// The --state-out fields of what brings a player back: the daily calendar's next day, whether its
// prize is waiting, and how many reminders are pending.
void AddRetentionStateFields();

}  // namespace bf::app
