// Start-up and shut-down: the defaults, what start-up loads and takes,
// each failure's reason and message, the sprite sets of the resolutions,
// and a shut-down that leaves nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/display/display.h"
#include "game/display/resolution_sprites.h"
#include "game/display/utilities.h"
#include "game/session/game_clock.h"
#include "game/settings/language.h"
#include "game/sim/script_entries.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/shell/headless.h"
#include "game/shell/startup.h"
#include "game/shell/state_topics.h"
#include "game/ui/staff_face.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/scripts.h"
#include "game/world/sprite_sets.h"
#include "game/world/tile_tables.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/translucency.h"
#include "platform/console.h"
#include "shell_fixture.h"

namespace {

using StartupTest = ShellTest;

// The size of the game-heap block at the address; 0 when there is none.
uint32_t heap_block_size(const void* address)
{
    // Walks the heap's list of allocated blocks and returns the first block at that address.
    for (const GaHeapBlock* b = ga_memory_state().heap.allocated; b; b = b->next)
        if (b->address == address)
            return b->size;
    // This is also the result for memory that is not a game-heap block, such as the VESA buffer,
    // which lives in the pool.
    return 0;
}

TEST_F(StartupTest, DefaultsOfTheGameState)
{
    // The unary plus promotes game_speed to int, so gtest prints it as a number.
    EXPECT_EQ(+player_details().game_speed, 25);
    EXPECT_EQ(player_details().music_volume, 127);
    EXPECT_EQ(player_details().advisor_on, 1);
    // Resolution 13 is the high layout with tiles of 64 x 32. After set_low_resolution, resolution
    // 1 has tiles of 32 x 16.
    EXPECT_EQ(screen_layout().resolution, 13);
    EXPECT_EQ(screen_layout().tile_width, 64);
    EXPECT_EQ(screen_layout().tile_height, 32);
    EXPECT_EQ(startup_state().world_view_height, 432);
    EXPECT_EQ(startup_state().video_mode, 13);
    // Start-up has taken every named memory area.
    for (int i = 0; i < AREA_COUNT; ++i)
        EXPECT_NE(memory_areas().areas[i].data, nullptr) << memory_areas().areas[i].name;
}

// The named memory areas and the screens list, with their sizes and the
// rows that publish the address past their end.
TEST_F(StartupTest, NamedMemoryAreasHaveTheirSizes)
{
    struct Case {
        MemoryAreaId id;
        const char* name;
        uint32_t size;
        // Set when the area publishes the address just past its data; otherwise its end stays
        // null.
        bool end;
    };
    const Case cases[] = {
        {AREA_MAP, "*MAP", 131072, true},          {AREA_ROOMS, "*ROOMS", 3500, true},
        {AREA_PAGERS, "*PAGERS", 330, true},       {AREA_RODADEZI, "*RODADEZI", 18788, true},
        {AREA_CONTROL, "*CONTROL", 1617, false},   {AREA_PIXBUFF, "*PIXBUFF", 32400, false},
        {AREA_LISTHEAD, "*LISTHEAD", 936, false},  {AREA_PLAYERCALL, "*PLAYERCALL", 600, true},
        {AREA_COMPUTERBUCKETS, "*COMPUTERBUCKETS", 19200, true},
        {AREA_FACEBUFFER, "*FACEBUFFER", 4875, false}, {AREA_THING, "*THING", 262500, true},
        {AREA_B_SCREEN, "*B_SCREEN", 307200, false},
    };
    for (const Case& c : cases) {
        const MemoryArea& a = memory_areas().areas[c.id];
        EXPECT_STREQ(a.name, c.name);
        ASSERT_NE(a.data, nullptr) << c.name;
        // Each area is a single heap block of exactly its size.
        EXPECT_EQ(heap_block_size(a.data), c.size) << c.name;
        EXPECT_EQ(a.end, c.end ? a.data + c.size : nullptr) << c.name;
        // Every area is zero-filled after allocation.
        EXPECT_TRUE(std::all_of(a.data, a.data + c.size, [](uint8_t b) { return b == 0; })) << c.name;
    }
    // The work buffer is one block of 640 * 480 = 307200 bytes.
    EXPECT_EQ(heap_block_size(display_layer().work_buffer), 640u * 480u);
    EXPECT_EQ(heap_block_size(display_layer().vesa_buffer), 0u) << "the VESA block is conventional memory";
    bool found = false;
    // The VESA buffer is instead found in the pool's used list, as a record of 512 bytes.
    for (GaPoolRecord* r = ga_memory_state().pool.used_head; r; r = r->next)
        found = found || (r->address == display_layer().vesa_buffer && r->size == 512);
    EXPECT_TRUE(found);
}

TEST_F(StartupTest, StartUpLoadsWhatTheFrontEndNeeds)
{
    const StartupState& s = startup_state();
    EXPECT_EQ(s.exit_reason, 0);
    EXPECT_EQ(s.saved_game_version, 3);
    EXPECT_GE(s.face_bank, 0);
    // Byte 30 of palette(20) is entry 10: (30 / 3 + 20) % 64 = 30.
    EXPECT_EQ(s.palette[3 * 10], 30) << "data/mpalette.dat";
    ASSERT_NE(s.loading_palette, nullptr);
    // Byte 30 of palette(5) gives 10 + 5 = 15.
    EXPECT_EQ(s.loading_palette[3 * 10], 15) << "qdata/load01v.pal";
    EXPECT_EQ(interface_colours().current_palette, s.palette);
    EXPECT_EQ(ga_screen().translucency_table, ga_ghost_state().table);
    // Section 1, string 1, counting from 0, of the sections {"first"} and {"second", "third"} is
    // "third".
    EXPECT_STREQ(language_text(1, 1), "third");
    const ScriptFiles& f = script_files();
    ASSERT_NE(f.staff, nullptr);
    // script() writes LAST_STAFF_ENTRY + 10 bytes, and the loaded size is the size of the file.
    EXPECT_EQ(f.staff_size, LAST_STAFF_ENTRY + 10);
    EXPECT_EQ(f.patient_size, LAST_PATIENT_ENTRY + 10);
    // The byte at the last patient entry is p_comp.lex's filler, 2.
    EXPECT_EQ(f.patient[LAST_PATIENT_ENTRY], 2);
    EXPECT_EQ(resolution_sprites().set_loaded, 0) << "only a direct start loads the sprite set";
    EXPECT_EQ(view_state().anim_tables_loaded, 0);
    // The pointer sheet is loaded, the mouse installed with its sprite 1,
    // which is then hidden.
    EXPECT_EQ(GaMouseIsInstalled(), 1);
    EXPECT_EQ(display_layer().pointer_kind, 1);
    // Pointer kind 1 is set, but no pointer sprite is on screen: the pointer is hidden.
    EXPECT_EQ(ga_screen().pointer_sprite, nullptr);
    const PointerBank& pointer = screen_layout_state().banks[0];
    ASSERT_NE(pointer.sprites, nullptr);
    // Only bank 0, the high resolution's pointers, is loaded; bank 1 stays empty.
    EXPECT_EQ(screen_layout_state().banks[1].sprites, nullptr);
    EXPECT_EQ(pointer_kind_sprite(1), pointer.sprites + 1);
    EXPECT_EQ(pointer_kind_sprite(39), pointer.sprites + 39);
    // The sheet has 40 sprites, 0 to 39, so kind 40 and negative kinds return null.
    EXPECT_EQ(pointer_kind_sprite(40), nullptr) << "past the sheet";
    EXPECT_EQ(pointer_kind_sprite(-1), nullptr);
    EXPECT_NE(GaSpriteData(pointer_kind_sprite(5)), nullptr) << "the sheet is set up";
}

TEST_F(StartupTest, StartUpFailuresStopWithTheirReasonAndMessage)
{
    struct Case {
        const char* what;
        void (*change)();
        uint8_t reason, code;
        const char* printed;
        // Only the face-bank failure comes after the world's areas are taken.
        bool world_taken; // the steps after the failure did not run
    };
    const Case cases[] = {
        {"no 640 x 480 mode", [] { display_layer().refuse_modes = 1; }, 4, 0, "Failed to initialise VRES256 screen\n",
         false},
        {"no language file", [] { EXPECT_EQ(GaFileDelete("data/lang-0.dat"), 1); }, 1, 0,
         "Language Setup Failed.\ndata/lang-0.dat: the file is missing or cannot be opened\n", false},
        {"an empty language file", [] { EXPECT_EQ(GaFileSaveAt("data/lang-0.dat", "", 0), 0); }, 1, 0,
         "Language Setup Failed.\ndata/lang-0.dat: the file is empty\n", false},
        {"a language file whose counts run past its end",
         [] {
             // Read as 16-bit little-endian counts, this is one section of 9 strings in a 6-byte
             // file.
             const uint8_t bytes[] = {1, 0, 9, 0, 'a', 0};
             EXPECT_EQ(GaFileSaveAt("data/lang-0.dat", bytes, sizeof bytes), 6);
         },
         1, 0, "Language Setup Failed.\ndata/lang-0.dat: its counts promise 9 strings, more than its 6 bytes can hold\n",
         false},
        {"a language file cut in its last string",
         [] {
             // Two sections of 1 and 2 strings: "a", "b", then "cd" with no ending 0.
             const uint8_t bytes[] = {2, 0, 1, 0, 2, 0, 'a', 0, 'b', 0, 'c', 'd'};
             EXPECT_EQ(GaFileSaveAt("data/lang-0.dat", bytes, sizeof bytes), 12);
         },
         1, 0, "Language Setup Failed.\ndata/lang-0.dat: string 1 of section 1 runs past its end (12 bytes)\n", false},
        {"a language file of one byte", [] { EXPECT_EQ(GaFileSaveAt("data/lang-0.dat", "\x05", 1), 1); }, 1, 0,
         "Language Setup Failed.\ndata/lang-0.dat: too short (1 bytes) for its section count\n", false},
        {"a language file whose section counts run past it",
         [] {
             // 0x7FFF is 32767 sections, and their counts cannot fit in 4 bytes. The one-byte case
             // above is shorter than the 2 bytes of the section count.
             const uint8_t bytes[] = {0xFF, 0x7F, 1, 0};
             EXPECT_EQ(GaFileSaveAt("data/lang-0.dat", bytes, sizeof bytes), 4);
         },
         1, 0, "Language Setup Failed.\ndata/lang-0.dat: the counts of its 32767 sections run past its end (4 bytes)\n",
         false},
        {"no face bank", [] { EXPECT_EQ(GaFileDelete("qdata/face01v.dat"), 1); }, 9, 7,
         "Error loading data file\n(Reason code: 7)\nqdata/face01v.dat: the file is missing or cannot be read\n", true},
    };
    for (const Case& c : cases) {
        // Each case starts from a full shut-down and a fresh set of files. refuse_modes is cleared
        // because the first case leaves it set.
        shutdown_game();
        ASSERT_TRUE(startup_files::write_all());
        display_layer().refuse_modes = 0;
        c.change();
        // init_game returns 1 on every failure and records the exit reason, plus a reason code for
        // the face bank.
        EXPECT_EQ(init_game(), 1) << c.what;
        EXPECT_EQ(startup_state().exit_reason, c.reason) << c.what;
        EXPECT_EQ(startup_state().reason_code, c.code) << c.what;
        EXPECT_EQ(area_data(AREA_THING) != nullptr, c.world_taken) << c.what;
        // The failure's message is printed by shut-down, not by init_game, so only the shut-down's
        // output is captured.
        testing::internal::CaptureStdout();
        shutdown_game();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
        // Even a start that failed part-way leaves the heap empty after shut-down.
        EXPECT_EQ(ga_memory_state().heap.allocated_count, 0) << c.what;
    }
}

// A file start-up loads whose length cannot hold what its format or its
// own counts give is refused as a missing one is: its name and what is
// wrong, then the library assertion (which ends the program unless the user
// continues).
TEST_F(StartupTest, DamagedFilesAreRefusedWithTheirNames)
{
    const struct {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
        const char* printed;
    } cases[] = {
        {"half a loading palette", "qdata/load01v.pal", std::vector<uint8_t>(384, 1),
         "ERROR: File qdata/load01v.pal: 384 bytes, where a palette has 768.\n"},
        {"a game palette too long", "data/mpalette.dat", std::vector<uint8_t>(769, 1),
         "ERROR: File data/mpalette.dat: 769 bytes, where a palette has 768.\n"},
        {"a pointer sheet with half a record", "data/mpointer.tab", std::vector<uint8_t>(9, 0),
         "ERROR: File data/mpointer.tab: its 9 bytes are not a whole number of 6-byte sprite records.\n"},
        {"a staff script cut short", "data/s_comp.lex", std::vector<uint8_t>(LAST_STAFF_ENTRY, 0),
         "ERROR: File data/s_comp.lex: its 1280 bytes do not hold the entry at byte 1280, which the game starts, with "
         "its end.\n"},
        {"a patient script whose last entry does not end", "data/p_comp.lex",
         std::vector<uint8_t>(LAST_PATIENT_ENTRY + 20, 7),
         "ERROR: File data/p_comp.lex: its 660 bytes do not hold the entry at byte 640, which the game starts, with its "
         "end.\n"},
    };
    for (const auto& c : cases) {
        shutdown_game();
        ASSERT_TRUE(startup_files::write_all());
        ASSERT_TRUE(startup_files::write(c.file, c.bytes));
        // The scripted console answers each library assertion with C to continue, so init_game
        // runs to the end and returns 0.
        platform::set_console(platform::make_scripted_console("CCCC"));
        testing::internal::CaptureStdout();
        EXPECT_EQ(init_game(), 0) << c.what << ": the user continued";
        const std::string printed = testing::internal::GetCapturedStdout();
        platform::set_console(nullptr);
        // The output is searched rather than compared, because other output can come with the
        // message. The numbers follow from the cases: LAST_STAFF_ENTRY bytes are 1280, and
        // LAST_PATIENT_ENTRY + 20 bytes of 7 are 660 with no 0 byte to end the entry at 640.
        EXPECT_NE(printed.find(c.printed), std::string::npos) << c.what << "\n" << printed;
    }
    // A sprite past the pointer sheet's pixels names the pixel file.
    shutdown_game();
    ASSERT_TRUE(startup_files::write_all());
    // The pixel file is cut to 3 bytes while write_all's table still lists 40 sprites.
    ASSERT_TRUE(startup_files::write("data/mpointer.dat", {0x01, 5, 0x00}));
    platform::set_console(platform::make_scripted_console("C"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_game(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    platform::set_console(nullptr);
    EXPECT_NE(printed.find("ERROR: File data/mpointer.dat: sprite 2 of data/mpointer.tab has its pixels at byte 8, "
                           "past the file's 3 bytes."),
              std::string::npos)
        << printed;
}

// A file that a data-table list cannot load raises the library assertion;
// whoever continues gets a start-up without it, not a crash.
TEST_F(StartupTest, StartUpGoesOnPastFilesTheAssertionLetsThrough)
{
    shutdown_game();
    // Four files are deleted, and the console can continue eight assertions.
    for (const char* name : {"qdata/load01v.pal", "data/mpointer.dat", "data/s_comp.lex", "data/mpalette.dat"})
        ASSERT_EQ(GaFileDelete(name), 1) << name;
    platform::set_console(platform::make_scripted_console("CCCCCCCC"));
    // The palette is zeroed first, so that a game palette which was never loaded shows as zeros.
    std::memset(startup_state().palette, 0, GAME_PALETTE_SIZE);
    testing::internal::CaptureStdout();
    EXPECT_EQ(init_game(), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    platform::set_console(nullptr);
    // The game palette's message is not looked for here; its absence is checked below through the
    // palette's bytes.
    for (const char* name : {"qdata/load01v.pal", "data/mpointer.dat", "data/s_comp.lex"})
        EXPECT_NE(printed.find(std::string("ERROR: File ") + name), std::string::npos) << name;
    EXPECT_EQ(startup_state().loading_palette, nullptr);
    EXPECT_EQ(GaSpriteData(pointer_kind_sprite(1)), nullptr) << "a pointer sheet without its pixels draws nothing";
    EXPECT_EQ(script_files().staff, nullptr);
    EXPECT_EQ(script_files().staff_size, 0u);
    // Only the staff script was deleted, so the patient script still loads.
    EXPECT_NE(script_files().patient, nullptr);
    EXPECT_EQ(startup_state().palette[30], 0) << "no game palette: it stays as it was";
    EXPECT_EQ(GaMouseIsInstalled(), 1);
}

TEST_F(StartupTest, ShutDownFreesEverythingAndStartUpRunsAgain)
{
    // The number of blocks a start-up takes, compared again after the restart below.
    const int32_t started = ga_memory_state().heap.allocated_count;
    shutdown_game();
    const GaHeap& heap = ga_memory_state().heap;
    EXPECT_EQ(heap.allocated_count, 0);
    EXPECT_EQ(heap.allocated_total, 0);
    // Nothing refers to what was freed.
    for (const MemoryArea& a : memory_areas().areas) {
        EXPECT_EQ(a.data, nullptr) << a.name;
        EXPECT_EQ(a.end, nullptr) << a.name;
    }
    EXPECT_EQ(display_layer().work_buffer, nullptr);
    EXPECT_EQ(display_layer().mode, 0);
    EXPECT_EQ(rodadezi_record(0), nullptr);
    EXPECT_EQ(startup_state().loading_palette, nullptr);
    EXPECT_EQ(startup_state().face_bank, -1);
    EXPECT_EQ(script_files().staff, nullptr);
    EXPECT_EQ(script_files().patient_size, 0u);
    EXPECT_EQ(language_state().file, nullptr);
    EXPECT_EQ(language_state().strings, nullptr);
    EXPECT_EQ(screen_layout_state().banks[0].sprites, nullptr);
    EXPECT_EQ(screen_layout_state().banks[0].sprites_end, nullptr);
    // After shut-down the mouse reports -1.
    EXPECT_EQ(GaMouseIsInstalled(), -1);
    // A second shut-down finds nothing left to free.
    shutdown_game();
    EXPECT_EQ(heap.allocated_count, 0);

    ASSERT_EQ(init_game(), 0);
    // A second start takes exactly as many blocks as the first.
    EXPECT_EQ(heap.allocated_count, started);
    EXPECT_NE(rodadezi_record(0), nullptr);
}

TEST_F(StartupTest, ResolutionSetsLoadOnceAndSetEverySheetUp)
{
    for (int resolution : {13, 1}) {
        ASSERT_TRUE(startup_files::write_resolution_set(resolution));
        // The layout is selected before loading, which reads the files of that resolution.
        select_layout(resolution);
        load_resolution_sprites();
        SpriteSets& s = sprite_sets();
        EXPECT_EQ(resolution_sprites().set_loaded, resolution);
        EXPECT_EQ(view_state().anim_tables_loaded, 1) << resolution;
        for (const SheetCells* c : {&s.world, &s.blocks, &s.windows, &s.panel, &s.menu, &s.watch, &s.money}) {
            // Every one of the seven sheets has the 320 sprites written by write_resolution_set.
            ASSERT_EQ(sheet_count(*c), 320) << resolution;
            EXPECT_NE(GaSpriteData(sheet_sprite(*c, 7)), nullptr) << resolution;
        }
        // The floor and wall codes draw from the block sheet: rows from 80
        // on skip 81 entries.
        for (int code : {0, 79, 80, 231})
            EXPECT_EQ(block_sprite(code), s.blocks.first + block_sheet_entry(code)) << code;
        // While the set is loaded, block type 80's sprite field reads 81. Freeing the set puts it
        // back to 0.
        EXPECT_EQ(tile_table_state().block_types[80].sprite, 81u);
        // The world reads the tables.
        const AnimTables& a = anim_tables();
        // The counts follow from the byte sizes: 100 bytes of 10-byte frames, 40 bytes of list
        // read as 20 entries of 2 bytes, 60 bytes of 6-byte elements and 80 bytes of 8-byte
        // starts.
        EXPECT_EQ(a.frame_count, 10u);
        EXPECT_EQ(a.list_count, 20u);
        EXPECT_EQ(a.element_count, 10u);
        EXPECT_EQ(a.start_count, 10u);
        // Element 0's x and y bytes were 4 and 5, element 1's x 10: halved
        // about their biases at 320 x 200.
        EXPECT_EQ(a.elements[0].x, resolution == 1 ? 4 / 2 + 70 : 4);
        EXPECT_EQ(a.elements[0].y, resolution == 1 ? 5 / 2 + 101 : 5);
        EXPECT_EQ(a.elements[1].x, resolution == 1 ? 10 / 2 + 70 : 10);

        const int32_t blocks = ga_memory_state().heap.allocated_count;
        const GaSprite* world = s.world.first;
        load_resolution_sprites();
        // A second load sees set_loaded and takes no new blocks.
        EXPECT_EQ(ga_memory_state().heap.allocated_count, blocks) << "loading twice does nothing";
        EXPECT_EQ(s.world.first, world);

        const GaSprite* old = sheet_sprite(s.panel, 7);
        free_resolution_sprites();
        EXPECT_EQ(resolution_sprites().set_loaded, 0);
        EXPECT_EQ(view_state().anim_tables_loaded, 0);
        EXPECT_EQ(s.world.first, nullptr);
        EXPECT_EQ(anim_tables().frames, nullptr);
        EXPECT_EQ(anim_tables().element_count, 0u);
        EXPECT_EQ(block_sprite(80), nullptr);
        EXPECT_EQ(tile_table_state().block_types[80].sprite, 0u) << "back to the sprite number";
        EXPECT_EQ(GaSpriteData(old), nullptr) << "the freed sheet is forgotten";
        // Freeing gives back two blocks for each of the seven sheets and one for each of the four
        // animation tables.
        EXPECT_EQ(ga_memory_state().heap.allocated_count, blocks - 2 * 7 - 4);
        // Freeing an unloaded set does nothing.
        free_resolution_sprites();
    }
}

TEST_F(StartupTest, DirectStartLoadsTheSpriteSet)
{
    shutdown_game();
    ASSERT_TRUE(startup_files::write_resolution_set(13));
    // direct_start makes init_game load the sprite set of the current resolution, 13 here.
    shell_options().direct_start = 1;
    ASSERT_EQ(init_game(), 0);
    EXPECT_EQ(resolution_sprites().set_loaded, 13);
    EXPECT_EQ(view_state().anim_tables_loaded, 1);
    EXPECT_NE(block_sprite(100), nullptr);
    shutdown_game();
    EXPECT_EQ(ga_memory_state().heap.allocated_count, 0);
    EXPECT_EQ(view_state().anim_tables_loaded, 0);
}

TEST_F(StartupTest, DirectStartScreenSwapsThePointersAndReopensTheFaceBank)
{
    ASSERT_TRUE(startup_files::write_resolution_set(1));
    // Switches the layout, the tile size and the video mode to resolution 1.
    ASSERT_TRUE(set_low_resolution());
    EXPECT_EQ(screen_layout().resolution, 1);
    EXPECT_EQ(screen_layout().tile_width, 32);
    EXPECT_EQ(screen_layout().tile_height, 16);
    EXPECT_EQ(startup_state().video_mode, 1);
    // The pointer shown from the sheet is switched off when the sheet goes.
    ASSERT_TRUE(pointer_install(3, 10, 10));
    EXPECT_EQ(ga_screen().pointer_sprite, pointer_kind_sprite(3));
    // Loading bank 1 frees bank 0, and with it switches off the pointer that was drawn from bank
    // 0.
    load_pointer_sprites(1);
    EXPECT_NE(screen_layout_state().banks[1].sprites, nullptr);
    EXPECT_EQ(screen_layout_state().banks[0].sprites, nullptr) << "one resolution's pointers at a time";
    EXPECT_EQ(ga_screen().pointer_sprite, nullptr);

    ASSERT_TRUE(set_video_mode(nullptr, 13));
    // After mode 13 is back, this restores the high layout, the high pointers and an open face
    // bank.
    prepare_direct_start_screen();
    EXPECT_EQ(screen_layout().resolution, 13);
    EXPECT_EQ(screen_layout().tile_width, 64);
    EXPECT_EQ(startup_state().world_view_height, 432);
    EXPECT_NE(screen_layout_state().banks[0].sprites, nullptr);
    EXPECT_EQ(screen_layout_state().banks[1].sprites, nullptr);
    EXPECT_GE(startup_state().face_bank, 0);
}

// A face is read from the bank of the resolution in force: after a change
// to 320 x 200 the small faces' bank is opened in place of the big one and
// the parts read from that are read again; back at 640 x 480 the big
// faces' bank is opened again.
TEST_F(StartupTest, FacesAreReadFromTheBankOfTheResolutionInForce)
{
    constexpr uint8_t BIG = 3;
    constexpr uint8_t SMALL = 7;
    // Each bank is filled with one value, so any drawn face pixel shows which bank it came from.
    ASSERT_TRUE(startup_files::write("qdata/face01v.dat", std::vector<uint8_t>(100000, BIG)));
    ASSERT_TRUE(startup_files::write("qdatam/face01m.dat", std::vector<uint8_t>(30000, SMALL)));
    open_face_bank();
    const uint8_t parts[FACE_PARTS] = {0, 0, 0};
    // The pixel in the middle of a face drawn with its bottom edge at y 100.
    const auto drawn = [&] {
        const FaceGeometry g = face_geometry();
        draw_staff_face(parts, 20, 100);
        const GaScreen& s = ga_screen();
        const int x = 20 + g.frame + g.width / 2;
        // y counts up from the face's bottom edge, which is passed as 100.
        const int y = 100 - g.frame - g.height() / 2;
        return s.work_buffer[static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + static_cast<size_t>(x)];
    };
    EXPECT_EQ(drawn(), BIG);
    ASSERT_TRUE(set_low_resolution());
    EXPECT_EQ(drawn(), SMALL);
    // Selecting the high layout and then setting mode 13 reopens the big bank.
    select_layout(RESOLUTION_HIGH);
    ASSERT_TRUE(set_video_mode(nullptr, 13));
    EXPECT_EQ(drawn(), BIG);
}

TEST_F(StartupTest, AFaceBankThatCannotBeReopenedEndsTheProgram)
{
    struct Case {
        const char* what;
        bool low;
        const char* printed;
    };
    // These are regular expressions for the death test, hence the escaped parentheses. write_all
    // never writes the small bank, so the low case also finds no file.
    const Case cases[] = {
        {"640 x 480", false, "Error loading data file\n\\(Reason code: 7\\)\nqdata/face01v.dat: the file is missing"},
        {"320 x 200", true, "Error loading data file\n\\(Reason code: 8\\)\nqdatam/face01m.dat: the file is missing"},
    };
    // With the big bank gone, reopening it in either layout ends the program with exit code 1.
    ASSERT_EQ(GaFileDelete("qdata/face01v.dat"), 1);
    for (const Case& c : cases) {
        if (c.low) {
            ASSERT_TRUE(set_low_resolution());
        }
        // Shut-down prints on standard output; the death test reads the
        // error output, so the one goes to the other.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                open_face_bank();
            },
            testing::ExitedWithCode(1), c.printed)
            << c.what;
    }
}

TEST_F(StartupTest, DriveRatingWithoutTheMovieOrWithoutMemory)
{
    rate_drive_speed();
    // A level of -1 means there was no intro movie to read.
    EXPECT_EQ(startup_state().drive_speed_level, -1) << "no intro movie to read";

    // A heap without 64 KB left: level 2, and the heap as it was.
    std::vector<void*> taken;
    // The heap is filled with 64 KB blocks until none can be taken.
    while (void* p = GaMemoryAlloc(65536))
        taken.push_back(p);
    const int32_t count = ga_memory_state().heap.allocated_count;
    rate_drive_speed();
    EXPECT_EQ(startup_state().drive_speed_level, 2);
    // With no 64 KB block available, the rating takes no heap block and returns level 2.
    EXPECT_EQ(ga_memory_state().heap.allocated_count, count);
    for (void* p : taken)
        GaMemoryFree(p);
}

TEST_F(StartupTest, ExitReasonMessages)
{
    struct Case {
        uint8_t reason, code;
        const char* printed;
    };
    // Reason 0 and reason 7 with code 0 print nothing. A nonzero code adds a "(Reason code: n)"
    // line after the reason's message, or alone for reason 7.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, "Language Setup Failed.\n"},
        {2, 0, "No Mouse Detected.\n"},
        {3, 0, "Failed to initialise MCGA screen\n"},
        {5, 1, "Memory allocation failure\n(Reason code: 1)\n"},
        {6, 0, "Heap allocation failure\n"},
        {7, 0, ""},
        {7, 3, "(Reason code: 3)\n"},
        {8, 0, "Speech Setup Failed. Sample too Large\n"},
        {9, 7, "Error loading data file\n(Reason code: 7)\n"},
        {10, 13, "Error couldn't change res\n(Reason code: 13)\n"},
    };
    for (const Case& c : cases) {
        startup_state().exit_reason = c.reason;
        startup_state().reason_code = c.code;
        testing::internal::CaptureStdout();
        // Shut-down prints the message of whatever reason and code are set, and it can run
        // repeatedly.
        shutdown_game();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << int(c.reason);
    }
}

TEST_F(StartupTest, StateHashFollowsTheSavedState)
{
    const uint32_t h = state_hash();
    // The hash is the same on every call while the state is unchanged.
    EXPECT_EQ(state_hash(), h);

    rodadezi_record(3)->score = 1;
    const uint32_t h2 = state_hash();
    EXPECT_NE(h2, h);
    rodadezi_record(3)->score = 0;
    // Undoing the change restores the hash, so the hash depends on the state alone.
    EXPECT_EQ(state_hash(), h);

    random_state().main_seed ^= 1;
    EXPECT_NE(state_hash(), h);
    random_state().main_seed ^= 1;
    game_clock().tick = 5;
    EXPECT_NE(state_hash(), h);
    game_clock().tick = 0;

    // Presentation state is not part of it.
    random_state().second_seed = 77;
    // The second seed and the pixel buffer are presentation state and are left out.
    area_data(AREA_PIXBUFF)[0] = 1;
    EXPECT_EQ(state_hash(), h);

    // Areas not taken are left out.
    free_memory_areas();
    // Freed areas drop out of the hash, and that changes it.
    EXPECT_NE(state_hash(), h);
}

TEST_F(StartupTest, TheNetworkHashFollowsOnlyTheStateEveryMachineShares)
{
    const uint32_t h = synchronised_state_hash();
    EXPECT_EQ(synchronised_state_hash(), h);
    // Each machine's own: its books, the hospital records and the view.
    area_data(AREA_CONTROL)[0] ^= 1;
    rodadezi_record(1)->score = 9;
    // The control area and the hospital records are each machine's own, so changing them leaves
    // the network hash as it was.
    EXPECT_EQ(synchronised_state_hash(), h);
    area_data(AREA_CONTROL)[0] ^= 1;
    rodadezi_record(1)->score = 0;
    // The shared: the map, the tick and the main seed.
    for (int step = 0; step < 3; ++step) {
        if (step == 0)
            area_data(AREA_MAP)[5] ^= 1;
        else if (step == 1)
            game_clock().tick += 3;
        else
            random_state().main_seed ^= 4;
        // Each step changes one shared part, checks that the hash moves, then undoes the change
        // and checks that the hash comes back.
        EXPECT_NE(synchronised_state_hash(), h) << step;
        if (step == 0)
            area_data(AREA_MAP)[5] ^= 1;
        else if (step == 1)
            game_clock().tick -= 3;
        else
            random_state().main_seed ^= 4;
        EXPECT_EQ(synchronised_state_hash(), h) << step;
    }
}

// The placement highlight of an object being put down is the pointer's of
// one machine, kept in the map cells' flags; the other bits of those flags
// are the shared world's.
TEST_F(StartupTest, TheNetworkHashLeavesOutEachMachinesPlacementHighlight)
{
    const uint32_t h = synchronised_state_hash();
    // Any cell with a map entry will do; cell (64, 64) is used.
    MapCell* c = map_cell(cell_index(64, 64));
    ASSERT_NE(c, nullptr);
    const uint8_t kept = c->flags;
    const struct {
        const char* what;
        uint8_t bits;
        bool counts;
    } cases[] = {
        {"a free cell lit", CELL_HIGHLIGHT_FREE, false},
        {"a taken cell lit", CELL_HIGHLIGHT_TAKEN, false},
        {"an object's use cell", CELL_OBJECT_USE, true},
        {"a wall's neighbour", CELL_WALL_NEIGHBOUR, true},
    };
    for (const auto& k : cases) {
        // XOR flips only the case's bits, leaving the others as they were.
        c->flags = static_cast<uint8_t>(kept ^ k.bits);
        EXPECT_EQ(synchronised_state_hash() != h, k.counts) << k.what;
        // The flags are restored before the next case, so each case is measured against h alone.
        c->flags = kept;
    }
    EXPECT_EQ(synchronised_state_hash(), h);
}

TEST(HeadlessSettings, FromTheEnvironment)
{
    struct Case {
        const char *headless, *frames, *hash;
        bool is_headless;
        uint32_t limit;
        bool prints;
        bool refused; // the frame count is given back as bad
    };
    // Only "1" turns headless on, and only "1" turns on printing the hash. A frame count must be
    // decimal digits with a value from 1 to 4294967295; leading zeros are allowed. An empty or
    // null count is 0 and is not refused. A count is refused even when not headless.
    const Case cases[] = {{nullptr, nullptr, nullptr, false, 0, false, false},
                          {"1", "250", "1", true, 250, true, false},
                          {"0", "0", "0", false, 0, false, true},
                          {"yes", "12x", "", false, 0, false, true},
                          {"1", "", nullptr, true, 0, false, false},
                          {"1", "-5", nullptr, true, 0, false, true},
                          {"1", " 5", nullptr, true, 0, false, true},
                          {"1", "000", nullptr, true, 0, false, true},
                          {"1", "99999999999", nullptr, true, 0, false, true},
                          {"1", "4294967296", nullptr, true, 0, false, true},
                          {"1", "4294967295", nullptr, true, 4294967295u, false, false},
                          {"1", "007", nullptr, true, 7, false, false}};
    for (const Case& c : cases) {
        const HeadlessSettings s = headless_settings_from(c.headless, c.frames, c.hash);
        const char* frames = c.frames ? c.frames : "null";
        EXPECT_EQ(s.headless, c.is_headless) << frames;
        EXPECT_EQ(s.frame_limit, c.limit) << frames;
        EXPECT_EQ(s.print_state_hash, c.prints) << frames;
        // This compares pointers: a refused count is handed back as the caller's own string.
        EXPECT_EQ(s.bad_frames, c.refused ? c.frames : nullptr) << frames;
        // The tick count is read and refused by the same rules.
        const HeadlessSettings t = headless_settings_from(c.headless, nullptr, c.hash, c.frames);
        EXPECT_EQ(t.tick_limit, c.limit) << frames;
        EXPECT_EQ(t.bad_ticks, c.refused ? c.frames : nullptr) << frames;
        EXPECT_EQ(t.frame_limit, 0u) << frames;
        // And the drift tick.
        const HeadlessSettings d = headless_settings_from(c.headless, nullptr, c.hash, nullptr, c.frames);
        EXPECT_EQ(d.drift_tick, c.limit) << frames;
        EXPECT_EQ(d.bad_drift, c.refused ? c.frames : nullptr) << frames;
        EXPECT_EQ(d.tick_limit, 0u) << frames;
        // And the tick report's step.
        const HeadlessSettings r = headless_settings_from(c.headless, nullptr, c.hash, nullptr, nullptr, c.frames);
        EXPECT_EQ(r.tick_report, c.limit) << frames;
        EXPECT_EQ(r.bad_tick_report, c.refused ? c.frames : nullptr) << frames;
        EXPECT_EQ(r.drift_tick, 0u) << frames;
    }
}

TEST(HeadlessSettings, TheDisplaysTimeAwayIsATickAndAFrameCount)
{
    const struct {
        const char* value;
        uint32_t tick, frames; // 0 when unset or refused
        bool refused;
    } cases[] = {{nullptr, 0, 0, false},  {"", 0, 0, false},         {"200,250", 200, 250, false},
                 {"1,1", 1, 1, false},    {"007,4294967295", 7, 4294967295u, false},
                 {"200", 0, 0, true},     {"200,", 0, 0, true},      {",250", 0, 0, true},
                 {"0,250", 0, 0, true},   {"200,0", 0, 0, true},     {"200, 250", 0, 0, true},
                 {"200,250,3", 0, 0, true}, {"-1,250", 0, 0, true},  {"200,4294967296", 0, 0, true},
                 {"ten,five", 0, 0, true}};
    for (const auto& c : cases) {
        const char* value = c.value ? c.value : "null";
        // The seventh argument is two counts joined by a single comma, each from 1 to 4294967295
        // with no spaces. An empty or null value leaves both at 0 unrefused.
        const HeadlessSettings s = headless_settings_from("1", nullptr, nullptr, nullptr, nullptr, nullptr, c.value);
        EXPECT_EQ(s.display_away_tick, c.tick) << value;
        EXPECT_EQ(s.display_away_frames, c.frames) << value;
        EXPECT_EQ(s.bad_display_away, c.refused ? c.value : nullptr) << value;
        EXPECT_EQ(s.bad_frames, nullptr) << value;
        // A value given for the display time away touches no other setting.
        EXPECT_EQ(s.drift_tick, 0u) << value;
    }
}

} // namespace
