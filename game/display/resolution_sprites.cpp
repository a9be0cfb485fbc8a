/*
 * Loads one resolution's sprite set, seven sheets as .tab/.dat pairs plus four animation tables,
 * by building a zero-ended list of data-table rows and loading it in one call. It then checks the
 * files against their formats, lays out the control panel and scales the animation positions for
 * low resolution. After that it sets every sheet up over its data and hands the tables to the
 * world. set_loaded records which resolution is in, so a second load does nothing and another
 * resolution's set needs free_resolution_sprites first. Pointer sprites live in separate
 * per-resolution banks, loaded and freed on their own.
 */
#include "game/display/resolution_sprites.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "game/display/utilities.h"
#include "game/ui/panel/control_panel.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/sprite_sets.h"
#include "game/world/tile_tables.h"
#include "library/datatable.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "library/spritesheet.h"

namespace {

struct SheetFiles {
    const char* stem; // STEM.tab and STEM.dat
    // A member pointer picks which SheetCells of sprite_sets receives the pair.
    SheetCells SpriteSets::*cells;
};

constexpr int SET_SHEETS = 7;
constexpr int ANIM_TABLES = 4;

struct SpriteSet {
    SheetFiles sheets[SET_SHEETS]; // in list order
    const char* anim[ANIM_TABLES]; // frames, element lists, elements, start rows
};

const SpriteSet HIGH_RESOLUTION_SET = {
    {{"data/vspr-0", &SpriteSets::world},
     {"data/vblk-0", &SpriteSets::blocks},
     {"qdata/req11v", &SpriteSets::windows},
     {"data/panel02v", &SpriteSets::panel},
     {"data/pulldv", &SpriteSets::menu},
     {"data/watch01v", &SpriteSets::watch},
     {"data/money01v", &SpriteSets::money}},
    {"data/vfra-1.ani", "data/vlist-1.ani", "data/vele-1.ani", "data/vstart-1.ani"},
};

// The order differs from the high set. Each stem still reaches its own cells through the member
// pointer; only the row pairs depend on the order.
const SpriteSet LOW_RESOLUTION_SET = {
    {{"datam/mblk-0", &SpriteSets::blocks},
     {"datam/mspr-0", &SpriteSets::world},
     {"datam/mutton01", &SpriteSets::windows},
     {"datam/panel02m", &SpriteSets::panel},
     {"datam/pulldm", &SpriteSets::menu},
     {"datam/watch01m", &SpriteSets::watch},
     {"datam/money01m", &SpriteSets::money}},
    {"datam/mfra-1.ani", "datam/mlist-1.ani", "datam/mele-1.ani", "datam/mstart-1.ani"},
};

const SpriteSet& set_of(int resolution)
{
    // Any resolution other than RESOLUTION_LOW gets the high set.
    return resolution == RESOLUTION_LOW ? LOW_RESOLUTION_SET : HIGH_RESOLUTION_SET;
}

// The set list holds two rows per sheet plus one per animation table: 2 * 7 + 4 = 18.
static_assert(RESOLUTION_SET_ROWS == 2 * SET_SHEETS + ANIM_TABLES);

// Fills a zero-ended list of data-table rows.
struct RowList {
    GaDataTable* rows;
    int count = 0;

    void add(const char* name, void** cell, void** end)
    {
        rows[count++] = ga_data_row(name, cell, end);
        // A zeroed row follows each added row, so the list stays terminated after every call; the
        // next add overwrites it.
        rows[count] = GaDataTable{};
    }

    void add_sheet(const char* stem, SheetCells& cells)
    {
        // One byte longer than a row's name; snprintf cuts a longer name to fit.
        char name[sizeof(GaDataTable::name) + 1];
        std::snprintf(name, sizeof name, "%s.tab", stem);
        // The .tab row fills the sheet's first and end cells, and the .dat row its data and
        // data_end.
        add(name, ga_data_cell(cells.first), &cells.end);
        std::snprintf(name, sizeof name, "%s.dat", stem);
        add(name, ga_data_cell(cells.data), ga_data_cell(cells.data_end));
    }
};

void make_set_list(const SpriteSet& set)
{
    SpriteSets& s = sprite_sets();
    RowList list{resolution_sprites().set_list};
    for (const SheetFiles& f : set.sheets)
        list.add_sheet(f.stem, s.*f.cells);
    AnimTableFiles& a = resolution_sprites().anim;
    // Start and end cells in the same order as set.anim, so row i fills table i.
    uint8_t** cells[ANIM_TABLES][2] = {{&a.frames, &a.frames_end},
                                       {&a.lists, &a.lists_end},
                                       {&a.elements, &a.elements_end},
                                       {&a.starts, &a.starts_end}};
    for (int i = 0; i < ANIM_TABLES; ++i)
        list.add(set.anim[i], ga_data_cell(*cells[i][0]), ga_data_cell(*cells[i][1]));
}

void setup_sheet(const SheetCells& c) { GaSpriteSheetSetup(c.first, c.end, c.data, c.data_end); }

// The BlockType table back to sprite numbers and then to entries of the
// block sheet; every sheet of the set set up over its data.
void setup_resolution_sheets()
{
    SpriteSets& s = sprite_sets();
    reset_block_sprites();
    resolve_block_sprites();
    set_block_sheet(s.blocks.first, sheet_count(s.blocks));
    for (const SheetCells* c : {&s.blocks, &s.panel, &s.menu, &s.watch, &s.money, &s.world, &s.windows})
        setup_sheet(*c);
    for (const PointerBank& bank : screen_layout_state().banks)
        GaSpriteSheetSetup(bank.sprites, bank.sprites_end, bank.data, bank.data_end);
}

size_t file_size(const uint8_t* first, const uint8_t* end)
{
    // A null start, or an end not past the start, counts as size 0.
    return first && end > first ? static_cast<size_t>(end - first) : 0;
}

// The world reads the tables once all four are in; none otherwise.
bool hand_over_anim_tables()
{
    const AnimTableFiles& a = resolution_sprites().anim;
    if (!a.frames || !a.lists || !a.elements || !a.starts) {
        anim_tables_reset();
        return false;
    }
    set_anim_tables(a.frames, file_size(a.frames, a.frames_end), a.lists, file_size(a.lists, a.lists_end), a.elements,
                    file_size(a.elements, a.elements_end), a.starts, file_size(a.starts, a.starts_end));
    return true;
}

// The loaded set against its formats: each sheet's pair of rows, then the
// four animation tables (the rows after the sheets).
void check_set_files()
{
    const GaDataTable* rows = resolution_sprites().set_list;
    for (int i = 0; i < SET_SHEETS; ++i)
        GaSpriteSheetCheckRows(rows[2 * i], rows[2 * i + 1]);
    // The animation rows follow the 14 sheet rows, at indexes 14 to 17.
    const GaDataTable* anim = rows + 2 * SET_SHEETS;
    const char* names[ANIM_TABLES];
    const uint8_t* files[ANIM_TABLES];
    size_t sizes[ANIM_TABLES];
    for (int i = 0; i < ANIM_TABLES; ++i) {
        names[i] = anim[i].name;
        files[i] = static_cast<const uint8_t*>(*anim[i].buffer_cell);
        sizes[i] = anim[i].size;
    }
    check_anim_files(names, files, sizes);
}

} // namespace

