/*
 * Helpers the build-room, furnish and room edit windows call while drawing and handling input.
 * Drawing goes through ui_hooks and the ui_drawing helpers, clipped to the game area rectangle,
 * while commands and sounds go out through ui_hooks and sound_hooks. The preview follows object
 * kind to type, animation start and frame, then fit_preview sizes that frame against preview_box;
 * both the frame size and the box depend on high_tables. The tutorial flash keeps its frame count
 * in the shared window state's blink field, so each call advances it.
 */
#include "game/ui/build_window_parts.h"

#include <algorithm>

#include "game/ui/panel/tutorial.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/anim_tables.h"
#include "game/world/object_types.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

constexpr int PREVIEW_BOX_HIGH = 121;
constexpr int PREVIEW_BOX_LOW = 60;
constexpr int FLASH_FRAMES = 10;

} // namespace

PreviewFit fit_preview(int width, int height, int box)
{
    // Empty or negative sizes give a zero-sized preview at unit scale, so neither size is ever
    // divided by.
    if (width <= 0 || height <= 0)
        return {0, 0, 0x10000};
    if (width <= box && height <= box)
        return {width, height, 0x10000};
    // Scales are 16.16 with 64-bit intermediates. For 242 x 100 in box 121, by_width is 0x8000 and
    // by_height is 79298, so 0x8000 wins and the result is 121 x 50.
    const int32_t by_width = static_cast<int32_t>((int64_t{box} << 16) / width);
    const int32_t by_height = static_cast<int32_t>((int64_t{box} << 16) / height);
    const int32_t scale = std::min(by_width, by_height);
    // Rounded, so that the longer side fills the box.
    const auto scaled = [scale](int v) { return static_cast<int>((int64_t{v} * scale + 0x8000) >> 16); };
    return {scaled(width), scaled(height), scale};
}

int preview_box() { return high_tables() ? PREVIEW_BOX_HIGH : PREVIEW_BOX_LOW; }

void draw_object_preview(int object_kind, int x, int y)
{
    // A break anywhere in the chain from kind to type, start and frame leaves nothing drawn; kinds
    // of 0 or below stop at once.
    const ObjectType* type = object_kind > 0 ? object_type(object_kind) : nullptr;
    const AnimStart* start = type ? anim_start(type->anim) : nullptr;
    const AnimFrame* frame = start ? anim_frame(start->frame) : nullptr;
    if (!frame)
        return;
    // The loader halves the element offsets at 320 x 200, and the frame's
    // box with them.
    const int shift = high_tables() ? 0 : 1;
    const PreviewFit fit = fit_preview(frame->width >> shift, frame->height >> shift, preview_box());
    ui_hooks().draw_preview_frame(start->frame, start->mirror != 0, x, y, fit.scale);
}

void draw_tutorial_flash(const Window* window, int number, int sprite)
{
    WindowState& w = window_state();
    if (!tutorial_state().running || !window)
        return;
    // Only frames with the tutorial running and a window count. The sprite is drawn on the call
    // that brings the count to 10, and then the count starts again at 0.
    if (++w.blink < FLASH_FRAMES)
        return;
    w.blink = 0;
    const Button* b = window_button(const_cast<Window*>(window), number);
    if (!b)
        return;
    draw_sprite_clipped(ui_hooks().window_sprite(sprite), window->x + b->x, window->y + b->y,
                        ui_rect(UI_RECT_GAME_AREA));
}

void draw_window_text(const Window* window, const char* text, int font, int x, int y)
{
    if (!window || !text || !*text)
        return;
    draw_text_in(text, font, TEXT_OWN_COLOURS, window->x + x, window->y + y, ui_rect(UI_RECT_GAME_AREA), 0);
}

void draw_window_text_wrapped(const Window* window, const char* text, int font, int x, int y, int width)
{
    if (!window || !text || !*text)
        return;
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    const int x1 = window->x + x;
    // The clip's x range runs from the text's start to width - 1 pixels past it, kept inside the
    // game area: window x 100, offset 10 and width 50 clip to 110..159.
    const UiRect clip{static_cast<int16_t>(std::max<int>(area.x1, x1)), area.y1,
                      static_cast<int16_t>(std::min<int>(area.x2, x1 + width - 1)), area.y2};
    draw_text_in(text, font, TEXT_OWN_COLOURS, x1, window->y + y, clip, GA_DRAW_TEXT_LEFT);
}

int window_text_width(const char* text, int font)
{
    // The font is selected even for a null text, which measures 0.
    ui_hooks().select_font(font);
    return text ? GaTextStringWidth(text) : 0;
}

const char* section_text(int section, int index)
{
    const char* t = ui_hooks().language_text(section, index);
    return t ? t : "";
}

void post_build_command(int code, int arg1, int arg2)
{
    // The arguments are narrowed to the command's field widths, so out-of-range values wrap: -1
    // becomes 65535.
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play_build_sound(Sound effect) { sound_hooks().play_world_sound(effect); }

int button_under_pointer(const Window* window, int first, int count)
{
    if (!window)
        return 0;
    const GaScreen& s = ga_screen();
    // The pointer is made relative to the game window, the same space in which window and button
    // positions are kept.
    const int px = s.pointer_x - s.window_x;
    const int py = s.pointer_y - s.window_y;
    for (int n = first; n < first + count; ++n) {
        const Button* b = window_button(const_cast<Window*>(window), n);
        // The scan stops at the first button number the window does not have.
        if (!b)
            break;
        const int x = window->x + b->x;
        const int y = window->y + b->y;
        // The test is half-open: a pixel on the button's right or bottom edge is outside.
        if (px >= x && px < x + b->width && py >= y && py < y + b->height)
            return n;
    }
    return 0;
}

bool high_tables() { return window_tables().current == TABLES_HIGH; }
