/*
 * Runs the network lobby: its chat, its player list and the hand-over of the level choice. Each
 * exchange sends this machine's LobbyRecord and receives every player's in `records`, then reads
 * each player's code once: the start of the game, a chat key, a player leaving, or the opening of
 * the level choice. Chat keys are not applied where they are typed but where the records arrive,
 * so each machine applies the same keys to its own copy of every player's line and history. After
 * the codes come three checks on the level choice, which react to players who went without a code.
 * The drawing functions only read this state, and the counting helpers at the end walk the
 * session's player slots.
 */
#include "game/session/lobby.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/display/font_cache.h"
#include "game/session/commands.h"
#include "game/session/net_levels.h"
#include "game/session/network_setup.h"
#include "game/settings/language.h"
#include "game/sound/sound.h"
#include "game/view/zoom_boxes.h"
#include "game/world/sounds.h"
#include "library/clock.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"
#include "net/network.h"

LobbyState& lobby_state()
{
    // Built on the first call; lobby_state_reset replaces it with a default-constructed value
    // rather than building a new one.
    static LobbyState state;
    return state;
}

void lobby_state_reset() { lobby_state() = LobbyState{}; }

namespace {

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_DELETE = 83;
constexpr uint8_t KEY_PAD_ENTER = 156;
constexpr uint8_t KEY_PAD_SLASH = 181;
constexpr uint8_t KEY_SLASH = 53;
constexpr uint8_t SHIFT_BIT = 0x80;
constexpr uint8_t SCAN_CODE_BITS = 0x7F;

constexpr int CHAT_FONT = 33;
constexpr uint32_t CURSOR_BLINK_BIT = 0x40;
constexpr uint32_t START_TIMEOUT_S = 30;

// Every machine applies every player's keys, but only the machine of the player who typed them
// hears the sound.
void local_sound(int player, Sound effect)
{
    if (is_local_player(player))
        play_sound_effect(SOUND_GENERAL, effect, -1, -1);
}

const char* player_name(int player) { return session_state().players[player].name; }

// "%s:%s" of a player's name and line, cut to the history's 39 characters.
void history_text(char (&out)[LOBBY_LINE_SIZE], int player, const char* line)
{
    // Each append stops at its limit, at a nul or when one byte is left for the terminator, so a
    // name that fills SESSION_NAME_SIZE with no nul still ends; a name "ANN" and a line "HI" give
    // "ANN:HI".
    size_t at = 0;
    auto append = [&out, &at](const char* text, size_t most) {
        for (size_t i = 0; i < most && text[i] && at + 1 < sizeof out; ++i)
            out[at++] = text[i];
    };
    append(player_name(player), SESSION_NAME_SIZE);
    append(":", 1);
    append(line, LOBBY_LINE_SIZE);
    out[at] = '\0';
}

void add_history_line(int player)
{
    LobbyState& l = lobby_state();
    char text[LOBBY_LINE_SIZE];
    history_text(text, player, l.lines[player].text);
    // A full history drops its oldest row: the rows after the first move down one and the new text
    // takes the last row.
    if (l.history_count >= LOBBY_HISTORY_LINES) {
        std::memmove(l.history[0], l.history[1], sizeof l.history[0] * (LOBBY_HISTORY_LINES - 1));
        std::memcpy(l.history[LOBBY_HISTORY_LINES - 1], text, sizeof text);
    } else {
        std::memcpy(l.history[l.history_count++], text, sizeof text);
    }
    // The view shows the newest lines: with 6 lines in the history and 4 shown, first_shown is 2.
    l.first_shown = static_cast<uint8_t>(l.history_count > LOBBY_SHOWN_LINES ? l.history_count - LOBBY_SHOWN_LINES : 0);
}

// A character is refused once the line holds LOBBY_TYPED_CHARS, when the current line's width
// reaches chat_width_limit, or when "name:line" with the new character would reach
// history_width_limit; a limit of zero or less turns its test off.
bool fits(const LobbyChatLine& line, char c, int player)
{
    if (line.length >= LOBBY_TYPED_CHARS)
        return false;
    const LobbyState& l = lobby_state();
    char typed[LOBBY_LINE_SIZE];
    std::memcpy(typed, line.text, line.length);
    typed[line.length] = c;
    typed[line.length + 1] = '\0';
    select_font(CHAT_FONT);
    if (l.chat_width_limit > 0 && GaTextStringWidth(line.text) >= l.chat_width_limit)
        return false;
    char text[LOBBY_LINE_SIZE];
    history_text(text, player, typed);
    return l.history_width_limit <= 0 || GaTextStringWidth(text) < l.history_width_limit;
}

// Code 8 of `player`: the machine that left, or a guest whose serial or
// modem host left, stops its service and goes back to the service panel.
void leave_lobby(int player)
{
    NetworkSetupState& n = network_setup_state();
    const bool ipx_open = (open_setup_panels() & PANEL_IPX) != 0;
    // The local machine stops when it is the one leaving; a guest also stops when the host leaves
    // and the IPX panel is not open.
    const bool stops = is_local_player(player) || (!ipx_open && player == session_state().host_index);
    if (stops) {
        const uint32_t was_open = open_setup_panels();
        stop_network_service();
        n.phase = NET_PHASE_IDLE;
        hide_setup_panels(PANEL_LEVEL_SET | PANEL_CHAT | PANEL_NET_LEVEL);
        // A serial or modem panel comes back with its interrupt list, which
        // hosting or joining closed: the link's settings are the player's
        // again.
        uint32_t settings = 0;
        if (was_open & PANEL_SERIAL)
            settings |= PANEL_SERIAL_IRQ;
        if (was_open & PANEL_MODEM)
            settings |= PANEL_MODEM_IRQ;
        show_setup_panels(PANEL_SERVICE | settings);
        clear_lobby_records();
        // With the IPX panel open, the service starts again for IPX after the stop; if it fails to
        // start, the panel is hidden and a message shows.
        if (was_open & PANEL_IPX) {
            if (!init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS)) {
                hide_setup_panels(PANEL_IPX);
                show_network_message(NET_TEXT_IPX_FAILED);
            }
        }
    }
    // This runs whether or not this machine stopped, so every machine picks the same new host,
    // leaving out the player who left.
    choose_net_host(player);
}

