/*
 * Keeps the pager table and the per-player list heads, both held in shared memory areas, and picks
 * the room that takes a patient. A room posts one pager for each qualification it lacks through
 * post_staff_call. Idle staff reserve the nearest pager with take_nearest_staff_call and, once in
 * the room, answer it with find_staff_call_for. clear_room_staff_calls and release_staff_calls_of
 * drop reservations but keep the calls posted. The list heads hold the first room of each kind and
 * the staff count of each qualification, which the counting functions and find_treatment_room read
 * or write.
 */
#include "game/world/staff_calls.h"

#include <cstdlib>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/map.h"
#include "game/world/queues.h"
#include "game/world/rooms.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/things.h"

namespace {

// How long a taken call stays held for the staff member on his way to it. After that,
// take_nearest_staff_call offers it to others again.
constexpr uint32_t CALL_RESERVATION_TICKS = 3000;
// A call farther than this (in cells along both axes) is never taken.
constexpr int CALL_REACH = 998;
// Only room kinds up to this one queue an announcement, numbered by the room kind, when the local
// player's pager is posted.
constexpr int LAST_ANNOUNCED_ROOM_KIND = 30;
// A room's score of this or more never wins it a patient.
constexpr int SCORE_NONE = 9999;

// Entries are laid out player by player, LIST_HEADS each. For example, player 1, entry 62 sits
// (117 + 62) * 2 = 358 bytes in. Null when the area is not taken or either index is out of range.
uint8_t* entry_bytes(int player, int entry)
{
    uint8_t* heads = area_data(AREA_LISTHEAD);
    if (!heads || player < 0 || player >= MAX_PLAYERS || entry < 0 || entry >= LIST_HEADS)
        return nullptr;
    return heads + (player * LIST_HEADS + entry) * sizeof(uint16_t);
}

const Room* room_of(int index) { return room_index_ok(index) ? room_record(index) : nullptr; }

// Runs `visit` on each person of the room's occupant list until it says
// stop (returns true); true when it did.
template <typename Visit>
bool each_occupant(const Room& r, Visit visit)
{
    // Index 0 ends the list. The guard stops a looping list after MAX_THINGS steps.
    int index = r.first_occupant;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            return false;
        if (visit(*t))
            return true;
        index = t->next_in_room;
    }
    return false;
}

// Cell distance along both axes, not straight-line. For example, column 3 row 4 to column 6 row 2
// gives 3 + 2 = 5.
int distance_between(int a, int b)
{
    return std::abs(cell_column(a) - cell_column(b)) + std::abs(cell_row(a) - cell_row(b));
}

// Wipes the whole record, so the pager is free again, not just unreserved.
void clear_calls_of_room(uint16_t room)
{
    for (int i = 0; i < STAFF_CALLS; ++i)
        if (StaffCall* c = staff_call(i); c && c->staff_mask != 0 && c->room == room)
            std::memset(c, 0, sizeof *c);
}

// One qualification bit.
int post_one_call(uint16_t bit, uint16_t room, int count_present, int needed, int player)
{
    // Occupants holding the bit (when count_present is set) and pagers already posted for this
    // room with the bit both count toward the need. Otherwise a free pager is filled and the pass
    // repeats. For example, with needed 1 and a qualified occupant present, 1 is returned and
    // nothing is posted.
    const Room* r = room_of(room);
    if (!r)
        return 0;
    // Each pass either answers or takes a pager, so there are at most as
    // many passes as pagers.
    for (int pass = 0; pass <= STAFF_CALLS; ++pass) {
        int wanted = needed;
        bool enough = false;
        if (count_present)
            enough = each_occupant(*r, [&](const Thing& t) {
                if (t.kind != THING_STAFF || !(t.staff.qualifications & bit))
                    return false;
                if (wanted <= 1)
                    return true;
                --wanted;
                return false;
            });
        int free_call = -1;
        // free_call ends up as the last free record scanned.
        for (int i = 0; i < STAFF_CALLS && !enough; ++i) {
            const StaffCall* c = staff_call(i);
            if (!c)
                return 0;
            if (c->staff_mask == 0) {
                free_call = i;
            } else if (c->room == room && (c->staff_mask & bit)) {
                if (wanted <= 1)
                    enough = true;
                else
                    --wanted;
            }
        }
        if (enough)
            return 1;
        if (free_call < 0)
            return 0;
        StaffCall& c = *staff_call(free_call);
        // The record is zeroed first so reserved_until and assigned start at 0, which makes the
        // call free for any qualified staff member to take.
        c = StaffCall{};
        c.staff_mask = bit;
        c.room = room;
        c.player = static_cast<uint8_t>(player);
        if (is_local_player(player) && r->kind <= LAST_ANNOUNCED_ROOM_KIND)
            sound_hooks().queue_announcement(r->kind);
        if (wanted <= 1)
            return 1;
        needed = wanted - 1;
    }
    return 0;
}

