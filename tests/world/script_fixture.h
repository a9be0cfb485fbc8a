// People, animations and scripts for the tests of the thing loop and the
// action scripts: animation tables made with the data kit's writer (every
// animation the world names is a cycle of CYCLE frames per facing, so a
// frame tells which animation and facing a thing shows), scripts
// assembled from source by the data kit's assembler.
#pragma once
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/dev_log.h"
#include "game/world/action_sequences.h"
#include "game/world/anim_tables.h"
#include "game/world/person_animations.h"
#include "game/world/status_icons.h"
#include "tests/world/world_fixture.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/script_assembler.h"

struct ScriptTest : WorldTest {
    static constexpr int CYCLE = 3;
    datakit::AnimTableFiles anims;
    std::map<int, std::pair<int, int>> frame_owner; // frame -> (animation, facing)
    std::vector<uint8_t> staff_file;
    std::vector<uint8_t> patient_file;

    void SetUp() override
    {
        WorldTest::SetUp();
        build_animations();
    }

    // Animation ids the world names, besides every person animation.
    static std::vector<int> named_animations()
    {
        std::vector<int> ids = {0,    ANIMATION_VISITOR_WALK, ANIMATION_VISITOR_STAND, 1016, 1024, 1386, 1387, 1388};
        for (int position = 0; action_sequence_entry(position) != -2; ++position)
            if (action_sequence_entry(position) > 0)
                ids.push_back(action_sequence_entry(position));
        for (int icon = 1; icon < STATUS_ICON_COUNT; ++icon)
            ids.push_back(status_icon(icon)->animation);
        for (int row = 0; row < PERSON_ANIMATION_ROWS; ++row)
            for (int column = 0; column < PERSON_ANIMATION_COLUMNS; ++column)
                if (person_animation(row, column) != NO_ANIMATION)
                    ids.push_back(person_animation(row, column));
        // In rising order: an id's facings take the rows up to the next id.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }

    // Animations a test adds to the named ones (built after them, so a
    // start row set here wins).
    virtual void add_animations(datakit::AnimTableBuilder&) {}

    void build_animations()
    {
        datakit::AnimTableBuilder builder;
        for (int id : named_animations()) {
            uint16_t first[4];
            for (int facing = 0; facing < 4; ++facing) {
                first[facing] = builder.add_cycle(std::vector<datakit::AnimFrameSpec>(CYCLE));
                for (int i = 0; i < CYCLE; ++i)
                    frame_owner[first[facing] + i] = {id, facing};
            }
            builder.set_animation(static_cast<uint32_t>(id), first);
        }
        add_animations(builder);
        anims = builder.files();
        set_anim_tables(anims.frames.data(), anims.frames.size(), anims.lists.data(), anims.lists.size(),
                        anims.elements.data(), anims.elements.size(), anims.starts.data(), anims.starts.size());
    }

    // The animation a thing shows (-1 for a frame no animation owns).
    int animation_of(uint16_t thing) const
    {
        const auto it = frame_owner.find(thing_record(thing)->frame);
        return it == frame_owner.end() ? -1 : it->second.first;
    }
    int person_column_animation(uint16_t person, int column) const
    {
        return person_animation(person_animation_row(person), column);
    }

    static uint16_t person(int kind, int sub_kind, int column, int row)
    {
        const uint16_t p = put_thing(kind, column, row);
        Thing* t = thing_record(p);
        t->sub_kind = static_cast<uint8_t>(sub_kind);
        t->frame_ticks = 1;
        t->speed = 32;
        t->facing = DIR_SOUTH;
        if (kind == THING_PATIENT)
            t->patient.health = 1000;
        return p;
    }

    // An object or door at a cell with its use cells (by UseCell slot).
    static uint16_t object(int kind, int object_kind, int column, int row, std::vector<int> use_cells)
    {
        const uint16_t o = put_thing(kind, column, row);
        Thing* t = thing_record(o);
        t->sub_kind = static_cast<uint8_t>(object_kind);
        t->state = 2;
        t->frame_ticks = 1;
        for (size_t i = 0; i < use_cells.size() && i < 6; ++i)
            t->object.use_cells[i] = static_cast<uint16_t>(use_cells[i]);
        return o;
    }

    // The text of a source of the sample data's scripts.
    static std::string data_source(const char* name)
    {
        std::ifstream in(std::string(HOSPITAL_SOURCE_DIR) + "/data-src/scripts/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::vector<uint8_t> assemble(std::string_view source, datakit::ScriptKind kind)
    {
        std::string error;
        const auto bytes = datakit::assemble_script(source, kind, &error);
        EXPECT_TRUE(bytes) << error;
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    void load_staff(std::string_view source)
    {
        staff_file = assemble(source, datakit::ScriptKind::staff);
        script_files().staff = staff_file.data();
        script_files().staff_size = static_cast<uint32_t>(staff_file.size());
    }
    void load_patient(std::string_view source)
    {
        patient_file = assemble(source, datakit::ScriptKind::patient);
        script_files().patient = patient_file.data();
        script_files().patient_size = static_cast<uint32_t>(patient_file.size());
    }
    // Raw bytes as a damaged file may hold them.
    void load_staff_bytes(std::vector<uint8_t> bytes)
    {
        staff_file = std::move(bytes);
        script_files().staff = staff_file.data();
        script_files().staff_size = static_cast<uint32_t>(staff_file.size());
    }

    static int start(uint16_t p, int entry, int cell = 0)
    {
        thing_record(p)->script_pc = 0;
        return queue_script_entry(p, entry, cell);
    }

    // One tick of the world: every thing updated, then the clock moves on.
    static void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            update_things(1, MAX_THINGS);
            ++game_clock().tick;
        }
    }

    static int cell_of(uint16_t thing) { return thing_cell(*thing_record(thing)); }
};
