// The library's sound layer over the sound kit (platform/soundkit.h): one
// digital driver with a table of sample slots, one music driver with one
// sequence, the layer's own sample and song banks (SOUND.DAT, MUSIC.DAT),
// fades on a 20 Hz kit timer, a chain of bank samples on a voice of its own,
// a few kit timers for the program, and a numbered diagnostic log on
// standard output when GW_DEBUG_AUDIO is set. Environment settings of prefix
// GW_FORCE_ change the caller's settings at start-up.
//
// Nothing here fails loudly: a half (digital or music) that cannot start is
// switched off, and every later operation checks the installed, allowed and
// on switches of its half and does nothing when one is off.
//
// Kit callbacks (the fade tick, the chain's end-of-sample step, timers given
// to GaSoundTimerStart) are delivered on the main thread by
// platform::audio_pump(), so they never run in the middle of a layer call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/soundkit.h"

// --- settings ---------------------------------------------------------------

struct GaSoundSettings {
    const char* sound_data_directory; // holds SOUND.DAT; null keeps "sound"
    const char* music_data_directory; // holds MUSIC.DAT and sound fonts; null keeps "sound"
    const char* driver_directory;     // for the kit; null leaves the kit's default
    uint16_t output_format;           // requested sample format code; 0 no samples
    uint16_t wanted;                  // bit 0 music, bit 1 sound
    uint8_t maximum_samples;          // sample slots, at most GA_SOUND_SLOTS
    uint8_t stereo;                   // 0: pan is never applied
    uint8_t hardware_scan;            // 0: the kit must not try other I/O settings
    uint8_t danger_music_off;         // stored only
    uint8_t no_sound_bank;            // 1: never load SOUND.DAT
    uint8_t no_music_bank;            // 1: never load MUSIC.DAT
    uint8_t no_sound_font;            // 1: never load an AWE32 sound font
    uint8_t reserved_switch;          // stored only
    uint8_t reserved_switch_2;        // no effect
    uint8_t cd_audio;                 // no effect: there is no CD audio
};

GaSoundSettings* GaSoundDefaultSettings(GaSoundSettings* settings);

// --- state -------------------------------------------------------------------

constexpr int GA_SOUND_SLOTS = 32;
constexpr int GA_SOUND_TIMER_SLOTS = 5;
constexpr int GA_SOUND_DIRECTORY_SIZE = 144;
constexpr int GA_SOUND_LOG_SIZE = 452;
constexpr int GA_SOUND_FORMATS = 9;
constexpr int GA_MUSIC_TYPES = 4;
constexpr uint32_t GA_SOUND_BANK_SLACK = 256; // bytes beyond the largest part
constexpr uint32_t GA_SOUND_ROW_SIZE = 32;    // a row of a sample or song table
constexpr uint32_t GA_SOUND_ROW_IMAGE = 18;   // where a row keeps its image's offset

// Output format codes, in bank order.
constexpr uint16_t GA_SOUND_FORMAT_CODES[GA_SOUND_FORMATS] = {1644, 1640, 1622, 1620, 1611, 1610, 822, 811, 800};

enum GaFadeState : uint8_t { GA_FADE_NONE = 0, GA_FADE_RISING = 1, GA_FADE_FALLING = 2 };

// One kit voice and what the program asked of it.
struct GaSampleSlot {
    AilSample* voice;
    int32_t volume;         // 0 to 127
    uint16_t pitch;         // percent of the image's rate
    uint16_t pan;           // 0 left, 64 centre, 127 right
    uint16_t fade_target;
    int32_t sound_id;
    int16_t sample_number;
    uint8_t fade_state;     // GaFadeState
    uint8_t end_at_target;
    uint8_t fade_step;      // 1 to 5 volume units a tick
    uint8_t user_flags;     // the caller's; cleared when a sample starts
    int32_t priority;
};

struct GaSoundTimerSlot {
    uint32_t handle; // the kit's timer
    uint8_t in_use;
};

