/*
 * Runs the research panel screen. Setup enters the panel, clears any refusal, rests the button
 * repeat, starts the research hum on the crowd channel and clears the research-done flag. Running
 * draws the machines, the five categories and the total every step; held lower/raise buttons act
 * under the repeat rule, and a release goes through window_button_hit_test. Leaving posts
 * CMD_LEAVE_PANEL_SCREEN and stops the hum on every step. Shares change only by posting
 * CMD_SET_RESEARCH_SHARE with the category and the new share, which research_raised_share and
 * research_lowered_share work out from the local record.
 */
#include "game/ui/screens/research_screen.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/research.h"
#include "game/sim/screen_flags.h"
#include "game/sim/sim_state.h"
#include "game/ui/button_repeat.h"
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

ResearchScreenState& research_screen_state()
{
    // Starts zeroed, at RESEARCH_SETUP.
    static ResearchScreenState state;
    return state;
}

void research_screen_state_reset() { research_screen_state() = ResearchScreenState{}; }

namespace {

constexpr int FONT = 9;
constexpr int NAMES_SECTION = 16;
constexpr int TOTAL_TEXT = 6;
constexpr int EXHAUSTED_SECTION = 2;
constexpr int EXHAUSTED_TEXT = 20;
constexpr uint8_t EXHAUSTED_BOX = 11;
constexpr int FADE = 1;
// Click region indices: 0 closes, 1 to 5 lower categories 0 to 4, and 6 to 10 raise them.
constexpr int FIRST_LOWER = 1;
constexpr int FIRST_RAISE = 6;

constexpr int NAME_RECTS[RESEARCH_CATEGORIES] = {UI_RECT_RES_NAME_0, UI_RECT_RES_NAME_1, UI_RECT_RES_NAME_2,
                                                 UI_RECT_RES_NAME_3, UI_RECT_RES_NAME_4};
constexpr int FIGURE_RECTS[RESEARCH_CATEGORIES] = {UI_RECT_RES_FIGURE_0, UI_RECT_RES_FIGURE_1, UI_RECT_RES_FIGURE_2,
                                                   UI_RECT_RES_FIGURE_3, UI_RECT_RES_FIGURE_4};
constexpr int BAR_RECTS[RESEARCH_CATEGORIES] = {UI_RECT_RES_BAR_0, UI_RECT_RES_BAR_1, UI_RECT_RES_BAR_2,
                                                UI_RECT_RES_BAR_3, UI_RECT_RES_BAR_4};

// Rectangles of the 640 x 480 layout, which the panel screens always use.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// An exhausted category is left out of every share sum, refuses every click, and shows text in
// place of its figure and bar.
bool exhausted(const Rodadezi& h, int q) { return h.research_allocation[q] == RESEARCH_EXHAUSTED; }

// The row the category's points go to now, as the daily research step
// chooses it; 0 none.
int current_item(int player, const Rodadezi& h, int q)
{
    // The focus category's item is the network game's `open` value or the simulation's focus
    // disease. Anything outside 1 to DISEASE_COUNT - 1 counts as no item.
    if (q == RESEARCH_FOCUS) {
        const int focus = is_network_game() ? h.open : sim_state().focus_disease;
        return focus > 0 && focus < DISEASE_COUNT ? focus : 0;
    }
    int row = pick_cheapest_research(player, q);
    // When the drugs category has no row, a second pick is tried with RESEARCH_CATEGORIES as the
    // category.
    if (row == 0 && q == RESEARCH_DRUGS)
        row = pick_cheapest_research(player, RESEARCH_CATEGORIES);
    return row > 0 && row < DISEASE_COUNT ? row : 0;
}

// Draws one category: its name, then either the exhausted box and text or the share figure and the
// progress bar.
void draw_category(int player, const Rodadezi& h, int q)
{
    const UiRect& name = rect(NAME_RECTS[q]);
    draw_text_in(ui_text(NAMES_SECTION, q), FONT, TEXT_OWN_COLOURS, name.x1, name.y1, name, GA_DRAW_TEXT_LEFT);
    const UiRect& figure = rect(FIGURE_RECTS[q]);
    const UiRect& bar = rect(BAR_RECTS[q]);
    if (exhausted(h, q)) {
        fill_box_in(figure.x1, figure.y1, figure.x2, figure.y2, EXHAUSTED_BOX, screen_rect());
        draw_text_in(ui_text(EXHAUSTED_SECTION, EXHAUSTED_TEXT), FONT, TEXT_OWN_COLOURS, bar.x1, bar.y1, bar,
                     GA_DRAW_TEXT_LEFT);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", h.research_allocation[q]);
    draw_text_in(text, FONT, TEXT_OWN_COLOURS, figure.x1, figure.y1, figure, GA_DRAW_TEXT_CENTRE);
    const int item = current_item(player, h, q);
    // A machine's points are kept on the first row naming it, whichever row
    // the category works on.
    const int length =
        research_bar_length(item ? h.research_points[research_points_row(item)] : 0, h.research_needed[q]);
    // The bar is drawn in 5-pixel pieces starting at each multiple of 5 below the length, so it
    // rounds up. For example, 7 pixels gives pieces at 0 and 5 (10 pixels drawn), 290 gives 58
    // pieces, and 0 or -1 draws none.
    for (int x = 0; x < length; x += RESEARCH_BAR_PIECE)
        draw_sprite_clipped(panel_sheet_sprite(RESEARCH_SPRITE_BAR), bar.x1 + x, bar.y1, screen_rect());
}

void draw_research_screen(int player, const Rodadezi& h)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_RESEARCH);
    // Both machines show the same frame, and each frame lasts two counts. For example, frame count
    // 17 gives 8 % 8 = frame 0.
    const int f = static_cast<int>(ui_hooks().frame_count() / 2 % RESEARCH_MACHINE_FRAMES);
    const UiRect& a = rect(UI_RECT_RES_MACHINE_A);
    const UiRect& b = rect(UI_RECT_RES_MACHINE_B);
    draw_sprite_clipped(panel_sheet_sprite(RESEARCH_SPRITE_MACHINE_A + f), a.x1, a.y1, screen_rect());
    draw_sprite_clipped(panel_sheet_sprite(RESEARCH_SPRITE_MACHINE_B + f), b.x1, b.y1, screen_rect());
    for (int q = 0; q < RESEARCH_CATEGORIES; ++q)
        draw_category(player, h, q);
    const UiRect& label = rect(UI_RECT_RES_TOTAL_LABEL);
    draw_text_in(ui_text(NAMES_SECTION, TOTAL_TEXT), FONT, TEXT_OWN_COLOURS, label.x1, label.y1, label,
                 GA_DRAW_TEXT_LEFT);
    const UiRect& total = rect(UI_RECT_RES_TOTAL);
    char text[16];
    // -1 excludes no category, so this is the total of every non-exhausted share.
    std::snprintf(text, sizeof text, "%d", research_share_sum(h, -1));
    draw_text_in(text, FONT, TEXT_OWN_COLOURS, total.x1, total.y1, total, GA_DRAW_TEXT_CENTRE);
}

