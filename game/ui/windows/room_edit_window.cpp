/*
 * Runs the room edit window while the local player marks out, walls and furnishes a room:
 * set_build_mode chooses which of the four buttons are disabled (WindowState::choice) or shown in
 * their other look (::item) and picks the hint; room_edit_click turns presses into build commands;
 * draw_room_edit draws the buttons, room name, hint and, from the furnish stage on, the list of
 * kinds still to place. check_object_placement runs once a frame during placement, caches its last
 * test in EditWindowState and draws the preview. Layout comes from the HIGH or LOW table, chosen
 * by high_tables().
 */
#include "game/ui/windows/room_edit_window.h"

#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/ui/build_window_parts.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprints.h"
#include "game/world/furnishing.h"
#include "game/world/held_objects.h"
#include "game/world/interface_hooks.h"
#include "game/world/object_fit.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/placement_area.h"
#include "game/world/plants.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/lines.h"
#include "library/screen.h"

namespace {

constexpr int TEXT_HINTS = 2;
constexpr int TEXT_ROOM_NAMES = 13;
constexpr int TEXT_OBJECT_NAMES = 1;
constexpr int TEXT_WINDOW = 15;
// Section 15: the four buttons' tooltips from entry 15.
constexpr int TIP_FIRST_BUTTON = 15;
constexpr int HINT_MARK_OUT = 10;
constexpr int HINT_DOOR = 11;
constexpr int HINT_WALLS = 12;
constexpr int HINT_OBJECTS = 13;
constexpr int HINT_COMPLETE = 14;
constexpr int HINT_PICK_UP = 15;
constexpr int HINT_CORRIDOR = 16;
constexpr int FONT_PLAIN = 1;
constexpr int FONT_LIT = 2;
constexpr int DIRTY_FRAMES = 3;
constexpr int ROOM_WITHOUT_PLACEMENT_TESTS = 6;
// The object kind's flag: it may stand in rooms as well as corridors.
constexpr uint8_t SELECT_IN_ROOMS = SELECT_INSIDE;

// Pixel layout of the window, relative to its corner, for one screen size. For example, the high
// table puts the list at x 6 and y 100, with a 3-pixel top piece and 14-pixel rows.
struct Places {
    int first_button;
    int list_rows;
    int list_x, list_top; // the list's pieces from the window's corner
    int top_height, row_height, bottom_height;
    int row_sprite, bottom_sprite, top_sprite, flash_sprite;
    int name_y, hint_x, hint_y, text_x, text_y;
    int title_x, title_width;
};
constexpr Places HIGH{
    EDIT_FIRST_BUTTON_HIGH, EDIT_LIST_ROWS_HIGH, 6, 100, 3, 14, 5, 18, 19, 20, 21, 8, 10, 28, 6, 3, 6, 178};
constexpr Places LOW{
    EDIT_FIRST_BUTTON_LOW, EDIT_LIST_ROWS_LOW, 3, 30, 2, 8, 3, 718, 719, 720, 721, 3, 0, 0, 3, 1, 3, 89};
// Each drawing and click routine reads this on every call, so a change of tables takes effect on
// the next frame.
const Places& places() { return high_tables() ? HIGH : LOW; }

// Kind 0 means nothing is being placed, so valid kinds run from 1 to OBJECT_KIND_COUNT - 1.
bool kind_ok(int kind) { return kind > 0 && kind < OBJECT_KIND_COUNT; }

uint16_t room_being_built() { return blueprint_room(local_player()); }

bool room_has_objects(uint16_t room)
{
    // A null record and a room with first_object 0 both count as having no objects.
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    return r && r->first_object != 0;
}

void set_flag(uint8_t bit, bool on)
{
    WindowState& w = window_state();
    // Sets or clears only the given bit and leaves the other window flags as they are.
    w.flags = static_cast<uint8_t>(on ? w.flags | bit : w.flags & ~bit);
}

// The kinds the list shows: those still to place, in kind order, at most
// `most`.
int listed_kinds(int kinds[], int most)
{
    int n = 0;
    // Kind 0 is skipped, so the list never shows the empty kind; counting stops at `most`, which
    // callers pass as the number of rows that fit.
    for (int kind = 1; kind < OBJECT_KIND_COUNT && n < most; ++kind)
        if (placement_state().to_place[kind])
            kinds[n++] = kind;
    return n;
}

// A button drawn with another of its sprites over the one the window
// system drew.
void draw_button_look(const Window* window, int number, bool disabled)
{
    const Button* b = window_button(const_cast<Window*>(window), number);
    if (!b)
        return;
    // The disabled and active looks each carry their own sprite and offset, so the two looks may
    // sit in different places.
    const int sprite = disabled ? b->disabled_sprite : b->active_sprite;
    const int x = disabled ? b->disabled_x : b->active_x;
    const int y = disabled ? b->disabled_y : b->active_y;
    draw_sprite_clipped(ui_hooks().window_sprite(sprite), window->x + x, window->y + y, ui_rect(UI_RECT_GAME_AREA));
}

// Called each frame while the left button is held over a row; the early return keeps a held button
// from restarting placement of the kind already in hand.
void pick_row(int kind)
{
    WindowState& w = window_state();
    PlacementState& s = placement_state();
    // The click sound plays only when the kind changes, so holding the button on the same row
    // stays silent.
    if (kind != w.edit_object_kind)
        play_build_sound(Sound::CLICK);
    // In pick-up mode the same kind is still restarted, which brings the window back to furnish
    // mode.
    if (kind == w.edit_object_kind && s.place_kind == kind && w.stage != BUILD_MODE_PICK_UP)
        return;
    w.edit_object_kind = static_cast<uint8_t>(kind);
    // Placement keeps the current mode and room and changes only the kind.
    begin_object_placement(kind, s.place_mode, s.place_room, 0);
    set_build_mode(BUILD_MODE_FURNISH);
}

// Returns the list's end (relative to the window's corner).
int draw_list(const Window* window)
{
    const Places& p = places();
    EditWindowState& e = edit_window_state();
    WindowState& w = window_state();
    // Sized for the larger table; listed_kinds fills at most p.list_rows entries, which the LOW
    // table keeps at 6.
    int kinds[EDIT_LIST_ROWS_HIGH];
    const int rows = listed_kinds(kinds, p.list_rows);
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    const GaScreen& s = ga_screen();
    // Pointer position relative to the window's corner, taken from the screen pointer minus the
    // graphics window origin and the window position.
    const int px = s.pointer_x - s.window_x - window->x;
    const int py = s.pointer_y - s.window_y - window->y;
    // Rows start under the top piece; at the high size the first row is at 100 + 3 = 103, and row
    // i is at 103 + 14i.
    const int first_row = p.list_top + p.top_height;
    const int32_t before = e.hovered_row;
    // hovered_row holds an object kind, not a row index, so the sound test below sees a change
    // only when the pointer reaches a different kind.
    e.hovered_row = -1;
    for (int i = 0; i < rows; ++i) {
        const int y = first_row + i * p.row_height;
        draw_sprite_clipped(ui_hooks().window_sprite(p.row_sprite), window->x + p.list_x, window->y + y, area);
        // The hit area spans title_width, which is wider than the row sprite's start, and each
        // row's full height.
        if (px >= p.list_x && px < p.list_x + p.title_width && py >= y && py < y + p.row_height)
            e.hovered_row = kinds[i];
    }
    // With 3 rows at the high size the bottom piece sits at 103 + 3 * 14 = 145; the function then
    // returns 145 + 5 = 150.
    const int end = first_row + rows * p.row_height;
    draw_sprite_clipped(ui_hooks().window_sprite(p.bottom_sprite), window->x + p.list_x, window->y + end, area);
    // The top piece is drawn after the rows so that it lies over their upper edge.
    draw_sprite_clipped(ui_hooks().window_sprite(p.top_sprite), window->x + p.list_x, window->y + p.list_top, area);
    if (e.hovered_row != before && e.hovered_row != -1)
        play_build_sound(Sound::ROW_CHANGED);
    if (e.hovered_row != -1 && s.held_left)
        pick_row(e.hovered_row);
    // Keeps the count of listed kinds in step with what was drawn, capped at the rows that fit.
    placement_state().kinds_to_place = static_cast<uint8_t>(rows);
    // Gets the palette entry closest to this colour for the selected row's outline.
    const uint8_t outline = ui_hooks().nearest_colour(63, 63, 0);
    for (int i = 0; i < rows; ++i) {
        const int y = window->y + first_row + i * p.row_height;
        // The kind being placed gets a one-pixel box drawn on the row's four edges.
        if (kinds[i] == w.edit_object_kind) {
            const int x1 = window->x + p.list_x;
            const int x2 = x1 + p.title_width - 1;
            const int y2 = y + p.row_height - 1;
            GaDrawLine(x1, y, x2, y, outline);
            GaDrawLine(x1, y2, x2, y2, outline);
            GaDrawLine(x1, y, x1, y2, outline);
            GaDrawLine(x2, y, x2, y2, outline);
        }
        const ObjectType* type = object_type(kinds[i]);
        const int font = kinds[i] == e.hovered_row ? FONT_LIT : FONT_PLAIN;
        // Text y is relative to the window, because draw_window_text adds the window's corner
        // itself.
        const int ty = first_row + i * p.row_height + p.text_y;
        if (type)
            draw_window_text(window, section_text(TEXT_OBJECT_NAMES, type->text), font, p.list_x + p.text_x, ty);
        char count[8];
        std::snprintf(count, sizeof count, "%d", placement_state().to_place[kinds[i]]);
        // The counter is right-aligned by position: at the high size it starts at 6 + 178 - 24 =
        // 160.
        draw_window_text(window, count, font, p.list_x + p.title_width - 4 * p.text_x, ty);
    }
    return end + p.bottom_height;
}

// The placement test's cell for the pointer's, by placement mode: pulled
// inside the room with its companion, on the wall the pointer faces, or
// the cell itself.
uint16_t candidate_cell(uint16_t pointer, const PartnerObject* partner, const PartnerPlace* place)
{
    PlacementState& s = placement_state();
    // The grab offset moves the object's cell away from the pointer's cell.
    const int offset = interface_hooks().pointer_grab_offset();
    switch (s.place_mode) {
    case PLACE_IN_ROOM: {
        // Clamping keeps the whole footprint inside the room for this kind and orientation.
        uint16_t c = clamp_object_to_room(pointer, offset, s.place_kind, s.place_orientation);
        if (partner && place) {
            const uint16_t with = static_cast<uint16_t>(c + place->offset);
            // The companion is clamped on its own, and the main object is moved by the same
            // amount. For example, if the companion is pulled one cell back, the main cell moves
            // one cell back too, so their spacing stays the same.
            const uint16_t kept = clamp_object_to_room(with, 0, partner->kind, place->orientation);
            c = static_cast<uint16_t>(c + (kept - with));
        }
        return c;
    }
    case PLACE_ON_WALL:
        return choose_wall_side(pointer, s.place_kind);
    default:
        return static_cast<uint16_t>(pointer + offset);
    }
}

// The main object is tested first. A companion is tested only when the main test passes, at the
// cell offset from c by the companion's place.
bool test_at(uint16_t c, const PartnerObject* partner, const PartnerPlace* place)
{
    const PlacementState& s = placement_state();
    const int player = local_player();
    bool valid = can_place_object(c, s.place_kind, s.place_orientation, player) != 0;
    const uint16_t c2 = partner && place ? static_cast<uint16_t>(c + place->offset) : 0;
    if (valid && partner && place)
        valid = can_place_object(c2, partner->kind, place->orientation, player) != 0;
    if (!valid)
        return false;
    // In corridor mode the result depends on what lies under the cell, not on the blueprint room.
    if (s.place_mode == PLACE_CORRIDOR) {
        const Room* room = room_at_tile(c);
        if (!room)
            return check_object_neighbours(c, s.place_kind, s.place_orientation, player) != 0;
        const ObjectType* type = object_type(s.place_kind);
        // Inside a room, only object kinds flagged for rooms are allowed, and never in room kind
        // 6. The room's index comes from the record's position in room_table().
        if (room->kind != ROOM_WITHOUT_PLACEMENT_TESTS && type && (type->select_flags & SELECT_IN_ROOMS))
            return test_object_placement(c, s.place_kind, s.place_orientation,
                                         static_cast<uint16_t>(room - room_table())) != 0;
        // Any other room refuses the object in corridor mode.
        return false;
    }
    // Outside corridor mode the blueprint room decides, with the companion's cell, kind and
    // orientation, or 0 when there is none.
    return object_fits_in_room(s.place_room, c, s.place_kind, s.place_orientation, c2, partner ? partner->kind : 0,
                               place ? place->orientation : 0) != 0;
}

// The frame a kind is previewed with: its start row for the orientation;
// a burning object or a plant the local player has picked up shows as it
// is, in its burning stage or with its leaves as dry as they were.
void draw_at(int kind, int orientation, uint16_t cell, bool grey)
{
    const ObjectType* type = object_type(kind);
    // The animation start entry is the kind's base animation plus the orientation.
    const AnimStart* start = type ? anim_start(static_cast<uint32_t>(type->anim + orientation)) : nullptr;
    const int player = local_player();
    // Only burners and plants look for a held object; -1 means none is held.
    const int entry = kind == OBJECT_BURNER || kind == OBJECT_PLANT ? held_object_of_kind(player, kind) : -1;
    const Thing* held = entry >= 0 ? thing_record(held_entry(player, entry)) : nullptr;
    if (held && kind == OBJECT_BURNER) {
        // The burning animation is offset by burn stage and orientation. If that entry is missing,
        // the normal start frame stays.
        if (const AnimStart* stage =
                anim_start(static_cast<uint32_t>(ANIM_BURNING + held->object.burn_stage + orientation)))
            start = stage;
    } else if (held && kind == OBJECT_PLANT && start) {
        ui_hooks().draw_frame_at_cell(plant_frame_for_water(held_entry(player, entry)), start->mirror != 0, cell, grey);
        return;
    }
    if (start)
        ui_hooks().draw_frame_at_cell(start->frame, start->mirror != 0, cell, grey);
}

} // namespace

