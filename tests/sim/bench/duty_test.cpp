// Staff at work on the bench: the receptionist serving the queue at his
// desk, the doctor calling patients into the GP's office and examining
// them, the operations with which staff call patients in, a cracked-up
// doctor, the shared percentage draw, and the objects in use drawn by their
// users.
#include <set>

#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/arrivals.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/procedures.h"
#include "game/sim/saved_words.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/view/frame_drawing.h"
#include "game/world/anim_tables.h"
#include "game/world/object_states.h"
#include "game/world/object_types.h"
#include "game/world/queues.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "tests/sim/bench/sim_bench.h"

namespace {

struct DutyBench : SimBench {
    // Patients from month 0 (one every 50 ticks), a receptionist and
    // doctors on the hire list; patients wait `leave_max` before going home.
    static BenchLevel level(int leave_max = 5000, int doctors = 2, int receptionists = 1, int players = 1)
    {
        BenchLevel l = BenchLevel::staffed(0, doctors, 0, receptionists, {"#popn[0].Month.Change 0 30"}, players);
        l.common = {"#gbv.AllocDelay 0", "#gbv.AllocRand 1", "#gbv.LeaveMax " + std::to_string(leave_max)};
        return l;
    }
    // A reception desk placed where it first fits in the columns dx1..dx2
    // and rows dy1..dy2 of the building's free inside.
    static uint16_t place_desk(int dx1 = 6, int dx2 = 16, int dy1 = 8, int dy2 = 16)
    {
        for (int dy = dy1; dy < dy2; ++dy)
            for (int dx = dx1; dx < dx2; ++dx)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0))
                        return place_object(room_cell(0, dx, dy), OBJECT_RECEPTION_DESK, o, 0);
        return 0;
    }
    static uint16_t desk_staff_cell(uint16_t desk) { return thing_record(desk)->object.use_cells[USE_STAFF]; }
    // A patient of player 0 made at the cell, standing there (state 24).
    static uint16_t patient_at(uint16_t cell)
    {
        const uint16_t p = create_patient(cell, 1, 0);
        EXPECT_NE(p, 0);
        if (Thing* t = thing_record(p)) {
            reset_person_script(p);
            t->state = PATIENT_WAIT;
            t->patient.step = 1;
        }
        return p;
    }
    // The next value game_random() will give.
    static uint32_t next_random()
    {
        uint32_t seed = random_state().main_seed;
        return random_step(seed);
    }
};

int count_patients(const std::function<bool(const Thing&)>& match)
{
    int n = 0;
    for (int i = 1; i < MAX_THINGS; ++i)
        if (const Thing* t = thing_record(i); t && t->kind == THING_PATIENT && match(*t))
            ++n;
    return n;
}

TEST_F(DutyBench, TheReceptionistServesTheQueueAndTheDoctorExaminesInTheOffice)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t desk = place_desk();
    ASSERT_NE(desk, 0);
    const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    EXPECT_EQ(+thing_record(doctor)->room, office);
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    // The charge each patient was first quoted (the office's examination
    // pays it off later); a patient who has gone home frees its record for
    // the next one, who is counted anew.
    std::map<int, int32_t> quoted;
    std::vector<int32_t> charged;
    std::set<int> refusing; // served, but would not pay the charge
    int refused = 0;
    int examined = 0;
    for (int f = 0; f < 3000; ++f) {
        frame();
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_PATIENT) {
                quoted.erase(i);
                refusing.erase(i);
            } else if ((t.patient.outcome_flags & OUTCOME_REFUSED_CHARGE) && !quoted.count(i) &&
                       refusing.insert(i).second) {
                ++refused;
            } else if (t.patient.charge_due != 0 && quoted.emplace(i, +t.patient.charge_due).second)
                charged.push_back(+t.patient.charge_due);
        }
        const Thing& d = *thing_record(doctor);
        if (d.state == STAFF_PROCEDURE && d.step_count == 1)
            ++examined;
    }
    const Thing& r = *thing_record(receptionist);
    ASSERT_NE(+r.room, 0u) << "the receptionist took a reception room";
    const Room& reception = *room_record(static_cast<int>(r.room));
    EXPECT_EQ(+reception.kind, ROOM_RECEPTION);
    EXPECT_GT(+reception.patient_count, 2) << "patients were served";
    // A patient the office called in vain goes back to reception and is
    // served there again: each patient is quoted once, each serving counts.
    EXPECT_GT(charged.size(), 2u);
    EXPECT_LE(charged.size() + refused, +reception.patient_count)
        << "each served patient was quoted once, or refused the charge";
    const int32_t gp_charge = rodadezi_record(0)->diseases[1].charge;
    EXPECT_EQ(gp_charge, +level_tables().expertise[1].StartPrice);
    for (const int32_t charge : charged)
        EXPECT_EQ(charge, gp_charge);
    EXPECT_GT(examined, 0) << "the doctor examined patients";
    EXPECT_NE(+room_record(office)->reserved, 0) << "the office turns idle after an examination";
}

