/*
 * Turns raw keyboard bytes into the library's key table and a ring of presses. The handler that
 * install_game_keyboard sets marks each key down or up, adds the modifiers, keeps the first unread
 * press, and queues plain presses for next_key_press. Removing it puts back the saved handler only
 * if this one is still set, and a reset removes it first.
 */
#include "game/shell/game_keyboard.h"

#include "library/keyboard.h"

namespace {

constexpr uint8_t PREFIX = 0xE0;

} // namespace

GameKeyboardState& game_keyboard_state()
{
    static GameKeyboardState state;
    return state;
}

void game_keyboard_state_reset()
{
    if (game_keyboard_state().installed)
        remove_game_keyboard();
    game_keyboard_state() = GameKeyboardState{};
}

void game_keyboard_byte(uint8_t c)
{
    GameKeyboardState& s = game_keyboard_state();
    GaKeyState& k = ga_keyboard_state().key_state;
    k.last_scan_code = c;
    int written = -1;
    if (s.previous_byte == PREFIX) {
        // Extended keys are kept at code + 128 but not queued; the fake
        // shifts the keyboard sends around some of them are passed over.
        s.extended = 1;
        // The press and release forms (0x2A and 0xAA) both match; last_scan_code becomes
        // GA_KEY_IGNORED and no key slot changes.
        if ((c & 0x7F) == 0x2A) {
            k.last_scan_code = GA_KEY_IGNORED;
        } else {
            written = c | 0x80;
            k.keys[written] = (c & 0x80) ? 0 : GA_KEY_DOWN;
        }
    } else {
        s.extended = 0;
        // Plain keys use the low seven bits as their slot; a set top bit is a release, which
        // clears the slot and is never queued.
        written = c & 0x7F;
        k.keys[written] = (c & 0x80) ? 0 : GA_KEY_DOWN;
        if (!(c & 0x80)) {
            // A full ring keeps fifteen presses: the slot at the write index
            // takes the press, but the index does not move onto the reader's.
            s.ring[s.write_index] = static_cast<uint32_t>(written);
            // When the ring is full the press lands in the slot at write_index but is not counted,
            // and the next press overwrites it.
            const uint8_t next = static_cast<uint8_t>((s.write_index + 1) % KEY_RING_SIZE);
            if (next != s.read_index)
                s.write_index = next;
        }
    }
    s.previous_byte = c;
    k.modifiers = ga_key_modifiers(k);
    // Only a key that is still down takes the modifier bits, so a released slot stays 0.
    if (written >= 0 && k.keys[written])
        k.keys[written] |= k.modifiers;
    // first_press holds the first press since clear_key last zeroed it; releases, with the top bit
    // set, never fill it.
    if (!(k.last_scan_code & 0x80) && k.first_press == 0) {
        k.first_press = k.last_scan_code;
        k.first_press_modifiers = k.modifiers;
    }
}

int install_game_keyboard()
{
    GameKeyboardState& s = game_keyboard_state();
    // Every key slot is cleared on each call, but the previous handler is saved only on the first
    // install.
    for (uint8_t& key : ga_keyboard_state().key_state.keys)
        key = 0;
    if (!s.installed) {
        platform::Input& in = platform::input();
        s.saved_handler = in.keyboard_handler();
        in.set_keyboard_handler(game_keyboard_byte);
        s.installed = 1;
    }
    return 1;
}

int remove_game_keyboard()
{
    GameKeyboardState& s = game_keyboard_state();
    if (s.installed) {
        platform::Input& in = platform::input();
        if (in.keyboard_handler() == game_keyboard_byte)
            in.set_keyboard_handler(s.saved_handler);
        s.saved_handler = nullptr;
        s.installed = 0;
    }
    return 1;
}

void clear_key_ring()
{
    GameKeyboardState& s = game_keyboard_state();
    s.read_index = 0;
    s.write_index = 0;
}

uint32_t next_key_press()
{
    GameKeyboardState& s = game_keyboard_state();
    // Equal indices mean the ring is empty, and 0 is returned.
    if (s.read_index == s.write_index)
        return 0;
    const uint32_t key = s.ring[s.read_index];
    s.read_index = static_cast<uint8_t>((s.read_index + 1) % KEY_RING_SIZE);
    return key;
}
