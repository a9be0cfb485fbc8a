// Saved games: the file's size and layout, the refusals of saving, the
// checks a file passes before any of it is taken (and that a refused file
// changes nothing), the level byte of a slot, and the monthly autosave.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "game/core/interaction.h"
#include "game/core/map_changes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/state_hash.h"
#include "game/core/ticks.h"
#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/files/files_hooks.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/files/saved_game_check.h"
#include "game/frontend/new_game.h"
#include "game/session/resync.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/shell/state_topics.h"
#include "game/sim/awards.h"
#include "game/sim/event_state.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_system.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/jobs.h"
#include "game/world/map.h"
#include "game/world/player_calls.h"
#include "game/world/open_directions.h"
#include "game/world/parcels.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "library/files.h"
#include "platform/byte_order.h"
#include "level_fixture.h"
#include "shell_fixture.h"

namespace {

// The slot every save and load in these tests uses; with the base name set in SetUp, slot 3 makes
// "save/TESTER.h" plus the digit 3, the file named just below.
constexpr int SLOT = 3;
constexpr const char* SLOT_FILE = "save/TESTER.h3";

// Reads a whole file into a vector. A missing file gives a negative length, so the vector stays
// empty and no handle is opened; a read that returns fewer bytes than the length fails the test
// but still returns the vector.
std::vector<uint8_t> file_bytes(const char* name)
{
    const int length = GaFileLength(name);
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    const int handle = length >= 0 ? GaFileOpen(name, GA_FILE_READ_ONLY) : -1;
    if (handle >= 0) {
        EXPECT_EQ(GaFileRead(handle, bytes.data(), static_cast<uint32_t>(bytes.size())), length);
        GaFileClose(handle);
    }
    return bytes;
}

// Writes the bytes as the whole file. The ASSERT only ends this helper, not the calling test, and
// the write must report every byte written.
void write_file(const char* name, const std::vector<uint8_t>& bytes)
{
    ASSERT_EQ(GaFileSaveAt(name, bytes.data(), static_cast<uint32_t>(bytes.size())), static_cast<int>(bytes.size()));
}

// Offsets into a saved game.
size_t thing_at(int thing, size_t field) { return save_row_offset(ROW_THING) + thing * sizeof(Thing) + field; }
// Like thing_at: the start of the rooms' row, plus one Room record per index before it, plus the
// field's offset inside the record.
size_t room_at(int room, size_t field) { return save_row_offset(ROW_ROOMS) + room * sizeof(Room) + field; }
// The same sum for the per-player Rodadezi records.
size_t hospital_at(int player, size_t field) { return save_row_offset(ROW_RODADEZI) + player * sizeof(Rodadezi) + field; }

// Each test starts with an existing save folder, the "save/TESTER.h" base name and the world from
// make_world.
struct SaveGameTest : ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(GaDirCreate("save"), 1);
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/TESTER.h");
        std::snprintf(player_details().name, sizeof player_details().name, "TESTER");
        make_world();
    }

    // A small world that uses every kind of link the checks look at.
    static void make_world()
    {
        // Level 4 of the level set "FULL" goes into the file's level byte and name; the load tests
        // later check that these come back.
        ShellOptions& o = shell_options();
        o.level_number = 4;
        std::snprintf(o.level_set_name, sizeof o.level_set_name, "FULL");
        // Room 7 covers cells (10..13, 20..22), and its door at (11, 23) is on the row just below
        // its last row. Thing 5 is its first occupant, and player 1 owns it and has it as an
        // entrance.
        Room* room = room_record(7);
        room->kind = FIRST_BUILDABLE_ROOM;
        room->width = 4;
        room->height = 3;
        room->top_left_cell = static_cast<uint16_t>(cell_index(10, 20));
        room->door_cell = static_cast<uint16_t>(cell_index(11, 23));
        room->first_occupant = 5;
        room->owner = 1;
        // Thing 5 stands at cell (10, 20): its position is the cell's coordinates shifted left by
        // eight, and that cell's list of things starts with it.
        Thing* person = thing_record(5);
        person->kind = THING_PATIENT;
        person->x = 10 << 8;
        person->y = 20 << 8;
        person->room = 7;
        person->next_in_cell = -3; // the cell's marker ends its list
        map_cell(cell_index(10, 20))->first_thing = 5;
        // Object thing 6 of sub-kind 61 belongs to room 7. The damage table refuses sub-kind 62.
        Thing* object = thing_record(6);
        object->kind = THING_OBJECT;
        object->sub_kind = 61;
        object->object.room = 7;
        hospital(1).entrance_rooms[0] = 7;
        // Distinctive values for the single-value rows, so the layout test can find each one at
        // its row's offset.
        random_state().main_seed = 0x12345678;
        game_clock().call_count = 777;
        game_clock().tick = 4242;
        interaction_block().tertiary_seed = 0xCAFE;
        world_view(MAIN_VIEW).scroll_x = -64;
        world_view(MAIN_VIEW).scroll_y = 1000;
        parcel_state().parcel_owner[0] = PARCEL_COMMON_GROUND;
        // Only the top byte is set, so the little-endian value puts 0xAA in the last byte of its
        // row, right before the events row.
        awards_state().statistics.shots_fired = static_cast<int32_t>(0xAA000000u);
        event_state().pending.due_tick = 0xEE;
        advisor_state().saved_flags = ADVISOR_FLAG_LOW_BALANCE;
    }

    // Shorthand for the Rodadezi record of player p.
    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }

    // Saves to SLOT and returns the file's bytes. A failed save is reported, but whatever file is
    // there, or none, is still read.
    static std::vector<uint8_t> saved_image()
    {
        EXPECT_TRUE(save_game(SLOT, SAVE_FILE));
        return file_bytes(SLOT_FILE);
    }
};

