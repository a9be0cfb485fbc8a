// A fresh world for every test: a new heap with the world's memory areas
// taken (all zero), every state topic of the core and the world at its
// defaults, the world's hooks as tests/world/world_hooks.h installs them, and helpers to put
// walls, objects, things and rooms on the map.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/map.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "game/world/world_topics.h"
#include "library/memory.h"
#include "tests/packed_value.h"
#include "tests/world/world_hooks.h"

constexpr uint8_t WALL = 80;      // a solid wall code
constexpr uint8_t WINDOW = 96;    // a wall with a window
constexpr uint8_t MARK_NORTH = 142;

struct WorldTest : ::testing::Test {
    void SetUp() override
    {
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        reset_every_world_topic();
        install_world_test_hooks();
        ASSERT_TRUE(allocate_memory_areas());
    }

    void TearDown() override
    {
        free_memory_areas();
        reset_every_world_topic();
        GaMemoryStateReset();
    }

    static MapCell& cell(int column, int row) { return *map_cell_at(column, row); }

    // Walls on the west edges of a column's rows y1..y2.
    static void west_wall(int column, int y1, int y2, uint8_t code = WALL)
    {
        for (int y = y1; y <= y2; ++y)
            cell(column, y).west_edge = code;
    }
    // Walls on the north edges of a row's columns x1..x2.
    static void north_wall(int row, int x1, int x2, uint8_t code = WALL)
    {
        for (int x = x1; x <= x2; ++x)
            cell(x, row).north_edge = code;
    }
    // A closed box of walls round columns x1..x2, rows y1..y2.
    static void wall_box(int x1, int y1, int x2, int y2)
    {
        north_wall(y1, x1, x2);
        north_wall(y2 + 1, x1, x2);
        west_wall(x1, y1, y2);
        west_wall(x2 + 1, y1, y2);
    }

    // A thing of the kind at the centre of a cell, linked to it.
    static uint16_t put_thing(int kind, int column, int row, int reserve = 0)
    {
        const uint16_t index = allocate_thing(reserve);
        if (!index)
            return 0;
        Thing* t = thing_record(index);
        t->kind = static_cast<uint8_t>(kind);
        t->x = static_cast<uint16_t>(column * 256 + 128);
        t->y = static_cast<uint16_t>(row * 256 + 128);
        link_thing_to_tile(index, t->x, t->y);
        return index;
    }

    // The indices of a cell's list in order, with the marker (negative) at
    // the end when there is one.
    static std::vector<int> cell_list(int column, int row)
    {
        std::vector<int> out;
        int index = cell(column, row).first_thing;
        while (index > 0 && out.size() < 100) {
            out.push_back(index);
            index = thing_record(index)->next_in_cell;
        }
        if (index < 0)
            out.push_back(index);
        return out;
    }

    static Room& make_room(int index, int kind, int owner, int x, int y, int w, int h, int state = ROOM_READY)
    {
        Room& r = *room_record(index);
        r = Room{};
        r.kind = static_cast<uint8_t>(kind);
        r.owner = static_cast<uint8_t>(owner);
        r.top_left_cell = static_cast<uint16_t>(cell_index(x, y));
        r.width = static_cast<uint8_t>(w);
        r.height = static_cast<uint8_t>(h);
        r.state = static_cast<uint8_t>(state);
        return r;
    }
};