ResolutionSprites& resolution_sprites()
{
    static ResolutionSprites state;
    return state;
}

void resolution_sprites_reset() { resolution_sprites() = ResolutionSprites{}; }

void scale_anim_elements_low_res()
{
    const AnimTableFiles& a = resolution_sprites().anim;
    // Only whole AnimElement records are counted; any trailing bytes are left alone.
    const size_t count = file_size(a.elements, a.elements_end) / sizeof(AnimElement);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* e = a.elements + i * sizeof(AnimElement);
        // A stored x of 100 becomes 50 + 70 = 120 and a y of 100 becomes 50 + 101 = 151. The
        // largest byte gives at most 127 + 101 = 228, which still fits.
        e[offsetof(AnimElement, x)] = static_cast<uint8_t>(e[offsetof(AnimElement, x)] / 2 + 70);
        e[offsetof(AnimElement, y)] = static_cast<uint8_t>(e[offsetof(AnimElement, y)] / 2 + 101);
    }
}

void load_resolution_sprites()
{
    ResolutionSprites& r = resolution_sprites();
    // A set already in stays; nothing is reloaded.
    if (r.set_loaded)
        return;
    // Any layout resolution other than low loads the high set.
    const uint8_t resolution = screen_layout().resolution == RESOLUTION_LOW ? RESOLUTION_LOW : RESOLUTION_HIGH;
    make_set_list(set_of(resolution));
    GaDataLoadAll(r.set_list);
    check_set_files();
    if (resolution == RESOLUTION_LOW) {
        layout_control_panel(RESOLUTION_LOW);
        // Scaling runs on the freshly loaded buffer, so each load halves the positions once.
        scale_anim_elements_low_res();
    } else {
        forget_window_sprite_cache();
        layout_control_panel(RESOLUTION_HIGH);
    }
    setup_resolution_sheets();
    // The stored resolution lets free_resolution_sprites find the same stems whose cells it must
    // clear.
    r.set_loaded = resolution;
    view_state().anim_tables_loaded = hand_over_anim_tables() ? 1 : 0;
}

void free_resolution_sprites()
{
    ResolutionSprites& r = resolution_sprites();
    if (!r.set_loaded)
        return;
    // Freeing a row forgets the sheets set up over its buffer.
    const SpriteSet& set = set_of(r.set_loaded);
    GaDataFreeAll(r.set_list);
    SpriteSets& s = sprite_sets();
    for (const SheetFiles& f : set.sheets)
        s.*f.cells = SheetCells{};
    r.anim = AnimTableFiles{};
    anim_tables_reset();
    set_block_sheet(nullptr, 0);
    reset_block_sprites();
    view_state().anim_tables_loaded = 0;
    r.set_loaded = 0;
}

void load_pointer_sprites(int resolution)
{
    // Both banks are freed first, so at most one bank is loaded after this call.
    free_pointer_sprites();
    // Bank 0 serves high resolution and bank 1 low.
    PointerBank& bank = screen_layout_state().banks[resolution == RESOLUTION_LOW ? 1 : 0];
    GaDataLoadAll(bank.rows);
    GaSpriteSheetCheckRows(bank.rows[0], bank.rows[1]);
    GaSpriteSheetSetup(bank.sprites, bank.sprites_end, bank.data, bank.data_end);
}

void free_pointer_sprites()
{
    const GaSprite* shown = ga_screen().pointer_sprite;
    for (PointerBank& bank : screen_layout_state().banks) {
        if (!bank.sprites)
            continue;
        // A pointer drawn from the sheet is switched off with it.
        const auto* end = static_cast<const GaSprite*>(bank.sprites_end);
        // A pointer drawn from this bank's sheet is switched off before its buffer is freed.
        if (shown && shown >= bank.sprites && shown < end)
            GaMouseChangeSprite(nullptr);
        GaDataFreeAll(bank.rows);
        bank.sprites_end = nullptr;
        bank.data_end = nullptr;
    }
}

const GaSprite* pointer_kind_sprite(int kind) { return pointer_bank_sprite(kind); }
