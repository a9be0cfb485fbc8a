// The sound layer's start-up, environment overrides, shut-down, master
// volumes, timer table, log and accessors.
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/files.h"
#include "library/memory.h"
#include "library/sound_internal.h"

namespace {

// Each directory field points at a text of its own.
const char DEFAULT_SOUND_DIRECTORY[] = "Sound";
const char DEFAULT_MUSIC_DIRECTORY[] = "Sound";
const char DEFAULT_DRIVER_DIRECTORY[] = "Sound";

constexpr int BUILD_NUMBER = 11;
constexpr const char* BUILD_STAMP = "native sound layer";

void set_initial_values(GaSoundState& s);

// Returns the one shared state. The function-local static is built on the first call, and the
// `ready` initialiser runs set_initial_values on it exactly once. Every other function in the file
// reaches the state through here, so no caller sees it before its defaults are in.
GaSoundState& storage()
{
    static GaSoundState s;
    static const bool ready = (set_initial_values(s), true);
    (void)ready;
    return s;
}

// snprintf cuts the text to size - 1 characters and always ends it with a terminator when size is
// above zero. A null source gives an empty text.
void copy_text(char* to, size_t size, const char* from)
{
    std::snprintf(to, size, "%s", from ? from : "");
}

// Decimal text by the usual rule: leading blanks, an optional sign, digits;
// no digits gives 0. Values beyond 32 bits stop at the limit.
int32_t read_number(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
        // The cap is one above INT32_MAX so that a negative input can still reach INT32_MIN, and
        // so the int64_t never overflows on long digit runs. For example, "-99999999999" caps at
        // 2147483648 and becomes -2147483648, while "99999999999" caps the same way and is cut to
        // 2147483647 below.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// Keeps a volume within 0..127. For example, 200 gives 127 and -5 gives 0.
int clamp_volume(int32_t v) { return v < 0 ? 0 : v > 127 ? 127 : v; }

// The value of a driver override: "file io irq dma8 dma16", io in
// hexadecimal. What is missing stays 0.
void read_driver_override(const char* text, char* file, size_t file_size, AilIoParameters& io)
{
    std::memset(&io, 0, sizeof io);
    file[0] = 0;
    char name[128] = {};
    unsigned int port = 0;
    int irq = 0, dma8 = 0, dma16 = 0;
    // `%127s` keeps the name within the 128-byte buffer. sscanf stops at the first field that does
    // not match, and `got` counts the fields read. An empty text gives EOF, so every field stays
    // 0. For example, "SB16.DIG 220 5 1" gives got 4: io 0x220, irq 5, dma8 1 and dma16 0.
    const int got = std::sscanf(text, "%127s %x %d %d %d", name, &port, &irq, &dma8, &dma16);
    if (got >= 1)
        copy_text(file, file_size, name);
    if (got >= 2)
        io.io = static_cast<int16_t>(port);
    if (got >= 3)
        io.irq = static_cast<int16_t>(irq);
    if (got >= 4)
        io.dma_8_bit = static_cast<int16_t>(dma8);
    if (got >= 5)
        io.dma_16_bit = static_cast<int16_t>(dma16);
}

void start_kit()
{
    GaSoundState& s = storage();
    // kit_started keeps AIL_startup from running a second time when both halves start.
    if (s.kit_started)
        return;
    // The allocator hooks are installed before AIL_startup, so the kit's memory comes from the
    // layer's own allocator.
    MilesSetAllocFunction(GaMemoryAlloc);
    MilesSetFreeFunction(GaMemoryFree);
    AIL_startup();
    s.kit_started = 1;
}

// A digital half that cannot go on: the kit goes too unless music may still
// start or run.
void disable_digital()
{
    GaSoundState& s = storage();
    if (!s.MusicAble)
        ga_sound_kit_shutdown();
    // Clearing both the ability and the switch makes ga_sound_samples_ready false from here on.
    s.SoundAble = 0;
    s.sound_on = 0;
}

void disable_music()
{
    GaSoundState& s = storage();
    if (!s.SoundAble)
        ga_sound_kit_shutdown();
    s.MusicAble = 0;
    s.music_on = 0;
}

void uninstall_music_driver()
{
    GaSoundState& s = storage();
    AIL_uninstall_MDI_driver(s.music_driver);
    s.music_driver = nullptr;
    // The sequence was allocated from this driver, so its pointer is dropped along with the
    // driver.
    s.sequence = nullptr;
}

void apply_overrides(GaSoundSettings& settings)
{
    GaSoundState& s = storage();
    const char* v;
    // Each override acts only when its variable is set. The flag-style ones act on presence alone,
    // whatever their value. maximum_samples is cut to 8 bits, so a value of 300 becomes 44.
    if ((v = std::getenv("GW_FORCE_MAX_SAMPLES"))) {
        settings.maximum_samples = static_cast<uint8_t>(read_number(v));
        ga_sound_logf("System override - ForceMaxNumberOfSamples %d\n", settings.maximum_samples);
    }
    if ((v = std::getenv("GW_FORCE_SOUND_TYPE"))) {
        settings.output_format = static_cast<uint16_t>(read_number(v));
        ga_sound_logf("System override - ForceSoundType %d\n", settings.output_format);
    }
    if (std::getenv("GW_FORCE_SOUND_DISABLE")) {
        // These write the state directly, so the `wanted` bits in GaSoundStartup can only clear
        // the halves further, never bring one back.
        s.SoundAble = 0;
        ga_sound_logf("System override - ForceSoundDisable \n");
    }
    if (std::getenv("GW_FORCE_MUSIC_DISABLE")) {
        s.MusicAble = 0;
        ga_sound_logf("System override - ForceMusicDisable \n");
    }
    if (std::getenv("GW_FORCE_REDBOOK_DISABLE")) {
        settings.cd_audio = 0;
        ga_sound_logf("System override - ForceRedbookDisable \n");
    }
    if (std::getenv("GW_FORCE_DANGER_MUSIC_DISABLE")) {
        settings.danger_music_off = 1;
        ga_sound_logf("System override - ForceDangerMusicDisable\n");
    }
    if (std::getenv("GW_FORCE_LOAD_SOUNDS_DISABLE")) {
        settings.no_sound_bank = 1;
        ga_sound_logf("System override - ForceLoadSoundsDisable\n");
    }
    if (std::getenv("GW_FORCE_LOAD_MUSIC_DISABLE")) {
        settings.no_music_bank = 1;
        ga_sound_logf("System override - ForceLoadMusicDisable\n");
    }
    if (std::getenv("GW_FORCE_SOUNDFONT_LOAD_DISABLE")) {
        settings.no_sound_font = 1;
        ga_sound_logf("System override - ForceSoundfontLoadDisable\n");
    }
    if ((v = std::getenv("GW_FORCE_SOUND_MASTER_VOLUME"))) {
        // A value of 0 here reads the same as no override, because both master-volume functions
        // test the override for nonzero.
        s.digital_volume_override = read_number(v);
        ga_sound_logf("System override - ForceSoundMasterVolume %d\n", s.digital_volume_override);
    }
    if ((v = std::getenv("GW_FORCE_MIDI_MASTER_VOLUME"))) {
        s.music_volume_override = read_number(v);
        ga_sound_logf("System override - ForceMidiMasterVolume %d\n", s.music_volume_override);
    }
    if ((v = std::getenv("GW_FORCE_REDBOOK_VOLUME"))) {
        s.cd_audio_volume = read_number(v);
        ga_sound_logf("System override - ForceRedbookVolume %d\n", s.cd_audio_volume);
    }
    if (std::getenv("GW_FORCE_MONO")) {
        settings.stereo = 0;
        ga_sound_logf("System override - ForceMono\n");
    }
    if ((v = std::getenv("GW_FORCE_SYSTEM_PLAYBACK_RATE"))) {
        s.hardware_rate = read_number(v);
        ga_sound_logf("System override - ForceSystemPlaybackRate %d\n", s.hardware_rate);
    }
    if ((v = std::getenv("GW_FORCE_SOUND_DRIVER_PATH"))) {
        // The setting keeps the pointer getenv returned rather than a copy. GaSoundStartup copies
        // the data paths into the state later.
        settings.driver_directory = v;
        ga_sound_logf("System override - ForceSoundDriverPath %s\n", v);
    }
    if ((v = std::getenv("GW_FORCE_SOUND_DATA_PATH"))) {
        settings.sound_data_directory = v;
        ga_sound_logf("System override - ForceSoundDataPath %s\n", v);
    }
    if ((v = std::getenv("GW_FORCE_MUSIC_DATA_PATH"))) {
        settings.music_data_directory = v;
        ga_sound_logf("System override - ForceMusicDataPath %s\n", v);
    }
    if ((v = std::getenv("GW_FORCE_MIDI_TYPE"))) {
        // A forced type is copied as given, and music_type_forced stops start_music from detecting
        // or changing it.
        copy_text(s.music_type, sizeof s.music_type, v);
        s.music_type_forced = 1;
        ga_sound_logf("System override - ForceMidiType %s\n", v);
    }
}

// Applies a master-volume override at the end of a start-up half, or hands
// the stored volume in again when there is none.
void apply_digital_master_volume()
{
    GaSoundState& s = storage();
    // A nonzero override wins and is clamped, so 300 gives 127. Otherwise the stored volume is
    // handed to the driver unchanged.
    if (s.digital_volume_override)
        s.digital_master_volume = clamp_volume(s.digital_volume_override);
    AIL_set_digital_master_volume(s.digital_driver, s.digital_master_volume);
}

void apply_music_master_volume()
{
    GaSoundState& s = storage();
    if (s.music_volume_override)
        s.music_master_volume = clamp_volume(s.music_volume_override);
    AIL_set_XMIDI_master_volume(s.music_driver, s.music_master_volume);
}

void start_digital()
{
    GaSoundState& s = storage();
    if (!s.SoundAble)
        return;
    ga_sound_logf("GW3  - Init sound\n");
    ga_sound_logf("GW4  - Default sound type -  %d\n", s.output_format);
    // Format 0 means no samples are wanted. The kit is shut down only if it was started and music
    // cannot use it.
    if (s.output_format == 0) {
        if (!s.MusicAble && s.kit_started) {
            ga_sound_kit_shutdown();
            ga_sound_logf("GW5  - No samples requested - AIL shutdown\n");
        }
        s.SoundAble = 0;
        s.sound_on = 0;
        ga_sound_logf("GW6  - No samples requested  \n");
        return;
    }
    start_kit();

    AIL_set_preference(AIL_PREF_DIG_16_BIT_DMA, 0);
    AIL_set_preference(AIL_PREF_DIG_SERVICE_RATE, 200);
    AIL_set_preference(AIL_PREF_DIG_16_BIT, 1);
    // The mixer gets five channels more than the sample slots; the default 10 samples gives 15
    // channels.
    AIL_set_preference(AIL_PREF_DIG_HARDWARE_RATE, s.hardware_rate);
    AIL_set_preference(AIL_PREF_DIG_LATENCY, 100);
    AIL_set_preference(AIL_PREF_DIG_MIXER_CHANNELS, s.maximum_samples + 5);
    AIL_set_preference(AIL_PREF_DIG_DEFAULT_VOLUME, 127);
    AIL_set_preference(AIL_PREF_DIG_RESAMPLING_TOLERANCE, 655);
    AIL_set_preference(AIL_PREF_DIG_STEREO, s.stereo ? 1 : 0);
    if (!s.hardware_scan)
        AIL_set_preference(AIL_PREF_SCAN_FOR_HARDWARE, 0);

    // A driver named in the environment takes the place of the DIG.INI search altogether.
    if (const char* forced = std::getenv("GW_FORCE_SOUND_DRIVER")) {
        ga_sound_logf("GW8  - Force sound driver environment active\n");
        // The buffer is sized like digital_ini.driver_name, so the copy made on success cannot be
        // cut short.
        char file[sizeof s.digital_ini.driver_name];
        AilIoParameters io;
        read_driver_override(forced, file, sizeof file, io);
        s.digital_driver = AIL_install_DIG_driver_file(file, &io);
        if (!s.digital_driver) {
            ga_sound_logf("GW9  - MDSOUND environment driver installation - failed\n");
            if (!s.MusicAble)
                ga_sound_kit_shutdown();
            // "none" is what GaSoundStartup later logs as the sound driver.
            copy_text(s.digital_ini.driver_name, sizeof s.digital_ini.driver_name, "none");
            s.SoundAble = 0;
            s.sound_on = 0;
            return;
        }
        copy_text(s.digital_ini.driver_name, sizeof s.digital_ini.driver_name, file);
        s.digital_ini.io = io;
        ga_sound_logf("GW10 - MDSOUND environment driver installation - passed\n");
    } else if (AIL_API_read_INI(&s.digital_ini, "DIG.INI")) {
        ga_sound_logf("GW11 - Search for DIG.INI - passed   \n");
        // The name comparison ignores case, so "NONE" or "none" in the file also turns sound off.
        if (ga_sound_same_name(s.digital_ini.driver_name, "None")) {
            ga_sound_logf("GW12 - user requests no sound in sndsetup   \n");
            disable_digital();
            return;
        }
        // A result of 0 is success. Any other code is logged, and the driver pointer is cleared so
        // the shared failure check below catches it.
        const int32_t r = AIL_install_DIG_INI(&s.digital_driver);
        if (r == 0) {
            ga_sound_logf("GW13 - DIG.INI driver installation - passed\n");
        } else {
            s.digital_driver = nullptr;
            copy_text(s.digital_ini.driver_name, sizeof s.digital_ini.driver_name, "none");
            ga_sound_logf("GW14 - DIG.INI driver installation - failed %d\n", r);
        }
    } else {
        copy_text(s.digital_ini.driver_name, sizeof s.digital_ini.driver_name, "none");
        ga_sound_logf("GW15 - Search for DIG.INI - failed\n");
    }
    // Every install path that ends without a driver comes together here.
    if (!s.digital_driver) {
        ga_sound_logf("GW16 - all dig driver installation attempts failed - %s\n", AIL_last_error());
        disable_digital();
        return;
    }

    ga_sound_logf("GW18 - determine sound type to be loaded\n");
    if (s.no_sound_bank)
        ga_sound_logf("GW19 - LoadSounds disabled\n");
    else
        GaSoundChooseSampleFormat();
    // output_format is checked again after the format choice. On failure the driver is uninstalled
    // here, since disable_digital would not free it.
    if (s.output_format == 0) {
        ga_sound_logf("GW20 - cannot allocate for digital samples\n");
        copy_text(s.digital_ini.driver_name, sizeof s.digital_ini.driver_name, "none");
        s.SoundAble = 0;
        s.sound_on = 0;
        AIL_uninstall_DIG_driver(s.digital_driver);
        s.digital_driver = nullptr;
        if (!s.MusicAble)
            ga_sound_kit_shutdown();
        return;
    }

    // The slots, one voice each. A voice the kit cannot give ends the table
    // there.
    s.last_slot = s.slot_rows;
    // Rows are used from index 1 upward, and row 0 is never given a voice. last_slot ends on the
    // last row that got one. If row 1 fails it stays at row 0, one before the first row, which
    // makes the range empty.
    for (int i = 1; i <= s.maximum_samples; ++i) {
        GaSampleSlot& slot = s.slot_rows[i];
        slot = GaSampleSlot{};
        slot.voice = AIL_allocate_sample_handle(s.digital_driver);
        if (!slot.voice)
            break;
        s.last_slot = &slot;
    }
    // The half counts as installed even when no voice could be allocated.
    s.sound_installed = 1;
    ga_sound_logf("GW24 - Init sound completed\n");
    apply_digital_master_volume();
}

// The music type a driver file gives; false for a driver of a kind the
// layer cannot play.
bool music_type_for(const char* driver, AilMidiDriver* installed, char& type)
{
    static const char* const fm[] = {"ADLIB.MDI",  "ADLIBG.MDI",  "OPL3.MDI",   "PAS.MDI", "PASPLUS.MDI",
                                     "SBLASTER.MDI", "SBPRO1.MDI", "SBPRO2.MDI", "ESFM.MDI"};
    static const char* const general[] = {"MPU401.MDI", "SNDSCAPE.MDI", "ULTRA.MDI"};
    // Names are matched without regard to case, so "opl3.mdi" gives 'f'. The fixed lists are tried
    // before the installed driver is asked for its kind.
    for (const char* name : fm)
        if (ga_sound_same_name(driver, name)) {
            type = 'f';
            return true;
        }
    if (ga_sound_same_name(driver, "SBAWE32.MDI")) {
        type = 'w';
        return true;
    }
    for (const char* name : general)
        if (ga_sound_same_name(driver, name)) {
            type = 'g';
            return true;
        }
    if (ga_sound_same_name(driver, "MT32MPU.MDI")) {
        type = 'r';
        return true;
    }
    // Only unnamed drivers reach this check. Kind 0 maps to 'g', 1 or 2 maps to 'f', and any other
    // kind is refused with `type` left as it was.
    const int32_t kind = AIL_MDI_driver_type(installed);
    if (kind == 0) {
        type = 'g';
        return true;
    }
    if (kind == 1 || kind == 2) {
        type = 'f';
        return true;
    }
    return false;
}

void set_music_type(char type)
{
    GaSoundState& s = storage();
    // music_type becomes a one-character text; it is printed as part of the bank name in the log
    // lines below.
    s.music_type[0] = type;
    s.music_type[1] = 0;
}

void start_music()
{
    GaSoundState& s = storage();
    if (!s.MusicAble)
        return;
    ga_sound_logf("GW25 - Init Music\n");
    start_kit();

    AIL_set_preference(AIL_PREF_MDI_SERVICE_RATE, 120);
    AIL_set_preference(AIL_PREF_MDI_SEQUENCES, 1);
    AIL_set_preference(AIL_PREF_MDI_DEFAULT_VOLUME, 127);
    AIL_set_preference(AIL_PREF_MDI_14, 1);
    AIL_set_preference(AIL_PREF_MDI_15, 0);
    AIL_set_preference(AIL_PREF_MDI_PITCH_BEND_RANGE, 12);
    if (!s.hardware_scan)
        AIL_set_preference(AIL_PREF_SCAN_FOR_HARDWARE, 0);
    // The timbre files of FM drivers carry this name.
    AIL_set_GTL_filename_prefix("SAMPLE");

    // As with digital sound, an environment driver skips the MDI.INI search.
    if (const char* forced = std::getenv("GW_FORCE_MIDI_DRIVER")) {
        ga_sound_logf("GW29 - Force midi driver environment active\n");
        char file[sizeof s.music_ini.driver_name];
        AilIoParameters io;
        read_driver_override(forced, file, sizeof file, io);
        s.music_driver = AIL_install_MDI_driver_file(file, &io);
        if (!s.music_driver) {
            ga_sound_logf("GW30 - MDMUSIC environment driver installation - failed\n");
            disable_music();
            return;
        }
        ga_sound_logf("GW31 - MDMUSIC environment driver installation - passed\n");
        copy_text(s.music_ini.driver_name, sizeof s.music_ini.driver_name, file);
        s.music_ini.io = io;
    } else if (AIL_API_read_INI(&s.music_ini, "MDI.INI")) {
        ga_sound_logf("GW32 - Search for MDI.INI - passed\n");
        if (ga_sound_same_name(s.music_ini.driver_name, "None")) {
            ga_sound_logf("GW33 - user requests no music in sndsetup\n");
            disable_music();
            return;
        }
        if (AIL_install_MDI_INI(&s.music_driver) == 0) {
            ga_sound_logf("GW34 - MDI.INI driver installation - passed\n");
        } else {
            s.music_driver = nullptr;
            ga_sound_logf("GW35 - MDI.INI driver installation - failed\n");
        }
    } else {
        ga_sound_logf("GW36 - Search for MDI.INI - failed\n");
    }
    if (!s.music_driver) {
        ga_sound_logf("GW37 - all music driver installation attempts failed - %s\n", AIL_last_error());
        disable_music();
        return;
    }

    // The one sequence handle the preferences allowed; song start and stop use it through
    // GaSoundGetSequence.
    s.sequence = AIL_allocate_sequence_handle(s.music_driver);

    // Detection and the AWE fallback run only when no type was forced.
    if (!s.music_type_forced) {
        char type = 'g';
        if (!music_type_for(s.music_ini.driver_name, s.music_driver, type)) {
            uninstall_music_driver();
            disable_music();
            ga_sound_logf("GW39 - music driver type not supported\n");
            return;
        }
        set_music_type(type);
        if (type == 'w') {
            // The font load asks for an installed music half.
            s.music_installed = 1;
            GaSoundFontLoad(s.font.name);
            s.music_installed = 0;
            // Without a loaded font, the AWE driver is played as general MIDI instead.
            if (!s.sound_font_loaded) {
                set_music_type('g');
                ga_sound_logf("GW38 - awe32 soundfont not loaded\n");
            } else {
                ga_sound_logf("GW38 - awe32 soundfont loaded\n");
            }
        }
    }

    if (s.no_music_bank) {
        ga_sound_logf("GW40 - LoadMusic Disabled\n");
    } else {
        // No newline here: the outcome text logged next finishes the line.
        ga_sound_logf("GW40 - music%s bank allocation", s.music_type);
        // Result codes used below: above 0 is success, -1 means no music.dat, 0 means the bank
        // cannot be allocated, and anything else means the type is not present in music.dat.
        int r = GaSoundAllocateMusicBank();
        // Only a detected AWE type whose bank is missing gets one retry as general MIDI.
        if (!s.music_type_forced && (s.music_type[0] == 'w' || s.music_type[0] == 'W') && r == -2) {
            ga_sound_logf(" - not present in music.dat\n");
            set_music_type('g');
            ga_sound_logf("GW40A - music%s bank allocation", s.music_type);
            r = GaSoundAllocateMusicBank();
        }
        if (r > 0) {
            ga_sound_logf(" - allocation successful\n");
        } else {
            ga_sound_logf(r == -1 ? " - no music.dat\n" : r == 0 ? " - cannot allocate\n" : " - not present in music.dat\n");
            // On failure, everything this function set up is undone in reverse: the font, then the
            // driver, then the ability.
            ga_sound_font_release_loaded();
            uninstall_music_driver();
            disable_music();
            return;
        }
    }

    ga_sound_logf("GW41 - Init music completed\n");
    // music_installed is set last, so a failure above leaves the half marked not installed.
    s.music_installed = 1;
    apply_music_master_volume();
}

} // namespace

// Gives other files of the layer the same state object this file uses.
GaSoundState& ga_sound_state() { return storage(); }

// Only rewrites the fields with their defaults; it calls nothing in the kit, so any driver
// pointers are simply overwritten.
void GaSoundStateReset() { set_initial_values(storage()); }

namespace {

void set_initial_values(GaSoundState& s)
{
    // Value-initialising the state first zeroes every field that is not set below.
    s = GaSoundState{};
    s.SoundAble = 1;
    s.sound_on = 1;
    s.MusicAble = 1;
    s.music_on = 1;
    s.stereo = 1;
    s.hardware_scan = 1;
    s.maximum_samples = 10;
    s.hardware_rate = 22050;
    s.digital_master_volume = 127;
    s.music_master_volume = 127;
    s.current_sound_bank = -1;
    copy_text(s.sound_directory, sizeof s.sound_directory, "sound");
    copy_text(s.music_directory, sizeof s.music_directory, "sound");
    // Points at row 0, which is the empty slot range used before any voice is allocated.
    s.last_slot = s.slot_rows;
    // -1 marks no fade timer; ga_sound_kit_shutdown uses the same mark.
    s.fades.timer = -1;
    copy_text(s.font.name, sizeof s.font.name, "Gantrel");
    s.font.call_driver = AIL_call_driver;
}

} // namespace

void ga_sound_logf(const char* format, ...)
{
    GaSoundState& s = storage();
    va_list args;
    va_start(args, format);
    // The message is formatted into the shared log buffer, cut to its size, even when debug output
    // is off. A caller's text that points into s.log would be overwritten.
    std::vsnprintf(s.log, sizeof s.log, format, args);
    va_end(args);
    GaSoundLog(s.log);
}

bool ga_sound_samples_ready()
{
    const GaSoundState& s = storage();
    // Sound is playable only when the half is installed, allowed and switched on.
    return s.sound_installed && s.SoundAble && s.sound_on;
}

bool ga_sound_music_ready()
{
    const GaSoundState& s = storage();
    return s.music_installed && s.MusicAble && s.music_on;
}

void ga_sound_kit_shutdown()
{
    GaSoundState& s = storage();
    // Once the kit is shut down, every handle it gave out is dropped. Timer slots are cleared
    // without being released one by one.
    AIL_shutdown();
    s.digital_driver = nullptr;
    s.music_driver = nullptr;
    s.sequence = nullptr;
    s.song_started = 0;
    for (GaSampleSlot& slot : s.slot_rows)
        slot.voice = nullptr;
    s.chain = GaSoundChain{};
    s.fades.timer = -1;
    s.fades.running = 0;
    for (GaSoundTimerSlot& t : s.timers)
        t = GaSoundTimerSlot{};
}

int ga_sound_format_index(uint16_t code)
{
    // A linear search of the format code table; -1 means the code is not listed.
    for (int i = 0; i < GA_SOUND_FORMATS; ++i)
        if (GA_SOUND_FORMAT_CODES[i] == code)
            return i;
    return -1;
}

int ga_music_directory_index(char type)
{
    // Case does not matter. Note that this order (g, r, f, w) differs from
    // ga_music_trailer_index's order (f, r, g, w).
    switch (type) {
    case 'G': case 'g': return 0;
    case 'R': case 'r': return 1;
    case 'F': case 'f': return 2;
    case 'W': case 'w': return 3;
    default: return -1;
    }
}

int ga_music_trailer_index(char type)
{
    switch (type) {
    case 'F': case 'f': return 0;
    case 'R': case 'r': return 1;
    case 'G': case 'g': return 2;
    case 'W': case 'w': return 3;
    default: return -1;
    }
}

bool ga_sound_same_name(const char* a, const char* b)
{
    // Walks both texts until one ends. They match only if they also end together, so "abc" and
    // "ABCD" do not match.
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Returns the same pointer it was given, so the call can be nested.
GaSoundSettings* GaSoundDefaultSettings(GaSoundSettings* settings)
{
    *settings = GaSoundSettings{};
    settings->sound_data_directory = DEFAULT_SOUND_DIRECTORY;
    settings->music_data_directory = DEFAULT_MUSIC_DIRECTORY;
    settings->driver_directory = DEFAULT_DRIVER_DIRECTORY;
    settings->output_format = 1622;
    // Bit 1 asks for music and bit 2 for sound, as GaSoundStartup reads them; 3 asks for both.
    settings->wanted = 3;
    settings->maximum_samples = 10;
    settings->stereo = 1;
    settings->hardware_scan = 1;
    return settings;
}

void GaSoundStartup(GaSoundSettings* settings)
{
    GaSoundState& s = storage();
    // The debug switch is read before the first log line, so all start-up messages can be printed.
    if (std::getenv("GW_DEBUG_AUDIO"))
        s.debug_log = 1;
    ga_sound_logf("Sound layer build %d (%s)\n", BUILD_NUMBER, BUILD_STAMP);
    // Overrides are applied to the caller's settings before those settings are copied, so the
    // environment wins.
    apply_overrides(*settings);

    if (settings->driver_directory)
        AIL_set_driver_directory(settings->driver_directory);
    // The directories fall back to "sound" whenever a setting gives none.
    copy_text(s.sound_directory, sizeof s.sound_directory, "sound");
    copy_text(s.music_directory, sizeof s.music_directory, "sound");
    if (settings->sound_data_directory)
        copy_text(s.sound_directory, sizeof s.sound_directory, settings->sound_data_directory);
    if (settings->music_data_directory)
        copy_text(s.music_directory, sizeof s.music_directory, settings->music_data_directory);

    // The slot table has GA_SOUND_SLOTS rows: more are never set up.
    s.maximum_samples = settings->maximum_samples > GA_SOUND_SLOTS ? GA_SOUND_SLOTS : settings->maximum_samples;
    s.output_format = settings->output_format;
    // These flags are only ever set or cleared in one direction. A setting left at its default
    // keeps whatever the state already held.
    if (settings->hardware_scan == 0)
        s.hardware_scan = 0;
    if (settings->stereo == 0)
        s.stereo = 0;
    if (settings->no_sound_bank == 1)
        s.no_sound_bank = 1;
    if (settings->no_music_bank == 1)
        s.no_music_bank = 1;
    if (settings->no_sound_font == 1)
        s.no_sound_font = 1;
    if (settings->danger_music_off == 1)
        s.danger_music_off = 1;
    if (settings->reserved_switch == 1)
        s.reserved_switch = 1;

    ga_sound_logf("GW1  - MA   %d\n", s.MusicAble);
    ga_sound_logf("GW2  - SA   %d\n", s.SoundAble);
    // Unwanted halves are turned off here, after the environment may already have done so.
    if (!(settings->wanted & 1))
        s.MusicAble = 0;
    if (!(settings->wanted & 2))
        s.SoundAble = 0;

    // Digital starts first. A digital failure keeps the kit alive while MusicAble is still set,
    // and a later music failure checks SoundAble before shutting the kit down.
    start_digital();
    start_music();

    // Timer slots are cleared only when at least one half installed.
    if (s.sound_installed || s.music_installed)
        for (GaSoundTimerSlot& t : s.timers)
            t = GaSoundTimerSlot{};

    ga_sound_logf("GW54 - MA   %d\n", s.MusicAble);
    ga_sound_logf("GW55 - SA   %d\n", s.SoundAble);
    ga_sound_logf("GW56 - music driver = %s\n", s.music_ini.driver_name);
    ga_sound_logf("GW57 - sound driver = %s\n", s.digital_ini.driver_name);
}

void GaSoundShutdown()
{
    // Each stop shuts the kit only if the other half is not installed. With both installed,
    // StopMusic keeps the kit and StopSound then ends it.
    GaSoundStopMusic();
    GaSoundStopSound();
}

void GaSoundStopMusic()
{
    GaSoundState& s = storage();
    if (!s.music_installed)
        return;
    // Only a started song needs stopping; ending the sequence also frees what it held.
    if (s.song_started) {
        AIL_stop_sequence(s.sequence);
        AIL_end_sequence(s.sequence);
        s.song_started = 0;
    }
    ga_sound_font_release_loaded();
    if (!s.sound_installed)
        ga_sound_kit_shutdown();
    GaSoundFreeMusicBank();
    // Clearing the ability means a later start_music call returns at once until the state is
    // reset.
    s.MusicAble = 0;
    s.music_on = 0;
    s.music_installed = 0;
}

void GaSoundStopSound()
{
    GaSoundState& s = storage();
    if (!s.sound_installed)
        return;
    GaSoundStopAllSamples();
    if (!s.music_installed)
        ga_sound_kit_shutdown();
    GaSoundFreeBank();
    s.SoundAble = 0;
    s.sound_on = 0;
    s.sound_installed = 0;
}

void GaSoundSetDigitalMasterVolume(int32_t volume)
{
    GaSoundState& s = storage();
    // A request is ignored if it is out of 0..127, equal to the current volume, made while an
    // override is in force, or made while the half is not ready.
    if (!s.SoundAble || !s.sound_installed || volume == s.digital_master_volume || volume < 0 || volume > 127 ||
        s.digital_volume_override)
        return;
    AIL_set_digital_master_volume(s.digital_driver, volume);
    s.digital_master_volume = volume;
}

void GaSoundSetMusicMasterVolume(int32_t volume)
{
    GaSoundState& s = storage();
    if (!s.MusicAble || !s.music_installed || volume == s.music_master_volume || volume < 0 || volume > 127 ||
        s.music_volume_override)
        return;
    AIL_set_XMIDI_master_volume(s.music_driver, volume);
    s.music_master_volume = volume;
}

int GaSoundTimerStart(uint16_t frequency, AilTimerCallback callback)
{
    GaSoundState& s = storage();
    // Timers need the kit, so nothing is registered unless at least one half is installed.
    if (!s.sound_installed && !s.music_installed)
        return 0;
    // Takes the first free slot. The number returned is the index plus 1, so 0 can mean failure;
    // with slots 0 and 1 in use, 3 is returned.
    for (int i = 0; i < GA_SOUND_TIMER_SLOTS; ++i) {
        GaSoundTimerSlot& t = s.timers[i];
        if (t.in_use)
            continue;
        const AilTimer timer = AIL_register_timer(callback);
        // A negative handle means the kit refused, and the free slot is left unused.
        if (timer < 0)
            return 0;
        AIL_set_timer_frequency(timer, frequency);
        AIL_start_timer(timer);
        t.handle = static_cast<uint32_t>(timer);
        t.in_use = 1;
        return i + 1;
    }
    return 0;
}

void GaSoundTimerRelease(int slot)
{
    GaSoundState& s = storage();
    if (!s.sound_installed && !s.music_installed)
        return;
    // Slot numbers are the 1-based values GaSoundTimerStart returned. Anything else, including 0,
    // is ignored.
    if (slot < 1 || slot > GA_SOUND_TIMER_SLOTS)
        return;
    GaSoundTimerSlot& t = s.timers[slot - 1];
    if (!t.in_use)
        return;
    AIL_release_timer_handle(static_cast<AilTimer>(t.handle));
    t.in_use = 0;
}

void GaSoundLog(const char* text)
{
    if (!storage().debug_log)
        return;
    // Flushed at once so the text is visible even if the program stops soon after.
    std::fputs(text, stdout);
    std::fflush(stdout);
}

// Only a result of exactly 1 counts as present; any other value gives 0.
int GaSoundFileExists(const char* name) { return GaFileExists(name) == 1 ? 1 : 0; }

uint8_t GaSoundIsSoundEnabled() { return storage().SoundAble; }
uint8_t GaSoundIsMusicEnabled() { return storage().MusicAble; }
uint8_t GaSoundIsSoundOn() { return storage().sound_on; }
uint8_t GaSoundIsMusicOn() { return storage().music_on; }
uint8_t GaSoundIsSoundInstalled() { return storage().sound_installed; }
uint8_t GaSoundIsMusicInstalled() { return storage().music_installed; }
uint8_t GaSoundIsStereo() { return storage().stereo; }
uint16_t GaSoundGetSampleCount() { return storage().samples.count; }
uint16_t GaSoundGetSongCount() { return storage().songs.count; }
int32_t GaSoundGetDigitalMasterVolume() { return storage().digital_master_volume; }
int32_t GaSoundGetMusicMasterVolume() { return storage().music_master_volume; }
AilDigitalDriver* GaSoundGetDigitalDriver() { return storage().digital_driver; }
AilMidiDriver* GaSoundGetMusicDriver() { return storage().music_driver; }
// Row 0 is never used, so the range starts at row 1.
GaSampleSlot* GaSoundGetSampleSlots() { return &storage().slot_rows[1]; }
// The end is inclusive: it is the last row that got a voice, or row 0 when none did.
GaSampleSlot* GaSoundGetSampleSlotsEnd() { return storage().last_slot; }
AilSequence* GaSoundGetSequence() { return storage().sequence; }
