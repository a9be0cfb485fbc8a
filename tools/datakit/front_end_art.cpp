/*
 * Paints the front-end pictures: the title scene by day, the same scene at evening for loading,
 * the main menu, the set-up backdrop and the credits backdrop. It writes them, with their sprite
 * sheets, into the data set. The hospital scene is drawn through Stage, which maps a 640 x 480
 * layout to any offset and scale, so the menu reuses it at a quarter of the size. The menu's
 * highlight sprites are cut as differences from the finished menu picture, so that picture and the
 * sprites must come from the same drawing.
 */
#include "tools/datakit/front_end_art.h"

#include <cmath>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

namespace {

// Drawing in the units of a 640 x 480 picture, placed at (ox, oy) and
// scaled by s, so one scene serves the full screen and the menu's frame.
struct Stage {
    IndexedImage& image;
    const GamePalette& p;
    double ox = 0, oy = 0, s = 1;

    // Positions round to the nearest pixel, with lround taking halves away from zero: at s = 0.25,
    // x = 2 gives pixel 1.
    int X(double x) const { return static_cast<int>(std::lround(ox + x * s)); }
    int Y(double y) const { return static_cast<int>(std::lround(oy + y * s)); }
    void rect(double x, double y, double w, double h, uint8_t c)
    {
        // The size is the rounded far corner minus the rounded near one, so shapes that share an
        // edge meet with no gap or overlap. It never drops below one pixel: at s = 0.25 a rect 1
        // unit wide gives X(1) = 0 but is still drawn 1 pixel wide.
        const int x1 = X(x), y1 = Y(y);
        fill_rect(image, x1, y1, std::max(1, X(x + w) - x1), std::max(1, Y(y + h) - y1), c);
    }
    void ellipse(double cx, double cy, double rx, double ry, uint8_t c)
    {
        fill_ellipse(image, X(cx), Y(cy), static_cast<int>(std::lround(rx * s)), static_cast<int>(std::lround(ry * s)), c);
    }
    void poly(const std::vector<std::pair<double, double>>& pts, uint8_t c)
    {
        std::vector<Point> q;
        for (const auto& [x, y] : pts)
            q.push_back({X(x), Y(y)});
        fill_polygon(image, q, c);
    }
    // A box shaded down a ramp, dithered.
    void shaded(double x, double y, double w, double h, const char* ramp, double top, double bottom)
    {
        vertical_gradient(image, p, ramp, X(x), Y(y), std::max(1, X(x + w) - X(x)), std::max(1, Y(y + h) - Y(y)), top,
                          bottom);
    }
    // A round shape lit from the upper left: dark rim, body, light cap.
    void ball(double cx, double cy, double r, const char* ramp, double base)
    {
        // Three layers painted in order: a rim 0.3 down the ramp at full radius, the body at 0.9 r
        // shifted up and left by 8% of r, and a highlight 0.22 up the ramp in the upper left.
        ellipse(cx, cy, r, r, p.along(ramp, base - 0.3));
        ellipse(cx - r * 0.08, cy - r * 0.08, r * 0.9, r * 0.9, p.along(ramp, base));
        ellipse(cx - r * 0.3, cy - r * 0.32, r * 0.45, r * 0.42, p.along(ramp, base + 0.22));
    }
};

// (x, y) is the cloud's middle and w its width. A flat sky-shade ellipse 4 units lower goes first
// as the underside, then the grey puffs and their lighter tops.
void draw_cloud(Stage& st, double x, double y, double w)
{
    const uint8_t shade = st.p.shade("sky", 2), body = st.p.shade("grey", 12), light = st.p.shade("grey", 13);
    st.ellipse(x, y + 4, w * 0.5, w * 0.14, shade);
    st.ellipse(x - w * 0.22, y - 2, w * 0.22, w * 0.16, body);
    st.ellipse(x + w * 0.05, y - w * 0.1, w * 0.26, w * 0.22, body);
    st.ellipse(x + w * 0.3, y, w * 0.2, w * 0.13, body);
    st.ellipse(x - w * 0.02, y - w * 0.15, w * 0.16, w * 0.12, light);
    st.ellipse(x - w * 0.25, y - w * 0.06, w * 0.11, w * 0.07, light);
}

void draw_tree(Stage& st, double x, double ground, double size)
{
    // The trunk rises 0.9 size from the ground; the three crowns are painted after it and overlap
    // its top.
    st.rect(x - size * 0.09, ground - size * 0.9, size * 0.18, size * 0.9, st.p.shade("wood", 3));
    st.rect(x - size * 0.09, ground - size * 0.9, size * 0.06, size * 0.9, st.p.shade("wood", 5));
    st.ball(x - size * 0.25, ground - size * 0.95, size * 0.45, "plant", 0.45);
    st.ball(x + size * 0.28, ground - size * 0.9, size * 0.4, "plant", 0.4);
    st.ball(x, ground - size * 1.3, size * 0.5, "plant", 0.55);
}

// The frame reaches 3 below the glass, and the sill drawn last covers that part and juts 3 to each
// side. The cross bars go after the glass so they stay on top.
void draw_window(Stage& st, double x, double y, double w, double h, bool lit)
{
    st.rect(x - 2, y - 2, w + 4, h + 5, st.p.shade("wall_in", 3));
    st.rect(x, y, w, h, lit ? st.p.shade("fire", 2) : st.p.shade("water", 2));
    if (!lit) {
        st.shaded(x, y, w, h, "water", 0.65, 0.2);
        st.poly({{x + w * 0.15, y + h}, {x + w * 0.55, y}, {x + w * 0.75, y}, {x + w * 0.35, y + h}},
                st.p.shade("water", 5));
    } else {
        st.shaded(x, y, w, h, "fire", 0.15, 0.45);
    }
    st.rect(x + w / 2 - 1, y, 2, h, st.p.shade("wall_in", 9));
    st.rect(x, y + h * 0.45, w, 2, st.p.shade("wall_in", 9));
    st.rect(x - 3, y + h, w + 6, 3, st.p.shade("wall_in", 10));
}

void draw_red_cross(Stage& st, double cx, double cy, double size)
{
    // The bars are a third of size wide. At size 34, a = 17 and b is about 5.7, so the upright bar
    // is about 11 wide and 30 high inside a bordered square 40 across.
    const double a = size / 2, b = size / 6;
    st.rect(cx - a - 3, cy - a - 3, size + 6, size + 6, st.p.shade("alert", 1));
    st.rect(cx - a - 2, cy - a - 2, size + 4, size + 4, st.p.shade("grey", 13));
    st.rect(cx - b, cy - a + 2, 2 * b, size - 4, st.p.shade("alert", 4));
    st.rect(cx - a + 2, cy - b, size - 4, 2 * b, st.p.shade("alert", 4));
    st.rect(cx - b, cy - a + 2, b * 0.7, size - 4, st.p.shade("alert", 6));
}

void draw_ambulance(Stage& st, double x, double ground)
{
    const uint8_t dark = st.p.shade("ink", 0);
    // x is the van's left side and ground its road line. The dark backing goes first, so the body,
    // cab and stripe leave a 2-unit outline on every side.
    st.rect(x - 2, ground - 42, 92, 36, dark);
    st.shaded(x, ground - 40, 62, 32, "coat", 0.95, 0.7);
    st.poly({{x + 62, ground - 40}, {x + 74, ground - 40}, {x + 88, ground - 24}, {x + 88, ground - 8}, {x + 62, ground - 8}},
            st.p.shade("coat", 8));
    st.poly({{x + 66, ground - 37}, {x + 73, ground - 37}, {x + 83, ground - 25}, {x + 66, ground - 25}},
            st.p.shade("water", 4));
    st.rect(x, ground - 24, 88, 5, st.p.shade("alert", 4));
    st.rect(x + 22, ground - 37, 12, 4, st.p.shade("alert", 4));
    st.rect(x + 26, ground - 41, 4, 12, st.p.shade("alert", 4));
    st.rect(x + 62, ground - 46, 8, 6, st.p.shade("water", 4));
    // Wheels are centred 6 above the ground with radius 8, so they reach 2 below the road line.
    for (const double wx : {x + 16.0, x + 70.0}) {
        st.ellipse(wx, ground - 6, 8, 8, dark);
        st.ellipse(wx, ground - 6, 3.5, 3.5, st.p.shade("metal", 5));
    }
}

// The hospital on its hill: evening shades the sky, lights the windows.
void draw_hospital_scene(Stage& st, bool evening)
{
    // Parts are painted back to front (sky, hills, lawn, building, entrance, sign, path, hedges,
    // trees, ambulance), each overdrawing what came before.
    const GamePalette& p = st.p;
    // Sky and sun.
    if (evening) {
        st.shaded(0, 0, 640, 330, "violet", 0.15, 0.95);
        st.ellipse(600, 262, 46, 46, p.shade("fire", 4));
        st.ellipse(600, 262, 38, 38, p.shade("fire", 2));
    } else {
        st.shaded(0, 0, 640, 330, "sky", 0.0, 1.0);
        st.ellipse(586, 128, 34, 34, p.shade("fire", 1));
        st.ellipse(586, 128, 27, 27, p.shade("fire", 0));
        draw_cloud(st, 110, 128, 120);
        draw_cloud(st, 470, 190, 80);
        draw_cloud(st, 560, 214, 60);
    }
    // Hills, then the lawn.
    st.ellipse(120, 330, 260, 70, p.shade("plant", evening ? 2 : 3));
    st.ellipse(560, 335, 240, 60, p.shade("plant", evening ? 1 : 2));
    st.shaded(0, 320, 640, 160, "plant", evening ? 0.35 : 0.7, evening ? 0.15 : 0.4);

    // The building: two low wings and a tall middle block, lit from the left.
    const uint8_t outline = p.shade("ink", 0);
    const double ground = 372;
    struct Block {
        double x, y, w;
    } blocks[] = {{70, 240, 110}, {460, 240, 110}, {170, 150, 300}};
    for (const Block& b : blocks) {
        // For each block: an ink box 2 units larger, the wall shaded down the ramp, a flat 8-unit
        // strip of shade 6 on the right, then a cornice 10 high that overhangs 4 on each side.
        st.rect(b.x - 2, b.y - 2, b.w + 4, ground - b.y + 2, outline);
        st.shaded(b.x, b.y, b.w, ground - b.y, "wall_in", 0.95, 0.7);
        st.rect(b.x + b.w - 8, b.y, 8, ground - b.y, p.shade("wall_in", 6));
        st.rect(b.x - 4, b.y - 10, b.w + 8, 10, outline);
        st.rect(b.x - 2, b.y - 8, b.w + 4, 7, p.shade("wall_in", 4));
        st.rect(b.x - 2, b.y - 8, b.w + 4, 2, p.shade("wall_in", 8));
    }
    // A band of colour along the floors.
    for (const double y : {232.0, 314.0})
        st.rect(172, y, 296, 4, p.shade("panel", 9));
    // The wings start at y 240, so only the lower band, at 314, crosses them.
    for (const double y : {314.0})
        for (const Block& b : {blocks[0], blocks[1]})
            st.rect(b.x, y, b.w, 4, p.shade("panel", 9));
    // Windows: the top floors of the middle block, and the wings.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 6; ++col)
            draw_window(st, 190 + col * 48, 170 + row * 82, 28, 40, evening && (col + row * 2) % 3 != 1);
    // In the evening the middle block's windows light where (col + row * 2) % 3 != 1, so row 0,
    // col 1 stays dark. Each wing lights only its window nearer the middle block.
    for (const Block& b : {blocks[0], blocks[1]})
        for (int col = 0; col < 2; ++col)
            draw_window(st, b.x + 18 + col * 48, 262, 26, 36, evening && col == (b.x < 300 ? 1 : 0));
    // The entrance: glass doors under a canopy.
    st.rect(284, 322, 72, 50, outline);
    st.shaded(287, 325, 66, 47, "water", 0.55, 0.25);
    st.rect(319, 325, 2, 47, p.shade("metal", 6));
    st.poly({{292, 372}, {304, 325}, {312, 325}, {300, 372}}, p.shade("water", 5));
    st.rect(270, 312, 100, 10, outline);
    st.rect(272, 313, 96, 7, p.shade("alert", 4));
    st.rect(272, 313, 96, 2, p.shade("alert", 6));
    // The sign on the roof.
    st.rect(318, 112, 4, 30, p.shade("metal", 2));
    // The cross is centred at y 100 and with its border spans about 80 to 120; the pole from 112
    // to 142 joins it to the cornice at 140.
    draw_red_cross(st, 320, 100, 34);
    // The path to the door, and a low hedge along the front.
    st.poly({{290, 372}, {350, 372}, {420, 480}, {220, 480}}, p.shade("floor", 5));
    st.poly({{300, 372}, {340, 372}, {385, 480}, {255, 480}}, p.shade("floor", 6));
    // Hedge balls 20 apart stop short of the path: the left row runs from x 78 to 238, with 258
    // cut by the break, and the right row runs from 392 to 552.
    for (int i = 0; i < 11; ++i) {
        const double x = 78 + i * 20.0;
        if (x > 250)
            break;
        st.ball(x, 372, 12, "plant", evening ? 0.3 : 0.5);
    }
    for (int i = 0; i < 11; ++i) {
        const double x = 392 + i * 20.0;
        if (x > 562)
            break;
        st.ball(x, 372, 12, "plant", evening ? 0.3 : 0.5);
    }
    draw_tree(st, 38, 392, 58);
    draw_tree(st, 604, 398, 52);
    draw_ambulance(st, 430, 410);
}

// The game's name, large, in a white face with a dark outline and shadow.
IndexedImage render_logo(const DataSet& set, int size)
{
    // White letters with an ink outline and shadow; the letter spacing grows with size, 3 at size
    // 60.
    GlyphStyle style;
    style.face_file = dejavu_folder() + "DejaVuSans-Bold.ttf";
    style.pixel_size = size;
    style.colour = set.palette.shade("grey", 13);
    style.outline = set.palette.shade("ink", 0);
    style.shadow = set.palette.shade("ink", 0);
    style.letter_spacing = size / 16;
    const GlyphSet glyphs{render_truetype_glyphs(style, TRANSPARENT)};
    const std::string name = "SANAVELD";
    // The picture is as wide as the name's glyphs and one line high. The band loop after draw_text
    // recolours only pixels still in the letter colour, so the outline and shadow stay ink. With a
    // height of 60, rows 30 to 39 take fire 1 and rows 40 to 59 take fire 2.
    IndexedImage logo(glyphs.width(name), glyphs.line_height(), TRANSPARENT);
    draw_text(logo, glyphs, 0, 0, name, TRANSPARENT);
    // A warm band across the letters' lower half.
    for (int y = logo.height / 2; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x)
            if (logo.at(x, y) == style.colour)
                logo.at(x, y) = set.palette.shade("fire", y * 2 < logo.height + logo.height / 3 ? 1 : 2);
    return logo;
}

void write_picture(const DataSet& set, const std::string& stem, const IndexedImage& picture, bool packed = false)
{
    // Only the pixel rows are passed here; the picture's width and height are not part of what is
    // written.
    set.write(stem + ".dat", picture.pixels, packed, 0); // read into a buffer of the screen's size
}

IndexedImage title_picture(const DataSet& set, bool evening)
{
    // Index 0 is only a starting fill, because the sky covers rows 0 to 330 and the lawn runs from
    // 320 to the bottom edge.
    IndexedImage image(640, 480, 0);
    Stage st{image, set.palette};
    draw_hospital_scene(st, evening);
    const IndexedImage logo = render_logo(set, 60);
    paste(image, logo, (640 - logo.width) / 2, 14, TRANSPARENT);
    return image;
}

// --- The main menu (320 x 200) ---

// The menu's square, split by its diagonals into four items.
constexpr int SQUARE_X1 = 44, SQUARE_Y1 = 19, SQUARE_X2 = 127, SQUARE_Y2 = 104;
// CENTRE is the apex shared by the four item triangles; QUIT is the separate button below the
// square.
constexpr int CENTRE_X = 85, CENTRE_Y = 58;
constexpr int QUIT_X1 = 48, QUIT_Y1 = 119, QUIT_X2 = 116, QUIT_Y2 = 150;

enum Item { CONTINUE, LOAD, NEW_GAME, NETWORK, QUIT };

// Each menu item's region in menu pixels. The four triangles meet at CENTRE, and the +1 on the far
// corners pushes them one pixel past SQUARE_X2 and SQUARE_Y2. Any other item, which is QUIT, gets
// the quit button's rectangle.
std::vector<Point> item_triangle(Item item)
{
    switch (item) {
    case NEW_GAME:
        return {{SQUARE_X1, SQUARE_Y1}, {SQUARE_X2 + 1, SQUARE_Y1}, {CENTRE_X, CENTRE_Y}};
    case LOAD:
        return {{SQUARE_X2 + 1, SQUARE_Y1}, {SQUARE_X2 + 1, SQUARE_Y2 + 1}, {CENTRE_X + 1, CENTRE_Y}};
    case CONTINUE:
        return {{SQUARE_X1, SQUARE_Y1}, {CENTRE_X, CENTRE_Y}, {SQUARE_X1, SQUARE_Y2 + 1}};
    case NETWORK:
        return {{SQUARE_X1, SQUARE_Y2 + 1}, {CENTRE_X, CENTRE_Y + 1}, {SQUARE_X2 + 1, SQUARE_Y2 + 1}};
    default:
        return {{QUIT_X1, QUIT_Y1}, {QUIT_X2 + 1, QUIT_Y1}, {QUIT_X2 + 1, QUIT_Y2 + 1}, {QUIT_X1, QUIT_Y2 + 1}};
    }
}

// The icon of an item, drawn in `ink` and `light` around its centre.
void draw_item_icon(IndexedImage& img, const GamePalette& p, Item item, bool lit)
{
    // A lit item swaps the white for fire 0 and the accent for fire 2; the ink stays, so the icon
    // keeps its shape in both states.
    const uint8_t ink = p.shade("ink", 0), light = lit ? p.shade("fire", 0) : p.shade("grey", 13);
    const uint8_t accent = lit ? p.shade("fire", 2) : p.shade("panel", 7);
    switch (item) {
    case NEW_GAME: { // a plus sign on a little hospital front
        // Icons use fixed menu coordinates inside their own regions; each draws an ink shape first
        // and its fill one pixel inside it.
        fill_rect(img, 74, 23, 23, 17, ink);
        fill_rect(img, 75, 24, 21, 15, light);
        fill_rect(img, 83, 27, 5, 11, p.shade("alert", 4));
        fill_rect(img, 80, 30, 11, 5, p.shade("alert", 4));
        fill_rect(img, 72, 22, 27, 1, ink);
        break;
    }
    case LOAD: { // a folder
        fill_rect(img, 103, 50, 20, 15, ink);
        fill_rect(img, 104, 51, 18, 13, accent);
        fill_rect(img, 104, 48, 8, 3, ink);
        fill_rect(img, 105, 49, 6, 2, accent);
        fill_rect(img, 104, 55, 18, 9, light);
        fill_rect(img, 104, 55, 18, 1, ink);
        break;
    }
    case CONTINUE: // a play arrow
        fill_polygon(img, {{51, 48}, {51, 68}, {66, 58}}, ink);
        fill_polygon(img, {{53, 51}, {53, 65}, {63, 58}}, light);
        break;
    case NETWORK: // two screens joined by a cable
        // The same screen is drawn at x 67 and 90, and the 8-wide bar from 82 joins the first
        // screen's right edge to the second's left edge.
        for (const int x : {67, 90}) {
            fill_rect(img, x, 82, 15, 11, ink);
            fill_rect(img, x + 1, 83, 13, 9, light);
            fill_rect(img, x + 2, 84, 11, 7, accent);
            fill_rect(img, x + 5, 93, 5, 2, ink);
            fill_rect(img, x + 3, 95, 9, 1, ink);
        }
        fill_rect(img, 82, 87, 8, 2, ink);
        break;
    case QUIT: { // a door with an arrow leaving it
        fill_rect(img, 72, 123, 15, 24, ink);
        fill_rect(img, 73, 124, 13, 22, p.shade("wood", lit ? 9 : 6));
        fill_rect(img, 83, 134, 2, 2, ink);
        fill_polygon(img, {{88, 131}, {96, 131}, {96, 127}, {104, 135}, {96, 143}, {96, 139}, {88, 139}}, ink);
        fill_polygon(img, {{89, 132}, {97, 132}, {97, 129}, {102, 135}, {97, 141}, {97, 138}, {89, 138}}, light);
        break;
    }
    }
}

void draw_item(IndexedImage& img, const GamePalette& p, Item item, bool lit)
{
    const std::vector<Point> tri = item_triangle(item);
    fill_polygon(img, tri, lit ? p.shade("panel", 13) : p.shade("panel", 9));
    // Light from the upper left: lighter edges where a triangle faces it.
    outline_polygon(img, tri, lit ? p.shade("fire", 1) : p.shade("panel", 4));
    draw_item_icon(img, p, item, lit);
}

IndexedImage main_menu_picture(const DataSet& set)
{
    const GamePalette& p = set.palette;
    IndexedImage img(320, 200, 0);
    vertical_gradient(img, p, "panel", 0, 0, 320, 200, 0.55, 0.3);
    // A soft tiled wall behind everything.
    for (int y = 0; y < 200; y += 16)
        fill_rect(img, 0, y, 320, 1, p.shade("panel", 6));
    for (int x = 0; x < 320; x += 16)
        fill_rect(img, x, 0, 1, 200, p.shade("panel", 6));
    // The menu's board, the square and the quit button.
    bevel_panel(img, 34, 10, 104, 150, p.shade("panel", 12), p.shade("panel", 17), p.shade("panel", 3), false,
                p.shade("ink", 0));
    // An ink square one pixel larger than the menu square lies under the triangles, so anything
    // they leave uncovered shows as ink.
    fill_rect(img, SQUARE_X1 - 1, SQUARE_Y1 - 1, SQUARE_X2 - SQUARE_X1 + 3, SQUARE_Y2 - SQUARE_Y1 + 3, p.shade("ink", 0));
    for (const Item item : {NEW_GAME, LOAD, CONTINUE, NETWORK, QUIT})
        draw_item(img, p, item, false);
    // The diagonals are drawn after the items so the split lines stay ink over the fills.
    draw_line(img, SQUARE_X1, SQUARE_Y1, SQUARE_X2, SQUARE_Y2, p.shade("ink", 0));
    draw_line(img, SQUARE_X2, SQUARE_Y1, SQUARE_X1, SQUARE_Y2, p.shade("ink", 0));
    frame_rect(img, QUIT_X1 - 1, QUIT_Y1 - 1, QUIT_X2 - QUIT_X1 + 3, QUIT_Y2 - QUIT_Y1 + 3, p.shade("ink", 0));
    // The hospital in a frame, and the name under it.
    IndexedImage small(160, 120, 0);
    // A 160 x 120 picture at scale 0.25 holds the whole 640 x 480 scene exactly.
    Stage small_stage{small, p, 0, 0, 0.25};
    draw_hospital_scene(small_stage, false);
    bevel_panel(img, 148, 14, 166, 126, p.shade("wood", 6), p.shade("wood", 10), p.shade("wood", 2), false,
                p.shade("ink", 0));
    // The frame at (148, 14), 166 x 126, leaves 3 pixels round the pasted 160 x 120 scene; 231 is
    // the frame's middle, where the logo is centred.
    paste(img, small, 151, 17);
    const IndexedImage logo = render_logo(set, 22);
    paste(img, logo, 231 - logo.width / 2, 148, TRANSPARENT);
    bevel_panel(img, 0, 186, 320, 14, p.shade("panel", 8), p.shade("panel", 12), p.shade("panel", 3));
    return img;
}

// Item pictures: the lit item (1-5), or the edge between two items lit as
// the highlight passes over it (6-11). Every sprite covers the board from
// (MAIN_MENU_ITEM_X, MAIN_MENU_ITEM_Y), transparent where nothing changes.
std::vector<SheetSprite> main_menu_items(const DataSet& set, const IndexedImage& background)
{
    const GamePalette& p = set.palette;
    // The sprite area spans from (MAIN_MENU_ITEM_X, MAIN_MENU_ITEM_Y) through column SQUARE_X2 + 1
    // and row QUIT_Y2 + 1, the last pixels the item regions reach.
    const int w = SQUARE_X2 + 2 - MAIN_MENU_ITEM_X, h = QUIT_Y2 + 2 - MAIN_MENU_ITEM_Y;
    auto cut = [&](const IndexedImage& drawn) {
        IndexedImage sprite(w, h, TRANSPARENT);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t c = drawn.at(MAIN_MENU_ITEM_X + x, MAIN_MENU_ITEM_Y + y);
                // Only pixels that differ from the background are kept, so a sprite drawn over the
                // same background changes just the highlight. A drawn pixel equal to the
                // background becomes transparent and looks the same.
                if (c != background.at(MAIN_MENU_ITEM_X + x, MAIN_MENU_ITEM_Y + y))
                    sprite.at(x, y) = c;
            }
        return fill_run_sprite(sprite, TRANSPARENT);
    };
    std::vector<SheetSprite> sprites{SheetSprite{}};
    // Sprites 1 to 5 by the items' states 5, 3, 4, 6, 7.
    for (const Item item : {NEW_GAME, CONTINUE, LOAD, NETWORK, QUIT}) {
        // Each state is drawn on a fresh copy of the background, so no highlight carries into the
        // next sprite.
        IndexedImage img = background;
        draw_item(img, p, item, true);
        sprites.push_back(cut(img));
    }
    // Sprites 6 to 11: the in-between pictures of states 17 to 22.
    const uint8_t glow = p.shade("fire", 1), glow2 = p.shade("fire", 0);
    // An edge highlight is three parallel lines: the middle one in fire 1, with one in fire 0 a
    // pixel to each side.
    auto edge = [&](int x1, int y1, int x2, int y2) {
        IndexedImage img = background;
        draw_line(img, x1, y1, x2, y2, glow);
        draw_line(img, x1 + 1, y1, x2 + 1, y2, glow2);
        draw_line(img, x1 - 1, y1, x2 - 1, y2, glow2);
        return img;
    };
    sprites.push_back(cut(edge(SQUARE_X1, SQUARE_Y1, CENTRE_X, CENTRE_Y)));  // 17: continue and new game
    {
        IndexedImage img = background; // 18: across the middle
        fill_ellipse(img, CENTRE_X, CENTRE_Y, 9, 9, glow);
        fill_ellipse(img, CENTRE_X, CENTRE_Y, 5, 5, glow2);
        sprites.push_back(cut(img));
    }
    sprites.push_back(cut(edge(SQUARE_X2, SQUARE_Y1, CENTRE_X, CENTRE_Y)));  // 19: load and new game
    sprites.push_back(cut(edge(SQUARE_X2, SQUARE_Y2, CENTRE_X, CENTRE_Y)));  // 20: load and network
    {
        IndexedImage img = background; // 21: network and quit
        // Between the square and the quit button: two bars under the square, at y 107 and 110, and
        // one above the quit box at y 114.
        fill_rect(img, CENTRE_X - 12, SQUARE_Y2 + 3, 25, 3, glow);
        fill_rect(img, CENTRE_X - 8, SQUARE_Y2 + 6, 17, 3, glow2);
        fill_rect(img, CENTRE_X - 12, QUIT_Y1 - 5, 25, 3, glow);
        sprites.push_back(cut(img));
    }
    sprites.push_back(cut(edge(SQUARE_X1, SQUARE_Y2, CENTRE_X, CENTRE_Y)));  // 22: continue and network
    return sprites;
}

