/*
 * Builds and runs the drop-down menu bar. build_menu_bar reads the menu section of the language
 * text: the titles up to a ".", then one item list per menu ending in "." or "..". Each item takes
 * its behaviour from static_item by its menu and place, and submenus are numbered after the top
 * menus. menu_bar_mouse runs each frame, opening titles and submenus while the left button is held
 * and choosing the item under the release point. choose_menu_item refuses the item, or else flips
 * its flag byte, replays its key and runs its action. The ticks read bytes located by flag_byte in
 * the preferences, the save slots or MenuState, and reset_menu_state refreshes the menu's own
 * marks.
 */
#include "game/ui/menus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/ticks.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/ui/confirm_box.h"
#include "game/ui/info_box.h"
#include "game/ui/key_commands.h"
#include "game/ui/screens/save_slots.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

// Fonts for ordinary text and for the hovered row or the open title.
constexpr int NORMAL_FONT = 1;
constexpr int HIGHLIGHT_FONT = 2;
constexpr int TICK_SPRITE = 10;
constexpr int QUESTION_SECTION = 34;
constexpr int QUESTION_OVERWRITE = 3;
// The tool mode in which the objectives item is refused.
constexpr int TOOL_MODE_NO_OBJECTIVES = 14;
// Video modes as reported by video_mode: resolution item 0 asks for the high mode and item 1 for
// the low one.
constexpr int MODE_HIGH = 13, MODE_LOW = 1;
constexpr int MUSIC_RAMP_MS = 1000;
constexpr int FIRST_SLOT = 1, LAST_SLOT = 9;

// The player's details bytes the menus switch (offsets in the record).
constexpr uint8_t PREF_SOUND_VOLUME = 13, PREF_ANNOUNCE_VOLUME = 14, PREF_MUSIC_VOLUME = 12;
// The switch bytes, indexed like the volume bytes by kind: 0 sound, 1 announcements, 2 music.
constexpr uint8_t PREF_SOUND_ON = 15, PREF_ANNOUNCE_ON = 16, PREF_MUSIC_ON = 17;
// The speed preference is two bytes, low byte first, at offsets 30 and 31.
constexpr uint8_t PREF_VIEW_OPTION = 29, PREF_SPEED = 30, PREF_AUTOSAVE = 34;
constexpr uint8_t VOLUME_PREFS[3] = {PREF_SOUND_VOLUME, PREF_ANNOUNCE_VOLUME, PREF_MUSIC_VOLUME};
constexpr uint8_t SWITCH_PREFS[3] = {PREF_SOUND_ON, PREF_ANNOUNCE_ON, PREF_MUSIC_ON};
// A speed item is ticked when the stored speed equals its preset.
constexpr int16_t SPEED_PRESETS[SPEED_ITEMS] = {1, 5, 22, 25, 32000};

// The same scan codes key_commands reads.
constexpr uint8_t KEY_ESC = 1, KEY_J = 36, KEY_F1 = 59;

// ---- the static table: what each item of each menu does

constexpr MenuFlag NO_FLAG{MENU_FLAG_NONE, 0};
constexpr MenuFlag pref(uint8_t offset) { return {MENU_FLAG_PREFERENCE, offset}; }

// By default an item is allowed while paused and on a rat level, and has no flag, key or action.
struct ItemDef {
    uint8_t paused = 1, rat = 1;
    MenuFlag toggled = NO_FLAG, tick = NO_FLAG;
    uint8_t submenu = 0, modifiers = 0, key = 0, value = 0, flags = 0, action = MENU_ACTION_NONE;
};

// A submenu value of 1 only marks the item as an opener; build_menu_bar replaces it with the real
// menu number.
ItemDef opener(uint8_t paused, uint8_t rat, uint8_t flags)
{
    ItemDef d;
    d.paused = paused;
    d.rat = rat;
    d.submenu = 1;
    d.flags = flags;
    return d;
}

ItemDef keyed(uint8_t modifiers, uint8_t key, uint8_t paused = 1, uint8_t rat = 1)
{
    ItemDef d;
    d.modifiers = modifiers;
    d.key = key;
    d.paused = paused;
    d.rat = rat;
    return d;
}