EditWindowState& edit_window_state()
{
    // hovered_row starts at -1, meaning no row is hovered; reset writes the same values.
    static EditWindowState state{0, -1, 0, 0, 0, 0, 0};
    return state;
}

void edit_window_state_reset() { edit_window_state() = EditWindowState{0, -1, 0, 0, 0, 0, 0}; }

// The fourth of the four buttons, next: for example 9 + 3 = 12 at the high size.
int edit_confirm_button() { return places().first_button + 3; }

void open_edit_window()
{
    // Any window already open, this one included, stops the call, so opening twice does not reload
    // the sprites.
    if (window_state().open_kind != WINDOW_NONE)
        return;
    close_game_windows();
    window_state().open_kind = WINDOW_ROOM_EDIT;
    ui_hooks().load_window_sprites(WINDOW_ROOM_EDIT, 1);
}

void set_build_mode(int mode)
{
    WindowState& w = window_state();
    EditWindowState& e = edit_window_state();
    // Each call clears item, so no button keeps its alternate look from the previous mode.
    w.stage = static_cast<uint16_t>(mode);
    w.item = 0;
    switch (mode) {
    case BUILD_MODE_MARK_OUT:
    case BUILD_MODE_WINDOWS:
        // Leave and next stay enabled; furnish and pick up are disabled.
        w.choice = EDIT_FURNISH | EDIT_PICK_UP;
        break;
    case BUILD_MODE_DOOR:
    case BUILD_MODE_CORRIDOR:
        // Only leave stays enabled in these modes.
        w.choice = EDIT_FURNISH | EDIT_PICK_UP | EDIT_NEXT;
        if (mode == BUILD_MODE_CORRIDOR)
            w.chosen_room_kind = ROOM_CORRIDOR;
        break;
    case BUILD_MODE_PICK_UP:
    case BUILD_MODE_FURNISH: {
        if (mode == BUILD_MODE_PICK_UP)
            w.item = EDIT_PICK_UP;
        const uint16_t room = room_being_built();
        w.choice = 0;
        // Pick up is disabled for corridors and for rooms with no objects to pick up.
        if (w.chosen_room_kind == ROOM_CORRIDOR || !room_has_objects(room))
            w.choice |= EDIT_PICK_UP;
        if (w.chosen_room_kind != ROOM_CORRIDOR) {
            // Next stays disabled until the room holds its required objects. The complete flag is
            // updated on every furnish or pick-up call, and furnish mode keeps the hint chosen
            // here.
            const bool complete = room_has_required_objects(room) != 0;
            if (!complete)
                w.choice |= EDIT_NEXT;
            e.hint = complete ? HINT_COMPLETE : HINT_OBJECTS;
            set_flag(WINDOW_FLAG_ROOM_COMPLETE, complete);
        }
        break;
    }
    default:
        break;
    }
    // Runs after the switch, so in pick-up mode this hint replaces the complete or objects hint
    // set above.
    if (mode == BUILD_MODE_MARK_OUT)
        e.hint = HINT_MARK_OUT;
    else if (mode == BUILD_MODE_DOOR)
        e.hint = HINT_DOOR;
    else if (mode == BUILD_MODE_WINDOWS)
        e.hint = HINT_WALLS;
    else if (mode == BUILD_MODE_CORRIDOR)
        e.hint = HINT_CORRIDOR;
    else if (mode == BUILD_MODE_PICK_UP)
        e.hint = HINT_PICK_UP;
    // A mode change can open the window, but only when no other window is open.
    if (w.open_kind != WINDOW_ROOM_EDIT)
        open_edit_window();
}