TEST_F(DutyBench, WithoutTheOfficeTheReceptionistTakesNobodyAndPatientsGoHome)
{
    start(level(40));
    without_rivals();
    const uint16_t desk = place_desk();
    ASSERT_NE(desk, 0);
    const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    int gave_up = 0;
    for (int f = 0; f < 2500; ++f) {
        frame();
        EXPECT_NE(+thing_record(receptionist)->state, STAFF_SERVE_PATIENT);
        gave_up += count_patients([](const Thing& t) { return (t.patient.diagnosis_flags & DIAGNOSIS_GAVE_UP) != 0; });
    }
    const Thing& r = *thing_record(receptionist);
    ASSERT_NE(+r.room, 0u);
    EXPECT_EQ(+room_record(static_cast<int>(r.room))->patient_count, 0);
    EXPECT_GT(gave_up, 0);
}

TEST_F(DutyBench, TwoRunsOfTheStaffedHospitalGiveOneState)
{
    std::vector<uint8_t> images[2];
    for (std::vector<uint8_t>& image : images) {
        start(level());
        without_rivals();
        build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
        const uint16_t desk = place_desk();
        hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
        hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
        post(0, CMD_RESET_COUNTDOWN);
        run(1500);
        image = saved_image();
        std::memset(&image[in_region(ROW_INTERACTION, offsetof(InteractionWords, insurers))], 0, sizeof(LevelInsurers));
        // So are the months in which each run's insurers pay what they owe.
        std::memset(&image[in_region(ROW_RODADEZI, offsetof(Rodadezi, insurance_owed))], 0,
                    sizeof(Rodadezi::insurance_owed));
        // The control panel's places of the calls are its own (its slots
        // live on from the first run, which its frame would tidy up).
        clear_call_panel_bytes(&image[save_row_offset(ROW_PLAYERCALL)], SAVE_ROW_LENGTH[ROW_PLAYERCALL]);
    }
    EXPECT_TRUE(images[0] == images[1]);
}

