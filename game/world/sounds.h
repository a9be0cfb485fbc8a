// The numbered sound effects that code names, and the fixed sound ids they
// play under. Every room that starts a sound names it here, so an effect has
// one name in the whole game:
//
//     sound_hooks().play_world_sound(Sound::CLOSE);          // a window closes
//     sound_hooks().play_sound_effect(SOUND_GENERAL, Sound::EXPLOSION, -1, -1);
//
// An effect is a row of the sound table (game/sound/sound_effects.h), 0 to
// 241; a number that comes from data (an animation frame's sound) becomes a
// Sound by a cast, and the sound layer plays nothing for a row past the table.
// The interface's five common sounds are CONFIRM, CLOSE (close or cancel),
// CLICK (a click or a choice), ROW_CHANGED (the row under the pointer
// changed) and REFUSED.
#pragma once
#include <cstdint>

#include "game/core/stored_numbers.h"

enum class Sound : uint8_t {
    QUEUE_SHOWN = 1, // the pointer shows a room's queue
    DROP = 7,        // something put down
    REFUSED = 8,
    ATTENTION = 10,      // an armed status icon or a highlighted queue catches the pointer
    LETTER_TYPED = 12,   // a letter typed into a name or chat line
    LETTER_DELETED = 16, // a letter taken out again
    DOOR_PLACED = 30,
    TURNED = 34, // an object being placed turns
    SHOT = 63,
    HIT = 64,
    CONFIRM = 65,
    CLOSE = 66,
    CLICK = 67,
    ROW_CHANGED = 68,
    BUY = 69, // a parcel of land bought
    PLACE = 70,
    TABLES_SWAP = 71, // the hall of fame's two tables change places
    QUAKE = 72,       // the earthquake's rumble, a loop
    MACHINE_SPARKLE = 80,
    ORDER_MORE = 91, // one more object on the furnishing order
    ORDER_FEWER = 92,
    RESEARCH_HUM = 117, // the research screen's machine, a loop
    WINDOW_REMOVED = 151,
    PICK_UP_STAFF = 153,
    PAY_CLAIM = 154, // the salary window opens on a claim
    ZOOM_GROW = 156,
    ZOOM_SHRINK = 158,
    GAVEL = 165,          // the auction of a parcel
    NEXT = 168,           // the next applicant or condition
    SEND_AWAY = 170,      // dismissed, sent home, a claim refused
    FAX_OPEN = 171,
    FAX_MATCH = 172,      // a code typed into the fax matched
    FAX_NO_MATCH = 173,
    PATIENT_DIES = 174,
    GOOD_NEWS = 175,      // a patient cured, a network message
    PAY_RISE = 180,
    PAY_AGREED = 184,     // a claim or a bonus paid
    PICK_UP_OBJECT = 186,
    NEXT_THING = 187,     // the next person or machine shown
    FAX_TONE = 190,       // the fax keypad's tones are 190 + digit
    COVER_UP = 205,
    DECLARE = 206,        // an epidemic declared, or all clear
    WORN_MACHINE = 208,
    BRIEFING = 210,
    SHOT_1 = 211,
    SHOT_2 = 212,
    EXPLOSION = 213,
    LITTER = 215,
    TOO_COLD = 216,
    FANFARE = 217,        // the hospital opens; also the clock reset and the too-hot warning
    BOOKMARK = 218,
    RESEARCH_DONE = 219,
    LATE_BRIEFING = 220,
    NEW_CALL = 221,
    VACCINATE = 222,
    UNVACCINATE = 223,
    LETTER_KEY = 238,     // the end-of-level letter types a key
};

template <> inline constexpr bool stored_as_number<Sound> = true;

// The rows of the sound table.
constexpr int SOUND_EFFECTS = 242;

// The effect n rows after `first`, in a run of effects (the fax's tones).
constexpr Sound sound_after(Sound first, int n) { return static_cast<Sound>(number_of(first) + n); }

// Sound ids 0 to 14 are fixed channels; a larger id is a thing's.
constexpr int32_t SOUND_GENERAL = 10; // general effects: nearly every sound plays here
constexpr int32_t SOUND_ANNOUNCER = 11;
constexpr int32_t SOUND_CROWD = 12;     // the crowd loop, the earthquake loop and the research hum
constexpr int32_t SOUND_EMERGENCY = 13; // the emergency loop
constexpr int32_t SOUND_LAST_CHANNEL = 14;
// A thing's sounds play under this plus the thing's index.
constexpr int32_t SOUND_THING_BASE = 0x10000;
