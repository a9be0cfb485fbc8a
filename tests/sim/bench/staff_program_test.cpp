// Staff seen from outside: the autosaves a headless run of the program
// writes hold the hire list of the sample level and the month end's wages.
#include <cstring>
#include <vector>

#include "game/core/books.h"
#include "game/files/save_game.h"
#include "game/sim/rivals.h"
#include "game/sim/staff.h"
#include "sim_bench.h"

namespace {

using StaffProgram = SimBench;

Thing saved_thing(const std::vector<uint8_t>& autosave, int index)
{
    Thing t;
    std::memcpy(&t, autosave.data() + SimBench::in_region(ROW_THING, sizeof(Thing) * static_cast<size_t>(index)),
                sizeof t);
    return t;
}

ControlBlock saved_control(const std::vector<uint8_t>& autosave)
{
    ControlBlock c;
    std::memcpy(&c, autosave.data() + SimBench::in_region(ROW_CONTROL, 0), sizeof c);
    return c;
}

// Level 1 of the sample data: its staff row for month 0 asks for 6 nurses,
// 8 doctors, 4 handymen and 6 receptionists, who are all still on the list
// at the first autosave (nobody's time on it runs out within a month) or
// hired from it by the rival hospitals.
TEST_F(StaffProgram, TheSampleLevelsDay28AutosaveHoldsTheMonthZeroApplicants)
{
    const std::filesystem::path folder = sample_data_folder();
    const ProgramRun r = run_program(folder, {"-L1"}, 1400, CLOSE_BRIEFING, "FULL");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<uint8_t> autosave = program_file(folder, std::string("save/") + PLAYER_NAME + ".h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    EXPECT_EQ(+saved_control(autosave).month, 0);
    EXPECT_EQ(+saved_control(autosave).day, 28);

    // A rival's hire leaves the list and is only counted in its hospital.
    int applicants[HIRE_LIST_KINDS] = {};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi h;
        std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, sizeof(Rodadezi) * static_cast<size_t>(p)),
                    sizeof h);
        if (h.player_type == PLAYER_TYPE_COMPUTER)
            for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind)
                applicants[kind] += h.staff_per_kind[kind];
    }
    int staff_elsewhere = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing t = saved_thing(autosave, i);
        if (t.kind != THING_STAFF)
            continue;
        if (t.owner == HIRE_LIST_OWNER && t.state == STAFF_STATE_ON_HIRE_LIST && t.sub_kind < HIRE_LIST_KINDS)
            ++applicants[t.sub_kind];
        else
            ++staff_elsewhere;
    }
    const int expected[HIRE_LIST_KINDS] = {6, 8, 4, 6};
    for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind)
        EXPECT_EQ(applicants[kind], expected[kind]) << "kind " << kind;
    EXPECT_EQ(staff_elsewhere, 0);
}

// A doctor hired in January is paid at January's month end: February's
// day-28 autosave of a run from that save holds one wage row of his wage,
// dated day 31 of month 0.
TEST_F(StaffProgram, TheProgramsFebruaryAutosaveBooksTheWageOfAHiredDoctor)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    const uint16_t doctor = hire(0, STAFF_DOCTOR, start_cell(0));
    ASSERT_NE(doctor, 0);
    const int32_t wage = thing_record(doctor)->staff.wage;
    ASSERT_GT(wage, 0);
    ASSERT_TRUE(save(3));
    const std::filesystem::path folder = program_folder();
    const ProgramRun r = run_program(folder, {"-S", "-G3"}, 2950);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<uint8_t> autosave = program_file(folder, std::string("save/") + PLAYER_NAME + ".h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    const ControlBlock c = saved_control(autosave);
    EXPECT_EQ(+c.month, 1);
    EXPECT_EQ(+c.day, 28);
    int rows = 0;
    for (int i = 0; i < c.statement_rows; ++i) {
        if (c.statement[i].category != MONEY_WAGES)
            continue;
        ++rows;
        EXPECT_EQ(+c.statement[i].amount, -wage);
        EXPECT_EQ(+c.statement[i].day, 31);
        EXPECT_EQ(+c.statement[i].month, 0);
    }
    EXPECT_EQ(rows, 1);
}

} // namespace
