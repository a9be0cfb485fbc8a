/*
 * Plays out a patient's death and the figure that may come for it. start_patient_death counts the
 * death at once and moves the patient to a cell where it can lie, or lets it die where it stands.
 * patient_dying_state runs the dying script and then, by step_count, makes the patient rise away
 * or spawns the figure. Figure and patient name each other in partner, and the figure names its
 * hole in linked_thing. The figure plays one animation at a time and then takes the next_state it
 * was given. It waits by the hole, and in its gone state closes the hole, lets an untaken patient
 * rise and deletes itself.
 */
#include "game/sim/death.h"

#include <cstring>
#include <iterator>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/script_entries.h"
#include "game/sim/treatment.h"
#include "game/world/anim_tables.h"
#include "game/world/animation.h"
#include "game/world/map.h"
#include "game/world/object_fit.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/person_animations.h"
#include "game/world/player_calls.h"
#include "game/world/queues.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

// Where a dying patient may lie: three rows above its cell up to its own.
constexpr int DEATH_OFFSETS[] = {-384, -383, -385, -256, -257, -255, -128, 0};
// Where the hole may open: three rows below the patient up to the next.
constexpr int HOLE_OFFSETS[] = {384, 385, 383, 256, 255, 257, 128};
// Where the figure appears, from the hole's cell.
constexpr int STAND_OFFSETS[] = {381, 253, 125, 254, 126, -1, 128};

constexpr int ICON_BAND_WORST = 5;
constexpr uint8_t DRAW_LAYER_LYING = 248;
// A patient of this model gets its saved model back and dies through its own script entry.
constexpr int MODEL_WITHOUT_HEAD = 14;
// A first layer above this is set back to 1 before the patient rises.
constexpr uint8_t SWOLLEN_HEAD = 5;
constexpr int DYING_TURNING = 30;

// The animations of the death sequence.
constexpr int ANIMATION_DYING_TAKEN = 1217; // models whose death may bring the figure
constexpr int ANIMATION_FIGURE_APPEARS = 829;
constexpr int ANIMATION_FIGURE_TAKES = 835;
constexpr int ANIMATION_FIGURE_LEAVES = 839;
constexpr int ANIMATION_HOLE_OPENS = 1274;
constexpr int ANIMATION_HOLE_CLOSES = 1276;
constexpr uint8_t FIGURE_SPEED = 16;
constexpr uint8_t FIGURE_FRAME_TICKS = 2;

// A cell with no thing on it and no wall or door on its edges.
bool cell_clear(int cell)
{
    // A negative cell, or one that map_cell gives no record for, counts as not clear.
    const MapCell* c = cell >= 0 ? map_cell(cell) : nullptr;
    return c && c->first_thing <= 0 && c->north_edge == 0 && c->west_edge == 0;
}

// The patient may lie on the cell: nothing on it, it can walk there, and
// the cell to its right is clear, or else the cell below it.
bool fits_to_lie(uint16_t patient, int cell)
{
    const MapCell* c = map_cell(cell);
    if (!c || c->first_thing > 0 || !can_walk_to(patient, cell))
        return false;
    // Only the neighbours' edges are checked, not the cell's own edges.
    return cell_clear(cell_at_offset(cell, 1)) || cell_clear(cell_at_offset(cell, MAP_SIZE));
}

// The first frame and mirror flag of an animation's start row (0, 0 for a
// row past the table).
struct StartFrame {
    uint16_t frame;
    uint8_t mirror;
};
StartFrame start_frame_of(int row)
{
    const AnimStart* start = anim_start(static_cast<uint32_t>(row));
    return start ? StartFrame{start->frame, static_cast<uint8_t>(start->mirror ? 1 : 0)} : StartFrame{0, 0};
}

// The figure takes this animation, in its facing, when its current one ends.
void set_next_animation(Thing& f, int animation)
{
    // The row played is the animation number plus the figure's facing.
    const StartFrame next = start_frame_of(animation + f.facing);
    f.death_figure.next_frame = next.frame;
    f.death_figure.next_mirror = next.mirror;
}

