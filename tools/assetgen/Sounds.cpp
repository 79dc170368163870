// Sound effects and the two music loops, synthesised from a few simple instruments.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Art.h"
#include "Pack.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
// Samples per second for all sounds here; times given in seconds become sample positions through
// it.
constexpr int kRate = 44100;

// A voice selects the waveform, its decay and the length of its tail. Pad is the one that holds
// its level until the release instead of dying away from the start.
enum class Voice { Pluck, Bell, Pad, Bass, Sine, Square };

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and 60 about 261.6 Hz.
float noteFrequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Sums notes and noise into one buffer of fixed length. The order of calls matters: reverb works
// on what has been mixed so far, and finish copies and scales the result, so add everything first,
// then call reverb at most once if wanted, then finish. Amplitudes only set the balance between
// parts, because finish scales the whole to a given peak.
class Mixer final {
public:
    explicit Mixer(float seconds, bool loop = false)
        : m_samples(static_cast<size_t>(seconds * kRate), 0.0f), m_loop(loop) {}

    // A note; in a loop its tail wraps around to the start, so the loop joins seamlessly.
    void note(float start, float length, float frequency, float amplitude, Voice voice, float slideTo = 0) {
        size_t first = static_cast<size_t>(start * kRate);
        // The time a note sounds beyond its length. A bell of 0.2 s therefore runs for 1 s, which
        // the buffer must have room for if it is to be heard in full.
        float tail = voice == Voice::Pad ? 0.4f : (voice == Voice::Bell ? 0.8f : 0.25f);
        size_t count = static_cast<size_t>((length + tail) * kRate);
        double phase = 0, modPhase = 0;
        for (size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / kRate;
            // The slide moves by equal ratios, as the ear hears pitch: from 900 to 650 Hz it
            // passes about 765 Hz halfway. It arrives at t = length and stays there through the
            // tail. A slideTo of 0 means a steady pitch.
            float f = slideTo > 0 ? frequency * std::pow(slideTo / frequency, std::min(1.0f, t / length))
                                  : frequency;
            // The phase is summed step by step so the wave stays continuous while f changes; sin
            // of 2 * pi * f * t would jump in phase during a slide.
            phase += 2 * kPi * f / kRate;
            modPhase += 2 * kPi * f * 3.5f / kRate;
            float p = static_cast<float>(phase);
            // Full level up to length, then a straight line down to 0 over the tail: with length
            // 0.1 and tail 0.25 it is 0.5 at t = 0.225.
            float release = t < length ? 1.0f : std::max(0.0f, 1 - (t - length) / tail);
            float v = 0;
            switch (voice) {
                case Voice::Pluck:
                    v = (std::sin(p) + 0.3f * std::sin(2 * p) + 0.1f * std::sin(4 * p)) * std::exp(-t * 7) *
                        release;
                    break;
                case Voice::Bell:
                    // Frequency modulation by a wave at 3.5 times the pitch, which gives the
                    // metallic overtones. The modulation fades faster (5) than the level (3.5), so
                    // the strike is bright and the ringing purer. Release is not applied here; the
                    // decay alone quiets the bell.
                    v = std::sin(p + 1.6f * std::exp(-t * 5) * std::sin(static_cast<float>(modPhase))) *
                        std::exp(-t * 3.5f);
                    break;
                case Voice::Pad:
                    // The partial at 1.004 drifts against the first, a slow beat of about once a
                    // second at 261.6 Hz. This relies on p growing without being wrapped at 2 *
                    // pi; wrapping it would make that partial jump. The level rises over 0.15 s.
                    v = (std::sin(p) + 0.5f * std::sin(p * 1.004f) + 0.25f * std::sin(2 * p)) *
                        std::min(1.0f, t / 0.15f) * release;
                    break;
                case Voice::Bass:
                    v = (std::sin(p) + 0.2f * std::sin(2 * p)) * std::exp(-t * 2.5f) * release;
                    break;
                case Voice::Sine:
                    v = std::sin(p) * std::exp(-t * 6) * release;
                    break;
                case Voice::Square:
                    // The first three odd harmonics at roughly 1, 1/3 and 1/5, a softened square
                    // wave that stays well below half the sample rate for the pitches used here.
                    v = (std::sin(p) + 0.33f * std::sin(3 * p) + 0.2f * std::sin(5 * p)) * std::exp(-t * 8) *
                        release;
                    break;
            }
            // A 1.5 ms attack: no voice starts with a jump (a click), and it is still heard at once.
            add(first + i, v * amplitude * std::min(1.0f, t / 0.0015f));
        }
    }

