#include "game/shell/resync.h"

ResyncState& resync_state()
{
    static ResyncState state;
    return state;
}

void resync_state_reset() { resync_state() = ResyncState{}; }

// Seam until the resynchronisation is built: no page travels.
void network_resync() {}
