// The four animation tables as the program loads them (through the data
// tables, packed or not) from arbitrary files, or from a well-formed set
// with bytes changed, then drawn: every start row and the first frames by
// each drawer, things of every kind and state on a tile through the tile
// drawer, at 640 x 480 or with the 320 x 200 halving. Whatever the tables
// name, nothing is read past them or the sheet, and nothing is drawn
// outside the graphics window (the sanitizers watch the reads).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "game/core/memory_areas.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/screen_layout.h"
#include "game/view/thing_drawers.h"
#include "game/view/tile_contents.h"
#include "game/view/wave.h"
#include "game/world/anim_tables.h"
#include "game/world/map.h"
#include "game/world/sprite_sets.h"
#include "game/world/things.h"
#include "library/datatable.h"
#include "library/memory.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tools/datakit/anim_tables.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace {

constexpr int BUFFER_WIDTH = 320;
constexpr int BUFFER_HEIGHT = 240;
constexpr int WINDOW_X = 40, WINDOW_Y = 30, WINDOW_WIDTH = 220, WINDOW_HEIGHT = 170;
constexpr uint32_t ROWS_DRAWN = 48;
constexpr uint32_t FRAMES_DRAWN = 48;
constexpr const char* FILES[4] = {"VFRA-1.ANI", "VLIST-1.ANI", "VELE-1.ANI", "VSTART-1.ANI"};

struct Setting {
    std::vector<uint8_t> buffer = std::vector<uint8_t>(BUFFER_WIDTH * BUFFER_HEIGHT);
    std::vector<uint8_t> table = std::vector<uint8_t>(65536);
    datakit::SheetFiles sheet;
    datakit::AnimTableFiles base; // a well-formed set that inputs may change
};

Setting& setting()
{
    static Setting s;
    return s;
}

