/*
 * Keeps one static state holding the active layout and two pointer banks, bank 0 for 640 x 480 and
 * bank 1 for 320 x 200. select_layout copies a stored set into the active layout and, at 320 x
 * 200, patches entries from a table. set_screen_mode runs the full switch: it frees the other
 * bank, loads this resolution's bank, repacks memory, selects the layout and resets the main view
 * to the mode's whole screen. The accessors check their index and return 0 or null when it is out
 * of range.
 */
#include "game/view/screen_layout.h"

#include <cstring>

#include "game/view/view_hooks.h"
#include "game/view/world_view.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/screen.h"

namespace {

// Only resolution 1 maps to bank 1; 13 and any other value map to bank 0.
int bank_of(int resolution) { return resolution == RESOLUTION_LOW ? 1 : 0; }

// The data-table rows of a resolution's pointer bank, pointing at its cells.
void prepare_bank(PointerBank& bank, const LayoutSet& set)
{
    // Zeroing the bank first nulls its cells and leaves the last byte of each name zero, so the
    // strncpy below, which copies at most size - 1 bytes, always leaves a terminated name.
    bank = PointerBank{};
    std::strncpy(bank.rows[0].name, set.pointer_tab, sizeof bank.rows[0].name - 1);
    bank.rows[0].buffer_cell = ga_data_cell(bank.sprites);
    bank.rows[0].end_cell = &bank.sprites_end;
    std::strncpy(bank.rows[1].name, set.pointer_dat, sizeof bank.rows[1].name - 1);
    bank.rows[1].buffer_cell = ga_data_cell(bank.data);
    bank.rows[1].end_cell = ga_data_cell(bank.data_end);
}

// Every layout field is overwritten except requested_mode, which keeps its last value.
void apply_set(ScreenLayout& l, const LayoutSet& set)
{
    l.resolution = set.resolution;
    l.tile_width = set.tile_width;
    l.tile_height = set.tile_height;
    l.panel_top = set.panel_top;
    l.bubble_min_tiles = set.bubble_min_tiles;
    l.bubble_max_tiles = set.bubble_max_tiles;
    std::memcpy(l.litter_scatter, set.litter_scatter, sizeof l.litter_scatter);
    std::memcpy(l.geometry, set.geometry, sizeof l.geometry);
    std::memcpy(l.constants, set.constants, sizeof l.constants);
    l.low_resolution = set.low_resolution;
    l.high_resolution = set.high_resolution;
}

// The state at start: the 640 x 480 set in force, no bank loaded.
void initial_state(ScreenLayoutState& s)
{
    s = ScreenLayoutState{};
    prepare_bank(s.banks[0], LAYOUT_SET_HIGH);
    prepare_bank(s.banks[1], LAYOUT_SET_LOW);
    apply_set(s.layout, LAYOUT_SET_HIGH);
}

} // namespace

ScreenLayoutState& screen_layout_state()
{
    // Set up in place: the banks' data-table rows point into the state.
    static ScreenLayoutState state;
    // The comma expression makes initial_state run once, on the first call, as part of the local
    // static's one-time initialisation.
    static const bool ready = (initial_state(state), true);
    (void)ready;
    return state;
}

const ScreenLayout& screen_layout() { return screen_layout_state().layout; }

void screen_layout_reset() { initial_state(screen_layout_state()); }

// Any value other than 1 gives the 640 x 480 set.
const LayoutSet& layout_set(int resolution) { return resolution == RESOLUTION_LOW ? LAYOUT_SET_LOW : LAYOUT_SET_HIGH; }

void select_layout(int resolution)
{
    const LayoutSet& set = layout_set(resolution);
    apply_set(screen_layout_state().layout, set);
    // The 640 x 480 set is used exactly as stored.
    if (set.resolution == RESOLUTION_LOW)
        fill_low_res_layout();
}

void fill_low_res_layout()
{
    ScreenLayout& l = screen_layout_state().layout;
    for (int i = 0; i < LOW_RES_FILL_COUNT; ++i) {
        const LayoutEntry& e = LOW_RES_FILL[i];
        // An entry with an unknown array or an index past its array's end is skipped.
        if (e.array == LAYOUT_GEOMETRY && e.index < LAYOUT_GEOMETRY_ENTRIES)
            l.geometry[e.index] = e.value;
        else if (e.array == LAYOUT_CONSTANTS && e.index < LAYOUT_CONSTANT_ENTRIES)
            l.constants[e.index] = e.value;
    }
}

void set_screen_mode(int resolution)
{
    // Any other value returns before anything has changed.
    if (resolution != RESOLUTION_HIGH && resolution != RESOLUTION_LOW)
        return;
    ScreenLayoutState& s = screen_layout_state();
    const ViewHooks& hooks = view_hooks();
    hooks.free_resolution_sprites();

    s.layout.panel_top = layout_set(resolution).panel_top;
    GaMouseChangeSprite(nullptr);
    // The bank of the other resolution is freed; for example, resolution 13 has bank_of 0, so
    // banks[1] is freed.
    GaDataFreeAll(s.banks[1 - bank_of(resolution)].rows);
    PointerBank& bank = s.banks[bank_of(resolution)];
    GaDataLoadAll(bank.rows);
    GaSpriteSheetCheckRows(bank.rows[0], bank.rows[1]);
    GaMemoryRepack();
    s.layout.resolution = static_cast<uint8_t>(resolution);
    hooks.load_resolution_sprites();
    select_layout(resolution);
    hooks.select_window_tables(resolution);

    s.layout.requested_mode = static_cast<uint16_t>(resolution);
    // The modes table is indexed by the resolution number itself, 13 or 1.
    const GaScreenMode& mode = ga_screen_state().modes[resolution];
    ViewState& v = view_state();
    WorldView& main = v.views[MAIN_VIEW];
    main.rect = ViewRect{0, 0, mode.width, mode.height};
    // The centre is half the mode, so 640 x 480 gives (320, 240).
    main.centre_x = mode.width / 2;
    main.centre_y = mode.height / 2;
    v.active_view = MAIN_VIEW;

    hooks.rebuild_menus();
    // The sprite sheet is set up only when both cells were filled by the load.
    if (bank.sprites && bank.data)
        GaSpriteSheetSetup(bank.sprites, bank.sprites_end, bank.data, bank.data_end);
}

const GaSprite* pointer_bank_sprite(int n)
{
    const PointerBank& bank = screen_layout_state().banks[bank_of(screen_layout().resolution)];
    if (!bank.sprites || n < 0)
        return nullptr;
    const auto* end = static_cast<const uint8_t*>(bank.sprites_end);
    const auto available = static_cast<size_t>(end - reinterpret_cast<const uint8_t*>(bank.sprites));
    // Sprite n needs n + 1 whole sprites in the loaded range; with n = 0 that is one sprite's
    // worth of bytes.
    if (static_cast<size_t>(n + 1) * sizeof(GaSprite) > available)
        return nullptr;
    return bank.sprites + n;
}

int32_t layout_constant(int index)
{
    // An index out of range reads as 0, which cannot be told apart from a stored 0.
    return index >= 0 && index < LAYOUT_CONSTANT_ENTRIES ? screen_layout().constants[index] : 0;
}

int32_t layout_geometry(int index)
{
    return index >= 0 && index < LAYOUT_GEOMETRY_ENTRIES ? screen_layout().geometry[index] : 0;
}
