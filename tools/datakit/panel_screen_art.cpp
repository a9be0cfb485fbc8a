#include "tools/datakit/panel_screen_art.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/window_art.h"

namespace datakit {

namespace {

constexpr uint8_t TRANSPARENT = 254;
constexpr int KNOB_WIDTH = 64;
constexpr int KNOB_HEIGHT = 24;
constexpr int SLIDER_TRAVEL = 299;
constexpr int REST_SLIDER_TRAVEL = 251;

struct Box {
    int x, y, w, h;
};

Box box(const WindowLayoutSource& layout, const std::string& name)
{
    const auto found = layout.rects.find(name);
    if (found == layout.rects.end())
        throw std::runtime_error("the window layout has no rectangle '" + name + "'");
    const std::array<int, 4>& r = found->second;
    return Box{r[0], r[1], r[2] - r[0] + 1, r[3] - r[1] + 1};
}

// The wall behind every panel screen: tiles in the panel ramp with a header
// band and a frame.
IndexedImage wall(const GamePalette& p)
{
    IndexedImage img(640, 480, 0);
    vertical_gradient(img, p, "panel", 0, 0, 640, 480, 0.55, 0.35);
    for (int y = 0; y < 480; y += 24)
        fill_rect(img, 0, y, 640, 1, p.shade("panel", 8));
    for (int x = 0; x < 640; x += 48)
        fill_rect(img, x, 0, 1, 480, p.shade("panel", 8));
    frame_rect(img, 0, 0, 640, 480, p.shade("ink", 0));
    return img;
}

// A square button with a cross on it, raised or pressed.
IndexedImage close_button(const GamePalette& p, int side, bool pressed)
{
    IndexedImage img(side, side, TRANSPARENT);
    bevel_panel(img, 0, 0, side, side, p.shade("alert", pressed ? 3 : 4), p.shade("alert", 6), p.shade("alert", 1),
                pressed, p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    const int a = side / 4, b = side - side / 4 - 1;
    for (int d = -1; d <= 1; ++d) {
        draw_line(img, a + o + d, a + o, b + o + d, b + o, p.shade("grey", 13));
        draw_line(img, b + o + d, a + o, a + o + d, b + o, p.shade("grey", 13));
    }
    return img;
}

// The bank manager's button: a small bank with columns under a roof.
IndexedImage bank_button(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("go", pressed ? 2 : 3), p.shade("go", 5), p.shade("go", 0), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    const int cx = w / 2 + o, top = 4 + o, base = h - 5 + o;
    fill_polygon(img, {{cx - 16, top + 6}, {cx, top}, {cx + 16, top + 6}}, p.shade("paper", 7));
    for (int c = -12; c <= 12; c += 6)
        fill_rect(img, cx + c - 1, top + 8, 3, base - top - 10, p.shade("paper", 6));
    fill_rect(img, cx - 17, base - 2, 35, 3, p.shade("paper", 7));
    return img;
}

void paste_at(IndexedImage& img, const IndexedImage& part, const Box& b) { paste(img, part, b.x, b.y, TRANSPARENT); }

IndexedImage statement_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The ledger sheet, from the name down to below the closing line.
    bevel_panel(img, 24, 4, 592, 424, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2), false,
                p.shade("ink", 0));
    const Box first = box(layout, "stat_heading_0");
    const Box last = box(layout, "stat_heading_4");
    const Box closing = box(layout, "stat_heading_5");
    const int left = first.x, right = last.x + last.w;
    fill_rect(img, left, first.y, right - left, first.h, p.shade("paper", 4));
    // Faint rules every 14 pixels under the headings, and the column bands.
    for (int y = 40 + 13; y < closing.y; y += 14)
        fill_rect(img, left, y, right - left, 1, p.shade("paper", 5));
    for (int i = 1; i <= 4; ++i) {
        const Box c = box(layout, "stat_heading_" + std::to_string(i));
        fill_rect(img, c.x - 1, first.y, 1, closing.y + closing.h - first.y, p.shade("paper", 3));
    }
    fill_rect(img, left, closing.y - 2, right - left, 1, p.shade("ink", 1));
    fill_rect(img, closing.x, closing.y, right - closing.x, closing.h, p.shade("paper", 4));
    paste_at(img, close_button(p, box(layout, "stat_close").w, false), box(layout, "stat_close"));
    const Box bank = box(layout, "stat_bank");
    paste_at(img, bank_button(p, bank.w, bank.h, false), bank);
    return img;
}

std::vector<SheetSprite> statement_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box bank = box(layout, "stat_bank");
    return {SheetSprite{}, fill_run_sprite(close_button(p, box(layout, "stat_close").w, true), TRANSPARENT),
            fill_run_sprite(bank_button(p, bank.w, bank.h, true), TRANSPARENT)};
}

