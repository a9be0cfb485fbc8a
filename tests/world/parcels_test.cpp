// Land parcels laid from a level map: the common ground and the starting
// parcels of the level's players copied into the world, other land blank,
// the objects the laid cells name created without an owner, free floors
// striped, the border fences put back on outside cells, and a reload that
// only brings the level map's parcel numbers up to date.
#include <gtest/gtest.h>

#include <memory>

#include "game/world/level_map.h"
#include "game/world/parcels.h"
#include "tests/world/object_fixture.h"

namespace {

struct ParcelTest : ObjectTest {
    std::unique_ptr<LevelMap> level = std::make_unique<LevelMap>();

    void SetUp() override
    {
        ObjectTest::SetUp();
        *level = LevelMap{};
        level_map_state().map = level.get();
    }
    void TearDown() override
    {
        level_map_state().map = nullptr;
        ObjectTest::TearDown();
    }

    // A level cell of the given parcel with a floor, both edges and flags,
    // derived and owner bits the copy filters.
    MapCell& design(int column, int row, uint16_t parcel, uint8_t floor = 7)
    {
        const int i = cell_index(column, row);
        level->parcels[i] = parcel;
        MapCell& c = level->cells[i];
        c.floor = floor;
        c.north_edge = WALL;
        c.west_edge = WINDOW;
        c.flags = 0xC4;
        c.tile_bits = 0x3F;
        c.owner_bits = 0x2F;
        return c;
    }
    int objects_at(int column, int row) const
    {
        int n = 0;
        for (int16_t t = map_cell_at(column, row)->first_thing; t > 0 && n < 10; t = thing_record(t)->next_in_cell)
            n += thing_record(t)->kind == THING_OBJECT;
        return n;
    }
};

TEST_F(ParcelTest, LevelStartLaysTheCommonGroundAndThePlayersStartingParcels)
{
    const struct {
        uint16_t players;
        uint16_t parcel;
        bool laid;
        uint8_t owner; // of a laid cell
    } cases[] = {
        {1, 0, true, 0x20},  {1, 1, true, 0x21},  {1, 2, false, 0},   {1, 3, false, 0},
        {2, 2, true, 0x22},  {2, 3, false, 0},    {4, 4, true, 0x28}, {4, 5, false, 0},
        {4, 150, false, 0},
    };
    for (const auto& c : cases) {
        *level = LevelMap{};
        level->player_count = c.players;
        design(50, 50, c.parcel);
        apply_parcels(0);
        const MapCell& w = cell(50, 50);
        SCOPED_TRACE(testing::Message() << "players " << c.players << " parcel " << c.parcel);
        if (c.laid) {
            EXPECT_EQ(w.floor, 7);
            EXPECT_EQ(w.north_edge, WALL);
            EXPECT_EQ(w.west_edge, WINDOW);
            EXPECT_EQ(w.flags, 0x04);
            EXPECT_EQ(w.tile_bits, 0x30);
            EXPECT_EQ(w.owner_bits, c.owner);
            EXPECT_EQ(level->parcels[cell_index(50, 50)], 0);
            EXPECT_EQ(parcel_state().parcel_owner[c.parcel], c.parcel == 0 ? PARCEL_COMMON_GROUND : c.owner & 0x0F);
        } else {
            EXPECT_EQ(w.floor, 0);
            EXPECT_EQ(w.north_edge, 0);
            EXPECT_EQ(w.west_edge, 0);
            EXPECT_EQ(w.flags, BLANK_LAND_FLAGS);
            EXPECT_EQ(w.owner_bits, BLANK_LAND_OWNER);
            EXPECT_EQ(level->parcels[cell_index(50, 50)], c.parcel);
            EXPECT_EQ(parcel_state().parcel_owner[c.parcel], 0);
        }
    }
}

TEST_F(ParcelTest, ObjectsAppearOnlyOnLaidLandAndBelongToNobody)
{
    level->player_count = 1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            MapCell& c = design(x, y, x < 20 ? 1 : 3, 9);
            c.north_edge = c.west_edge = 0;
            c.flags = c.owner_bits = 0;
        }
    level->cells[cell_index(5, 5)].first_thing = static_cast<int16_t>(OBJECT_PLANT << 8);
    level->cells[cell_index(6, 5)].first_thing = static_cast<int16_t>(OBJECT_PLANT << 8);
    level->cells[cell_index(25, 5)].first_thing = static_cast<int16_t>(OBJECT_PLANT << 8);
    apply_parcels(0);
    EXPECT_EQ(objects_at(5, 5), 1);
    EXPECT_EQ(objects_at(6, 5), 1);
    EXPECT_EQ(objects_at(25, 5), 0);
    EXPECT_EQ(cell(25, 5).first_thing, 0);
    // The land for sale keeps its word for the day it is bought.
    EXPECT_EQ(level->cells[cell_index(25, 5)].first_thing, static_cast<int16_t>(OBJECT_PLANT << 8));
    const int16_t plant = cell(5, 5).first_thing;
    ASSERT_GT(plant, 0);
    EXPECT_EQ(thing_record(plant)->sub_kind, OBJECT_PLANT);
    EXPECT_EQ(thing_record(plant)->owner, 0);
}

