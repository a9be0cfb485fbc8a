/*
 * Runs the control panel along the screen's bottom edge. It lays out its rows of sprites and draws
 * one of three tables: the button row, the message row (balance, date, reputation marker and a
 * strip for messages or pointer info), or the rat level's own row. It also keeps the local
 * player's call icons in their strip places, with a drop-in path and a blind behind them, draws
 * the alarm clock and cover-up icon, and supplies their tooltips. All state lives in the single
 * static ControlPanelState. layout_control_panel must run before anything draws, since row places
 * and s.top come from it. update_control_panel then picks the table and sets message_shown each
 * frame, and draw_call_icons and the call tooltip read both.
 */
#include "game/ui/panel/control_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/rat_level.h"
#include "game/sim/sim_state.h"
#include "game/ui/panel/panel_info.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/player_calls.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/sprite_sets.h"
#include "game/world/staff_calls.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

// The frame count passed with every mark_screen_dirty call in this file.
constexpr int DIRTY_FRAMES = 3;

constexpr int MONEY_FONT = 5;
constexpr int DATE_FONT = 6;
constexpr int PAUSE_FONT = 44;
// Sections passed to language_text: the month names by month number, and the panel messages by
// message number.
constexpr int MONTH_SECTION = 5;
constexpr int MESSAGE_SECTION = 2;
constexpr int PAUSE_MESSAGE = 21;
// Pixels the balance moves per roll step; the roll takes ROLL_FRAMES steps.
constexpr int ROLL_PIXELS = 6;
constexpr int REPUTATION_MARKER = 36;
// Reputation is clamped to 0..1000 and mapped linearly across the reputation scale's rectangle.
constexpr int REPUTATION_MAX = 1000;
// Calls of handle_panel_message before a pointer on the panel may dismiss a message, counted again
// after each layout or new message.
constexpr int MESSAGE_START_DELAY = 25;
// A set message lasts this many handle_panel_message calls in which it is shown or counted down.
constexpr uint16_t PANEL_MESSAGE_FRAMES = 150;

// The first argument of CMD_OPEN_DIALOG, one per dialog the panel opens.
constexpr int DIALOG_BANK_STATEMENT = 0;
constexpr int DIALOG_CASEBOOK = 1;
constexpr int DIALOG_POLICY = 2;
constexpr int DIALOG_RESEARCH = 3;
constexpr int DIALOG_GRAPHS = 4;
constexpr int DIALOG_STAFF = 5;
constexpr int DIALOG_BANK_MANAGER = 6;
constexpr int DIALOG_STATUS = 7;
// A research room exists when the local player's room list for this kind has a non-zero head.
constexpr int ROOM_KIND_RESEARCH = 28;

// The edit entry toggles the tool mode between this value and ACTION_NONE.
constexpr int TOOL_EDIT_CHOOSE = 12;
// While the tool mode is this, every panel press, plain or alternate, is refused.
constexpr int TOOL_EDIT_WAIT = ACTION_WAIT_FOR_DOOR;

// The furnish window's stage in which the town map may open.
constexpr uint16_t FURNISH_STAGE_CHOOSING = 1;

// The tutorial's target values 16 to 27 name entries 0 to 11.
constexpr int TUTORIAL_FIRST_ENTRY = 16;
// The named entry shows pressed on one in this many qualifying frames.
constexpr int TUTORIAL_FLASH_FRAMES = 10;

// The icon of each call kind 1..8.
constexpr uint8_t CALL_ICON_SPRITES[PLAYER_CALL_KINDS + 1] = {0, 47, 43, 45, 51, 55, 49, 53, 51};

// The path of a dropping icon: offsets from its place, step 1 first.
struct DropOffset {
    int8_t dx, dy;
};
// Twenty steps: the icon falls from 40 pixels above its place in steps of 4, bounces up 6,
// settles, bounces up 2 and comes to rest at 0.
constexpr DropOffset DROP_PATH[] = {
    {0, -40}, {0, -36}, {0, -32}, {0, -28}, {0, -24}, {0, -20}, {0, -16}, {0, -12}, {0, -8}, {0, -4},
    {0, 0},   {0, -3},  {0, -5},  {0, -6},  {0, -5},  {0, -3},  {0, 0},   {0, -2},  {0, -1}, {0, 0},
};
// Twenty, from the table's size; a step byte above this is treated as resting.
constexpr int DROP_STEPS = static_cast<int>(sizeof DROP_PATH / sizeof DROP_PATH[0]);