IndexedImage policy_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box top = box(layout, "pol_label_0");
    const Box sw = box(layout, "pol_switch");
    bevel_panel(img, top.x - 40, top.y - 20, top.w + 80, sw.y + sw.h + 24 - (top.y - 20), p.shade("wood", 7),
                p.shade("wood", 10), p.shade("wood", 3), false, p.shade("ink", 0));
    for (int k = 1; k <= 4; ++k) {
        const Box t = box(layout, "pol_track_" + std::to_string(k));
        const int travel = k == 4 ? REST_SLIDER_TRAVEL : SLIDER_TRAVEL;
        const int x1 = t.x + KNOB_WIDTH / 2, cy = t.y + t.h / 2;
        // The groove the knob runs in, with a tick every tenth of it.
        bevel_panel(img, x1 - 3, cy - 3, travel + 7, 7, p.shade("ink", 1), p.shade("ink", 0), p.shade("wood", 9), true);
        for (int i = 0; i <= 10; ++i) {
            const int x = x1 + travel * i / 10;
            fill_rect(img, x, t.y, 1, i % 5 == 0 ? 5 : 3, p.shade("wood", 2));
            fill_rect(img, x, t.y + t.h - (i % 5 == 0 ? 5 : 3), 1, i % 5 == 0 ? 5 : 3, p.shade("wood", 2));
        }
    }
    bevel_panel(img, sw.x - 3, sw.y - 3, sw.w + 6, sw.h + 6, p.shade("wood", 4), p.shade("wood", 2),
                p.shade("wood", 10), true);
    paste_at(img, close_button(p, box(layout, "pol_close").w, false), box(layout, "pol_close"));
    return img;
}

IndexedImage knob(const GamePalette& p)
{
    IndexedImage img(KNOB_WIDTH, KNOB_HEIGHT, TRANSPARENT);
    bevel_panel(img, 0, 0, KNOB_WIDTH, KNOB_HEIGHT, p.shade("metal", 6), p.shade("metal", 7), p.shade("metal", 2),
                false, p.shade("ink", 0));
    // The grip: a notch at the knob's middle, above and below its text.
    fill_rect(img, KNOB_WIDTH / 2, 1, 1, 3, p.shade("alert", 3));
    fill_rect(img, KNOB_WIDTH / 2, KNOB_HEIGHT - 4, 1, 3, p.shade("alert", 3));
    return img;
}

// The switch: its lit half says which answer holds, green "yes" on the
// left and red "no" on the right.
IndexedImage switch_picture(const GamePalette& p, const Box& sw, bool yes)
{
    IndexedImage img(sw.w, sw.h, TRANSPARENT);
    const int half = sw.w / 2;
    bevel_panel(img, 0, 0, half, sw.h, p.shade("go", yes ? 4 : 1), p.shade("go", yes ? 6 : 2), p.shade("go", 0), yes,
                p.shade("ink", 0));
    bevel_panel(img, half, 0, sw.w - half, sw.h, p.shade("alert", yes ? 1 : 4), p.shade("alert", yes ? 2 : 6),
                p.shade("alert", 0), !yes, p.shade("ink", 0));
    // A tick on the yes half, a bar on the no half.
    const uint8_t mark = p.shade("grey", 13);
    const int cy = sw.h / 2;
    for (int d = 0; d < 3; ++d) {
        draw_line(img, half / 2 - 8, cy + d - 1, half / 2 - 3, cy + 4 + d, mark);
        draw_line(img, half / 2 - 3, cy + 4 + d, half / 2 + 8, cy - 7 + d, mark);
    }
    fill_rect(img, half + half / 2 - 9, cy - 1, 18, 3, mark);
    return img;
}

std::vector<SheetSprite> policy_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box sw = box(layout, "pol_switch");
    return {SheetSprite{}, fill_run_sprite(knob(p), TRANSPARENT),
            fill_run_sprite(switch_picture(p, sw, false), TRANSPARENT),
            fill_run_sprite(switch_picture(p, sw, true), TRANSPARENT),
            fill_run_sprite(close_button(p, box(layout, "pol_close").w, true), TRANSPARENT)};
}

// The hall of fame: a wooden honours board with a gilt title band, the
// column labels' strip and ten engraved row plates; the buttons below.
IndexedImage arrow_button(const GamePalette& p, int w, int h, bool up, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("wood", pressed ? 5 : 7), p.shade("wood", 10), p.shade("wood", 2), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    const int cx = w / 2 + o, cy = h / 2 + o;
    const int d = up ? -1 : 1;
    fill_polygon(img, {{cx - 9, cy - 4 * d}, {cx + 9, cy - 4 * d}, {cx, cy + 6 * d}}, p.shade("clothes_gold", 6));
    return img;
}