void show_room_kind(int room_kind) { window_state().chosen_room_kind = static_cast<uint8_t>(room_kind); }

void show_object_kind(int object_kind) { window_state().edit_object_kind = static_cast<uint8_t>(object_kind); }

void set_single_object_move(int on) { edit_window_state().single_move = static_cast<uint8_t>(on != 0); }

void clear_build_lists()
{
    WindowState& w = window_state();
    w.item = 0;
    w.chosen_room_kind = 0;
    w.edit_object_kind = 0;
    std::memset(room_menu_state().offer_list, 0, OFFER_LIST_SIZE);
}

void return_to_room_edit(int keep_old)
{
    // Other windows and the furnish window are closed first, because open_edit_window does nothing
    // while any window is open.
    close_game_windows();
    interface_hooks().close_window_of_kind(WINDOW_FURNISH);
    open_edit_window();
    PlacementState& s = placement_state();
    if (keep_old) {
        // keep_old restores the per-kind counts from the backup, and the byte after those counts
        // restores the number of listed kinds.
        std::memcpy(s.to_place, s.placement_backup, sizeof s.to_place);
        s.kinds_to_place = s.placement_backup[OBJECT_KIND_COUNT];
    } else {
        add_held_objects();
    }
    // first_object_to_place returns 0 when nothing is left; otherwise placement resumes in the
    // built room with that kind.
    if (const int kind = first_object_to_place()) {
        begin_object_placement(kind, PLACE_IN_ROOM, room_being_built(), 0);
    } else {
        interface_hooks().set_cursor_for_action(ACTION_NONE);
        count_objects_to_place();
    }
}

