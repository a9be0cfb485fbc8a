// Level 1 of the sample data set played as a careful player plays it: a
// consulting room, a dispensary, a ward, a staff room and toilets are built
// inside the hospital's building, a reception desk, benches and plants go
// in the corridors, a receptionist, doctors, nurses and a handyman are
// hired, the hospital opens at once and the charges stay as they are.
// Offers of emergencies and visits are accepted and pay claims granted.
// Two years then run month by month; the table of what happened is printed
// (balance, patients and their ends, reputation, queues, staff, wear,
// incidents, the level's goals) and the run is checked for what makes the
// level playable: patients come, are seen, treated and pay, nobody stands
// still for good, every room is used, and the goals are met. The same play
// runs from several seeds of the world's random stream: what is checked must
// hold for every one of them, not only for one run's draws.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/disasters.h"
#include "game/sim/level_tables.h"
#include "game/sim/staff.h"
#include "game/sim/visitors.h"
#include "game/ui/screens/fax.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int ROOM_WARD = 9;
constexpr int ROOM_PHARMACY = 11;
constexpr int ROOM_STAFF_ROOM = 25;
constexpr int ROOM_TOILET_KIND = 29;
constexpr int OBJECT_BENCH = 4;
constexpr int OBJECT_DESK_AT_RECEPTION = 11;
constexpr int OBJECT_PLANT_KIND = 45;
constexpr int OBJECT_BIN = 17;
constexpr int OBJECT_BED = 8;
constexpr int OBJECT_SOFA = 19;
constexpr int OBJECT_GAME = 10;
constexpr int MONTHS = 24;

// The rooms and objects go inside the hospital's building on the level's
// map: columns 52..81, rows 50..71, with doorways in the west wall (rows 60,
// 61) and the south wall (columns 65, 66).

struct Month {
    int month = 0;
    int balance = 0;
    int loan = 0;
    int arrived = 0;
    int cured = 0;
    int died = 0;
    int sent_home = 0;
    int gave_up = 0;
    int refused = 0;
    int reputation = 0;
    int gp_queue = 0;
    int pharmacy_queue = 0;
    int ward_queue = 0;
    int inside = 0;
    int tired = 0;     // average staff tiredness
    int happy = 0;     // average staff happiness
    int staff = 0;
    int worst_wear = 0; // the least uses left of a room object with a strength
    int progress = 0;
    int income = 0;
    int expenses = 0;
    int market = 0;
    bool emergency = false; // one was under way
    bool visit = false;     // a visitor was invited, on his way or in
    std::string events;
};

struct LevelOnePlay : SimBench, testing::WithParamInterface<uint32_t> {
    static Rodadezi& hospital() { return *rodadezi_record(0); }
    static ControlBlock& books() { return *control_block(); }
    static uint16_t at(int x, int y) { return cell_at(x, y); }

    // A room over the cells x1..x2, y1..y2, its door on the side nearest
    // the pointer cell, its required objects placed, finished and paid.
    static uint16_t build(int kind, int x1, int y1, int x2, int y2, uint16_t pointer)
    {
        start_blueprint(0, kind);
        const uint16_t room = allocate_room(0, kind);
        EXPECT_NE(room, 0);
        drag_blueprint(0, 1, at(x1, y1));
        drag_blueprint(0, 1, at(x2, y2));
        drag_blueprint(0, 0, at(x2, y2));
        EXPECT_EQ(confirm_blueprint(0), 1) << "room kind " << kind;
        find_blueprint_door_position(pointer, 0);
        EXPECT_EQ(place_blueprint_door(0, 0), DOOR_PLACED) << "room kind " << kind;
        build_room_from_blueprint(0);
        const RoomType* type = room_type(kind);
        for (int i = 0; type && i < type->required_count; ++i)
            EXPECT_NE(place_in_room(room, type->required[i], 0), 0) << "object kind " << int(type->required[i]);
        finish_room_build(0);
        EXPECT_EQ(room_record(room)->state, ROOM_READY);
        return room;
    }

