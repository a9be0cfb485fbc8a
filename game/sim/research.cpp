/*
 * Runs each player's daily research. The waiting pool of points is split by the category shares; a
 * discovery or improvement category spends its part on the cheapest item it can work on, and any
 * other category on the focus condition. Points build up on an expertise row until the item's
 * cost, taken from the level tables, is reached; that discovers or improves a drug or a machine,
 * and the machines of one object kind share one keeper row. Staff add points to the pool, and
 * autopsies add points on their condition and can cost reputation. A machine category with nothing
 * left to find is marked exhausted, and its points go back to the pool.
 */
#include "game/sim/research.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/awards.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"

namespace {

// The advisor's events of research.
// The general sound effects' owner, and the sound of a category done.
// Rows below this one are conditions and diagnosis steps, whose first
// machine moves a network game's reputation.
constexpr int RESEARCH_REPUTATION_ROWS = 44;
// Research never lowers a drug's price below this.
constexpr int MIN_DOSE_COST = 10;
constexpr int MAX_CURE_PERCENTAGE = 100;
// Above this average happiness of its staff a hospital's autopsies are
// found out less often.
constexpr int HAPPY_ENOUGH = 25;

bool is_machine(const ExpertiseRow& r)
{
    return r.research_type == RESEARCH_TYPE_CURE_MACHINE || r.research_type == RESEARCH_TYPE_DIAGNOSIS_MACHINE;
}

bool kind_ok(int kind) { return kind >= 0 && kind < OBJECT_KIND_COUNT; }

bool in_level(int kind) { return kind_ok(kind) && object_available_for_level(kind) != 0; }

// Each 25 points of cure add one increment; e.g. RschReqd 1000, increment 20, base 50 and cure 60
// give (20 x 2 + 50) x 1000 / 100 = 900.
int64_t drug_improvement_cost(const ExpertiseRow& r, const RodadeziDisease& d)
{
    const GlobalValues& g = level_tables().gbv;
    return (static_cast<int64_t>(g.RschImproveIncrementPercent) * (d.cure_percentage / 25) + g.RschImproveCostPercent) *
           r.RschReqd / 100;
}

// Improvement grows by 2 per improvement, so improvement / 2 counts those done, and each one adds
// an increment to the cost.
int64_t machine_improvement_cost(const ExpertiseRow& r, const RodadeziObjectKind& k)
{
    const GlobalValues& g = level_tables().gbv;
    return (static_cast<int64_t>(g.RschImproveIncrementPercent) * (k.improvement / 2) + g.RschImproveCostPercent) *
           r.RschReqd / 100;
}

int32_t clamp_cost(int64_t cost) { return static_cast<int32_t>(cost > INT32_MAX ? INT32_MAX : cost); }

void machine_researched(int player, int row, int kind)
{
    Rodadezi* h = rodadezi_record(player);
    // In a network game the first player to get a machine is paid and gains reputation for rows
    // below RESEARCH_REPUTATION_ROWS, and each other player without a date gets the kind three
    // months later.
    if (is_network_game()) {
        bool had = false;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (const Rodadezi* o = rodadezi_record(p); o && o->object_kinds[kind].available)
                had = true;
        if (!had) {
            book_transaction(MONEY_RESEARCH_REWARD, RESEARCH_FIRST_REWARD, 0, static_cast<uint16_t>(player));
            if (row < RESEARCH_REPUTATION_ROWS)
                apply_reputation_event(row, REPUTATION_RESEARCH_FIRST, 0, player, 0);
            for (int p = 0; p < MAX_PLAYERS; ++p)
                if (Rodadezi* o = rodadezi_record(p); o && p != player && o->object_kinds[kind].available_month == 0)
                    o->object_kinds[kind].available_month = sim_state().month_index + 3;
        }
    }
    // Set only after the check above, so the researcher's own flag cannot count as a player having
    // had the kind.
    h->object_kinds[kind].available = 1;
    if (is_local_player(player))
        interface_hooks().post_advisor_event(ADVISOR_OBJECT_RESEARCHED, kind);
}

void drug_improved(int player, int condition)
{
    RodadeziDisease& d = rodadezi_record(player)->diseases[condition];
    const int rate = level_tables().gbv.DrugImproveRate;
    auto better_cure = [&d, rate] {
        const int c = d.cure_percentage + rate;
        d.cure_percentage = static_cast<uint8_t>(c > MAX_CURE_PERCENTAGE ? MAX_CURE_PERCENTAGE : c);
    };
    bool changed = false;
    // A coin flip. Heads raises the cure by DrugImproveRate, up to 100, and 1 time in 7 also cuts
    // the cost by 1. Tails cuts the cost, and 1 time in 7 also raises the cure.
    if ((game_random() & 1) == 0) {
        if (d.cure_percentage < MAX_CURE_PERCENTAGE) {
            better_cure();
            changed = true;
            if (game_random() % 7 == 0 && d.drug_cost > MIN_DOSE_COST)
                d.drug_cost = static_cast<uint16_t>(d.drug_cost - 1);
        }
    } else if (d.drug_cost > MIN_DOSE_COST) {
        // E.g. cost 40 becomes 38, and cost 11 becomes 10 through the floor; at cost 10, tails
        // changes nothing and no advisor event is posted.
        const int cost = d.drug_cost * 95 / 100;
        d.drug_cost = static_cast<uint16_t>(cost < MIN_DOSE_COST ? MIN_DOSE_COST : cost);
        changed = true;
        if (game_random() % 7 == 0)
            better_cure();
    }
    if (changed && is_local_player(player))
        interface_hooks().post_advisor_event(ADVISOR_DRUG_IMPROVED, condition);
}

void machine_improved(int player, int kind)
{
    RodadeziObjectKind& k = rodadezi_record(player)->object_kinds[kind];
    const GlobalValues& g = level_tables().gbv;
    // Read before the increment below, so improvements at 0, 2 and 4 cycle: the first changes
    // nothing, the second adds strength, the third cuts the price, and then the cycle repeats.
    switch (k.improvement % 6) {
    case 2:
        if (k.strength < g.MaxObjectStrength)
            k.strength = static_cast<uint16_t>(k.strength + g.ResearchIncrement);
        break;
    case 4: {
        const ObjectType* type = object_type(kind);
        const int32_t floor = type ? type->StartCost / 3 : 0;
        // Seven eighths of the price, cut down to a multiple of 10 and never under a third of the
        // type's start cost; e.g. 1000 gives 875, then 870.
        const int32_t price = k.price * 7 / 8 / 10 * 10;
        k.price = price < floor ? floor : price;
        break;
    }
    default:
        break;
    }
    k.improvement = static_cast<uint8_t>(k.improvement + 2);
    if (is_local_player(player))
        interface_hooks().post_advisor_event(ADVISOR_MACHINE_IMPROVED, kind);
}

// The category works on an item of this cost now; true, the row's points
// reduced by it, when they reach it.
bool reached(Rodadezi& h, int row, int category, int32_t cost)
{
    // The cost is stored in the category's research_needed even when the points fall short.
    h.research_needed[category] = cost;
    if (h.research_points[row] < cost)
        return false;
    h.research_points[row] -= cost;
    return true;
}

// The year's research statistics are the local player's (each machine
// keeps its own).
void count_spent(int player, int32_t points)
{
    if (is_local_player(player))
        awards_state().statistics.research_spent += points;
}

// The points given back: the category found nothing to spend them on.
void give_back(Rodadezi& h, int player, int32_t points)
{
    h.research_points_waiting += points;
    count_spent(player, -points);
}

void research_day(int player)
{
    Rodadezi* h = rodadezi_record(player);
    // Every share is of the pool as the day began.
    const int64_t pool = h->research_points_waiting;
    for (int c = 0; c < RESEARCH_CATEGORIES; ++c) {
        const uint16_t share = h->research_allocation[c];
        if (share == 0 || share == RESEARCH_EXHAUSTED)
            continue;
        // E.g. a pool of 1000 with shares 30 and 20 gives 300 and 200, even though the waiting
        // points have already dropped after the first; a pool of 3 at 20 percent gives 0, and the
        // category is skipped.
        const int32_t points = static_cast<int32_t>(share * pool / 100);
        if (points <= 0)
            continue;
        h->research_points_waiting -= points;
        count_spent(player, points);
        int row = 0;
        switch (c) {
        case RESEARCH_DRUGS:
        case RESEARCH_CURE_MACHINES:
        case RESEARCH_DIAGNOSIS_MACHINES:
        case RESEARCH_IMPROVEMENTS:
            row = pick_cheapest_research(player, c);
            // When there is no drug left to discover, the drug category falls back to improving a
            // known, treatable drug.
            if (row == 0 && c == RESEARCH_DRUGS)
                row = pick_cheapest_research(player, RESEARCH_CATEGORIES); // a drug to improve
            if (row != 0) {
                advance_research(player, row, points, c);
            } else {
                // Only the machine categories are marked done when nothing is left; drugs and
                // improvements just return the points and keep their share.
                if (c == RESEARCH_CURE_MACHINES || c == RESEARCH_DIAGNOSIS_MACHINES)
                    research_complete_notice(player, c);
                give_back(*h, player, points);
            }
            break;
        default: {
            // Every other category spends on one condition: the record's open row in a network
            // game, the focus disease otherwise.
            const int focus = is_network_game() ? h->open : sim_state().focus_disease;
            if (focus > 0 && focus < EXPERTISE_ROWS)
                advance_research(player, focus, points, c);
            break;
        }
        }
    }
}

} // namespace

