#include "game/display/game_keyboard.h"

#include "library/keyboard.h"

GameKeyboardState& game_keyboard_state()
{
    static GameKeyboardState state;
    return state;
}

void game_keyboard_state_reset()
{
    if (game_keyboard_state().slot.installed)
        remove_game_keyboard();
    game_keyboard_state() = GameKeyboardState{};
}

void game_keyboard_byte(uint8_t c)
{
    GameKeyboardState& s = game_keyboard_state();
    const int written = ga_key_decode(s.decoder, ga_keyboard_state().key_state, c);
    // Extended keys are kept at code + 128 but not queued. A full ring keeps
    // fifteen presses: the slot at the write index takes the press, but the
    // index does not move onto the reader's.
    if (!s.decoder.extended && !(c & 0x80)) {
        s.ring[s.write_index] = static_cast<uint32_t>(written);
        const uint8_t next = static_cast<uint8_t>((s.write_index + 1) % KEY_RING_SIZE);
        if (next != s.read_index)
            s.write_index = next;
    }
}

int install_game_keyboard()
{
    for (uint8_t& key : ga_keyboard_state().key_state.keys)
        key = 0;
    // The screens that read the ring start the driver as they open: the
    // presses queued since (the whole of a level's play, where keys are
    // read from the key table and the ring is never read) are not theirs.
    clear_key_ring();
    ga_handler_install(game_keyboard_state().slot, game_keyboard_byte);
    return 1;
}

int remove_game_keyboard()
{
    ga_handler_remove(game_keyboard_state().slot, game_keyboard_byte);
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
    if (s.read_index == s.write_index)
        return 0;
    const uint32_t key = s.ring[s.read_index];
    s.read_index = static_cast<uint8_t>((s.read_index + 1) % KEY_RING_SIZE);
    return key;
}
