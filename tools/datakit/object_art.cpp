/*
 * Builds the 3D scenes from which object pictures and their animation cycles are made. A Builder
 * gathers surfaces and shapes into a Scene, and one function per kind draws that kind in its first
 * orientation, with its cell centred on the origin and its front towards +y. object_scene chooses
 * the function by kind. Door kinds are carried onto a north or west cell edge by door_scene; every
 * other kind is turned or mirrored by orient_scene. object_picture hands each kind, orientation
 * and frame to WorldArt under its own key, and add_object_animations builds the pictures into
 * cycles and sets them on the animation start rows.
 */
#include "tools/datakit/object_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/world/map.h"
#include "game/world/object_data.h"
#include "game/world/object_types.h"
#include "tools/datakit/object_views.h"
#include "tools/datakit/props.h"

namespace datakit {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double WALL_HEIGHT = 1.35; // as the wall blocks stand
// The height of a door opening and of its leaves; the surround's lintel runs from here up to
// WALL_HEIGHT less its 0.05 grey cap.
constexpr double DOOR_HEIGHT = 1.0;

// A kind's shapes in its first orientation: the object's own cell is
// centred on the origin, its front (where a user stands) towards +y.
struct Builder {
    // Surfaces and shapes collect here. Each paint call returns a surface index that the shape
    // calls take, so a surface is added before the shapes that use it.
    Scene s;
    // Adds a plain surface and returns its index. The 0.55 is the same for every surface made
    // through here; only the plant's leaves (0.6) and the bin's flames (0.2) add surfaces with
    // other values.
    int paint(const char* ramp, double tone, bool dither = false, Outline outline = Outline::SILHOUETTE)
    {
        return s.add_surface({ramp, tone, 0.55, dither, outline, {}});
    }
    // As paint, but the pattern is called with a point and its normal, and its result goes into
    // the surface.
    int patterned(const char* ramp, double tone, std::function<int(const Vec3&, const Vec3&)> pattern)
    {
        return s.add_surface({ramp, tone, 0.55, false, Outline::SILHOUETTE, std::move(pattern)});
    }
    void box(double x0, double y0, double z0, double x1, double y1, double z1, int surface)
    {
        s.box({x0, y0, z0}, {x1, y1, z1}, surface);
    }
    // An upright cylinder whose base sits at (x, y, z), with height h and both radii r. The
    // basin's pedestal, for one, rises 0.38 from the floor to meet the bowl at z 0.38.
    void cyl(double x, double y, double z, double r, double h, int surface) { s.cylinder({x, y, z}, r, r, h, surface); }
    // An ellipsoid centred on (x, y, z) with radii rx, ry and rz.
    void ball(double x, double y, double z, double rx, double ry, double rz, int surface)
    {
        s.ellipsoid({x, y, z}, {rx, ry, rz}, surface);
    }
};

// Horizontal stripes on a surface (drawer fronts, fins, shelves).
std::function<int(const Vec3&, const Vec3&)> bands(double step, double width, double z0)
{
    // The stripe repeats every `step` upward from z0, and each stripe is `width` thick.
    return [step, width, z0](const Vec3& p, const Vec3& n) {
        // Faces that point mostly up or down (|n.z| > 0.5) are left unstriped, so only the sides
        // carry the bands.
        if (std::fabs(n.z) > 0.5)
            return 0;
        const double d = (p.z - z0) / step;
        // With step 0.13, width 0.015 and z0 0.02, a point at z 0.15 gives d = 1.0 and a fraction
        // of 0 < 0.115, so it returns -2. A point at z 0.1 gives a fraction of 0.615 and returns
        // 0.
        return d - std::floor(d) < width / step ? -2 : 0;
    };
}

// ---- the kinds of the first level and the core scripts

void desk(Builder& b)
{
    // The top runs along x from -0.45 to 1.45, so the desk covers its own cell and the next one
    // along +x. The screen faces +y, towards the user.
    const int wood = b.paint("wood", 0.6), dark = b.paint("wood", 0.38), metal = b.paint("metal", 0.45);
    const int screen = b.paint("water", 0.75), casing = b.paint("grey", 0.35), paper = b.paint("paper", 0.9);
    const int drawers = b.patterned("wood", 0.55, bands(0.13, 0.015, 0.02));
    b.box(-0.45, -0.38, 0.4, 1.45, 0.38, 0.45, wood);       // top
    b.box(-0.42, -0.33, 0, 0.08, 0.34, 0.4, drawers);       // drawers
    b.box(1.3, -0.33, 0, 1.38, -0.26, 0.4, dark);           // legs
    b.box(1.3, 0.26, 0, 1.38, 0.33, 0.4, dark);
    b.box(0.08, -0.36, 0.12, 1.3, -0.32, 0.4, dark);        // modesty panel at the back
    b.box(0.45, -0.2, 0.45, 0.85, -0.15, 0.47, casing);     // the screen's foot
    b.box(0.61, -0.2, 0.47, 0.69, -0.15, 0.55, casing);
    b.box(0.4, -0.2, 0.55, 0.9, -0.14, 0.82, casing);       // a screen facing the doctor
    b.box(0.43, -0.14, 0.58, 0.87, -0.13, 0.79, screen);
    b.box(0.45, 0.05, 0.45, 0.85, 0.2, 0.465, casing);      // keyboard
    b.box(-0.3, -0.05, 0.45, 0.05, 0.25, 0.47, paper);      // papers
    b.cyl(1.2, -0.15, 0.45, 0.05, 0.02, metal);             // a lamp
    // The lamp's arm runs from its base up to the shade at (1.17, -0.05, 0.7), near the bulb drawn
    // below it.
    b.s.capsule({1.2, -0.15, 0.46}, {1.17, -0.05, 0.7}, 0.012, metal);
    b.ball(1.13, 0.0, 0.68, 0.06, 0.06, 0.04, b.paint("fire", 0.2));
}

void reception_desk(Builder& b)
{
    const int body = b.paint("panel", 0.55), counter = b.paint("wood", 0.7), trim = b.paint("panel", 0.3);
    const int screen = b.paint("water", 0.75), casing = b.paint("grey", 0.35);
    const int sign = b.paint("paper", 0.9), cross = b.paint("alert", 0.55);
    // The front towards the patients is the -y side. The trim there rises to 0.64, and the work
    // counter behind it stays at 0.53.
    b.box(-0.45, -0.3, 0, 1.45, 0.32, 0.48, body);
    b.box(-0.48, -0.36, 0.48, 1.48, 0.34, 0.53, counter);
    b.box(-0.45, -0.42, 0, 1.45, -0.3, 0.64, trim);         // raised front towards the patients
    b.box(-0.47, -0.44, 0.64, 1.47, -0.28, 0.68, counter);
    b.box(0.25, -0.47, 0.2, 0.75, -0.42, 0.46, sign);       // a sign with a cross
    // The two thin boxes overlap to make a cross. They stand a fraction proud of the sign's face
    // so they show in front of it.
    b.box(0.45, -0.475, 0.25, 0.55, -0.47, 0.41, cross);
    b.box(0.36, -0.475, 0.28, 0.64, -0.47, 0.38, cross);
    b.box(0.8, -0.1, 0.53, 1.2, -0.05, 0.8, casing);        // the receptionist's screen
    b.box(0.83, -0.05, 0.56, 1.17, -0.04, 0.77, screen);
    b.cyl(0.1, 0.1, 0.53, 0.04, 0.03, b.paint("fire", 0.4)); // a bell
}

void bench(Builder& b)
{
    const int seat = b.paint("wood", 0.62), metal = b.paint("metal", 0.35);
    // Two x and two y positions give the four corner legs.
    for (const double x : {-0.38, 0.32})
        for (const double y : {-0.14, 0.1})
            b.box(x, y, 0, x + 0.05, y + 0.04, 0.19, metal);
    b.box(-0.42, -0.18, 0.18, 0.42, 0.13, 0.23, seat);
    b.box(-0.42, 0.13, 0.22, 0.42, 0.18, 0.5, seat);
    b.box(-0.42, 0.1, 0.5, 0.42, 0.19, 0.53, metal);
}

void wash_basin(Builder& b)
{
    const int china = b.paint("paper", 0.82), metal = b.paint("metal", 0.6), water = b.paint("water", 0.55);
    b.cyl(0, -0.25, 0, 0.07, 0.38, china);
    b.box(-0.2, -0.42, 0.38, 0.2, -0.08, 0.48, china);
    b.box(-0.15, -0.36, 0.47, 0.15, -0.14, 0.481, water);
    b.cyl(0, -0.38, 0.48, 0.02, 0.1, metal);
    b.box(-0.02, -0.38, 0.56, 0.02, -0.3, 0.58, metal);
    // The mirror stands upright at the back edge, from y -0.45 to -0.43, above the basin.
    b.box(-0.18, -0.45, 0.6, 0.18, -0.43, 0.95, b.paint("water", 0.85)); // a mirror
}

void examination_couch(Builder& b)
{
    const int pad = b.paint("panel", 0.62), metal = b.paint("metal", 0.5), sheet = b.paint("paper", 0.92);
    for (const double x : {-0.38, 0.32})
        for (const double y : {-0.2, 0.16})
            b.box(x, y, 0, x + 0.05, y + 0.04, 0.26, metal);
    b.box(-0.42, -0.24, 0.26, 0.42, 0.24, 0.34, pad);
    // A second pad lies on the -x end to raise the head.
    b.box(-0.42, -0.24, 0.34, -0.12, 0.24, 0.42, pad);       // the raised head end
    b.box(-0.1, -0.2, 0.34, 0.4, 0.2, 0.345, sheet);
}

void drinks_machine(Builder& b)
{
    const int body = b.paint("clothes_red", 0.55), dark = b.paint("ink", 0.2), glow = b.paint("fire", 0.15);
    const int window = b.paint("water", 0.7), metal = b.paint("metal", 0.6);
    b.box(-0.3, -0.42, 0, 0.3, -0.04, 0.88, body);
    b.box(-0.31, -0.43, 0.88, 0.31, -0.03, 0.92, dark);
    b.box(-0.25, -0.04, 0.42, 0.08, -0.03, 0.82, window);    // the cans on show
    // Three rows of three cans, with one colour for each row.
    for (int i = 0; i < 3; ++i) {
        static const char* const CANS[] = {"go", "fire", "nurse"};
        const int can = b.paint(CANS[i], 0.5);
        for (int j = 0; j < 3; ++j)
            b.cyl(-0.2 + 0.1 * j, -0.1, 0.45 + 0.13 * i, 0.035, 0.09, can);
    }
    b.box(0.13, -0.04, 0.55, 0.25, -0.03, 0.8, glow);        // the buttons lit
    b.box(0.15, -0.035, 0.45, 0.23, -0.02, 0.5, metal);      // the coin slot
    b.box(-0.2, -0.04, 0.1, 0.1, -0.02, 0.25, dark);         // where the can drops
}

void filing_cabinet(Builder& b)
{
    // A band every 0.19 from the floor marks the drawer edges, and the handles below use the same
    // 0.19 spacing.
    const int steel = b.patterned("metal", 0.62, bands(0.19, 0.02, 0.0));
    const int handle = b.paint("grey", 0.3);
    b.box(-0.22, -0.42, 0, 0.22, -0.08, 0.62, steel);
    // The handles sit at z 0.13, 0.32 and 0.51, between the bands at 0, 0.19, 0.38 and 0.57.
    for (int i = 0; i < 3; ++i)
        b.box(-0.06, -0.08, 0.13 + 0.19 * i, 0.06, -0.06, 0.15 + 0.19 * i, handle);
}

void toilet(Builder& b)
{
    const int china = b.paint("paper", 0.85), seat = b.paint("wood", 0.7), metal = b.paint("metal", 0.6);
    b.box(-0.16, 0.18, 0.2, 0.16, 0.32, 0.55, china);        // cistern at the back
    b.cyl(0, 0.02, 0, 0.11, 0.22, china);
    b.ball(0, 0.0, 0.22, 0.14, 0.17, 0.04, seat);
    b.box(-0.03, 0.24, 0.55, 0.03, 0.3, 0.57, metal);
    b.box(-0.46, 0.36, 0, 0.46, 0.4, 0.6, b.paint("panel", 0.62)); // the cubicle's back panel
}

void chair(Builder& b)
{
    const int frame = b.paint("metal", 0.4), seat = b.paint("overalls", 0.5);
    for (const double x : {-0.17, 0.13})
        for (const double y : {-0.15, 0.12})
            b.box(x, y, 0, x + 0.04, y + 0.04, 0.22, frame);
    b.box(-0.19, -0.17, 0.22, 0.19, 0.18, 0.27, seat);
    b.box(-0.19, 0.14, 0.27, 0.19, 0.19, 0.55, seat);
}

void sofa(Builder& b)
{
    const int cloth = b.paint("carpet", 0.55), cushion = b.paint("carpet", 0.68), foot = b.paint("wood", 0.3);
    // Like the desk, the sofa runs along x from -0.44 to 1.44, over two cells.
    b.box(-0.44, -0.28, 0.04, 1.44, 0.36, 0.18, cloth);
    b.box(-0.4, -0.26, 0.18, 1.4, 0.22, 0.27, cushion);
    b.box(-0.44, 0.22, 0.18, 1.44, 0.38, 0.55, cloth);       // the back
    for (const double x : {-0.44, 1.32}) {
        b.box(x, -0.28, 0.18, x + 0.12, 0.36, 0.4, cloth);    // arms
        b.box(x + 0.02, -0.25, 0, x + 0.1, -0.18, 0.05, foot);
    }
    b.ball(0.0, 0.18, 0.35, 0.16, 0.07, 0.12, b.paint("clothes_gold", 0.6)); // a cushion
}

void drug_cabinet(Builder& b)
{
    const int wood = b.paint("paper", 0.78), glass = b.paint("water", 0.8), sign = b.paint("go", 0.55);
    const int shelf = b.paint("paper", 0.6);
    b.box(-0.32, -0.44, 0, 0.32, -0.1, 0.98, wood);
    b.box(-0.32, -0.1, 0.02, 0.32, -0.08, 0.28, shelf);        // the drawers below
    static const char* const BOTTLES[] = {"clothes_red", "go", "clothes_gold", "nurse", "water"};
    // Three shelves 0.2 apart. The bottle colour index is (j + row) % 5, which moves each row's
    // colours one place along.
    for (int row = 0; row < 3; ++row) {
        b.box(-0.28, -0.4, 0.32 + 0.2 * row, 0.28, -0.14, 0.34 + 0.2 * row, shelf);
        // Bottles alternate between 0.08 and 0.10 tall, by the parity of j.
        for (int j = 0; j < 5; ++j)
            b.cyl(-0.22 + 0.11 * j, -0.2, 0.34 + 0.2 * row, 0.03, 0.08 + 0.02 * (j % 2),
                  b.paint(BOTTLES[(j + row) % 5], 0.55));
    }
    b.box(-0.28, -0.09, 0.32, 0.28, -0.085, 0.92, glass);      // glass doors
    b.box(-0.005, -0.095, 0.32, 0.005, -0.08, 0.92, wood);
    // The cross is built from three overlapping boxes.
    b.box(-0.08, -0.1, 1.0, 0.08, -0.08, 1.12, sign);          // a green cross on top
    b.box(-0.16, -0.1, 1.04, 0.16, -0.08, 1.08, sign);
    b.box(-0.025, -0.11, 0.98, 0.025, -0.09, 1.14, sign);
}

void plant(Builder& b, int stage)
{
    const int pot = b.paint("brick", 0.6), soil = b.paint("wood", 0.25);
    b.cyl(0, 0, 0, 0.12, 0.2, pot);
    b.cyl(0, 0, 0.2, 0.14, 0.04, pot);
    b.cyl(0, 0, 0.235, 0.12, 0.006, soil);
    // Greener and fuller while it has water; browner and drooping as it dries.
    const double fresh = 1.0 - stage / 4.0;
    // From stage 3 on, the leaves take the wood ramp and turn brown.
    const char* ramp = stage >= 3 ? "wood" : "plant";
    // The leaves' own surface is dithered, and its tone drops with freshness from 0.54 down to
    // 0.32.
    const int leaves = b.s.add_surface({ramp, 0.32 + 0.22 * fresh, 0.6, true, Outline::SILHOUETTE, {}});
    const int stem = b.paint("plant", 0.35);
    // top is 0.67 at stage 0 and 0.439 at stage 4, so the dry plant stands lower.
    const double top = 0.25 + 0.42 * (0.45 + 0.55 * fresh);
    b.s.capsule({0, 0, 0.24}, {0, 0, top}, 0.018, stem);
    // Six leaves 60 degrees apart, each joined to the stem by a capsule. Their tips droop up to
    // 0.18 and shrink as the plant dries.
    for (int i = 0; i < 6; ++i) {
        const double a = i * PI / 3 + 0.3;
        const double droop = (1.0 - fresh) * 0.18;
        const double r = 0.12 + 0.05 * fresh;
        b.s.capsule({0, 0, top - 0.08}, {r * std::cos(a), r * std::sin(a), top - 0.04 - droop}, 0.012, stem);
        b.ball(r * std::cos(a), r * std::sin(a), top - 0.04 - droop, 0.07 * (0.6 + 0.4 * fresh), 0.07 * (0.6 + 0.4 * fresh),
               0.04, leaves);
    }
    b.ball(0, 0, top + 0.03, 0.09 * (0.5 + 0.5 * fresh), 0.09 * (0.5 + 0.5 * fresh), 0.08 * (0.5 + 0.5 * fresh), leaves);
}

void radiator(Builder& b)
{
    // Stripes only the faces whose normal points mostly along y: vertical bands every 0.08 in x,
    // each covering 30% of the step.
    const int body = b.s.add_surface({"paper", 0.8, 0.55, false, Outline::SILHOUETTE, [](const Vec3& p, const Vec3& n) {
                                          if (std::fabs(n.y) < 0.5)
                                              return 0;
                                          const double d = (p.x + 1) / 0.08;
                                          return d - std::floor(d) < 0.3 ? -2 : 0;
                                      }});
    const int pipe = b.paint("metal", 0.5);
    b.box(-0.32, -0.47, 0.1, 0.32, -0.37, 0.45, body);
    b.box(-0.34, -0.46, 0.03, -0.3, -0.42, 0.12, pipe);
    b.box(0.3, -0.46, 0.03, 0.34, -0.42, 0.12, pipe);
    b.cyl(0.34, -0.42, 0.35, 0.025, 0.06, b.paint("clothes_red", 0.5)); // the knob
}

void litter_bin(Builder& b, int flames)
{
    const int body = b.paint("suit", 0.5), rim = b.paint("suit", 0.3);
    b.cyl(0, 0, 0, 0.11, 0.3, body);
    b.cyl(0, 0, 0.3, 0.125, 0.03, rim);
    b.cyl(0, 0, 0.33, 0.09, 0.002, b.paint("ink", 0.15));
    // One flame per unit of flames, so 0 draws a bare bin. With 2 flames, i 0 stands at the
    // centre, 0.22 tall, and i 1 stands 0.05 out at angle 2.1, 0.19 tall.
    for (int i = 0; i < flames; ++i) {
        const double a = i * 2.1, r = 0.05 * (i % 3);
        const double h = 0.12 + 0.05 * flames - 0.03 * i;
        // Each flame adds its own surface, and the ball below takes it as the last index in the
        // list.
        b.s.add_surface({"fire", 0.2 + 0.08 * (i % 3), 0.2, false, Outline::SILHOUETTE, {}});
        b.ball(r * std::cos(a), r * std::sin(a), 0.33 + h * 0.6, 0.05 + 0.01 * flames, 0.05 + 0.01 * flames, h,
               static_cast<int>(b.s.surfaces.size()) - 1);
    }
}

void fire_extinguisher(Builder& b)
{
    const int red = b.paint("alert", 0.5), black = b.paint("ink", 0.2), bracket = b.paint("metal", 0.5);
    b.box(-0.08, -0.47, 0.25, 0.08, -0.44, 0.62, bracket);
    b.cyl(0, -0.36, 0.2, 0.065, 0.36, red);
    b.ball(0, -0.36, 0.56, 0.065, 0.065, 0.04, red);
    b.box(-0.02, -0.38, 0.58, 0.02, -0.34, 0.64, black);
    b.s.capsule({0.0, -0.34, 0.63}, {0.07, -0.3, 0.4}, 0.012, black);
}

void bookcase(Builder& b)
{
    const int wood = b.paint("wood", 0.5), back = b.paint("wood", 0.3);
    b.box(-0.36, -0.44, 0, 0.36, -0.4, 0.95, back);
    for (const double x : {-0.36, 0.32})
        b.box(x, -0.44, 0, x + 0.04, -0.12, 0.95, wood);
    static const char* const BOOKS[] = {"clothes_red", "overalls", "suit", "clothes_gold", "violet", "carpet"};
    // Four shelves 0.23 apart with seven books on each. The colour index (j + row * 2) % 6 changes
    // the order from one shelf to the next.
    for (int row = 0; row < 4; ++row) {
        const double z = 0.02 + 0.23 * row;
        b.box(-0.32, -0.44, z, 0.32, -0.12, z + 0.03, wood);
        for (int j = 0; j < 7; ++j)
            b.box(-0.3 + 0.085 * j, -0.38, z + 0.03, -0.3 + 0.085 * j + 0.07, -0.16, z + 0.16 + 0.02 * ((j * 3 + row) % 3),
                  b.paint(BOOKS[(j + row * 2) % 6], 0.5));
    }
    b.box(-0.36, -0.44, 0.95, 0.36, -0.12, 0.98, wood);
}

// The cabinet's colour comes from the ramp it is given; the two kinds below that use it differ
// only in that.
void cabinet_game(Builder& b, const char* ramp)
{
    const int body = b.paint(ramp, 0.45), screen = b.paint("go", 0.75), dark = b.paint("ink", 0.2);
    b.box(-0.26, -0.44, 0, 0.26, -0.06, 0.95, body);
    b.box(-0.22, -0.07, 0.55, 0.22, -0.05, 0.85, dark);
    b.box(-0.19, -0.055, 0.58, 0.19, -0.045, 0.82, screen);
    b.box(-0.26, -0.06, 0.4, 0.26, 0.1, 0.5, body);          // the control deck
    b.cyl(-0.08, 0.03, 0.5, 0.015, 0.06, dark);
    b.ball(-0.08, 0.03, 0.57, 0.025, 0.025, 0.025, b.paint("alert", 0.5));
    b.cyl(0.1, 0.03, 0.5, 0.025, 0.01, b.paint("fire", 0.3));
}

// ---- a door in the north edge of its cell, the cell centred on the origin

struct DoorLeaf {
    double hinge;  // along the edge, from the cell's centre
    double length; // signed: the leaf runs this way from its hinge
    double open;   // 0 shut, 1 open a right angle into the cell
};

void door_leaf(Builder& b, const DoorLeaf& d, int leaf, int glass)
{
    // The angle takes the sign of length, so both hands swing towards +y, into the cell. For
    // {-0.3, 0.6, 0.8} the leaf turns 72 degrees about x -0.3 on the edge y -0.5.
    const double a = d.open * PI / 2 * (d.length > 0 ? 1 : -1);
    const double l = std::fabs(d.length);
    const Vec3 dir = {std::cos(a) * (d.length > 0 ? 1 : -1), std::sin(a) * (d.length > 0 ? 1 : -1), 0};
    // The leaf's centre lies half its length from the hinge, along its direction.
    const Vec3 c = Vec3{d.hinge, -0.5, 0} + dir * (l / 2);
    const double turn = std::atan2(dir.y, dir.x);
    // Half extents, each trimmed by 0.01, so the leaf stays inside the span the hinge and length
    // give.
    b.s.turned_box(c + Vec3{0, 0, DOOR_HEIGHT / 2}, {l / 2 - 0.01, 0.022, DOOR_HEIGHT / 2 - 0.01}, turn, leaf);
    // The glass panel sits near the leaf's middle, moved 5% of its length towards the free end, at
    // z 0.72.
    b.s.turned_box(c + dir * (l * 0.05) + Vec3{0, 0, 0.72}, {l * 0.22, 0.026, 0.12}, turn, glass);
}

void door_surround(Builder& b)
{
    // The wall pieces carry the TOP outline, while the other surfaces use SILHOUETTE.
    const int wall = b.paint("paper", 0.78, false, Outline::TOP), frame = b.paint("wood", 0.45);
    const double t = 0.12;
    // The wall stands behind the edge, from y -0.62 to -0.5. It leaves an opening from x -0.3 to
    // 0.3 up to DOOR_HEIGHT and reaches 0.12 past the cell on +x.
    b.box(-0.5, -0.5 - t, 0, -0.3, -0.5, WALL_HEIGHT - 0.05, wall);
    b.box(0.3, -0.5 - t, 0, 0.5 + t, -0.5, WALL_HEIGHT - 0.05, wall);
    b.box(-0.3, -0.5 - t, DOOR_HEIGHT, 0.3, -0.5, WALL_HEIGHT - 0.05, wall);
    b.box(-0.5, -0.5 - t - 0.005, WALL_HEIGHT - 0.05, 0.5 + t, -0.5 + 0.005, WALL_HEIGHT, b.paint("grey", 0.32));
    b.box(-0.34, -0.5 - t - 0.03, 0, -0.3, -0.5 + 0.03, DOOR_HEIGHT + 0.04, frame);
    b.box(0.3, -0.5 - t - 0.03, 0, 0.34, -0.5 + 0.03, DOOR_HEIGHT + 0.04, frame);
    b.box(-0.34, -0.5 - t - 0.03, DOOR_HEIGHT, 0.34, -0.5 + 0.03, DOOR_HEIGHT + 0.04, frame);
}

// A door scene in a north edge (orientations 0 and 2 swing into the cell
// or the one beyond) or a west edge (1 and 3).
Scene door_scene(const Scene& north, int orientation)
{
    // The maps are affine and not pure rotations about the origin. The -1 shifts keep the edge
    // line y -0.5 on a cell edge.
    Scene s = north;
    for (Shape& sh : s.shapes) {
        const auto map = [orientation](Vec3 p) -> Vec3 {
            switch (orientation & 3) {
            case 0:
                return p;
            case 1:
                // The edge y -0.5 becomes x -0.5, the west edge. The cell centre (0, 0) moves to
                // (-1, 0), so the door swings into the cell beyond to the west.
                return {-1 - p.y, p.x, p.z};
            case 2:
                // The mirror about y -0.5 keeps the north edge and sends the swing into the cell
                // beyond to the north.
                return {p.x, -1 - p.y, p.z};
            default:
                // Swapping x and y puts the edge on x -0.5, while the centre stays at (0, 0), so
                // the door swings into its own cell.
                return {p.y, p.x, p.z};
            }
        };
        // The leaves and panels are boxes: carry each one's corners over.
        const double c = std::cos(sh.turn), n = std::sin(sh.turn);
        const Vec3 u = {c, n, 0};
        const Vec3 centre = map(sh.centre);
        // The shape's x axis is carried through the map. A box with turn 0 under orientation 1
        // gets u2 = (0, 1) and a turn of pi/2. No size is swapped here; the turn alone turns the
        // box.
        const Vec3 u2 = map(sh.centre + u) - centre;
        sh.centre = centre;
        sh.end = map(sh.end);
        sh.turn = std::atan2(u2.y, u2.x);
    }
    return s;
}

// ---- the training room

void student_seat(Builder& b)
{
    // A chair with a writing tablet on its right arm.
    chair(b);
    const int tablet = b.paint("wood", 0.62), arm = b.paint("metal", 0.4);
    // The arm and tablet sit on the +x side of the chair drawn above.
    b.box(0.17, -0.05, 0.27, 0.21, 0.0, 0.4, arm);
    b.box(0.05, -0.22, 0.4, 0.32, 0.08, 0.43, tablet);
}

void lectern(Builder& b)
{
    // A reading desk on a post, its sloped top towards the speaker.
    const int wood = b.paint("wood", 0.55), dark = b.paint("wood", 0.35), paper = b.paint("paper", 0.92);
    b.box(-0.22, -0.2, 0, 0.22, 0.12, 0.05, dark);
    b.box(-0.08, -0.1, 0.05, 0.08, 0.02, 0.62, wood);
    b.box(-0.26, -0.2, 0.62, 0.26, 0.2, 0.68, wood);
    b.box(-0.26, -0.22, 0.68, 0.26, -0.16, 0.76, dark); // the lip at the back
    b.box(-0.16, -0.12, 0.68, 0.14, 0.14, 0.7, paper);  // the notes
}

void skeleton(Builder& b)
{
    // A teaching skeleton hung from a stand.
    const int bone = b.paint("paper", 0.9), stand = b.paint("metal", 0.45);
    b.box(-0.2, -0.2, 0, 0.2, 0.2, 0.03, stand);
    b.cyl(0, -0.12, 0.03, 0.02, 1.05, stand);
    b.box(-0.02, -0.12, 1.04, 0.02, 0.0, 1.07, stand);
    b.ball(0, 0, 0.98, 0.07, 0.07, 0.08, bone); // the skull
    b.cyl(0, 0, 0.5, 0.02, 0.4, bone);          // the spine
    b.ball(0, 0, 0.72, 0.11, 0.07, 0.12, bone); // the ribs
    b.ball(0, 0, 0.48, 0.1, 0.06, 0.05, bone);  // the hips
    for (const double x : {-0.14, 0.14}) {
        b.cyl(x, 0, 0.5, 0.018, 0.33, bone);       // arms
        b.cyl(x * 0.5, 0, 0.06, 0.02, 0.42, bone); // legs
    }
}

void projector(Builder& b)
{
    // A slide projector on a trolley, its lens away from the user.
    const int trolley = b.paint("metal", 0.5), body = b.paint("grey", 0.4), lens = b.paint("water", 0.7);
    for (const double x : {-0.2, 0.16})
        for (const double y : {-0.2, 0.16})
            b.box(x, y, 0, x + 0.04, y + 0.04, 0.45, trolley);
    b.box(-0.22, -0.22, 0.45, 0.22, 0.22, 0.49, trolley);
    b.box(-0.15, -0.12, 0.49, 0.15, 0.15, 0.66, body);
    b.cyl(0, -0.18, 0.53, 0.06, 0.08, lens);
    b.box(-0.1, -0.04, 0.66, 0.1, 0.1, 0.72, b.paint("suit", 0.45)); // the slide carousel
}

void generic_machine(Builder& b, int kind, int frame)
{
    // Any other kind: a body over its cells, a screen and a panel of
    // lights on its front, in a colour of its own.
    static const char* const BODIES[] = {"metal", "paper", "panel", "grey", "nurse", "wall_in", "overalls", "suit"};
    // The footprint is read from the type's first footprint entry, the shape in the first
    // orientation.
    const ObjectType& type = object_data::OBJECT_TYPES[static_cast<size_t>(kind)];
    const Footprint& f = object_data::FOOTPRINTS.rows[type.footprint[0]];
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The bounds start at 0, so the own cell (offset 0, 0) is always inside them, even if no
    // listed offset is zero.
    for (int i = 0; i < f.cell_count; ++i) {
        int8_t dx = 0, dy = 0;
        split_cell_offset(f.cells[i], dx, dy);
        x0 = std::min<double>(x0, dx);
        x1 = std::max<double>(x1, dx);
        y0 = std::min<double>(y0, dy);
        y1 = std::max<double>(y1, dy);
    }
    // The height steps by 0.1 with kind % 5: kind 12 gives 0.55, and kind 15 gives 0.35.
    const double height = 0.35 + 0.1 * (kind % 5);
    const int body = b.paint(BODIES[kind % 8], 0.55), trim = b.paint("ink", 0.3);
    // Odd frames switch the screen to the go ramp and make the light 0.1 lighter, so a two-frame
    // cycle blinks.
    const int screen = b.paint(frame % 2 ? "go" : "water", 0.75), light = b.paint("alert", 0.5 + 0.1 * (frame % 2));
    // The body reaches 0.38 past the bounds, except at the front (+y), where it stops at 0.3. The
    // screen and lights sit on that front face.
    b.box(x0 - 0.38, y0 - 0.38, 0, x1 + 0.38, y1 + 0.3, height, body);
    b.box(x0 - 0.4, y0 - 0.4, height, x1 + 0.4, y1 + 0.32, height + 0.04, trim);
    b.box(x0 - 0.2, y1 + 0.3, height * 0.45, x0 + 0.2, y1 + 0.31, height * 0.85, screen);
    b.box(x1 - 0.25, y1 + 0.3, height * 0.5, x1 - 0.05, y1 + 0.32, height * 0.6, light);
    // Only footprints with at least four cells get the round top at the centre of their bounds.
    if (f.cell_count >= 4)
        b.cyl((x0 + x1) / 2, (y0 + y1) / 2, height + 0.04, 0.25, 0.2, b.paint("metal", 0.7));
}

} // namespace

