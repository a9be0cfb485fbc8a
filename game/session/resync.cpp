#include "game/session/resync.h"

ResyncState& resync_state()
{
    static ResyncState state;
    return state;
}

void resync_state_reset() { resync_state() = ResyncState{}; }

// LEAST BODY: nothing is resent; the machines stay as they are.
void network_resync() {}