void refuse()
{
    if (refusal_sounds())
        sound_hooks().play_world_sound(Sound::REFUSED);
}

// The held buttons act every frame under the repeat rule; a frame without
// a held button or a release puts the step back at rest (a release does
// so after its click).
void held_buttons(const ClickRegion* list)
{
    const GaScreen& screen = ga_screen();
    // -1 when the button is not held, so only a held pointer over a lower or raise button (1 to
    // 10) acts here. The close button (0) acts only on release, through the hit test.
    const int under = screen.held_left ? click_region_at(list, screen.pointer_x, screen.pointer_y) : -1;
    if (under >= FIRST_LOWER && under < FIRST_RAISE + RESEARCH_CATEGORIES) {
        // Called on every held frame; research_screen_click itself decides, through repeat_due,
        // whether this frame changes anything.
        research_screen_click(under);
        draw_pressed_region(list, under);
    } else if (!screen.held_left && !screen.release_left) {
        repeat_rest(ui_hooks().frame_time());
    }
}

} // namespace

int research_bar_length(int32_t gathered, int32_t needed)
{
    if (needed <= 0)
        return -1;
    // Computed in 64 bits so that large point totals times 290 cannot overflow. For example, 50
    // gathered of 200 needed gives 14500 / 200 = 72; negative results give 0, and anything past
    // the end is clamped to 290.
    const int64_t length = int64_t{gathered} * RESEARCH_BAR_LENGTH / needed;
    return length < 0 ? 0 : length > RESEARCH_BAR_LENGTH ? RESEARCH_BAR_LENGTH : static_cast<int>(length);
}

int research_share_sum(const Rodadezi& h, int except)
{
    int sum = 0;
    for (int q = 0; q < RESEARCH_CATEGORIES; ++q)
        if (q != except && !exhausted(h, q))
            sum += h.research_allocation[q];
    return sum;
}

