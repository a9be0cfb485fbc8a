// A small renderer of solid shapes in the game's isometric view, from which
// the world's pictures (floors, walls, objects, people) are drawn: boxes
// turned about the vertical, upright cylinders, ellipsoids and capsules, lit
// by one light from the upper left and shaded along palette ramps, with a
// dark outline where a shape meets the background or stands in front of
// another. A scene is described once in tile units and drawn at any tile
// width, so the 64 x 32 and the 32 x 16 pictures come from the same
// geometry rather than from shrinking pixels.
//
// World axes: x runs along a map row (east, down-right on the screen), y
// along a column (south, down-left), z up. A point (x, y, z) lies
// (x - y) * w / 2 pixels right of the origin and (x + y) * w / 4 - z * h
// pixels below it, w the tile width and h = w * HEIGHT_SCALE.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

// Pixels per unit of height, as a share of the tile width.
constexpr double HEIGHT_SCALE = 0.6124;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where a surface meets the background, or another shape behind it.
enum class Outline : uint8_t {
    NONE,       // never: floors, whose tiles meet their neighbours
    SILHOUETTE, // all round
    TOP,        // only where the background lies above (the top edges of walls)
};

// The paint of a surface: a ramp of the palette and where along it (0 the
// dark end, 1 the light end) a face turned halfway to the light lies. A
// pattern may shift the shade by whole steps at a point (tiles, boards,
// stripes); it sees the point in world units and the surface normal.
struct Surface {
    std::string ramp;
    double tone = 0.5;
    double contrast = 0.55; // how far the light moves the shade
    bool dither = false;    // blend neighbouring shades on curved surfaces
    Outline outline = Outline::SILHOUETTE;
    std::function<int(const Vec3& point, const Vec3& normal)> pattern;
};

enum class ShapeKind : uint8_t { BOX, CYLINDER, ELLIPSOID, CAPSULE };

struct Shape {
    ShapeKind kind = ShapeKind::BOX;
    // BOX: centre and half sizes, turned by `turn` radians about the
    // vertical through the centre. CYLINDER: centre of the base, radii in x
    // and y, height in `size.z`. ELLIPSOID: centre and radii. CAPSULE: the
    // two ends of its axis (`centre`, `end`) and its radius in `size.x`.
    Vec3 centre;
    Vec3 size;
    Vec3 end;
    double turn = 0;
    int surface = 0; // index into the scene's surfaces
};

struct Scene {
    std::vector<Surface> surfaces;
    std::vector<Shape> shapes;

    int add_surface(Surface s);
    void box(Vec3 low, Vec3 high, int surface);
    void turned_box(Vec3 centre, Vec3 half, double turn, int surface);
    void cylinder(Vec3 base, double rx, double ry, double height, int surface);
    void ellipsoid(Vec3 centre, Vec3 radii, int surface);
    void capsule(Vec3 a, Vec3 b, double radius, int surface);
    // Every shape moved by `by`.
    void move(Vec3 by);
};

// A drawn scene: the picture and the pixel at which the world's origin
// lies (it may lie outside the picture).
struct Rendering {
    IndexedImage image; // TRANSPARENT where nothing was hit
    int origin_x = 0;
    int origin_y = 0;
};

// Draws the scene at a tile width (64 or 32); the picture just holds what
// was hit.
Rendering render_scene(const Scene& scene, const GamePalette& palette, int tile_width);

// The screen position, relative to the origin, of a world point.
void project(const Vec3& p, int tile_width, double& sx, double& sy);

} // namespace datakit
