// Staff in a running game: the hire list at the level start, hiring and
// putting down by commands with their money, picking up, claims, the
// refused commands, and the staff commands on two machines.
#include <vector>

#include "game/core/books.h"
#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/settings/language.h"
#include "game/sim/patients.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "sim_bench.h"

namespace {

using StaffBench = SimBench;

// What the local player's statement booked in a category.
int32_t booked(uint8_t category)
{
    // The loop re-checks for a null block before each row, so no block gives 0. Every matching row
    // adds in, so two fee rows of -1200 would sum to -2400.
    const ControlBlock* c = control_block();
    int32_t sum = 0;
    for (int i = 0; c && i < c->statement_rows; ++i)
        if (c->statement[i].category == category)
            sum += c->statement[i].amount;
    return sum;
}

// Counts staff things with this owner and state, from slot 1 up. Passing HIRE_LIST_OWNER counts
// applicants rather than a player's staff.
int count_staff(int owner, uint8_t state)
{
    int n = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        // The comparison adds 1 for each match and 0 otherwise.
        n += t->kind == THING_STAFF && t->owner == owner && t->state == state;
    }
    return n;
}

TEST_F(StaffBench, TheLevelStartPutsTheMonthZeroApplicantsOnTheList)
{
    // 3 nurses, 4 doctors, 2 handymen and 1 receptionist make the 10 applicants counted here. Both
    // the thing scan and the list's own counter must agree.
    start(BenchLevel::staffed(3, 4, 2, 1));
    EXPECT_EQ(count_staff(HIRE_LIST_OWNER, STAFF_STATE_ON_HIRE_LIST), 10);
    EXPECT_EQ(+hire_list().applicants, 10);
    for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind)
        EXPECT_EQ(+hire_list().applicants_of_kind[kind], +hire_list().targets[kind]) << kind;

    // An applicant whose time on the list has passed leaves it.
    const uint16_t nurse = applicant(STAFF_NURSE);
    // Two ticks ahead, so the run of five frames passes the leaving tick. The slot is freed, the
    // total drops from 10 to 9, and the nurses drop from 3 to 2.
    thing_record(nurse)->staff.leave_hire_list_tick = static_cast<int32_t>(game_clock().tick + 2);
    run(5);
    EXPECT_EQ(+thing_record(nurse)->kind, THING_FREE);
    EXPECT_EQ(+hire_list().applicants, 9);
    EXPECT_EQ(+hire_list().applicants_of_kind[STAFF_NURSE], 2);
}

// The face bank's part counts come from the shell's bank: eighteen pictures
// of each of its three parts in the sample data; none outside 0..2. The
// applicants' three bank parts are drawn below them, and not all alike.
TEST_F(StaffBench, ApplicantsDrawTheirFaceBankPartsBelowTheBanksCounts)
{
    // Checked before start(), so the counts come from the bank alone. The out-of-range parts -1
    // and 3 give 0.
    for (int part = 0; part < 3; ++part)
        EXPECT_EQ(interface_hooks().face_part_count(part), 18) << part;
    EXPECT_EQ(interface_hooks().face_part_count(-1), 0);
    EXPECT_EQ(interface_hooks().face_part_count(3), 0);
    start(BenchLevel::staffed(3, 4, 2, 1));
    int above_zero = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing& t = *thing_record(i);
        if (t.kind != THING_STAFF || t.owner != HIRE_LIST_OWNER)
            continue;
        for (int part = 0; part < 3; ++part) {
            // Entries 3 to 5 of face_parts hold the three bank parts, and each must stay below the
            // part's count of 18.
            EXPECT_LT(+t.staff.face_parts[3 + part], 18) << i;
            above_zero += t.staff.face_parts[3 + part] != 0;
        }
    }
    // A single non-zero part among all the applicants is enough to show the parts are drawn.
    EXPECT_GT(above_zero, 0) << "the parts are drawn, not all part 0";
}

TEST_F(StaffBench, AStaffMemberPutDownInTheCorridorGoesIdle)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    // start_cell(0) is corridor, not a room, so the put-down leaves him wandering.
    const uint16_t doctor = hire(0, STAFF_DOCTOR, start_cell(0));
    EXPECT_EQ(+thing_record(doctor)->state, STAFF_STATE_WANDER);
}

