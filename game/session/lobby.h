// The lobby, chat and the game's own network exchanges: once the players of
// a network game share a session, every machine exchanges one small record
// a frame whose code (a chat key, leave, the level choice begins, start)
// every machine applies in player order; then the player queries over the
// session's player rows, and the in-game chat.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/session.h"
#include "game/session/game_chat.h"

#pragma pack(push, 1)
// One player's lobby record; the first four bytes are the network
// library's message header, which the game neither reads nor writes.
struct LobbyRecord {
    uint8_t header[4];
    uint8_t reserved;
    uint8_t code;     // LobbyCode
    uint8_t present;  // 1, set by the sender every exchange
    uint8_t chat_key; // scan code in bits 0 to 6, bit 7 while Shift was held
    uint8_t spare[6];
};
#pragma pack(pop)
static_assert(sizeof(LobbyRecord) == 14);
static_assert(offsetof(LobbyRecord, code) == 5);
static_assert(offsetof(LobbyRecord, present) == 6);
static_assert(offsetof(LobbyRecord, chat_key) == 7);

enum LobbyCode : uint8_t {
    LOBBY_NONE = 0,
    LOBBY_START = 2,
    LOBBY_CHAT_KEY = 7,
    LOBBY_LEAVE = 8,
    LOBBY_LEVEL_CHOICE = 9,
};

constexpr int LOBBY_LINE_SIZE = 40; // 39 characters and the end
constexpr int LOBBY_TYPED_CHARS = 30;
constexpr int LOBBY_HISTORY_LINES = 9;
constexpr int LOBBY_SHOWN_LINES = 3;

struct LobbyChatLine {
    uint16_t length;
    char text[LOBBY_LINE_SIZE];
};

struct LobbyState {
    LobbyRecord records[MAX_PLAYERS]; // the composite of the exchange
    LobbyChatLine lines[MAX_PLAYERS];
    char history[LOBBY_HISTORY_LINES][LOBBY_LINE_SIZE];
    uint8_t history_count;
    uint8_t first_shown;
    uint32_t cursor_start_ms; // the blink count runs from here
    // The widths that a typed character must keep within: the chat box
    // less 40 and the history box less 20 (0: no limit).
    int32_t chat_width_limit;
    int32_t history_width_limit;
};

LobbyState& lobby_state();
void lobby_state_reset();

// The local player's lobby record.
LobbyRecord& local_lobby_record();
// Every chat line and the history cleared.
void clear_lobby_chat();
// The four records cleared.
void clear_lobby_records();

// Once a frame in phases 5 and 9: the exchange, then each player's code in
// player order.
void lobby_exchange();
// A chat key of `player` (the scan code without Shift, and whether Shift
// was held).
void apply_chat_key(uint8_t key, bool shifted, int player);
// A key of the set-up screen for the chat: the keypad mapped to digits and
// Enter, Shift as bit 7; a key other than 0 goes into the local record.
void lobby_chat_key(uint8_t key, bool shifted);
void send_chat_enter();
// Drawing in the set-up screen's boxes, font 33.
void draw_chat_line(int32_t x, int32_t y);
void draw_chat_history(int32_t x, int32_t y, int32_t width);
// The active players from the list's scroll position, three at most,
// centred in the box; the scroll position goes back to 0 with three or
// fewer players.
void draw_player_list(int32_t x, int32_t y, int32_t width, uint8_t& scroll);

// Active rows of the network player list.
int count_network_players();
// The n-th active slot (n from 1), or -1 when fewer are active.
int nth_active_player(int n);
// The same, passing over the local player.
int nth_other_active_player(int n);
// A network game's active player chosen by game_random, 255 when none is
// active; 0 in a single-player game.
int random_network_player();
// The host index becomes the first active slot other than `excluded`
// (-1 none); it stays when no slot is active.
void choose_net_host(int excluded);
// Each active player's name becomes its hospital's, and every hospital is
// played by a person.
void copy_player_names();