void count_death(uint16_t patient, Thing& t)
{
    const int disease = t.patient.disease;
    // A disease outside the table skips only the per-disease count; the hospital total, reputation
    // event, patient count and died flag still apply.
    if (Rodadezi* h = rodadezi_record(t.owner)) {
        if (disease < DISEASE_COUNT)
            ++h->diseases[disease].deaths;
        ++h->deaths;
    }
    set_screen_flag(t.owner, SCREEN_DEATH);
    apply_reputation_event(disease, REPUTATION_DEATH, 0, t.owner, 0);
    count_patient_once(patient);
    if (is_local_player(t.owner))
        if (ControlBlock* c = control_block())
            ++c->deaths;
    t.patient.outcome_flags = static_cast<uint8_t>(t.patient.outcome_flags | OUTCOME_DIED);
    // The patient's player calls are removed under both kinds, and the id is cleared to 0.
    if (t.call_id != 0) {
        remove_player_call(CALL_PATIENT_UNDIAGNOSED, t.call_id, t.owner);
        remove_player_call(CALL_PATIENT_UNTREATABLE, t.call_id, t.owner);
        t.call_id = 0;
    }
}

Thing* figure_record(uint16_t figure)
{
    Thing* t = thing_record(figure);
    return t && t->kind == THING_DEATH_FIGURE ? t : nullptr;
}

Thing* hole_of(const Thing& figure)
{
    Thing* h = thing_record(figure.death_figure.linked_thing);
    return h && h->kind == THING_OBJECT && h->sub_kind == OBJECT_TEMPORARY ? h : nullptr;
}

void start_leaving(uint16_t figure, Thing& f)
{
    f.facing = DIR_NORTH;
    start_animation(figure, ANIMATION_FIGURE_LEAVES);
    f.state = FIGURE_PLAY;
    f.death_figure.next_state = FIGURE_GONE;
    f.death_figure.next_frame = 0;
    f.death_figure.next_mirror = 0;
}

// Steps the frame on the figure's frame ticks: true at the end of its
// animation.
bool animation_ended(Thing& f)
{
    if (!frame_step_due(f))
        return false;
    if (frame_completes_cycle(f.frame))
        return true;
    step_frame(f);
    return false;
}

// The hole (object kind 48) at one of the offsets below the patient that
// the patient can reach; 0 when none fits.
uint16_t open_hole(uint16_t patient, const Thing& p)
{
    const int here = thing_cell(p);
    // Offsets are tried in table order, three rows down first. A hole placed where the patient
    // cannot reach its patient cell is removed again, and the next offset is tried.
    for (int offset : HOLE_OFFSETS) {
        const int cell = cell_at_offset(here, offset);
        if (cell < 0 || !can_walk_to(patient, cell))
            continue;
        const auto at = static_cast<uint16_t>(cell);
        if (!can_place_object(at, OBJECT_TEMPORARY, 0, p.owner) ||
            !check_object_neighbours(at, OBJECT_TEMPORARY, 0, p.owner))
            continue;
        const uint16_t hole = place_object(at, OBJECT_TEMPORARY, 0, p.owner);
        Thing* h = thing_record(hole);
        if (!h)
            continue;
        h->object.damage_frame = start_frame_of(ANIMATION_HOLE_OPENS).frame;
        if (can_walk_to(patient, h->object.use_cells[USE_PATIENT]))
            return hole;
        remove_object(hole, p.owner);
    }
    return 0;
}

} // namespace

void start_patient_death(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    clear_status_icon(patient, ICON_BAND_WORST);
    leave_room_queue(patient);
    const int here = thing_cell(t);
    int place = here;
    // The first fitting offset in table order wins; the last offset, 0, is the patient's own cell.
    for (int offset : DEATH_OFFSETS) {
        const int cell = cell_at_offset(here, offset);
        if (cell >= 0 && fits_to_lie(patient, cell)) {
            place = cell;
            break;
        }
    }
    // The step count and script positions start from zero, so on its first call the dying state
    // sees a count below DYING_TURNING.
    t.step_count = 0;
    t.script_pc = 0;
    t.next_entry = 0;
    t.third_entry = 0;
    // A patient that walks there first comes back to the dying state through return_state;
    // otherwise it enters that state now.
    if (place >= 0 && place != here && can_walk_to(patient, place)) {
        t.return_state = PATIENT_DYING;
        queue_and_run(patient, ENTRY_PATIENT_CALLED_TO_CELL, place);
    } else {
        t.return_state = 0;
        t.state = PATIENT_DYING;
    }
    // The death is booked here, before any animation plays, whichever way the sequence ends.
    count_death(patient, t);
}