bool set_up()
{
    platform::set_files(platform::make_temp_files());
    if (GaMemorySetup() != 1 || !allocate_memory_areas())
        return false;
    Setting& s = setting();
    for (size_t i = 0; i < s.table.size(); ++i)
        s.table[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    GaScreen& g = ga_screen();
    g.work_buffer = s.buffer.data();
    g.buffer_width = BUFFER_WIDTH;
    g.buffer_height = BUFFER_HEIGHT;
    g.translucency_table = s.table.data();
    setup_pixel_buffer(0, 0, PIXEL_BUFFER_SIDE, PIXEL_BUFFER_SIDE, PIXEL_TRANSPARENT, true);
    WaveState& w = wave_state();
    build_wave_tables(w.column_steps, w.row_shifts, WAVE_ENTRIES, WAVE_ENTRIES, WAVE_PITCH, WAVE_DIVISOR,
                      WAVE_AMPLITUDE);

    // A world sheet of four sprites of different sizes.
    std::vector<datakit::SheetSprite> sprites(1);
    for (int k = 1; k <= 4; ++k)
        sprites.push_back(datakit::plain_run_sprite(datakit::IndexedImage(4 * k, 6 * k, static_cast<uint8_t>(k)), 254));
    s.sheet = datakit::make_sprite_sheet(sprites);
    s.sheet.dat.push_back(0);
    auto* first = reinterpret_cast<GaSprite*>(s.sheet.tab.data());
    GaSpriteSheetSetup(first, s.sheet.tab.data() + s.sheet.tab.size(), s.sheet.dat.data(),
                       s.sheet.dat.data() + s.sheet.dat.size());
    sprite_sets().world = SheetCells{first, s.sheet.tab.data() + s.sheet.tab.size(), s.sheet.dat.data(),
                                     s.sheet.dat.data() + s.sheet.dat.size()};

    // Frames with heads, layers, sounds and mirrored starts.
    datakit::AnimTableBuilder b;
    for (int k = 0; k < 6; ++k) {
        datakit::AnimFrameSpec f;
        f.elements = {{static_cast<uint16_t>(6 * (1 + k % 4)), -10 + k, -30, static_cast<uint8_t>(k & 1), 0, 0},
                      {12, -4, -40, 0, 0, 1},
                      {18, 2, -20, 0, static_cast<uint8_t>(k % 3), static_cast<uint8_t>(k)}};
        f.width = static_cast<uint8_t>(20 + k);
        f.height = 40;
        f.sound = static_cast<uint8_t>(k * 11);
        b.set_start(static_cast<uint32_t>(k), b.add_cycle({f, f}), k & 1);
    }
    s.base = b.files();
    return true;
}

bool outside_window_untouched()
{
    const std::vector<uint8_t>& b = setting().buffer;
    for (int y = 0; y < BUFFER_HEIGHT; ++y)
        for (int x = 0; x < BUFFER_WIDTH; ++x) {
            const bool inside =
                x >= WINDOW_X && x < WINDOW_X + WINDOW_WIDTH && y >= WINDOW_Y && y < WINDOW_Y + WINDOW_HEIGHT;
            if (!inside && b[y * BUFFER_WIDTH + x] != 0)
                return false;
        }
    return true;
}

// The four files of the input: raw (three 16-bit lengths, then the files
// one after another) or the base set with changes.
std::vector<std::vector<uint8_t>> files_of(const uint8_t* data, size_t size)
{
    const Setting& s = setting();
    const std::vector<uint8_t>* parts[4] = {&s.base.frames, &s.base.lists, &s.base.elements, &s.base.starts};
    std::vector<uint8_t> joined;
    size_t lengths[4];
    for (int i = 0; i < 4; ++i) {
        lengths[i] = parts[i]->size();
        joined.insert(joined.end(), parts[i]->begin(), parts[i]->end());
    }
    std::vector<uint8_t> bytes = fuzz::file_from(joined, data, size);
    if (!(data[0] & 1)) {
        // Raw: the lengths lead the input.
        if (bytes.size() < 7)
            return {};
        size_t at = 7;
        for (int i = 0; i < 3; ++i)
            lengths[i] = std::min<size_t>(bytes[1 + 2 * i] | bytes[2 + 2 * i] << 8, bytes.size() - at),
            at += lengths[i];
        lengths[3] = bytes.size() - at;
        bytes.erase(bytes.begin(), bytes.begin() + 7);
    }
    std::vector<std::vector<uint8_t>> out;
    size_t at = 0;
    for (size_t n : lengths) {
        out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return out;
}

void draw_tables(uint8_t seed)
{
    GaScreen& g = ga_screen();
    const AnimTables& t = anim_tables();
    for (uint32_t r = 0; r < std::min(t.start_count, ROWS_DRAWN); ++r)
        draw_start_row(r, static_cast<int>(r * 7 % WINDOW_WIDTH), static_cast<int>(r * 13 % WINDOW_HEIGHT));
    std::vector<uint8_t> layers(ANIM_LAYER_CLASSES, seed);
    for (uint32_t f = 0; f < std::min(t.frame_count + 2, FRAMES_DRAWN); ++f) {
        const bool mirrored = (f ^ seed) & 1;
        draw_anim_frame(f, 50, 60, seed & 0xF, mirrored);
        draw_anim_frame_one_colour(f, -20, 150, seed, mirrored);
        draw_anim_frame_scaled(f, 100, 100, 0, mirrored, 20000 + seed * 300);
        draw_anim_frame_remap(f, 200, -10, setting().table.data() + seed * 256, mirrored);
        draw_anim_frame_layered(f, 10, 90, nullptr, layers.data(), mirrored);
        draw_status_icon(f, 60, 120, seed - 128, -seed);
    }
    if (!outside_window_untouched())
        __builtin_trap();

    // Things of every kind in drawn and undrawn states on one tile, their
    // frames and icons from the tables.
    static const uint8_t KINDS[] = {THING_PATIENT, THING_STAFF, THING_OBJECT, THING_ANIMATED_OBJECT,
                                    THING_DEATH_FIGURE, THING_RAT, THING_DEBRIS, THING_HELICOPTER,
                                    THING_FLOATING_NUMBER, THING_VIP, THING_EFFECT};
    int k = 0;
    for (uint8_t kind : KINDS) {
        const uint16_t index = allocate_thing(0);
        Thing* thing = thing_record(index);
        if (!thing)
            break;
        std::memset(reinterpret_cast<uint8_t*>(thing), seed + k, sizeof(Thing));
        thing->prev_in_cell = thing->next_in_cell = 0;
        thing->kind = kind;
        thing->state = static_cast<uint8_t>((seed + 2 * k) % 80);
        thing->frame = static_cast<uint16_t>((seed + k) % (t.frame_count + 2));
        thing->icon_frame = static_cast<uint16_t>(k % (t.frame_count + 1));
        thing->x = static_cast<uint16_t>(10 * 256 + seed * k);
        thing->y = static_cast<uint16_t>(10 * 256 + seed);
        thing->target = 0;
        link_thing_to_tile(index, thing->x, thing->y);
        ++k;
    }
    if (MapCell* c = map_cell_at(10, 10)) {
        c->flags = static_cast<uint8_t>(seed & 0xCF);
        c->tile_bits = static_cast<uint8_t>(seed % 10);
    }
    draw_tile_contents(cell_index(10, 10), 80, 100, WINDOW_X, WINDOW_Y);
    for (int i = 1; i < MAX_THINGS; ++i)
        if (thing_record(i) && thing_record(i)->kind)
            delete_thing(i);
    if (MapCell* c = map_cell_at(10, 10))
        *c = MapCell{};
    if (!outside_window_untouched() || g.window_width != WINDOW_WIDTH)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = set_up();
    if (!ready || size == 0 || size > (1u << 20))
        return 0;
    const std::vector<std::vector<uint8_t>> files = files_of(data, size);
    if (files.size() != 4)
        return 0;
    // Loaded as the program loads them: through data tables, packed or not.
    // A file that does not load is no table.
    uint8_t* buffers[4] = {};
    uint8_t* ends[4] = {};
    GaDataTable rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        fuzz::put_file(FILES[i], files[i]);
        std::snprintf(rows[i].name, sizeof rows[i].name, "%s", FILES[i]);
        rows[i].buffer_cell = ga_data_cell(buffers[i]);
        rows[i].end_cell = ga_data_cell(ends[i]);
        if (GaDataLoad(&rows[i]) != 1)
            buffers[i] = ends[i] = nullptr;
    }
    const bool low = (data[0] & 2) != 0;
    select_layout(low ? RESOLUTION_LOW : RESOLUTION_HIGH);
    if (low && buffers[2])
        scale_anim_elements_low_res(buffers[2], static_cast<size_t>(ends[2] - buffers[2]));
    auto length = [&](int i) { return buffers[i] ? static_cast<size_t>(ends[i] - buffers[i]) : size_t{0}; };
    // The load's check, then the tables as a user who continues past its
    // refusal leaves them.
    const uint8_t* files_loaded[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
    const size_t sizes[4] = {length(0), length(1), length(2), length(3)};
    platform::set_console(platform::make_scripted_console("c"));
    check_anim_files(FILES, files_loaded, sizes);
    set_anim_tables(buffers[0], length(0), buffers[1], length(1), buffers[2], length(2), buffers[3], length(3));

    std::memset(setting().buffer.data(), 0, setting().buffer.size());
    GaScreenSetGraphicsWindow(WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
    draw_tables(size > 1 ? data[1] : 0);

    anim_tables_reset();
    for (GaDataTable& row : rows)
        GaDataFree(&row);
    return 0;
}
