/*
 * Synthesises the game's sound effects, announcer remarks and chimes as mono 16-bit wave images.
 * game_sample picks a recipe by number. The recipe builds a buffer of doubles by summing notes and
 * filtered noise through mix_in, and image soft-clips the buffer and hands it to write_wave16.
 * Loops are built to repeat, either by fitting whole cycles into their length or by close_loop's
 * crossfade. All randomness comes from seeded generators, so each number yields the same sound on
 * every run.
 */
#include "tools/datakit/game_sounds.h"

#include <algorithm>
#include <cmath>

#include "tools/datakit/wave_writer.h"

namespace datakit {

namespace {

constexpr double RATE = GAME_SAMPLE_RATE;
constexpr double PI = 3.14159265358979323846;

using Pcm = std::vector<double>; // -1 to 1

enum class Shape { sine, soft_square, triangle, organ, bell };

// Rounds to the nearest frame.
size_t frames(double seconds) { return static_cast<size_t>(seconds * RATE + 0.5); }

// Phase counts cycles, so 0.25 is a quarter period.
double wave(Shape shape, double phase)
{
    const double s = std::sin(2 * PI * phase);
    switch (shape) {
    case Shape::sine:
        return s;
    case Shape::soft_square: // the first odd harmonics only: a square without its edge
        // Uses harmonics 1, 3 and 5 at 1/k amplitude.
        return (s + std::sin(6 * PI * phase) / 3 + std::sin(10 * PI * phase) / 5) * 0.8;
    case Shape::triangle: {
        const double f = phase - std::floor(phase);
        // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back.
        return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
    }
    case Shape::organ:
        // Harmonics 1, 2 and 3 are weighted 1, 0.5 and 0.25; dividing by their sum, 1.75, keeps
        // the peak within ±1.
        return (s + 0.5 * std::sin(4 * PI * phase) + 0.25 * std::sin(6 * PI * phase)) / 1.75;
    case Shape::bell:
        // The bell's extra partials are added in add, where the time since the note's start is
        // known.
        return s;
    }
    return s;
}

struct Note {
    double start;  // seconds
    double length; // seconds
    double from_hz;
    double to_hz;  // a glide from the first to this
    double volume; // 0 to 1
    Shape shape = Shape::sine;
    double attack = 0.005;
    double decay = 0; // 1/s of the exponential fall after the attack; 0 holds
};

// Adds f(t) to each frame of `length` seconds from `start`, t counting
// seconds from there; the sound grows to hold them.
template <typename F>
void mix_in(Pcm& pcm, double start, double length, F f)
{
    const size_t first = frames(start);
    const size_t count = frames(length);
    // Grows the buffer with silence, so notes past the end extend the sound and overlapping notes
    // sum.
    if (pcm.size() < first + count)
        pcm.resize(first + count, 0);
    // Visits frames in order, which the phase and filter state in add and add_noise rely on.
    for (size_t i = 0; i < count; ++i)
        pcm[first + i] += f(static_cast<double>(i) / RATE);
}

// Adds a note: an attack, a hold or an exponential fall, a short release.
void add(Pcm& pcm, const Note& n)
{
    double phase = 0;
    // The release is 10 ms, or a quarter of the note for notes shorter than 40 ms.
    const double release = std::min(0.01, n.length / 4);
    mix_in(pcm, n.start, n.length, [&](double t) {
        const double hz = n.from_hz + (n.to_hz - n.from_hz) * t / n.length;
        // Phase is summed frame by frame rather than computed as hz * t, so a glide changes pitch
        // without a jump in the waveform.
        phase += hz / RATE;
        // After the linear attack, the level falls by e^(-decay) per second: with decay 14, it is
        // about 0.25 a tenth of a second later.
        double env = t < n.attack ? t / n.attack : std::exp(-n.decay * (t - n.attack));
        if (n.length - t < release)
            env *= (n.length - t) / release;
        double v = wave(n.shape, phase);
        if (n.shape == Shape::bell) // two inharmonic partials that die away first
            v = (v + 0.4 * std::sin(2 * PI * phase * 2.76) * std::exp(-6 * t) +
                 0.25 * std::sin(2 * PI * phase * 5.4) * std::exp(-10 * t)) /
                1.65;
        return n.volume * env * v;
    });
}

// Deterministic noise: a linear congruential generator.
class Noise {
public:
    // The seed is scrambled by a multiplicative hash, so neighbouring seeds start far apart.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the top 24 bits and scales by 2^23, giving values from -1 up to just under 1.
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Noise through a one-pole low-pass (smoothing 0 to 1: higher is darker),
// shaped by an attack and an exponential fall.
void add_noise(Pcm& pcm, double start, double length, double volume, double smoothing, double decay, uint32_t seed)
{
    Noise noise(seed);
    double y = 0;
    // A heavier low-pass loses level, which the gain restores. Smoothing 0.985 gives 1 / 0.035,
    // about 28.6, before the halving and the clamp to ±1.
    const double gain = 1 / (1 - smoothing + 0.02);
    mix_in(pcm, start, length, [&](double t) {
        y = smoothing * y + (1 - smoothing) * noise.next();
        // A 3 ms linear rise, then the exponential fall; decay 0 holds the level.
        const double env = std::min(1.0, t / 0.003) * std::exp(-decay * t);
        return volume * env * std::clamp(y * gain * 0.5, -1.0, 1.0);
    });
}

// Makes the end run into the start: the last `overlap` seconds are faded
// into the first ones and cut off, so the sound repeats without a click.
void close_loop(Pcm& pcm, double overlap)
{
    const size_t n = frames(overlap);
    // A sound too short to fade n frames into n others is left as it is.
    if (pcm.size() <= 2 * n)
        return;
    const size_t tail = pcm.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(n);
        // w runs from 0 to 1, so frame 0 takes the old frame at tail and the fade ends on the
        // original start. After the cut, the last kept frame is followed on repeat by exactly what
        // followed it before.
        pcm[i] = pcm[i] * w + pcm[tail + i] * (1 - w);
    }
    pcm.resize(tail);
}

std::vector<uint8_t> image(const Pcm& pcm)
{
    std::vector<int16_t> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::tanh(pcm[i]) * 30000));
    return write_wave16(out, 1, GAME_SAMPLE_RATE);
}

