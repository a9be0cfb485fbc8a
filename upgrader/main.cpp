// The upgrade installer, run without arguments in an installed game's
// folder: it brings the game's files to the new release (upgrader/installer.h).
#include <cstdio>

#include "platform/files.h"
#include "upgrader/installer.h"
#include "upgrader/release.h"
#include "upgrader/smemory.h"
#include "upgrader/upgrader_state.h"

int main()
{
    // Every file is reached through the folder it runs in, never through a
    // symbolic link, so nothing outside it can be written.
    std::unique_ptr<platform::Files> folder = platform::make_folder_files();
    if (!folder) {
        std::printf("ERROR the current folder cannot be opened. Nothing has been changed.\n");
        return 1;
    }
    platform::set_files(std::move(folder));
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
