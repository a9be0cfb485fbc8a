#include "tools/datakit/advisor_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/datakit/figure_art.h"

namespace datakit {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int FACING = 2; // toward the player

// Dark suit, a tie and a bun: the one person on screen who never walks the
// wards.
const PersonLook LOOK = {"skin_tan", "hair_brown", 0.20,  Hair::BUN, "ink", 0.40,     "ink",
                         0.30,       true,         false, 1.05,      1.00,  EXTRA_TIE};

WorldFrame frame_of(WorldArt& art, const std::string& key, const Pose& pose)
{
    const int picture = art.scene_picture("advisor/" + key, [pose] { return person_scene(LOOK, pose, FACING); });
    return WorldFrame{{WorldElement{picture, {}, 0, 0, 0}}, 0};
}

// A motion that loops: its frames in order.
int looping(WorldArt& art, const std::string& key, int frames, Pose (*pose)(int k, int n))
{
    std::vector<WorldFrame> out;
    for (int k = 0; k < frames; ++k)
        out.push_back(frame_of(art, key + "/" + std::to_string(k), pose(k, frames)));
    return art.add_cycle(out);
}

// A motion played once: the pose it ends in first (the cycle's flagged
// frame, where the chain comes back), the motion after it; the row starts
// at the motion, so the figure moves on once the end pose has shown.
void once(WorldArt& art, int row, const std::string& key, int frames, Pose (*pose)(int k, int n), const Pose& end)
{
    if (art.has_start(row))
        return;
    std::vector<WorldFrame> out{frame_of(art, key + "/end", end)};
    for (int k = 0; k < frames; ++k)
        out.push_back(frame_of(art, key + "/" + std::to_string(k), pose(k, frames)));
    art.set_start(row, art.add_cycle(out), false, 1);
}

Pose walking(int k, int n) { return walk_pose(k, n); }

// Talking: one hand up and down with the words, a nod now and then.
Pose talking(int k, int n)
{
    Pose p = stand_pose();
    const double t = std::sin(2 * PI * k / n);
    p.arm[1] = 0.7 + 0.35 * t;
    p.elbow[1] = 1.1 - 0.3 * t;
    p.arm_out[1] = 0.25;
    p.head_nod = k % 2 ? 0.12 : 0.0;
    return p;
}

// Waiting: a shrug with both hands open, then a slow nod.
Pose waiting(int k, int n)
{
    Pose p = stand_pose();
    const double t = std::sin(PI * k / n);
    for (int i = 0; i < 2; ++i) {
        p.arm[i] = 0.45 * t;
        p.elbow[i] = 0.9 * t;
        p.arm_out[i] = 0.12 + 0.25 * t;
    }
    p.head_nod = 0.15 * t;
    return p;
}

} // namespace

void add_advisor_animations(WorldArt& art)
{
    const Pose stand = stand_pose();
    once(art, ADVISOR_ARRIVE, "arrive", 6, walking, stand);
    once(art, ADVISOR_LEAVE, "leave", 6, walking, walk_pose(0, 6));
    once(art, ADVISOR_ARRIVE_2, "arrive2", 6, walking, stand);
    once(art, ADVISOR_TURN_2, "turn2", 4, waiting, stand);
    once(art, ADVISOR_LEAVE_2, "leave2", 6, walking, walk_pose(0, 6));
    if (!art.has_start(ADVISOR_TALK))
        art.set_start(ADVISOR_TALK, looping(art, "talk", 6, talking));
    if (!art.has_start(ADVISOR_TALK_2))
        art.set_start(ADVISOR_TALK_2, art.start_cycle(ADVISOR_TALK));
    // Idle: both the talking loop's variant and the one-off shrug that
    // returns to talking.
    once(art, ADVISOR_IDLE, "idle", 8, waiting, talking(0, 6));
}

} // namespace datakit
