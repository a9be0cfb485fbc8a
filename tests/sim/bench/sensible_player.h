// A sensible player of the sample campaign for the test bench. It looks at
// the world as a player looks at the screen (the map, the rooms, the hire
// list, the books) and acts only through the commands the interface posts
// for a player's clicks: it marks out rooms, places their doors and
// objects, furnishes the corridors, hires and puts down staff, answers the
// fax and the pay claims, shares out research and sets charges and loans.
//
// What it builds follows the level: a consulting room, the treatment rooms
// of the complaints the level brings (the ward before a step that needs it),
// the diagnosis rooms their lists name, most used first, a staff room and
// toilets; a research room where the level lets one be furnished and a
// wanted room still waits for research. Rooms go where they fit inside the
// hospital's own building, each with a free cell all round, so that the
// corridors stay joined; a place the game refuses is left for the next.
#pragma once
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/display/main_loop_state.h"
#include "game/session/handlers.h"
#include "game/sim/diagnosis_tables.h"
#include "game/sim/level_tables.h"
#include "game/sim/outcome.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/ui/screens/fax.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

struct SensiblePlayer {
    static constexpr int OBJECT_BENCH = 4;
    static constexpr int OBJECT_BED = 8;
    static constexpr int OBJECT_DESK = 11;
    static constexpr int OBJECT_SOFA = 19;
    static constexpr int OBJECT_PLANT = 45;
    static constexpr int ROOM_TOILETS = 29;
    static constexpr uint16_t SPECIALISTS = QUALIFIED_SURGEON | QUALIFIED_PSYCHIATRIST | QUALIFIED_RESEARCHER;

    // A post that wants a person of a kind and qualification.
    struct Post {
        uint16_t room;   // 0: the reception desk
        int kind;        // staff kind
        uint16_t qualification;
        uint16_t person; // 0 while empty
    };

    SimBench& bench;
    std::vector<uint16_t> rooms;      // what it built, in order
    std::vector<Post> posts;
    std::vector<int> wanted;          // room kinds still to build, most needed first
    std::set<int> refused_places;     // top-left cells where a kind was refused, kind << 16 | cell
    uint16_t desk = 0;
    int handymen = 0;
    int research_room = 0;
    std::string log;

    explicit SensiblePlayer(SimBench& b) : bench(b) {}

    static Rodadezi& hospital() { return *rodadezi_record(0); }
    void act(uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0)
    {
        SimBench::post(0, code, a1, a2);
        bench.frame();
    }

    // --- What the player sees -------------------------------------------

