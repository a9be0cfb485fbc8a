/*
 * Checks a saved game image, as raw bytes laid out in the save regions' order, before any of it is
 * loaded. It runs in two passes. First, a table of per-region functions checks that every stored
 * index lies inside the table it names. Then Consistency walks the linked lists and the books,
 * which is only possible because those indexes were checked first. Records are read with memcpy at
 * computed offsets and never cast in place. The first failure stops the check, and its region and
 * reason go into the caller's SavedGameFault.
 */
#include "game/files/saved_game_check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/files/save_regions.h"
#include "game/settings/options.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/research.h"
#include "game/sim/rivals.h"
#include "game/sim/saved_words.h"
#include "game/view/projection.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "platform/byte_order.h"

namespace {

constexpr int PLAYER_CALL_SIZE = sizeof(PlayerCall);
constexpr int STAFF_CALL_SIZE = sizeof(StaffCall);
// Call-kind heads follow the heads up to LIST_FIRST_CALL: kind k's head is entry LIST_FIRST_CALL +
// k, since kind 0 marks an unused call.
constexpr int FIRST_CALL_HEAD = LIST_FIRST_CALL + 1; // call kinds start at 1
constexpr int MONTHS = 12;
// The view may stand up to this many tiles beyond each map edge, so tiles -10 to MAP_SIZE + 9 are
// accepted.
constexpr int32_t VIEW_MARGIN_TILES = 10;

// These assertions tie the record sizes used for indexing to the row lengths in save_regions.h, so
// a change to either fails at compile time.
static_assert(PLAYER_CALLS * PLAYER_CALL_SIZE == SAVE_ROW_LENGTH[ROW_PLAYERCALL]);
static_assert(STAFF_CALLS * STAFF_CALL_SIZE == SAVE_ROW_LENGTH[ROW_PAGERS]);
static_assert(MAX_PLAYERS * LIST_HEADS * 2 == SAVE_ROW_LENGTH[ROW_LISTHEAD]);
static_assert(FIRST_CALL_HEAD + PLAYER_CALL_KINDS == LIST_HEADS);
static_assert(MAX_PLAYERS * sizeof(Rodadezi) == SAVE_ROW_LENGTH[ROW_RODADEZI]);
static_assert(sizeof(ControlBlock) == SAVE_ROW_LENGTH[ROW_CONTROL]);

// 0 (none) or an index of the table.
bool thing_ok(uint32_t index) { return index < MAX_THINGS; }
bool room_ok(uint32_t index) { return index < MAX_ROOMS; }
bool cell_ok(uint32_t cell) { return cell < MAP_CELLS; }

// Row r starts at the sum of the lengths of the rows before it, so row 2 (the level-set name)
// starts at byte 3.
const uint8_t* row(const uint8_t* image, int r) { return image + save_row_offset(r); }

// Copies record `index` out of a row, which works whatever the alignment of `bytes`. The caller
// must keep `index` inside the row.
template <typename T>
T record_at(const uint8_t* bytes, size_t index)
{
    T value;
    std::memcpy(&value, bytes + index * sizeof(T), sizeof(T));
    return value;
}

bool level_ok(const uint8_t* image)
{
    // The version is read as little-endian from row 0, and level 0 counts as no level.
    if (read_le16(row(image, ROW_VERSION)) != SAVE_VERSION || row(image, ROW_LEVEL)[0] == 0)
        return false;
    char name[LEVEL_SET_NAME_SIZE];
    std::memcpy(name, row(image, ROW_LEVEL_SET), sizeof name);
    // The name must end with a NUL inside its bytes before being used as a C string.
    if (!std::memchr(name, 0, sizeof name))
        return false;
    // An empty name is accepted; any other name must pass is_safe_path_name.
    return name[0] == '\0' || is_safe_path_name(name);
}

// A cell's first thing may be a marker, 0 or a thing index. Only values at or past MAX_THINGS are
// refused.
bool map_ok(const uint8_t* image)
{
    const uint8_t* cells = row(image, ROW_MAP);
    for (int i = 0; i < MAP_CELLS; ++i)
        if (record_at<MapCell>(cells, static_cast<size_t>(i)).first_thing >= MAX_THINGS)
            return false;
    return true;
}

// Known thing kinds are the even values up to THING_EFFECT, so an odd byte or anything above
// THING_EFFECT is refused.
bool kind_known(uint8_t kind) { return kind % 2 == 0 && kind <= THING_EFFECT; }

// A patient's disease, known disease, step and deferred step index the
// level's expertise rows.
bool disease_rows_ok(const PatientFields& p)
{
    return p.disease < EXPERTISE_ROWS && p.known_disease < EXPERTISE_ROWS && p.step < EXPERTISE_ROWS &&
           p.deferred_step < EXPERTISE_ROWS;
}

// A person's rooms and its target, partner and room links must all be indexes of their tables (0
// for none).
bool person_ok(const Thing& t)
{
    if (!room_ok(t.room) || !room_ok(t.room_on_way))
        return false;
    for (uint16_t link : {t.target, t.partner, t.prev_in_room, t.next_in_room})
        if (!thing_ok(link))
            return false;
    // A patient also carries queue and vaccination links, and four fields that index the expertise
    // rows.
    if (t.kind == THING_PATIENT)
        return thing_ok(t.patient.queue_prev) && thing_ok(t.patient.queue_next) && room_ok(t.patient.queue_room) &&
               thing_ok(t.patient.vaccination_next) && disease_rows_ok(t.patient);
    return true;
}

bool object_ok(const Thing& t)
{
    if (t.sub_kind >= OBJECT_KIND_COUNT || !room_ok(t.object.room))
        return false;
    for (uint16_t link : {t.object.prev_object, t.object.next_object, t.object.prev_of_kind, t.object.next_of_kind,
                          t.object.user, t.object.partner})
        if (!thing_ok(link))
            return false;
    return true;
}

// Every record is checked, even a free one, because its kind byte must still be known.
bool things_ok(const uint8_t* image)
{
    const uint8_t* things = row(image, ROW_THING);
    for (int i = 0; i < MAX_THINGS; ++i) {
        const Thing t = record_at<Thing>(things, static_cast<size_t>(i));
        if (!kind_known(t.kind))
            return false;
        // Free things carry no links worth checking, and Consistency refuses any list that reaches
        // one.
        if (t.kind == THING_FREE)
            continue;
        // A list ends in 0 or in its cell's marker (negative); it starts at
        // 0.
        if (t.prev_in_cell < 0 || !thing_ok(static_cast<uint16_t>(t.prev_in_cell)) || t.next_in_cell >= MAX_THINGS)
            return false;
        if (is_person(t) && !person_ok(t))
            return false;
        if ((t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT) && !object_ok(t))
            return false;
    }
    return true;
}

// Room 0 and any other room of kind 0 are unused and skipped. A used room needs its cells on the
// map, an owner from 0 to MAX_PLAYERS - 1, and links that are thing indexes.
bool rooms_ok(const uint8_t* image)
{
    const uint8_t* rooms = row(image, ROW_ROOMS);
    for (int i = 0; i < MAX_ROOMS; ++i) {
        const Room r = record_at<Room>(rooms, static_cast<size_t>(i));
        if (r.kind >= ROOM_KINDS)
            return false;
        if (r.kind == 0)
            continue;
        if (!cell_ok(r.top_left_cell) || !cell_ok(r.door_cell) || !cell_ok(r.door_cell_2) || r.owner >= MAX_PLAYERS)
            return false;
        // The rectangle must end inside the map: a room starting at column MAP_SIZE - 3 with width
        // 4 reaches MAP_SIZE + 1 and is refused.
        if (cell_column(r.top_left_cell) + r.width > MAP_SIZE || cell_row(r.top_left_cell) + r.height > MAP_SIZE)
            return false;
        for (uint16_t link : {r.queue_head, r.first_object, r.first_occupant, r.staff_slot_1, r.staff_slot_2})
            if (!thing_ok(link))
                return false;
    }
    return true;
}

bool staff_calls_ok(const uint8_t* image)
{
    const uint8_t* calls = row(image, ROW_PAGERS);
    for (int i = 0; i < STAFF_CALLS; ++i) {
        const uint8_t* call = calls + i * STAFF_CALL_SIZE;
        // A call whose first word is 0 is unused. A used call has a room at offset 2, a thing at
        // offset 8 and a player at byte 10.
        if (read_le16(call) == 0)
            continue;
        if (!room_ok(read_le16(call + 2)) || !thing_ok(read_le16(call + 8)) || call[10] >= MAX_PLAYERS)
            return false;
    }
    return true;
}

bool list_heads_ok(const uint8_t* image)
{
    const uint8_t* heads = row(image, ROW_LISTHEAD);
    for (int i = 0; i < MAX_PLAYERS * LIST_HEADS; ++i) {
        // The heads are MAX_PLAYERS runs of LIST_HEADS 16-bit words. The position within a run
        // decides which table a head indexes: things, rooms or player calls.
        const int entry = i % LIST_HEADS;
        const uint16_t value = read_le16(heads + 2 * i);
        if (entry < LIST_STAFF_COUNT && !thing_ok(value))
            return false;
        if (entry >= LIST_FIRST_ROOM && entry < FIRST_CALL_HEAD && !room_ok(value))
            return false;
        if (entry >= FIRST_CALL_HEAD && value >= PLAYER_CALLS)
            return false;
    }
    return true;
}

bool player_calls_ok(const uint8_t* image)
{
    const uint8_t* calls = row(image, ROW_PLAYERCALL);
    for (int i = 0; i < PLAYER_CALLS; ++i) {
        const uint8_t* call = calls + i * PLAYER_CALL_SIZE;
        const uint16_t kind = read_le16(call);
        // Kinds run from 1 to PLAYER_CALL_KINDS, with 0 meaning unused. Any other value is refused
        // before the call's player byte (byte 11) is read.
        if (kind > PLAYER_CALL_KINDS)
            return false;
        if (kind == 0)
            continue;
        if (call[11] >= MAX_PLAYERS)
            return false;
        // Only these three kinds hold a thing index at offset 2.
        const bool about_a_thing =
            kind == CALL_PAY_CLAIM || kind == CALL_UNTREATABLE_PATIENT || kind == CALL_PATIENT_DECISION;
        if (about_a_thing && !thing_ok(read_le16(call + 2)))
            return false;
    }
    return true;
}

bool job_list_ok(const uint8_t* bytes)
{
    JobList list;
    std::memcpy(&list, bytes, sizeof list);
    // The count is checked first, so the loop reads only entries that are within the array.
    if (list.count > JOB_ENTRIES)
        return false;
    for (int i = 0; i < list.count; ++i)
        if (!thing_ok(list.entries[i].thing) || !thing_ok(list.entries[i].handyman))
            return false;
    return true;
}

bool hospitals_ok(const uint8_t* image)
{
    const uint8_t* hospitals = row(image, ROW_RODADEZI);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const Rodadezi h = record_at<Rodadezi>(hospitals, static_cast<size_t>(p));
        for (size_t i = 0; i < sizeof h.entrance_rooms / sizeof h.entrance_rooms[0]; ++i)
            if (!room_ok(h.entrance_rooms[i]))
                return false;
        for (uint16_t thing : {h.visitor_thing, h.inspector_thing, h.first_vaccination, h.held_thing})
            if (!thing_ok(thing))
                return false;
        // As with the job lists, the count is bounded before it is used to index rat_holes.
        if (h.rat_holes_used > RAT_HOLES)
            return false;
        for (int i = 0; i < h.rat_holes_used; ++i)
            if (!cell_ok(h.rat_holes[i].cell))
                return false;
        if (!job_list_ok(h.plant_jobs) || !job_list_ok(h.repair_jobs))
            return false;
        if (!rival_fields_valid(h) || !research_allocations_valid(h))
            return false;
    }
    // Bounding statement_rows here keeps the loop in Consistency::books within the statement, and
    // months run from 0 to 11.
    const ControlBlock books = record_at<ControlBlock>(row(image, ROW_CONTROL), 0);
    return books.statement_rows < STATEMENT_ROWS && books.month < MONTHS;
}

