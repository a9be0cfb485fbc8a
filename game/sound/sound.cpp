/*
 * Starts the sound layer for the game, picks a sound heap by memory level, opens the language's
 * sample bank in it and loads the music buffer. It also plays the numbered sound effects through
 * the sample cache. init_sound turns on the player's sound, announcement and music switches only
 * for what actually started. play_sound_effect checks those switches and the bank's ready flag
 * before each effect. When no sample heap can be had, a smaller fallback heap and bank still
 * provide the shared pool; shutdown_sound frees both buffers.
 */
#include "game/sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/random.h"
#include "game/display/display.h"
#include "game/display/startup_state.h"
#include "game/settings/player_details.h"
#include "game/sound/block_pool.h"
#include "game/sound/sound_effects.h"
#include "game/view/world_view.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/datatable.h"
#include "library/memory.h"

SoundState& sound_state()
{
    static SoundState state{"Sound", 0, nullptr, 0, nullptr};
    return state;
}

void sound_state_reset() { sound_state() = SoundState{"Sound", 0, nullptr, 0, nullptr}; }

namespace {

constexpr int PAN_CENTRE = 64;
constexpr int PITCH_NORMAL = 100;
constexpr int EXIT_NO_FALLBACK_HEAP = 5;
constexpr int EXIT_LANGUAGE_BANK = 6;
constexpr int EXIT_FALLBACK_BANK = 7;

// The sound heap's rows, by memory level.
struct HeapRow {
    const char* name;
    uint32_t size;
};
// Larger memory levels get larger heaps; the level is clamped to 0..2 before indexing.
constexpr HeapRow HEAP_ROWS[3] = {{"*HEAPBUFFER1", 460800}, {"*HEAPBUFFER2", 614400}, {"*HEAPBUFFER3", 819200}};
constexpr HeapRow FALLBACK_ROW = {"*HEAPBUFFER", FALLBACK_SOUND_HEAP};
constexpr HeapRow MUSIC_ROW = {"*MIDIBUFFER", MUSIC_BUFFER_SIZE};

// Builds a data-table row that names the buffer and its size, bound to the pointer cell the load
// fills in.
GaDataTable memory_row(const HeapRow& r, uint8_t*& cell)
{
    GaDataTable row{};
    std::snprintf(row.name, sizeof row.name, "%s", r.name);
    row.buffer_cell = ga_data_cell(cell);
    row.size = r.size;
    return row;
}

// heap_size is set only when the load returns 1, so a failed load leaves the old size.
bool load_heap(const HeapRow& r)
{
    SoundState& s = sound_state();
    GaDataTable row = memory_row(r, s.heap);
    if (GaDataLoad(&row) != 1)
        return false;
    s.heap_size = r.size;
    return true;
}

// A null cell is skipped and the cell is cleared after freeing, so freeing twice does nothing.
void free_buffer(uint8_t*& cell)
{
    if (!cell)
        return;
    GaDataTable row = memory_row(FALLBACK_ROW, cell);
    GaDataFree(&row);
    cell = nullptr;
}

void settings_for_the_game(GaSoundSettings& settings)
{
    GaSoundDefaultSettings(&settings);
    settings.sound_data_directory = sound_state().directory;
    settings.driver_directory = sound_state().directory;
    settings.output_format = SAMPLE_FORMAT;
    settings.wanted = 3;
    settings.maximum_samples = 10;
    settings.stereo = 1;
    settings.hardware_scan = 1;
    // The library's own banks and sound fonts stay closed: the game plays
    // its own sample bank and music files.
    settings.no_sound_bank = 1;
    settings.no_music_bank = 1;
    settings.no_sound_font = 1;
    settings.reserved_switch = 1;
}

// View 0 over the screen down to the view's bottom, the current view: the
// sounds of things are placed in it.
void place_sound_view()
{
    set_view_rectangle(0, 0, 0, display_width(), startup_state().world_view_height);
    view_state().active_view = 0;
}

// The reason code and the note that names the bank start-up stops on.
void note_bank_failure(const char* path)
{
    StartupState& s = startup_state();
    s.reason_code = sample_bank().reason;
    const char* why = "the sample bank cannot be used";
    switch (sample_bank().reason) {
    case BANK_NOT_OPENED: why = "the sample bank is missing or cannot be opened"; break;
    case BANK_DIRECTORY: why = "the sample bank's directory is short or names samples past the file's end"; break;
    case BANK_NO_ROOM:
    case BANK_NO_POOL: why = "the sample bank's directory leaves no room for samples in the sound heap"; break;
    case BANK_SAMPLE_TOO_LARGE: why = "a sample of the bank is too large"; break;
    default: break;
    }
    std::snprintf(s.failure_note, sizeof s.failure_note, "%s: %s", path, why);
}

} // namespace

