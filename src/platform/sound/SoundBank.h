#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/AudioClip.h"

namespace bf {

// The game's generated sounds, built in code so the game needs no audio assets.
// Names match the audio tags the game triggers.
class SoundBank {
public:
    static const std::vector<std::string>& Names();
    // Builds a fresh clip; nullptr for an unknown name.
    static std::shared_ptr<AudioClip> Make(std::string_view name);

    static std::shared_ptr<AudioClip> Squeak();     // "sfx_squeak": rubbery, rising pitch
    static std::shared_ptr<AudioClip> Pop();        // "sfx_puncture": click plus noise burst
    static std::shared_ptr<AudioClip> Deflate();    // "sfx_deflate": falling raspy buzz with air
    static std::shared_ptr<AudioClip> CoinDing();   // "sfx_collect": two-note bell
    static std::shared_ptr<AudioClip> UiClick();    // "sfx_button"
    static std::shared_ptr<AudioClip> Whoosh();     // "sfx_whoosh": swept band of noise
    static std::shared_ptr<AudioClip> WinJingle();  // "sfx_fanfare"
    static std::shared_ptr<AudioClip> LoseJingle(); // "sfx_lose"
    static std::shared_ptr<AudioClip> Firework();   // "sfx_firework": thump and crackle
    static std::shared_ptr<AudioClip> Buy();        // "sfx_buy"
    static std::shared_ptr<AudioClip> LevelStart(); // "level-start": rising arpeggio
    static std::shared_ptr<AudioClip> LevelMusic(); // "music_level": 9.6 s seamless loop, stereo
    static std::shared_ptr<AudioClip> MenuMusic();  // "music_menu": 12 s seamless loop, stereo

    // Cached access: each clip is built once per bank and shared by every source.
    AudioClipPtr Get(std::string_view name);

private:
    std::mutex lock_;
    std::map<std::string, AudioClipPtr, std::less<>> cache_;
};

}  // namespace bf
