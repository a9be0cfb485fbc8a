// The world room (game/world/) holds the hospital's world: the map, things,
// rooms, objects, walls, doors, routing, the action scripts, the thing loop,
// and the core's and the world's state topics. It may call the core; it calls
// the simulation, the interface and the sound through its hook tables
// (simulation_hooks.h, interface_hooks.h, sound_hooks.h).
//
// The things of the world: persons, objects and effects, 1500 records of 175
// bytes in *THING (index 0 never used; a record is free while its kind is 0).
// Things and rooms refer to each other by 16-bit index, 0 meaning none. The
// records are saved byte for byte, so the layout below is a file format:
// a common head, then per-kind fields as views over the same bytes.
//
// Every thing is in exactly one list: that of the map cell under its
// position, doubly linked through prev_in_cell and next_in_cell. A cell's
// marker (-n) stays at the end of the list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/memory_areas.h"
#include "game/world/map.h"
#include "game/world/routing.h"

constexpr int THING_COUNT = 1500;
constexpr int MAX_THINGS = THING_COUNT;

enum ThingKind : uint8_t {
    THING_FREE = 0,
    THING_PATIENT = 2,
    THING_STAFF = 4,
    THING_OBJECT = 6,
    THING_ANIMATED_OBJECT = 8,
    THING_DEATH_FIGURE = 10,
    THING_RAT = 12,
    THING_DEBRIS = 14,
    THING_HELICOPTER = 16,
    THING_FLOATING_NUMBER = 18,
    THING_VIP = 20,
    THING_INSPECTOR = 22,
    THING_EFFECT = 24,
};

// Records allocate_thing leaves free at the end of the table for each kind
// of creator, so objects can always be placed while people and effects are
// held back near the limit.
constexpr int RESERVE_OBJECT = 0;
constexpr int RESERVE_STAFF = 25;   // staff, VIP visitors, inspectors, the helicopter
constexpr int RESERVE_PATIENT = 50; // patients, death figures, rats, effects, floating numbers

constexpr int NO_DISTANCE = 9999; // nearest-thing searches: nothing found

// Thing states that code outside the state handlers sets or tests.
constexpr uint8_t STATE_CHOOSE_ROOM = 38; // a patient plans its way to its next room
constexpr uint8_t STATE_CARRIED = 68;     // a person in the player's hand

// A patient's care flags (PatientFields::care_flags).
constexpr uint8_t CARE_VACCINATION_MARK = 0x01; // marked for vaccination
constexpr uint8_t CARE_NURSE_COMING = 0x02;     // a nurse is on the way to vaccinate
constexpr uint8_t CARE_LEAVES_VOMIT = 0x04;     // litter 5 when its one-off action ends
constexpr uint8_t CARE_LEAVES_PUDDLE = 0x08;    // litter 6 when its one-off action ends
constexpr uint8_t CARE_WAITS_FOR_PLAYER = 0x10; // a call asks the player what to do with it
constexpr uint8_t CARE_CONTAGIOUS = 0x20;       // counted as an epidemic case of its hospital
constexpr uint8_t CARE_EMERGENCY = 0x40;
constexpr uint8_t CARE_WAITING = 0x80; // the room it needs does not exist; it waits
// Its diagnosis flags (PatientFields::diagnosis_flags).
constexpr uint8_t DIAGNOSIS_MUST_LEAVE = 0x01; // the inspector's verdict
constexpr uint8_t DIAGNOSIS_SHAKE = 0x02;      // a shaking action is pending (earthquake)
constexpr uint8_t DIAGNOSIS_INCOMPLETE = 0x04; // stopped short of certainty
constexpr uint8_t DIAGNOSIS_WRONG = 0x08;      // its treatment will fail
constexpr uint8_t DIAGNOSIS_UNDER_WAY = 0x10;
constexpr uint8_t DIAGNOSIS_CURED = 0x20;
constexpr uint8_t DIAGNOSIS_GAVE_UP = 0x40;   // left because it waited too long
constexpr uint8_t DIAGNOSIS_SENT_HOME = 0x80; // the player sent it home: the window hides its button
// Its outcome flags (PatientFields::outcome_flags).
constexpr uint8_t OUTCOME_TRANSFERRED = 0x01; // handed to another hospital
constexpr uint8_t OUTCOME_DIAGNOSED = 0x02;
constexpr uint8_t OUTCOME_DIED = 0x04;
constexpr uint8_t OUTCOME_SENT_HOME = 0x08; // sent home by the hospital
constexpr uint8_t OUTCOME_GAVE_UP = 0x10;   // gave up and went home untreated
constexpr uint8_t OUTCOME_COUNTED = 0x40;   // counted once in the reputation statistics
constexpr uint8_t OUTCOME_REFUSED_CHARGE = 0x80;
// PatientFields::step of a patient sent to the autopsy.
constexpr uint8_t STEP_AUTOPSY = 44;

