/*
 * Keeps the simulation's single list of {thing kind, state, handler} rows and puts every row into
 * the world's per-state table through set_thing_handler, in list order. state_handler_rows hands
 * out the same array and its length for callers that read the rows rather than install them. A
 * state number can appear under more than one kind: PATIENT_TURN serves both patients and staff,
 * and VISITOR_TOURING and STATE_VISITOR_LEAVE serve both the VIP and the inspector. One handler
 * can also serve several rows, as staff_walk_state does for both walk states and
 * paired_sequence_state does for patients and staff.
 */
#include "game/sim/state_handlers.h"

#include <iterator>

#include "game/sim/death.h"
#include "game/sim/diagnosis.h"
#include "game/sim/emergencies.h"
#include "game/sim/epidemics.h"
#include "game/sim/needs.h"
#include "game/sim/paired_sequences.h"
#include "game/sim/patients.h"
#include "game/sim/procedures.h"
#include "game/sim/rats.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/training.h"
#include "game/sim/visitors.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

// Each row names the function the thing loop calls for things of that kind while they are in that
// state.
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
    {THING_STAFF, STAFF_STATE_RESTING, staff_rest_state},
    {THING_STAFF, STAFF_STATE_LEAVE_ROOM, staff_leave_room},
    // Duty.
    {THING_PATIENT, PATIENT_PAIRED_SEQUENCE, paired_sequence_state},
    {THING_PATIENT, PATIENT_PAIRED_ANIM, patient_paired_anim_state},
    {THING_PATIENT, PATIENT_PARTNER_ANIM, patient_partner_anim_state},
    {THING_STAFF, STAFF_TAKE_POST, staff_take_post_state},
    {THING_STAFF, STAFF_AT_POST, staff_at_post_state},
    {THING_STAFF, STAFF_AT_DESK, staff_at_desk_state},
    {THING_STAFF, STAFF_FIND_DESK, staff_find_desk_state},
    {THING_STAFF, STAFF_HOLD, staff_hold_state},
    {THING_STAFF, STAFF_EXAMINE, staff_examine_state},
    {THING_STAFF, STAFF_PAIRED_SEQUENCE, paired_sequence_state},
    {THING_STAFF, STAFF_PROCEDURE, staff_procedure_state},
    {THING_STAFF, STAFF_SERVE_PATIENT, staff_serve_patient_state},
    {THING_STAFF, STAFF_FINISH_PATIENT, staff_finish_patient_state},
    {THING_STAFF, STAFF_ROOM_DUTY, staff_room_duty_state},
    {THING_STAFF, STAFF_MACHINE_DUTY, staff_machine_duty_state},
    {THING_STAFF, STAFF_SURGEON, staff_surgeon_state},
    {THING_STAFF, STAFF_WARD, staff_ward_state},
    {THING_STAFF, STAFF_TRAINEE, staff_trainee_state},
    {THING_STAFF, STAFF_CONSULTANT, staff_consultant_state},
    {THING_STAFF, STAFF_TAKE_DESK, staff_take_desk_state},
    // Rats.
    {THING_RAT, RAT_RUNNING, rat_run_state},
    {THING_RAT, RAT_LEAVING_HOLE, rat_leave_hole_state},
    {THING_RAT, RAT_ENTERING_HOLE, rat_vanish_state},
    // Events.
    {THING_HELICOPTER, HELICOPTER_DESCENDING, helicopter_arrive_state},
    {THING_HELICOPTER, HELICOPTER_CLIMBING, helicopter_leave_state},
    {THING_STAFF, STAFF_VACCINATE, vaccinate_patient_state},
    {THING_VIP, VISITOR_TOURING, vip_update_state},
    {THING_VIP, STATE_VISITOR_LEAVE, end_visit},
    {THING_INSPECTOR, VISITOR_TOURING, inspector_update_state},
    {THING_INSPECTOR, VISITOR_INSPECTING, inspector_update_state},
    {THING_INSPECTOR, STATE_VISITOR_LEAVE, end_visit},
};

} // namespace

// count is written through the reference. The pointer refers to the static array, which lasts for
// the whole program.
const StateHandlerRow* state_handler_rows(int& count)
{
    count = static_cast<int>(std::size(ROWS));
    return ROWS;
}

void install_state_handlers()
{
    // Installing again writes the same handlers for the same kinds and states.
    for (const StateHandlerRow& row : ROWS)
        set_thing_handler(row.kind, row.state, row.handler);
}
