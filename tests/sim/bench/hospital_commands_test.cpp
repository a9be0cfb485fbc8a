// The hospital-record commands on machines of a network game: the same
// stream leaves every machine's records alike but for the fields only the
// local machine writes, and what one machine's pointer rests on never
// reaches the world the machines share.
#include <random>

#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

using HospitalCommands = SimBench;

TEST_F(HospitalCommands, TwoMachinesExecutingTheSameStreamKeepTheirRecordsAlike)
{
    start(BenchLevel::hospitals(2));
    start_machines(2);
    std::mt19937 rng(38);
    std::vector<CommandRecord> stream[2];
    for (auto& s : stream)
        for (int f = 0; f < 400; ++f) {
            CommandRecord r{};
            switch (rng() % 5) {
            case 0: // every slider, in and out of its range
                r.code = CMD_SET_POLICY;
                r.arg1 = static_cast<uint16_t>(rng() % 7);
                r.arg2 = static_cast<uint16_t>(rng() % 2200);
                break;
            case 1:
                r.code = CMD_SET_TOWN_MAP_BITS;
                r.arg1 = static_cast<uint16_t>(1 + rng() % 10);
                break;
            case 2:
                r.code = CMD_TOGGLE_FOCUS_DISEASE;
                r.arg1 = static_cast<uint16_t>(rng() % 50);
                break;
            case 3:
                r.code = CMD_RESET_COUNTDOWN;
                break;
            default:
                break;
            }
            s.push_back(r);
        }
    run_machines(400, [&](int p, int f) { return stream[p][static_cast<size_t>(f)]; });
    expect_machines_alike();
    // The stream did change the records on both machines.
    for (int k = 0; k < 2; ++k)
        machine_state(k, [] {
            for (int p = 0; p < 2; ++p) {
                const Rodadezi& h = *rodadezi_record(p);
                EXPECT_NE(+h.policy_certainty, 1000) << p;
                EXPECT_LE(+h.policy_send_home_threshold, +h.policy_guess_threshold) << p;
                EXPECT_GE(+h.policy_certainty, 1000) << p;
                EXPECT_LE(+h.policy_certainty, 2000) << p;
            }
        });
}

TEST_F(HospitalCommands, ThePointerOfOneMachineOnAnArmedIconLeavesTheThingsAlike)
{
    start(BenchLevel::hospitals(2));
    // A patient of player 0 in the hall, thirsty: its icon waits for a
    // pointer.
    const uint16_t patient = allocate_thing(RESERVE_PATIENT);
    ASSERT_NE(patient, 0);
    Thing& t = *thing_record(patient);
    t.kind = THING_PATIENT;
    t.owner = 0;
    t.patient.health = 900;
    t.x = static_cast<uint16_t>(cell_column(start_cell(0)) << 8 | 0x80);
    t.y = static_cast<uint16_t>(cell_row(start_cell(0)) << 8 | 0x80);
    link_thing_to_tile(patient, t.x, t.y);
    set_status_icon(patient, ICON_THIRSTY);
    ASSERT_LT(t.icon, 0);
    start_machines(2);
    // Machine 1's pointer rests on the patient every frame, as the view's
    // pointer test finds it.
    run_machines(
        150, [](int, int) { return CommandRecord{}; },
        [patient](int k) {
            if (k == 1)
                restart_status_icon(patient);
        });
    expect_machines_alike();
    EXPECT_EQ(machines[0].areas[AREA_THING], machines[1].areas[AREA_THING]);
    machine_state(1, [patient] {
        uint16_t frame = 0;
        EXPECT_EQ(icon_attention().thing, patient) << "machine 1 shows the icon";
        EXPECT_TRUE(shown_icon_frame(patient, frame)) << "while the pointer rests on it";
        EXPECT_EQ(thing_record(patient)->icon, -ICON_THIRSTY);
    });
    machine_state(0, [patient] { EXPECT_EQ(icon_attention().thing, 0) << "machine 0's pointer was elsewhere"; });
}

} // namespace
