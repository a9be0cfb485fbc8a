/*
 * Holds the interface colours and the window sprite cache as single static objects, together with
 * the small helpers the interface calls. pick_interface_colours matches a fixed set of wanted
 * colours against the palette last written to the display and hands black and red to the world
 * view. At 640 x 480 each window kind's sprites load from their own file pair into one of two
 * banks, chosen so that a bank an open window draws from is kept where possible.
 * window_bank_sprite serves from the bank of the window being drawn, or else of the last kind
 * loaded; at 320 x 200 it serves from one shared sheet.
 */
#include "game/display/utilities.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/display/display.h"
#include "game/display/main_loop_state.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/blueprints.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/sprite_sets.h"
#include "library/boxes.h"
#include "library/files.h"
#include "library/intmath.h"
#include "library/lines.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/spritesheet.h"

InterfaceColours& interface_colours()
{
    static InterfaceColours colours;
    return colours;
}

void interface_colours_reset() { interface_colours() = InterfaceColours{}; }

WindowSpriteCache& window_sprite_cache()
{
    static WindowSpriteCache cache;
    return cache;
}

void window_sprite_cache_reset()
{
    WindowSpriteCache& cache = window_sprite_cache();
    // memset leaves every kind at 0 rather than NO_WINDOW_SPRITES, so a bank would look loaded
    // with kind 0. The two lines after it put every kind back to none.
    std::memset(&cache, 0, sizeof(WindowSpriteCache));
    forget_window_sprite_cache();
    cache.drawn_kind = NO_WINDOW_SPRITES;
}

namespace {

// The interface's colours as components; some lie above the DAC's 63, as
// the nearest-colour search takes them.
constexpr uint8_t WANTED_COLOURS[INTERFACE_COLOURS][3] = {
    {63, 63, 63}, {0, 0, 0},    {0, 0, 16},   {0, 63, 0},   {63, 48, 23}, {63, 23, 23}, {63, 0, 0},
    {27, 55, 57}, {53, 31, 66}, {23, 67, 16}, {38, 41, 47}, {0, 38, 86},  {36, 80, 47}, {63, 30, 30},
};

constexpr int HIGH_RESOLUTION = 13;

// A value with its top 5 bits dropped, the sign taken from bit 26.
int32_t without_top_bits(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) << 5) >> 5; }

} // namespace

void pick_interface_colours()
{
    InterfaceColours& c = interface_colours();
    // The last palette is kept when the display layer has none. With no palette ever seen, the
    // colours stay as they were.
    if (display_layer().palette)
        c.current_palette = display_layer().palette;
    if (!c.current_palette)
        return;
    for (int i = 0; i < INTERFACE_COLOURS; ++i)
        c.colours[i] = static_cast<uint8_t>(
            GaPaletteFindColour(c.current_palette, WANTED_COLOURS[i][0], WANTED_COLOURS[i][1], WANTED_COLOURS[i][2]));
    ViewState& v = view_state();
    v.fill_colour = c.colours[INTERFACE_BLACK];
    v.cursor_colour = c.colours[INTERFACE_RED];
}

void build_grey_table(const uint8_t* palette, uint8_t* table)
{
    for (int i = 0; i < GREY_TABLE_SIZE; ++i) {
        const uint32_t r = palette[3 * i];
        const uint32_t g = palette[3 * i + 1];
        const uint32_t b = palette[3 * i + 2];
        const uint32_t red_green = GaSqrt(r * r + g * g);
        const uint32_t length = GaSqrt(red_green * red_green + b * b);
        // The colour's Euclidean length, taken through two integer square roots, is scaled by
        // 63/109. Adding 54 before dividing makes the division round to nearest.
        const int grey = static_cast<int>((length * 63 + 54) / 109);
        table[i] = static_cast<uint8_t>(GaPaletteFindColour(palette, grey, grey, grey));
    }
}

void fade_palette(const uint8_t* palette, int steps, int mode)
{
    display_fade_palette(palette, is_network_game() ? 1 : steps, mode);
}