    // A burst of noise (fixed seed), optionally darkened by a one-pole low-pass.
    void noise(float start, float length, float amplitude, float decay, float smoothing, unsigned seed) {
        // A generator of its own for each burst, so the same seed and settings repeat the same
        // noise whatever was mixed before.
        Lcg random(seed);
        size_t first = static_cast<size_t>(start * kRate);
        size_t count = static_cast<size_t>(length * kRate);
        float state = 0;
        for (size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / kRate;
            float white = random.uniform(-1, 1);
            // Moves part of the way towards each new random value: 1 would leave the noise white,
            // while 0.08 follows slowly and leaves a dull rumble. Lower values also make it
            // quieter.
            state += (white - state) * smoothing;
            add(first + i, state * amplitude * std::exp(-t * decay) * std::min(1.0f, t / 0.003f));
        }
    }

    // A small room: four damped feedback combs (a loop runs through twice, so its tail
    // carries over its own start).
    void reverb(float mix) {
        // Delays in samples, about 32 to 37 ms. They differ so that the echoes of the four combs
        // do not pile up on the same moments.
        const size_t delays[4] = {1557, 1617, 1491, 1422};
        std::vector<float> wet(m_samples.size(), 0.0f);
        int passes = m_loop ? 2 : 1;
        for (size_t d : delays) {
            std::vector<float> line(d, 0.0f);
            size_t index = 0;
            float damped = 0;
            for (int pass = 0; pass < passes; ++pass) {
                for (size_t i = 0; i < m_samples.size(); ++i) {
                    float out = line[index];
                    // A low-pass inside the feedback, so high tones die out sooner than low ones
                    // with every trip round the line.
                    damped = out * 0.6f + damped * 0.4f;
                    // The feedback gain must stay below 1, or the echoes would grow instead of
                    // fading.
                    line[index] = m_samples[i] + damped * 0.72f;
                    index = (index + 1) % d;
                    // The first pass over a loop only fills the delay line. Since line, index and
                    // damped carry over, the second pass begins with the end of the loop still
                    // ringing, and it alone is recorded.
                    if (pass == passes - 1) wet[i] += out;
                }
            }
        }
        // Mixed in after all combs have run, because each must read the dry samples; adding
        // earlier would send one comb's echoes through the next.
        for (size_t i = 0; i < m_samples.size(); ++i) m_samples[i] += wet[i] * mix;
    }

    Sound finish(float peak = 0.8f) {
        // Starts just above 0 so that a silent buffer does not divide by zero below.
        float loudest = 1e-6f;
        for (float v : m_samples) loudest = std::max(loudest, std::fabs(v));
        Sound sound;
        sound.rate = kRate;
        sound.samples = m_samples;
        // Scales quiet mixes up as well as loud ones down: a loudest sample of 2.0 with peak 0.8
        // gives a factor of 0.4.
        for (float& v : sound.samples) v *= peak / loudest;
        // A loop must not fade, or there would be a dip where its end meets its start.
        if (!m_loop) {
            // A short fade at the end so no effect ends in a click.
            size_t fade = std::min<size_t>(sound.samples.size(), kRate / 100);
            // Counts back from the end over at most 441 samples (10 ms): the last sample becomes 0
            // and the earliest in the fade keeps 440/441 of its level.
            for (size_t i = 0; i < fade; ++i)
                sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
        }
        return sound;
    }

private:
    // Past the end, a loop wraps to its start and any other sound drops the value, so notes may
    // safely run longer than the buffer. Wrapping needs a buffer that is not empty.
    void add(size_t index, float value) {
        if (m_loop) index %= m_samples.size();
        if (index < m_samples.size()) m_samples[index] += value;
    }
    std::vector<float> m_samples;
    bool m_loop;
};