int init_sound()
{
    SoundState& s = sound_state();
    SampleBank& bank = sample_bank();
    PlayerDetails& player = player_details();
    GaSoundSettings settings;
    settings_for_the_game(settings);
    // Every switch and flag is cleared first, so each early return leaves sound, announcements and
    // music off.
    bank.ready = 0;
    s.music_available = 0;
    player.sound_on = 0;
    player.announcements_on = 0;
    player.music_on = 0;
    std::snprintf(s.directory, sizeof s.directory, "%s", "Sound");
    GaSoundStartup(&settings);

    bool have_heap = false;
    if (GaSoundIsSoundInstalled() && GaSoundIsSoundEnabled()) {
        const int level = std::clamp(ga_memory_state().memory_level, 0, 2);
        have_heap = load_heap(HEAP_ROWS[level]);
        if (have_heap) {
            char path[64];
            // The bank is chosen by the language's last digit: language 13 gives sound-3.dat in
            // the data folder.
            std::snprintf(path, sizeof path, "%s\\data\\sound-%1d.dat", s.directory, player.language % 10);
            if (!init_sample_bank(s.heap, s.heap_size, path, SAMPLE_FORMAT)) {
                note_bank_failure(path);
                // A bank that cannot be used ends start-up here, before music is set up.
                return EXIT_LANGUAGE_BANK;
            }
            place_sound_view();
            bank.ready = 1;
        }
    }
    if (GaSoundIsMusicInstalled() && GaSoundIsMusicEnabled())
        s.music_available = 1;
    if (bank.ready) {
        player.sound_on = 1;
        player.announcements_on = 1;
    }
    if (s.music_available) {
        GaDataTable row = memory_row(MUSIC_ROW, s.music_buffer);
        // Music is switched on only when its buffer loads.
        if (GaDataLoad(&row) == 1)
            player.music_on = 1;
    }
    if (!have_heap) {
        // Without a heap for samples the pool still exists: the level map
        // and the panel screens need it.
        if (!load_heap(FALLBACK_ROW)) {
            startup_state().reason_code = BANK_NO_HEAP;
            return EXIT_NO_FALLBACK_HEAP;
        }
        char path[64];
        std::snprintf(path, sizeof path, "%s\\data\\minheap.dat", s.directory);
        // The fallback bank is opened only to build the pool; bank.ready stays 0, so
        // play_sound_effect plays nothing.
        if (!init_sample_bank(s.heap, s.heap_size, path, SAMPLE_FORMAT)) {
            note_bank_failure(path);
            return EXIT_FALLBACK_BANK;
        }
    }
    return 0;
}

void shutdown_sound()
{
    SoundState& s = sound_state();
    GaSoundShutdown();
    close_sample_bank();
    sample_bank().ready = 0;
    shared_pool_reset();
    free_buffer(s.heap);
    free_buffer(s.music_buffer);
    s.heap_size = 0;
    s.music_available = 0;
}

int sound_volume_at(int x, int width, int volume)
{
    // Volume falls linearly from the middle. On a 640-wide screen h is 320, and x 160 lies 160
    // from the middle, giving (320 - 160) * volume / 320, half volume. x 0 gives none, and columns
    // past the screen clamp to 0.
    const int h = width / 2;
    if (h <= 0)
        return volume;
    const int distance = x > h ? x - h : h - x;
    return std::clamp((h - distance) * volume / h, 0, volume);
}

// Pan runs from 0 at the left to 127 at the right: x 320 on a 640-wide screen gives 63; a zero
// width gives the centre, 64.
int sound_pan_at(int x, int width) { return width > 0 ? std::clamp(x * 127 / width, 0, 127) : PAN_CENTRE; }

GaSampleSlot* play_sound_effect(int32_t owner, Sound sound, int x, int y)
{
    const int effect = number_of(sound);
    // Nothing plays with sound switched off, the bank not ready, or a number past the table.
    if (!player_details().sound_on || !sample_bank().ready || effect >= SOUND_EFFECTS)
        return nullptr;
    const SoundEffect& e = sound_effect(effect);
    int sample = e.sample;
    int pitch = PITCH_NORMAL;
    switch (e.kind) {
    case EFFECT_PLAY:
        break;
    case EFFECT_STOP:
        // A stop row ends its sample under this owner and plays nothing.
        GaSoundStopSample(owner, e.sample);
        return nullptr;
    case EFFECT_PITCH_SET:
    case EFFECT_SAMPLE_SET: {
        const SoundSet& set = e.kind == EFFECT_PITCH_SET ? pitch_set(e.set) : sample_set(e.set);
        if (set.count == 0)
            return nullptr;
        (e.kind == EFFECT_PITCH_SET ? pitch : sample) = set.values[secondary_random() % set.count];
        break;
    }
    case EFFECT_PITCH_RANGE: {
        const SoundSet& set = pitch_set(e.set);
        const int lowest = set.values[0];
        const int highest = set.values[1];
        // The draw lies from lowest up to one below highest, so set 4 gives 95 to 104; equal or
        // reversed bounds give lowest.
        pitch = highest > lowest ? lowest + secondary_random() % (highest - lowest) : lowest;
        break;
    }
    default:
        // The closing row, of kind EFFECT_NONE, and any unknown kind play nothing.
        return nullptr;
    }
    const int full = player_details().second_volume;
    int volume = full;
    int pan = PAN_CENTRE;
    // Placement needs both coordinates; otherwise the effect plays at full volume, centred.
    if (x != -1 && y != -1) {
        volume = sound_volume_at(x, display_width(), full);
        pan = sound_pan_at(x, display_width());
    }
    return play_cached_sample(owner, sample, volume, pan, pitch, static_cast<int8_t>(e.loop), e.slot_rule);
}

void stop_all_samples() { GaSoundStopAllSamples(); }

void stop_sound_effect(int32_t owner, Sound effect)
{
    if (const int n = number_of(effect); n < SOUND_EFFECTS)
        GaSoundStopSample(owner, sound_effect(n).sample);
}

// Plays under the general channel with no position, so at full volume and centre pan.
void play_world_sound(Sound effect) { play_sound_effect(SOUND_GENERAL, effect, -1, -1); }