// A doctor fired at work walks out of his room and on to the entrance,
// where he stands to leave.
TEST_F(StaffBench, AFiredDoctorWalksOutOfHisRoomToTheEntrance)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    without_rivals();
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    const uint16_t office = build_room(0, ROOM_KIND_GP_OFFICE, 0, 0, 4, 4);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 2, 2));
    run(5);
    ASSERT_EQ(+thing_record(doctor)->room, office);
    // The entrance must exist and have a door cell, or the last check of his cell would prove
    // nothing.
    const Room* entrance = room_record(rodadezi_record(0)->entrance_rooms[0]);
    ASSERT_TRUE(entrance && entrance->door_cell != 0);
    // Reason 0 is an ordinary dismissal. Reasons 2 and 7 are refused in the wrong-thing cases
    // further down.
    post(0, CMD_FIRE_STAFF, doctor, 0);
    bool out = false, leaving = false;
    // The loop stops at the first frame he is leaving, with a cap of 4000 frames. `out` is sticky,
    // so having been in room 0 on any frame counts even if he is back in a room later.
    for (int f = 0; f < 4000 && !leaving; ++f) {
        frame();
        const Thing& t = *thing_record(doctor);
        out = out || t.room == 0;
        leaving = t.state == STAFF_STATE_LEAVING;
    }
    EXPECT_TRUE(out) << "he leaves his room";
    ASSERT_TRUE(leaving) << "state " << +thing_record(doctor)->state;
    EXPECT_EQ(thing_cell(*thing_record(doctor)), +entrance->door_cell);
}

TEST_F(StaffBench, TheSampleDataNamesEveryApplicantTheListCanDraw)
{
    // Surnames: a first part by the first-name index 0..32 (section 8), a
    // second part by the surname index 0..25 (section 9).
    EXPECT_GE(language_section_count(8), 33);
    EXPECT_GE(language_section_count(9), 26);
    EXPECT_NE(language_text(8, 32), nullptr);
    EXPECT_NE(language_text(9, 25), nullptr);
}

TEST_F(StaffBench, AHireCostsItsFeeOnceAndMovingHimCostsNothing)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    const int32_t balance = rodadezi_record(0)->balance;
    const uint16_t doctor = hire(0, STAFF_DOCTOR, start_cell(0));
    const Thing& t = *thing_record(doctor);
    ASSERT_EQ(+t.owner, 0);
    EXPECT_NE(+t.state, STAFF_STATE_CARRIED);
    EXPECT_EQ(thing_cell(t), start_cell(0));
    // The fee is 1.2 wages in integer division: a wage of 1005 gives 12060 / 10 = 1206. The
    // balance, the statement and the counters below all follow from this one value.
    const int32_t fee = t.staff.wage * 12 / 10;
    EXPECT_EQ(+rodadezi_record(0)->balance, balance - fee);
    EXPECT_EQ(booked(MONEY_HIRE_FEE), -fee);
    // The level lists a single doctor, so hiring him empties the list.
    EXPECT_EQ(+hire_list().applicants, 0);
    EXPECT_EQ(+rodadezi_record(0)->staff_employed, 1);
    EXPECT_EQ(+rodadezi_record(0)->staff_per_kind[STAFF_DOCTOR], 1);
    EXPECT_EQ(+rodadezi_record(0)->held_thing, 0);

    // Picked up and put down again elsewhere: no fee, no counters moved.
    post(0, CMD_PICK_UP_STAFF, doctor);
    // The command only takes effect when the next frame processes it, and the player's held thing
    // then names him.
    frame();
    EXPECT_EQ(+t.state, STAFF_STATE_CARRIED);
    EXPECT_EQ(+rodadezi_record(0)->held_thing, doctor);
    const uint16_t elsewhere = room_cell(0, 5, 5);
    // The put-down takes the cell first and the thing second; the pick-up took the thing alone.
    post(0, CMD_DROP_PERSON, elsewhere, doctor);
    frame();
    EXPECT_EQ(thing_cell(t), elsewhere);
    // The balance still stands at its value after the fee, so moving him charged nothing.
    EXPECT_EQ(+rodadezi_record(0)->balance, balance - fee);
    EXPECT_EQ(+rodadezi_record(0)->staff_employed, 1);

    // Dismissed: one wage of severance, and he is nobody's.
    const int32_t wage = t.staff.wage;
    post(0, CMD_FIRE_STAFF, doctor, 0);
    frame();
    // Dismissal hands him back to the hire list's owner, and one wage is booked as severance.
    EXPECT_EQ(+t.owner, HIRE_LIST_OWNER);
    EXPECT_EQ(booked(MONEY_SEVERANCE), -wage);
    EXPECT_EQ(+rodadezi_record(0)->balance, balance - fee - wage);
    EXPECT_EQ(+rodadezi_record(0)->staff_employed, 0);
}

