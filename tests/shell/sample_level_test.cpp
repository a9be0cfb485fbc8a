// Level 1 of the generated sample data set, started as the program starts
// it: every file it reads loads through the program's own loaders, at both
// screen resolutions; every block code of its map, every animation row its
// objects and people are shown by, and every script entry the world and the
// scripts start name data; and its entrances, helipad and objects can be
// walked to from the start cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/display/resolution_sprites.h"
#include "game/files/level_settings.h"
#include "game/frontend/new_game.h"
#include "game/settings/options.h"
#include "game/view/screen_layout.h"
#include "game/world/anim_tables.h"
#include "game/world/cell_markers.h"
#include "game/world/objects.h"
#include "game/world/person_animations.h"
#include "game/world/routing.h"
#include "game/world/script_tables.h"
#include "game/world/scripts.h"
#include "game/world/sprite_sets.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "level_fixture.h"
#include "tools/datakit/object_views.h"

namespace {

namespace fs = std::filesystem;

bool takes_operand(uint8_t op)
{
    return op == OP_PENDING_ENTRY || op == OP_PARTNER_RUNS || op == OP_PARTNER_QUEUES || op == OP_PAIRED_SEQUENCE;
}

// A loaded script file read as its interpreter reads it: each byte a row of
// the interpreter's table, but the operand byte after a row that takes one.
struct Script {
    const char* name;
    const uint8_t* file;
    uint32_t size;
    const ScriptInstruction* table;
    int rows;
    int first_person, end_person; // the person animation rows that run it

    static Script staff()
    {
        return {"staff",
                script_files().staff,
                script_files().staff_size,
                STAFF_INSTRUCTIONS.data(),
                STAFF_INSTRUCTION_COUNT,
                PERSON_ANIMATION_STAFF_ROW,
                PERSON_ANIMATION_ROWS};
    }
    static Script patient()
    {
        return {"patient",
                script_files().patient,
                script_files().patient_size,
                PATIENT_INSTRUCTIONS.data(),
                PATIENT_INSTRUCTION_COUNT,
                0,
                PERSON_ANIMATION_STAFF_ROW};
    }

