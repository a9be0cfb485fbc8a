/*
 * Keeps a packed, fixed-size stack of windows with the front one at slot 0, and runs them each
 * frame. window_mouse swaps the cursor as the pointer enters or leaves the front window, raises a
 * clicked window unless the front one is modal, clears marks on those behind, then gives the front
 * window a click, resize or slider step. draw_windows paints the stack from back to front. All of
 * this shares the singleton WindowSystemState: the stack, the drag state and active button, and
 * the pointer position and held buttons from the frame before. Opening or closing a window works
 * out the menu bar lock again from the whole stack.
 */
#include "game/ui/window_system.h"

#include <algorithm>
#include <cstdlib>

#include "game/ui/menus.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/spritesheet.h"

namespace {

// Holding this key makes the front window's first enabled button act.
constexpr uint8_t KEY_D = 32;
// The tool mode in which the windows take no mouse.
constexpr int TOOL_NO_WINDOWS = 19;
// The redraw count passed with every dirty rectangle this file marks.
constexpr int FRAME_DIRTY_COUNT = 3;
// A button that is skipped by the click step.
constexpr uint32_t BUTTON_SKIPPED = BUTTON_DISABLED | BUTTON_INACTIVE | BUTTON_HIDDEN;

// The pointer relative to the graphics window origin.
int pointer_x() { return ga_screen().pointer_x - ga_screen().window_x; }
int pointer_y() { return ga_screen().pointer_y - ga_screen().window_y; }
// The last press position in the same window-relative coordinates, used by click_in_window and
// click_in_rect.
int press_x() { return ga_screen().last_press_x - ga_screen().window_x; }
int press_y() { return ga_screen().last_press_y - ga_screen().window_y; }

// Inclusive bounds at the window's shown size, so a minimised or maximised window is tested at
// that size; e.g. x 10 and width 20 cover 10..29. A null window is never inside.
bool inside_window(const Window* window, int x, int y)
{
    if (!window)
        return false;
    const WindowSize size = window_size(window);
    return x >= window->x && x <= window->x + size.width - 1 && y >= window->y && y <= window->y + size.height - 1;
}

// Hover always goes; a toggle button keeps its pressed mark, since that mark is its on/off
// setting.
void strip_marks(Button* button)
{
    button->flags &= ~BUTTON_HOVER;
    if (!(button->flags & BUTTON_TOGGLE))
        button->flags &= ~BUTTON_PRESSED;
}

// Every window behind the front one loses its hover and non-toggle
// pressed marks.
void strip_windows_behind()
{
    WindowSystemState& s = window_system_state();
    for (int i = 1; i < WINDOW_STACK_SIZE; ++i)
        if (s.window_stack[i])
            release_window_buttons(s.window_stack[i]);
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The window's corner kept within the buffer for a size.
void keep_within_buffer(Window* window, int width, int height)
{
    const GaScreen& s = ga_screen();
    // std::max comes last, so a size larger than the buffer puts the corner at 0. E.g. buffer 640,
    // width 200, x 500 gives min(500, 440) = 440.
    window->x = static_cast<int16_t>(std::max(0, std::min<int>(window->x, s.buffer_width - width)));
    window->y = static_cast<int16_t>(std::max(0, std::min<int>(window->y, s.buffer_height - height)));
}

// The minimise / maximise button: a left action cycles minimised, normal,
// maximised, minimised...; any other the other way.
void min_max(Window* w, bool left)
{
    const bool minimised = w->flags & WINDOW_MINIMISED;
    const bool maximised = w->flags2 & WINDOW_MAXIMISED;
    // width and height always hold the normal size, and the min and max sizes are separate fields,
    // so no size is written here; only the buttons move, by the difference between the size left
    // and the size entered.
    const int normal_w = w->width, normal_h = w->height;
    const int min_w = w->min_width, min_h = w->min_height;
    const int max_w = w->max_width, max_h = w->max_height;
    w->flags &= static_cast<uint8_t>(~WINDOW_MINIMISED);
    w->flags2 &= static_cast<uint8_t>(~WINDOW_MAXIMISED);
    if (left) {
        if (minimised) {
            // Leaving minimised for normal takes back the corner saved when normal was left.
            w->x = w->saved_x;
            w->y = w->saved_y;
            move_window_buttons(w, normal_w - min_w, normal_h - min_h);
        } else if (maximised) {
            w->flags |= WINDOW_MINIMISED;
            w->x = w->saved_x;
            w->y = w->saved_y;
            keep_within_buffer(w, min_w, min_h);
            move_window_buttons(w, min_w - max_w, min_h - max_h);
        } else {
            w->flags2 |= WINDOW_MAXIMISED;
            // The corner is saved only when the normal state is left, so both minimised and
            // maximised return to it.
            w->saved_x = w->x;
            w->saved_y = w->y;
            keep_within_buffer(w, max_w, max_h);
            move_window_buttons(w, max_w - normal_w, max_h - normal_h);
        }
        return;
    }
    if (minimised) {
        w->flags2 |= WINDOW_MAXIMISED;
        // Minimised to maximised keeps the current corner; the saved one stays for the later
        // return to normal.
        keep_within_buffer(w, max_w, max_h);
        move_window_buttons(w, max_w - min_w, max_h - min_h);
    } else if (maximised) {
        w->x = w->saved_x;
        w->y = w->saved_y;
        move_window_buttons(w, normal_w - max_w, normal_h - max_h);
    } else {
        w->flags |= WINDOW_MINIMISED;
        w->saved_x = w->x;
        w->saved_y = w->y;
        keep_within_buffer(w, min_w, min_h);
        move_window_buttons(w, min_w - normal_w, min_h - normal_h);
    }
}

// How far a slider's value moves for the pointer: along the button's
// length beyond its knob (the active sprite); across when the button is
// wider than the knob, up when it is taller (the value grows upwards).
int slider_delta(const Window* w, const Button* b)
{
    const GaSprite* knob = ui_hooks().window_sprite(b->active_sprite);
    // A missing knob sprite counts as zero size, so the whole button length is track.
    const int64_t kw = knob ? knob->width : 0;
    const int64_t kh = knob ? knob->height : 0;
    const int64_t value = b->slider_value ? *b->slider_value : b->slider_minimum;
    const int64_t range = int64_t{b->slider_maximum} - b->slider_minimum;
    const int64_t bx = w->x + b->x;
    const int64_t by = w->y + b->y;
    const bool across = b->width > kw;
    const bool up = b->height > kh;
    int64_t h = 0;
    int64_t v = 0;
    if (across) {
        const int64_t track = b->width - kw;
        // Worked example: knob 10 wide, button 110, range 0..100, value 50, bx 0: track 100, knob
        // centre cx = 50*100/100 + 5 = 55; pointer at 75 gives h = 100*20/100 = 20.
        const int64_t cx = bx + (value - b->slider_minimum) * track / range + kw / 2;
        h = range * (pointer_x() - cx) / track;
    }
    if (up) {
        const int64_t track = b->height - kh;
        // The maximum sits at the top, so the knob centre is measured down from the maximum and
        // the pointer above it gives a positive change.
        const int64_t cy = by + (b->slider_maximum - value) * track / range + kh / 2;
        v = range * (cy - pointer_y()) / track;
    }
    // With both axes, the two are averaged unless the horizontal change is zero, when only the
    // vertical one counts.
    const int64_t delta = across && up ? (h != 0 ? (h + v) / 2 : v) : across ? h : v;
    return static_cast<int>(std::clamp<int64_t>(delta, -range, range));
}

// The slider's value moved by `delta`, kept within its range.
void move_slider(Button* b, int64_t delta)
{
    // The sum is taken in 64 bits so it cannot overflow before being clamped to the range.
    if (b->slider_value)
        *b->slider_value =
            static_cast<int32_t>(std::clamp<int64_t>(*b->slider_value + delta, b->slider_minimum, b->slider_maximum));
}

// This also keeps the range in slider_delta above zero whenever act calls it.
bool is_slider(const Button* b) { return b->slider_maximum > b->slider_minimum; }

// A button has acted: its pressed mark, its built-in behaviour, then its
// handler; the later buttons lose their non-toggle pressed marks.
void act(Window* w, Button* b, bool left)
{
    WindowSystemState& s = window_system_state();
    // Records for the handler whether this was a left action.
    s.acted_left = left ? 1 : 0;
    if (b->flags & BUTTON_TOGGLE)
        b->flags ^= BUTTON_PRESSED;
    else
        b->flags |= BUTTON_PRESSED;
    // The built-in behaviours run before the handler, so the handler sees the new size, state or
    // value.
    if (b->flags & BUTTON_MIN_MAX)
        min_max(w, left);
    if (b->flags & BUTTON_RESIZE) {
        s.drag_state = WINDOW_DRAG_RESIZE;
        s.active_button = b;
        // A resize starts from the shown size: the normal size is overwritten with the min or max
        // size and the window leaves that state.
        if (w->flags & WINDOW_MINIMISED) {
            w->width = w->min_width;
            w->height = w->min_height;
        } else if (w->flags2 & WINDOW_MAXIMISED) {
            w->width = w->max_width;
            w->height = w->max_height;
        }
        w->flags &= static_cast<uint8_t>(~WINDOW_MINIMISED);
        w->flags2 &= static_cast<uint8_t>(~WINDOW_MAXIMISED);
    }
    // The handler below still runs with the closed window.
    if (b->flags & BUTTON_CLOSE)
        close_window(w);
    if (is_slider(b) && b->slider_value) {
        const int delta = slider_delta(w, b);
        // A left action jumps the value towards the pointer and starts a drag; any other steps it
        // by one towards the pointer, e.g. a delta of 20 gives +1.
        if (left) {
            move_slider(b, delta);
            s.drag_state = WINDOW_DRAG_SLIDER;
            s.active_button = b;
        } else {
            move_slider(b, delta > 0 ? 1 : delta < 0 ? -1 : 0);
        }
    }
    if (b->handler)
        b->handler(w, b);
    // Only the buttons after this one are cleared here; click_step already cleared the earlier
    // ones that did not act.
    for (Button* later = b->next; later; later = later->next)
        if (!(later->flags & BUTTON_TOGGLE))
            later->flags &= ~BUTTON_PRESSED;
}

bool on_button(const Window* w, const Button* b, int x, int y)
{
    const int bx = w->x + b->x;
    const int by = w->y + b->y;
    return x >= bx && x <= bx + b->width - 1 && y >= by && y <= by + b->height - 1;
}

// A button that went down and up again since the frame before (a quick
// click: the frame never saw it held) counts as released over a button
// when both its press and its release fell on the button.
bool quick_click_on(const Window* w, const Button* b, bool press, bool release, bool held, bool held_before)
{
    const GaScreen& g = ga_screen();
    // Both points are turned into the same window-relative coordinates as the button test.
    return press && release && !held && !held_before && on_button(w, b, g.last_press_x - g.window_x, g.last_press_y - g.window_y) &&
           on_button(w, b, g.last_release_x - g.window_x, g.last_release_y - g.window_y);
}

// The click step: every button's hover mark, and the first that acts.
void click_step(Window* w)
{
    WindowSystemState& s = window_system_state();
    GaScreen& g = ga_screen();
    const bool left = g.held_left != 0;
    const bool right = g.held_right != 0;
    const bool key_d = ga_keyboard_state().key_state.keys[KEY_D] != 0;
    // No drag is under way during a click step, so no button is held as active.
    s.active_button = nullptr;
    for (Button* b = w->first; b; b = b->next) {
        if (b->flags & BUTTON_SKIPPED)
            continue;
        const int bx = w->x + b->x;
        const int by = w->y + b->y;
        const int px = pointer_x();
        const int py = pointer_y();
        const bool over = px >= bx && px <= bx + b->width - 1 && py >= by && py <= by + b->height - 1;
        const uint32_t f = b->flags;
        if (over && ((f & BUTTON_LIT_OVER) || ((f & BUTTON_LIT_LEFT) && left) || ((f & BUTTON_LIT_RIGHT) && right)))
            b->flags |= BUTTON_HOVER;
        else
            b->flags &= ~BUTTON_HOVER;
        // A release is either held last frame and up now, or a press and release both within one
        // frame on this button.
        const bool released_left =
            (f & BUTTON_RELEASE_LEFT) &&
            ((s.previous_left && !left) || quick_click_on(w, b, g.press_left, g.release_left, left, s.previous_left));
        const bool released_right =
            (f & BUTTON_RELEASE_RIGHT) && ((s.previous_right && !right) ||
                                           quick_click_on(w, b, g.press_right, g.release_right, right, s.previous_right));
        const bool left_action = over && (((f & BUTTON_REPEAT_LEFT) && left) ||
                                          ((f & BUTTON_PRESS_LEFT) && g.press_left) || released_left);
        // Holding the key acts wherever the pointer is, and since the loop stops at the first
        // button that acts, it acts the first button not skipped.
        const bool acts = left_action || key_d ||
                          (over && ((f & BUTTON_ACTS_OVER) || ((f & BUTTON_REPEAT_RIGHT) && right) ||
                                    ((f & BUTTON_PRESS_RIGHT) && g.press_right) || released_right));
        // A button that does not act this frame shows no non-toggle pressed mark.
        if (!acts) {
            if (!(b->flags & BUTTON_TOGGLE))
                b->flags &= ~BUTTON_PRESSED;
            continue;
        }
        // The click a release acted on is taken, so that its latches do not
        // act again in a later frame.
        if (over && released_left)
            g.press_left = g.release_left = 0;
        if (over && released_right)
            g.press_right = g.release_right = 0;
        // Only the left-side conditions on a button without BUTTON_ACTS_OVER count as left; the
        // key, right and hover actions reverse the min_max cycle and step sliders by one.
        act(w, b, left_action && !(f & BUTTON_ACTS_OVER));
        return;
    }
}

// Ends a drag: its button loses the pressed mark.
void end_drag()
{
    WindowSystemState& s = window_system_state();
    if (s.active_button)
        s.active_button->flags &= ~BUTTON_PRESSED;
    s.drag_state = WINDOW_DRAG_NONE;
    s.active_button = nullptr;
}

// One axis of a resize: the pointer's movement `d` as the edge's.
int resize_axis(int d, int pointer, int window_pos, int button_pos, int button_size, bool centred, int buffer)
{
    const int near = window_pos + button_pos;
    const int far = window_pos + button_pos + button_size;
    // A pointer on the wrong side of the handle gives no change until it is past it again; e.g.
    // near 100, d +5, pointer 98 gives 0.
    if ((d > 0 && pointer <= near) || (d < 0 && pointer >= far))
        return 0;
    if (centred)
        return d * 2;
    // E.g. near 100, far 110, buffer 640: d is clamped to -107..537.
    return clamp(d, 3 - far, (buffer - 3) - std::abs(near));
}

void resize_step(Window* w, int dx, int dy)
{
    WindowSystemState& s = window_system_state();
    Button* b = s.active_button;
    const GaScreen& g = ga_screen();
    // The drag lasts only while a mouse button with a repeat flag on the handle is held.
    const bool goes_on =
        b && (((b->flags & BUTTON_REPEAT_LEFT) && g.held_left) || ((b->flags & BUTTON_REPEAT_RIGHT) && g.held_right));
    if (!goes_on) {
        end_drag();
        return;
    }
    dx = resize_axis(dx, pointer_x(), w->x, b->x, b->width, w->flags & WINDOW_CENTRE_X, g.buffer_width);
    dy = resize_axis(dy, pointer_y(), w->y, b->y, b->height, w->flags & WINDOW_CENTRE_Y, g.buffer_height);
    // Kept within the size limits: width 200, min 150, max 300 allows dx from -50 to 100.
    dx = clamp(dx, -(w->width - w->min_width), w->max_width - w->width);
    dy = clamp(dy, -(w->height - w->min_height), w->max_height - w->height);
    if (dx != 0 || dy != 0) {
        w->width = static_cast<uint16_t>(w->width + dx);
        w->height = static_cast<uint16_t>(w->height + dy);
        move_window_buttons(w, dx, dy);
    }
    // The handler runs every frame of the drag, even when nothing changed.
    if (b->handler)
        b->handler(w, b);
}

void slider_step(Window* w, bool moved)
{
    WindowSystemState& s = window_system_state();
    Button* b = s.active_button;
    // Releasing the left button, or having no active button, ends the drag.
    if (!b || !ga_screen().held_left) {
        end_drag();
        return;
    }
    // The value is worked out again only when the pointer moved.
    if (moved)
        move_slider(b, slider_delta(w, b));
    if (b->handler)
        b->handler(w, b);
}

// The front window's drag or click step, the held buttons kept for the
// next frame, and its centring.
void apply_window_drag(Window* w)
{
    WindowSystemState& s = window_system_state();
    const int px = pointer_x();
    const int py = pointer_y();
    // Movement since the last frame; the position is stored before the step so the next frame
    // measures from here.
    const int dx = px - s.previous_x;
    const int dy = py - s.previous_y;
    s.previous_x = px;
    s.previous_y = py;
    switch (s.drag_state) {
    case WINDOW_DRAG_RESIZE:
        resize_step(w, dx, dy);
        break;
    case WINDOW_DRAG_SLIDER:
        slider_step(w, dx != 0 || dy != 0);
        break;
    default:
        click_step(w);
        break;
    }
    const GaScreen& g = ga_screen();
    // Stored after the step, so click_step compares this frame's held buttons with the frame
    // before.
    s.previous_left = g.held_left;
    s.previous_right = g.held_right;
    // A close button may have taken the window out.
    if (window_system_state().window_stack[0] != w && window_system_state().window_stack[1] != w)
        return;
    // Centring comes after the step, so a resized window shows centred in the same frame.
    const WindowSize size = window_size(w);
    if (w->flags & WINDOW_CENTRE_X)
        w->x = static_cast<int16_t>((g.buffer_width - size.width) / 2);
    if (w->flags & WINDOW_CENTRE_Y)
        w->y = static_cast<int16_t>((g.buffer_height - size.height) / 2);
}

// The pieces of the two framed border styles in the pull-down menu sheet:
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
// and the background tile. Style 0 is the menus' frame, style 1 the
// information box's.
constexpr int FRAME_PIECES[2][9] = {
    {1, 2, 3, 4, 6, 7, 8, 9, 5},
    {11, 12, 13, 18, 14, 17, 16, 15, 5},
};

// The background tiled translucent, then the frame, each clipped to the
// game area; the whole rectangle marked for redraw.
void draw_framed_border(const Window* window, int style)
{
    const int* n = FRAME_PIECES[style];
    const WindowSize size = window_size(window);
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    GaScreen& s = ga_screen();
    // The draw flags are saved and restored, so only the background tile is drawn translucent.
    const uint16_t flags = s.draw_flags;
    s.draw_flags = GA_DRAW_TRANSLUCENT_REVERSE;
    tile_band(menu_sprite(n[8]), window->x, window->y, window->x + size.width, window->y + size.height, area);
    s.draw_flags = flags;
    const FramePieces pieces{menu_sprite(n[0]), menu_sprite(n[1]), menu_sprite(n[2]), menu_sprite(n[3]),
                             menu_sprite(n[4]), menu_sprite(n[5]), menu_sprite(n[6]), menu_sprite(n[7])};
    draw_sprite_frame(pieces, window->x, window->y, size.width, size.height, area);
    // The whole rectangle is marked, frame included.
    ui_hooks().mark_screen_dirty(window->x, window->y, window->x + size.width, window->y + size.height,
                                 FRAME_DIRTY_COUNT);
}

void draw_window(Window* window)
{
    const WindowSize size = window_size(window);
    GaScreen& s = ga_screen();
    if (window->flags & WINDOW_MARK_ONLY) {
        // A mark-only window draws no frame; its rectangle is still marked for redraw.
        s.draw_flags = 0;
        ui_hooks().mark_screen_dirty(window->x, window->y, window->x + size.width, window->y + size.height,
                                     FRAME_DIRTY_COUNT);
    } else if (window->flags & WINDOW_FRAMED_0) {
        draw_framed_border(window, 0);
    } else if (window->flags & WINDOW_FRAMED_1) {
        draw_framed_border(window, 1);
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
    for (const Button* b = window->first; b; b = b->next) {
        if (b->flags & (BUTTON_HIDDEN | BUTTON_UNDRAWN))
            continue;
        int sprite = b->normal_sprite;
        int x = b->x;
        int y = b->y;
        const bool hover = b->flags & BUTTON_HOVER;
        const bool pressed = b->flags & BUTTON_PRESSED;
        if (b->flags & BUTTON_DISABLED) {
            sprite = b->disabled_sprite;
            x = b->disabled_x;
            y = b->disabled_y;
        } else if (hover != pressed) {
            sprite = b->active_sprite;
            x = b->active_x;
            y = b->active_y;
        }
        // Button positions are relative to the window, and the window to the buffer; the graphics
        // window origin is taken off to draw.
        GaSpriteDrawFillRunsClipped(window->x + x - s.window_x, window->y + y - s.window_y,
                                    ui_hooks().window_sprite(sprite));
    }
    // The window's own drawing comes after its buttons, so it lies over them.
    if (window->draw)
        window->draw(window);
}

// The build, furnish, hire, queue and confirmation windows lock the menu
// bar while one of them is open. The lock follows the window stack, so that
// every way out of such a window (its buttons, a hire, a room chosen, a
// key, another player's command) unlocks the menus.
void follow_menu_bar_lock()
{
    bool locked = false;
    // Every slot is checked, so a lock window anywhere in the stack keeps the bar locked.
    for (const Window* open : window_system_state().window_stack) {
        const int kind = window_kind(open);
        locked = locked || kind == WINDOW_BUILD || kind == WINDOW_FURNISH || kind == WINDOW_HIRE ||
                 kind == WINDOW_QUEUE || kind == WINDOW_CONFIRM;
    }
    menu_state().bar_locked = locked ? 1 : 0;
}

} // namespace

WindowSystemState& window_system_state()
{
    // One instance for the program's life, which window_system_state_reset overwrites with a fresh
    // one.
    static WindowSystemState state;
    return state;
}

void window_system_state_reset() { window_system_state() = WindowSystemState{}; }

WindowSize window_size(const Window* window)
{
    if (!window)
        return {1, 1};
    // Maximised wins over minimised; a null window counts as 1 by 1.
    if (window->flags2 & WINDOW_MAXIMISED)
        return {window->max_width, window->max_height};
    if (window->flags & WINDOW_MINIMISED)
        return {window->min_width, window->min_height};
    return {window->width, window->height};
}

bool open_window(Window* window)
{
    WindowSystemState& s = window_system_state();
    // These are cleared even when the opening fails, so the next window_mouse starts with no
    // pointer-over or held state from before.
    s.pointer_over_window = 0;
    s.previous_left = 0;
    s.previous_right = 0;
    if (!window)
        return false;
    // A modal front window refuses every other opening, even raising one that is already open.
    if (s.window_stack[0] && (s.window_stack[0]->flags2 & WINDOW_MODAL))
        return false;
    // A window already open is raised, not added a second time.
    for (Window* open : s.window_stack)
        if (open == window)
            return raise_window(window);
    const bool opened = insert_window(window);
    follow_menu_bar_lock();
    return opened;
}

bool close_window(Window* window)
{
    WindowSystemState& s = window_system_state();
    for (int i = 0; i < WINDOW_STACK_SIZE; ++i) {
        if (!window || s.window_stack[i] != window)
            continue;
        s.pointer_over_window = 0;
        // Its marks are cleared before it leaves, so it shows none when opened again.
        release_window_buttons(window);
        // Later entries move up one, keeping the stack packed with no gap.
        for (int j = i; j + 1 < WINDOW_STACK_SIZE; ++j)
            s.window_stack[j] = s.window_stack[j + 1];
        s.window_stack[WINDOW_STACK_SIZE - 1] = nullptr;
        // A drag on one of this window's buttons ends with it.
        if (s.active_button && button_number(window, s.active_button)) {
            s.drag_state = WINDOW_DRAG_NONE;
            s.active_button = nullptr;
        }
        follow_menu_bar_lock();
        return true;
    }
    return false;
}

bool raise_window(Window* window)
{
    WindowSystemState& s = window_system_state();
    for (int i = 0; i < WINDOW_STACK_SIZE; ++i) {
        if (!window || s.window_stack[i] != window)
            continue;
        // Only entries in front of it move down one, keeping their order: raising C in A, B, C
        // gives C, A, B.
        for (int j = i; j > 0; --j)
            s.window_stack[j] = s.window_stack[j - 1];
        s.window_stack[0] = window;
        return true;
    }
    return false;
}

bool insert_window(Window* window)
{
    WindowSystemState& s = window_system_state();
    // The stack is full when its last slot is taken; nothing is checked for duplicates here.
    if (!window || s.window_stack[WINDOW_STACK_SIZE - 1])
        return false;
    for (int j = WINDOW_STACK_SIZE - 1; j > 0; --j)
        s.window_stack[j] = s.window_stack[j - 1];
    s.window_stack[0] = window;
    return true;
}

int count_windows()
{
    int n = 0;
    for (Window* w : window_system_state().window_stack) {
        // The stack is kept packed, so the first empty slot ends the count.
        if (!w)
            break;
        ++n;
    }
    return n;
}

Window* front_window() { return window_system_state().window_stack[0]; }

bool pointer_over_window(const Window* window) { return inside_window(window, pointer_x(), pointer_y()); }

bool click_in_window(const Window* window) { return inside_window(window, press_x(), press_y()); }

bool pointer_in_rect(int x1, int y1, int x2, int y2)
{
    const int x = pointer_x();
    const int y = pointer_y();
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

bool click_in_rect(int x1, int y1, int x2, int y2)
{
    const int x = press_x();
    const int y = press_y();
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void window_mouse()
{
    WindowSystemState& s = window_system_state();
    // In that tool mode, or with no window open, the windows take no mouse at all.
    if (ui_hooks().tool_mode() == TOOL_NO_WINDOWS || count_windows() == 0)
        return;
    Window* front = s.window_stack[0];
    const bool over = pointer_over_window(front);
    // Entering saves the tool mode and shows the plain cursor; leaving brings the saved mode's
    // cursor back.
    if (over && !s.pointer_over_window) {
        s.saved_tool_mode = static_cast<uint16_t>(ui_hooks().tool_mode());
        interface_hooks().set_cursor_for_action(ACTION_NONE);
        s.pointer_over_window = 1;
    } else if (!over && s.pointer_over_window) {
        s.pointer_over_window = 0;
        interface_hooks().set_cursor_for_action(s.saved_tool_mode);
    }
    // A modal front window keeps its place, so no other window can be raised by a click.
    if (!(front->flags2 & WINDOW_MODAL)) {
        const GaScreen& g = ga_screen();
        if (g.press_left || g.press_right) {
            // Stack order from the front, so the frontmost window under the press is raised.
            for (Window* w : s.window_stack) {
                if (!w || !click_in_window(w))
                    continue;
                if (w != s.window_stack[0])
                    raise_window(w);
                break;
            }
        }
    }
    // Done after the raise, so the new front window keeps its marks and every other one loses
    // them.
    strip_windows_behind();
    apply_window_drag(s.window_stack[0]);
}

void draw_windows()
{
    WindowSystemState& s = window_system_state();
    // From the back slot to the front, so the front window is painted last and lies on top.
    for (int i = WINDOW_STACK_SIZE - 1; i >= 0; --i) {
        if (!s.window_stack[i])
            continue;
        // Each window's pieces from its own bank, the one behind too.
        ui_hooks().draw_window_sprites(window_kind(s.window_stack[i]));
        draw_window(s.window_stack[i]);
    }
    // Called with -1 once all windows are drawn.
    ui_hooks().draw_window_sprites(-1);
}

void release_window_buttons(Window* window)
{
    if (!window)
        return;
    for (Button* b = window->first; b; b = b->next)
        strip_marks(b);
}

void move_window_buttons(Window* window, int dw, int dh)
{
    if (!window)
        return;
    // The shown size is read once before the loop; min_max has already changed the flags, so
    // re-centring uses the size just entered.
    const WindowSize size = window_size(window);
    for (Button* b = window->first; b; b = b->next) {
        // On each axis only the first matching flag applies: stretch, then follow the far edge,
        // then re-centre.
        if (b->flags & BUTTON_STRETCH_X)
            b->width = static_cast<uint16_t>(b->width + dw);
        else if (b->flags & BUTTON_FOLLOW_RIGHT)
            b->x = static_cast<int16_t>(b->x + dw);
        else if (b->flags & BUTTON_RECENTRE_X)
            b->x = static_cast<int16_t>((size.width - b->width) / 2);
        if (b->flags & BUTTON_STRETCH_Y)
            b->height = static_cast<uint16_t>(b->height + dh);
        else if (b->flags & BUTTON_FOLLOW_BOTTOM)
            b->y = static_cast<int16_t>(b->y + dh);
        else if (b->flags & BUTTON_RECENTRE_Y)
            b->y = static_cast<int16_t>((size.height - b->height) / 2);
    }
}

int button_index(const Button* button)
{
    const Button* array = window_tables().buttons[window_tables().current];
    // Only buttons within the current table get an index; any other pointer, or null, gives -1.
    if (!button || button < array || button >= array + BUTTON_ARRAY_SIZE)
        return -1;
    return static_cast<int>(button - array);
}

int button_number(const Window* window, const Button* button)
{
    // Numbers count from 1 along the list, so 0 means the button is not in the window.
    int n = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++n)
        if (b == button)
            return n;
    return 0;
}

Button* window_button(Window* window, int number)
{
    Button* b = window ? window->first : nullptr;
    for (int n = 1; b && n < number; ++n)
        b = b->next;
    // Numbers below 1 and numbers past the end both give null.
    return number >= 1 ? b : nullptr;
}

void close_game_windows()
{
    for (int kind : {WINDOW_PATIENT, WINDOW_STAFF, WINDOW_HANDYMAN, WINDOW_MACHINE})
        close_window(window_of_kind(kind));
    ui_hooks().close_extra_views();
    clear_tooltip();
}

void close_open_window()
{
    WindowState& w = window_state();
    if (w.open_kind != WINDOW_NONE)
        close_window(window_of_kind(w.open_kind));
    // The open kind is cleared whether or not a window was closed.
    w.open_kind = WINDOW_NONE;
}

void request_window_redraw() { window_state().redraw_requested = 1; }

WindowState& window_state()
{
    static WindowState state;
    return state;
}

void window_state_reset() { window_state() = WindowState{}; }

void reset_window_words()
{
    // Closed while the open kind is still known, before the reset clears it.
    close_open_window();
    window_state_reset();
    request_window_redraw();
    request_control_panel_redraw();
}