// A bank's buffers: the data part and its table, each allocated for the
// largest part of the chosen format or type, plus slack. Table rows keep
// their images' offsets into the data part (they are not turned into
// addresses); GaSoundSampleImage and GaSoundSongImage give the images.
struct GaSoundBank {
    uint8_t* data;
    uint8_t* table;
    uint32_t data_size;   // allocated, without the slack
    uint32_t table_size;  // allocated, without the slack
    uint32_t data_loaded; // bytes of the loaded data part
    uint32_t table_used;  // the loaded entry's table size
    uint16_t count;       // samples or songs
    char path[GA_SOUND_DIRECTORY_SIZE + 16];
};

// Fade timer and chain.
struct GaSoundFades {
    AilTimer timer; // -1 none
    uint8_t running;
    uint8_t stop_request;
    uint8_t any_fading;
};

struct GaSoundChain {
    AilSample* voice; // allocated on first use, lives until the kit shuts down
    uint8_t allocated;
    uint8_t position; // 0 to 8
    uint8_t busy;
};

// The AWE32 sound font (conventional-memory blocks by selector, 0 none).
struct GaSoundFont {
    char name[12];
    uint16_t transfer_buffer;
    uint16_t sample_block;
    uint16_t parameter_block;
    // The kit's raw driver call; tests put a driver of their own here.
    void (*call_driver)(AilDriver* driver, int32_t function, const AilDriverRegisters* in,
                        AilDriverRegisters* out);
};

struct GaSoundState {
    uint8_t SoundAble;
    uint8_t sound_on;
    uint8_t MusicAble;
    uint8_t music_on;
    uint8_t sound_installed;
    uint8_t music_installed;
    uint8_t stereo;
    uint8_t hardware_scan;
    uint8_t kit_started;
    uint8_t debug_log;
    uint8_t sound_font_loaded;
    uint8_t no_sound_bank;
    uint8_t no_music_bank;
    uint8_t no_sound_font;
    uint8_t danger_music_off;
    uint8_t reserved_switch;

    int32_t maximum_samples;
    int32_t hardware_rate;
    int32_t digital_master_volume;
    int32_t music_master_volume;
    int32_t digital_volume_override; // 0 none
    int32_t music_volume_override;   // 0 none
    int32_t cd_audio_volume;         // stored only
    uint16_t output_format;

    int32_t current_sound_bank; // -1 none
    char sound_directory[GA_SOUND_DIRECTORY_SIZE];
    char music_directory[GA_SOUND_DIRECTORY_SIZE];

    AilDigitalDriver* digital_driver;
    AilMidiDriver* music_driver;
    AilSequence* sequence;
    AilIniRecord digital_ini;
    AilIniRecord music_ini;

    char music_type[6];
    uint8_t music_type_forced;
    uint16_t song_started;

    GaSoundTimerSlot timers[GA_SOUND_TIMER_SLOTS];
    char log[GA_SOUND_LOG_SIZE];

    // A row in front of the table, never used, so that "first row − 1"
    // (no slots) is a row too.
    GaSampleSlot slot_rows[1 + GA_SOUND_SLOTS];
    GaSampleSlot* last_slot; // last row in use; slot_rows when none

    GaSoundBank samples;
    GaSoundBank songs;
    GaSoundFades fades;
    GaSoundChain chain;
    GaSoundFont font;
};

GaSoundState& ga_sound_state();
// Initial values (nothing installed); frees nothing and leaves the kit
// alone: tests reset the kit and the heap themselves.
void GaSoundStateReset();

// --- start-up, shut-down, switches ------------------------------------------

void GaSoundStartup(GaSoundSettings* settings);
void GaSoundShutdown();
void GaSoundStopMusic();
void GaSoundStopSound();
void GaSoundSetDigitalMasterVolume(int32_t volume);
void GaSoundSetMusicMasterVolume(int32_t volume);
// Slot 1 to 5, or 0 when none is free or nothing is installed.
int GaSoundTimerStart(uint16_t frequency, AilTimerCallback callback);
void GaSoundTimerRelease(int slot);
void GaSoundLog(const char* text);
int GaSoundFileExists(const char* name);