// The host's part of the level choice: no more players come in, and the
// level panel lists the levels for the players there are.
void open_host_level_choice()
{
    // The host turns new players away before the level panel is read for the players present.
    GaNetwork_EnableNewPlayers(0);
    open_net_level_panel(count_network_players());
}

void begin_level_choice()
{
    NetworkSetupState& n = network_setup_state();
    n.phase = NET_PHASE_CHOOSING;
    if (local_player() == session_state().host_index)
        open_host_level_choice();
    else
        show_network_message(NET_TEXT_HOST_CHOOSING);
}

// The host that was choosing the level went (its program ended, its line
// cut) and two players or more are left: the player that took its role
// takes over the choice, its panels as they were under the waiting
// message and the level panel read for the players left. The others go on
// waiting for it.
void take_over_level_choice()
{
    NetworkSetupState& n = network_setup_state();
    // This runs after every exchange but acts only once: after it opens the level panel,
    // PANEL_NET_LEVEL is set and later calls return here.
    if (n.phase != NET_PHASE_CHOOSING || local_player() != session_state().host_index ||
        (open_setup_panels() & PANEL_NET_LEVEL))
        return;
    // The panels kept in saved_panels come back in place of the waiting message.
    if (open_setup_panels() & PANEL_MESSAGE) {
        init_zoom_boxes(n.saved_panels);
        n.message[0] = '\0';
    }
    open_host_level_choice();
}

// A guest went (by its Esc, its line cut, its program ended) while this
// host chooses: its panel lists the levels for the players left.
void relist_for_players_left()
{
    if (network_setup_state().phase == NET_PHASE_CHOOSING && local_player() == session_state().host_index &&
        (open_setup_panels() & PANEL_NET_LEVEL))
        relist_net_levels(count_network_players());
}

// A level choice that has lost every other player (its line cut, its
// program ended) can start nothing and would wait for ever: this machine
// leaves the session as one that leaves does, from the panels it had
// before the choice.
void leave_choice_left_alone()
{
    NetworkSetupState& n = network_setup_state();
    if (n.phase != NET_PHASE_CHOOSING || count_network_players() >= 2)
        return;
    // The phase leaves CHOOSING before the leave, so a later exchange does not run this again.
    n.phase = NET_PHASE_IN_SESSION;
    if (open_setup_panels() & PANEL_MESSAGE)
        close_message_box();
    leave_lobby(local_player());
}

} // namespace

// The modulo keeps the index inside the records array.
LobbyRecord& local_lobby_record() { return lobby_state().records[local_player() % MAX_PLAYERS]; }

void clear_lobby_chat()
{
    LobbyState& l = lobby_state();
    std::memset(l.lines, 0, sizeof l.lines);
    std::memset(l.history, 0, sizeof l.history);
    l.history_count = 0;
    l.first_shown = 0;
}

void clear_lobby_records() { std::memset(lobby_state().records, 0, sizeof lobby_state().records); }

