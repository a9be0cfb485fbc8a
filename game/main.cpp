// The hospital program.
#include "game/core/players.h"
#include "game/core/ticks.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_settings.h"
#include "game/session/resync.h"
#include "game/settings/install_settings.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "game/shell/headless.h"
#include "game/shell/main_loop.h"
#include "game/shell/script_targets.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "library/memory.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/ipx_udp.h"
#include "platform/movie_decoder.h"
#include "platform/serial_posix.h"
#include "platform/soundkit.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/debug_print.h"

namespace {

// Main-thread work at every clock read and wait: window events (keys and
// the mouse among them reach the input from there), the scripted input that
// is due, then what the sound kit has queued (end-of-sample callbacks, timer
// ticks; on the null back end also the mixing that the clock says is due).
// The back ends may read the clock themselves (the scripted input to find
// what is due), which would pump again: a pump inside a pump does nothing.
void pump_platform()
{
    static bool pumping = false;
    if (pumping)
        return;
    pumping = true;
    platform::pump_display();
    platform::pump_input();
    platform::audio_pump();
    pumping = false;
}

// The keyboard and the mouse: a script when one is named, the window's
// events when there is a window, else nothing. False when the script
// cannot be read.
bool choose_input(const HeadlessSettings& run, bool window)
{
    platform::InputConfig config;
    config.mouse = !run.no_mouse;
    if (run.input_script) {
        install_script_queries();
        std::string error;
        std::unique_ptr<platform::Input> script = platform::make_script_input_file(run.input_script, config, &error);
        if (!script) {
            std::fprintf(stderr, "HOSPITAL_INPUT: %s\n", error.c_str());
            return false;
        }
        platform::set_input(std::move(script));
    } else if (window) {
        platform::set_input(platform::make_sdl_input(config));
    } else {
        platform::set_input(platform::make_null_input(config));
    }
    return true;
}

// The platform's back ends: the null ones for a headless run (a display in
// memory, silent audio on the virtual clock and no movies), the real ones
// otherwise (a window, the sound device, FFmpeg's movies).
bool choose_platform(const HeadlessSettings& run)
{
    bool shown = false;
    if (run.headless) {
        platform::set_display(platform::make_null_display());
        platform::set_audio_backend(platform::AudioBackend::null);
        platform::set_movie_backend(platform::MovieBackend::null);
        // A headless run joins an IPX network only when it is told where.
        if (platform::ipx_udp_settings_given())
            platform::use_udp_ipx();
    } else {
        std::string error;
        std::unique_ptr<platform::Display> window = platform::make_sdl_display(&error);
        if (!window) {
            // Without a window nothing could be seen or typed: say so and stop
            // rather than run on unseen.
            std::fprintf(stderr,
                         "%s.\nRun the game on a desktop (X11 or Wayland), or set HOSPITAL_HEADLESS=1 to run it "
                         "without a window.\n",
                         error.c_str());
            return false;
        }
        shown = true;
        platform::set_display(std::move(window));
        platform::use_real_audio();
        platform::use_real_movies();
        platform::use_udp_ipx();
    }
    // Serial lines come from the HOSPITAL_COMn settings, headless or not.
    platform::set_serial_opener(platform::serial_line_from_environment);
    platform::set_pump_hook(pump_platform);
    return choose_input(run, shown);
}

// The network tests' library log (HOSPITAL_NET_LOG=PREFIX): the network
// library's notes and warnings, each after the machine's monotonic clock in
// milliseconds (so that the logs of several machines line up), go to the
// file PREFIX<pid>.log, written through at once so that a killed process
// leaves its last line.
FILE* net_log = nullptr;

void write_net_log(const char* text)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long ms =
        static_cast<unsigned long long>(now.tv_sec) * 1000ull + static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
    const size_t length = std::strlen(text);
    std::fprintf(net_log, "%llu %s%s", ms, text, length && text[length - 1] == '\n' ? "" : "\n");
    std::fflush(net_log);
}

