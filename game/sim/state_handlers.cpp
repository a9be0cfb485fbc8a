#include "game/sim/state_handlers.h"

#include <iterator>

#include "game/sim/death.h"
#include "game/sim/diagnosis.h"
#include "game/sim/needs.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/world/things.h"

namespace {

constexpr StateHandlerRow ROWS[] = {
    {THING_PATIENT, PATIENT_LINGER, patient_linger_state},
    {THING_PATIENT, PATIENT_GO_TO_QUEUE, patient_go_to_queue_state},
    {THING_PATIENT, PATIENT_SEND_HOME, send_patient_home},
    {THING_PATIENT, PATIENT_VANISH, patient_vanish_state},
    {THING_PATIENT, PATIENT_ENTER_ROOM, patient_enter_room_state},
    {THING_PATIENT, PATIENT_WANDER, patient_wander_state},
    {THING_PATIENT, PATIENT_WAIT, patient_wait_state},
    {THING_PATIENT, PATIENT_CHOOSE_ROOM, patient_choose_room_state},
    {THING_PATIENT, PATIENT_WAIT_IN_ROOM, patient_wait_in_room_state},
    {THING_PATIENT, PATIENT_DYING, patient_dying_state},
    {THING_PATIENT, PATIENT_RISING, patient_rising_state},
    {THING_PATIENT, PATIENT_WAIT_FOR_CURE, patient_wait_for_cure_state},
    {THING_PATIENT, PATIENT_USE_TOILET, patient_use_toilet_state},
    {THING_PATIENT, PATIENT_LEAVE_TOILET, patient_leave_toilet_state},
    {THING_PATIENT, PATIENT_ONE_OFF_ACTION, patient_one_off_action_state},
    {THING_PATIENT, PATIENT_TURN, person_turn_state},
    {THING_STAFF, PATIENT_TURN, person_turn_state}, // staff turn in the same state
    {THING_DEATH_FIGURE, FIGURE_PLAY, death_figure_play_state},
    {THING_DEATH_FIGURE, FIGURE_WAIT, death_figure_wait_state},
    {THING_DEATH_FIGURE, FIGURE_GONE, death_figure_gone_state},
    {THING_STAFF, STAFF_STATE_WALK, staff_walk_state},
    {THING_STAFF, STAFF_STATE_WALK_2, staff_walk_state},
    {THING_STAFF, STAFF_STATE_IDLE, staff_idle_state},
};

} // namespace

const StateHandlerRow* state_handler_rows(int& count)
{
    count = static_cast<int>(std::size(ROWS));
    return ROWS;
}

void install_state_handlers()
{
    for (const StateHandlerRow& row : ROWS)
        set_thing_handler(row.kind, row.state, row.handler);
}