// The gauge table of the alarm clock's hand, by eighths remaining.
constexpr uint8_t CLOCK_GAUGE[] = {0, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
// Twelve entries, so indexes run 0..11.
constexpr int CLOCK_GAUGE_SIZE = static_cast<int>(sizeof CLOCK_GAUGE);
// Sprite numbers in the watch sheet: the face, the lit face under the pointer, the ring drawn
// above CLOCK_RING_EIGHTHS, the cover-up icon and the pressed face.
constexpr int CLOCK_FACE = 13;
constexpr int CLOCK_LIT = 14;
constexpr int CLOCK_RING = 1;
constexpr int CLOCK_RING_EIGHTHS = 5;
constexpr int COVER_UP_ICON = 15;
constexpr int CLOCK_PRESSED = 16;
constexpr int EMERGENCY_EIGHTH = 8; // half-days of an emergency's eighth
// Integer division gives 384, so an opening countdown of 5000 yields 13 eighths, which
// clock_hand_sprite clamps to the last gauge entry.
constexpr int COUNTDOWN_EIGHTH = 5000 / 13;

// One panel entry before placement: its sprite, whether it can be pressed, and the sprite shown
// while pressed (0 for none).
struct RowTemplate {
    uint8_t sprite;
    uint16_t kind;
    uint8_t pressed;
};

// The second entry is decoration, so draw_panel_button_down never draws it pressed.
constexpr RowTemplate BUTTON_ROW[PANEL_BUTTON_ROWS] = {
    {1, PANEL_PRESSABLE, 2},   {3, PANEL_DECORATION, 0},  {4, PANEL_PRESSABLE, 5},   {6, PANEL_PRESSABLE, 7},
    {8, PANEL_PRESSABLE, 9},   {10, PANEL_PRESSABLE, 11}, {15, PANEL_PRESSABLE, 16}, {17, PANEL_PRESSABLE, 18},
    {19, PANEL_PRESSABLE, 20}, {21, PANEL_PRESSABLE, 22}, {23, PANEL_PRESSABLE, 24}, {25, PANEL_PRESSABLE, 26},
    {27, PANEL_PRESSABLE, 28},
};
constexpr int SHARED_ROWS = 6; // the message row starts with the button row's first six
// Sprite numbers for the message strip's ends and tiles and for the blind that opens over it.
constexpr uint8_t STRIP_LEFT = 12, STRIP_TILE = 13, STRIP_RIGHT = 14;
constexpr uint8_t BLIND_LEFT = 40, BLIND_TILE = 41, BLIND_RIGHT = 42;
// The rat level's row: font and place of the rats shot, the lamp of each
// gun power (x from the row's left), the dial by special shots left.
constexpr int RAT_FONT = 41;
// The rats-shot count is drawn at this fixed screen place, not relative to the row.
constexpr int RAT_COUNT_X = 93, RAT_COUNT_Y = 446;
constexpr int RAT_LAMPS = 4;
// A power of 0..3 picks the lamp's x offset from the rat row's left edge.
constexpr int RAT_LAMP_X[RAT_LAMPS] = {27, 41, 55, 69};
constexpr int RAT_LAMP_Y = 30;
constexpr uint8_t RAT_LAMP = 23;
constexpr uint8_t RAT_DIAL = 24;
// The dial shows shots_left / 8, capped at 3: 20 shots give dial 2, while 40 give 5 and are capped
// to 3.
constexpr int RAT_DIAL_STEPS = 4, RAT_DIAL_STEP = 8;
constexpr int RAT_DIAL_Y = 6;
// Every rat row entry is decoration, so nothing on that row can be pressed.
constexpr RowTemplate RAT_ROW[PANEL_RAT_ROWS] = {
    {10, PANEL_DECORATION, 0},  {11, PANEL_DECORATION, 16}, {12, PANEL_DECORATION, 18},
    {13, PANEL_DECORATION, 20}, {14, PANEL_DECORATION, 22}, {15, PANEL_DECORATION, 0},
};

// The rat level draws its row from its own sheet where one is loaded.
const GaSprite* panel_sprite(int n)
{
    if (sim_state().rat_hunt && rat_panel_state().sheet.first)
        return rat_panel_sprite(n);
    return sheet_sprite(sprite_sets().panel, n);
}
const GaSprite* watch_sprite(int n) { return sheet_sprite(sprite_sets().watch, n); }

// Any table value other than messages or rat gives the button row.
PanelButton* table_rows(PanelTable table)
{
    ControlPanelState& s = control_panel_state();
    switch (table) {
    case PANEL_TABLE_MESSAGES:
        return s.messages;
    case PANEL_TABLE_RAT:
        return s.rat_row;
    default:
        return s.buttons;
    }
}

// Mode 1 has a 200-pixel-high screen; every other mode is 480 high.
int screen_height_of(int mode) { return mode == 1 ? 200 : 480; }

// Rows placed left to right from x 0, each as wide as its sprite, standing
// on the screen's bottom edge.
void place_rows(PanelButton* rows, int count, int screen_height)
{
    int x = 0;
    for (int i = 0; i < count; ++i) {
        PanelButton& r = rows[i];
        const GaSprite* sprite = panel_sprite(r.sprite);
        const int w = sprite_width(sprite);
        const int h = sprite_height(sprite);
        r.x1 = static_cast<int16_t>(x);
        r.x2 = static_cast<int16_t>(x + w);
        r.y1 = static_cast<int16_t>(screen_height - h);
        r.y2 = static_cast<int16_t>(screen_height);
        x += w;
    }
    // Each rows array must hold count + 1 entries: this zeroed entry ends the loops that stop at a
    // zero sprite.
    rows[count] = PanelButton{};
}

// Places are zeroed here and set by place_rows, which must follow.
void fill_templates(PanelButton* rows, const RowTemplate* templates, int count)
{
    for (int i = 0; i < count; ++i)
        rows[i] = PanelButton{0, 0, 0, 0, templates[i].sprite, templates[i].kind, templates[i].pressed};
}

// Fills SHARED_ROWS + 1 + BLIND_TILES + 1 entries: the shared buttons, the strip's left end, its
// tiles and its right end.
void fill_message_row()
{
    PanelButton* rows = control_panel_state().messages;
    fill_templates(rows, BUTTON_ROW, SHARED_ROWS);
    int i = SHARED_ROWS;
    rows[i++] = PanelButton{0, 0, 0, 0, STRIP_LEFT, PANEL_DECORATION, 0};
    for (int t = 0; t < BLIND_TILES; ++t)
        rows[i++] = PanelButton{0, 0, 0, 0, STRIP_TILE, PANEL_DECORATION, 0};
    rows[i] = PanelButton{0, 0, 0, 0, STRIP_RIGHT, PANEL_DECORATION, 0};
}

bool rat_level() { return sim_state().rat_hunt != 0; }

// Null when the local player has no record; every caller checks for this.
const Rodadezi* local_hospital() { return rodadezi_record(local_player()); }

int32_t local_balance()
{
    const Rodadezi* r = local_hospital();
    return r ? r->balance : 0;
}

UiRect whole_screen() { return screen_rect(); }

// The sprite is passed separately so a pressed sprite can be drawn in the row's place.
void draw_row(const PanelButton& row, int sprite)
{
    draw_sprite_clipped(panel_sprite(sprite), row.x1, row.y1, whole_screen());
}

// The strip of the message row: its left end, tiles and right end.
void draw_strip()
{
    const PanelButton* rows = control_panel_state().messages;
    for (int i = SHARED_ROWS; i < PANEL_MESSAGE_ROWS; ++i)
        draw_row(rows[i], rows[i].sprite);
}

// Left edge of the strip's left end, where the blind starts.
int strip_left() { return control_panel_state().messages[SHARED_ROWS].x1; }
// The strip's ledge, where the call icons rest, rises above the panel's top.
int strip_top() { return control_panel_state().messages[SHARED_ROWS].y1; }

// Runs only when draw_panel runs. update_control_panel requests a redraw while shown_balance
// differs from the real balance, so the roll advances one step per frame until it finishes.
void draw_money()
{
    ControlPanelState& s = control_panel_state();
    const UiRect& box = ui_rect(UI_RECT_PANEL_MONEY);
    const int32_t balance = local_balance();
    char now[16];
    // Right-aligned in seven places, so digits stay put as the value changes.
    std::snprintf(now, sizeof now, "%7d", static_cast<int>(balance));
    const int colour = TEXT_OWN_COLOURS;
    ui_hooks().select_font(MONEY_FONT);
    const int font_height = GaTextStringHeight("0");
    const int line = panel_text_top(box.y1, box.y2, font_height);
    // No change pending: only the current balance is drawn.
    if (s.shown_balance == balance) {
        draw_text_in(now, MONEY_FONT, colour, box.x1 + 2, line, box, GA_DRAW_TEXT_LEFT);
        return;
    }
    // The new balance rolls in from above, the shown one moving down out
    // of the box, the box's first digit place left alone.
    char shown[16];
    std::snprintf(shown, sizeof shown, "%7d", static_cast<int>(s.shown_balance));
    const int digit = GaTextStringWidth("0");
    UiRect clip = box;
    clip.x1 = static_cast<int16_t>(std::min<int>(box.x2, box.x1 + digit));
    // With a font 10 pixels high, step 1 puts the new text 4 pixels above the line and the old
    // text 6 below it; each later step moves both down 6 more.
    const int offset = ROLL_PIXELS * s.roll_step;
    draw_text_in(now, MONEY_FONT, colour, box.x1 + 2, line + offset - font_height, clip, GA_DRAW_TEXT_LEFT);
    draw_text_in(shown, MONEY_FONT, colour, box.x1 + 2, line + offset, clip, GA_DRAW_TEXT_LEFT);
    // After ROLL_FRAMES steps the new balance becomes the shown one, and a redraw draws it at
    // rest.
    if (++s.roll_step >= ROLL_FRAMES) {
        s.roll_step = 0;
        s.shown_balance = balance;
        s.redraw = 1;
    }
}

void draw_date()
{
    // Without a control block no date is drawn.
    const ControlBlock* c = control_block();
    if (!c)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%d %s", c->day, ui_hooks().language_text(MONTH_SECTION, c->month));
    const UiRect& box = ui_rect(UI_RECT_PANEL_DATE);
    ui_hooks().select_font(DATE_FONT);
    const int top = panel_text_top(box.y1, box.y2, GaTextStringHeight("0"));
    draw_text_in(text, DATE_FONT, TEXT_OWN_COLOURS, box.x1, top, box, GA_DRAW_TEXT_CENTRE);
}

void draw_reputation_marker()
{
    const Rodadezi* r = local_hospital();
    const GaSprite* marker = panel_sprite(REPUTATION_MARKER);
    if (!r || !marker)
        return;
    const UiRect& scale = ui_rect(UI_RECT_PANEL_REPUTATION);
    const int reputation = std::clamp(static_cast<int>(r->reputation), 0, REPUTATION_MAX);
    // For a scale from x 100 to 300 and reputation 500, the marker's centre falls at 100 + 200 *
    // 500 / 1000 = 200; it is also centred vertically on the scale's top edge.
    const int x = scale.x1 + (scale.x2 - scale.x1) * reputation / REPUTATION_MAX - marker->width / 2;
    draw_sprite_clipped(marker, x, scale.y1 - marker->height / 2, whole_screen());
}

// Every tenth frame the entry the tutorial names is drawn pressed.
void draw_tutorial_flash()
{
    // Flashes only while the button row shows (state 2) and the target names one of the first
    // PANEL_BUTTON_ROWS - 1 entries; the frame counter advances only on those frames.
    ControlPanelState& s = control_panel_state();
    const int target = window_state().tutorial_button;
    const int entry = target - TUTORIAL_FIRST_ENTRY;
    if (entry < 0 || entry >= PANEL_BUTTON_ROWS - 1 || s.state != 2)
        return;
    if (++s.tutorial_frames % TUTORIAL_FLASH_FRAMES == 0)
        draw_panel_button_down(entry);
}

void mark_panel_dirty()
{
    const ControlPanelState& s = control_panel_state();
    const GaScreen& screen = ga_screen();
    // While the message row shows, the dirty area starts at the strip's ledge, which can rise
    // above the panel's top; it always runs to the screen's bottom at full width.
    const int top = s.table == PANEL_TABLE_MESSAGES ? std::min<int>(s.top, strip_top()) : s.top;
    ui_hooks().mark_screen_dirty(0, top, screen.screen_width, screen.screen_height, DIRTY_FRAMES);
}

// The rat level's own part of its row: the rats shot, the lamp of the
// gun's power and the dial of its special shots left (blinking when none).
void draw_rat_panel()
{
    // Drawn over the rat row that update_control_panel has just drawn, using that row's places.
    const PanelButton& row = control_panel_state().rat_row[0];
    const Rodadezi* r = local_hospital();
    const RatLevelState& rat = rat_level_state();
    const UiRect clip = whole_screen();
    char count[16];
    std::snprintf(count, sizeof count, "%5d", r ? static_cast<int>(r->rats_shot) : 0);
    draw_text_in(count, RAT_FONT, TEXT_OWN_COLOURS, RAT_COUNT_X, RAT_COUNT_Y, clip, GA_DRAW_TEXT_LEFT);
    // Power values outside 0..3 are clamped to the nearest lamp.
    const int lamp = std::clamp<int>(rat.power, 0, RAT_LAMPS - 1);
    draw_sprite_clipped(panel_sprite(RAT_LAMP), row.x1 + RAT_LAMP_X[lamp], row.y1 + RAT_LAMP_Y, clip);
    const int dial = std::min(RAT_DIAL_STEPS - 1, rat.shots_left / RAT_DIAL_STEP);
    // With no special shots left, the dial shows only on ticks where tick % 4 is below 2, so it
    // blinks two frames on and two off.
    if (rat.shots_left > 0 || game_clock().tick % 4 < 2) {
        const PanelButton& end = control_panel_state().rat_row[PANEL_RAT_ROWS - 1];
        draw_sprite_clipped(panel_sprite(RAT_DIAL + dial), end.x1, end.y1 + RAT_DIAL_Y, clip);
    }
}

void draw_panel()
{
    ControlPanelState& s = control_panel_state();
    const GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
    // Draws entries until the zero-sprite entry that place_rows leaves at the end.
    const PanelButton* rows = table_rows(static_cast<PanelTable>(s.table));
    for (const PanelButton* r = rows; r->sprite; ++r)
        draw_row(*r, r->sprite);
    // The rat row has no balance, date or reputation marker.
    if (s.table != PANEL_TABLE_RAT) {
        draw_money();
        draw_date();
        draw_reputation_marker();
    }
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
    // The whole screen is marked dirty after a full panel draw.
    ui_hooks().mark_screen_dirty(0, 0, screen.screen_width, screen.screen_height, DIRTY_FRAMES);
    // Drawn last so the pressed sprite lies over the normal one.
    draw_tutorial_flash();
}

// The panel message: the pause text while paused, else a set message until
// its frames run out or the pointer comes onto the panel after its delay.
// True while one shows.
bool handle_panel_message(bool on_panel)
{
    // The delay counts down on every call, whatever is shown.
    ControlPanelState& s = control_panel_state();
    if (s.message_delay)
        --s.message_delay;
    int text = 0;
    int font = 1;
    // The pause text takes priority over a set message, in its own font, and has no frame limit.
    if (game_clock().paused) {
        text = PAUSE_MESSAGE;
        font = PAUSE_FONT;
    } else if (s.message) {
        // Dismissed when the pointer is on the panel after the delay, or when its frames have run
        // out; the redraw restores the panel beneath it.
        if ((on_panel && s.message_delay == 0) || s.message_frames == 0) {
            s.message = 0;
            s.redraw = 1;
            return false;
        }
        --s.message_frames;
        text = s.message;
    } else {
        return false;
    }
    // While the button row shows, nothing is drawn and false is returned, but a set message's
    // frames still count down.
    if (s.state != 1)
        return false;
    draw_strip();
    const UiRect& area = ui_rect(UI_RECT_PANEL_INFO);
    draw_text_in(ui_hooks().language_text(MESSAGE_SECTION, text), font, TEXT_OWN_COLOURS, area.x1, area.y1, area,
                 GA_DRAW_TEXT_LEFT);
    return true;
}

// The call kind 1..8 of a call index, 0 for none.
int call_kind(uint16_t index)
{
    const PlayerCall* c = player_call(index);
    // Restricting kinds to 1..PLAYER_CALL_KINDS keeps CALL_ICON_SPRITES[kind] within its table.
    return c && c->kind >= 1 && c->kind <= PLAYER_CALL_KINDS ? c->kind : 0;
}

// A slot's call as read from the saved call: its place byte is outside
// input, checked before it names a slot.
int call_slot(uint16_t index)
{
    const PlayerCall* c = player_call(index);
    return c && c->panel[0] < CALL_ICON_SLOTS ? c->panel[0] : CALL_ICON_NONE;
}

// Writes the call's place byte; does nothing when the index names no call.
void set_call_slot(uint16_t index, int slot)
{
    if (PlayerCall* c = player_call(index))
        c->panel[0] = static_cast<uint8_t>(slot);
}

// The slots follow the local player's calls: calls that still exist keep
// their order and close up over the places of vanished ones; the first call
// of each kind that holds no place yet takes the next, in the order of the
// places its record names (a call that found no place keeps none).
void rebuild_call_slots()
{
    // Called on every draw_call_icons, so the slots follow changes to the call lists each frame.
    ControlPanelState& s = control_panel_state();
    const int player = local_player();
    uint16_t wanted[CALL_ICON_SLOTS] = {};
    int count = 0;
    // Keeps, in slot order, the slots whose calls still exist and belong to the local player;
    // empty and vanished entries are skipped, which closes the gaps.
    for (const uint16_t index : s.slots) {
        const PlayerCall* c = player_call(index);
        if (call_kind(index) && c->player == player)
            wanted[count++] = index;
    }
    struct Newcomer {
        int slot;
        uint16_t index;
    };
    Newcomer heads[PLAYER_CALL_KINDS];
    int newcomers = 0;
    // Considers only each kind's list head. A head is skipped when it is no valid call, records no
    // place, or is already kept.
    for (int kind = 1; kind <= PLAYER_CALL_KINDS; ++kind) {
        const uint16_t head = list_head(player, LIST_FIRST_CALL + kind);
        if (!call_kind(head) || call_slot(head) == CALL_ICON_NONE ||
            std::find(wanted, wanted + count, head) != wanted + count)
            continue;
        heads[newcomers++] = Newcomer{call_slot(head), head};
    }
    // Stable sort, so heads recording the same place stay in kind order. For example, with two
    // calls kept and newcomers recording places 4 and 1, the one recording 1 takes place 2 and the
    // other takes place 3.
    std::stable_sort(heads, heads + newcomers, [](const Newcomer& a, const Newcomer& b) { return a.slot < b.slot; });
    for (int i = 0; i < newcomers && count < CALL_ICON_SLOTS; ++i)
        wanted[count++] = heads[i].index;
    // Unfilled places become 0. Each placed call's place byte is rewritten to its new slot, so
    // call_slot reads the new layout.
    for (int slot = 0; slot < CALL_ICON_SLOTS; ++slot) {
        s.slots[slot] = wanted[slot];
        if (wanted[slot])
            set_call_slot(wanted[slot], slot);
    }
}

void draw_blind()
{
    ControlPanelState& s = control_panel_state();
    const int x0 = strip_left();
    const int y = s.messages[SHARED_ROWS].y1;
    const UiRect clip = whole_screen();
    // A blind position of 0 draws nothing; the position counts the tiles shown.
    if (s.blind_position == 0)
        return;
    const GaSprite* left = panel_sprite(BLIND_LEFT);
    const GaSprite* tile = panel_sprite(BLIND_TILE);
    draw_sprite_clipped(left, x0, y, clip);
    int x = x0 + sprite_width(left);
    for (int i = 0; i < s.blind_position; ++i, x += sprite_width(tile))
        draw_sprite_clipped(tile, x, y, clip);
    // The right end appears only once the blind is fully open.
    if (s.blind_position >= BLIND_TILES)
        draw_sprite_clipped(panel_sprite(BLIND_RIGHT), x, y, clip);
}

// Moves the blind one frame along: it opens 2 tiles per call, waits BLIND_WAIT_FRAMES non-dropping
// calls, then closes 2 tiles per call. From closed, it needs BLIND_TILES / 2 rounded up calls to
// open fully.
void step_blind(bool dropping)
{
    ControlPanelState& s = control_panel_state();
    switch (s.blind_state) {
    case BLIND_OPENING:
        s.blind_position = static_cast<uint8_t>(std::min(BLIND_TILES, s.blind_position + 2));
        if (s.blind_position >= BLIND_TILES) {
            s.blind_state = BLIND_WAITING;
            s.blind_wait = BLIND_WAIT_FRAMES;
        }
        break;
    case BLIND_WAITING:
        // The wait does not count down while any icon is dropping, so the blind stays open through
        // a drop.
        if (dropping)
            break;
        if (s.blind_wait)
            --s.blind_wait;
        if (s.blind_wait == 0)
            s.blind_state = BLIND_CLOSING;
        break;
    case BLIND_CLOSING:
        s.blind_position = static_cast<uint8_t>(std::max(0, s.blind_position - 2));
        if (s.blind_position == 0)
            s.blind_state = BLIND_CLOSED;
        break;
    default:
        break;
    }
}

} // namespace

