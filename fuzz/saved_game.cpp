// Saved games: arbitrary bytes, or a saved game of the program's own with
// bytes changed, loaded from a slot. A file the checks refuse must leave
// the running game as it was; a file they take must load, saving it again
// must give the same bytes, and the game then runs a few frames on it, so
// that what the file brought reaches the view and the thing loop.
//
// The game is started as a direct start leaves it: start-up's files, the
// 640 x 480 sprite set and level 1's map written with the data kit into a
// temporary root, on the null platform.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_files.h"
#include "game/core/memory_areas.h"
#include "game/core/state_hash.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_file.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/frontend/new_game.h"
#include "game/session/game_clock.h"
#include "game/settings/options.h"
#include "game/shell/hooks.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "game/sound/block_pool.h"
#include "game/ui/panel/control_panel.h"
#include "game/world/things.h"
#include "library/files.h"
#include "library/memory.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "tests/shell/startup_files.h"
#include "tools/datakit/level_file_writer.h"
#include "tools/datakit/level_settings_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int SLOT = 1;
constexpr int RESAVE_SLOT = 2;
constexpr int FRAMES_AFTER_LOAD = 3;
constexpr uint32_t POOL_SIZE = 400000; // holds level 1's map

Bytes read_file(const char* name)
{
    const int length = GaFileLength(name);
    Bytes bytes(length > 0 ? static_cast<size_t>(length) : 0);
    const int handle = length > 0 ? GaFileOpen(name, GA_FILE_READ_ONLY) : -1;
    if (handle >= 0) {
        GaFileRead(handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
        GaFileClose(handle);
    }
    return bytes;
}

// The files a direct start reads, and level 1's map and (empty) settings.
bool write_game_files()
{
    const auto map = datakit::make_one_player_level_map();
    return startup_files::write_all() && startup_files::write_resolution_set(13) && GaDirCreate("levels") == 1 &&
           datakit::write_level_file(platform::files().host_path("levels/level.l1"), *map) &&
           datakit::write_level_settings(platform::files().host_path("levels/FULL00.sam"), {}) &&
           datakit::write_level_settings(platform::files().host_path("levels/FULL01.sam"), {});
}

// The game after a direct start of level 1, with a person in a room, saved
// by the program.
const Bytes& base()
{
    static const Bytes bytes = [] {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_files(platform::make_temp_files());
        platform::set_input(platform::make_null_input());
        install_game_hooks();
        GaMemoryStateReset();
        reset_every_state_topic();
        if (GaMemorySetup() != 1 || !write_game_files())
            std::abort();
        init_game_state();
        ShellOptions& o = shell_options();
        o.direct_start = 1;
        o.start_at_level = 1;
        o.level_number = 1;
        if (init_game() != 0)
            std::abort();
        // Start-up found no sound driver here, so the level map's pool is
        // made as the sound layer would make it.
        static std::vector<uint8_t> pool(POOL_SIZE);
        if (pool_init(shared_pool().pool, pool.data(), POOL_SIZE) != 1)
            std::abort();
        std::snprintf(o.level_set_name, LEVEL_SET_NAME_SIZE, "FULL");
        prepare_direct_start_screen();
        if (!load_level_file(1))
            std::abort();
        release_level_block();
        main_loop_state().mode = MODE_GAME;
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/FUZZ.h");
        Thing* t = thing_record(1);
        t->kind = THING_PATIENT;
        t->room = 1;
        if (!save_game(SLOT, SAVE_FILE))
            std::abort();
        // The program's own save loads, or the harness would test nothing
        // past the checks.
        if (!load_game(SLOT, SAVE_FILE))
            std::abort();
        char path[64];
        save_file_path(SLOT, path, sizeof path);
        return read_file(path);
    }();
    return bytes;
}

// Odd first byte: {u24 offset, byte} changes to the base, which is larger
// than a 16-bit offset reaches.
Bytes file_from(const uint8_t* data, size_t size)
{
    if (size == 0 || !(data[0] & 1))
        return Bytes(data, data + size);
    Bytes file = base();
    for (size_t i = 1; i + 3 < size; i += 4) {
        const size_t at = (size_t{data[i]} | size_t{data[i + 1]} << 8 | size_t{data[i + 2]} << 16) % file.size();
        file[at] = data[i + 3];
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    base();
    char path[64];
    save_file_path(SLOT, path, sizeof path);
    const Bytes file = file_from(data, size);
    fuzz::put_file(path, file);

    control_panel_state().message = 0;
    const ControlPanelState panel = control_panel_state();
    const uint32_t before = hash_topic_records(game_state_topics());
    if (!load_game(SLOT, SAVE_FILE)) {
        // Refused before anything was taken (only the panel message shows
        // it), or the level file could not be set up after the check took
        // the file's level over.
        if (check_save_slot(SLOT))
            return 0;
        // The panel's message (with its frames and delay) is all a refusal
        // may show.
        control_panel_state() = panel;
        if (hash_topic_records(game_state_topics()) != before)
            std::abort();
        return 0;
    }
    if (!save_game(RESAVE_SLOT, SAVE_FILE))
        std::abort();
    // A saved game never holds the map's placement highlight (each
    // machine's own pointer state): the resave is the file without it.
    Bytes expected = file;
    size_t at = 0;
    for (const SaveRegion* r = save_regions().rows; r->address; at += r->length, ++r)
        if (r - save_regions().rows == ROW_MAP && at + r->length <= expected.size())
            local_bytes_clearer(ROW_MAP)(expected.data() + at, 0, r->length);
    save_file_path(RESAVE_SLOT, path, sizeof path);
    if (read_file(path) != expected)
        std::abort();
    // The loaded game runs on as the main loop would run it.
    main_loop_state().mode = MODE_GAME;
    main_loop_state().quit = QUIT_NONE;
    game_clock().paused = 0;
    for (int frame = 0; frame < FRAMES_AFTER_LOAD; ++frame)
        run_frame();
    return 0;
}
