/*
 * Brings new patients into the hospitals. update_arrival_rate turns the level's popn rows into a
 * monthly rate and a tick interval. On each call, update_patient_arrivals first lands waiting
 * helicopter emergency patients, then, inside the interval's window, draws a condition with
 * choose_arrival_disease and a hospital with choose_arrival_rodadezi. create_patient builds the
 * record (look, contagion, health, insurance, money). A computer player's patient is handed to
 * computer_handle_patient and deleted at once. ArrivalState holds the rate, the interval, the
 * arrival count that gates visual diseases and contagion, and the round-robin counter.
 */
#include "game/sim/arrivals.h"

#include <utility>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/ticks.h"
#include "game/sim/charges.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patient_tables.h"
#include "game/sim/patients.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/sim/treatment.h"
#include "game/world/effect_things.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/scripts.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

// player_type value of a computer hospital; its patients are never linked to the map.
constexpr uint8_t PLAYER_COMPUTER = 2;
// State the helicopter gets once its last emergency patient has been brought.
constexpr uint8_t STATE_HELICOPTER_LEAVING = 6;
constexpr int CHARGE_EMERGENCY = 3;
// Patient money is 5000 plus a draw below 95000, so it runs from 5000 to 99999.
constexpr int MIN_MONEY = 5000;
constexpr int MONEY_RANGE = 95000;
// An insured patient gets exactly one of this many insurer bits.
constexpr int INSURERS = 3;

int month_index() { return sim_state().month_index; }

// The towns row of the level being played, as the level start reads it.
int level_number_row()
{
    // Falls back to row 1 when the local player has no record or its level is not below TOWN_ROWS.
    const Rodadezi* h = rodadezi_record(local_player());
    return h && h->level < TOWN_ROWS ? h->level : 1;
}

// Every player takes part outside a network game; in one, only active slots do.
bool takes_part(int player) { return !is_network_game() || slot_active(player); }

// A network game counts its joined players; otherwise all MAX_PLAYERS slots count.
int hospital_count() { return is_network_game() ? player_state().player_count : MAX_PLAYERS; }

// The index-th connected player of a network game (slot numbers in order).
int connected_player(int index)
{
    // index counts down once per active slot; with slots 0 and 2 active, index 1 gives 2. When
    // there are too few active slots, player 0 is returned.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (slot_active(p) && index-- == 0)
            return p;
    return 0;
}

// Group and variant, then the three colours of the variant's appearance set.
void choose_look(Thing& t, int condition, int player)
{
    // A visual condition draws uniformly over all variants of the groups it allows. With allowed
    // groups of 3 and 2 variants, pick 4 skips the first group (pick becomes 1), giving variant 1
    // of the second.
    int group = 0;
    int variant = 0;
    if (condition < FIRST_NON_VISUAL_DISEASE && condition >= FIRST_VISUAL_DISEASE) {
        const uint8_t* allowed = VISUAL_GROUPS_ALLOWED[condition - FIRST_VISUAL_DISEASE];
        int count = 0;
        for (int g = 0; g < PATIENT_GROUPS; ++g)
            count += allowed[g] ? PATIENT_GROUP_ROWS[g].variant_count : 0;
        int pick = static_cast<int>(game_random() % static_cast<uint32_t>(count));
        for (group = 0; group < PATIENT_GROUPS; ++group) {
            const int n = allowed[group] ? PATIENT_GROUP_ROWS[group].variant_count : 0;
            if (pick < n)
                break;
            pick -= n;
        }
        variant = pick;
    } else {
        // Other conditions draw a group by weight. The loop stops before the last group, so that
        // group takes any remainder; the variant is then drawn uniformly.
        int total = 0;
        for (const PatientGroup& g : PATIENT_GROUP_ROWS)
            total += g.weight;
        int pick = static_cast<int>(game_random() % static_cast<uint32_t>(total));
        for (group = 0; group < PATIENT_GROUPS - 1; ++group) {
            if (pick < PATIENT_GROUP_ROWS[group].weight)
                break;
            pick -= PATIENT_GROUP_ROWS[group].weight;
        }
        variant = static_cast<int>(game_random() % PATIENT_GROUP_ROWS[group].variant_count);
    }
    const PatientGroup& g = PATIENT_GROUP_ROWS[group];
    t.sub_kind = g.sub_kind;
    t.layers[0] = g.variants[variant];
    const AppearanceSet& set = APPEARANCE_SET_ROWS[g.appearance_sets[variant]];
    for (int c = 0; c < PATIENT_COLOURS; ++c) {
        const AppearanceList& list = set.lists[c];
        // In a network game, a colour list with exactly MAX_PLAYERS entries is indexed by the
        // owner, so each player's patients share that colour.
        const int value =
            is_network_game() && list.count == MAX_PLAYERS ? player : static_cast<int>(game_random() % list.count);
        t.layers[1 + c] = list.values[value];
    }
}