int research_raised_share(const Rodadezi& h, int category, int amount)
{
    if (category < 0 || category >= RESEARCH_CATEGORIES || exhausted(h, category))
        return -1;
    // Refused once the category and the others already make 100 or more. Otherwise the raise is
    // capped so the total reaches exactly 100. For example, others 80, share 15 and amount 10 ask
    // for 25, which is capped to 20.
    const int others = research_share_sum(h, category);
    const int share = h.research_allocation[category];
    if (others + share > 99)
        return -1;
    const int raised = share + amount;
    return others + raised > 100 ? 100 - others : raised;
}

int research_lowered_share(const Rodadezi& h, int category, int amount)
{
    if (category < 0 || category >= RESEARCH_CATEGORIES || exhausted(h, category))
        return -1;
    const int share = h.research_allocation[category];
    // Refused only at 0. Otherwise the result is floored at 0: share 3 lowered by 5 gives 0.
    if (share == 0)
        return -1;
    return share - amount < 0 ? 0 : share - amount;
}

void research_screen_step()
{
    ResearchScreenState& s = research_screen_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    const ClickRegion* list = click_list(CLICK_LIST_RESEARCH);
    switch (s.step) {
    case RESEARCH_SETUP:
        if (!enter_panel_screen(RESEARCH_PANEL, FADE, RESEARCH_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = RESEARCH_LEAVING;
            break;
        }
        s.step = RESEARCH_RUNNING;
        refusal_cleared();
        repeat_rest(ui_hooks().frame_time());
        // The hum that the leaving branch stops with stop_channel_sound.
        sound_hooks().play_sound_effect(SOUND_CROWD, Sound::RESEARCH_HUM, -1, -1);
        screen_flags().research_done = 0;
        break;
    case RESEARCH_RUNNING:
        break;
    // Leaving returns before any drawing or input, and repeats the leave post and the sound stop
    // on every step while it lasts.
    default:
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        ui_hooks().stop_channel_sound(SOUND_CROWD, Sound::RESEARCH_HUM);
        return;
    }
    const int player = local_player();
    const Rodadezi* h = rodadezi_record(player);
    // Drawing and input happen only while running with the local record, a work buffer and a shown
    // panel.
    if (s.step == RESEARCH_RUNNING && h && screen.work_buffer && panel_screen_shown()) {
        draw_research_screen(player, *h);
        held_buttons(list);
        if (screen.release_left) {
            // A non-negative hit clears the refusal and rests the repeat, so the next press starts
            // a fresh repeat.
            const int hit = window_button_hit_test(list);
            if (hit >= 0) {
                refusal_cleared();
                repeat_rest(ui_hooks().frame_time());
            }
        }
        // The button latches are cleared on every step that drew, so a press or release is seen by
        // one step only.
        screen.press_left = 0;
        screen.release_left = 0;
        screen.press_right = 0;
        screen.release_right = 0;
    }
    // The close key is honoured only while running, and moves to leaving.
    if (close_screen_on_key() && s.step == RESEARCH_RUNNING)
        s.step = RESEARCH_LEAVING;
}

void research_screen_click(int index)
{
    // Index 0 closes at once with the close sound, without the repeat rule.
    if (index == 0) {
        research_screen_state().step = RESEARCH_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
        return;
    }
    const bool raise = index >= FIRST_RAISE;
    const int q = raise ? index - FIRST_RAISE : index - FIRST_LOWER;
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h || q < 0 || q >= RESEARCH_CATEGORIES || exhausted(*h, q))
        return;
    // A refusal is known before the repeat: it sounds once a press.
    if ((raise ? research_raised_share(*h, q, 1) : research_lowered_share(*h, q, 1)) < 0) {
        refuse();
        return;
    }
    // The refusal checks above do not depend on the amount, so a press that gets past them always
    // yields a share of 0 or more below.
    if (!repeat_due(ui_hooks().frame_time()))
        return;
    const int amount = repeat_amount();
    const int share = raise ? research_raised_share(*h, q, amount) : research_lowered_share(*h, q, amount);
    // The category goes in a1 and the new share, not the change, in a2.
    ui_hooks().post_local_command(CMD_SET_RESEARCH_SHARE, static_cast<uint16_t>(q), static_cast<uint16_t>(share));
    sound_hooks().play_world_sound(Sound::CLICK);
}