TEST_F(ParcelTest, FreeFloorsAreStripedByColumn)
{
    level->player_count = 1;
    const struct {
        int column;
        uint8_t floor;
        uint8_t laid;
    } cases[] = {{10, 0, 0}, {11, 0, 2}, {12, 2, 0}, {13, 2, 2}, {14, 7, 7}, {15, 1, 1}};
    for (const auto& c : cases)
        design(c.column, 30, 0, c.floor);
    apply_parcels(0);
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.column, 30).floor, c.laid) << c.column;
    // Blank land is floor 0 in every column before the stripes.
    EXPECT_EQ(cell(101, 100).floor, 2);
    EXPECT_EQ(cell(100, 100).floor, 0);
}

TEST_F(ParcelTest, BorderFencesReturnToOutsideCellsBesideOwnedLand)
{
    level->player_count = 1;
    design(40, 40, 1).owner_bits = 0;
    // East and south of it, land for sale whose level cells carry fences;
    // a fence on a cell with land for sale west of it stays off.
    level->parcels[cell_index(41, 40)] = 9;
    level->cells[cell_index(41, 40)].west_edge = PARCEL_WEST_FENCE;
    level->parcels[cell_index(40, 41)] = 9;
    level->cells[cell_index(40, 41)].north_edge = PARCEL_NORTH_FENCE;
    level->parcels[cell_index(59, 60)] = 9;
    level->parcels[cell_index(60, 60)] = 9;
    level->cells[cell_index(60, 60)].west_edge = PARCEL_WEST_FENCE;
    apply_parcels(0);
    EXPECT_EQ(cell(41, 40).west_edge, PARCEL_WEST_FENCE);
    EXPECT_EQ(cell(40, 41).north_edge, PARCEL_NORTH_FENCE);
    EXPECT_EQ(cell(60, 60).west_edge, 0);
}

TEST_F(ParcelTest, AReloadClearsTheNumbersOfOwnedParcelsOnly)
{
    level->parcels[cell_index(1, 1)] = 7;
    level->parcels[cell_index(2, 1)] = 8;
    parcel_state().parcel_owner[7] = 1;
    cell(1, 1).floor = 11;
    apply_parcels(1);
    EXPECT_EQ(level->parcels[cell_index(1, 1)], 0);
    EXPECT_EQ(level->parcels[cell_index(2, 1)], 8);
    EXPECT_EQ(cell(1, 1).floor, 11);
}

TEST_F(ParcelTest, NothingHappensWithoutALevelMap)
{
    level_map_state().map = nullptr;
    cell(3, 3).floor = 5;
    apply_parcels(0);
    apply_parcels(1);
    EXPECT_EQ(cell(3, 3).floor, 5);
}

} // namespace
