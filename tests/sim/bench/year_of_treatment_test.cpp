// A year of treatment in a bench hospital: a receptionist at his desk, a
// consultant in the GP's office and a nurse in the pharmacy, opened at
// once, on a level whose only arriving condition is one the pharmacy
// cures. Patients are served, diagnosed, treated and cured or killed by a
// wrong diagnosis; the books and the counts agree with each other, and the
// program run headless from a save of the hospital goes on the same way
// twice.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/saved_words.h"
#include "game/sim/staff.h"
#include "game/sim/treatment.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int CONDITION = 16;
constexpr int ROOM_PHARMACY = 11;
constexpr int ROOM_STAFF_ROOM = 25;
constexpr int DOSE_COST = 100;
constexpr int YEAR_TICKS = 18250;

// The category's amounts over the statement rows.
int64_t category_sum(const ControlBlock& c, uint8_t category, int rows)
{
    int64_t sum = 0;
    for (int i = 0; i < rows && i < STATEMENT_ROWS; ++i)
        if (c.statement[i].category == category)
            sum += c.statement[i].amount;
    return sum;
}

struct YearBench : SimBench {
    static BenchLevel level()
    {
        BenchLevel l =
            BenchLevel::staffed(2, 3, 0, 2,
                                {"#popn[0].Month.Change 0 30", "#visuals[0] 0",
                                 "#non_visuals[" + std::to_string(CONDITION - FIRST_NON_VISUAL_DISEASE) + "] 10",
                                 "#gbv.StartRating 100", "#gbv.StartCost " + std::to_string(DOSE_COST)});
        l.common = {"#gbv.AllocDelay 0", "#gbv.AllocRand 1", "#gbv.LeaveMax 3000"};
        return l;
    }
    static uint16_t place_desk()
    {
        for (int dy = 8; dy < 16; ++dy)
            for (int dx = 6; dx < 16; ++dx)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0))
                        return place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0);
        return 0;
    }
    // The kind's first applicant, given the qualifications, hired onto the
    // cell.
    uint16_t hire_as(int kind, uint16_t qualifications, uint16_t cell)
    {
        const uint16_t s = applicant(kind);
        EXPECT_NE(s, 0);
        if (s == 0)
            return 0;
        if (qualifications != 0)
            thing_record(s)->staff.qualifications = qualifications;
        return hire(0, kind, cell);
    }
    void open_hospital()
    {
        start(level());
        without_rivals();
        build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
        build_room(0, ROOM_PHARMACY, 6, 0, 9, 3);
        build_room(0, ROOM_STAFF_ROOM, 12, 0, 15, 3); // where tired staff rest
        const uint16_t desk = place_desk();
        ASSERT_NE(desk, 0);
        hire_as(STAFF_RECEPTIONIST, 0, thing_record(desk)->object.use_cells[USE_STAFF]);
        hire_as(STAFF_DOCTOR, QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT, room_cell(0, 1, 1));
        hire_as(STAFF_NURSE, 0, room_cell(0, 7, 1));
        // The hospital's policy: staff rest at half tiredness, and a patient
        // whose diagnosis stays short is treated on the best guess (a wrong
        // guess kills), never sent home for it.
        Rodadezi& h = *rodadezi_record(0);
        h.policy_rest_threshold = 500;
        h.policy_guess_threshold = 0;
        h.policy_send_home_threshold = 0;
        // The pharmacy has the condition's drug from the start, as research
        // would give it: the cure chance and dose cost of the level's keys.
        RodadeziDisease& d = h.diseases[CONDITION];
        d.treatable = 1;
        d.cure_percentage = static_cast<uint8_t>(level_tables().gbv.StartRating);
        d.drug_cost = static_cast<uint16_t>(level_tables().gbv.StartCost);
        post(0, CMD_RESET_COUNTDOWN);
        run(1);
    }
};

// The sounds the world plays in a frame, by effect.
std::map<Sound, int>& world_sounds()
{
    static std::map<Sound, int> sounds;
    return sounds;
}

// A patient in the pharmacy before a frame: whether its diagnosis is
// marked wrong, and its step.
struct InPharmacy {
    bool wrong;
    uint8_t step;
};