TEST_F(StaffBench, APutDownOutsideTheHospitalIsRefused)
{
    start(BenchLevel::staffed(1, 0, 0, 0));
    const uint16_t nurse = applicant(STAFF_NURSE);
    const int32_t balance = rodadezi_record(0)->balance;
    // The hire command only puts him in the player's hand: the owner stays the hire list's and no
    // money moves until he is put down.
    post(0, CMD_HIRE_STAFF, STAFF_NURSE, nurse);
    frame();
    post(0, CMD_DROP_PERSON, cell_at(1, 1), nurse); // the town's land
    frame();
    // The refused put-down keeps him carried and held, still unowned and still unpaid for.
    EXPECT_EQ(+thing_record(nurse)->state, STAFF_STATE_CARRIED);
    EXPECT_EQ(+thing_record(nurse)->owner, HIRE_LIST_OWNER);
    EXPECT_EQ(+rodadezi_record(0)->balance, balance);
    EXPECT_EQ(+rodadezi_record(0)->held_thing, nurse);
}

TEST_F(StaffBench, RaisesByEitherCommandStopAtTheCap)
{
    start(BenchLevel::staffed(2, 0, 0, 0));
    const uint16_t a = hire(0, STAFF_NURSE, start_cell(0));
    const uint16_t b = hire(0, STAFF_NURSE, room_cell(0, 4, 4));
    // From 85000, a raise of 10000 would pass the cap, so both commands must clamp to MAX_WAGE.
    thing_record(a)->staff.wage = 85000;
    thing_record(b)->staff.wage = 85000;
    thing_record(b)->happiness = 20;
    // Raise-salary takes the amount first, while grant-raise takes the thing first.
    post(0, CMD_RAISE_SALARY, 10000, a);
    frame();
    EXPECT_EQ(+thing_record(a)->staff.wage, MAX_WAGE);
    post(0, CMD_GRANT_RAISE, b, 10000);
    frame();
    EXPECT_EQ(+thing_record(b)->staff.wage, MAX_WAGE);
    // Only grant-raise is checked to lift happiness, here from 20 to 100.
    EXPECT_EQ(+thing_record(b)->happiness, 100);
}

TEST_F(StaffBench, AStaffMemberWithAnOpenClaimCannotBePickedUp)
{
    start(BenchLevel::staffed(0, 0, 1, 0));
    const uint16_t handyman = hire(0, STAFF_HANDYMAN, start_cell(0));
    Thing& t = *thing_record(handyman);
    // Discontent of 500 with claim_again set makes the resignation check open a claim and return
    // 1.
    t.staff.discontent = 500;
    t.staff.claim_again = 1;
    ASSERT_EQ(check_staff_resignation(handyman), 1);
    ASSERT_TRUE(staff_claim_open(handyman));
    post(0, CMD_PICK_UP_STAFF, handyman);
    frame();
    EXPECT_NE(+t.state, STAFF_STATE_CARRIED);
    EXPECT_EQ(+rodadezi_record(0)->held_thing, 0);
}