ItemDef acting(uint8_t action, uint8_t value, MenuFlag tick = NO_FLAG)
{
    ItemDef d;
    d.action = action;
    d.value = value;
    d.tick = tick;
    return d;
}

// Item i of static menu m (1..MENU_COUNT); an item no menu defines does
// nothing.
ItemDef static_item(int m, int i)
{
    ItemDef d;
    switch (m) {
    case 1:
        if (i == 0 || i == 1)
            return opener(0, 0, MENU_ITEM_NOT_IN_NETWORK);
        if (i == 2) {
            d = acting(MENU_ACTION_RESTART, 0);
            d.flags = MENU_ITEM_NOT_IN_NETWORK;
        } else if (i == 3) {
            d = keyed(KEY_MOD_SHIFT, KEY_ESC);
        }
        return d;
    case 2:
        if (i <= 2) {
            d = acting(MENU_ACTION_OUTPUT_SWITCH, static_cast<uint8_t>(i));
            // choose_menu_item flips this preference byte before the action runs, so output_switch
            // sees the new setting.
            d.toggled = pref(SWITCH_PREFS[i]);
        } else if (i <= 5 || i == 7) {
            d = opener(1, 1, 0);
        } else if (i == 6) {
            // Autosave only flips its preference byte; it has no action.
            d.toggled = pref(PREF_AUTOSAVE);
            d.rat = 0;
            d.flags = MENU_ITEM_NOT_IN_NETWORK;
        } else if (i == 8) {
            d = keyed(KEY_MOD_ALT, KEY_J);
        }
        return d;
    case 3:
        if (i <= 1) {
            d = acting(MENU_ACTION_RESOLUTION, static_cast<uint8_t>(i),
                       {MENU_FLAG_RESOLUTION, static_cast<uint8_t>(i)});
            d.rat = 0;
            d.flags = MENU_ITEM_NOT_IN_NETWORK;
        } else if (i == 2) {
            d = acting(MENU_ACTION_VIEW_OPTION, 0);
            d.toggled = pref(PREF_VIEW_OPTION);
        }
        return d;
    case 4:
        if (i <= 7)
            d = keyed(0, static_cast<uint8_t>(KEY_F1 + i), 0, 0);
        else if (i == 8)
            d = acting(MENU_ACTION_OBJECTIVES, 0);
        d.paused = d.rat = 0;
        return d;
    case 5:
        if (i < TEST_SWITCHES)
            d.toggled = {MENU_FLAG_TEST, static_cast<uint8_t>(i)};
        return d;
    case 6:
        // Item i loads slot i + 1 and is ticked by that slot's used byte.
        d = acting(MENU_ACTION_LOAD, static_cast<uint8_t>(i), {MENU_FLAG_SLOT, static_cast<uint8_t>(i + 1)});
        d.rat = 0;
        return d;
    case 7:
        d = acting(MENU_ACTION_SAVE, static_cast<uint8_t>(i), {MENU_FLAG_SLOT, static_cast<uint8_t>(i + 1)});
        d.rat = 0;
        return d;
    case 8:
    case 9:
    case 10:
        if (i < VOLUME_ITEMS)
            d = acting(MENU_ACTION_VOLUME, static_cast<uint8_t>(m - 8),
                       {MENU_FLAG_VOLUME, static_cast<uint8_t>((m - 8) * VOLUME_ITEMS + i)});
        return d;
    case 11:
        if (i < SPEED_ITEMS) {
            // The same speed values as the digit keys; for example, item 2 posts 30.
            d = acting(MENU_ACTION_SPEED, static_cast<uint8_t>(10 * (i + 1)),
                       {MENU_FLAG_SPEED, static_cast<uint8_t>(i)});
            d.paused = d.rat = 0;
        }
        return d;
    default:
        return d;
    }
}

// The hidden menu of test switches.
constexpr int HIDDEN_MENU = 5;

// ---- the bytes behind the flags

