// Command records are outside input: they arrive from peers in the
// composite of a network game and from replay files. The input is played
// back as a replay file in a single-player game, then fed 60 bytes at a
// time as composites of a four-player game.
#include <cstdint>
#include <cstring>
#include <memory>

#include "game/core/interaction.h"
#include "game/core/memory_areas.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/display.h"
#include "game/session/commands.h"
#include "game/session/replay.h"
#include "game/settings/options.h"
#include "game/shell/main_loop.h"
#include "game/shell/startup.h"
#include "library/files.h"
#include "library/memory.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

const uint8_t* feed;
size_t feed_left;

void exchange_from_input(void* buffer, int size, const void*)
{
    const size_t n = static_cast<size_t>(size) * MAX_PLAYERS;
    const size_t take = feed_left < n ? feed_left : n;
    std::memset(buffer, 0, n);
    std::memcpy(buffer, feed, take);
    feed += take;
    feed_left -= take;
}

// A fresh game state over the areas taken once.
void start_game(bool network)
{
    init_game_state();
    network_seam_reset();
    for (const MemoryArea& a : memory_areas().areas)
        if (a.data)
            std::memset(a.data, 0, a.size);
    shell_options().replay_number = 1;
    shell_options().playback_flag = network ? 0 : 1;
    open_replay_file();
    main_loop_state().mode = MODE_GAME;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (Rodadezi* h = rodadezi_record(p))
            h->in_game = IN_GAME;
    if (network) {
        player_state().player_count = MAX_PLAYERS;
        for (SessionPlayer& p : session_state().players)
            p.active = 1;
        network_seam().exchange = exchange_from_input;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_files(platform::make_temp_files());
        GaDirCreate("SAVE");
        GaMemorySetup();
        init_game_state();
        // The screen and the world's areas; commands need no data files.
        load_screen_buffers();
        return set_video_mode(nullptr, 13) && allocate_memory_areas();
    }();
    (void)ready;

    GaFileSaveAt("SAVE/PLAY.R1", data, static_cast<uint32_t>(size));
    start_game(false);
    for (size_t frame = 0; frame <= size / sizeof(ReplayFrame); ++frame)
        process_commands();
    close_replay_file();

    start_game(true);
    feed = data;
    feed_left = size;
    for (int frame = 0; frame < 64 && feed_left > 0; ++frame)
        process_commands();
    return 0;
}
