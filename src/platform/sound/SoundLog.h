#pragma once

#include <functional>
#include <string_view>

namespace bf {

// The sound layer reports device problems through this sink; it defaults to stderr until the
// engine's log is wired in.
using SoundLogSink = std::function<void(std::string_view)>;
void SetSoundLogSink(SoundLogSink sink);
void SoundLog(std::string_view message);

}  // namespace bf