Scene orient_scene(const Scene& scene, int orientation)
{
    Scene s = scene;
    const int o = orientation & 3;
    const auto map = [o](Vec3 p) -> Vec3 {
        switch (o) {
        case 0:
            return p;
        case 1:
            // A quarter turn. Orientations 2 and 3 are mirrors instead: 2 flips y, so the front
            // faces -y, and 3 swaps x and y.
            return {-p.y, p.x, p.z};
        case 2:
            return {p.x, -p.y, p.z};
        default:
            return {p.y, p.x, p.z};
        }
    };
    for (Shape& sh : s.shapes) {
        // Carries the shape's x axis through the map to find its new turn; under o 1 a box with
        // turn 0 gets a turn of pi/2.
        const Vec3 u = {std::cos(sh.turn), std::sin(sh.turn), 0};
        const Vec3 centre = map(sh.centre);
        const Vec3 u2 = map(sh.centre + u) - centre;
        sh.centre = centre;
        sh.end = map(sh.end);
        // Boxes follow the mapped axis. Cylinders and ellipsoids have their x and y sizes swapped
        // in the quarter-turn cases, and capsules are carried by their mapped centre and end
        // alone.
        if (sh.kind == ShapeKind::BOX)
            sh.turn = std::atan2(u2.y, u2.x);
        else if ((o == 1 || o == 3) && sh.kind != ShapeKind::CAPSULE)
            std::swap(sh.size.x, sh.size.y);
    }
    return s;
}