// Two receptionists share one reception room when their desks lie within
// ten tiles on both axes.
TEST_F(DutyBench, DesksWithinTenTilesShareOneReceptionRoom)
{
    struct Case {
        int distance;
        bool shared;
    };
    for (const Case c : {Case{10, true}, Case{11, false}}) {
        start(level(5000, 0, 2));
        without_rivals();
        const uint16_t first = place_desk(0, 1, 0, 16);
        ASSERT_NE(first, 0);
        const int column = thing_record(first)->x >> 8;
        uint16_t second = 0;
        for (int dy = 0; dy < 16 && !second; ++dy)
            for (int o = 0; o < 4 && !second; ++o) {
                const uint16_t cell = cell_at(column + c.distance, room_y(dy));
                if (can_place_object(cell, OBJECT_RECEPTION_DESK, o, 0))
                    second = place_object(cell, OBJECT_RECEPTION_DESK, o, 0);
            }
        ASSERT_NE(second, 0);
        ASSERT_EQ((thing_record(second)->x >> 8) - column, c.distance);
        const uint16_t a = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(first));
        run(200);
        const uint16_t b = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(second));
        run(200);
        ASSERT_NE(+thing_record(a)->room, 0u);
        ASSERT_NE(+thing_record(b)->room, 0u);
        ASSERT_EQ(+thing_record(a)->target, first);
        ASSERT_EQ(+thing_record(b)->target, second);
        EXPECT_EQ(thing_record(a)->room == thing_record(b)->room, c.shared) << c.distance;
        // The queue goes away only with the last busy desk of the room.
        Thing& ta = *thing_record(a);
        const uint16_t room = static_cast<uint16_t>(ta.room);
        release_reception_room(a);
        EXPECT_EQ(+ta.room, 0u);
        EXPECT_EQ(room_record(room)->kind != 0, c.shared) << c.distance;
    }
}

TEST_F(DutyBench, AReceptionistWithNoDeskToTakeGoesIdle)
{
    start(level(5000, 0, 1));
    without_rivals();
    const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, start_cell(0));
    Thing& t = *thing_record(receptionist);
    t.state = STAFF_FIND_DESK;
    staff_find_desk_state(receptionist);
    EXPECT_EQ(+t.state, STAFF_STATE_IDLE);
    EXPECT_EQ(+t.target, 0);
    EXPECT_EQ(+t.room, 0u);
}

// take_next_patient and call_patient_in on a queue of the office.
TEST_F(DutyBench, CallingPatientsIn)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    const int door = room_record(office)->door_cell;
    enum First { TOILET_BOUND, DEAD, WAITING };
    struct Case {
        First first;
        int search_on;
        int taken; // 0 nobody, 1 the first, 2 the second
        int queue_left;
    };
    const Case cases[] = {
        {TOILET_BOUND, 0, 0, 2}, {TOILET_BOUND, 1, 2, 1}, {DEAD, 0, 2, 0}, {DEAD, 1, 2, 0}, {WAITING, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const uint16_t one = patient_at(start_cell(0));
        const uint16_t two = patient_at(start_cell(0));
        join_queue_back(one, office);
        join_queue_back(two, office);
        if (c.first == TOILET_BOUND)
            thing_record(one)->return_state = PATIENT_USE_TOILET;
        if (c.first == DEAD)
            thing_record(one)->patient.health = 0;
        const uint16_t taken = take_next_patient(doctor, room_record(office)->queue_head, 40, door, c.search_on);
        const uint16_t expected = c.taken == 0 ? 0 : c.taken == 1 ? one : two;
        EXPECT_EQ(taken, expected) << c.first << " " << c.search_on;
        EXPECT_EQ(+room_record(office)->queue_length, c.queue_left) << c.first << " " << c.search_on;
        if (taken != 0) {
            const Thing& d = *thing_record(doctor);
            EXPECT_EQ(+d.partner, taken);
            EXPECT_EQ(+d.wait, CALL_TICKS);
            EXPECT_GE(+d.staff.recalls, 3);
            EXPECT_LE(+d.staff.recalls, 6);
            EXPECT_EQ(+thing_record(taken)->patient.queue_room, 0);
            EXPECT_EQ(+thing_record(taken)->return_state, PATIENT_CALLED_IN);
        }
        for (uint16_t p : {one, two}) {
            leave_room_queue(p);
            leave_world(p);
        }
        thing_record(doctor)->partner = 0;
    }

    // call_patient_in: 0 without a partner fit to come, 2 for one bound for
    // the toilets (the countdown starts again), then 2 while calls are left
    // and 1 at the last.
    Thing& d = *thing_record(doctor);
    d.partner = 0;
    EXPECT_EQ(call_patient_in(doctor, 40, door), 0);
    const uint16_t p = patient_at(start_cell(0));
    d.partner = p;
    join_queue_back(p, office);
    EXPECT_EQ(call_patient_in(doctor, 40, door), 0) << "one in a queue is not called";
    leave_room_queue(p);
    thing_record(p)->return_state = PATIENT_USE_TOILET;
    d.wait = 5;
    EXPECT_EQ(call_patient_in(doctor, 40, door), 2);
    EXPECT_EQ(+d.wait, CALL_TICKS);
    thing_record(p)->return_state = 0;
    for (int seed = 1; seed <= 8; ++seed) {
        random_state().main_seed = static_cast<uint32_t>(seed * 7919);
        const int drawn = 3 + static_cast<int>(next_random() & 3);
        reset_person_script(p);
        thing_record(p)->state = PATIENT_WAIT;
        join_queue_back(p, office);
        ASSERT_EQ(take_next_patient(doctor, p, 40, door, 0), p);
        EXPECT_EQ(+d.staff.recalls, drawn);
        int calls = 0;
        int result;
        do {
            reset_person_script(p);
            result = call_patient_in(doctor, 40, door);
            ++calls;
        } while (result == 2 && calls < 10);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(calls, drawn) << "called 3 to 6 times in all";
    }
}

