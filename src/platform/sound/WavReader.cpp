/*
 * Turns WAV bytes into interleaved floats. ReadWavFile loads a file and hands it to ParseWav,
 * which checks the RIFF header and walks the chunks up to the first data chunk. The fmt chunk has
 * to come earlier, because the Format it yields tells Decode how to read the samples. ParseWav
 * checks chunk bounds before passing a body on, so the byte helpers do no checks of their own.
 * Rejected input raises WavError, to which ReadWavFile adds the path.
 */
#include "platform/sound/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace bf {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so host byte order and alignment don't matter: 0x44
// 0xAC becomes 0xAC44, or 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, which is why the "fmt " tag needs its trailing space.
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

Format ParseFormat(const std::uint8_t* p, std::size_t size) {
    if (size < 16) throw WavError("fmt chunk too short (" + std::to_string(size) + " bytes)");
    Format f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // A rate too large for int turns negative here and is then refused by the range check below.
    f.sampleRate = static_cast<int>(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The real format code is the first two bytes of the sub-format GUID.
        if (size < 40) throw WavError("extensible fmt chunk too short (" + std::to_string(size) + " bytes)");
        f.tag = U16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        throw WavError("unsupported sample format code " + std::to_string(f.tag));
    if (f.channels != 1 && f.channels != 2)
        throw WavError("unsupported channel count " + std::to_string(f.channels) + " (mono or stereo only)");
    if (f.sampleRate < 1000 || f.sampleRate > 384000)
        throw WavError("unsupported sample rate " + std::to_string(f.sampleRate));
    const bool pcmOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16);
    const bool floatOk = f.tag == kFormatFloat && f.bits == 32;
    if (!pcmOk && !floatOk)
        throw WavError("unsupported sample size " + std::to_string(f.bits) + " bits for format code " +
                       std::to_string(f.tag));
    // Decode assumes tightly packed samples, such as 4 bytes per frame for 16-bit stereo. This
    // check also rules out a zero block align, which later code divides by.
    if (f.blockAlign != f.channels * f.bits / 8)
        throw WavError("block align " + std::to_string(f.blockAlign) + " does not match " +
                       std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

std::vector<float> Decode(const Format& f, const std::uint8_t* p, std::size_t size) {
    const std::size_t frames = size / static_cast<std::size_t>(f.blockAlign);
    const std::size_t count = frames * static_cast<std::size_t>(f.channels);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (f.bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 maps to -1 and 255 to about
            // 0.992.
            out[i] = (static_cast<float>(p[i]) - 128.0f) / 128.0f;
        } else if (f.bits == 16) {
            // 16-bit samples are signed: -32768 maps to exactly -1 and 32767 to just under 1.
            out[i] = static_cast<float>(static_cast<std::int16_t>(U16(p + 2 * i))) / 32768.0f;
        } else {
            std::uint32_t bits = U32(p + 4 * i);
            float v;
            // Copies the bit pattern into a float; a cast would convert the integer's numeric
            // value instead.
            std::memcpy(&v, &bits, sizeof v);
            // NaN or wild values from a broken file should not blow up the mix.
            out[i] = (v == v) ? (v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v)) : 0.0f;
        }
    }
    return out;
}

}  // namespace

WavData ParseWav(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12) throw WavError("file too short for a RIFF header (" + std::to_string(bytes.size()) + " bytes)");
    const std::uint8_t* base = bytes.data();
    if (!Tag(base, "RIFF")) throw WavError("not a RIFF file (bad magic)");
    if (!Tag(base + 8, "WAVE")) throw WavError("RIFF file is not WAVE");

    // A RIFF size smaller than the file is honoured (trailing junk is common); a larger one is truncation.
    const std::uint64_t riffEnd = static_cast<std::uint64_t>(U32(base + 4)) + 8;
    if (riffEnd > bytes.size()) throw WavError("file truncated: RIFF header promises " + std::to_string(riffEnd) +
                                               " bytes, file has " + std::to_string(bytes.size()));
    // The size check above makes this narrowing lossless. A RIFF size of 0 gives an end of 8, so
    // the loop never runs and the result is "no fmt chunk".
    const std::size_t end = static_cast<std::size_t>(riffEnd);

    bool haveFormat = false;
    Format format;
    std::size_t pos = 12;
    // Fewer than 8 remaining bytes cannot hold a chunk header, so they end the walk without an
    // error.
    while (pos + 8 <= end) {
        const std::uint8_t* chunk = base + pos;
        const std::uint64_t size = U32(chunk + 4);
        // 64-bit arithmetic keeps a chunk size near 4 GiB from wrapping round and passing the
        // bounds check.
        const std::uint64_t bodyEnd = pos + 8 + size;
        if (bodyEnd > end) {
            throw WavError(std::string("file truncated inside '") + std::string(reinterpret_cast<const char*>(chunk), 4) +
                           "' chunk");
        }
        if (Tag(chunk, "fmt ")) {
            format = ParseFormat(chunk + 8, static_cast<std::size_t>(size));
            // A repeated fmt chunk replaces the earlier one.
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) throw WavError("data chunk before fmt chunk");
            // An empty data chunk passes and yields zero frames.
            if (size % static_cast<std::uint64_t>(format.blockAlign) != 0)
                throw WavError("data chunk size is not a whole number of frames");
            WavData out;
            out.channels = format.channels;
            out.sampleRate = format.sampleRate;
            out.samples = Decode(format, chunk + 8, static_cast<std::size_t>(size));
            return out;
        }
        // Chunks are word aligned; the pad byte is not counted in the size.
        pos = static_cast<std::size_t>(bodyEnd + (size & 1));
    }
    throw WavError(haveFormat ? "no data chunk" : "no fmt chunk");
}

WavData ReadWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WavError("cannot open '" + path + "'");
    // The extra parentheses around the first iterator stop this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return ParseWav(bytes);
    } catch (const WavError& e) {
        throw WavError("'" + path + "': " + e.what());
    }
}

}  // namespace bf
