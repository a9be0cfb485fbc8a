/*
 * Carries out one instruction of a person's script. run_script_op drops instructions meant only
 * for the other interpreter, then dispatches to helpers that route, animate, occupy and release
 * objects, pass doors and drive a partner. An object taken by occupy_target stays busy with its
 * user set until release_target clears it. A door claimed by pass_door is finished by finish_door,
 * which relies on the use_cell, target and remove_at_end that pass_door stored. Operands after an
 * instruction are read through take_operand, which moves script_pc. fail reports to script_failed
 * before a failure code is returned.
 */
#include "game/world/script_ops.h"

#include "game/core/random.h"
#include "game/world/animation.h"
#include "game/world/blueprints.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/script_tables.h"
#include "game/world/scripts.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"

namespace {

// This staff sub_kind selects the handyman use cell in use_cell_for.
constexpr uint8_t STAFF_KIND_HANDYMAN = 2;
// Only this room kind gets a second staff slot in claim_room_staff_slot.
constexpr uint8_t ROOM_OPERATING_THEATRE = 10;
// The draw variant an object shows while used, if object_changes_look_in_use is true for it.
constexpr uint8_t VARIANT_IN_USE = 8;
// pass_door records whether this bit was already set, so that finish_door clears it only when this
// pass set it.
constexpr uint8_t CELL_PERSON_PASSING = CELL_WALL_NEIGHBOUR;
// occupy_target sets this bit on the person's cell when it places the person on the object.
constexpr uint8_t CELL_OCCUPIED = 0x20;
constexpr uint16_t ANIMATION_MACHINE_ALONE_NO = 1387;
constexpr uint16_t ANIMATION_MACHINE_PAIR_NO = 1386;
constexpr uint16_t ANIMATION_MACHINE_YES = 1388;

// A door's use cells on its two sides.
constexpr int DOOR_NEAR_SIDE = USE_STAFF;
// pass_door sends the person to the far side when they stand on the near cell, and to the near
// side otherwise.
constexpr int DOOR_FAR_SIDE = IN_USE_STAFF;

// Columns a person picks from at random (op 16).
struct RandomAnimation {
    // Only the first count columns are drawn from.
    uint8_t count;
    uint16_t columns[5];
};
// Row 1 lists column 53 twice, so game_random() % 4 picks it for results 0 and 3, two chances in
// four.
constexpr RandomAnimation RANDOM_ANIMATIONS[] = {{3, {4, 5, 6}}, {4, {53, 54, 55, 53}}};

// Paired sequences a staff member picks from at random (op 36), ended by 255.
constexpr uint8_t PAIRED_CHOICES[][5] = {{9, 10, 11, 255}};

// The facing a staff member (0..3) or a patient (4..7) takes at an object
// of a script group facing 0..3; 255 keeps its own.
constexpr uint8_t FACINGS[5][8] = {
    {2, 1, 255, 255, 255, 255, 255, 255}, {1, 0, 255, 255, 0, 0, 255, 255}, {0, 3, 255, 255, 1, 2, 255, 255},
    {2, 1, 255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 1, 2, 255, 255},
};

bool is_object(const Thing& t) { return t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT; }

// Returns the target only if it is a plain or animated object; partner_of likewise returns only
// persons.
Thing* object_target(const Thing& person)
{
    Thing* o = thing_record(person.target);
    return o && is_object(*o) ? o : nullptr;
}

Thing* partner_of(const Thing& person)
{
    Thing* p = thing_record(person.partner);
    return p && is_person(*p) ? p : nullptr;
}

int use_cell_for(const Thing& person, bool in_use)
{
    // This is an index into an object's use_cells. in_use adds the IN_USE_STAFF offset to the
    // patient, handyman or staff base, so a handyman in use reads USE_HANDYMAN + IN_USE_STAFF.
    const int base = person.kind != THING_STAFF                    ? USE_PATIENT
                     : person.sub_kind == STAFF_KIND_HANDYMAN ? USE_HANDYMAN
                                                                   : USE_STAFF;
    return in_use ? base + IN_USE_STAFF : base;
}

void move_to_cell_centre(int thing, int cell)
{
    // The high byte holds the column or row, and 0x80 is the middle of the low byte. Column 5, row
    // 7 gives x 0x0580 and y 0x0780. A cell off the map leaves the thing where it is.
    if (cell_on_map(cell))
        move_thing(thing, static_cast<uint16_t>(cell_column(cell) << 8 | 0x80),
                   static_cast<uint16_t>(cell_row(cell) << 8 | 0x80));
}

// One step of the walk: the route's direction becomes the facing.
void walk_step(uint16_t person, Thing& t)
{
    const int d = route_step(person);
    // Any other route result keeps the old facing, but the walk animation still starts.
    if (d >= DIR_NORTH && d <= DIR_WEST)
        t.facing = static_cast<uint8_t>(d);
    start_walk_animation(person);
}

int fail(const ScriptStep& s, int result)
{
    script_failed(s.person, s.staff);
    return result;
}

// The byte after the instruction, with script_pc moved onto it; false when
// the file ends first.
bool take_operand(const ScriptStep& s, Thing& t, uint8_t& operand)
{
    // With script_pc 10 and size 12, the operand is file[11] and the pc becomes 11. At pc 11 the
    // call fails and the pc stays put.
    const uint32_t at = t.script_pc + 1u;
    if (at >= s.size)
        return false;
    t.script_pc = static_cast<uint16_t>(at);
    operand = s.file[at];
    return true;
}

int occupy_target(const ScriptStep& s, Thing& t)
{
    Thing* o = thing_record(t.target);
    // Only a plain, idle, on-map object may be taken, and only from the person's own use cell for
    // it. Anything else is a busy failure.
    if (!o || o->kind != THING_OBJECT || o->object.busy || o->state == STATE_OBJECT_OFF_MAP ||
        o->object.use_cells[use_cell_for(t, false)] != thing_cell(t))
        return fail(s, SCRIPT_BUSY);
    o->object.busy = 1;
    o->object.user = s.person;
    t.facing = o->facing;
    const uint8_t use = o->object.use_type;
    // Use types 1 and 2 place anyone on the object, and type 3 places only patients. Any other
    // type just marks the object busy and copies layers.
    if (use == 1 || use == 2 || (!s.staff && use == 3)) {
        t.use_cell = o->object.use_cells[use_cell_for(t, true)];
        move_thing(s.person, o->object.use_x, o->object.use_y);
        o->state = STATE_OBJECT_IN_USE;
        t.draw_variant = o->draw_variant;
        if (object_changes_look_in_use(o->sub_kind)) {
            // The object's own variant is saved so that release_target can restore it.
            o->object.own_draw_variant = o->draw_variant;
            o->draw_variant = VARIANT_IN_USE;
        }
        if (MapCell* c = map_cell(thing_cell(t)))
            c->flags |= CELL_OCCUPIED;
    }
    // Layers 10 to 12 go from the object to the person, and a patient's layers 0 to 4 go to the
    // object. release_target later zeroes the person's 10 to 12.
    for (int i = 10; i < 13; ++i)
        t.layers[i] = o->object.layers[i];
    if (t.kind == THING_PATIENT)
        for (int i = 0; i < 5; ++i)
            o->object.layers[i] = t.layers[i];
    return SCRIPT_RAN;
}

void release_target(const ScriptStep& s, Thing& t)
{
    Thing* o = object_target(t);
    // The target is cleared even when it is not an object.
    t.target = 0;
    if (o) {
        o->object.user = 0;
        o->object.busy = 0;
        const uint8_t use = o->object.use_type;
        // Release mirrors occupy: type 1 for everyone, type 2 for staff, type 3 for patients.
        // Staff return to their in-use cell, patients to the USE_PATIENT cell.
        if (use == 1 || (s.staff ? use == 2 : use == 3)) {
            interface_hooks().update_cell_occupied_flag(static_cast<uint16_t>(thing_cell(t)));
            move_to_cell_centre(s.person, o->object.use_cells[s.staff ? use_cell_for(t, true) : USE_PATIENT]);
            t.draw_variant = 0;
            if (object_changes_look_in_use(o->sub_kind))
                o->draw_variant = o->object.own_draw_variant;
            o->state = STATE_OBJECT_IDLE;
        }
        // When staff release a type 2 object, their partner is also moved to the object's patient
        // in-use cell and loses its target.
        if (s.staff && use == 2)
            if (Thing* partner = partner_of(t)) {
                move_to_cell_centre(t.partner, o->object.use_cells[IN_USE_PATIENT]);
                partner->target = 0;
            }
    }
    start_stand_animation(s.person);
    for (int i = 10; i < 13; ++i)
        t.layers[i] = 0;
}

void face_object(const ScriptStep& s, Thing& t)
{
    const Thing* o = object_target(t);
    // Only objects facing 0 to 3 whose script group is 0 to 4 turn the person.
    if (!o || o->facing > DIR_WEST)
        return;
    const int group = object_script_group(o->sub_kind);
    if (group < 0 || group >= 5)
        return;
    // For group 1 with the object facing 0, staff read column 0 and take facing 1, while patients
    // read column 4 and take facing 0.
    const uint8_t facing = FACINGS[group][(s.staff ? 0 : 4) + o->facing];
    if (facing == 255)
        return;
    t.facing = facing;
    start_stand_animation(s.person);
}

int pass_door(const ScriptStep& s, Thing& t)
{
    const uint16_t door = object_beside_person(s.person);
    Thing* d = thing_record(door);
    if (!d)
        return fail(s, s.staff ? SCRIPT_NO_ROOM : SCRIPT_FAILED);
    // A door held by someone else sets the retry state and returns busy without calling fail.
    if (d->object.busy && d->object.user != s.person) {
        t.state = s.staff ? STATE_STAFF_RETRY : STATE_PATIENT_RETRY;
        return SCRIPT_BUSY;
    }
    const bool inside = t.room != 0;
    // Inside a room the person takes the door's facing; outside they take its opposite.
    t.facing = static_cast<uint8_t>(inside ? d->facing : opposite_direction(d->facing));
    const int here = thing_cell(t);
    t.use_cell = d->object.use_cells[d->object.use_cells[DOOR_NEAR_SIDE] == here ? DOOR_FAR_SIDE : DOOR_NEAR_SIDE];
    // Argument 1 makes staff claim a room slot first, and a refused claim fails with
    // SCRIPT_NO_ROOM.
    if (s.staff && s.row->argument == 1 && !claim_room_staff_slot(s.person))
        return fail(s, SCRIPT_NO_ROOM);
    if (!inside) {
        const Room* r = room_index_ok(d->object.room) ? room_record(d->object.room) : nullptr;
        // Entering from outside is refused for a room awaiting clearing, a reception, or, for
        // staff, the owner's blueprint room.
        if (r && (r->awaiting_clear || r->kind == ROOM_RECEPTION ||
                  (s.staff && d->object.room == blueprint_room(t.owner))))
            return fail(s, s.staff ? SCRIPT_NO_ROOM : SCRIPT_BUSY);
    }
    const bool single = d->sub_kind == OBJECT_DOOR;
    start_person_column(s.person, single ? (s.staff ? COLUMN_STAFF_SINGLE_DOOR : COLUMN_PATIENT_SINGLE_DOOR)
                                         : (s.staff ? COLUMN_STAFF_DOOR : COLUMN_PATIENT_DOOR));
    d->object.busy = 1;
    t.target = door;
    d->object.user = s.person;
    move_thing(s.person, d->x, d->y);
    d->state = STATE_OBJECT_IN_USE;
    if (MapCell* c = map_cell(thing_cell(*d))) {
        // remove_at_end is set when the passing bit was already on, so finish_door leaves that bit
        // for the other passer.
        d->object.remove_at_end = (c->flags & CELL_PERSON_PASSING) ? 1 : 0;
        c->flags |= CELL_PERSON_PASSING;
    }
    // For a double door, the after_frame thing swings open by the person's facing, with its frame
    // ticks matched to the person's.
    if (!single)
        if (Thing* other = thing_record(d->object.after_frame); other && is_object(*other)) {
            other->state = STATE_DOOR_SWING;
            show_start_row(d->object.after_frame, ANIM_DOOR_SWING_OPEN + t.facing);
            other->frame_ticks = t.frame_ticks;
        }
    return SCRIPT_RAN;
}

void finish_door(const ScriptStep& s, Thing& t)
{
    if (s.staff)
        simulation_hooks().release_room_staff_slot(s.person);
    // The use_cell stored by pass_door becomes both the destination and the new position.
    const int cell = t.use_cell;
    if (cell_on_map(cell)) {
        t.dest_x = static_cast<uint8_t>(cell_column(cell));
        t.dest_y = static_cast<uint8_t>(cell_row(cell));
        move_to_cell_centre(s.person, cell);
    }
    const uint16_t door = t.target;
    Thing* d = thing_record(door);
    // Only an animated-object door is finished here. The room update and the staff steps below run
    // either way.
    if (d && d->kind != THING_ANIMATED_OBJECT)
        d = nullptr;
    if (d)
        d->object.user = 0;
    t.target = 0;
    // The person's room is updated before t.room is read, so staff clear reserved on the room they
    // are now in and then look for a staff call.
    simulation_hooks().update_person_room(s.person, static_cast<uint16_t>(cell));
    if (s.staff && room_index_ok(static_cast<int>(t.room))) {
        room_record(static_cast<int>(t.room))->reserved = 0;
        find_staff_call_for(s.person);
    }
    if (!d)
        return;
    if (MapCell* c = map_cell(thing_cell(*d)); c && !d->object.remove_at_end)
        c->flags &= static_cast<uint8_t>(~CELL_PERSON_PASSING);
    // A single door is freed at once. A double door only starts swinging shut, and busy is left
    // set here.
    if (d->sub_kind == OBJECT_DOOR) {
        d->object.busy = 0;
        d->state = STATE_OBJECT_IDLE;
    } else {
        d->state = STATE_DOOR_SWING;
        show_start_row(door, ANIM_DOOR_SWING_SHUT + t.facing);
    }
}

int partner_entry(const ScriptStep& s, Thing& t, bool run_now)
{
    Thing* partner = partner_of(t);
    uint8_t operand;
    if (!partner || !take_operand(s, t, operand))
        return fail(s, SCRIPT_FAILED);
    partner->return_state = STATE_PARTNER_READY;
    // The partner's entry is operand times 10, so operand 3 queues entry 30. run_now runs it
    // immediately, otherwise it waits.
    queue_script_entry(t.partner, operand * 10, 0);
    if (run_now)
        run_person_script(t.partner);
    return SCRIPT_RAN;
}

void join_partner(Thing& t)
{
    Thing* partner = partner_of(t);
    // Joining happens only after partner_entry marked the partner ready. Layers 10 to 12 come from
    // the target, layers 5 to 9 from the partner's 0 to 4, and the partner takes the same target.
    if (!partner || partner->state != STATE_PARTNER_READY)
        return;
    partner->state = STATE_PARTNER_JOINED;
    const Thing* target = thing_record(t.target);
    for (int i = 10; i < 13; ++i)
        t.layers[i] = target ? thing_layer(*target, i) : 0;
    for (int i = 0; i < 5; ++i)
        t.layers[5 + i] = partner->layers[i];
    partner->target = t.target;
}

void random_paired_sequence(const ScriptStep& s)
{
    const int row = s.row->argument;
    // Rows past the table do nothing. Row 0 counts 3 entries before 255 and picks sequence 9, 10
    // or 11.
    if (row >= static_cast<int>(sizeof PAIRED_CHOICES / sizeof PAIRED_CHOICES[0]))
        return;
    int count = 0;
    while (count < 5 && PAIRED_CHOICES[row][count] != 255)
        ++count;
    if (count > 0)
        simulation_hooks().start_paired_sequence(s.person,
                                                 PAIRED_CHOICES[row][game_random() % static_cast<uint32_t>(count)]);
}

void machine_animation(const ScriptStep& s, const Thing& t)
{
    const bool alone = s.row->op == OP_ONE_STAFF_ANIMATION;
    const int staff = simulation_hooks().count_staff_in_room(static_cast<uint16_t>(t.room));
    // The one-staff op needs exactly 1 staff in the room and the two-staff op exactly 2. Two staff
    // on the one-staff op take the "alone, no" column and animation.
    const bool yes = staff == (alone ? 1 : 2);
    start_person_column(s.person, alone ? (yes ? COLUMN_ALONE_YES : COLUMN_ALONE_NO)
                                        : (yes ? COLUMN_PAIR_YES : COLUMN_PAIR_NO));
    if (thing_record(t.target))
        start_animation(t.target, yes ? ANIMATION_MACHINE_YES
                                      : (alone ? ANIMATION_MACHINE_ALONE_NO : ANIMATION_MACHINE_PAIR_NO));
}

// Operations only one interpreter knows.
bool staff_only(uint8_t op)
{
    // For patients, run_script_op treats these ops as done without running them; patient_only does
    // the same for staff.
    switch (op) {
    case OP_JUMP_TO_NEXT:
    case OP_PAIRED_SEQUENCE:
    case OP_JOIN_PARTNER:
    case OP_RANDOM_PAIRED:
    case OP_PARTNER_RUNS:
    case OP_PARTNER_QUEUES:
    case OP_PARTNER_TO_TARGET:
    case OP_PARTNER_ANIMATION:
    case OP_WALK_BESIDE_TARGET:
    case OP_SET_STAFF_KIND:
    case OP_ONE_STAFF_ANIMATION:
    case OP_TWO_STAFF_ANIMATION:
        return true;
    default:
        return false;
    }
}

bool patient_only(uint8_t op) { return op == OP_CHANGE_MODEL || op == OP_RESTORE_MODEL; }

} // namespace