uint8_t* flag_byte(MenuFlag f)
{
    MenuState& s = menu_state();
    switch (f.source) {
    case MENU_FLAG_PREFERENCE:
        return ui_hooks().preference_byte(f.index);
    case MENU_FLAG_SLOT:
        return f.index < SAVE_SLOT_COUNT ? &save_slot_state().used[f.index] : nullptr;
    case MENU_FLAG_SPEED:
        return f.index < SPEED_ITEMS ? &s.speed_marks[f.index] : nullptr;
    case MENU_FLAG_VOLUME:
        return f.index < 3 * VOLUME_ITEMS ? &s.volume_marks[f.index / VOLUME_ITEMS][f.index % VOLUME_ITEMS] : nullptr;
    case MENU_FLAG_RESOLUTION:
        return f.index < 2 ? &s.resolution_marks[f.index] : nullptr;
    case MENU_FLAG_TEST:
        return f.index < TEST_SWITCHES ? &s.test_switches[f.index] : nullptr;
    default:
        return nullptr;
    }
}

bool flag_set(MenuFlag f)
{
    const uint8_t* b = flag_byte(f);
    return b && *b;
}

// Reads 0 when the hook gives no byte.
int preference(uint8_t offset)
{
    const uint8_t* b = ui_hooks().preference_byte(offset);
    return b ? *b : 0;
}

void set_preference(uint8_t offset, int value)
{
    if (uint8_t* b = ui_hooks().preference_byte(offset))
        *b = static_cast<uint8_t>(value);
}

void play(Sound effect) { sound_hooks().play_world_sound(effect); }

void post(uint8_t code, uint16_t a1 = 0, uint16_t a2 = 0) { ui_hooks().post_local_command(code, a1, a2); }

// ---- marks

void mark_volume(int kind, int volume)
{
    // Ticks exactly one row of the kind. For example, volume 88 gives 880 / 128 = 6, which marks
    // row 3; out-of-range results are clamped to the first or last row.
    uint8_t* marks = menu_state().volume_marks[kind];
    std::fill_n(marks, VOLUME_ITEMS, 0);
    marks[std::clamp(9 - volume * 10 / 128, 0, VOLUME_ITEMS - 1)] = 1;
}

void mark_resolution(int mode)
{
    MenuState& s = menu_state();
    s.resolution_marks[0] = mode == MODE_HIGH;
    s.resolution_marks[1] = mode == MODE_LOW;
}

// ---- item callbacks; false refuses the item

bool output_switch(int kind)
{
    const uint8_t offset = SWITCH_PREFS[kind];
    const bool on = preference(offset) != 0;
    UiHooks& h = ui_hooks();
    if (on && !h.output_available(kind)) {
        set_preference(offset, 0);
        return true;
    }
    if (kind == 0 && !on)
        h.stop_all_samples();
    if (kind == 2) {
        if (on) {
            JukeboxMusic m;
            h.read_music(&m);
            h.play_music_track(m.current);
        } else {
            h.stop_music();
        }
    }
    return true;
}

bool set_volume(int kind, int item)
{
    // Item 0 gives 127, and item 3 gives 88 in both formulas, so mark_volume ticks the row that
    // was chosen.
    const int volume = kind == 2 ? (10 - item) * 127 / 10 : (1270 - 127 * item) / 10;
    set_preference(VOLUME_PREFS[kind], volume);
    if (kind == 2)
        ui_hooks().set_music_volume(MUSIC_RAMP_MS, volume);
    mark_volume(kind, volume);
    return true;
}

// Does nothing when the mode is already in force, while the room-edit window is open, or while the
// furnish window is past stage 1. Otherwise it closes the windows and clears the build lists
// before switching.
bool switch_resolution_to(int item)
{
    const int mode = item == 0 ? MODE_HIGH : MODE_LOW;
    UiHooks& h = ui_hooks();
    const WindowState& w = window_state();
    if (h.video_mode() == mode || w.open_kind == WINDOW_ROOM_EDIT || (w.open_kind == WINDOW_FURNISH && w.stage != 1))
        return true;
    close_open_window();
    close_game_windows();
    clear_build_lists();
    h.switch_resolution(mode);
    // Marks the mode reported afterwards, so the ticks follow the mode actually in force.
    mark_resolution(h.video_mode());
    return true;
}

bool show_objectives()
{
    UiHooks& h = ui_hooks();
    // Returning false makes choose_menu_item play the refused sound.
    if (h.tool_mode() == TOOL_MODE_NO_OBJECTIVES)
        return false;
    if (is_network_game())
        show_info_box(INFO_BOX_NET_OBJECTIVE, net_criterion().code);
    else
        show_info_box(INFO_BOX_BRIEFING, h.level_number());
    return true;
}

