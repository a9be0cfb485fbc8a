// A loaded game goes on exactly as the game that was saved. A hospital of
// the bench's level (rooms, staff, patients, three rivals, a loan, an
// emergency, an earthquake, calls waiting for the player) is played for
// most of a year by a player whose every answer follows from the saved
// state; it is saved at chosen moments, and each save, loaded by a program
// started afresh as `hospital -S` starts, runs on beside the unbroken run
// with the same state hash every frame. The same from outside: the program
// goes on from its own autosave to the hash of its unbroken run. And what
// a save carries besides its regions: the call sequence, the advisor's
// word on a quake.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/books.h"
#include "game/core/state_hash.h"
#include "game/settings/player_details.h"
#include "game/shell/main_loop.h"
#include "game/shell/state_topics.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/sim/visitors.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/screens/fax.h"
#include "sim_bench.h"

namespace {

constexpr int OBJECT_DESK = 11;

struct LoadedGames : SimBench {
    static Rodadezi& hospital() { return *rodadezi_record(0); }
    static ControlBlock& books() { return *control_block(); }

    // Three rivals placed first, a hire list, patients from the start, an
    // emergency in months 1 to 3 and a quake in months 3 and 4.
    static BenchLevel level()
    {
        BenchLevel l = BenchLevel::staffed(
            6, 8, 3, 2,
            {"#towns[1].StartCash 80000", "#popn[0].Month.Change 0 12", "#emergency_control[0].StartMonth.EndMonth 1 3",
             "#emergency_control[0].Min.Max.Illness.PercWin.Bonus 3 4 16 50 500",
             "#quake_control[0].StartMonth.EndMonth.Severity 3 4 4", "#gbv.MayorLaunch 40"});
        for (const char* line : {"#computer[2].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 2 4 2 5 5 50 1",
                                 "#computer[5].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 3 5 2 8 4 60 1",
                                 "#computer[9].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 1 3 3 3 6 40 1"})
            l.common.push_back(line);
        return l;
    }

