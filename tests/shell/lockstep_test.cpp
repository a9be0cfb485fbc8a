// Two to four machines of a network game in one process: each machine's
// state is swapped in for its part of a frame, and every machine is fed the
// same composite records. They must stay byte-identical in the state they
// share.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "commands_fixture.h"
#include "game/core/random.h"
#include "game/settings/diagnostics.h"
#include "game/world/blueprints.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "machines.h"

namespace {

// The bus of one frame: each machine's own record, then the composite that
// the host would broadcast.
CommandRecord bus[MAX_PLAYERS];

void exchange_bus(void* buffer, int size, const void*)
{
    std::memcpy(buffer, bus, static_cast<size_t>(size) * MAX_PLAYERS);
}

// A player's command for a frame: commands that change the clock, the main
// stream and the hospitals, now and then a pause, and records that must be
// refused.
CommandRecord scripted(std::mt19937& rng)
{
    CommandRecord r{};
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    auto set = [&r](uint8_t code, int a1 = 0, int a2 = 0) {
        r.code = code;
        r.arg1 = static_cast<uint16_t>(a1);
        r.arg2 = static_cast<uint16_t>(a2);
    };
    switch (pick(40)) {
    case 0:
        set(CMD_SET_SPEED, 10 * (1 + pick(5)));
        break;
    case 1:
        set(CMD_SET_SPEED, pick(2) ? 1 : -1);
        break;
    case 2:
        set(CMD_TAKE_LOAN);
        break;
    case 3:
        set(CMD_REPAY_LOAN);
        break;
    case 4:
        set(pick(2) ? CMD_RAISE_CHARGE : CMD_LOWER_CHARGE, 1 + pick(30), pick(47));
        break;
    case 5:
        set(CMD_SET_POLICY, 1 + pick(5), pick(1200));
        break;
    case 6:
        set(CMD_SET_TOWN_MAP_BITS, pick(10));
        break;
    case 7:
        set(CMD_TOGGLE_FOCUS_DISEASE, pick(47));
        break;
    case 8:
        set(CMD_REFUSE_RAISE, pick(1500));
        break;
    case 9:
        set(CMD_FAX_REPLY, pick(2) ? 20 : 21, pick(65536));
        break;
    case 10:
        set(CMD_ACCEPT_EMERGENCY);
        break;
    case 11:
        set(CMD_FAX_REPLY, 11, 0);
        break;
    case 12:
        if (pick(8) == 0)
            set(CMD_TOGGLE_PAUSE);
        break;
    case 13:
        if (pick(10) == 0)
            set(CMD_NET_PAUSE);
        break;
    case 14:
        set(CMD_NET_RESUME);
        break;
    case 15:
        set(static_cast<uint8_t>(147 + pick(109)), pick(65536), pick(65536));
        break;
    case 16:
        set(CMD_RAISE_CHARGE, 5, 47 + pick(100));
        break;
    case 17:
        set(CMD_SHOOT, 1500 + pick(60000), 0x0101);
        break;
    default:
        break;
    }
    return r;
}

struct LockStepTest : CommandsTest, ::testing::WithParamInterface<int> {
    std::vector<Machine> machines;
    uint8_t* original_areas[AREA_COUNT];

    void SetUp() override
    {
        CommandsTest::SetUp();
        for (int i = 0; i < AREA_COUNT; ++i)
            original_areas[i] = memory_areas().areas[i].data;
    }
    void TearDown() override
    {
        for (int i = 0; i < AREA_COUNT; ++i)
            memory_areas().areas[i].data = original_areas[i];
        CommandsTest::TearDown();
    }

    void start(int players)
    {
        go_network(players, 0);
        network_seam().exchange = exchange_bus;
        random_state().main_seed = RANDOM_LEVEL_SEED;
        main_loop_state().mode = MODE_GAME;
        view_state().anim_tables_loaded = 1;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            hospital(p).in_game = p < players ? IN_GAME : 0;
            hospital(p).policy_guess_threshold = 90;
        }
        machines.resize(static_cast<size_t>(players));
        for (int k = 0; k < players; ++k) {
            player_state().local_player = k;
            machines[static_cast<size_t>(k)].take();
        }
    }

    // One frame of a simulating mode on every machine: the clock, then the
    // commands with the exchange, then the world step with its extra ticks.
    void frame(std::mt19937& rng)
    {
        frame([&rng](int) { return scripted(rng); });
    }
    // The same with each machine's command from the script (by player).
    template <typename Script>
    void frame(Script script)
    {
        const int players = static_cast<int>(machines.size());
        std::memset(bus, 0, sizeof bus);
        for (int k = 0; k < players; ++k) {
            Machine& m = machines[static_cast<size_t>(k)];
            m.load();
            MainLoopState& loop = main_loop_state();
            loop.sim_flag = mode_simulates(loop.mode);
            if (loop.sim_flag)
                game_tick();
            local_command() = script(k);
            local_command().sync = compute_sync_value();
            bus[k] = local_command();
            m.save();
        }
        for (int k = 0; k < players; ++k) {
            Machine& m = machines[static_cast<size_t>(k)];
            m.load();
            process_commands();
            world_step();
            m.save();
        }
    }

