// People as the world shows them: a body of the renderer's shapes (legs,
// body, arms, head, hair and the clothes of a look) put into a pose and
// turned to a facing. Each patient model and each staff kind has a look of
// its own, drawn with its own ramps of the palette: the same figure in other
// clothes, skins and hair. Poses cover walking, standing, sitting, reaching
// out to use something, working at a desk, the nods and head shakes of
// the staff, and lying down flat.
#pragma once
#include "tools/datakit/iso_render.h"

namespace datakit {

enum class Hair { SHORT, LONG, BUN, BALD, CAP, NURSE_CAP, SURGICAL_CAP, HAT, HOOD };

struct PersonLook {
    const char* skin;
    const char* hair_ramp;
    double hair_tone;
    Hair hair;
    const char* top; // jumper, shirt, jacket, coat, dress
    double top_tone;
    const char* bottom; // trousers or skirt
    double bottom_tone;
    bool skirt;     // a skirt or dress instead of trousers
    bool long_coat; // a coat down to the knees, over the clothes
    double height;  // 1 for an ordinary grown-up
    double girth;   // 1 for an ordinary build
    int extra;      // what the look carries: PersonExtra bits
};

enum PersonExtra : int {
    EXTRA_NONE = 0,
    EXTRA_STETHOSCOPE = 1,
    EXTRA_APRON = 2,
    EXTRA_TOOL_BELT = 4,
    EXTRA_TIE = 8,
    EXTRA_MASK = 16,
    EXTRA_BAG = 32,
    EXTRA_STOOP = 64,      // an older person, a little bent
    EXTRA_CHAIN = 128,     // a gold chain of office over the chest
    EXTRA_CLIPBOARD = 256, // a clipboard held against the chest in the left hand
};

// Looks by row of the person animation table (0-14 patient models, 15-19
// the staff kinds); row 20 is the VIP's, 21 the hooded figure that leads the
// dead away, 22 the health inspector's.
constexpr int PERSON_LOOKS = 23;
constexpr int VIP_LOOK = 20;
constexpr int DEATH_FIGURE_LOOK = 21;
constexpr int INSPECTOR_LOOK = 22;
const PersonLook& person_look(int row);

// What the hands hold.
enum class Tool { NONE, BROOM, CAN };

struct Pose {
    double thigh[2] = {0, 0};   // forward swing of each leg (left, right), radians
    double knee[2] = {0, 0};    // bend of each knee
    double arm[2] = {0, 0};     // forward swing of each arm
    double elbow[2] = {0, 0};   // bend of each elbow
    double arm_out[2] = {0.12, 0.12}; // how far each arm hangs out from the body
    double lean = 0;            // the body leaning forward
    double bob = 0;             // the whole figure raised
    double head_turn = 0;       // shaking the head
    double head_nod = 0;        // nodding
    bool lying = false;         // the whole figure laid on its back, feet forward, centred on the tile
    Tool tool = Tool::NONE;
};

// Walking: frame k of a stride of n frames.
Pose walk_pose(int k, int n);
Pose stand_pose();
// From standing (t = 0) to seated (t = 1).
Pose sit_pose(double t);
// Reaching forward to use something: t 0..1 out and back.
Pose reach_pose(double t);
// Busy with both hands in front (writing, typing, working at a machine).
Pose work_pose(double t);
// The staff's answers: a nod (yes) or a shake of the head (no).
Pose nod_pose(double t);
Pose shake_pose(double t);
// Sweeping and watering, for the handymen.
Pose sweep_pose(double t);
Pose water_pose(double t);
// Talking to a class: a hand raised to the board (t 0..1 up and down).
Pose lecture_pose(double t);
// Lying on the back, arms a little out from the sides.
Pose lying_pose();

// Facing 0 north, 1 east, 2 south, 3 west; the figure stands on the origin.
Scene person_scene(const PersonLook& look, const Pose& pose, int facing);

// The head's centre and radius in world units in a pose, where the status
// icons attach.
void person_head(const PersonLook& look, const Pose& pose, int facing, Vec3& centre, double& radius);

} // namespace datakit