// The file begins at offset 0 with no header: a 2-byte version, the level byte, a 10-byte
// level-set name, then the map.
TEST_F(SaveGameTest, ASavedGameHoldsTheRegionsInOrderWithNoHeader)
{
    const std::vector<uint8_t> image = saved_image();
    // The size is the last row's offset, 420310, plus its 4 bytes of advisor flags.
    ASSERT_EQ(image.size(), 420314u);
    EXPECT_EQ(control_panel_state().message, MESSAGE_SAVED);

    EXPECT_EQ(read_le16(&image[0]), SAVE_VERSION);
    EXPECT_EQ(image[2], 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[3]), "FULL");
    EXPECT_EQ(image[13], 0); // *MAP starts at 13 with the first cell
    // Each map cell takes 8 bytes, and the first 16-bit word is its first thing: 5, as make_world
    // set for cell (10, 20).
    EXPECT_EQ(read_le16(&image[save_row_offset(ROW_MAP) + 8 * cell_index(10, 20)]), 5);
    EXPECT_EQ(image[thing_at(5, offsetof(Thing, kind))], THING_PATIENT);
    // The room of a person is its index in the file as in memory.
    EXPECT_EQ(read_le32(&image[thing_at(5, offsetof(Thing, room))]), 7u);
    EXPECT_EQ(image[room_at(7, offsetof(Room, kind))], FIRST_BUILDABLE_ROOM);
    EXPECT_EQ(image[save_row_offset(ROW_PARCELS)], PARCEL_COMMON_GROUND);
    EXPECT_EQ(static_cast<int32_t>(read_le32(&image[save_row_offset(ROW_VIEW_FIRST)])), -64);
    EXPECT_EQ(read_le32(&image[save_row_offset(ROW_VIEW_SECOND)]), 1000u);
    EXPECT_EQ(read_le32(&image[save_row_offset(ROW_TICK_CALLS)]), 777u);
    EXPECT_EQ(read_le32(&image[save_row_offset(ROW_TICK)]), 4242u);
    EXPECT_EQ(read_le32(&image[save_row_offset(ROW_MAIN_SEED)]), 0x12345678u);
    EXPECT_EQ(read_le32(&image[save_row_offset(ROW_INTERACTION)]), 0xCAFEu);
    // The last byte before the events row is the high byte of shots_fired, written little-endian.
    EXPECT_EQ(image[save_row_offset(ROW_EVENTS) - 1], 0xAA);
    EXPECT_EQ(image[save_row_offset(ROW_EVENTS)], 0xEE);
    EXPECT_EQ(read_le32(&image[image.size() - 4]), ADVISOR_FLAG_LOW_BALANCE);
    // The player's details go beside every saved game.
    EXPECT_EQ(GaFileLength("save/TESTER.hdt"), 92);
}

// What load_game puts over the world once the level file is set up:
// saving, taking the bytes back and saving again gives the same file.
TEST_F(SaveGameTest, TheRegionsComeBackByteForByte)
{
    // The world is changed in every row the file holds, so the checks after copy_image_to_regions
    // show that the bytes were restored and not just left in place.
    const std::vector<uint8_t> image = saved_image();
    random_state().main_seed = 99;
    map_cell(cell_index(10, 20))->first_thing = 0;
    thing_record(5)->kind = THING_FREE;
    world_view(MAIN_VIEW).scroll_x = 5;
    awards_state_reset();
    shell_options().level_number = 2;
    // fill_save_regions has to run before the copy: it sets up the region table that
    // copy_image_to_regions writes through.
    ASSERT_TRUE(fill_save_regions());
    copy_image_to_regions(image.data());
    EXPECT_EQ(random_state().main_seed, 0x12345678u);
    EXPECT_EQ(thing_record(5)->kind, THING_PATIENT);
    EXPECT_EQ(shell_options().level_number, 4);
    // A second save of the restored world must give exactly the same bytes, so nothing is lost or
    // changed in the round trip.
    EXPECT_EQ(saved_image(), image);
}

// Routing's table of open directions follows the map that a saved game or
// a resynchronisation writes whole.
TEST_F(SaveGameTest, RoutingsOpenDirectionsFollowALoadAndAResynchronisation)
{
    // Counts the cells whose cached entry in the open-directions table differs from the value
    // open_directions_of works out again; zero means the cache matches the map.
    const auto entries_off = [] {
        const uint8_t* t = open_directions();
        int off = 0;
        for (int c = 0; c < MAP_CELLS; ++c)
            off += t[c] != open_directions_of(c);
        return off;
    };
    // The image is saved while cell (40, 40) is still open to the north. A wall of 80 is then put
    // on its north edge, and note_map_change updates the cache for it.
    const int gap = cell_index(40, 40);
    const std::vector<uint8_t> image = saved_image();
    ASSERT_EQ(open_directions()[gap] & 1u << DIR_NORTH, 1u << DIR_NORTH);
    map_cell(gap)->north_edge = 80;
    note_map_change(gap);
    ASSERT_EQ(open_directions()[gap] & 1u << DIR_NORTH, 0u);

    // Loading the image brings back the open north edge, and the cache must follow without a
    // note_map_change for each cell.
    ASSERT_TRUE(fill_save_regions());
    copy_image_to_regions(image.data());
    EXPECT_EQ(entries_off(), 0) << "after a load";
    EXPECT_EQ(open_directions()[gap] & 1u << DIR_NORTH, 1u << DIR_NORTH) << "the saved map had no wall there";

    // The host's map differs by the wall: the page that holds it comes
    // across.
    FilesHooks& hooks = files_hooks();
    // The hooks are copied and then replaced. The first hook says every page checksum has arrived;
    // the second stands in for the host by putting the wall back only in the map region.
    const FilesHooks kept = hooks;
    hooks.receive_page_checksums = [](int) { return true; };
    hooks.transfer_changed_pages = [](int, uint8_t* region, uint32_t) {
        if (region == reinterpret_cast<uint8_t*>(map_cells()))
            map_cells()[cell_index(40, 40)].north_edge = 80;
        return true;
    };
    const bool received = load_game(SLOT, 0); // from the host, player 0
    hooks = kept;
    ASSERT_TRUE(received);
    EXPECT_EQ(entries_off(), 0) << "after a resynchronisation";
    EXPECT_EQ(open_directions()[gap] & 1u << DIR_NORTH, 0u) << "the host's wall";
}