void update_screen_free_flag()
{
    interface_colours().screen_free =
        count_windows() == 0 && main_loop_state().mode == MODE_GAME && view_state().busy == 0 ? 1 : 0;
}

void forget_window_sprite_cache()
{
    WindowSpriteCache& cache = window_sprite_cache();
    cache.kind = NO_WINDOW_SPRITES;
    for (WindowSpriteBank& bank : cache.banks)
        bank.kind = NO_WINDOW_SPRITES;
}

namespace {

WindowSpriteBank* bank_of(int kind)
{
    // NO_WINDOW_SPRITES is refused up front because empty banks carry it as their kind and would
    // otherwise match.
    if (kind == NO_WINDOW_SPRITES)
        return nullptr;
    for (WindowSpriteBank& bank : window_sprite_cache().banks)
        if (bank.kind == kind)
            return &bank;
    return nullptr;
}

// The bank a new kind goes into: one no open window is drawn from, an
// empty one first.
WindowSpriteBank& free_bank()
{
    WindowSpriteCache& cache = window_sprite_cache();
    WindowSpriteBank* unused = &cache.banks[0];
    // Returns the first empty bank. Failing that, it returns the last bank whose kind no window on
    // the stack shows. When both banks are shown, bank 0 is replaced.
    for (WindowSpriteBank& bank : cache.banks) {
        if (bank.kind == NO_WINDOW_SPRITES)
            return bank;
        bool shown = false;
        for (const Window* open : window_system_state().window_stack)
            shown = shown || (open && window_kind(open) == bank.kind);
        if (!shown)
            unused = &bank;
    }
    return *unused;
}

// The kind's bank into a free bank's buffers; false leaves the cache as it
// was.
bool load_window_bank(int kind)
{
    char tab[32];
    char dat[32];
    std::snprintf(tab, sizeof tab, "qdata/req%02dv.tab", kind);
    std::snprintf(dat, sizeof dat, "qdata/req%02dv.dat", kind);
    const int tab_length = GaFileLength(tab);
    const int dat_length = GaFileLength(dat);
    if (tab_length <= 0 || dat_length <= 0 || static_cast<uint32_t>(tab_length) > WINDOW_SPRITE_TABLE_SIZE ||
        static_cast<uint32_t>(dat_length) > WINDOW_SPRITE_DATA_SIZE)
        return false;
    // Loaded aside first, so that a failed load keeps the cached bank.
    static WindowSpriteBank incoming;
    // The files are read into a static spare bank, so a short read or a failed sheet check returns
    // with both banks untouched. A read that returns fewer bytes than the length measured counts
    // as a failure.
    if (GaFileLoadAt(tab, incoming.table, WINDOW_SPRITE_TABLE_SIZE) != tab_length ||
        GaFileLoadAt(dat, incoming.data, WINDOW_SPRITE_DATA_SIZE) != dat_length ||
        !GaSpriteSheetCheck(tab, incoming.table, static_cast<uint32_t>(tab_length), dat,
                            static_cast<uint32_t>(dat_length)))
        return false;
    WindowSpriteBank& bank = free_bank();
    GaSprite* first = reinterpret_cast<GaSprite*>(bank.table);
    // Undoes the sheet set up over the bank's old contents, using the old table_size, before those
    // contents are overwritten.
    GaSpriteSheetReset(first, bank.table + bank.table_size, bank.data);
    std::memcpy(bank.table, incoming.table, static_cast<size_t>(tab_length));
    std::memcpy(bank.data, incoming.data, static_cast<size_t>(dat_length));
    bank.table_size = static_cast<uint32_t>(tab_length);
    // By now the bank's old contents are gone, so a setup failure marks the bank empty.
    if (GaSpriteSheetSetup(first, bank.table + tab_length, bank.data, bank.data + dat_length) != 1) {
        bank.kind = NO_WINDOW_SPRITES;
        return false;
    }
    bank.kind = kind;
    return true;
}

bool high_resolution() { return screen_layout().resolution == HIGH_RESOLUTION; }

} // namespace