EditRowText room_edit_row_text(bool high)
{
    const Places& p = high ? HIGH : LOW;
    // Gives the name x, counter x and right edge, matching draw_list: high 12, 160, 184; low 6,
    // 80, 92.
    return {p.list_x + p.text_x, p.list_x + p.title_width - 4 * p.text_x, p.list_x + p.title_width};
}

void room_edit_click(Window* window, Button*)
{
    WindowState& w = window_state();
    const int first = places().first_button;
    int n = 1;
    // Buttons are numbered from 1 in the window's list, so only numbers first to first + 3 are
    // these four.
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++n) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)) || n < first || n >= first + 4)
            continue;
        // Maps button position to its bit: leave 1, furnish 2, pick up 4, next 8.
        const uint16_t bit = static_cast<uint16_t>(1u << (n - first));
        // A disabled button, with its bit set in choice, ignores the press.
        if (w.choice & bit)
            continue;
        switch (bit) {
        case EDIT_LEAVE:
            ui_hooks().post_leave_build_command();
            play_build_sound(Sound::CLOSE);
            break;
        case EDIT_FURNISH:
            post_build_command(CMD_RESUME_FURNISH, 0, 0);
            play_build_sound(Sound::CLICK);
            break;
        case EDIT_PICK_UP:
            interface_hooks().set_cursor_for_action(ACTION_PICK_UP_OBJECTS);
            set_build_mode(BUILD_MODE_PICK_UP);
            // Clears the selected kind so no list row stays outlined while picking up.
            w.edit_object_kind = 0;
            play_build_sound(Sound::CLICK);
            break;
        default: // next
            // What next does depends on the build stage. In door or corridor mode next is
            // disabled, so it never gets here.
            if (w.stage == BUILD_MODE_MARK_OUT) {
                post_build_command(CMD_CONFIRM_BLUEPRINT, 0, 0);
                interface_hooks().set_cursor_for_action(ACTION_NONE);
            } else if (w.stage == BUILD_MODE_WINDOWS) {
                post_build_command(CMD_BUILD_WALLS, w.chosen_room_kind, 0);
                play_build_sound(Sound::CONFIRM);
            } else if (w.stage == BUILD_MODE_FURNISH || w.stage == BUILD_MODE_PICK_UP) {
                post_build_command(CMD_FINISH_ROOM, 0, 0);
                play_build_sound(Sound::CONFIRM);
            }
            break;
        }
    }
}