#pragma pack(push, 1)

// Patients (kind 2), bytes 108..174.
struct PatientFields {
    int32_t charge_due;        // the charge quoted, taken at the next payment
    int32_t money;             // charged by script effects
    uint8_t care_flags;        // CARE_
    uint8_t diagnosis_flags;   // DIAGNOSIS_
    uint8_t outcome_flags;     // OUTCOME_
    uint8_t unused_119;
    uint16_t queue_prev;
    uint16_t queue_next;
    uint16_t waiting_time; // the patient leaves when it passes gbv.LeaveMax
    uint16_t visit_time;
    uint16_t litter_urge;
    int16_t health;            // 0..1000; 0 or less: dying or dead
    int16_t health_pending;    // a change held back while inside a room
    int16_t refreshment;       // 100 after a drink; below 30 thirsty
    int16_t bowel;
    int16_t nausea;            // raised by litter nearby
    uint16_t queue_room;       // the room whose queue holds the patient
    uint16_t vaccination_next; // the next patient on its hospital's vaccination list
    uint16_t diagnosis_difficulty;
    int16_t diagnosis_progress; // 1000: fully diagnosed
    uint8_t visited_rooms[10];
    int8_t health_history[10]; // health samples / 10
    uint8_t disease;
    uint8_t known_disease;
    uint8_t saved_model;   // the look before a change of look
    uint8_t step;          // the diagnosis or treatment step: an expertise row
    uint8_t deferred_step; // kept while the ward is visited first
    uint8_t insurer_mask;  // bits 0-2: the level's insurers
    int8_t contagion;      // 0 none; positive: strength; -1 vaccinated
};
static_assert(sizeof(PatientFields) == 67);

// Staff (kind 4), bytes 108..174. The simulation's own fields fill the
// bytes the world leaves to it (112..115, 132..140, 144..147, 161..167);
// 116..118, 143 and 168..174 stay free for the duty states. A person's
// look bytes (layers) keep the appearance: parts 0-3 in layers[0..3], the
// model variant in layers[5].
struct StaffFields {
    int32_t wage;
    int32_t wage_asked; // what the person would ask now
    uint8_t flags_116;
    uint8_t flags_117;
    uint8_t flags_118;
    uint8_t unused_119;
    int16_t tiredness;         // 0..1000
    uint16_t recalls;          // calls left for a patient that does not come
    uint16_t qualifications;   // StaffQualification
    uint16_t skill;            // 0..1000
    int16_t discontent;
    uint16_t arrival_tick; // low 16 bits; the hired tick once put down
    uint16_t claim_call;    // the player call of an open pay claim
    int32_t claim_deadline; // the tick by which the claim must be answered
    uint8_t rest_factor;    // 1..10 at creation
    uint8_t claims_made;
    uint8_t sex;            // 1 female, 0 male
    uint8_t call_check_period;
    uint8_t staff_flags;
    uint8_t byte_143;
    uint8_t name_parts[3]; // initial 0..25, first name 0..32, surname 0..25
    uint8_t claim_again;   // the next check may open a claim sooner
    union {
        int32_t leave_hire_list_tick; // applicants
        struct {                      // hired handymen
            uint16_t litter_cell_1;
            uint16_t litter_cell_2;
            uint16_t jobs_swept;
            uint16_t jobs_watered;
            uint16_t jobs_repaired;
            uint8_t handyman_priority[3]; // cleaning, watering, repairs
        };
        struct {                // the others
            uint16_t last_spot; // the object or patient last gone to; a second staff member
            uint8_t cracked_up;
            uint8_t training[3]; // surgeon, psychiatrist and researcher progress
        };
    };
    uint8_t face_parts[6]; // three face pictures, three face-bank parts
    uint8_t poach_marks;   // 1 << each player who marked him in the salary window
    uint8_t bytes_168[7];
};
static_assert(sizeof(StaffFields) == 67);