// --- The set-up, load and network backdrop (640 x 480) ---

IndexedImage preferences_picture(const DataSet& set)
{
    const GamePalette& p = set.palette;
    IndexedImage img(640, 480, 0);
    vertical_gradient(img, p, "panel", 0, 0, 640, 480, 0.62, 0.42);
    // Wall tiles, 32 pixels, with a darker grout and a light upper edge.
    for (int y = 0; y < 480; y += 32) {
        // Each 32-pixel tile line is a dark row or column with a light one just after it.
        fill_rect(img, 0, y, 640, 1, p.shade("panel", 7));
        fill_rect(img, 0, y + 1, 640, 1, p.shade("panel", 12));
    }
    for (int x = 0; x < 640; x += 32) {
        fill_rect(img, x, 0, 1, 480, p.shade("panel", 7));
        fill_rect(img, x + 1, 0, 1, 480, p.shade("panel", 12));
    }
    // A header band with the name and the cross, and a frame round it all.
    bevel_panel(img, 0, 0, 640, 48, p.shade("panel", 5), p.shade("panel", 9), p.shade("panel", 1));
    const IndexedImage logo = render_logo(set, 30);
    paste(img, logo, 20, (48 - logo.height) / 2, TRANSPARENT);
    {
        Stage st{img, p};
        draw_red_cross(st, 610, 24, 26);
    }
    frame_rect(img, 0, 0, 640, 480, p.shade("ink", 0));
    // The inner frame runs from below the header to one pixel inside the outer ink border on the
    // other three sides.
    frame_rect(img, 1, 48, 638, 431, p.shade("panel", 3));
    return img;
}