// Top line that centres text in an inclusive box. For y1 440, y2 459 and a font 12 high, (20 - 12
// + 1) / 2 = 4 gives 444; a font taller than the box still starts at the box's top, never above
// it.
int panel_text_top(int box_y1, int box_y2, int font_height)
{
    return box_y1 + std::max(0, (box_y2 - box_y1 + 1 - font_height + 1) / 2);
}

ControlPanelState& control_panel_state()
{
    // One state shared by every function in this file.
    static ControlPanelState state;
    return state;
}

void control_panel_state_reset()
{
    ControlPanelState& s = control_panel_state();
    // Starts on the message row (state 1) with no pressed entry.
    s = ControlPanelState{};
    s.state = 1;
    s.table = PANEL_TABLE_MESSAGES;
    s.blind_state = BLIND_CLOSED;
    s.redraw = 1;
    s.pressed_entry = PANEL_NO_BUTTON;
}

void request_control_panel_redraw() { control_panel_state().redraw = 1; }

// Sprite widths and heights set the places, so the panel sheet (or the rat sheet) must be loaded
// first. On the rat level only the rat row is built; otherwise both the button and message rows
// are built.
void layout_control_panel(int mode)
{
    ControlPanelState& s = control_panel_state();
    const int height = screen_height_of(mode);
    if (rat_level()) {
        fill_templates(s.rat_row, RAT_ROW, PANEL_RAT_ROWS);
        place_rows(s.rat_row, PANEL_RAT_ROWS, height);
        s.table = PANEL_TABLE_RAT;
    } else {
        fill_templates(s.buttons, BUTTON_ROW, PANEL_BUTTON_ROWS);
        place_rows(s.buttons, PANEL_BUTTON_ROWS, height);
        fill_message_row();
        place_rows(s.messages, PANEL_MESSAGE_ROWS, height);
        s.table = PANEL_TABLE_MESSAGES;
    }
    // The panel's top is the first entry's top edge. It is only changed by layout and by
    // update_control_panel's table choice.
    s.top = table_rows(static_cast<PanelTable>(s.table))[0].y1;
    s.state = 1;
    // Restarts the delay so a pointer already on the panel does not dismiss a message at once.
    s.message_delay = MESSAGE_START_DELAY;
    s.blind_state = BLIND_CLOSED;
    s.blind_position = 0;
    s.redraw = 1;
}