// Plays the notes one after another, step seconds apart, overlapping when they ring longer than
// that. Four notes with step 0.06, length 0.12 and tail 0.5 make 0.24 + 0.12 + 0.5 = 0.86 s; what
// rings beyond is cut and faded by finish.
Sound arpeggio(const std::vector<int>& notes, float step, float length, Voice voice, float tail) {
    Mixer m(step * notes.size() + length + tail);
    for (size_t i = 0; i < notes.size(); ++i) m.note(step * i, length, noteFrequency(notes[i]), 0.5f, voice);
    m.reverb(0.12f);
    return m.finish();
}

// The notes of C major (the key of both tunes) from `midi` down by `steps` scale steps.
int scaleStepsDown(int midi, int steps) {
    // Semitones above C for the seven degrees. A pitch between two of them counts as the lower
    // one.
    static const int degrees[] = {0, 2, 4, 5, 7, 9, 11};
    int octave = midi / 12, pitch = midi % 12, degree = 0;
    while (degree < 6 && degrees[degree + 1] <= pitch) ++degree;
    // Going below C borrows from the octave: 76 down 2 is 72, while 72 down 2 reaches degree -2,
    // which becomes 5 an octave lower, giving 69. Only downward overflow is folded, so steps must
    // not be negative.
    degree -= steps;
    while (degree < 0) {
        degree += 7;
        --octave;
    }
    return octave * 12 + degrees[degree];
}

// Chords are MIDI notes, one row of three per bar. The first note of a row also drives the bass in
// musicLoop, so it must be the root. The melody has eight entries for each of the eight bars, and
// the seed fixes the bridge melody.
struct Tune {
    float bpm;
    int verseChords[8][3];
    int verseMelody[64];  // eighths, 0 = rest
    int bridgeChords[8][3];
    Voice lead;
    float leadLevel;
    unsigned seed;
};

// A bridge melody over `chords`: chord tones moving by small leaps on a fixed rhythm.
std::vector<int> bridgeMelody(const int (&chords)[8][3], unsigned seed) {
    // Even bars play eighths 0, 2, 3 and 5, odd bars 0, 3, 4 and 6.
    static const bool rhythm[2][8] = {{true, false, true, true, false, true, false, false},
                                      {true, false, false, true, true, false, true, false}};
    Lcg random(seed);
    std::vector<int> melody(64, 0);
    // A starting point for measuring the first leap; it is not itself played.
    int previous = chords[0][2] + 12;
    for (int b = 0; b < 8; ++b) {
        for (int e = 0; e < 8; ++e) {
            // The second half of the last bar stays empty, where musicLoop puts its clap fill.
            if (!rhythm[b % 2][e] || (b == 7 && e > 3)) continue;
            int best = previous, bestScore = 1 << 20;
            for (int k = 0; k < 3; ++k) {
                for (int octave : {12, 24}) {
                    int candidate = chords[b][k] + octave;
                    // Keeps the tune in a singable middle range. If no chord tone fits, the
                    // previous note is repeated. Rejected candidates draw no random number, so
                    // changing these limits also alters the random choices that follow.
                    if (candidate < 67 || candidate > 86) continue;
                    // The lowest score wins: 4 per semitone of leap plus a random part below 9.
                    // Staying put costs 10 instead, so a step of 3 semitones (12) often beats a
                    // repeat, while wide leaps rarely win.
                    int score = std::abs(candidate - previous) * 4 + static_cast<int>(random.next() % 9);
                    if (candidate == previous) score += 10;
                    if (score < bestScore) {
                        bestScore = score;
                        best = candidate;
                    }
                }
            }
            melody[b * 8 + e] = previous = best;
        }
    }
    return melody;
}

