// Screen modes and the graphics state. All drawing goes into an 8-bit work
// buffer in ordinary memory; this module puts the display into a 256-colour
// mode, copies the buffer (or parts of it) to video memory, switching 64 KB
// banks in VESA modes, and holds `GaScreen`, the record that every drawer,
// the text module and the mouse module read and write directly.
#pragma once
#include <cstdint>

struct GaSprite;

// Bits of `GaScreen::draw_flags`.
enum GaDrawFlags : uint16_t {
    GA_DRAW_MIRROR = 0x1,
    GA_DRAW_UPSIDE_DOWN = 0x2,
    GA_DRAW_TRANSLUCENT = 0x4,         // table entry [source][buffer]
    GA_DRAW_TRANSLUCENT_REVERSE = 0x8, // table entry [buffer][source], when 0x4 is clear
    GA_DRAW_OUTLINE = 0x10,            // boxes drawn as outlines
    GA_DRAW_TEXT_LEFT = 0x20,
    GA_DRAW_TEXT_ONE_COLOUR = 0x40,
    GA_DRAW_TEXT_RIGHT = 0x80,
    GA_DRAW_TEXT_CENTRE = 0x100,
    GA_DRAW_TEXT_JUSTIFY = 0x200,
    GA_DRAW_TEXT_UNDERLINE = 0x400,
    GA_DRAW_REMAP = 0x800,
};

struct GaScreen {
    int32_t set_up;
    uint8_t* video_memory;       // the 64 KB window at 0xA0000
    uint8_t* work_buffer;        // set by its owner
    uint8_t* translucency_table; // 65,536 bytes
    uint8_t* remap_base;         // 256-byte remap tables back to back
    uint8_t* window_origin;      // work buffer + y x buffer width + x of the window's corner
    const GaSprite* pointer_sprite;
    int32_t screen_width;
    int32_t screen_height;
    int32_t buffer_width;
    int32_t buffer_height;
    int32_t window_x;
    int32_t window_y;
    int32_t window_width;
    int32_t window_height;
    int32_t pointer_window_x;
    int32_t pointer_window_y;
    int32_t pointer_window_width;
    int32_t pointer_window_height;
    int32_t last_press_x;
    int32_t last_press_y;
    int32_t pointer_x;
    int32_t pointer_y;
    int32_t last_release_x;
    int32_t last_release_y;
    uint16_t draw_flags;
    uint16_t saved_bios_mode;
    uint16_t current_mode;
    uint8_t banked;
    uint8_t press_left;
    uint8_t press_right;
    uint8_t press_middle;
    uint8_t held_left;
    uint8_t held_right;
    uint8_t held_middle;
    uint8_t release_left;
    uint8_t release_middle;
    uint8_t release_right;
    uint8_t remap_selector; // low 6 bits pick the remap table
    uint8_t text_colour;
    int32_t pointer_deferred;
    int32_t mode_set;
    // Counts the writes to video memory that ga_video_written reports, and
    // the mode sets, so that a copy of what the screen holds can tell that
    // it no longer holds it.
    uint32_t video_writes;
};

#pragma pack(push, 1)
// A row of the mode table.
struct GaScreenMode {
    uint16_t width;
    uint16_t height;
    uint16_t bits_per_pixel;
    int32_t available; // 0: the machine cannot show the mode
    uint32_t mode_number; // below 0x100 a BIOS mode, from 0x100 VESA, 0 never usable
    char name[24];
};
#pragma pack(pop)
static_assert(sizeof(GaScreenMode) == 38);

// Rows of the mode table that callers name.
enum : int {
    MODE_INVALID = 0,
    MODE_320_200_8 = 1,
    MODE_640_400_8 = 10,
    MODE_640_480_8 = 13,
    MODE_800_600_8 = 16,
    MODE_1024_768_8 = 19,
    MODE_1280_1024_8 = 22,
};
constexpr int GA_SCREEN_MODE_ROWS = 29;
constexpr uint32_t GA_VIDEO_BANK_SIZE = 65536;

struct GaScreenState {
    GaScreen screen;
    GaScreenMode modes[GA_SCREEN_MODE_ROWS];
    int32_t modes_checked;
    int32_t bios_mode_saved;
};

GaScreen& ga_screen();
GaScreenState& ga_screen_state();
// Clears the graphics state and the mode table's check (tests).
void GaScreenStateReset();

int GaScreenModeInfo(int mode);
int GaScreenSetup(int mode, int buffer_width, int buffer_height, const uint8_t* palette);
int GaScreenReset();
int GaScreenIsSetUp();
int GaScreenSetGraphicsWindow(int32_t x, int32_t y, int32_t width, int32_t height);

// A rectangle given by a corner and a size (either may be negative: the
// size runs back from the corner), put in order and cut to the work buffer.
struct GaBufferRect {
    int32_t x, y, width, height;
};
GaBufferRect ga_rect_in_buffer(int32_t x, int32_t y, int32_t width, int32_t height);
int GaScreenClear(uint8_t colour);
int GaScreenClearWindow(uint8_t colour);
int GaScreenSwap();
int GaScreenCopyBox(const uint8_t* source, int32_t source_x, int32_t source_y, int32_t screen_x, int32_t screen_y,
                    int32_t width, int32_t height);
int GaScreenCopyBoxClear(uint8_t* source, int32_t source_x, int32_t source_y, int32_t screen_x, int32_t screen_y,
                         int32_t width, int32_t height, uint8_t colour);
int GaScreenFill(uint8_t colour);
int GaScreenXorLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// For code that writes through `video_memory` itself (a movie decoded
// there, the view's copy of its changed cells): the display shows the new
// picture at its next pump. The calls above that write video memory say so
// themselves.
void ga_video_written();
int GaScreenWaitVbi();
int GaScreenLock();
int GaScreenUnlock();
int GaScreenIsActive();