void set_drug_defaults(int player, int disease)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || disease < 0 || disease >= DISEASE_COUNT)
        return;
    const LevelTables& t = level_tables();
    // Only conditions cured by a drug get the level's starting rating and price.
    if (t.expertise[disease].object_kind != CURED_BY_DRUG)
        return;
    RodadeziDisease& d = h->diseases[disease];
    d.cure_percentage = static_cast<uint8_t>(t.gbv.StartRating);
    d.drug_cost = t.gbv.StartCost;
}

int research_points_row(int row)
{
    const LevelTables& t = level_tables();
    // Rows that are not machines, or are out of range, keep their own points. A machine row uses
    // the first row of the same object kind with a nonzero RschReqd, or itself when no row has
    // one.
    if (row < 0 || row >= EXPERTISE_ROWS || !is_machine(t.expertise[row]))
        return row;
    for (int r = 0; r < EXPERTISE_ROWS; ++r)
        if (is_machine(t.expertise[r]) && t.expertise[r].object_kind == t.expertise[row].object_kind &&
            t.expertise[r].RschReqd != 0)
            return r;
    return row;
}

// Category RESEARCH_CATEGORIES stands for the drugs' second choice: a known,
// treatable drug below full effectiveness.
int32_t research_cost(int player, int row, int category)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h || row <= 0 || row >= EXPERTISE_ROWS)
        return 0;
    const ExpertiseRow& r = level_tables().expertise[row];
    const RodadeziDisease& d = h->diseases[row];
    const int kind = r.object_kind;
    // A cost is nonzero only when the item can be worked on: a machine in the level that is not
    // yet available, a cure for a known untreatable condition, a known treatable drug under 100
    // percent, or an available machine under the improvement limit.
    switch (category) {
    case RESEARCH_CURE_MACHINES:
    case RESEARCH_DIAGNOSIS_MACHINES: {
        const uint8_t type =
            category == RESEARCH_CURE_MACHINES ? RESEARCH_TYPE_CURE_MACHINE : RESEARCH_TYPE_DIAGNOSIS_MACHINE;
        if (r.research_type != type || !in_level(kind) || h->object_kinds[kind].available)
            return 0;
        return clamp_cost(r.RschReqd);
    }
    case RESEARCH_DRUGS:
        if (r.research_type != RESEARCH_TYPE_DRUG || !d.known || d.treatable)
            return 0;
        return clamp_cost(r.RschReqd);
    case RESEARCH_CATEGORIES:
        if (r.research_type != RESEARCH_TYPE_DRUG || !d.known || !d.treatable ||
            d.cure_percentage >= MAX_CURE_PERCENTAGE)
            return 0;
        return clamp_cost(drug_improvement_cost(r, d));
    case RESEARCH_IMPROVEMENTS:
        if (!is_machine(r) || !in_level(kind) || !h->object_kinds[kind].available ||
            h->object_kinds[kind].improvement >= RESEARCH_MAX_IMPROVEMENT)
            return 0;
        return clamp_cost(machine_improvement_cost(r, h->object_kinds[kind]));
    default:
        return 0;
    }
}

