// The building windows in the whole program: a player on sample level 1
// opens the build-room window from the panel, chooses a category and a
// room kind, marks out the room, places its door, builds its walls, places
// the required objects, buys one more through the furnish window, places
// it and finishes the room; the quick save written afterwards holds the
// finished room with its objects, and the recording plays back to the same
// state. Shorter runs show the room edit window and the marked-out floor,
// and the build window's close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/files/save_regions.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "tests/ui/program_run.h"

namespace {

using namespace program_run;

// Screen places of the sample layout at 640 x 480: the panel's build
// entry, the build window's first category and first room row, the room
// edit window's next and furnish buttons, the furnish window's first plus
// button and its confirm button. The pointer starts at (320, 240); the
// script moves by differences.
const std::string OPEN_AND_CHOOSE = "1200 move -65 215\n1300 down left\n1400 up left\n"  // build entry (255, 455)
                                    "1600 move -22 -374\n1700 down left\n1800 up left\n" // category 3 (233, 81)
                                    "2000 move 13 117\n";                                // first row (246, 198)
const std::string CHOOSE_ROOM = "2200 down left\n2300 up left\n";
// From (246, 198) to (330, 100), dragged down to (330, 200).
const std::string MARK_OUT = "2500 move 84 -98\n2600 down left\n2700 move 0 50\n2800 move 0 50\n2900 up left\n";
const std::string BUILD = "3100 move 259 -99\n3200 down left\n3300 up left\n"  // next: confirm the blueprint
                          "3500 move -240 100\n3700 down left\n3800 up left\n" // the door at the pointer
                          "4000 move 240 -100\n4100 down left\n4200 up left\n" // next: the walls
                          "4400 move -270 50\n"
                          // The three required objects, each where it fits.
                          "7000 move 61 -21\n7100 down left\n7200 up left\n"
                          "7400 move -100 20\n7500 down left\n7600 up left\n"
                          "7800 move 25 20\n7900 down left\n8000 up left\n"
                          // Furnish: one more of the first kind offered, confirmed, placed.
                          "8200 move 192 -69\n8300 down left\n8400 up left\n"
                          "8600 move -118 -24\n8700 down left\n8800 up left\n"
                          "9000 move 111 218\n9100 down left\n9200 up left\n"
                          "9400 move -260 -205\n9500 down left\n9600 up left\n"
                          // Next: the room is finished; Space closes its introduction, Alt+S
                          // saves.
                          "9800 move 359 11\n9900 down left\n10000 up left\n"
                          "10400 press SPACE\n10500 release SPACE\n"
                          "10800 press ALT\n10850 press S\n10950 release S\n11000 release ALT\n";

std::vector<uint8_t> codes(const ProgramRun& r)
{
    std::vector<uint8_t> out;
    for (const Posted& p : commands(r))
        if (p.code != CMD_BLUEPRINT_DRAG && p.code != CMD_BLUEPRINT_PRESS && p.code != CMD_FIND_DOOR_POSITION &&
            (out.empty() || out.back() != p.code))
            out.push_back(p.code);
    return out;
}

const Posted* first_of(const std::vector<Posted>& posted, uint8_t code)
{
    for (const Posted& p : posted)
        if (p.code == code)
            return &p;
    return nullptr;
}

TEST(BuildProgram, APlayerBuildsFurnishesAndFinishesARoomThroughTheWindows)
{
    const ProgramRun r = record("build-room", OPEN_AND_CHOOSE + CHOOSE_ROOM + MARK_OUT + BUILD, 320);
    const std::vector<uint8_t> expected = {
        CMD_OPEN_BUILD_WINDOW, CMD_SELECT_ROOM_CATEGORY, CMD_NEW_BLUEPRINT,  CMD_CONFIRM_BLUEPRINT, CMD_PLACE_DOOR,
        CMD_BUILD_WALLS,       CMD_PLACE_OBJECT,         CMD_RESUME_FURNISH, CMD_ORDER_OBJECT,      CMD_FURNISH_STEP,
        CMD_PLACE_OBJECT,      CMD_FINISH_ROOM,          CMD_SAVE_GAME};
    EXPECT_EQ(codes(r), expected);
    const std::vector<Posted> posted = commands(r);
    ASSERT_TRUE(first_of(posted, CMD_SELECT_ROOM_CATEGORY));
    EXPECT_EQ(first_of(posted, CMD_SELECT_ROOM_CATEGORY)->a1, 3);
    ASSERT_TRUE(first_of(posted, CMD_NEW_BLUEPRINT));
    const uint16_t kind = first_of(posted, CMD_NEW_BLUEPRINT)->a1;
    EXPECT_EQ(kind, FIRST_BUILDABLE_ROOM);
    ASSERT_TRUE(first_of(posted, CMD_BUILD_WALLS));
    EXPECT_EQ(first_of(posted, CMD_BUILD_WALLS)->a1, kind);
    // Both arguments of the blueprint's command are the room kind; the
    // placements carry the kind in a2's low byte.
    std::vector<int> placed;
    for (size_t i = 1; i < r.frames.size(); ++i) {
        const Frame& f = r.frames[i];
        if (f.code == CMD_NEW_BLUEPRINT) {
            EXPECT_EQ(f.a2, f.a1);
        }
        if (f.code == CMD_PLACE_OBJECT) {
            EXPECT_LT(f.a2 >> 8, 4);
            placed.push_back(f.a2 & 0xFF);
        }
    }
    ASSERT_EQ(placed.size(), 4u);
    // The room kind's required objects, then the one bought.
    const RoomType* type = room_type(kind);
    ASSERT_NE(type, nullptr);
    for (int i = 0; i < type->required_count; ++i)
        EXPECT_NE(std::find(placed.begin(), placed.end(), type->required[i]), placed.end()) << type->required[i];
    ASSERT_TRUE(first_of(posted, CMD_ORDER_OBJECT));
    EXPECT_EQ(placed.back(), first_of(posted, CMD_ORDER_OBJECT)->a1);

    // The saved game holds the finished room and the placed objects in it.
    const std::vector<uint8_t> save = read_file(r.data / "save" / "PLAYER.h0");
    ASSERT_EQ(save.size(), SAVED_GAME_SIZE);
    int rooms = 0;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        Room room;
        std::memcpy(&room, &save[save_row_offset(ROW_ROOMS) + i * sizeof(Room)], sizeof room);
        if (room.kind != kind)
            continue;
        ++rooms;
        EXPECT_EQ(room.state, ROOM_READY);
        EXPECT_NE(room.door_cell, 0);
        std::vector<int> in_room;
        for (int t = 1; t < MAX_THINGS; ++t) {
            Thing thing;
            std::memcpy(&thing, &save[save_row_offset(ROW_THING) + t * sizeof(Thing)], sizeof thing);
            const uint16_t room_of = thing.object.room;
            const bool object = thing.kind == THING_OBJECT || thing.kind == THING_ANIMATED_OBJECT;
            if (object && room_of == i && std::find(placed.begin(), placed.end(), thing.sub_kind) != placed.end())
                in_room.push_back(thing.sub_kind);
        }
        std::sort(in_room.begin(), in_room.end());
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(in_room, placed);
    }
    EXPECT_EQ(rooms, 1);

