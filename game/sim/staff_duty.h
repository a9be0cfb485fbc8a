// Staff duty states: what staff do at work in their rooms. A staff member
// takes his post, waits for patients, calls them in from the room's queue
// and starts the room's procedure (game/sim/procedures.h); receptionists
// serve the queue at their desks (game/sim/reception.cpp); researchers
// tend the machines; surgeons dress and work in pairs. The shared checks
// send him to rest, to a call or out of a room he may not keep.
#pragma once
#include <cstdint>

#include "game/world/rooms.h"
#include "game/world/things.h"

// The staff Thing's state byte: the states with duty handlers here and in
// the files beside (training, procedures, paired sequences, rest).
enum StaffState : uint8_t {
    STAFF_SCRIPTED = 0,
    STAFF_TAKE_POST = 6,
    STAFF_AT_POST = 8,
    STAFF_AT_DESK = 10,
    STAFF_FIND_DESK = 12,
    STAFF_HOLD = 16,
    STAFF_EXAMINE = 20,
    STAFF_ASSIST = 24,
    STAFF_PAIRED_SEQUENCE = 26,
    STAFF_PROCEDURE = 28,
    STAFF_SERVE_PATIENT = 32,
    STAFF_FINISH_PATIENT = 34,
    STAFF_ROOM_DUTY = 36,
    STAFF_RESTING = 48,
    STAFF_WARD = 50,
    STAFF_MACHINE_DUTY = 62,
    STAFF_SURGEON = 66,
    STAFF_TRAINEE = 70,
    STAFF_CONSULTANT = 72,
    STAFF_TAKE_DESK = 74,
};

// StaffFields::staff_flags bits of the duty states.
constexpr uint8_t STAFF_FLAG_REST = 0x01;
constexpr uint8_t STAFF_FLAG_SEEK_WORK = 0x04;
constexpr uint8_t STAFF_FLAG_STOP = 0x08;
constexpr uint8_t STAFF_FLAG_AT_MACHINE = 0x10;
constexpr uint8_t STAFF_FLAG_TRAINING = 0x40;
constexpr uint8_t STAFF_FLAGS_LOW = 0x0F;

// The icon over a staff member who is dealing with a patient.
constexpr int ICON_STAFF_BUSY = 25;
// Ticks a called patient has to come before the call is repeated.
constexpr int16_t CALL_TICKS = 200;
// Object searches "within 150 path steps" pass busy objects over; 151
// takes any.
constexpr int NEAR_FREE = 150;
constexpr int NEAR_ANY = 151;

// Room kinds the duty states name.
constexpr uint8_t ROOM_KIND_GP_OFFICE = 7;
constexpr uint8_t ROOM_KIND_PSYCHIATRY = 8;
constexpr uint8_t ROOM_KIND_WARD = 9;
constexpr uint8_t ROOM_KIND_OPERATING_THEATRE = 10;
constexpr uint8_t ROOM_KIND_PHARMACY = 11;
constexpr uint8_t ROOM_KIND_TRAINING = 22;
constexpr uint8_t ROOM_KIND_STAFF_ROOM = 25;
constexpr uint8_t ROOM_KIND_RESEARCH = 28;

// The staff record, null for a thing that is no staff member.
Thing* duty_staff(uint16_t staff);
// The room the person is in; null outside rooms.
Room* person_room(const Thing& t);

// The room's people in list order until `each` answers true: that person,
// or 0.
template <typename Each>
uint16_t find_in_room(uint16_t room, Each each);
// Tired beyond his hospital's rest threshold.
bool staff_tired(const Thing& t);

