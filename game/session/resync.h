// Network resynchronisation: the host resends the pages of the synchronised
// state that differ on a drifted machine.
#pragma once
#include <cstdint>

struct ResyncState {
    uint8_t running; // raised by process_commands around a resync
};

ResyncState& resync_state();
void resync_state_reset();

// After a sync mismatch, inside process_commands.
void network_resync();

// The host's table of page checksums over the synchronised regions
// (fill_save_regions computes it).
void compute_page_checksums();
// The checksum table to a player, or from the host; true once it went
// across whole.
bool send_page_checksums(int player);
bool receive_page_checksums(int host);
// The pages of one synchronised region that differ: as receiver (player
// -1) or as sender to that player. True on success.
bool transfer_changed_pages(int player, uint8_t* region, uint32_t length);