// Message 0 means none, since handle_panel_message tests s.message. A new message replaces the old
// one and restarts its frames.
void show_panel_message(int message)
{
    ControlPanelState& s = control_panel_state();
    s.message = static_cast<uint16_t>(message);
    s.message_frames = PANEL_MESSAGE_FRAMES;
    s.message_delay = MESSAGE_START_DELAY;
    s.redraw = 1;
}

void update_control_panel()
{
    ControlPanelState& s = control_panel_state();
    const bool rat = rat_level();
    // A top of 0 means no layout yet, and counts as off the panel.
    const bool on_panel = ga_screen().pointer_y >= s.top && s.top > 0;
    // A redraw is needed when the shown table no longer fits: the message row with the pointer on
    // the panel outside the rat level, or the button row with the pointer off it or on the rat
    // level.
    if ((s.state == 1 && on_panel && !rat) || (s.state == 2 && (!on_panel || rat)))
        s.redraw = 1;
    // A balance change keeps requesting redraws so draw_money can roll.
    if (!rat && s.shown_balance != local_balance())
        s.redraw = 1;
    // When the game mode is non-zero, the panel is redrawn every frame.
    if (s.redraw || ui_hooks().game_mode() != 0) {
        s.redraw = 0;
        // Rat level: rat row. Pointer off the panel or game paused: message row (state 1).
        // Otherwise: button row (state 2).
        if (rat) {
            s.table = PANEL_TABLE_RAT;
            s.state = 1;
        } else if (!on_panel || game_clock().paused) {
            s.table = PANEL_TABLE_MESSAGES;
            s.state = 1;
        } else {
            s.table = PANEL_TABLE_BUTTONS;
            s.state = 2;
        }
        s.top = table_rows(static_cast<PanelTable>(s.table))[0].y1;
        draw_panel();
    }
    // Marked dirty every frame, even when nothing was drawn.
    mark_panel_dirty();
    // Cleared here and set below only when a message takes the strip; draw_call_icons and
    // call_icon_tooltip read it.
    s.message_shown = 0;
    if (rat) {
        // The count, the lamp and the dial follow the shots: the row is
        // drawn again every frame.
        GaScreenSetGraphicsWindow(0, 0, ga_screen().buffer_width, ga_screen().buffer_height);
        for (const PanelButton* r = s.rat_row; r->sprite; ++r)
            draw_row(*r, r->sprite);
        draw_rat_panel();
        return;
    }
    if (handle_panel_message(on_panel && !rat)) {
        s.message_shown = 1;
        return;
    }
    // The strip, and the pointer info in it, belong to the message row only.
    if (s.state != 1)
        return;
    draw_strip();
    uint16_t thing = 0;
    const int kind = ui_hooks().pointer_action(&thing);
    draw_panel_info(kind, thing, ui_rect(UI_RECT_PANEL_INFO));
}

