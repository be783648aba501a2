/*
 * Synthesises the game's built-in sounds in code instead of loading them. Make looks a name up in
 * a table and runs its recipe; Get puts a locked cache in front of Make. A recipe fills a
 * ClipBuilder with layered tones and noise bursts and then builds the clip, while the music
 * recipes hand chord tables to MusicLoop. Times are seconds from the clip's start, and notes are
 * MIDI numbers turned into hertz. Noise seeds and note times are fixed, so nothing in a recipe
 * varies between calls.
 */
#include "platform/sound/SoundBank.h"

#include <utility>

#include "platform/sound/SoundSynth.h"

namespace bf {
namespace {

// Only the decay and release vary; the zero between them means the note holds no level after
// decaying.
Envelope Pluck(float decay, float release = 0.05f) { return {0.003f, decay, 0.0f, release}; }

// Sets the fields most tones need. Sweep, vibrato, pan and filter keep ToneSpec's defaults until
// the caller changes them on the returned copy.
ToneSpec Voice(Waveform wave, double start, double duration, float hz, float amplitude, Envelope env) {
    ToneSpec t;
    t.wave = wave;
    t.start = start;
    t.duration = duration;
    t.hz = hz;
    t.amplitude = amplitude;
    t.envelope = env;
    return t;
}

// A small bell: sine fundamental with a soft octave and a faint inharmonic shimmer.
void Bell(ClipBuilder& b, double start, float hz, float amplitude, float decay) {
    // The three partials get shorter as they get higher: with a decay of 0.18 they last 0.74, 0.38
    // and 0.20 s, so the strike is bright and the ring is plain.
    b.AddTone(Voice(Waveform::Sine, start, 0.02 + decay * 4, hz, amplitude, Pluck(decay, 0.05f)));
    b.AddTone(Voice(Waveform::Sine, start, 0.02 + decay * 2, hz * 2.0f, amplitude * 0.3f, Pluck(decay * 0.5f, 0.05f)));
    b.AddTone(Voice(Waveform::Sine, start, 0.02 + decay, hz * 2.76f, amplitude * 0.12f, Pluck(decay * 0.3f, 0.03f)));
}

// One bar of music. arp must not be empty, because MusicLoop takes an index modulo its size.
struct Chord {
    float bass;               // midi note
    std::vector<float> pad;   // midi notes
    std::vector<float> arp;   // midi notes cycled in eighths
};

// Soft loop: detuned, filtered saw pads, a plucked bass and a sine arpeggio. Built with wrap on
// so the last bar's tails ring into the first bar.
std::shared_ptr<AudioClip> MusicLoop(std::string name, double bpm, const std::vector<Chord>& chords, float padCutoff,
                                     int arpEveryEighths) {
    // At 100 bpm a beat is 0.6 s and a bar 2.4 s, so four chords give 9.6 s. bpm must be above
    // zero.
    const double beat = 60.0 / bpm;
    const double bar = beat * 4;
    // The length is a whole number of bars, which keeps the beat steady across the loop point.
    ClipBuilder b(2, bar * static_cast<double>(chords.size()), true);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double t0 = bar * static_cast<double>(c);
        const Chord& chord = chords[c];
        for (float note : chord.pad) {
            // Each pad note is played twice, for side -1 and +1: 0.06 semitones flat and sharp,
            // panned 0.35 left and right, with vibrato at 0.2 and 0.4 Hz. The slow drift between
            // the two makes the pad wide.
            for (int side = -1; side <= 1; side += 2) {
                ToneSpec pad = Voice(Waveform::Saw, t0, bar - 0.2, MidiToHz(note + 0.06f * static_cast<float>(side)),
                                     0.06f, {0.45f, 0.0f, 1.0f, 0.9f});
                pad.lowPassHz = padCutoff;
                pad.pan = 0.35f * static_cast<float>(side);
                pad.vibratoHz = 0.3f + 0.1f * static_cast<float>(side);
                pad.vibratoSemitones = 0.03f;
                b.AddTone(pad);
            }
        }
        // Steps by two, so the bass sounds on the first and third beats, with a quieter triangle
        // an octave above it.
        for (int beatIndex = 0; beatIndex < 4; beatIndex += 2) {
            const double t = t0 + beat * beatIndex;
            b.AddTone(Voice(Waveform::Sine, t, beat * 1.6, MidiToHz(chord.bass), 0.22f, {0.01f, 0.5f, 0.35f, 0.2f}));
            ToneSpec body = Voice(Waveform::Triangle, t, beat * 1.2, MidiToHz(chord.bass + 12), 0.06f, Pluck(0.2f, 0.15f));
            b.AddTone(body);
        }
        const int eighths = 8;
        // e counts eighths and k counts notes played. A step of 1 plays eight notes a bar, so a
        // four-note pattern runs twice; a step of 2 plays four, so a three-note pattern gives
        // notes 0, 1, 2, 0. k restarts in each bar, so every chord begins on its first arp note.
        for (int e = 0, k = 0; e < eighths; e += arpEveryEighths, ++k) {
            const float note = chord.arp[static_cast<std::size_t>(k) % chord.arp.size()];
            ToneSpec arp = Voice(Waveform::Sine, t0 + beat * 0.5 * e, beat * 0.5, MidiToHz(note), 0.09f, Pluck(0.22f, 0.25f));
            arp.pan = (k % 2 == 0) ? -0.25f : 0.25f;
            b.AddTone(arp);
            // Copied after the pan is set, so the octave above sits on the same side as its note.
            ToneSpec shimmer = arp;
            shimmer.hz *= 2.0f;
            shimmer.amplitude = 0.015f;
            shimmer.envelope = Pluck(0.1f, 0.1f);
            b.AddTone(shimmer);
        }
    }
    return b.Build(std::move(name), 0.5f);
}

}  // namespace

