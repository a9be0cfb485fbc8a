/*
 * Answers object searches by walking linked chains of object things: a room's chain through
 * next_object, or the owner's list of one kind through next_of_kind. walk_objects does every walk
 * and stops at an index that is 0 or not an object, or after MAX_THINGS steps. choose turns a walk
 * into its first match or, through Choices, a random match. free_object_for and
 * choose_reception_desk instead keep the object with the least distance or score. Corridor
 * searches pass over objects whose room is not 0, and test reachability with can_walk_to only on
 * objects that are otherwise acceptable.
 */
#include "game/world/object_search.h"

#include <cstdlib>
#include <initializer_list>

#include "game/core/random.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"

namespace {

constexpr int MAX_CHOICES = 30;
// Both the column and the row difference must be at most 7, which gives a square of 15 by 15 cells
// centred on the cell.
constexpr int NEAR_WINDOW = 7;
// Compared with a staff thing's sub_kind to give handymen their own use cell.
constexpr uint8_t STAFF_HANDYMAN = 2;

// Matches collected for a random pick: at most 30; a 31st ends the walk
// and is the answer, without a random number.
struct Choices {
    uint16_t items[MAX_CHOICES];
    int count = 0;
    uint16_t overflow = 0;

    // false once the walk should stop.
    bool add(uint16_t thing)
    {
        // The first 30 matches are stored. The 31st goes into overflow and returns false, which
        // ends the walk.
        if (count < MAX_CHOICES) {
            items[count++] = thing;
            return true;
        }
        overflow = thing;
        return false;
    }
    uint16_t pick() const
    {
        // With 12 stored matches, game_random() % 12 picks an index from 0 to 11. With none
        // stored, or on overflow, no random number is drawn.
        if (overflow)
            return overflow;
        return count ? items[game_random() % static_cast<uint32_t>(count)] : 0;
    }
};

// Walks a chain of objects from `first` through `next`, at most once round
// the table, stopping at an index that is not an object.
template <typename Next, typename Visit>
void walk_objects(uint16_t first, Next next, Visit visit)
{
    uint16_t index = first;
    // The guard limits the walk to MAX_THINGS steps, so a chain that loops still ends. An index of
    // 0 ends the chain normally.
    for (int guard = 0; guard < MAX_THINGS && index != 0; ++guard) {
        const Thing* t = thing_record(index);
        // A missing or non-object record ends the walk instead of being skipped, because only
        // object records carry the next links read here.
        if (!t || (t->kind != THING_OBJECT && t->kind != THING_ANIMATED_OBJECT))
            return;
        // When the visitor returns false the walk stops before reading the next link.
        if (!visit(index, *t))
            return;
        index = next(*t);
    }
}

uint16_t next_in_room(const Thing& t) { return t.object.next_object; }
uint16_t next_of_kind(const Thing& t) { return t.object.next_of_kind; }

uint16_t first_of_kind(int kind, int player) { return list_head(player, LIST_FIRST_OBJECT + kind); }

// Positions keep the cell in the bits above the low 8, so an x of 0x0A40 is column 10.
int column_of(const Thing& t) { return t.x >> 8; }
int row_of(const Thing& t) { return t.y >> 8; }

bool within_window(const Thing& t, int column, int row)
{
    // For a cell at column 6, an object at column 13 passes (difference 7), and one at column 14
    // does not.
    return std::abs(column_of(t) - column) <= NEAR_WINDOW && std::abs(row_of(t) - row) <= NEAR_WINDOW;
}

// First match, or a random one of the matches.
template <typename Next, typename Match>
uint16_t choose(uint16_t first, Next next, Match match, int pick_random)
{
    uint16_t found = 0;
    Choices choices;
    walk_objects(first, next, [&](uint16_t index, const Thing& t) {
        if (!match(index, t))
            return true;
        // Without pick_random the first match is kept and the walk stops. With it, every match
        // goes to Choices until the 31st.
        if (!pick_random) {
            found = index;
            return false;
        }
        return choices.add(index);
    });
    // Any nonzero pick_random counts as a random pick.
    return pick_random ? choices.pick() : found;
}

// The use cell of an object for a person: the handyman's for a handyman,
// the staff cell for other staff, the patient cell for everyone else.
uint16_t use_cell_for(const Thing& object, const Thing& person)
{
    if (person.kind == THING_STAFF)
        return object.object.use_cells[person.sub_kind == STAFF_HANDYMAN ? USE_HANDYMAN : USE_STAFF];
    return object.object.use_cells[USE_PATIENT];
}

// A free object of the kind in the person's room (random), or in a
// corridor the nearest one whose use cell for the person passes `usable`.
template <typename Usable>
uint16_t free_object_for(uint16_t person, int kind, bool window, Usable usable)
{
    // A missing person, a person off the map, or a kind outside the table answers 0.
    const Thing* p = thing_record(person);
    const int cell = p ? thing_cell(*p) : -1;
    if (cell < 0 || kind < 0 || kind >= OBJECT_KIND_COUNT)
        return 0;
    // Inside a room the window and `usable` are ignored: any object of the kind that is not busy
    // may be picked, at random.
    if (const Room* r = room_at_tile(cell)) {
        return choose(
            r->first_object, next_in_room,
            [kind](uint16_t, const Thing& t) { return t.sub_kind == kind && !t.object.busy; }, 1);
    }
    const int column = column_of(*p);
    const int row = row_of(*p);
    uint16_t best = 0;
    int best_distance = NO_DISTANCE;
    // Corridor objects only: objects in a room, busy objects and, when `window` is set, objects
    // outside the 7-cell square are skipped.
    walk_objects(first_of_kind(kind, p->owner), next_of_kind, [&](uint16_t index, const Thing& t) {
        if (t.object.room != 0 || t.object.busy || (window && !within_window(t, column, row)))
            return true;
        // Manhattan distance. With the person at (10,10), objects at (12,11) and (9,10) score 3
        // and 1, so the second wins if its use cell passes `usable`. The strict < keeps the
        // earlier object on a tie, and `usable` is only called when the distance would improve.
        const int distance = std::abs(column_of(t) - column) + std::abs(row_of(t) - row);
        if (distance < best_distance && usable(index, use_cell_for(t, *p))) {
            best_distance = distance;
            best = index;
        }
        return true;
    });
    return best;
}

} // namespace

