/*
 * Runs the policy panel screen as a four-step state machine: entering loads the panel and draws it
 * once, running hit-tests the click list and then redraws and follows slider drags every step,
 * leaving passes to left, and from then on each step posts CMD_LEAVE_PANEL_SCREEN. Nothing here
 * writes the policy values. Drags and switch clicks post CMD_SET_POLICY with the slider (or
 * POLICY_SWITCH) and a value, and drawing reads the values back from the local player's Rodadezi
 * record. policy_value_at and policy_knob_offset are the two directions of one pixel-to-value
 * mapping, so a knob drawn from a posted value lands where the pointer put it.
 */
#include "game/ui/screens/policy_screen.h"

#include <algorithm>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"

PolicyScreenState& policy_screen_state()
{
    // Static storage starts zeroed, so a fresh state is at POLICY_ENTER with no drag.
    static PolicyScreenState state;
    return state;
}

void policy_screen_state_reset() { policy_screen_state() = PolicyScreenState{}; }

namespace {

constexpr int TEXT_SECTION = 17;
constexpr int FIRST_KNOB_TEXT = 5;
constexpr int LABEL_FONT = 7;
constexpr int KNOB_FONT = 8;
constexpr int FADE = 1;

// Five labels for four sliders: the label texts are entries 0 to 4 of the section, and the knob
// texts follow from FIRST_KNOB_TEXT (5 to 8).
constexpr int LABEL_RECTS[] = {UI_RECT_POL_LABEL_0, UI_RECT_POL_LABEL_1, UI_RECT_POL_LABEL_2, UI_RECT_POL_LABEL_3,
                               UI_RECT_POL_LABEL_4};
constexpr int TRACK_RECTS[POLICY_SLIDERS] = {UI_RECT_POL_TRACK_1, UI_RECT_POL_TRACK_2, UI_RECT_POL_TRACK_3,
                                             UI_RECT_POL_TRACK_4};

// `least` and `most` are the values given left of the track and past its travel, and `travel` is
// the knob's range in pixels.
struct SliderRange {
    int least, most;
    int travel;
};
// Sliders 1 and 2 run 0 to 100, slider 3 runs 1000 to 2000 and slider 4 runs 0 to 1000. Slider 4's
// knob travels 251 pixels, the others 299.
constexpr SliderRange RANGES[POLICY_SLIDERS] = {{0, 100, 299}, {0, 100, 299}, {1000, 2000, 299}, {0, 1000, 251}};

// The panel screens are drawn at 640 x 480 whatever the game's resolution.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// a1 is the slider number (1 to 4) or POLICY_SWITCH, and a2 is the new value.
void post(uint16_t a1, uint16_t a2) { ui_hooks().post_local_command(CMD_SET_POLICY, a1, a2); }

// Slider number to record field. Any number other than 1 to 3 reads the rest threshold.
int slider_value(const Rodadezi& h, int slider)
{
    switch (slider) {
    case 1:
        return h.policy_send_home_threshold;
    case 2:
        return h.policy_guess_threshold;
    case 3:
        return h.policy_certainty;
    default:
        return h.policy_rest_threshold;
    }
}

// 0 when the sheet has no knob sprite, so the drag then measures from the pointer itself rather
// than from the knob's centre.
int knob_width()
{
    const GaSprite* knob = panel_sheet_sprite(POLICY_SPRITE_KNOB);
    return knob ? sprite_width(knob) : 0;
}

// Draws the knob at its value's offset on the track, then that slider's knob text centred in the
// knob's face. The text is skipped when the knob sprite has no size.
void draw_knob(int slider, int value)
{
    const UiRect& track = rect(TRACK_RECTS[slider - 1]);
    const GaSprite* knob = panel_sheet_sprite(POLICY_SPRITE_KNOB);
    const int x = track.x1 + policy_knob_offset(slider, value);
    draw_sprite_clipped(knob, x, track.y1, screen_rect());
    const int w = knob ? sprite_width(knob) : 0;
    const int h = knob ? sprite_height(knob) : 0;
    if (w <= 0 || h <= 0)
        return;
    ui_hooks().select_font(KNOB_FONT);
    // Centres the text vertically using the height of "A" as the line height. For example, a
    // 20-pixel knob and an 8-pixel line put the text 6 pixels down; a line taller than the knob
    // puts it at the top.
    const int line = GaTextStringHeight("A");
    const UiRect face{static_cast<int16_t>(x), track.y1, static_cast<int16_t>(x + w - 1),
                      static_cast<int16_t>(track.y1 + h - 1)};
    draw_text_in(ui_text(TEXT_SECTION, FIRST_KNOB_TEXT + slider - 1), KNOB_FONT, TEXT_OWN_COLOURS, face.x1,
                 face.y1 + std::max(0, (h - line) / 2), face, GA_DRAW_TEXT_CENTRE);
}

// The slider under the pointer while the left button is held, and the
// value the pointer gives it.
void drag_slider()
{
    PolicyScreenState& s = policy_screen_state();
    const GaScreen& screen = ga_screen();
    if (!screen.held_left) {
        s.drag = POLICY_DRAG_NONE;
        return;
    }
    // The slider is chosen once, on the first held frame, by the pointer's height alone; a later
    // track wins if two overlap. A press that misses every track becomes POLICY_DRAG_MISSED (99)
    // and stays that way until release, so sliding onto a track while still holding grabs nothing.
    // A chosen slider keeps following the pointer even after it leaves the track vertically.
    if (s.drag == POLICY_DRAG_NONE) {
        s.drag = POLICY_DRAG_MISSED;
        for (int k = 1; k <= POLICY_SLIDERS; ++k) {
            const UiRect& track = rect(TRACK_RECTS[k - 1]);
            if (screen.pointer_y >= track.y1 && screen.pointer_y <= track.y2)
                s.drag = static_cast<uint8_t>(k);
        }
    }
    if (s.drag < 1 || s.drag > POLICY_SLIDERS)
        return;
    const UiRect& track = rect(TRACK_RECTS[s.drag - 1]);
    // Takes off half the knob's width so the knob's centre follows the pointer. For example, with
    // the track at x 100 and a 20-pixel knob, a pointer at 160 gives d = 50.
    const int d = screen.pointer_x - knob_width() / 2 - track.x1;
    // Posts every held frame, including frames where the value is unchanged.
    post(s.drag, static_cast<uint16_t>(policy_value_at(s.drag, d)));
}

} // namespace

