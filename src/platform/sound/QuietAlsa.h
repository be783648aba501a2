#pragma once

namespace bf {

// ALSA prints its own complaints (a missing sound card is eight lines) straight to the terminal.
// This sends them to the sound log instead. Call before SDL opens audio; harmless where ALSA is
// not installed or not used.
void QuietAlsa();

}  // namespace bf
