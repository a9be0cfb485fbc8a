/*
 * Renders a scene of boxes, elliptic cylinders, ellipsoids and capsules into an indexed image seen
 * from the isometric view. Shapes are added to a Scene and each is tied to a surface index.
 * render_scene projects each shape's world bounds to find the image size, then casts one ray per
 * pixel back along the view. It keeps the nearest hit per pixel and turns its normal into a shade
 * on the surface's palette ramp. A last pass draws outlines and darkens pixels beside nearer
 * shapes.
 */
#include "tools/datakit/iso_render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"

namespace datakit {

namespace {

// A ray starts FAR units back along the view from its ground point. A shape lying behind that
// start gets a negative entry distance and is missed.
constexpr double FAR = 100.0; // rays start this far towards the viewer
// Marks no hit. It also seeds the bounds so that the first min or max replaces it.
constexpr double NONE = std::numeric_limits<double>::infinity();
// How much nearer a neighbouring shape must be for a line between them.
constexpr double EDGE_DEPTH = 0.12;

// A zero vector comes back unchanged rather than divided by zero.
Vec3 normalised(Vec3 v)
{
    const double l = std::sqrt(dot(v, v));
    return l > 0 ? v * (1.0 / l) : v;
}

// The light comes from the upper left of the screen: the faces turned
// south (down-left) are lit better than those turned east (down-right).
const Vec3 LIGHT = normalised({0.35, 0.6, 1.0});
// Towards the viewer; rays run the other way.
const Vec3 VIEW = {1.0, 1.0, 1.0 / (2.0 * HEIGHT_SCALE)};
// VIEW projects to no screen movement: its sx is (1 - 1) * w / 2 = 0 and its sy is 2w/4 - w/2 = 0.
// So every point along a ray shares one pixel.
const Vec3 RAY = normalised(VIEW * -1.0);

// Rotates about the vertical axis only; z is kept.
Vec3 turned(Vec3 v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The distance is measured along the unit RAY from the pixel's origin. Hits from any shape under
// one pixel can therefore be compared directly.
struct Hit {
    double distance = NONE;
    Vec3 normal;
};

// Uses the slab test in the box's own frame: the origin is moved to the centre and turned by
// -turn, and size holds half extents. The ray enters at the latest slab entry and leaves at the
// earliest slab exit.
Hit hit_box(const Shape& b, Vec3 origin)
{
    const Vec3 o = turned(origin - b.centre, -b.turn);
    const Vec3 r = turned(RAY, -b.turn);
    const double ov[3] = {o.x, o.y, o.z}, rv[3] = {r.x, r.y, r.z}, half[3] = {b.size.x, b.size.y, b.size.z};
    double enter = -NONE, leave = NONE;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab misses if it starts outside the slab; otherwise the slab
        // does not limit the ray.
        if (std::fabs(rv[i]) < 1e-12) {
            if (std::fabs(ov[i]) > half[i])
                return {};
            continue;
        }
        double t0 = (-half[i] - ov[i]) / rv[i], t1 = (half[i] - ov[i]) / rv[i];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    // An enter below zero means the origin is inside or past the box, which counts as a miss.
    if (axis < 0 || enter > leave || enter < 0)
        return {};
    // The normal faces against the ray on the slab it entered last. It is then turned back into
    // world axes.
    Vec3 n;
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = rv[axis] > 0 ? -1.0 : 1.0;
    return {enter, turned(n, b.turn)};
}

// The cylinder is upright with an elliptic section. It stands on centre.z and rises size.z.
Hit hit_cylinder(const Shape& c, Vec3 origin)
{
    const Vec3 o = origin - c.centre;
    const double rx = c.size.x, ry = c.size.y;
    // The section's quadratic uses only x and y; s0 and s1 are where the ray crosses the infinite
    // elliptic tube.
    const double a = (RAY.x * RAY.x) / (rx * rx) + (RAY.y * RAY.y) / (ry * ry);
    const double b = 2 * (o.x * RAY.x / (rx * rx) + o.y * RAY.y / (ry * ry));
    const double k = (o.x * o.x) / (rx * rx) + (o.y * o.y) / (ry * ry) - 1;
    const double disc = b * b - 4 * a * k;
    if (disc < 0)
        return {};
    const double root = std::sqrt(disc);
    const double s0 = (-b - root) / (2 * a), s1 = (-b + root) / (2 * a);
    // The ray runs downwards: it meets the top before the base.
    const double top = (c.size.z - o.z) / RAY.z, base = (0 - o.z) / RAY.z;
    // The ray is inside both the tube and the height band between enter and leave.
    const double enter = std::max(s0, top), leave = std::min(s1, base);
    if (enter > leave || enter < 0)
        return {};
    // The ray entered through the top cap when the cap is crossed after the tube wall, so the
    // normal points straight up.
    if (top >= s0)
        return {enter, {0, 0, 1}};
    const Vec3 p = o + RAY * enter;
    // The wall normal is the gradient of x²/rx² + y²/ry².
    return {enter, normalised({p.x / (rx * rx), p.y / (ry * ry), 0})};
}

// Scales space so the ellipsoid becomes a unit sphere and solves for the nearer root. The normal
// is the gradient p / r² back in world space.
Hit hit_ellipsoid(const Shape& e, Vec3 origin)
{
    const Vec3 r = e.size;
    const Vec3 o = origin - e.centre;
    const Vec3 os = {o.x / r.x, o.y / r.y, o.z / r.z}, rs = {RAY.x / r.x, RAY.y / r.y, RAY.z / r.z};
    const double a = dot(rs, rs), b = 2 * dot(os, rs), k = dot(os, os) - 1;
    const double disc = b * b - 4 * a * k;
    if (disc < 0)
        return {};
    // Only the nearer root is tried. A ray starting inside the ellipsoid gives a negative t and is
    // missed.
    const double t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0)
        return {};
    const Vec3 p = o + RAY * t;
    return {t, normalised({p.x / (r.x * r.x), p.y / (r.y * r.y), p.z / (r.z * r.z)})};
}

// Treats the capsule as a tube of the given radius from centre to end, with a sphere on each end.
// Distances along the axis are kept scaled by baba to avoid dividing.
Hit hit_capsule(const Shape& c, Vec3 origin)
{
    const Vec3 pa = c.centre, pb = c.end;
    const double radius = c.size.x;
    const Vec3 ba = pb - pa, oa = origin - pa;
    const double baba = dot(ba, ba), bard = dot(ba, RAY), baoa = dot(ba, oa), rdoa = dot(RAY, oa), oaoa = dot(oa, oa);
    // When a is zero the ray runs along the axis. It can then only meet an end sphere.
    double a = baba - bard * bard;
    double b = baba * rdoa - baoa * bard;
    double k = baba * oaoa - baoa * baoa - radius * radius * baba;
    double t = NONE;
    if (std::fabs(a) > 1e-12) {
        const double h = b * b - a * k;
        // The infinite tube holds both end spheres, so missing it misses the whole capsule.
        if (h < 0)
            return {};
        t = (-b - std::sqrt(h)) / a;
        const double y = baoa + t * bard;
        // y is the hit's position along the axis times baba. Outside 0..baba the hit lies past an
        // end.
        if (y <= 0 || y >= baba)
            t = NONE; // beyond the body: one of the round ends
    }
    // RAY is unit length, so each sphere's quadratic has a = 1.
    if (t == NONE) {
        // The nearer of the two end spheres.
        for (const Vec3 end : {pa, pb}) {
            const Vec3 oc = origin - end;
            const double bb = dot(RAY, oc), kk = dot(oc, oc) - radius * radius, h = bb * bb - kk;
            if (h > 0)
                t = std::min(t, -bb - std::sqrt(h));
        }
        if (t == NONE || t < 0)
            return {};
    }
    const Vec3 p = origin + RAY * t;
    const Vec3 pp = p - pa;
    // The normal runs from the nearest point on the segment to the hit. That gives radial normals
    // on the body and on both caps.
    const double along = baba > 0 ? std::clamp(dot(pp, ba) / baba, 0.0, 1.0) : 0.0;
    return {t, normalised(pp - ba * along)};
}

// Any other kind is treated as a miss.
Hit hit_shape(const Shape& s, Vec3 origin)
{
    switch (s.kind) {
    case ShapeKind::BOX:
        return hit_box(s, origin);
    case ShapeKind::CYLINDER:
        return hit_cylinder(s, origin);
    case ShapeKind::ELLIPSOID:
        return hit_ellipsoid(s, origin);
    case ShapeKind::CAPSULE:
        return hit_capsule(s, origin);
    }
    return {};
}

// The corners of a box round the shape, in world units.
void shape_bounds(const Shape& s, Vec3& low, Vec3& high)
{
    switch (s.kind) {
    case ShapeKind::BOX: {
        // Half extents of the turned box's footprint. For example, size (1, 1) turned 45° gives
        // about 1.414 on x and on y.
        const double c = std::fabs(std::cos(s.turn)), n = std::fabs(std::sin(s.turn));
        const Vec3 half = {s.size.x * c + s.size.y * n, s.size.x * n + s.size.y * c, s.size.z};
        low = s.centre - half;
        high = s.centre + half;
        return;
    }
    case ShapeKind::CYLINDER:
        // The base sits at centre.z, so z runs up from there only.
        low = {s.centre.x - s.size.x, s.centre.y - s.size.y, s.centre.z};
        high = {s.centre.x + s.size.x, s.centre.y + s.size.y, s.centre.z + s.size.z};
        return;
    case ShapeKind::ELLIPSOID:
        low = s.centre - s.size;
        high = s.centre + s.size;
        return;
    case ShapeKind::CAPSULE: {
        const double r = s.size.x;
        low = {std::min(s.centre.x, s.end.x) - r, std::min(s.centre.y, s.end.y) - r,
               std::min(s.centre.z, s.end.z) - r};
        high = {std::max(s.centre.x, s.end.x) + r, std::max(s.centre.y, s.end.y) + r,
                std::max(s.centre.z, s.end.z) + r};
        return;
    }
    }
}

// Starts inverted so the first point sets both corners.
struct ScreenBox {
    double x1 = NONE, y1 = NONE, x2 = -NONE, y2 = -NONE;
};

ScreenBox screen_bounds(const Shape& s, int tile_width)
{
    Vec3 low, high;
    shape_bounds(s, low, high);
    ScreenBox box;
    // The projection is linear, so the eight corners of the world box bound the shape's whole
    // screen image.
    for (int i = 0; i < 8; ++i) {
        const Vec3 p = {(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
        double sx, sy;
        project(p, tile_width, sx, sy);
        box.x1 = std::min(box.x1, sx);
        box.y1 = std::min(box.y1, sy);
        box.x2 = std::max(box.x2, sx);
        box.y2 = std::max(box.y2, sy);
    }
    return box;
}

// A pixel's nearest hit so far; shape -1 means nothing covers it. shade is an index into the shape
// surface's ramp.
struct Pixel {
    int shape = -1;
    double distance = NONE;
    Vec3 normal;
    Vec3 point;
    int shade = 0;
};

} // namespace

// Maps x and y onto the diamond grid and lifts by height. With tile_width 64, (1, 0, 0) lands at
// (32, 16), and each unit of z moves 64 * HEIGHT_SCALE up.
void project(const Vec3& p, int tile_width, double& sx, double& sy)
{
    sx = (p.x - p.y) * tile_width / 2.0;
    sy = (p.x + p.y) * tile_width / 4.0 - p.z * tile_width * HEIGHT_SCALE;
}

// Returns the index that shapes store in their surface field.
int Scene::add_surface(Surface s)
{
    surfaces.push_back(std::move(s));
    return static_cast<int>(surfaces.size()) - 1;
}

void Scene::box(Vec3 low, Vec3 high, int surface)
{
    Shape s;
    s.kind = ShapeKind::BOX;
    s.centre = (low + high) * 0.5;
    s.size = (high - low) * 0.5;
    s.surface = surface;
    shapes.push_back(s);
}

void Scene::turned_box(Vec3 centre, Vec3 half, double turn, int surface)
{
    Shape s;
    s.kind = ShapeKind::BOX;
    s.centre = centre;
    s.size = half;
    s.turn = turn;
    s.surface = surface;
    shapes.push_back(s);
}

void Scene::cylinder(Vec3 base, double rx, double ry, double height, int surface)
{
    Shape s;
    s.kind = ShapeKind::CYLINDER;
    s.centre = base;
    s.size = {rx, ry, height};
    s.surface = surface;
    shapes.push_back(s);
}

void Scene::ellipsoid(Vec3 centre, Vec3 radii, int surface)
{
    Shape s;
    s.kind = ShapeKind::ELLIPSOID;
    s.centre = centre;
    s.size = radii;
    s.surface = surface;
    shapes.push_back(s);
}

void Scene::capsule(Vec3 a, Vec3 b, double radius, int surface)
{
    Shape s;
    s.kind = ShapeKind::CAPSULE;
    s.centre = a;
    s.end = b;
    // Only size.x is read as the capsule's radius.
    s.size = {radius, radius, radius};
    s.surface = surface;
    shapes.push_back(s);
}

// end is shifted for every shape but read only for capsules.
void Scene::move(Vec3 by)
{
    for (Shape& s : shapes) {
        s.centre = s.centre + by;
        s.end = s.end + by;
    }
}

// Returns an empty Rendering when there are no shapes.
Rendering render_scene(const Scene& scene, const GamePalette& palette, int tile_width)
{
    Rendering out;
    if (scene.shapes.empty())
        return out;
    std::vector<ScreenBox> boxes;
    ScreenBox all;
    for (const Shape& s : scene.shapes) {
        boxes.push_back(screen_bounds(s, tile_width));
        all.x1 = std::min(all.x1, boxes.back().x1);
        all.y1 = std::min(all.y1, boxes.back().y1);
        all.x2 = std::max(all.x2, boxes.back().x2);
        all.y2 = std::max(all.y2, boxes.back().y2);
    }
    // The image is the union of all shapes' screen boxes, rounded out to whole pixels.
    const int left = static_cast<int>(std::floor(all.x1)), top = static_cast<int>(std::floor(all.y1));
    const int width = static_cast<int>(std::ceil(all.x2)) - left, height = static_cast<int>(std::ceil(all.y2)) - top;
    std::vector<Pixel> pixels(static_cast<size_t>(width) * height);

    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        const ScreenBox& b = boxes[i];
        const int x1 = std::max(0, static_cast<int>(std::floor(b.x1)) - left);
        const int x2 = std::min(width, static_cast<int>(std::ceil(b.x2)) - left);
        const int y1 = std::max(0, static_cast<int>(std::floor(b.y1)) - top);
        const int y2 = std::min(height, static_cast<int>(std::ceil(b.y2)) - top);
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                // The point on the ground under the pixel's centre, then
                // back along the view to a point above everything.
                const double sx = x + left + 0.5, sy = y + top + 0.5;
                // Inverts project with z = 0: u = x - y and v = x + y.
                const double u = 2 * sx / tile_width, v = 4 * sy / tile_width;
                const Vec3 ground = {(u + v) / 2, (v - u) / 2, 0};
                // Moves the ground point back along the view so the ray starts above every shape.
                const Vec3 origin = ground - RAY * FAR;
                const Hit hit = hit_shape(scene.shapes[i], origin);
                Pixel& p = pixels[static_cast<size_t>(y) * width + x];
                // Keeps the nearest shape, which acts as a depth buffer across the per-shape
                // passes. On equal distances the earlier shape wins.
                if (hit.distance < p.distance) {
                    p.shape = static_cast<int>(i);
                    p.distance = hit.distance;
                    p.normal = hit.normal;
                    p.point = origin + RAY * hit.distance;
                }
            }
    }

