/*
 * Runs the year-end awards screen as a step machine called once a frame. A setup step enters the
 * league or the items panel; the matching shown step copies the panel background into the work
 * buffer, draws over it and hit-tests the awards click list, whose buttons reach awards_buttons.
 * fill_award_slots packs the year's non-empty trophy and award rows into the state's fixed slots
 * once, at league setup. leave_awards_screen marks the screen sent and either finishes it at once
 * or posts a pause toggle. The screen then waits until no player is watching, and the done step
 * resets the state and hands back to the level end or the game.
 */
#include "game/ui/screens/awards_screen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/sim_state.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"

AwardsScreenState& awards_screen_state()
{
    static AwardsScreenState state;
    return state;
}

void awards_screen_state_reset() { awards_screen_state() = AwardsScreenState{}; }

namespace {

constexpr int FONT = 16;
constexpr int DETAIL_FONT = 18;
constexpr int TROPHY_FONT = 17;
constexpr int INTERFACE_SECTION = 31;
constexpr int TITLE_STRING = 20;
constexpr int LEAGUE_SECTION = 25;
constexpr int TROPHY_SECTION = 26;
constexpr int AWARD_SECTION = 54;
constexpr int POOR_MARK_SECTION = 55;
constexpr int EFFECT_SECTION = 62;
constexpr int FADE = 1;
constexpr int FIRST_YEAR = 1999;
constexpr int TROPHY_RATS = 5;
constexpr int TROPHY_SHOOTING = 6;
constexpr int LEVEL_END_AFTER_AWARDS = 3;

// Rect ids indexed by award slot; the sixth slot is swapped for an alternative rect when all
// trophy slots are filled.
constexpr int AWARD_RECTS[AWARD_SLOTS] = {UI_RECT_AWD_AWARD_0, UI_RECT_AWD_AWARD_1, UI_RECT_AWD_AWARD_2,
                                          UI_RECT_AWD_AWARD_3, UI_RECT_AWD_AWARD_4, UI_RECT_AWD_AWARD_5};
constexpr int TROPHY_RECTS[TROPHY_SLOTS] = {UI_RECT_AWD_TROPHY_0, UI_RECT_AWD_TROPHY_1, UI_RECT_AWD_TROPHY_2};
constexpr int CATEGORY_RECTS[LEAGUE_SHOWN] = {UI_RECT_AWD_CAT_0, UI_RECT_AWD_CAT_1, UI_RECT_AWD_CAT_2,
                                              UI_RECT_AWD_CAT_3, UI_RECT_AWD_CAT_4, UI_RECT_AWD_CAT_5};

// Only the high-resolution layout is read, matching enter, which always asks for PANEL_MODE_HIGH.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// Turns a width and height into inclusive corners: box(224, 30, 192, 22) gives x2 415 and y2 51.
UiRect box(int x, int y, int w, int h)
{
    return UiRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w - 1),
                  static_cast<int16_t>(y + h - 1)};
}

void draw_sprite_at(int sprite, const UiRect& r)
{
    // Only the rect's top-left corner is used, and the clip is the whole screen, not the rect.
    draw_sprite_clipped(panel_sheet_sprite(sprite), r.x1, r.y1, screen_rect());
}

// Whether a hospital takes part in the league: every player with a type in
// a single-player game, the active players in a network game.
bool in_league(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    // A player with no record never counts as taking part.
    if (!h)
        return false;
    return is_network_game() ? h->in_game == IN_GAME : h->player_type != 0;
}