uint8_t GaSoundIsSoundEnabled();
uint8_t GaSoundIsMusicEnabled();
uint8_t GaSoundIsSoundOn();
uint8_t GaSoundIsMusicOn();
uint8_t GaSoundIsSoundInstalled();
uint8_t GaSoundIsMusicInstalled();
uint8_t GaSoundIsStereo();
uint16_t GaSoundGetSampleCount();
uint16_t GaSoundGetSongCount();
int32_t GaSoundGetDigitalMasterVolume();
int32_t GaSoundGetMusicMasterVolume();
AilDigitalDriver* GaSoundGetDigitalDriver();
AilMidiDriver* GaSoundGetMusicDriver();
GaSampleSlot* GaSoundGetSampleSlots();
GaSampleSlot* GaSoundGetSampleSlotsEnd();
AilSequence* GaSoundGetSequence();

// --- banks -------------------------------------------------------------------

void GaSoundChooseSampleFormat();
// 1 allocated, 0 cannot allocate, -1 no SOUND.DAT, -2 no part for the format.
int GaSoundAllocateBank(uint16_t format);
// 0 loaded, 1 not.
int GaSoundLoadBank(uint8_t bank);
bool GaSoundReadBankPart(int file, int format_index);
void GaSoundRelocateSampleTable();
void GaSoundFreeBank();
int GaSoundAllocateMusicBank();
int GaSoundLoadMusicBank(uint16_t bank);
bool GaSoundReadMusicBankPart(int file, int type_index);
void GaSoundRelocateSongTable();
void GaSoundFreeMusicBank();
void GaSoundEndSong();
// Sample (song) n of the loaded bank, 1 to the count, and its bytes up to
// the end of the data part; null when there is none or its row points
// outside the data part.
const uint8_t* GaSoundSampleImage(int n, uint32_t* size);
const uint8_t* GaSoundSongImage(int n, uint32_t* size);

// --- samples, fades, chain, music ---------------------------------------------

// Plays an image of `image_size` bytes in a slot chosen by `rule` (1 any free
// slot; 2 only when this id and number are not playing; 3 the slot of this
// id and number, else of this id and priority, else a free one).
GaSampleSlot* GaSoundPlaySample(int32_t id, int16_t number, int32_t volume, int32_t pan, uint16_t pitch,
                                int8_t loops, uint8_t rule, const void* image, uint32_t image_size,
                                int32_t priority);
void GaSoundStopSample(int32_t id, int16_t number);
void GaSoundStopSampleLooping(int32_t id, int16_t number);
uint8_t GaSoundIsSamplePlaying(int32_t id, int16_t number, AilSample* voice);
void GaSoundSetSamplePan(int32_t id, int16_t number, uint16_t pan, AilSample* voice);
void GaSoundSetSampleVolume(int32_t id, int16_t number, int16_t volume, AilSample* voice);
void GaSoundStopAllSamples();
void GaSoundFadeSample(int32_t id, int16_t number, uint16_t target, uint8_t type, uint8_t end_at_target);
void GaSoundStopFades();
void GaSoundFadeTimerTick(AilTimer timer);
void GaSoundPlaySampleChain(int a, int b, int c, int d, int e, int f, int g, int h);
void GaSoundChainStep(AilSample* voice);
void GaSoundStopSampleChain();
// Plays an XMIDI image of `image_size` bytes on the one sequence.
void GaSoundPlayMusic(uint8_t volume, const void* image, uint32_t image_size);
void GaSoundSetMusicVolume(uint16_t ms, uint8_t volume);

// --- AWE32 sound fonts ---------------------------------------------------------

void GaSoundFontLoad(const char* name);
void GaSoundFontUnload();
int32_t GaSoundFontQuery();
int GaSoundFontBegin();
#pragma pack(push, 1)
// The bank layout the driver returns (request 23), in conventional memory.
struct GaSoundFontLayout {
    int16_t preset_count;
    uint32_t preset_offset;
    uint32_t sample_offset;
    uint32_t sample_size;
};
#pragma pack(pop)
static_assert(sizeof(GaSoundFontLayout) == 14);
static_assert(offsetof(GaSoundFontLayout, preset_offset) == 2);
static_assert(offsetof(GaSoundFontLayout, sample_offset) == 6);
static_assert(offsetof(GaSoundFontLayout, sample_size) == 10);
// Null when the driver fails or points outside conventional memory.
const GaSoundFontLayout* GaSoundFontHeader();
int GaSoundFontSendPresets();
int GaSoundFontSendSamples();
int GaSoundFontRelease();