// Any staff member counts, whatever his qualifications.
bool has_staff(const Room& r)
{
    return each_occupant(r, [](const Thing& t) { return t.kind == THING_STAFF; });
}

} // namespace

// Copied bytewise, so the entry's address need not be aligned for uint16_t.
uint16_t list_head(int player, int entry)
{
    uint16_t value = 0;
    if (const uint8_t* bytes = entry_bytes(player, entry))
        std::memcpy(&value, bytes, sizeof value);
    return value;
}

void set_list_head(int player, int entry, uint16_t value)
{
    if (uint8_t* bytes = entry_bytes(player, entry))
        std::memcpy(bytes, &value, sizeof value);
}

// The raw area is read as packed 11-byte records.
StaffCall* staff_call_table() { return reinterpret_cast<StaffCall*>(area_data(AREA_PAGERS)); }

StaffCall* staff_call(int index)
{
    StaffCall* calls = staff_call_table();
    if (!calls || index < 0 || index >= STAFF_CALLS)
        return nullptr;
    return calls + index;
}

// Each set bit gets its own pager search. The result is the AND of all bits, so one failing bit
// makes it 0, but the later bits are still posted. For example, mask 0x14 posts for the nurse bit,
// then the doctor bit.
int post_staff_call(uint16_t mask, uint16_t room, int count_present, int needed, int player)
{
    const Room* r = room_of(room);
    if (!r || player < 0 || player >= MAX_PLAYERS)
        return 0;
    if (r->kind == ROOM_RECEPTION)
        return 1;
    // The lower bits first, then the highest alone.
    int answer = 1;
    for (int bit = 0; bit < 16; ++bit)
        if (mask & (1u << bit))
            answer &= post_one_call(static_cast<uint16_t>(1u << bit), room, count_present, needed, player);
    return mask ? answer : 1;
}

// Candidates are used calls of the staff member's owner that are either already his, or match one
// of his qualifications and are unreserved or past their reservation. Ties go to the lower record.
// Because best_distance starts at CALL_REACH + 1, a room must lie within 998 cells. The winner is
// held for 3000 ticks: at tick 1000 it is held until 4000.
uint16_t take_nearest_staff_call(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    const int here = t ? thing_cell(*t) : -1;
    if (!t || t->kind != THING_STAFF || here < 0)
        return 0;
    const uint32_t now = game_clock().tick;
    int best = -1;
    int best_distance = CALL_REACH + 1;
    for (int i = 0; i < STAFF_CALLS; ++i) {
        const StaffCall* c = staff_call(i);
        if (!c)
            return 0;
        if (c->staff_mask == 0 || c->player != t->owner)
            continue;
        const bool own = c->assigned == staff;
        // A reservation equal to now still holds the call.
        const bool free = (c->staff_mask & t->staff.qualifications) && (c->reserved_until == 0 || c->reserved_until < now);
        if (!own && !free)
            continue;
        const Room* r = room_of(c->room);
        // Clearing the dead room's calls ends this search for the tick, and the caller gets 0.
        if (!r || r->kind == 0) { // the room is gone: so are its calls
            clear_calls_of_room(c->room);
            return 0;
        }
        // Rooms in a state above 1 are skipped for now; their calls stay.
        if (r->state > 1)
            continue;
        const int distance = distance_between(r->door_cell, here);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    if (best < 0)
        return 0;
    StaffCall& c = *staff_call(best);
    c.reserved_until = now + CALL_RESERVATION_TICKS;
    c.assigned = staff;
    return c.room;
}

// Only calls of the staff member's current room and owner that share a qualification count. His
// own call ends the scan. Otherwise a call taken by someone else beats an unassigned one, and the
// last of each kind scanned wins. With no match, answered is -1, staff_call returns null and
// nothing is cleared.
void find_staff_call_for(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    if (!t || t->kind != THING_STAFF || !room_index_ok(static_cast<int>(t->room)))
        return;
    int own = -1, other = -1, unassigned = -1;
    for (int i = 0; i < STAFF_CALLS && own < 0; ++i) {
        const StaffCall* c = staff_call(i);
        if (!c)
            return;
        if (c->staff_mask == 0 || c->room != t->room || c->player != t->owner ||
            !(c->staff_mask & t->staff.qualifications))
            continue;
        if (c->assigned == staff)
            own = i;
        else if (c->assigned != 0)
            other = i;
        else
            unassigned = i;
    }
    const int answered = own >= 0 ? own : other >= 0 ? other : unassigned;
    if (StaffCall* c = staff_call(answered))
        std::memset(c, 0, sizeof *c);
}

// The mask and room stay, so the calls remain posted, but anyone qualified may take them.
void clear_room_staff_calls(uint16_t room)
{
    for (int i = 0; i < STAFF_CALLS; ++i)
        if (StaffCall* c = staff_call(i); c && c->staff_mask != 0 && c->room == room) {
            c->reserved_until = 0;
            c->assigned = 0;
        }
}

void release_staff_calls_of(uint16_t staff)
{
    // Unassigned calls carry assigned 0, so staff 0 would unreserve every one of them.
    if (staff == 0)
        return;
    for (int i = 0; i < STAFF_CALLS; ++i)
        if (StaffCall* c = staff_call(i); c && c->staff_mask != 0 && c->assigned == staff) {
            c->reserved_until = 0;
            c->assigned = 0;
        }
}

// Only the low nine bits are counted, and each count stops at 0xFFFF. For example, mask 0x18
// raises entries 65 and 66.
void count_staff_kinds(uint16_t mask, int player)
{
    for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit)
        if (mask & (1u << bit)) {
            const uint16_t n = list_head(player, LIST_STAFF_COUNT + bit);
            if (n < 0xFFFF)
                set_list_head(player, LIST_STAFF_COUNT + bit, static_cast<uint16_t>(n + 1));
        }
}