    // Shades along each surface's ramp.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel& p = pixels[static_cast<size_t>(y) * width + x];
            if (p.shape < 0)
                continue;
            const Surface& s = scene.surfaces[static_cast<size_t>(scene.shapes[static_cast<size_t>(p.shape)].surface)];
            const int count = palette.ramp_size(s.ramp);
            const double lit = std::max(0.0, dot(p.normal, LIGHT));
            // tone is the shade fraction at a light of 0.55, and contrast scales the spread around
            // it. For example, tone 0.5, contrast 1, lit 0.9 and an 8-entry ramp give f = 0.85 * 7
            // = 5.95.
            const double f = std::clamp(s.tone + s.contrast * (lit - 0.55), 0.0, 1.0) * (count - 1);
            // Dithering adds the threshold term before flooring. f = 2.25 gives 3 only where that
            // term reaches 0.75, and 2 elsewhere.
            int shade = s.dither ? static_cast<int>(std::floor(f + (dither_threshold(x, y) + 0.5) / 16.0))
                                 : static_cast<int>(std::lround(f));
            if (s.pattern)
                shade += s.pattern(p.point, p.normal);
            p.shade = std::clamp(shade, 0, count - 1);
        }

    out.image = IndexedImage(width, height, TRANSPARENT);
    // The pixel where the world origin projects, since screen x and y of 0 fall at -left and -top.
    out.origin_x = -left;
    out.origin_y = -top;
    const auto at = [&](int x, int y) -> const Pixel* {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return nullptr;
        return &pixels[static_cast<size_t>(y) * width + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Shades come from the second pass, so the outline tests see every pixel's final
            // shape.
            const Pixel& p = *at(x, y);
            if (p.shape < 0)
                continue;
            const Surface& s = scene.surfaces[static_cast<size_t>(scene.shapes[static_cast<size_t>(p.shape)].surface)];
            int shade = p.shade;
            const auto empty = [&](int dx, int dy) {
                const Pixel* q = at(x + dx, y + dy);
                return !q || q->shape < 0;
            };
            // Pixels outside the image count as empty. A SILHOUETTE rim is any pixel with an empty
            // 4-neighbour; a TOP rim needs an empty pixel only above.
            const bool rim = (s.outline == Outline::SILHOUETTE &&
                              (empty(-1, 0) || empty(1, 0) || empty(0, -1) || empty(0, 1))) ||
                             (s.outline == Outline::TOP && empty(0, -1));
            if (rim) {
                shade = 0;
            } else if (s.outline != Outline::NONE) {
                // A shape standing nearer than this one beside it.
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    // Only a different shape more than EDGE_DEPTH nearer along the ray counts. The
                    // shade then drops two steps, floored at 0.
                    const Pixel* q = at(x + dx, y + dy);
                    if (q && q->shape >= 0 && q->shape != p.shape && q->distance < p.distance - EDGE_DEPTH) {
                        shade = std::max(0, shade - 2);
                        break;
                    }
                }
            }
            out.image.at(x, y) = palette.shade(s.ramp, shade);
        }
    return out;
}

} // namespace datakit