// The frame steps on its ticks; true in the tick its animation ends.
bool animation_ended(Thing& t);
// game_random() % 100, kept as the tick's shared percentage draw.
int duty_percent_draw();
// The entry (cell 0: its own destination) runs; `next` is the state when it
// ends, `resume` the state an instruction that fails leaves him in.
void run_duty_entry(uint16_t person, int entry, int cell, uint8_t next, uint8_t resume);
// A random cell of the room (a column draw, then a row draw), or its centre;
// -1 for a room without cells or a cell off the map.
int random_room_cell(const Room& r);
int room_centre_cell(const Room& r);
// He walks to the cell by the entry when it is another than his and can be
// reached; `next` is his state after it.
bool duty_walk_to(uint16_t staff, Thing& t, int entry, int cell, uint8_t next);
// An object of the kind in his room (or near him outside rooms): `near` is
// NEAR_FREE for a free one, NEAR_ANY for any.
uint16_t object_near_person(uint16_t person, int kind, int near);
// The room's idle flag: set when a procedure ends, which lets its staff
// leave for rest or calls.
bool room_idle(const Room& r);
void set_room_idle(uint16_t room);

// The checks of the duty states. Each answers true when it sent him off
// (the caller stops there).
//
// Post, resignation, a closed or special room, a rest request, in this
// order.
bool duty_checks(uint16_t staff);
// Rest when tired beyond the hospital's threshold and a staff room can be
// reached; else a staff call on the ticks the call-check period allows,
// with the room's queue empty; a room left with a queue posts a call of
// `mask` for one person.
bool leave_for_rest_or_call(uint16_t staff, uint16_t mask);

// The common operations with which staff call patients in.
//
// From `first` along its queue: the first living patient not bound for the
// toilets is taken and called (entry towards cell, then state 70); dead
// patients are taken out of the queue and passed over; with search_on 0 the
// search stops at the first that cannot be taken. The patient, or 0.
uint16_t take_next_patient(uint16_t staff, uint16_t first, int entry, int cell, int search_on);
// The partner is called again: 0 he gives up at once, 1 he gives up after
// the last call, 2 he keeps waiting.
int call_patient_in(uint16_t staff, int entry, int cell);
// 0 keep waiting, 1 give up on the partner.
int patient_ready_for_staff(uint16_t staff, int entry);
// The partner who did not come is sent out of its room and back to
// reception, its unanswered call forgotten.
void send_partner_to_reception(uint16_t staff);
// He takes the duty state of his kind in his room again.
void staff_return_to_post(uint16_t staff);
// He has come into a room: he joins its people and takes its duty state.
void room_entry_action(uint16_t person);
// A nurse back from rest goes to the player's first ward; false without one.
bool send_doctor_to_gp_office(uint16_t nurse);
// The first chair of the room that nobody uses or is heading for.
uint16_t find_free_patient_seat(uint16_t room);
// The first staff member of the room in the state, 0 none.
uint16_t find_room_person_in_state(uint16_t room, uint8_t state);
// A tired doctor cracks up: his look and skill change once.
void staff_crack_up(uint16_t doctor);
// A receptionist leaves his desk: a reception room no other desk serves
// sends its queue away.
void release_reception_room(uint16_t person);

// The handlers.
void staff_take_post_state(uint16_t staff);    // 6
void staff_at_post_state(uint16_t staff);      // 8
void staff_hold_state(uint16_t staff);         // 16
void staff_examine_state(uint16_t staff);      // 20
void staff_room_duty_state(uint16_t staff);    // 36
void staff_machine_duty_state(uint16_t staff); // 62
void staff_surgeon_state(uint16_t staff);      // 66
// The ward's nurse (game/sim/ward.cpp).
void staff_ward_state(uint16_t staff); // 50
// The receptionist (game/sim/reception.cpp).
void staff_at_desk_state(uint16_t staff);        // 10
void staff_find_desk_state(uint16_t staff);      // 12
void staff_serve_patient_state(uint16_t staff);  // 32
void staff_finish_patient_state(uint16_t staff); // 34
void staff_take_desk_state(uint16_t staff);      // 74

template <typename Each>
uint16_t find_in_room(uint16_t room, Each each)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    int index = r ? r->first_occupant : 0;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        Thing* t = thing_record(index);
        if (!t)
            break;
        if (each(static_cast<uint16_t>(index), *t))
            return static_cast<uint16_t>(index);
        index = t->next_in_room;
    }
    return 0;
}
