#include "game/session/game_chat.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "game/core/rodadezi.h"
#include "game/display/font_cache.h"
#include "game/display/utilities.h"
#include "game/session/commands.h"
#include "game/session/lobby.h"
#include "game/settings/language.h"
#include "game/ui/key_commands.h"
#include "game/ui/ui_hooks.h"
#include "game/view/dirty_cells.h"
#include "library/boxes.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

GameChatState& game_chat_state()
{
    static GameChatState state;
    return state;
}

void game_chat_state_reset() { game_chat_state() = GameChatState{}; }

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_DELETE = 83;
constexpr uint8_t KEY_F1 = 59;
constexpr uint8_t KEY_F4 = 62;
constexpr uint8_t KEY_LEFT = 75;
constexpr uint8_t KEY_RIGHT = 77;
constexpr uint8_t FIRST_UNTYPED_KEY = 127;
constexpr uint8_t SHIFT_BIT = 0x80;
constexpr uint8_t SCAN_CODE_BITS = 0x7F;
constexpr uint8_t MOD_SHIFT = 1;

constexpr int TICKER_FONT = 1;
constexpr int MIN_GAP_BLANKS = 4;
// The frame copy takes only the screen's dirty cells: what the chat draws
// marks its cells each frame, for as many frames as a drawn object does, so
// that it reaches the screen and, once it has moved on or gone, the world
// beneath is restored and copied.
constexpr int DIRTY_FRAMES = 3;

// The hidden chat codes are section 43's first strings, up to "..": the
// hidden-code mask each entry gives (-1: the entry does nothing).
constexpr int CODES_SECTION = 43;
constexpr const char* CODES_END = "..";
constexpr int HIDDEN_CODE_MASKS[] = {32, 64, 128, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0};

bool valid_player(int player) { return player >= 0 && player < MAX_PLAYERS; }

const char* hospital_name(int player)
{
    const Rodadezi* h = rodadezi_record(player);
    return h ? h->name : "";
}

int32_t text_width(const char* text)
{
    select_font(TICKER_FONT);
    return GaTextStringWidth(text);
}

// The local line against the hidden chat codes; true when one matched (its
// effect, if it has one, applied).
bool try_hidden_chat_code(const char* line)
{
    for (int i = 0; i < language_section_count(CODES_SECTION); ++i) {
        const char* code = language_text(CODES_SECTION, i);
        if (std::strcmp(code, CODES_END) == 0)
            return false;
        if (code[0] == '\0' || strcasecmp(code, line) != 0)
            continue;
        const int masks = static_cast<int>(sizeof HIDDEN_CODE_MASKS / sizeof HIDDEN_CODE_MASKS[0]);
        if (i < masks && HIDDEN_CODE_MASKS[i] >= 0)
            ui_hooks().apply_hidden_code(HIDDEN_CODE_MASKS[i]);
        return true;
    }
    return false;
}

// The recipients of F1 .. F4: the first, second or third other player when
// that many play; everyone but the local player (255 alone).
void choose_recipients(uint8_t key)
{
    KeyCommandState& k = key_command_state();
    if (key == KEY_F4) {
        if (!is_network_game()) {
            k.chat_targets = CHAT_TO_ALL;
            return;
        }
        uint8_t mask = 0;
        for (int p = 0; p < MAX_PLAYERS; ++p)
            if (slot_active(p) && p != local_player())
                mask = static_cast<uint8_t>(mask | (1u << p));
        k.chat_targets = mask;
        return;
    }
    const int n = key - KEY_F1 + 1;
    if (count_network_players() <= n)
        return;
    const int p = nth_other_active_player(n);
    if (valid_player(p))
        k.chat_targets = static_cast<uint8_t>(1u << p);
}

// The one player a mask names, -1 for none or several.
int single_recipient(uint8_t mask)
{
    int found = -1;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!(mask & (1u << p)))
            continue;
        if (found >= 0)
            return -1;
        found = p;
    }
    return mask == CHAT_TO_ALL ? -1 : found;
}

// Drops the leading characters that have moved wholly off the left edge.
void drop_passed_characters(GameChatState& c)
{
    size_t length = std::strlen(c.ticker);
    size_t dropped = 0;
    while (dropped < length) {
        const char glyph[2] = {c.ticker[dropped], '\0'};
        const int32_t width = text_width(glyph);
        if ((c.ticker_x >> 16) + width > 0)
            break;
        c.ticker_x += width * 65536;
        ++dropped;
    }
    if (dropped > 0)
        std::memmove(c.ticker, c.ticker + dropped, length - dropped + 1);
}

void draw_input_line()
{
    const GameChatState& c = game_chat_state();
    const int recipient = single_recipient(key_command_state().chat_targets);
    char text[SESSION_NAME_SIZE + sizeof(Rodadezi::name) + CHAT_LINE_SIZE + 8];
    char to[sizeof(Rodadezi::name) + 2];
    if (recipient >= 0)
        std::snprintf(to, sizeof to, "%.*s:", static_cast<int>(sizeof(Rodadezi::name) - 1), hospital_name(recipient));
    else
        std::snprintf(to, sizeof to, "ALL:");
    std::snprintf(text, sizeof text, "%s%s  ", to, c.lines[local_player() % MAX_PLAYERS]);
    select_font(TICKER_FONT);
    const int32_t width = GaTextStringWidth(text);
    const int32_t height = GaTextStringHeight("A");
    GaDrawBox(CHAT_INPUT_X, CHAT_INPUT_Y, width, height, interface_colours().colours[INTERFACE_BLACK]);
    GaTextDraw(CHAT_INPUT_X, CHAT_INPUT_Y, text);
    mark_screen_dirty(CHAT_INPUT_X, CHAT_INPUT_Y, CHAT_INPUT_X + width, CHAT_INPUT_Y + height, DIRTY_FRAMES);
}

} // namespace