// A 32-bar loop in four sections: the verse, the verse with a counter-melody and a beat,
// a bridge on other chords with its own melody, and the verse in thirds with the full beat.
// Notes that ring past the end wrap round to the start, so the loop has no seam.
Sound musicLoop(const Tune& tune) {
    // At 120 bpm a beat is 0.5 s and a bar 2 s, so the 32 bars last 64 s.
    float beat = 60.0f / tune.bpm;
    float bar = beat * 4;
    Mixer m(bar * 32, true);
    std::vector<int> verse(tune.verseMelody, tune.verseMelody + 64);
    std::vector<int> bridge = bridgeMelody(tune.bridgeChords, tune.seed);
    for (int section = 0; section < 4; ++section) {
        // Section 2 is the bridge; chords and melody must switch together, since the bridge melody
        // is built from the bridge chords.
        const int(&chords)[8][3] = section == 2 ? tune.bridgeChords : tune.verseChords;
        const std::vector<int>& melody = section == 2 ? bridge : verse;
        for (int b = 0; b < 8; ++b) {
            // Bars are counted through the whole loop: section 2, bar 3 is bar 19, which starts at
            // 38 s at 120 bpm.
            float t0 = (section * 8 + b) * bar;
            int root = chords[b][0] - 12;
            for (int k = 0; k < 3; ++k)
                m.note(t0, bar * 0.95f, noteFrequency(chords[b][k]), 0.09f, Voice::Pad);
            if (section == 0) {
                m.note(t0, beat * 1.5f, noteFrequency(root), 0.28f, Voice::Bass);
                m.note(t0 + beat * 2, beat * 1.5f, noteFrequency(root), 0.22f, Voice::Bass);
            } else {
                // Walking eighths: root, root, fifth, octave.
                const int walk[8] = {0, 0, 7, 0, 12, 0, 7, 0};
                // With root 45 the line runs 45, 45, 52, 45, 57, 45, 52, 45, the notes between
                // beats played softer.
                for (int e = 0; e < 8; ++e)
                    m.note(t0 + e * beat / 2, beat * 0.4f, noteFrequency(root + walk[e]),
                           e % 2 ? 0.16f : 0.24f, Voice::Bass);
            }
            for (int e = 0; e < 8; ++e) {
                int n = melody[b * 8 + e];
                if (n <= 0) continue;
                float at = t0 + e * beat / 2;
                m.note(at, beat * 0.45f, noteFrequency(n), tune.leadLevel, tune.lead);
                // Two scale steps down is a third below, at 60% of the lead so the tune stays on
                // top. The helper knows only C major, so verse notes outside that scale would get
                // a wrong partner.
                if (section == 3)
                    m.note(at, beat * 0.45f, noteFrequency(scaleStepsDown(n, 2)), tune.leadLevel * 0.6f,
                           tune.lead);
            }
            if (section == 1) {
                // A bell counter-melody on the chord tones, an octave above the pad.
                for (int q = 0; q < 4; ++q)
                    m.note(t0 + q * beat + beat / 2, beat * 0.3f, noteFrequency(chords[b][(q + b) % 3] + 12),
                           0.07f, Voice::Bell);
            }
            // The beat: a soft shaker always, kick and clap from the second section on.
            for (int e = 1; e < 8; e += 2)
                m.noise(t0 + e * beat / 2, 0.05f, 0.03f, 60, 0.6f, 900 + (section * 8 + b) * 8 + e);
            // The kick is a sine falling from 110 to 45 Hz on the first and third beats; the clap
            // is noise on the second and fourth. Section, bar and beat go into the clap's seed, so
            // no two claps are identical.
            if (section > 0) {
                for (int q : {0, 2}) m.note(t0 + q * beat, 0.09f, 110, 0.32f, Voice::Sine, 45);
                for (int q : {1, 3})
                    m.noise(t0 + q * beat, 0.12f, 0.09f, 28, 0.45f, 5000 + section * 64 + b * 4 + q);
            }
            if (section == 2 && b == 7) {
                // A clap fill hands the bridge back to the verse.
                for (int e = 4; e < 8; ++e) m.noise(t0 + e * beat / 2, 0.08f, 0.07f, 35, 0.5f, 7000 + e);
            }
        }
    }
    // Runs once over the finished mix, so all the parts share the same room.
    m.reverb(0.1f);
    return m.finish(0.6f);
}

}  // namespace

