// The local screen flags: what the simulation tells the local player's
// screen happened (a refused charge, a new message, an epidemic, a cure, a
// death, a landing, a visitor, a cover-up). Set only for the local player;
// the interface reads and clears them. Not saved.
#pragma once
#include <cstdint>

// ScreenFlags::events.
constexpr uint8_t SCREEN_CHARGE_REFUSED = 0x02;
constexpr uint8_t SCREEN_NEW_MESSAGE = 0x04;
constexpr uint8_t SCREEN_EPIDEMIC = 0x08;
constexpr uint8_t SCREEN_CURE = 0x40;
constexpr uint8_t SCREEN_DEATH = 0x80;
// ScreenFlags::visitor.
constexpr uint8_t SCREEN_VIP_ARRIVED = 8;
constexpr uint8_t SCREEN_INSPECTOR_DUE = 9;
// ScreenFlags::cover_up.
constexpr uint8_t SCREEN_COVER_UP = 0x01;

struct ScreenFlags {
    uint8_t events;   // SCREEN_ bits
    uint8_t landing;  // the emergency helicopter landed
    uint8_t visitor;  // SCREEN_VIP_ARRIVED or SCREEN_INSPECTOR_DUE
    uint8_t cover_up; // SCREEN_COVER_UP
    uint8_t research_done; // a research category has nothing left; the research screen clears it
};

ScreenFlags& screen_flags();
void screen_flags_reset();

// Sets event bits when the player is the local player; nothing otherwise.
void set_screen_flag(int player, uint8_t bits);
