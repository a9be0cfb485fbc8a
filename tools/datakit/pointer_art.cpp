/*
 * Draws each mouse pointer from layered polygons and ellipses on a 24-unit grid, scales them to
 * pixels and writes them out as sprite sheets. write_pointer_sheets walks every pointer kind for
 * each sheet. pointer_shape picks the kind's shape, shape_layers gives that shape's outlines, and
 * draw_pointer fills them in palette colours and rings the result with a one-pixel dark border.
 * The full-size and the small sheet share the same outlines; only the scale differs.
 */
#include "tools/datakit/pointer_art.h"

#include <cmath>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

namespace {

// Outlines on a grid of 24 units; a unit is one pixel at 640 x 480.
struct UnitPoint {
    double x, y;
};
// The roles are not colours: draw_pointer maps each one to a palette shade, and the accent shade
// depends on the shape.
enum class Role { BODY, ACCENT, DARK };
struct Layer {
    Role role;
    std::vector<UnitPoint> outline; // a polygon, or {centre, radii} for an ellipse
    // When set, outline holds exactly two points, the centre and then the x and y radii; such
    // layers are filled but never traced.
    bool ellipse = false;
};

// Turns each point about (cx, cy). With y growing downwards, a positive angle turns clockwise on
// screen: at 90 degrees the arrow tip (23, 12) turned about (12, 12) goes to (12, 23), straight
// below the centre.
std::vector<UnitPoint> rotated(std::vector<UnitPoint> pts, double cx, double cy, double degrees)
{
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    for (UnitPoint& p : pts) {
        const double x = p.x - cx, y = p.y - cy;
        p = {cx + x * c - y * s, cy + x * s + y * c};
    }
    return pts;
}

// A double-headed arrow along the x axis, centred on (12, 12), turned.
std::vector<Layer> double_arrow(double degrees)
{
    // Tips at x 1 and 23, heads 12 units tall from y 6 to 18, and a shaft 4 units thick between
    // the heads at x 7 and 17.
    const std::vector<UnitPoint> shape = {{1, 12}, {7, 6},  {7, 10}, {17, 10}, {17, 6},  {23, 12},
                                          {17, 18}, {17, 14}, {7, 14}, {7, 18}};
    return {{Role::BODY, rotated(shape, 12, 12, degrees)}};
}

// Layers come back in drawing order, and each later layer is painted over the ones before it.
std::vector<Layer> shape_layers(PointerShape shape)
{
    // The plain arrow with its tip at the origin; the badge shapes below reuse it and add their
    // badge below and right of the tip.
    const std::vector<UnitPoint> arrow = {{0, 0}, {0, 17}, {4, 13.5}, {7, 20}, {10, 18.6}, {7.2, 12.4}, {12, 12.4}};
    switch (shape) {
    case PointerShape::ARROW:
        return {{Role::BODY, arrow}};
    case PointerShape::PANEL_ARROW:
        // The whole arrow in the accent shade, with a small body-coloured triangle inside it.
        return {{Role::ACCENT, arrow}, {Role::BODY, {{2, 4}, {2, 12}, {7, 8}}}};
    case PointerShape::HAND:
        return {{Role::BODY, {{4, 9}, {4, 2}, {6, 0}, {8, 2}, {8, 7}, {9, 6}, {11, 6}, {12, 7}, {13, 6}, {15, 6},
                              {16, 7.5}, {17, 7}, {19, 8}, {19, 15}, {16, 20}, {7, 20}, {2, 14}, {0, 10}, {1, 8.5}}},
                {Role::DARK, {{8, 9}, {8.8, 9}, {8.8, 12}, {8, 12}}},
                {Role::DARK, {{12, 9}, {12.8, 9}, {12.8, 12}, {12, 12}}},
                {Role::DARK, {{16, 10}, {16.8, 10}, {16.8, 12}, {16, 12}}}};
    case PointerShape::HAMMER:
        // Handle first, then head, both turned 40 degrees about the centre so the head lies over
        // the handle's end.
        return {{Role::ACCENT, rotated({{11, 6}, {14, 6}, {14, 23}, {11, 23}}, 12, 12, 40)},
                {Role::BODY, rotated({{5, 1}, {19, 1}, {19, 6}, {5, 6}}, 12, 12, 40)}};
    case PointerShape::RESIZE_NS:
        return double_arrow(90);
    case PointerShape::RESIZE_EW:
        return double_arrow(0);
    case PointerShape::RESIZE_DIAGONAL:
        return double_arrow(45);
    case PointerShape::MOVE: {
        // The vertical arrow's only layer joins the horizontal arrow, so the two cross.
        std::vector<Layer> l = double_arrow(0);
        l.push_back(double_arrow(90)[0]);
        return l;
    }
    case PointerShape::WAIT:
        // An hourglass: dark caps at top and bottom, a light glass pinched at y 12, and accent
        // sand in both bulbs.
        return {{Role::DARK, {{3, 0}, {19, 0}, {19, 2.5}, {3, 2.5}}},
                {Role::DARK, {{3, 21.5}, {19, 21.5}, {19, 24}, {3, 24}}},
                {Role::BODY, {{5, 2.5}, {17, 2.5}, {12.5, 12}, {17, 21.5}, {5, 21.5}, {9.5, 12}}},
                {Role::ACCENT, {{7.5, 5}, {14.5, 5}, {11, 10.5}}},
                {Role::ACCENT, {{11, 15}, {15.5, 21.5}, {6.5, 21.5}}}};
    case PointerShape::AIM:
    case PointerShape::AIM_HIT: {
        // AIM and AIM_HIT differ only in the ring and cross colour. The dark disc of radius 6.5
        // inside the ring of 9 leaves a band 2.5 units wide. The bars come after the disc so they
        // cross it, and the small dark dot goes last, in the middle.
        const Role ring = shape == PointerShape::AIM_HIT ? Role::ACCENT : Role::BODY;
        return {{ring, {{12, 12}, {9, 9}}, true},
                {Role::DARK, {{12, 12}, {6.5, 6.5}}, true},
                {ring, {{11, 0}, {13, 0}, {13, 24}, {11, 24}}},
                {ring, {{0, 11}, {24, 11}, {24, 13}, {0, 13}}},
                {Role::DARK, {{12, 12}, {1.5, 1.5}}, true}};
    }
    // The plain arrow with a badge below its tip that says what a click
    // would take: a staff member (a figure), a machine (a spanner), a
    // patient (a cross) or a room's queue (a row of heads).
    case PointerShape::ARROW_STAFF:
        return {{Role::BODY, arrow},
                {Role::DARK, {{18, 15}, {5, 5}}, true},
                {Role::ACCENT, {{18, 12.5}, {2, 2}}, true},
                {Role::ACCENT, {{14.5, 20}, {15.5, 15.5}, {20.5, 15.5}, {21.5, 20}}}};
    case PointerShape::ARROW_BREAKABLE:
        return {{Role::BODY, arrow},
                {Role::ACCENT, rotated({{13, 16.5}, {23, 16.5}, {23, 18.5}, {13, 18.5}}, 18, 17.5, -45)},
                {Role::ACCENT, {{21, 14.5}, {2.5, 2.5}}, true},
                {Role::DARK, {{21.7, 13.8}, {1, 1}}, true}};
    case PointerShape::ARROW_PATIENT:
        return {{Role::BODY, arrow},
                {Role::DARK, {{13, 12}, {23, 12}, {23, 22}, {13, 22}}},
                {Role::ACCENT, {{17, 13.5}, {19, 13.5}, {19, 20.5}, {17, 20.5}}},
                {Role::ACCENT, {{14.5, 16}, {21.5, 16}, {21.5, 18}, {14.5, 18}}}};
    case PointerShape::ARROW_ROOM:
        return {{Role::BODY, arrow},
                {Role::ACCENT, {{14.5, 18}, {1.5, 1.5}}, true},
                {Role::ACCENT, {{18, 18}, {1.5, 1.5}}, true},
                {Role::ACCENT, {{21.5, 18}, {1.5, 1.5}}, true},
                {Role::DARK, {{13, 21}, {23, 21}, {23, 22}, {13, 22}}}};
    case PointerShape::SYRINGE:
    case PointerShape::SYRINGE_READY: {
        // Only the barrel's fill differs when ready. All five parts turn 45 degrees together,
        // which moves the needle end (0, 12) up to about (3.5, 3.5), the top left.
        const Role fill = shape == PointerShape::SYRINGE_READY ? Role::ACCENT : Role::BODY;
        return {{Role::DARK, rotated({{0, 11.5}, {6, 11.5}, {6, 12.5}, {0, 12.5}}, 12, 12, 45)},
                {Role::BODY, rotated({{6, 9}, {18, 9}, {18, 15}, {6, 15}}, 12, 12, 45)},
                {fill, rotated({{7, 10.5}, {13, 10.5}, {13, 13.5}, {7, 13.5}}, 12, 12, 45)},
                {Role::BODY, rotated({{18, 11}, {22, 11}, {22, 13}, {18, 13}}, 12, 12, 45)},
                {Role::BODY, rotated({{22, 8}, {24, 8}, {24, 16}, {22, 16}}, 12, 12, 45)}};
    }
    }
    // Reached only for a value outside the listed shapes.
    return {{Role::BODY, arrow}};
}

// The outline of every shape is the dark colour around its body; the
// bodies are light, their accents the palette's fire or alarm shades.
IndexedImage draw_pointer(const DataSet& set, PointerShape shape, double scale)
{
    const GamePalette& p = set.palette;
    // Room for units 0 to 24 scaled, shifted 1 pixel right and down, plus the border on both
    // sides. At scale 1 the image is 27 pixels with the shape on 1 to 25; at 0.55 it is ceil(13.2)
    // + 3 = 17 with the shape on 1 to 14.
    const int size = static_cast<int>(std::ceil(24 * scale)) + 3;
    IndexedImage body(size, size, TRANSPARENT);
    // Most shapes share the fire accent; the hit aim, the panel arrow and the ready syringe each
    // take a shade of their own.
    const uint8_t accent = shape == PointerShape::AIM_HIT ? p.shade("alert", 4)
                           : shape == PointerShape::PANEL_ARROW ? p.shade("panel", 10)
                           : shape == PointerShape::SYRINGE_READY ? p.shade("go", 5)
                                                                  : p.shade("fire", 3);
    for (const Layer& layer : shape_layers(shape)) {
        const uint8_t colour = layer.role == Role::BODY     ? p.shade("grey", 13)
                               : layer.role == Role::ACCENT ? accent
                                                            : p.shade("ink", 0);
        // The centre and radii are scaled and rounded like polygon points, and the centre is
        // shifted by the same 1 pixel.
        if (layer.ellipse) {
            const UnitPoint c = layer.outline[0], r = layer.outline[1];
            fill_ellipse(body, static_cast<int>(std::lround(c.x * scale)) + 1,
                         static_cast<int>(std::lround(c.y * scale)) + 1, static_cast<int>(std::lround(r.x * scale)),
                         static_cast<int>(std::lround(r.y * scale)), colour);
            continue;
        }
        std::vector<Point> pts;
        for (const UnitPoint& u : layer.outline)
            pts.push_back({static_cast<int>(std::lround(u.x * scale)) + 1, static_cast<int>(std::lround(u.y * scale)) + 1});
        fill_polygon(body, pts, colour);
        // Only at scales of 0.9 and up are body and accent polygons also traced along their edge
        // in their own colour; dark layers and the 0.55 sheet get the fill alone.
        if (pts.size() >= 3 && scale >= 0.9 && layer.role != Role::DARK)
            outline_polygon(body, pts, colour);
    }
    // The dark outline: every empty pixel beside the shape.
    IndexedImage out = body;
    const uint8_t dark = p.shade("ink", 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (body.at(x, y) != TRANSPARENT)
                continue;
            for (int d = 0; d < 4; ++d) {
                // d from 0 to 3 picks the neighbour at x + 1, x - 1, y + 1 and y - 1.
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= 0 && ny >= 0 && nx < size && ny < size && body.at(nx, ny) != TRANSPARENT)
                    out.at(x, y) = dark;
            }
        }
    return out;
}

} // namespace