// The placement highlight of an object being put down is this machine's
// pointer state in the map cells' flags, cleared only where this frame lit
// it: a saved game holds none (it would stay lit in the loaded map for
// good), and a file that holds some loads without it. The other flags
// come and go whole.
TEST_F(SaveGameTest, APlacementHighlightIsNeitherSavedNorTakenFromAFile)
{
    // at is the file offset of cell (30, 30)'s flags byte: the map row's start, plus 8 bytes for
    // each earlier cell, plus the field offset.
    MapCell& lit = *map_cell(cell_index(30, 30));
    const size_t at = save_row_offset(ROW_MAP) + cell_index(30, 30) * sizeof(MapCell) + offsetof(MapCell, flags);
    constexpr uint8_t REAL = CELL_OBJECT_FOOTPRINT | CELL_WALL_NEIGHBOUR;
    lit.flags = REAL | CELL_HIGHLIGHT_TAKEN;
    std::vector<uint8_t> image = saved_image();
    EXPECT_EQ(image[at], REAL);
    EXPECT_EQ(lit.flags, REAL | CELL_HIGHLIGHT_TAKEN) << "the running game keeps its own";

    // Each highlight pattern is put into the file next to the real bits. The cell's flags are
    // cleared first, so whatever they hold afterwards came from the image.
    for (const uint8_t bits : {CELL_HIGHLIGHT_FREE, CELL_HIGHLIGHT_TAKEN, CELL_HIGHLIGHT_BITS}) {
        image[at] = REAL | bits;
        lit.flags = 0;
        ASSERT_TRUE(fill_save_regions());
        copy_image_to_regions(image.data());
        EXPECT_EQ(lit.flags, REAL) << +bits;
    }
}

// The host's page checksums, which a drifted machine compares with its own
// pages, count neither the map's placement highlight nor the player calls'
// panel bytes: both are each machine's own. A real flag bit counts.
TEST_F(SaveGameTest, TheHostsPageChecksumsCountNoMachinesOwnBytes)
{
    // page is the entry of the checksum table that covers cell (40, 40). Every synchronised row
    // before the map adds its length rounded up to whole pages, and the cell's byte offset inside
    // the map divided by the page size adds the page inside the map.
    const int cell = cell_index(40, 40);
    uint32_t page = cell * sizeof(MapCell) / RESYNC_PAGE_SIZE;
    for (int row = 0; row < ROW_MAP; ++row)
        page += is_synchronised_region(row) ? (SAVE_ROW_LENGTH[row] + RESYNC_PAGE_SIZE - 1) / RESYNC_PAGE_SIZE : 0;
    // Builds the region table again, computes the page checksums and copies the table out. Its
    // length in entries is table_bytes divided by the size of one entry.
    const auto table = [] {
        EXPECT_TRUE(fill_save_regions());
        compute_page_checksums();
        const ResyncState& r = resync_state();
        return std::vector<uint16_t>(r.table, r.table + r.table_bytes / sizeof r.table[0]);
    };
    const std::vector<uint16_t> clean = table();
    ASSERT_GT(clean.size(), page);

    // Highlight bits on two neighbouring cells and two panel bytes of player call 3 must leave
    // every checksum as it was.
    map_cell(cell)->flags |= CELL_HIGHLIGHT_TAKEN;
    map_cell(cell + 1)->flags |= CELL_HIGHLIGHT_FREE;
    player_call(3)->panel[0] = 5;
    player_call(3)->panel[1] = 2;
    EXPECT_EQ(table(), clean);

    // XOR switches one real flag bit, so only the checksum of the cell's own page may change; with
    // that entry set back, the tables must match.
    map_cell(cell)->flags ^= CELL_OBJECT_OTHER;
    std::vector<uint16_t> drifted = table();
    ASSERT_EQ(drifted.size(), clean.size());
    EXPECT_NE(drifted[page], clean[page]);
    drifted[page] = clean[page];
    EXPECT_EQ(drifted, clean) << "only the cell's page differs";
}

// Each row starts where the row before it ends, in table order; the last row starts at 420310 and
// is 4 bytes long.
TEST_F(SaveGameTest, TheRegionOffsetsAddUpInTheTablesOrder)
{
    const uint32_t expected[SAVE_ROW_COUNT] = {0,      2,      3,      13,     131085, 393585, 397085,
                                               397415, 399032, 399968, 418756, 419356, 419556, 419560,
                                               419564, 419568, 419572, 419576, 419952, 420293, 420310};
    for (int row = 0; row < SAVE_ROW_COUNT; ++row)
        EXPECT_EQ(save_row_offset(row), expected[row]) << row;
    // Only 13 of the 21 rows are synchronised. The control block and the Rodadezi records are left
    // out, while the player calls are included.
    int synchronised = 0;
    for (int row = 0; row < SAVE_ROW_COUNT; ++row)
        synchronised += is_synchronised_region(row) ? 1 : 0;
    EXPECT_EQ(synchronised, 13);
    EXPECT_FALSE(is_synchronised_region(ROW_CONTROL));
    EXPECT_FALSE(is_synchronised_region(ROW_RODADEZI));
    EXPECT_TRUE(is_synchronised_region(ROW_PLAYERCALL));
}