TEST_F(StaffBench, RefusingTheFourthClaimKeepsHimOnlyWhenTheDrawIsZero)
{
    // Twelve handymen, one per seed, each put down in its own column of row 8.
    start(BenchLevel::staffed(0, 0, 12, 0));
    int kept = 0, resigned = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const uint16_t handyman = hire(0, STAFF_HANDYMAN, room_cell(0, static_cast<int>(seed), 8));
        Thing& t = *thing_record(handyman);
        ASSERT_EQ(+t.owner, 0);
        // Two earlier claims become three after the check, so the refusal draws mod 3 + 1 = 4.
        t.staff.claims_made = 2;
        t.staff.discontent = 500;
        t.staff.claim_again = 1;
        ASSERT_EQ(check_staff_resignation(handyman), 1);
        ASSERT_EQ(staff_claims_made(handyman), 3);
        // The command's one draw, mod claims + 1.
        uint32_t copy = seed;
        random_state().main_seed = seed;
        const uint32_t draw = game_random();
        random_state().main_seed = copy;
        const int32_t balance = rodadezi_record(0)->balance;
        post(0, CMD_REFUSE_RAISE, handyman);
        process_commands();
        // A draw divisible by 4 keeps him, with his claim closed and no pay-claim call left. Any
        // other draw sends him back to the hire list.
        if (draw % 4 == 0) {
            ++kept;
            EXPECT_EQ(+t.owner, 0) << seed;
            EXPECT_FALSE(staff_claim_open(handyman)) << seed;
            EXPECT_EQ(count_player_calls(CALL_PAY_CLAIM, handyman, 0), 0) << seed;
        } else {
            ++resigned;
            EXPECT_EQ(+t.owner, HIRE_LIST_OWNER) << seed;
        }
        // Both outcomes leave the balance alone.
        EXPECT_EQ(+rodadezi_record(0)->balance, balance) << "a resignation pays nothing";
    }
    // With a 1-in-4 chance over twelve seeds, at least one keep and more resignations than keeps
    // are expected.
    EXPECT_GT(kept, 0);
    EXPECT_GT(resigned, kept);
}

TEST_F(StaffBench, StaffCommandsNamingTheWrongThingChangeNothing)
{
    start(BenchLevel::staffed(1, 0, 0, 0, {}, 2));
    const uint16_t nurse = hire(0, STAFF_NURSE, start_cell(0));
    // A patient of player 0.
    const uint16_t patient = allocate_thing(RESERVE_PATIENT);
    Thing& p = *thing_record(patient);
    p.kind = THING_PATIENT;
    p.owner = 0;
    // Every case compares against this one snapshot, so a case that changed the state would also
    // show up in the cases after it.
    const std::vector<uint8_t> before = saved_image();
    struct Case {
        const char* name;
        int player;
        uint8_t code;
        uint16_t a1, a2;
    } cases[] = {
        {"fire a patient", 0, CMD_FIRE_STAFF, patient, 0},
        {"fire another's staff", 1, CMD_FIRE_STAFF, nurse, 0},
        {"fire for an explosion", 0, CMD_FIRE_STAFF, nurse, 2},
        {"fire for reason 7", 0, CMD_FIRE_STAFF, nurse, 7},
        {"raise another's staff", 1, CMD_RAISE_SALARY, 500, nurse},
        {"pick up another's staff", 1, CMD_PICK_UP_STAFF, nurse, 0},
        {"drop a person not held", 0, CMD_DROP_PERSON, start_cell(0), nurse},
        {"hire one employed", 1, CMD_HIRE_STAFF, STAFF_NURSE, nurse},
        {"transfer another's staff", 1, CMD_STAFF_LEAVES, nurse, 1},
    };
    for (const Case& c : cases) {
        post(c.player, c.code, c.a1, c.a2);
        process_commands();
        const std::vector<uint8_t> after = saved_image();
        for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
            // Only the synchronised regions are compared.
            if (!is_synchronised_region(row))
                continue;
            EXPECT_TRUE(std::equal(before.begin() + save_row_offset(row),
                                   before.begin() + save_row_offset(row) + SAVE_ROW_LENGTH[row],
                                   after.begin() + save_row_offset(row)))
                << c.name << ": region " << row;
        }
    }
}

