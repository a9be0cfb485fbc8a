// The interface's test fixture. Every test starts from a fresh game on the
// null platform (ShellTest: a virtual clock, no input arriving, the 640 x
// 480 work buffer, every hook of the program installed) and adds what the
// interface draws and reads:
//
//   - a language file of the sections the test passes to set_texts (the
//     string lists indexed again), and the fonts 0, 1, 2 and 45: every glyph
//     from ' ' to '~' a box GLYPH_WIDTH wide and GLYPH_HEIGHT high in
//     FONT_COLOUR (the space is empty), so text can be measured and found;
//   - window banks in which sprite n is a box of colour bank_colour(n),
//     of the size of the first button of the window that names it
//     ("qdata/req<nn>v" at 640 x 480, loaded as the game loads them; the
//     shared 320 x 200 bank, every window's part, in the resolution's cells);
//   - the pull-down menu sheet: sprite n a box of colour menu_colour(n)
//     (the menu pieces 1 to 9, 8 x 8, the tick 10, 6 x 6, the information
//     box's frame pieces, 8 pixels thick and 16 long, the close button 19
//     and its lit look 20, 14 x 14);
//   - records of what the interface asks of the rooms above: the commands
//     posted for the local player (`posted`) and the sounds (`sounds`).
//
// A frame of a test runs as the game's does: the pointer and buttons set,
// frame() advances the clock by a frame (40 ms), runs window_mouse,
// draw_windows and draw_tooltip, then clears the latches the frame used:
//
//     Window* box = open(WINDOW_CONFIRM);
//     const Button* yes = window_button(box, CONFIRM_YES_HIGH);
//     point_at(box, yes);            // the pointer on the button's middle
//     hold_left();  frame();         // down: the button is lit
//     EXPECT_EQ(pixel_at(box, yes), bank_colour(yes->active_sprite));
//     release_left(); frame();       // up over it: it acts
//     EXPECT_EQ(posted.back().code, CMD_QUIT);
//
// use_low_resolution() puts the 320 x 200 screen, tables and bank in force,
// with a bank of small faces.
#pragma once
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/display/cursor.h"
#include "game/display/font_cache.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/settings/language.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/view/screen_layout.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sprite_sets.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/spritesheet.h"
#include "library/text.h"
#include "tests/shell/shell_fixture.h"
#include "tools/datakit/font.h"
#include "tools/datakit/language_file.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

// A command as the interface posted it.
struct PostedCommand {
    uint8_t code;
    uint16_t arg1, arg2;
    bool operator==(const PostedCommand&) const = default;
};

struct UiRecord {
    std::vector<PostedCommand> posted;
    std::vector<Sound> sounds;
};

inline UiRecord& ui_record()
{
    static UiRecord record;
    return record;
}

struct UiTest : ShellTest {
    static constexpr int GLYPH_WIDTH = 4;
    static constexpr int GLYPH_HEIGHT = 6;
    static constexpr uint8_t FONT_COLOUR = 9;
    static constexpr uint8_t BACKGROUND = 3;
    static uint8_t bank_colour(int sprite) { return static_cast<uint8_t>(20 + sprite); }
    static uint8_t menu_colour(int sprite) { return static_cast<uint8_t>(200 + sprite); }

    std::vector<PostedCommand>& posted = ui_record().posted;
    std::vector<Sound>& sounds = ui_record().sounds;

    void SetUp() override
    {
        ShellTest::SetUp();
        ui_record() = UiRecord{};
        ui_hooks().post_local_command = [](uint8_t code, uint16_t a1, uint16_t a2) {
            ui_record().posted.push_back({code, a1, a2});
        };
        sound_hooks().play_world_sound = [](Sound effect) { ui_record().sounds.push_back(effect); };
        write_fonts();
        write_banks();
        set_texts({});
        index_hotspot_lists();
        clear_screen();
        point(0, 0);
    }

    void TearDown() override
    {
        sprite_sets_reset();
        ShellTest::TearDown();
    }

    // ---- texts

    // A language file of these sections (by number, the others empty),
    // loaded; the string lists indexed again.
    void set_texts(const std::map<int, std::vector<std::string>>& sections)
    {
        datakit::LanguageSections all(68);
        for (const auto& [n, strings] : sections)
            all[static_cast<size_t>(n)] = strings;
        ASSERT_TRUE(datakit::write_language_file(platform::files().host_path("data/lang-0.dat"), all));
        ASSERT_EQ(load_language_file(), 1);
        index_string_lists();
    }

    // ---- the screen

