// The control panel at the foot of the game screen: the button row (bank,
// money, date and reputation, the build buttons and the seven screen
// buttons), the message row that shows instead of the screen buttons while
// the pointer is above the panel (its strip carries the call icons on a
// ledge above the panel's top, the message blind behind them and the
// information area below them), the rat-level row, the alarm
// clock and the panel's message. The view's mouse routes the pointer to
// the buttons through panel_button_at_pointer and the actions below.
#pragma once
#include <cstdint>

// A row of a panel table; a row whose sprite is 0 ends a table.
struct PanelButton {
    int16_t x1, y1, x2, y2; // on the screen, filled in by the layout
    uint8_t sprite;         // of the panel sheet
    uint16_t kind;          // PANEL_PRESSABLE or PANEL_DECORATION
    uint8_t pressed_sprite;
};
constexpr uint16_t PANEL_PRESSABLE = 1;
constexpr uint16_t PANEL_DECORATION = 64;

constexpr int PANEL_BUTTON_ROWS = 13;
constexpr int PANEL_MESSAGE_ROWS = 33;
constexpr int PANEL_RAT_ROWS = 6;
constexpr int PANEL_NO_BUTTON = 99;

// Entries of the button row.
enum PanelEntry : uint8_t {
    PANEL_BANK = 0,
    PANEL_MONEY = 1,
    PANEL_BUILD = 2,
    PANEL_FURNISH = 3,
    PANEL_EDIT = 4,
    PANEL_HIRE = 5,
    PANEL_STAFF = 6,
    PANEL_TOWN_MAP = 7,
    PANEL_CASEBOOK = 8,
    PANEL_RESEARCH = 9,
    PANEL_STATUS = 10,
    PANEL_GRAPHS = 11,
    PANEL_POLICY = 12,
};

// The top row of a line of text of `font_height` rows that the money and
// date boxes show: centred in the box (rows y1 to y2), an odd row left below,
// and never above the box.
int panel_text_top(int box_y1, int box_y2, int font_height);

enum PanelTable : uint8_t { PANEL_TABLE_BUTTONS = 0, PANEL_TABLE_MESSAGES = 1, PANEL_TABLE_RAT = 2 };

constexpr int CALL_ICON_SLOTS = 9;
constexpr uint8_t CALL_ICON_NONE = 9; // a call without a place
constexpr int BLIND_TILES = 25;
constexpr int BLIND_WAIT_FRAMES = 40;
constexpr int ROLL_FRAMES = 4;

enum BlindState : uint8_t { BLIND_CLOSED = 1, BLIND_OPENING = 2, BLIND_WAITING = 3, BLIND_CLOSING = 4 };

struct ControlPanelState {
    PanelButton buttons[PANEL_BUTTON_ROWS + 1];
    PanelButton messages[PANEL_MESSAGE_ROWS + 1];
    PanelButton rat_row[PANEL_RAT_ROWS + 1];
    uint8_t table;  // PanelTable in force
    uint8_t state;  // 1 message row, 2 button row
    int16_t top;    // the y of the table's first row
    uint8_t redraw; // the panel is drawn whole in the next frame
    int32_t shown_balance;
    uint8_t roll_step; // 0..3 while the money rolls
    uint16_t message;  // the panel message of language section 2; 0 none
    uint16_t message_frames;
    uint16_t message_delay; // frames before the pointer on the panel ends it
    uint8_t message_shown;  // the strip holds the message (or the pause text) this frame
    uint8_t blind_state;    // BlindState
    uint8_t blind_position; // tiles open, 0..25
    uint8_t blind_wait;
    uint16_t slots[CALL_ICON_SLOTS]; // player call per icon place; 0 free
    uint8_t hovered_call_kind;       // the call kind of the icon under the pointer; 0 none
    uint8_t clock_hover;
    uint8_t clock_pressed; // drawn pressed in the next frame
    uint32_t tutorial_frames;
    uint8_t pressed_entry; // the entry the last left press acted on
};

ControlPanelState& control_panel_state();
void control_panel_state_reset();

// The panel is drawn whole in the next frame.
void request_control_panel_redraw();
// Lays out the button row and the message row (the rat-level row alone on
// the rat-shooting level) for screen mode 1 (320 x 200) or 13 (640 x 480);
// the message's start delay reset, the blind closed.
void layout_control_panel(int mode);
// Shows a message of language section 2 in the panel's strip.
void show_panel_message(int message);

// Once a drawn game frame: the panel's state for this frame, then its call
// icons and the panel itself (the alarm clock and its flashing parts).
void update_control_panel();
void draw_call_icons();
void draw_control_panel();

// The button-row entry under the pointer, PANEL_NO_BUTTON above the
// panel's top or on the rat-shooting level; asks for a redraw.
int panel_button_at_pointer();
// Draws entry n pressed (nothing for PANEL_NO_BUTTON or decoration).
void draw_panel_button_down(int n);
// A left click and a right click on entry n.
void panel_button_action(int n);
void panel_button_alt_action(int n);
// The build, furnish and hire entries refuse in this tool mode: a room's
// plan is being marked out, its door placed or its walls going up.
bool building_busy(int tool);

// A new call of the local player takes the first free icon place (none
// with all nine taken) and drops in; a removed one gives its place back.
void add_call_icon(uint16_t call);
void release_call_icon(uint16_t call);

// The icon over the view's corner at a point, as drawn: the alarm clock or
// the epidemic's cover-up icon beside it (the view's mouse acts on them).
enum PanelIcon : int { PANEL_ICON_NONE = 0, PANEL_ICON_CLOCK = 1, PANEL_ICON_COVER_UP = 2 };
int panel_icon_at(int x, int y);
// The clock is drawn pressed in the next frame (the left button held on it).
void press_panel_clock();

// The hand of the alarm clock for eighths remaining (an index kept within
// the gauge table).
int clock_hand_sprite(int eighths);

struct Hotspot;
// The tooltips of the panel's hotspots: the reputation's text with its
// value " (%d)", the alarm clock's by what it counts down (the emergency,
// the cover-up, the opening countdown; nothing otherwise), and a call
// icon's by the kind of the call in the place the row's argument names.
void reputation_tooltip(const Hotspot* row);
void clock_tooltip(const Hotspot* row);
void call_icon_tooltip(const Hotspot* row);