// Returns the entry under the pointer, or PANEL_NO_BUTTON. As a side effect it requests a redraw
// whenever the pointer is on the panel outside the rat level.
int panel_button_at_pointer()
{
    ControlPanelState& s = control_panel_state();
    const GaScreen& screen = ga_screen();
    if (screen.pointer_y < s.top || rat_level())
        return PANEL_NO_BUTTON;
    s.redraw = 1;
    for (int i = 0; i < PANEL_BUTTON_ROWS; ++i) {
        const PanelButton& r = s.buttons[i];
        // Both ends are inclusive and neighbours share an edge (x2 equals the next x1), so the
        // shared pixel goes to the left entry.
        if (r.sprite && r.x1 <= screen.pointer_x && screen.pointer_x <= r.x2)
            return i;
    }
    return PANEL_NO_BUTTON;
}

void draw_panel_button_down(int n)
{
    if (n < 0 || n >= PANEL_BUTTON_ROWS)
        return;
    ControlPanelState& s = control_panel_state();
    const PanelButton& r = s.buttons[n];
    // Only pressable entries with a pressed sprite can show pressed.
    if (r.kind != PANEL_PRESSABLE || !r.pressed_sprite)
        return;
    const GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
    draw_row(r, r.pressed_sprite);
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
    // Only the entry's own rectangle is marked dirty.
    ui_hooks().mark_screen_dirty(r.x1, r.y1, r.x2, r.y2, DIRTY_FRAMES);
    // The redraw makes the next update draw the normal sprite back.
    s.redraw = 1;
}