// A repeated call looks at the walk the patient is on now: one of the
// call's own kind towards another cell belongs to another call; a walk of
// another kind with this call queued behind it (a patient stepping aside
// when called) is still on its way, and the call goes on.
TEST_F(DutyBench, ARepeatedCallTellsTheWalkUnderWayFromTheCallQueuedBehindIt)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    const int door = room_record(office)->door_cell;
    const int elsewhere = room_cell(0, 10, 10);
    struct Case {
        const char* what;
        int running; // the entry the patient runs now
        int towards;
        bool call_queued; // this call waits behind it
        int result;
    };
    const Case cases[] = {
        {"on the call's way to the door", ENTRY_PATIENT_CALLED_IN, door, false, 2},
        {"called to another room's door", ENTRY_PATIENT_CALLED_IN, elsewhere, false, 0},
        {"stepping aside, the call queued behind", ENTRY_PATIENT_STEP_ASIDE, elsewhere, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t p = patient_at(start_cell(0));
        Thing& d = *thing_record(doctor);
        d.partner = p;
        d.staff.recalls = 4;
        thing_record(p)->partner = doctor;
        queue_script_entry(p, c.running, c.towards);
        if (c.call_queued)
            queue_script_entry(p, ENTRY_PATIENT_CALLED_IN, door);
        EXPECT_EQ(call_patient_in(doctor, ENTRY_PATIENT_CALLED_IN, door), c.result);
        if (c.result == 2) {
            EXPECT_EQ(+thing_record(p)->return_state, PATIENT_CALLED_IN);
            EXPECT_EQ(+d.staff.recalls, 3);
        }
        if (c.call_queued) {
            EXPECT_EQ(+thing_record(p)->next_entry, ENTRY_PATIENT_CALLED_IN) << "queued once, not twice";
        }
        reset_person_script(p);
        leave_world(p);
        d.partner = 0;
    }
}

// A patient who does not come after the last call is sent back to
// reception and the doctor returns to his post.
TEST_F(DutyBench, AfterTheLastCallThePatientGoesBackToReception)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t desk = place_desk();
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    const uint16_t p = patient_at(start_cell(0));
    Thing& d = *thing_record(doctor);
    d.partner = p;
    thing_record(p)->partner = doctor;
    d.staff.recalls = 1;
    d.wait = 1;
    d.state = STAFF_EXAMINE;
    staff_examine_state(doctor);
    EXPECT_EQ(+d.partner, 0);
    EXPECT_EQ(+thing_record(p)->partner, 0);
    EXPECT_EQ(+d.state, staff_duty_state_for_room(ROOM_GP_OFFICE, doctor));
    const Thing& back = *thing_record(p);
    const int desk_cell = thing_record(desk)->object.use_cells[USE_PATIENT];
    EXPECT_TRUE(back.last_entry == ENTRY_PATIENT_TO_DESK || back.next_entry == ENTRY_PATIENT_TO_DESK)
        << back.last_entry << " " << back.next_entry;
    EXPECT_EQ(+back.route.to_x, cell_column(desk_cell)) << "the patient walks back to the desk";
    EXPECT_EQ(+back.route.to_y, cell_row(desk_cell));
    (void)office;
}

