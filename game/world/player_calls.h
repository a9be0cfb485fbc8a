// Player calls: what a hospital asks its player (kinds 1 to 8).
#pragma once
#include <cstdint>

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

// The removed call's argument, or 0; sequence 0 takes any call of the kind.
uint16_t remove_player_call(int kind, uint16_t sequence, int player);
int count_player_calls(int kind, uint16_t key, int player);
void archive_player_call(int kind);
void restore_player_call(int kind);