void patient_dying_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    if (t.step_count < DYING_TURNING) {
        // East or south is picked at random to test first. The patient faces that way when the
        // cell there is clear, and faces the other way otherwise.
        const bool test_below = game_random() & 1;
        const int tested = test_below ? DIR_SOUTH : DIR_EAST;
        const int other = test_below ? DIR_EAST : DIR_SOUTH;
        t.facing = static_cast<uint8_t>(
            cell_clear(cell_at_offset(thing_cell(t), DIRECTION_CELL_OFFSET[tested])) ? tested : other);
        t.draw_variant = DRAW_LAYER_LYING;
        t.return_state = PATIENT_DYING;
        const bool taken = person_animation(person_animation_row(patient), PATIENT_COLUMN_DIE) == ANIMATION_DYING_TAKEN;
        t.step_count = static_cast<uint8_t>(taken ? DYING_RISE + (game_random() & 1) : DYING_RISE);
        if (t.sub_kind == MODEL_WITHOUT_HEAD) {
            t.sub_kind = t.patient.saved_model;
            queue_and_run(patient, ENTRY_PATIENT_DIE_MODEL_14, 0);
        } else {
            queue_and_run(patient, ENTRY_PATIENT_DIE, 0);
        }
        return;
    }
    if (t.step_count == DYING_RISE) {
        if (t.layers[0] > SWOLLEN_HEAD)
            t.layers[0] = 1;
        t.return_state = PATIENT_RISING;
        t.timer = 0;
        t.speed = RISE_SPEED;
        queue_and_run(patient, ENTRY_PATIENT_RISE, 0);
        return;
    }
    // When no figure can come, the count falls back to DYING_RISE, so the next call makes the
    // patient rise.
    if (t.step_count == DYING_TAKEN) {
        if (spawn_death_figure(patient)) {
            undo_disease_look(patient, t.patient.disease);
            t.step_count = DYING_FIGURE_COMES;
            t.state = PATIENT_DYING;
        } else {
            t.step_count = DYING_RISE;
        }
    }
}

void patient_rising_state(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    if (frame_step_due(*p))
        step_frame(*p);
    p->timer = static_cast<int16_t>(p->timer + p->speed);
    if (p->timer > RISE_TOP)
        leave_world(patient);
}

bool spawn_death_figure(uint16_t patient)
{
    Thing* p = patient_record(patient);
    // A patient that already has a figure gets no second one.
    if (!p || figure_record(p->partner))
        return false;
    const uint16_t figure = allocate_thing(RESERVE_PATIENT);
    Thing* f = thing_record(figure);
    if (!f)
        return false;
    // Taken at once, so that the hole's object takes another record.
    f->kind = THING_DEATH_FIGURE;
    const uint16_t hole = open_hole(patient, *p);
    const Thing* h = thing_record(hole);
    const int staff_cell = h ? h->object.use_cells[USE_STAFF] : -1;
    int place = -1;
    // Without a hole the search does not run, and the figure is given up.
    for (int i = 0; h && i < static_cast<int>(std::size(STAND_OFFSETS)) && place < 0; ++i) {
        const int cell = cell_at_offset(thing_cell(*h), STAND_OFFSETS[i]);
        // A place counts only if it connects with the hole's staff cell, which is where the figure
        // is routed.
        if (cell >= 0 && cell_is_reachable(cell, staff_cell))
            place = cell;
    }
    if (place < 0) {
        if (hole != 0)
            remove_object(hole, p->owner);
        // After the hole is removed, the whole record is zeroed, kind included.
        std::memset(f, 0, sizeof *f);
        return false;
    }
    // Column 10, row 4 gives x = 2,688 and y = 1,152, the middle of that cell.
    f->x = static_cast<uint16_t>((cell_column(place) << 8) + 128);
    f->y = static_cast<uint16_t>((cell_row(place) << 8) + 128);
    link_thing_to_tile(figure, f->x, f->y);
    f->owner = p->owner;
    f->speed = FIGURE_SPEED;
    f->frame_ticks = FIGURE_FRAME_TICKS;
    f->facing = DIR_EAST;
    f->death_figure.linked_thing = hole;
    f->partner = patient;
    p->partner = figure;
    start_animation(figure, ANIMATION_FIGURE_APPEARS);
    f->state = FIGURE_PLAY;
    // The wait state counts this down by one on each animation end that finds the patient still on
    // its way.
    f->wait = FIGURE_PATIENCE;
    set_route_destination(figure, staff_cell);
    f->death_figure.next_state = STATE_DEATH_FIGURE_WALK;
    // After the appearing animation, the play state switches to walking on the walk animation's
    // first frame for the figure's facing.
    set_next_animation(*f, ANIMATION_DEATH_WALK);
    return true;
}