// Kinds with no case of their own (0 to 2, 14, 15 and 20 up) get the plain arrow. On the panel
// sheet every kind is the panel arrow except 9, the hourglass, as on the other sheets.
PointerShape pointer_shape(int kind, bool panel_sheet)
{
    if (panel_sheet)
        return kind == 9 ? PointerShape::WAIT : PointerShape::PANEL_ARROW;
    switch (kind) {
    case 3:
        return PointerShape::HAND;
    case 4:
        return PointerShape::HAMMER;
    case 5:
        return PointerShape::RESIZE_NS;
    case 6:
        return PointerShape::RESIZE_EW;
    case 7:
        return PointerShape::RESIZE_DIAGONAL;
    case 8:
        return PointerShape::MOVE;
    case 9:
        return PointerShape::WAIT;
    case 10:
        return PointerShape::AIM;
    case 11:
        return PointerShape::AIM_HIT;
    case 12:
        return PointerShape::SYRINGE;
    case 13:
        return PointerShape::SYRINGE_READY;
    case 16:
        return PointerShape::ARROW_STAFF;
    case 17:
        return PointerShape::ARROW_BREAKABLE;
    case 18:
        return PointerShape::ARROW_PATIENT;
    case 19:
        return PointerShape::ARROW_ROOM;
    default:
        return PointerShape::ARROW;
    }
}

void write_pointer_sheets(const DataSet& set)
{
    const struct {
        const char* stem;
        double scale;
        bool panel;
    } sheets[] = {
        {"data/mpointer", 1.0, false},
        {"datam/mpointer", 0.55, false},
        {"qdata/spointer", 1.0, true},
    };
    for (const auto& sheet : sheets) {
        std::vector<SheetSprite> sprites;
        // Sprite n is always kind n, so every sheet holds POINTER_KINDS sprites, many of them
        // repeats of the same arrow.
        for (int kind = 0; kind < POINTER_KINDS; ++kind)
            sprites.push_back(plain_run_sprite(draw_pointer(set, pointer_shape(kind, sheet.panel), sheet.scale),
                                               TRANSPARENT));
        set.write_sheet(sheet.stem, sprites);
    }
}

} // namespace datakit