// The contagion a new patient brings, drawn only when it may bring any.
void decide_contagion(Thing& t, int condition, int player)
{
    const LevelTables& l = level_tables();
    const ExpertiseRow& row = l.expertise[condition];
    // Critical conditions and a ContRate of 0 never bring contagion.
    if (row.critical || row.ContRate == 0)
        return;
    int32_t c = row.ContRate;
    const GlobalValues& g = l.gbv;
    // In early months or before enough arrivals, the rate is scaled by ReduceContRate percent:
    // ContRate 20 at 50 becomes 10.
    const bool early = g.ReduceContMonths != 0 && month_index() < g.ReduceContMonths;
    const bool few = g.ReduceContPeepCount != 0 && arrival_state().arrived < g.ReduceContPeepCount;
    if (early || few)
        c = c * g.ReduceContRate / 100;
    const Rodadezi* h = rodadezi_record(player);
    // While a coverup runs, the function returns before any random number is drawn.
    if (h && h->coverup_running)
        return;
    // The chance is one in c, so c 10 gives a 1-in-10 draw. Contagion then runs from 1 to
    // HowContagious, with 0 taken as 1.
    if (c > 0 && game_random() % static_cast<uint32_t>(c) == 0) {
        const uint32_t strength = g.HowContagious ? g.HowContagious : 1;
        t.patient.contagion = static_cast<int8_t>(1 + game_random() % strength);
    }
}

void count_arrival(int player)
{
    // Adds to both the hospital's running total and its count for the month; a missing record
    // counts nothing.
    if (Rodadezi* h = rodadezi_record(player)) {
        ++h->patients;
        ++h->arrivals_this_month;
    }
}

void bring_emergency_patient(int player)
{
    Rodadezi* h = rodadezi_record(player);
    // Brings one patient per call, and only while patients remain and helicopter_landed is exactly
    // 1.
    if (!h || h->emergency_to_bring == 0 || h->helicopter_landed != 1)
        return;
    const int condition = h->emergency_condition < EXPERTISE_ROWS ? h->emergency_condition : 0;
    if (const uint16_t patient = create_patient(h->helipad_cell, condition, player)) {
        Thing& t = *thing_record(patient);
        // The emergency patient arrives already knowing its condition. If the emergency charge is
        // refused, known_disease is cleared again.
        t.patient.known_disease = static_cast<uint8_t>(condition);
        t.patient.step = static_cast<uint8_t>(condition);
        if (accepts_charge(patient))
            charge_patient(patient, CHARGE_EMERGENCY);
        else
            t.patient.known_disease = 0;
        t.state = STATE_CHOOSE_ROOM;
        t.speed = PATIENT_SPEED;
        t.frame_ticks = PATIENT_FRAME_TICKS;
        t.patient.care_flags = static_cast<uint8_t>(t.patient.care_flags | CARE_EMERGENCY);
        count_arrival(player);
        set_status_icon(patient, ICON_EMERGENCY);
    }
    // The counter drops even when create_patient fails, so the emergency still ends. The last
    // patient sends the helicopter away, if its record is still a helicopter, and clears the
    // landing.
    if (--h->emergency_to_bring == 0) {
        if (Thing* heli = thing_record(h->emergency_helicopter); heli && heli->kind == THING_HELICOPTER)
            heli->state = STATE_HELICOPTER_LEAVING;
        h->helicopter_landed = 0;
    }
}

} // namespace

void arrival_state_reset() { arrival_state() = ArrivalState{}; }

void update_arrival_rate()
{
    ArrivalState& a = arrival_state();
    // popn rows are read in Month order: the scan stops at the first later month. A row for this
    // month sets the change, which then carries on into later months without a row.
    for (const PopulationRow& row : level_tables().popn) {
        if (row.Month > month_index())
            break;
        if (row.Month == month_index()) {
            a.change = row.Change;
            break;
        }
    }
    // The change is applied on every call. The interval is MAX_ARRIVAL_RATE / rate: rate 100 gives
    // 15 ticks, and a rate of 0 or above 1500 gives 0 (no arrivals).
    a.rate = static_cast<uint16_t>(a.rate + a.change);
    a.interval = a.rate == 0 || a.rate > MAX_ARRIVAL_RATE ? 0 : static_cast<uint16_t>(MAX_ARRIVAL_RATE / a.rate);
}