// Each case breaks one precondition of a save. A network game refuses without any panel message
// (0); every other case shows MESSAGE_NOT_SAVED.
TEST_F(SaveGameTest, SavingIsRefusedWhileThePlayerIsBuildingOrInANetworkGame)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        int message;
    };
    const Case cases[] = {
        {"a tool mode", [] { cursor_state().tool_mode = 12; }, MESSAGE_NOT_SAVED},
        {"a blueprint", [] { set_blueprint_room(local_player(), 7); }, MESSAGE_NOT_SAVED},
        {"a room under edit", [] { room_edit_state().edit_flag = 1; }, MESSAGE_NOT_SAVED},
        {"a network game", [] { player_state().player_count = 2; }, 0},
        {"a save base name that leaves the folder", [] { std::strcpy(new_game_state().save_base_name, "save/../X.h"); },
         MESSAGE_NOT_SAVED},
        {"a save base name with a separator", [] { std::strcpy(new_game_state().save_base_name, "save/A\\B.h"); },
         MESSAGE_NOT_SAVED},
        {"a save base name with a control character",
         [] { std::strcpy(new_game_state().save_base_name, "save/A\tB.h"); }, MESSAGE_NOT_SAVED},
        {"an empty player name", [] { std::strcpy(new_game_state().save_base_name, "save/.h"); }, MESSAGE_NOT_SAVED},
        {"a file where the save folder should be",
         [] {
             // The save folder is swapped for a plain file of the same name, so the folder for the
             // save cannot be made.
             ASSERT_EQ(GaDirRemove("save"), 1);
             ASSERT_EQ(GaFileSaveAt("save", "x", 1), 1);
         },
         MESSAGE_NOT_SAVED},
    };
    // TearDown and SetUp run again for each case, so one case's change does not carry into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.set();
        EXPECT_FALSE(save_game(SLOT, SAVE_FILE));
        EXPECT_EQ(control_panel_state().message, c.message);
        // Neither the slot file at full size nor the player details file may appear. "X.h3" is
        // where the "save/../X.h" base name would have put slot 3.
        EXPECT_NE(GaFileLength(SLOT_FILE), static_cast<int>(SAVED_GAME_SIZE));
        EXPECT_NE(GaFileExists("X.h3"), 1);
        EXPECT_NE(GaFileLength("save/TESTER.hdt"), static_cast<int>(sizeof(PlayerDetails)));
    }
}

// One change to a good saved game, and whether the checks take the file.
struct Damage {
    // Names the case in the trace of a failure.
    const char* what;
    // Changes a copy of a good image in place.
    std::function<void(std::vector<uint8_t>&)> apply;
    // Whether saved_game_check should take the changed image.
    bool accepted;
};

// Writes a 16-bit value little-endian at a byte offset of the image; put32 does the same with 32
// bits.
void put16(std::vector<uint8_t>& image, size_t at, uint16_t value) { write_le16(&image[at], value); }
void put32(std::vector<uint8_t>& image, size_t at, uint32_t value) { write_le32(&image[at], value); }

