/*
 * Holds the single StartupState, zeroed with face_bank at -1 (no bank open), both at first use and
 * on reset.
 */
#include "game/display/startup_state.h"

#include <cstring>

StartupState& startup_state()
{
    static StartupState state = [] {
        StartupState init{};
        init.face_bank = -1;
        return init;
    }();
    return state;
}

void startup_state_reset()
{
    StartupState& s = startup_state();
    std::memset(&s, 0, sizeof s);
    s.face_bank = -1;
}