    static uint16_t applicant_of(int kind)
    {
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            if (t->kind == THING_STAFF && t->sub_kind == kind && t->owner == HIRE_LIST_OWNER &&
                t->state == STAFF_STATE_ON_HIRE_LIST)
                return static_cast<uint16_t>(i);
        }
        return 0;
    }
    void hire_onto(int kind, uint16_t cell)
    {
        const uint16_t staff = applicant_of(kind);
        ASSERT_NE(staff, 0) << "no applicant of kind " << kind;
        post(0, CMD_HIRE_STAFF, static_cast<uint16_t>(kind), staff);
        frame();
        post(0, CMD_DROP_PERSON, cell, staff);
        frame();
    }
    static uint16_t own_desk()
    {
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t->kind == THING_OBJECT && t->sub_kind == OBJECT_DESK && t->owner == 0)
                return static_cast<uint16_t>(i);
        return 0;
    }

    // The hospital: a consulting room, a pharmacy, a staff room, a ward and
    // a reception desk, with their staff; a loan; open at once.
    void build_hospital()
    {
        start(level());
        build_room(0, ROOM_GP_OFFICE, 0, 0, 3, 3);
        build_room(0, ROOM_KIND_PHARMACY, 5, 0, 8, 3);
        build_room(0, ROOM_KIND_STAFF_ROOM, 16, 0, 19, 3);
        build_room(0, ROOM_KIND_WARD, 0, 7, 5, 12);
        for (int dx = 4; dx < 16 && !own_desk(); ++dx)
            for (int o = 0; o < 4 && !own_desk(); ++o)
                if (can_place_object(room_cell(0, dx, 13), OBJECT_DESK, o, 0)) {
                    post(0, CMD_PLACE_OBJECT, room_cell(0, dx, 13), static_cast<uint16_t>(OBJECT_DESK | o << 8));
                    frame();
                }
        ASSERT_NE(own_desk(), 0);
        hire_onto(STAFF_RECEPTIONIST, thing_record(own_desk())->object.use_cells[USE_STAFF]);
        hire_onto(STAFF_DOCTOR, room_cell(0, 1, 1));
        hire_onto(STAFF_DOCTOR, room_cell(0, 2, 1));
        hire_onto(STAFF_NURSE, room_cell(0, 6, 1));
        hire_onto(STAFF_NURSE, room_cell(0, 2, 9));
        hire_onto(STAFF_HANDYMAN, room_cell(0, 17, 13));
        post(0, CMD_TAKE_LOAN);
        frame();
        post(0, CMD_RESET_COUNTDOWN);
        frame();
        ASSERT_EQ(+hospital().open, 1);
        ASSERT_GT(+hospital().loan, 0);
    }

    // One frame of the player, whose answers follow from the saved state
    // alone: an emergency offered is taken, a VIP invited in, a verdict
    // read; a pay claim waits until the month's 20th day and is granted.
    void play_frame()
    {
        Rodadezi& h = hospital();
        if (const uint16_t offer = newest_call(CALL_EMERGENCY_OFFER); offer != 0 && h.emergency_state == 0) {
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_EMERGENCY, offer);
        } else if (newest_call(CALL_VIP_INVITATION) != 0 && h.visitor_state == VIP_INVITED) {
            post(0, CMD_FAX_REPLY, FAX_ACCEPT_VIP, 0);
        } else if (const PlayerCall* verdict = first_call(CALL_VERDICT)) {
            post(0, CMD_PLAYER_CALL, verdict->kind, verdict->sequence);
        } else if (books().day >= 20) {
            for (int i = 1; i < MAX_THINGS; ++i)
                if (const Thing* t = thing_record(i);
                    t->kind == THING_STAFF && t->owner == 0 && (t->staff.staff_flags & STAFF_FLAG_CLAIM_OPEN)) {
                    const int raise = std::max(t->staff.wage_asked - t->staff.wage, t->staff.wage / 10);
                    post(0, CMD_GRANT_RAISE, static_cast<uint16_t>(i), static_cast<uint16_t>(raise));
                    break;
                }
        }
        main_loop_state().mode = MODE_GAME;
        frame();
        main_loop_state().mode = MODE_GAME;
    }

    // A program started afresh as `hospital -S -G<slot>` starts: every
    // topic of game state at its start, start-up, then the main loop's
    // start, which loads the slot.
    void load_in_a_new_program(int slot)
    {
        for (int i = 0; i < AREA_COUNT; ++i)
            memory_areas().areas[i].data = own_areas[i];
        shutdown_game();
        init_game_state();
        const std::string g = "-G" + std::to_string(slot);
        const char* const argv[] = {"hospital", "-Q", "-NBENCH", "-BBENCH", "-S", g.c_str()};
        parse_options(6, argv);
        ASSERT_EQ(init_game(), 0);
        for (int i = 0; i < AREA_COUNT; ++i)
            own_areas[i] = memory_areas().areas[i].data;
        interface_hooks().enter_awards_screen = [] {};
        start_new_game();
        main_loop_state().mode = MODE_GAME;
        game_clock().paused = 0;
        prepare_direct_start_screen();
        process_commands();
    }

    static uint32_t buckets_hash() { return hash_bytes(HASH_START, area_data(AREA_COMPUTERBUCKETS), 19200); }
    static bool buckets_hold_something()
    {
        const ComputerBucket empty{};
        for (int p = 1; p < MAX_PLAYERS; ++p)
            for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
                if (std::memcmp(computer_bucket(p, m), &empty, sizeof empty) != 0)
                    return true;
        return false;
    }
    // The saved regions but the main view's position, which a quake's
    // shake moves by the presentation stream, each machine's own.
    static std::vector<uint8_t> image_but_the_view()
    {
        std::vector<uint8_t> image = saved_image();
        std::fill_n(image.begin() + save_row_offset(ROW_VIEW_FIRST), 8, 0);
        return image;
    }
};

struct SavePoint {
    explicit SavePoint(const char* w) : what(w) {}
    const char* what;
    int frame = -1;
    std::vector<uint8_t> end; // the unbroken run's regions RUN_ON frames later
};