void death_figure_play_state(uint16_t figure)
{
    Thing* f = figure_record(figure);
    if (!f || !animation_ended(*f))
        return;
    DeathFigureFields& d = f->death_figure;
    // A play with no next state set ends in leaving.
    if (d.next_state == 0) {
        start_leaving(figure, *f);
        return;
    }
    f->state = d.next_state;
    if (d.next_frame != 0) {
        f->frame = d.next_frame;
        f->mirrored = d.next_mirror;
    }
    d.next_state = 0;
    d.next_frame = 0;
    d.next_mirror = 0;
}

void death_figure_take_patient(uint16_t figure)
{
    Thing* f = figure_record(figure);
    if (!f)
        return;
    f->facing = DIR_NORTH;
    start_animation(figure, ANIMATION_DEATH_STAND);
    f->state = FIGURE_WAIT;
    Thing* p = patient_record(f->partner);
    const Thing* h = hole_of(*f);
    if (!p || !h)
        return;
    // A return_state of TAKEN marks the patient as on its way; the wait state gives up once it
    // changes.
    p->return_state = PATIENT_TAKEN;
    p->draw_variant = 0;
    p->target = f->death_figure.linked_thing;
    queue_and_run(f->partner, ENTRY_PATIENT_TO_HOLE, h->object.use_cells[USE_PATIENT]);
}

void death_figure_wait_state(uint16_t figure)
{
    Thing* f = figure_record(figure);
    if (!f || !animation_ended(*f))
        return;
    const uint16_t patient = f->partner;
    const Thing* p = patient_record(patient);
    const Thing* h = hole_of(*f);
    if (!p || !h) {
        start_leaving(figure, *f);
        return;
    }
    // The patient has been taken, so figure and patient leave together. Clearing partner keeps the
    // gone state from making the patient rise.
    if (p->state == PATIENT_TAKEN) {
        start_leaving(figure, *f);
        f->partner = 0;
        leave_world(patient);
        return;
    }
    // At the hole's patient cell the figure plays its taking animation and then goes back to
    // waiting.
    if (thing_cell(*p) == h->object.use_cells[USE_PATIENT]) {
        start_animation(figure, ANIMATION_FIGURE_TAKES);
        f->state = FIGURE_PLAY;
        f->death_figure.next_state = FIGURE_WAIT;
        set_next_animation(*f, ANIMATION_DEATH_STAND);
        return;
    }
    f->wait = static_cast<int16_t>(f->wait - 1);
    // The figure keeps waiting while its patience lasts and the patient is still headed for the
    // hole.
    if (f->wait > 0 && p->return_state == PATIENT_TAKEN)
        step_frame(*f);
    else
        start_leaving(figure, *f);
}

void death_figure_gone_state(uint16_t figure)
{
    Thing* f = figure_record(figure);
    if (!f)
        return;
    if (Thing* h = hole_of(*f)) {
        // The hole plays its closing animation once, from the first frame, and is removed at its
        // end.
        h->state = STATE_OBJECT_PLAY_ONCE;
        h->object.damage_frame = 0;
        show_start_row(f->death_figure.linked_thing, ANIMATION_HOLE_CLOSES);
        h->object.remove_at_end = 1;
    }
    // A patient the figure did not take rises instead.
    if (Thing* p = patient_record(f->partner); p && p->partner == figure && p->state != PATIENT_TAKEN) {
        reset_person_script(f->partner);
        p->partner = 0;
        p->return_state = 0;
        p->step_count = DYING_RISE;
        p->state = PATIENT_DYING;
    }
    delete_thing(figure);
}
