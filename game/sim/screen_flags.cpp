/*
 * Keeps the flags in one function-local static; set_screen_flag ORs bits in only for the local
 * player.
 */
#include "game/sim/screen_flags.h"

#include "game/core/players.h"

ScreenFlags& screen_flags()
{
    static ScreenFlags flags;
    return flags;
}

void screen_flags_reset() { screen_flags() = ScreenFlags{}; }

void set_screen_flag(int player, uint8_t bits)
{
    if (is_local_player(player))
        screen_flags().events = static_cast<uint8_t>(screen_flags().events | bits);
}