int policy_track_travel(int slider) { return slider >= 1 && slider <= POLICY_SLIDERS ? RANGES[slider - 1].travel : 0; }

// Slider 1 or 2: d = 150 gives 50, and d = 299 gives 99; only d > 299 reaches 100. Slider 3 moves
// in steps of 66 every 20 pixels: d = 100 gives 5 * 66 + 1000 = 1330, and d = 299 gives 1924.
// Slider 4 moves in steps of 39 every 10 pixels: d = 251 gives 975. Out-of-range sliders give 0.
int policy_value_at(int slider, int d)
{
    if (slider < 1 || slider > POLICY_SLIDERS)
        return 0;
    const SliderRange& r = RANGES[slider - 1];
    if (d < 0)
        return r.least;
    if (d > r.travel)
        return r.most;
    switch (slider) {
    case 3:
        return std::clamp(d / 20 * 66, 0, 1000) + 1000;
    case 4:
        return std::clamp(d / 10 * 39, 0, 1000);
    default:
        return std::clamp(d / 3, 0, 100);
    }
}

// The inverse of policy_value_at for values it produces. For example, 1330 on slider 3 gives 330 /
// 66 * 20 = 100, which maps back to 1330. The result is clamped to the travel, so 2000 gives 300,
// drawn at 299.
int policy_knob_offset(int slider, int value)
{
    switch (slider) {
    case 1:
    case 2:
        return std::clamp(value * 3, 0, 299);
    case 3:
        return std::clamp((value - 1000) / 66 * 20, 0, 299);
    case 4:
        return std::clamp(value / 39 * 10, 0, 251);
    default:
        return 0;
    }
}