void chat_type(uint8_t key, int player)
{
    if (!valid_player(player))
        return;
    char* line = game_chat_state().lines[player];
    const size_t length = strnlen(line, CHAT_LINE_SIZE - 1);
    const uint8_t scan = key & SCAN_CODE_BITS;
    const uint8_t c = (key & SHIFT_BIT) ? GaKeyTableShifted[scan] : GaKeyTableUnshifted[scan];
    // A key without a printable character would end or garble the line.
    if (c < 32 || c >= 127 || length + 1 >= CHAT_LINE_SIZE)
        return;
    line[length] = static_cast<char>(c);
    line[length + 1] = '\0';
}

void chat_backspace(int player)
{
    if (!valid_player(player))
        return;
    char* line = game_chat_state().lines[player];
    const size_t length = strnlen(line, CHAT_LINE_SIZE - 1);
    if (length > 0)
        line[length - 1] = '\0';
}

void chat_send(int player)
{
    if (!valid_player(player))
        return;
    GameChatState& c = game_chat_state();
    char message[sizeof(Rodadezi::name) + CHAT_LINE_SIZE + 1];
    std::snprintf(message, sizeof message, "%.*s:%.*s", static_cast<int>(sizeof(Rodadezi::name) - 1),
                  hospital_name(player), CHAT_LINE_SIZE - 1, c.lines[player]);
    const size_t length = std::strlen(c.ticker);
    const int32_t right = ga_screen().screen_width;
    size_t blanks = 0;
    if (length > 0) {
        const int32_t end = (c.ticker_x >> 16) + text_width(c.ticker);
        const int32_t space = text_width(" ");
        const int32_t gap = space > 0 && end < right ? (right - end) / space + 1 : 1;
        blanks = static_cast<size_t>(gap < MIN_GAP_BLANKS ? MIN_GAP_BLANKS : gap);
    }
    // A message that does not fit whole is refused whole.
    if (length + blanks + std::strlen(message) <= CHAT_TICKER_CHARS) {
        // A new ticker comes in from the right edge and moves from now.
        if (length == 0) {
            c.ticker_x = right * 65536;
            c.last_draw_ms = GaTimerMilliseconds();
        }
        std::memset(c.ticker + length, ' ', blanks);
        std::memcpy(c.ticker + length + blanks, message, std::strlen(message) + 1);
        c.countdown = CHAT_COUNTDOWN;
    }
    chat_clear_line(player);
}

void chat_clear_line(int player)
{
    if (valid_player(player))
        std::memset(game_chat_state().lines[player], 0, CHAT_LINE_SIZE);
}

void chat_close() { key_command_state().chat_mode = 0; }

void chat_key(uint8_t modifiers, uint8_t key)
{
    KeyCommandState& k = key_command_state();
    switch (key) {
    case 0:
        return;
    case KEY_ESC:
        k.chat_mode = 0;
        return;
    case KEY_BACKSPACE:
    case KEY_DELETE:
        post_local_command(CMD_CHAT_BACKSPACE);
        return;
    case KEY_ENTER:
        k.chat_mode = 0;
        if (!is_network_game() && try_hidden_chat_code(game_chat_state().lines[local_player() % MAX_PLAYERS]))
            return;
        post_local_command(CMD_CHAT_SEND, k.chat_targets);
        return;
    case KEY_LEFT:
    case KEY_RIGHT:
        return;
    default:
        break;
    }
    if (key >= KEY_F1 && key <= KEY_F4) {
        choose_recipients(key);
        return;
    }
    const char* line = game_chat_state().lines[local_player() % MAX_PLAYERS];
    if (key >= FIRST_UNTYPED_KEY || strnlen(line, CHAT_LINE_SIZE) >= CHAT_TYPE_LIMIT)
        return;
    post_local_command(CMD_CHAT_TYPE, static_cast<uint16_t>(key | ((modifiers & MOD_SHIFT) ? SHIFT_BIT : 0)));
}

void draw_chat_ticker()
{
    GameChatState& c = game_chat_state();
    if (c.ticker[0] == '\0' && !key_command_state().chat_mode)
        return;
    // The view's and the panel's drawing leave their own text window,
    // clip and alignment behind: the chat is drawn against the whole
    // screen, one unbroken line from its left end.
    GaScreen& screen = ga_screen();
    const uint16_t flags = screen.draw_flags;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    screen.draw_flags = 0;
    const uint32_t now = GaTimerMilliseconds();
    const uint32_t elapsed = now - c.last_draw_ms;
    c.last_draw_ms = now;
    if (c.countdown > 0)
        --c.countdown;
    if (c.ticker[0] != '\0') {
        // A long pause (the game stopped, a load) moves it at most across
        // the screen and back in one step.
        const int64_t step = static_cast<int64_t>(elapsed) * CHAT_TICKER_STEP_PER_MS;
        const int64_t most = static_cast<int64_t>(ga_screen().screen_width + text_width(c.ticker)) * 65536;
        c.ticker_x = static_cast<int32_t>(c.ticker_x - (step < most ? step : most));
        drop_passed_characters(c);
        select_font(TICKER_FONT);
        const int32_t x = c.ticker_x >> 16;
        GaTextDraw(x, CHAT_TICKER_Y, c.ticker);
        mark_screen_dirty(x, CHAT_TICKER_Y, x + GaTextStringWidth(c.ticker), CHAT_TICKER_Y + GaTextStringHeight("A"),
                          DIRTY_FRAMES);
    }
    if (key_command_state().chat_mode)
        draw_input_line();
    screen.draw_flags = flags;
}
