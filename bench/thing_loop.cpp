// The thing loop over a full table: 1,400 people, half staff and half
// patients, each running an assembled script entry that plays one animation
// after another (so every tick steps frames and runs the interpreter for
// the people whose cycle ends), among objects that only step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/person_animations.h"
#include "game/world/scripts.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/script_assembler.h"
#include "world_areas.h"

namespace {

struct World {
    WorldAreas areas;
    datakit::AnimTableFiles anims;
    std::vector<uint8_t> staff;
    std::vector<uint8_t> patient;

    World()
    {
        game_clock_reset();
        thing_handlers_reset();
        datakit::AnimTableBuilder b;
        for (int row = 0; row < PERSON_ANIMATION_ROWS; ++row)
            for (int column = 0; column < PERSON_ANIMATION_COLUMNS; ++column)
                if (person_animation(row, column) != NO_ANIMATION)
                    b.set_animation(person_animation(row, column),
                                    b.add_cycle(std::vector<datakit::AnimFrameSpec>(4)));
        anims = b.files();
        set_anim_tables(anims.frames.data(), anims.frames.size(), anims.lists.data(), anims.lists.size(),
                        anims.elements.data(), anims.elements.size(), anims.starts.data(), anims.starts.size());
        // Animations for ever: each entry ends by queueing itself again.
        std::string staff_source = "entry 10\n";
        std::string patient_source = "entry 10\n";
        for (int i = 0; i < 40; ++i) {
            staff_source += " animate 10\n animate 11\n";
            patient_source += " animate 1\n animate 2\n";
        }
        staff = *datakit::assemble_script(staff_source, datakit::ScriptKind::staff, nullptr);
        patient = *datakit::assemble_script(patient_source, datakit::ScriptKind::patient, nullptr);
        script_files() = {staff.data(), static_cast<uint32_t>(staff.size()), patient.data(),
                          static_cast<uint32_t>(patient.size())};
        for (int i = 1; i < MAX_THINGS; ++i) {
            Thing& t = *thing_record(i);
            const bool person = i <= 1400;
            t.kind = person ? (i % 2 ? THING_STAFF : THING_PATIENT) : THING_ANIMATED_OBJECT;
            t.sub_kind = static_cast<uint8_t>(i % 5);
            t.x = static_cast<uint16_t>((i % 100 + 10) * 256 + 128);
            t.y = static_cast<uint16_t>((i / 100 + 10) * 256 + 128);
            t.frame_ticks = static_cast<uint8_t>(1 + i % 3);
            t.facing = static_cast<uint8_t>(i % 4);
            link_thing_to_tile(i, t.x, t.y);
            if (t.kind == THING_PATIENT)
                t.patient.health = 1000;
            if (person && queue_script_entry(i, 10, 0))
                run_person_script(i);
        }
    }
    ~World()
    {
        anim_tables_reset();
        script_files_reset();
    }
};

void BM_ThingLoopTick(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        update_things(1, MAX_THINGS);
        ++game_clock().tick;
        // A person whose entry ran out starts it again.
        for (int i = 1; i <= 1400; ++i)
            if (thing_record(i)->script_pc == 0 && queue_script_entry(i, 10, 0))
                run_person_script(i);
    }
}
BENCHMARK(BM_ThingLoopTick);

} // namespace