void draw_league()
{
    ui_hooks().select_font(FONT);
    // One text line's height in FONT, measured on "A"; it centres the title and steps each league
    // row.
    const int line = GaTextStringHeight("A");
    char title[96];
    // The year comes from whole years of months: month_index 30 gives 30 / 12 + 1999 = 2001,
    // padded to four digits.
    std::snprintf(title, sizeof title, "%s %4.4d", ui_text(INTERFACE_SECTION, TITLE_STRING),
                  sim_state().month_index / 12 + FIRST_YEAR);
    for (char* c = title; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // The title band sits around y 36: with a 14-pixel line its top is at 29.
    const UiRect t = box(224, 36 - line / 2, 192, 22);
    draw_text_in(title, FONT, TEXT_OWN_COLOURS, t.x1, t.y1, t, GA_DRAW_TEXT_CENTRE);
    const LeagueTables& league = league_tables();
    for (int j = 0; j < LEAGUE_SHOWN; ++j) {
        const UiRect& r = rect(CATEGORY_RECTS[j]);
        draw_text_in(ui_text(LEAGUE_SECTION, j), FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_CENTRE);
        // Rows start one line plus 4 pixels below the category heading.
        int y = r.y1 + line + 4;
        // By index and by value: the tables are packed.
        for (size_t k = 0; k < sizeof league.entries[j] / sizeof league.entries[j][0]; ++k) {
            const uint32_t entry = league.entries[j][k];
            const int p = league_player(entry);
            // A player outside the league takes no row, so the shown rows stay packed together.
            if (!in_league(p))
                continue;
            const UiRect band{r.x1, static_cast<int16_t>(y), r.x2, static_cast<int16_t>(y + line - 1)};
            draw_text_in(rodadezi_record(p)->name, FONT, TEXT_OWN_COLOURS, r.x1 + 4, y, band, GA_DRAW_TEXT_LEFT);
            char figure[16];
            std::snprintf(figure, sizeof figure, "%d", static_cast<int>(league_figure(entry)));
            // The figure is right-aligned 4 pixels in from the rect's edge, mirroring the name's
            // 4-pixel indent.
            const UiRect right{r.x1, band.y1, static_cast<int16_t>(r.x2 - 4), band.y2};
            draw_text_in(figure, FONT, TEXT_OWN_COLOURS, r.x1, y, right, GA_DRAW_TEXT_RIGHT);
            y += line;
        }
    }
}

void draw_detail(const AwardsScreenState& s)
{
    if (s.detail_kind == DETAIL_AWARD || s.detail_kind == DETAIL_POOR_MARK) {
        // An index at or past the filled count draws nothing.
        if (s.detail_index >= s.award_count)
            return;
        const AwardRow& a = s.awards[s.detail_index];
        const UiRect text = box(238, 115, 154, 187);
        // The three detail sprites are stacked at one rect, and the poor-mark badge is drawn over
        // them.
        for (int k = 0; k < 3; ++k)
            draw_sprite_at(AWARDS_SPRITE_AWARD_DETAIL + k, rect(UI_RECT_AWD_HIDE_AWARD));
        if (s.detail_kind == DETAIL_POOR_MARK)
            draw_sprite_at(AWARDS_SPRITE_POOR_BADGE, rect(UI_RECT_AWD_HIDE_AWARD));
        const int section = s.detail_kind == DETAIL_AWARD ? AWARD_SECTION : POOR_MARK_SECTION;
        draw_text_in(ui_text(section, a.text), DETAIL_FONT, TEXT_OWN_COLOURS, text.x1, text.y1, text,
                     GA_DRAW_TEXT_CENTRE);
        char value[96];
        // award_value_text puts a plus only before a positive amount.
        award_value_text(value, sizeof value, ui_text(EFFECT_SECTION, a.money), a.amount);
        const UiRect v = box(238, 302, 154, 38);
        draw_text_in(value, DETAIL_FONT, TEXT_OWN_COLOURS, v.x1, v.y1, v, GA_DRAW_TEXT_CENTRE);
    } else if (s.detail_kind == DETAIL_TROPHY) {
        if (s.detail_index >= s.trophy_count)
            return;
        const TrophyRow& t = s.trophies[s.detail_index];
        for (int k = 0; k < 4; ++k)
            draw_sprite_at(AWARDS_SPRITE_TROPHY_DETAIL + k, rect(UI_RECT_AWD_HIDE_TROPHY));
        const AwardRows& rows = award_rows();
        // The trophy text gets one number only for the rats trophy (rats shot) and for shooting
        // with a positive percentage; otherwise the span is empty.
        FormatArg args[1] = {FormatArg::number(0)};
        int count = 0;
        if (t.kind == TROPHY_RATS) {
            args[0] = FormatArg::number(rows.rats_shot);
            count = 1;
        } else if (t.kind == TROPHY_SHOOTING && rows.shooting_percentage > 0) {
            args[0] = FormatArg::number(rows.shooting_percentage);
            count = 1;
        }
        char text[256];
        format_text(text, sizeof text, ui_text(TROPHY_SECTION, t.text), std::span<const FormatArg>(args, count));
        const UiRect a = box(225, 106, 180, 224);
        draw_text_in(text, TROPHY_FONT, TEXT_OWN_COLOURS, a.x1, a.y1, a, GA_DRAW_TEXT_CENTRE);
        const UiRect b = box(215, 336, 206, 20);
        draw_text_in(ui_text(EFFECT_SECTION, t.money), TROPHY_FONT, TEXT_OWN_COLOURS, b.x1, b.y1, b,
                     GA_DRAW_TEXT_CENTRE);
        char value[16];
        // The trophy amount is printed with a leading plus whatever its sign.
        std::snprintf(value, sizeof value, "+%d", static_cast<int>(t.amount));
        const UiRect c = box(215, 370, 206, 20);
        draw_text_in(value, TROPHY_FONT, TEXT_OWN_COLOURS, c.x1, c.y1, c, GA_DRAW_TEXT_CENTRE);
    }
}

void draw_items(const AwardsScreenState& s)
{
    // Trophy sprites are consecutive from AWARDS_SPRITE_TROPHY, one per filled slot.
    for (int i = 0; i < s.trophy_count; ++i)
        draw_sprite_at(AWARDS_SPRITE_TROPHY + i, rect(TROPHY_RECTS[i]));
    for (int j = 0; j < s.award_count; ++j) {
        const int place =
            j == AWARD_SLOTS - 1 && s.trophy_count == TROPHY_SLOTS ? UI_RECT_AWD_AWARD_5_ALT : AWARD_RECTS[j];
        // Slot, frame, then medal, in that order, so the medal lands on top.
        draw_sprite_at(AWARDS_SPRITE_SLOT + j, rect(place));
        draw_sprite_at(AWARDS_SPRITE_FRAME, rect(place));
        draw_sprite_at(s.awards[j].sign == POOR_MARK ? AWARDS_SPRITE_POOR_MEDAL : AWARDS_SPRITE_MEDAL, rect(place));
    }
    // The detail comes after the items so it covers them.
    draw_detail(s);
    if (s.trophy_count >= 2)
        draw_sprite_at(AWARDS_SPRITE_MARKER, rect(UI_RECT_AWD_MARKER));
}

void draw_regions(const AwardsScreenState& s)
{
    const GaScreen& screen = ga_screen();
    const ClickRegion* list = click_list(CLICK_LIST_AWARDS);
    // The region under the pointer looks pressed while the left button is held; once the leave is
    // sent, region 0 stays pressed.
    if (screen.held_left)
        draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
    if (s.sent)
        draw_pressed_region(list, 0);
}

void count_idle(AwardsScreenState& s)
{
    // AWARDS_IDLE_FRAMES frames without pointer movement leave the screen with the closing sound,
    // as a close would.
    if (count_screen_idle(&s.pointer_x, &s.pointer_y, &s.idle, AWARDS_IDLE_FRAMES))
        leave_awards_screen(true);
}

bool enter(int panel)
{
    AwardsScreenState& s = awards_screen_state();
    // The countdown restarts from the current pointer position so the first frame is not counted
    // as movement, and the latched left release is cleared so the opening click does not act on
    // the new screen.
    s.idle = AWARDS_IDLE_FRAMES;
    s.pointer_x = ga_screen().pointer_x;
    s.pointer_y = ga_screen().pointer_y;
    ga_screen().release_left = 0;
    return enter_panel_screen(panel, FADE, AWARDS_TOOL_MODE, 0, PANEL_MODE_HIGH);
}

} // namespace