void open_net_log()
{
    const char* prefix = std::getenv("HOSPITAL_NET_LOG");
    if (!prefix || !*prefix)
        return;
    const std::string path = std::string(prefix) + std::to_string(static_cast<long>(::getpid())) + ".log";
    net_log = std::fopen(path.c_str(), "w");
    if (!net_log) {
        std::fprintf(stderr, "HOSPITAL_NET_LOG: cannot write %s\n", path.c_str());
        return;
    }
    net_debug_output().hook = write_net_log;
}

} // namespace

int main(int argc, char** argv)
{
    const HeadlessSettings run = read_headless_settings();
    if (run.bad_frames) {
        std::fprintf(stderr, "HOSPITAL_FRAMES=%s: the number of frames must be a positive decimal number (1 to %u)\n",
                     run.bad_frames, UINT32_MAX);
        return 1;
    }
    if (run.bad_ticks) {
        std::fprintf(stderr, "HOSPITAL_TICKS=%s: the number of ticks must be a positive decimal number (1 to %u)\n",
                     run.bad_ticks, UINT32_MAX);
        return 1;
    }
    if (run.bad_drift) {
        std::fprintf(stderr, "HOSPITAL_DRIFT_TICK=%s: the tick must be a positive decimal number (1 to %u)\n",
                     run.bad_drift, UINT32_MAX);
        return 1;
    }
    if (run.bad_tick_report) {
        std::fprintf(stderr,
                     "HOSPITAL_TICK_REPORT=%s: the number of ticks must be a positive decimal number (1 to %u)\n",
                     run.bad_tick_report, UINT32_MAX);
        return 1;
    }
    if (run.bad_display_away) {
        std::fprintf(stderr,
                     "HOSPITAL_DISPLAY_AWAY=%s: give the tick and the number of frames, two positive decimal numbers "
                     "(1 to %u) with a comma between them\n",
                     run.bad_display_away, UINT32_MAX);
        return 1;
    }
    // A headless run reads the virtual clock from the first reading on, so
    // that it repeats exactly.
    if (run.headless)
        platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    if (GaMemorySetup() != 1) {
        console_print("Could not allocate %d Bytes\n", static_cast<int>(GA_HEAP_MIN_SIZE));
        return 1;
    }
    init_game_state();
    open_net_log();
    main_loop_state().frame_limit = run.frame_limit;
    main_loop_state().tick_limit = run.tick_limit;
    main_loop_state().drift_tick = run.drift_tick;
    main_loop_state().tick_report = run.tick_report;
    main_loop_state().display_away_tick = run.display_away_tick;
    main_loop_state().display_away_frames = run.display_away_frames;
    read_rodadezi_cfg();
    parse_options(argc, argv);
    // A level set or level the data does not have ends the program here,
    // rather than start an empty map or another level.
    if (shell_options().refused || !chosen_level_files_present()) {
        GaMemoryReset();
        return 1;
    }
    // The banner comes before the window opens: a machine without a display
    // shows it too, before it says why no window opens.
    if (!shell_options().no_banner)
        print_banner();
    if (!choose_platform(run)) {
        GaMemoryReset();
        return 1;
    }
    // A start-up that failed skips the main loop and ends the program with
    // exit code 1, as a fatal error during the run does.
    const bool started = init_game() == 0;
    if (started)
        run_game();
    if (run.print_state_hash) {
        console_print("state hash: %08x\n", is_network_game() ? synchronised_state_hash() : state_hash());
        // What the network tests compare beside the hash: how many played,
        // which one this was, the tick reached and whether a resync ran.
        if (is_network_game())
            console_print("network game: %d players, player %d, tick %u, frame %u, %u regions resent\n",
                          static_cast<int>(player_state().player_count), local_player(),
                          static_cast<unsigned>(game_clock().tick), static_cast<unsigned>(main_loop_state().frames_run),
                          static_cast<unsigned>(resync_state().transfers));
    }
    if (run.print_presents)
        console_print("presents: %u, the last in frame %u\n", display_presents(), main_loop_state().last_present_frame);
    shutdown_game();
    if (net_log) {
        net_debug_output().hook = nullptr;
        std::fclose(net_log);
    }
    GaMemoryRepack();
    GaMemoryReset();
    return started ? 0 : 1;
}