// The level's insurers name rows of the insurance table.
bool insurers_ok(const uint8_t* image)
{
    const InteractionWords words = record_at<InteractionWords>(row(image, ROW_INTERACTION), 0);
    return level_insurers_valid(words.insurers);
}

// The main view's scroll point (rows 12 and 13), kept in the 64 x 32
// geometry: a game never leaves it further off the map than a followed
// thing may take it, 10 tiles beyond the edge (the view's own limits).
bool view_ok(const uint8_t* image)
{
    const auto x = static_cast<int32_t>(read_le32(row(image, ROW_VIEW_FIRST)));
    const auto y = static_cast<int32_t>(read_le32(row(image, ROW_VIEW_SECOND)));
    // The saved point is turned into a tile with the fixed 64 x 32 tile size, so the screen
    // resolution does not affect the result.
    const TileHit t = tile_at_point(x, y, SAVED_VIEW_TILE_WIDTH, SAVED_VIEW_TILE_HEIGHT);
    const auto inside = [](int32_t tile) { return tile >= -VIEW_MARGIN_TILES && tile < MAP_SIZE + VIEW_MARGIN_TILES; };
    return inside(t.x) && inside(t.y);
}

// What the running world relies on beyond indexes: each list's links stay
// inside its table and end, every member is of the list, and counts and
// books agree with what the lists hold. The first disagreement is written
// to `why`.
class Consistency {
public:
    explicit Consistency(const uint8_t* image) : image_(image) {}

