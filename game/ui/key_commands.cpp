/*
 * Turns the frame's last key and the modifier byte into game commands. dispatch_game_key tries its
 * stages in a fixed order: an open information box takes only its own keys, W adds an extra tick,
 * chat mode diverts every key, and the held arrows set the scroll flags. Only after these does
 * last_key_command switch on the scan code. Most commands are posted as local commands through the
 * UI hooks, while a few act directly, such as the rat, the town map and the bookmarks. Any stage
 * that acts clears last_scan_code so the key is consumed. KeyCommandState is shared: open_chat
 * sets chat mode for later frames, and hidden_code gates the hidden commands.
 */
#include "game/ui/key_commands.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/ticks.h"
#include "game/sim/rats.h"
#include "game/sim/sim_state.h"
#include "game/ui/confirm_box.h"
#include "game/ui/info_box.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "library/keyboard.h"
#include "library/screen.h"

namespace {

// Scan codes index the keys array; held also checks each key's extended copy at code + EXTENDED.
enum ScanCode : uint8_t {
    KEY_ESC = 1,
    KEY_1 = 2,
    KEY_2 = 3,
    KEY_3 = 4,
    KEY_4 = 5,
    KEY_5 = 6,
    KEY_TAB = 15,
    KEY_Q = 16,
    KEY_W = 17,
    KEY_R = 19,
    KEY_T = 20,
    KEY_Y = 21,
    KEY_P = 25,
    KEY_A = 30,
    KEY_S = 31,
    KEY_D = 32,
    KEY_J = 36,
    KEY_L = 38,
    KEY_X = 45,
    KEY_C = 46,
    KEY_M = 50,
    KEY_SPACE = 57,
    KEY_F1 = 59,
    KEY_F4 = 62,
    KEY_F8 = 66,
    KEY_UP = 72,
    KEY_LEFT = 75,
    KEY_RIGHT = 77,
    KEY_DOWN = 80,
};
constexpr int EXTENDED = 128;

// The bits passed to set_scroll_flags; held_scroll_bits builds them.
constexpr uint8_t SCROLL_UP = 1, SCROLL_DOWN = 2, SCROLL_LEFT = 4, SCROLL_RIGHT = 8;

// The quit question's string in the language text.
constexpr int QUESTION_SECTION = 34;
constexpr int QUESTION_QUIT = 0;
// Panel message 25 of section 2: the game was not saved.
constexpr int MESSAGE_NOT_SAVED = 25;
// F4 gives n = 3, the research dialog, which is refused while the local player has no room of the
// research kind.
constexpr int DIALOG_RESEARCH = 3;
constexpr int ROOM_KIND_RESEARCH = 28;
// Upper bound passed to set_scroll_limits by the hidden Ctrl+Alt+D command.
constexpr uint16_t FREE_SCROLL_LAST = 16383;
// Codes handed to apply_hidden_code by the C-key combinations.
constexpr int HIDDEN_MONEY_UP = 8, HIDDEN_MONEY_DOWN = 2, HIDDEN_OTHER = 4;

// True when either the normal or the extended copy of the key is down.
bool held(const uint8_t* keys, int code) { return keys[code] || keys[code + EXTENDED]; }

void post(uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0) { ui_hooks().post_local_command(code, a1, a2); }

bool network() { return is_network_game(); }

// The quit question: yes quits the single-player game, or leaves the
// network game for this player.
void ask_quit()
{
    ConfirmBoxState& box = confirm_box_state();
    std::snprintf(box.text, sizeof box.text, "%s", ui_hooks().language_text(QUESTION_SECTION, QUESTION_QUIT));
    if (network())
        open_confirm_box(CMD_PLAYER_QUITS, 1, 0, CMD_CONFIRM_NO, 0, 0);
    else
        open_confirm_box(CMD_QUIT, 0, 0, CMD_CONFIRM_NO, 0, 0);
}

// No question is asked, and in a network game the quit command carries 0 where the confirmed one
// carries 1.
void quit_at_once() { post(network() ? CMD_PLAYER_QUITS : CMD_QUIT, 0, 0); }

// From the next frame, dispatch_game_key sends every key to chat_key until chat mode is cleared.
void open_chat(uint8_t targets)
{
    KeyCommandState& k = key_command_state();
    k.chat_mode = 1;
    k.chat_targets = targets;
    post(CMD_CHAT_CLEAR);
}

// The bit of the nth other active player, or 0 when the hook gives no valid player. For example,
// player 2 gives 4.
uint8_t other_player_bit(int n)
{
    const int p = ui_hooks().nth_other_active_player(n);
    return p >= 0 && p < MAX_PLAYERS ? static_cast<uint8_t>(1u << p) : 0;
}

// Every player but the local one; 255 with one player.
uint8_t all_other_players()
{
    // With one player or fewer, every bit is set.
    const int count = ui_hooks().count_network_players();
    if (count <= 1)
        return 0xFF;
    uint8_t bits = 0;
    // Ordinals run from 1 to count - 1, one per other player.
    for (int n = 1; n < count; ++n)
        bits |= other_player_bit(n);
    return bits;
}

// A digit key: chat to another player with Alt in a network game of enough
// players, else a game speed.
bool digit_key(uint8_t m, int digit)
{
    // With Alt in a network game, keys 1 to 3 chat to one player when there are enough players,
    // and key 4 chats to all others. Otherwise the digit sets the speed to 10 times its value, so
    // key 3 posts 30. Key 1 also needs game mode 0 for chat, and it is left unconsumed with Shift
    // or during a rat hunt; key 2 is left unconsumed during a rat hunt.
    const bool alt = m & KEY_MOD_ALT;
    const int players = ui_hooks().count_network_players();
    const bool rat = sim_state().rat_hunt != 0;
    switch (digit) {
    case 1:
        if (alt && network() && ui_hooks().game_mode() == 0 && players >= 2) {
            open_chat(other_player_bit(1));
            return true;
        }
        if (m & KEY_MOD_SHIFT || rat)
            return false;
        break;
    case 2:
        if (alt && network() && players >= 3) {
            open_chat(other_player_bit(2));
            return true;
        }
        if (rat)
            return false;
        break;
    case 3:
        if (alt && network() && players >= 4) {
            open_chat(other_player_bit(3));
            return true;
        }
        break;
    case 4:
        if (alt && network()) {
            open_chat(all_other_players());
            return true;
        }
        break;
    default:
        break;
    }
    post(CMD_SET_SPEED, static_cast<uint16_t>(10 * digit));
    return true;
}

bool function_key(uint8_t m, int key)
{
    // Refused while paused or in a rat hunt, so the key is not consumed.
    if (game_clock().paused || sim_state().rat_hunt)
        return false;
    // F1 to F8 give n from 0 to 7, the bookmark or dialog number.
    const int n = key - KEY_F1;
    if (m & KEY_MOD_ALT) {
        sound_hooks().play_world_sound(Sound::BOOKMARK);
        ui_hooks().set_bookmark(n);
    } else if (m & KEY_MOD_CTRL) {
        ui_hooks().goto_bookmark(n);
    } else if (n == DIALOG_RESEARCH && list_head(local_player(), LIST_FIRST_ROOM + ROOM_KIND_RESEARCH) == 0) {
        sound_hooks().play_world_sound(Sound::REFUSED);
    } else {
        post(CMD_OPEN_DIALOG, static_cast<uint16_t>(n));
    }
    return true;
}

// The last key's command; true when it acted.
bool last_key_command(uint8_t m, uint8_t key, const uint8_t* keys)
{
    const bool shift = m & KEY_MOD_SHIFT;
    const bool ctrl = m & KEY_MOD_CTRL;
    const bool alt = m & KEY_MOD_ALT;
    const bool hidden = key_command_state().hidden_code != 0;
    switch (key) {
    case KEY_ESC:
        // Shift with Ctrl or a held Tab quits without asking, Shift alone asks, and a plain Esc
        // posts the leave-build command.
        if (shift && (ctrl || keys[KEY_TAB]))
            quit_at_once();
        else if (shift)
            ask_quit();
        else
            ui_hooks().post_leave_build_command();
        return true;
    case KEY_1:
    case KEY_2:
    case KEY_3:
    case KEY_4:
    case KEY_5:
        // Turns the scan code into the digit; for example, scan code 4 becomes digit 3.
        return digit_key(m, key - KEY_1 + 1);
    case KEY_Q:
    case KEY_X:
        // Q and X need at least one modifier to ask the quit question.
        if (!shift && !ctrl && !alt)
            return false;
        ask_quit();
        return true;
    case KEY_R:
        // The rat runs on this machine alone, outside the commands: in a
        // network game it would part the machines.
        if (!shift || !hidden || network())
            return false;
        spawn_rat(local_player());
        return true;
    case KEY_T:
        ui_hooks().show_town_map();
        return true;
    case KEY_Y:
        if (!ctrl || !hidden)
            return false;
        post(CMD_SKIP_TO_YEAR_END);
        return true;
    case KEY_P:
        post(CMD_TOGGLE_PAUSE);
        return true;
    case KEY_A:
        if (!shift)
            return false;
        toggle_advisor_switch();
        return true;
    case KEY_S:
        if (!alt)
            return false;
        post(CMD_SAVE_GAME, static_cast<uint16_t>(ui_hooks().quick_slot()));
        return true;
    case KEY_D:
        if (!alt || !ctrl || !hidden)
            return false;
        ui_hooks().set_scroll_limits(0, FREE_SCROLL_LAST);
        return true;
    case KEY_J:
        // The jukebox is refused while paused, with Shift, or on screens narrower than 640 pixels.
        if (game_clock().paused || shift || ga_screen().screen_width < 640)
            return false;
        // J again closes the jukebox, as its close button does.
        if (window_state().open_kind == WINDOW_13)
            ui_hooks().post_leave_build_command();
        else
            post(CMD_OPEN_WINDOW_13);
        return true;
    case KEY_L:
        if (!alt)
            return false;
        post(CMD_LOAD_GAME, static_cast<uint16_t>(ui_hooks().quick_slot()));
        return true;
    case KEY_C:
        if (alt) {
            ui_hooks().request_screenshot();
            return true;
        }
        // The Shift-only, Ctrl-only and Shift+Ctrl combinations each apply a different hidden
        // code; a plain C does nothing.
        if (shift && !ctrl)
            ui_hooks().apply_hidden_code(HIDDEN_MONEY_UP);
        else if (ctrl && !shift)
            ui_hooks().apply_hidden_code(HIDDEN_MONEY_DOWN);
        else if (ctrl && shift)
            ui_hooks().apply_hidden_code(HIDDEN_OTHER);
        else
            return false;
        return true;
    case KEY_M:
        if (!ctrl || !hidden)
            return false;
        post(CMD_SKIP_TO_MONTH_END);
        return true;
    default:
        // Scan codes 59 to 66 are F1 to F8.
        if (key >= KEY_F1 && key <= KEY_F8)
            return function_key(m, key);
        return false;
    }
}

} // namespace