IndexedImage hall_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box title = box(layout, "fame_title");
    const Box last = box(layout, "fame_row_9");
    bevel_panel(img, title.x, title.y - 12, title.w, last.y + last.h + 16 - (title.y - 12), p.shade("wood", 5),
                p.shade("wood", 9), p.shade("wood", 1), false, p.shade("ink", 0));
    bevel_panel(img, title.x + 8, title.y - 4, title.w - 16, title.h + 4, p.shade("clothes_gold", 4),
                p.shade("clothes_gold", 7), p.shade("clothes_gold", 1), false);
    const Box l1 = box(layout, "fame_label_1");
    const Box l3 = box(layout, "fame_label_3");
    fill_rect(img, l1.x, l1.y, l3.x + l3.w - l1.x, l1.h, p.shade("wood", 3));
    for (int k = 0; k < 10; ++k) {
        const Box r = box(layout, "fame_row_" + std::to_string(k));
        bevel_panel(img, r.x, r.y, r.w, r.h, p.shade("wood", k % 2 ? 6 : 7), p.shade("wood", 9), p.shade("wood", 3),
                    true);
    }
    const Box first = box(layout, "fame_first");
    const Box second = box(layout, "fame_second");
    paste_at(img, arrow_button(p, first.w, first.h, true, false), first);
    paste_at(img, arrow_button(p, second.w, second.h, false, false), second);
    paste_at(img, close_button(p, box(layout, "fame_close").w, false), box(layout, "fame_close"));
    return img;
}

std::vector<SheetSprite> hall_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box first = box(layout, "fame_first");
    const Box second = box(layout, "fame_second");
    return {SheetSprite{}, fill_run_sprite(arrow_button(p, first.w, first.h, true, true), TRANSPARENT),
            fill_run_sprite(arrow_button(p, second.w, second.h, false, true), TRANSPARENT),
            fill_run_sprite(close_button(p, box(layout, "fame_close").w, true), TRANSPARENT)};
}

// The awards: a stage with a curtain for the awards and trophies, and six
// notice boards for the league table.
IndexedImage switch_button(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("go", pressed ? 2 : 3), p.shade("go", 5), p.shade("go", 0), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        fill_rect(img, 12 + o, 6 + o + i * 5, w - 24, 2, p.shade("paper", 7));
    return img;
}

IndexedImage awards_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The curtain behind the stage and the boards of the stage.
    for (int x = 0; x < 640; x += 16)
        vertical_gradient(img, p, "clothes_red", x, 0, 12, 400, 0.7, 0.3);
    fill_rect(img, 0, 400, 640, 80, p.shade("wood", 5));
    for (int x = 0; x < 640; x += 40)
        fill_rect(img, x, 400, 1, 80, p.shade("wood", 2));
    for (int i = 0; i < 3; ++i) {
        const Box t = box(layout, "awd_trophy_" + std::to_string(i));
        bevel_panel(img, t.x - 4, t.y + t.h - 10, t.w + 8, 10, p.shade("metal", 5), p.shade("metal", 7),
                    p.shade("metal", 2), false);
    }
    paste_at(img, close_button(p, box(layout, "awd_leave").w, false), box(layout, "awd_leave"));
    const Box sw = box(layout, "awd_switch");
    paste_at(img, switch_button(p, sw.w, sw.h, false), sw);
    return img;
}

IndexedImage league_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    bevel_panel(img, 220, 20, 200, 34, p.shade("clothes_gold", 4), p.shade("clothes_gold", 7),
                p.shade("clothes_gold", 1), false, p.shade("ink", 0));
    for (int j = 0; j < 6; ++j) {
        const Box c = box(layout, "awd_cat_" + std::to_string(j));
        bevel_panel(img, c.x - 4, c.y - 4, c.w + 8, c.h + 8, p.shade("paper", 6), p.shade("paper", 7),
                    p.shade("paper", 2), false, p.shade("ink", 0));
        fill_rect(img, c.x, c.y + 18, c.w, 1, p.shade("ink", 2));
    }
    paste_at(img, close_button(p, box(layout, "awd_leave").w, false), box(layout, "awd_leave"));
    const Box sw = box(layout, "awd_switch");
    paste_at(img, switch_button(p, sw.w, sw.h, false), sw);
    return img;
}

// A cup on a plinth; `tint` picks the metal.
IndexedImage cup(const GamePalette& p, int w, int h, std::string_view tint)
{
    IndexedImage img(w, h, TRANSPARENT);
    const int cx = w / 2;
    fill_polygon(img, {{cx - w / 3, 6}, {cx + w / 3, 6}, {cx + 4, h / 2}, {cx - 4, h / 2}}, p.shade(tint, 6));
    fill_ellipse(img, cx - w / 3, 16, 5, 8, p.shade(tint, 4));
    fill_ellipse(img, cx + w / 3, 16, 5, 8, p.shade(tint, 4));
    fill_rect(img, cx - 3, h / 2, 6, h / 4, p.shade(tint, 5));
    fill_rect(img, cx - w / 4, h * 3 / 4, w / 2, h / 4 - 10, p.shade(tint, 3));
    return img;
}