// Tool modes during which the build, furnish and hire windows are refused.
bool building_busy(int tool)
{
    return tool == ACTION_MARK_OUT || tool == ACTION_PLACE_DOOR || tool == 3 || tool == TOOL_EDIT_WAIT ||
           tool == ACTION_BUILD_WALLS;
}

namespace {

// Posts a local command; both arguments default to 0.
void post(uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0) { ui_hooks().post_local_command(code, a1, a2); }

bool has_research_room() { return list_head(local_player(), LIST_FIRST_ROOM + ROOM_KIND_RESEARCH) != 0; }

// A build command and the plain pointer, or a refusal.
bool open_build_window(uint8_t code, int tool)
{
    // Posting the command also returns the pointer to ACTION_NONE.
    if (building_busy(tool))
        return false;
    post(code);
    interface_hooks().set_cursor_for_action(ACTION_NONE);
    return true;
}

// Refused while a room edit window is open, or while a furnish window is past its choosing stage.
bool town_map_refused()
{
    const WindowState& w = window_state();
    return w.open_kind == WINDOW_ROOM_EDIT || (w.open_kind == WINDOW_FURNISH && w.stage != FURNISH_STAGE_CHOOSING);
}

// Returns true when the entry acted, which answer turns into a click; false gives the refused
// sound.
bool entry_action(int n, int tool)
{
    switch (n) {
    case PANEL_BANK:
        post(CMD_OPEN_DIALOG, DIALOG_BANK_MANAGER);
        return true;
    case PANEL_BUILD:
        return open_build_window(CMD_OPEN_BUILD_WINDOW, tool);
    case PANEL_FURNISH:
        return open_build_window(CMD_OPEN_CORRIDOR_FURNISH, tool);
    case PANEL_EDIT:
        // Editing needs no windows open and either no tool or the edit tool itself, which the
        // press then switches off.
        if (count_windows() != 0 || (tool != ACTION_NONE && tool != TOOL_EDIT_CHOOSE))
            return false;
        interface_hooks().set_cursor_for_action(tool == ACTION_NONE ? TOOL_EDIT_CHOOSE : ACTION_NONE);
        ui_hooks().clear_room_edit_selection();
        return true;
    case PANEL_HIRE:
        return open_build_window(CMD_OPEN_HIRE_WINDOW, tool);
    case PANEL_STAFF:
        post(CMD_OPEN_DIALOG, DIALOG_STAFF);
        return true;
    case PANEL_TOWN_MAP:
        if (town_map_refused())
            return false;
        ui_hooks().show_town_map();
        return true;
    case PANEL_CASEBOOK:
        post(CMD_OPEN_DIALOG, DIALOG_CASEBOOK);
        return true;
    // Refused while the local player has no research room.
    case PANEL_RESEARCH:
        if (!has_research_room())
            return false;
        post(CMD_OPEN_DIALOG, DIALOG_RESEARCH);
        return true;
    case PANEL_STATUS:
        post(CMD_OPEN_DIALOG, DIALOG_STATUS);
        return true;
    case PANEL_GRAPHS:
        post(CMD_OPEN_DIALOG, DIALOG_GRAPHS);
        return true;
    case PANEL_POLICY:
        post(CMD_OPEN_DIALOG, DIALOG_POLICY);
        return true;
    // The money display and any unlisted entry number do nothing.
    default: // the money display
        return false;
    }
}

// The redraw also removes a pressed sprite drawn for the press.
void answer(bool done)
{
    sound_hooks().play_world_sound(done ? Sound::CLICK : Sound::REFUSED);
    request_control_panel_redraw();
}

} // namespace

void panel_button_action(int n)
{
    const int tool = ui_hooks().tool_mode();
    // The wait mode refuses before the range check, so even an invalid entry number gets the
    // refused sound.
    if (tool == TOOL_EDIT_WAIT) {
        answer(false);
        return;
    }
    // An out-of-range entry number is ignored without any sound.
    if (n < 0 || n >= PANEL_BUTTON_ROWS)
        return;
    // The entry is recorded before its action runs, whether or not the action succeeds.
    control_panel_state().pressed_entry = static_cast<uint8_t>(n);
    answer(entry_action(n, tool));
}

void panel_button_alt_action(int n)
{
    if (ui_hooks().tool_mode() == TOOL_EDIT_WAIT) {
        answer(false);
        return;
    }
    // Only bank (bank statement) and hire (staff dialog) have alternate actions; every other entry
    // gets the refused sound.
    if (n == PANEL_BANK)
        post(CMD_OPEN_DIALOG, DIALOG_BANK_STATEMENT);
    else if (n == PANEL_HIRE)
        post(CMD_OPEN_DIALOG, DIALOG_STAFF);
    answer(n == PANEL_BANK || n == PANEL_HIRE);
}

// Calls of other players are ignored. The new-call sound plays for every local call, whether or
// not it finds a place.
void add_call_icon(uint16_t call)
{
    const PlayerCall* c = player_call(call);
    if (!c || !is_local_player(c->player))
        return;
    ControlPanelState& s = control_panel_state();
    // Takes the first empty place, not the one after the last call.
    int slot = 0;
    while (slot < CALL_ICON_SLOTS && s.slots[slot] != 0)
        ++slot;
    if (slot < CALL_ICON_SLOTS) {
        s.slots[slot] = call;
        set_call_slot(call, slot);
        if (PlayerCall* p = player_call(call))
            p->panel[1] = 1;
        // Opens the blind even if it is already opening or waiting.
        s.blind_state = BLIND_OPENING;
    } else {
        // When all places are full, the call is recorded as having no place.
        set_call_slot(call, CALL_ICON_NONE);
    }
    sound_hooks().play_world_sound(Sound::NEW_CALL);
}

