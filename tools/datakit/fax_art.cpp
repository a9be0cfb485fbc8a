#include "tools/datakit/fax_art.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/window_art.h"

namespace datakit {

namespace {

constexpr uint8_t TRANSPARENT = 254;
constexpr int KEY_FIRST = 184;
constexpr int KEY_LAST = 199;

using Box = LayoutBox;

Box box(const WindowLayoutSource& layout, const std::string& name) { return layout_box(layout, name); }

// Signs on the keys, 5 x 7 cells drawn two pixels a cell.
const char* const SIGNS[] = {
    "01110100011001110101110011000101110", // 0
    "00100011000010000100001000010001110", // 1
    "01110100010000100010001000100011111", // 2
    "11110000010000101110000010000111110", // 3
    "00010001100101010010111110001000010", // 4
    "11111100001111000001000011000101110", // 5
    "00110010001000011110100011000101110", // 6
    "11111000010001000100010000100001000", // 7
    "01110100011000101110100011000101110", // 8
    "01110100011000101111000010001001100", // 9
    "00000101010111011111011101010100000", // *
    "01010010101111101010111110101001010", // #
    "00100011101010100100001000010000100", // send: an arrow up
    "00000100010101000100010101000100000", // close: a cross
};
enum Sign { STAR = 10, HASH = 11, SEND = 12, CLOSE = 13 };

void draw_sign(IndexedImage& img, int sign, int cx, int cy, uint8_t colour)
{
    const char* cells = SIGNS[sign];
    const int x0 = cx - 5, y0 = cy - 7;
    for (int i = 0; i < 35; ++i)
        if (cells[i] == '1')
            fill_rect(img, x0 + (i % 5) * 2, y0 + (i / 5) * 2, 2, 2, colour);
}

// The sign each key of the keypad carries.
int key_sign(int key)
{
    if (key >= 185 && key <= 193)
        return key - 184;
    if (key == 194)
        return 0;
    if (key == 195)
        return STAR;
    if (key == 196)
        return HASH;
    return key == 199 ? CLOSE : SEND;
}

// A raised key in a ramp.
void key(IndexedImage& img, const GamePalette& p, const Box& b, const char* ramp, int sign, uint8_t ink)
{
    bevel_panel(img, b.x, b.y, b.w, b.h, p.along(ramp, 0.6), p.along(ramp, 0.9), p.along(ramp, 0.25), false,
                p.shade("ink", 0));
    if (sign >= 0)
        draw_sign(img, sign, b.x + b.w / 2, b.y + b.h / 2, ink);
}

const char* key_ramp(int k)
{
    if (k == 199)
        return "alert";
    if (k == 184 || k == 197 || k == 198)
        return "go";
    return "grey";
}

IndexedImage picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img(640, 480, 0);
    // The desk: boards of wood, lit from the upper left.
    vertical_gradient(img, p, "wood", 0, 0, 640, 480, 0.55, 0.3);
    for (int y = 36; y < 480; y += 48)
        fill_rect(img, 0, y, 640, 1, p.shade("wood", 3));
    const Box text = box(layout, "fax_text");
    const Box lamp = box(layout, "fax_marker");
    // The machine: a grey body round the sheet's slot and the keypad.
    const Box first_key = box(layout, "fax_key_185");
    const Box last_key = box(layout, "fax_key_199");
    const int body_x = text.x - 40, body_y = text.y - 40;
    // The body reaches past the keypad's well.
    const int body_r = last_key.x + last_key.w + 13;
    const int body_b = lamp.y + lamp.h + 40;
    bevel_panel(img, body_x, body_y, body_r - body_x, body_b - body_y, p.shade("metal", 5), p.shade("metal", 7),
                p.shade("metal", 2), false, p.shade("ink", 0));
    // The slot the sheet comes out of, and the sheet with a shadow.
    fill_rect(img, text.x - 14, text.y - 14, text.w + 28, 6, p.shade("ink", 0));
    fill_rect(img, text.x - 4, text.y - 8, text.w + 12, text.h + 24, p.shade("metal", 3));
    bevel_panel(img, text.x - 8, text.y - 10, text.w + 16, text.h + 22, p.shade("paper", 7), p.shade("paper", 7),
                p.shade("paper", 4), false, -1);
    // Faint rules across the sheet.
    for (int y = text.y + 20; y < text.y + text.h; y += 20)
        fill_rect(img, text.x, y, text.w, 1, p.shade("paper", 6));
    // The keypad's well and its little window above the keys.
    const int pad_x = first_key.x - 8, pad_y = first_key.y - 46;
    // Its well reaches as far past the last column as before the first.
    const int pad_r = last_key.x + last_key.w + 8;
    bevel_panel(img, pad_x, pad_y, pad_r - pad_x, last_key.y + last_key.h + 8 - pad_y, p.shade("metal", 3),
                p.shade("metal", 1), p.shade("metal", 6), true);
    bevel_panel(img, pad_x + 6, pad_y + 6, pad_r - 12 - pad_x, 26, p.shade("go", 1), p.shade("ink", 0),
                p.shade("go", 3), true);
    for (int k = KEY_FIRST; k <= KEY_LAST; ++k) {
        const Box b = box(layout, "fax_key_" + std::to_string(k));
        key(img, p, b, key_ramp(k), key_sign(k), k >= 185 && k <= 196 ? p.shade("ink", 0) : p.shade("grey", 13));
    }
    // The lamp of a message that must be answered, unlit.
    fill_ellipse(img, lamp.x + lamp.w / 2, lamp.y + lamp.h / 2, lamp.w / 2, lamp.h / 2, p.shade("ink", 0));
    fill_ellipse(img, lamp.x + lamp.w / 2, lamp.y + lamp.h / 2, lamp.w / 2 - 2, lamp.h / 2 - 2, p.shade("alert", 1));
    return img;
}

// A key's size, taken from the keypad's.
IndexedImage blank(const Box& b) { return IndexedImage(b.w, b.h, TRANSPARENT); }

std::vector<SheetSprite> sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    std::vector<SheetSprite> s(115);
    const Box k = box(layout, "fax_key_185");
    const Box a = box(layout, "fax_answer");
    // 18: the rim of a key pushed in, dark above and to the left.
    {
        IndexedImage img = blank(k);
        frame_rect(img, 0, 0, k.w, k.h, p.shade("ink", 0));
        fill_rect(img, 1, 1, k.w - 2, 2, p.shade("metal", 1));
        fill_rect(img, 1, 1, 2, k.h - 2, p.shade("metal", 1));
        fill_rect(img, 1, k.h - 2, k.w - 2, 1, p.shade("metal", 6));
        fill_rect(img, k.w - 2, 1, 1, k.h - 2, p.shade("metal", 6));
        s[18] = fill_run_sprite(img, TRANSPARENT);
    }
    // 20: the lamp lit.
    {
        const Box lamp = box(layout, "fax_marker");
        IndexedImage img = blank(lamp);
        fill_ellipse(img, lamp.w / 2, lamp.h / 2, lamp.w / 2, lamp.h / 2, p.shade("ink", 0));
        fill_ellipse(img, lamp.w / 2, lamp.h / 2, lamp.w / 2 - 2, lamp.h / 2 - 2, p.shade("alert", 5));
        fill_ellipse(img, lamp.w / 2 - 3, lamp.h / 2 - 3, 3, 3, p.shade("alert", 7));
        s[20] = fill_run_sprite(img, TRANSPARENT);
    }
    // 102 and 114: an answer key, pointing at its label on the left, and
    // the same key greyed.
    for (const bool on : {true, false}) {
        IndexedImage img = blank(a);
        const char* ramp = on ? "go" : "grey";
        bevel_panel(img, 0, 0, a.w, a.h, p.along(ramp, on ? 0.55 : 0.45), p.along(ramp, 0.85), p.along(ramp, 0.2),
                    false, p.shade("ink", 0));
        const int cy = a.h / 2, cx = a.w / 2;
        fill_polygon(img, {{cx - 7, cy}, {cx + 3, cy - 7}, {cx + 3, cy + 7}},
                     on ? p.shade("grey", 13) : p.shade("grey", 7));
        s[on ? 102 : 114] = fill_run_sprite(img, TRANSPARENT);
    }
    for (size_t n = 1; n < s.size(); ++n)
        if (s[n].width == 0)
            s[n] = fill_run_sprite(blank(Box{0, 0, 1, 1}), TRANSPARENT);
    return s;
}

} // namespace

void write_fax_screen(const DataSet& set)
{
    const WindowLayoutSource layout = parse_window_layout(set.source_text("layout/windows-640x480.txt"));
    set.write("qdata/fax01v.dat", picture(set.palette, layout).pixels);
    set.write_sheet("qdata/fax02v", sprites(set.palette, layout));
}

} // namespace datakit
