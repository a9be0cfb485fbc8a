/*
 * Turns the view-row source into animation cycles of the world's tables, each picture drawn by a
 * painter picked by name from a fixed table. Every painter takes a shape laid out in 640 x 480
 * pixels and divides its coordinates by the scale, so one function serves every sprite size.
 * parse_view_rows checks the rows against that table; add_view_rows draws each frame at scale 1
 * for its frame size and offset and hands the sprite set a callback that draws it at whatever
 * scale it needs. The head_element helpers build the elements a status icon is hung on.
 */
#include "tools/datakit/view_pictures.h"

#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/source_lines.h"

namespace datakit {

namespace {

// The longest cycle parse_view_rows accepts.
constexpr int MAX_FRAMES = 8;

// A picture: its image at a scale and the offset of its top-left from the
// frame's origin, in 640 x 480 pixels.
struct Drawn {
    IndexedImage image;
    int x = 0, y = 0;
};

using Painter = Drawn (*)(const GamePalette& p, std::string_view ramp, int frame, int scale);

// Points of a shape given at 640 x 480, at a scale.
std::vector<Point> at_scale(std::initializer_list<Point> points, int scale)
{
    std::vector<Point> out;
    for (const Point& q : points)
        out.push_back(Point{q.x / scale, q.y / scale});
    return out;
}

// Only the image size is divided by the scale; the offset stays in 640 x 480 pixels.
Drawn canvas(int w, int h, int x, int y, int scale) { return Drawn{IndexedImage(w / scale, h / scale, TRANSPARENT), x, y}; }

// A diamond outline over the tile, two pixels wide at 640 x 480.
Drawn highlight(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(64, 32, -32, -16, scale);
    const int w = d.image.width, h = d.image.height;
    const uint8_t light = p.along(ramp, 0.85);
    const uint8_t dark = p.along(ramp, 0.45);
    // The corners sit at the middles of the image's edges: for 64 x 32 at scale 1, (32,0),
    // (63,16), (32,31) and (0,16).
    const std::vector<Point> outer = {{w / 2, 0}, {w - 1, h / 2}, {w / 2, h - 1}, {0, h / 2}};
    outline_polygon(d.image, outer, light);
    // The second, darker outline is inset two rows and four columns to make the two-pixel width;
    // it is drawn only at full size, where there is room for it.
    if (scale == 1)
        outline_polygon(d.image, {{w / 2, 2}, {w - 5, h / 2}, {w / 2, h - 3}, {4, h / 2}}, dark);
    return d;
}

Drawn paper(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(12, 8, -6, -4, scale);
    fill_polygon(d.image, at_scale({{1, 2}, {8, 0}, {11, 4}, {6, 7}, {0, 6}}, scale), p.along(ramp, 0.9));
    // The fold line's ends are divided by the scale too, so it stays on the shape at every size.
    draw_line(d.image, 3 / scale, 5 / scale, 8 / scale, 2 / scale, p.along(ramp, 0.45));
    return d;
}

Drawn wrapper(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(10, 6, -5, -3, scale);
    fill_rect(d.image, 0, 0, d.image.width, d.image.height, p.along(ramp, 0.55));
    // A one-row light edge along the top, from column 1 across the left half.
    fill_rect(d.image, 1, 0, d.image.width / 2, 1, p.along(ramp, 0.95));
    return d;
}

Drawn can(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(10, 6, -5, -3, scale);
    fill_rect(d.image, 1, 0, d.image.width - 2, d.image.height, p.along(ramp, 0.5));
    fill_rect(d.image, 1, 0, d.image.width - 2, 1, p.along(ramp, 0.95));
    // One dark pixel in the middle of the right edge.
    put_pixel(d.image, d.image.width - 1, d.image.height / 2, p.along(ramp, 0.2));
    return d;
}

// An ellipse lit at its upper left.
Drawn blot(const GamePalette& p, std::string_view ramp, int w, int h, double shade, int scale)
{
    Drawn d = canvas(w, h, -w / 2, -h / 2, scale);
    const int rx = d.image.width / 2, ry = d.image.height / 2;
    fill_ellipse(d.image, rx, ry, rx, ry, p.along(ramp, shade));
    // The highlight is a third of each radius, moved a third toward the upper left, and shade +
    // 0.3 along the ramp; for the 20 x 8 puddle at scale 1 that is centre (7, 3), radii 3 and 1.
    // Blots too small for it are plain.
    if (rx > 2 && ry > 1)
        fill_ellipse(d.image, rx - rx / 3, ry - ry / 3, rx / 3, ry / 3, p.along(ramp, shade + 0.3));
    return d;
}

Drawn puddle(const GamePalette& p, std::string_view ramp, int, int scale) { return blot(p, ramp, 20, 8, 0.5, scale); }
Drawn spill(const GamePalette& p, std::string_view ramp, int, int scale) { return blot(p, ramp, 14, 6, 0.45, scale); }
Drawn scorch(const GamePalette& p, std::string_view ramp, int, int scale) { return blot(p, ramp, 22, 10, 0.1, scale); }

Drawn crumbs(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(14, 6, -7, -3, scale);
    for (const Point& q : at_scale({{1, 1}, {4, 4}, {7, 2}, {10, 5}, {12, 1}}, scale))
        put_pixel(d.image, q.x, q.y, p.along(ramp, 0.6));
    return d;
}

Drawn crack(const GamePalette& p, std::string_view ramp, int, int scale)
{
    Drawn d = canvas(22, 8, -11, -4, scale);
    const std::vector<Point> path = at_scale({{0, 4}, {6, 2}, {10, 6}, {15, 3}, {21, 5}}, scale);
    for (size_t i = 1; i < path.size(); ++i)
        draw_line(d.image, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, p.along(ramp, 0.05));
    return d;
}

// A burst of rays that turns from frame to frame.
Drawn sparks(const GamePalette& p, std::string_view ramp, int frame, int scale)
{
    Drawn d = canvas(16, 16, -8, -8, scale);
    const int c = d.image.width / 2;
    const int r = c - 1;
    static constexpr int RAYS[3][4][2] = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}},
                                          {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}},
                                          {{2, 1}, {-1, 2}, {-2, -1}, {1, -2}}};
    // Frames step through three ray sets (axes, diagonals, and a skewed set) and repeat from the
    // fourth frame. Skewed rays have squared length 5, so their steps are halved to keep the ends
    // in the image: at scale 1, c = 8 and r = 7, ray (1,0) ends at (15, 8) and ray (2,1) with
    // length 3 ends at (14, 11).
    for (const auto& ray : RAYS[frame % 3]) {
        const int len = ray[0] * ray[0] + ray[1] * ray[1] > 2 ? r / 2 : r;
        draw_line(d.image, c, c, c + ray[0] * len, c + ray[1] * len, p.along(ramp, 0.8));
    }
    put_pixel(d.image, c, c, p.along(ramp, 1.0));
    return d;
}