    uint8_t pixel(int x, int y) const
    {
        const GaScreen& s = ga_screen();
        return s.work_buffer[static_cast<size_t>(y) * static_cast<size_t>(s.buffer_width) + static_cast<size_t>(x)];
    }
    void clear_screen()
    {
        GaScreen& s = ga_screen();
        std::fill(s.work_buffer, s.work_buffer + static_cast<size_t>(s.buffer_width) * s.buffer_height, BACKGROUND);
    }
    // The 320 x 200 screen, window tables and shared bank in force.
    void use_low_resolution()
    {
        GaScreen& s = ga_screen();
        s.screen_width = s.buffer_width = 320;
        s.screen_height = s.buffer_height = 200;
        screen_layout_state().layout.resolution = RESOLUTION_LOW;
        select_window_tables(RESOLUTION_LOW);
        set_cells(sprite_sets().windows, low_bank);
        // The small faces' bank, which faces are read from at this size.
        ASSERT_TRUE(startup_files::write("qdatam/face01m.dat", std::vector<uint8_t>(20736, BACKGROUND)));
        clear_screen();
    }

    // ---- the pointer, the buttons and the keys, as the mouse driver
    // and the keyboard leave them

    void point(int x, int y)
    {
        ga_screen().pointer_x = x;
        ga_screen().pointer_y = y;
    }
    // The middle of a button of an open window.
    static int middle_x(const Window* w, const Button* b) { return w->x + b->x + b->width / 2; }
    static int middle_y(const Window* w, const Button* b) { return w->y + b->y + b->height / 2; }
    void point_at(const Window* w, const Button* b) { point(middle_x(w, b), middle_y(w, b)); }
    uint8_t pixel_at(const Window* w, const Button* b) const { return pixel(middle_x(w, b), middle_y(w, b)); }
    // A button goes down where the pointer is: its press latch and its
    // held state; up: its release latch.
    void hold_left() { hold(ga_screen().press_left, ga_screen().held_left); }
    void release_left() { release(ga_screen().held_left, ga_screen().release_left); }
    void hold_right() { hold(ga_screen().press_right, ga_screen().held_right); }
    void release_right() { release(ga_screen().held_right, ga_screen().release_right); }
    static void hold(uint8_t& press, uint8_t& held)
    {
        GaScreen& s = ga_screen();
        press = held = 1;
        s.last_press_x = s.pointer_x;
        s.last_press_y = s.pointer_y;
    }
    static void release(uint8_t& held, uint8_t& release)
    {
        held = 0;
        release = 1;
    }
    void click_right()
    {
        hold_right();
        frame();
        release_right();
    }
    // A key held (its scan code) or let go; a first press is noted as the
    // keyboard handler notes it.
    void key(uint8_t code, bool down)
    {
        GaKeyState& k = ga_keyboard_state().key_state;
        k.keys[code] = down ? 1 : 0;
        k.last_scan_code = down ? code : static_cast<uint8_t>(code | 0x80);
        if (down && k.first_press == 0)
            k.first_press = code;
    }

    // ---- windows and frames

    // The kind's window opened as commands open it: its bank loaded and
    // the window put in front.
    Window* open(int kind)
    {
        load_window_sprites(kind, 1);
        return window_of_kind(kind);
    }
    // One frame of the game's: the clock a frame on, the windows' mouse,
    // the windows drawn, the tooltip drawn; the latches the frame read
    // cleared.
    void frame()
    {
        clock->advance_ms(FRAME_MS);
        main_loop_state().frame_time = GaTimerMilliseconds();
        window_mouse();
        draw_windows();
        draw_tooltip();
        GaScreen& s = ga_screen();
        s.press_left = s.press_right = s.release_left = s.release_right = 0;
    }
    // A left click on button `number` of an open window over two frames,
    // the commands and sounds of before forgotten.
    void click_button(Window* w, int number)
    {
        posted.clear();
        sounds.clear();
        point_at(w, window_button(w, number));
        hold_left();
        frame();
        release_left();
        frame();
    }
    // Frames for at least `ms` milliseconds.
    void frames_for(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += FRAME_MS)
            frame();
    }

