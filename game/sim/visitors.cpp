/*
 * Runs the VIP and health-inspector visits to each player's hospital, with the player's Rodadezi
 * record holding the shared state: visitor_state, visitor_thing, inspector_thing,
 * inspector_present, ratings and epidemic fields. update_vip_visits either brings in accepted VIPs
 * whose due tick has passed or, while no working player has a visit under way, counts days and
 * posts invitations. A created visitor walks from an entrance door to a reception desk, and
 * vip_walk_target turns it and makes it wait. vip_update_state then picks the next tour room or
 * walks out and judges, while inspector_update_state walks out and gives the verdict. end_visit
 * clears the record's hold on the thing and deletes it.
 */
#include "game/sim/visitors.h"

#include <vector>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/ticks.h"
#include "game/sim/awards.h"
#include "game/sim/epidemics.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_search.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/sound_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"

namespace {

// Rows run in order of rising bound, and vip_rating_for_score takes the first row whose bound is
// at least the score. A score of -4 lands on row 1 (donation 2000, good event), 2 on row 7 (fair,
// no donation), and 9 on row 14.
constexpr VipRating RATING[VIP_RATING_ROWS] = {
    {-5, REPUTATION_VISITOR_GOOD, 4000}, {-4, REPUTATION_VISITOR_GOOD, 2000}, {-3, REPUTATION_VISITOR_GOOD, 1500},
    {-2, REPUTATION_VISITOR_GOOD, 1200}, {-1, REPUTATION_VISITOR_FAIR, 800},  {0, REPUTATION_VISITOR_FAIR, 400},
    {1, REPUTATION_VISITOR_FAIR, 200},   {2, REPUTATION_VISITOR_FAIR, 0},     {3, REPUTATION_VISITOR_FAIR, 0},
    {4, REPUTATION_VISITOR_BAD, 0},      {5, REPUTATION_VISITOR_BAD, 0},      {6, REPUTATION_VISITOR_BAD, 0},
    {7, REPUTATION_VISITOR_BAD, 0},      {8, REPUTATION_VISITOR_BAD, 0},      {30, REPUTATION_VISITOR_BAD, 0},
};

// The announcer's first VIP message, by kind; the kinds past it have none.
constexpr int ANNOUNCE_VIP = 183;
constexpr int ANNOUNCED_VIP_KINDS = 6;
// Days an invitation stays on the call list.
constexpr uint16_t INVITATION_DAYS = 20;
// Passed to post_player_call as the day count of both verdict calls, the VIP's and the
// inspector's.
constexpr uint16_t VERDICT_DAYS = 20;
// The inspector walks with twice the VIP's speed value and half its frame ticks.
constexpr uint8_t VIP_SPEED = 16;
constexpr uint8_t VIP_FRAME_TICKS = 2;
constexpr uint8_t INSPECTOR_SPEED = 32;
constexpr uint8_t INSPECTOR_FRAME_TICKS = 1;
// The inspector's verdicts.
constexpr int VERDICT_CLEAN = 0;
constexpr int VERDICT_FINE = 1;
constexpr int VERDICT_FINE_AND_NAME = 2;
// inspect_hospital handles this verdict in its default branch: a reputation event and the epidemic
// ended for the patients, with no money booked.
constexpr int VERDICT_CLOSE_DOORS = 3;
// A network-game VIP counts a hospital as busy above these numbers.
constexpr int FEW_STAFF = 2;
// In vip_score, two or fewer staff give a flat +4 instead of the tiredness term, and ten or fewer
// patients skip the warmth term.
constexpr int FEW_PATIENTS = 10;

// Null for any record that is not a VIP or inspector, so the handlers below do nothing for an
// index now held by another kind of thing.
Thing* visitor_record(uint16_t index)
{
    Thing* t = thing_record(index);
    return t && (t->kind == THING_VIP || t->kind == THING_INSPECTOR) ? t : nullptr;
}

// One of the player's reception desks, through random_object_of_kind; 0 means the player has none,
// which callers treat as no desk.
uint16_t first_reception_desk(int player) { return random_object_of_kind(OBJECT_RECEPTION_DESK, 0, 0, player); }

// The door of one of the player's entrance rooms, drawn by two bits; an
// entrance slot the level leaves empty gives the first entrance that has a
// door. 0 when there is none.
uint16_t entrance_door(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return 0;
    const auto door = [&](int slot) -> uint16_t {
        const uint16_t room = h->entrance_rooms[slot];
        const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
        // A room of kind 0 counts as absent, so that slot gives no door.
        return r && r->kind != 0 ? r->door_cell : 0;
    };
    // The two low bits pick slot 0..3; if that slot gives no door, the loop tries slots 0 to 3 in
    // order.
    if (const uint16_t cell = door(static_cast<int>(game_random() & 3)))
        return cell;
    for (int slot = 0; slot < 4; ++slot)
        if (const uint16_t cell = door(slot))
            return cell;
    return 0;
}

// The world's visitor walk moves the thing; on arrival it takes next_state, so this pairing is
// what sends a visitor on to touring, inspecting or leaving.
void walk_to(uint16_t visitor, Thing& t, int cell, uint8_t next_state)
{
    set_route_destination(visitor, cell);
    t.visitor.next_state = next_state;
    t.state = STATE_VISITOR_WALK;
}

void walk_out(uint16_t visitor, Thing& t) { walk_to(visitor, t, entrance_door(t.owner), STATE_VISITOR_LEAVE); }

// 0 when the player has no entrance door, the door's cell has no map cell, or no thing record is
// free.
uint16_t create_visitor(int player, uint8_t kind, uint8_t speed, uint8_t frame_ticks)
{
    const uint16_t cell = entrance_door(player);
    if (cell == 0 || !map_cell(cell))
        return 0;
    const uint16_t index = allocate_thing(RESERVE_STAFF);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    t->kind = kind;
    t->owner = static_cast<uint8_t>(player);
    // Positions are in 1/256 of a cell, and +128 puts the visitor at the cell's centre: column 5
    // gives x = 5*256+128 = 1408, while dest_x stays 5.
    t->x = static_cast<uint16_t>((cell_column(cell) << 8) + 128);
    t->y = static_cast<uint16_t>((cell_row(cell) << 8) + 128);
    t->dest_x = static_cast<uint8_t>(cell_column(cell));
    t->dest_y = static_cast<uint8_t>(cell_row(cell));
    link_thing_to_tile(index, t->x, t->y);
    t->speed = speed;
    t->frame_ticks = frame_ticks;
    t->facing = DIR_EAST;
    t->layers[VISITOR_LAYER_CLASS] = kind == THING_INSPECTOR ? VISITOR_LAYER_INSPECTOR : VISITOR_LAYER_VIP;
    start_stand_animation(index);
    return index;
}

// The figures a visitor judges the staff and patients by.
struct Figures {
    int staff = 0;
    int tiredness_sum = 0;
    // The highest single tiredness, which vip_score compares against VeryTired.
    int tiredness_most = 0;
    int patients = 0;
    int warmth_sum = 0;
    int doctors = 0;
    int juniors = 0;
    int consultants = 0;
};

// Scans thing indices 1..MAX_THINGS-1 owned by the player; a doctor with both qualification bits
// counts as both junior and consultant.
Figures count_figures(int player)
{
    Figures f;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t || t->owner != player)
            continue;
        if (t->kind == THING_STAFF) {
            ++f.staff;
            f.tiredness_sum += t->staff.tiredness;
            if (t->staff.tiredness > f.tiredness_most)
                f.tiredness_most = t->staff.tiredness;
            if (t->sub_kind == STAFF_DOCTOR) {
                ++f.doctors;
                if (t->staff.qualifications & QUALIFIED_JUNIOR)
                    ++f.juniors;
                if (t->staff.qualifications & QUALIFIED_CONSULTANT)
                    ++f.consultants;
            }
        } else if (t->kind == THING_PATIENT) {
            ++f.patients;
            f.warmth_sum += t->warmth;
        }
    }
    return f;
}