int pick_cheapest_research(int player, int category)
{
    int best = 0;
    int32_t best_cost = 0;
    // Rows run downward and only a strictly lower cost replaces the best, so ties go to the higher
    // row; row 0 always costs 0, so a result of 0 means nothing was found.
    for (int row = EXPERTISE_ROWS - 1; row >= 0; --row) {
        const int32_t cost = research_cost(player, row, category);
        if (cost > 0 && (best == 0 || cost < best_cost)) {
            best = row;
            best_cost = cost;
        }
    }
    return best;
}

void advance_research(int player, int row, int32_t points, int category)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || row <= 0 || row >= EXPERTISE_ROWS || category < 0 || category >= RESEARCH_CATEGORIES)
        return;
    const LevelTables& t = level_tables();
    const ExpertiseRow& r = t.expertise[row];
    if (is_machine(r)) {
        const int keeper = research_points_row(row);
        const ExpertiseRow& k = t.expertise[keeper];
        const int kind = k.object_kind;
        if (!kind_ok(kind))
            return;
        // Points go onto the keeper row before any check, so they stay there even when the kind is
        // out of the level or fully improved.
        h->research_points[keeper] += points;
        RodadeziObjectKind& o = h->object_kinds[kind];
        if (!o.available) {
            if (!in_level(kind))
                return;
            if (reached(*h, keeper, category, clamp_cost(k.RschReqd)))
                machine_researched(player, keeper, kind);
        } else if (in_level(kind) && o.improvement < RESEARCH_MAX_IMPROVEMENT) {
            if (reached(*h, keeper, category, clamp_cost(machine_improvement_cost(k, o))))
                machine_improved(player, kind);
        }
        return;
    }
    // Drug rows keep points even while the condition is unknown, and a later call can spend them.
    h->research_points[row] += points;
    RodadeziDisease& d = h->diseases[row];
    if (r.research_type != RESEARCH_TYPE_DRUG || !d.known)
        return;
    // The first success on an untreatable condition makes it treatable at the level's starting
    // rating and price; later successes improve the drug.
    if (!d.treatable) {
        if (reached(*h, row, category, clamp_cost(r.RschReqd))) {
            d.cure_percentage = static_cast<uint8_t>(t.gbv.StartRating);
            d.drug_cost = t.gbv.StartCost;
            d.treatable = 1;
            if (is_local_player(player))
                interface_hooks().post_advisor_event(ADVISOR_DRUG_FOUND, row);
        }
        return;
    }
    if (reached(*h, row, category, clamp_cost(drug_improvement_cost(r, d))))
        drug_improved(player, row);
}