bool load_slot(int item)
{
    const int slot = item + 1;
    // Only slots 1 to 9 are used; other items do nothing but still count as accepted.
    if (slot < FIRST_SLOT || slot > LAST_SLOT)
        return true;
    post(CMD_LOAD_GAME, static_cast<uint16_t>(slot));
    return true;
}

bool save_slot(int item)
{
    const int slot = item + 1;
    if (slot < FIRST_SLOT || slot > LAST_SLOT)
        return true;
    // An occupied slot asks the overwrite question first: yes posts the save and no posts the
    // cancelled command. Only a save made directly marks its slot here.
    if (slot_holds_game(slot)) {
        std::snprintf(confirm_box_state().text, CONFIRM_TEXT_SIZE, "%s",
                      ui_hooks().language_text(QUESTION_SECTION, QUESTION_OVERWRITE));
        open_confirm_box(CMD_SAVE_GAME, slot, 0, CMD_SAVE_CANCELLED, 0, 0);
        return true;
    }
    post(CMD_SAVE_GAME, static_cast<uint16_t>(slot));
    mark_slot_used(slot);
    return true;
}

bool run_action(const MenuItem& item, int index)
{
    switch (item.action) {
    case MENU_ACTION_RESTART:
        ui_hooks().confirm_restart_level();
        return true;
    case MENU_ACTION_OUTPUT_SWITCH:
        // The value is clamped to 2 so it can index the three-entry preference arrays.
        return output_switch(std::min<int>(item.value, 2));
    case MENU_ACTION_VOLUME:
        return set_volume(std::min<int>(item.value, 2), index);
    case MENU_ACTION_SPEED:
        post(CMD_SET_SPEED, item.value);
        return true;
    case MENU_ACTION_RESOLUTION:
        return switch_resolution_to(item.value);
    case MENU_ACTION_OBJECTIVES:
        return show_objectives();
    case MENU_ACTION_LOAD:
        return load_slot(item.value);
    case MENU_ACTION_SAVE:
        return save_slot(item.value);
    case MENU_ACTION_VIEW_OPTION:
        // The views keep their floors and walls until asked to draw again.
        interface_hooks().redraw_world_views();
        return true;
    default:
        return true;
    }
}

// ---- layout

const Menu* built_menu(int m)
{
    const MenuState& s = menu_state();
    // Null outside menus 1 to menu_count.
    return m >= 1 && m <= s.menu_count ? &s.menus[m] : nullptr;
}

// Top menus run from 1 to top_count - 1; everything above them is a submenu.
bool is_top(int m) { return m >= 1 && m < menu_state().top_count; }

// A title's slot on the bar: the longest item's characters in width units.
int title_width(const Menu& menu) { return menu.width * menu_state().width_unit; }

// A dropped list: its text column and, right of it, the column of the
// ticks, so that a tick never covers the end of its item's text.
int list_width(const Menu& menu) { return title_width(menu) + sprite_width(menu_sprite(TICK_SPRITE)); }

// The title slot's left edge of top menu m; -1 when not shown.
int title_x(int m)
{
    const MenuState& s = menu_state();
    // Slots start after the bar's left edge sprite, and a hidden menu takes no slot. For example,
    // menu 6's slot begins after the widths of menus 1 to 4.
    int x = sprite_width(menu_sprite(4));
    for (int k = 1; k < s.top_count; ++k) {
        if (!s.menus[k].shown)
            continue;
        if (k == m)
            return x;
        x += title_width(s.menus[k]);
    }
    return -1;
}

// The string `i` of section 22, "" past its end.
const char* menu_text(int i) { return ui_hooks().language_text(MENU_TEXT_SECTION, i); }

bool is_end(const char* t) { return std::strcmp(t, ".") == 0; }
bool is_last_end(const char* t) { return std::strcmp(t, "..") == 0; }