    // Played back, the run agrees with the recording.
    expect_plays_back(r, 320);
    fs::remove_all(r.data);
}

// The room edit window's rectangle at its table place (424, 18, 190 wide,
// the plate 100 high).
int edit_window_pixels_differing(const Dump& a, const Dump& b)
{
    int n = 0;
    for (int y = 18; y < 118; ++y)
        for (int x = 424; x < 614; ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

TEST(BuildProgram, ARoomKindShowsTheEditWindowAndADragTheBlueprintFloor)
{
    const ProgramRun chosen = record("build-chosen", OPEN_AND_CHOOSE + CHOOSE_ROOM + "2500 move 84 -98\n", 90);
    const ProgramRun dragged = record("build-dragged", OPEN_AND_CHOOSE + CHOOSE_ROOM + MARK_OUT, 90);
    const ProgramRun looking = record("build-looking", OPEN_AND_CHOOSE + "2500 move 84 -98\n", 90);
    ASSERT_EQ(chosen.dump.width, 640);
    ASSERT_EQ(dragged.dump.width, 640);
    ASSERT_EQ(looking.dump.width, 640);
    // The edit window stands where the build window left the view alone.
    EXPECT_GT(edit_window_pixels_differing(chosen.dump, looking.dump), 190 * 100 / 2);
    EXPECT_EQ(edit_window_pixels_differing(chosen.dump, dragged.dump), 0);
    // The dragged rectangle's floor, from (330, 100) down to (330, 200).
    int changed = 0;
    for (int y = 100; y <= 200; ++y)
        changed += chosen.dump.at(330, y) != dragged.dump.at(330, y);
    EXPECT_GT(changed, 80);
    for (const ProgramRun* r : {&chosen, &dragged, &looking})
        fs::remove_all(r->data);
}

TEST(BuildProgram, TheCloseButtonPostsItsCommand)
{
    // From the first row (246, 198) to close (446, 322).
    const ProgramRun r =
        record("build-close", OPEN_AND_CHOOSE + "2200 move 200 124\n2300 down left\n2400 up left\n", 80);
    const std::vector<uint8_t> expected = {CMD_OPEN_BUILD_WINDOW, CMD_SELECT_ROOM_CATEGORY, CMD_CLOSE_BUILD_WINDOW};
    EXPECT_EQ(codes(r), expected);
    fs::remove_all(r.data);
}

} // namespace