void research_complete_notice(int player, int category)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || category < 0 || category >= RESEARCH_CATEGORIES)
        return;
    // The share becomes RESEARCH_EXHAUSTED, which research_day skips and the share sums leave out.
    h->research_allocation[category] = RESEARCH_EXHAUSTED;
    if (!is_local_player(player))
        return;
    interface_hooks().post_advisor_event(ADVISOR_RESEARCH_DONE, category);
    screen_flags().research_done = 1;
    sound_hooks().play_sound_effect(SOUND_GENERAL, Sound::RESEARCH_DONE, -1, -1);
}

void update_research()
{
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (rodadezi_record(p))
            research_day(p);
}

void update_object_availability()
{
    const uint16_t month = sim_state().month_index;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!h)
            continue;
        for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
            RodadeziObjectKind& k = h->object_kinds[kind];
            // A kind becomes available once the month index reaches its date; a date of 0 means
            // none is set.
            if (k.available || k.available_month == 0 || !in_level(kind) || month < k.available_month)
                continue;
            k.available = 1;
            if (is_local_player(p))
                interface_hooks().post_advisor_event(ADVISOR_OBJECT_AVAILABLE, kind);
        }
    }
}

void add_research_points(uint16_t staff, int base)
{
    const Thing* t = thing_record(staff);
    if (!t || t->kind != THING_STAFF)
        return;
    Rodadezi* h = rodadezi_record(t->owner);
    if (!h)
        return;
    const GlobalValues& g = level_tables().gbv;
    const int skill = t->staff.skill;
    const int tiredness = t->staff.tiredness;
    // E.g. base 10 and skill 40 give 50 when rested, 30 when tired and 20 when very tired; a
    // cracked-up doctor at 50 takes 25 away instead.
    int32_t points = base + skill;
    if (tiredness > g.VeryTired)
        points = base + skill / 4;
    else if (tiredness > g.Tired)
        points = base + skill / 2;
    if (t->sub_kind == STAFF_DOCTOR && t->staff.cracked_up)
        points = -(points / 2);
    h->research_points_waiting += points;
    // The pool never drops below 0, but the gathered statistic takes the full points, negative
    // ones too.
    if (h->research_points_waiting < 0)
        h->research_points_waiting = 0;
    if (is_local_player(t->owner))
        awards_state().statistics.research_gathered += points;
}