// Equal temperament: semitones(392, 7) is about 587.3 Hz.
double semitones(double hz, int steps) { return hz * std::pow(2.0, steps / 12.0); }

// --- the interface's sounds -------------------------------------------------------

Pcm chord_up(double base, std::initializer_list<int> steps, double gap, Shape shape)
{
    Pcm p;
    double at = 0;
    for (int s : steps) {
        // Each step sounds for 0.18 s and starts gap seconds after the one before. Listing the
        // steps downwards makes a falling figure, as effect 92 does.
        add(p, {at, 0.18, semitones(base, s), semitones(base, s), 0.35, shape, 0.004, 14});
        at += gap;
    }
    return p;
}

Pcm thud(double hz, double volume)
{
    Pcm p;
    // The pitch drops from 1.6 times hz to hz, while a short, dark burst of noise gives the
    // impact.
    add(p, {0, 0.16, hz * 1.6, hz, volume, Shape::sine, 0.002, 22});
    add_noise(p, 0, 0.05, volume * 0.5, 0.85, 60, 7);
    return p;
}

Pcm refused()
{
    Pcm p;
    add(p, {0, 0.12, 196, 196, 0.3, Shape::soft_square, 0.004, 4});
    add(p, {0.13, 0.2, 147, 147, 0.3, Shape::soft_square, 0.004, 6});
    return p;
}

Pcm tick(double hz, double length)
{
    Pcm p;
    add(p, {0, length, hz, hz * 0.8, 0.3, Shape::triangle, 0.001, 60});
    return p;
}

Pcm swoosh(bool rising, uint32_t seed)
{
    Pcm p;
    add_noise(p, 0, 0.25, 0.45, rising ? 0.6 : 0.9, 9, seed);
    // Noise and a sine glide move the same way: upwards when rising, downwards otherwise.
    add(p, {0, 0.2, rising ? 300.0 : 700.0, rising ? 700.0 : 300.0, 0.12, Shape::sine, 0.02, 8});
    return p;
}

Pcm shot(uint32_t seed, double body_hz)
{
    Pcm p;
    add_noise(p, 0, 0.3, 0.9, 0.3, 18, seed);
    add(p, {0, 0.12, body_hz * 2, body_hz, 0.5, Shape::sine, 0.001, 30});
    return p;
}

Pcm fanfare()
{
    Pcm p;
    const double c = 392;
    add(p, {0, 0.16, c, c, 0.3, Shape::organ, 0.01, 3});
    add(p, {0.17, 0.16, semitones(c, 4), semitones(c, 4), 0.3, Shape::organ, 0.01, 3});
    add(p, {0.34, 0.16, semitones(c, 7), semitones(c, 7), 0.3, Shape::organ, 0.01, 3});
    for (int s : {0, 4, 7, 12})
        add(p, {0.52, 0.6, semitones(c, s), semitones(c, s), 0.18, Shape::organ, 0.02, 2.5});
    return p;
}

Pcm spray(bool forward)
{
    Pcm p;
    add_noise(p, 0, 0.22, 0.4, 0.2, forward ? 10 : 4, forward ? 31 : 37);
    add(p, {0, 0.1, forward ? 900.0 : 500.0, forward ? 500.0 : 900.0, 0.15, Shape::sine, 0.003, 20});
    return p;
}