TEST_F(StaffBench, WhenBothPlayersHireOneApplicantTheFirstGetsHim)
{
    start(BenchLevel::staffed(1, 0, 0, 0, {}, 2));
    // On two machines both players post the same hire in frame 0 and then a put-down in frame 1.
    // Player 0 gets the nurse, and player 1's put-down finds nothing held.
    start_machines(2);
    uint16_t nurse = 0;
    machine_state(0, [&] { nurse = applicant(STAFF_NURSE); });
    ASSERT_NE(nurse, 0);
    run_machines(3, [nurse](int p, int f) {
        CommandRecord r{};
        if (f == 0) {
            r.code = CMD_HIRE_STAFF;
            r.arg1 = STAFF_NURSE;
            r.arg2 = nurse;
        } else if (f == 1) { // each puts him down in its own building
            r.code = CMD_DROP_PERSON;
            r.arg1 = start_cell(p);
            r.arg2 = nurse;
        }
        return r;
    });
    // The machines' states must match after the three frames, whoever won the hire.
    expect_machines_alike();
    for (int k = 0; k < 2; ++k)
        machine_state(k, [nurse] {
            EXPECT_EQ(+thing_record(nurse)->owner, 0);
            EXPECT_EQ(thing_cell(*thing_record(nurse)), start_cell(0));
            EXPECT_EQ(+rodadezi_record(1)->held_thing, 0);
            EXPECT_EQ(+rodadezi_record(1)->staff_employed, 0);
        });
}

TEST_F(StaffBench, TwoMachinesRunningOneStreamOfStaffCommandsStayAlike)
{
    start(BenchLevel::staffed(2, 2, 1, 0, {}, 2));
    // A transfer goes only to a hospital with a reception.
    const uint16_t reception = allocate_room(1, ROOM_RECEPTION);
    ASSERT_NE(reception, 0);
    room_record(reception)->state = ROOM_READY;
    set_blueprint_room(1, 0);
    start_machines(2);
    uint16_t doctors[2] = {}, nurses[2] = {};
    int32_t wage = 0;
    // On machine 0, the first two doctors and first two nurses by thing index are picked; player p
    // works with doctors[p] and nurses[p]. The doctor's starting wage is kept for the doubled-wage
    // check.
    machine_state(0, [&] {
        int d = 0, n = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind != THING_STAFF)
                continue;
            if (t->sub_kind == STAFF_DOCTOR && d < 2)
                doctors[d++] = static_cast<uint16_t>(i);
            if (t->sub_kind == STAFF_NURSE && n < 2)
                nurses[n++] = static_cast<uint16_t>(i);
        }
        wage = thing_record(doctors[0])->staff.wage;
    });
    // Player p's stream: hire and put down a doctor and a nurse, a bonus for
    // all, a raise, a pick-up and put-down, a transfer (player 0) or a
    // dismissal (player 1).
    auto stream = [&](int p, int f) {
        CommandRecord r{};
        auto set = [&r](uint8_t code, uint16_t a1, uint16_t a2) {
            r.code = code;
            r.arg1 = a1;
            r.arg2 = a2;
        };
        const uint16_t d = doctors[p], n = nurses[p];
        // Frames 0 to 8 each carry one command. The value-initialised record sends code 0 on every
        // later frame.
        switch (f) {
        case 0:
            set(CMD_HIRE_STAFF, STAFF_DOCTOR, d);
            break;
        case 1:
            set(CMD_DROP_PERSON, start_cell(p), d);
            break;
        case 2:
            set(CMD_HIRE_STAFF, STAFF_NURSE, n);
            break;
        case 3:
            set(CMD_DROP_PERSON, room_cell(p, 3, 3), n);
            break;
        case 4:
            set(CMD_PAY_BONUS, 100, 0);
            break;
        case 5:
            set(CMD_RAISE_SALARY, 250, d);
            break;
        case 6:
            set(CMD_PICK_UP_STAFF, n, 0);
            break;
        case 7:
            set(CMD_DROP_PERSON, room_cell(p, 6, 6), n);
            break;
        case 8:
            // Player 0 transfers his doctor to player 1, while player 1 dismisses his own nurse.
            if (p == 0)
                set(CMD_STAFF_LEAVES, d, 1);
            else
                set(CMD_FIRE_STAFF, n, 0);
            break;
        default:
            break;
        }
        return r;
    };
    // Sixty frames run well past the nine commands, so any late effects are settled before the
    // comparison.
    run_machines(60, stream);
    expect_machines_alike();
    // The thing areas are compared directly as well.
    EXPECT_EQ(machines[0].areas[AREA_THING], machines[1].areas[AREA_THING]);
    machine_state(1, [&] {
        EXPECT_EQ(+thing_record(doctors[0])->owner, 1) << "player 0's doctor went to player 1";
        // A wage of 1000 becomes 1250 after the raise, then 2500 after the transfer.
        EXPECT_EQ(+thing_record(doctors[0])->staff.wage, 2 * (wage + 250)) << "raised, then doubled";
        EXPECT_EQ(+thing_record(nurses[1])->owner, HIRE_LIST_OWNER) << "player 1's nurse was dismissed";
        EXPECT_EQ(+thing_record(nurses[0])->owner, 0);
        EXPECT_NE(+thing_record(nurses[0])->state, STAFF_STATE_CARRIED) << "put down again";
        // Player 0 keeps only his nurse. Player 1 holds his own doctor plus the transferred one,
        // and his nurse is gone.
        EXPECT_EQ(+rodadezi_record(0)->staff_employed, 1);
        EXPECT_EQ(+rodadezi_record(1)->staff_employed, 2);
    });
}

