#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace bf {

class AudioClip;

// Streams interleaved float frames to a 16-bit PCM WAV file. Sizes in the header are patched on
// Close (and by the destructor), so a file is valid once closed even if written in many pieces.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Returns false (and leaves the writer closed) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate = 48000, int channels = 2);
    void Write(const float* interleaved, int frames);
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    std::int64_t FramesWritten() const { return frames_; }
    const std::string& Path() const { return path_; }

    // Convenience for tools: writes a clip in its own channel layout.
    static bool WriteClip(const std::string& path, const AudioClip& clip);

private:
    void WriteHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int sampleRate_ = 48000;
    int channels_ = 2;
    std::int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace bf
