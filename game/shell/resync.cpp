#include "game/shell/resync.h"

ResyncState& resync_state()
{
    static ResyncState state;
    return state;
}

void resync_state_reset() { resync_state() = ResyncState{}; }

// Sends and takes no page: the machines are not resynchronised yet.
void network_resync() {}
