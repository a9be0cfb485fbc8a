/*
 * Runs the earthquake and the per-hospital incidents. schedule_disaster takes the first unused
 * quake row whose months lie ahead and draws a start tick. Each run_disaster call then steps
 * through waiting, light shaking, strong shaking, dying down and back to waiting, when it
 * schedules the next quake. The shake values live in sim state, where the view shakes the screen
 * and the phases read them back. start_player_incidents counts toward a roll, then keeps a heating
 * failure or a vomit wave running until its days run out, restoring the heating when it ends.
 */
#include "game/sim/disasters.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patient_tables.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/world/blueprints.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/object_wear.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"

// Every disaster field returns to its default, including the used rows, the phase and the
// schedule.
void disaster_state_reset() { disaster_state() = DisasterState{}; }

namespace {

// The high bit of a room's state is the closed mark that room_exempt tests.
constexpr uint8_t ROOM_CLOSED_FLAG = 0x80;

// The shake starts: the view's shake runs it and lets it die down.
void start_shake(int strength)
{
    SimState& s = sim_state();
    s.quake_strength = static_cast<uint8_t>(strength);
    s.quake_divisor = QUAKE_DIVISOR;
    // Amplitude starts at 0 with the direction growing; run_disaster's phase tests read these same
    // fields.
    s.quake_amplitude = 0;
    s.quake_direction = QUAKE_GROWING;
}

// One of three announcements, drawn with secondary_random rather than game_random.
void announce_quake() { sound_hooks().queue_announcement(QUAKE_ANNOUNCEMENT + secondary_random() % 3); }

// The room exempt from the quake's wear: in a single-player game the one its
// owner is rebuilding; in a network game any being furnished or closed.
bool room_exempt(uint16_t room, int owner)
{
    // Room 0, meaning no room, is never exempt.
    if (room == 0)
        return false;
    if (!is_network_game())
        return room == blueprint_room(owner);
    const Room* r = room_record(room);
    return r && (r->state == ROOM_FURNISHING || (r->state & ROOM_CLOSED_FLAG));
}

} // namespace

void schedule_disaster()
{
    DisasterState& d = disaster_state();
    // The flag is cleared first, so when no row qualifies, no quake is scheduled.
    d.scheduled = 0;
    const LevelTables& t = level_tables();
    const int month = sim_state().month_index;
    for (int r = 0; r < DISASTER_ROWS; ++r) {
        if (d.rows_used & (1u << r))
            continue;
        // A row is marked used even when it is skipped, so a row whose months have passed is never
        // looked at again.
        d.rows_used = static_cast<uint16_t>(d.rows_used | (1u << r));
        const QuakeRow& row = t.quake_control[r];
        if (row.EndMonth <= month || row.StartMonth >= row.EndMonth)
            continue;
        // The window spans End-Start+1 months from the start of month Start. For rows 3 to 5 the
        // start tick falls in months 3 to 5; if the current month is already past 3, the tick may
        // lie in the past and the quake starts at the next run.
        const uint32_t window = (uint32_t{row.EndMonth} - row.StartMonth + 1) * uint32_t{TICKS_PER_MONTH};
        d.start_tick = game_random() % window + uint32_t{row.StartMonth} * uint32_t{TICKS_PER_MONTH};
        d.severity = static_cast<uint8_t>(row.Severity & 0xFF);
        d.scheduled = 1;
        return;
    }
}

void sweep_patients(int player, PatientSweep effect)
{
    // Nausea is set 10 above the vomit limit.
    const int16_t nausea = static_cast<int16_t>(level_tables().gbv.VomitLimit + 10);
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing* t = thing_record(i);
        // Player -1 sweeps patients of every owner.
        if (!t || t->kind != THING_PATIENT || (player >= 0 && t->owner != player))
            continue;
        switch (effect) {
        case SWEEP_NAUSEA:
            t->patient.nausea = nausea;
            break;
        case SWEEP_SHAKE:
            if (model_can(t->sub_kind, SHAKES))
                t->patient.diagnosis_flags |= DIAGNOSIS_SHAKE;
            break;
        case SWEEP_STOP_SHAKING:
            if (model_can(t->sub_kind, SHAKES))
                t->patient.diagnosis_flags &= static_cast<uint8_t>(~DIAGNOSIS_SHAKE);
            break;
        }
    }
}

void damage_all_objects()
{
    const int severity = disaster_state().severity;
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing* t = thing_record(i);
        if (!t || t->kind != THING_OBJECT || t->state == STATE_OBJECT_OFF_MAP)
            continue;
        const ObjectType* type = object_type(t->sub_kind);
        // Only machines take wear, and never those in an exempt room.
        if (!type || !type->machine_flag || room_exempt(t->object.room, t->owner))
            continue;
        t->object.uses += severity;
        // The wear check runs once uses reach WEAR_WARNING_PERCENT of strength; the product is
        // formed in 64 bits.
        if (t->object.uses >= static_cast<int64_t>(t->object.strength) * WEAR_WARNING_PERCENT / 100)
            check_object_wear(static_cast<uint16_t>(i));
    }
}

