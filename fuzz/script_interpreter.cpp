// The action-script interpreters on arbitrary script files: a small world
// (staff, patients, a visitor, an object and a room with its door, the
// animation tables of the world's animations) runs random byte code for a
// few dozen ticks, with entries started at positions inside and outside
// the files, partners that run each other's scripts, and people broken off
// and reset in between. Nothing may read outside the files or the tables,
// hang, or write outside the world's areas.
//
// Input: one byte of options, a 16-bit length of the staff file, the staff
// file, then the patient file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/core/ticks.h"
#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/sim/script_entries.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/person_animations.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "library/memory.h"
#include "platform/console.h"
#include "tools/datakit/anim_tables.h"

namespace {

bool world_ready()
{
    static const bool ready = [] {
        GaMemoryStateReset();
        return GaMemorySetup() == 1 && allocate_memory_areas();
    }();
    return ready;
}

// Every person animation and the door swings, three frames a facing.
const datakit::AnimTableFiles& animations()
{
    static const datakit::AnimTableFiles files = [] {
        datakit::AnimTableBuilder b;
        std::vector<uint32_t> ids = {1016, 1024, 1386, 1387, 1388, ANIMATION_VISITOR_WALK, ANIMATION_VISITOR_STAND};
        for (int row = 0; row < PERSON_ANIMATION_ROWS; ++row)
            for (int column = 0; column < PERSON_ANIMATION_COLUMNS; ++column)
                if (person_animation(row, column) != NO_ANIMATION)
                    ids.push_back(person_animation(row, column));
        for (uint32_t id : ids)
            b.set_animation(id, b.add_cycle(std::vector<datakit::AnimFrameSpec>(3)));
        return b.files();
    }();
    return files;
}

// A walker that moves one cell at a time and runs the script on arrival,
// standing for the walking states.
void walk(uint16_t person)
{
    Thing* t = thing_record(person);
    const int d = route_step(person);
    if (d == ROUTE_ARRIVED) {
        run_person_script(person);
        return;
    }
    if (d < 0 || d > 3)
        return;
    t->facing = static_cast<uint8_t>(d);
    move_thing(person, static_cast<uint16_t>(t->x + 256 * DIRECTION_DX[d]),
               static_cast<uint16_t>(t->y + 256 * DIRECTION_DY[d]));
}

uint16_t place(int kind, int sub_kind, int column, int row)
{
    const uint16_t index = allocate_thing(0);
    Thing* t = thing_record(index);
    t->kind = static_cast<uint8_t>(kind);
    t->sub_kind = static_cast<uint8_t>(sub_kind);
    t->x = static_cast<uint16_t>(column * 256 + 128);
    t->y = static_cast<uint16_t>(row * 256 + 128);
    t->frame_ticks = 1;
    t->speed = 32;
    link_thing_to_tile(index, t->x, t->y);
    return index;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!world_ready() || size < 3)
        return 0;
    for (MemoryAreaId id : {AREA_MAP, AREA_THING, AREA_ROOMS, AREA_RODADEZI})
        std::memset(area_data(id), 0, memory_areas().areas[id].size);
    random_state().main_seed = RANDOM_LEVEL_SEED;
    game_clock_reset();
    routing_state_reset();
    thing_handlers_reset();
    thing_loop_state_reset();
    for (int state : {6, 22, 36})
        set_thing_handler(THING_PATIENT, state, walk);
    set_thing_handler(THING_STAFF, 18, walk);
    const datakit::AnimTableFiles& a = animations();
    set_anim_tables(a.frames.data(), a.frames.size(), a.lists.data(), a.lists.size(), a.elements.data(),
                    a.elements.size(), a.starts.data(), a.starts.size());

