// The level sets a new game can be played in: every "levels/<name>00.sam"
// on disk is one, kept in a ring that the game set-up page steps through,
// with the current set's description in the player's language. The chosen
// set's name is the options' level-set name, which the level settings and
// the saved games use.
//
// A set's description lies in the first lines of its "00.sam" file: a line
// "&" + the language digit + text holds the text for that language; any
// other first line serves every language that has no line of its own.
#pragma once
#include <cstdint>

constexpr int LEVEL_SET_NAME_CHARS = 9;
constexpr int LEVEL_SET_DESCRIPTION_SIZE = 33; // 32 characters and the end
constexpr int MAX_LEVEL_SETS = 255;            // the count is a byte

// One set of the ring, in a block of the game heap (whose blocks are not
// aligned for pointers, hence packed).
#pragma pack(push, 1)
struct LevelSetEntry {
    LevelSetEntry* next;
    LevelSetEntry* previous;
    char name[LEVEL_SET_NAME_CHARS + 1];
};
#pragma pack(pop)

struct LevelSetState {
    LevelSetEntry* current; // null while the ring is empty
    uint8_t count;
    char description[LEVEL_SET_DESCRIPTION_SIZE];
};

LevelSetState& level_set_state();
// Forgets the ring (without freeing: tests reset the heap).
void level_set_state_reset();

// Builds the ring from the files on disk: "levels/*00.sam" (network: only
// "levels/net00.sam"), from the current folder when the install type is
// above 2, else under the install path. The single-player scan passes over
// names beginning with "NET". With a set found, the set "full" becomes
// current when there is one (else the first found), its description is read
// and its name becomes the level-set name: true. With none, the description
// says that none was found: false.
bool scan_level_sets(bool network);
void free_level_sets();
// The next or previous set of the ring becomes current, named and described.
void next_level_set();
void previous_level_set();
// The description of a set, into the state; the fallback text when its file
// cannot be loaded.
void read_level_set_description(const char* name);