int run_script_op(const ScriptStep& s)
{
    Thing* person = thing_record(s.person);
    // A missing person returns idle without calling fail.
    if (!person)
        return SCRIPT_IDLE;
    Thing& t = *person;
    const ScriptInstruction& row = *s.row;
    if ((staff_only(row.op) && !s.staff) || (patient_only(row.op) && s.staff))
        return SCRIPT_RAN;
    switch (row.op) {
    case OP_TAKE_FOUND:
        // Takes the found thing as the target, then routes exactly like walking to the target.
        t.target = s.found;
        [[fallthrough]];
    case OP_WALK_TO_TARGET: {
        const Thing* o = object_target(t);
        if (!o)
            return fail(s, SCRIPT_FAILED);
        // The route goes to the person's not-in-use cell, and the timer restarts.
        set_route_destination(s.person, o->object.use_cells[use_cell_for(t, false)]);
        walk_step(s.person, t);
        t.timer = 0;
        break;
    }
    case OP_ANIMATE:
        start_person_column(s.person, row.argument);
        break;
    case OP_OCCUPY:
        return occupy_target(s, t);
    case OP_RELEASE:
        release_target(s, t);
        break;
    case OP_TARGET_ANIMATION:
        if (thing_record(t.target))
            start_animation(t.target, row.argument);
        break;
    case OP_FACE_FROM_DOOR:
        if (const Thing* door = thing_record(object_beside_person(s.person)))
            t.facing = static_cast<uint8_t>(opposite_direction(door->facing));
        break;
    case OP_RANDOM_ANIMATION:
        // An argument past the table starts no animation.
        if (row.argument < sizeof RANDOM_ANIMATIONS / sizeof RANDOM_ANIMATIONS[0]) {
            const RandomAnimation& r = RANDOM_ANIMATIONS[row.argument];
            start_person_column(s.person, r.columns[game_random() % r.count]);
        }
        break;
    case OP_FACE_OBJECT:
        face_object(s, t);
        break;
    case OP_PASS_DOOR:
        return pass_door(s, t);
    case OP_FINISH_DOOR:
        finish_door(s, t);
        break;
    case OP_PENDING_ENTRY:
    case OP_PAIRED_SEQUENCE: {
        uint8_t operand;
        if (!take_operand(s, t, operand))
            return fail(s, SCRIPT_FAILED);
        if (row.op == OP_PENDING_ENTRY)
            t.pending_entry = static_cast<uint16_t>(operand * 10);
        else
            simulation_hooks().start_paired_sequence(s.person, operand + 1);
        break;
    }
    case OP_JUMP_TO_NEXT:
        // The advance after the operation lands on the queued entry.
        t.script_pc = static_cast<uint16_t>(t.next_entry - 1);
        // Clearing next_entry keeps a second jump from reusing the same entry.
        t.next_entry = 0;
        break;
    case OP_JOIN_PARTNER:
        join_partner(t);
        break;
    case OP_CHANGE_MODEL:
        // The walk animation restarts only when the hooks report that the model changed.
        if (simulation_hooks().change_person_model(s.person, row.argument))
            start_walk_animation(s.person);
        break;
    case OP_RESTORE_MODEL:
        if (t.kind == THING_PATIENT)
            t.sub_kind = t.patient.saved_model;
        break;
    case OP_RANDOM_PAIRED:
        random_paired_sequence(s);
        break;
    case OP_PARTNER_RUNS:
    case OP_PARTNER_QUEUES:
        return partner_entry(s, t, row.op == OP_PARTNER_RUNS);
    case OP_WALK:
        walk_step(s.person, t);
        break;
    case OP_PARTNER_TO_TARGET: {
        const Thing* o = object_target(t);
        if (Thing* partner = partner_of(t); partner && o) {
            // Does the same partner move that release_target does for a type 2 object.
            move_to_cell_centre(t.partner, o->object.use_cells[IN_USE_PATIENT]);
            partner->target = 0;
        }
        break;
    }
    case OP_EFFECT:
        // Only the low byte of the argument reaches the effect switch.
        apply_script_effect(s.person, row.argument & 0xFF);
        break;
    case OP_PARTNER_ANIMATION:
        if (partner_of(t))
            start_animation(s.person, person_animation(person_animation_row(t.partner), row.argument));
        break;
    case OP_WALK_BESIDE_TARGET:
        // Fails when the target has no cell or no neighbouring cell is found.
        if (!walk_next_to_target(s.person))
            return fail(s, SCRIPT_FAILED);
        walk_step(s.person, t);
        t.timer = 0;
        break;
    case OP_SET_STAFF_KIND:
        t.sub_kind = static_cast<uint8_t>(row.argument & 0xFF);
        break;
    case OP_ONE_STAFF_ANIMATION:
    case OP_TWO_STAFF_ANIMATION:
        machine_animation(s, t);
        break;
    default: // nothing, the update mark (the interpreter runs it) and rows it does not know
        break;
    }
    return SCRIPT_RAN;
}