// A cracked-up doctor sends one patient in four away unexamined.
TEST_F(DutyBench, ACrackedUpDoctorSendsOnePatientInFourAway)
{
    start(level());
    without_rivals();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    Thing& d = *thing_record(doctor);
    d.staff.cracked_up = 1;
    random_state().main_seed = 4242;
    int sent_away = 0;
    constexpr int EXAMINATIONS = 400;
    for (int i = 0; i < EXAMINATIONS; ++i) {
        const uint16_t p = patient_at(room_cell(0, 2, 2));
        enter_room(static_cast<uint16_t>(d.room), p);
        reset_person_script(doctor);
        d.partner = p;
        thing_record(p)->partner = doctor;
        thing_record(p)->state = PATIENT_CALLED_IN;
        d.state = STAFF_EXAMINE;
        staff_examine_state(doctor);
        if (d.partner == 0) {
            ++sent_away;
            EXPECT_EQ(+d.state, STAFF_TAKE_POST);
        } else {
            EXPECT_EQ(+d.step_count, 1) << "the examination started";
        }
        leave_world(p);
        d.partner = 0;
    }
    EXPECT_EQ(sent_away, 101);
    EXPECT_GT(sent_away, EXAMINATIONS / 4 - 30);
    EXPECT_LT(sent_away, EXAMINATIONS / 4 + 30);
}

TEST_F(DutyBench, CrackingUpChangesLookAndSkillOnce)
{
    start(level(5000, 6));
    without_rivals();
    const GlobalValues& g = level_tables().gbv;
    struct Case {
        uint16_t qualifications;
        uint8_t look;
        uint8_t look_after;
        int least;
        int most;
    };
    const Case cases[] = {
        {QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT, 1, 3, g.ConsultantThreshold, 1000},
        {QUALIFIED_DOCTOR | QUALIFIED_JUNIOR, 2, 4, 30, g.DoctorThreshold},
        {QUALIFIED_DOCTOR, 0, 0, g.DoctorThreshold, g.ConsultantThreshold},
    };
    for (const Case& c : cases) {
        for (int seed = 0; seed < 20; ++seed) {
            const uint16_t doctor = applicant(STAFF_DOCTOR);
            ASSERT_NE(doctor, 0);
            Thing& t = *thing_record(doctor);
            t.owner = 0;
            t.staff.cracked_up = 0;
            t.staff.qualifications = c.qualifications;
            t.layers[5] = c.look;
            random_state().main_seed = static_cast<uint32_t>(seed * 31 + 1);
            staff_crack_up(doctor);
            EXPECT_EQ(+t.layers[5], c.look_after);
            EXPECT_EQ(+t.staff.cracked_up, 1);
            EXPECT_GE(+t.staff.skill, c.least);
            EXPECT_LE(+t.staff.skill, c.most);
            const uint16_t skill = t.staff.skill;
            const uint32_t seed_before = random_state().main_seed;
            staff_crack_up(doctor);
            EXPECT_EQ(+t.staff.skill, skill) << "only once";
            EXPECT_EQ(random_state().main_seed, seed_before);
            t.owner = HIRE_LIST_OWNER;
        }
    }
}

