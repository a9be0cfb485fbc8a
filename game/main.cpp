// The hospital program.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/memory.h"
#include "platform/clock.h"

namespace {

// HOSPITAL_HEADLESS=1 runs on the null platform: the virtual clock, so a run
// repeats exactly.
void choose_platform()
{
    const char* headless = std::getenv("HOSPITAL_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0)
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
}

} // namespace

int main(int, char**)
{
    choose_platform();
    if (GaMemorySetup() != 1) {
        std::printf("Could not allocate %d Bytes\n", static_cast<int>(GA_HEAP_MIN_SIZE));
        return 1;
    }
    GaMemoryRepack();
    GaMemoryReset();
    return 0;
}