// Counts the player's rooms that are in use and are not entrances.
int rooms_of(int player)
{
    int rooms = 0;
    for (int i = 1; i < MAX_ROOMS; ++i)
        if (const Room* r = room_record(i); r && r->kind != 0 && r->kind != ROOM_ENTRANCE && r->owner == player)
            ++rooms;
    return rooms;
}

// The next room of the tour after room_counter: a proper room of the
// player with a door, always when it is called in to, by a fair draw when
// people walk in. 0 when none is left.
int next_tour_room(Thing& t)
{
    // Starting after room_counter visits rooms in rising index order, each at most once;
    // room_counter 0 marks a tour not yet begun.
    for (int i = t.visitor.room_counter + 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (!r || r->owner != t.owner || r->kind < FIRST_BUILDABLE_ROOM || r->door_cell == 0)
            continue;
        const RoomType* type = room_type(r->kind);
        if (!type)
            continue;
        if (!type->clickable && (game_random() & 1) == 0)
            continue;
        t.visitor.room_counter = static_cast<uint16_t>(i);
        return i;
    }
    return 0;
}

// The VIP's verdict at the end of the tour.
void judge_hospital(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const int row = rate_rodadezi_for_vip(player);
    const VipRating& r = RATING[row];
    // The row is kept in visitor_rating even when it brings no donation or event.
    h->visitor_rating = static_cast<uint16_t>(row);
    if (r.donation > 0)
        book_transaction(MONEY_VIP_DONATION, r.donation, 0, static_cast<uint16_t>(player));
    if (r.event > 0)
        apply_reputation_event(0, r.event, 0, player, 0);
    if (r.event != REPUTATION_VISITOR_BAD)
        count_net_criterion(2, player);
}