int value_for_money(int32_t value, int32_t charge)
{
    if (charge == 0)
        return VALUE_FOR_MONEY_HIGH;
    // Computed in 64 bits so value x 100 cannot overflow. Value 300 at charge 200 gives 150; value
    // 100 at charge 400 gives 25, raised to 50.
    const int64_t v = static_cast<int64_t>(value) * 100 / charge;
    return static_cast<int>(v < VALUE_FOR_MONEY_LOW    ? VALUE_FOR_MONEY_LOW
                            : v > VALUE_FOR_MONEY_HIGH ? VALUE_FOR_MONEY_HIGH
                                                       : v);
}

int choose_arrival_disease()
{
    const LevelTables& l = level_tables();
    const TownRow& town = l.towns[level_number_row()];
    // Only the low byte of IllRate counts; a visual condition has a 1-in-ill_rate chance, held
    // back until both hold thresholds are reached.
    const uint8_t ill_rate = static_cast<uint8_t>(town.IllRate & 0xFF);
    const GlobalValues& g = l.gbv;
    bool visual = ill_rate != 0 && game_random() % ill_rate == 0;
    visual = visual && (g.HoldVisualMonths == 0 || month_index() >= g.HoldVisualMonths);
    visual = visual && (g.HoldVisualPeepCount == 0 || arrival_state().arrived >= g.HoldVisualPeepCount);
    const uint16_t visual_total = l.visual_sums[VISUAL_DISEASES - 1];
    if (visual && visual_total > 0) {
        // The sums are cumulative, and the first slot whose sum exceeds the draw wins: with sums
        // 10, 25, 40 a draw of 12 picks slot 1. If that disease is not yet available this month,
        // the draw falls through to the non-visual one rather than redrawing.
        const uint32_t r = game_random() % visual_total;
        for (int i = 0; i < VISUAL_DISEASES; ++i) {
            if (l.visual_sums[i] > r) {
                if (month_index() >= l.visuals_available[i])
                    return i + FIRST_VISUAL_DISEASE;
                break;
            }
        }
    }
    const uint16_t total = l.non_visual_sums[NON_VISUAL_DISEASES - 1];
    if (total == 0)
        return 0;
    const uint32_t r = game_random() % total;
    for (int i = 0; i < NON_VISUAL_DISEASES; ++i)
        if (l.non_visual_sums[i] > r)
            return i + FIRST_NON_VISUAL_DISEASE;
    return 0;
}

int choose_arrival_rodadezi(int condition)
{
    const GlobalValues& g = level_tables().gbv;
    const int n = hospital_count() > 0 ? hospital_count() : 1;
    ArrivalState& a = arrival_state();
    int player = -1;
    // During the first AllocDelay months, hospitals take turns through next_hospital modulo the
    // hospital count, mapped to connected slots in a network game.
    if (g.AllocDelay != 0 && month_index() < g.AllocDelay) {
        player = a.next_hospital % n;
        ++a.next_hospital;
        if (is_network_game())
            player = connected_player(player);
    } else {
        // With a 1-in-AllocRand chance (always when AllocRand is 0), the hospital is drawn
        // uniformly; otherwise it is drawn by weight.
        const bool chance = g.AllocRand == 0 || game_random() % g.AllocRand == 0;
        if (!chance) {
            int32_t weight[MAX_PLAYERS] = {};
            int who[MAX_PLAYERS] = {0, 1, 2, 3};
            int64_t sum = 0;
            for (int p = 0; p < MAX_PLAYERS; ++p) {
                Rodadezi* h = rodadezi_record(p);
                if (!h || !takes_part(p) || condition < 0 || condition >= DISEASE_COUNT)
                    continue;
                // The charge is refreshed first, so value for money uses the current charge.
                // Weight = reputation x AllocIndRep x vfm / 100: 500 x 1 x 120 / 100 = 600.
                // Negative weights count as 0.
                recompute_charge(condition, p);
                const int64_t w = static_cast<int64_t>(h->diseases[condition].reputation) * g.AllocIndRep;
                const int vfm = value_for_money(disease_value(condition, p), h->diseases[condition].charge);
                weight[p] = static_cast<int32_t>(w * vfm / 100);
                if (weight[p] < 0)
                    weight[p] = 0;
                sum += weight[p];
            }
            // Ascending sort that moves who along with each weight. The draw is proportional, so
            // the order changes only which random values map to which hospital.
            for (int pass = 0; pass < MAX_PLAYERS - 1; ++pass)
                for (int i = 0; i < MAX_PLAYERS - 1 - pass; ++i)
                    if (weight[i] > weight[i + 1]) {
                        std::swap(weight[i], weight[i + 1]);
                        std::swap(who[i], who[i + 1]);
                    }
            if (sum > 0) {
                const int64_t r = game_random() % static_cast<uint64_t>(sum);
                int64_t running = 0;
                for (int i = 0; i < MAX_PLAYERS && player < 0; ++i) {
                    running += weight[i];
                    if (running > r)
                        player = who[i];
                }
            }
        }
        // When every weight is 0 or the chance draw fired, the hospital is drawn uniformly.
        if (player < 0) {
            player = static_cast<int>(game_random() % static_cast<uint32_t>(n));
            if (is_network_game())
                player = connected_player(player);
        }
    }
    // Only outside a network game does a closed hospital turn the patient away.
    if (!is_network_game()) {
        const Rodadezi* h = rodadezi_record(player);
        if (!h || !h->open)
            return NO_HOSPITAL;
    }
    return player;
}

