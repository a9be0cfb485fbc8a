// The in-game chat of a network game: each player's line, typed through
// player commands so that every machine keeps every line, and the ticker
// that carries sent lines right to left across the top of the world view.
// The local player's chat mode and recipients are the key commands' state
// (game/ui/key_commands.h).
#pragma once
#include <cstdint>

#include "game/core/players.h"

constexpr int CHAT_LINE_SIZE = 50;  // 49 characters and the end
constexpr int CHAT_TYPE_LIMIT = 50; // the local line takes keys while shorter
constexpr int CHAT_TICKER_CHARS = 1510;
constexpr uint16_t CHAT_COUNTDOWN = 200;
constexpr int CHAT_TICKER_Y = 70;
constexpr int CHAT_INPUT_X = 40;
constexpr int CHAT_INPUT_Y = 40;
// The ticker moves 35 pixels a second: per millisecond in 16.16.
constexpr int32_t CHAT_TICKER_STEP_PER_MS = 35 * 65536 / 1000;
constexpr uint8_t CHAT_TO_ALL = 255;

struct GameChatState {
    char lines[MAX_PLAYERS][CHAT_LINE_SIZE];
    char ticker[CHAT_TICKER_CHARS + 1];
    int32_t ticker_x; // 16.16 pixels: where the ticker's first character is drawn
    uint32_t last_draw_ms;
    uint16_t countdown;
};

GameChatState& game_chat_state();
void game_chat_state_reset();

// Command handlers (CMD_CHAT_TYPE, CMD_CHAT_BACKSPACE, CMD_CHAT_SEND,
// CMD_CHAT_CLEAR) of `player`'s line. chat_type takes a scan code with bit
// 7 for Shift.
void chat_type(uint8_t key, int player);
void chat_backspace(int player);
// "%s:%s" of the player's hospital name and line onto the ticker, unless it
// would take the ticker past its 1,510 characters; the line is cleared.
void chat_send(int player);
void chat_clear_line(int player);
// The local chat input closes.
void chat_close();

// A key (scan code; modifiers: 1 Shift) typed while the local chat mode is
// on: Esc closes, Backspace or Delete and other keys become commands,
// Enter sends (in a single-player game a hidden chat code is tried first),
// F1 to F4 choose the recipients. Key 0 (none this frame) does nothing.
void chat_key(uint8_t modifiers, uint8_t key);

// The ticker at y 70 and, while chat mode is on, the input line, once a
// frame over the world view.
void draw_chat_ticker();
