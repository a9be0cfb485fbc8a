// The information boxes: a room kind's introduction the first time the
// local player finishes a room of the kind (kind 0), the level briefing
// (1), a network game's objective (2) and a network game's messages (3).
// A box holds the game in tool mode 37 until the player closes it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/world/interface_hooks.h"

// The kinds of box and where their texts are.
enum InfoBoxKind : uint8_t {
    INFO_BOX_ROOM_INTRO = 0,    // language section 56, entry = the room kind
    INFO_BOX_BRIEFING = 1,      // section 53, entry = the level
    INFO_BOX_NET_OBJECTIVE = 2, // section 66, entry = the network criterion
    INFO_BOX_NET_MESSAGE = 3,   // section 67, entry = the message - 1
};
// The briefings that chain: closing 15 opens 16, closing 16 opens 17.
constexpr int BRIEFING_CHAIN_FIRST = 15;
constexpr int BRIEFING_CHAIN_LAST = 17;
// Closing this network message makes the local player leave the game.
constexpr int NET_MESSAGE_QUIT = 2;

// The box of a kind for its number, centred on the screen (declared in
// game/world/interface_hooks.h for the world's call). A room kind's
// introduction shows once for the player; a network objective of criterion
// 0, an entry the language file does not have, or a kind outside 0 to 3
// shows nothing.
void show_info_box(int kind, int value);
// Closes the box: the pointer free again, the tool mode back to 0 and the
// next box of a sequence opened.
void close_info_box();
// The network objective's first string with the criterion's numbers: the
// months left for criteria 1, 2, 3, 8 and 9; the value and then the months
// left for criteria 4 to 7 (the months first for criterion 7 in language 2);
// any other criterion's string as it stands.
void format_net_objective(char* out, size_t size, const char* format, int criterion, int language, int32_t value,
                          int months_left);
