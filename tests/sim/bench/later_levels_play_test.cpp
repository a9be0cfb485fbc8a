// The later levels' features played through the commands a player gives:
// a hospital of the bench's level with a consulting room, a pharmacy, a
// psychiatrist's room, a staff room, a ward, an operating theatre and a
// research room is built and staffed (two surgeons, a psychiatrist, a
// researcher), research is shared out on the research screen's command, and
// fourteen months run while the player answers every fax as it comes: an
// emergency is accepted, VIPs are invited in, an epidemic is covered up, the
// results are read. The level brings surgical, psychiatric and contagious
// patients, an emergency, an earthquake and frequent visits. Each feature
// must start, reach the player, and end as its rules say.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/level_tables.h"
#include "game/sim/research.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/visitors.h"
#include "game/ui/screens/fax.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

constexpr int OBJECT_DESK = 11;

struct LaterPlay : SimBench {
    static Rodadezi& hospital() { return *rodadezi_record(0); }

    static uint16_t pick(int kind, uint16_t qualification)
    {
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind == THING_STAFF && t->sub_kind == kind && t->owner == HIRE_LIST_OWNER &&
                t->state == STAFF_STATE_ON_HIRE_LIST && (qualification == 0 || (t->staff.qualifications & qualification)))
                return static_cast<uint16_t>(i);
        }
        return 0;
    }
    uint16_t hire_onto(int kind, uint16_t qualification, uint16_t cell)
    {
        const uint16_t staff = pick(kind, qualification);
        EXPECT_NE(staff, 0) << "no applicant of kind " << kind << " qualified " << qualification;
        if (staff == 0)
            return 0;
        post(0, CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        frame();
        post(0, CMD_DROP_PERSON, cell, staff);
        frame();
        return staff;
    }
};

