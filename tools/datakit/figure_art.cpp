/*
 * Builds the 3D figure of a person from a row of the look table, a pose and one of four facings.
 * The pose functions turn a phase t into joint angles. pose_body turns those angles into joint
 * positions in tile units with z up, keeping the feet on the floor. upright_scene then places
 * capsules, ellipsoids, boxes and cylinders on the joints for limbs, clothes, hair and props. A
 * lying pose is built upright, then turned a quarter and lifted onto the floor by lay_down, and
 * person_head repeats these steps so the head it reports matches the drawn scene.
 */
#include "tools/datakit/figure_art.h"

#include <algorithm>
#include <cmath>

namespace datakit {

namespace {

constexpr double PI = 3.14159265358979323846;

// Body measures of an ordinary grown-up, in tile units.
constexpr double THIGH = 0.25, SHIN = 0.23, ANKLE = 0.035;
// LEG_R and ARM_R are multiplied by the look's girth where they are used; HAND_R is not.
constexpr double LEG_R = 0.046, ARM_R = 0.034, HAND_R = 0.034;
constexpr double UPPER_ARM = 0.2, FOREARM = 0.18;
// At height 1 the hips stand at 0.25 + 0.23 + 0.035 = 0.515, with the shoulders 0.33 above them.
constexpr double HIP_TO_SHOULDER = 0.33, HEAD_R = 0.112;

// clang-format off
const PersonLook LOOKS[PERSON_LOOKS] = {
    // skin, hair, tone, style, top, tone, bottom, tone, skirt, coat, height, girth, extras
    {"skin_tan",  "hair_brown", 0.30, Hair::SHORT, "clothes_red",  0.55, "ink",          0.30, false, false, 1.00, 1.00, EXTRA_NONE},
    {"skin_pale", "hair_fair",  0.55, Hair::LONG,  "clothes_gold", 0.65, "overalls",     0.50, true,  false, 0.96, 0.95, EXTRA_BAG},
    {"skin_deep", "hair_brown", 0.12, Hair::SHORT, "suit",         0.55, "grey",         0.45, false, false, 1.04, 1.00, EXTRA_NONE},
    {"skin_pale", "grey",       0.85, Hair::BUN,   "violet",       0.60, "grey",         0.40, true,  false, 0.92, 1.05, EXTRA_STOOP},
    {"skin_pale", "hair_fair",  0.45, Hair::SHORT, "nurse",        0.60, "wood",         0.40, false, false, 0.86, 0.90, EXTRA_NONE},
    {"skin_tan",  "hair_brown", 0.25, Hair::BALD,  "paper",        0.80, "wood",         0.35, false, false, 1.00, 1.30, EXTRA_NONE},
    {"skin_deep", "hair_brown", 0.10, Hair::BUN,   "clothes_red",  0.45, "clothes_red",  0.45, true,  false, 0.98, 1.00, EXTRA_NONE},
    {"skin_pale", "hair_brown", 0.35, Hair::SHORT, "ink",          0.35, "ink",          0.30, false, false, 1.02, 1.00, EXTRA_TIE},
    {"skin_tan",  "hair_brown", 0.40, Hair::LONG,  "suit",         0.65, "overalls",     0.45, false, false, 0.95, 0.95, EXTRA_NONE},
    {"skin_deep", "hair_brown", 0.15, Hair::SHORT, "clothes_gold", 0.45, "ink",          0.25, false, false, 1.10, 1.00, EXTRA_NONE},
    {"skin_pale", "grey",       0.80, Hair::SHORT, "wood",         0.55, "grey",         0.50, false, false, 0.96, 1.05, EXTRA_STOOP},
    {"skin_pale", "clothes_red",0.35, Hair::LONG,  "overalls",     0.60, "paper",        0.75, true,  false, 0.94, 0.95, EXTRA_NONE},
    {"skin_tan",  "hair_brown", 0.15, Hair::SHORT, "carpet",       0.50, "overalls",     0.40, false, false, 1.02, 1.10, EXTRA_NONE},
    {"skin_pale", "hair_fair",  0.60, Hair::SHORT, "metal",        0.55, "ink",          0.35, true,  false, 0.98, 1.00, EXTRA_BAG},
    {"skin_pale", "hair_brown", 0.30, Hair::SHORT, "grey",         0.62, "ink",          0.25, false, false, 1.00, 1.00, EXTRA_NONE},
    // nurse, doctor, handyman, receptionist, doctor in surgical dress
    {"skin_pale", "hair_fair",  0.50, Hair::NURSE_CAP,   "nurse",   0.55, "nurse",       0.55, true,  false, 0.97, 0.95, EXTRA_APRON},
    {"skin_tan",  "hair_brown", 0.25, Hair::SHORT,       "coat",    0.88, "ink",         0.30, false, true,  1.02, 1.00, EXTRA_STETHOSCOPE},
    {"skin_pale", "hair_brown", 0.35, Hair::CAP,         "overalls",0.45, "overalls",    0.45, false, false, 1.00, 1.10, EXTRA_TOOL_BELT},
    {"skin_deep", "hair_brown", 0.10, Hair::BUN,         "panel",   0.55, "ink",         0.30, true,  false, 0.97, 0.95, EXTRA_NONE},
    {"skin_tan",  "suit",       0.55, Hair::SURGICAL_CAP,"suit",    0.55, "suit",        0.55, false, false, 1.02, 1.00, EXTRA_MASK},
    // the VIP: a dark suit with a tie and a chain of office, grey hair
    {"skin_pale", "grey",       0.78, Hair::SHORT,       "ink",     0.22, "ink",         0.18, false, false, 1.04, 1.12, EXTRA_TIE | EXTRA_CHAIN},
    // the guide of the dead: a long hooded robe
    {"grey",      "violet",     0.25, Hair::HOOD,        "violet",  0.25, "violet",      0.25, true,  true,  1.12, 1.05, EXTRA_NONE},
    // the health inspector: a pale raincoat and a dark hat, a clipboard held up
    {"skin_tan",  "hair_brown", 0.30, Hair::HAT,         "wood",    0.70, "grey",        0.35, false, true,  1.00, 0.95, EXTRA_CLIPBOARD},
};
// clang-format on

// The directions of a figure turned to a facing, in world units.
struct Frame {
    Vec3 f; // forward
    Vec3 r; // the figure's right hand
    // Turns a position given as forward, rightward and up into world x, y and z; up passes
    // straight through because every facing is level.
    Vec3 at(double fwd, double right, double up) const
    {
        return {f.x * fwd + r.x * right, f.y * fwd + r.y * right, up};
    }
};

Frame frame_of(int facing)
{
    // Facing 0 looks along -y, 1 along +x, 2 along +y and 3 along -x. Only the low two bits count,
    // so facing 5 acts as 1.
    static const Vec3 FORWARD[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    const Vec3 f = FORWARD[facing & 3];
    // The right hand's direction is forward turned a quarter: for facing 0, forward (0, -1) gives
    // right (1, 0).
    return {f, {-f.y, f.x, 0}};
}

// Radii given along the figure's own axes, as world radii.
Vec3 radii(const Frame& b, double fwd, double side, double up)
{
    // Shapes are axis-aligned, so a size along the figure's forward axis goes on x when the figure
    // faces along x and on y otherwise; the side size takes the other axis.
    return std::fabs(b.f.x) > 0.5 ? Vec3{fwd, side, up} : Vec3{side, fwd, up};
}

// Everything about a posed body that the scene and the status icon need.
struct Body {
    Frame b;
    double h, g;      // the look's height and girth
    Vec3 hip;         // between the hips
    Vec3 knee[2], ankle[2];
    Vec3 shoulder[2], elbow[2], wrist[2];
    Vec3 chest;       // centre of the body
    Vec3 head;        // centre of the head
    // The head's radius, which grows slightly with the look's height.
    double head_r;
};

// Joints are chained out from the hips. Each thigh swings by its angle and each shin by the
// thigh's angle less the knee's; the arms are built the same way from the shoulders. The legs are
// then shifted so the lowest ankle, less ANKLE, sits at pose.bob.
Body pose_body(const PersonLook& look, const Pose& given, int facing)
{
    Pose pose = given;
    // The clipboard look overrides the left arm of any pose, so the board stays held against the
    // chest.
    if (look.extra & EXTRA_CLIPBOARD) {
        // The left forearm held across the body, whatever the legs do.
        pose.arm[0] = 0.3;
        pose.elbow[0] = 1.25;
        pose.arm_out[0] = 0.02;
    }
    Body body;
    body.b = frame_of(facing);
    const Frame& b = body.b;
    body.h = look.height;
    body.g = look.girth;
    const double h = look.height, g = look.girth;
    // A stooping look leans 0.18 rad further forward than the pose asks.
    const double lean = pose.lean + ((look.extra & EXTRA_STOOP) ? 0.18 : 0.0);
    body.hip = {0, 0, (THIGH + SHIN + ANKLE) * h};
    double lowest = 1e9;
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        const Vec3 hip = body.hip + b.at(0, side * 0.062 * g, 0);
        const double a = pose.thigh[i], k = pose.knee[i];
        // An angle of 0 hangs straight down and a positive angle swings forward; a thigh at pi/2
        // points straight ahead at hip height.
        body.knee[i] = hip + b.at(std::sin(a), 0, -std::cos(a)) * (THIGH * h);
        body.ankle[i] = body.knee[i] + b.at(std::sin(a - k), 0, -std::cos(a - k)) * (SHIN * h);
        // Sitting fully at height 1, the knee lies 0.25 ahead at hip height 0.515 and the shin
        // hangs to an ankle at 0.285. That makes lowest 0.25 and drops the hips to 0.265 + bob.
        // Standing straight gives lowest 0.
        lowest = std::min(lowest, body.ankle[i].z - ANKLE);
    }
    // Feet on the ground (or the body on its seat), then the rest.
    const Vec3 drop = {0, 0, pose.bob - lowest};
    // Only the hips, knees and ankles move here; the chest, shoulders and head are derived
    // afterwards from the shifted hip, so they follow it.
    body.hip = body.hip + drop;
    for (int i = 0; i < 2; ++i) {
        body.knee[i] = body.knee[i] + drop;
        body.ankle[i] = body.ankle[i] + drop;
    }
    // The trunk's direction, tilted forward by the lean; chest, shoulders and head are all placed
    // along it.
    const Vec3 up = b.at(std::sin(lean), 0, std::cos(lean));
    body.chest = body.hip + up * (0.19 * h);
    const Vec3 shoulders = body.hip + up * (HIP_TO_SHOULDER * h);
    for (int i = 0; i < 2; ++i) {
        const double side = i == 0 ? -1 : 1;
        body.shoulder[i] = shoulders + b.at(0, side * (0.118 * g + 0.02), 0);
        const double a = pose.arm[i], e = pose.elbow[i], out = pose.arm_out[i];
        Vec3 d = b.at(std::sin(a), side * out, -std::cos(a));
        // The sideways term makes d longer than one, so it is normalised to keep the upper arm at
        // UPPER_ARM x h.
        d = d * (1.0 / std::sqrt(dot(d, d)));
        body.elbow[i] = body.shoulder[i] + d * (UPPER_ARM * h);
        // The elbow's angle adds to the arm's, and the forearm spreads out half as far sideways as
        // the upper arm.
        Vec3 d2 = b.at(std::sin(a + e), side * out * 0.5, -std::cos(a + e));
        d2 = d2 * (1.0 / std::sqrt(dot(d2, d2)));
        body.wrist[i] = body.elbow[i] + d2 * (FOREARM * h);
    }
    // 0.112 at height 1 and about 0.111 at 0.86, so short figures keep nearly the same head.
    body.head_r = HEAD_R * (0.92 + 0.08 * h);
    // The head sits one radius plus 0.035 above the shoulder point. It moves forward with a nod
    // and with the lean, and sinks by up to 0.012 x |nod| while nodding.
    body.head = shoulders + up * (0.04 * h) +
                b.at(0.02 + 0.02 * std::sin(pose.head_nod) + lean * 0.1, 0, body.head_r + 0.035 - 0.012 * std::fabs(pose.head_nod));
    return body;
}

// The eyes on the face, as a pattern on the head's surface.
std::function<int(const Vec3&, const Vec3&)> face_pattern(Vec3 centre, Vec3 forward, Vec3 right, double r)
{
    // Gives -4 to the two eye patches and 0 elsewhere. A point is in an eye if it lies beyond 0.55
    // r toward the face's front, between -0.02 r and 0.24 r in height, and within 0.17 r of 0.38 r
    // to either side.
    return [centre, forward, right, r](const Vec3& p, const Vec3&) {
        const Vec3 d = p - centre;
        const double fwd = dot(d, forward), side = dot(d, right), up = d.z;
        if (fwd > r * 0.55 && up > -r * 0.02 && up < r * 0.24 && std::fabs(std::fabs(side) - r * 0.38) < r * 0.17)
            return -4;
        return 0;
    };
}

} // namespace

// A row out of range takes the nearest end of the table.
const PersonLook& person_look(int row) { return LOOKS[std::clamp(row, 0, PERSON_LOOKS - 1)]; }

Pose walk_pose(int k, int n)
{
    Pose p;
    const double phi = 2 * PI * k / n;
    for (int i = 0; i < 2; ++i) {
        const double ph = phi + (i == 0 ? 0 : PI);
        p.thigh[i] = 0.42 * std::sin(ph);
        // The knee bends only while the thigh swings from back to front, most (0.8) as it passes
        // under the hip, and never less than 0.05.
        p.knee[i] = 0.75 * std::max(0.0, std::cos(ph)) + 0.05;
        p.arm[i] = -0.38 * std::sin(ph);
        p.elbow[i] = 0.25 + 0.15 * std::max(0.0, -std::sin(ph));
        p.arm_out[i] = 0.1;
    }
    return p;
}

// Everything not set here keeps Pose's defaults; every other pose except walk_pose starts from
// this one.
Pose stand_pose()
{
    Pose p;
    p.elbow[0] = p.elbow[1] = 0.12;
    p.arm_out[0] = p.arm_out[1] = 0.1;
    return p;
}

// Thigh and knee bend by the same angle, so the shin stays upright all the way down. The lean
// peaks at 0.225 for t = 0.5 and ends at -0.05, leaning slightly back when seated.
Pose sit_pose(double t)
{
    Pose p = stand_pose();
    const double s = std::clamp(t, 0.0, 1.0);
    for (int i = 0; i < 2; ++i) {
        p.thigh[i] = PI / 2 * s;
        p.knee[i] = PI / 2 * s;
        p.arm[i] = 0.45 * s;
        p.elbow[i] = 0.12 + 0.55 * s;
    }
    p.lean = 0.25 * std::sin(PI * s) - 0.05 * s;
    return p;
}

// s rises and falls with t: the right arm (index 1) is lifted to 1.35 rad at t = 0.5 and is down
// again at t = 1.
Pose reach_pose(double t)
{
    Pose p = stand_pose();
    const double s = std::sin(PI * std::clamp(t, 0.0, 1.0));
    p.arm[1] = 1.35 * s;
    p.elbow[1] = 0.12 + 0.2 * s;
    p.lean = 0.12 * s;
    return p;
}

// Over one unit of t the arms move in opposite directions, 0.12 rad either side of 0.75.
Pose work_pose(double t)
{
    Pose p = stand_pose();
    const double w = std::sin(2 * PI * t);
    p.arm[0] = 0.75 + 0.12 * w;
    p.arm[1] = 0.75 - 0.12 * w;
    p.elbow[0] = p.elbow[1] = 0.75;
    p.arm_out[0] = p.arm_out[1] = 0.05;
    p.lean = 0.1;
    return p;
}

// The head nods up to 0.7 rad either way over one cycle while the right arm stays bent.
Pose nod_pose(double t)
{
    Pose p = stand_pose();
    p.head_nod = 0.7 * std::sin(2 * PI * t);
    p.arm[1] = 0.5;
    p.elbow[1] = 0.9;
    return p;
}

// head_turn swings 0.8 rad each way; upright_scene turns only the eye pattern and the mask with
// it.
Pose shake_pose(double t)
{
    Pose p = stand_pose();
    p.head_turn = 0.8 * std::sin(2 * PI * t);
    p.arm[0] = p.arm[1] = 0.25;
    p.elbow[0] = p.elbow[1] = 1.2;
    p.arm_out[0] = p.arm_out[1] = 0.25;
    return p;
}

// Both arms swing the same way, 0.3 rad apart, holding the broom that upright_scene draws between
// the hands.
Pose sweep_pose(double t)
{
    Pose p = stand_pose();
    const double w = std::sin(2 * PI * t);
    p.arm[0] = 0.55 + 0.25 * w;
    p.arm[1] = 0.85 + 0.25 * w;
    p.elbow[0] = p.elbow[1] = 0.35;
    p.arm_out[0] = 0.02;
    p.arm_out[1] = 0.02;
    p.lean = 0.2;
    p.tool = Tool::BROOM;
    return p;
}

// The right arm rises from 0.9 to 1.25 rad at t = 0.5, holding the can.
Pose water_pose(double t)
{
    Pose p = stand_pose();
    const double s = std::sin(PI * std::clamp(t, 0.0, 1.0));
    p.arm[1] = 0.9 + 0.35 * s;
    p.elbow[1] = 0.2;
    p.lean = 0.08 + 0.1 * s;
    p.tool = Tool::CAN;
    return p;
}

// The right arm rises to 0.4 + 1.9 = 2.3 rad at t = 0.5, past pi/2 and so above the horizontal,
// while the head nods through a full cycle.
Pose lecture_pose(double t)
{
    Pose p = stand_pose();
    const double s = std::sin(PI * std::clamp(t, 0.0, 1.0));
    p.arm[1] = 0.4 + 1.9 * s;
    p.elbow[1] = 0.5 - 0.3 * s;
    p.arm_out[1] = 0.2;
    p.arm[0] = 0.35;
    p.elbow[0] = 0.9;
    p.head_nod = 0.25 * std::sin(2 * PI * t);
    return p;
}

// The joints are still built upright; the lying flag makes person_scene and person_head turn the
// figure afterwards.
Pose lying_pose()
{
    Pose p = stand_pose();
    p.arm_out[0] = p.arm_out[1] = 0.35;
    p.elbow[0] = p.elbow[1] = 0.2;
    p.knee[0] = 0.15;
    p.thigh[0] = 0.1;
    p.lying = true;
    return p;
}

namespace {

// Lying flat: the upright figure turned a quarter about its right-hand axis,
// so that up becomes backwards and forwards becomes up, then slid so that
// its middle lies over the tile's centre and its back on the floor. A
// quarter turn about a level axis keeps boxes and ellipsoids aligned with
// the world's axes, which is all the renderer draws.
struct LayDown {
    Frame b;
    // Half the look's height. The feet, at up 0, land 0.5 x height ahead of the tile's centre, and
    // a head near 1.03 for height 1 lands about 0.53 behind it.
    double shift; // along the facing, to centre the body on the tile

