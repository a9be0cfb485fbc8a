// Saved games: arbitrary bytes, or a saved game of the program's own with
// bytes changed, loaded from a slot. A file the checks refuse must leave
// the running game as it was; a file they take must load, and saving it
// again must give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_files.h"
#include "game/core/memory_areas.h"
#include "game/core/state_hash.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/frontend/new_game.h"
#include "game/settings/options.h"
#include "game/shell/state_topics.h"
#include "game/ui/panel/control_panel.h"
#include "game/world/things.h"
#include "library/files.h"
#include "library/memory.h"
#include "platform/files.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int SLOT = 1;
constexpr int RESAVE_SLOT = 2;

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

// A world with a room and a person in it, saved by the program.
const Bytes& base()
{
    static const Bytes bytes = [] {
        platform::set_files(platform::make_temp_files());
        GaMemoryStateReset();
        reset_every_state_topic();
        if (GaMemorySetup() != 1 || !allocate_memory_areas() || GaDirCreate("save") != 1)
            std::abort();
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/FUZZ.h");
        shell_options().level_number = 1;
        std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "FULL");
        Thing* t = thing_record(1);
        t->kind = THING_PATIENT;
        t->room = 1;
        if (!save_game(SLOT, SAVE_FILE))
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
    const uint32_t before = hash_topic_records(game_state_topics());
    if (!load_game(SLOT, SAVE_FILE)) {
        // Refused before anything was taken (only the panel message shows
        // it), or the level file could not be set up after the check took
        // the file's level over.
        if (check_save_slot(SLOT))
            return 0;
        control_panel_state().message = 0;
        if (hash_topic_records(game_state_topics()) != before)
            std::abort();
        return 0;
    }
    if (!save_game(RESAVE_SLOT, SAVE_FILE))
        std::abort();
    save_file_path(RESAVE_SLOT, path, sizeof path);
    if (read_file(path) != file)
        std::abort();
    return 0;
}