KeyCommandState& key_command_state()
{
    // One shared state for the whole program, zeroed at first use and again by
    // key_command_state_reset.
    static KeyCommandState state;
    return state;
}

void key_command_state_reset() { key_command_state() = KeyCommandState{}; }

// Each arrow sets its bit when either of its copies is held; an opposite pair held together drops
// both of its bits. For example, up and left give 5, and up with down gives 0.
uint8_t held_scroll_bits(const uint8_t* keys)
{
    uint8_t bits = 0;
    if (held(keys, KEY_UP))
        bits |= SCROLL_UP;
    if (held(keys, KEY_LEFT))
        bits |= SCROLL_LEFT;
    if (held(keys, KEY_DOWN))
        bits |= SCROLL_DOWN;
    if (held(keys, KEY_RIGHT))
        bits |= SCROLL_RIGHT;
    if ((bits & (SCROLL_UP | SCROLL_DOWN)) == (SCROLL_UP | SCROLL_DOWN))
        bits &= static_cast<uint8_t>(~(SCROLL_UP | SCROLL_DOWN));
    if ((bits & (SCROLL_LEFT | SCROLL_RIGHT)) == (SCROLL_LEFT | SCROLL_RIGHT))
        bits &= static_cast<uint8_t>(~(SCROLL_LEFT | SCROLL_RIGHT));
    return bits;
}