// Reads the item list at string `at` into menu m (when m is a menu of the
// table), up to its "." or ".."; the string after it. Sets `last` at "..".
int read_item_list(int at, int count, int m, bool& last)
{
    // A number past MENU_COUNT reads its list without storing it. Items past MENU_ITEMS, or whose
    // string number does not fit a byte, are skipped but still read to the end mark. Running out
    // of strings counts as the last list.
    MenuState& s = menu_state();
    Menu* menu = m >= 1 && m <= MENU_COUNT ? &s.menus[m] : nullptr;
    for (; at < count; ++at) {
        const char* t = menu_text(at);
        if (is_end(t) || is_last_end(t)) {
            last = is_last_end(t);
            return at + 1;
        }
        if (!menu || menu->item_count >= MENU_ITEMS || at > UINT8_MAX)
            continue;
        const int i = menu->item_count++;
        // The item's place in the list picks its static behaviour.
        const ItemDef d = static_item(m, i);
        MenuItem& item = menu->items[i];
        // The item keeps its string's number, and menu_text fetches the text again when drawing.
        item = MenuItem{
            d.paused, d.rat,   static_cast<uint8_t>(at), d.toggled, d.tick, d.submenu, d.modifiers, d.key, d.value,
            d.flags,  d.action};
        // The menu's width is the longest item's character count.
        menu->width = std::max<uint16_t>(menu->width, static_cast<uint16_t>(std::strlen(t)));
    }
    last = true;
    return at;
}

} // namespace

MenuState& menu_state()
{
    static MenuState state;
    return state;
}

void menu_state_reset()
{
    menu_state() = MenuState{};
    // -1 means no row is hovered; the zeroed state would otherwise name row 0.
    menu_state().hovered_item = -1;
}

int menu_bar_height()
{
    return sprite_height(menu_sprite(1)) + sprite_height(menu_sprite(4)) + 2 * sprite_height(menu_sprite(7));
}

bool menu_list_origin(int m, int& x, int& y)
{
    const Menu* menu = built_menu(m);
    if (!menu)
        return false;
    // The list's right edge, its frame included, stays on the screen: at
    // 320 x 200 the titles' slots leave the last menu too little room.
    const auto keep_on_screen = [&](int left) {
        const int room = ga_screen().screen_width - sprite_width(menu_sprite(6)) - list_width(*menu);
        return std::max(0, std::min(left, room));
    };
    if (is_top(m)) {
        x = title_x(m);
        y = menu_bar_height();
        if (!menu->shown || x < 0)
            return false;
        x = keep_on_screen(x);
        return true;
    }
    int px = 0, py = 0;
    const Menu* parent = built_menu(menu->parent);
    if (!parent || !is_top(menu->parent) || !menu_list_origin(menu->parent, px, py))
        return false;
    // A submenu opens to the right of its parent's list and the parent's right frame edge.
    x = keep_on_screen(px + list_width(*parent) + sprite_width(menu_sprite(6)));
    // The recorded y counts the parent's first item as 1.
    y = py + menu->y - menu_state().item_height;
    return true;
}

int menu_item_at(int m, int x, int y)
{
    const Menu* menu = built_menu(m);
    int lx = 0, ly = 0;
    const int h = menu_state().item_height;
    if (!menu || h <= 0 || !menu_list_origin(m, lx, ly))
        return -1;
    // Returns the row under the point, or -1 outside the list or when the row height is not
    // positive.
    if (x < lx || x >= lx + list_width(*menu) || y < ly || y >= ly + h * menu->item_count)
        return -1;
    return (y - ly) / h;
}

int menu_title_at(int x)
{
    const MenuState& s = menu_state();
    // Returns 0 when no shown title lies under x.
    for (int m = 1; m < s.top_count; ++m) {
        const int left = title_x(m);
        if (left >= 0 && x >= left && x < left + title_width(s.menus[m]))
            return m;
    }
    return 0;
}

bool menu_item_refused(const MenuItem& item)
{
    return ((item.flags & MENU_ITEM_NOT_IN_NETWORK) && is_network_game()) ||
           (!item.allowed_paused && game_clock().paused) || (!item.allowed_rat_level && sim_state().rat_hunt);
}

