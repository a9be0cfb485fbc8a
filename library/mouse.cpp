/*
 * Turns mouse driver events into a pointer position and button latches kept in `GaScreen`, and
 * draws the software pointer either into video memory or into the work buffer. The event handler,
 * `ga_mouse_event`, updates the latches, converts raw counts to whole pixels, and adds them to
 * `pending_x` and `pending_y`. When the module is neither busy nor deferred, the handler also
 * applies that motion and calls `redraw`, which runs `remove_from_screen` and then
 * `draw_on_screen`. Both drawing paths share one `save_under` record: its `drawn` flag and clipped
 * rectangle say exactly what must be restored. Public calls set `busy` around each remove and
 * draw. `GaMousePlaceOnScreen` and `GaMouseRemoveFromScreen` must come in pairs around a frame
 * copy, because the first leaves `busy` set and the second clears it.
 */
#include "library/mouse.h"

#include <algorithm>
#include <cstring>

#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"
#include "library/vesa.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

constexpr uint16_t EVENT_MASK = 0x7F; // movement, press and release of three buttons

// The part of the pointer that lies inside a width x height area whose
// rows are `stride` apart.
struct PointerPart {
    int32_t draw_x;
    int32_t draw_y;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t offset;
};

// The draw position is the pointer plus the negated hot spot. Example: pointer (5,3), hot spot
// (10,10), 16x16 sprite, 320x200 area: draw (-5,-7), x0=y0=0, x1=11, y1=9, so left=5, top=7, width
// 11, height 9, offset 0. Returns false when there is no sprite, the sprite is empty, or it lies
// wholly outside the area.
bool clip_pointer(const GaMouseState& m, int32_t area_width, int32_t area_height, int32_t stride, PointerPart& p)
{
    const GaScreen& s = ga_screen();
    const GaSprite* sprite = s.pointer_sprite;
    if (!sprite || sprite->width == 0 || sprite->height == 0)
        return false;
    const int32_t w = sprite->width;
    const int32_t h = sprite->height;
    p.draw_x = s.pointer_x + m.hotspot_x;
    p.draw_y = s.pointer_y + m.hotspot_y;
    if (p.draw_x <= -w || p.draw_x >= area_width || p.draw_y <= -h || p.draw_y >= area_height)
        return false;
    const int32_t x0 = std::max(p.draw_x, 0);
    const int32_t y0 = std::max(p.draw_y, 0);
    const int32_t x1 = std::min(p.draw_x + w, area_width);
    const int32_t y1 = std::min(p.draw_y + h, area_height);
    p.left = x0 - p.draw_x;
    p.top = y0 - p.draw_y;
    p.width = x1 - x0;
    p.height = y1 - y0;
    // The offset is in the area's own coordinates with the given stride; for video memory the
    // stride is `screen_width`.
    p.offset = y0 * stride + x0;
    return p.width > 0 && p.height > 0;
}

// Recording the clipped rectangle lets the restore put back exactly the pixels that were saved,
// even after the position, hot spot or sprite have changed.
void keep_part(GaMouseState& m, const PointerPart& p)
{
    m.draw_x = p.draw_x;
    m.draw_y = p.draw_y;
    m.left_clip = p.left;
    m.top_clip = p.top;
    m.save_under.width = p.width;
    m.save_under.height = p.height;
    m.save_under.offset = p.offset;
}

// `count` bytes of video memory from linear offset `at`, bank by bank in a
// banked mode; `visit(pixels, index, n)` sees each piece, and may change it:
// the display shows the change at its next pump. Nothing beyond the screen
// or the 64 KB window of an unbanked mode is touched.
template <class Visit>
void video_span(uint32_t at, int32_t count, Visit visit)
{
    GaScreen& s = ga_screen();
    if (!s.video_memory || s.screen_width <= 0 || s.screen_height <= 0 || count <= 0)
        return;
    platform::display().frame_changed();
    // The span is cut at the end of the visible screen, so `at + n` never exceeds width times
    // height.
    const uint32_t limit = static_cast<uint32_t>(s.screen_width) * static_cast<uint32_t>(s.screen_height);
    if (at >= limit)
        return;
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(count), limit - at);
    uint32_t done = 0;
    // A span that crosses a bank boundary is split. Example: a 30-pixel row starting 10 bytes
    // before a boundary gives pieces of 10 at index 0 and 20 at index 10.
    while (done < n) {
        const uint32_t linear = at + done;
        uint32_t in_window = linear;
        if (s.banked) {
            // The bank stays switched after return; callers that need the earlier bank restore it
            // themselves, as `redraw` does.
            GaVesaSetBank(static_cast<uint16_t>(linear / GA_VIDEO_BANK_SIZE));
            in_window = linear % GA_VIDEO_BANK_SIZE;
        } else if (linear >= GA_VIDEO_BANK_SIZE) {
            return;
        }
        const uint32_t piece = std::min(n - done, GA_VIDEO_BANK_SIZE - in_window);
        visit(s.video_memory + in_window, done, piece);
        done += piece;
    }
}