    const uint8_t options = data[0];
    size_t staff_size = static_cast<size_t>(data[1] | data[2] << 8);
    if (staff_size > size - 3)
        staff_size = size - 3;
    // Copies of exactly the files' sizes, so a read past either is caught.
    std::vector<uint8_t> staff(data + 3, data + 3 + staff_size);
    std::vector<uint8_t> patient(data + 3 + staff_size, data + size);
    // Start-up's check of the two files; the interpreters run them whatever
    // it said, as they do for a user who continues past its refusal.
    platform::set_console(platform::make_scripted_console("cc"));
    check_script_file("S_COMP.LEX", staff.data(), static_cast<uint32_t>(staff.size()), LAST_STAFF_ENTRY);
    check_script_file("P_COMP.LEX", patient.data(), static_cast<uint32_t>(patient.size()), LAST_PATIENT_ENTRY);
    script_files().staff = staff.empty() ? nullptr : staff.data();
    script_files().staff_size = static_cast<uint32_t>(staff.size());
    script_files().patient = patient.empty() ? nullptr : patient.data();
    script_files().patient_size = static_cast<uint32_t>(patient.size());

    // A room with its door on the south wall, an object inside.
    Room& room = *room_record(1);
    room = Room{};
    room.kind = static_cast<uint8_t>(options % 2 ? 10 : 12);
    room.width = room.height = 4;
    room.top_left_cell = static_cast<uint16_t>(cell_index(10, 10));
    room.door_cell = static_cast<uint16_t>(cell_index(12, 14));
    room.door_cell_2 = static_cast<uint16_t>(cell_index(12, 13));
    const uint16_t door = place(THING_ANIMATED_OBJECT, options & 4 ? 3 : 52, 12, 14);
    const uint16_t other_half = place(THING_ANIMATED_OBJECT, 53, 13, 14);
    Thing& d = *thing_record(door);
    d.object.room = 1;
    d.object.use_cells[0] = room.door_cell;
    d.object.use_cells[3] = room.door_cell_2;
    d.object.after_frame = other_half;
    const uint16_t machine = place(THING_OBJECT, 19, 11, 11);
    Thing& m = *thing_record(machine);
    m.object.use_type = static_cast<uint8_t>(1 + options % 3);
    for (int i = 0; i < 6; ++i)
        m.object.use_cells[i] = static_cast<uint16_t>(cell_index(11 + i % 2, 12));
    m.object.use_x = m.x;
    m.object.use_y = static_cast<uint16_t>(m.y + 128);

    const uint16_t people[] = {
        place(THING_STAFF, 1, 12, 15),   place(THING_STAFF, 2, 11, 12),  place(THING_PATIENT, 3, 12, 13),
        place(THING_PATIENT, 14, 12, 14), place(THING_VIP, 0, 20, 20),
    };
    const int count = static_cast<int>(sizeof people / sizeof people[0]);
    for (int i = 0; i < count; ++i) {
        Thing& p = *thing_record(people[i]);
        p.partner = people[(i + 1 + options / 8 % 3) % count];
        p.target = (options >> (i % 8)) & 1 ? machine : door;
        p.fail_state = static_cast<uint8_t>(options & 16 ? 52 : 0);
        p.room = i == 1 || i == 2 ? 1 : 0;
        if (p.kind == THING_PATIENT)
            p.patient.health = 500;
        // Entries at multiples of 10, and one at any position (even past
        // the file) from the input itself.
        const uint16_t entry = i == 3 ? static_cast<uint16_t>(data[1] | data[2] << 8) : static_cast<uint16_t>(10 * (i + 1));
        if (queue_script_entry(people[i], entry, cell_index(15 + i, 16)))
            run_person_script(people[i]);
    }
    for (int tick = 0; tick < 40; ++tick) {
        update_things(1, MAX_THINGS);
        ++game_clock().tick;
        if (tick == 20 && (options & 32))
            abandon_complex(people[options % count]);
        if (tick == 25 && (options & 64))
            reset_person_script(people[(options / 2) % count]);
        if (tick == 30 && (options & 128))
            queue_script_entry(people[0], 20, 0);
    }
    anim_tables_reset();
    script_files_reset();
    return 0;
}
