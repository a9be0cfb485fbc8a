#include "game/shell/movies.h"

// No movie table is kept yet: every row is empty and nothing plays.
const MovieRow& movie_row(int)
{
    static const MovieRow none{};
    return none;
}

int play_movie(int) { return 0; }