    // Empty until fail() runs. These two fields are what saved_game_check reports.
    const char* region = "";
    char why[160] = "";

    // The checks short-circuit, so only the first disagreement is recorded.
    bool ok() { return cell_lists() && room_lists() && kind_lists() && books(); }

private:
    const uint8_t* image_;

    Thing thing(uint32_t i) const { return record_at<Thing>(row(image_, ROW_THING), i); }
    Room room(uint32_t i) const { return record_at<Room>(row(image_, ROW_ROOMS), i); }

    // The message is truncated to fit `why`, and the function always returns false so a caller can
    // return its result directly.
    [[gnu::format(printf, 3, 4)]] bool fail(const char* in, const char* format, ...)
    {
        region = in;
        va_list args;
        va_start(args, format);
        std::vsnprintf(why, sizeof why, format, args);
        va_end(args);
        return false;
    }

    // Every cell's list: things in use, each once, linked back to the one
    // before, ending in 0 or a marker.
    bool cell_lists()
    {
        // One counter per thing, shared by all cells. A second visit catches a thing in two cells,
        // and a cycle, so every walk stops within MAX_THINGS steps.
        std::vector<uint8_t> seen(MAX_THINGS, 0);
        const uint8_t* cells = row(image_, ROW_MAP);
        for (uint32_t c = 0; c < MAP_CELLS; ++c) {
            int prev = 0;
            // A negative value is a cell marker and 0 is none, so the walk ends at either. The
            // indexes it follows were bounded by map_ok and things_ok.
            for (int i = record_at<MapCell>(cells, c).first_thing; i > 0;) {
                const Thing t = thing(static_cast<uint32_t>(i));
                if (t.kind == THING_FREE)
                    return fail("*THING", "the list of cell %u holds free thing %d", c, i);
                // The counter is 8 bits wide, but the walk stops at its first repeat, so it never
                // goes past 1.
                if (seen[static_cast<size_t>(i)]++)
                    return fail("*THING", "thing %d is reached twice through the cells' lists (cell %u)", i, c);
                if (t.prev_in_cell != prev)
                    return fail("*THING", "thing %d links back to %d, not to %d before it in cell %u", i,
                                t.prev_in_cell, prev, c);
                prev = i;
                i = t.next_in_cell;
            }
        }
        return true;
    }

