/*
 * Tests WAV reading and writing from both ends. Small builders assemble RIFF files byte by byte in
 * memory, so the reader is checked against layouts the project's own writer did not produce,
 * including deliberately broken ones. The fixture tests then go through real files in a temporary
 * directory, writing with WavWriter and loading back with AudioClip. Parse and load failures are
 * expected as WavError with a telling message, whereas the writer reports failure through its
 * return value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sound/AudioClip.h"
#include "platform/sound/WavReader.h"
#include "platform/sound/WavWriter.h"
#include "platform/sound/SoundTestUtil.h"

namespace bf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low size bytes of v, lowest byte first as RIFF requires: 0xFFFE with size 2 becomes
// FE FF. Size can be at most 4.
void Put(Bytes& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The test tables fill this positionally, as in {1, 2, 48000, 16, 2}, so reordering the fields
// would silently change what those cases mean.
struct FmtSpec {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    // A negative value means the block align is computed from channels and bits; zero or more is
    // written as given, even if it contradicts them.
    int blockAlignOverride = -1;
    bool extensible = false;
};

Bytes FmtChunk(const FmtSpec& f) {
    Bytes body;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame. For 4-bit mono the integer division
    // gives 0, which is why the ADPCM case passes its own value.
    const std::uint16_t align = f.blockAlignOverride >= 0 ? static_cast<std::uint16_t>(f.blockAlignOverride)
                                                          : static_cast<std::uint16_t>(f.channels * f.bits / 8);
    // 0xFFFE marks the extensible layout; the real format code then moves to the sub-format field
    // further down.
    Put(body, f.extensible ? 0xFFFE : f.tag, 2);
    Put(body, f.channels, 2);
    Put(body, f.rate, 4);
    Put(body, f.rate * align, 4);
    Put(body, align, 2);
    Put(body, f.bits, 2);
    if (f.extensible) {
        // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask, 2 of
        // format code and the 14 remaining GUID bytes make 22.
        Put(body, 22, 2);
        Put(body, f.bits, 2);
        Put(body, 0, 4);
        Put(body, f.tag, 2);  // sub-format GUID starts with the format code
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), rest, rest + 14);
    }
    Bytes chunk;
    PutTag(chunk, "fmt ");
    Put(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes chunk;
    PutTag(chunk, tag);
    Put(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets. The pad byte is not counted in the size field: a 3-byte
    // body stores size 3 but takes up 12 bytes with its header.
    if (body.size() % 2) chunk.push_back(0);
    return chunk;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes inner;
    PutTag(inner, "WAVE");
    for (const Bytes& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    Bytes out;
    PutTag(out, "RIFF");
    // The size covers the WAVE tag and all chunks but not the 8 bytes of RIFF tag and size, so it
    // equals the file length minus 8.
    Put(out, static_cast<std::uint32_t>(inner.size()), 4);
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

Bytes Pcm16(std::initializer_list<int> values) {
    Bytes b;
    // Negative samples are stored as two's complement: -8192 becomes 0xE000, written as 00 E0.
    for (int v : values) Put(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
    return b;
}

Bytes Float32(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        std::uint32_t bits;
        // Copies the bit pattern; a plain conversion to an integer would turn 0.75 into 0.
        std::memcpy(&bits, &v, 4);
        Put(b, bits, 4);
    }
    return b;
}

struct GoodCase {
    const char* name;
    Bytes file;
    int channels;
    std::vector<float> expected;
};

TEST(WavReader, DecodesSupportedLayouts) {
    // 8-bit samples are unsigned around 128, so 64 decodes to (64 - 128) / 128 = -0.5. 16-bit
    // samples are signed and divided by 32768, so 32767 lands just below 1.
    const std::vector<GoodCase> cases = {
        {"8-bit mono", Riff({FmtChunk({1, 1, 48000, 8}), Chunk("data", Bytes{0, 128, 255, 64})}), 1,
         {-1.0f, 0.0f, 127.0f / 128.0f, -0.5f}},
        {"16-bit mono", Riff({FmtChunk({1, 1, 48000, 16}), Chunk("data", Pcm16({-32768, 0, 16384, -8192}))}), 1,
         {-1.0f, 0.0f, 0.5f, -0.25f}},
        {"16-bit stereo", Riff({FmtChunk({1, 2, 48000, 16}), Chunk("data", Pcm16({16384, -16384, 0, 32767}))}), 2,
         {0.5f, -0.5f, 0.0f, 32767.0f / 32768.0f}},
        {"float mono", Riff({FmtChunk({3, 1, 48000, 32}), Chunk("data", Float32({-0.25f, 0.75f, 1.0f}))}), 1,
         {-0.25f, 0.75f, 1.0f}},
        {"extensible float stereo",
         Riff({FmtChunk({3, 2, 48000, 32, -1, true}), Chunk("data", Float32({0.125f, -0.125f}))}), 2,
         {0.125f, -0.125f}},
        // An odd-sized chunk before the data must be skipped together with its pad byte.
        {"odd LIST chunk before data",
         Riff({FmtChunk({1, 1, 48000, 16}), Chunk("LIST", Bytes{1, 2, 3}), Chunk("data", Pcm16({8192, -8192}))}), 1,
         {0.25f, -0.25f}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WavData wav = ParseWav(c.file);
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.sampleRate, 48000);
        // Stops the test on a size mismatch, because the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(wav.samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(wav.samples[i], c.expected[i], 1e-6f) << i;
    }
}

TEST(WavReader, ResamplesToMixerRateKeepingPitchAndLength) {
    // One second of a 441 Hz tone at 44.1 kHz.
    Bytes data;
    for (int i = 0; i < 44100; ++i)
        Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(16000.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / 44100.0)))), 2);
    const auto clip = AudioClip::DecodeWav(Riff({FmtChunk({1, 1, 44100, 16}), Chunk("data", data)}), "tone");
    EXPECT_EQ(clip->SampleCount(), 48000);
    EXPECT_NEAR(clip->Length(), 1.0, 1e-9);
    const int cycles = soundtest::RisingCrossings(clip->Samples(), 1, 0);
    // The tone starts at zero on sample 0, which has no predecessor to cross from, so the count
    // can come out as 440.
    EXPECT_NEAR(cycles, 441, 1);
    // Peak survives interpolation.
    float peak = 0.0f;
    for (float v : clip->Samples()) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 16000.0f / 32768.0f, 0.01f);
}

struct BadCase {
    const char* name;
    Bytes file;
    const char* reason;  // fragment expected in the error message
};

TEST(WavReader, RejectsBrokenFilesWithAReason) {
    // 52 bytes in all: 12 of RIFF header, 24 of fmt chunk and 16 of data chunk. The broken
    // variants below are cut or patched from this.
    const Bytes good = Riff({FmtChunk({1, 1, 48000, 16}), Chunk("data", Pcm16({1, 2, 3, 4}))});
    Bytes wrongRiff = good;
    std::memcpy(wrongRiff.data(), "RIFX", 4);
    Bytes wrongWave = good;
    std::memcpy(wrongWave.data() + 8, "AVI ", 4);
    // Leaves 49 bytes while the RIFF size still promises 52.
    const Bytes truncated(good.begin(), good.end() - 3);
    // RIFF size patched to match the cut file, so only the data chunk overruns.
    Bytes cutData(good.begin(), good.end() - 2);
    // Patching the lowest size byte is enough because the file is under 256 bytes: 50 - 8 = 42.
    // The data chunk still claims 8 bytes with only 6 left.
    cutData[4] = static_cast<std::uint8_t>(cutData.size() - 8);
    // Three 16-bit samples are 6 bytes, or one and a half stereo frames.
    Bytes oddFrames = Riff({FmtChunk({1, 2, 48000, 16}), Chunk("data", Pcm16({1, 2, 3}))});

    const std::vector<BadCase> cases = {
        {"empty", {}, "too short"},
        {"header only", Bytes(good.begin(), good.begin() + 8), "too short"},
        {"wrong RIFF magic", wrongRiff, "not a RIFF"},
        {"wrong WAVE magic", wrongWave, "not WAVE"},
        {"truncated file", truncated, "truncated"},
        {"data chunk past the end", cutData, "truncated"},
        {"no fmt", Riff({Chunk("LIST", Bytes{1, 2})}), "no fmt"},
        {"data before fmt", Riff({Chunk("data", Pcm16({1})), FmtChunk({1, 1, 48000, 16})}), "before fmt"},
        {"no data", Riff({FmtChunk({1, 1, 48000, 16})}), "no data"},
        {"fmt too short", Riff({Chunk("fmt ", Bytes{1, 0, 1, 0}), Chunk("data", Pcm16({1}))}), "too short"},
        {"ADPCM", Riff({FmtChunk({2, 1, 48000, 4, 256}), Chunk("data", Bytes(256, 0))}), "format code 2"},
        {"24-bit PCM", Riff({FmtChunk({1, 1, 48000, 24}), Chunk("data", Bytes(6, 0))}), "24 bits"},
        {"16-bit float", Riff({FmtChunk({3, 1, 48000, 16}), Chunk("data", Pcm16({1}))}), "16 bits"},
        {"three channels", Riff({FmtChunk({1, 3, 48000, 16}), Chunk("data", Pcm16({1, 2, 3}))}), "channel count 3"},
        {"zero channels", Riff({FmtChunk({1, 0, 48000, 16}), Chunk("data", Pcm16({1}))}), "channel count 0"},
        {"zero sample rate", Riff({FmtChunk({1, 1, 0, 16}), Chunk("data", Pcm16({1}))}), "sample rate 0"},
        {"block align mismatch", Riff({FmtChunk({1, 2, 48000, 16, 2}), Chunk("data", Pcm16({1, 2}))}), "block align"},
        {"partial frame", oddFrames, "whole number of frames"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseWav(c.file);
            // Reached only if ParseWav did not throw. The failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted a broken file";
        } catch (const WavError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test, so tests of this fixture do not share
        // files and one test's cleanup leaves the others' alone.
        dir_ = std::filesystem::temp_directory_path() /
               ("bf_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string PathOf(const char* file) const { return (dir_ / file).string(); }

    std::filesystem::path dir_;
};

TEST_F(WavFiles, WriterOutputLoadsBackSampleForSample) {
    const int frames = 4801;
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / 48000.0));
        // The right channel is a slow ramp unlike the left channel's sine, so swapped or mixed
        // channels would show up in the comparison.
        stereo[2 * i + 1] = -0.3f + 0.6f * static_cast<float>(i) / frames;
    }
    stereo[10] = 1.7f;    // out of range values are clamped, not wrapped
    stereo[11] = -2.0f;

    WavWriter writer;
    ASSERT_TRUE(writer.Open(PathOf("round.wav")));
    // Uneven pieces, as a capture would deliver them.
    int done = 0;
    // The pieces add up to 4801 frames, so a writer that restarts or drops data between calls
    // fails the checks below.
    for (int piece : {1, 800, 1023, 2977}) {
        writer.Write(stereo.data() + 2 * done, piece);
        done += piece;
    }
    ASSERT_EQ(done, frames);
    EXPECT_EQ(writer.FramesWritten(), frames);
    ASSERT_TRUE(writer.Close());
    // 44 header bytes plus 4 bytes per 16-bit stereo frame: 44 + 4 * 4801 = 19248. The file is
    // measured only after Close.
    EXPECT_EQ(std::filesystem::file_size(PathOf("round.wav")), 44u + 4u * frames);

    const auto clip = AudioClip::LoadWav(PathOf("round.wav"));
    EXPECT_EQ(clip->Name(), "round");
    ASSERT_EQ(clip->Channels(), 2);
    ASSERT_EQ(clip->SampleCount(), frames);
    // The expected data now takes the clamped values, so the loop below also proves the clamping.
    stereo[10] = 1.0f;
    stereo[11] = -1.0f;
    // The tolerance is two 16-bit steps, which leaves room for rounding in the writer.
    for (int i = 0; i < frames * 2; ++i) ASSERT_NEAR(clip->Samples()[i], stereo[i], 1.0f / 16384.0f) << i;
}

TEST_F(WavFiles, MonoClipRoundTripAndFileErrors) {
    auto clip = std::make_shared<AudioClip>("ramp", 1, std::vector<float>{0.0f, 0.25f, -0.5f, 0.75f});
    ASSERT_TRUE(WavWriter::WriteClip(PathOf("mono.wav"), *clip));
    const auto back = AudioClip::LoadWav(PathOf("mono.wav"));
    ASSERT_EQ(back->Channels(), 1);
    ASSERT_EQ(back->SampleCount(), 4);
    EXPECT_NEAR(back->Samples()[3], 0.75f, 1e-4f);

    EXPECT_THROW(AudioClip::LoadWav(PathOf("missing.wav")), WavError);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(PathOf("text.wav")) << "this is not audio at all";
    try {
        AudioClip::LoadWav(PathOf("text.wav"));
        ADD_FAILURE() << "loaded a text file";
    } catch (const WavError& e) {
        // The parser gets only bytes in the tests above, so the file name in the message has to
        // come from the loading side.
        EXPECT_NE(std::string(e.what()).find("text.wav"), std::string::npos) << e.what();
    }
    WavWriter writer;
    // The parent directories do not exist, so opening fails with false and the writer must stay
    // closed.
    EXPECT_FALSE(writer.Open(PathOf("no/such/dir/out.wav")));
    EXPECT_FALSE(writer.IsOpen());
}

}  // namespace
}  // namespace bf