    // Each player's part of the map: columns left(p)..left(p) + 25, rows
    // 10..59, with an entrance room at its top-left corner.
    static int left(int p) { return 4 + 30 * p; }
    static uint16_t at(int x, int y) { return static_cast<uint16_t>(cell_index(x, y)); }
    void give_land(int players)
    {
        for (int p = 0; p < players; ++p) {
            for (int y = 10; y < 60; ++y)
                for (int x = left(p); x < left(p) + 26; ++x)
                    map_cell_at(x, y)->owner_bits = static_cast<uint8_t>(1u << p);
            Room& entrance = *room_record(1 + p);
            entrance.kind = ROOM_ENTRANCE;
            entrance.owner = static_cast<uint8_t>(p);
            entrance.top_left_cell = at(left(p), 10);
            entrance.width = entrance.height = 1;
            entrance.door_cell = at(left(p) + 1, 11);
            hospital(p).entrance_rooms[0] = static_cast<uint16_t>(1 + p);
        }
    }

    struct Step {
        uint8_t code;
        uint16_t arg1;
        uint16_t arg2 = 0;
    };
    // Player p builds a GP's office by the commands the interface would
    // send: marking out, moving the rectangle, confirming, the door,
    // windows placed and one taken out again, the walls. The office stands
    // on columns left(p) + 7 .. + 10 + p, rows 22..26, its door in the top
    // wall.
    static std::vector<Step> building_steps(int p)
    {
        const int x = left(p) + 5, y = 20;
        const int w = 4 + p; // each player's office a little wider
        return {
            {CMD_NEW_BLUEPRINT, 7},
            {CMD_BLUEPRINT_PRESS, at(x, y)},
            {CMD_BLUEPRINT_PRESS, at(x + 1, y + 2)}, // too small
            {CMD_BLUEPRINT_DRAG, at(x + 1, y + 2)},
            {CMD_CONFIRM_BLUEPRINT, 0},              // refused
            {CMD_BLUEPRINT_PRESS, at(x + 1, y + 2)}, // the corner again
            {CMD_BLUEPRINT_PRESS, at(x + w - 1, y + 4)},
            {CMD_BLUEPRINT_DRAG, at(x + w - 1, y + 4)},
            {CMD_BLUEPRINT_PRESS, at(x + 1, y + 1)}, // grab and move it
            {CMD_BLUEPRINT_PRESS, at(x + 3, y + 3)},
            {CMD_BLUEPRINT_DRAG, at(x + 3, y + 3)},
            {CMD_CONFIRM_BLUEPRINT, 0},
            {CMD_FIND_DOOR_POSITION, at(x + 4, y - 5)},
            {CMD_PLACE_DOOR, 0},
            {CMD_FIND_DOOR_POSITION, at(x - 5, y + 5)},
            {CMD_PLACE_DOOR, 0},
            {CMD_FIND_DOOR_POSITION, at(x + w + 8, y + 5)},
            {CMD_PLACE_DOOR, 0},
            {CMD_PLACE_DOOR, 1},
            {CMD_BUILD_WALLS, 0},
        };
    }

    // Runs `frames` frames, each player sending the step of the frame from
    // its script (asked with its own machine's state in place), nothing
    // once the script has ended.
    template <typename Script>
    void run(Script script, size_t frames, size_t first = 0)
    {
        for (size_t f = first; f < frames; ++f)
            frame([&](int p) {
                const std::vector<Step> steps = script(p);
                CommandRecord r{};
                if (f < steps.size()) {
                    r.code = steps[f].code;
                    r.arg1 = steps[f].arg1;
                    r.arg2 = steps[f].arg2;
                }
                r.sync = compute_sync_value();
                return r;
            });
    }

    // The synchronised regions and the hospitals are the same on every
    // machine, byte for byte.
    void expect_shared_areas_identical() const
    {
        static const MemoryAreaId SHARED[] = {AREA_MAP,      AREA_THING,    AREA_ROOMS,     AREA_PAGERS,
                                              AREA_LISTHEAD, AREA_RODADEZI, AREA_PLAYERCALL};
        for (size_t k = 1; k < machines.size(); ++k)
            for (MemoryAreaId id : SHARED)
                EXPECT_EQ(machines[k].areas[id], machines[0].areas[id]) << "machine " << k << " area " << id;
    }
};

