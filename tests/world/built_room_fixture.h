// A hospital with rooms built the way the commands build them (blueprint,
// door, walls) and furnished with objects at the table's prices.
#pragma once
#include "game/world/objects.h"
#include "game/world/room_edit.h"
#include "tests/world/blueprint_fixture.h"

constexpr int32_t START_CASH = 1000000;

struct BuiltRoomTest : BlueprintTest {
    void SetUp() override
    {
        BlueprintTest::SetUp();
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            Rodadezi& h = hospital(p);
            for (int k = 0; k < OBJECT_KIND_COUNT; ++k) {
                h.object_kinds[k].price = object_type(k)->StartCost;
                h.object_kinds[k].strength = object_type(k)->StartStrength;
                h.object_kinds[k].available = 1;
            }
            h.balance = START_CASH;
        }
    }

    static uint16_t here(int x, int y) { return static_cast<uint16_t>(cell_index(x, y)); }
    static Thing& thing(uint16_t index) { return *thing_record(index); }
    static Room& room(uint16_t index) { return *room_record(index); }
    static int32_t balance(int p = 0) { return hospital(p).balance; }

    // A room of the kind over the rectangle, its door in the top wall
    // nearest the column given, its walls up: furnishing begins.
    static uint16_t built(int p, int kind, int x1, int y1, int x2, int y2, int door_x)
    {
        const uint16_t r = confirmed(p, kind, x1, y1, x2, y2);
        find_blueprint_door_position(here(door_x, y1 - 3), p);
        EXPECT_EQ(place_blueprint_door(p, 0), DOOR_PLACED);
        build_room_from_blueprint(p);
        EXPECT_EQ(room_record(r)->state, ROOM_FURNISHING);
        return r;
    }
};