void release_call_icon(uint16_t call)
{
    const PlayerCall* c = player_call(call);
    if (!c || !is_local_player(c->player))
        return;
    ControlPanelState& s = control_panel_state();
    // Closes up both the released call's place and any empty places before the last call. For
    // example, with five places holding A, empty, B, C, empty, releasing C gives A, B, C, empty,
    // empty after the first close-up, then A, B, empty, empty, empty, and the loop stops.
    int slot = 0;
    while (slot < CALL_ICON_SLOTS) {
        // Other occupied places are passed; the loop restarts at the same place after each
        // close-up to examine what moved into it.
        if (s.slots[slot] != call && s.slots[slot] != 0) {
            ++slot;
            continue;
        }
        // Close up: the places to the right move one left.
        for (int i = slot; i + 1 < CALL_ICON_SLOTS; ++i) {
            s.slots[i] = s.slots[i + 1];
            if (s.slots[i])
                set_call_slot(s.slots[i], i);
        }
        s.slots[CALL_ICON_SLOTS - 1] = 0;
        // A run of empty places would loop: stop once only empty ones are left.
        if (std::all_of(s.slots + slot, s.slots + CALL_ICON_SLOTS, [](uint16_t v) { return v == 0; }))
            break;
    }
}

// Rebuilds the slots from the place bytes saved in the call records, for example after loading a
// game.
void take_call_slots_from_records()
{
    ControlPanelState& s = control_panel_state();
    std::memset(s.slots, 0, sizeof s.slots);
    const int player = local_player();
    // Index 0 is skipped; it is the empty value held in slots.
    for (int i = 1; i < PLAYER_CALLS; ++i) {
        const auto index = static_cast<uint16_t>(i);
        const int slot = call_slot(index);
        if (!call_kind(index) || player_call(index)->player != player || slot == CALL_ICON_NONE)
            continue;
        const uint16_t there = s.slots[slot];
        // When two calls record the same place, the one with the lower sequence keeps it.
        if (there == 0 || player_call(there)->sequence > player_call(index)->sequence)
            s.slots[slot] = index;
    }
}

// Hidden on the rat level. Otherwise the slots are rebuilt, drop steps and the blind advance, and
// hovered_call_kind is left naming the kind under the pointer, 0 when none.
void draw_call_icons()
{
    if (rat_level())
        return;
    ControlPanelState& s = control_panel_state();
    rebuild_call_slots();
    s.hovered_call_kind = 0;
    const UiRect& area = ui_rect(UI_RECT_PANEL_CALLS);
    // The call area is split evenly; any remainder of the width goes unused at the right.
    const int slot_width = (area.x2 - area.x1 + 1) / CALL_ICON_SLOTS;
    const GaScreen& screen = ga_screen();
    // The message (the pause text among them) takes the strip: the icons
    // and the blind keep their places and steps but stay hidden under it,
    // out of reach of the pointer, until it ends.
    const bool shown = s.state == 1 && !s.message_shown;
    if (shown)
        draw_blind();
    bool dropping = false;
    for (int slot = 0; slot < CALL_ICON_SLOTS; ++slot) {
        const uint16_t index = s.slots[slot];
        PlayerCall* c = player_call(index);
        const int kind = call_kind(index);
        if (!c || !kind)
            continue;
        int x = area.x1 + slot * slot_width;
        int y = area.y1;
        // The drop-in step is outside input (a saved game): past the path it
        // counts as resting.
        int step = c->panel[1];
        // A step of 1..DROP_STEPS uses DROP_PATH[step - 1], so step 1 draws the icon 40 pixels
        // above its place.
        if (step > DROP_STEPS)
            step = 0;
        if (step > 0) {
            x += DROP_PATH[step - 1].dx;
            y += DROP_PATH[step - 1].dy;
            dropping = true;
            // After the last step the icon rests (step 0); steps advance even while icons are
            // hidden.
            c->panel[1] = static_cast<uint8_t>(step >= DROP_STEPS ? 0 : step + 1);
        }
        // Hidden icons are neither drawn nor hovered.
        if (!shown)
            continue;
        // A dropping icon comes out from under the strip's top edge.
        const GaSprite* icon = panel_sprite(CALL_ICON_SPRITES[kind]);
        UiRect clip = whole_screen();
        clip.y1 = static_cast<int16_t>(strip_top());
        // Clipping at the strip's top hides any part of the icon above the ledge.
        draw_sprite_clipped(icon, x, std::max(y, strip_top()), clip);
        // The hover test uses the icon's unclamped place on its drop path.
        if (screen.pointer_x >= x && screen.pointer_x < x + sprite_width(icon) && screen.pointer_y >= y &&
            screen.pointer_y < y + sprite_height(icon))
            s.hovered_call_kind = static_cast<uint8_t>(kind);
    }
    // A drop starts a closed blind opening; a blind already waiting is held open by step_blind
    // instead.
    if (dropping && s.blind_state == BLIND_CLOSED)
        s.blind_state = BLIND_OPENING;
    // The blind advances even while a message hides it.
    step_blind(dropping);
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
}

int clock_hand_sprite(int eighths)
{
    // The divisions that give the eighths can run past the table's end (an
    // emergency of 100 half-days is 12 eighths): kept within it.
    return CLOCK_GAUGE[std::clamp(eighths, 0, CLOCK_GAUGE_SIZE - 1)];
}

