/*
 * Holds the game's 28 movie rows and plays one by number. play_movie unlocks the display and, in
 * the low-resolution mode, switches up for every movie except the two main-menu ones. It builds
 * the file path from the row's install level and plays the file only if it exists. Afterwards it
 * repacks memory, relocks the display and clears the pointer's latched presses and releases.
 */
#include "game/sound/movies.h"

#include <cstdio>

#include "game/display/display.h"
#include "game/display/startup_state.h"
#include "game/settings/install_settings.h"
#include "game/view/resolution_switch.h"
#include "library/files.h"
#include "library/memory.h"
#include "library/movie.h"
#include "library/screen.h"

namespace {

constexpr uint32_t LOSE_FLAGS = MOVIE_DOUBLE_WIDTH | MOVIE_INTERLACE | MOVIE_NO_SKIP;
constexpr uint32_t WIN_FLAGS = MOVIE_DOUBLE_WIDTH | MOVIE_DOUBLE | MOVIE_NO_SKIP;
constexpr uint16_t ON_CD = 3;
constexpr uint16_t FULL_ONLY = 4;

// Area rows share the CD install level, 640 x 480, no caption delay and the silent flag.
constexpr MovieRow AREA(const char* name) { return MovieRow{name, ON_CD, 640, 480, 0, MOVIE_SILENT}; }

constexpr MovieRow MOVIES[MOVIE_COUNT] = {
    {"anims/lose1.smk", ON_CD, 320, 240, 52, LOSE_FLAGS},
    {"anims/lose2.smk", ON_CD, 320, 240, 59, LOSE_FLAGS},
    {"anims/lose3.smk", ON_CD, 320, 240, 90, LOSE_FLAGS},
    {"anims/lose4.smk", ON_CD, 320, 240, 79, LOSE_FLAGS},
    {"anims/lose5.smk", ON_CD, 320, 240, 137, LOSE_FLAGS},
    {"anims/lose6.smk", ON_CD, 320, 240, 148, LOSE_FLAGS},
    {"anims/winlevel.smk", ON_CD, 320, 240, 30, WIN_FLAGS},
    AREA("anims/area01v.smk"),
    AREA("anims/area02v.smk"),
    AREA("anims/area02v.smk"),
    AREA("anims/area03v.smk"),
    AREA("anims/area04v.smk"),
    AREA("anims/area05v.smk"),
    AREA("anims/area06v.smk"),
    AREA("anims/area07v.smk"),
    AREA("anims/area08v.smk"),
    AREA("anims/area09v.smk"),
    AREA("anims/area10v.smk"),
    AREA("anims/area11v.smk"),
    AREA("anims/area12v.smk"),
    AREA("anims/area13v.smk"),
    AREA("anims/area14v.smk"),
    {"anims/mmenu1-0.smk", ON_CD, 320, 200, 0, 0},
    {"anims/mmenu2-0.smk", ON_CD, 320, 200, 0, 0},
    {"anims/wingame.smk", ON_CD, 320, 240, 0, WIN_FLAGS},
    {"intro/intro.sm2", FULL_ONLY, 320, 200, 0, 0},
    {"intro/intro.sm4", FULL_ONLY, 320, 200, 0, 0},
    {"intro/attract.smk", FULL_ONLY, 640, 300, 0, 0},
};

constexpr int LOW_RESOLUTION = 1;
constexpr int HIGH_RESOLUTION = 13;

} // namespace

// An out-of-range n falls back to row 0 instead of failing.
const MovieRow& movie_row(int n) { return MOVIES[n >= 0 && n < MOVIE_COUNT ? n : 0]; }

int play_movie(int n)
{
    if (n < 0 || n >= MOVIE_COUNT)
        return GA_MOVIE_NOT_PLAYED;
    const MovieRow& row = MOVIES[n];
    display_unlock();
    // The two main-menu movies stay at the current resolution.
    if (startup_state().video_mode == LOW_RESOLUTION && n != MOVIE_MAIN_MENU_FIRST && n != MOVIE_MAIN_MENU_SECOND) {
        // A refused switch ends the program.
        switch_resolution(HIGH_RESOLUTION);
        display_clear_work_buffer();
        display_copy_whole();
    }
    char path[INSTALL_PATH_SIZE + 48];
    // Example: with install type 3, rows of level 3 are opened by their relative name, while
    // level-4 rows are opened under the install path. The path buffer leaves 48 characters for the
    // name, and snprintf truncates anything longer.
    if (row.install_level > install_settings().install_type)
        std::snprintf(path, sizeof path, "%s%s", install_settings().install_path, row.name);
    else
        std::snprintf(path, sizeof path, "%s", row.name);
    // Only a result of exactly 1 from GaFileExists counts as the file being present.
    const int result = GaFileExists(path) == 1 ? GaMoviePlay(path, row.flags) : GA_MOVIE_NOT_PLAYED;
    GaMemoryRepack();
    display_lock();
    // Clears press and release latches so that clicks made during the movie are not seen by the
    // screen that follows.
    pointer_clear_press_latches();
    GaScreen& s = ga_screen();
    s.release_left = s.release_right = s.release_middle = 0;
    return result;
}