// Each duty state's percentage draw becomes the tick's shared draw.
TEST_F(DutyBench, TheDutyStatesKeepTheirDrawAsTheSharedPercentage)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    const uint16_t desk = place_desk();
    const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    run(300);
    struct Case {
        uint16_t staff;
        uint8_t state;
        ThingHandler handler;
    };
    const Case cases[] = {
        {doctor, STAFF_AT_POST, staff_at_post_state},
        {doctor, STAFF_ROOM_DUTY, staff_room_duty_state},
        {receptionist, STAFF_AT_DESK, staff_at_desk_state},
    };
    for (const Case& c : cases) {
        int drew = 0;
        for (int seed = 1; seed <= 10; ++seed) {
            Thing& t = *thing_record(c.staff);
            reset_person_script(c.staff);
            t.state = c.state;
            // The frame that ends his animation, on a tick that steps it.
            t.frame_ticks = 1;
            random_state().main_seed = static_cast<uint32_t>(seed * 104729);
            game_clock().random_percent = 1000;
            const uint32_t before = random_state().main_seed;
            c.handler(c.staff);
            if (random_state().main_seed == before)
                continue;
            ++drew;
            EXPECT_LT(game_clock().random_percent, 100) << int(c.state) << " seed " << seed;
        }
        EXPECT_GT(drew, 0) << int(c.state);
    }
    (void)office;
}

TEST_F(DutyBench, TwoMachinesRunningTheStaffedHospitalStayAlike)
{
    start(level(5000, 2, 1, 2));
    without_rivals();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t desk = place_desk();
    hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    start_machines(2);
    run_machines(800, [](int, int) { return CommandRecord{}; });
    expect_machines_alike();
}

// The program run headless from the bench's save of a staffed hospital
// opened at once: in the day-28 autosave the reception room has served as
// many patients as hold the GP's charge, none of them back in reception's
// queue; two runs give one state hash.
TEST_F(DutyBench, TheHeadlessProgramServesPatientsAtTheDesk)
{
    start(level());
    without_rivals();
    const uint16_t office = build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t desk = place_desk();
    const uint16_t receptionist = hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    ASSERT_TRUE(save(3));
    std::string hashes[2];
    std::vector<uint8_t> autosave;
    for (std::string& hash : hashes) {
        const std::filesystem::path folder = program_folder();
        const ProgramRun r = run_program(folder, {"-S", "-G3"}, 1400);
        ASSERT_EQ(+r.exit_code, 0) << r.output;
        hash = r.hash;
        autosave = program_file(folder, "save/BENCH.h8");
    }
    EXPECT_EQ(hashes[0].size(), 8u);
    EXPECT_EQ(hashes[0], hashes[1]);
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    EXPECT_EQ(autosave[in_region(ROW_CONTROL, offsetof(ControlBlock, day))], 28);
    auto thing = [&autosave](int i) {
        Thing t;
        std::memcpy(&t, autosave.data() + in_region(ROW_THING, sizeof(Thing) * static_cast<size_t>(i)), sizeof t);
        return t;
    };
    const Thing r = thing(receptionist);
    ASSERT_EQ(+r.kind, THING_STAFF);
    ASSERT_TRUE(room_index_ok(static_cast<int>(r.room)));
    Room reception;
    std::memcpy(&reception, autosave.data() + in_region(ROW_ROOMS, sizeof(Room) * r.room), sizeof reception);
    Rodadezi h;
    std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, 0), sizeof h);
    const int32_t gp_charge = h.diseases[1].charge;
    EXPECT_EQ(gp_charge, 200);
    int charged = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing t = thing(i);
        if (t.kind != THING_PATIENT || t.patient.charge_due == 0)
            continue;
        ++charged;
        EXPECT_EQ(+t.patient.charge_due, gp_charge) << i;
        EXPECT_TRUE(t.patient.queue_room == 0 || t.patient.queue_room == office) << i;
        EXPECT_NE(+t.patient.queue_room, +r.room) << i;
    }
    // A served patient still owes the quoted charge or paid it in the
    // office.
    const int paid = h.diseases[1].earnings / gp_charge;
    EXPECT_GT(charged + paid, 0);
    EXPECT_EQ(+reception.patient_count, charged + paid);
}

