// The building windows on the bench's level: the room edit window's modes
// over a room that has its required objects and one that lacks one, the
// object placement preview's tests and drawing (a resting pointer, the
// corridor over a room, a companion), and the edit highlight drawn without
// a saved byte changing.
#include <cstring>
#include <vector>

#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/view/blueprint_drawing.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/plants.h"
#include "game/world/room_edit.h"
#include "sim_bench.h"

namespace {

struct Drawn {
    uint32_t frame;
    uint16_t cell;
    bool grey;
};
std::vector<Drawn>& drawn()
{
    static std::vector<Drawn> d;
    return d;
}

constexpr int BENCH_KIND = 4;         // may not stand in rooms when bought for a corridor
constexpr int EXTINGUISHER_KIND = 43; // may
constexpr int KIND_WITH_COMPANION = 30;

struct BuildingWindows : SimBench {
    void SetUp() override
    {
        SimBench::SetUp();
        start();
        drawn().clear();
        ui_hooks().draw_frame_at_cell = [](uint32_t frame, bool, uint16_t cell, bool grey) {
            drawn().push_back({frame, cell, grey});
        };
    }
    // Placement of the kind in the corridor, as the furnish window starts
    // it.
    static void place_in_corridor(int kind)
    {
        begin_object_placement(kind, PLACE_CORRIDOR, 0, 0);
        placement_state().place_orientation = 0;
        set_placement_orientation(0);
    }
    static bool check(uint16_t pointer)
    {
        uint16_t cell = 0;
        uint8_t kind = 0;
        uint8_t orientation = 0;
        return check_object_placement(pointer, &cell, &kind, &orientation);
    }
};

TEST_F(BuildingWindows, TheFurnishingModeFollowsTheRoomsRequiredObjects)
{
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 4, 4);
    set_blueprint_room(0, room);
    window_state().chosen_room_kind = ROOM_GP_OFFICE;
    set_build_mode(BUILD_MODE_FURNISH);
    EXPECT_EQ(window_state().choice, 0) << "every button acts";
    EXPECT_EQ(edit_window_state().hint, 14);
    EXPECT_NE(window_state().flags & WINDOW_FLAG_ROOM_COMPLETE, 0);
    // One required object taken out: next is disabled, the hint asks for
    // the objects.
    const RoomType* type = room_type(ROOM_GP_OFFICE);
    ASSERT_NE(type, nullptr);
    uint16_t object = room_record(room)->first_object;
    while (object && thing_record(object)->sub_kind != type->required[0])
        object = thing_record(object)->object.next_object;
    ASSERT_NE(object, 0);
    remove_object(object, 0);
    set_build_mode(BUILD_MODE_FURNISH);
    EXPECT_EQ(window_state().choice, EDIT_NEXT);
    EXPECT_EQ(edit_window_state().hint, 13);
    EXPECT_EQ(window_state().flags & WINDOW_FLAG_ROOM_COMPLETE, 0);
}

TEST_F(BuildingWindows, APointerRestingOnACellIsTestedOnceUntilTheRecheck)
{
    place_in_corridor(BENCH_KIND);
    const uint16_t pointer = room_cell(0, 10, 10);
    ASSERT_TRUE(check(pointer));
    EXPECT_FALSE(drawn().back().grey);
    // The cell taken behind the preview's back: still the old answer, as
    // no test is made for a pointer that has not moved.
    ASSERT_NE(place_object(pointer, 36, 0, 0), 0);
    EXPECT_TRUE(check(pointer));
    // The recheck flag asks for a test.
    placement_state().orientation_changed = 1;
    EXPECT_FALSE(check(pointer));
    EXPECT_TRUE(drawn().back().grey);
    EXPECT_NE(window_state().flags & WINDOW_FLAG_PLACEMENT_INVALID, 0);
}

TEST_F(BuildingWindows, InTheCorridorAKindThatMayNotStandInRoomsIsGreyOverARoom)
{
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 5, 5);
    const Room* r = room_record(room);
    // A free cell of the room, away from its objects and walls.
    uint16_t free_cell = 0;
    for (int dy = 1; dy < 5 && !free_cell; ++dy)
        for (int dx = 1; dx < 5 && !free_cell; ++dx)
            if (can_place_object(room_cell(0, dx, dy), BENCH_KIND, 0, 0) && room_at_tile(room_cell(0, dx, dy)) == r)
                free_cell = room_cell(0, dx, dy);
    ASSERT_NE(free_cell, 0);
    place_in_corridor(BENCH_KIND);
    EXPECT_FALSE(check(free_cell));
    EXPECT_TRUE(drawn().back().grey);
    EXPECT_EQ(drawn().back().cell, free_cell);
    // Outside rooms the same kind is not grey.
    place_in_corridor(BENCH_KIND);
    EXPECT_TRUE(check(room_cell(0, 12, 12)));
    EXPECT_FALSE(drawn().back().grey);
    // A kind that may stand in rooms is tested as a room's object there.
    ASSERT_NE(object_type(EXTINGUISHER_KIND)->select_flags & SELECT_INSIDE, 0);
    ASSERT_EQ(object_type(BENCH_KIND)->select_flags & SELECT_INSIDE, 0);
}