uint16_t find_object_in_room(uint16_t cell, int kind, int pick_random, int only_free, int player)
{
    // Only an only_free exactly equal to SEARCH_ONLY_FREE excludes busy objects; any other value
    // includes them.
    if (!cell_on_map(cell) || kind < 0 || kind >= OBJECT_KIND_COUNT)
        return 0;
    const bool free_only = only_free == SEARCH_ONLY_FREE;
    // Inside a room, any object of the kind on the room's chain matches, with no window or
    // reachability test.
    if (const Room* r = room_at_tile(cell)) {
        return choose(
            r->first_object, next_in_room,
            [&](uint16_t, const Thing& t) { return t.sub_kind == kind && !(free_only && t.object.busy); }, pick_random);
    }
    // Outside rooms the window is centred on the searched cell, not on a person, and the player's
    // list of the kind is walked.
    const int column = cell_column(cell);
    const int row = cell_row(cell);
    return choose(
        first_of_kind(kind, player), next_of_kind,
        [&](uint16_t index, const Thing& t) {
            if (t.object.room != 0 || (free_only && t.object.busy) || !within_window(t, column, row))
                return false;
            // Reachability is tested last, with can_walk_to given the object and the searched
            // cell.
            return can_walk_to(index, cell) != 0;
        },
        pick_random);
}

uint16_t random_object_of_kind(int kind, int pick_random, uint16_t after, int player)
{
    if (kind < 0 || kind >= OBJECT_KIND_COUNT)
        return 0;
    // Every object on the list matches, so a list longer than 30 always answers its 31st object.
    if (pick_random)
        return choose(
            first_of_kind(kind, player), next_of_kind, [](uint16_t, const Thing&) { return true; }, 1);
    // An `after` of 0 starts in the passed state, so the first object is answered. For a list 5,
    // 9, 14 with after 9, reaching 9 sets passed and 14 is answered. If `after` is last or not on
    // the list, the answer is 0.
    bool passed = after == 0;
    uint16_t found = 0;
    walk_objects(first_of_kind(kind, player), next_of_kind, [&](uint16_t index, const Thing&) {
        if (passed) {
            found = index;
            return false;
        }
        passed = index == after;
        return true;
    });
    return found;
}

