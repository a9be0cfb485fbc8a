// Network resynchronisation: the host resends the pages of the synchronised
// state that differ on a drifted machine. The host sends its table of page
// checksums; the drifted machine asks for the pages whose checksums differ
// from its own (game/session/page_transfer.h). The room field of a thing
// holds the room's index at all times, so the pages are compared and sent
// as they lie in memory, with no conversion on either side.
#pragma once
#include <cstdint>

#include "game/session/page_transfer.h"

struct ResyncState {
    uint8_t running; // raised by process_commands around a resync
    // The host's checksums (the receiver's copy of them on the others)
    // and their used size in bytes.
    uint16_t table[RESYNC_TABLE_ENTRIES];
    uint32_t table_bytes;
    PageTransfer transfer;
    uint32_t transfers; // regions repaired or served since the level began
};

ResyncState& resync_state();
void resync_state_reset();

// After a sync mismatch, inside process_commands: on the host, each drifted
// player in turn gets the flag word 1 and the pages it asks for, then every
// player in step gets the final flag word; on a drifted machine the pages
// are received; every player in step waits for the final flag word. A wait
// for the host ends when its slot is no longer active or after
// RESYNC_ATTEMPTS of the library's receive time-outs.
void network_resync();

// The host's checksum table over the synchronised regions of the filled
// save regions, their local bytes (local_bytes_clearer) counted as 0.
void compute_page_checksums();
// The whole table to a player, or from the host, in RESYNC_ATTEMPTS at
// most; true once it went across.
bool send_page_checksums(int player);
bool receive_page_checksums(int host);
// One synchronised region: as receiver (player -1, from the host) or as
// sender to `player`. The first region starts a new transfer. The bytes
// each machine keeps for itself (local_bytes_clearer of the region's row)
// neither count nor travel, here as in the checksums. True on success,
// when the transfer counter grows by one.
bool transfer_changed_pages(int player, uint8_t* region, uint32_t length);

// "%s (%d%%)" of the resync caption in the control panel's information
// box, shown at once; only in MODE_GAME.
void show_resync_progress(int percent);