TEST_F(BuildingWindows, AnObjectWithACompanionIsTestedAndDrawnWithIt)
{
    const PartnerObject* partner = object_partner(KIND_WITH_COMPANION);
    ASSERT_NE(partner, nullptr);
    place_in_corridor(KIND_WITH_COMPANION);
    const uint16_t pointer = room_cell(0, 12, 8);
    drawn().clear();
    const bool alone = check(pointer);
    ASSERT_EQ(drawn().size(), 2u);
    const PartnerPlace& place = partner->places[placement_state().place_orientation];
    EXPECT_EQ(drawn()[1].cell, static_cast<uint16_t>(drawn()[0].cell + place.offset));
    EXPECT_TRUE(alone);
    // With the companion's cell taken, the pair does not fit.
    ASSERT_NE(place_object(static_cast<uint16_t>(pointer + place.offset), 36, 0, 0), 0);
    placement_state().orientation_changed = 1;
    drawn().clear();
    EXPECT_FALSE(check(pointer));
    EXPECT_TRUE(drawn()[0].grey);
    EXPECT_TRUE(drawn()[1].grey);
}

TEST_F(BuildingWindows, ACompanionStandingBehindIsDrawnFirst)
{
    // A kind whose companion stands behind it in orientation 0.
    int kind = 0;
    for (int k = 1; k < OBJECT_KIND_COUNT && !kind; ++k) {
        const PartnerObject* p = object_partner(k);
        if (p && p->places[0].orientation != TABLE_NONE && p->places[0].draw_first)
            kind = k;
    }
    ASSERT_NE(kind, 0);
    const PartnerPlace& place = object_partner(kind)->places[0];
    place_in_corridor(kind);
    drawn().clear();
    check(room_cell(0, 12, 8));
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0].cell, static_cast<uint16_t>(drawn()[1].cell + place.offset));
    const AnimStart* own = anim_start(static_cast<uint32_t>(object_type(kind)->anim));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(drawn()[1].frame, +own->frame);
}

// A plant or a burning bin picked up shows in the preview as it was.
TEST_F(BuildingWindows, AHeldPlantOrBurningBinIsPreviewedAsItWas)
{
    const uint16_t pointer = room_cell(0, 12, 12);
    for (const int kind : {int{OBJECT_PLANT}, int{OBJECT_BURNER}}) {
        SCOPED_TRACE(kind);
        const AnimStart* plain = anim_start(static_cast<uint32_t>(object_type(kind)->anim));
        ASSERT_NE(plain, nullptr);
        // Nothing held: the kind's own first frame.
        place_in_corridor(kind);
        drawn().clear();
        check(pointer);
        ASSERT_FALSE(drawn().empty());
        EXPECT_EQ(drawn().back().frame, +plain->frame);

        const uint16_t thing = place_object(room_cell(0, 16, 16), kind, 0, 0);
        ASSERT_NE(thing, 0);
        Thing& t = *thing_record(thing);
        uint32_t expected = 0;
        if (kind == OBJECT_PLANT) {
            t.object.after_frame = static_cast<uint16_t>(PLANT_WATER_FULL - 3 * PLANT_WATER_STEP);
            expected = plant_frame_for_water(thing);
        } else {
            t.object.burn_stage = 2;
            const AnimStart* stage = anim_start(ANIM_BURNING + 2);
            ASSERT_NE(stage, nullptr);
            expected = stage->frame;
        }
        ASSERT_NE(expected, +plain->frame) << "the data set shows the two alike";
        unplace_object(thing);
        ASSERT_TRUE(hold_object(0, thing));
        place_in_corridor(kind);
        drawn().clear();
        check(pointer);
        ASSERT_FALSE(drawn().empty());
        EXPECT_EQ(drawn().back().frame, expected);
        set_held_entry(0, held_object_of_kind(0, kind), 0);
    }
}

TEST_F(BuildingWindows, DrawingTheEditHighlightChangesNoSavedByte)
{
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 4, 4);
    select_room_for_edit(room_cell(0, 2, 2));
    ASSERT_EQ(edit_selection().edit_room, room);
    edit_selection().show = 1;
    const std::vector<uint8_t> before = saved_image();
    for (int frame = 0; frame < 6; ++frame) {
        ++view_state().frame_counter;
        draw_blueprints();
    }
    EXPECT_EQ(saved_image(), before);
    EXPECT_EQ(player_blueprint(0)->show, SHOW_HIDDEN);
}

// A room is lit for as long as the pointer keeps choosing it: once an edit
// has ended, or the pointer has left the edit tool, its outline goes.
TEST_F(BuildingWindows, TheEditHighlightIsDrawnOnlyInFramesThatChooseTheRoom)
{
    const uint16_t room = build_room(0, ROOM_GP_OFFICE, 0, 0, 4, 4);
    for (int frame = 0; frame < 6; ++frame) {
        ++view_state().frame_counter;
        select_room_for_edit(room_cell(0, 2, 2));
        ASSERT_NE(edit_selection().show, 0);
        draw_blueprints();
        EXPECT_EQ(edit_selection().show, 0) << "drawn for this frame's choice only";
        EXPECT_EQ(edit_selection().edit_room, room) << "the choice itself is kept";
    }
}

} // namespace