uint16_t create_patient(uint16_t cell, int condition, int player)
{
    const uint16_t index = allocate_thing(RESERVE_PATIENT);
    Thing* p = thing_record(index);
    if (!p)
        return 0;
    // An out-of-range condition becomes 0 before any table is read.
    if (condition < 0 || condition >= EXPERTISE_ROWS)
        condition = 0;
    const LevelTables& l = level_tables();
    Thing& t = *p;
    t.kind = THING_PATIENT;
    t.owner = static_cast<uint8_t>(player);
    // Position is in 1/256 cell units, centred in the cell: column 3 gives x = 3 x 256 + 128 =
    // 896.
    t.x = static_cast<uint16_t>((cell_column(cell) << 8) + 128);
    t.y = static_cast<uint16_t>((cell_row(cell) << 8) + 128);
    t.dest_x = static_cast<uint8_t>(cell_column(cell));
    t.dest_y = static_cast<uint8_t>(cell_row(cell));
    t.speed = PATIENT_SPEED;
    t.frame_ticks = PATIENT_FRAME_TICKS;
    choose_look(t, condition, player);
    set_disease_appearance(index, condition, APPEARANCE_APPLY);
    decide_contagion(t, condition, player);
    start_stand_animation(index);
    t.happiness = 100;
    t.warmth = 50;
    t.patient.refreshment = 100;
    t.patient.bowel = condition == DISEASE_HALF_BOWEL ? static_cast<int16_t>(l.gbv.BowelFull / 2) : 0;
    t.patient.health = static_cast<int16_t>(random_between(200, 1000));
    // The health history starts flat at a tenth of health: 650 gives 65, which fits int8_t.
    for (int8_t& h : t.patient.health_history)
        h = static_cast<int8_t>(t.patient.health / 10);
    t.patient.known_disease = 1;
    t.patient.step = 1;
    const int max_difficulty = l.expertise[condition].MaxDiagDiff;
    // Diagnosis difficulty is at least 1, even when MaxDiagDiff is 0 or negative.
    t.patient.diagnosis_difficulty = static_cast<uint16_t>(random_between(1, max_difficulty > 1 ? max_difficulty : 1));
    const uint16_t insured = l.towns[level_number_row()].insured_one_in;
    // A 1-in-insured_one_in chance of insurance; 0 means no patient is insured.
    if (insured != 0 && game_random() % insured == 0)
        t.patient.insurer_mask = static_cast<uint8_t>(1u << (game_random() % INSURERS));
    t.patient.money = MIN_MONEY + static_cast<int32_t>(game_random() % MONEY_RANGE);
    const Rodadezi* h = rodadezi_record(player);
    // Only hospitals with a record that are not computer players get the patient placed on the
    // map.
    if (h && h->player_type != PLAYER_COMPUTER)
        link_thing_to_tile(index, t.x, t.y);
    return index;
}

void update_patient_arrivals()
{
    // A rat hunt stops all arrivals, emergencies included.
    if (sim_state().rat_hunt)
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (is_network_game() ? slot_active(p) != 0 : p == local_player())
            bring_emergency_patient(p);
    ArrivalState& a = arrival_state();
    // A regular arrival happens only when the tick's remainder by the interval is 24 or less.
    if (a.interval == 0 || game_clock().tick % a.interval > 24)
        return;
    const int condition = choose_arrival_disease();
    const int player = choose_arrival_rodadezi(condition);
    if (player == NO_HOSPITAL || player < 0 || player >= MAX_PLAYERS)
        return;
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return;
    if (h->player_type != PLAYER_COMPUTER) {
        // One of four entrance rooms is drawn; an invalid room gives cell 0.
        const uint16_t entrance = h->entrance_rooms[game_random() & 3];
        const Room* r = room_index_ok(entrance) ? room_record(entrance) : nullptr;
        const uint16_t cell = r ? r->door_cell : 0;
        if (const uint16_t patient = create_patient(cell, condition, player))
            send_patient_to_reception(patient);
    } else if (const uint16_t patient = create_patient(0, condition, player)) {
        computer_handle_patient(patient, player);
        delete_thing(patient);
    }
    // arrived counts regular arrivals only, and rises even when create_patient failed. It feeds
    // the visual-disease and contagion thresholds.
    ++a.arrived;
    count_arrival(player);
}