void fill_award_slots(const AwardRows& rows, AwardsScreenState& s)
{
    // Rows with text 0 are skipped and the rest packed in order; any beyond the slot counts are
    // dropped. Trophy texts 0, 7, 0, 9 fill two slots, with 7 and 9.
    s.award_count = 0;
    s.trophy_count = 0;
    for (const TrophyRow& t : rows.trophies)
        if (t.text != 0 && s.trophy_count < TROPHY_SLOTS)
            s.trophies[s.trophy_count++] = t;
    for (const AwardRow& a : rows.awards)
        if (a.text != 0 && s.award_count < AWARD_SLOTS)
            s.awards[s.award_count++] = a;
}

int32_t league_figure(uint32_t entry)
{
    // Bit 26 is the sign: when set, every bit outside LEAGUE_VALUE_MAX is filled with ones so the
    // figure comes out negative.
    const uint32_t v = league_value(entry) & LEAGUE_VALUE_MAX;
    return (v & (1u << 26)) ? static_cast<int32_t>(v | ~LEAGUE_VALUE_MAX) : static_cast<int32_t>(v);
}

void award_value_text(char* out, int size, const char* effect, int value)
{
    // Effect "Cash" with 500 gives "Cash\n+500", with -200 "Cash\n-200"; a null effect leaves the
    // first line empty.
    std::snprintf(out, static_cast<size_t>(size), value > 0 ? "%s\n+%d" : "%s\n%d", effect ? effect : "", value);
}

void leave_awards_screen(bool sound)
{
    AwardsScreenState& s = awards_screen_state();
    // A second close, key or idle timeout while the leave is pending does nothing.
    if (s.sent)
        return;
    s.sent = 1;
    if (sound)
        sound_hooks().play_world_sound(Sound::CLOSE);
    // Dialog 13 is no year end: nobody else watches and the game was not
    // paused for it.
    if (ui_hooks().players_watching() < 0) {
        s.step = AWARDS_DONE;
        return;
    }
    // The pause toggle goes out, and awards_screen finishes once players_watching reaches 0.
    ui_hooks().post_local_command(CMD_TOGGLE_PAUSE, 0, 0);
}

