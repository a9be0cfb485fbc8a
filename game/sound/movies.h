// The game's movies by number: the movie table and play_movie, which
// switches to 640 x 480 for the movies that need it.
#pragma once
#include <cstdint>

constexpr int MOVIE_COUNT = 28;
constexpr int MOVIE_MAIN_MENU_FIRST = 22; // rows 22 and 23 play at 320 x 200
constexpr int MOVIE_MAIN_MENU_SECOND = 23;

struct MovieRow {
    const char* name;
    uint16_t install_level; // above the install type: read under the install path
    uint16_t width, height; // nothing reads them
    uint32_t caption_delay; // frames; read by the briefing's typing
    uint32_t flags;         // GaMovieFlags
};

const MovieRow& movie_row(int n);

// 1 when the movie ended, 2 when it was skipped, 0 when its file is missing
// or n names no row.
int play_movie(int n);