void draw_room_edit(Window* window)
{
    if (!window)
        return;
    const Places& p = places();
    const WindowState& w = window_state();
    // The flash is drawn only when the tutorial points at one of the four buttons.
    const int flashed = w.tutorial_button - p.first_button;
    if (flashed >= 0 && flashed < 4)
        draw_tutorial_flash(window, w.tutorial_button, p.flash_sprite);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_ROOM_EDIT);
    for (int i = 0; i < 4; ++i) {
        // The disabled look wins over the alternate look when both bits are set.
        if (w.choice & (1u << i))
            draw_button_look(window, p.first_button + i, true);
        else if (w.item & (1u << i))
            draw_button_look(window, p.first_button + i, false);
    }
    if (const RoomType* type = w.chosen_room_kind ? room_type(w.chosen_room_kind) : nullptr) {
        const char* name = section_text(TEXT_ROOM_NAMES, type->name_text);
        // Centred in the title area: a name 50 pixels wide at the high size starts at 6 + (178 -
        // 50) / 2 = 70.
        const int x = p.title_x + (p.title_width - window_text_width(name, FONT_PLAIN)) / 2;
        draw_window_text(window, name, FONT_PLAIN, x, p.name_y - (high_tables() ? 4 : 1));
    }
    // The hint is drawn only at the high size, in a width of 178 - 2 * (10 - 6) = 170.
    if (high_tables())
        draw_window_text_wrapped(window, section_text(TEXT_HINTS, edit_window_state().hint), FONT_PLAIN, p.hint_x,
                                 p.hint_y, p.title_width - 2 * (p.hint_x - p.title_x));
    int height = p.list_top;
    // Without the list, the window ends at list_top; otherwise it ends at the list's bottom piece.
    if (w.stage >= BUILD_MODE_FURNISH)
        height = draw_list(window);
    // The height is set on every frame, so the window grows and shrinks with the number of listed
    // kinds.
    window->height = static_cast<uint16_t>(height);
    ui_hooks().mark_screen_dirty(window->x, window->y, window->x + window->width, window->y + window->height,
                                 DIRTY_FRAMES);
    // The texts leave the graphics window on their clips; the pointer is
    // read relative to it.
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