// VIP visitors (kind 20) and health inspectors (kind 22), bytes 108..174.
struct VisitorFields {
    uint16_t room_counter;
    uint8_t next_state;        // taken on arriving where the visit sent it
    uint8_t unused_111[64];
};
static_assert(sizeof(VisitorFields) == 67);

// The death figure (kind 10), bytes 108..174.
struct DeathFigureFields {
    uint16_t next_frame;
    uint16_t linked_thing; // the hole it takes its patient through
    uint8_t next_mirror;
    uint8_t next_state;
    uint8_t unused_114[61];
};
static_assert(sizeof(DeathFigureFields) == 67);

// Objects (kind 6) and animated objects (kind 8), bytes 29..174.
struct ObjectFields {
    uint8_t layers[13];        // 10..12 go to a person using the object
    uint8_t unused_42[13];
    int32_t uses;
    int32_t strength;
    uint16_t use_x;            // 1/256 tile
    uint16_t use_y;
    uint16_t damage_frame;
    uint16_t prev_object;      // the room's chain
    uint16_t next_object;
    uint16_t prev_of_kind;     // the owner's list of the kind
    uint16_t next_of_kind;
    uint16_t use_cells[6];     // staff, patient, handyman use cells; then the in-use cells
    uint16_t room;             // 0 in a corridor
    uint16_t user;
    uint8_t unused_93[2];
    uint16_t partner;
    uint8_t use_type;
    uint8_t busy;
    uint8_t unused_99;
    union {
        uint16_t after_frame;  // also a plant's water level, a double door's second half
        struct {
            uint8_t burn_stage;      // a burning object (kind 17)
            uint8_t burn_stage_ticks;
        };
    };
    union {
        uint8_t after_mirror;
        uint16_t door_first_half; // the second half of a double door
    };
    uint8_t remove_at_end;
    uint8_t unused_105[5];
    uint8_t smoke[3];
    uint8_t own_draw_variant;  // kept while a user shows variant 8
    // A machine a patient is treated at: the step counter of the play
    // together, its phase, and the two effect bytes of its drawing.
    uint16_t sequence_counter;
    uint8_t sequence_phase;
    uint8_t effect[2];
    uint8_t unused_119[56];
};
static_assert(sizeof(ObjectFields) == 146);

// Floating numbers (kind 18), bytes 29..174.
struct FloatingNumberFields {
    uint8_t unused_29[26];
    int32_t style;             // 3 ages twice as fast
    int32_t amount;
    uint8_t text[112];
};
static_assert(sizeof(FloatingNumberFields) == 146);

// The helicopter (kind 16), bytes 29..174.
struct HelicopterFields {
    uint8_t unused_29[26];
    int16_t height;  // 400 when created, 0 landed
    uint16_t shadow; // its shadow, an effect thing
    uint8_t unused_59[116];
};
static_assert(sizeof(HelicopterFields) == 146);

// A debris particle (kind 14), bytes 29..174. Velocities in 1/256 tile a
// tick; the height is drawn as a lift.
struct DebrisFields {
    uint8_t unused_29[27];
    int16_t height;
    int16_t velocity_x;
    int16_t velocity_y;
    int16_t velocity_z;
    uint16_t room; // the room that holds it; 0 outside rooms
    uint8_t unused_66[109];
};
static_assert(sizeof(DebrisFields) == 146);

// A rat (kind 12), bytes 29..174: its layer bytes (byte 0 is 1 for a marked
// rat), the route of a walker, and the steps of its run toward the next
// waypoint in 1/65536 tile. Its destination is the head's dest_x, dest_y,
// its step length the head's speed and its draw layer the head's
// draw_variant.
struct RatFields {
    uint8_t layers[13];
    RouteRecord route;
    int32_t steps_left;
    int32_t step_x;
    int32_t step_y;
    uint8_t unused_67[108];
};
static_assert(sizeof(RatFields) == 146);