TEST_F(LoadedGames, EachSaveLoadedInANewProgramGoesOnAsTheUnbrokenRun)
{
    build_hospital();
    // The tick at which the next day begins books the rivals' buckets when
    // that day's number is a multiple of five.
    const auto booking_next = [] {
        return (game_clock().tick + 1) % TICKS_PER_DAY == 0 && (books().day + 1) % 5 == 0 &&
               books().day + 1 <= month_length(books().month);
    };
    const auto month_ends_next = [] {
        return (game_clock().tick + 1) % TICKS_PER_DAY == 0 && books().day == month_length(books().month);
    };
    SavePoint points[] = {SavePoint("just before a fifth-day booking"),
                          SavePoint("just after a fifth-day booking"),
                          SavePoint("with calls waiting"),
                          SavePoint("during an earthquake"),
                          SavePoint("during an emergency"),
                          SavePoint("just before a quarter's end"),
                          SavePoint("late in the year")};
    constexpr int POINTS = sizeof points / sizeof points[0];
    constexpr int RUN_ON = 1600; // frames after each save: more than a month of ticks
    std::vector<uint32_t> hashes;
    std::vector<uint32_t> buckets;
    int last_save = 0;
    int months_seen = 0;
    int month = books().month;
    for (int f = 0; f < 30000; ++f) {
        const bool calls = first_call(CALL_PAY_CLAIM) || first_call(CALL_EMERGENCY_OFFER);
        const bool choices[POINTS] = {
            months_seen >= 1 && booking_next() && buckets_hold_something(),
            points[0].frame >= 0 && f == points[0].frame + 1,
            calls && f > last_save + 200,
            sim_state().quake_strength != 0 && disaster_state().phase >= 2,
            hospital().emergency_state == EMERGENCY_UNDER_WAY && f > last_save + 100,
            month_ends_next() && books().month % 3 == 2 && months_seen >= 2,
            months_seen >= 8,
        };
        for (int i = 0; i < POINTS; ++i)
            if (points[i].frame < 0 && choices[i]) {
                points[i].frame = f;
                ASSERT_TRUE(save(i + 1)) << points[i].what;
                last_save = f;
                break;
            }
        for (SavePoint& p : points)
            if (p.frame >= 0 && f == p.frame + RUN_ON)
                p.end = image_but_the_view();
        hashes.push_back(state_hash());
        buckets.push_back(buckets_hash());
        if (points[POINTS - 1].frame >= 0 && f >= points[POINTS - 1].frame + RUN_ON)
            break;
        play_frame();
        if (books().month != month) {
            month = books().month;
            ++months_seen;
        }
    }
    for (const SavePoint& p : points)
        ASSERT_FALSE(p.end.empty()) << "no moment " << p.what;

    for (const SavePoint& p : points) {
        SCOPED_TRACE(p.what);
        load_in_a_new_program(static_cast<int>(&p - points) + 1);
        ASSERT_FALSE(HasFatalFailure());
        int parted = -1;
        for (int f = p.frame; f < p.frame + RUN_ON && parted < 0; ++f) {
            if (state_hash() != hashes[f] || buckets_hash() != buckets[f])
                parted = f - p.frame;
            else
                play_frame();
        }
        EXPECT_EQ(parted, -1) << "the frame after the load at which the state parts";
        if (parted < 0) {
            EXPECT_TRUE(image_but_the_view() == p.end);
        }
    }
}

// The same from outside: the program, started from the hospital, plays
// headless to a tick; the autosave that run wrote on its way, loaded with
// -S, plays to that tick: one state hash. The hospital is saved in the
// month of its emergency, before its quake.
TEST_F(LoadedGames, TheProgramGoesOnFromItsAutosaveToTheSameHash)
{
    build_hospital();
    while (books().month < 2)
        play_frame();
    ASSERT_TRUE(save(3));
    const std::string autosave = std::string("save/") + PLAYER_NAME + ".h8";
    const auto run_to = [&](const std::filesystem::path& folder, int slot, uint32_t tick) {
        return run_program(folder, {"-S", "-G" + std::to_string(slot)}, 100000, "", LEVEL_SET,
                           "HOSPITAL_TICKS=" + std::to_string(tick));
    };
    const std::filesystem::path first = program_folder();
    std::filesystem::remove(first / autosave);
    const ProgramRun a = run_to(first, 3, game_clock().tick + 1600);
    ASSERT_EQ(a.exit_code, 0) << a.output;
    const std::vector<uint8_t> saved = program_file(first, autosave);
    ASSERT_EQ(saved.size(), SAVED_GAME_SIZE) << "the run autosaved";
    uint32_t saved_tick;
    std::memcpy(&saved_tick, saved.data() + save_row_offset(ROW_TICK), sizeof saved_tick);
    const uint32_t end = saved_tick + 1600;

    const ProgramRun straight = run_to(program_folder(), 3, end);
    const std::filesystem::path second = program_folder();
    ASSERT_TRUE(datakit::write_binary_file((second / autosave).string(), saved));
    const ProgramRun loaded = run_to(second, 8, end);
    ASSERT_EQ(straight.hash.size(), 8u) << straight.output;
    EXPECT_EQ(loaded.hash, straight.hash) << "from tick " << saved_tick << " to " << end;
}