protected: // the sheets a test may give the program
    std::vector<datakit::SheetSprite> low_bank;

    static datakit::SheetSprite box(int w, int h, uint8_t colour)
    {
        return datakit::fill_run_sprite(datakit::IndexedImage(w, h, colour), 254);
    }

    // Fonts 0, 1, 2 and 45 of both resolutions.
    void write_fonts()
    {
        std::vector<datakit::IndexedImage> glyphs;
        glyphs.emplace_back(3, GLYPH_HEIGHT, 0);
        for (int c = '!'; c <= '~'; ++c)
            glyphs.emplace_back(GLYPH_WIDTH, GLYPH_HEIGHT, FONT_COLOUR);
        const std::vector<datakit::SheetSprite> sprites = datakit::make_font_sprites(glyphs, 0);
        for (int resolution : {RESOLUTION_HIGH, RESOLUTION_LOW})
            for (int font : {0, 1, 2, 45}) {
                const std::string stem = font_name_list(resolution)[font];
                ASSERT_TRUE(datakit::write_sprite_sheet(platform::files().host_path(stem + ".tab"),
                                                        platform::files().host_path(stem + ".dat"), sprites));
            }
    }

    // A bank for a layout's window: sprite n a box of colour
    // bank_colour(n), the size of the first button naming it.
    static std::vector<datakit::SheetSprite> bank_for(const WindowLayout& layout, int kind)
    {
        std::vector<datakit::SheetSprite> sprites(1);
        const int first = layout.first_button[kind];
        for (int i = 0; first >= 0 && i < layout.button_count[kind]; ++i) {
            const Button& b = layout.buttons[first + i];
            for (int n : {b.normal_sprite, b.active_sprite, b.disabled_sprite}) {
                if (n <= 0)
                    continue;
                if (sprites.size() <= static_cast<size_t>(n))
                    sprites.resize(static_cast<size_t>(n) + 1);
                if (sprites[static_cast<size_t>(n)].width == 0)
                    sprites[static_cast<size_t>(n)] = box(b.width, b.height, bank_colour(n));
            }
        }
        return sprites;
    }

    static void set_cells(SheetCells& cells, const std::vector<datakit::SheetSprite>& sprites)
    {
        // The sheet's bytes live in statics of the test program: the cells
        // must outlive the test's state.
        static std::list<std::vector<uint8_t>> keep;
        const datakit::SheetFiles f = datakit::make_sprite_sheet(sprites);
        keep.push_back(f.tab);
        std::vector<uint8_t>& tab = keep.back();
        keep.push_back(f.dat);
        std::vector<uint8_t>& dat = keep.back();
        cells.first = reinterpret_cast<GaSprite*>(tab.data());
        cells.end = tab.data() + tab.size();
        cells.data = dat.data();
        cells.data_end = dat.data() + dat.size();
        ASSERT_EQ(GaSpriteSheetSetup(cells.first, cells.end, cells.data, cells.data_end), 1);
    }

    void write_banks()
    {
        for (int kind = 0; kind < WINDOW_KINDS_HIGH; ++kind) {
            if (kind == 7 || kind == 8)
                continue;
            std::vector<datakit::SheetSprite> sprites = bank_for(WINDOW_LAYOUT_HIGH, kind);
            if (sprites.size() == 1)
                sprites.push_back(box(2, 2, bank_colour(1)));
            char stem[32];
            std::snprintf(stem, sizeof stem, "qdata/req%02dv", kind);
            ASSERT_TRUE(datakit::write_sprite_sheet(platform::files().host_path(std::string(stem) + ".tab"),
                                                    platform::files().host_path(std::string(stem) + ".dat"), sprites));
        }
        // The shared 320 x 200 bank: every window's sprites at their numbers.
        for (int kind = 0; kind < WINDOW_KINDS_LOW; ++kind) {
            const std::vector<datakit::SheetSprite> part = bank_for(WINDOW_LAYOUT_LOW, kind);
            if (low_bank.size() < part.size())
                low_bank.resize(part.size());
            for (size_t n = 1; n < part.size(); ++n)
                if (part[n].width != 0 && low_bank[n].width == 0)
                    low_bank[n] = part[n];
        }
        std::vector<datakit::SheetSprite> menu(21);
        menu[10] = box(6, 6, menu_colour(10));
        for (int n = 11; n <= 18; ++n) {
            const bool across = n == 12 || n == 16;
            const bool down = n == 14 || n == 18;
            menu[static_cast<size_t>(n)] = box(across ? 16 : 8, down ? 16 : 8, menu_colour(n));
        }
        menu[19] = box(14, 14, menu_colour(19));
        menu[20] = box(14, 14, menu_colour(20));
        for (int n = 1; n <= 9; ++n)
            menu[static_cast<size_t>(n)] = box(8, 8, menu_colour(n));
        set_cells(sprite_sets().menu, menu);
    }
};