// Effects (kind 24), bytes 29..174.
struct EffectFields {
    uint8_t unused_29[26];
    int16_t value;
    uint8_t unused_57[118];
};
static_assert(sizeof(EffectFields) == 146);

struct Thing {
    int16_t prev_in_cell;  // 0: first of the cell's list
    int16_t next_in_cell;  // 0: last; negative: the cell's marker
    uint16_t x;            // 1/256 tile; the high byte is the column
    uint16_t y;            // the high byte is the row
    uint16_t frame;        // AnimFrame index
    int16_t timer;
    uint8_t kind;          // ThingKind
    uint8_t state;
    uint8_t sub_kind;      // patient model, StaffKind, object kind, number colour
    uint8_t frame_ticks;
    uint8_t mirrored;
    uint8_t facing;        // Direction; objects: orientation
    uint8_t speed;         // walkers: 1/256 tile a tick; floating numbers: ticks to live
    uint8_t dest_x;
    uint8_t dest_y;
    uint8_t draw_variant;
    uint8_t owner;
    uint8_t last_frame_sound;
    int8_t icon;           // status icon row; negative: armed
    int16_t icon_count;    // -1 endless
    uint16_t icon_frame;   // its high byte is byte 28, which the table also lists as reserved
    union {
        // People: patients, staff, VIP visitors, health inspectors.
        struct {
            uint8_t layers[13];
            RouteRecord route;
            uint32_t room;          // the room's index (0 outside), in memory and in saves
            int16_t wait;
            uint16_t script_pc;     // 0: no script running
            uint16_t next_entry;
            uint16_t pending_entry;
            uint16_t last_entry;
            uint16_t target;
            uint16_t use_cell;
            uint16_t partner;
            uint16_t third_entry;
            uint16_t prev_in_room;
            uint16_t next_in_room;
            int16_t happiness;      // 0..100
            int16_t warmth;
            uint16_t saved_frame; // kept while a one-off action plays
            uint16_t next_needs_tick;
            uint16_t room_on_way;
            uint16_t call_id; // the player call about the person; an object's user
            uint8_t repeat_count;
            uint8_t fail_state;
            uint8_t next_dest_x;
            uint8_t next_dest_y;
            uint8_t third_dest_x;
            uint8_t third_dest_y;
            uint8_t sequence_pos;
            uint8_t sequence_active;    // a paired sequence: 0 idle, 1 playing, 2 finished
            uint8_t sequence_remaining; // repeats left of its row
            uint8_t return_state;
            uint8_t step_count;
            uint8_t saved_mirror; // kept with saved_frame
            uint8_t saved_state;
            uint8_t saved_dest_x;
            uint8_t saved_dest_y;
            union {
                PatientFields patient;
                StaffFields staff;
                VisitorFields visitor;
                DeathFigureFields death_figure;
            };
        };
        ObjectFields object;
        FloatingNumberFields number;
        EffectFields effect;
        HelicopterFields helicopter;
        DebrisFields debris;
        RatFields rat;
        uint8_t kind_bytes[146];
    };
};

#pragma pack(pop)