TEST_P(LockStepTest, MachinesFedTheSameRecordsStayIdentical)
{
    const int players = GetParam();
    start(players);
    std::mt19937 rng(static_cast<uint32_t>(1234 + players));
    uint32_t paused_frames = 0;
    uint32_t waiting_frames = 0;
    for (int f = 0; f < 1000; ++f) {
        frame(rng);
        paused_frames += machines[0].of(game_clock()).paused;
        waiting_frames += machines[0].of(main_loop_state()).mode == MODE_NETWORK_WAIT;
    }

    // The synchronised regions and the hospitals, byte for byte; the clock,
    // the main stream and what the commands set outside them.
    expect_shared_areas_identical();
    const Machine& first = machines[0];
    const GameClock first_clock = first.of(game_clock());
    for (size_t k = 1; k < machines.size(); ++k) {
        const Machine& m = machines[k];
        EXPECT_EQ(m.of(random_state()).main_seed, first.of(random_state()).main_seed) << k;
        const GameClock clock = m.of(game_clock());
        EXPECT_EQ(clock.tick, first_clock.tick) << k;
        EXPECT_EQ(clock.call_count, first_clock.call_count) << k;
        EXPECT_EQ(clock.paused, first_clock.paused) << k;
        EXPECT_EQ(m.of(player_details()).game_speed, first.of(player_details()).game_speed) << k;
        EXPECT_EQ(m.of(main_loop_state()).mode, first.of(main_loop_state()).mode) << k;
        const NetPauseState pause = m.of(net_pause_state());
        const NetPauseState first_pause = first.of(net_pause_state());
        EXPECT_EQ(0, std::memcmp(pause.flags, first_pause.flags, sizeof first_pause.flags)) << k;
        const auto* control = reinterpret_cast<const ControlBlock*>(m.areas[AREA_CONTROL].data());
        const auto* first_control = reinterpret_cast<const ControlBlock*>(first.areas[AREA_CONTROL].data());
        EXPECT_EQ(control->day, first_control->day) << k;
        EXPECT_EQ(control->month, first_control->month) << k;
        // Each machine is still its own player's.
        EXPECT_EQ(m.of(player_state()).local_player, static_cast<int32_t>(k));
    }

    // The run did what it was meant to: commands of every player changed
    // the hospitals, the clock ticked (faster at times), paused and waited.
    const auto* hospitals = reinterpret_cast<const Rodadezi*>(first.areas[AREA_RODADEZI].data());
    int loans = 0;
    for (int p = 0; p < players; ++p) {
        int changed_factors = 0;
        for (const RodadeziDisease& d : hospitals[p].diseases)
            changed_factors += d.price_factor != 10000;
        EXPECT_GT(changed_factors, 5) << p;
        loans += hospitals[p].loan != 0;
    }
    EXPECT_GT(loans, 0);
    EXPECT_GT(first_clock.tick, 200u);
    EXPECT_GT(paused_frames, 0u);
    EXPECT_GT(waiting_frames, 0u);
    EXPECT_EQ(first.of(screen_message()).frames, 0);
}

// Every player builds a GP's office in its own part of the map, by the
// commands the interface would send: marking out, moving the rectangle,
// confirming, the door, windows placed and one taken out again, the walls.
TEST_P(LockStepTest, MachinesBuildingRoomsStayIdentical)
{
    const int players = GetParam();
    give_land(players);
    start(players);
    run(building_steps, 24);
    expect_shared_areas_identical();

    // The rooms stand: each machine built every player's walls, with one
    // window left.
    const auto* rooms = reinterpret_cast<const Room*>(machines[0].areas[AREA_ROOMS].data());
    const auto* map = reinterpret_cast<const MapCell*>(machines[0].areas[AREA_MAP].data());
    for (int p = 0; p < players; ++p) {
        const Room* built = nullptr;
        for (int i = 1; i < MAX_ROOMS; ++i)
            if (rooms[i].kind == 7 && rooms[i].owner == p)
                built = &rooms[i];
        ASSERT_NE(built, nullptr) << p;
        EXPECT_EQ(+built->top_left_cell, cell_index(left(p) + 7, 22)) << p;
        EXPECT_EQ(built->width, 4 + p) << p;
        EXPECT_EQ(built->height, 5) << p;
        EXPECT_EQ(built->window_count, 1) << p;
        // Its door stands in the top wall, just inside the door cell.
        EXPECT_EQ(+built->door_cell_2, +built->door_cell + MAP_SIZE) << p;
        const auto* things = reinterpret_cast<const Thing*>(machines[0].areas[AREA_THING].data());
        const int door = map[built->door_cell_2].first_thing;
        ASSERT_GT(door, 0) << p;
        EXPECT_EQ(things[door].kind, THING_ANIMATED_OBJECT) << p;
        EXPECT_NE(map[cell_index(left(p) + 8, 22)].north_edge, 0) << p;
        EXPECT_NE(map[cell_index(left(p) + 7, 24)].west_edge, 0) << p;
        const auto* hospitals = reinterpret_cast<const Rodadezi*>(machines[0].areas[AREA_RODADEZI].data());
        EXPECT_EQ(reinterpret_cast<const Blueprint*>(hospitals[p].blueprint)->build_state, STAGE_IDLE) << p;
    }
}

