#include "game/sound/music.h"

#include <cstdio>
#include <cstring>

#include "game/core/ticks.h"
#include "game/settings/player_details.h"
#include "game/sound/sound.h"
#include "library/clock.h"
#include "library/files.h"
#include "library/memory.h"

MusicState& music_state()
{
    static MusicState state;
    return state;
}

void music_state_reset() { music_state() = MusicState{}; }

namespace {

constexpr int LIST_END_MARK = 0xFF;

void music_path(char* out, size_t size, const char* name)
{
    std::snprintf(out, size, "%s\\midi/%s", sound_state().directory, name);
}

// A track's file name comes from the list: it names a file in the midi
// folder and nothing else.
bool plain_file_name(const char* name)
{
    if (!name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strpbrk(name, "\\/:") == nullptr;
}

// A track is a file of the midi folder that opens: a folder of that name,
// or a file that cannot be read, is none.
bool track_file_opens(const char* name)
{
    if (!plain_file_name(name))
        return false;
    char path[64];
    music_path(path, sizeof path, name);
    const int handle = GaFileOpen(path, GA_FILE_READ_ONLY);
    if (handle < 0)
        return false;
    GaFileClose(handle);
    return true;
}

// Loads track n into the music buffer and starts it; false when it cannot
// be loaded (missing, or larger than the buffer).
bool start_track(int n)
{
    SoundState& s = sound_state();
    const MusicTrack& t = music_state().tracks[n];
    if (!s.music_buffer || !plain_file_name(t.file))
        return false;
    char path[64];
    music_path(path, sizeof path, t.file);
    const int length = GaFileLoadAt(path, s.music_buffer, MUSIC_BUFFER_SIZE);
    if (length <= 0)
        return false;
    GaSoundPlayMusic(player_details().music_volume, s.music_buffer, static_cast<uint32_t>(length));
    return true;
}

void end_sequence()
{
    if (AilSequence* q = GaSoundGetSequence())
        AIL_end_sequence(q);
}

// Steps through the tracks (+1 or -1, wrapping) to the first enabled one
// that loads; music stops being wanted when none does.
void step_track(int direction)
{
    MusicState& m = music_state();
    m.music_wanted = 1;
    if (music_unavailable())
        return;
    if (m.music_repeat) {
        if (m.current < m.track_count && m.enabled[m.current] && !start_track(m.current))
            m.music_wanted = 0;
        return;
    }
    for (int tries = 0; tries < m.track_count; ++tries) {
        m.current = static_cast<uint8_t>((m.current + m.track_count + direction) % m.track_count);
        if (m.enabled[m.current] && start_track(m.current)) {
            m.music_playing = 1;
            return;
        }
    }
    m.music_wanted = 0;
}

// The next line of `text` (up to `end`), cut at its first character that is
// not printable within the first `field` characters and to `field` - 1;
// the position after the line's end. `empty` tells a line with nothing
// before its LF or CR LF.
const char* take_line(const char* text, const char* end, char* out, int field, bool& empty)
{
    int n = 0;
    bool cut = false;
    const char* p = text;
    const char* line_end = text;
    while (line_end < end && *line_end != '\n')
        ++line_end;
    empty = line_end == text || (line_end == text + 1 && *text == '\r');
    for (; p < end && *p != '\n'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7E || n >= field - 1 || cut) {
            cut = true;
            continue;
        }
        out[n++] = static_cast<char>(c);
    }
    out[n] = '\0';
    return p < end ? p + 1 : p;
}

} // namespace

void init_music()
{
    MusicState& m = music_state();
    for (uint8_t& e : m.enabled)
        e = 1;
    m.music_wanted = 1;
    m.current = MUSIC_FIRST_CURRENT;
    read_music_list();
}

void read_music_list()
{
    MusicState& m = music_state();
    m.track_count = 0;
    for (MusicTrack& t : m.tracks)
        t = MusicTrack{};
    char path[64];
    music_path(path, sizeof path, "midi.txt");
    const int length = GaFileLength(path);
    char* text = length >= 0 ? static_cast<char*>(GaMemoryAlloc(static_cast<uint32_t>(length) + 1)) : nullptr;
    const int file = text ? GaFileOpen(path, GA_FILE_READ_ONLY) : -1;
    const bool read = file >= 0 && GaFileRead(file, text, static_cast<uint32_t>(length)) == length;
    if (file >= 0)
        GaFileClose(file);
    if (!read) {
        // Only the music goes: the sound effects do not depend on the list.
        m.music_wanted = 0;
        if (text)
            GaMemoryFree(text);
        return;
    }
    // The line reader's end mark, 0xFF, ends the text where the file holds
    // one; an empty line ends the list as the reader finds no line there.
    const char* p = text;
    const auto* mark = static_cast<const char*>(std::memchr(text, LIST_END_MARK, static_cast<size_t>(length)));
    const char* end = mark ? mark : text + length;
    bool empty = false;
    while (p < end && m.track_count < MUSIC_TRACKS) {
        MusicTrack& t = m.tracks[m.track_count];
        p = take_line(p, end, t.file, MUSIC_NAME_SIZE, empty);
        if (empty) {
            t = MusicTrack{};
            break;
        }
        if (!track_file_opens(t.file)) {
            t = MusicTrack{};
            continue;
        }
        p = take_line(p, end, t.title, MUSIC_TITLE_SIZE, empty);
        ++m.track_count;
        if (empty)
            break;
    }
    GaMemoryFree(text);
}

bool music_unavailable()
{
    const MusicState& m = music_state();
    if (game_clock().paused || !player_details().music_on || !sound_state().music_available || !m.music_wanted ||
        !m.music_playing)
        return true;
    AilSequence* q = GaSoundGetSequence();
    return q && AIL_sequence_status(q) == AIL_SEQUENCE_PLAYING;
}

void next_music_track() { step_track(1); }

void previous_music_track() { step_track(-1); }

void play_music_track(int n)
{
    MusicState& m = music_state();
    end_sequence();
    if (!player_details().music_on || !sound_state().music_available || !m.music_wanted)
        return;
    if (n >= 0 && n < m.track_count && m.enabled[n] && start_track(n)) {
        m.current = static_cast<uint8_t>(n);
        m.music_playing = 1;
        return;
    }
    next_music_track();
}

void start_level_music()
{
    MusicState& m = music_state();
    if (m.track_count == 0)
        return;
    m.music_wanted = 1;
    if (player_details().music_on)
        play_music_track(static_cast<int>(GaTimerMilliseconds() % m.track_count));
}

void stop_music()
{
    MusicState& m = music_state();
    m.music_playing = 0;
    m.music_repeat = 0;
    end_sequence();
}

void end_music_sequence() { end_sequence(); }

void pause_music()
{
    if (AilSequence* q = GaSoundGetSequence())
        AIL_stop_sequence(q);
}

void resume_music()
{
    const MusicState& m = music_state();
    if (m.music_wanted && sound_state().music_available && m.music_playing)
        if (AilSequence* q = GaSoundGetSequence())
            AIL_resume_sequence(q);
}