TEST_F(YearBench, AYearOfTreatmentKeepsItsCountsAndBooks)
{
    open_hospital();
    sound_hooks().play_world_sound = [](Sound effect) { ++world_sounds()[effect]; };
    const Rodadezi& h = *rodadezi_record(0);
    const ControlBlock& c = *control_block();
    const int arrived_before = h.patients;
    int64_t dose_costs = 0; // category 22 over the year
    std::set<int> conditions;
    int right_attempts = 0, wrong_attempts = 0;
    for (int f = 0; f < YEAR_TICKS; ++f) {
        const int rows = c.statement_rows;
        int64_t before = category_sum(c, MONEY_TREATMENT, rows);
        const int64_t oldest = category_sum(c, MONEY_TREATMENT, std::min(rows, 10));
        std::map<int, InPharmacy> in_pharmacy;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing& t = *thing_record(i); t.kind == THING_PATIENT && t.room != 0 &&
                                                   room_index_ok(static_cast<int>(t.room)) &&
                                                   room_record(static_cast<int>(t.room))->kind == ROOM_PHARMACY)
                in_pharmacy[i] = {(t.patient.diagnosis_flags & DIAGNOSIS_WRONG) != 0, t.patient.step};
        const int cures_before = +h.cures;
        world_sounds().clear();
        frame();
        // The ten oldest rows folded into the sum brought forward leave
        // the table. At the year's end the whole statement is closed: the
        // frame's doses cannot be read from it, and the year ends there.
        const bool folded = c.statement_rows < rows && rows == STATEMENT_ROWS - 1;
        const bool closed = c.statement_rows < rows && !folded;
        if (folded)
            before -= oldest;
        const int64_t frame_doses = closed ? 0 : category_sum(c, MONEY_TREATMENT, c.statement_rows) - before;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing& t = *thing_record(i); t.kind == THING_PATIENT && t.patient.disease != 0)
                conditions.insert(t.patient.disease); // 0 once its cure is counted
        // Each attempt of the frame: a patient of the pharmacy whose step
        // moved on. A right diagnosis is cured and goes home; a wrong one
        // is sent back with a loss that kills it, and the death is heard.
        int right = 0, wrong = 0;
        for (const auto& [i, was] : in_pharmacy) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_PATIENT || t.patient.step == was.step)
                continue;
            if (was.wrong) {
                ++wrong;
                EXPECT_EQ(+t.patient.step, 1) << "frame " << f << ": a wrong attempt sends patient " << i << " back";
                EXPECT_LE(t.patient.health + t.patient.health_pending, 0)
                    << "frame " << f << ": a wrong attempt kills patient " << i;
            } else {
                ++right;
                EXPECT_EQ(+t.patient.step, 0) << "frame " << f << ": patient " << i << " is cured and goes home";
                EXPECT_TRUE(t.patient.diagnosis_flags & DIAGNOSIS_CURED) << "frame " << f << ", patient " << i;
            }
        }
        if (c.statement_rows >= rows) { // a frame that folds the oldest rows counts them in the total only
            EXPECT_EQ(-frame_doses, DOSE_COST * (right + wrong)) << "frame " << f << ": one dose for each attempt";
        }
        dose_costs += closed ? -int64_t{DOSE_COST} * (right + wrong) : frame_doses;
        EXPECT_EQ(+h.cures - cures_before, right) << "frame " << f << ": a cure for each right attempt";
        EXPECT_EQ(world_sounds()[Sound::GOOD_NEWS], right) << "frame " << f;
        EXPECT_EQ(world_sounds()[Sound::PATIENT_DIES], wrong) << "frame " << f << ": sound 174 for each wrong attempt";
        right_attempts += right;
        wrong_attempts += wrong;
        if (closed)
            break;
    }
    EXPECT_GT(right_attempts, 0);
    EXPECT_GT(wrong_attempts, 0) << "the year brought wrong diagnoses";
    const RodadeziDisease& d = h.diseases[CONDITION];
    const int arrived = h.patients - arrived_before;
    EXPECT_EQ(conditions, std::set<int>{CONDITION}) << "one condition arrives";
    EXPECT_GT(arrived, 10);
    EXPECT_GT(+h.cures, 0) << "patients were cured";
    EXPECT_EQ(+h.cures, +d.cures) << "every cure is one of the condition's";
    EXPECT_LE(+d.cures + +h.deaths + +d.sent_home, arrived) << "nobody is counted twice";
    EXPECT_GT(+h.diseases[1].earnings, 0) << "the GP's examinations were paid";
    EXPECT_GT(+d.earnings, 0) << "the treatments were paid";
    // Each cure attempt books one dose; an attempt cures or kills.
    ASSERT_LT(dose_costs, 0);
    EXPECT_EQ(dose_costs % DOSE_COST, 0);
    const int64_t attempts = -dose_costs / DOSE_COST;
    // A patient whose wrong attempt came in the year's last days may still
    // be walking out of the pharmacy with its fatal loss held back.
    int dying = 0;
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing& t = *thing_record(i);
            t.kind == THING_PATIENT && t.patient.health > 0 && t.patient.health + t.patient.health_pending <= 0)
            ++dying;
    EXPECT_GE(attempts, +d.cures);
    EXPECT_LE(attempts, +d.cures + +h.deaths + dying);
}

// A save of the hospital half a year in: the program run headless from it
// twice ends in one state hash, and its last autosave holds cures that are
// all the condition's.
TEST_F(YearBench, TheProgramGoesOnFromASaveTheSameWayTwice)
{
    open_hospital();
    run(YEAR_TICKS / 2);
    ASSERT_GT(+rodadezi_record(0)->cures, 0);
    ASSERT_TRUE(save(3));
    std::string hashes[2];
    std::vector<uint8_t> autosave;
    for (std::string& hash : hashes) {
        const std::filesystem::path folder = program_folder();
        const ProgramRun r = run_program(folder, {"-S", "-G3"}, 1500);
        ASSERT_EQ(+r.exit_code, 0) << r.output;
        hash = r.hash;
        autosave = program_file(folder, "save/BENCH.h8");
    }
    EXPECT_EQ(hashes[0].size(), 8u);
    EXPECT_EQ(hashes[0], hashes[1]);
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    Rodadezi h;
    std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, 0), sizeof h);
    EXPECT_GT(+h.cures, 0);
    EXPECT_EQ(+h.cures, +h.diseases[CONDITION].cures);
}

} // namespace