// An idle room's doctor takes a staff call only on the ticks his
// call-check period allows: multiples of k + 1, of 2k + 1 while tired.
TEST_F(DutyBench, ADoctorTakesACallOnlyOnTheTicksHisPeriodAllows)
{
    start(level(5000, 2));
    without_rivals();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t calling = build_room(0, ROOM_GP_OFFICE, 6, 0, 9, 3);
    const uint16_t doctor = hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    struct Case {
        bool tired;
        uint32_t tick;
        bool answers;
    };
    constexpr uint8_t K = 6;
    const Case cases[] = {
        {false, 7 * 20, true}, {false, 7 * 20 + 1, false}, {false, 13 * 11, false},
        {true, 13 * 11, true}, {true, 7 * 20, false},      {true, 13 * 11 + 2, false},
    };
    for (const Case& c : cases) {
        clear_room_staff_calls(calling);
        ASSERT_EQ(post_staff_call(QUALIFIED_DOCTOR, calling, 0, 1, 0), 1);
        Thing& d = *thing_record(doctor);
        reset_person_script(doctor);
        d.state = STAFF_AT_POST;
        d.room_on_way = 0;
        d.staff.call_check_period = K;
        d.staff.tiredness = c.tired ? 1000 : 0;
        rodadezi_record(0)->policy_flag = 1;
        game_clock().tick = c.tick;
        EXPECT_EQ(leave_for_rest_or_call(doctor, QUALIFIED_DOCTOR), c.answers) << c.tired << " " << c.tick;
        EXPECT_EQ(d.room_on_way == calling, c.answers) << c.tired << " " << c.tick;
        release_staff_calls_of(doctor);
    }
}

// An object in use is not drawn by itself: its user's frame draws it. The
// picture the user's frame must hold is the object's own, as it stands in
// orientation 0 or 1 (west and south show their mirror images).
bool user_draws_object(const Thing& object)
{
    const Thing* user = thing_record(object.object.user);
    const ObjectType* type = object_type(object.sub_kind);
    if (!user || !type)
        return false;
    const int o = object.facing == 3 ? 0 : object.facing == 2 ? 1 : object.facing;
    const AnimStart* start = anim_start(static_cast<uint32_t>(type->anim + o));
    if (!start)
        return false;
    const GaSprite* own = nullptr;
    for_each_frame_element(start->frame, false, [&own](const PlacedElement& e) {
        if (!own)
            own = e.sprite;
    });
    bool drawn = false;
    for_each_frame_element(user->frame, user->mirrored != 0, [&](const PlacedElement& e) { drawn |= e.sprite == own; });
    return own && drawn;
}

TEST_F(DutyBench, WhoeverUsesAnObjectDrawsItWithHimself)
{
    start(level());
    without_rivals();
    build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
    const uint16_t desk = place_desk();
    ASSERT_NE(desk, 0);
    hire(0, STAFF_RECEPTIONIST, desk_staff_cell(desk));
    hire(0, STAFF_DOCTOR, room_cell(0, 1, 1));
    post(0, CMD_RESET_COUNTDOWN);
    run(1);
    // Frames in which an object of the kind was in use, and those in which
    // its user did not draw it.
    std::map<int, int> in_use, vanished;
    for (int f = 0; f < 3000; ++f) {
        frame();
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_OBJECT || t.state != STATE_OBJECT_IN_USE || t.object.user == 0)
                continue;
            ++in_use[t.sub_kind];
            if (!user_draws_object(t))
                ++vanished[t.sub_kind];
        }
    }
    // The reception desk and the office's desk.
    for (const int kind : {int(OBJECT_RECEPTION_DESK), 1})
        EXPECT_GT(in_use[kind], 0) << "kind " << kind;
    for (const auto& [kind, frames] : vanished)
        EXPECT_EQ(frames, 0) << "kind " << kind << " vanished in " << frames << " of " << in_use[kind] << " frames";
}

} // namespace