void uncount_staff_kinds(uint16_t mask, int player)
{
    for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit)
        if (mask & (1u << bit)) {
            const uint16_t n = list_head(player, LIST_STAFF_COUNT + bit);
            if (n > 0)
                set_list_head(player, LIST_STAFF_COUNT + bit, static_cast<uint16_t>(n - 1));
        }
}

// The going room itself is skipped, so the lowest-numbered other room of the same kind and owner
// becomes the head. Kinds at or past ROOM_KINDS leave the heads alone.
void update_first_room_of_kind(uint16_t room)
{
    const Room* r = room_of(room);
    if (!r || r->kind >= ROOM_KINDS)
        return;
    uint16_t first = 0;
    for (int i = 1; i < MAX_ROOMS && !first; ++i)
        if (const Room* other = room_record(i); i != room && other && other->kind == r->kind && other->owner == r->owner)
            first = static_cast<uint16_t>(i);
    set_list_head(r->owner, LIST_FIRST_ROOM + r->kind, first);
}

// Each room of the kind with a door and queue space scores queue length times the queue points,
// plus distance times the distance points, plus the no-staff points, which a room with any staff
// takes back off. The lowest score below 9999 wins, with ties going to the lower index. For
// example, with weights 5, 1 and 50, a staffed room with queue 2 at distance 10 scores 20 and
// beats an empty unstaffed room at distance 4, which scores 54. With no winner, the
// highest-numbered room of the kind with a door is returned.
uint16_t find_treatment_room(int row, uint16_t patient)
{
    const Thing* p = thing_record(patient);
    const int here = p ? thing_cell(*p) : -1;
    if (!p || here < 0)
        return 0;
    const int player = p->owner;
    const int kind = simulation_hooks().expertise_room_kind(row);
    // An empty first-room head means the player has no room of this kind, so the scan is skipped.
    if (!row_treatable(row, player) || kind < 0 || kind >= ROOM_KINDS || !list_head(player, LIST_FIRST_ROOM + kind))
        return 0;
    const int queue_points = simulation_hooks().level_queue_points();
    const int distance_points = simulation_hooks().level_distance_points();
    const int no_staff_points = simulation_hooks().level_no_staff_points();
    uint16_t best = 0, last = 0;
    int best_score = SCORE_NONE;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r || r->kind != kind || r->owner != player || r->door_cell == 0)
            continue;
        // Recorded before the space test, so a full room can still be the fallback.
        last = static_cast<uint16_t>(i);
        if (queue_space(row, 1, static_cast<uint16_t>(i), player) <= 0)
            continue;
        int score = r->queue_length * queue_points + distance_between(r->door_cell, here) * distance_points +
                    no_staff_points;
        if (has_staff(*r))
            score -= no_staff_points;
        if (score < best_score) {
            best_score = score;
            best = static_cast<uint16_t>(i);
        }
    }
    return best ? best : last;
}
