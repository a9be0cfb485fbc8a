// The upgrade installer, run without arguments in an installed game's
// folder: it brings the game's files to the new release (upgrader/installer.h).
#include "upgrader/installer.h"
#include "upgrader/release.h"
#include "upgrader/smemory.h"
#include "upgrader/upgrader_state.h"

int main()
{
    // The allocator's table comes first and its check for blocks left over
    // last, inside main: from a hook run by exit() the check's assertion
    // could not end the program again.
    smemory::GaMemoryInit();
    upgrader_state_reset(release_data());
    run_upgrader();
    smemory::GaMemoryCloseCheck();
    // Success and failure alike; the console has said which.
    return 1;
}