// The pointer straight into video memory, the pixels beneath saved.
void draw_on_screen()
{
    GaMouseState& m = ga_mouse_state();
    GaScreen& s = ga_screen();
    if (!m.installed || !s.pointer_sprite || s.pointer_deferred || !s.video_memory)
        return;
    PointerPart p{};
    // The clip area is the smaller of buffer and screen, with rows `screen_width` apart.
    if (!clip_pointer(m, std::min(s.buffer_width, s.screen_width), std::min(s.buffer_height, s.screen_height),
                      s.screen_width, p)) {
        // With nothing visible, `drawn` is 0 and the next removal does nothing.
        m.save_under.drawn = 0;
        return;
    }
    keep_part(m, p);
    const int32_t sprite_width = s.pointer_sprite->width;
    for (int32_t r = 0; r < p.height; ++r) {
        // Image rows are the sprite's width long, so `top` and `left` skip the clipped part; saved
        // rows are packed at the clipped width.
        const uint8_t* image = m.image + (p.top + r) * sprite_width + p.left;
        uint8_t* save = m.save_under.area + r * p.width;
        video_span(static_cast<uint32_t>(p.offset + r * s.screen_width), p.width,
                   [&](uint8_t* video, uint32_t i, uint32_t n) {
                       for (uint32_t k = 0; k < n; ++k) {
                           // Transparent pixels are saved as well, so the restore can write the
                           // whole rectangle back.
                           save[i + k] = video[k];
                           if (image[i + k] != GA_POINTER_TRANSPARENT)
                               video[k] = image[i + k];
                       }
                   });
    }
    m.save_under.drawn = 1;
}

// The saved pixels back into video memory.
void remove_from_screen()
{
    GaMouseState& m = ga_mouse_state();
    GaScreen& s = ga_screen();
    // Restores the recorded rectangle, not the current position. While deferred it returns with
    // `drawn` still set, so a later call can still restore.
    if (!m.save_under.drawn || s.pointer_deferred)
        return;
    for (int32_t r = 0; r < m.save_under.height; ++r) {
        const uint8_t* save = m.save_under.area + r * m.save_under.width;
        video_span(static_cast<uint32_t>(m.save_under.offset + r * s.screen_width), m.save_under.width,
                   [&](uint8_t* video, uint32_t i, uint32_t n) { std::memcpy(video, save + i, n); });
    }
    m.save_under.drawn = 0;
}

// Off the screen at the old place and on at the new, the VESA bank in force
// kept.
void redraw()
{
    // Both the removal and the draw switch banks through `video_span`.
    const uint16_t bank = ga_vesa_state().current_bank;
    remove_from_screen();
    draw_on_screen();
    if (ga_screen().banked)
        GaVesaSetBank(bank);
}

// The window covers x up to x + width - 1. Example: window 0,0,320,200 turns (400,-3) into
// (319,0).
void clamp_point(int32_t& x, int32_t& y)
{
    const GaScreen& s = ga_screen();
    if (x < s.pointer_window_x)
        x = s.pointer_window_x;
    else if (x >= s.pointer_window_x + s.pointer_window_width)
        x = s.pointer_window_x + s.pointer_window_width - 1;
    if (y < s.pointer_window_y)
        y = s.pointer_window_y;
    else if (y >= s.pointer_window_y + s.pointer_window_height)
        y = s.pointer_window_y + s.pointer_window_height - 1;
}