// Returns 0 for a missing person. A use_cell outside any room counts as allowed. A person already
// in a slot keeps it. Otherwise the first free slot is taken, with a second slot only in an
// operating theatre.
int claim_room_staff_slot(int person)
{
    const Thing* t = thing_record(person);
    if (!t)
        return 0;
    Room* r = room_at_tile(t->use_cell);
    if (!r)
        return 1;
    const uint16_t p = static_cast<uint16_t>(person);
    if (r->staff_slot_1 == p || r->staff_slot_2 == p)
        return 1;
    if (r->staff_slot_1 == 0) {
        r->staff_slot_1 = p;
        return 1;
    }
    if (r->kind == ROOM_OPERATING_THEATRE && r->staff_slot_2 == 0) {
        r->staff_slot_2 = p;
        return 1;
    }
    return 0;
}

int walk_next_to_target(int person)
{
    const Thing* t = thing_record(person);
    const Thing* target = t ? thing_record(t->target) : nullptr;
    const int cell = target ? thing_cell(*target) : -1;
    if (cell < 0)
        return 0;
    const int beside = nearest_reachable_neighbour(person, cell);
    // A result of 0 counts as no neighbour, so no route is set.
    if (beside == 0)
        return 0;
    set_route_destination(person, beside);
    return 1;
}