const std::map<std::string, Painter, std::less<>>& painters()
{
    // Built once on first use; the transparent comparator lets the table be searched by other
    // string types without building a std::string.
    static const std::map<std::string, Painter, std::less<>> table = {
        {"highlight", highlight}, {"paper", paper}, {"wrapper", wrapper}, {"can", can},       {"puddle", puddle},
        {"spill", spill},         {"crumbs", crumbs}, {"scorch", scorch}, {"crack", crack}, {"sparks", sparks},
    };
    return table;
}

} // namespace

std::vector<ViewRow> parse_view_rows(std::string_view text)
{
    std::vector<ViewRow> rows;
    for (const SourceLine& line : source_lines(text)) {
        std::istringstream fields(line.text);
        ViewRow r;
        // A line whose first field is not a number is skipped rather than rejected.
        if (!(fields >> r.row))
            continue;
        std::string extra;
        // A row must have exactly five fields: a sixth word, a bad range or a picture not in the
        // painter table throws with the line's number and text.
        if (!(fields >> r.picture >> r.ramp >> r.frames >> r.sound) || (fields >> extra) || r.row < 0 ||
            r.frames < 1 || r.frames > MAX_FRAMES || r.sound < 0 || r.sound > 255 || !painters().count(r.picture))
            throw std::runtime_error("view rows, line " + std::to_string(line.number) + ": " + line.text);
        rows.push_back(r);
    }
    return rows;
}

void add_view_rows(const GamePalette& palette, const std::vector<ViewRow>& rows, WorldSprites& sprites,
                   AnimTableBuilder& tables)
{
    for (const ViewRow& r : rows) {
        // at() throws std::out_of_range for a picture not in the table, which only rows not from
        // parse_view_rows can hold.
        const Painter paint = painters().at(r.picture);
        if (!palette.ramps.count(r.ramp))
            throw std::invalid_argument("view rows: no ramp " + r.ramp);
        std::vector<AnimFrameSpec> cycle;
        for (int f = 0; f < r.frames; ++f) {
            // The full-size drawing gives the element's offset and the frame's size; the scaled
            // sprites come from the callback below.
            const Drawn full = paint(palette, r.ramp, f, 1);
            AnimElementSpec e;
            // The callback captures the palette, the row and the frame by reference.
            e.sprite = sprites.add([&](int scale) { return paint(palette, r.ramp, f, scale).image; }, TRANSPARENT);
            e.x = full.x;
            e.y = full.y;
            AnimFrameSpec frame;
            frame.elements = {e};
            frame.width = static_cast<uint8_t>(full.image.width);
            frame.height = static_cast<uint8_t>(full.image.height);
            // The row's sound plays only on the first frame of its cycle.
            frame.sound = static_cast<uint8_t>(f == 0 ? r.sound : 0);
            cycle.push_back(frame);
        }
        // The cycle is added first, and its index is made the start of animation row `row`.
        tables.set_start(static_cast<uint32_t>(r.row), tables.add_cycle(cycle));
    }
}

AnimElementSpec head_element(uint16_t sprite, int x, int y)
{
    AnimElementSpec e;
    e.sprite = sprite;
    e.x = x;
    e.y = y;
    // Layer class 0 with id 1 is what marks this element as the head.
    e.layer_class = 0;
    e.layer_id = 1;
    return e;
}

AnimElementSpec head_element_class5(uint16_t sprite, int x, int y)
{
    AnimElementSpec e = head_element(sprite, x, y);
    // Keeps the sprite, offset and id of head_element and changes only the class.
    e.layer_class = 5;
    return e;
}

} // namespace datakit
