// The files' hooks into the rooms above them: what loading a saved game
// asks of the session (the network resynchronisation of the saved regions)
// and of the front end (starting the level).
//
// The shell points the entries at their functions at start-up
// (install_game_hooks, game/shell/hooks.cpp); a test program installs the
// ones it needs. An entry nobody installed keeps its default: a do-nothing,
// or the value its comment names. A default marked LEAST BODY stands for a
// part not built yet.
//
// To add an entry: declare it here with a line on what it does and its
// default, call it as files_hooks().name(...), define the function in its
// room and install it in game/shell/hooks.cpp.
#pragma once
#include <cstdint>

struct FilesHooks {
    // Level 1..14 as a fresh level (game/frontend/new_game.h); with
    // read_settings false the settings already read are kept. False when
    // the level file could not be loaded. Default: nothing, false.
    bool (*start_level)(int level, bool read_settings) = [](int, bool) { return false; };

    // The network resynchronisation (game/session/resync.h).
    //
    // The host's table of page checksums over the synchronised regions
    // (fill_save_regions computes it). Default: no table.
    void (*compute_page_checksums)() = [] {};
    // The checksum table to a player, or from the host; true once it went
    // across whole. Default: nothing goes across (false).
    bool (*send_page_checksums)(int player) = [](int) { return false; };
    bool (*receive_page_checksums)(int host) = [](int) { return false; };
    // The pages of one synchronised region that differ: as receiver (player
    // -1) or as sender to that player. True on success. Default: no page
    // goes across (false).
    bool (*transfer_changed_pages)(int player, uint8_t* region, uint32_t length) = [](int, uint8_t*, uint32_t) {
        return false;
    };
};

FilesHooks& files_hooks();
// Every entry back to its default.
void files_hooks_reset();
