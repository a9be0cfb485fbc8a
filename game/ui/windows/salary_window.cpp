/*
 * Runs the staff pay claim window: open_staff_manage_window picks a request for one staff member
 * and keeps it in the shared window words (choice is the staff thing, chosen_room_kind the reason,
 * item the amount or, for poaching, the poaching player, and edit_object_kind records whether the
 * picture view is open). draw_salary_window opens the picture view on its first call, then draws
 * the staff card and request text each frame. The accept and refuse buttons post local commands
 * that match the reason.
 */
#include "game/ui/windows/salary_window.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/sim/level_tables.h"
#include "game/sim/staff.h"
#include "game/ui/staff_card.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int DIRTY_FRAMES = 3;
constexpr int SECTION_REQUESTS = 2;
constexpr int TEXT_FONT = 1;
constexpr int PLAYERS = 4;
constexpr int LOW_FIRST_SPRITE = 439;
constexpr int SPRITE_SKILL = 11;
constexpr int SPRITE_FIRST_ICON = 12;

// At the low size the window's sprites start at 439, so each role is offset by that amount.
int sprite(int role) { return window_tables().current == TABLES_LOW ? LOW_FIRST_SPRITE + role : role; }

Thing* shown_staff()
{
    Thing* t = thing_record(window_state().choice);
    return t && t->kind == THING_STAFF ? t : nullptr;
}

void post(int code, int arg1, int arg2)
{
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

// The player whose hospital poaches him: his mark names exactly one player
// who may be tested (in a network game the active ones, else player 0).
int poaching_player(const Thing& t)
{
    // Each player's mark is one bit, and only an exact match counts: marks 0b0100 give player 2
    // when slot 2 is active, and marks 0b0110 give no one.
    for (int p = 0; p < PLAYERS; ++p) {
        const bool testable = is_network_game() ? slot_active(p) : p == 0;
        if (testable && t.staff.poach_marks == (1u << p))
            return p;
    }
    return -1;
}

uint16_t share_of_wage(const Thing& t)
{
    const int32_t r = random_between_secondary(10, 30);
    // Uses 64-bit arithmetic so the product cannot overflow; a wage of 200 with r = 15 gives 30.
    return static_cast<uint16_t>(int64_t{t.staff.wage} * r / 100);
}

void clear_latches()
{
    GaScreen& g = ga_screen();
    // Clears all press and release latches after an answer, so the same click is not read again.
    g.press_left = g.press_right = 0;
    g.release_left = g.release_right = 0;
}

void accept()
{
    const WindowState& w = window_state();
    const Thing* t = shown_staff();
    const uint16_t staff = w.choice;
    switch (w.chosen_room_kind) {
    // Accepting a resignation posts the same refusal command as turning down a raise.
    case REASON_RESIGNS:
        post(CMD_REFUSE_RAISE, staff, 0);
        break;
    case REASON_RAISE_TIRED:
    case REASON_RAISE_UNHAPPY:
    case REASON_UNDERPAID:
        post(CMD_GRANT_RAISE, staff, w.item);
        break;
    case REASON_POACHED:
        if (t)
            post(CMD_GRANT_RAISE, staff, static_cast<uint16_t>(t->staff.wage * 2));
        break;
    case REASON_BONUS_TIRED:
    case REASON_BONUS_UNHAPPY:
    case REASON_BONUS:
        post(CMD_GRANT_BONUS, staff, w.item);
        break;
    default:
        break;
    }
    // Plays on every accept, whatever the reason.
    play(Sound::PAY_AGREED);
}

void request_text(const Thing& t, char* out, int size)
{
    const WindowState& w = window_state();
    const int32_t amount = w.item;
    // Arguments are the amount asked for and the wage after it; count says how many of them the
    // text entry uses.
    FormatArg args[2] = {FormatArg::number(amount), FormatArg::number(t.staff.wage + amount)};
    int count = 0;
    switch (w.chosen_room_kind) {
    case REASON_RAISE_TIRED:
    case REASON_RAISE_UNHAPPY:
        count = 2;
        break;
    case REASON_BONUS_TIRED:
    case REASON_BONUS_UNHAPPY:
    case REASON_UNDERPAID:
    case REASON_BONUS:
        count = 1;
        break;
    case REASON_POACHED: {
        const Rodadezi* h = rodadezi_record(w.item);
        // For poaching, the arguments become the doubled wage and the name from the record that
        // item indexes, or an empty name when there is no record.
        args[0] = FormatArg::number(t.staff.wage * 2);
        args[1] = FormatArg::string(h ? h->name : "");
        count = 2;
        break;
    }
    default:
        break;
    }
    // The text entry is chosen by the reason code, so each reason has its own wording; resignation
    // uses no arguments.
    format_text(out, static_cast<size_t>(size), ui_text(SECTION_REQUESTS, w.chosen_room_kind),
                std::span<const FormatArg>(args, static_cast<size_t>(count)));
}

} // namespace

SalaryWindowState& salary_window_state()
{
    static SalaryWindowState state;
    return state;
}

void salary_window_state_reset() { salary_window_state() = SalaryWindowState{}; }