Scene object_scene(int kind, int orientation, int frame)
{
    Builder b;
    switch (kind) {
    // Door kinds return through door_scene, which puts them on a cell edge, and never through
    // orient_scene.
    case OBJECT_DOOR: {
        door_surround(b);
        // Hinged at x -0.3 and 0.6 long, the leaf spans the surround's opening and is drawn open
        // at 0.8 of a right angle.
        door_leaf(b, {-0.3, 0.6, 0.8}, b.paint("wood", 0.6), b.paint("water", 0.75));
        return door_scene(b.s, orientation);
    }
    case OBJECT_DOUBLE_DOOR:
    case OBJECT_DOUBLE_DOOR_2: {
        // The halves meet in the middle of the opening; the second also
        // carries the lintel over its own cell.
        const bool second = kind == OBJECT_DOUBLE_DOOR_2;
        // Only the second half adds a wall piece: a lintel from DOOR_HEIGHT to the wall top across
        // its own cell. It has no door_surround.
        if (second) {
            const int wall = b.paint("paper", 0.78, false, Outline::TOP);
            b.box(-0.5, -0.62, DOOR_HEIGHT, 0.5, -0.5, WALL_HEIGHT - 0.05, wall);
        }
        // Frames 0 to 6 run from shut to a right angle open.
        const double open = frame / 6.0;
        // The first half is hinged at the centre and runs one unit along +x. The second is hinged
        // one unit along +x and runs back one unit.
        door_leaf(b, second ? DoorLeaf{1.0, -1.0, open} : DoorLeaf{0.0, 1.0, open}, b.paint("wood", 0.6),
                  b.paint("water", 0.75));
        return door_scene(b.s, orientation);
    }
    case OBJECT_AUTO_DOOR:
    case OBJECT_AUTO_DOOR_2: {
        // Glass panels sliding apart; frame 0 shut.
        door_surround(b);
        // At frame 5 the gap is 0.28, so the left panel spans -0.58 to -0.28 and the right spans
        // 0.28 to 0.58 before clamping.
        const double gap = 0.28 * frame / 5.0;
        const int glass = b.paint("water", 0.78), rim = b.paint("metal", 0.55);
        for (const int side : {-1, 1}) {
            const double x0 = side < 0 ? -0.3 - gap : gap, x1 = side < 0 ? -gap : 0.3 + gap;
            // Clamped to x ±0.46, so at frame 5 each panel is squeezed into the 0.18 between the
            // opening's side and the wall's end.
            b.box(std::max(-0.46, x0), -0.56, 0, std::min(0.46, x1), -0.54, DOOR_HEIGHT, glass);
            b.box(std::max(-0.46, x0), -0.565, 0, std::min(0.46, x1), -0.535, 0.05, rim);
        }
        return door_scene(b.s, orientation);
    }
    case 1:
        desk(b);
        break;
    case 2:
        filing_cabinet(b);
        break;
    case OBJECT_BENCH:
        bench(b);
        break;
    case 5:
        wash_basin(b);
        break;
    case 6:
        examination_couch(b);
        break;
    case 7:
        drinks_machine(b);
        break;
    case 10:
        cabinet_game(b, "violet");
        break;
    case OBJECT_RECEPTION_DESK:
        reception_desk(b);
        break;
    case 16:
        chair(b);
        break;
    case OBJECT_BURNER:
        // For the bin, the frame is its number of flames.
        litter_bin(b, frame);
        break;
    case 19:
        sofa(b);
        break;
    case 21:
        toilet(b);
        break;
    case 39:
        drug_cabinet(b);
        break;
    case 36:
        student_seat(b);
        break;
    case 37:
        lectern(b);
        break;
    case 43:
        fire_extinguisher(b);
        break;
    case 44:
        radiator(b);
        break;
    case OBJECT_PLANT:
        // For the plant, the frame is its drying stage, from 0 to 4.
        plant(b, frame);
        break;
    case 50:
        bookcase(b);
        break;
    case 57:
        cabinet_game(b, "clothes_gold");
        break;
    case 56:
        skeleton(b);
        break;
    case 60:
        projector(b);
        break;
    default:
        // Every other kind, including ones without a case of their own, becomes a generic machine
        // shaped by its footprint.
        generic_machine(b, kind, frame);
        break;
    }
    return orient_scene(b.s, orientation);
}

