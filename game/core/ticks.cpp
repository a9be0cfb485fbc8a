#include "game/core/ticks.h"

GameClock& game_clock()
{
    static GameClock clock;
    return clock;
}

void game_clock_reset() { game_clock() = GameClock{}; }
