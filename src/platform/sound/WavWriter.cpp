/*
 * Writes float audio to a 16-bit PCM WAV file in pieces. Open puts down a header with zero sizes,
 * Write appends samples and counts frames, and Close rewrites the header with the final sizes, so
 * the file is complete only after Close, which the destructor also calls. An I/O failure noted
 * along the way stays in failed_ until Close reports it.
 */
#include "platform/sound/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sound/AudioClip.h"

namespace bf {
namespace {

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    Close();
    if (channels != 1 && channels != 2) return false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    path_ = path;
    sampleRate_ = sampleRate;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    WriteHeader();
    return !failed_;
}

void WavWriter::WriteHeader() {
    std::uint8_t h[44];
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames_ * channels_ * 2);
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out its own first 8 bytes: 100 stereo frames make 400 data bytes, so
    // 436 is stored for a 444-byte file.
    Put32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, static_cast<std::uint32_t>(channels_));
    Put32(h + 24, static_cast<std::uint32_t>(sampleRate_));
    Put32(h + 28, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    Put16(h + 32, static_cast<std::uint32_t>(channels_ * 2));
    Put16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    Put32(h + 40, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h) failed_ = true;
    // Returns to the end so that the next Write appends instead of overwriting samples.
    std::fseek(file_, 0, SEEK_END);
}

void WavWriter::Write(const float* interleaved, int frames) {
    if (!file_ || frames <= 0) return;
    // Stay well under the 4 GiB RIFF limit; a capture that long is a mistake anyway.
    if ((frames_ + frames) * channels_ * 2 > 0x7FFFFFF0LL) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * channels_ * 2);
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels_; ++i) {
        const float v = std::clamp(interleaved[i], -1.0f, 1.0f);
        // Clamping first keeps the result within 16 bits. Full scale maps to 32767 and -32767, so
        // -32768 is never written.
        const auto s = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
        Put16(bytes.data() + 2 * i, static_cast<std::uint16_t>(s));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    if (!file_) return false;
    WriteHeader();
    // fclose comes first in the condition so the file is closed even after an earlier failure.
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    return ok;
}

bool WavWriter::WriteClip(const std::string& path, const AudioClip& clip) {
    WavWriter w;
    if (!w.Open(path, AudioClip::kSampleRate, clip.Channels())) return false;
    w.Write(clip.Samples().data(), static_cast<int>(clip.SampleCount()));
    // Closing explicitly passes on the final result, which the destructor would discard.
    return w.Close();
}

}  // namespace bf