    // The positions of the rows from `from` up to the end byte (every row of
    // the file from 0); empty when a byte names no row.
    std::vector<size_t> rows_from(size_t from, bool one_entry) const
    {
        std::vector<size_t> at;
        for (size_t i = from; i < size && !(one_entry && file[i] == 0); ++i) {
            if (file[i] >= rows)
                return {};
            at.push_back(i);
            if (takes_operand(table[file[i]].op))
                ++i;
        }
        return at;
    }
    const ScriptInstruction& row(size_t at) const { return table[file[at]]; }
};

struct SampleLevelTest : LevelTest {
    void SetUp() override
    {
        LevelTest::SetUp();
        // Start again from the data set `makedata all` wrote for the build,
        // as a game started with -L1 starts.
        shutdown_game();
        fs::copy(fs::path(HOSPITAL_BUILD_DIR) / "data", platform::files().root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        shell_options().direct_start = 1;
        shell_options().level_number = 1;
        ASSERT_EQ(init_game(), 0);
    }

    static void load_set(int resolution)
    {
        free_resolution_sprites();
        select_layout(resolution);
        load_resolution_sprites();
        ASSERT_EQ(resolution_sprites().set_loaded, resolution);
    }

    // The frames of the cycle a start row begins, in order; empty when the
    // row shows nothing or its chain never ends.
    static std::vector<uint32_t> cycle(uint32_t row)
    {
        std::vector<uint32_t> chain;
        const AnimStart* s = anim_start(row);
        if (!s || s->frame == 0)
            return chain;
        uint32_t f = s->frame;
        for (int guard = 0; guard < 256; ++guard) {
            const AnimFrame* frame = anim_frame(f);
            if (!frame)
                return {};
            chain.push_back(f);
            f = frame->next;
            const AnimFrame* next = anim_frame(f);
            if (!next || (next->flags & ANIM_FRAME_LAST))
                return chain; // the cycle comes back to its flagged frame
        }
        return {};
    }

    // Every element of every frame of the row draws a sprite of the world
    // sheet; the reason when one does not.
    static std::string row_fault(uint32_t row)
    {
        const std::vector<uint32_t> chain = cycle(row);
        if (chain.empty())
            return "shows no cycle of frames";
        const SheetCells& world = sprite_sets().world;
        for (const uint32_t f : chain) {
            int elements = 0;
            for (uint32_t i = anim_frame(f)->first_element;; ++i) {
                const uint16_t e = anim_list_entry(i);
                if (e == ANIM_LIST_END)
                    break;
                const AnimElement* el = anim_element(e);
                if (!el)
                    return "frame " + std::to_string(f) + " names element " + std::to_string(e) + ", past the table";
                const GaSprite* sprite = el->sprite % 6 == 0 ? sheet_sprite(world, el->sprite / 6) : nullptr;
                if (!sprite || sprite->width == 0 || sprite->height == 0 || !GaSpriteData(sprite))
                    return "frame " + std::to_string(f) + " draws no sprite " + std::to_string(el->sprite / 6);
                ++elements;
            }
            if (elements == 0)
                return "frame " + std::to_string(f) + " is empty";
        }
        return "";
    }
};

TEST_F(SampleLevelTest, TheLevelStartsWithEveryFileItReads)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(start_level(1, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing missing and no setting refused";
    EXPECT_EQ(resolution_sprites().set_loaded, 13);
    EXPECT_NE(script_files().staff, nullptr);
    EXPECT_NE(script_files().patient, nullptr);
    for (const int resolution : {13, 1}) {
        load_set(resolution);
        const SpriteSets& s = sprite_sets();
        for (const SheetCells* c : {&s.world, &s.blocks, &s.windows, &s.panel, &s.menu, &s.watch, &s.money})
            EXPECT_GT(sheet_count(*c), 1) << resolution;
        const AnimTables& a = anim_tables();
        EXPECT_GT(a.frame_count, 1u) << resolution;
        EXPECT_GT(a.start_count, 1u) << resolution;
    }
}

TEST_F(SampleLevelTest, EveryBlockOfTheMapDrawsFromTheBlockSheet)
{
    ASSERT_TRUE(load_level_file(1));
    std::set<int> codes;
    for (const MapCell& c : level_map()->cells)
        for (const int code : {c.floor, c.north_edge, c.west_edge})
            if (code != 0)
                codes.insert(code);
    // Land for sale gets a decorative edge piece now and then.
    for (int code = 182; code < 190; ++code)
        codes.insert(code);
    EXPECT_GT(codes.size(), 20u);
    for (const int resolution : {13, 1}) {
        load_set(resolution);
        const int tile_width = resolution == 13 ? 64 : 32;
        for (const int code : codes) {
            const GaSprite* sprite = block_sprite(code);
            ASSERT_NE(sprite, nullptr) << "code " << code << " at " << resolution;
            EXPECT_NE(GaSpriteData(sprite), nullptr) << code;
            // Every floor and wall stands on a tile's diamond.
            EXPECT_GE(sprite->width, tile_width / 2) << "code " << code << " at " << resolution;
            EXPECT_GT(sprite->height, 0) << code;
        }
    }
}

TEST_F(SampleLevelTest, EveryRowItsObjectsPeopleIconsAndMarkersShowDraws)
{
    ASSERT_TRUE(load_level_file(1));
    std::vector<std::pair<uint32_t, std::string>> rows;
    auto add = [&rows](int row, const std::string& from) {
        if (row >= 0 && row != NO_ANIMATION)
            rows.push_back({static_cast<uint32_t>(row), from});
    };
    // The objects set out on the map, and those the scripts look for, in
    // every orientation they take; doors in every orientation.
    std::set<int> kinds;
    for (const MapCell& c : level_map()->cells)
        if (c.first_thing != 0)
            add(object_type(level_cell_object_kind(c.first_thing))->anim + level_cell_object_orientation(c.first_thing),
                "object on the map");
    const Script scripts[] = {Script::staff(), Script::patient()};
    for (const Script& script : scripts) {
        ASSERT_NE(script.file, nullptr) << script.name;
        for (const size_t at : script.rows_from(0, false))
            if (script.row(at).precondition > 0)
                kinds.insert(script.row(at).precondition);
    }
    EXPECT_FALSE(kinds.empty());
    for (const datakit::ObjectView& v : datakit::object_views())
        if (kinds.count(v.kind))
            add(object_type(v.kind)->anim + v.orientation, "object kind " + std::to_string(v.kind));
    for (int o = 0; o < 4; ++o)
        for (const int base : {ANIM_DOOR_REST, ANIM_DOOR_SWING_OPEN, ANIM_DOOR_SWING_SHUT})
            add(base + o, "door");
    add(ANIM_PLANT, "plant");
    add(ANIM_PLANT_WATERED, "watered plant");
    // Patients of every model and staff of every kind walk, stand and pass
    // doors; the columns the scripts animate have their rows.
    for (int person = 0; person < PERSON_ANIMATION_ROWS; ++person) {
        const bool staff = person >= PERSON_ANIMATION_STAFF_ROW;
        const int columns[] = {COLUMN_WALK, staff ? COLUMN_STAFF_STAND : COLUMN_PATIENT_STAND,
                               staff ? COLUMN_STAFF_SINGLE_DOOR : COLUMN_PATIENT_SINGLE_DOOR,
                               staff ? COLUMN_STAFF_DOOR : COLUMN_PATIENT_DOOR};
        for (const int column : columns) {
            EXPECT_NE(person_animation(person, column), NO_ANIMATION) << person << "/" << column;
            for (int facing = 0; facing < 4; ++facing)
                add(person_animation(person, column) + facing,
                    "person " + std::to_string(person) + " column " + std::to_string(column));
        }
    }
    for (const Script& script : scripts)
        for (const size_t at : script.rows_from(0, false)) {
            const ScriptInstruction& r = script.row(at);
            if (r.op != OP_ANIMATE)
                continue;
            // Some person who runs the script shows the column.
            int shown = 0;
            for (int person = script.first_person; person < script.end_person; ++person)
                if (const int anim = person_animation(person, r.argument); anim != NO_ANIMATION) {
                    ++shown;
                    for (int facing = 0; facing < 4; ++facing)
                        add(anim + facing, "script column " + std::to_string(r.argument));
                }
            EXPECT_GT(shown, 0) << script.name << " script animates column " << r.argument;
        }
    for (const int id : {ANIMATION_VISITOR_WALK, ANIMATION_VISITOR_STAND})
        for (int facing = 0; facing < 4; ++facing)
            add(id + facing, "visitor");
    for (int icon = 1; icon < STATUS_ICON_COUNT; ++icon)
        add(STATUS_ICONS[icon].animation, "status icon " + std::to_string(icon));
    for (int n = 1; n < CELL_MARKER_ROWS; ++n)
        if (const int anim = CELL_MARKERS.rows[static_cast<size_t>(n)].anim; anim != 0)
            add(anim, "cell marker " + std::to_string(n));

    for (const int resolution : {13, 1}) {
        load_set(resolution);
        for (const auto& [row, from] : rows) {
            const std::string fault = row_fault(row);
            EXPECT_EQ(fault, "") << from << ": row " << row << " at " << resolution;
        }
    }
}

TEST_F(SampleLevelTest, EveryEntryTheWorldAndTheScriptsStartIsThere)
{
    const struct {
        Script script;
        std::vector<int> entries;
    } named[] = {
        {Script::staff(),
         {ENTRY_STAFF_LEAVE_OBJECT, ENTRY_STAFF_LEAVE_DOOR, ENTRY_ABANDON, ENTRY_RECEPTIONIST_ABANDON}},
        {Script::patient(), {ENTRY_PATIENT_LEAVE_OBJECT, ENTRY_LEAVE_DOOR, ENTRY_ABANDON}},
    };
    for (const auto& [script, entries] : named) {
        ASSERT_NE(script.file, nullptr) << script.name;
        std::vector<int> todo = entries;
        std::set<int> seen;
        while (!todo.empty()) {
            const int entry = todo.back();
            todo.pop_back();
            if (!seen.insert(entry).second)
                continue;
            const std::vector<size_t> at = script.rows_from(static_cast<size_t>(entry), true);
            ASSERT_FALSE(at.empty()) << script.name << " entry " << entry << " is missing";
            ASSERT_LT(at.back() + 1, script.size) << script.name << " entry " << entry << " has its end";
            // The entries its rows start are there too.
            for (const size_t i : at) {
                const uint8_t op = script.row(i).op;
                if (op == OP_PENDING_ENTRY || op == OP_PARTNER_RUNS || op == OP_PARTNER_QUEUES) {
                    ASSERT_LT(i + 1, script.size);
                    todo.push_back(script.file[i + 1] * 10);
                }
            }
        }
    }
}

TEST_F(SampleLevelTest, EntrancesHelipadAndObjectsCanBeWalkedToFromTheStart)
{
    ASSERT_TRUE(load_level_file(1));
    const LevelMap& m = *level_map();
    // The world as level start lays it (the land parcels): the common
    // ground and the player's own parcel copied, land for sale blank, and
    // an object standing on every laid cell whose level word names one.
    ASSERT_EQ(+m.player_count, 1);
    MapCell* world = map_cells();
    ASSERT_NE(world, nullptr);
    std::vector<uint16_t> objects;
    for (int i = 0; i < MAP_CELLS; ++i)
        if (const int16_t word = m.cells[i].first_thing; word != 0 && m.parcels[i] == 0) {
            uint16_t found = 0;
            for (int16_t t = world[i].first_thing; t > 0 && !found; t = thing_record(t)->next_in_cell)
                if (thing_record(t)->kind == THING_OBJECT && thing_record(t)->sub_kind == level_cell_object_kind(word))
                    found = static_cast<uint16_t>(t);
            EXPECT_NE(found, 0) << "object at " << cell_column(i) << "," << cell_row(i);
            if (found)
                objects.push_back(found);
        }
    EXPECT_GE(objects.size(), 5u);

    const int start = level_start_cell(0);
    EXPECT_FALSE(cell_impassable(world[start]));
    for (int e = 0; e < LEVEL_ENTRANCES; ++e)
        EXPECT_EQ(cell_is_reachable(start, m.entrances[0][e]), 1) << "entrance " << e;
    EXPECT_EQ(cell_is_reachable(start, m.helipad_cells[0]), 1) << "helipad";
    // A handyman gets to every object: onto its use cell, or beside it where
    // the object's own marks close the cell in (a plant is watered from next
    // to it).
    for (const uint16_t t : objects) {
        const int use = thing_record(t)->object.use_cells[USE_HANDYMAN];
        int reached = cell_is_reachable(start, use);
        for (const int d : DIRECTION_CELL_OFFSET)
            reached |= cell_on_map(use + d) && cell_is_reachable(start, use + d);
        EXPECT_EQ(reached, 1) << "object " << int{thing_record(t)->sub_kind} << " at " << cell_column(use) << ","
                              << cell_row(use);
    }
}

} // namespace
