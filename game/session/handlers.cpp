// The helpers that the command handlers of every kind share (handlers.h).
#include "game/session/handlers.h"

#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/session/net_pause.h"
#include "game/sound/sound.h"
#include "game/ui/menus.h"
#include "game/ui/screens/fax.h"
#include "game/view/world_view.h"
#include "game/world/map.h"
#include "game/world/sounds.h"
#include "game/world/things.h"

void local_sound(Sound effect) { play_sound_effect(SOUND_GENERAL, effect, -1, -1); }

void previous_pointer() { select_cursor_sprite(cursor_state().previous_pointer_kind); }

void unlock_menu_bar() { menu_state().bar_locked = 0; }

// A handler's change of the mode word. While the network wait screen is
// up (some player is paused) the mode to come back to changes instead:
// leaving the wait on one machine only would let its clock run alone, and
// a command left in a record from the frame of a pause runs while waiting.
void enter_mode(uint16_t mode)
{
    if (main_loop_state().mode == MODE_NETWORK_WAIT)
        net_pause_state().saved_mode = mode;
    else
        main_loop_state().mode = mode;
}

void centre_view_on_cell(int view, uint16_t cell) { centre_view_on_tile(view, cell_column(cell), cell_row(cell)); }

// The thing a record names when it is of the kind, else null. The bytes
// after the common head mean different fields for each kind, so a command
// that names a thing of another kind (or a free record) leaves its
// patient or staff fields alone, the same way on every machine.
Thing* thing_of_kind(uint16_t index, uint8_t kind)
{
    Thing* t = thing_record(index);
    return t && t->kind == kind ? t : nullptr;
}

Thing* patient_thing(uint16_t index) { return thing_of_kind(index, THING_PATIENT); }

Thing* staff_thing(uint16_t index) { return thing_of_kind(index, THING_STAFF); }

bool is_patient_choice(int choice)
{
    switch (choice) {
    case FAX_SEND_HOME:
    case FAX_WAIT:
    case FAX_AUTOPSY:
    case FAX_PATIENT_SEND_HOME:
    case FAX_PATIENT_GUESS:
    case FAX_PATIENT_WAIT:
        return true;
    default:
        return false;
    }
}
