#pragma once

namespace bf::app {

// The ads' fields of the --state-out snapshot: impressions of this session and of the player's
// life, the pacing count, what the ad network has on screen and whether the consent pop-up is up.
void AddAdStateFields();

}  // namespace bf::app
