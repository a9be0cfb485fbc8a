// The people's animations: for every row and column of the person
// animation table (data-src/anims/person_animations.txt) the motion that
// column stands for (walking, standing, passing a door, sitting down and
// getting up, resting, using or working at something, nodding, shaking the
// head, sweeping, watering, sinking down to lie flat, a consultant's
// lesson), in the look of the row, with four start rows
// per animation, one per facing. North and south are drawn; west and east
// show them mirrored. Every frame carries an invisible head element (layer
// class 0, id 1) over the head, which the status icons attach to, and a
// door pass moves the figure from one side of the door to the other.
#pragma once
#include <string_view>
#include <vector>

#include "tools/datakit/world_art.h"

namespace datakit {

struct PersonAnimationEntry {
    int row;
    int column;
    int animation;
};

// The table's rows as the source lists them; throws std::invalid_argument
// for a line that does not parse.
std::vector<PersonAnimationEntry> parse_person_animations(std::string_view text);

enum class Motion {
    WALK,
    STAND,
    DOOR,
    SIT_DOWN,
    STAND_UP,
    REST,
    USE,
    WORK,
    NOD,
    SHAKE,
    SWEEP,
    WATER,
    LIE_DOWN,
    LECTURE
};

// The staff column of a consultant's lesson at the lectern: a long talk
// that the lesson's script plays over and over.
constexpr int STAFF_COLUMN_LESSON = 77;

// The motion a column shows for patients (rows 0-14) or staff.
Motion column_motion(int row, int column);

// The frames of a motion for a look and a facing.
std::vector<WorldFrame> person_frames(WorldArt& art, int look, Motion motion, int facing);

// Every animation of the table, and the visitors' walk and stand (each
// frame holding the VIP's and the inspector's figure, told apart by the
// visitor layer of game/world/person_animations.h).
void add_person_animations(WorldArt& art, const std::vector<PersonAnimationEntry>& table);

} // namespace datakit