uint16_t next_object_of_kind(uint16_t object)
{
    const Thing* t = thing_record(object);
    if (!t || (t->kind != THING_OBJECT && t->kind != THING_ANIMATED_OBJECT))
        return 0;
    // Follows the link directly and answers it only when it names an object record.
    const uint16_t next = next_of_kind(*t);
    const Thing* n = thing_record(next);
    return n && (n->kind == THING_OBJECT || n->kind == THING_ANIMATED_OBJECT) ? next : 0;
}

uint16_t find_free_object_near(uint16_t person, int kind)
{
    // With the window, `usable` asks whether the use cell can be reached from the object itself.
    return free_object_for(person, kind, true,
                           [](uint16_t object, uint16_t use_cell) { return can_walk_to(object, use_cell) != 0; });
}

uint16_t find_nearest_free_object(uint16_t person, int kind)
{
    // Without the window, `usable` asks whether the use cell can be reached from the person.
    return free_object_for(person, kind, false,
                           [person](uint16_t, uint16_t use_cell) { return can_walk_to(person, use_cell) != 0; });
}

uint16_t choose_reception_desk(uint16_t person, uint16_t room, int only_with_space)
{
    const Thing* p = thing_record(person);
    if (!p)
        return 0;
    const int column = column_of(*p);
    const int row = row_of(*p);
    // The two level weights are read once per call and apply to every desk.
    const int queue_points = simulation_hooks().level_queue_points();
    const int distance_points = simulation_hooks().level_distance_points();
    uint16_t best = 0;
    int best_score = NO_DISTANCE;
    walk_objects(first_of_kind(OBJECT_RECEPTION_DESK, p->owner), next_of_kind, [&](uint16_t index, const Thing& desk) {
        // The desk's user is taken as the receptionist. Desks whose user is missing, has room 0,
        // or has a room at or past MAX_ROOMS are skipped. When `room` is nonzero, only desks
        // staffed in that room count.
        const Thing* receptionist = thing_record(desk.object.user);
        const Room* r = receptionist && receptionist->room != 0 && receptionist->room < MAX_ROOMS
                            ? room_record(static_cast<int>(receptionist->room))
                            : nullptr;
        if (!r || (room != 0 && receptionist->room != room))
            return true;
        const int space = r->queue_limit - r->queue_length;
        if (only_with_space && space <= 0)
            return true;
        const int distance = std::abs(column_of(desk) - column) + std::abs(row_of(desk) - row);
        // Lowest score wins, and ties keep the earlier desk. For example, with queue length 3,
        // queue_points 2, distance 5, distance_points 1 and space 4, the score is 6 + 5 - 4 = 7.
        const int score = r->queue_length * queue_points + distance * distance_points - space;
        if (score < best_score) {
            best_score = score;
            best = index;
        }
        return true;
    });
    return best;
}

uint16_t object_beside_person(uint16_t person)
{
    const Thing* p = thing_record(person);
    const int own = p ? thing_cell(*p) : -1;
    if (own < 0)
        return 0;
    // Cells are tried in this order, and the first qualifying door wins. Offsets that leave the
    // map give a negative cell and are skipped.
    for (int offset : {0, 1, MAP_SIZE, -1, -MAP_SIZE}) {
        const int cell = cell_at_offset(own, offset);
        if (cell < 0)
            continue;
        const uint16_t door = find_thing_of_kind_on_cell(cell, THING_ANIMATED_OBJECT);
        const Thing* t = thing_record(door);
        if (!t)
            continue;
        // Outside rooms a person passes only the door of the room whose
        // door cell it stands on, not a neighbour's.
        const Room* r = room_index_ok(t->object.room) ? room_record(t->object.room) : nullptr;
        // A person inside a room takes the first door found, whichever room it belongs to.
        if (p->room != 0 || (r && r->door_cell == own))
            return door;
    }
    return 0;
}