// The menus replay an item's key through this, so it follows the same path as a typed key.
void handle_game_key(uint8_t modifiers, uint8_t key) { dispatch_game_key(modifiers, key); }

void dispatch_game_key(uint8_t modifiers, uint8_t key)
{
    GaKeyState& k = ga_keyboard_state().key_state;
    // The game's keys come from the last key; the first press is read by
    // the boxes and screens that open over the game (the confirmation box
    // answers its Esc from it): taken each frame here, it names a key
    // pressed after they opened, not one from long before.
    k.first_press = 0;
    // While the box holds the game, only Esc or Space (to close) and Alt+S (to refuse the save)
    // are handled. Every other key, the scrolling and chat all wait, and the key is still not
    // consumed.
    if (ui_hooks().tool_mode() == ACTION_INFO_BOX) {
        if (key == KEY_ESC || key == KEY_SPACE) {
            close_info_box();
            k.last_scan_code = 0;
        } else if (key == KEY_S && (modifiers & KEY_MOD_ALT)) {
            // No game is saved while a box holds the game (its tool mode is
            // active); the player is told so, as for any refused save.
            show_panel_message(MESSAGE_NOT_SAVED);
            k.last_scan_code = 0;
        }
        return;
    }
    // Reads the held W rather than the last key, so holding it asks for an extra tick every frame
    // in a single-player game.
    if (!network() && held(k.keys, KEY_W) && !(modifiers & KEY_MOD_CTRL))
        game_clock().single_extra_tick = 1;
    // In chat mode the scroll flags are not updated and no command key acts.
    if (key_command_state().chat_mode) {
        ui_hooks().chat_key(modifiers, key);
        k.last_scan_code = 0;
        return;
    }
    // Set every frame, before the command keys, even when no key was pressed.
    ui_hooks().set_scroll_flags(held_scroll_bits(k.keys));
    // Key 0 means no key this frame; only a key that acted is consumed.
    if (key != 0 && last_key_command(modifiers, key, k.keys))
        k.last_scan_code = 0;
}