// Each player builds its office, furnishes it, finishes it, takes it into
// editing to move one object and lift another, finishes it again, then
// empties it for rebuilding and demolishes it. The objects are found in
// each player's own machine, as its pointer would find them.
TEST_P(LockStepTest, MachinesFurnishingEditingAndDemolishingRoomsStayIdentical)
{
    constexpr int CHAIR = 6;
    constexpr int CABINET = 7;
    const int players = GetParam();
    give_land(players);
    for (int p = 0; p < players; ++p)
        for (int kind : {CHAIR, CABINET})
            hospital(p).object_kinds[kind].price = object_type(kind)->StartCost;
    start(players);
    auto room_of = [players](int p) { return static_cast<uint16_t>(players + 1 + p); };
    auto object_in = [](uint16_t room, int kind) -> uint16_t {
        const Room* r = room_record(room);
        for (uint16_t i = r ? r->first_object : 0; i; i = thing_record(i)->object.next_object)
            if (thing_record(i)->sub_kind == kind)
                return i;
        return 0;
    };
    auto script = [&](int p) {
        std::vector<Step> steps = building_steps(p);
        const uint16_t room = room_of(p);
        const int x = left(p) + 8;
        const std::vector<Step> more = {
            {CMD_PLACE_OBJECT, at(x, 24), CHAIR},
            {CMD_PLACE_OBJECT, at(x + 1, 23), CABINET},
            {CMD_ORDER_OBJECT, CHAIR, 2},
            {CMD_FINISH_ROOM, 0},
            {CMD_EDIT_ROOM, room},
            {CMD_PICK_UP_OBJECT, object_in(room, CHAIR), 1},
            {CMD_PLACE_OBJECT, at(x, 25), CHAIR},
            {CMD_PICK_UP_OBJECT, object_in(room, CABINET), 1},
            {CMD_FINISH_ROOM, 0},
            {CMD_EDIT_ROOM, room},
            {CMD_CLEAR_ROOM_FOR_REBUILD, 0},
            {CMD_DEMOLISH_ROOM, 0},
        };
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const int32_t start_balance = hospital(0).balance;
    const int32_t office = room_type(7)->Cost;
    const int32_t chair = object_type(CHAIR)->StartCost;
    const int32_t cabinet = object_type(CABINET)->StartCost;

    run(script, 29);
    expect_shared_areas_identical();
    const auto* rooms = reinterpret_cast<const Room*>(machines[0].areas[AREA_ROOMS].data());
    const auto* things = reinterpret_cast<const Thing*>(machines[0].areas[AREA_THING].data());
    const auto* hospitals = reinterpret_cast<const Rodadezi*>(machines[0].areas[AREA_RODADEZI].data());
    const auto* map = reinterpret_cast<const MapCell*>(machines[0].areas[AREA_MAP].data());
    for (int p = 0; p < players; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        const Room& r = rooms[room_of(p)];
        EXPECT_EQ(r.state, ROOM_READY);
        EXPECT_EQ(r.cost_paid, 1);
        // The chair moved; the lifted cabinet was refunded at its price.
        const int moved = map[cell_index(left(p) + 8, 25)].first_thing;
        ASSERT_GT(moved, 0);
        EXPECT_EQ(things[moved].sub_kind, CHAIR);
        EXPECT_EQ(map[cell_index(left(p) + 9, 23)].first_thing, 0);
        EXPECT_EQ(+hospitals[p].balance, start_balance - office - chair - cabinet + cabinet);
    }

    run(script, 36, 29);
    expect_shared_areas_identical();
    for (int p = 0; p < players; ++p) {
        SCOPED_TRACE(testing::Message() << "player " << p);
        EXPECT_EQ(rooms[room_of(p)].kind, 0) << "demolished";
        EXPECT_EQ(+hospitals[p].balance, start_balance - office - chair + office / 2 + chair);
        for (int i = 1; i < MAX_THINGS; ++i) {
            const bool object = things[i].kind == THING_OBJECT || things[i].kind == THING_ANIMATED_OBJECT;
            EXPECT_FALSE(object && things[i].owner == p) << "thing " << i << " outlived its room";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Players, LockStepTest, ::testing::Values(2, 3, 4));

} // namespace