void set_research_share(int category, int share, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || category < 0 || category >= RESEARCH_CATEGORIES)
        return;
    const uint16_t old = h->research_allocation[category];
    // Only the low byte is kept. If the non-exhausted shares then add up past 100, the old share
    // comes back; e.g. others at 70 and a new share of 40.
    h->research_allocation[category] = static_cast<uint16_t>(share & 0xFF);
    int sum = 0;
    for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
        if (const uint16_t a = h->research_allocation[c]; a != RESEARCH_EXHAUSTED)
            sum += a;
    if (sum > 100)
        h->research_allocation[category] = old;
}

bool research_allocations_valid(const Rodadezi& h)
{
    int sum = 0;
    // The record is packed: each share is read by index and by value.
    for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
        if (const uint16_t a = h.research_allocation[c]; a != RESEARCH_EXHAUSTED)
            sum += a;
    return sum <= 100;
}

void set_expertise_research_flag(int row, int player, bool on)
{
    Rodadezi* h = rodadezi_record(player);
    if (h && row >= 0 && row < DISEASE_COUNT)
        h->diseases[row].treatable = on ? 1 : 0;
}

void perform_autopsy(uint16_t patient)
{
    const Thing* t = thing_record(patient);
    if (!t || t->kind != THING_PATIENT)
        return;
    const int player = t->owner;
    const int condition = t->patient.disease;
    if (!rodadezi_record(player) || condition >= EXPERTISE_ROWS)
        return;
    const LevelTables& l = level_tables();
    // The autopsy gives AutopsyRschPercent of the condition's RschReqd to its row, as focus
    // research.
    const int32_t points =
        clamp_cost(static_cast<int64_t>(l.gbv.AutopsyRschPercent) * l.expertise[condition].RschReqd / 100);
    advance_research(player, condition, points, RESEARCH_FOCUS);
    // The staff's mood from the player's own staff things, alike on every
    // machine; no staff counts as unhappy.
    int64_t happiness = 0;
    int staff = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* s = thing_record(i);
        if (s && s->kind == THING_STAFF && s->owner == player && s->state != STAFF_STATE_ON_HIRE_LIST) {
            happiness += s->happiness;
            ++staff;
        }
    }
    // With content staff (an average above HAPPY_ENOUGH) the autopsy is found out 1 time in 3,
    // otherwise 2 times in 3; e.g. a total of 120 over 4 staff averages 30, which is content.
    const bool content = staff > 0 && happiness / staff > HAPPY_ENOUGH;
    const bool found_out = content ? game_random() % 3 == 0 : game_random() % 3 != 0;
    if (!found_out)
        return;
    apply_reputation_event(0, REPUTATION_AUTOPSY_FOUND_OUT, 0, player, 0);
    if (is_local_player(player))
        interface_hooks().post_advisor_event(ADVISOR_AUTOPSY_FOUND_OUT, 1);
}

