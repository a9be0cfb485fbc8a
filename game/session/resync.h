// Network resynchronisation: the host resends the pages of the synchronised
// state that differ on a drifted machine.
#pragma once
#include <cstdint>

struct ResyncState {
    uint8_t running; // raised by process_commands around a resync
};

ResyncState& resync_state();
void resync_state_reset();

// After a sync mismatch, inside process_commands. The page exchange that
// loading a saved game runs is in game/files/files_hooks.h.
void network_resync();