    // A corridor object bought and put down as the pointer puts it down:
    // the first cell of the rows and columns given where it fits.
    uint16_t furnish(int kind, int x1, int y1, int x2, int y2)
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(at(x, y), kind, o, 0)) {
                        const int before = object_count(kind);
                        post(0, CMD_PLACE_OBJECT, at(x, y), static_cast<uint16_t>(kind | o << 8));
                        frame();
                        if (object_count(kind) > before)
                            return at(x, y);
                    }
        return 0;
    }
    static int object_count(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_OBJECT && t->sub_kind == kind && t->owner == 0)
                ++n;
        return n;
    }

    // The applicant of the kind a player would take: the most skilled one
    // who asks no more than the wage given (the first one when none fits).
    static uint16_t pick(int kind, int most_wage)
    {
        uint16_t best = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind != THING_STAFF || t->sub_kind != kind || t->owner != HIRE_LIST_OWNER ||
                t->state != STAFF_STATE_ON_HIRE_LIST)
                continue;
            if (best == 0)
                best = static_cast<uint16_t>(i);
            const Thing* b = thing_record(best);
            const bool fits = t->staff.wage <= most_wage;
            const bool best_fits = b->staff.wage <= most_wage;
            if ((fits && !best_fits) || (fits == best_fits && t->staff.skill > b->staff.skill))
                best = static_cast<uint16_t>(i);
        }
        return best;
    }
    // The applicant of the kind who asks at most `above_base` over the
    // level's base wage of the kind, put down at the cell.
    uint16_t hire_onto(int kind, int above_base, uint16_t cell)
    {
        const uint16_t staff = pick(kind, level_tables().staff[kind].MinSalary + above_base);
        EXPECT_NE(staff, 0) << "no applicant of kind " << kind;
        if (staff == 0)
            return 0;
        post(0, CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        frame();
        post(0, CMD_DROP_PERSON, cell, staff);
        frame();
        return staff;
    }
};

// The seeds the world's random stream is given once the level has started;
// 0 keeps the level's own.
constexpr uint32_t SEEDS[] = {0, 1, 2, 3, 4, 5};