// Each entry holds one change to a good save and what the checks should do with it. In the entries
// that are refused, an index is pushed just past its table (1500 things, 100 rooms, MAP_CELLS
// cells) or a value just past its range; nearby entries show the last valid value being taken.
const Damage DAMAGES[] = {
    {"one byte short", [](auto& b) { b.pop_back(); }, false},
    {"one byte long", [](auto& b) { b.push_back(0); }, false},
    {"version 2", [](auto& b) { put16(b, 0, 2); }, false},
    {"level 0", [](auto& b) { b[2] = 0; }, false},
    {"a level-set name without its end", [](auto& b) { std::memset(&b[3], 'A', 10); }, false},
    {"a level-set name that climbs out", [](auto& b) { std::memcpy(&b[3], "..\\X", 5); }, false},
    {"a level-set name with a separator", [](auto& b) { std::memcpy(&b[3], "A/B", 4); }, false},
    {"a cell's first thing past the table", [](auto& b) { put16(b, save_row_offset(ROW_MAP) + 8 * 100, MAX_THINGS); },
     false},
    {"a thing of an odd kind", [](auto& b) { b[thing_at(9, offsetof(Thing, kind))] = 3; }, false},
    {"a thing of a kind past the last", [](auto& b) { b[thing_at(9, offsetof(Thing, kind))] = 26; }, false},
    {"a next thing past the table", [](auto& b) { put16(b, thing_at(5, offsetof(Thing, next_in_cell)), 1500); }, false},
    {"a negative previous thing", [](auto& b) { put16(b, thing_at(5, offsetof(Thing, prev_in_cell)), 0xFFFF); }, false},
    {"a person in room 100", [](auto& b) { put32(b, thing_at(5, offsetof(Thing, room)), 100); }, false},
    {"a person's room index in the upper bytes", [](auto& b) { put32(b, thing_at(5, offsetof(Thing, room)), 0x10007); },
     false},
    {"a person whose partner is past the table",
     [](auto& b) { put16(b, thing_at(5, offsetof(Thing, partner)), 40000); }, false},
    {"a patient queued for room 200", [](auto& b) { put16(b, thing_at(5, offsetof(Thing, patient.queue_room)), 200); },
     false},
    {"a patient of disease 47", [](auto& b) { b[thing_at(5, offsetof(Thing, patient.disease))] = 47; }, false},
    {"a patient of known disease 200", [](auto& b) { b[thing_at(5, offsetof(Thing, patient.known_disease))] = 200; },
     false},
    {"a patient at step 47", [](auto& b) { b[thing_at(5, offsetof(Thing, patient.step))] = 47; }, false},
    {"a patient with deferred step 255", [](auto& b) { b[thing_at(5, offsetof(Thing, patient.deferred_step))] = 255; },
     false},
    {"a patient at step 46", [](auto& b) { b[thing_at(5, offsetof(Thing, patient.step))] = 46; }, true},
    {"a patient whose next to vaccinate is past the table",
     [](auto& b) { put16(b, thing_at(5, offsetof(Thing, patient.vaccination_next)), 1500); }, false},
    {"an object of kind 62", [](auto& b) { b[thing_at(6, offsetof(Thing, sub_kind))] = 62; }, false},
    {"an object whose next object is past the table",
     [](auto& b) { put16(b, thing_at(6, offsetof(Thing, object.next_object)), 1500); }, false},
    {"a room of kind 31", [](auto& b) { b[room_at(7, offsetof(Room, kind))] = ROOM_KINDS; }, false},
    {"a room that runs off the map's east side", [](auto& b) { b[room_at(7, offsetof(Room, width))] = 119; }, false},
    {"a room whose door is off the map", [](auto& b) { put16(b, room_at(7, offsetof(Room, door_cell)), MAP_CELLS); },
     false},
    {"a room whose first occupant is past the table",
     [](auto& b) { put16(b, room_at(7, offsetof(Room, first_occupant)), 1500); }, false},
    {"a room of player 4", [](auto& b) { b[room_at(7, offsetof(Room, owner))] = 4; }, false},
    {"a staff call for room 100",
     [](auto& b) {
         // Writes a 16-bit kind and then a room index of 100 into one record of the pagers row;
         // 100 is one past the last room.
         put16(b, save_row_offset(ROW_PAGERS) + 11 * 29, 4);
         put16(b, save_row_offset(ROW_PAGERS) + 11 * 29 + 2, 100);
     },
     false},
    {"a list head naming thing 1500",
     [](auto& b) { put16(b, save_row_offset(ROW_LISTHEAD) + 2 * (117 * 3 + 61), 1500); }, false},
    {"a list head naming room 100", [](auto& b) { put16(b, save_row_offset(ROW_LISTHEAD) + 2 * (117 + 78 + 30), 100); },
     false},
    {"a list head naming call 50", [](auto& b) { put16(b, save_row_offset(ROW_LISTHEAD) + 2 * (109 + 7), 50); }, false},
    {"a player call of kind 9", [](auto& b) { put16(b, save_row_offset(ROW_PLAYERCALL) + 12 * 49, 9); }, false},
    {"a player call about thing 1500",
     [](auto& b) {
         // The second 12-byte player call record is given kind 4 and a thing index of 1500, one
         // past the last thing.
         put16(b, save_row_offset(ROW_PLAYERCALL) + 12, 4);
         put16(b, save_row_offset(ROW_PLAYERCALL) + 12 + 2, 1500);
     },
     false},
    {"an entrance room 100", [](auto& b) { put16(b, hospital_at(2, offsetof(Rodadezi, entrance_rooms) + 6), 100); },
     false},
    {"a held thing past the table", [](auto& b) { put16(b, hospital_at(0, offsetof(Rodadezi, held_thing)), 1500); },
     false},
    {"41 rat holes", [](auto& b) { b[hospital_at(3, offsetof(Rodadezi, rat_holes_used))] = 41; }, false},
    {"a rat hole off the map",
     [](auto& b) {
         // One rat hole is marked as used, so its first cell is checked, and that cell is
         // MAP_CELLS, one past the last cell.
         b[hospital_at(3, offsetof(Rodadezi, rat_holes_used))] = 1;
         put16(b, hospital_at(3, offsetof(Rodadezi, rat_holes)), MAP_CELLS);
     },
     false},
    {"a rival's list position past the action list",
     [](auto& b) { put16(b, hospital_at(2, offsetof(Rodadezi, cp_action_position)), 18); }, false},
    {"a rival's personality row 20", [](auto& b) { b[hospital_at(1, offsetof(Rodadezi, cp_personality))] = 20; },
     false},
    {"a rival's section 3", [](auto& b) { b[hospital_at(1, offsetof(Rodadezi, cp_section))] = 3; }, false},
    {"a rival's task of code 5", [](auto& b) { put16(b, hospital_at(3, offsetof(Rodadezi, cp_tasks) + 42), 5); },
     false},
    {"a rival's last task of code 4", [](auto& b) { put16(b, hospital_at(3, offsetof(Rodadezi, cp_tasks) + 42), 4); },
     true},
    {"research shares of 101",
     [](auto& b) {
         // Two shares of 51 and 50 add up to 101, over the limit of 100.
         put16(b, hospital_at(0, offsetof(Rodadezi, research_allocation)), 51);
         put16(b, hospital_at(0, offsetof(Rodadezi, research_allocation) + 2), 50);
     },
     false},
    {"research shares of 100 beside an exhausted one",
     [](auto& b) {
         // Five shares: the first is 0xFFFF, an exhausted topic, and the other four are 25 each.
         // The total of 100 is accepted, so the 0xFFFF entry is not counted in the sum.
         for (int c = 0; c < 5; ++c)
             put16(b, hospital_at(0, offsetof(Rodadezi, research_allocation) + 2 * static_cast<size_t>(c)),
                   c == 0 ? 0xFFFF : 25);
     },
     true},
    {"65 plant jobs", [](auto& b) { put16(b, hospital_at(1, offsetof(Rodadezi, plant_jobs)), 65); }, false},
    {"a repair job for thing 1500",
     [](auto& b) {
         // One repair job is recorded, and its entry names thing 1500.
         put16(b, hospital_at(1, offsetof(Rodadezi, repair_jobs)), 1);
         put16(b, hospital_at(1, offsetof(Rodadezi, repair_jobs) + 2), 1500);
     },
     false},
    {"a bank statement at row 50",
     [](auto& b) { b[save_row_offset(ROW_CONTROL) + offsetof(ControlBlock, statement_rows)] = 50; }, false},
    {"month 12", [](auto& b) { b[save_row_offset(ROW_CONTROL) + offsetof(ControlBlock, month)] = 12; }, false},
    // The main view's point, in the saved 64 x 32 geometry: tile (a, b) has
    // its top corner at ((a - b) 32, (a + b) 16).
    {"a view point near the 32-bit limits",
     [](auto& b) {
         // By the geometry above, x = (a - b)32 and y = (a + b)16 for tile (a, b). Values near the
         // signed 32-bit limits are refused.
         put32(b, save_row_offset(ROW_VIEW_FIRST), 0x7FFFFFF0);
         put32(b, save_row_offset(ROW_VIEW_SECOND), 0x80000010);
     },
     false},
    {"a view point at the lowest 32-bit values",
     [](auto& b) {
         // Both coordinates at INT32_MIN are refused as well.
         put32(b, save_row_offset(ROW_VIEW_FIRST), 0x80000000);
         put32(b, save_row_offset(ROW_VIEW_SECOND), 0x80000000);
     },
     false},
    {"a view 11 tiles beyond the map's west edge",
     [](auto& b) {
         // x = -352 and y = -176 give a - b = -11 and a + b = -11, so a = -11 and b = 0: 11 tiles
         // past the west edge, one more than the checks allow.
         put32(b, save_row_offset(ROW_VIEW_FIRST), static_cast<uint32_t>(-11 * 32));
         put32(b, save_row_offset(ROW_VIEW_SECOND), static_cast<uint32_t>(-11 * 16));
     },
     false},
    {"a view 11 tiles beyond the map's south-east edge",
     [](auto& b) {
         // x = 4416 and y = 2208 give a = 138 and b = 0, which is 11 tiles past the last column,
         // 127.
         put32(b, save_row_offset(ROW_VIEW_FIRST), 138 * 32);
         put32(b, save_row_offset(ROW_VIEW_SECOND), 138 * 16);
     },
     false},
    {"a view 10 tiles beyond the map's top corner",
     [](auto& b) {
         // x = 0 and y = -320 give a = b = -10, 10 tiles past the top corner, which is still
         // taken.
         put32(b, save_row_offset(ROW_VIEW_FIRST), 0);
         put32(b, save_row_offset(ROW_VIEW_SECOND), static_cast<uint32_t>(-20 * 16));
     },
     true},
    {"a view 10 tiles beyond the map's bottom corner",
     [](auto& b) {
         // y = 274 × 16 + 31 gives a + b = 274 with 31 pixels to spare inside that tile row, so a
         // = b = 137, 10 tiles past the last tile 127, which is taken.
         put32(b, save_row_offset(ROW_VIEW_FIRST), 0);
         put32(b, save_row_offset(ROW_VIEW_SECOND), 274 * 16 + 31);
     },
     true},
    // What the format allows and the game's own saves seldom or never hold.
    {"an empty level-set name", [](auto& b) { std::memset(&b[3], 0, 10); }, true},
    {"a level-set name of nine letters", [](auto& b) { std::memcpy(&b[3], "ABCDEFGHI", 10); }, true},
    {"bytes after a level-set name's end", [](auto& b) { std::memcpy(&b[3], "FULL\0\xFF\xFF\xFF\xFF\xFF", 10); }, true},
    {"a level above the last", [](auto& b) { b[2] = 200; }, true},
    {"the last thing and room of the tables",
     [](auto& b) {
         // Thing 5 stands in room 7: the last room is the one it is on its way to.
         put16(b, thing_at(5, offsetof(Thing, partner)), 1499);
         // Room 99 is the last room, and thing 1499, in the partner field and staff slot 2, is the
         // last thing; each is taken.
         put16(b, thing_at(5, offsetof(Thing, room_on_way)), 99);
         put16(b, room_at(7, offsetof(Room, staff_slot_2)), 1499);
     },
     true},
    {"a room in the map's last corner",
     [](auto& b) {
         // A room at (124, 125) that is 4 wide and 3 high ends at 128 in both directions, right on
         // the map's edge, so it is taken, whereas a width of 119 at x = 10 is not.
         put16(b, room_at(7, offsetof(Room, top_left_cell)), cell_index(124, 125));
         b[room_at(7, offsetof(Room, width))] = 4;
         b[room_at(7, offsetof(Room, height))] = 3;
     },
     true},
    {"a free thing with stray bytes", [](auto& b) { std::memset(&b[thing_at(40, 13)], 0xFF, sizeof(Thing) - 13); },
     true},
    {"a free room with stray bytes", [](auto& b) { std::memset(&b[room_at(50, 1)], 0xFF, sizeof(Room) - 1); }, true},
    {"a staff count in the list heads", [](auto& b) { put16(b, save_row_offset(ROW_LISTHEAD) + 2 * 62, 60000); }, true},
    {"a player call about a disease numbered past the things",
     [](auto& b) {
         // Kind 7 makes the second word a disease number, so 40000 is not checked against the
         // things table and the file is taken.
         put16(b, save_row_offset(ROW_PLAYERCALL) + 12, 7);
         put16(b, save_row_offset(ROW_PLAYERCALL) + 12 + 2, 40000);
     },
     true},
    {"cells holding markers", [](auto& b) { put16(b, save_row_offset(ROW_MAP) + 8 * 300, 0x8000); }, true},
};