// Verdicts 1 and 2 send away the cases the inspector found: they lose
// their marks at the count, so they are gathered before it.
void send_found_cases_away(const std::vector<uint16_t>& cases)
{
    // The flag is OR-ed in so the case keeps its other diagnosis flags.
    for (const uint16_t patient : cases)
        if (Thing* t = patient_record(patient))
            t->patient.diagnosis_flags = static_cast<uint8_t>(t->patient.diagnosis_flags | DIAGNOSIS_MUST_LEAVE);
}

void inspect_hospital(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    const int illness = h->epidemic_condition;
    const std::vector<uint16_t> found = marked_epidemic_cases(illness, player);
    const int cases = count_epidemic_patients(illness, EPIDEMIC_CURE, player);
    const int verdict = inspector_verdict_for(cases);
    const GlobalValues& g = level_tables().gbv;
    // The fine doubles EpidemicFine per counted case: 3 cases at a fine of 100 give 600.
    int64_t amount = static_cast<int64_t>(cases) * g.EpidemicFine * 2;
    h->inspector_verdict = static_cast<uint8_t>(verdict);
    // The verdict call is posted and the epidemic fields cleared before the switch, whatever the
    // verdict.
    post_player_call(CALL_VERDICT, VERDICT_INSPECTION, VERDICT_DAYS, player);
    h->last_epidemic_condition = h->epidemic_condition;
    h->epidemic_condition = 0;
    h->inspector_present = 0;
    h->inspection_due = 0;
    switch (verdict) {
    case VERDICT_CLEAN:
        // A clean verdict replaces the fine with a compensation drawn from
        // EpidemicCompLo..EpidemicCompHi, and that amount is what epidemic_fine keeps.
        amount = random_between(g.EpidemicCompLo, g.EpidemicCompHi);
        book_transaction(MONEY_COMPENSATION, static_cast<int32_t>(amount), 0, static_cast<uint16_t>(player));
        break;
    case VERDICT_FINE_AND_NAME:
        apply_reputation_event(0, REPUTATION_INSPECTION, 0, player, 0);
        // Verdict 2 takes the reputation event and then the same fine and sending away as verdict
        // 1.
        [[fallthrough]];
    case VERDICT_FINE:
        book_transaction(MONEY_EPIDEMIC_FINE, -static_cast<int32_t>(amount), 0, static_cast<uint16_t>(player));
        send_found_cases_away(found);
        break;
    default:
        apply_reputation_event(0, REPUTATION_INSPECTION, 0, player, 0);
        end_epidemic_for_patients(true, player);
        break;
    }
    h->epidemic_fine = static_cast<uint16_t>(amount);
}

} // namespace

// Any row outside 0..VIP_RATING_ROWS-1 reads as the worst row.
const VipRating& vip_rating_row(int row) { return RATING[row < 0 || row >= VIP_RATING_ROWS ? VIP_WORST_ROW : row]; }

int vip_rating_for_score(int score)
{
    for (int r = 0; r < VIP_RATING_ROWS; ++r)
        if (RATING[r].bound >= score)
            return r;
    return VIP_WORST_ROW;
}