// Sprite 1: the close button, 26 x 26 (the load screen's close region,
// and the back button of the set-up page).
std::vector<SheetSprite> preferences_sprites(const DataSet& set)
{
    const GamePalette& p = set.palette;
    std::vector<SheetSprite> sprites{SheetSprite{}};
    // Sprite 1 is the raised button and sprite 2 the pressed one, with alert shade 3 instead of 4
    // for its face and its cross shifted one pixel right and down.
    for (const bool pressed : {false, true}) {
        IndexedImage img(26, 26, TRANSPARENT);
        bevel_panel(img, 0, 0, 26, 26, p.shade("alert", pressed ? 3 : 4), p.shade("alert", 6), p.shade("alert", 1),
                    pressed, p.shade("ink", 0));
        const int o = pressed ? 1 : 0;
        // Three lines one pixel apart sideways make each stroke of the cross three pixels thick.
        for (int d = -1; d <= 1; ++d) {
            draw_line(img, 7 + o + d, 7 + o, 18 + o + d, 18 + o, p.shade("grey", 13));
            draw_line(img, 18 + o + d, 7 + o, 7 + o + d, 18 + o, p.shade("grey", 13));
        }
        sprites.push_back(fill_run_sprite(img, TRANSPARENT));
    }
    return sprites;
}