// saved_game_check reports the region and the reason of the first fault it finds; the test prints
// them when the result differs from the expected one.
TEST_F(SaveGameTest, AFileIsTakenOnlyWhenItsSizeVersionAndIndicesHold)
{
    const std::vector<uint8_t> good = saved_image();
    ASSERT_TRUE(saved_game_valid(good.data(), good.size()));
    for (const Damage& d : DAMAGES) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> image = good;
        d.apply(image);
        SavedGameFault fault{};
        EXPECT_EQ(saved_game_check(image.data(), image.size(), &fault), d.accepted) << fault.region << ": " << fault.why;
    }
}

// Only the refused damages are run. Each is written as the slot file and goes through both
// check_save_slot and load_game.
TEST_F(SaveGameTest, ARefusedFileLeavesTheRunningGameExactlyAsItWas)
{
    const std::vector<uint8_t> good = saved_image();
    // The running game differs from the file in what the file would bring.
    shell_options().level_number = 9;
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "DEMO");
    random_state().main_seed = 1;
    for (const Damage& d : DAMAGES) {
        if (d.accepted)
            continue;
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> image = good;
        d.apply(image);
        write_file(SLOT_FILE, image);
        // The panel message is cleared before each call and checked after it, so each refusal has
        // to set MESSAGE_NOT_A_SAVED_GAME on its own.
        control_panel_state().message = 0;
        // A hash of every game-state topic taken before the calls; an equal hash afterwards shows
        // that no region was written.
        const uint32_t before = hash_topic_records(game_state_topics());
        EXPECT_FALSE(check_save_slot(SLOT));
        EXPECT_EQ(control_panel_state().message, MESSAGE_NOT_A_SAVED_GAME);
        control_panel_state().message = 0;
        EXPECT_FALSE(load_game(SLOT, SAVE_FILE));
        EXPECT_EQ(control_panel_state().message, MESSAGE_NOT_A_SAVED_GAME);
        control_panel_state().message = 0;
        EXPECT_EQ(hash_topic_records(game_state_topics()), before);
        EXPECT_EQ(shell_options().level_number, 9);
        EXPECT_STREQ(shell_options().level_set_name, "DEMO");
    }
}