void update_vip_visits()
{
    bool any = false;
    // While any working player has a visit in any state, the second loop is skipped, so no day
    // counting and no invitations happen for anyone.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (const Rodadezi* h = rodadezi_record(p); h && player_works(p) && h->visitor_state != 0)
            any = true;
    if (any) {
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            Rodadezi* h = rodadezi_record(p);
            if (!h || !player_works(p) || h->visitor_state != VIP_ACCEPTED ||
                static_cast<int64_t>(game_clock().tick) < h->visitor_due_tick)
                continue;
            // With no thing record free the VIP comes a day later.
            const uint16_t vip = create_vip(p);
            if (vip == 0)
                continue;
            h->visitor_thing = vip;
            h->visitor_state = VIP_VISITING;
            if (is_local_player(p)) {
                screen_flags().visitor = SCREEN_VIP_ARRIVED;
                if (h->visitor_kind < ANNOUNCED_VIP_KINDS)
                    sound_hooks().queue_announcement(ANNOUNCE_VIP + h->visitor_kind);
            }
        }
        return;
    }
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        // A player with no reception desk neither counts days nor gets invited.
        if (!h || !player_works(p) || first_reception_desk(p) == 0)
            continue;
        ++h->days_since_visit;
        // days_since_visit climbs by one per call until it reaches MayorLaunch; then an invitation
        // is posted and the count restarts at 0.
        if (h->days_since_visit < level_tables().gbv.MayorLaunch)
            continue;
        h->visitor_kind = static_cast<uint8_t>(game_random() % VIP_KINDS);
        h->visitor_state = VIP_INVITED;
        h->days_since_visit = 0;
        post_player_call(CALL_VIP_INVITATION, h->visitor_kind, INVITATION_DAYS, p);
    }
}

uint16_t create_vip(int player)
{
    const uint16_t index = create_visitor(player, THING_VIP, VIP_SPEED, VIP_FRAME_TICKS);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    // room_counter 0 tells vip_walk_target the VIP stands at the desk and next_tour_room to begin
    // at the first room index.
    t->visitor.room_counter = 0;
    if (const Thing* desk = thing_record(first_reception_desk(player))) {
        walk_to(index, *t, desk->object.use_cells[USE_PATIENT], VISITOR_TOURING);
    } else {
        walk_out(index, *t);
        if (Rodadezi* h = rodadezi_record(player))
            h->visitor_rating = VIP_WORST_ROW;
    }
    return index;
}

uint16_t create_health_inspector(int player)
{
    const uint16_t index = create_visitor(player, THING_INSPECTOR, INSPECTOR_SPEED, INSPECTOR_FRAME_TICKS);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    if (const Thing* desk = thing_record(first_reception_desk(player)))
        walk_to(index, *t, desk->object.use_cells[USE_PATIENT], VISITOR_INSPECTING);
    else
        walk_out(index, *t);
    return index;
}

// Higher is worse. Litter: over 20 +2, over 10 +1, else -1. Staff: most tiredness over VeryTired
// +2, average over Tired +1, else -1. Warmth outside 20..80 +1, else -1. No doctors +4, junior
// majority +2, consultant majority -2. No rooms +4, one or two +1. Finally 2 minus
// random_between(0, 5). Example: litter 15 (+1), five staff with one very tired (+2), 8 patients
// (no term), 4 doctors with 3 juniors (+2), 5 rooms (0), draw 2 (0): score 5, row 10, a bad event.
int vip_score(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return 0;
    const GlobalValues& g = level_tables().gbv;
    const Figures f = count_figures(player);
    int s = 0;
    s += h->litter_level > 20 ? 2 : h->litter_level > 10 ? 1 : -1;
    if (f.staff > FEW_STAFF) {
        // The average divides by staff_employed, not by the staff counted; with staff_employed at
        // 0 the sum itself is used.
        const int average = h->staff_employed != 0 ? f.tiredness_sum / h->staff_employed : f.tiredness_sum;
        s += f.tiredness_most > g.VeryTired ? 2 : average > g.Tired ? 1 : -1;
    } else {
        s += 4;
    }
    if (f.patients > FEW_PATIENTS) {
        const int warmth = f.warmth_sum / f.patients;
        s += warmth > 80 || warmth < 20 ? 1 : -1;
    }
    if (f.doctors == 0)
        s += 4;
    else if (f.juniors > f.doctors / 2)
        s += 2;
    else if (f.consultants > f.doctors / 2)
        s -= 2;
    const int rooms = rooms_of(player);
    s += rooms == 0 ? 4 : rooms < 3 ? 1 : 0;
    s += 2 - random_between(0, 5);
    return s;
}

int rate_rodadezi_for_vip(int player)
{
    const int score = vip_score(player);
    if (is_local_player(player)) {
        YearlyStatistics& y = awards_state().statistics;
        y.visitor_rating_sum += score;
        ++y.visits;
    }
    return vip_rating_for_score(score);
}

