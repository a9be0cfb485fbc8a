#include "game/shell/resync.h"

ResyncState& resync_state()
{
    static ResyncState state;
    return state;
}

void resync_state_reset() { resync_state() = ResyncState{}; }

// Sends and takes no page: the machines are not resynchronised yet, and
// every transfer fails.
void network_resync() {}
void compute_page_checksums() {}
bool send_page_checksums(int) { return false; }
bool receive_page_checksums(int) { return false; }
bool transfer_changed_pages(int, uint8_t*, uint32_t) { return false; }