    Vec3 point(const Vec3& p) const
    {
        // Splits the point into forward, sideways and up parts in the figure's own frame.
        const double fwd = p.x * b.f.x + p.y * b.f.y;
        const double side = p.x * b.r.x + p.y * b.r.y;
        const double up = p.z;
        // up -> backwards, forwards -> up, then the slide along the facing.
        return {b.r.x * side + b.f.x * (shift - up), b.r.y * side + b.f.y * (shift - up), fwd};
    }
    // Radii (or half sizes) along the world's axes after the turn: the
    // radius that stood up now lies along the facing, and the one along the
    // facing stands up.
    Vec3 radii(const Vec3& r) const
    {
        // Facing along x, the upright radius goes to x along the facing, the side one stays on y
        // and the forward one becomes z. Facing along y, the same moves happen on y and z.
        const bool along_x = std::fabs(b.f.x) > 0.5;
        return along_x ? Vec3{r.z, r.y, r.x} : Vec3{r.x, r.z, r.y};
    }
};

LayDown lay_down_for(const PersonLook& look, int facing) { return {frame_of(facing), 0.5 * look.height}; }

// The figure laid down; the answer is the lift that put its back on the
// floor after the turn.
double lay_down(Scene& s, const LayDown& l)
{
    // Tracks the lowest surface point after the turn, so the figure can be lifted onto the floor.
    double lowest = 1e9;
    for (Shape& sh : s.shapes) {
        switch (sh.kind) {
        case ShapeKind::CAPSULE:
            sh.centre = l.point(sh.centre);
            sh.end = l.point(sh.end);
            // A capsule's lowest point is its lower end less its radius, size.x.
            lowest = std::min(lowest, std::min(sh.centre.z, sh.end.z) - sh.size.x);
            break;
        case ShapeKind::CYLINDER: {
            // An upright cylinder lying down: the box around it.
            const Vec3 c = sh.centre + Vec3{0, 0, sh.size.z / 2};
            sh.kind = ShapeKind::BOX;
            sh.centre = l.point(c);
            sh.size = l.radii({sh.size.x, sh.size.y, sh.size.z / 2});
            sh.turn = 0;
            lowest = std::min(lowest, sh.centre.z - sh.size.z);
            break;
        }
        case ShapeKind::BOX:
        case ShapeKind::ELLIPSOID:
            sh.centre = l.point(sh.centre);
            sh.size = l.radii(sh.size);
            lowest = std::min(lowest, sh.centre.z - sh.size.z);
            break;
        }
    }
    // Raises every shape so the lowest point rests at z = 0, and returns that lift for
    // person_head.
    s.move({0, 0, -lowest});
    return -lowest;
}

} // namespace

namespace {

// Surfaces are added before any shape uses their indices. Each extra, hair style and tool adds its
// own surface only when it is drawn.
Scene upright_scene(const PersonLook& look, const Pose& pose, int facing)
{
    const Body body = pose_body(look, pose, facing);
    const Frame& b = body.b;
    const double g = body.g;
    Scene s;
    const int skin = s.add_surface({look.skin, 0.62, 0.5, false, Outline::SILHOUETTE, {}});
    const int top = s.add_surface({look.top, look.top_tone, 0.55, false, Outline::SILHOUETTE, {}});
    const int bottom = s.add_surface({look.bottom, look.bottom_tone, 0.55, false, Outline::SILHOUETTE, {}});
    const int shoe = s.add_surface({"ink", 0.2, 0.4, false, Outline::SILHOUETTE, {}});
    const int hair = s.add_surface({look.hair_ramp, look.hair_tone, 0.5, false, Outline::SILHOUETTE, {}});
    const double turn = pose.head_turn;
    // The face's forward direction is the facing turned by head_turn in the level plane, equal to
    // b.f at turn 0. The head is round in x and y, so only the eye pattern and the mask follow it.
    const Vec3 face_f = {b.f.x * std::cos(turn) + b.r.x * std::sin(turn), b.f.y * std::cos(turn) + b.r.y * std::sin(turn), 0};
    const Vec3 face_r = {-face_f.y, face_f.x, 0};
    const int face = s.add_surface({look.skin, 0.62, 0.5, false, Outline::SILHOUETTE,
                                    face_pattern(body.head, face_f, face_r, body.head_r)});

    // Legs, shoes and (over them) a skirt or a coat's tails.
    for (int i = 0; i < 2; ++i) {
        const Vec3 hip = body.hip + b.at(0, (i == 0 ? -1 : 1) * 0.062 * g, 0);
        // Under a skirt the shins show as skin and are thinner; the shin radius uses no girth, and
        // the thighs always take the bottom's colour.
        const int leg = look.skirt ? skin : bottom;
        s.capsule(hip, body.knee[i], LEG_R * g, bottom);
        s.capsule(body.knee[i], body.ankle[i], LEG_R * (look.skirt ? 0.8 : 0.95), leg);
        // The shoe sits 0.035 ahead of the ankle and 0.012 below it, longer forward than across.
        s.ellipsoid(body.ankle[i] + b.at(0.035, 0, -0.012), radii(b, 0.065, 0.038, 0.03), shoe);
    }
    const Vec3 knees = (body.knee[0] + body.knee[1]) * 0.5;
    if (look.skirt) {
        // The skirt is centred 40% of the way from the hip to the middle of the knees.
        const Vec3 c = body.hip * 0.6 + knees * 0.4;
        s.ellipsoid(c + Vec3{0, 0, -0.02}, radii(b, 0.13 * g, 0.135 * g, 0.15), bottom);
    }
    // A ball at the hips takes the coat's colour under a long coat and the bottom's otherwise.
    s.ellipsoid(body.hip + Vec3{0, 0, 0.03}, radii(b, 0.08 * g, 0.108 * g, 0.07), look.long_coat ? top : bottom);

    // The body: a jumper, shirt or jacket.
    s.ellipsoid(body.chest, radii(b, 0.092 * g, 0.128 * g, 0.2 * body.h), top);
    if (look.long_coat) {
        const int coat = top;
        // The coat's tails hang 45% of the way from hip to knees, over the legs.
        s.ellipsoid(body.hip * 0.55 + knees * 0.45 + Vec3{0, 0, 0.03}, radii(b, 0.1 * g, 0.135 * g, 0.19), coat);
    }
    if (look.extra & EXTRA_APRON) {
        const int apron = s.add_surface({"paper", 0.9, 0.4, false, Outline::SILHOUETTE, {}});
        // The apron is a thin board 0.07 x g in front of the chest and 0.12 below it.
        const Vec3 c = body.chest + b.at(0.07 * g, 0, -0.12);
        const Vec3 r = radii(b, 0.012, 0.075 * g, 0.15);
        s.box(c - r, c + r, apron);
    }
    if (look.extra & EXTRA_TIE) {
        const int tie = s.add_surface({"clothes_red", 0.4, 0.4, false, Outline::NONE, {}});
        const Vec3 c = body.chest + b.at(0.085 * g, 0, 0.06);
        const Vec3 r = radii(b, 0.01, 0.018, 0.1);
        s.box(c - r, c + r, tie);
    }
    if (look.extra & EXTRA_TOOL_BELT) {
        const int belt = s.add_surface({"wood", 0.35, 0.5, false, Outline::SILHOUETTE, {}});
        // A belt cylinder round the hips, with a pouch box on the right hip.
        s.cylinder(body.hip + Vec3{0, 0, 0.04}, 0.118 * g, 0.118 * g, 0.05, belt);
        s.box(body.hip + b.at(0.02, 0.1 * g, -0.04) - Vec3{0.03, 0.03, 0.03},
              body.hip + b.at(0.02, 0.1 * g, -0.04) + Vec3{0.03, 0.03, 0.03}, belt);
    }

    // Arms with hands; the neck and head.
    for (int i = 0; i < 2; ++i) {
        s.capsule(body.shoulder[i], body.elbow[i], ARM_R * g, top);
        s.capsule(body.elbow[i], body.wrist[i], ARM_R * 0.9 * g, top);
        s.ellipsoid(body.wrist[i], {HAND_R, HAND_R, HAND_R}, skin);
    }
    if (look.extra & EXTRA_BAG) {
        const int bag = s.add_surface({"wood", 0.4, 0.5, false, Outline::SILHOUETTE, {}});
        // The bag hangs 0.07 below the left hand (index 0).
        const Vec3 c = body.wrist[0] + Vec3{0, 0, -0.07};
        const Vec3 r = radii(b, 0.035, 0.07, 0.055);
        s.box(c - r, c + r, bag);
    }
    if (look.extra & EXTRA_CLIPBOARD) {
        // A board upright against the chest, the sheet on it and the clip
        // at its top, resting on the left hand.
        const int board = s.add_surface({"wood", 0.45, 0.5, false, Outline::SILHOUETTE, {}});
        const int sheet = s.add_surface({"paper", 0.92, 0.4, false, Outline::NONE, {}});
        const int clip = s.add_surface({"metal", 0.7, 0.4, false, Outline::NONE, {}});
        // The board sits 0.07 x g to the right of the left hand and 0.085 above it; the sheet lies
        // 0.014 in front of the board, and the clip sits at its top edge.
        const Vec3 c = body.wrist[0] + b.at(0.0, 0.07 * g, 0.085);
        const Vec3 r = radii(b, 0.012, 0.085, 0.11);
        s.box(c - r, c + r, board);
        const Vec3 sc = c + b.at(0.014, 0, -0.008);
        const Vec3 sr = radii(b, 0.004, 0.072, 0.092);
        s.box(sc - sr, sc + sr, sheet);
        const Vec3 cc = c + b.at(0.018, 0, 0.1);
        const Vec3 cr = radii(b, 0.008, 0.025, 0.012);
        s.box(cc - cr, cc + cr, clip);
    }
    const double hr = body.head_r;
    // The neck runs from 0.9 to 1.5 head radii below the head's centre.
    s.capsule(body.head + Vec3{0, 0, -hr * 0.9}, body.head + Vec3{0, 0, -hr * 1.5}, 0.032, skin);
    if (look.extra & EXTRA_CHAIN) {
        // From either side of the neck down to a medallion on the chest.
        const int gold = s.add_surface({"clothes_gold", 0.7, 0.45, false, Outline::NONE, {}});
        const Vec3 medallion = body.chest + b.at(0.095 * g, 0, 0.0);
        for (int i = 0; i < 2; ++i)
            s.capsule(body.head + b.at(0.02, (i ? 1 : -1) * 0.07, -hr * 1.5), medallion, 0.018, gold);
        s.ellipsoid(medallion + b.at(0.01, 0, -0.02), radii(b, 0.025, 0.04, 0.04), gold);
    }
    // The head is slightly taller than wide and carries the eye pattern.
    s.ellipsoid(body.head, {hr, hr, hr * 1.05}, face);
    if (look.extra & EXTRA_STETHOSCOPE) {
        const int metal = s.add_surface({"grey", 0.3, 0.4, false, Outline::NONE, {}});
        for (int i = 0; i < 2; ++i)
            s.capsule(body.head + b.at(0.04, (i ? 1 : -1) * 0.05, -hr * 1.4),
                      body.chest + b.at(0.09 * g, (i ? 1 : -1) * 0.035, 0.02), 0.011, metal);
    }
    if (look.extra & EXTRA_MASK) {
        const int mask = s.add_surface({"paper", 0.85, 0.4, false, Outline::NONE, {}});
        // The mask sits on the lower front of the face along face_f, but its sizes follow the
        // body's facing.
        s.ellipsoid(body.head + Vec3{face_f.x * hr * 0.45, face_f.y * hr * 0.45, -hr * 0.45},
                    radii(b, hr * 0.6, hr * 0.75, hr * 0.42), mask);
    }

    // The hair cap sits 0.028 back and 0.036 up from the head's centre and is flatter than the
    // head, which leaves the face uncovered in front. Its x and y radii are equal, so it needs no
    // radii() turn.
    const Vec3 crown = body.head + b.at(-0.028, 0, 0.036);
    const Vec3 cap_radii = {hr * 1.02, hr * 1.02, hr * 0.86};
    switch (look.hair) {
    case Hair::SHORT:
        s.ellipsoid(crown, cap_radii, hair);
        break;
    case Hair::LONG:
        s.ellipsoid(crown, cap_radii, hair);
        // Long hair adds a mass behind and below the head.
        s.ellipsoid(body.head + b.at(-0.055, 0, -0.075), radii(b, 0.06, 0.105, 0.12), hair);
        break;
    case Hair::BUN:
    case Hair::NURSE_CAP:
        s.ellipsoid(crown, cap_radii, hair);
        s.ellipsoid(body.head + b.at(-0.075, 0, 0.05), {0.045, 0.045, 0.045}, hair);
        // The nurse's cap is the bun style plus a flat box on top of the head.
        if (look.hair == Hair::NURSE_CAP) {
            const int cap = s.add_surface({"paper", 0.9, 0.45, false, Outline::SILHOUETTE, {}});
            const Vec3 c = body.head + Vec3{0, 0, hr * 0.95};
            const Vec3 r = radii(b, 0.035, 0.07, 0.025);
            s.box(c - r, c + r, cap);
        }
        break;
    case Hair::BALD:
        // Bald heads get only a band of hair low at the back.
        s.ellipsoid(body.head + b.at(-0.045, 0, -0.025), radii(b, 0.06, 0.105, 0.05), hair);
        break;
    case Hair::CAP: {
        const int cap = s.add_surface({"clothes_red", 0.5, 0.55, false, Outline::SILHOUETTE, {}});
        s.ellipsoid(crown + Vec3{0, 0, 0.01}, cap_radii, cap);
        // The cap's peak is a flat box at the front of the head.
        const Vec3 c = body.head + b.at(hr * 0.95, 0, hr * 0.45);
        const Vec3 r = radii(b, 0.05, 0.07, 0.008);
        s.box(c - r, c + r, cap);
        break;
    }
    case Hair::SURGICAL_CAP:
        s.ellipsoid(crown + Vec3{0, 0, 0.012}, {hr * 1.08, hr * 1.08, hr * 0.95}, hair);
        break;
    case Hair::HOOD:
        s.ellipsoid(body.head + b.at(-0.02, 0, 0.01), {hr * 1.25, hr * 1.25, hr * 1.2}, hair);
        s.ellipsoid(body.head + b.at(-0.06, 0, -0.09), radii(b, 0.09, 0.14, 0.1), hair);
        break;
    case Hair::HAT: {
        s.ellipsoid(crown, cap_radii, hair);
        const int felt = s.add_surface({"ink", 0.2, 0.45, false, Outline::SILHOUETTE, {}});
        // The brim is wide and thin, 1.6 radii across; the crown rises 0.12 from the same base,
        // 0.55 radii above the head's centre.
        s.cylinder(body.head + Vec3{0, 0, hr * 0.55}, hr * 1.6, hr * 1.6, 0.015, felt);
        s.cylinder(body.head + Vec3{0, 0, hr * 0.55}, hr * 0.95, hr * 0.95, 0.12, felt);
        break;
    }
    }
    if (pose.tool == Tool::BROOM) {
        const int handle = s.add_surface({"wood", 0.55, 0.5, false, Outline::SILHOUETTE, {}});
        const int bristles = s.add_surface({"clothes_gold", 0.45, 0.5, false, Outline::SILHOUETTE, {}});
        const Vec3 hands = (body.wrist[0] + body.wrist[1]) * 0.5;
        // The broom's head rests on the floor 0.3 ahead of the hands, and its handle starts 0.12
        // above them.
        const Vec3 foot = {hands.x + b.f.x * 0.3, hands.y + b.f.y * 0.3, 0.03};
        s.capsule(hands + Vec3{0, 0, 0.12}, foot, 0.012, handle);
        s.ellipsoid(foot, radii(b, 0.04, 0.09, 0.03), bristles);
    } else if (pose.tool == Tool::CAN) {
        const int can = s.add_surface({"metal", 0.6, 0.5, false, Outline::SILHOUETTE, {}});
        // The can hangs under the right hand, with a spout reaching forward and down.
        const Vec3 c = body.wrist[1] + Vec3{0, 0, -0.05};
        s.cylinder(c - Vec3{0, 0, 0.05}, 0.05, 0.05, 0.09, can);
        s.capsule(c, c + b.at(0.12, 0, -0.05), 0.012, can);
    }
    return s;
}

} // namespace

// For a lying pose the head's place depends on the lift that lay_down computes from every shape,
// so the whole scene is built and laid down here just to learn it.
void person_head(const PersonLook& look, const Pose& pose, int facing, Vec3& centre, double& radius)
{
    const Body body = pose_body(look, pose, facing);
    centre = body.head;
    radius = body.head_r;
    if (pose.lying) {
        // The head goes where the laid-down scene puts it.
        Scene s = upright_scene(look, pose, facing);
        const LayDown l = lay_down_for(look, facing);
        centre = l.point(centre) + Vec3{0, 0, lay_down(s, l)};
    }
}

// Scenes are always built upright; a lying pose is then turned and lifted in place.
Scene person_scene(const PersonLook& look, const Pose& pose, int facing)
{
    Scene s = upright_scene(look, pose, facing);
    if (pose.lying)
        lay_down(s, lay_down_for(look, facing));
    return s;
}

} // namespace datakit
