/*
 * Wraps the support library's screen, palette and mouse calls in one DisplayLayer record. The
 * screens list is loaded first and fills the layer's buffer fields. display_enter_mode hands those
 * buffers to the library before it sets a mode, and free_screen_buffers takes them back from the
 * library before freeing the list. The mode, lock, palette, pointer kind and count of whole-buffer
 * copies are kept so that tests can read what was asked.
 */
#include "game/display/display.h"

#include "game/core/memory_areas.h"
#include "game/display/resolution_sprites.h"
#include "library/boxes.h"
#include "library/datatable.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/vesa.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

constexpr int WORK_BUFFER_WIDTH = 640;
constexpr int WORK_BUFFER_HEIGHT = 480;
constexpr uint32_t VESA_BLOCK_SIZE = 512;

// The screens list's rows, in order.
void screen_rows(GaDataTable (&list)[4])
{
    DisplayLayer& d = display_layer();
    // The work buffer is sized for the larger mode, 640 x 480 = 307,200 bytes, so the 320 x 200
    // mode fits in it too.
    list[0] = ga_data_row("*W_SCREEN", ga_data_cell(d.work_buffer), nullptr, WORK_BUFFER_WIDTH * WORK_BUFFER_HEIGHT);
    list[1] = memory_area_row(AREA_B_SCREEN);
    list[2] = ga_data_row("*VESA", ga_data_cell(d.vesa_buffer), nullptr, VESA_BLOCK_SIZE, GA_DATA_CONVENTIONAL);
    // A zeroed fourth row closes the list for the load and free calls.
    list[3] = GaDataTable{};
}

} // namespace

DisplayLayer& display_layer()
{
    static DisplayLayer layer;
    return layer;
}

void display_layer_reset()
{
    // The library leaves its screen mode before the record is wiped, so the record's mode 0
    // matches a screen that is not set up.
    display_leave_mode();
    display_layer() = DisplayLayer{};
}

int load_screen_buffers()
{
    GaDataTable list[4];
    screen_rows(list);
    return GaDataLoadAll(list);
}

void free_screen_buffers()
{
    DisplayLayer& d = display_layer();
    // The library keeps its own pointers to the buffers; each is cleared only while it still
    // points at this layer's block, so the library does not keep pointing at freed memory.
    if (ga_screen().work_buffer == d.work_buffer)
        ga_screen().work_buffer = nullptr;
    if (ga_vesa_state().buffer == d.vesa_buffer)
        ga_vesa_state().buffer = nullptr;
    // Conventional memory is not the heap's: the VESA block stays until the
    // memory is reset at the end, and is only forgotten here.
    GaDataTable list[4];
    screen_rows(list);
    GaDataFreeAll(list);
}

bool display_enter_mode(int mode)
{
    DisplayLayer& d = display_layer();
    // Only the two graphics modes are accepted, and both buffers must be loaded because the
    // library is given them before setup.
    if (d.refuse_modes || (mode != MODE_320_200_8 && mode != MODE_640_480_8) || !d.work_buffer || !d.vesa_buffer)
        return false;
    ga_vesa_state().buffer = d.vesa_buffer;
    ga_screen().work_buffer = d.work_buffer;
    const int width = mode == MODE_320_200_8 ? 320 : WORK_BUFFER_WIDTH;
    const int height = mode == MODE_320_200_8 ? 200 : WORK_BUFFER_HEIGHT;
    if (GaScreenSetup(mode, width, height, nullptr) != 1)
        return false;
    // The mode is recorded only after setup succeeds, so a failed call leaves the earlier mode in
    // the record.
    d.mode = mode;
    return true;
}

void display_leave_mode()
{
    DisplayLayer& d = display_layer();
    if (GaScreenIsSetUp())
        GaScreenReset();
    d.mode = 0;
}

// Any mode but 1, text mode 0 included, reports 640 x 480.
int display_width() { return display_layer().mode == MODE_320_200_8 ? 320 : 640; }
int display_height() { return display_layer().mode == MODE_320_200_8 ? 200 : 480; }

bool display_lock()
{
    if (GaScreenLock() != 1)
        return false;
    display_layer().locked = 1;
    return true;
}

void display_unlock()
{
    GaScreenUnlock();
    display_layer().locked = 0;
}

void display_copy_whole()
{
    // The count goes up even when no screen is set up, so tests see every request.
    if (GaScreenIsSetUp())
        GaScreenSwap();
    ++display_layer().whole_copies;
}

void display_clear_work_buffer() { GaScreenClear(0); }

bool display_close_requested() { return platform::display().close_requested(); }
uint32_t display_presents() { return platform::display().presents(); }

bool display_is_active()
{
    // Inactive when the test switch is on, when the platform reports the display switched off, or
    // when the library's screen is not active.
    return !display_layer().inactive && !platform::input().display_switched_off() && GaScreenIsActive() == 1;
}

void display_write_palette(const uint8_t* palette)
{
    display_layer().palette = palette;
    if (palette) {
        GaPaletteSet(palette);
    } else {
        // A null palette writes a zero-filled 768-byte table, so the screen goes black while the
        // record keeps null.
        static const uint8_t black[768] = {};
        GaPaletteSet(black);
    }
}

void display_fade_palette(const uint8_t* palette, int steps, int mode)
{
    display_layer().palette = palette;
    GaPaletteFade(palette, steps, mode);
}

void display_fill_whole(uint8_t colour)
{
    GaScreen& s = ga_screen();
    if (!s.set_up || !s.work_buffer)
        return;
    // The caller's draw flags are cleared for the fill, so they do not change it, and are then
    // restored.
    const uint16_t saved = s.draw_flags;
    s.draw_flags = 0;
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaFillBox(0, 0, s.screen_width, s.screen_height, colour);
    s.draw_flags = saved;
}

void pointer_position(int& x, int& y)
{
    x = ga_screen().pointer_x;
    y = ga_screen().pointer_y;
}

void pointer_move(int x, int y) { GaMouseSetPosition(x, y); }

bool pointer_install(int kind, int x, int y)
{
    display_layer().pointer_kind = kind;
    const GaSprite* sprite = pointer_kind_sprite(kind);
    // An installed mouse only gets the new sprite. Otherwise the mouse is set up with it, and a
    // failed setup returns before the position is set, with the kind already recorded.
    if (GaMouseIsInstalled() == 1)
        GaMouseChangeSprite(sprite);
    else if (GaMouseSetup(sprite) != 1)
        return false;
    GaMouseSetPosition(x, y);
    return true;
}

void pointer_set_sprite(const GaSprite* sprite, int hot_x, int hot_y)
{
    GaMouseChangeSpriteAndHotspot(sprite, hot_x, hot_y);
}

void pointer_draw_into_buffer() { GaMousePlaceOnScreen(); }
void pointer_remove_from_buffer() { GaMouseRemoveFromScreen(); }

void pointer_clear_press_latches()
{
    GaScreen& s = ga_screen();
    // Both the press and the held latches of all three buttons are zeroed, so no click carries
    // over.
    s.press_left = s.press_right = s.press_middle = 0;
    s.held_left = s.held_right = s.held_middle = 0;
}