// The list is built once and the returned reference stays valid until the program exits. It is
// separate from the table in Make, so a new sound has to be added to both.
const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = {
        "sfx_squeak", "sfx_puncture", "sfx_deflate", "sfx_collect", "sfx_button", "sfx_whoosh", "sfx_fanfare",
        "sfx_lose",   "sfx_firework", "sfx_buy",     "level-start", "music_level", "music_menu"};
    return names;
}

// Synthesises a new clip on each call, which is real work; callers that want to share one go
// through a cache. An unknown or empty name gives nullptr.
std::shared_ptr<AudioClip> SoundBank::Make(std::string_view name) {
    using Factory = std::shared_ptr<AudioClip> (*)();
    // Each key is repeated as the clip name inside its recipe, so a rename has to change both
    // places.
    static const std::pair<std::string_view, Factory> table[] = {
        {"sfx_squeak", Squeak},       {"sfx_puncture", Pop},          {"sfx_deflate", Deflate},
        {"sfx_collect", CoinDing},    {"sfx_button", UiClick},        {"sfx_whoosh", Whoosh},
        {"sfx_fanfare", WinJingle},   {"sfx_lose", LoseJingle},       {"sfx_firework", Firework},
        {"sfx_buy", Buy},             {"level-start", LevelStart},    {"music_level", LevelMusic},
        {"music_menu", MenuMusic}};
    for (const auto& [key, make] : table)
        if (key == name) return make();
    return nullptr;
}

