// Player calls: what a hospital asks its player (kinds 1 to 8), each shown
// as an icon on the local player's control panel and opened as a fax. 50
// records of 12 bytes in *PLAYERCALL, saved with the game (record 0 is
// never a call; free while the kind is 0). Each call carries a sequence
// number from a counter that only grows, so the lowest number is the
// oldest call;
// each player's first call of a kind is kept in its list heads. A call may
// count down days and expire with its default outcome.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/players.h"

constexpr int PLAYER_CALLS = 50;
constexpr int PLAYER_CALL_KINDS = 8;

// The kinds, with the argument each call carries.
enum PlayerCallKind : uint8_t {
    CALL_PAY_CLAIM = 1,           // a staff member asks for more pay (the staff member)
    CALL_EMERGENCY_OFFER = 2,
    CALL_EPIDEMIC = 3,
    CALL_UNTREATABLE_PATIENT = 4, // a patient with a disease the hospital cannot treat (the patient)
    CALL_VERDICT = 5,             // 1 an emergency, 2 a VIP visit, 3 an epidemic has ended
    CALL_VIP_INVITATION = 6,      // (the VIP's kind)
    CALL_NEW_DISEASE = 7,         // (the disease)
    CALL_PATIENT_DECISION = 8,    // a patient waits for the player's decision (the patient)
};

// The verdict of an emergency, the argument of a CALL_VERDICT.
constexpr uint16_t VERDICT_EMERGENCY = 1;
constexpr uint16_t VERDICT_VIP = 2;
constexpr uint16_t VERDICT_INSPECTION = 3;

#pragma pack(push, 1)
struct PlayerCall {
    uint16_t kind;      // PlayerCallKind; 0 free
    uint16_t argument;
    uint16_t countdown; // days left; 0 never expires
    uint16_t sequence;  // posting order
    uint8_t posted;     // 1 once posted
    uint8_t panel[2];   // the control panel's icon place and drop-in step
    uint8_t player;
};
#pragma pack(pop)
static_assert(sizeof(PlayerCall) == 12);
static_assert(offsetof(PlayerCall, argument) == 2);
static_assert(offsetof(PlayerCall, countdown) == 4);
static_assert(offsetof(PlayerCall, sequence) == 6);
static_assert(offsetof(PlayerCall, posted) == 8);
static_assert(offsetof(PlayerCall, panel) == 9);
static_assert(offsetof(PlayerCall, player) == 11);
static_assert(sizeof(PlayerCall) * PLAYER_CALLS == 600);

// What the calls keep besides their records: for each player and kind, the
// copy of an archived call (slot 0 unused). The sequence counter is the
// sequence field of record 0 of *PLAYERCALL, the record no call takes.
struct PlayerCallState {
    PlayerCall archive[MAX_PLAYERS][PLAYER_CALL_KINDS + 1];
};
// A copy of the call table as every machine shares it: each machine's
// control panel writes the panel bytes of its own player's calls only, so
// they are cleared in each record of `calls` (`length` bytes).
void clear_call_panel_bytes(uint8_t* calls, size_t length);

PlayerCallState& player_call_state();
void player_call_state_reset();

// The records of *PLAYERCALL; null while the area is not taken.
PlayerCall* player_call_table();
// Call `index` 1..49, or null for 0, an index past the table or an untaken
// area.
PlayerCall* player_call(int index);

// The new call's sequence number, or 0 when the table is full, the game is
// frozen or the kind or player is out of range.
uint16_t post_player_call(int kind, uint16_t argument, uint16_t countdown, int player);
// The player's head of the kind becomes its call of that kind with the
// lowest sequence; unchanged when it has none.
void find_first_player_call(int kind, int player);
// The removed call's argument, or 0; sequence 0 takes any call of the kind.
uint16_t remove_player_call(int kind, uint16_t sequence, int player);
// The player's calls of the kind: for kinds 2, 3, 4 and 8 all of them, for
// the others those whose argument is the key.
int count_player_calls(int kind, uint16_t key, int player);
// Each playing player's first call of the kind goes to its archive slot
// (a player without one ends the pass); restoring puts each playing
// player's archived call of the kind back, sequence and all.
void archive_player_call(int kind);
void restore_player_call(int kind);
// Once a day: the calls count down, and those that reach 0 expire with
// their default outcome.
void age_player_calls();