IndexedImage medal(const GamePalette& p, int side, std::string_view ribbon, std::string_view disc)
{
    IndexedImage img(side, side, TRANSPARENT);
    fill_polygon(img, {{side / 2 - 12, 0}, {side / 2 + 12, 0}, {side / 2 + 4, side / 2}, {side / 2 - 4, side / 2}},
                 p.shade(ribbon, 4));
    fill_ellipse(img, side / 2, side * 2 / 3, side / 4, side / 4, p.shade(disc, 6));
    fill_ellipse(img, side / 2, side * 2 / 3, side / 6, side / 6, p.shade(disc, 4));
    return img;
}

IndexedImage plate(const GamePalette& p, int w, int h, std::string_view ramp, int shade)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade(ramp, shade), p.shade(ramp, shade + 2), p.shade(ramp, shade - 3), false,
                p.shade("ink", 0));
    return img;
}

std::vector<SheetSprite> awards_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    std::vector<SheetSprite> s(67);
    const Box sw = box(layout, "awd_switch");
    s[1] = fill_run_sprite(close_button(p, box(layout, "awd_leave").w, true), TRANSPARENT);
    s[2] = fill_run_sprite(switch_button(p, sw.w, sw.h, true), TRANSPARENT);
    const Box t = box(layout, "awd_trophy_0");
    s[12] = fill_run_sprite(cup(p, t.w, t.h, "clothes_gold"), TRANSPARENT);
    s[13] = fill_run_sprite(cup(p, t.w, t.h, "metal"), TRANSPARENT);
    s[14] = fill_run_sprite(cup(p, t.w, t.h, "wood"), TRANSPARENT);
    const Box d = box(layout, "awd_hide_award");
    s[15] = fill_run_sprite(plate(p, 40, 16, "alert", 4), TRANSPARENT);
    // A sprite is at most 255 pixels high: the detail's sheet covers the
    // top of its region.
    const int sheet_h = std::min(d.h, 240);
    s[16] = fill_run_sprite(plate(p, d.w, sheet_h, "paper", 6), TRANSPARENT);
    s[17] = fill_run_sprite(plate(p, d.w - 24, 24, "clothes_gold", 4), TRANSPARENT);
    s[18] = fill_run_sprite(plate(p, 24, 24, "clothes_red", 4), TRANSPARENT);
    s[19] = fill_run_sprite(plate(p, d.w, sheet_h, "paper", 6), TRANSPARENT);
    s[20] = fill_run_sprite(plate(p, d.w - 24, 24, "metal", 5), TRANSPARENT);
    s[21] = fill_run_sprite(plate(p, 24, 24, "clothes_gold", 4), TRANSPARENT);
    s[22] = fill_run_sprite(plate(p, 24, 24, "clothes_gold", 4), TRANSPARENT);
    const Box a = box(layout, "awd_award_0");
    IndexedImage frame(a.w, a.h, TRANSPARENT);
    frame_rect(frame, 0, 0, a.w, a.h, p.shade("clothes_gold", 6));
    frame_rect(frame, 1, 1, a.w - 2, a.h - 2, p.shade("clothes_gold", 3));
    s[23] = fill_run_sprite(frame, TRANSPARENT);
    const char* const boards[6] = {"wood", "paper", "metal", "sky", "violet", "go"};
    for (int j = 0; j < 6; ++j)
        s[24 + j] = fill_run_sprite(plate(p, a.w, a.h, boards[j], 5), TRANSPARENT);
    s[60] = fill_run_sprite(medal(p, a.w, "sky", "clothes_gold"), TRANSPARENT);
    s[66] = fill_run_sprite(medal(p, a.w, "grey", "brick"), TRANSPARENT);
    return s;
}
} // namespace

void write_panel_screens(const DataSet& set)
{
    const WindowLayoutSource layout = parse_window_layout(set.source_text("layout/windows-640x480.txt"));
    set.write("qdata/stat01v.dat", statement_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/stat02v", statement_sprites(set.palette, layout));
    set.write("qdata/pol01v.dat", policy_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/pol02v", policy_sprites(set.palette, layout));
    set.write("qdata/fame01v.dat", hall_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/fame02v", hall_sprites(set.palette, layout));
    set.write("qdata/award01v.dat", awards_picture(set.palette, layout).pixels);
    set.write("qdata/award02v.dat", league_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/award03v", awards_sprites(set.palette, layout));
}

} // namespace datakit
