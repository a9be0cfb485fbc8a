/*
 * Composes the sample data set's music from numbers alone. compose turns one TUNES entry into a
 * 16-bar XMIDI song of held chords, a bass line, a melody and drums, driven by a small seeded
 * random generator. game_music collects the images in table order, and music_list_text lists the
 * same tracks by file and title.
 */
#include "tools/datakit/game_music.h"

#include "tools/datakit/xmidi_writer.h"

namespace datakit {

namespace {

// Channel 9, counted from 0, is the General MIDI percussion channel, where notes 36, 38 and 42 are
// the bass drum, snare and closed hi-hat.
constexpr uint8_t DRUMS = 9;
constexpr uint8_t KICK = 36;
constexpr uint8_t SNARE = 38;
constexpr uint8_t HAT = 42;

struct Tune {
    const char* file;
    const char* title;
    int beat_ticks; // 120 Hz ticks a beat
    uint8_t key;    // MIDI note of the key's root
    bool minor;
    int progression[8]; // scale degrees (0 to 6), one a bar, played twice
    uint8_t melody_program;
    uint8_t chord_program;
    uint8_t bass_program;
    uint32_t seed;
};

// Our own tunes: the numbers below are all there is to them.
constexpr Tune TUNES[] = {
    {"morning.xmi", "Morning Rounds", 70, 60, false, {0, 5, 3, 4, 0, 5, 1, 4}, 11, 4, 32, 1},
    {"corridor.xmi", "Corridor Shuffle", 60, 65, false, {0, 3, 0, 4, 5, 3, 1, 4}, 73, 0, 33, 2},
    {"nightshift.xmi", "Night Shift", 84, 57, true, {0, 5, 2, 6, 0, 3, 4, 4}, 0, 89, 32, 3},
};

constexpr int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};

// Maps a scale degree, which may be negative or above 6, to a MIDI note. The octave uses floor
// division, so negative degrees wrap downwards. For key 60 major, degree 9 gives octave 1 and
// scale[2] = 4, so note 76; degree -1 gives octave -1 and scale[6] = 11, so note 59.
int scale_note(const Tune& t, int degree)
{
    const int* scale = t.minor ? MINOR : MAJOR;
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    return t.key + 12 * octave + scale[degree - 7 * octave];
}

std::vector<uint8_t> compose(const Tune& t)
{
    XmidiSong song;
    song.events.push_back(xmidi_program(0, 0, t.melody_program));
    song.events.push_back(xmidi_program(0, 1, t.chord_program));
    song.events.push_back(xmidi_program(0, 2, t.bass_program));
    // Controller 7 is MIDI channel volume: the melody leads at 100, the chords sit back at 70.
    song.events.push_back(xmidi_controller(0, 0, 7, 100));
    song.events.push_back(xmidi_controller(0, 1, 7, 70));
    song.events.push_back(xmidi_controller(0, 2, 7, 95));
    // A linear congruential generator seeded from the tune, using its upper bits modulo n. The
    // order of every next() call below fixes the tune, so adding, removing or moving a call
    // changes the music.
    uint32_t random = t.seed;
    const auto next = [&random](uint32_t n) {
        random = random * 1103515245u + 12345u;
        return (random >> 16) % n;
    };
    const uint32_t beat = static_cast<uint32_t>(t.beat_ticks);
    // At 70 ticks a beat a bar is 280 ticks. The 16 bars play the eight-bar progression twice.
    const uint32_t bar = 4 * beat;
    int melody = 7; // degrees above the root's octave
    for (int b = 0; b < 16; ++b) {
        const int degree = t.progression[b % 8];
        const uint32_t at = static_cast<uint32_t>(b) * bar;
        // Chords: the triad held over the bar.
        for (int k = 0; k < 3; ++k)
            song.events.push_back(
                xmidi_note(at, 1, static_cast<uint8_t>(scale_note(t, degree + 2 * k)), 60, bar - beat / 4));
        // Bass: root and fifth on the beats.
        for (int q = 0; q < 4; ++q)
            song.events.push_back(xmidi_note(at + q * beat, 2,
                                             static_cast<uint8_t>(scale_note(t, degree + (q % 2 ? 4 : 0)) - 24), 90,
                                             beat - beat / 8));
        // Melody: steps towards a chord tone, in eighths and quarters.
        uint32_t pos = 0;
        while (pos < bar) {
            // An eighth when one in three draws says so, or when a quarter would cross the bar
            // end. The draw always runs first, since || evaluates left to right.
            const uint32_t length = (next(3) == 0 || pos + beat > bar) ? beat / 2 : beat;
            // The target is the chord's root, third or fifth, an octave up.
            const int target = degree + 2 * static_cast<int>(next(3)) + 7;
            // The melody moves at most one degree towards the target, sometimes leaps two, and is
            // kept between degrees 2 and 13.
            melody += melody < target ? 1 : melody > target ? -1 : 0;
            if (next(5) == 0)
                melody += next(2) ? 2 : -2;
            if (melody < 2)
                melody = 2;
            if (melody > 13)
                melody = 13;
            // The second half of the last bar stays silent before the closing chord.
            const bool rest = b == 15 && pos >= 2 * beat;
            if (!rest)
                song.events.push_back(xmidi_note(at + pos, 0, static_cast<uint8_t>(scale_note(t, melody)),
                                                 static_cast<uint8_t>(78 + next(20)), length - length / 6));
            pos += length;
        }
        // Percussion: kick and snare, a hat on every eighth.
        for (int e = 0; e < 8; ++e) {
            const uint32_t when = at + static_cast<uint32_t>(e) * beat / 2;
            // Hats are louder on the beat (55) than between beats (40). The kick falls on beats 1
            // and 3, the snare on 2 and 4.
            song.events.push_back(xmidi_note(when, DRUMS, HAT, e % 2 ? 40 : 55, beat / 4));
            if (e == 0 || e == 4)
                song.events.push_back(xmidi_note(when, DRUMS, KICK, 80, beat / 4));
            if (e == 2 || e == 6)
                song.events.push_back(xmidi_note(when, DRUMS, SNARE, 60, beat / 4));
        }
    }
    // A final tonic on the chord and bass channels, two beats long, right after the sixteenth bar.
    song.events.push_back(xmidi_note(16 * bar, 1, static_cast<uint8_t>(scale_note(t, 0)), 60, 2 * beat));
    song.events.push_back(xmidi_note(16 * bar, 2, static_cast<uint8_t>(scale_note(t, 0) - 24), 80, 2 * beat));
    return write_xmidi({song});
}

} // namespace

std::vector<MusicFile> game_music()
{
    std::vector<MusicFile> out;
    for (const Tune& t : TUNES)
        out.push_back({t.file, t.title, compose(t)});
    return out;
}

std::string music_list_text(const std::vector<MusicFile>& tracks)
{
    std::string text;
    for (const MusicFile& m : tracks)
        text += m.file + "\r\n" + m.title + "\r\n";
    return text;
}

} // namespace datakit