TEST_F(LaterPlay, FourteenMonthsOfResearchSurgeryPsychiatryAndEvents)
{
    constexpr int PHARMACY_CONDITION = 16, SURGICAL_CONDITION = 18, PSYCHIATRIC_CONDITION = 22;
    constexpr int SCANNER = 14, X_RAY = 42; // the diagnosis machines the level lets research find
    start(BenchLevel::staffed(
        6, 12, 2, 2,
        {"#staff_levels[0].ShrkRate.SurgRate.RschRate.ConsRate.JrRate 2 2 2 4 3", "#towns[1].StartCash 100000",
         "#popn[0].Month.Change 0 12", "#non_visuals[0] 10", "#non_visuals[2] 10", "#non_visuals[6] 10",
         "#expertise[36].RschReqd 3000", "#expertise[37].RschReqd 3000",
         "#emergency_control[0].StartMonth.EndMonth 1 3",
         "#emergency_control[0].Min.Max.Illness.PercWin.Bonus 3 4 16 50 500", "#gbv.MayorLaunch 40",
         "#quake_control[0].StartMonth.EndMonth.Severity 2 4 4", "#expertise[16].ContRate 60",
         "#objects[55].StartAvail 1"}));
    Rodadezi& h = hospital();
    ASSERT_EQ(+h.object_kinds[SCANNER].available, 0);
    ASSERT_EQ(+h.object_kinds[X_RAY].available, 0);

    // Doors in the top walls: the first row opens onto the corridor along
    // the building's north wall, the second onto the corridor between the
    // rows; the gaps between the rooms join the corridors.
    const uint16_t gp = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t pharmacy = build_room(0, ROOM_KIND_PHARMACY, 5, 0, 8, 3);
    const uint16_t psych = build_room(0, ROOM_KIND_PSYCHIATRY, 10, 0, 14, 4);
    const uint16_t staff_room = build_room(0, ROOM_KIND_STAFF_ROOM, 16, 0, 19, 3);
    const uint16_t ward = build_room(0, ROOM_KIND_WARD, 0, 7, 5, 12);
    const uint16_t theatre = build_room(0, ROOM_KIND_OPERATING_THEATRE, 7, 7, 12, 12);
    const uint16_t research = build_room(0, ROOM_KIND_RESEARCH, 14, 7, 18, 11);
    ASSERT_TRUE(gp && pharmacy && psych && research && ward && theatre && staff_room);
    // The reception desk in the corridor along the south wall.
    uint16_t desk_cell = 0;
    for (int dx = 4; dx < 16 && !desk_cell; ++dx)
        for (int o = 0; o < 4 && !desk_cell; ++o)
            if (can_place_object(room_cell(0, dx, 13), OBJECT_DESK, o, 0)) {
                post(0, CMD_PLACE_OBJECT, room_cell(0, dx, 13), static_cast<uint16_t>(OBJECT_DESK | o << 8));
                frame();
                desk_cell = room_cell(0, dx, 13);
            }
    ASSERT_NE(desk_cell, 0);
    uint16_t desk = 0;
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i); t->kind == THING_OBJECT && t->sub_kind == OBJECT_DESK && t->owner == 0)
            desk = static_cast<uint16_t>(i);
    ASSERT_NE(desk, 0);
    hire_onto(STAFF_RECEPTIONIST, 0, thing_record(desk)->object.use_cells[USE_STAFF]);
    hire_onto(STAFF_DOCTOR, QUALIFIED_SURGEON, room_cell(0, 9, 9));
    hire_onto(STAFF_DOCTOR, QUALIFIED_SURGEON, room_cell(0, 10, 9));
    hire_onto(STAFF_DOCTOR, QUALIFIED_PSYCHIATRIST, room_cell(0, 12, 2));
    hire_onto(STAFF_DOCTOR, QUALIFIED_RESEARCHER, room_cell(0, 16, 9));
    hire_onto(STAFF_DOCTOR, 0, room_cell(0, 1, 1));
    hire_onto(STAFF_NURSE, 0, room_cell(0, 6, 1));
    hire_onto(STAFF_NURSE, 0, room_cell(0, 2, 9));
    hire_onto(STAFF_NURSE, 0, room_cell(0, 17, 13));
    hire_onto(STAFF_HANDYMAN, 0, room_cell(0, 18, 13));
    post(0, CMD_RESET_COUNTDOWN);
    frame();
    ASSERT_EQ(+h.open, 1);
    // The research screen's shares: everything on diagnosis machines and
    // on improving the machines there are.
    for (const auto& [category, share] : {std::pair{0, 0}, {2, 0}, {4, 0}, {1, 60}, {3, 40}}) {
        post(0, CMD_SET_RESEARCH_SHARE, static_cast<uint16_t>(category), static_cast<uint16_t>(share));
        frame();
    }
    ASSERT_EQ(+h.research_allocation[1], 60);
    ASSERT_EQ(+h.research_allocation[3], 40);

    struct Seen {
        bool offer = false, helicopter = false, settled = false, emergency_read = false;
        bool epidemic = false, covered_up = false, inspector = false, inspection_read = false;
        int visits = 0, vip_verdicts_read = 0;
        bool quake = false, quake_over = false;
        int emergency_total = 0, emergency_saved = 0;
        int32_t balance_before_settling = 0;
        int32_t emergency_bonus = 0;
    } seen;
    int month = control_block()->month;
    int months = 0;
    int last_visitor = 0;
    std::printf("mon balance  rep cures deaths pool   scanner x-ray  surg psych pharm\n");
    for (int f = 0; f < 40000 && months < 14; ++f) {
        if (const uint16_t offer = newest_call(CALL_EMERGENCY_OFFER); offer != 0 && h.emergency_state == 0) {
            seen.offer = true;
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, offer);
        } else if (newest_call(CALL_VIP_INVITATION) != 0 && h.visitor_state == VIP_INVITED) {
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_VIP, 0);
        } else if (const PlayerCall* epidemic = first_call(CALL_EPIDEMIC)) {
            answer_call(*epidemic, FAX_COVER_UP);
            seen.covered_up = seen.covered_up || h.coverup_running != 0;
            continue;
        } else if (const PlayerCall* verdict = first_call(CALL_VERDICT)) {
            // The result fax opened from its icon, which ends what it tells of.
            const uint16_t what = verdict->argument;
            post(0, CMD_PLAYER_CALL, verdict->kind, verdict->sequence);
            frame();
            main_loop_state().mode = MODE_GAME;
            if (what == 1) {
                seen.emergency_read = h.emergency_state == 0;
            } else if (what == 2) {
                seen.vip_verdicts_read += h.visitor_state == 0;
            } else if (what == 3) {
                seen.inspection_read = h.inspection_due == 0 && h.epidemic_condition == 0;
            }
            continue;
        } else if (const PlayerCall* decision = first_call(CALL_PATIENT_DECISION)) {
            answer_call(*decision, FAX_PATIENT_GUESS);
            continue;
        } else if (const PlayerCall* untreatable = first_call(CALL_UNTREATABLE_PATIENT)) {
            answer_call(*untreatable, FAX_SEND_HOME);
            continue;
        } else {
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i); t->kind == THING_STAFF && t->owner == 0 &&
                                                     (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN)) {
                    const int raise = std::max(t->staff.wage_asked - t->staff.wage, t->staff.wage / 10);
                    post(0, CMD_GRANT_RAISE, static_cast<uint16_t>(i), static_cast<uint16_t>(raise));
                    break;
                }
        }
        const int32_t balance = h.balance;
        const int8_t emergency = h.emergency_state;
        frame();
        main_loop_state().mode = MODE_GAME;
        seen.helicopter = seen.helicopter || h.emergency_state == EMERGENCY_UNDER_WAY;
        if (emergency != 1 && h.emergency_state == 1) {
            seen.settled = true;
            seen.emergency_total = h.emergency_total;
            seen.emergency_saved = h.emergency_saved;
            seen.balance_before_settling = balance;
            seen.emergency_bonus = h.emergency_bonus;
            EXPECT_NE(newest_call(CALL_VERDICT), 0) << "the result is faxed";
        }
        seen.epidemic = seen.epidemic || h.epidemic_condition == PHARMACY_CONDITION;
        seen.inspector = seen.inspector || h.inspector_present != 0;
        if (h.visitor_state == VIP_VISITING && last_visitor != VIP_VISITING)
            ++seen.visits;
        last_visitor = h.visitor_state;
        seen.quake = seen.quake || disaster_state().phase != 0;
        seen.quake_over = seen.quake && disaster_state().phase == 0 && disaster_state().scheduled == 0;
        if (control_block()->month == month)
            continue;
        month = control_block()->month;
        ++months;
        std::printf("%3d %7d %4d %5d %6d %6d %d/%2d/%2d %d/%2d/%2d %5d %5d %5d\n", months, h.balance, h.reputation,
                    h.cures, h.deaths, h.research_points_waiting, h.object_kinds[SCANNER].available,
                    h.object_kinds[SCANNER].improvement, h.object_kinds[SCANNER].strength,
                    h.object_kinds[X_RAY].available, h.object_kinds[X_RAY].improvement,
                    h.object_kinds[X_RAY].strength, +h.diseases[SURGICAL_CONDITION].cures,
                    +h.diseases[PSYCHIATRIC_CONDITION].cures, +h.diseases[PHARMACY_CONDITION].cures);
    }
    std::printf("emergency: %d of %d saved, bonus %d each; visits %d, verdicts read %d\n", seen.emergency_saved,
                seen.emergency_total, seen.emergency_bonus, seen.visits, seen.vip_verdicts_read);
    ASSERT_EQ(months, 14);

    // Research found both diagnosis machines, then improved them; with
    // nothing left to find the category was marked done.
    EXPECT_EQ(+h.object_kinds[SCANNER].available, 1);
    EXPECT_EQ(+h.object_kinds[X_RAY].available, 1);
    EXPECT_GT(h.object_kinds[SCANNER].improvement + h.object_kinds[X_RAY].improvement, 0);
    EXPECT_EQ(+h.research_allocation[1], RESEARCH_EXHAUSTED);
    // The specialists cured their patients: surgery after the ward, the
    // psychiatrist's couch, and the pharmacy.
    EXPECT_GT(+h.diseases[SURGICAL_CONDITION].cures, 0);
    EXPECT_GT(+h.diseases[PSYCHIATRIC_CONDITION].cures, 0);
    EXPECT_GT(+h.diseases[PHARMACY_CONDITION].cures, 0);
    // The emergency: offered, accepted, flown in, settled when its time ran
    // out, its result faxed and read.
    EXPECT_TRUE(seen.offer);
    EXPECT_TRUE(seen.helicopter);
    EXPECT_TRUE(seen.settled);
    EXPECT_TRUE(seen.emergency_read);
    EXPECT_GE(seen.emergency_total, 3);
    EXPECT_LE(seen.emergency_saved, seen.emergency_total);
    // The epidemic: faxed when a contagious patient was diagnosed, covered
    // up, inspected, its verdict faxed and read, and over.
    EXPECT_TRUE(seen.epidemic);
    EXPECT_TRUE(seen.covered_up);
    EXPECT_TRUE(seen.inspector);
    EXPECT_TRUE(seen.inspection_read);
    // VIPs came again and again, each visit ending with its verdict.
    EXPECT_GE(seen.visits, 2);
    EXPECT_GE(seen.vip_verdicts_read, seen.visits - 1);
    // The earthquake came in its window and ended.
    EXPECT_TRUE(seen.quake);
    EXPECT_TRUE(seen.quake_over);
}

} // namespace