static_assert(sizeof(Thing) == 175);
static_assert(sizeof(Thing) * MAX_THINGS == 262500);
// The common head.
static_assert(offsetof(Thing, prev_in_cell) == 0);
static_assert(offsetof(Thing, next_in_cell) == 2);
static_assert(offsetof(Thing, x) == 4);
static_assert(offsetof(Thing, y) == 6);
static_assert(offsetof(Thing, frame) == 8);
static_assert(offsetof(Thing, timer) == 10);
static_assert(offsetof(Thing, kind) == 12);
static_assert(offsetof(Thing, state) == 13);
static_assert(offsetof(Thing, sub_kind) == 14);
static_assert(offsetof(Thing, frame_ticks) == 15);
static_assert(offsetof(Thing, mirrored) == 16);
static_assert(offsetof(Thing, facing) == 17);
static_assert(offsetof(Thing, speed) == 18);
static_assert(offsetof(Thing, dest_x) == 19);
static_assert(offsetof(Thing, dest_y) == 20);
static_assert(offsetof(Thing, draw_variant) == 21);
static_assert(offsetof(Thing, owner) == 22);
static_assert(offsetof(Thing, last_frame_sound) == 23);
static_assert(offsetof(Thing, icon) == 24);
static_assert(offsetof(Thing, icon_count) == 25);
static_assert(offsetof(Thing, icon_frame) == 27);
// People.
static_assert(offsetof(Thing, layers) == 29);
static_assert(offsetof(Thing, route) == 42);
static_assert(offsetof(Thing, room) == 55);
static_assert(offsetof(Thing, wait) == 59);
static_assert(offsetof(Thing, script_pc) == 61);
static_assert(offsetof(Thing, next_entry) == 63);
static_assert(offsetof(Thing, pending_entry) == 65);
static_assert(offsetof(Thing, last_entry) == 67);
static_assert(offsetof(Thing, target) == 69);
static_assert(offsetof(Thing, use_cell) == 71);
static_assert(offsetof(Thing, partner) == 73);
static_assert(offsetof(Thing, third_entry) == 75);
static_assert(offsetof(Thing, prev_in_room) == 77);
static_assert(offsetof(Thing, next_in_room) == 79);
static_assert(offsetof(Thing, happiness) == 81);
static_assert(offsetof(Thing, warmth) == 83);
static_assert(offsetof(Thing, saved_frame) == 85);
static_assert(offsetof(Thing, next_needs_tick) == 87);
static_assert(offsetof(Thing, room_on_way) == 89);
static_assert(offsetof(Thing, call_id) == 91);
static_assert(offsetof(Thing, repeat_count) == 93);
static_assert(offsetof(Thing, fail_state) == 94);
static_assert(offsetof(Thing, next_dest_x) == 95);
static_assert(offsetof(Thing, next_dest_y) == 96);
static_assert(offsetof(Thing, third_dest_x) == 97);
static_assert(offsetof(Thing, third_dest_y) == 98);
static_assert(offsetof(Thing, sequence_pos) == 99);
static_assert(offsetof(Thing, sequence_active) == 100);
static_assert(offsetof(Thing, sequence_remaining) == 101);
static_assert(offsetof(Thing, return_state) == 102);
static_assert(offsetof(Thing, step_count) == 103);
static_assert(offsetof(Thing, saved_mirror) == 104);
static_assert(offsetof(Thing, saved_state) == 105);
static_assert(offsetof(Thing, saved_dest_x) == 106);
static_assert(offsetof(Thing, saved_dest_y) == 107);
static_assert(offsetof(Thing, patient) == 108);
static_assert(offsetof(Thing, staff) == 108);
// Patients.
static_assert(offsetof(Thing, patient.charge_due) == 108);
static_assert(offsetof(Thing, patient.money) == 112);
static_assert(offsetof(Thing, patient.care_flags) == 116);
static_assert(offsetof(Thing, patient.diagnosis_flags) == 117);
static_assert(offsetof(Thing, patient.outcome_flags) == 118);
static_assert(offsetof(Thing, patient.queue_prev) == 120);
static_assert(offsetof(Thing, patient.queue_next) == 122);
static_assert(offsetof(Thing, patient.waiting_time) == 124);
static_assert(offsetof(Thing, patient.visit_time) == 126);
static_assert(offsetof(Thing, patient.litter_urge) == 128);
static_assert(offsetof(Thing, patient.health) == 130);
static_assert(offsetof(Thing, patient.health_pending) == 132);
static_assert(offsetof(Thing, patient.refreshment) == 134);
static_assert(offsetof(Thing, patient.bowel) == 136);
static_assert(offsetof(Thing, patient.nausea) == 138);
static_assert(offsetof(Thing, patient.queue_room) == 140);
static_assert(offsetof(Thing, patient.vaccination_next) == 142);
static_assert(offsetof(Thing, patient.diagnosis_difficulty) == 144);
static_assert(offsetof(Thing, patient.diagnosis_progress) == 146);
static_assert(offsetof(Thing, patient.visited_rooms) == 148);
static_assert(offsetof(Thing, patient.health_history) == 158);
static_assert(offsetof(Thing, patient.disease) == 168);
static_assert(offsetof(Thing, patient.known_disease) == 169);
static_assert(offsetof(Thing, patient.saved_model) == 170);
static_assert(offsetof(Thing, patient.step) == 171);
static_assert(offsetof(Thing, patient.deferred_step) == 172);
static_assert(offsetof(Thing, patient.insurer_mask) == 173);
static_assert(offsetof(Thing, patient.contagion) == 174);
// Staff.
static_assert(offsetof(Thing, staff.wage) == 108);
static_assert(offsetof(Thing, staff.wage_asked) == 112);
static_assert(offsetof(Thing, staff.flags_116) == 116);
static_assert(offsetof(Thing, staff.tiredness) == 120);
static_assert(offsetof(Thing, staff.recalls) == 122);
static_assert(offsetof(Thing, staff.qualifications) == 124);
static_assert(offsetof(Thing, staff.skill) == 126);
static_assert(offsetof(Thing, staff.discontent) == 128);
static_assert(offsetof(Thing, staff.arrival_tick) == 130);
static_assert(offsetof(Thing, staff.claim_call) == 132);
static_assert(offsetof(Thing, staff.claim_deadline) == 134);
static_assert(offsetof(Thing, staff.rest_factor) == 138);
static_assert(offsetof(Thing, staff.claims_made) == 139);
static_assert(offsetof(Thing, staff.sex) == 140);
static_assert(offsetof(Thing, staff.call_check_period) == 141);
static_assert(offsetof(Thing, staff.staff_flags) == 142);
static_assert(offsetof(Thing, staff.byte_143) == 143);
static_assert(offsetof(Thing, staff.name_parts) == 144);
static_assert(offsetof(Thing, staff.claim_again) == 147);
static_assert(offsetof(Thing, staff.leave_hire_list_tick) == 148);
static_assert(offsetof(Thing, staff.litter_cell_1) == 148);
static_assert(offsetof(Thing, staff.litter_cell_2) == 150);
static_assert(offsetof(Thing, staff.last_spot) == 148);
static_assert(offsetof(Thing, staff.cracked_up) == 150);
static_assert(offsetof(Thing, staff.training) == 151);
static_assert(offsetof(Thing, staff.jobs_swept) == 152);
static_assert(offsetof(Thing, staff.jobs_watered) == 154);
static_assert(offsetof(Thing, staff.jobs_repaired) == 156);
static_assert(offsetof(Thing, staff.handyman_priority) == 158);
static_assert(offsetof(Thing, staff.face_parts) == 161);
static_assert(offsetof(Thing, staff.poach_marks) == 167);
// Visitors.
static_assert(offsetof(Thing, visitor.room_counter) == 108);
static_assert(offsetof(Thing, visitor.next_state) == 110);
// The death figure, the helicopter and debris.
static_assert(offsetof(Thing, death_figure.next_frame) == 108);
static_assert(offsetof(Thing, death_figure.linked_thing) == 110);
static_assert(offsetof(Thing, death_figure.next_mirror) == 112);
static_assert(offsetof(Thing, death_figure.next_state) == 113);
static_assert(offsetof(Thing, helicopter.height) == 55);
static_assert(offsetof(Thing, helicopter.shadow) == 57);
static_assert(offsetof(Thing, debris.height) == 56);
static_assert(offsetof(Thing, debris.velocity_x) == 58);
static_assert(offsetof(Thing, debris.room) == 64);
// Rats.
static_assert(offsetof(Thing, rat.layers) == 29);
static_assert(offsetof(Thing, rat.route) == offsetof(Thing, route));
static_assert(offsetof(Thing, rat.steps_left) == 55);
static_assert(offsetof(Thing, rat.step_x) == 59);
static_assert(offsetof(Thing, rat.step_y) == 63);
// Objects.
static_assert(offsetof(Thing, object.layers) == 29);
static_assert(offsetof(Thing, object.uses) == 55);
static_assert(offsetof(Thing, object.strength) == 59);
static_assert(offsetof(Thing, object.use_x) == 63);
static_assert(offsetof(Thing, object.use_y) == 65);
static_assert(offsetof(Thing, object.damage_frame) == 67);
static_assert(offsetof(Thing, object.prev_object) == 69);
static_assert(offsetof(Thing, object.next_object) == 71);
static_assert(offsetof(Thing, object.prev_of_kind) == 73);
static_assert(offsetof(Thing, object.next_of_kind) == 75);
static_assert(offsetof(Thing, object.use_cells) == 77);
static_assert(offsetof(Thing, object.room) == 89);
static_assert(offsetof(Thing, object.user) == 91);
static_assert(offsetof(Thing, object.partner) == 95);
static_assert(offsetof(Thing, object.use_type) == 97);
static_assert(offsetof(Thing, object.busy) == 98);
static_assert(offsetof(Thing, object.after_frame) == 100);
static_assert(offsetof(Thing, object.burn_stage) == 100);
static_assert(offsetof(Thing, object.burn_stage_ticks) == 101);
static_assert(offsetof(Thing, object.after_mirror) == 102);
static_assert(offsetof(Thing, object.door_first_half) == 102);
static_assert(offsetof(Thing, object.remove_at_end) == 104);
static_assert(offsetof(Thing, object.smoke) == 110);
static_assert(offsetof(Thing, object.own_draw_variant) == 113);
static_assert(offsetof(Thing, object.sequence_counter) == 114);
static_assert(offsetof(Thing, object.effect) == 117);
// An object's room shares its bytes with a person's room_on_way.
static_assert(offsetof(Thing, object.room) == offsetof(Thing, room_on_way));
// Floating numbers and effects.
static_assert(offsetof(Thing, number.style) == 55);
static_assert(offsetof(Thing, number.amount) == 59);
static_assert(offsetof(Thing, number.text) == 63);
static_assert(offsetof(Thing, effect.value) == 55);