TEST_F(StaffBench, AfterAPlayerQuitsNoneOfHisStaffIsHis)
{
    start(BenchLevel::staffed(2, 1, 0, 0, {}, 2));
    const uint16_t a = hire(1, STAFF_NURSE, start_cell(1));
    const uint16_t b = hire(1, STAFF_DOCTOR, room_cell(1, 2, 2));
    const uint16_t c = hire(0, STAFF_NURSE, start_cell(0));
    // Clearing out player 1 returns both of his hires to the hire list and leaves player 0's nurse
    // with him.
    clear_out_hospital(1);
    EXPECT_EQ(+thing_record(a)->owner, HIRE_LIST_OWNER);
    EXPECT_EQ(+thing_record(b)->owner, HIRE_LIST_OWNER);
    EXPECT_EQ(+thing_record(c)->owner, 0);
    EXPECT_EQ(+rodadezi_record(1)->staff_employed, 0);
}

// What the advisor was told about a staff member in a room without work
// for him.
int misplaced_kind = -1, misplaced_room = -1;

TEST_F(StaffBench, ADoctorPutDownWhereAPsychiatristIsNeededLeavesAndTheAdvisorSaysWhy)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    constexpr int PSYCHIATRY = 8;
    const uint16_t room = build_room(0, PSYCHIATRY, 0, 0, 4, 4);
    // The hook's lambda captures nothing, so it records into these file-scope values, which are
    // reset first.
    misplaced_kind = misplaced_room = -1;
    interface_hooks().advise_staff_misplaced = [](int kind, int room_kind) {
        misplaced_kind = kind;
        misplaced_room = room_kind;
    };
    const uint16_t doctor = applicant(STAFF_DOCTOR);
    // With the doctor qualification alone he does not suit psychiatry.
    thing_record(doctor)->staff.qualifications = QUALIFIED_DOCTOR;
    post(0, CMD_HIRE_STAFF, STAFF_DOCTOR, doctor);
    frame();
    const Room* r = room_record(room);
    // Two cells in from the room's top-left corner lies inside the 0..4 room, and the check below
    // confirms it.
    const uint16_t inside = cell_at(cell_column(r->top_left_cell) + 2, cell_row(r->top_left_cell) + 2);
    ASSERT_EQ(room_number_at_tile(inside), room);
    // The put-down is accepted, yet he turns to leave the room, tells the advisor why, and takes
    // no staff slot.
    ASSERT_EQ(drop_person(inside, doctor, 0, 0), 1);
    EXPECT_EQ(+thing_record(doctor)->state, STAFF_STATE_LEAVE_ROOM);
    EXPECT_EQ(misplaced_kind, STAFF_DOCTOR);
    EXPECT_EQ(misplaced_room, PSYCHIATRY);
    EXPECT_EQ(+r->staff_slot_1, 0) << "no slot taken";
}

} // namespace