namespace {

// What the alarm clock and the cover-up icon show for the hospital, and
// where they stand.
struct ClockIcons {
    // The clock shows for a running emergency, an opening countdown outside the tutorial, a
    // running cover-up, a due inspection, or an emergency state above 1.
    bool shown;     // the clock
    bool emergency; // the clock counts the emergency down
    bool coverup;   // the cover-up's time runs
    // Stays 0 when only an inspection or the emergency state shows the clock.
    int eighths;    // for the hand
    UiRect clock;
    // Set whenever a cover-up is running, even with no time left.
    UiRect cover; // empty while no cover-up runs
};

ClockIcons clock_icons(const Rodadezi& r)
{
    ClockIcons c{};
    c.emergency = r.emergency_time_left > 0;
    c.coverup = r.coverup_running && r.coverup_time_left > 0;
    const bool countdown = r.opening_countdown > 0 && !tutorial_state().running;
    c.shown = c.emergency || countdown || c.coverup || r.inspection_due || r.emergency_state > 1;
    // Priority: emergency, then cover-up, then countdown. An emergency with 40 half-days left
    // gives 5 eighths, gauge sprite 7, and no ring, since the ring needs more than 5.
    if (c.emergency)
        c.eighths = r.emergency_time_left / EMERGENCY_EIGHTH;
    else if (c.coverup)
        c.eighths = r.coverup_time_left / EMERGENCY_EIGHTH;
    else if (countdown)
        c.eighths = r.opening_countdown / COUNTDOWN_EIGHTH;
    c.clock = ui_rect(UI_RECT_PANEL_CLOCK);
    if (r.coverup_running) {
        // Beside the clock, shifted by the clock's width when both run.
        const GaSprite* icon = watch_sprite(COVER_UP_ICON);
        // When an emergency also runs, the icon is shifted right by the face's width so it stands
        // beside the clock.
        const int x = c.clock.x1 + (c.emergency ? sprite_width(watch_sprite(CLOCK_FACE)) : 0);
        c.cover = UiRect{static_cast<int16_t>(x), c.clock.y1, static_cast<int16_t>(x + sprite_width(icon) - 1),
                         static_cast<int16_t>(c.clock.y1 + sprite_height(icon) - 1)};
    }
    return c;
}

// Inclusive on every side. A rectangle with x2 not above x1 holds nothing, so the zeroed cover
// rectangle never matches.
bool holds(const UiRect& r, int x, int y) { return r.x2 > r.x1 && x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

} // namespace

// Hidden on the rat level and when the local player has no record.
void draw_control_panel()
{
    if (rat_level())
        return;
    const Rodadezi* r = local_hospital();
    if (!r)
        return;
    ControlPanelState& s = control_panel_state();
    const ClockIcons icons = clock_icons(*r);
    if (!icons.shown) {
        s.clock_hover = 0;
        return;
    }
    const UiRect& place = icons.clock;
    const UiRect clip = whole_screen();
    const GaScreen& screen = ga_screen();
    const bool over = holds(place, screen.pointer_x, screen.pointer_y);
    // The sound plays only on the frame the pointer first comes over the clock.
    if (over && !s.clock_hover)
        sound_hooks().play_world_sound(Sound::ROW_CHANGED);
    s.clock_hover = over ? 1 : 0;
    // The pressed face lasts one draw: the flag is cleared right after it is read.
    const GaSprite* face = watch_sprite(s.clock_pressed ? CLOCK_PRESSED : over ? CLOCK_LIT : CLOCK_FACE);
    s.clock_pressed = 0;
    draw_sprite_clipped(face, place.x1, place.y1, clip);
    // The hand sprite is drawn over the face at the same place.
    draw_sprite_clipped(watch_sprite(clock_hand_sprite(icons.eighths)), place.x1, place.y1, clip);
    if (icons.eighths > CLOCK_RING_EIGHTHS)
        draw_sprite_clipped(watch_sprite(CLOCK_RING), place.x1, place.y1, clip);
    if (r->coverup_running) {
        // Translucent once the inspector is on his way.
        GaScreen& g = ga_screen();
        // The draw flags are restored after the icon so later drawing stays opaque.
        const uint16_t kept = g.draw_flags;
        if (r->inspector_thing)
            g.draw_flags = GA_DRAW_TRANSLUCENT;
        draw_sprite_clipped(watch_sprite(COVER_UP_ICON), icons.cover.x1, icons.cover.y1, clip);
        g.draw_flags = kept;
    }
    // The dirty area reaches a face's width past the clock to cover the cover-up icon beside it.
    ui_hooks().mark_screen_dirty(place.x1, place.y1, place.x2 + 1 + sprite_width(face), place.y2 + 1, DIRTY_FRAMES);
    GaScreenSetGraphicsWindow(0, 0, screen.buffer_width, screen.buffer_height);
}

// Shows the pressed face on the next draw_control_panel only.
void press_panel_clock() { control_panel_state().clock_pressed = 1; }

int panel_icon_at(int x, int y)
{
    const Rodadezi* r = local_hospital();
    if (!r || rat_level())
        return PANEL_ICON_NONE;
    const ClockIcons icons = clock_icons(*r);
    // The cover-up icon is tested first, so it wins where the two overlap.
    if (r->coverup_running && holds(icons.cover, x, y))
        return PANEL_ICON_COVER_UP;
    if (icons.shown && holds(icons.clock, x, y))
        return PANEL_ICON_CLOCK;
    return PANEL_ICON_NONE;
}

void reputation_tooltip(const Hotspot*)
{
    constexpr int INTERFACE_SECTION = 31;
    constexpr int TEXT_REPUTATION = 36;
    const Rodadezi* r = local_hospital();
    char text[96];
    // The reputation label followed by its number in brackets, with 0 when there is no record.
    std::snprintf(text, sizeof text, "%s (%d)", ui_hooks().language_text(INTERFACE_SECTION, TEXT_REPUTATION),
                  r ? static_cast<int>(r->reputation) : 0);
    set_tooltip_text(text);
}

// A call icon's place in the strip: the tooltip of the call resting there,
// none for an empty place or while the strip is hidden.
void call_icon_tooltip(const Hotspot* row)
{
    constexpr int INTERFACE_SECTION = 31;
    constexpr int TEXT_FIRST_CALL = 240;
    const ControlPanelState& s = control_panel_state();
    // The hotspot's argument is the slot; an out-of-range argument gives no call.
    const int kind = row && row->argument < CALL_ICON_SLOTS ? call_kind(s.slots[row->argument]) : 0;
    const bool shown = s.state == 1 && !s.message_shown && !rat_level();
    // Empty text when there is no call or the strip is hidden, matching draw_call_icons' rule for
    // showing icons.
    set_tooltip_text(kind && shown ? ui_hooks().language_text(INTERFACE_SECTION, TEXT_FIRST_CALL + kind - 1) : "");
}

void clock_tooltip(const Hotspot*)
{
    constexpr int INTERFACE_SECTION = 31;
    constexpr int TEXT_COUNTDOWN = 237;
    constexpr int TEXT_EMERGENCY = 238;
    constexpr int TEXT_COVER_UP = 239;
    const Rodadezi* r = local_hospital();
    // Same priority as the hand: emergency, then cover-up, then countdown. A clock shown only for
    // an inspection or emergency state gets empty text.
    int text = 0;
    if (r && r->emergency_time_left > 0)
        text = TEXT_EMERGENCY;
    else if (r && r->coverup_running && r->coverup_time_left > 0)
        text = TEXT_COVER_UP;
    else if (r && r->opening_countdown > 0)
        text = TEXT_COUNTDOWN;
    set_tooltip_text(text ? ui_hooks().language_text(INTERFACE_SECTION, text) : "");
}