// The records of *THING; null while the area is not taken.
inline Thing* thing_table() { return reinterpret_cast<Thing*>(area_data(AREA_THING)); }
inline bool thing_index_ok(int index) { return index > 0 && index < MAX_THINGS; }
// Thing `index`, or null for 0, an index past the table or an untaken area.
// Indices read from records, saves and commands go through here (routing's
// meeting tests among them, for every step).
inline Thing* thing_record(int index)
{
    Thing* things = thing_table();
    if (!things || !thing_index_ok(index))
        return nullptr;
    return things + index;
}
// The cell under the thing's position, or -1 when it lies off the map.
int thing_cell(const Thing& t);
bool is_person(const Thing& t);
// Layer byte i (0..12) of a person or an object, which keep them at the
// same place; 0 for other kinds.
uint8_t thing_layer(const Thing& t, int i);

// The first free record from index 1 below MAX_THINGS - reserve, or 0.
uint16_t allocate_thing(int reserve);
// Unlinks the thing from its cell and clears its record.
void delete_thing(int thing);
// Puts the thing at the head of the list of the cell under (x, y); x and y
// are not stored.
void link_thing_to_tile(int thing, uint16_t x, uint16_t y);
void unlink_thing_from_tile(int thing);
// Moves the thing to (x, y), relinking it when its cell changes: 1 when it
// changed cell, 0 otherwise (also when the position is off the map, which
// is refused).
int move_thing(int thing, uint16_t x, uint16_t y);

// The first thing of a cell's list that matches, or 0: the walk goes at
// most once round the table and stops at the end, a marker or an index
// that is no thing.
template <typename Match>
uint16_t search_cell(int cell, Match match);

// Searches; 0 when nothing is found.
uint16_t find_thing_of_kind_on_cell(int cell, int kind);
uint16_t find_anim_thing_on_cell(int cell, int room);
uint16_t find_person_in_room(int room, int kind, int sub_kind);
uint16_t find_room_by_kind(int kind, int mode, int player);
uint16_t find_room_of_kind(int kind, int mode, int player);
uint16_t find_nearest_room_of_kind(int thing, int kind);

void count_owned_cells(int player);
int room_equipment_score(int room);
int direction_to_thing(int target, int viewer);
int thing_next_to_cell(int thing, int cell);

template <typename Match>
uint16_t search_cell(int cell, Match match)
{
    const MapCell* c = map_cell(cell);
    if (!c)
        return 0;
    int index = c->first_thing;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            return 0;
        if (match(*t))
            return static_cast<uint16_t>(index);
        index = t->next_in_cell;
    }
    return 0;
}