void awards_screen()
{
    AwardsScreenState& s = awards_screen_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    // Without a work buffer or a shown panel, steps still advance and buttons are still
    // hit-tested; only drawing is skipped.
    const bool drawn = screen.work_buffer && panel_screen_shown();
    // The setup steps skip the copy because enter shows the background itself.
    if (drawn && s.step != AWARDS_LEAGUE_SETUP && s.step != AWARDS_ITEMS_SETUP) {
        GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
        GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    }
    ui_hooks().select_font(FONT);
    // Once every player watching has left, the screen is done this frame.
    if ((s.step == AWARDS_LEAGUE_SHOWN || s.step == AWARDS_ITEMS_SHOWN) && s.sent && ui_hooks().players_watching() == 0)
        s.step = AWARDS_DONE;
    switch (s.step) {
    case AWARDS_LEAGUE_SETUP:
        s.detail_kind = DETAIL_NONE;
        // Slots are filled only here, so switching between the panels keeps the same rows.
        fill_award_slots(award_rows(), s);
        // A panel that does not load still leaves through the players'
        // count, so the year end goes on.
        enter(LEAGUE_PANEL);
        s.step = AWARDS_LEAGUE_SHOWN;
        break;
    case AWARDS_ITEMS_SETUP:
        enter(AWARDS_PANEL);
        // The detail is cleared each time the items panel is entered.
        s.detail_kind = DETAIL_NONE;
        s.step = AWARDS_ITEMS_SHOWN;
        break;
    case AWARDS_LEAGUE_SHOWN:
        if (drawn)
            draw_league();
        window_button_hit_test(click_list(CLICK_LIST_AWARDS));
        if (drawn)
            draw_regions(s);
        break;
    case AWARDS_ITEMS_SHOWN:
        if (drawn)
            draw_items(s);
        window_button_hit_test(click_list(CLICK_LIST_AWARDS));
        if (drawn)
            draw_regions(s);
        break;
    default: {
        // AWARDS_DONE and any unknown step land here: the state is set back to league setup with
        // sent cleared, ready for the next year end.
        s.step = AWARDS_LEAGUE_SETUP;
        s.sent = 0;
        // A watching count of zero or more means a year end that continues the level end; below
        // zero, the panel screen is left by a posted command.
        const bool level_end = ui_hooks().players_watching() >= 0;
        if (level_end) {
            leave_panel_screen(0, 1, 1);
            ui_hooks().continue_level_end(LEVEL_END_AFTER_AWARDS);
        } else {
            ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        }
        return;
    }
    }
    // Only the shown steps take the close keys and count idle frames.
    if ((s.step == AWARDS_LEAGUE_SHOWN || s.step == AWARDS_ITEMS_SHOWN)) {
        // The close key plays the leaving sound itself.
        if (close_screen_on_key())
            leave_awards_screen(false);
        count_idle(s);
    }
}

void awards_buttons(int index)
{
    AwardsScreenState& s = awards_screen_state();
    // Index 0 closes, 1 switches panels, 2 and 3 hide the award or the trophy detail, 4 to 9 open
    // an award and 10 to 12 a trophy; anything else is ignored.
    if (index == 0) {
        leave_awards_screen(true);
        return;
    }
    const bool items = s.step == AWARDS_ITEMS_SHOWN;
    if (index == 1) {
        // Going through a setup step makes the next frame enter the other panel.
        s.step = items ? AWARDS_LEAGUE_SETUP : AWARDS_ITEMS_SETUP;
    } else if (index == 2 || index == 3) {
        // Each hides only the detail it belongs to.
        const bool award = s.detail_kind == DETAIL_AWARD || s.detail_kind == DETAIL_POOR_MARK;
        if (!items || (index == 2 ? !award : s.detail_kind != DETAIL_TROPHY))
            return;
        s.detail_kind = DETAIL_NONE;
    } else if (index >= 4 && index < 4 + AWARD_SLOTS) {
        const int slot = index - 4;
        // A click on an unfilled slot, or while the league shows, is ignored without the confirm
        // sound.
        if (!items || slot >= s.award_count)
            return;
        s.detail_kind = s.awards[slot].sign == POOR_MARK ? DETAIL_POOR_MARK : DETAIL_AWARD;
        s.detail_index = static_cast<uint8_t>(slot);
    } else if (index >= 10 && index < 10 + TROPHY_SLOTS) {
        const int slot = index - 10;
        if (!items || slot >= s.trophy_count)
            return;
        s.detail_kind = DETAIL_TROPHY;
        s.detail_index = static_cast<uint8_t>(slot);
    } else {
        return;
    }
    // Only accepted clicks reach the confirm sound.
    sound_hooks().play_world_sound(Sound::CONFIRM);
}