void lobby_exchange()
{
    LobbyState& l = lobby_state();
    // The host is chosen again on every exchange: the lowest active slot.
    choose_net_host(-1);
    LobbyRecord& own = local_lobby_record();
    own.present = 1;
    // Own record lives inside `records`, so its code is read and cleared by the loop below like
    // every other player's.
    GaNetwork_ChangeExchangeBuffer(l.records, sizeof(LobbyRecord));
    GaNetwork_Exchange(&own);

    for (int p = 0; p < MAX_PLAYERS; ++p) {
        LobbyRecord& r = l.records[p];
        const uint8_t code = r.code;
        // The code is cleared as it is read, so a record that arrives unchanged does not repeat
        // its action.
        r.code = LOBBY_NONE;
        switch (code) {
        case LOBBY_START:
            network_setup_state().phase = NET_PHASE_STARTING;
            player_state().player_count = static_cast<uint8_t>(count_network_players());
            // The player count comes from the active slots, and the network waits up to
            // START_TIMEOUT_S seconds while the game starts.
            GaNetwork_SetTimeout(START_TIMEOUT_S);
            break;
        case LOBBY_CHAT_KEY:
            // The top bit of the byte carries shift; the low seven bits are the scan code.
            apply_chat_key(r.chat_key & SCAN_CODE_BITS, (r.chat_key & SHIFT_BIT) != 0, p);
            break;
        case LOBBY_LEAVE:
            leave_lobby(p);
            break;
        case LOBBY_LEVEL_CHOICE:
            begin_level_choice();
            break;
        default:
            break;
        }
    }
    // The lone-machine check goes first, since after it the machine has left and the two checks
    // after it find nothing to do.
    leave_choice_left_alone();
    take_over_level_choice();
    relist_for_players_left();
}

void apply_chat_key(uint8_t key, bool shifted, int player)
{
    // The index comes from a received record slot, so it is range-checked before it picks a line.
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    LobbyChatLine& line = lobby_state().lines[player];
    switch (key) {
    case KEY_ESC:
        line = LobbyChatLine{};
        local_sound(player, Sound::CLOSE);
        return;
    case KEY_BACKSPACE:
    case KEY_DELETE:
        // Backspace and Delete both remove the last character; the sound plays even on an empty
        // line.
        if (line.length > 0)
            line.text[--line.length] = '\0';
        local_sound(player, Sound::LETTER_DELETED);
        return;
    case KEY_ENTER:
        // Enter on an empty line adds no history row but still plays the confirm sound.
        if (line.length > 0) {
            add_history_line(player);
            line = LobbyChatLine{};
        }
        local_sound(player, Sound::CONFIRM);
        return;
    default:
        break;
    }
    // Keys from other machines are outside input: only the tables' 128 rows.
    if (key >= sizeof GaKeyTableUnshifted)
        return;
    uint8_t c = shifted ? GaKeyTableShifted[key] : GaKeyTableUnshifted[key];
    // Letters become capitals; anything outside printable ASCII is dropped silently, while a
    // printable key sounds even when fits refuses it.
    if (c >= 'a' && c <= 'z')
        c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c < 32 || c >= 127)
        return;
    local_sound(player, Sound::LETTER_TYPED);
    if (!fits(line, static_cast<char>(c), player))
        return;
    line.text[line.length++] = static_cast<char>(c);
    line.text[line.length] = '\0';
}

void lobby_chat_key(uint8_t key, bool shifted)
{
    uint8_t k = key;
    // Keypad digit scan codes become the main row's digit codes (79 becomes 2), and the keypad
    // Enter and slash become their main keys; remapped keys never carry the shift bit.
    if (k >= 79 && k <= 81)
        k = static_cast<uint8_t>(k - 77);
    else if (k >= 75 && k <= 77)
        k = static_cast<uint8_t>(k - 70);
    else if (k >= 71 && k <= 73)
        k = static_cast<uint8_t>(k - 63);
    else if (k == 82)
        k = 11;
    else if (k == KEY_PAD_ENTER)
        k = KEY_ENTER;
    else if (k == KEY_PAD_SLASH)
        k = KEY_SLASH;
    else if (shifted)
        k = static_cast<uint8_t>(k | SHIFT_BIT);
    // Restarting the blink clock shows the cursor straight after a key: the cursor shows while bit
    // 0x40 of the elapsed milliseconds is clear, so from 0 to 63 ms, then hides from 64 to 127.
    lobby_state().cursor_start_ms = GaTimerMilliseconds();
    if (k == 0)
        return;
    LobbyRecord& own = local_lobby_record();
    own.code = LOBBY_CHAT_KEY;
    // The key is only stored here; it goes out with the next exchange and is applied there on
    // every machine, this one included.
    own.chat_key = k;
}