// The lock is held while the clip is built, so two threads asking for the same sound do not build
// it twice, but a request for another sound waits as well. Unknown names are not cached and are
// looked up again next time.
AudioClipPtr SoundBank::Get(std::string_view name) {
    std::lock_guard g(lock_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    AudioClipPtr clip = Make(name);
    if (clip) cache_.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<AudioClip> SoundBank::Squeak() {
    ClipBuilder b(1, 0.3);
    // Stick-slip chatter of rubber is a fast vibrato on a bright, filtered saw.
    ToneSpec body = Voice(Waveform::Saw, 0.0, 0.22, 650.0f, 0.5f, {0.012f, 0.0f, 1.0f, 0.07f});
    // The pitch rises from 650 to 1450 Hz, a little over an octave, during the 0.22 s tone.
    body.hzEnd = 1450.0f;
    body.vibratoHz = 36.0f;
    body.vibratoSemitones = 0.7f;
    body.lowPassHz = 2600.0f;
    b.AddTone(body);
    // Copied once the sweep and vibrato are set, so both layers wobble together an octave apart.
    ToneSpec top = body;
    top.wave = Waveform::Sine;
    top.hz *= 2.0f;
    top.hzEnd *= 2.0f;
    top.amplitude = 0.15f;
    // Drops the copied 2600 Hz cutoff; this layer sweeps up to 2900 Hz and would end above it.
    top.lowPassHz = 0.0f;
    b.AddTone(top);
    return b.Build("sfx_squeak", 0.7f);
}

// Three layers make the burst: a low thump falling from 190 to 60 Hz, a 6 ms high-passed snap for
// the edge, and 0.1 s of noise that darkens from 9000 to 1200 Hz.
std::shared_ptr<AudioClip> SoundBank::Pop() {
    ClipBuilder b(1, 0.2);
    ToneSpec thump = Voice(Waveform::Sine, 0.0, 0.05, 190.0f, 0.9f, {0.0005f, 0.025f, 0.0f, 0.02f});
    thump.hzEnd = 60.0f;
    b.AddTone(thump);
    NoiseSpec snap;
    snap.duration = 0.006;
    snap.amplitude = 0.8f;
    snap.filter = NoiseFilter::HighPass;
    snap.cutoffHz = 3000.0f;
    snap.envelope = {0.0003f, 0.002f, 0.0f, 0.002f};
    snap.seed = 7;
    b.AddNoise(snap);
    NoiseSpec burst;
    burst.duration = 0.1;
    burst.amplitude = 0.9f;
    burst.filter = NoiseFilter::LowPass;
    burst.cutoffHz = 9000.0f;
    burst.cutoffEndHz = 1200.0f;
    burst.envelope = {0.0005f, 0.028f, 0.0f, 0.04f};
    burst.seed = 11;
    b.AddNoise(burst);
    return b.Build("sfx_puncture", 0.85f);
}

// A buzzing saw and a band of noise both last 0.55 s and fall together, 330 to 105 Hz and 2600 to
// 700 Hz, so they are heard as one object losing air.
std::shared_ptr<AudioClip> SoundBank::Deflate() {
    ClipBuilder b(1, 0.75);
    ToneSpec buzz = Voice(Waveform::Saw, 0.0, 0.55, 330.0f, 0.35f, {0.02f, 0.0f, 1.0f, 0.15f});
    buzz.hzEnd = 105.0f;
    buzz.vibratoHz = 17.0f;
    buzz.vibratoSemitones = 1.0f;
    buzz.lowPassHz = 1500.0f;
    b.AddTone(buzz);
    NoiseSpec air;
    air.duration = 0.55;
    air.amplitude = 0.35f;
    air.filter = NoiseFilter::BandPass;
    air.cutoffHz = 2600.0f;
    air.cutoffEndHz = 700.0f;
    air.q = 1.2f;
    air.envelope = {0.03f, 0.0f, 1.0f, 0.15f};
    air.seed = 23;
    b.AddNoise(air);
    return b.Build("sfx_deflate", 0.6f);
}

// Two bells a fourth apart, B5 then E6. The first has a short decay and the second, 75 ms later,
// rings on.
std::shared_ptr<AudioClip> SoundBank::CoinDing() {
    ClipBuilder b(1, 0.75);
    const float b5 = MidiToHz(83), e6 = MidiToHz(88);
    Bell(b, 0.0, b5, 0.45f, 0.05f);
    Bell(b, 0.075, e6, 0.5f, 0.18f);
    // Starts with the second bell at the same pitch, adding a harder edge to that strike only.
    ToneSpec edge = Voice(Waveform::Square, 0.075, 0.15, e6, 0.06f, Pluck(0.08f, 0.05f));
    edge.lowPassHz = 4000.0f;
    b.AddTone(edge);
    return b.Build("sfx_collect", 0.7f);
}

// A 12 ms falling tick with 6 ms of noise on its front; the clip is only 40 ms long, so repeated
// presses stay distinct.
std::shared_ptr<AudioClip> SoundBank::UiClick() {
    ClipBuilder b(1, 0.04);
    ToneSpec tick = Voice(Waveform::Sine, 0.0, 0.012, 1600.0f, 0.7f, {0.0005f, 0.005f, 0.0f, 0.006f});
    tick.hzEnd = 900.0f;
    b.AddTone(tick);
    NoiseSpec grit;
    grit.duration = 0.006;
    grit.amplitude = 0.25f;
    grit.filter = NoiseFilter::BandPass;
    grit.cutoffHz = 4500.0f;
    grit.q = 1.5f;
    grit.envelope = {0.0003f, 0.002f, 0.0f, 0.003f};
    grit.seed = 5;
    b.AddNoise(grit);
    return b.Build("sfx_button", 0.6f);
}

// A single noise band whose centre climbs from 350 to 2800 Hz, three octaves, gives the sense of
// movement without any tone.
std::shared_ptr<AudioClip> SoundBank::Whoosh() {
    ClipBuilder b(1, 0.65);
    NoiseSpec air;
    air.duration = 0.32;
    air.amplitude = 0.8f;
    air.filter = NoiseFilter::BandPass;
    air.cutoffHz = 350.0f;
    air.cutoffEndHz = 2800.0f;
    air.q = 1.6f;
    air.envelope = {0.28f, 0.0f, 1.0f, 0.3f};
    air.seed = 31;
    b.AddNoise(air);
    return b.Build("sfx_whoosh", 0.6f);
}

std::shared_ptr<AudioClip> SoundBank::WinJingle() {
    ClipBuilder b(1, 1.5);
    // Layers a triangle with a filtered square at a quarter of its level. It adds straight into b,
    // so it has to be called before Build.
    auto brass = [&](double start, double duration, float note, float amplitude, Envelope env) {
        ToneSpec tri = Voice(Waveform::Triangle, start, duration, MidiToHz(note), amplitude, env);
        b.AddTone(tri);
        ToneSpec sq = Voice(Waveform::Square, start, duration, MidiToHz(note), amplitude * 0.25f, env);
        sq.lowPassHz = 2800.0f;
        b.AddTone(sq);
    };
    const Envelope stab{0.008f, 0.12f, 0.5f, 0.08f};
    // The three short notes start 0.12 s apart and last 0.10 s, and the held chord takes the next
    // slot at 0.36.
    brass(0.00, 0.10, 72, 0.4f, stab);  // C5
    brass(0.12, 0.10, 76, 0.4f, stab);  // E5
    brass(0.24, 0.10, 79, 0.4f, stab);  // G5
    const Envelope hold{0.01f, 0.35f, 0.6f, 0.35f};
    // Built by hand instead of through brass because the lead needs vibrato and goes without the
    // square layer.
    ToneSpec top = Voice(Waveform::Triangle, 0.36, 0.65, MidiToHz(84), 0.45f, hold);  // C6
    top.vibratoHz = 5.5f;
    top.vibratoSemitones = 0.12f;
    b.AddTone(top);
    brass(0.36, 0.65, 76, 0.22f, hold);
    brass(0.36, 0.65, 79, 0.22f, hold);
    brass(0.36, 0.65, 60, 0.25f, hold);
    Bell(b, 0.36, MidiToHz(96), 0.12f, 0.2f);
    return b.Build("sfx_fanfare", 0.75f);
}

std::shared_ptr<AudioClip> SoundBank::LoseJingle() {
    ClipBuilder b(1, 1.7);
    // Each note is a filtered saw with a sine an octave below. Both slide from note to noteEnd;
    // equal values hold the pitch steady.
    auto sad = [&](double start, double duration, float note, float noteEnd, Envelope env) {
        ToneSpec lead = Voice(Waveform::Saw, start, duration, MidiToHz(note), 0.35f, env);
        lead.hzEnd = MidiToHz(noteEnd);
        lead.lowPassHz = 1300.0f;
        lead.vibratoHz = 5.0f;
        lead.vibratoSemitones = 0.18f;
        b.AddTone(lead);
        ToneSpec under = Voice(Waveform::Sine, start, duration, MidiToHz(note - 12), 0.2f, env);
        under.hzEnd = MidiToHz(noteEnd - 12);
        b.AddTone(under);
    };
    const Envelope step{0.015f, 0.2f, 0.6f, 0.06f};
    // Starts are 0.27 s apart and notes last 0.22 s, which leaves a short gap between steps. Only
    // the final, longer note slides, down one semitone.
    sad(0.00, 0.22, 67, 67, step);  // G4
    sad(0.27, 0.22, 66, 66, step);  // F#4
    sad(0.54, 0.22, 65, 65, step);  // F4
    sad(0.81, 0.55, 64, 63, {0.015f, 0.4f, 0.5f, 0.3f});  // E4 sagging down
    return b.Build("sfx_lose", 0.7f);
}

std::shared_ptr<AudioClip> SoundBank::Firework() {
    ClipBuilder b(1, 1.0);
    ToneSpec boom = Voice(Waveform::Sine, 0.0, 0.12, 110.0f, 0.8f, {0.001f, 0.06f, 0.0f, 0.05f});
    boom.hzEnd = 40.0f;
    b.AddTone(boom);
    NoiseSpec blast;
    blast.duration = 0.2;
    blast.amplitude = 0.8f;
    blast.filter = NoiseFilter::LowPass;
    blast.cutoffHz = 6000.0f;
    blast.cutoffEndHz = 700.0f;
    blast.envelope = {0.001f, 0.06f, 0.0f, 0.08f};
    blast.seed = 41;
    b.AddNoise(blast);
    // Crackles: short high clicks thinning out, at fixed pseudo-random times.
    std::uint32_t s = 97;
    for (int i = 0; i < 14; ++i) {
        // Unsigned arithmetic wraps, so this step is well defined and gives the same sequence on
        // every platform.
        s = s * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give a value in [0, 1), so t lies between 0.15 and 0.85.
        // The first pass gives about 0.274, which puts that crackle at about 0.34 s.
        const double t = 0.15 + 0.7 * (static_cast<double>(s >> 8) / 16777216.0);
        NoiseSpec crackle;
        crackle.start = t;
        crackle.duration = 0.004;
        // Later crackles are quieter: 0.5 at 0.15 s, 0.25 at 0.55 s and about 0.06 near 0.85 s.
        // Dividing by 0.8, more than the 0.7 s span, keeps the level above zero.
        crackle.amplitude = 0.5f * static_cast<float>(1.0 - (t - 0.15) / 0.8);
        crackle.filter = NoiseFilter::HighPass;
        crackle.cutoffHz = 2500.0f;
        crackle.envelope = {0.0003f, 0.003f, 0.0f, 0.004f};
        // Setting the low bit makes the seed odd, so it is never zero.
        crackle.seed = s | 1u;
        b.AddNoise(crackle);
    }
    return b.Build("sfx_firework", 0.75f);
}

// A short mechanical click followed by two bells, E6 and A6. The second is louder and decays more
// slowly, so the sound ends on the higher note.
std::shared_ptr<AudioClip> SoundBank::Buy() {
    ClipBuilder b(1, 0.7);
    NoiseSpec click;
    click.duration = 0.008;
    click.amplitude = 0.4f;
    click.filter = NoiseFilter::BandPass;
    click.cutoffHz = 3000.0f;
    click.envelope = {0.0003f, 0.003f, 0.0f, 0.004f};
    click.seed = 3;
    b.AddNoise(click);
    Bell(b, 0.02, MidiToHz(88), 0.4f, 0.06f);
    Bell(b, 0.11, MidiToHz(93), 0.45f, 0.16f);
    return b.Build("sfx_buy", 0.7f);
}

std::shared_ptr<AudioClip> SoundBank::LevelStart() {
    ClipBuilder b(1, 0.9);
    const float notes[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
        // Notes start every 0.08 s and last 0.07 s; the closing bell at 0.32 falls exactly where a
        // fifth note would.
        const double t = 0.08 * i;
        b.AddTone(Voice(Waveform::Triangle, t, 0.07, MidiToHz(notes[i]), 0.4f, Pluck(0.12f, 0.08f)));
        // Adds 12 semitones, a quieter octave above each note.
        b.AddTone(Voice(Waveform::Sine, t, 0.07, MidiToHz(notes[i] + 12), 0.12f, Pluck(0.08f, 0.05f)));
    }
    Bell(b, 0.32, MidiToHz(84), 0.3f, 0.12f);
    return b.Build("level-start", 0.6f);
}

std::shared_ptr<AudioClip> SoundBank::LevelMusic() {
    // C - G/B - Am - F at 100 bpm: four bars, 9.6 s.
    const std::vector<Chord> chords = {
        {36, {60, 64, 67}, {72, 76, 79, 76}},
        {35, {59, 62, 67}, {71, 74, 79, 74}},
        {33, {57, 60, 64}, {69, 72, 76, 72}},
        {29, {57, 60, 65}, {69, 72, 77, 72}},
    };
    // A step of 1 fills every eighth, so each four-note pattern is heard twice per bar.
    return MusicLoop("music_level", 100.0, chords, 1100.0f, 1);
}

std::shared_ptr<AudioClip> SoundBank::MenuMusic() {
    // Fmaj7 - Em7 - Dm7 - Cmaj7 at 80 bpm: four bars, 12 s, sparser arpeggio.
    const std::vector<Chord> chords = {
        {29, {57, 60, 64}, {69, 72, 76}},
        {28, {55, 59, 62}, {67, 71, 74}},
        {26, {53, 57, 60}, {65, 69, 72}},
        {24, {55, 59, 64}, {67, 71, 76}},
    };
    // A step of 2 leaves every other eighth silent. Three-note patterns wrap to their first note
    // for the fourth slot, and the lower cutoff makes the pads darker than in the level music.
    return MusicLoop("music_menu", 80.0, chords, 850.0f, 2);
}

}  // namespace bf