// A save comes between a frame's tick and the world's step of it, as the
// main loop saves (commands and the autosave run between the two): the
// loaded game takes that step, and its ticks then fall in the same frames
// as the unbroken run's, at the speeds that tick every frame and at those
// that let frames pass without a tick, saved in a frame that ticked and in
// one that did not.
TEST_F(LoadedGames, AGameSavedBetweenItsTickAndItsStepGoesOnAtEachSpeed)
{
    build_hospital();
    for (int f = 0; f < 300; ++f)
        play_frame();
    for (const int16_t speed : {SPEED_DEFAULT, int16_t{22}, int16_t{5}}) {
        for (const bool ticked : {true, false}) {
            if (!ticked && speed == SPEED_DEFAULT)
                continue;
            SCOPED_TRACE(std::to_string(speed) + (ticked ? " in a frame that ticked" : " in a frame without a tick"));
            player_details().game_speed = speed;
            for (int f = 0; f < 20; ++f)
                play_frame();
            // The frame of the save, as the main loop runs it.
            for (;;) {
                const uint32_t tick = game_clock().tick;
                clock->advance_ms(FRAME_MS);
                frame_tick();
                process_commands();
                if ((game_clock().tick != tick) == ticked)
                    break;
                world_step();
            }
            ASSERT_TRUE(save(9));
            world_step();
            std::vector<uint32_t> unbroken;
            for (int f = 0; f < 200; ++f) {
                play_frame();
                unbroken.push_back(state_hash());
            }
            load_in_a_new_program(9);
            ASSERT_EQ(player_details().game_speed, speed) << "the speed comes with the player's details";
            int parted = -1;
            for (int f = 0; f < 200 && parted < 0; ++f) {
                play_frame();
                if (state_hash() != unbroken[static_cast<size_t>(f)])
                    parted = f;
            }
            EXPECT_EQ(parted, -1) << "the frame after the load at which the state parts";
        }
    }
}

// The call sequence goes on from the saved counter, not from the newest
// call left in the table: the newest was answered before the save.
TEST_F(LoadedGames, APlayerCallPostedAfterALoadTakesTheNextNumberOfTheSavedGame)
{
    start();
    post_player_call(CALL_NEW_DISEASE, 5, 15, 0);
    const uint16_t newest = post_player_call(CALL_NEW_DISEASE, 6, 15, 0);
    ASSERT_EQ(remove_player_call(CALL_NEW_DISEASE, newest, 0), 6);
    ASSERT_TRUE(save(3));
    const uint16_t unbroken = post_player_call(CALL_NEW_DISEASE, 7, 15, 0);
    EXPECT_EQ(unbroken, newest + 1);
    load_in_a_new_program(3);
    EXPECT_EQ(post_player_call(CALL_NEW_DISEASE, 7, 15, 0), unbroken);
}

// A quake the advisor has spoken of is not spoken of again when the game
// is loaded; one she had still to speak of is spoken of once. The real
// frames run after the load, the advisor among them.
TEST_F(LoadedGames, TheAdvisorSpeaksOfAQuakeOnceWhereverTheGameIsSavedAndLoaded)
{
    start();
    // The shake of a strong quake ends within the tick: the divisor 1 stops
    // it moving the view.
    SimState& s = sim_state();
    s.quake_strength = QUAKE_STRONG_STRENGTH;
    s.quake_divisor = 1;
    run(1);
    ASSERT_EQ(+s.quake_strength, 0);
    ASSERT_EQ(+s.last_quake_strength, QUAKE_STRONG_STRENGTH);
    ASSERT_TRUE(save(3)); // not yet spoken of
    const uint32_t pending = advisor_state().saved_flags;
    advisor_state().saved_flags &= ~ADVISOR_FLAG_QUAKE; // as once spoken of
    ASSERT_TRUE(save(4));

    const auto quake_said = [](int frames) {
        int said = 0;
        bool saying = false;
        for (int f = 0; f < frames; ++f) {
            run_frame();
            const bool now = std::string(advisor_state().text).find("earthquake") != std::string::npos;
            said += now && !saying;
            saying = now;
        }
        return said;
    };
    load_in_a_new_program(4);
    EXPECT_EQ(quake_said(400), 0) << "spoken of before the save";
    load_in_a_new_program(3);
    EXPECT_EQ(advisor_state().saved_flags, pending);
    EXPECT_EQ(quake_said(400), 1) << "still to be spoken of at the save";
}

} // namespace