// Each sound gets a fresh mixer and is stored under its file name. The extension is not just a
// label: Pack::write encodes .ogg names one way and all others as MP3. Where notes ring past the
// mixer's length, the rest is dropped and finish smooths the cut.
void addSounds(Pack& pack) {
    {
        Mixer m(0.12f);
        m.note(0, 0.06f, 900, 0.6f, Voice::Sine, 650);
        pack.sound("butMusic.mp3", m.finish());
    }
    {
        Mixer m(0.18f);
        m.note(0, 0.08f, 520, 0.5f, Voice::Sine, 980);
        m.noise(0, 0.05f, 0.15f, 60, 0.3f, 1);
        pack.sound("baseClear.ogg", m.finish(0.6f));
    }
    {
        Mixer m(0.7f);
        m.note(0, 0.12f, noteFrequency(88), 0.5f, Voice::Bell);
        m.note(0.1f, 0.3f, noteFrequency(93), 0.5f, Voice::Bell);
        m.reverb(0.12f);
        pack.sound("buy.mp3", m.finish());
    }
    {
        Mixer m(0.35f);
        m.note(0, 0.25f, 500, 0.5f, Voice::Sine, 1400);
        m.noise(0, 0.25f, 0.2f, 10, 0.2f, 2);
        pack.sound("endStep.mp3", m.finish());
    }
    {
        Mixer m(0.3f);
        m.note(0, 0.15f, 160, 0.8f, Voice::Sine, 70);
        m.noise(0, 0.12f, 0.4f, 30, 0.15f, 3);
        pack.sound("hitMonster.mp3", m.finish());
    }
    pack.sound("propAdd.mp3", arpeggio({72, 76, 79, 84}, 0.06f, 0.12f, Voice::Bell, 0.5f));
    {
        // Three layers: a falling low thump, a long dull rumble and a short brighter crack at the
        // start.
        Mixer m(1.0f);
        m.note(0, 0.5f, 90, 0.9f, Voice::Sine, 35);
        m.noise(0, 0.9f, 0.8f, 4.5f, 0.08f, 4);
        m.noise(0, 0.2f, 0.4f, 20, 0.5f, 5);
        pack.sound("propClear_boom.mp3", m.finish());
    }
    {
        Mixer m(0.5f);
        m.note(0, 0.35f, 1800, 0.5f, Voice::Square, 300);
        m.noise(0, 0.3f, 0.15f, 8, 0.4f, 6);
        pack.sound("propClear_hengshu.mp3", m.finish());
    }
    {
        Mixer m(1.1f);
        const int notes[] = {72, 76, 79, 83, 84, 88, 91, 96};
        for (int i = 0; i < 8; ++i) m.note(i * 0.07f, 0.3f, noteFrequency(notes[i]), 0.35f, Voice::Bell);
        m.note(0, 0.8f, noteFrequency(60), 0.2f, Voice::Pad);
        m.reverb(0.12f);
        pack.sound("propClear_tong.mp3", m.finish());
    }
    {
        Mixer m(0.7f);
        // Ten blips from 1200 to 1740 Hz, 0.05 s apart; their 0.25 s tails overlap into one rising
        // run.
        for (int i = 0; i < 10; ++i) m.note(i * 0.05f, 0.03f, 1200 + i * 60.0f, 0.4f, Voice::Square);
        pack.sound("scoreChange.mp3", m.finish());
    }
    const int starNotes[] = {84, 88, 91};
    for (int k = 0; k < 3; ++k) {
        Mixer m(1.0f);
        m.note(0, 0.2f, noteFrequency(starNotes[k]), 0.5f, Voice::Bell);
        // The same note an octave up, slightly late and half as loud, adds sparkle to the first.
        m.note(0.08f, 0.2f, noteFrequency(starNotes[k] + 12), 0.25f, Voice::Bell);
        m.reverb(0.12f);
        pack.sound(format("starMusic%d.mp3", k + 1), m.finish());
    }
    const std::vector<std::vector<int>> jingles = {
        {72, 76, 79}, {74, 77, 81}, {76, 79, 83, 88}, {72, 76, 79, 84, 88}, {72, 76, 79, 84, 88, 91}};
    // The number in the name is the index plus one. Longer jingles last longer: three notes take
    // 0.79 s, six take 1.03 s.
    for (size_t k = 0; k < jingles.size(); ++k) {
        pack.sound(format("surprise_%d.mp3", static_cast<int>(k + 1)),
                   arpeggio(jingles[k], 0.08f, 0.15f, Voice::Pluck, 0.4f));
    }
    {
        Mixer m(0.3f);
        m.note(0, 0.08f, 220, 0.8f, Voice::Sine, 110);
        m.noise(0, 0.06f, 0.5f, 50, 0.3f, 7);
        pack.sound("useItem_1.mp3", m.finish());
    }
    pack.sound("useItem_3.mp3", arpeggio({84, 91, 96, 100, 103}, 0.05f, 0.2f, Voice::Bell, 0.6f));
    {
        Mixer m(0.5f);
        m.note(0, 0.15f, 300, 0.6f, Voice::Sine, 900);
        m.note(0.12f, 0.12f, 500, 0.4f, Voice::Sine, 1200);
        m.noise(0.05f, 0.3f, 0.12f, 8, 0.1f, 8);
        m.reverb(0.12f);
        pack.sound("water.mp3", m.finish());
    }
    {
        Mixer m(1.6f);
        const int notes[] = {67, 65, 62, 59};
        for (int i = 0; i < 4; ++i)
            m.note(i * 0.3f, i == 3 ? 0.6f : 0.25f, noteFrequency(notes[i]), 0.5f, Voice::Pluck);
        m.reverb(0.12f);
        pack.sound("fail.ogg", m.finish());
    }
    {
        Mixer m(2.0f);
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            m.note(i * 0.12f, i == 3 ? 0.8f : 0.1f, noteFrequency(notes[i]), 0.45f, Voice::Pluck);
        // The held chord enters at 0.36 s, together with the fourth note of the run (3 * 0.12).
        for (int n : {72, 76, 79, 84}) m.note(0.36f, 1.0f, noteFrequency(n), 0.12f, Voice::Pad);
        m.reverb(0.12f);
        pack.sound("success.ogg", m.finish());
    }

    // Menu music: bright and bouncy, C major, 124 bpm (32 bars, about 62 s).
    const Tune menu{124,
                    {{60, 64, 67},
                     {57, 60, 64},
                     {53, 57, 60},
                     {55, 59, 62},
                     {60, 64, 67},
                     {57, 60, 64},
                     {53, 57, 60},
                     {55, 59, 62}},
                    {76, 0,  79, 0, 84, 83, 79, 0, 76, 0, 72, 0,  76, 0, 0,  0,  77, 0, 81, 0, 84, 0,
                     81, 77, 79, 0, 74, 0,  71, 0, 74, 0, 76, 79, 84, 0, 83, 79, 76, 0, 72, 0, 76, 0,
                     79, 0,  0,  0, 77, 0,  76, 0, 74, 0, 72, 0,  74, 0, 79, 0,  0,  0, 0,  0},
                    {{53, 57, 60},
                     {55, 59, 62},
                     {52, 55, 59},
                     {57, 60, 64},
                     {50, 53, 57},
                     {55, 59, 62},
                     {53, 57, 60},
                     {55, 59, 62}},
                    Voice::Pluck,
                    0.22f,
                    17};
    // The seed (17) picks the bridge melody, so another value gives the same chords a different
    // tune.
    pack.sound("bg_music.mp3", musicLoop(menu));
    // Level music: calmer, A minor to C, 120 bpm (32 bars, 64 s), bell lead.
    const Tune level{120,
                     {{57, 60, 64},
                      {53, 57, 60},
                      {60, 64, 67},
                      {55, 59, 62},
                      {57, 60, 64},
                      {53, 57, 60},
                      {52, 55, 59},
                      {55, 59, 62}},
                     {69, 0, 0,  72, 0,  0, 76, 0,  77, 0, 0,  76, 0,  72, 0, 0, 72, 0, 0,  76, 0,  0,
                      79, 0, 79, 0,  77, 0, 74, 0,  0,  0, 69, 0,  0,  72, 0, 0, 76, 0, 77, 0,  76, 0,
                      72, 0, 69, 0,  71, 0, 0,  67, 0,  0, 71, 0,  74, 0,  0, 0, 71, 0, 0,  0},
                     {{53, 57, 60},
                      {52, 55, 59},
                      {50, 53, 57},
                      {52, 55, 59},
                      {53, 57, 60},
                      {55, 59, 62},
                      {57, 60, 64},
                      {52, 56, 59}},
                     Voice::Bell,
                     0.16f,
                     29};
    // The last bridge chord holds a 56, outside C major. That works because only the verse melody
    // goes through scaleStepsDown.
    pack.sound("closeBgMusic.ogg", musicLoop(level));
}

}  // namespace assetgen