// Bands by cases: 0 clean; 1–2 clean one time in 5, else fine; 3–5 clean one in 20, else fine one
// in 10, else fine and name; 6–9 the same with 1 in 50 and 1 in 25; 10 or more clean one in 50,
// else close doors. For 4 cases two draws are made, the second only when the first is not 0.
int inspector_verdict_for(int cases)
{
    if (cases <= 0)
        return VERDICT_CLEAN;
    if (cases <= 2)
        return game_random() % 5 == 0 ? VERDICT_CLEAN : VERDICT_FINE;
    if (cases <= 5) {
        if (game_random() % 20 == 0)
            return VERDICT_CLEAN;
        return game_random() % 10 == 0 ? VERDICT_FINE : VERDICT_FINE_AND_NAME;
    }
    if (cases <= 9) {
        if (game_random() % 50 == 0)
            return VERDICT_CLEAN;
        return game_random() % 25 == 0 ? VERDICT_FINE : VERDICT_FINE_AND_NAME;
    }
    return game_random() % 50 == 0 ? VERDICT_CLEAN : VERDICT_CLOSE_DOORS;
}

void vip_walk_target(uint16_t visitor)
{
    Thing* t = visitor_record(visitor);
    if (!t)
        return;
    uint16_t target = 0;
    // On the tour the visitor faces the first object found in the four neighbouring cells, in
    // DIRECTION_CELL_OFFSET order; at the desk it faces the desk.
    if (t->visitor.room_counter != 0) {
        const int here = thing_cell(*t);
        for (int d = 0; d < 4 && target == 0; ++d)
            target = search_cell(here + DIRECTION_CELL_OFFSET[d], [](const Thing& o) {
                return o.kind == THING_OBJECT || o.kind == THING_ANIMATED_OBJECT;
            });
    } else {
        target = first_reception_desk(t->owner);
    }
    if (target != 0)
        t->facing = static_cast<uint8_t>(direction_to_thing(target, visitor));
    start_stand_animation(visitor);
    // Both update handlers count this down.
    t->wait = VISITOR_STAY_TICKS;
}

void vip_update_state(uint16_t vip)
{
    Thing* t = visitor_record(vip);
    // wait is decremented before the test: from 50, the first 49 calls return and the 50th moves
    // on.
    if (!t || --t->wait > 0)
        return;
    const int room = next_tour_room(*t);
    if (room != 0) {
        // The room's record exists, since next_tour_room only returns rooms whose record it read.
        walk_to(vip, *t, room_record(room)->door_cell, VISITOR_TOURING);
        return;
    }
    walk_out(vip, *t);
    // The verdict comes as the VIP starts out, before end_visit runs at the door.
    judge_hospital(t->owner);
}

void inspector_update_state(uint16_t inspector)
{
    Thing* t = visitor_record(inspector);
    if (!t || --t->wait > 0)
        return;
    walk_out(inspector, *t);
    // The inspection is settled when he starts for the door, which also clears inspector_present;
    // end_visit clears it again.
    inspect_hospital(t->owner);
}

void end_visit(uint16_t visitor)
{
    const Thing* t = visitor_record(visitor);
    if (!t)
        return;
    if (Rodadezi* h = rodadezi_record(t->owner)) {
        if (t->kind == THING_VIP) {
            h->visitor_state = VIP_VERDICT;
            // visitor_thing is cleared only if it still names this visitor.
            if (h->visitor_thing == visitor)
                h->visitor_thing = 0;
            // Setting VIP_VERDICT stops further VIP arrivals until the state changes again, since
            // update_vip_visits only brings in VIP_ACCEPTED visits.
            post_player_call(CALL_VERDICT, VERDICT_VIP, VERDICT_DAYS, t->owner);
        } else {
            h->inspector_present = 0;
            if (h->inspector_thing == visitor)
                h->inspector_thing = 0;
        }
    }
    delete_thing(visitor);
}

void launch_health_inspector(int player)
{
    Rodadezi* h = rodadezi_record(player);
    // While inspector_present is nonzero no second inspector is made.
    if (!h || h->inspector_present != 0)
        return;
    // With no thing record free, the next half-day tries again (the
    // inspection stays due).
    const uint16_t inspector = create_health_inspector(player);
    if (inspector == 0)
        return;
    h->inspector_thing = inspector;
    interface_hooks().show_screen_message("Inspector Generated");
    // Set only after creation succeeds, so a failed creation leaves the player free for a later
    // attempt.
    h->inspector_present = INSPECTOR_PRESENT;
}