void load_window_sprites(int kind, int open)
{
    if (high_resolution()) {
        // A cached bank is reused without reading the files. A failed load returns before any
        // window opens; at 320 x 200 no bank is involved at all.
        if (!bank_of(kind) && !load_window_bank(kind))
            return;
        window_sprite_cache().kind = kind;
    }
    if (open)
        open_window(window_of_kind(kind));
}

void draw_window_sprites(int kind)
{
    window_sprite_cache().drawn_kind = kind;
    if (high_resolution() && kind != NO_WINDOW_SPRITES && !bank_of(kind))
        load_window_bank(kind);
}

const GaSprite* window_bank_sprite(int n)
{
    // At 320 x 200 every window draws from the shared windows sheet.
    if (!high_resolution())
        return sheet_sprite(sprite_sets().windows, n);
    const WindowSpriteCache& cache = window_sprite_cache();
    const WindowSpriteBank* bank = bank_of(cache.drawn_kind != NO_WINDOW_SPRITES ? cache.drawn_kind : cache.kind);
    // n + 1 whole sprites must fit the loaded table. With a table of ten sprites, n = 9 passes and
    // n = 10 gives null.
    if (!bank || n < 0 || static_cast<uint32_t>(n + 1) * sizeof(GaSprite) > bank->table_size)
        return nullptr;
    return reinterpret_cast<const GaSprite*>(bank->table) + n;
}

void close_window_of_kind(int kind)
{
    close_window(window_of_kind(kind));
    window_state().open_kind = WINDOW_NONE;
    clear_tooltip();
}

void close_other_build_window(int kind)
{
    const uint8_t open = window_state().open_kind;
    // The jukebox gives way to the build windows as they give way to each
    // other, so that the panel's buttons work while it is open.
    if ((open != WINDOW_BUILD && open != WINDOW_FURNISH && open != WINDOW_HIRE && open != WINDOW_13) || open == kind)
        return;
    // Closing the furnish window drops the local player's held objects unless the blueprint room
    // is the corridor. A missing room record counts as not the corridor.
    if (open == WINDOW_FURNISH) {
        const int p = local_player();
        const Room* room = room_record(blueprint_room(p));
        if (!room || room->kind != ROOM_CORRIDOR)
            discard_held_objects(p);
    }
    close_window_of_kind(open);
}

bool point_in_rect(int16_t x, int16_t y, int16_t left, int16_t top, int16_t width, int16_t height)
{
    // The sums are taken in int, so left + width cannot wrap at 16 bits: left 32000 with width
    // 1000 gives 33000.
    return left <= x && x < left + width && top <= y && y < top + height;
}

void draw_rect_outline(int x, int y, int w, int h, int colour)
{
    // The lines share their corners. With w = 0 the top and bottom lines are single points and the
    // two sides draw the same vertical line of h + 1 pixels.
    GaDrawLine(x, y, x + w, y, colour);
    GaDrawLine(x, y, x, y + h, colour);
    GaDrawLine(x + w, y, x + w, y + h, colour);
    GaDrawLine(x, y + h, x + w, y + h, colour);
}

int compare_descending(const void* a, const void* b)
{
    int32_t x;
    int32_t y;
    // memcpy reads the values whatever their alignment inside the array being sorted.
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    // Both values fit in 27 signed bits, so their difference cannot overflow. A larger y gives a
    // positive result, which sorts larger values first.
    return without_top_bits(y) - without_top_bits(x);
}

// Swapping the arguments reverses the order.
int compare_ascending(const void* a, const void* b) { return compare_descending(b, a); }

int always_true() { return 1; }

void copy_buffer_to_screen(const uint8_t* buffer)
{
    const GaScreen& s = ga_screen();
    // Copies screen_height rows through GaBufferCopyRows; copy_screen_to_buffer runs the same copy
    // the other way.
    GaBufferCopyRows(buffer, s.work_buffer, s.screen_height);
}

void copy_screen_to_buffer(uint8_t* buffer)
{
    const GaScreen& s = ga_screen();
    GaBufferCopyRows(s.work_buffer, buffer, s.screen_height);
}