void send_chat_enter() { lobby_chat_key(KEY_ENTER, false); }

void draw_chat_line(int32_t x, int32_t y)
{
    const LobbyState& l = lobby_state();
    // The extra byte holds the "*" cursor added after the line.
    char text[LOBBY_LINE_SIZE + 1];
    const bool cursor = ((GaTimerMilliseconds() - l.cursor_start_ms) & CURSOR_BLINK_BIT) == 0;
    std::snprintf(text, sizeof text, "%s%s", l.lines[local_player() % MAX_PLAYERS].text, cursor ? "*" : "");
    select_font(CHAT_FONT);
    ga_screen().draw_flags = 0;
    GaTextDraw(x, y, text);
}

void draw_chat_history(int32_t x, int32_t y, int32_t width)
{
    const LobbyState& l = lobby_state();
    select_font(CHAT_FONT);
    const int32_t line_height = GaTextStringHeight("A");
    // The text is centred within `width` from `x`; the origin goes back to the full screen width
    // afterwards.
    GaTextSetOrigin(x, 0, width);
    ga_screen().draw_flags = GA_DRAW_TEXT_CENTRE;
    for (int i = 0; i < LOBBY_SHOWN_LINES; ++i) {
        const int at = l.first_shown + i;
        // Drawing stops at the first empty row, since rows fill from the top.
        if (at >= LOBBY_HISTORY_LINES || l.history[at][0] == '\0')
            break;
        GaTextDraw(0, y + i * line_height, l.history[at]);
    }
    ga_screen().draw_flags = 0;
    GaTextSetOrigin(0, 0, ga_screen().screen_width);
}

void draw_player_list(int32_t x, int32_t y, int32_t width, uint8_t& scroll)
{
    const int players = count_network_players();
    // With every player fitting on screen, any scroll left over from earlier is dropped.
    if (players <= LOBBY_SHOWN_LINES)
        scroll = 0;
    select_font(CHAT_FONT);
    const int32_t line_height = GaTextStringHeight("A");
    GaTextSetOrigin(x, 0, width);
    ga_screen().draw_flags = GA_DRAW_TEXT_CENTRE;
    for (int i = 0; i < LOBBY_SHOWN_LINES; ++i) {
        // nth_active_player counts from 1, hence the + 1.
        const int p = nth_active_player(scroll + i + 1);
        if (p < 0)
            break;
        // The zeroed extra byte ends a name that fills all SESSION_NAME_SIZE bytes.
        char name[SESSION_NAME_SIZE + 1] = {};
        std::memcpy(name, player_name(p), SESSION_NAME_SIZE);
        GaTextDraw(0, y + i * line_height, name);
    }
    ga_screen().draw_flags = 0;
    GaTextSetOrigin(0, 0, ga_screen().screen_width);
}

int count_network_players()
{
    int n = 0;
    for (const SessionPlayer& p : session_state().players)
        n += p.active ? 1 : 0;
    return n;
}

int nth_active_player(int n)
{
    // n counts down at each active slot; an n of zero or less, or one beyond the active count,
    // gives -1.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (slot_active(p) && --n == 0)
            return p;
    return -1;
}

int nth_other_active_player(int n)
{
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (slot_active(p) && p != local_player() && --n == 0)
            return p;
    return -1;
}

int random_network_player()
{
    if (!is_network_game())
        return 0;
    const int active = count_network_players();
    // No active player in a network game gives 255; outside a network game the answer is always
    // player 0.
    if (active == 0)
        return 255;
    // With 3 active players and a random value of 7, 7 % 3 is 1, which gives the second active
    // slot.
    return nth_active_player(static_cast<int>(game_random() % static_cast<uint32_t>(active)) + 1);
}

void choose_net_host(int excluded)
{
    SessionState& s = session_state();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        // The lowest active slot other than `excluded` wins; with none, host_index keeps its old
        // value.
        if (p != excluded && s.players[p].active) {
            s.host_index = static_cast<uint8_t>(p);
            return;
        }
    }
}

void copy_player_names()
{
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!h)
            continue;
        if (slot_active(p)) {
            char name[SESSION_NAME_SIZE + 1] = {};
            std::memcpy(name, player_name(p), SESSION_NAME_SIZE);
            std::snprintf(h->name, sizeof h->name, "%s", name);
        }
        // Every record gets player type 1, but only active slots get a name.
        h->player_type = 1;
    }
}