// --- The credits backdrop (640 x 480) ---

IndexedImage credits_picture(const DataSet& set)
{
    const GamePalette& p = set.palette;
    IndexedImage img(640, 480, 0);
    vertical_gradient(img, p, "panel", 0, 0, 640, 480, 0.28, 0.02);
    // Faint stars over the top.
    for (int i = 0; i < 90; ++i) {
        // Star places come from fixed multipliers taken modulo the area, so every run draws the
        // same sky: i = 1 gives (188, 94). The shades cycle through panel 10 to 15.
        const int x = (i * 151 + 37) % 640, y = (i * 83 + 11) % 110;
        put_pixel(img, x, y, p.shade("panel", 10 + i % 6));
    }
    const IndexedImage logo = render_logo(set, 54);
    paste(img, logo, (640 - logo.width) / 2, 20, TRANSPARENT);
    fill_rect(img, 120, 100, 400, 2, p.shade("fire", 2));
    fill_rect(img, 160, 104, 320, 1, p.shade("fire", 4));
    return img;
}

} // namespace

void write_front_end_screens(const DataSet& set)
{
    write_picture(set, "qdata/title01v", title_picture(set, false));
    write_picture(set, "qdata/load01v", title_picture(set, true));
    // The menu picture is kept so the item sprites are cut against exactly what was written; it is
    // the only picture written packed.
    const IndexedImage menu = main_menu_picture(set);
    write_picture(set, "qdata/main01m", menu, true);
    set.write_sheet("qdata/main02m", main_menu_items(set, menu));
    write_picture(set, "qdata/pref01v", preferences_picture(set));
    set.write_sheet("qdata/pref02v", preferences_sprites(set));
    write_picture(set, "qdata/cred01v", credits_picture(set));
}

} // namespace datakit