    // A room's queue, objects and occupants: each list of its own kind of
    // members that name the room, linked both ways, ending; the queue as
    // long as the room counts it.
    bool room_lists()
    {
        // Each of the three list types has its own table spanning all rooms, so a thing listed
        // under two rooms is caught as well as one listed twice in a room.
        std::vector<uint8_t> queued(MAX_THINGS, 0), chained(MAX_THINGS, 0), inside(MAX_THINGS, 0);
        for (uint32_t r = 1; r < MAX_ROOMS; ++r) {
            const Room rm = room(r);
            if (rm.kind == 0)
                continue;
            uint32_t length = 0;
            uint16_t prev = 0;
            // The length is counted as the walk goes, to compare with the room's queue_length once
            // the queue ends.
            for (uint16_t i = rm.queue_head; i != 0; ++length) {
                const Thing t = thing(i);
                if (t.kind != THING_PATIENT || t.patient.queue_room != r || t.patient.queue_prev != prev)
                    return fail("*ROOMS", "the queue of room %u reaches thing %u, which is not a patient queued there "
                                          "after %u",
                                r, i, prev);
                if (queued[i]++)
                    return fail("*ROOMS", "patient %u is in the queue of room %u twice or in two queues", i, r);
                prev = i;
                i = t.patient.queue_next;
            }
            if (length != rm.queue_length)
                return fail("*ROOMS", "room %u counts %u in its queue, which holds %u", r, rm.queue_length, length);
            prev = 0;
            for (uint16_t i = rm.first_object; i != 0;) {
                const Thing t = thing(i);
                if ((t.kind != THING_OBJECT && t.kind != THING_ANIMATED_OBJECT) || t.object.room != r ||
                    t.object.prev_object != prev)
                    return fail("*ROOMS", "the objects of room %u reach thing %u, which is not its object after %u",
                                r, i, prev);
                if (chained[i]++)
                    return fail("*ROOMS", "object %u is in the objects of room %u twice or of two rooms", i, r);
                prev = i;
                i = t.object.next_object;
            }
            prev = 0;
            for (uint16_t i = rm.first_occupant; i != 0;) {
                const Thing t = thing(i);
                if (!is_person(t) || t.room != r || t.prev_in_room != prev)
                    return fail("*ROOMS", "the people in room %u reach thing %u, which is not a person in it after %u",
                                r, i, prev);
                if (inside[i]++)
                    return fail("*ROOMS", "person %u is among the people of room %u twice or of two rooms", i, r);
                prev = i;
                i = t.next_in_room;
            }
        }
        // A patient that names a queue is in it.
        for (uint32_t i = 1; i < MAX_THINGS; ++i) {
            const Thing t = thing(i);
            if (t.kind == THING_PATIENT && t.patient.queue_room != 0 && !queued[i])
                return fail("*THING", "patient %u names the queue of room %u but is not in it", i,
                            t.patient.queue_room);
        }
        return true;
    }

