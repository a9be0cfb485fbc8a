// The menu bar's lock in the whole program (recorded level 1,
// tests/ui/program_run.h): the build, furnish, hire and confirmation
// windows lock the drop-down menus while they are open, and every way a
// player leaves one of them unlocks the menus again, so that a speed chosen
// from the Options menu afterwards is posted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

// Options (its title at (120, 10)), down its list to the speed submenu's
// row, across into the submenu and down to its second row, the slow speed.
const std::string CHOOSE_SPEED = "+600 move to 120 10\n+100 down left\n+100 move to 120 158\n+100 move to 260 158\n"
                                 "+100 move to 260 176\n+100 up left\n";

std::string open(const std::string& entry, const std::string& window)
{
    return click("panel." + entry) + "+0 wait window " + window + "\n";
}

std::string listed(const ProgramRun& r)
{
    std::string out;
    for (const Posted& p : commands(r))
        out += std::to_string(p.code) + " ";
    return out;
}

bool posted(const ProgramRun& r, uint8_t code)
{
    const std::vector<Posted> c = commands(r);
    return std::any_of(c.begin(), c.end(), [&](const Posted& p) { return p.code == code; });
}

struct WayOut {
    const char* name;
    std::string steps;
    uint8_t leaving_command; // what the way out posts
};

TEST(MenuLockProgram, EveryWayOutOfALockingWindowUnlocksTheMenus)
{
    const std::string shift_esc = "+300 press SHIFT\n+50 press ESC\n+50 release ESC\n+50 release SHIFT\n"
                                  "+0 wait window confirm\n";
    const WayOut cases[] = {
        {"hire-closed", open("hire", "hire") + click("hire.close"), CMD_END_BUILD},
        // The tick hires the doctor shown; he is put down in the corridor.
        {"hire-hired", hire_a_doctor() + click("300 300"), CMD_DROP_PERSON},
        {"hire-esc", open("hire", "hire") + key("ESC"), CMD_END_BUILD},
        {"build-closed", open("build", "build") + click("build.close"), CMD_CLOSE_BUILD_WINDOW},
        {"build-room-chosen", open("build", "build") + click("build.category_1") + click("build.row_1"),
         CMD_NEW_BLUEPRINT},
        {"furnish-cancelled", open("furnish", "furnish") + click("furnish.cancel"), CMD_CLOSE_FURNISH_WINDOW},
        {"furnish-confirmed", open("furnish", "furnish") + click("furnish.plus_1") + click("furnish.confirm"),
         CMD_PLACE_ORDERED_OBJECTS},
        {"confirm-no", shift_esc + click("confirm.no"), CMD_CONFIRM_NO},
        {"confirm-esc", shift_esc + key("ESC"), CMD_CONFIRM_NO},
    };
    for (const WayOut& c : cases) {
        const ProgramRun r = record(std::string("menu-lock-") + c.name, c.steps + "+0 wait screen game\n" + CHOOSE_SPEED, 250);
        EXPECT_TRUE(posted(r, c.leaving_command)) << c.name << ": " << listed(r) << r.output;
        EXPECT_TRUE(posted(r, CMD_SET_SPEED)) << c.name << ": the menus stayed locked";
        fs::remove_all(r.data);
    }
}

} // namespace
