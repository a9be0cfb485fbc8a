/*
 * Drives the end of a level once a frame through LetterState's step. An idle step picks up the
 * world's won or lost outcome. A win plays the movie and types a letter onto a sheet one character
 * a frame; a loss plays one of the loss movies with a caption and waits for any click or key. The
 * answer to the letter comes back through answer_letter, which either accepts (the next level, a
 * bonus level first, or the final movie) or stays in play. The text helpers build the letter from
 * string lists, fill in name, bonus and town, and wrap it to the sheet's width.
 */
#include "game/ui/screens/level_end.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/outcome.h"
#include "game/sim/rat_level.h"
#include "game/ui/high_scores.h"
#include "game/ui/info_box.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/tooltips.h"
#include "game/ui/typing.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

LetterState& letter_state()
{
    static LetterState state;
    return state;
}

void letter_state_reset() { letter_state() = LetterState{}; }

// Sets the step raw, with no check that the value is a LetterStep.
void set_end_of_level_letter_state(int state) { letter_state().step = static_cast<uint8_t>(state); }

void enter_awards_screen()
{
    close_info_box();
    remember_screen_mode();
    ui_hooks().continue_level_end(0);
}

namespace {

constexpr int LOSS_SECTION = 37;
constexpr int TOWNS_SECTION = 11;
constexpr int ORDINARY_VARIANTS = 4;
constexpr int LAST_LEVEL_FIRST = 8;
constexpr int GAME_FONT = 1;
constexpr int32_t NETWORK_WIN_SCORE = 100000;
constexpr int LIST_STRINGS = 32;
constexpr int PAPER_MARGIN = 12;

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

bool on(int r, int x, int y)
{
    const UiRect& b = rect(r);
    // Edges count as inside: both x1 and x2 are hits.
    return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

// The presentation stream starts again from the clock, so that letters and
// loss lines vary between plays without touching the world's stream.
void reseed_presentation() { random_state().second_seed = ui_hooks().frame_time(); }

void start_typing(LetterState& l)
{
    l.shown = 0;
    // A countdown of 1 lets the very next draw show text, with no wait.
    l.countdown = 1;
    TypingState& t = typing_state();
    // The typing state sees the letter as a single line, ended by the null entry that follows it.
    t.lines[0] = l.text;
    t.lines[1] = nullptr;
    t.index = 0;
    t.delay = 1;
}

// A won level's letter: the movie, the sheet, the high scores, the text.
void open_letter(LetterState& l, bool network)
{
    close_info_box();
    ui_hooks().prepare_level_end();
    ui_hooks().play_level_end_movie(LETTER_WIN_MOVIE, nullptr);
    enter_panel_screen(LETTER_PANEL, 0, LETTER_TOOL_MODE, 0, PANEL_MODE_HIGH);
    // A network win has no stay button; only accept is offered.
    l.step = network ? LETTER_NETWORK_WON : LETTER_TYPING;
    // Drops the release of any earlier click, so it cannot answer the letter at once.
    ga_screen().release_left = 0;
    update_high_scores();
    // The typing font is selected before the wrap below, which measures words with the current
    // font.
    ui_hooks().select_font(LETTER_TYPING_FONT);
    const Rodadezi* h = rodadezi_record(local_player());
    char name[sizeof(Rodadezi::name)] = "";
    if (h)
        std::snprintf(name, sizeof name, "%s", h->name);
    // A network win always reads the last level's letter.
    const int level = network ? LETTER_LAST_LEVEL : ui_hooks().level_number();
    // The last level's letter is drawn from the stream without reseeding.
    if (level != LETTER_LAST_LEVEL)
        reseed_presentation();
    // The outcome is packed: its bonus is read by value.
    int32_t bonus = NETWORK_WIN_SCORE;
    if (!network)
        bonus = level_outcome().win_bonus;
    char letter[LETTER_TEXT_SIZE];
    compose_letter(letter, sizeof letter, level, secondary_random(), l.continued, name, bonus,
                   ui_text(TOWNS_SECTION, level + 1));
    const UiRect& sheet = rect(UI_RECT_LT_TEXT);
    // Rect edges are inclusive, hence the + 1 in the width.
    wrap_text_to_width(l.text, sizeof l.text, letter, sheet.x2 - sheet.x1 + 1);
    start_typing(l);
}

void draw_letter(LetterState& l)
{
    GaScreen& screen = ga_screen();
    if (!screen.work_buffer)
        return;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    const UiRect whole = screen_rect();
    // The sheet of paper the letter is typed on, over the movie's picture.
    const UiRect& paper = rect(UI_RECT_LT_TEXT);
    // The sheet reaches PAPER_MARGIN pixels beyond the text rect on every side.
    fill_box_in(paper.x1 - PAPER_MARGIN, paper.y1 - PAPER_MARGIN, paper.x2 + PAPER_MARGIN, paper.y2 + PAPER_MARGIN,
                ui_hooks().nearest_colour(62, 60, 54), whole);
    const int x = screen.pointer_x, y = screen.pointer_y;
    const UiRect& accept = rect(UI_RECT_LT_ACCEPT);
    const UiRect& stay = rect(UI_RECT_LT_STAY);
    draw_sprite_clipped(panel_sheet_sprite(letter_accept_at(x, y) ? LETTER_SPRITE_ACCEPT_LIT : LETTER_SPRITE_ACCEPT),
                        accept.x1, accept.y1, whole);
    if (l.step == LETTER_TYPING)
        draw_sprite_clipped(panel_sheet_sprite(letter_stay_at(x, y) ? LETTER_SPRITE_STAY_LIT : LETTER_SPRITE_STAY),
                            stay.x1, stay.y1, whole);
    // While the countdown is above 1, frames pass with no text drawn and no letter added.
    if (l.countdown > 1) {
        --l.countdown;
        return;
    }
    char shown[LETTER_TEXT_SIZE];
    // The first `shown` characters are copied, capped at the text's length, so a full reveal from
    // a click cannot run past the end.
    const size_t n = std::min<size_t>(l.shown, std::strlen(l.text));
    std::memcpy(shown, l.text, n);
    shown[n] = '\0';
    const UiRect& sheet = rect(UI_RECT_LT_TEXT);
    draw_text_in(shown, LETTER_TYPING_FONT, TEXT_OWN_COLOURS, sheet.x1, sheet.y1, sheet, GA_DRAW_TEXT_LEFT);
    // While text remains, one more character is shown on the next frame, with a key sound each
    // time.
    if (l.text[n] != '\0') {
        ++l.shown;
        l.countdown = 1;
        sound_hooks().play_world_sound(Sound::LETTER_KEY);
    }
    typing_state().index = l.shown;
}

void accept(LetterState& l)
{
    // Read before anything else changes, then handed on to accept_level_end.
    const int32_t bonus = level_outcome().win_bonus;
    const int level = ui_hooks().level_number();
    l.step = LETTER_IDLE;
    ui_hooks().select_font(GAME_FONT);
    if (level >= LETTER_LAST_LEVEL) {
        ui_hooks().play_level_end_movie(LETTER_FINAL_MOVIE, nullptr);
        ui_hooks().accept_level_end(0, bonus);
        return;
    }
    int next = level + 1;
    LevelOutcome& o = level_outcome();
    // A bonus level earned in high resolution comes first; the level after
    // it is remembered for its end.
    if (o.bonus_level && interface_hooks().high_resolution()) {
        rat_level_state().return_level = static_cast<uint8_t>(next);
        next = o.bonus_level;
    }
    // Cleared so that a bonus level is offered only once.
    o.bonus_level = 0;
    ui_hooks().accept_level_end(next, bonus);
}

void stay(LetterState& l)
{
    // An odd count selects the second group of four letters next time (see compose_letter).
    ++l.continued;
    LevelOutcome& o = level_outcome();
    o.skip_check = 1;
    o.bonus_level = 0;
    // Undecided keeps copy_level_end_state from reopening the letter on the next idle frame.
    o.outcome = LEVEL_UNDECIDED;
    l.step = LETTER_IDLE;
    // The letter's sheet, pool block and pointer go: play goes on with the
    // game's pointer, and the next panel screen finds the pool free.
    leave_panel_screen(0, 1, 1);
    ui_hooks().select_font(GAME_FONT);
    show_loading_screen();
    ui_hooks().stay_after_level_end();
    restore_ui_mode();
}

void letter_click(LetterState& l)
{
    GaScreen& screen = ga_screen();
    // Acts only on a release, and consumes it so that one click answers once.
    if (!screen.release_left)
        return;
    screen.release_left = 0;
    const int x = screen.last_release_x, y = screen.last_release_y;
    if (letter_accept_at(x, y)) {
        if (l.step == LETTER_NETWORK_WON) {
            l.step = LETTER_IDLE;
            ui_hooks().play_level_end_movie(LETTER_FINAL_MOVIE, nullptr);
            ui_hooks().leave_level_to_front_end();
        } else {
            // A local game answers through a command rather than here.
            ui_hooks().post_local_command(CMD_LETTER_CHOICE, LETTER_CHOICE_ACCEPT, 0);
        }
    } else if (l.step == LETTER_TYPING && letter_stay_at(x, y)) {
        ui_hooks().post_local_command(CMD_LETTER_CHOICE, LETTER_CHOICE_STAY, 0);
    } else {
        // A click anywhere else shows the whole letter at once; the next draw sees the end and
        // stops typing.
        l.shown = static_cast<uint16_t>(std::strlen(l.text));
        l.countdown = 1;
    }
}

// The last player of a network game reads the letter in a loop of its own:
// the session is over and the main loop's frame has nothing else to do.
// Accept ends it (the final movie, then the front end); the program's end
// (its frame limit, the window closed) ends it too, so a run always ends.
void run_final_letter(LetterState& l)
{
    while (l.step == LETTER_NETWORK_WON) {
        draw_letter(l);
        letter_click(l);
        // Leaves before running another frame once accept has ended the letter.
        if (l.step != LETTER_NETWORK_WON)
            break;
        if (!ui_hooks().run_screen_frame())
            l.step = LETTER_IDLE;
    }
    ui_hooks().select_font(GAME_FONT);
}

void lose(LetterState& l)
{
    close_info_box();
    ui_hooks().prepare_level_end();
    reseed_presentation();
    const int movie = loss_movie(secondary_random());
    loss_line(l.caption, sizeof l.caption, movie, secondary_random());
    // An empty caption is passed as null.
    ui_hooks().play_level_end_movie(movie, l.caption[0] ? l.caption : nullptr);
    if (is_network_game()) {
        l.step = LETTER_IDLE;
        ui_hooks().leave_level_to_front_end();
        return;
    }
    l.step = LETTER_AFTER_LOSS;
    GaScreen& screen = ga_screen();
    // Clears releases and the last key, so input from before the movie does not dismiss the loss
    // at once.
    screen.release_left = screen.release_right = 0;
    ga_keyboard_state().key_state.last_scan_code = 0;
    update_high_scores();
}

void after_loss(LetterState& l)
{
    GaScreen& screen = ga_screen();
    uint8_t& key = ga_keyboard_state().key_state.last_scan_code;
    // A code with its top bit set is a key's release and does not count as a press.
    const bool pressed = key != 0 && !(key & 0x80);
    if (!screen.release_left && !screen.release_right && !pressed)
        return;
    screen.release_left = screen.release_right = 0;
    key = 0;
    l.step = LETTER_IDLE;
    ui_hooks().leave_level_to_front_end();
}

} // namespace

void copy_level_end_state()
{
    LetterState& l = letter_state();
    // Network games skip the copy; only a step set from elsewhere starts their letter.
    if (l.step != LETTER_IDLE || is_network_game())
        return;
    const uint8_t outcome = level_outcome().outcome;
    if (outcome == LEVEL_WON)
        l.step = LETTER_WON;
    else if (outcome == LEVEL_LOST)
        l.step = LETTER_LOST;
}

void end_of_level_letter_step()
{
    LetterState& l = letter_state();
    // An idle step first picks up a decided outcome, so a win or loss is acted on in the same
    // frame.
    if (l.step == LETTER_IDLE)
        copy_level_end_state();
    switch (l.step) {
    case LETTER_WON:
        open_letter(l, false);
        break;
    // A network win opens and runs its whole loop within this one call.
    case LETTER_NETWORK_WON:
        open_letter(l, true);
        run_final_letter(l);
        break;
    case LETTER_TYPING:
        draw_letter(l);
        letter_click(l);
        break;
    case LETTER_LOST:
        lose(l);
        break;
    case LETTER_AFTER_LOSS:
        after_loss(l);
        break;
    default:
        break;
    }
}

bool answer_letter(int choice)
{
    LetterState& l = letter_state();
    // Outside the typing step any choice is ignored and false returned.
    if (l.step != LETTER_TYPING)
        return false;
    if (choice == LETTER_CHOICE_STAY)
        stay(l);
    else if (choice == LETTER_CHOICE_ACCEPT)
        accept(l);
    // True only for accept; stay and any unknown choice give false.
    return choice == LETTER_CHOICE_ACCEPT;
}

bool letter_accept_at(int x, int y) { return on(UI_RECT_LT_ACCEPT, x, y); }
bool letter_stay_at(int x, int y) { return on(UI_RECT_LT_STAY, x, y); }

void wrap_text_to_width(char* out, int size, const char* text, int width)
{
    if (size <= 0)
        return;
    int length = 0;
    // Characters beyond size - 1 are dropped, leaving room for the terminator.
    auto put = [&](char c) {
        if (length < size - 1)
            out[length++] = c;
    };
    // Each word is followed by one blank, and the line's width counts it.
    const int blank = std::max(GaTextStringWidth(" "), 0);
    int line = 0;
    const char* p = text ? text : "";
    char word[LETTER_TEXT_SIZE];
    while (*p) {
        // Runs of spaces collapse: words are taken one by one and a single blank is written after
        // each.
        if (*p == ' ') {
            ++p;
            continue;
        }
        // A slash forces a new line.
        if (*p == '/') {
            put('\n');
            line = 0;
            ++p;
            continue;
        }
        int n = 0;
        while (p[n] && p[n] != ' ' && p[n] != '/')
            ++n;
        // A word longer than the buffer is cut short in the output, but p still skips all of it.
        const int kept = std::min(n, static_cast<int>(sizeof word) - 1);
        std::memcpy(word, p, static_cast<size_t>(kept));
        word[kept] = '\0';
        const int w = GaTextStringWidth(word);
        // A word wider than the sheet on an empty line stays there. With width 100, words 40 wide
        // and a blank of 5, the lines run 45, then 90, and the third word breaks, since 90 + 40 >
        // 100.
        if (line > 0 && line + w > width) {
            put('\n');
            line = 0;
        }
        for (int i = 0; i < kept; ++i)
            put(word[i]);
        put(' ');
        line += w + blank;
        p += n;
    }
    out[length] = '\0';
}

void join_string_list(char* out, int size, const char* const* list)
{
    if (size <= 0)
        return;
    // Appends to what out already holds, so out is terminated before the call.
    size_t length = std::strlen(out);
    // Stops at a null entry or at the first "." entry; entries are joined with no separator.
    for (int i = 0; list && list[i] && std::strcmp(list[i], ".") != 0; ++i) {
        const size_t n = std::strlen(list[i]);
        const size_t room = static_cast<size_t>(size) - 1 - length;
        const size_t taken = std::min(n, room);
        std::memcpy(out + length, list[i], taken);
        length += taken;
    }
    out[length] = '\0';
}

void compose_letter(char* out, int size, int level, int variant, uint16_t continued, const char* name, int32_t bonus,
                    const char* town)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    const bool last = level >= LETTER_LAST_LEVEL;
    // The last level picks entries 8 to 11. Otherwise variant 6 with continued 1 gives (6 & 3) + 4
    // = 6.
    const int entry = last ? LAST_LEVEL_FIRST + (variant & 3)
                           : (variant & (ORDINARY_VARIANTS - 1)) + (continued % 2 ? ORDINARY_VARIANTS : 0);
    const char* strings[LIST_STRINGS];
    // If the entry cannot be read, out stays empty.
    if (string_list_entry(LIST_LETTERS, entry, strings, LIST_STRINGS) < 0)
        return;
    char joined[TOOLTIP_TEXT_SIZE] = "";
    join_string_list(joined, sizeof joined, strings);
    const FormatArg with_town[] = {FormatArg::string(name), FormatArg::number(bonus), FormatArg::string(town)};
    const FormatArg without[] = {FormatArg::string(name), FormatArg::number(bonus)};
    // The last level's letter takes only name and bonus; the others also take the town.
    if (last)
        format_text(out, static_cast<size_t>(size), joined, without);
    else
        format_text(out, static_cast<size_t>(size), joined, with_town);
}

int loss_movie(uint16_t draw)
{
    const int m = draw % LETTER_LOSS_MOVIES;
    // A draw landing on 2 gives movie 1, so movie 2 is never chosen here.
    return m == 2 ? 1 : m;
}

void loss_line(char* out, int size, int movie, uint16_t draw)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    uint16_t starts[LETTER_LOSS_MOVIES];
    // Out stays empty when the movie is out of range or the section indexes no list for it.
    if (movie < 0 || movie >= LETTER_LOSS_MOVIES ||
        index_string_list(LOSS_SECTION, starts, LETTER_LOSS_MOVIES) <= movie)
        return;
    if (starts[movie] == STRING_LIST_NONE)
        return;
    const int count = ui_hooks().language_section_count(LOSS_SECTION);
    int lines = 0;
    while (starts[movie] + lines < count && std::strcmp(ui_text(LOSS_SECTION, starts[movie] + lines), ".") != 0 &&
           std::strcmp(ui_text(LOSS_SECTION, starts[movie] + lines), "..") != 0)
        ++lines;
    if (lines == 0)
        return;
    std::snprintf(out, static_cast<size_t>(size), "%s", ui_text(LOSS_SECTION, starts[movie] + draw % lines));
}