void choose_menu_item(int m, int i)
{
    MenuState& s = menu_state();
    const Menu* menu = built_menu(m);
    if (!menu || i < 0 || i >= menu->item_count)
        return;
    // A copy, so later changes to the menu state do not affect this choice.
    const MenuItem item = menu->items[i];
    if (menu_item_refused(item)) {
        play(Sound::REFUSED);
        return;
    }
    // The flag is flipped before the key and the action, so they read the new value.
    if (uint8_t* b = flag_byte(item.toggled))
        *b = *b ? 0 : 1;
    // The key goes through handle_game_key with the item's modifiers, like a typed key.
    if (item.key)
        handle_game_key(item.key_modifiers, item.key);
    s.chosen_value = item.value;
    s.chosen_item = static_cast<uint8_t>(i);
    play(run_action(item, i) ? Sound::CLICK : Sound::REFUSED);
}

void menu_bar_mouse()
{
    MenuState& s = menu_state();
    GaScreen& g = ga_screen();
    // A release with a menu open chooses the item at the release point and clears the release, so
    // the windows below never see it. A release outside the list finds row -1 and chooses nothing.
    if (g.release_left && !s.bar_locked && s.open_menu) {
        // The release is the menu's: the windows below do not see it.
        const int open = s.open_menu;
        s.open_menu = 0;
        g.release_left = 0;
        choose_menu_item(open, menu_item_at(open, g.last_release_x, g.last_release_y));
    }
    // Releasing the button or locking the bar closes every menu.
    if (!g.held_left || s.bar_locked) {
        s.open_menu = 0;
        return;
    }
    const int x = g.pointer_x;
    const int y = g.pointer_y;
    // Over the bar, the title under the pointer opens its menu with a sound when it changes, and
    // the lists are not examined.
    if (y < menu_bar_height()) {
        const int title = menu_title_at(x);
        if (title && title != s.open_menu) {
            s.open_menu = static_cast<uint8_t>(title);
            play(Sound::ROW_CHANGED);
        }
        return;
    }
    if (!s.open_menu)
        return;
    // Moving back over the parent's list column returns to the parent, so its rows can be hovered
    // again.
    if (!is_top(s.open_menu)) {
        const int parent = s.menus[s.open_menu].parent;
        int px = 0, py = 0;
        if (menu_list_origin(parent, px, py) && x >= px && x < px + list_width(s.menus[parent]))
            s.open_menu = static_cast<uint8_t>(parent);
    }
    const int i = menu_item_at(s.open_menu, x, y);
    if (i < 0)
        return;
    const MenuItem& item = s.menus[s.open_menu].items[i];
    // Hovering an opener whose menu exists and is not refused opens its submenu.
    if (item.submenu && built_menu(item.submenu) && !menu_item_refused(item))
        s.open_menu = item.submenu;
}

void build_menu_bar()
{
    MenuState& s = menu_state();
    UiHooks& h = ui_hooks();
    s.open_menu = 0;
    s.normal_font = NORMAL_FONT;
    s.highlight_font = HIGHLIGHT_FONT;
    s.bar_locked = 0;
    s.hovered_item = -1;
    h.select_font(NORMAL_FONT);
    // The row height is the height of "A" in the normal font plus the hook's spacing, and is never
    // negative.
    s.item_height = static_cast<uint16_t>(std::max(0, GaTextStringHeight("A") + h.menu_spacing()));
    s.width_unit = static_cast<uint16_t>(std::max(0, GaTextStringWidth("A")));
    for (Menu& m : s.menus)
        m = Menu{};
    const int count = h.language_section_count(MENU_TEXT_SECTION);
    // Titles up to the first ".".
    int at = 1;
    int titles = 0;
    for (; at < count && !is_end(menu_text(at)); ++at) {
        // Titles past MENU_COUNT are still counted, so their lists are read and skipped later.
        if (++titles <= MENU_COUNT && at <= UINT8_MAX) {
            s.menus[titles].title = static_cast<uint8_t>(at);
            s.menus[titles].shown = titles != HIDDEN_MENU;
        }
    }
    // Steps past the titles' ".".
    ++at;
    const int tops = std::min(titles, MENU_COUNT);
    s.top_count = static_cast<uint8_t>(tops + 1);
    bool last = false;
    // First one list per title; after that, further lists are submenus until a ".." or the end of
    // the strings.
    for (int m = 1; m <= titles && at < count; ++m)
        at = read_item_list(at, count, m, last);
    int lists = tops;
    while (!last && at < count)
        at = read_item_list(at, count, ++lists, last);
    s.menu_count = static_cast<uint8_t>(std::min(lists, MENU_COUNT));
    // Submenus numbered in the order the top menus' items open them.
    int next = tops + 1;
    for (int m = 1; m <= tops; ++m) {
        for (int i = 0; i < s.menus[m].item_count; ++i) {
            MenuItem& item = s.menus[m].items[i];
            if (!item.submenu)
                continue;
            // An opener without a list left loses its submenu and opens nothing.
            if (next > s.menu_count) {
                item.submenu = 0;
                continue;
            }
            item.submenu = static_cast<uint8_t>(next);
            Menu& sub = s.menus[next];
            sub.parent = static_cast<uint8_t>(m);
            // Records the opening row counted from 1; menu_list_origin takes one row height back
            // off.
            sub.y = static_cast<int16_t>(s.item_height * (i + 1));
            sub.submenu_width = sub.width;
            sub.shown = 1;
            ++next;
        }
    }
    mark_resolution(h.video_mode());
}