    // Each hospital's list of the objects of a kind: its objects of that
    // kind, linked both ways, ending. A computer-run hospital has no
    // objects in the world: its heads count what it bought.
    bool kind_lists()
    {
        const uint8_t* heads = row(image_, ROW_LISTHEAD);
        std::vector<uint8_t> seen(MAX_THINGS, 0);
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            // Computer hospitals are skipped: their object heads hold counts of what they bought,
            // not thing indexes.
            if (record_at<Rodadezi>(row(image_, ROW_RODADEZI), static_cast<size_t>(p)).player_type ==
                PLAYER_TYPE_COMPUTER)
                continue;
            for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
                uint16_t prev = 0;
                // This is the head for object kind `kind` in player p's run of heads.
                const uint16_t head = read_le16(heads + 2 * (p * LIST_HEADS + LIST_FIRST_OBJECT + kind));
                for (uint16_t i = head; i != 0;) {
                    const Thing t = thing(i);
                    if ((t.kind != THING_OBJECT && t.kind != THING_ANIMATED_OBJECT) || t.sub_kind != kind ||
                        t.object.prev_of_kind != prev)
                        return fail("*LISTHEAD",
                                    "hospital %d's list of objects of kind %d reaches thing %u (thing kind %u, object "
                                    "kind %u, linked back to %u) after %u",
                                    p, kind, i, t.kind, t.sub_kind, t.object.prev_of_kind, prev);
                    if (seen[i]++)
                        return fail("*LISTHEAD", "object %u is reached twice through the lists of objects by kind", i);
                    prev = i;
                    i = t.object.next_of_kind;
                }
            }
        }
        return true;
    }

    // The books: what was brought forward and the statement's rows add up
    // to the balance of the hospital whose books they are. The file does
    // not say which machine's player that was, so one of the four must
    // agree.
    bool books()
    {
        // The statement is summed in unsigned 32-bit arithmetic, which wraps like two's-complement
        // addition without signed overflow. For example, 1000 brought forward with rows of 250 and
        // -50 gives 1200, and that matches a hospital whose balance is 1200.
        const ControlBlock c = record_at<ControlBlock>(row(image_, ROW_CONTROL), 0);
        uint32_t sum = static_cast<uint32_t>(c.brought_forward);
        for (int i = 0; i < c.statement_rows; ++i)
            sum += static_cast<uint32_t>(c.statement[i].amount);
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (static_cast<uint32_t>(record_at<Rodadezi>(row(image_, ROW_RODADEZI), static_cast<size_t>(p)).balance) ==
                sum)
                return true;
        return fail("*CONTROL", "the bank statement adds up to %d, the balance of no hospital",
                    static_cast<int32_t>(sum));
    }
};

} // namespace

