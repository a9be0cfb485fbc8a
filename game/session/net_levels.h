// The network levels: the list of levels for a number of players
// ("levels/net<players>.dat"), the host's panel of them, and the exchange
// that gives every machine the host's level and level set.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int NET_LEVELS = 6;
constexpr uint8_t NET_LEVELS_NONE = 255;
constexpr int NET_LEVEL_NAME_SIZE = 32;    // 31 characters and the end
constexpr int NET_LEVEL_CAPTION_SIZE = 20; // 19 characters and the end
constexpr int NET_LEVEL_LINE_CHARS = 256;

#pragma pack(push, 1)
struct NetLevelEntry {
    uint8_t level;
    char name[NET_LEVEL_NAME_SIZE]; // kept, not shown
    char caption[NET_LEVEL_CAPTION_SIZE];
};

// The level choice as every machine sends it; the first four bytes are the
// network library's message header.
struct LevelChoiceRecord {
    uint8_t header[4];
    uint8_t level;
    char level_set[10];
};
#pragma pack(pop)
static_assert(sizeof(NetLevelEntry) == 53);
static_assert(sizeof(LevelChoiceRecord) == 15);
static_assert(offsetof(LevelChoiceRecord, level) == 4);
static_assert(offsetof(LevelChoiceRecord, level_set) == 5);

struct NetLevelState {
    NetLevelEntry entries[NET_LEVELS];
    uint8_t count; // NET_LEVELS_NONE when none was read
    uint8_t level; // the level chosen by the host
    uint8_t players; // the number of players the host's panel was read for
    LevelChoiceRecord choices[4];
};

NetLevelState& net_level_state();
void net_level_state_reset();

// Reads "levels/net<players>.dat" (under the install path unless the
// install type is above 2). A line containing "#" whose second and third
// characters are digits starts a level of that number; the next line is its
// name; the "&" lines after it carry captions by language digit. At most 6
// levels; a missing file leaves the list as it was.
void read_net_levels(int players);
// The host's level panel lists the levels for the players now in the game:
// the list is read again, from nothing, when that number is no longer the
// one it was read for (a guest left during the choice).
void relist_net_levels(int players);
// The same over a text in memory that ends with TEXT_END.
void read_net_levels_text(const char* text);
// The entries that the level panel shows: 0 while the count is none.
int shown_net_levels();

// Opens the host's network level panel with one button per level for the
// number of players.
void open_net_level_panel(int players);
// A level button of the host: the level becomes the entry's and every
// machine starts at the next exchange.
void net_level_button(int i);

// Whether a level choice from the network can be played: a set name that
// ends within its 10 bytes and is a plain name, and a level whose settings
// and level file exist in that set.
bool level_choice_playable(const LevelChoiceRecord& choice);
// The host's level and level set, exchanged; true when this machine takes
// them. A choice that cannot be played is refused: the machine leaves the
// session, says so, and loads nothing (false).
bool exchange_level_choice();
