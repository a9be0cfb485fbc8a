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
    LECTURE,
    SEATED
};

// The staff column of a consultant's lesson at the lectern: a long talk
// that the lesson's script plays over and over.
constexpr int STAFF_COLUMN_LESSON = 77;

// The motion a column shows for patients (rows 0-14) or staff.
Motion column_motion(int row, int column);

// The frames of a motion for a look and a facing.
std::vector<WorldFrame> person_frames(WorldArt& art, int look, Motion motion, int facing);

// A column that shows its person at an object (data-src/anims/
// object_uses.txt), for the staff's rows or the patients': the object kind
// and what the person does there.
struct ObjectUse {
    bool staff;
    int column;
    int kind;
    Motion motion;
};

// The uses as the source lists them; throws std::invalid_argument for a
// line that does not parse, an unknown motion or object kind, or a column
// listed twice for the same people.
std::vector<ObjectUse> parse_object_uses(std::string_view text);

// The use of a row's column, or null when the column shows no object.
const ObjectUse* object_use(const std::vector<ObjectUse>& uses, int row, int column);

// The object's element in the frames of a person using it, for the frames
// drawn for `facing` (0 north or 2 south; west and east show them
// mirrored). While in use the object is not drawn by itself, and its user
// faces the way the object does: north's frames hold the kind as it stands
// in orientation 0, south's hold orientation 1 mirrored (orientation 0 for a
// kind that stands one way only), so that east, which shows south
// mirrored, has it exactly as it stands in orientation 1 (and west and
// south show the mirror images, orientations 3 and 2). It is placed from
// the user's place in use (the footprint's use position).
WorldElement object_in_use_element(WorldArt& art, int kind, int facing);

// A person's frames with the object of a use added, behind the figure when
// the object stands behind the user's place or under it, over the figure
// when it stands in front; the parts of an object behind him that come
// nearer than he does where he stands on the screen (the back of a bench
// he sits on) are drawn once more over the figure.
std::vector<WorldFrame> frames_at_object(WorldArt& art, std::vector<WorldFrame> frames, int kind, int facing);

// Every animation of the table, and the visitors' walk and stand (each
// frame holding the VIP's and the inspector's figure, told apart by the
// visitor layer of game/world/person_animations.h); a column with a use
// draws its object in every frame.
void add_person_animations(WorldArt& art, const std::vector<PersonAnimationEntry>& table,
                           const std::vector<ObjectUse>& uses = {});

} // namespace datakit