bool saved_game_check(const uint8_t* image, size_t size, SavedGameFault* fault)
{
    // Copies are bounded by the fault's buffers, which truncates longer text. A null fault only
    // gets the false result.
    auto refuse = [fault](const char* region, const char* why) {
        if (fault) {
            std::snprintf(fault->region, sizeof fault->region, "%s", region);
            std::snprintf(fault->why, sizeof fault->why, "%s", why);
        }
        return false;
    };
    // The size is checked before anything else, because every row offset below assumes exactly
    // SAVED_GAME_SIZE bytes.
    if (!image || size != SAVED_GAME_SIZE)
        return refuse("the file", "its length is not that of a saved game");
    // The regions' indexes first: the lists below follow them.
    const struct {
        bool (*ok)(const uint8_t*);
        const char* region;
        const char* why;
    } checks[] = {
        {level_ok, "the version and level", "another version, no level, or a level-set name that is not a name"},
        {map_ok, "*MAP", "a cell's first thing lies outside the things' table"},
        {things_ok, "*THING", "a thing of no known kind, or a link outside its table"},
        {rooms_ok, "*ROOMS", "a room of no known kind, off the map, or with a link outside its table"},
        {staff_calls_ok, "*PAGERS", "a staff call names a room, thing or player outside its table"},
        {list_heads_ok, "*LISTHEAD", "a list head lies outside its table"},
        {player_calls_ok, "*PLAYERCALL", "a call of no known kind, or naming a thing or player outside its table"},
        {hospitals_ok, "*RODADEZI", "a hospital's record, or the books, name something outside its table"},
        {insurers_ok, "the interaction block", "an insurer outside the insurance table"},
        {view_ok, "the view", "the view lies far off the map"},
    };
    // The table order matters: the level check runs first, and every index check comes before
    // Consistency, whose walks depend on those indexes.
    for (const auto& c : checks)
        if (!c.ok(image))
            return refuse(c.region, c.why);
    Consistency world(image);
    if (!world.ok())
        return refuse(world.region, world.why);
    return true;
}

// This is the same check for callers that only need a yes or no.
bool saved_game_valid(const uint8_t* image, size_t size) { return saved_game_check(image, size, nullptr); }