    static bool inside(int x, int y)
    {
        const MapCell* c = map_cell_at(x, y);
        return c && (c->owner_bits & 1) && !(c->owner_bits & OWNER_OUTSIDE);
    }
    static bool in_built_room(int x, int y)
    {
        const Room* r = room_at_tile(cell_index(x, y));
        return r && r->kind >= FIRST_BUILDABLE_ROOM;
    }
    // The cells near the building's entrances, kept for the way in.
    bool near_entrance(int x, int y) const
    {
        for (int i = 0; i < 4; ++i) {
            const uint16_t e = hospital().entrance_rooms[i]; // a packed field: read by value
            const Room* r = room_index_ok(e) ? room_record(e) : nullptr;
            if (!r || r->kind == 0)
                continue;
            for (const uint16_t door : {r->door_cell, r->door_cell_2})
                if (door != 0 && std::abs(cell_column(door) - x) <= 3 && std::abs(cell_row(door) - y) <= 3)
                    return true;
        }
        return false;
    }
    bool free_floor(int x, int y) const
    {
        const MapCell* c = map_cell_at(x, y);
        return inside(x, y) && !(c->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER)) &&
               !in_built_room(x, y) && !near_entrance(x, y);
    }
    // A corridor cell with open floor all round it: furniture there blocks
    // no way.
    bool open_floor(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!free_floor(x + dx, y + dy))
                    return false;
        return true;
    }

    static int count_staff(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0 && of_kind(*t, kind))
                ++n;
        return n;
    }
    static int applicants(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->sub_kind == kind &&
                                                 t->owner == HIRE_LIST_OWNER && t->state == STAFF_STATE_ON_HIRE_LIST)
                ++n;
        return n;
    }
    static int32_t monthly_wages()
    {
        int32_t w = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0)
                w += t->staff.wage;
        return w;
    }
    static bool room_kind_built(int kind)
    {
        for (int i = 1; i < MAX_ROOMS; ++i)
            if (const Room* r = room_record(i); r->kind == kind && r->owner == 0)
                return true;
        return false;
    }
    // The level's complaints with their weights.
    static std::vector<std::pair<int, int>> complaints()
    {
        const LevelTables& t = level_tables();
        std::vector<std::pair<int, int>> list;
        for (int i = 0; i < VISUAL_DISEASES; ++i)
            if (t.visuals[i] > 0)
                list.emplace_back(FIRST_VISUAL_DISEASE + i, t.visuals[i]);
        for (int i = 0; i < NON_VISUAL_DISEASES; ++i)
            if (t.non_visuals[i] > 0)
                list.emplace_back(FIRST_NON_VISUAL_DISEASE + i, t.non_visuals[i]);
        return list;
    }

    // --- The plan -------------------------------------------------------

    // The rooms the level's complaints need, most needed first: the
    // consulting room, the cure rooms (the ward before one whose step needs
    // it), the diagnosis rooms by the weight of the complaints whose lists
    // name them, then the staff room and toilets.
    void plan()
    {
        std::map<int, int> cure, diagnosis;
        for (const auto& [c, w] : complaints()) {
            if (expertise_needs_ward(c))
                cure[ROOM_KIND_WARD] += w;
            if (const int k = expertise_room_kind(c); k >= FIRST_BUILDABLE_ROOM)
                cure[k] += w;
            const int list = level_tables().expertise[c].diagnosis_list;
            if (list > 0 && list < DIAGNOSIS_LISTS)
                for (int s = 0; s < DIAGNOSIS_LIST_ROWS[list].count; ++s)
                    if (const int k = expertise_room_kind(DIAGNOSIS_LIST_ROWS[list].steps[s]);
                        k >= FIRST_BUILDABLE_ROOM)
                        diagnosis[k] += w;
        }
        auto by_weight = [](const std::map<int, int>& m) {
            std::vector<std::pair<int, int>> v(m.begin(), m.end());
            std::stable_sort(v.begin(), v.end(), [](auto a, auto b) { return a.second > b.second; });
            return v;
        };
        wanted = {ROOM_KIND_GP_OFFICE};
        auto add = [this](int k) {
            if (std::find(wanted.begin(), wanted.end(), k) == wanted.end())
                wanted.push_back(k);
        };
        for (const auto& [k, w] : by_weight(cure))
            add(k);
        // The diagnosis rooms most used that the level offers now, and those
        // that research may bring.
        int d = 0;
        auto add_diagnosis = [&](bool available_only, int most) {
            for (const auto& [k, w] : by_weight(diagnosis))
                if (d < most && (!available_only || room_kind_available(k)) &&
                    std::find(wanted.begin(), wanted.end(), k) == wanted.end()) {
                    add(k);
                    ++d;
                }
        };
        add_diagnosis(true, 2);
        add(ROOM_KIND_STAFF_ROOM);
        add_diagnosis(false, 4);
        add(ROOM_TOILETS);
    }

    // The staff a room of the kind needs: a nurse or a doctor with the
    // room's specialist qualification; two surgeons in the theatre.
    void add_posts(uint16_t room)
    {
        const int kind = room_record(room)->kind;
        const RoomType* type = room_type(kind);
        if (!type || type->staff_mask == 0 || kind == ROOM_KIND_TRAINING)
            return;
        if (type->staff_mask & QUALIFIED_NURSE) {
            posts.push_back({room, STAFF_NURSE, 0, 0});
        } else {
            const uint16_t q = type->staff_mask & SPECIALISTS;
            posts.push_back({room, STAFF_DOCTOR, q, 0});
            if (kind == ROOM_KIND_OPERATING_THEATRE)
                posts.push_back({room, STAFF_DOCTOR, q, 0});
        }
    }

    // --- Building -------------------------------------------------------

    struct Place {
        int x1, y1, x2, y2;
        uint16_t door_pointer;
        int score;
    };
    // Where a room of w x h fits with a free cell all round it inside the
    // building, its door on a side whose two cells outside are corridor;
    // rooms hugging the walls first, so that the middle stays corridor.
    std::vector<Place> places(int kind, int w, int h) const
    {
        std::vector<Place> found;
        for (int y1 = 1; y1 + h < MAP_SIZE - 1; ++y1)
            for (int x1 = 1; x1 + w < MAP_SIZE - 1; ++x1) {
                if (!inside(x1, y1) || refused_places.count(kind << 16 | cell_index(x1, y1)))
                    continue;
                const int x2 = x1 + w - 1, y2 = y1 + h - 1;
                bool ok = true;
                for (int y = y1; y <= y2 && ok; ++y)
                    for (int x = x1; x <= x2 && ok; ++x) {
                        ok = free_floor(x, y);
                        const MapCell* c = map_cell_at(x, y);
                        if (ok && ((y > y1 && c->north_edge) || (x > x1 && c->west_edge)))
                            ok = false;
                    }
                if (!ok)
                    continue;
                int outer = 0;
                for (int y = y1 - 1; y <= y2 + 1 && ok; ++y)
                    for (int x = x1 - 1; x <= x2 + 1 && ok; ++x) {
                        if (x >= x1 && x <= x2 && y >= y1 && y <= y2)
                            continue;
                        if (!inside(x, y))
                            ++outer;
                        else if (in_built_room(x, y))
                            ok = false;
                    }
                if (!ok)
                    continue;
                // The door: the middle of a side with corridor two deep.
                const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
                const int sides[4][4] = {{mx, y1 - 1, mx, y1 - 2},
                                         {mx, y2 + 1, mx, y2 + 2},
                                         {x1 - 1, my, x1 - 2, my},
                                         {x2 + 1, my, x2 + 2, my}};
                uint16_t door = 0;
                for (const auto& s : sides)
                    if (free_floor(s[0], s[1]) && free_floor(s[2], s[3])) {
                        door = static_cast<uint16_t>(cell_index(s[2], s[3]));
                        break;
                    }
                if (door == 0)
                    continue;
                found.push_back({x1, y1, x2, y2, door, outer});
            }
        std::stable_sort(found.begin(), found.end(), [](const Place& a, const Place& b) { return a.score > b.score; });
        return found;
    }

    static int32_t room_price(int kind)
    {
        const RoomType* type = room_type(kind);
        int32_t cost = type ? type->Cost : 0;
        for (int i = 0; type && i < type->required_count && i < 10; ++i)
            cost += object_type(type->required[i]) ? object_type(type->required[i])->StartCost : 0;
        return cost;
    }

    // A room of the kind marked out, its door placed, its walls built, its
    // objects (and the extras given) put in and the room finished, each by
    // its command; 0 when no place took it.
    uint16_t build(int kind, const std::vector<int>& extras = {})
    {
        const RoomType* type = room_type(kind);
        if (!type)
            return 0;
        const int w = std::max<int>(type->min_width, 3) + (kind == ROOM_KIND_WARD ? 2 : 1);
        const int h = std::max<int>(type->min_height, 3) + (kind == ROOM_KIND_WARD ? 1 : 1);
        for (int tries = 0; tries < 8; ++tries) {
            std::vector<Place> found = places(kind, w, h);
            if (found.empty() && w != h)
                found = places(kind, h, w);
            if (found.empty())
                found = places(kind, type->min_width, type->min_height);
            if (found.empty())
                return 0;
            const Place& p = found.front();
            if (const uint16_t room = try_build(kind, p, extras))
                return room;
            refused_places.insert(kind << 16 | cell_index(p.x1, p.y1));
        }
        return 0;
    }

    uint16_t try_build(int kind, const Place& p, const std::vector<int>& extras)
    {
        act(CMD_NEW_BLUEPRINT, static_cast<uint16_t>(kind), static_cast<uint16_t>(kind));
        const uint16_t room = blueprint_room(0);
        if (room == 0)
            return 0;
        act(CMD_BLUEPRINT_PRESS, static_cast<uint16_t>(cell_index(p.x1, p.y1)));
        act(CMD_BLUEPRINT_PRESS, static_cast<uint16_t>(cell_index(p.x2, p.y2)));
        act(CMD_BLUEPRINT_DRAG, static_cast<uint16_t>(cell_index(p.x2, p.y2)));
        act(CMD_CONFIRM_BLUEPRINT);
        act(CMD_FIND_DOOR_POSITION, p.door_pointer);
        act(CMD_PLACE_DOOR, 0);
        if (room_record(room)->door_cell == 0) {
            act(CMD_END_BUILD);
            return 0;
        }
        act(CMD_BUILD_WALLS);
        for (int f = 0; f < 200 && room_record(room)->state == ROOM_BUILDING; ++f)
            bench.frame();
        const RoomType* type = room_type(kind);
        std::vector<int> objects(type->required, type->required + std::min<int>(type->required_count, 10));
        objects.insert(objects.end(), extras.begin(), extras.end());
        for (size_t i = 0; i < objects.size(); ++i)
            if (!put_in_room(room, objects[i]) && i < type->required_count) {
                act(CMD_END_BUILD);
                return 0;
            }
        act(CMD_FINISH_ROOM);
        if (room_record(room)->state != ROOM_READY || room_record(room)->kind != kind)
            return 0;
        rooms.push_back(room);
        add_posts(room);
        log += " built" + std::to_string(kind);
        return room;
    }

    // An object put down in the room where it first fits, as the pointer
    // puts it: the cells nearest the room's far side first.
    bool put_in_room(uint16_t room, int object)
    {
        const Room* r = room_record(room);
        const int left = cell_column(r->top_left_cell), top = cell_row(r->top_left_cell);
        for (int y = top; y < top + r->height; ++y)
            for (int x = left; x < left + r->width; ++x)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(static_cast<uint16_t>(cell_index(x, y)), object, o, 0)) {
                        const int before = things_of(object);
                        act(CMD_PLACE_OBJECT, static_cast<uint16_t>(cell_index(x, y)),
                            static_cast<uint16_t>(object | o << 8));
                        if (things_of(object) > before)
                            return true;
                    }
        return false;
    }
    static int things_of(int object)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_OBJECT && t->sub_kind == object && t->owner == 0)
                ++n;
        return n;
    }

    // A corridor object put down on open floor, nearest the cell given.
    uint16_t furnish(int object, uint16_t near, int min_distance = 0)
    {
        std::vector<std::pair<int, int>> cells;
        for (int y = 1; y < MAP_SIZE - 1; ++y)
            for (int x = 1; x < MAP_SIZE - 1; ++x)
                if (open_floor(x, y)) {
                    const int d = std::abs(x - cell_column(near)) + std::abs(y - cell_row(near));
                    if (d >= min_distance)
                        cells.emplace_back(d, cell_index(x, y));
                }
        std::sort(cells.begin(), cells.end());
        for (const auto& [d, cell] : cells)
            for (int o = 0; o < 4; ++o)
                if (can_place_object(static_cast<uint16_t>(cell), object, o, 0)) {
                    const int before = things_of(object);
                    act(CMD_PLACE_OBJECT, static_cast<uint16_t>(cell), static_cast<uint16_t>(object | o << 8));
                    if (things_of(object) > before)
                        return static_cast<uint16_t>(cell);
                }
        return 0;
    }

    // --- Staff ----------------------------------------------------------

    // The applicant a player takes: the most skilled of the kind with the
    // qualification whose wage the hospital can carry.
    static uint16_t pick(int kind, uint16_t qualification, int32_t most_wage)
    {
        uint16_t best = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind != THING_STAFF || t->sub_kind != kind || t->owner != HIRE_LIST_OWNER ||
                t->state != STAFF_STATE_ON_HIRE_LIST || (t->staff.qualifications & qualification) != qualification ||
                t->staff.wage > most_wage)
                continue;
            if (best == 0 || t->staff.skill > thing_record(best)->staff.skill)
                best = static_cast<uint16_t>(i);
        }
        return best;
    }
    // A cell of the room to put a person down on.
    static uint16_t standing_cell(uint16_t room)
    {
        const Room* r = room_record(room);
        const int left = cell_column(r->top_left_cell), top = cell_row(r->top_left_cell);
        for (int y = top + r->height / 2; y < top + r->height; ++y)
            for (int x = left + r->width / 2; x >= left; --x)
                if (!(map_cell_at(x, y)->flags & (CELL_OBJECT_FOOTPRINT | CELL_OBJECT_USE | CELL_OBJECT_OTHER)))
                    return static_cast<uint16_t>(cell_index(x, y));
        for (int y = top; y < top + r->height; ++y)
            for (int x = left; x < left + r->width; ++x)
                if (!cell_impassable(*map_cell_at(x, y)))
                    return static_cast<uint16_t>(cell_index(x, y));
        return r->door_cell_2;
    }
    // The applicant hired and put down on the cell; 0 when none fits.
    uint16_t hire(int kind, uint16_t qualification, uint16_t cell)
    {
        const int32_t base = level_tables().staff[kind].MinSalary;
        const uint16_t staff = pick(kind, qualification, base + 400);
        if (staff == 0 || hospital().balance < thing_record(staff)->staff.wage * 2)
            return 0;
        act(CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        act(CMD_DROP_PERSON, cell, staff);
        if (hospital().held_thing != 0) {
            // Refused where it was put down: back to the list.
            act(CMD_END_BUILD);
            return 0;
        }
        if (thing_record(staff)->owner != 0)
            return 0;
        log += " hire" + std::to_string(kind) + "q" + std::to_string(qualification);
        return staff;
    }
    // A surgeon dressed for the theatre is of the fifth kind, counted with
    // the doctors.
    static bool of_kind(const Thing& t, int kind)
    {
        return t.sub_kind == kind || (kind == STAFF_DOCTOR && t.sub_kind == STAFF_FIFTH);
    }
    static bool on_staff(uint16_t person, int kind)
    {
        const Thing* t = thing_record(person);
        return person != 0 && t->kind == THING_STAFF && t->owner == 0 && of_kind(*t, kind);
    }
    void fill_posts()
    {
        for (Post& p : posts) {
            if (on_staff(p.person, p.kind))
                continue;

            p.person = 0;
            const uint16_t cell = p.room ? standing_cell(p.room) : thing_record(desk)->object.use_cells[USE_STAFF];
            p.person = hire(p.kind, p.qualification, cell);
        }
        const int want_handymen = 1 + static_cast<int>(rooms.size()) / 6;
        if (count_staff(STAFF_HANDYMAN) < want_handymen && !rooms.empty())
            hire(STAFF_HANDYMAN, 0, standing_cell(rooms.front()));
    }

    // --- The run --------------------------------------------------------

    // The first days: the rooms it can pay for, the reception desk, a few
    // benches and plants, the staff; then the hospital opens.
    void open_hospital()
    {
        plan();
        expand(true);
        const Room* first = rooms.empty() ? nullptr : room_record(rooms.front());
        uint16_t entrance = 0;
        for (int i = 0; i < 4 && entrance == 0; ++i)
            if (const uint16_t e = hospital().entrance_rooms[i]; room_index_ok(e) && room_record(e)->kind != 0)
                entrance = room_record(e)->door_cell_2 ? room_record(e)->door_cell_2 : room_record(e)->door_cell;
        if (furnish(OBJECT_DESK, entrance, 4) != 0) {
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i);
                    t->kind == THING_OBJECT && t->sub_kind == OBJECT_DESK && t->owner == 0)
                    desk = static_cast<uint16_t>(i);
            posts.insert(posts.begin(), Post{0, STAFF_RECEPTIONIST, 0, 0});
        }
        for (int i = 0; i < 3; ++i)
            furnish(OBJECT_BENCH, thing_record(desk)->object.use_cells[USE_STAFF], 3);
        if (first)
            for (int i = 0; i < 3; ++i)
                furnish(OBJECT_BENCH, first->door_cell, 2);
        for (int i = 0; i < 3; ++i)
            furnish(OBJECT_PLANT, entrance, 3);
        fill_posts();
        // The policy screen: treat on a fair guess rather than keep patients
        // waiting for diagnosis rooms the hospital has not got.
        act(CMD_SET_POLICY, POLICY_GUESS, 60);
        act(CMD_RESET_COUNTDOWN);
    }

    // Builds what the hospital lacks most and the books allow: another
    // consulting room while their queues are long, else the next wanted
    // room the level offers (passing over one too dear for now), else a
    // research room for the rooms that wait for research. At the opening
    // it builds every wanted room it can pay for.
    void expand(bool opening = false)
    {
        Rodadezi& h = hospital();
        // Money kept for the wages and what comes: a quarter of the cash at
        // the start, three months of wages later.
        const int32_t reserve = opening ? std::max(8000, h.balance / 4) : 8000 + monthly_wages() * 3;
        const auto affordable = [&](int kind) { return h.balance - room_price(kind) >= reserve; };
        int gp_rooms = 0, gp_queue = 0;
        for (const uint16_t r : rooms)
            if (room_record(r)->kind == ROOM_KIND_GP_OFFICE) {
                ++gp_rooms;
                gp_queue += room_record(r)->queue_length;
            }
        if (gp_rooms > 0 && gp_queue >= 3 * gp_rooms && gp_rooms < 4 && affordable(ROOM_KIND_GP_OFFICE)) {
            build(ROOM_KIND_GP_OFFICE);
            return;
        }
        for (const int kind : wanted) {
            if (room_kind_built(kind) || !room_kind_available(kind) || !affordable(kind))
                continue;
            // A dear room (the theatre) waits until the hospital earns.
            if (opening && room_price(kind) > h.balance / 4)
                continue;
            std::vector<int> extras;
            if (kind == ROOM_KIND_WARD)
                extras = {OBJECT_BED, OBJECT_BED};
            if (kind == ROOM_KIND_STAFF_ROOM)
                extras = {OBJECT_SOFA};
            if (build(kind, extras) == 0)
                log += " nowhere" + std::to_string(kind);
            if (!opening)
                return;
        }
        bool waiting = false;
        for (const int kind : wanted)
            waiting = waiting || !room_kind_available(kind);
        if (!opening && waiting && !room_kind_built(ROOM_KIND_RESEARCH) && room_kind_available(ROOM_KIND_RESEARCH) &&
            affordable(ROOM_KIND_RESEARCH)) {
            if (const uint16_t r = build(ROOM_KIND_RESEARCH)) {
                research_room = r;
                // Everything on the cures and diagnosis machines still missing.
                for (const auto& [category, share] : {std::pair{0, 40}, {1, 30}, {2, 30}, {3, 0}, {4, 0}})
                    act(CMD_SET_RESEARCH_SHARE, static_cast<uint16_t>(category), static_cast<uint16_t>(share));
            }
        }
    }

    // One frame of play: the fax, the pay claims; the outcome seen.
    void answer()
    {
        Rodadezi& h = hospital();
        if (const uint16_t offer = SimBench::newest_call(CALL_EMERGENCY_OFFER); offer != 0 && h.emergency_state == 0) {
            act(CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, offer);
        } else if (SimBench::newest_call(CALL_VIP_INVITATION) != 0 && h.visitor_state == VIP_INVITED) {
            act(CMD_FAX_REPLY, FAX_ACCEPT_VIP, 0);
        } else if (const PlayerCall* e = SimBench::first_call(CALL_EPIDEMIC)) {
            bench.answer_call(*e, FAX_DECLARE_EPIDEMIC);
        } else if (const PlayerCall* v = SimBench::first_call(CALL_VERDICT)) {
            act(CMD_PLAYER_CALL, v->kind, v->sequence);
        } else if (const PlayerCall* d = SimBench::first_call(CALL_PATIENT_DECISION)) {
            bench.answer_call(*d, FAX_PATIENT_GUESS);
        } else if (const PlayerCall* u = SimBench::first_call(CALL_UNTREATABLE_PATIENT)) {
            bench.answer_call(*u, FAX_SEND_HOME);
        } else {
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0 &&
                                                     (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN)) {
                    const int raise = std::max(t->staff.wage_asked - t->staff.wage, t->staff.wage / 10);
                    act(CMD_GRANT_RAISE, static_cast<uint16_t>(i), static_cast<uint16_t>(raise));
                    return;
                }
            bench.frame();
        }
    }

    // Every few days: staff for empty posts, the next room, the loan.
    void manage()
    {
        Rodadezi& h = hospital();
        if (h.balance < 3000 && h.loan < 40000)
            act(CMD_TAKE_LOAN);
        else if (h.loan > 0 && h.balance > 40000)
            act(CMD_REPAY_LOAN);
        fill_posts();
        expand();
    }
};