// A slot that passes the checks copies its level number and level-set name into the shell options:
// 4 and "FULL" here, in place of 9 and "DEMO".
TEST_F(SaveGameTest, ACheckedSlotTakesOverTheFilesLevelAndLevelSet)
{
    saved_image();
    shell_options().level_number = 9;
    std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "DEMO");
    EXPECT_TRUE(check_save_slot(SLOT));
    EXPECT_EQ(shell_options().level_number, 4);
    EXPECT_STREQ(shell_options().level_set_name, "FULL");
    // A missing slot is no saved game.
    EXPECT_FALSE(check_save_slot(SLOT + 1));
    EXPECT_EQ(control_panel_state().message, MESSAGE_NOT_A_SAVED_GAME);
}

TEST_F(SaveGameTest, ASlotsLevelIsTheByteAtOffsetTwo)
{
    // read_save_level returns byte 2 of the slot's file, or -1 when the file is missing or shorter
    // than three bytes.
    saved_image();
    EXPECT_EQ(read_save_level(SLOT), 4);
    EXPECT_EQ(read_save_level(SLOT + 1), -1);
    // A two-byte file is too short to have a byte at offset two, so -1 comes back.
    write_file("save/TESTER.h5", {3, 0});
    EXPECT_EQ(read_save_level(5), -1);
    // Read from any file long enough, whatever else it holds.
    write_file("save/TESTER.h6", {0, 0, 12, 0});
    EXPECT_EQ(read_save_level(6), 12);
}

TEST_F(SaveGameTest, NetworkGamesLoadNoFile)
{
    // With two players, loading a file is refused, and the hash shows that no state changed.
    saved_image();
    player_state().player_count = 2;
    const uint32_t before = hash_topic_records(game_state_topics());
    EXPECT_FALSE(load_game(SLOT, SAVE_FILE));
    EXPECT_EQ(hash_topic_records(game_state_topics()), before);
}

// The autosave writes slot 8 under the same base name, so its file is "save/TESTER.h8".
struct AutosaveTest : SaveGameTest {
    static constexpr const char* AUTOSAVE_FILE = "save/TESTER.h8";

    // Sets the control block's date and then runs the autosave's hook, as a change of date would.
    static void on_day(int month, int day)
    {
        control_block()->month = static_cast<uint8_t>(month);
        control_block()->day = static_cast<uint8_t>(day);
        autosave_on_month_change();
    }
    // Reports whether the autosave file exists and deletes it, so the next call only sees a file
    // written after this one.
    static bool saved()
    {
        const bool exists = GaFileExists(AUTOSAVE_FILE) == 1;
        GaFileDelete(AUTOSAVE_FILE);
        return exists;
    }
};