// Moves the position by the whole pending pixels without drawing, then clears the pending motion.
void apply_pending(GaMouseState& m)
{
    GaScreen& s = ga_screen();
    s.pointer_x += m.pending_x;
    s.pointer_y += m.pending_y;
    clamp_point(s.pointer_x, s.pointer_y);
    m.pending_x = 0;
    m.pending_y = 0;
    m.motion_pending = 0;
}

// Raw units to pixels by floor division; the remainder stays 0 to
// sensitivity - 1.
int32_t to_pixels(int32_t delta, int32_t sensitivity, int32_t& remainder)
{
    // Example, sensitivity 4: remainder 3, delta 6 gives total 9, 2 pixels, remainder 1. Remainder
    // 1, delta -6 gives total -5; division truncates to -1, the adjustment makes it -2, and the
    // remainder becomes 3.
    const int32_t total = remainder + delta;
    int32_t pixels = total / sensitivity;
    if (total % sensitivity != 0 && total < 0)
        --pixels;
    remainder = total - pixels * sensitivity;
    return pixels;
}

// Each latch is set only while clear, so the first press's position is kept until the game clears
// it. A press clears the release latch. When both bits arrive together, the release is handled
// last, leaving `held` at 0.
void button(uint16_t events, uint16_t press_bit, uint16_t release_bit, uint8_t& press, uint8_t& held,
            uint8_t& release)
{
    GaScreen& s = ga_screen();
    if (events & press_bit) {
        held = 1;
        if (press == 0) {
            press = 1;
            s.last_press_x = s.pointer_x;
            s.last_press_y = s.pointer_y;
            release = 0;
        }
    }
    if (events & release_bit) {
        held = 0;
        if (release == 0) {
            release = 1;
            s.last_release_x = s.pointer_x;
            s.last_release_y = s.pointer_y;
        }
    }
}

// The sprite into the pointer image, drawn by the sprite drawer into a
// buffer the sprite's own width wide.
void decode_sprite(GaMouseState& m, const GaSprite* sprite)
{
    // Pixels the sprite drawer leaves untouched stay transparent in the image.
    std::memset(m.image, GA_POINTER_TRANSPARENT, sizeof m.image);
    if (!sprite)
        return;
    GaScreen& s = ga_screen();
    // The whole screen is copied, but only the fields changed here are restored, including the
    // window that `GaScreenSetGraphicsWindow` sets.
    const GaScreen saved = s;
    s.work_buffer = m.image;
    s.buffer_width = sprite->width;
    s.buffer_height = sprite->height;
    s.draw_flags = 0;
    GaScreenSetGraphicsWindow(0, 0, sprite->width, sprite->height);
    GaSpriteDraw(0, 0, sprite);
    s.work_buffer = saved.work_buffer;
    s.buffer_width = saved.buffer_width;
    s.buffer_height = saved.buffer_height;
    s.draw_flags = saved.draw_flags;
    s.window_x = saved.window_x;
    s.window_y = saved.window_y;
    s.window_width = saved.window_width;
    s.window_height = saved.window_height;
    s.window_origin = saved.window_origin;
}

void take_down(GaMouseState& m)
{
    // `busy` keeps the handler from drawing while the pointer is removed and the sprite dropped.
    m.busy = 1;
    remove_from_screen();
    m.save_under = GaMouseSaveUnder{};
    ga_screen().pointer_sprite = nullptr;
    m.installed = 0;
    m.busy = 0;
}

} // namespace

GaMouseState& ga_mouse_state()
{
    static GaMouseState state;
    return state;
}

void GaMouseStateReset() { ga_mouse_state() = GaMouseState{}; }