void run_disaster()
{
    DisasterState& d = disaster_state();
    const SimState& s = sim_state();
    const uint32_t now = game_clock().tick;
    switch (d.phase) {
    case DISASTER_WAITING:
        if (d.scheduled && now >= d.start_tick)
            d.phase = DISASTER_START;
        break;
    case DISASTER_START:
        start_shake(QUAKE_LIGHT_STRENGTH);
        d.phase = DISASTER_LIGHT_SHAKING;
        // Light shaking lasts from 5 to 10 days.
        d.deadline = now + static_cast<uint32_t>(random_between(5, 10)) * TICKS_PER_DAY;
        announce_quake();
        break;
    case DISASTER_LIGHT_SHAKING:
        if (now <= d.deadline)
            break;
        start_shake(QUAKE_STRONG_STRENGTH);
        d.phase = DISASTER_STRONG_SHAKING;
        d.deadline = now + STRONG_SHAKING_TICKS;
        sweep_patients(-1, SWEEP_SHAKE);
        announce_quake();
        break;
    case DISASTER_STRONG_SHAKING:
        // Strong shaking ends when the amplitude reaches three quarters of the strong strength or
        // the deadline passes; machines are damaged once, at that moment.
        if (s.quake_amplitude < QUAKE_STRONG_STRENGTH * 3 / 4 && now <= d.deadline)
            break;
        d.phase = DISASTER_DYING_DOWN;
        d.deadline = now + DYING_DOWN_TICKS;
        damage_all_objects();
        break;
    case DISASTER_DYING_DOWN:
        // Dying down ends when the shake has turned to dying with an amplitude below 2, or when
        // the deadline passes.
        if (!(s.quake_direction == QUAKE_DYING && s.quake_amplitude < 2) && now <= d.deadline)
            break;
        sweep_patients(-1, SWEEP_STOP_SHAKING);
        d.phase = DISASTER_WAITING;
        // The next row is scheduled only after the shaking has been stopped.
        schedule_disaster();
        break;
    default: // a phase from a damaged save: wait for the next quake
        d.phase = DISASTER_WAITING;
        break;
    }
}

namespace {

bool heating_incident(int kind) { return kind == INCIDENT_TOO_COLD || kind == INCIDENT_TOO_HOT; }

void advise(int player, int message)
{
    // Only the local player's advisor shows the message.
    if (is_local_player(player))
        interface_hooks().set_advisor_message(message);
}

// A new roll: the incident it starts, or none when the hospital does not
// call for it. The heating fails only in a hospital with a radiator standing
// (its list of radiators is not empty) and more radiators than its
// handymen keep.
void roll_incident(Rodadezi& h, int player)
{
    // The kind comes from the low two bits of one draw; a drawn kind that neither branch handles
    // is left as drawn.
    h.incident = static_cast<uint8_t>(game_random() & 3);
    const int handymen = h.staff_per_kind[STAFF_HANDYMAN];
    if (heating_incident(h.incident)) {
        // Each handyman keeps 8 radiators: with 2 handymen the heating fails only when more than
        // 16 radiators were bought.
        if (list_head(player, LIST_FIRST_OBJECT + RADIATOR_KIND) == 0 || h.radiators_bought <= handymen * 8) {
            h.incident = INCIDENT_NONE;
            return;
        }
        const bool cold = h.incident == INCIDENT_TOO_COLD;
        // The player's heating level is saved for the restore and locked at 0 or 10 while the
        // incident lasts.
        h.saved_heating_level = h.heating_level;
        h.heating_level = cold ? 0 : 10;
        h.heating_locked = 1;
        advise(player, cold ? ADVISOR_TOO_COLD : ADVISOR_TOO_HOT);
        h.incident_days_left = static_cast<int8_t>(random_between(10, 30));
    } else if (h.incident == INCIDENT_VOMIT_WAVE) {
        // A vomit wave starts only when litter is above LITTER_FOR_VOMIT_WAVE.
        if (h.litter_level <= LITTER_FOR_VOMIT_WAVE) {
            h.incident = INCIDENT_NONE;
            return;
        }
        sweep_patients(player, SWEEP_NAUSEA);
        advise(player, ADVISOR_VOMIT_WAVE);
        h.incident_days_left = static_cast<int8_t>(random_between(5, 10));
    }
}

} // namespace

void start_player_incidents(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const int handymen = h->staff_per_kind[STAFF_HANDYMAN];
    if (h->incident == INCIDENT_NONE) {
        // Each call adds one to the counter; a roll comes once it passes DisasterLaunch, and the
        // counter restarts at 0.
        h->days_since_incident_roll = static_cast<uint16_t>(h->days_since_incident_roll + 1);
        if (h->days_since_incident_roll <= level_tables().gbv.DisasterLaunch)
            return;
        h->days_since_incident_roll = 0;
        roll_incident(*h, player);
    } else if (heating_incident(h->incident)) {
        // Each call takes a day off, one more with fewer radiators than handymen times 8, and one
        // more with fewer than handymen times 5. For example, 3 handymen and 12 radiators take 3
        // days off per call.
        int days = h->incident_days_left - 1;
        if (h->radiators_bought < handymen * 8)
            --days;
        if (h->radiators_bought < handymen * 5)
            --days;
        h->incident_days_left = static_cast<int8_t>(days);
        if (h->incident_days_left > 0)
            return;
        h->incident = INCIDENT_NONE;
        h->heating_level = static_cast<uint8_t>(h->saved_heating_level);
        h->heating_locked = 0;
        advise(player, ADVISOR_HEATING_MENDED);
    } else if (h->incident == INCIDENT_VOMIT_WAVE) {
        // Low litter takes an extra day off; high litter renews every patient's nausea instead.
        int days = h->incident_days_left;
        if (h->litter_level <= LITTER_FOR_VOMIT_WAVE)
            --days;
        else
            sweep_patients(player, SWEEP_NAUSEA);
        h->incident_days_left = static_cast<int8_t>(days - 1);
        if (h->incident_days_left > 0)
            return;
        h->incident = INCIDENT_NONE;
        advise(player, ADVISOR_VOMIT_WAVE_OVER);
    } else { // a kind from a damaged save
        h->incident = INCIDENT_NONE;
    }
}