void room_edit_tip(const Hotspot* row)
{
    if (row && row->argument < 4)
        set_tooltip_text(section_text(TEXT_WINDOW, TIP_FIRST_BUTTON + row->argument));
}

bool check_object_placement(uint16_t pointer_cell, uint16_t* cell, uint8_t* kind, uint8_t* orientation)
{
    PlacementState& s = placement_state();
    EditWindowState& e = edit_window_state();
    // With no valid kind there is nothing to test or draw, and the outputs are left untouched.
    if (!kind_ok(s.place_kind))
        return false;
    const PartnerObject* partner = object_partner(s.place_kind);
    // The companion's place is chosen by the main object's orientation; TABLE_NONE means this
    // orientation has no companion.
    const PartnerPlace* place = partner ? &partner->places[s.place_orientation % OBJECT_ORIENTATIONS] : nullptr;
    if (place && place->orientation == TABLE_NONE)
        place = nullptr;
    // A new test is considered only when the pointer cell changed, nothing has been tested yet, or
    // the orientation changed.
    if (!e.tested || pointer_cell != e.previous_cell || s.orientation_changed) {
        // A recheck forces the test even when the candidate cell is unchanged, for example after a
        // rotation that clamps to the same cell.
        const bool recheck = !e.tested || s.orientation_changed;
        s.orientation_changed = 0;
        e.previous_cell = pointer_cell;
        const uint16_t c = candidate_cell(pointer_cell, partner, place);
        // choose_wall_side may have turned the object.
        place = partner ? &partner->places[s.place_orientation % OBJECT_ORIENTATIONS] : nullptr;
        if (place && place->orientation == TABLE_NONE)
            place = nullptr;
        // Moving the pointer within cells that clamp to the same candidate reuses the cached
        // result.
        if (c != e.target_cell || recheck) {
            e.target_cell = c;
            e.tested = 1;
            e.valid = test_at(c, partner, place) ? 1 : 0;
        }
    }
    // The invalid flag is updated every frame from the cached result, whether or not a new test
    // ran.
    set_flag(WINDOW_FLAG_PLACEMENT_INVALID, !e.valid);
    set_graphics_window_to(UI_RECT_GAME_AREA);
    // The highlight is cleared and redrawn each frame at the cached target, with the companion's
    // area added.
    reset_area_highlight();
    highlight_object_area(e.target_cell, s.place_kind, s.place_orientation);
    if (place)
        highlight_object_area(static_cast<uint16_t>(e.target_cell + place->offset), partner->kind, place->orientation);
    const auto draw_partner = [&] {
        draw_at(partner->kind, place->orientation, static_cast<uint16_t>(e.target_cell + place->offset), !e.valid);
    };
    // draw_first decides whether the companion is drawn before or after the main object, so the
    // later one overlaps the earlier.
    if (place && place->draw_first)
        draw_partner();
    draw_at(s.place_kind, s.place_orientation, e.target_cell, !e.valid);
    if (place && !place->draw_first)
        draw_partner();
    // Each output is optional; a null pointer skips it.
    if (cell)
        *cell = e.target_cell;
    if (kind)
        *kind = s.place_kind;
    if (orientation)
        *orientation = s.place_orientation;
    return e.valid != 0;
}