// --- loops -------------------------------------------------------------------------

// A machine's hum: partials that fit the loop a whole number of times.
Pcm hum(int n)
{
    const double length = 0.5;
    // The base and its partials fit a whole number of cycles into the 0.5 s loop, as does the 4 Hz
    // tremolo with two cycles. n = 80 gives 1040 % 50 = 40, so 100 cycles and a 200 Hz base.
    const double base = (60 + (n * 13) % 50) / length; // whole cycles a loop
    Pcm p(frames(length), 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double tremolo = 0.8 + 0.2 * std::sin(2 * PI * 4 * t);
        double v = 0;
        for (int k = 1; k <= 4; ++k)
            v += std::sin(2 * PI * base * k * t + k) / (k * k);
        p[i] = 0.3 * tremolo * v;
    }
    return p;
}

Pcm siren()
{
    Pcm p;
    for (int i = 0; i < 4; ++i)
        add(p, {i * 0.25, 0.25, i % 2 ? 880.0 : 660.0, i % 2 ? 880.0 : 660.0, 0.3, Shape::soft_square, 0.01, 0});
    return p;
}

// Noise that swells and fades `sway_hz` times a second, by `depth` of its
// volume; as long as the loop it makes plus `overlap` seconds.
Pcm swaying_noise(double loop, double overlap, double volume, double smoothing, double sway_hz, double depth,
                  uint32_t seed)
{
    Pcm p;
    add_noise(p, 0, loop + overlap, volume, smoothing, 0, seed);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] *= 1 - depth + depth * std::sin(2 * PI * sway_hz * static_cast<double>(i) / RATE);
    return p;
}

Pcm rumble()
{
    // 1.2 s of dark noise, which close_loop folds into a 1.0 s loop.
    Pcm p = swaying_noise(1.0, 0.2, 1.2, 0.985, 3, 0.25, 72);
    close_loop(p, 0.2);
    return p;
}

// One babbled syllable: a voice-like buzz at `hz` through two vowel
// resonances.
void syllable(Pcm& p, double start, double length, double hz, double f1, double f2, double volume)
{
    mix_in(p, start, length, [&](double t) {
        // Pitch bends up by as much as 8% mid-syllable and back, under a half-sine envelope.
        const double pitch = hz * (1 + 0.08 * std::sin(PI * t / length));
        double v = 0;
        for (int k = 1; k * pitch < 3500; ++k) {
            const double f = k * pitch;
            // Each harmonic below 3500 Hz is weighted by two bell curves around the resonances f1
            // and f2, with widths of 160 and 260 Hz.
            const double a = std::exp(-std::pow((f - f1) / 160, 2)) + 0.6 * std::exp(-std::pow((f - f2) / 260, 2));
            v += a * std::sin(2 * PI * f * t + k);
        }
        return volume * std::sin(PI * t / length) * v * 0.35;
    });
}