// Day 27 does not save and day 28 does. Calling again on the same day 28 saves nothing, and
// neither does day 29; day 28 of the next month saves again.
TEST_F(AutosaveTest, TheAutosaveRunsOnceOnDay28OfEachMonth)
{
    on_day(2, 27);
    EXPECT_FALSE(saved());
    on_day(2, 28);
    EXPECT_TRUE(saved());
    on_day(2, 28);
    on_day(2, 28);
    EXPECT_FALSE(saved());
    on_day(2, 29);
    EXPECT_FALSE(saved());
    on_day(3, 28);
    EXPECT_TRUE(saved());
}

// A room under edit refuses the save. The retry flag then stays set, and each later call tries
// again until the save goes through, which clears the flag.
TEST_F(AutosaveTest, ARefusedAutosaveIsTriedEveryFrameUntilItGoesThrough)
{
    room_edit_state().edit_flag = 1;
    on_day(5, 28);
    EXPECT_FALSE(saved());
    EXPECT_EQ(autosave_state().retry, 1);
    // No panel message for a refusal of the autosave.
    EXPECT_EQ(control_panel_state().message, 0);
    on_day(5, 29);
    EXPECT_FALSE(saved());
    room_edit_state().edit_flag = 0;
    on_day(5, 29);
    EXPECT_TRUE(saved());
    EXPECT_EQ(autosave_state().retry, 0);
    on_day(5, 30);
    EXPECT_FALSE(saved());
}

// A level won while an autosave was due: the letter's answer leads to the
// next level's start, whose level number is set before the world is; the
// save waits for the play, in the next level (or the same one played on).
TEST_F(AutosaveTest, AnAutosaveDueAtALevelsEndWaitsForThePlay)
{
    // The save is refused on day 28 and left to retry. Each non-play mode then keeps the retry
    // pending without saving, even though the refusal has been cleared.
    room_edit_state().edit_flag = 1;
    on_day(11, 28);
    EXPECT_EQ(autosave_state().retry, 1);
    room_edit_state().edit_flag = 0;
    for (const GameMode mode : {MODE_WIN_WAIT, MODE_LEVEL_END, MODE_LEVEL_START, MODE_FRONT_END}) {
        main_loop_state().mode = mode;
        on_day(11, 31);
        EXPECT_FALSE(saved()) << mode;
        EXPECT_EQ(autosave_state().retry, 1) << mode;
    }
    // Back in MODE_GAME, the pending retry goes through on a date that is not a day 28.
    main_loop_state().mode = MODE_GAME;
    on_day(0, 1);
    EXPECT_TRUE(saved());
}

TEST_F(AutosaveTest, NoAutosaveWhenSwitchedOffOrInANetworkGame)
{
    // Switched off in the player details, or with more than one player, day 28 writes no autosave.
    player_details().autosave_on = 0;
    on_day(1, 28);
    EXPECT_FALSE(saved());
    player_details().autosave_on = 1;
    player_state().player_count = 3;
    on_day(1, 28);
    EXPECT_FALSE(saved());
}

// A saved game holds nothing of the tutorial: a game loaded while the
// tutorial's switch is on (left on by the game set-up, or by a tutorial
// played before the load) plays as an ordinary game. A load that is refused
// changes nothing.
struct LoadedTutorialTest : LevelTest {
    // Writes and starts level 1 of a one-player map, with the start's output captured so it stays
    // out of the test's output, then saves it to SLOT. The tutorial state is reset only after the
    // save.
    void SetUp() override
    {
        LevelTest::SetUp();
        ASSERT_EQ(GaDirCreate("save"), 1);
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/TESTER.h");
        std::snprintf(player_details().name, sizeof player_details().name, "TESTER");
        write_level(1, *one_player_map());
        shell_options().level_number = 1;
        std::snprintf(shell_options().level_set_name, LEVEL_SET_NAME_SIZE, "FULL");
        testing::internal::CaptureStdout();
        const bool started = start_level(1, true);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(started);
        ASSERT_TRUE(save_game(SLOT, SAVE_FILE));
        tutorial_state_reset();
    }
    void TearDown() override
    {
        tutorial_state_reset();
        LevelTest::TearDown();
    }
    // The tutorial as it stands in its room-building step.
    static void tutorial_on()
    {
        // Sets the tutorial's switch, its step, its window button and the forced tooltip, each of
        // which a load should clear.
        tutorial_state().running = 1;
        tutorial_state().step = 32;
        window_state().tutorial_button = 18;
        // The build entry's tooltip forced (as force_hotspot leaves it).
        tooltip_state().forced_screen = HOTSPOT_SCREEN_CONTROL_PANEL;
        tooltip_state().forced_row = 2;
    }
};

TEST_F(LoadedTutorialTest, ALoadedGamePlaysAsAnOrdinaryOne)
{
    tutorial_on();
    // A good load clears the tutorial's switch, the button and the forced tooltip.
    ASSERT_TRUE(load_game(SLOT, SAVE_FILE));
    EXPECT_EQ(tutorial_state().running, 0);
    EXPECT_EQ(window_state().tutorial_button, 0);
    EXPECT_EQ(tooltip_state().forced_screen, 0);
    EXPECT_EQ(tooltip_state().forced_row, 0);
}

TEST_F(LoadedTutorialTest, ARefusedLoadLeavesTheTutorialRunning)
{
    tutorial_on();
    // A three-byte file fails the checks, so the tutorial state must stay exactly as tutorial_on
    // set it.
    write_file(SLOT_FILE, {1, 2, 3});
    EXPECT_FALSE(load_game(SLOT, SAVE_FILE));
    EXPECT_EQ(tutorial_state().running, 1);
    EXPECT_EQ(tutorial_state().step, 32);
    EXPECT_EQ(window_state().tutorial_button, 18);
}

} // namespace
