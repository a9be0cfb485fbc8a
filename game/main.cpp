// The hospital program.
#include "game/shell/headless.h"
#include "game/shell/install_settings.h"
#include "game/shell/main_loop.h"
#include "game/shell/options.h"
#include "game/shell/startup.h"
#include "game/shell/state_hash.h"
#include "game/shell/text.h"
#include "library/memory.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/soundkit.h"

#include <cstdio>
#include <string>

namespace {

// Main-thread work at every clock read and wait: window events, then what the
// sound kit has queued (end-of-sample callbacks, timer ticks; on the null
// back end also the mixing that the clock says is due).
void pump_platform()
{
    platform::pump_display();
    platform::audio_pump();
}

// The platform's back ends: the null ones for a headless run (the virtual
// clock, so a run repeats exactly, a display in memory and silent audio on
// that clock), the real ones otherwise (a window, the sound device).
void choose_platform(const HeadlessSettings& run)
{
    if (run.headless) {
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
        platform::set_display(platform::make_null_display());
        platform::set_audio_backend(platform::AudioBackend::null);
    } else {
        std::string error;
        std::unique_ptr<platform::Display> window = platform::make_sdl_display(&error);
        if (!window) {
            std::fprintf(stderr, "No window (%s); running without a display\n", error.c_str());
            window = platform::make_null_display();
        }
        platform::set_display(std::move(window));
    }
    platform::set_pump_hook(pump_platform);
}

} // namespace

int main(int argc, char** argv)
{
    const HeadlessSettings run = read_headless_settings();
    choose_platform(run);
    if (GaMemorySetup() != 1) {
        console_print("Could not allocate %d Bytes\n", static_cast<int>(GA_HEAP_MIN_SIZE));
        return 1;
    }
    init_game_state();
    main_loop_state().frame_limit = run.frame_limit;
    read_rodadezi_cfg();
    parse_options(argc, argv);
    if (!shell_options().no_banner)
        print_banner();
    if (init_game() == 0)
        run_game();
    if (run.print_state_hash)
        console_print("state hash: %08x\n", state_hash());
    shutdown_game();
    GaMemoryRepack();
    GaMemoryReset();
    return 0;
}