void ga_mouse_event(uint16_t events, uint16_t raw_x, uint16_t raw_y)
{
    GaMouseState& m = ga_mouse_state();
    GaScreen& s = ga_screen();
    if (!m.installed)
        return;
    // An event that is only movement skips the button checks.
    if (events != platform::MOUSE_MOVED) {
        button(events, platform::MOUSE_LEFT_DOWN, platform::MOUSE_LEFT_UP, s.press_left, s.held_left,
               s.release_left);
        button(events, platform::MOUSE_RIGHT_DOWN, platform::MOUSE_RIGHT_UP, s.press_right, s.held_right,
               s.release_right);
        button(events, platform::MOUSE_MIDDLE_DOWN, platform::MOUSE_MIDDLE_UP, s.press_middle, s.held_middle,
               s.release_middle);
    }
    if (!(events & platform::MOUSE_MOVED))
        return;
    m.previous_raw_x = m.current_raw_x;
    m.previous_raw_y = m.current_raw_y;
    m.current_raw_x = raw_x;
    m.current_raw_y = raw_y;
    // The raw counters are 16-bit, so the cast turns wraparound into a small signed step: previous
    // 65535 and current 2 give 3.
    const auto dx = static_cast<int16_t>(m.current_raw_x - m.previous_raw_x);
    const auto dy = static_cast<int16_t>(m.current_raw_y - m.previous_raw_y);
    if (dx)
        m.pending_x += to_pixels(dx, m.sensitivity_x, m.remainder_x);
    if (dy)
        m.pending_y += to_pixels(dy, m.sensitivity_y, m.remainder_y);
    m.motion_pending = 1;
    // While busy or deferred, motion accumulates. It is applied by the next free event, by
    // `GaMouseRemoveFromScreen`, or by `GaMouseApplyPending`.
    if (!m.busy && !s.pointer_deferred) {
        s.pointer_x += m.pending_x;
        s.pointer_y += m.pending_y;
        clamp_point(s.pointer_x, s.pointer_y);
        redraw();
        m.pending_x = 0;
        m.pending_y = 0;
        m.motion_pending = 0;
    }
}

int GaMouseSetup(const GaSprite* sprite)
{
    GaMouseState& m = ga_mouse_state();
    GaScreen& s = ga_screen();
    if (m.installed)
        return -1;
    platform::Input& in = platform::input();
    if (!m.handler_installed) {
        // Reading the counters right after the reset makes the first event's delta start from
        // there. After `GaMouseSuspend`, the handler is still in place, so this step is skipped.
        if (!in.mouse_reset())
            return -1;
        m.current_raw_x = in.motion_x();
        m.current_raw_y = in.motion_y();
    }
    // `installed` is set first because every setter called below returns -1 while it is 0; on
    // failure it is cleared again.
    m.installed = 1;
    m.sensitivity_x = 1;
    m.sensitivity_y = 1;
    m.hotspot_x = 0;
    m.hotspot_y = 0;
    std::memset(m.image, GA_POINTER_TRANSPARENT, sizeof m.image);
    s.pointer_sprite = nullptr;
    m.busy = 0;
    m.save_under = GaMouseSaveUnder{};
    // The window is the whole work buffer and the pointer starts at its centre. For a null sprite,
    // `GaMouseChangeSprite` returns 1 at once because `pointer_sprite` was just cleared.
    if (GaMouseSetWindow(0, 0, s.buffer_width, s.buffer_height) != 1 || GaMouseSetSensitivity(1, 1) != 1 ||
        GaMouseSetPosition(s.buffer_width / 2, s.buffer_height / 2) != 1 || GaMouseChangeSprite(sprite) != 1) {
        m.installed = 0;
        return -1;
    }
    if (!m.handler_installed) {
        // The handler is installed only once, after every step has succeeded.
        in.mouse_set_event_handler(EVENT_MASK, ga_mouse_event);
        m.handler_installed = 1;
    }
    return 1;
}

int GaMouseReset()
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    take_down(m);
    platform::input().mouse_reset();
    // The next setup resets the driver and installs the handler again.
    m.handler_installed = 0;
    return 1;
}

int GaMouseSuspend()
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    take_down(m);
    return 1;
}

int GaMouseIsInstalled() { return ga_mouse_state().installed ? 1 : -1; }

int GaMouseChangeSprite(const GaSprite* sprite)
{
    GaMouseState& m = ga_mouse_state();
    GaScreen& s = ga_screen();
    if (!m.installed)
        return -1;
    // The image holds at most 64x64 pixels. A null sprite is allowed and leaves no pointer drawn.
    if (sprite && (sprite->width > GA_POINTER_MAX || sprite->height > GA_POINTER_MAX))
        return -1;
    if (sprite == s.pointer_sprite)
        return 1;
    m.busy = 1;
    remove_from_screen();
    s.pointer_sprite = sprite;
    decode_sprite(m, sprite);
    draw_on_screen();
    m.busy = 0;
    return 1;
}