TEST_P(LevelOnePlay, TwoYearsOfASensiblyRunHospital)
{
    restart_clock();
    start_sample(1);
    if (GetParam() != 0)
        random_state().main_seed = GetParam();
    Rodadezi& h = hospital();
    const int start_cash = h.balance;

    // Along the north wall, doors to the corridor below: the consulting
    // room, the dispensary, the ward and the staff room; the toilets by the
    // east wall.
    const uint16_t gp = build(ROOM_GP_OFFICE, 56, 51, 59, 54, at(57, 58));
    const uint16_t pharmacy = build(ROOM_PHARMACY, 61, 51, 64, 54, at(62, 58));
    const uint16_t ward = build(ROOM_WARD, 66, 51, 71, 56, at(67, 60));
    // Three more beds in the ward; a second sofa and a game in the staff
    // room, where tired staff rest.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(place_in_room(ward, OBJECT_BED, 0), 0);
    const uint16_t staff_room = build(ROOM_STAFF_ROOM, 73, 51, 76, 54, at(74, 58));
    EXPECT_NE(place_in_room(staff_room, OBJECT_SOFA, 0), 0);
    EXPECT_NE(place_in_room(staff_room, OBJECT_GAME, 0), 0);
    const uint16_t toilets = build(ROOM_TOILET_KIND, 76, 62, 79, 65, at(74, 63));
    // Every patient is seen in a consulting room first: a second one in the
    // south-east corner, its door to the corridor above.
    const uint16_t gp2 = build(ROOM_GP_OFFICE, 70, 67, 73, 70, at(71, 65));
    ASSERT_TRUE(gp && pharmacy && ward && staff_room && toilets && gp2);

    // The reception desk near the south doors, benches before the rooms
    // and by the desk, plants and a bin in the corridors.
    const uint16_t desk_cell = furnish(OBJECT_DESK_AT_RECEPTION, 62, 63, 70, 67);
    ASSERT_NE(desk_cell, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(furnish(OBJECT_BENCH, 55, 57, 65, 59), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(furnish(OBJECT_BENCH, 58, 63, 62, 68), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(furnish(OBJECT_PLANT_KIND, 54, 56, 80, 69), 0);
    EXPECT_NE(furnish(OBJECT_BIN, 60, 60, 70, 62), 0);

    uint16_t desk = 0;
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i);
            t->kind == THING_OBJECT && t->sub_kind == OBJECT_DESK_AT_RECEPTION && t->owner == 0)
            desk = static_cast<uint16_t>(i);
    ASSERT_NE(desk, 0);
    hire_onto(STAFF_RECEPTIONIST, 170, thing_record(desk)->object.use_cells[USE_STAFF]);
    hire_onto(STAFF_DOCTOR, 170, at(57, 52));
    hire_onto(STAFF_DOCTOR, 130, at(64, 60));
    hire_onto(STAFF_DOCTOR, 130, at(71, 68));
    hire_onto(STAFF_NURSE, 110, at(62, 52));
    hire_onto(STAFF_NURSE, 110, at(69, 54));
    hire_onto(STAFF_HANDYMAN, 115, at(66, 62));
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0)
            std::printf("staff %d kind %d skill %d qualifications %#x wage %d\n", i, t->sub_kind, t->staff.skill,
                        t->staff.qualifications, t->staff.wage);
    const int built_for = start_cash - h.balance;
    std::printf("built and hired for %d; balance %d\n", built_for, h.balance);
    post(0, CMD_RESET_COUNTDOWN);
    frame();
    EXPECT_EQ(+h.open, 1);

    std::vector<Month> months;
    int guesses = 0, untreatable_calls = 0, visits = 0;
    uint8_t last_visitor_state = 0;
    uint8_t last_incident = INCIDENT_NONE;
    int incidents[4] = {};
    std::map<int, int> gp_staffed;
    struct Seen {
        uint32_t identity;
        uint8_t outcome, diagnosis, disease, queue_kind, step;
    };
    std::map<int, Seen> last_flags; // a patient as last seen
    std::map<std::string, int> ends; // how patients left, by reason
    std::map<int, std::array<int, 3>> by_disease; // arrived (seen), cured, died
    std::map<int, std::pair<uint32_t, int>> still; // where a patient stood, for how many frames
    std::map<int, int> room_entries;               // patients who went in, by room
    std::map<int, long> room_frames;
    std::map<int, uint32_t> in_room;               // the room each patient was last in
    int longest_still = 0, longest_state = 0;
    std::string longest_where;
    Month m;
    int arrived_before = h.patients;
    int month = books().month;
    int won_month = -1;
    int frames = 0;
    while (static_cast<int>(months.size()) < MONTHS && frames < 40000) {
        // The player's answers: offers taken, claims granted.
        if (const uint16_t offer = newest_call(CALL_EMERGENCY_OFFER); offer != 0 && h.emergency_state == 0) {
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, offer);
            m.events += " emergency-accepted";
        } else if (newest_call(CALL_VIP_INVITATION) != 0 && h.visitor_state == VIP_INVITED) {
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_VIP, 0);
        } else if (const PlayerCall* decision = first_call(CALL_PATIENT_DECISION)) {
            // A diagnosis that stopped short: the call's fax is opened and
            // the patient treated on the best guess.
            answer_call(*decision, FAX_PATIENT_GUESS);
            ++guesses;
            frames += 2;
            continue;
        } else if (const PlayerCall* untreatable = first_call(CALL_UNTREATABLE_PATIENT)) {
            answer_call(*untreatable, FAX_SEND_HOME);
            ++untreatable_calls;
            frames += 2;
            continue;
        } else {
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0 &&
                                                     (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN)) {
                    const int raise = std::max(t->staff.wage_asked - t->staff.wage, t->staff.wage / 10);
                    post(0, CMD_GRANT_RAISE, static_cast<uint16_t>(i), static_cast<uint16_t>(raise));
                    m.events += " raise";
                    break;
                }
        }
        frame();
        ++frames;
        if (main_loop_state().mode != MODE_GAME) {
            if (main_loop_state().mode == MODE_WIN_WAIT && won_month < 0)
                won_month = static_cast<int>(months.size());
            // The player plays on.
            main_loop_state().mode = MODE_GAME;
        }
        {
            int doctors_in_gp = 0;
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0 && t->sub_kind == 1) {
                    if (t->room == gp || t->room == gp2)
                        ++doctors_in_gp;
                }
            ++gp_staffed[doctors_in_gp];
        }
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            // A patient is told from the one before in its slot by the
            // difficulty and first health sample it arrived with.
            const uint32_t identity = t->kind == THING_PATIENT
                                          ? uint32_t(t->patient.diagnosis_difficulty) << 8 |
                                                uint8_t(t->patient.health_history[0])
                                          : 0;
            if (auto f = last_flags.find(i); f != last_flags.end() && f->second.identity != identity) {
                const Seen s = f->second;
                const char* why = (s.diagnosis & DIAGNOSIS_CURED)      ? "cured"
                                  : (s.outcome & OUTCOME_DIED)         ? "died"
                                  : (s.outcome & OUTCOME_REFUSED_CHARGE) ? "refused a charge"
                                  : (s.outcome & OUTCOME_SENT_HOME)    ? "sent home"
                                  : (s.outcome & OUTCOME_GAVE_UP)      ? "gave up"
                                  : (s.diagnosis & DIAGNOSIS_GAVE_UP)  ? "waited too long"
                                  : (s.outcome & OUTCOME_TRANSFERRED)  ? "transferred"
                                                                       : "other";
                ++ends[std::string(why) + ((s.outcome & OUTCOME_DIAGNOSED) ? ", diagnosed" : ", undiagnosed") +
                       ", queued for room kind " + std::to_string(s.queue_kind) + " step " + std::to_string(s.step)];
                if (s.outcome & OUTCOME_GAVE_UP)
                    ++m.gave_up;
                if (s.outcome & OUTCOME_REFUSED_CHARGE)
                    ++m.refused;
                ++by_disease[s.disease][0];
                if (s.diagnosis & DIAGNOSIS_CURED)
                    ++by_disease[s.disease][1];
                if (s.outcome & OUTCOME_DIED)
                    ++by_disease[s.disease][2];
                last_flags.erase(f);
                still.erase(i);
                in_room.erase(i);
            }
            if (t->kind == THING_PATIENT && t->owner == 0) {
                Seen& seen = last_flags[i];
                if (seen.identity != identity)
                    seen.disease = t->patient.disease;
                const uint16_t q = t->patient.queue_room;
                const uint8_t queue_kind = q && room_index_ok(q) ? room_record(q)->kind : 0;
                const uint8_t step = t->patient.step != 0 ? t->patient.step : seen.step;
                seen = Seen{identity, t->patient.outcome_flags, t->patient.diagnosis_flags, seen.disease,
                            queue_kind != 0 ? queue_kind : seen.queue_kind, step};
                const uint32_t where = (uint32_t(t->x) << 16 | t->y) ^ t->state;
                auto& s = still[i];
                s.second = s.first == where ? s.second + 1 : 0;
                s.first = where;
                if (s.second > longest_still) {
                    longest_still = s.second;
                    longest_state = t->state;
                    char where_text[160];
                    std::snprintf(where_text, sizeof where_text,
                                  "patient %d at %d,%d room %d step %d queue room %d disease %d flags %#x/%#x", i,
                                  t->x >> 8, t->y >> 8, +t->room, +t->patient.step, +t->patient.queue_room,
                                  +t->patient.disease, +t->patient.outcome_flags, +t->patient.diagnosis_flags);
                    longest_where = where_text;
                }
                if (t->room != 0 && in_room[i] != t->room)
                    ++room_entries[static_cast<int>(t->room)];
                if (t->room != 0)
                    ++room_frames[static_cast<int>(t->room)];
                in_room[i] = t->room;
            }
        }
        if (h.incident != last_incident && h.incident != INCIDENT_NONE) {
            static const char* const NAMES[] = {"", " cold", " hot", " vomiting"};
            m.events += NAMES[h.incident & 3];
            ++incidents[h.incident & 3];
        }
        last_incident = h.incident;
        m.emergency = m.emergency || h.emergency_state != 0;
        m.visit = m.visit || h.visitor_state != 0;
        if (h.visitor_state == VIP_VISITING && last_visitor_state != VIP_VISITING)
            ++visits;
        last_visitor_state = h.visitor_state;
        if (books().month == month)
            continue;
        // A month has ended: what it left.
        month = books().month;
        m.month = static_cast<int>(months.size());
        m.balance = h.balance;
        m.loan = h.loan;
        m.arrived = h.patients - arrived_before;
        arrived_before = h.patients;
        m.cured = h.cures;
        m.died = h.deaths;
        int sent = 0;
        for (const RodadeziDisease& d : h.diseases)
            sent += d.sent_home;
        m.sent_home = sent;
        m.reputation = h.reputation;
        m.gp_queue = room_record(gp)->queue_length + room_record(gp2)->queue_length;
        m.pharmacy_queue = room_record(pharmacy)->queue_length;
        m.ward_queue = room_record(ward)->queue_length;
        int tired = 0, happy = 0, staff = 0, inside = 0, wear = 9999;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind == THING_STAFF && t->owner == 0) {
                tired += t->staff.tiredness;
                happy += t->happiness;
                ++staff;
            } else if (t->kind == THING_PATIENT && t->owner == 0) {
                ++inside;
            } else if (t->kind == THING_OBJECT && t->owner == 0 && t->object.room != 0 && t->object.strength > 0) {
                wear = std::min(wear, t->object.strength - t->object.uses);
            }
        }
        m.staff = staff;
        m.tired = staff ? tired / staff : 0;
        m.happy = staff ? happy / staff : 0;
        m.inside = inside;
        m.worst_wear = wear;
        m.progress = h.win_progress;
        // The quarter ends declare a win above; the bench keeps the year
        // end's screens shut, after which the game declares the win that
        // the progress shows.
        if (m.month % 12 == 11 && h.win_progress >= 100 && won_month < 0)
            won_month = m.month;
        m.income = books().graphs[1][0][11];
        m.expenses = books().graphs[2][0][11];
        m.market = h.market_share;
        months.push_back(m);
        m = Month{};
    }

    std::printf("mon  balance  loan  in cured died home gaveup refused  rep  gpQ phQ wdQ  inside staff tired happy "
                "wear prog  income expense share events\n");
    for (const Month& r : months)
        std::printf("%3d %8d %5d %3d %5d %4d %4d %6d %7d %4d  %3d %3d %3d  %6d %5d %5d %5d %4d %4d %7d %7d %5d %s\n",
                    r.month, r.balance, r.loan, r.arrived, r.cured, r.died, r.sent_home, r.gave_up, r.refused,
                    r.reputation, r.gp_queue, r.pharmacy_queue, r.ward_queue, r.inside, r.staff, r.tired, r.happy,
                    r.worst_wear, r.progress, r.income, r.expenses, r.market,
                    (std::string(r.emergency ? " emergency" : "") + (r.visit ? " visit" : "") + r.events).c_str());
    std::printf("won at month %d; longest a patient stood still: %d frames (state %d, %s)\n", won_month,
                longest_still, longest_state, longest_where.c_str());
    for (const auto& [n, f] : gp_staffed)
        std::printf("frames with %d doctors in the consulting rooms: %d\n", n, f);
    std::printf("guesses asked %d, untreatable calls %d, visits %d\n", guesses, untreatable_calls, visits);
    std::printf("incidents: %d too cold, %d too hot, %d vomit waves; radiators %d\n", incidents[1], incidents[2],
                incidents[3], +h.radiators_bought);
    for (const auto& [why, n] : ends)
        std::printf("left: %-32s %d\n", why.c_str(), n);
    for (const auto& [d, n] : by_disease)
        std::printf("disease %2d: left %3d, cured %3d, died %3d (hospital: cures %d deaths %d sent home %d, charge %d, "
                    "earned %d)\n",
                    d, n[0], n[1], n[2], +h.diseases[d].cures, +h.diseases[d].deaths, +h.diseases[d].sent_home,
                    +h.diseases[d].charge, +h.diseases[d].earnings);
    for (int d = 0; d < DISEASE_COUNT; ++d)
        if (h.diseases[d].earnings != 0 && by_disease.count(d) == 0)
            std::printf("step %2d: charge %d, earned %d\n", d, +h.diseases[d].charge, +h.diseases[d].earnings);
    for (const auto& [room, n] : room_entries)
        std::printf("room %d (kind %d): %d entries, %ld frames inside\n", room, room_record(room)->kind, n,
                    room_frames[room]);
    ASSERT_EQ(static_cast<int>(months.size()), MONTHS);

    // Patients came every month and were seen, diagnosed, treated and
    // charged: every room had its patients and the books their income. In
    // the first half year the town is small (a few patients a month, shared
    // with the rivals), and one month may bring none.
    int arrived = 0, lowest = start_cash, early_months_without = 0;
    for (const Month& r : months) {
        if (r.month < 6)
            early_months_without += r.arrived == 0;
        else
            EXPECT_GT(r.arrived, 0) << "month " << r.month;
        arrived += r.arrived;
        lowest = std::min(lowest, r.balance);
    }
    EXPECT_LE(early_months_without, 1);
    EXPECT_GE(arrived, 5 * MONTHS / 2);
    for (const uint16_t room : {gp, gp2, pharmacy, ward})
        EXPECT_GT(room_entries[room], MONTHS) << "room kind " << int(room_record(room)->kind);
    EXPECT_GT(+h.diagnoses, arrived / 4);
    // A careful hospital cures far more than it kills; the money lasts.
    EXPECT_GT(+h.cures, 3 * h.deaths) << "cures " << +h.cures << ", deaths " << +h.deaths;
    EXPECT_GT(lowest, 0);
    EXPECT_GT(months.back().balance, start_cash);
    // Nobody stood in one place for good: a patient waiting in a queue
    // gives up within about a month.
    EXPECT_LT(longest_still, 3000) << "state " << longest_state << ", " << longest_where;
    // The level's goals (a good name, money and cures) are met within the
    // two years, and the quarterly check declares the win.
    EXPECT_GE(+h.reputation, 400);
    EXPECT_GE(+h.cures, 50);
    EXPECT_GE(won_month, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelOnePlay, testing::ValuesIn(SEEDS),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return info.param == 0 ? std::string("LevelSeed") : "Seed" + std::to_string(info.param);
                         });

} // namespace
