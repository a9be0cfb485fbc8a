// Saving in a network game: no machine writes a file, and the save key
// changes nothing of the shared world on the machine whose player pressed
// it (before a save over a used slot a single-player game puts down the
// person the player carries; in a network game only that player's machine
// would, and the machines would part).
#include <gtest/gtest.h>

#include "game/core/command_codes.h"
#include "game/settings/options.h"
#include "game/ui/screens/save_slots.h"
#include "sim_bench.h"

namespace {

// Whether the person in hand is a hired doctor picked up again (true) or
// an applicant just hired and not yet put down.
struct NetworkSaves : SimBench, testing::WithParamInterface<bool> {};

TEST_P(NetworkSaves, TheSaveKeyOverAUsedSlotLeavesTheCarriedPersonInHandOnEveryMachine)
{
    const bool picked_up = GetParam();
    start(BenchLevel::staffed(1, 2, 1, 1, {}, 2));
    uint16_t doctor = applicant(STAFF_DOCTOR);
    ASSERT_NE(doctor, 0);
    if (picked_up)
        doctor = hire(1, STAFF_DOCTOR, start_cell(1));
    start_machines(2);
    const int slot = shell_options().quick_slot;
    machine_state(1, [&] { mark_slot_used(slot); });
    const auto script = [&](int player, int f) {
        CommandRecord r{};
        if (player == 1 && f == 0) {
            r.code = picked_up ? CMD_PICK_UP_STAFF : CMD_HIRE_STAFF;
            r.arg1 = picked_up ? doctor : static_cast<uint16_t>(STAFF_DOCTOR);
            r.arg2 = picked_up ? 0 : doctor;
        }
        if (player == 1 && f == 2) {
            r.code = CMD_SAVE_GAME;
            r.arg1 = static_cast<uint16_t>(slot);
        }
        return r;
    };
    run_machines(4, script);
    expect_machines_alike();
    for (int k = 0; k < 2; ++k)
        machine_state(k, [&] {
            SCOPED_TRACE(k);
            EXPECT_EQ(+rodadezi_record(1)->held_thing, doctor) << "the person left the player's hand";
            EXPECT_EQ(+thing_record(doctor)->state, STAFF_STATE_CARRIED);
        });
    EXPECT_FALSE(std::filesystem::exists(platform::files().host_path(save_file(slot)))) << "a network game wrote a file";
}

INSTANTIATE_TEST_SUITE_P(PersonInHand, NetworkSaves, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "PickedUp" : "JustHired"; });

} // namespace