bool menu_is_open() { return menu_state().open_menu != 0; }

namespace {

// The frame of pull-down sprites round the content box at (x, y) of the
// size: corners 1, 3, 7, 9, edges 2, 8, 4, 6, the centre tiled with 5.
void draw_menu_frame(int x, int y, int width, int height)
{
    const UiRect clip = screen_rect();
    const int left = sprite_width(menu_sprite(4));
    const int top = sprite_height(menu_sprite(2));
    const int right = sprite_width(menu_sprite(6));
    const int bottom = sprite_height(menu_sprite(8));
    GaScreen& g = ga_screen();
    const uint16_t kept = g.draw_flags;
    // The frame is drawn with the translucent-reverse flags, and the caller's flags are restored
    // afterwards.
    g.draw_flags = GA_DRAW_TRANSLUCENT_REVERSE;
    tile_band(menu_sprite(5), x, y, x + width, y + height, clip);
    draw_sprite_frame({menu_sprite(1), menu_sprite(2), menu_sprite(3), menu_sprite(4), menu_sprite(6), menu_sprite(7),
                       menu_sprite(8), menu_sprite(9)},
                      x - left, y - top, width + left + right, height + top + bottom, clip);
    g.draw_flags = kept;
    // The dirty area includes the frame's sprites around the content box.
    ui_hooks().mark_screen_dirty(x - left, y - top, x + width + right, y + height + bottom, 3);
}

void draw_list(int m)
{
    MenuState& s = menu_state();
    const Menu* menu = built_menu(m);
    int x = 0, y = 0;
    if (!menu || !menu_list_origin(m, x, y))
        return;
    const int width = list_width(*menu);
    const int h = s.item_height;
    draw_menu_frame(x, y, width, h * menu->item_count);
    const UiRect clip = screen_rect();
    const GaScreen& g = ga_screen();
    const int hovered = menu_item_at(m, g.pointer_x, g.pointer_y);
    const bool network = is_network_game();
    const GaSprite* tick = menu_sprite(TICK_SPRITE);
    for (int i = 0; i < menu->item_count; ++i) {
        const MenuItem& item = menu->items[i];
        // In a network game, items not allowed there are drawn translucent and never ticked.
        const bool unavailable = network && (item.flags & MENU_ITEM_NOT_IN_NETWORK);
        const int iy = y + i * h;
        // The row under the pointer in the highlight font alone: the bold
        // face drawn over the normal one would leave both showing.
        if (i == hovered)
            draw_text_in(menu_text(item.text), s.highlight_font, TEXT_OWN_COLOURS, x, iy, clip,
                         unavailable ? GA_DRAW_TRANSLUCENT : 0);
        else
            draw_text_in(menu_text(item.text), s.normal_font, TEXT_OWN_COLOURS, x, iy, clip,
                         unavailable ? GA_DRAW_TRANSLUCENT : 0);
        if (!unavailable && (flag_set(item.toggled) || flag_set(item.tick)))
            draw_sprite_clipped(tick, x + width - sprite_width(tick), iy + (h - sprite_height(tick)) / 2, clip);
    }
    // The row-change sound plays only when the hovered row changes; the last row is kept after the
    // pointer leaves, so coming back to the same row makes no sound.
    if (hovered >= 0 && (s.hovered_menu != m || s.hovered_item != hovered))
        play(Sound::ROW_CHANGED);
    if (hovered >= 0) {
        s.hovered_menu = static_cast<uint8_t>(m);
        s.hovered_item = static_cast<int8_t>(hovered);
    }
}

} // namespace

