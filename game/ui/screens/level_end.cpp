#include "game/ui/screens/level_end.h"

#include "game/ui/info_box.h"
#include "game/ui/panels.h"
#include "game/ui/ui_hooks.h"

LetterState& letter_state()
{
    static LetterState state;
    return state;
}

void letter_state_reset() { letter_state() = LetterState{}; }

void set_end_of_level_letter_state(int state) { letter_state().step = static_cast<uint8_t>(state); }

void enter_awards_screen()
{
    close_info_box();
    remember_screen_mode();
    ui_hooks().continue_level_end(0);
}

// LEAST BODY (#55, the letter): the letter is neither typed nor answered;
// these change nothing.
void end_of_level_letter_step() {}
void copy_level_end_state() {}