int GaMouseSetHotspot(int32_t x, int32_t y)
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    m.busy = 1;
    remove_from_screen();
    // Stored negated so that `clip_pointer` can add it.
    m.hotspot_x = -x;
    m.hotspot_y = -y;
    draw_on_screen();
    m.busy = 0;
    return 1;
}

int GaMouseChangeSpriteAndHotspot(const GaSprite* sprite, int32_t x, int32_t y)
{
    if (GaMouseChangeSprite(sprite) != 1)
        return -1;
    return GaMouseSetHotspot(x, y);
}

int GaMouseSetSensitivity(int32_t x, int32_t y)
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    // Only the low byte counts, so 257 is accepted as 1.
    const int32_t sx = x & 0xFF;
    const int32_t sy = y & 0xFF;
    if (sx < 1 || sx > 63 || sy < 1 || sy > 63)
        return -1;
    m.sensitivity_x = sx;
    m.sensitivity_y = sy;
    return 1;
}

int GaMouseSetWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!ga_mouse_state().installed)
        return -1;
    GaScreen& s = ga_screen();
    s.pointer_window_x = x;
    s.pointer_window_y = y;
    s.pointer_window_width = width;
    s.pointer_window_height = height;
    // Clamped but not redrawn; a drawn pointer stays where it was until the next draw.
    clamp_point(s.pointer_x, s.pointer_y);
    clamp_point(s.last_press_x, s.last_press_y);
    return 1;
}

int GaMouseSetPosition(int32_t x, int32_t y)
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    GaScreen& s = ga_screen();
    m.busy = 1;
    remove_from_screen();
    clamp_point(x, y);
    s.pointer_x = x;
    s.pointer_y = y;
    s.last_press_x = x;
    s.last_press_y = y;
    draw_on_screen();
    m.busy = 0;
    return 1;
}

int GaMousePlaceOnScreen()
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    GaScreen& s = ga_screen();
    // `busy` stays set until `GaMouseRemoveFromScreen`, so the handler does not draw into video
    // memory during the copy. This holds even on the early return below.
    m.busy = 1;
    PointerPart p{};
    // Here the stride is `buffer_width`, and the saved pixels come from the buffer, replacing
    // whatever `save_under` held before.
    if (!s.work_buffer || !clip_pointer(m, s.buffer_width, s.buffer_height, s.buffer_width, p)) {
        m.save_under.drawn = 0;
        return 1;
    }
    keep_part(m, p);
    const int32_t sprite_width = s.pointer_sprite->width;
    for (int32_t r = 0; r < p.height; ++r) {
        const uint8_t* image = m.image + (p.top + r) * sprite_width + p.left;
        uint8_t* save = m.save_under.area + r * p.width;
        uint8_t* row = s.work_buffer + p.offset + r * s.buffer_width;
        for (int32_t i = 0; i < p.width; ++i) {
            save[i] = row[i];
            if (image[i] != GA_POINTER_TRANSPARENT)
                row[i] = image[i];
        }
    }
    m.save_under.drawn = 1;
    return 1;
}

int GaMouseRemoveFromScreen()
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    GaScreen& s = ga_screen();
    // The record stays drawn: the screen now shows the pointer over the
    // same pixels.
    if (m.save_under.drawn && s.work_buffer) {
        for (int32_t r = 0; r < m.save_under.height; ++r)
            std::memcpy(s.work_buffer + m.save_under.offset + r * s.buffer_width,
                        m.save_under.area + r * m.save_under.width, static_cast<size_t>(m.save_under.width));
    }
    // Motion gathered during the copy is applied now. `redraw` removes the pointer using the same
    // saved pixels and draws it at the new place.
    if (m.motion_pending) {
        s.pointer_x += m.pending_x;
        s.pointer_y += m.pending_y;
        clamp_point(s.pointer_x, s.pointer_y);
        if (!s.pointer_deferred)
            redraw();
    }
    // The pending motion is cleared even when no motion was pending.
    m.pending_x = 0;
    m.pending_y = 0;
    m.motion_pending = 0;
    m.busy = 0;
    return 1;
}

int GaMouseApplyPending()
{
    GaMouseState& m = ga_mouse_state();
    if (!m.installed)
        return -1;
    apply_pending(m);
    return 1;
}