void draw_menu_bar()
{
    draw_menu_bar_strip();
    draw_open_menu_lists();
}

void draw_menu_bar_strip()
{
    MenuState& s = menu_state();
    GaScreen& g = ga_screen();
    const int bar = menu_bar_height();
    // The bar is hidden while locked, when its height is 0, or when the pointer is below it with
    // no menu open; hiding it also forgets the hovered row.
    if (s.bar_locked || (g.pointer_y >= bar && s.open_menu == 0) || bar <= 0) {
        s.bar_shown = 0;
        s.hovered_item = -1;
        return;
    }
    s.bar_shown = 1;
    const UiRect clip = screen_rect();
    const int width = g.screen_width;
    const int top = sprite_height(menu_sprite(1));
    const int bottom = sprite_height(menu_sprite(7));
    // Three bands using sprites 1 to 3, 4 to 6 and 7 to 9: the top edge, the middle and the bottom
    // edge.
    const int rows[3][2] = {{0, top}, {top, bar - bottom}, {bar - bottom, bar}};
    for (int r = 0; r < 3; ++r) {
        const GaSprite* left = menu_sprite(1 + 3 * r);
        const GaSprite* middle = menu_sprite(2 + 3 * r);
        const GaSprite* right = menu_sprite(3 + 3 * r);
        const int lw = sprite_width(left);
        const int rw = sprite_width(right);
        // Each band's middle is tiled between its end sprites, and then the ends are drawn.
        tile_band(middle, lw, rows[r][0], width - rw, rows[r][1], clip);
        tile_band(left, 0, rows[r][0], lw, rows[r][1], clip);
        tile_band(right, width - rw, rows[r][0], width, rows[r][1], clip);
    }
    ui_hooks().mark_screen_dirty(0, 0, width, bar, 3);
    const int open_top = is_top(s.open_menu) ? s.open_menu : s.menus[s.open_menu].parent;
    const int text_y = (bar - s.item_height) / 2;
    for (int m = 1; m < s.top_count; ++m) {
        const int x = title_x(m);
        if (x < 0)
            continue;
        // The open menu's title is highlighted only while the button is held.
        const int font = m == open_top && g.held_left ? s.highlight_font : s.normal_font;
        draw_text_in(menu_text(s.menus[m].title), font, TEXT_OWN_COLOURS, x, text_y, clip, 0);
    }
}

void draw_open_menu_lists()
{
    const MenuState& s = menu_state();
    // Lists are drawn only while the bar shows, the button is held and a menu is open.
    if (!s.bar_shown || !ga_screen().held_left || !s.open_menu)
        return;
    const int open_top = is_top(s.open_menu) ? s.open_menu : s.menus[s.open_menu].parent;
    // The parent's list is drawn first so that an open submenu lies over it.
    draw_list(open_top);
    if (s.open_menu != open_top)
        draw_list(s.open_menu);
}

void reset_menu_state()
{
    MenuState& s = menu_state();
    UiHooks& h = ui_hooks();
    mark_resolution(h.video_mode());
    scan_save_slots();
    std::memset(s.volume_marks, 0, sizeof s.volume_marks);
    std::fill_n(s.speed_marks, SPEED_ITEMS, 0);
    for (int kind = 0; kind < 3; ++kind)
        mark_volume(kind, preference(VOLUME_PREFS[kind]));
    // Joins the two speed bytes, low byte first; for example, bytes 22 and 0 give 22, which is
    // checked against each preset.
    const int speed = preference(PREF_SPEED) | preference(PREF_SPEED + 1) << 8;
    for (int i = 0; i < SPEED_ITEMS; ++i)
        if (speed == SPEED_PRESETS[i])
            s.speed_marks[i] = 1;
}