int object_picture(WorldArt& art, int kind, int orientation, int frame)
{
    // One picture per kind, orientation and frame.
    const std::string key =
        "object/" + std::to_string(kind) + "/" + std::to_string(orientation) + "/" + std::to_string(frame);
    return art.scene_picture(key, [kind, orientation, frame] { return object_scene(kind, orientation, frame); });
}

void add_object_animations(WorldArt& art)
{
    // Gets the picture for one kind, orientation and frame.
    const auto still = [&art](int kind, int orientation, int frame) {
        return object_picture(art, kind, orientation, frame);
    };
    // Makes one cycle frame per listed picture, each with a single layer at offset 0. The result
    // is whatever add_cycle returns, and set_start takes that.
    const auto cycle_of = [&art, &still](int kind, int orientation, std::initializer_list<int> frames) {
        std::vector<WorldFrame> out;
        for (const int f : frames)
            out.push_back({{{still(kind, orientation, f), {}, 0, 0, 0}}, 0});
        return art.add_cycle(out);
    };

    for (const ObjectView& v : object_views()) {
        const ObjectType& type = object_data::OBJECT_TYPES[static_cast<size_t>(v.kind)];
        // Skips kinds without an animation, and views whose row has already been started, whether
        // earlier in this loop or before this function was called.
        if (type.anim == 0 || art.has_start(v.anim_row))
            continue;
        if (v.kind == OBJECT_PLANT || v.kind == OBJECT_BURNER)
            continue; // below, with their stages
        // When both of the first two footprint entries are 0, the kind gets all four orientations
        // at type.anim + 0..3. Otherwise only the view's own orientation is set.
        const int orientations = type.footprint[0] == 0 && type.footprint[1] == 0 ? 4 : 1;
        for (int o = 0; o < orientations; ++o) {
            const int orientation = orientations == 4 ? o : v.orientation;
            art.set_start(type.anim + orientation, cycle_of(v.kind, orientation, {0}));
        }
    }
    // Doors: at rest, and a double door's halves swinging open and shut
    // (shown for the way the person passing faces).
    for (int o = 0; o < 4; ++o) {
        art.set_start(ANIM_DOOR_REST + o, cycle_of(OBJECT_DOUBLE_DOOR, o, {0}));
        art.set_start(ANIM_DOUBLE_DOOR_REST + o, cycle_of(OBJECT_DOUBLE_DOOR_2, o, {0}));
        // The swing uses the opposite orientation: a person facing orientation 0 sees the door
        // drawn as orientation 2, swinging into the cell beyond.
        const int swing = (o + 2) % 4; // walking north, the door swings away northwards
        // Open frames 1 to 6, with 6 shown twice so the door rests open for one more frame.
        art.set_start(ANIM_DOOR_SWING_OPEN + o, cycle_of(OBJECT_DOUBLE_DOOR, swing, {1, 2, 3, 4, 5, 6, 6}));
        art.set_start(ANIM_DOOR_SWING_SHUT + o, cycle_of(OBJECT_DOUBLE_DOOR, swing, {5, 4, 3, 2, 1, 0, 0}));
        for (const AutoDoorType& door : object_data::AUTO_DOORS) {
            // A door whose open row matches OBJECT_AUTO_DOOR's animation uses that kind; every
            // other door uses OBJECT_AUTO_DOOR_2.
            const int kind = door.open_anim == object_data::OBJECT_TYPES[OBJECT_AUTO_DOOR].anim ? OBJECT_AUTO_DOOR
                                                                                                : OBJECT_AUTO_DOOR_2;
            art.set_start(door.open_anim + o, cycle_of(kind, o, {0, 1, 2, 3, 4, 5, 5}));
            art.set_start(door.close_anim + o, cycle_of(kind, o, {5, 4, 3, 2, 1, 0, 0}));
        }
    }
    // A plant dries out over five looks and comes back when watered.
    art.set_start(ANIM_PLANT, cycle_of(OBJECT_PLANT, 0, {0, 1, 2, 3, 4}));
    art.set_start(ANIM_PLANT_WATERED, cycle_of(OBJECT_PLANT, 0, {4, 3, 2, 1, 0, 0}));
    // The burning bin's stages, flames growing. The bin stands one way only;
    // the rows beyond its stages that other facings would name show the
    // last stage, unless something else already owns them (icon 27's row
    // lies among them).
    int last = 0;
    for (int stage = 0; stage < BURNING_STAGES; ++stage) {
        // Stage s flickers between s + 1 and s + 2 flames: stage 0 shows 1 and 2.
        last = cycle_of(OBJECT_BURNER, 0, {stage + 1, stage + 2});
        art.set_start(ANIM_BURNING + stage, last);
    }
    // Rows from the last stage's row + 1 up to + OBJECT_ORIENTATIONS - 1 reuse the final cycle,
    // but only where no start is set yet.
    for (int o = 1; o < OBJECT_ORIENTATIONS; ++o)
        if (!art.has_start(ANIM_BURNING + BURNING_STAGES - 1 + o))
            art.set_start(ANIM_BURNING + BURNING_STAGES - 1 + o, last);
}

} // namespace datakit