SalaryRequest choose_salary_request(const Thing& t)
{
    const LevelTables& tables = level_tables();
    // Checks run in priority order: poaching, then more than five claims, then underpaid, then
    // tired, then unhappy, and a bonus when none of these applies.
    if (const int p = poaching_player(t); p >= 0)
        return {REASON_POACHED, static_cast<uint16_t>(p)};
    if (t.staff.claims_made > 5)
        return {REASON_RESIGNS, 0};
    if (t.staff.wage_asked > t.staff.wage) {
        const int64_t expected = t.staff.wage_asked;
        // Asks for the shortfall plus 10% of the asked wage: asked 300 with wage 250 gives 50 + 30
        // = 80.
        return {REASON_UNDERPAID, static_cast<uint16_t>(expected - t.staff.wage + expected * 10 / 100)};
    }
    // Tiredness above the level's threshold leads to a request only on a coin flip; a second flip
    // picks raise or bonus.
    if (t.staff.tiredness > tables.gbv.VeryTired && (secondary_random() & 1) == 1) {
        const uint8_t reason = (secondary_random() & 1) == 1 ? REASON_RAISE_TIRED : REASON_BONUS_TIRED;
        return {reason, share_of_wage(t)};
    }
    // An unhappy staff member asks for the same again: his happiness against
    // the level's unhappiness threshold, on its own scale.
    if (t.happiness < tables.gbv.Unhappy && (secondary_random() & 1) == 1) {
        const uint8_t reason = (secondary_random() & 1) == 1 ? REASON_RAISE_UNHAPPY : REASON_BONUS_UNHAPPY;
        return {reason, share_of_wage(t)};
    }
    return {REASON_BONUS, share_of_wage(t)};
}

void open_staff_manage_window(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    if (!t || t->kind != THING_STAFF)
        return;
    play(Sound::PAY_CLAIM);
    ui_hooks().enter_modal_mode();
    close_game_windows();
    WindowState& w = window_state();
    w.open_kind = WINDOW_STAFF_MANAGE;
    ui_hooks().load_window_sprites(WINDOW_STAFF_MANAGE, 1);
    w.choice = staff;
    // 0 makes the first draw open the picture view.
    w.edit_object_kind = 0;
    const SalaryRequest request = choose_salary_request(*t);
    w.chosen_room_kind = request.reason;
    w.item = request.amount;
    w.stage = 0;
    // -1 means no view until draw_salary_window opens one.
    salary_window_state().view = -1;
}

void post_salary_answer()
{
    const WindowState& w = window_state();
    // Refusing a poached staff member lets him leave, with the poaching player as the argument;
    // any other reason refuses the raise.
    if (w.chosen_room_kind == REASON_POACHED)
        post(CMD_STAFF_LEAVES, w.choice, w.item);
    else
        post(CMD_REFUSE_RAISE, w.choice, 0);
    play(Sound::SEND_AWAY);
}

void salary_window_click(Window* window, Button*)
{
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)))
            continue;
        if (number == SALARY_ACCEPT) {
            accept();
            clear_latches();
        } else if (number == SALARY_REFUSE) {
            post_salary_answer();
            clear_latches();
        }
    }
}

void draw_salary_window(Window* window)
{
    if (!window)
        return;
    const GaScreen& g = ga_screen();
    // With the count of everything drawn during play: a lower one would
    // cut short the redraw the world view asked for where people moved.
    ui_hooks().mark_screen_dirty(0, 0, g.screen_width, g.screen_height, DIRTY_FRAMES);
    WindowState& w = window_state();
    SalaryWindowState& s = salary_window_state();
    const UiRect picture = window_area(window, UI_RECT_SALARY_PICTURE);
    // The view opens once per window, and edit_object_kind = 1 stops it reopening. The area's
    // right and bottom are passed one past the last pixel.
    if (w.edit_object_kind == 0) {
        close_game_windows();
        s.view =
            static_cast<int8_t>(ui_hooks().open_picture_view(picture.x1, picture.y1, picture.x2 + 1, picture.y2 + 1));
        // Opening the picture view leaves it current, so the main view is made current again
        // before drawing goes on.
        ui_hooks().make_main_view_current();
        w.edit_object_kind = 1;
    }
    const Thing* t = shown_staff();
    if (t) {
        const StaffCard card{UI_RECT_SALARY_NAME,  UI_RECT_SALARY_WAGE,        UI_RECT_SALARY_FACE,
                             UI_RECT_SALARY_RANKS, UI_RECT_SALARY_SPECIALISMS, UI_RECT_SALARY_SKILL,
                             sprite(SPRITE_SKILL), sprite(SPRITE_FIRST_ICON),  STAFF_AREA_COLOUR};
        draw_staff_card(window, *t, t->sub_kind == STAFF_DOCTOR || t->sub_kind == STAFF_FIFTH, card);
        char text[256];
        request_text(*t, text, sizeof text);
        const UiRect r = window_area(window, UI_RECT_SALARY_TEXT);
        draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
        // Position is divided by 256 to get the tile, and the picture view follows the staff
        // member each frame.
        ui_hooks().centre_view_on_tile(s.view, t->x >> 8, t->y >> 8);
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_SALARY);
}

void salary_qualification_tooltip(const Hotspot* row)
{
    qualification_tooltip(shown_staff(), row->text, row->argument);
}