namespace {

int research_objects_in(const Room& r)
{
    int n = 0;
    // Follows the room's object chain until a link of 0 or a record that is not an object; each
    // kind matched in RESEARCH_OBJECT_KINDS adds one.
    for (int o = r.first_object, guard = 0; o > 0 && guard < MAX_THINGS; ++guard) {
        const Thing* object = thing_record(o);
        if (!object || (object->kind != THING_OBJECT && object->kind != THING_ANIMATED_OBJECT))
            break;
        for (uint8_t kind : RESEARCH_OBJECT_KINDS)
            n += object->sub_kind == kind;
        o = object->object.next_object;
    }
    return n;
}

int staff_inside(uint16_t room)
{
    int n = 0;
    find_in_room(room, [&n](uint16_t, const Thing& t) {
        n += t.kind == THING_STAFF;
        return false;
    });
    return n;
}

} // namespace

uint16_t choose_research_room(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    if (!t || t->kind != THING_STAFF)
        return 0;
    const int here = room_index_ok(t->room) ? t->room : 0;
    const Room* current = here ? room_record(here) : nullptr;
    const bool in_research_room = current && current->kind == ROOM_KIND_RESEARCH;
    uint16_t candidates[RESEARCH_ROOM_CANDIDATES];
    int count = 0;
    uint16_t best = 0;
    int best_score = 0;
    // Rooms of the owner are taken in index order, up to RESEARCH_ROOM_CANDIDATES of them,
    // skipping his own room, rooms awaiting clearing and rooms being furnished.
    for (int i = 1; i < MAX_ROOMS && count < RESEARCH_ROOM_CANDIDATES; ++i) {
        const Room* r = room_record(i);
        if (!r || r->kind != ROOM_KIND_RESEARCH || r->owner != t->owner || i == here || r->awaiting_clear != 0 ||
            r->state == ROOM_FURNISHING)
            continue;
        candidates[count++] = static_cast<uint16_t>(i);
        // The score is research objects minus staff inside; e.g. 3 objects and 1 staff (2) beat 2
        // objects and 1 staff (1), and the first of equal scores is kept.
        const int score = research_objects_in(*r) - staff_inside(static_cast<uint16_t>(i));
        if (best == 0 || score > best_score) {
            best = static_cast<uint16_t>(i);
            best_score = score;
        }
    }
    // A researcher already in a research room moves to a random candidate, and anyone else goes to
    // the best one; the result is 0 when no room qualifies.
    if (in_research_room)
        return count ? candidates[game_random() % static_cast<uint32_t>(count)] : 0;
    return best;
}

void count_drink_sold()
{
    YearlyStatistics& s = awards_state().statistics;
    if (s.drinks_sold < UINT16_MAX)
        ++s.drinks_sold;
}