void policy_screen_step()
{
    PolicyScreenState& s = policy_screen_state();
    GaScreen& screen = ga_screen();
    // The text window is reset to the whole screen on every step, before any state draws.
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    switch (s.state) {
    case POLICY_ENTER:
        // The screen's own row with the screen's tool mode; a panel that
        // does not load whole is left at once, never drawn.
        if (!enter_panel_screen(POLICY_PANEL, FADE, POLICY_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.state = POLICY_LEAVING;
            break;
        }
        s.state = POLICY_RUNNING;
        s.drag = POLICY_DRAG_NONE;
        // Clearing the left button's press, hold and release means a button still down from the
        // opening click is not read as a drag or a button click on the first running step.
        draw_policy_screen();
        screen.release_left = 0;
        screen.held_left = 0;
        screen.press_left = 0;
        break;
    case POLICY_RUNNING:
        // The hit test can call policy_button, which may set POLICY_LEAVING; the state check that
        // follows then skips drawing for that step.
        window_button_hit_test(click_list(CLICK_LIST_POLICY));
        if (s.state == POLICY_RUNNING) {
            draw_policy_screen();
            check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_POLICY);
        }
        break;
    // Leaving takes one extra step; the leave command is posted from the step after this one, and
    // then on every step while the state stays past POLICY_LEAVING.
    case POLICY_LEAVING:
        s.state = POLICY_LEFT;
        break;
    default:
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        break;
    }
    // A close key acts only in POLICY_ENTER or POLICY_RUNNING, and is checked after the switch, so
    // a screen entered on this step still leaves on the next.
    if (close_screen_on_key() && s.state < POLICY_LEAVING)
        s.state = POLICY_LEAVING;
}

// Every index, including unknown ones, plays the click sound.
void policy_button(int index)
{
    switch (index) {
    case 0:
        post(POLICY_SWITCH, 1);
        break;
    case 1:
        post(POLICY_SWITCH, 0);
        break;
    case 2:
        policy_screen_state().state = POLICY_LEAVING;
        break;
    default:
        break;
    }
    sound_hooks().play_world_sound(Sound::CLICK);
}

void draw_policy_screen()
{
    const Rodadezi* h = rodadezi_record(local_player());
    GaScreen& screen = ga_screen();
    // Without the local record, a work buffer or a shown panel, nothing is drawn and drag_slider
    // is not reached either; drags are followed only from here.
    if (!h || !screen.work_buffer || !panel_screen_shown())
        return;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // The panel background is copied over the whole work buffer first, so every draw below starts
    // from a clean picture.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    for (int i = 0; i < static_cast<int>(sizeof LABEL_RECTS / sizeof LABEL_RECTS[0]); ++i) {
        const UiRect& r = rect(LABEL_RECTS[i]);
        draw_text_in(ui_text(TEXT_SECTION, i), LABEL_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_CENTRE);
    }
    for (int k = 1; k <= POLICY_SLIDERS; ++k)
        draw_knob(k, slider_value(*h, k));
    const UiRect& sw = rect(UI_RECT_POL_SWITCH);
    draw_sprite_clipped(panel_sheet_sprite(h->policy_flag ? POLICY_SPRITE_SWITCH_YES : POLICY_SPRITE_SWITCH_NO), sw.x1,
                        sw.y1, screen_rect());
    if (screen.held_left) {
        const ClickRegion* list = click_list(CLICK_LIST_POLICY);
        draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
    }
    // The drag is handled after the knobs are drawn. A value posted this step is therefore drawn
    // from the record on a later step, not in this picture.
    drag_slider();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
}