// The first and second resonance in Hz for each vowel.
constexpr double VOWELS[5][2] = {{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {300, 870}};

Pcm remark(int n)
{
    Pcm p;
    // For n = 270, 270 % 3 = 0 gives two syllables and 7830 % 110 = 20 gives 140 Hz. The vowels
    // are 0 then 3, with lengths of 0.09 and 0.12 s and a 20 ms gap.
    const int syllables = 2 + n % 3;
    const double hz = 120 + (n * 29) % 110;
    double at = 0;
    for (int s = 0; s < syllables; ++s) {
        const auto& v = VOWELS[(n + s * 3) % 5];
        const double length = 0.09 + 0.03 * ((n + s) % 3);
        syllable(p, at, length, hz * (1 + 0.05 * ((s + n) % 3)), v[0], v[1], 0.5);
        at += length + 0.02;
    }
    return p;
}

Pcm crowd()
{
    Pcm p = swaying_noise(2.0, 0.3, 0.5, 0.93, 0.5, 0.3, 200);
    for (int k = 0; k < 8; ++k) {
        const auto& v = VOWELS[(k * 2) % 5];
        // Eight quiet syllables from 0.1 s to about 2.04 s, laid over 2.3 s of noise before
        // close_loop trims it to a 2.0 s loop.
        syllable(p, 0.1 + k * 0.26, 0.12, 130 + (k * 37) % 90, v[0], v[1], 0.12);
    }
    close_loop(p, 0.3);
    return p;
}

// --- the announcer -----------------------------------------------------------------

constexpr int PENTATONIC[5] = {0, 2, 4, 7, 9};

Pcm chime(int n)
{
    // k runs from 0 to 243 for numbers 501 to 744. Stepping 3k through the five pentatonic steps
    // and shifting octaves in blocks of 5 and 10 numbers spreads the pairs. For n = 501, k = 0
    // gives C5 and four semitones above it, about 659 Hz.
    const int k = n - 501;
    const double root = 523.25; // C5
    const int first = PENTATONIC[(k * 3) % 5] + 12 * ((k / 5) % 2);
    const int second = PENTATONIC[(k * 3 + 2) % 5] - 12 * ((k / 10) % 2);
    Pcm p;
    add(p, {0, 0.3, semitones(root, first), semitones(root, first), 0.35, Shape::bell, 0.003, 6});
    add(p, {0.14, 0.3, semitones(root, second), semitones(root, second), 0.35, Shape::bell, 0.003, 5});
    return p;
}

// --- anything else -----------------------------------------------------------------

// The effects without a sound of their own: blips whose pitch, shape and
// rhythm follow from the number, so that no two are alike.
Pcm blip(int n)
{
    // For n = 13, 91 % 24 = 19 semitones above 220 Hz gives about 659 Hz, and 13 % 6 = 1 picks two
    // triangle notes a major third apart.
    const double base = semitones(220, (n * 7) % 24);
    Pcm p;
    switch (n % 6) {
    case 0:
        add(p, {0, 0.2, base, base, 0.35, Shape::bell, 0.002, 14});
        break;
    case 1:
        add(p, {0, 0.09, base, base, 0.3, Shape::triangle, 0.003, 10});
        add(p, {0.08, 0.12, semitones(base, 4), semitones(base, 4), 0.3, Shape::triangle, 0.003, 14});
        break;
    case 2:
        add(p, {0, 0.09, semitones(base, 5), semitones(base, 5), 0.3, Shape::sine, 0.003, 10});
        add(p, {0.08, 0.12, base, base, 0.3, Shape::sine, 0.003, 14});
        break;
    case 3:
        add(p, {0, 0.08, base, base, 0.25, Shape::soft_square, 0.002, 25});
        break;
    case 4:
        add_noise(p, 0, 0.03, 0.3, 0.5, 80, static_cast<uint32_t>(n));
        add(p, {0, 0.14, base, base, 0.25, Shape::organ, 0.004, 18});
        break;
    default:
        add(p, {0, 0.15, base, semitones(base, 7), 0.3, Shape::triangle, 0.004, 10});
        break;
    }
    return p;
}

Pcm effect(int n)
{
    // Numbers with a recipe of their own. Each listed hum number gets a loop at its own pitch, and
    // all other numbers fall to blip.
    switch (n) {
    case 7:
        return thud(90, 0.7); // something put down
    case 8:
        return refused();
    case 10:
        return tick(1800, 0.05); // a status icon
    case 63:
        return shot(63, 110);
    case 64:
        return thud(180, 0.6); // a hit
    case 65:
        return chord_up(523.25, {0, 4, 7}, 0.06, Shape::bell); // accepted
    case 66:
        return tick(700, 0.07); // closed
    case 67:
        return tick(1200, 0.05);
    case 68:
        return tick(2400, 0.025);
    case 70:
        return thud(130, 0.6); // placed
    case 72:
        return rumble();
    case 91:
        return chord_up(392, {0, 4, 7, 12}, 0.05, Shape::triangle);
    case 92:
        return chord_up(392, {12, 7, 4, 0}, 0.05, Shape::triangle);
    case 169:
        return siren();
    case 170:
        return swoosh(false, 170); // dismissed
    case 175:
        return chord_up(880, {0, 7}, 0.1, Shape::sine); // a message
    case 186:
        return swoosh(true, 186); // picked up
    case 200:
        return crowd();
    case 205:
        return chord_up(196, {3, 0}, 0.14, Shape::organ);
    case 206:
        return chord_up(330, {0, 5, 9}, 0.1, Shape::organ);
    case 211:
        return shot(211, 140);
    case 212:
        return shot(212, 80);
    case 217:
        return fanfare(); // the hospital opens
    case 222:
        return spray(true);
    case 223:
        return spray(false);
    case 80:
    case 88:
    case 94:
    case 117:
    case 216:
    case 219:
        return hum(n);
    default:
        return blip(n);
    }
}

} // namespace

std::vector<uint8_t> game_sample(int n)
{
    // Three ranges: effects, remarks and chimes. Any other number yields an empty image.
    if (n >= 1 && n <= 241)
        return image(effect(n));
    if (n >= 270 && n <= 299)
        return image(remark(n));
    if (n >= 501 && n <= 744)
        return image(chime(n));
    return {};
}

std::vector<std::vector<uint8_t>> game_sample_images()
{
    std::vector<std::vector<uint8_t>> images;
    // images[i] holds sample i + 1. Numbers outside the three ranges leave empty entries in place,
    // so the indices stay aligned.
    for (int n = 1; n < GAME_SAMPLE_ROWS; ++n)
        images.push_back(game_sample(n));
    return images;
}

} // namespace datakit
