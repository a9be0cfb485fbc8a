// Staff calls and list heads. A room that lacks the staff it needs calls
// for them through the pagers: 30 records of 11 bytes in *PAGERS, all
// usable (free while the mask is 0), saved with the game; idle staff of
// the called qualification answer the nearest call. The list heads are
// each player's quick lookups, 117 16-bit entries a player in *LISTHEAD
// (saved): the first object of each object kind, the count of staff with
// each qualification bit, the first room of each room kind and the first
// player call of each call kind. Also here: the choice of the room that
// treats or diagnoses a patient.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/players.h"
#include "game/world/treatable_diseases.h"

constexpr int STAFF_CALLS = 30;
constexpr int STAFF_QUALIFICATION_BITS = 9;

// StaffQualification bits.
constexpr uint16_t QUALIFIED_RECEPTIONIST = 0x01;
constexpr uint16_t QUALIFIED_HANDYMAN = 0x02;
constexpr uint16_t QUALIFIED_NURSE = 0x04;
constexpr uint16_t QUALIFIED_JUNIOR = 0x08;
constexpr uint16_t QUALIFIED_DOCTOR = 0x10;
constexpr uint16_t QUALIFIED_SURGEON = 0x20;
constexpr uint16_t QUALIFIED_PSYCHIATRIST = 0x40;
constexpr uint16_t QUALIFIED_CONSULTANT = 0x80;
constexpr uint16_t QUALIFIED_RESEARCHER = 0x100;

// The per-player list heads in *LISTHEAD.
constexpr int LIST_HEADS = 117;
constexpr int LIST_FIRST_OBJECT = 0;  // + object kind: the first object of the kind
constexpr int LIST_STAFF_COUNT = 62;  // + qualification bit: the staff having it
constexpr int LIST_FIRST_ROOM = 78;   // + room kind: the first room of the kind
constexpr int LIST_FIRST_CALL = 108;  // + call kind 1..8: the first player call of the kind

#pragma pack(push, 1)
struct StaffCall {
    uint16_t staff_mask;     // one StaffQualification bit; 0 free
    uint16_t room;           // the calling room
    uint32_t reserved_until; // tick until which a staff member on his way holds it; 0 free to take
    uint16_t assigned;       // the staff member that took it; 0 none
    uint8_t player;
};
#pragma pack(pop)
static_assert(sizeof(StaffCall) == 11);
static_assert(offsetof(StaffCall, room) == 2);
static_assert(offsetof(StaffCall, reserved_until) == 4);
static_assert(offsetof(StaffCall, assigned) == 8);
static_assert(offsetof(StaffCall, player) == 10);
static_assert(sizeof(StaffCall) * STAFF_CALLS == 330);
static_assert(LIST_HEADS * sizeof(uint16_t) * MAX_PLAYERS == 936);

// An entry, 0 for a player or entry past the table.
uint16_t list_head(int player, int entry);
void set_list_head(int player, int entry, uint16_t value);

// The records of *PAGERS; null while the area is not taken.
StaffCall* staff_call_table();
// Record 0..29, or null past the table.
StaffCall* staff_call(int index);

// Calls for `needed` staff of each qualification of the mask for the room:
// 1 when enough are present (counted when count_present is set) or called,
// 0 when a pager was wanted and none was free. Nothing for a reception
// room.
int post_staff_call(uint16_t mask, uint16_t room, int count_present, int needed, int player);
// The nearest call the staff member may take, reserved for 3000 ticks:
// the called room, or 0.
uint16_t take_nearest_staff_call(uint16_t staff);
// The staff member has arrived in a room: a call of the room that it can
// answer is answered (its own first).
void find_staff_call_for(uint16_t staff);
// A finished room calls again: its calls are neither reserved nor assigned
// any more.
void clear_room_staff_calls(uint16_t room);
// Every call the staff member took is free to take again.
void release_staff_calls_of(uint16_t staff);

// The player's staff count of each qualification of the mask rises (falls,
// not below 0) by one.
void count_staff_kinds(uint16_t mask, int player);
void uncount_staff_kinds(uint16_t mask, int player);
// The room goes: its owner's first room of its kind becomes the first
// other room of that kind, or none.
void update_first_room_of_kind(uint16_t room);

// The room of the patient's player best placed to take it for an expertise
// row, by queue, distance and staff; 0 when the hospital cannot treat the
// row or has no room of its kind.
uint16_t find_treatment_room(int row, uint16_t patient);
