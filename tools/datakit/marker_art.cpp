/*
 * Draws the world art for cell markers, tile highlights, litter, rats and other effects, and
 * records it in WorldArt as animation starts. Small builders describe each picture as a Scene of
 * boxes, ellipsoids and capsules on named palette ramps, placed about the tile's centre. one_frame
 * and scene_cycle turn those scenes into pictures under string keys and then into cycles.
 * add_marker_animations and add_effect_animations assign the cycles to animation rows, and several
 * loops skip rows that already have a start. Keys are built from the parameters that shape a
 * picture, so marker rows that look alike get the same key.
 */
#include "tools/datakit/marker_art.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/world/action_sequences.h"
#include "game/world/cell_markers.h"
#include "game/world/object_data.h"
#include "game/world/object_types.h"
#include "game/world/sounds.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/figure_art.h"
#include "tools/datakit/person_anims.h"
#include "tools/datakit/props.h"

namespace datakit {

namespace {

constexpr double PI = 3.14159265358979323846;

// A frame holding one element for `picture`, with `flags` as its draw flags and the frame's
// trailing value, its sound, set to 0.
WorldFrame single(int picture, uint8_t flags = 0) { return {{{picture, {}, flags, 0, 0}}, 0}; }

int one_frame(WorldArt& art, int picture) { return art.add_cycle({single(picture)}); }

// ---- blueprint pieces, drawn about the tile's centre

enum Edges { NORTH = 1, WEST = 2 };
enum class Mark { OUTLINE, DOOR, WINDOW, RAIL };

// A piece along the north edge; a west one is the same with x and y swapped.
void edge_piece(Scene& s, bool west, Mark mark)
{
    // West pieces swap x and y, so the single north-edge description below, which lies at y -0.5,
    // also serves the west edge at x -0.5.
    const auto put = [&s, west](Vec3 low, Vec3 high, int surface) {
        if (west)
            s.box({low.y, low.x, low.z}, {high.y, high.x, high.z}, surface);
        else
            s.box(low, high, surface);
    };
    // The shade function returns -2 over the first half of each 0.25 step along x + y and 0 over
    // the rest. For example, x + y = -1.9 gives d = 0.4 and so -2, while -1.85 gives d = 0.6 and
    // so 0; the line comes out banded.
    const int line = s.add_surface({"paper", 0.95, 0.2, false, Outline::NONE, [](const Vec3& p, const Vec3&) {
                                        const double d = (p.x + p.y + 2) / 0.25;
                                        return d - std::floor(d) < 0.5 ? -2 : 0;
                                    }});
    const int stake = s.add_surface({"fire", 0.15, 0.3, false, Outline::SILHOUETTE, {}});
    const int ghost = s.add_surface({"sky", 0.9, 0.3, false, Outline::SILHOUETTE, {}});
    // Every piece gets the base line along the whole edge plus a stake 0.22 high at its west end;
    // the mark adds its frame above these.
    put({-0.5, -0.53, 0}, {0.5, -0.47, 0.03}, line);
    put({-0.5, -0.53, 0}, {-0.44, -0.47, 0.22}, stake);
    switch (mark) {
    case Mark::OUTLINE:
        break;
    case Mark::DOOR:
        // A door is two posts and a lintel, 0.64 wide and 1.0 high. A window frame spans 0.5 to
        // 1.05 in height and is 0.5 wide.
        put({-0.32, -0.55, 0}, {-0.26, -0.45, 1.0}, ghost);
        put({0.26, -0.55, 0}, {0.32, -0.45, 1.0}, ghost);
        put({-0.32, -0.55, 0.96}, {0.32, -0.45, 1.02}, ghost);
        break;
    case Mark::WINDOW:
        put({-0.25, -0.55, 0.5}, {-0.2, -0.45, 1.05}, ghost);
        put({0.2, -0.55, 0.5}, {0.25, -0.45, 1.05}, ghost);
        put({-0.25, -0.55, 0.5}, {0.25, -0.45, 0.55}, ghost);
        put({-0.25, -0.55, 1.0}, {0.25, -0.45, 1.05}, ghost);
        break;
    case Mark::RAIL:
        put({-0.5, -0.53, 0.35}, {0.5, -0.47, 0.4}, ghost);
        put({-0.05, -0.53, 0}, {0.0, -0.47, 0.38}, ghost);
        break;
    }
}

Scene marker_scene(int edges, Mark mark)
{
    Scene s;
    // Bit 1 draws the north edge and bit 2 the west one; 3 draws both, and 0 would give an empty
    // scene, which the caller avoids.
    if (edges & NORTH)
        edge_piece(s, false, mark);
    if (edges & WEST)
        edge_piece(s, true, mark);
    return s;
}

// A pin over a cell, bobbing: the pictures that mark a place.
Scene pin_scene(double lift, int colour)
{
    static const char* const RAMPS[] = {"fire", "go", "overalls", "alert"};
    Scene s;
    // The colour picks a ramp modulo 4; the callers pass the marker's row, so for example row 6
    // gets "overalls".
    const int head = s.add_surface({RAMPS[colour % 4], 0.45, 0.5, false, Outline::SILHOUETTE, {}});
    const int stem = s.add_surface({"paper", 0.85, 0.4, false, Outline::SILHOUETTE, {}});
    // The stem runs from 0.05 to 0.4 above the lift, and the head's centre sits 0.1 higher still,
    // at 0.5.
    s.capsule({0, 0, 0.05 + lift}, {0, 0, 0.4 + lift}, 0.025, stem);
    s.ellipsoid({0, 0, 0.5 + lift}, {0.1, 0.1, 0.1}, head);
    return s;
}

// What is left of a machine that exploded: a scorched patch, a buckled
// casing and scattered parts, laid out by the machine's orientation.
Scene remains_scene(int turn)
{
    Scene s;
    const int soot = s.add_surface({"ink", 0.1, 0.3, false, Outline::NONE, {}});
    const int casing = s.add_surface({"metal", 0.35, 0.55, false, Outline::SILHOUETTE, {}});
    const int part = s.add_surface({"grey", 0.3, 0.5, false, Outline::SILHOUETTE, {}});
    const int ember = s.add_surface({"fire", 0.4, 0.3, false, Outline::NONE, {}});
    // Each turn is a quarter circle: turn 1 rotates the whole layout by 90 degrees, so the four
    // remains rows match four orientations.
    const double a = turn * PI / 2;
    s.ellipsoid({0, 0, 0.005}, {0.42, 0.34, 0.01}, soot);
    s.turned_box({0.05 * std::cos(a), 0.05 * std::sin(a), 0.08}, {0.2, 0.12, 0.08}, a + 0.35, casing);
    s.turned_box({-0.22 * std::sin(a), 0.2 * std::cos(a), 0.03}, {0.07, 0.04, 0.03}, a - 0.6, part);
    s.turned_box({0.24 * std::sin(a), -0.18 * std::cos(a), 0.025}, {0.05, 0.05, 0.025}, a + 1.1, part);
    s.capsule({-0.25 * std::cos(a), -0.1, 0.02}, {-0.1 * std::cos(a), -0.28, 0.05}, 0.02, part);
    s.ellipsoid({0.1 * std::cos(a), 0.08, 0.17}, {0.03, 0.03, 0.02}, ember);
    return s;
}

// ---- highlights: a tile's diamond, ringed, its inside tinted

PictureSource diamond(const char* ramp, int shade, bool ring)
{
    // The picture is w wide and w/2 high, the diamond filling it edge to edge, with everything
    // outside the diamond transparent.
    return [ramp, shade, ring](const GamePalette& p, int w) {
        Rendering r;
        r.image = IndexedImage(w, w / 2, TRANSPARENT);
        const int border = w >= 64 ? 2 : 1;
        for (int y = 0; y < w / 2; ++y)
            for (int x = 0; x < w; ++x) {
                // The distances are normalised to the half-width and half-height, so d = dx + dy <
                // 1 is exactly the diamond's inside.
                const double dx = std::fabs(x + 0.5 - w / 2.0) / (w / 2.0), dy = std::fabs(y + 0.5 - w / 4.0) / (w / 4.0);
                const double d = dx + dy;
                if (d >= 1.0)
                    continue;
                // The ring band is 1 - border*4/w wide in d; at w 64 with border 2 that is 0.875,
                // and at w 32 with border 1 it is also 0.875. A ring picture and a fill picture
                // with the same arguments together cover the diamond without overlapping.
                const bool edge = d > 1.0 - border * 4.0 / w;
                if (ring ? edge : !edge)
                    r.image.at(x, y) = p.shade(ramp, shade);
            }
        // The origin is the diamond's centre, (w/2, w/4).
        r.origin_x = w / 2;
        r.origin_y = w / 4;
        return r;
    };
}

// ---- litter and holes, lying about the tile's centre

Scene litter_scene(int kind)
{
    Scene s;
    const auto paint = [&s](const char* ramp, double tone) {
        return s.add_surface({ramp, tone, 0.5, false, Outline::SILHOUETTE, {}});
    };
    // Kinds 1 to 8 are drawn; any other kind gives an empty scene.
    switch (kind) {
    case 1: // crumpled paper
        s.ellipsoid({0, 0, 0.04}, {0.06, 0.05, 0.045}, paint("paper", 0.85));
        s.ellipsoid({0.09, 0.05, 0.02}, {0.04, 0.035, 0.025}, paint("paper", 0.7));
        break;
    case 2: // a can on its side
        s.capsule({-0.06, 0.02, 0.035}, {0.06, -0.02, 0.035}, 0.035, paint("clothes_red", 0.55));
        break;
    case 3: // a wrapper
        s.box({-0.07, -0.05, 0}, {0.07, 0.05, 0.015}, paint("clothes_gold", 0.7));
        s.box({-0.02, -0.05, 0.015}, {0.02, 0.05, 0.02}, paint("alert", 0.5));
        break;
    case 4: // sooty scraps
        for (int i = 0; i < 4; ++i)
            s.ellipsoid({0.12 * std::cos(i * 1.7), 0.12 * std::sin(i * 1.7), 0.015}, {0.06, 0.05, 0.02}, paint("grey", 0.2));
        break;
    case 5: { // sick
        const int sick = s.add_surface({"go", 0.75, 0.3, true, Outline::SILHOUETTE, {}});
        s.ellipsoid({0, 0, 0}, {0.22, 0.17, 0.015}, sick);
        s.ellipsoid({0.12, 0.1, 0}, {0.08, 0.06, 0.012}, sick);
        break;
    }
    case 6: { // a puddle
        const int water = s.add_surface({"water", 0.7, 0.2, false, Outline::SILHOUETTE, {}});
        s.ellipsoid({0, 0, 0}, {0.25, 0.2, 0.008}, water);
        s.ellipsoid({-0.15, 0.12, 0}, {0.1, 0.08, 0.008}, water);
        break;
    }
    case 7: // a rat's hole in the north wall
    case 8: { // and in the west wall
        const int hole = s.add_surface({"ink", 0.05, 0.1, false, Outline::NONE, {}});
        const int crumbs = paint("grey", 0.45);
        // Kind 7 sits against the north edge (y -0.5) and kind 8 against the west edge (x -0.5),
        // each flattened against its wall, with crumbs set a little into the tile.
        const Vec3 at = kind == 7 ? Vec3{0.1, -0.5, 0} : Vec3{-0.5, 0.1, 0};
        const Vec3 r = kind == 7 ? Vec3{0.09, 0.02, 0.08} : Vec3{0.02, 0.09, 0.08};
        s.ellipsoid(at, r, hole);
        s.ellipsoid(at + (kind == 7 ? Vec3{0.1, 0.05, 0} : Vec3{0.05, 0.1, 0}), {0.03, 0.03, 0.02}, crumbs);
        break;
    }
    default:
        break;
    }
    return s;
}

// ---- effects

Scene smoke_scene(int frame)
{
    Scene s;
    const int puff = s.add_surface({"grey", 0.6, 0.4, true, Outline::NONE, {}});
    for (int i = 0; i < 3; ++i) {
        // Each puff has its own phase t in [0, 1), repeating every 8 frames; as t grows the puff
        // rises from 0.9 to 1.5 and doubles in size. For example, puff 1 at frame 0 has t = 2.7/8,
        // about 0.34, and again at frame 8.
        const double t = std::fmod((frame + i * 2.7) / 8.0, 1.0);
        s.ellipsoid({0.05 * std::sin((frame + i) * 1.3), -0.05 * i, 0.9 + 0.6 * t},
                    {0.08 + 0.08 * t, 0.08 + 0.08 * t, 0.07 + 0.07 * t}, puff);
    }
    return s;
}

Scene debris_scene(int frame)
{
    Scene s;
    const int bit = s.add_surface({"grey", 0.3, 0.5, false, Outline::SILHOUETTE, {}});
    const int glow = s.add_surface({"fire", 0.3, 0.3, false, Outline::SILHOUETTE, {}});
    // A turn of 45 degrees a frame, so an 8-frame cycle makes one full turn.
    const double a = frame * PI / 4;
    s.turned_box({0, 0, 0.05}, {0.06, 0.03, 0.03}, a, bit);
    s.ellipsoid({0.03 * std::cos(a), 0.03 * std::sin(a), 0.09}, {0.02, 0.02, 0.02}, glow);
    return s;
}

// A rat heading `a` (radians), its legs by the frame; `sink` 0..1 takes it
// down into a hole at the wall behind it.
Scene rat_scene(double a, int frame, double sink)
{
    Scene s;
    const int fur = s.add_surface({"grey", 0.35, 0.4, false, Outline::SILHOUETTE, {}});
    const int tail = s.add_surface({"skin_pale", 0.55, 0.3, false, Outline::NONE, {}});
    // The rat shrinks to 0.2 of its size as `sink` reaches 1, and its height shrinks with it, so
    // it seems to go into the hole.
    const double size = 1.0 - 0.8 * sink;
    const double c = std::cos(a);
    const double n = std::sin(a);
    const double z = 0.05 * size;
    // Odd frames lift the body and head by 0.01, giving a two-frame hop.
    const double hop = (frame % 2) * 0.01;
    s.ellipsoid({0, 0, z + hop}, {0.09 * size, 0.09 * size, 0.045 * size}, fur);
    s.ellipsoid({0.1 * c * size, 0.1 * n * size, z + hop + 0.01}, {0.04 * size, 0.04 * size, 0.035 * size}, fur);
    // The tail sits 0.15 behind the heading and is stretched along the heading's stronger axis,
    // with 0.01 added so it never has zero width.
    s.ellipsoid({-0.15 * c * size, -0.15 * n * size, 0.02},
                {0.06 * size * std::fabs(c) + 0.01, 0.06 * size * std::fabs(n) + 0.01, 0.008}, tail);
    return s;
}

Scene sparkle_scene(int frame)
{
    Scene s;
    const int star = s.add_surface({"fire", 0.1, 0.2, false, Outline::NONE, {}});
    for (int i = 0; i < 4; ++i) {
        // Four stars a quarter turn apart, turning 0.6 radians a frame, their radius, size and
        // height changing from frame to frame.
        const double a = i * PI / 2 + frame * 0.6;
        const double r = 0.18 + 0.05 * ((frame + i) % 3);
        const double size = 0.025 + 0.015 * ((frame + i) % 2);
        s.ellipsoid({r * std::cos(a), r * std::sin(a), 0.5 + 0.25 * std::sin(a + frame)}, {size, size, size * 2}, star);
    }
    return s;
}

// The helicopter: a rounded cabin with a window, a tail boom and fin, two
// skids, and a rotor of two blades turned a step each frame.
Scene helicopter_scene(int frame)
{
    Scene s;
    const int body = s.add_surface({"clothes_red", 0.5, 0.55, true, Outline::SILHOUETTE, {}});
    const int glass = s.add_surface({"water", 0.7, 0.4, false, Outline::SILHOUETTE, {}});
    const int metal = s.add_surface({"metal", 0.4, 0.5, false, Outline::SILHOUETTE, {}});
    const int white = s.add_surface({"paper", 0.8, 0.3, false, Outline::SILHOUETTE, {}});
    // Two skids at y ±0.16, each carried by two struts that lean in toward the body.
    for (const double side : {-0.16, 0.16})
        s.box({-0.3, side - 0.015, 0.0}, {0.3, side + 0.015, 0.03}, metal);
    for (const double x : {-0.18, 0.18})
        for (const double side : {-0.16, 0.16})
            s.capsule({x, side, 0.02}, {x, side * 0.6, 0.12}, 0.012, metal);
    s.ellipsoid({0, 0, 0.26}, {0.3, 0.2, 0.16}, body);
    s.ellipsoid({0.17, 0, 0.29}, {0.12, 0.15, 0.1}, glass);
    s.box({-0.1, -0.205, 0.22}, {0.06, -0.19, 0.3}, white); // a white cross on the side
    s.box({-0.05, -0.205, 0.17}, {0.01, -0.19, 0.35}, white);
    s.capsule({-0.25, 0, 0.3}, {-0.62, 0, 0.34}, 0.045, body);
    s.box({-0.66, -0.01, 0.3}, {-0.58, 0.01, 0.46}, body);
    s.cylinder({0, 0, 0.42}, 0.03, 0.03, 0.05, metal);
    // The blades turn 45 degrees a frame and are set at right angles to each other, so after four
    // frames (180 degrees) the rotor looks as it did at frame 0 and the 4-frame cycle loops
    // without a jump.
    const double a = frame * PI / 4;
    s.turned_box({0, 0, 0.48}, {0.62, 0.03, 0.008}, a, metal);
    s.turned_box({0, 0, 0.48}, {0.62, 0.03, 0.008}, a + PI / 2, metal);
    return s;
}

// The helicopter's shadow: a dark flat patch on the ground.
Scene helicopter_shadow_scene()
{
    Scene s;
    const int dark = s.add_surface({"ink", 0.05, 0.05, false, Outline::NONE, {}});
    s.ellipsoid({-0.1, 0, 0.005}, {0.5, 0.22, 0.005}, dark);
    return s;
}

Scene hole_scene(double open, bool glow)
{
    Scene s;
    const int dark = s.add_surface({"violet", 0.02, 0.1, false, Outline::SILHOUETTE, {}});
    const int rim = s.add_surface({glow ? "violet" : "grey", glow ? 0.75 : 0.35, 0.3, false, Outline::SILHOUETTE, {}});
    // At open 0.01 or less the scene has surfaces but no shapes, so the last frame of the closing
    // cycle (open 0) is empty.
    if (open <= 0.01)
        return s;
    // The dark centre is 0.3/0.38 of the rim's radius and sits 0.005 higher, so a ring of rim
    // shows around it.
    s.ellipsoid({0, 0, 0}, {0.38 * open, 0.38 * open, 0.02}, rim);
    s.ellipsoid({0, 0, 0.005}, {0.3 * open, 0.3 * open, 0.02}, dark);
    return s;
}

// A cycle of `frames` scenes; its first frame plays `sound` (0 none).
int scene_cycle(WorldArt& art, const std::string& key, int frames, const std::function<Scene(int)>& make,
                uint8_t sound = 0)
{
    // Frame k's picture is named "<key>/k", so each frame of a cycle has its own key.
    std::vector<WorldFrame> out;
    for (int k = 0; k < frames; ++k)
        out.push_back(single(art.scene_picture(key + "/" + std::to_string(k), [make, k] { return make(k); })));
    // Only the first frame carries the sound, and `frames` must be at least 1 for front() to be
    // valid.
    out.front().sound = sound;
    return art.add_cycle(out);
}

} // namespace

void add_marker_animations(WorldArt& art)
{
    // The rows of the cell markers: blueprint outlines, door and window
    // places, edge pieces and the pictures.
    for (int n = 1; n < CELL_MARKER_ROWS; ++n) {
        const CellMarker* m = &CELL_MARKERS.rows[static_cast<size_t>(n)];
        const int row = m->anim;
        // Rows with anim 0 or 9999 are passed over, and so is any animation row that already has a
        // start; a row shared by several markers is drawn once, from the first of them.
        if (row == 0 || row == 9999 || art.has_start(row))
            continue;
        // Only the low two bits, north and west, are used to choose the edges.
        int edges = m->edges & 3;
        Mark mark = Mark::OUTLINE;
        switch (m->step) {
        case STEP_OUTLINE_WALL:
            break;
        case STEP_WINDOW:
            // A window step whose marker names an object kind is drawn as a door frame.
            mark = m->object_kind ? Mark::DOOR : Mark::WINDOW;
            break;
        case STEP_EDGE_PIECE:
            mark = Mark::RAIL;
            edges = m->which_edge == EDGE_WEST ? WEST : NORTH;
            // An edges value of 7 places the rail on both edges, whichever edge which_edge names.
            if (m->edges == 7)
                edges = NORTH | WEST;
            break;
        case STEP_PICTURE:
            // Four rows, starting at MARKER_MACHINE_REMAINS, give the remains for turns 0 to 3.
            if (n >= MARKER_MACHINE_REMAINS && n < MARKER_MACHINE_REMAINS + 4) {
                const int turn = n - MARKER_MACHINE_REMAINS;
                art.set_start(row, one_frame(art, art.scene_picture("marker/remains/" + std::to_string(turn),
                                                                    [turn] { return remains_scene(turn); })));
                continue;
            }
            // Eight frames with lift 0.06 × sin(kπ/4) make one full bob, so the cycle loops
            // smoothly; the marker's row index also sets the pin's colour.
            art.set_start(row, scene_cycle(art, "marker/pin/" + std::to_string(n), 8,
                                           [n](int k) { return pin_scene(0.06 * std::sin(k * PI / 4), n); }));
            continue;
        default:
            // Doors: the door object's orientation is the marker's step - 1
            // where it has one; odd ones stand in a west edge.
            mark = Mark::DOOR;
            // An even row uses the west edge and an odd row the north edge, except rows 63, 67 and
            // 69, which always use the north edge.
            edges = row % 2 == 0 ? WEST : NORTH;
            if (row == 63 || row == 67 || row == 69)
                edges = NORTH;
            break;
        }
        // A marker with no edge bits falls back to the same even-west, odd-north rule.
        if (edges == 0)
            edges = row % 2 == 0 ? WEST : NORTH;
        // The key depends only on edges and mark, so edges 1 with a door gives "marker/1/1" for
        // every row that looks that way.
        const std::string key = "marker/" + std::to_string(edges) + "/" + std::to_string(static_cast<int>(mark));
        art.set_start(row, one_frame(art, art.scene_picture(key, [edges, mark] { return marker_scene(edges, mark); })));
    }
    // Highlighted cells: a ring and a tinted inside.
    static const char* const RAMPS[3] = {"fire", "alert", "go"};
    static const int SHADES[3] = {1, 4, 5};
    for (int h = 1; h <= 3; ++h) {
        const std::string key = "highlight/" + std::to_string(h);
        // Highlight level h takes ramp and shade from index h - 1: level 1 is "fire" at shade 1,
        // level 3 is "go" at shade 5.
        const int fill = art.picture(key + "/fill", diamond(RAMPS[h - 1], SHADES[h - 1], false));
        const int ring = art.picture(key + "/ring", diamond(RAMPS[h - 1], SHADES[h - 1], true));
        WorldFrame f;
        // The fill comes first with draw flags 4, then the ring with none, so the ring is listed
        // over the tinted inside.
        f.elements.push_back({fill, {}, 4, 0, 0});
        f.elements.push_back({ring, {}, 0, 0, 0});
        art.set_start(HIGHLIGHT_ANIMATION + h, art.add_cycle({f}));
    }
    // Litter of every kind.
    for (int kind = 1; kind <= 8; ++kind)
        art.set_start(LITTER_ANIMATIONS[kind - 1],
                      one_frame(art, art.scene_picture("litter/" + std::to_string(kind), [kind] { return litter_scene(kind); })));
}

void add_effect_animations(WorldArt& art)
{
    // Worn machines smoke.
    const int smoke = scene_cycle(art, "smoke", 8, smoke_scene);
    for (const uint8_t kind : object_data::MACHINES) {
        const int row = object_data::OBJECT_TYPES[kind].damage_anim;
        if (row != 0 && !art.has_start(row))
            art.set_start(row, smoke);
    }
    if (!art.has_start(ANIM_DEBRIS))
        art.set_start(ANIM_DEBRIS, scene_cycle(art, "debris", 8, debris_scene));
    // Rats: running in eight headings, then into and out of the holes in a
    // north wall (facing it) and a west wall.
    for (int heading = 0; heading < RAT_HEADINGS; ++heading)
        art.set_start(ANIM_RAT_RUN + heading,
                      scene_cycle(art, "rat/run/" + std::to_string(heading), 4,
                                  [heading](int k) { return rat_scene(heading * PI / 4 - PI / 2, k, 0); }));
    // Side 0 faces -π/2, toward the north wall, and side 1 faces π, toward the west wall. Going
    // in, sink runs 0 to 1 over frames 0 to 5; coming out, the rat faces away from the wall and
    // sink runs from 1 back to 0.
    const double toward[2] = {-PI / 2, PI};
    for (int side = 0; side < 2; ++side) {
        const std::string key = "rat/hole/" + std::to_string(side);
        const double facing = toward[side];
        art.set_start(ANIM_RAT_INTO_NORTH + side,
                      scene_cycle(art, key + "/in", 6, [facing](int k) { return rat_scene(facing, k, k / 5.0); }));
        art.set_start(ANIM_RAT_OUT_NORTH + side, scene_cycle(art, key + "/out", 6, [facing](int k) {
                          return rat_scene(facing + PI, k, 1.0 - k / 5.0);
                      }));
    }
    // Sparkles over a patient in a machine, three frames apart; the machine
    // hums as each cycle begins.
    const int sparkle = scene_cycle(art, "sparkle", 6, sparkle_scene, number_of(Sound::MACHINE_SPARKLE));
    for (int i = 0; i < 6; ++i)
        art.set_start(MACHINE_SPARKLE_ANIMATION + i, sparkle);

    // The guide of the dead: appears, walks, waits, beckons, leaves.
    const auto figure = [&art](int id, Motion motion, uint8_t fade_in, uint8_t fade_out) {
        int cycles[2];
        for (int i = 0; i < 2; ++i) {
            // Two drawn facings, 0 and 2, are made for each motion; the other two directions reuse
            // them mirrored.
            std::vector<WorldFrame> frames = person_frames(art, DEATH_FIGURE_LOOK, motion, i * 2);
            for (size_t k = 0; k < frames.size(); ++k) {
                // The frames are split into thirds: the first third gets fade_in, the last third
                // fade_out, the middle none. With 9 frames, for example, frames 0–2 fade in and
                // frames 6–8 fade out.
                const uint8_t flag = k < frames.size() / 3 ? fade_in : k >= frames.size() * 2 / 3 ? fade_out : 0;
                frames[k].elements[0].draw_flags = flag;
            }
            cycles[i] = art.add_cycle(frames);
        }
        // The four directions take cycles 0, 1, 1, 0 with mirroring off, on, off, on, so each
        // drawn facing serves two directions.
        const int four[4] = {cycles[0], cycles[1], cycles[1], cycles[0]};
        const bool mirrored[4] = {false, true, false, true};
        art.set_animation(id, four, mirrored);
    };
    // Appearing and leaving use the same standing motion with their fade flags reversed; walking,
    // standing and beckoning have no fades.
    figure(DEATH_FIGURE_APPEAR, Motion::STAND, 8, 4);
    figure(DEATH_FIGURE_WALK, Motion::WALK, 0, 0);
    figure(DEATH_FIGURE_STAND, Motion::STAND, 0, 0);
    figure(DEATH_FIGURE_BECKON, Motion::USE, 0, 0);
    figure(DEATH_FIGURE_LEAVE, Motion::STAND, 4, 8);
    // The rim alternates between glowing and plain every frame, and the hole stays fully open.
    art.set_start(DEATH_HOLE_GLOW, scene_cycle(art, "hole/glow", 6, [](int k) { return hole_scene(1.0, k % 2 == 0); }));
    art.set_start(DEATH_HOLE_CLOSING,
                  scene_cycle(art, "hole/closing", 6, [](int k) { return hole_scene(1.0 - k / 5.0, false); }));

    // The emergency helicopter and its shadow.
    art.set_start(ANIM_HELICOPTER, scene_cycle(art, "helicopter", 4, helicopter_scene));
    art.set_start(ANIM_HELICOPTER_SHADOW,
                  scene_cycle(art, "helicopter/shadow", 1, [](int) { return helicopter_shadow_scene(); }));

    // The repairs of the action sequences and the machines' answers to the
    // staff: a handyman at work, turned by the row.
    std::vector<int> rows;
    for (const int16_t anim : ACTION_SEQUENCE_LIST)
        for (int facing = 0; anim >= 0 && facing < 4; ++facing)
            rows.push_back(anim + facing);
    for (const int row : rows) {
        if (art.has_start(row))
            continue;
        // The row's remainder mod 4 picks the drawing: 0 draws facing 0, 1 draws facing 2
        // mirrored, 2 draws facing 2, and 3 draws facing 0 mirrored.
        const int facing = row % 4;
        const int cycle = art.add_cycle(person_frames(art, 17, Motion::WORK, facing == 1 || facing == 2 ? 2 : 0));
        art.set_start(row, cycle, facing == 1 || facing == 3);
    }
}

} // namespace datakit
