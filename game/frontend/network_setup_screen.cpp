/*
 * Runs the network set-up screen as panels that open and close through zoom boxes. Each panel bit
 * has its own list of boxes, built from the panel's frame and its button regions. A panel's
 * contents are drawn, and its regions clicked, only once its box has finished. run_network_setup
 * steps from entering, through the opening zoom, to the running frame. The running frame rebuilds
 * the lists, draws the panels, lets the lobby exchange advance and then reads keys and clicks. The
 * starting step hands over to the level. region_row is the one table of region panels and
 * rectangles read by drawing, zoom lists and clicks. During a modem call, the provider's wait
 * callbacks run this same frame from inside the blocking host or join.
 */
#include "game/frontend/network_setup_screen.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/font_cache.h"
#include "game/display/game_keyboard.h"
#include "game/display/main_loop_state.h"
#include "game/files/level_sets.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_steps.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/lobby.h"
#include "game/session/net_levels.h"
#include "game/session/network_setup.h"
#include "game/settings/language.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/sound/sample_bank.h"
#include "game/sound/sound.h"
#include "game/ui/panels.h"
#include "game/view/screen_layout.h"
#include "game/view/zoom_boxes.h"
#include "game/world/interface_hooks.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/text.h"
#include "net/network.h"

namespace {

constexpr int SETUP_PANEL = 12;
constexpr uint8_t TRANSLUCENCY_PERCENT = 30;
constexpr int LIST_FONT = 33;
constexpr int CHOSEN_FONT = 34;
constexpr int MESSAGE_FONT = 34;
constexpr int STATUS_FONT = 33;
constexpr int BACK_BUTTON_SPRITE = 1;
constexpr int SETUP_TEXTS = 29;
constexpr int CANCEL_TEXT = 19;
constexpr int MESSAGE_TEXTS = 2;
constexpr int LEVEL_SET_TEXT = 30;

// Scan codes as remap_scan_code returns them. The top-row keys 1 to 9 and then 0 are 2 to 11 in
// order, which the digit arithmetic in network_setup_key relies on.
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_DELETE = 83;
constexpr uint8_t KEY_PAD_ENTER = 156;
constexpr uint8_t KEY_1 = 2;
constexpr uint8_t KEY_0 = 11;


// A button region's owning panel bit, where 0 means no region, and its rectangle.
struct RegionRow {
    uint32_t panel;
    ButtonRect rect;
    bool held_picks; // a list: holding the left button over a line picks it
};

// Narrows to ButtonRect's int16_t fields. Every coordinate used here lies within the 640 x 480
// screen.
constexpr ButtonRect rect(int x1, int y1, int x2, int y2)
{
    return ButtonRect{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                      static_cast<int16_t>(y2)};
}

// The panels' frames.
struct PanelRow {
    uint32_t bit;
    ButtonRect frame;
};
constexpr PanelRow PANEL_FRAMES[] = {
    {PANEL_BASE, rect(8, 52, 631, 474)},          {PANEL_SERVICE, rect(20, 64, 169, 230)},
    {PANEL_IPX, rect(180, 64, 619, 300)},         {PANEL_SERIAL, rect(180, 64, 459, 300)},
    {PANEL_SERIAL_IRQ, rect(470, 64, 619, 240)},  {PANEL_MODEM, rect(180, 64, 459, 300)},
    {PANEL_MODEM_IRQ, rect(470, 64, 619, 240)},   {PANEL_LEVEL_SET, rect(20, 310, 619, 360)},
    {PANEL_CHAT, rect(20, 370, 619, 464)},        {PANEL_KEYPAD, rect(470, 250, 619, 464)},
    {PANEL_MODEM_WAIT, rect(170, 180, 469, 300)},
};

// Height in pixels of one list line. Each list region is a whole number of lines tall: three
// lines, or four for the interrupt lists.
constexpr int LIST_LINE = 18;

// Gives every region its panel and rectangle. Anything else, including SETUP_MESSAGE, whose box is
// sized by its text, gets panel 0. Panel 0 matches no shown bit, so that region is never clicked
// or added to a zoom list.
RegionRow region_row(int r)
{
    switch (r) {
    case SETUP_SERVICE_IPX:
        return {PANEL_SERVICE, rect(30, 74, 159, 104), false};
    case SETUP_SERVICE_SERIAL:
        return {PANEL_SERVICE, rect(30, 112, 159, 142), false};
    case SETUP_SERVICE_MODEM:
        return {PANEL_SERVICE, rect(30, 150, 159, 180), false};
    case SETUP_SERVICE_BACK:
        return {PANEL_SERVICE, rect(30, 192, 55, 217), false};
    case SETUP_IPX_SESSIONS:
        return {PANEL_IPX, rect(190, 74, 399, 74 + 3 * LIST_LINE - 1), true};
    case SETUP_IPX_SESSION_UP:
        return {PANEL_IPX, rect(404, 74, 427, 97), false};
    case SETUP_IPX_SESSION_DOWN:
        return {PANEL_IPX, rect(404, 107, 427, 130), false};
    case SETUP_IPX_PLAYER_UP:
        return {PANEL_IPX, rect(584, 74, 607, 97), false};
    case SETUP_IPX_PLAYER_DOWN:
        return {PANEL_IPX, rect(584, 107, 607, 130), false};
    case SETUP_IPX_HOST:
        return {PANEL_IPX, rect(190, 250, 299, 280), false};
    case SETUP_IPX_JOIN:
        return {PANEL_IPX, rect(310, 250, 419, 280), false};
    case SETUP_SERIAL_PORTS:
        return {PANEL_SERIAL, rect(190, 74, 289, 74 + 3 * LIST_LINE - 1), true};
    case SETUP_SERIAL_PAGE_UP:
        return {PANEL_SERIAL, rect(294, 74, 317, 97), false};
    case SETUP_SERIAL_PAGE_DOWN:
        return {PANEL_SERIAL, rect(294, 107, 317, 130), false};
    case SETUP_SERIAL_BAUDS:
        return {PANEL_SERIAL, rect(330, 74, 419, 74 + 3 * LIST_LINE - 1), true};
    case SETUP_SERIAL_BAUD_UP:
        return {PANEL_SERIAL, rect(424, 74, 447, 97), false};
    case SETUP_SERIAL_BAUD_DOWN:
        return {PANEL_SERIAL, rect(424, 107, 447, 130), false};
    case SETUP_SERIAL_HOST:
        return {PANEL_SERIAL, rect(190, 250, 299, 280), false};
    case SETUP_SERIAL_JOIN:
        return {PANEL_SERIAL, rect(310, 250, 419, 280), false};
    case SETUP_SERIAL_IRQS:
        return {PANEL_SERIAL_IRQ, rect(480, 74, 569, 74 + 4 * LIST_LINE - 1), true};
    case SETUP_SERIAL_IRQ_UP:
        return {PANEL_SERIAL_IRQ, rect(574, 74, 597, 97), false};
    case SETUP_SERIAL_IRQ_DOWN:
        return {PANEL_SERIAL_IRQ, rect(574, 123, 597, 146), false};
    case SETUP_MODEM_NUMBERS:
        return {PANEL_MODEM, rect(190, 74, 329, 74 + 3 * LIST_LINE - 1), true};
    case SETUP_MODEM_NUMBER_UP:
        return {PANEL_MODEM, rect(334, 74, 357, 97), false};
    case SETUP_MODEM_NUMBER_DOWN:
        return {PANEL_MODEM, rect(334, 107, 357, 130), false};
    case SETUP_MODEM_KEYPAD:
        return {PANEL_MODEM, rect(190, 140, 299, 170), false};
    case SETUP_MODEM_PORTS:
        return {PANEL_MODEM, rect(370, 74, 449, 74 + 3 * LIST_LINE - 1), true};
    case SETUP_MODEM_BAUDS:
        return {PANEL_MODEM, rect(310, 180, 399, 180 + 3 * LIST_LINE - 1), true};
    case SETUP_MODEM_BAUD_UP:
        return {PANEL_MODEM, rect(404, 180, 427, 203), false};
    case SETUP_MODEM_BAUD_DOWN:
        return {PANEL_MODEM, rect(404, 211, 427, 234), false};
    case SETUP_MODEM_ANSWER:
        return {PANEL_MODEM, rect(190, 250, 299, 280), false};
    case SETUP_MODEM_DIAL:
        return {PANEL_MODEM, rect(310, 250, 419, 280), false};
    case SETUP_MODEM_IRQS:
        return {PANEL_MODEM_IRQ, rect(480, 74, 569, 74 + 4 * LIST_LINE - 1), true};
    case SETUP_MODEM_IRQ_UP:
        return {PANEL_MODEM_IRQ, rect(574, 74, 597, 97), false};
    case SETUP_MODEM_IRQ_DOWN:
        return {PANEL_MODEM_IRQ, rect(574, 123, 597, 146), false};
    case SETUP_SET_PREVIOUS:
        return {PANEL_LEVEL_SET, rect(30, 322, 53, 345), false};
    case SETUP_SET_NEXT:
        return {PANEL_LEVEL_SET, rect(586, 322, 609, 345), false};
    case SETUP_CHAT_SEND:
        return {PANEL_CHAT, rect(566, 436, 609, 456), false};
    case SETUP_CHAT_UP:
        return {PANEL_CHAT, rect(566, 375, 589, 398), false};
    case SETUP_CHAT_DOWN:
        return {PANEL_CHAT, rect(566, 407, 589, 430), false};
    case SETUP_WAIT_CANCEL:
        return {PANEL_MODEM_WAIT, rect(260, 250, 379, 280), false};
    default:
        break;
    }
    // Keypad keys sit in three columns 45 apart and rows 48 apart from (480, 262), each 40 pixels
    // square. For example, key index 4 is column 1, row 1, at (525, 310).
    if (r >= SETUP_KEYPAD_FIRST && r <= SETUP_KEYPAD_LAST) {
        const int k = r - SETUP_KEYPAD_FIRST;
        const int x = 480 + (k % 3) * 45;
        const int y = 262 + (k / 3) * 48;
        return {PANEL_KEYPAD, rect(x, y, x + 39, y + 39), false};
    }
    return {0, rect(0, 0, 0, 0), false};
}

constexpr ButtonRect CHAT_HISTORY_BOX = rect(30, 375, 559, 430);
constexpr ButtonRect CHAT_LINE_BOX = rect(30, 436, 559, 456);
constexpr ButtonRect IPX_PLAYER_BOX = rect(440, 74, 579, 130);
constexpr ButtonRect LINK_PLAYER_BOX = rect(190, 180, 299, 236);
constexpr ButtonRect LEVEL_SET_BOX = rect(60, 315, 579, 355);
// Level choice buttons are spaced 36 apart, and each is 31 pixels tall.
constexpr int NET_LEVEL_ROW = 36;
constexpr int NET_LEVEL_X1 = 220;
constexpr int NET_LEVEL_X2 = 419;

// The zoom boxes of the screen: one list per panel bit, built from the
// frames above and the regions of each panel.
ZoomItem zoom_items[ZOOM_LIST_COUNT][SETUP_REGION_COUNT + 2];
// The pointers handed to set_zoom_item_lists. Each row they point to ends with an empty ZoomItem.
const ZoomItem* zoom_lists[ZOOM_LIST_COUNT];

// Finds the list index of a single-bit panel flag. The result is -1 for 0, for several bits or for
// a bit at or beyond ZOOM_LIST_COUNT, so add ignores such flags.
int bit_index(uint32_t bit)
{
    for (int i = 0; i < ZOOM_LIST_COUNT; ++i)
        if (bit == (1u << i))
            return i;
    return -1;
}

// Sizes the message box to its text in MESSAGE_FONT plus margins of 40 by 30, centred on 640 x
// 480. A 200 x 20 text gives a 240 x 50 box at (200, 215). The message font is left selected.
ButtonRect message_rect()
{
    select_font(MESSAGE_FONT);
    const char* text = network_setup_state().message;
    const int w = GaTextStringWidth(text) + 40;
    const int h = GaTextStringHeight(text) + 30;
    const int x = (640 - w) / 2;
    const int y = (480 - h) / 2;
    return rect(x, y, x + w - 1, y + h - 1);
}

// Stacks the level buttons in a column centred on the screen by their count. With three levels the
// column is 131 high, its top is (480 - 131) / 2 + 12 = 186, and button 1 spans 222 to 252.
ButtonRect net_level_rect(int i)
{
    const int count = shown_net_levels();
    const int height = NET_LEVEL_ROW * count + 23;
    const int top = (480 - height) / 2 + 12;
    return rect(NET_LEVEL_X1, top + i * NET_LEVEL_ROW, NET_LEVEL_X2, top + i * NET_LEVEL_ROW + NET_LEVEL_ROW - 6);
}

// Empties every list, then adds each panel's frame as group 1 and its regions as group 2, followed
// by the message and level panels. Those two are sized from their current contents, so the lists
// have to be rebuilt whenever the message text or the level count changes.
void build_zoom_lists()
{
    for (int i = 0; i < ZOOM_LIST_COUNT; ++i) {
        zoom_items[i][0] = ZoomItem{};
        zoom_lists[i] = zoom_items[i];
    }
    int used[ZOOM_LIST_COUNT] = {};
    auto add = [&used](uint32_t bit, const ButtonRect& r, int8_t group, bool filled) {
        const int i = bit_index(bit);
        // At most SETUP_REGION_COUNT + 1 items go into a row of SETUP_REGION_COUNT + 2, so the
        // terminating empty item always fits.
        if (i < 0 || used[i] >= SETUP_REGION_COUNT + 1)
            return;
        zoom_items[i][used[i]++] = button_zoom_item(r, group, filled);
        // Keeps the list terminated after every addition.
        zoom_items[i][used[i]] = ZoomItem{};
    };
    for (const PanelRow& p : PANEL_FRAMES)
        add(p.bit, p.frame, 1, false);
    for (int r = 0; r < SETUP_REGION_COUNT; ++r) {
        const RegionRow row = region_row(r);
        // List regions pass held_picks as the filled flag.
        if (row.panel && r != SETUP_MESSAGE)
            add(row.panel, row.rect, 2, row.held_picks);
    }
    add(PANEL_MESSAGE, message_rect(), 1, true);
    const int levels = shown_net_levels();
    if (levels > 0) {
        const ButtonRect first = net_level_rect(0);
        const ButtonRect last = net_level_rect(levels - 1);
        // The level panel's frame pads the button column by 10 on either side, 12 above and 11
        // below.
        add(PANEL_NET_LEVEL, rect(NET_LEVEL_X1 - 10, first.top - 12, NET_LEVEL_X2 + 10, last.bottom + 11), 1, false);
        for (int i = 0; i < levels; ++i)
            add(PANEL_NET_LEVEL, net_level_rect(i), 2, false);
    } else {
        // With no level to show, the frame is a fixed strip of rows 228 to 250.
        add(PANEL_NET_LEVEL, rect(NET_LEVEL_X1 - 10, 228, NET_LEVEL_X2 + 10, 250), 1, false);
    }
    set_zoom_item_lists(zoom_lists);
}

void sound(Sound effect) { play_sound_effect(SOUND_GENERAL, effect, -1, -1); }

const char* net_text(int index) { return language_text(NETWORK_TEXTS, index); }

bool in_phase(uint8_t phase) { return network_setup_state().phase == phase; }

bool is_host() { return local_player() == session_state().host_index; }

// A button's label; one that cannot act now is drawn translucent.
void draw_label_button(const ButtonRect& r, const char* text, bool live)
{
    GaScreen& s = ga_screen();
    const uint32_t flags = s.draw_flags;
    if (!live)
        s.draw_flags |= GA_DRAW_TRANSLUCENT;
    draw_button_text(r, text);
    s.draw_flags = flags;
}

void draw_arrows(int up, int down, bool up_live, bool down_live)
{
    // Up is labelled "{" and down "|", the same labels the level-set buttons use.
    draw_label_button(region_row(up).rect, "{", up_live);
    draw_label_button(region_row(down).rect, "|", down_live);
}

void draw_line(int32_t x, int32_t y, const char* text, bool chosen)
{
    select_font(chosen ? CHOSEN_FONT : LIST_FONT);
    GaTextDraw(x, y, text);
}

// The list of ports on the page shown, the baud rates from their scroll
// position and the interrupt lines from their base, for the serial or the
// modem panel.
void draw_link_lists(int ports, int bauds, int irqs, bool irqs_open)
{
    const NetworkSetupState& n = network_setup_state();
    const PlayerDetails& d = player_details();
    char text[32];
    // Ports and baud rates share each line index. The baud index is taken modulo BAUD_RATES, so it
    // always reads inside the table.
    for (int i = 0; i < SHOWN_LIST_LINES; ++i) {
        const int port = n.port_page + i;
        std::snprintf(text, sizeof text, net_text(NET_TEXT_PORT), port + 1);
        const ButtonRect r = region_row(ports).rect;
        // A port counts as chosen when its bit is set in serial_port_bit, which holds one bit per
        // port.
        draw_line(r.left + 4, r.top + i * LIST_LINE, text, (d.serial_port_bit & (1u << port)) != 0);
        const int baud = n.baud_scroll + i;
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(BAUD_RATE_TABLE[baud % BAUD_RATES]));
        const ButtonRect b = region_row(bauds).rect;
        draw_line(b.left + 4, b.top + i * LIST_LINE, text, d.baud_index == baud);
    }
    if (!irqs_open)
        return;
    // The interrupt marked as chosen belongs to the lowest port whose bit is set. When no lower
    // bit is set, it is the last port's.
    int port = 0;
    while (port < SERIAL_PORTS - 1 && !(d.serial_port_bit & (1u << port)))
        ++port;
    for (int i = 0; i < 4; ++i) {
        // The lines read IRQ irq_base + 2 upward. Base 0 shows IRQ 2 to 5, and base 4, the top the
        // arrows allow, shows IRQ 6 to 9.
        const int irq = n.irq_base + i + 2;
        std::snprintf(text, sizeof text, "IRQ %d", irq);
        const ButtonRect r = region_row(irqs).rect;
        draw_line(r.left + 4, r.top + i * LIST_LINE, text, d.serial_irq[port] == irq);
    }
}

void draw_service_panel(uint32_t open)
{
    draw_label_button(region_row(SETUP_SERVICE_IPX).rect, net_text(5), true);
    draw_label_button(region_row(SETUP_SERVICE_SERIAL).rect, net_text(6), true);
    draw_label_button(region_row(SETUP_SERVICE_MODEM).rect, net_text(7), true);
    // The service button of each open transport panel is drawn pressed; the wanted set is used, so
    // this happens even while that panel's box is still opening.
    if (open & PANEL_IPX)
        draw_pressed_button(region_row(SETUP_SERVICE_IPX).rect);
    if (open & PANEL_SERIAL)
        draw_pressed_button(region_row(SETUP_SERVICE_SERIAL).rect);
    if (open & PANEL_MODEM)
        draw_pressed_button(region_row(SETUP_SERVICE_MODEM).rect);
}

void draw_ipx_panel()
{
    NetworkSetupState& n = network_setup_state();
    const bool idle = in_phase(NET_PHASE_IDLE);
    // While idle the session list is refreshed every frame. When the refresh fails, the panel
    // draws nothing at all this frame.
    if (idle && !refresh_sessions())
        return;
    const ButtonRect box = region_row(SETUP_IPX_SESSIONS).rect;
    for (int i = 0; i < SHOWN_LIST_LINES && n.session_scroll + i < n.session_count; ++i) {
        const int at = n.session_scroll + i;
        draw_line(box.left + 4, box.top + i * LIST_LINE, n.sessions[at].name, at == n.session_selected);
    }
    // Before joining, the players come from the chosen session's list. Once in a session, they
    // come from the network's own player list.
    if (idle) {
        refresh_session_players();
        for (int i = 0; i < SHOWN_LIST_LINES && n.player_scroll + i < n.session_player_count; ++i)
            draw_line(IPX_PLAYER_BOX.left + 4, IPX_PLAYER_BOX.top + i * LIST_LINE,
                      n.session_players[n.player_scroll + i], false);
    } else {
        draw_player_list(IPX_PLAYER_BOX.left, IPX_PLAYER_BOX.top, IPX_PLAYER_BOX.right - IPX_PLAYER_BOX.left + 1,
                         n.player_scroll);
    }
    draw_arrows(SETUP_IPX_SESSION_UP, SETUP_IPX_SESSION_DOWN, n.session_scroll > 0,
                n.session_scroll + SHOWN_LIST_LINES < n.session_count);
    draw_arrows(SETUP_IPX_PLAYER_UP, SETUP_IPX_PLAYER_DOWN, n.player_scroll > 0,
                n.player_scroll + SHOWN_LIST_LINES < count_network_players());
    const ButtonRect host = region_row(SETUP_IPX_HOST).rect;
    const ButtonRect join = region_row(SETUP_IPX_JOIN).rect;
    // When idle, host is always live and join only with a session chosen. In a session the first
    // button leaves. The second button starts the game, and it is live only for the host with
    // another player present.
    if (idle) {
        draw_label_button(host, net_text(NET_TEXT_HOST), true);
        draw_label_button(join, net_text(NET_TEXT_JOIN), n.session_selected >= 0);
    } else {
        draw_label_button(host, net_text(NET_TEXT_LEAVE), true);
        if (is_host())
            draw_label_button(join, net_text(NET_TEXT_START), count_network_players() > 1);
        else
            draw_label_button(join, net_text(NET_TEXT_JOIN), false);
    }
}

void draw_serial_panel(uint32_t open)
{
    NetworkSetupState& n = network_setup_state();
    const bool idle = in_phase(NET_PHASE_IDLE);
    draw_link_lists(SETUP_SERIAL_PORTS, SETUP_SERIAL_BAUDS, SETUP_SERIAL_IRQS,
                    (open & (PANEL_SERIAL_IRQ | PANEL_MODEM_IRQ)) != 0);
    // The ports come in two pages, 0 and 1, so up is live on page 1 and down on page 0.
    draw_arrows(SETUP_SERIAL_PAGE_UP, SETUP_SERIAL_PAGE_DOWN, n.port_page > 0, n.port_page == 0);
    // The baud scroll runs from 0 to BAUD_RATES - 3.
    draw_arrows(SETUP_SERIAL_BAUD_UP, SETUP_SERIAL_BAUD_DOWN, n.baud_scroll > 0, n.baud_scroll < BAUD_RATES - 3);
    if (!idle)
        draw_player_list(LINK_PLAYER_BOX.left, LINK_PLAYER_BOX.top, LINK_PLAYER_BOX.right - LINK_PLAYER_BOX.left + 1,
                         n.player_scroll);
    draw_label_button(region_row(SETUP_SERIAL_HOST).rect, net_text(idle ? NET_TEXT_HOST : NET_TEXT_LEAVE), true);
    if (idle)
        draw_label_button(region_row(SETUP_SERIAL_JOIN).rect, net_text(NET_TEXT_JOIN), true);
    else if (is_host())
        draw_label_button(region_row(SETUP_SERIAL_JOIN).rect, net_text(NET_TEXT_START), count_network_players() > 1);
    else
        draw_label_button(region_row(SETUP_SERIAL_JOIN).rect, net_text(NET_TEXT_WAITING), false);
}

void draw_modem_panel(uint32_t open)
{
    NetworkSetupState& n = network_setup_state();
    const bool idle = in_phase(NET_PHASE_IDLE);
    const ButtonRect box = region_row(SETUP_MODEM_NUMBERS).rect;
    const bool keypad = (open & PANEL_KEYPAD) != 0;
    int first = n.dial_scroll;
    int lines = SHOWN_LIST_LINES;
    // With the keypad open and at least a full list of numbers, the list starts one number later
    // and shows one fewer line. The typed number, drawn with a trailing *, then takes the last
    // line.
    if (keypad && n.dial_count >= SHOWN_LIST_LINES) {
        ++first;
        lines = SHOWN_LIST_LINES - 1;
    }
    int row = 0;
    for (int i = 0; i < lines && first + i < n.dial_count; ++i, ++row)
        draw_line(box.left + 4, box.top + row * LIST_LINE, n.dial_numbers[first + i], first + i == n.dial_selected);
    if (keypad) {
        // Room for the digits, the trailing star and the terminator.
        char typed[DIAL_DIGITS + 2];
        std::snprintf(typed, sizeof typed, "%s*", n.typed_number);
        draw_line(box.left + 4, box.top + row * LIST_LINE, typed, false);
    }
    draw_link_lists(SETUP_MODEM_PORTS, SETUP_MODEM_BAUDS, SETUP_MODEM_IRQS,
                    (open & (PANEL_SERIAL_IRQ | PANEL_MODEM_IRQ)) != 0);
    draw_arrows(SETUP_MODEM_NUMBER_UP, SETUP_MODEM_NUMBER_DOWN, n.dial_scroll > 0, n.dial_scroll + 3 < n.dial_count);
    draw_arrows(SETUP_MODEM_BAUD_UP, SETUP_MODEM_BAUD_DOWN, n.baud_scroll > 0, n.baud_scroll < BAUD_RATES - 3);
    draw_label_button(region_row(SETUP_MODEM_KEYPAD).rect, net_text(NET_TEXT_KEYPAD), idle);
    if (!idle)
        draw_player_list(LINK_PLAYER_BOX.left, LINK_PLAYER_BOX.top, LINK_PLAYER_BOX.right - LINK_PLAYER_BOX.left + 1,
                         n.player_scroll);
    if (idle) {
        // Dial is live only with a number chosen; answer is always live when idle.
        draw_label_button(region_row(SETUP_MODEM_DIAL).rect, net_text(NET_TEXT_DIAL), n.dial_selected >= 0);
        draw_label_button(region_row(SETUP_MODEM_ANSWER).rect, net_text(NET_TEXT_ANSWER), true);
    } else {
        draw_label_button(region_row(SETUP_MODEM_DIAL).rect, net_text(NET_TEXT_HANG_UP), true);
        if (is_host())
            draw_label_button(region_row(SETUP_MODEM_ANSWER).rect, net_text(NET_TEXT_START),
                              count_network_players() > 1);
        else
            draw_label_button(region_row(SETUP_MODEM_ANSWER).rect, net_text(NET_TEXT_ANSWER), false);
    }
}

void draw_level_set_panel()
{
    char text[80];
    // snprintf cuts the caption and description at 79 characters.
    std::snprintf(text, sizeof text, "%s %s", language_text(MESSAGE_TEXTS, LEVEL_SET_TEXT),
                  level_set_state().description);
    select_font(LIST_FONT);
    GaScreen& s = ga_screen();
    // The text origin is narrowed to the box so the centred caption is centred inside it. Flags
    // and origin are then put back for the other panels.
    GaTextSetOrigin(LEVEL_SET_BOX.left, 0, LEVEL_SET_BOX.right - LEVEL_SET_BOX.left + 1);
    s.draw_flags = GA_DRAW_TEXT_CENTRE;
    GaTextDraw(0, LEVEL_SET_BOX.top + 10, text);
    s.draw_flags = 0;
    GaTextSetOrigin(0, 0, s.screen_width);
    // The arrows appear only with more than one level set, and region_live refuses their clicks
    // under the same rule.
    if (level_set_state().count > 1) {
        draw_label_button(region_row(SETUP_SET_PREVIOUS).rect, "{", true);
        draw_label_button(region_row(SETUP_SET_NEXT).rect, "|", true);
    }
}

void draw_chat_panel()
{
    const LobbyState& l = lobby_state();
    draw_chat_history(CHAT_HISTORY_BOX.left, CHAT_HISTORY_BOX.top, CHAT_HISTORY_BOX.right - CHAT_HISTORY_BOX.left + 1);
    draw_chat_line(CHAT_LINE_BOX.left + 4, CHAT_LINE_BOX.top + 2);
    draw_label_button(region_row(SETUP_CHAT_SEND).rect, ">", true);
    draw_arrows(SETUP_CHAT_UP, SETUP_CHAT_DOWN, l.first_shown > 0, l.first_shown + LOBBY_SHOWN_LINES < l.history_count);
}

void draw_keypad_panel()
{
    // Index 9 is "0" and index 10 is "+". This matches region_pressed, where key 10 stores the
    // typed number instead of typing a digit.
    static const char* const LABELS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "+"};
    for (int k = 0; k <= SETUP_KEYPAD_LAST - SETUP_KEYPAD_FIRST; ++k)
        draw_label_button(region_row(SETUP_KEYPAD_FIRST + k).rect, LABELS[k], true);
}

void draw_modem_wait_panel()
{
    select_font(STATUS_FONT);
    // wait_status is written by modem_wait_frame.
    GaTextDraw(184, 200, network_setup_state().wait_status);
    draw_label_button(region_row(SETUP_WAIT_CANCEL).rect, language_text(SETUP_TEXTS, CANCEL_TEXT), true);
}

void draw_net_level_panel()
{
    const NetLevelState& s = net_level_state();
    for (int i = 0; i < shown_net_levels(); ++i)
        draw_label_button(net_level_rect(i), s.entries[i].caption, true);
}

// The panels that have arrived, each with its contents; the lobby's
// exchange runs in phases 5 and 9, and phase 8 with two players or more
// starts the game.
void draw_setup_panels()
{
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    const ZoomBoxState& z = zoom_box_state();
    const uint32_t open = z.wanted;
    // A panel counts as shown only when it is wanted and its zoom is done, so contents never draw
    // over a box that is still opening.
    const uint32_t shown = z.wanted & z.done;
    if (shown & PANEL_SERVICE)
        draw_service_panel(open);
    if (shown & PANEL_IPX)
        draw_ipx_panel();
    if (shown & PANEL_SERIAL)
        draw_serial_panel(open);
    if (shown & PANEL_MODEM)
        draw_modem_panel(open);
    if (shown & PANEL_LEVEL_SET)
        draw_level_set_panel();
    if (shown & PANEL_CHAT)
        draw_chat_panel();
    if (shown & PANEL_KEYPAD)
        draw_keypad_panel();
    if (shown & PANEL_MODEM_WAIT)
        draw_modem_wait_panel();
    if (shown & PANEL_NET_LEVEL)
        draw_net_level_panel();
    if (shown & PANEL_MESSAGE)
        draw_box_text(message_rect(), network_setup_state().message);

    NetworkSetupState& n = network_setup_state();
    if (n.phase == NET_PHASE_IN_SESSION || n.phase == NET_PHASE_CHOOSING) {
        // The exchange may open panels whose boxes hang on what they hold
        // (the message on its text, the level panel on its levels): the
        // lists the boxes start from are laid out again around it.
        const uint32_t before = open_setup_panels();
        const int levels = shown_net_levels();
        lobby_exchange();
        if (open_setup_panels() != before || shown_net_levels() != levels) {
            build_zoom_lists();
            init_zoom_boxes(open_setup_panels());
        }
    }
    // Only the step changes here; the next run_network_setup call starts the game.
    if (n.phase == NET_PHASE_STARTING && count_network_players() >= 2)
        n.step = NET_SETUP_START_GAME;
}

// A message panel in place of the panels: rebuilt around its text.
void message(int index)
{
    show_network_message(index);
    build_zoom_lists();
    init_zoom_boxes(open_setup_panels());
}

// Reverts to one local player and sends the front end back to its entry step. The set-up step
// returns to NET_SETUP_ENTER, so the next visit starts afresh. Level sets are freed and the game's
// translucency table is restored.
void return_to_front_end()
{
    player_state().player_count = 1;
    player_state().local_player = 0;
    network_setup_state().step = NET_SETUP_ENTER;
    front_end_state().state = FRONT_END_ENTER;
    main_loop_state().mode = MODE_FRONT_END;
    free_level_sets();
    load_game_translucency();
}

// Reads the modem settings, leaves the current panel screen and enters panel screen 12 at high
// resolution with its own translucency table. It then scans level sets, applies the default
// network settings and opens the service and base panels. The phase starts idle with one local
// player.
void enter_screen()
{
    NetworkSetupState& n = network_setup_state();
    read_modem_ini();
    player_state().player_count = 1;
    player_state().local_player = 0;
    leave_panel_screen(ACTION_NONE, 0, 1);
    clear_mouse_latches();
    enter_panel_screen(SETUP_PANEL, 0, 0, 0, RESOLUTION_HIGH);
    load_screen_translucency(TRANSLUCENCY_PERCENT, "qdata/ghost1.dat");
    install_game_keyboard();
    clear_key();
    n.phase = NET_PHASE_IDLE;
    scan_level_sets(true);
    default_network_settings();
    build_zoom_lists();
    init_zoom_boxes(PANEL_SERVICE | PANEL_BASE);
    // A refusal at the start of the game comes back with its message.
    if (n.message[0]) {
        char text[sizeof n.message];
        std::memcpy(text, n.message, sizeof text);
        show_message_box(text);
        build_zoom_lists();
        init_zoom_boxes(open_setup_panels());
    }
    // The opening step now runs the service and base boxes until they finish.
    n.step = NET_SETUP_OPENING;
}

// Sets the step to NET_SETUP_ENTER before the level exchange, so a refusal re-enters the screen
// through enter_screen. On success the level starts and the message is cleared. Command and lobby
// records are emptied and the phase goes back to idle, so nothing from the set-up carries into the
// level.
void start_network_game()
{
    NetworkSetupState& n = network_setup_state();
    show_loading_screen();
    free_level_sets();
    local_lobby_record().code = LOBBY_START;
    n.step = NET_SETUP_ENTER;
    if (!exchange_level_choice()) {
        // Refused: back to the screen, which shows the message again.
        return;
    }
    load_game_translucency();
    frontend_hooks().prepare_direct_start_screen();
    start_level(net_level_state().level, true);
    copy_player_names();
    std::memset(command_state().records, 0, sizeof command_state().records);
    clear_lobby_records();
    n.message[0] = '\0';
    n.phase = NET_PHASE_IDLE;
    select_font(0);
    clear_press_latches();
    enter_loaded_game();
    // Tells the main loop that the game has started.
    main_loop_state().quit = QUIT_GAME_STARTED;
}

// A line of a list under the pointer: its index from the list's top, or -1.
int line_under(const ButtonRect& r, int32_t y) { return (y - r.top) / LIST_LINE; }

void pick_port(int line)
{
    // Only ports 0 to SERIAL_PORTS - 1 are accepted. The choice replaces the whole mask with that
    // port's bit alone.
    const int port = network_setup_state().port_page + line;
    if (port >= 0 && port < SERIAL_PORTS)
        player_details().serial_port_bit = static_cast<uint8_t>(1u << port);
}

void pick_baud(int line)
{
    const int baud = network_setup_state().baud_scroll + line;
    if (baud >= 0 && baud < BAUD_RATES)
        player_details().baud_index = static_cast<uint8_t>(baud);
}

void pick_irq(int line)
{
    PlayerDetails& d = player_details();
    int port = 0;
    while (port < SERIAL_PORTS - 1 && !(d.serial_port_bit & (1u << port)))
        ++port;
    if (line >= 0 && line < 4)
        d.serial_irq[port] = static_cast<uint8_t>(network_setup_state().irq_base + line + 2);
}

// Called on every frame the left button is held over a list, so dragging down a list moves the
// choice with the pointer.
void pick_list_line(int r, int line)
{
    NetworkSetupState& n = network_setup_state();
    switch (r) {
    case SETUP_IPX_SESSIONS:
        // Sessions can be chosen only while idle and only among those that exist.
        if (in_phase(NET_PHASE_IDLE) && n.session_scroll + line < n.session_count)
            select_session(n.session_scroll + line);
        break;
    case SETUP_SERIAL_PORTS:
    case SETUP_MODEM_PORTS:
        pick_port(line);
        break;
    case SETUP_SERIAL_BAUDS:
    case SETUP_MODEM_BAUDS:
        pick_baud(line);
        break;
    case SETUP_SERIAL_IRQS:
    case SETUP_MODEM_IRQS:
        pick_irq(line);
        break;
    case SETUP_MODEM_NUMBERS:
        if (n.dial_scroll + line < n.dial_count)
            n.dial_selected = static_cast<int8_t>(n.dial_scroll + line);
        break;
    default:
        break;
    }
}

// One line up or down, between 0 and `top`; a sound either way.
void scroll(uint8_t& position, int step, int top)
{
    const int next = position + step;
    if (next < 0 || next > top) {
        sound(Sound::REFUSED);
        return;
    }
    position = static_cast<uint8_t>(next);
    sound(Sound::CLICK);
}

// The highest scroll that still fills the view, count - SHOWN_LIST_LINES. It is 0 when every entry
// fits.
int list_top(int count) { return count > SHOWN_LIST_LINES ? count - SHOWN_LIST_LINES : 0; }

// Host and join of the serial cable.
void serial_connect(bool host)
{
    NetworkSetupState& n = network_setup_state();
    sound(Sound::CLICK);
    if (!fill_serial_dev())
        return;
    if (!init_network_service(SERVICE_SERIAL, &n.serial, 2)) {
        message(NET_TEXT_SERIAL_FAILED);
        return;
    }
    int result;
    if (host) {
        result = host_if_idle();
    } else {
        if (!refresh_sessions())
            return;
        select_session(0);
        result = join_if_idle();
    }
    if (result == -1) {
        stop_network_service();
        message(host ? NET_TEXT_SERIAL_HOST_FAILED : NET_TEXT_SERIAL_JOIN_FAILED);
    }
}

// The provider's wait callbacks: the first while the modem is set up, the
// second while it dials.
int modem_set_up_wait() { return modem_wait_frame(0); }
// Both callbacks run whole set-up frames through modem_wait_frame; the argument only chooses the
// status text.
int modem_dial_wait() { return modem_wait_frame(1); }

// Dialling needs a chosen number, and the keypad is closed first. The open panels are saved in
// wait_panels, and only the base and wait panels stay up while host or join blocks inside the
// provider. On success the saved and current panels reopen without the service and modem interrupt
// panels. On failure the saved panels return and the service stops. The dialogue's result then
// picks a message; when it maps to 0, nothing is shown.
void modem_connect(bool dial)
{
    NetworkSetupState& n = network_setup_state();
    sound(Sound::CLICK);
    if (dial && n.dial_selected < 0)
        return;
    hide_setup_panels(PANEL_KEYPAD);
    if (!fill_serial_dev())
        return;
    if (!init_network_service(SERVICE_MODEM, &n.serial, 2)) {
        message(NET_TEXT_MODEM_FAILED);
        return;
    }
    if (dial) {
        if (!refresh_sessions())
            return;
        select_session(0);
        set_modem_start(n.dial_numbers[n.dial_selected], modem_set_up_wait, modem_dial_wait);
    } else {
        set_modem_start(nullptr, modem_set_up_wait, nullptr);
    }
    n.wait_panels = open_setup_panels();
    // Emptied so that the first modem_wait_frame call writes its status text.
    n.wait_status[0] = '\0';
    init_zoom_boxes(PANEL_BASE | PANEL_MODEM_WAIT);
    const int result = dial ? join_if_idle() : host_if_idle();
    hide_setup_panels(PANEL_MODEM_WAIT);
    if (result != -1) {
        init_zoom_boxes((n.wait_panels | open_setup_panels()) & ~(PANEL_SERVICE | PANEL_MODEM_IRQ));
        return;
    }
    const int text = modem_failure_text(modem_dialogue_result());
    init_zoom_boxes(n.wait_panels);
    stop_network_service();
    if (text)
        message(text);
}

void ipx_service_button()
{
    // A second press only closes the panel; opening it needs the IPX service to start.
    if (open_setup_panels() & PANEL_IPX) {
        hide_setup_panels(PANEL_IPX);
        return;
    }
    if (!init_network_service(SERVICE_IPX, nullptr, MAX_PLAYERS)) {
        message(NET_TEXT_IPX_FAILED);
        return;
    }
    show_setup_panels(PANEL_IPX);
}

// The second button of a link panel in phase 5: the host begins the level
// choice once another player is there.
void begin_choice()
{
    sound(Sound::CLICK);
    if (is_host() && count_network_players() > 1)
        local_lobby_record().code = LOBBY_LEVEL_CHOICE;
}

void region_pressed(int r)
{
    NetworkSetupState& n = network_setup_state();
    const bool idle = in_phase(NET_PHASE_IDLE);
    const bool keypad_open = (open_setup_panels() & PANEL_KEYPAD) != 0;
    switch (r) {
    case SETUP_SERVICE_IPX:
        ipx_service_button();
        break;
    case SETUP_SERVICE_SERIAL:
        toggle_setup_panel(PANEL_SERIAL);
        // Each link panel and its interrupt panel toggle together, so they open and close in step.
        toggle_setup_panel(PANEL_SERIAL_IRQ);
        break;
    case SETUP_SERVICE_MODEM:
        toggle_setup_panel(PANEL_MODEM);
        toggle_setup_panel(PANEL_MODEM_IRQ);
        break;
    case SETUP_SERVICE_BACK:
        leave_session();
        break;
    case SETUP_IPX_HOST:
        if (idle) {
            sound(Sound::CLICK);
            if (host_if_idle() == -1)
                message(NET_TEXT_HOST_FAILED);
        } else {
            sound(Sound::CLOSE);
            leave_session();
        }
        break;
    case SETUP_IPX_JOIN:
        if (idle) {
            sound(Sound::CLICK);
            if (n.session_selected >= 0 && join_if_idle() == -1)
                message(NET_TEXT_JOIN_FAILED);
        } else {
            begin_choice();
        }
        break;
    case SETUP_IPX_SESSION_UP:
    case SETUP_IPX_SESSION_DOWN:
        scroll(n.session_scroll, r == SETUP_IPX_SESSION_UP ? -1 : 1, list_top(n.session_count));
        break;
    case SETUP_IPX_PLAYER_UP:
    case SETUP_IPX_PLAYER_DOWN:
        scroll(n.player_scroll, r == SETUP_IPX_PLAYER_UP ? -1 : 1,
               list_top(idle ? n.session_player_count : count_network_players()));
        break;
    case SETUP_SERIAL_PAGE_UP:
    case SETUP_SERIAL_PAGE_DOWN: {
        // The page buttons set the page directly and play the refused sound when it is already
        // that page.
        const uint8_t page = r == SETUP_SERIAL_PAGE_UP ? 0 : 1;
        sound(n.port_page == page ? Sound::REFUSED : Sound::CLICK);
        n.port_page = page;
        break;
    }
    case SETUP_SERIAL_BAUD_UP:
    case SETUP_SERIAL_BAUD_DOWN:
        // In a session the serial baud arrows scroll the player list instead, since the player
        // list is then drawn on the serial panel.
        if (idle)
            scroll(n.baud_scroll, r == SETUP_SERIAL_BAUD_UP ? -1 : 1, BAUD_RATES - 3);
        else
            scroll(n.player_scroll, r == SETUP_SERIAL_BAUD_UP ? -1 : 1, list_top(count_network_players()));
        break;
    case SETUP_SERIAL_IRQ_UP:
    case SETUP_SERIAL_IRQ_DOWN:
    case SETUP_MODEM_IRQ_UP:
    case SETUP_MODEM_IRQ_DOWN:
        // irq_base runs from 0 to 4 for both link panels.
        scroll(n.irq_base, (r == SETUP_SERIAL_IRQ_UP || r == SETUP_MODEM_IRQ_UP) ? -1 : 1, 4);
        break;
    case SETUP_SERIAL_HOST:
        if (idle)
            serial_connect(true);
        else
            leave_session();
        break;
    case SETUP_SERIAL_JOIN:
        if (idle)
            serial_connect(false);
        else
            begin_choice();
        break;
    case SETUP_MODEM_NUMBER_UP:
    case SETUP_MODEM_NUMBER_DOWN:
        // While the keypad is open the modem panel's number and baud arrows and its connect
        // buttons do nothing.
        if (keypad_open)
            break;
        if (idle)
            scroll(n.dial_scroll, r == SETUP_MODEM_NUMBER_UP ? -1 : 1, list_top(n.dial_count));
        else
            scroll(n.player_scroll, r == SETUP_MODEM_NUMBER_UP ? -1 : 1, list_top(count_network_players()));
        break;
    case SETUP_MODEM_BAUD_UP:
    case SETUP_MODEM_BAUD_DOWN:
        if (keypad_open)
            break;
        scroll(n.baud_scroll, r == SETUP_MODEM_BAUD_UP ? -1 : 1, BAUD_RATES - 3);
        n.port_page = r == SETUP_MODEM_BAUD_UP ? 0 : 1;
        break;
    case SETUP_MODEM_KEYPAD:
        if (keypad_open || !idle)
            break;
        sound(Sound::CLICK);
        n.typed_number[0] = '\0';
        show_setup_panels(PANEL_KEYPAD);
        break;
    case SETUP_MODEM_ANSWER:
        if (keypad_open)
            break;
        if (idle)
            modem_connect(false);
        else
            begin_choice();
        break;
    case SETUP_MODEM_DIAL:
        if (keypad_open)
            break;
        if (idle)
            modem_connect(true);
        else
            leave_session();
        break;
    case SETUP_SET_PREVIOUS:
        sound(Sound::CLICK);
        previous_level_set();
        break;
    case SETUP_SET_NEXT:
        sound(Sound::CLICK);
        next_level_set();
        break;
    case SETUP_CHAT_SEND:
        send_chat_enter();
        break;
    case SETUP_CHAT_UP:
    case SETUP_CHAT_DOWN: {
        LobbyState& l = lobby_state();
        scroll(l.first_shown, r == SETUP_CHAT_UP ? -1 : 1, list_top(l.history_count));
        break;
    }
    case SETUP_WAIT_CANCEL:
        n.wait_aborted = 1;
        break;
    default:
        if (r >= SETUP_KEYPAD_FIRST && r <= SETUP_KEYPAD_LAST) {
            sound(Sound::CLICK);
            const int k = r - SETUP_KEYPAD_FIRST;
            // Key 10 stores the typed number and closes the keypad. Keys 0 to 8 type '1' to '9',
            // and key 9 types '0'.
            if (k == 10) {
                add_dial_number();
                hide_setup_panels(PANEL_KEYPAD);
            } else {
                type_dial_digit(static_cast<char>(k == 9 ? '0' : '1' + k));
            }
        }
        break;
    }
}

bool region_live(int r)
{
    // The level-set arrows cannot be pressed with only one set or none.
    if ((r == SETUP_SET_PREVIOUS || r == SETUP_SET_NEXT) && level_set_state().count <= 1)
        return false;
    return true;
}

} // namespace

// SETUP_MESSAGE has no fixed rectangle, so its box is computed from the current text.
ButtonRect setup_region_rect(int region) { return region == SETUP_MESSAGE ? message_rect() : region_row(region).rect; }

// In a session the leave goes out as the local lobby record's code. When idle it stops the service
// and leaves the screen. In any other phase nothing happens.
void leave_session()
{
    NetworkSetupState& n = network_setup_state();
    if (n.phase == NET_PHASE_IN_SESSION) {
        local_lobby_record().code = LOBBY_LEAVE;
    } else if (n.phase == NET_PHASE_IDLE) {
        stop_network_service();
        return_to_front_end();
    }
}

void run_network_setup()
{
    NetworkSetupState& n = network_setup_state();
    switch (n.step) {
    case NET_SETUP_ENTER:
        enter_screen();
        break;
    case NET_SETUP_OPENING:
        copy_background();
        run_zoom_boxes();
        // The opening step waits until zoom_boxes_done reports 0. If no panel is open at all, the
        // screen returns to the front end.
        if (zoom_boxes_done() == 0)
            n.step = NET_SETUP_RUNNING;
        if (open_setup_panels() == 0)
            return_to_front_end();
        break;
    case NET_SETUP_RUNNING:
        // Rebuilt every frame, because the message and level panels are sized from their current
        // contents.
        build_zoom_lists();
        copy_background();
        run_zoom_boxes();
        draw_setup_panels();
        // Once in a session, the host always has the level set panel open.
        if (n.phase == NET_PHASE_IN_SESSION && is_host() && !(open_setup_panels() & PANEL_LEVEL_SET))
            show_setup_panels(PANEL_LEVEL_SET);
        break;
    case NET_SETUP_START_GAME:
        start_network_game();
        // Returns at once: start_network_game either changes the mode or sends the step back to
        // entering, and in neither case should keys or clicks be read.
        return;
    default:
        n.step = NET_SETUP_ENTER;
        break;
    }
    // During the modem wait the wait's own loop takes the keys and clicks:
    // an Esc read here would leave the set-up instead of cancelling the call.
    const bool modem_waiting = (open_setup_panels() & PANEL_MODEM_WAIT) != 0;
    // A click or key handled in an earlier step may have changed the mode, so the mode is checked
    // again before reading input.
    if (n.step == NET_SETUP_RUNNING && main_loop_state().mode == MODE_NETWORK_SETUP && !modem_waiting) {
        network_setup_key();
        network_setup_click();
    }
}

void network_setup_key()
{
    NetworkSetupState& n = network_setup_state();
    const uint32_t press = next_key_press();
    const uint8_t key = static_cast<uint8_t>(remap_scan_code(static_cast<int>(press)));
    if (key == 0)
        return;
    const uint32_t open = open_setup_panels();
    // While the keypad is open it takes every key: Esc closes it, digits type, Backspace and
    // Delete remove a digit, and Enter stores the number and closes it.
    if (open & PANEL_KEYPAD) {
        if (key == KEY_ESC) {
            sound(Sound::CLOSE);
            hide_setup_panels(PANEL_KEYPAD);
        } else if (key >= KEY_1 && key <= KEY_0) {
            sound(Sound::LETTER_TYPED);
            // KEY_1 to KEY_1 + 8 become '1' to '9' and KEY_0 becomes '0'.
            type_dial_digit(static_cast<char>(key == KEY_0 ? '0' : '1' + key - KEY_1));
        } else if (key == KEY_BACKSPACE || key == KEY_DELETE) {
            sound(Sound::LETTER_DELETED);
            untype_dial_digit();
        } else if (key == KEY_ENTER || key == KEY_PAD_ENTER) {
            sound(Sound::CONFIRM);
            hide_setup_panels(PANEL_KEYPAD);
            add_dial_number();
        }
        return;
    }
    const bool chat_open = (open & PANEL_CHAT) != 0;
    // The chat takes the key first, so that a leave below is what the
    // record carries.
    if (chat_open)
        lobby_chat_key(key, (ga_keyboard_state().key_state.modifiers & GA_KEY_SHIFT) != 0);
    if (key == KEY_ESC) {
        // With text typed in the local player's chat line, Esc does not leave; only an empty line
        // lets it leave.
        if (!chat_open || lobby_state().lines[local_player() % MAX_PLAYERS].length == 0) {
            sound(Sound::CLOSE);
            leave_session();
        }
    } else if ((key == KEY_BACKSPACE || key == KEY_DELETE) && n.dial_selected >= 0 && !chat_open) {
        sound(Sound::LETTER_DELETED);
        delete_dial_number();
    }
}

void network_setup_click()
{
    GaScreen& s = ga_screen();
    const ZoomBoxState& z = zoom_box_state();
    const uint32_t shown = z.wanted & z.done;
    if (shown & PANEL_SERVICE) {
        const ButtonRect back = region_row(SETUP_SERVICE_BACK).rect;
        // The back button's picture is drawn here, each frame its panel is shown.
        if (const GaSprite* sprite = panel_sheet_sprite(BACK_BUTTON_SPRITE))
            GaSpriteDrawFillRuns(back.left, back.top, sprite);
    }
    // The message box holds every click: any release is used up, and only one inside the box
    // closes it.
    if (shown & PANEL_MESSAGE) {
        if (s.release_left && button_contains(message_rect(), s.last_release_x, s.last_release_y)) {
            s.release_left = 0;
            close_message_box();
        }
        s.release_left = 0;
        return;
    }
    for (int r = 0; r < SETUP_REGION_COUNT; ++r) {
        const RegionRow row = region_row(r);
        if (!(shown & row.panel) || !region_live(r))
            continue;
        // Lists act while the left button is held over them, not on its release.
        if (row.held_picks) {
            if (s.held_left && button_contains(row.rect, s.pointer_x, s.pointer_y))
                pick_list_line(r, line_under(row.rect, s.pointer_y));
            continue;
        }
        if (s.release_left && button_contains(row.rect, s.last_release_x, s.last_release_y)) {
            s.release_left = 0;
            region_pressed(r);
            // A press that left the set-up stops the loop, because the regions no longer belong to
            // the current screen.
            if (main_loop_state().mode != MODE_NETWORK_SETUP)
                return;
        } else if (s.held_left && button_contains(row.rect, s.pointer_x, s.pointer_y)) {
            draw_pressed_button(row.rect);
        }
    }
    if (shown & PANEL_NET_LEVEL) {
        for (int i = 0; i < shown_net_levels(); ++i) {
            const ButtonRect r = net_level_rect(i);
            if (s.release_left && button_contains(r, s.last_release_x, s.last_release_y)) {
                s.release_left = 0;
                net_level_button(i);
            } else if (s.held_left && button_contains(r, s.pointer_x, s.pointer_y)) {
                draw_pressed_button(r);
            }
        }
    }
    // Any release not used by a region is cleared, so it cannot act on a later frame.
    s.release_left = 0;
}

// Runs set-up frames from inside the provider's blocking host or join. The status text is
// rewritten only when its first character differs from 'I' (setting up) or 'D' (dialling). The
// wait returns MODEM_WAIT_ABORT on Esc, on a failed inner frame or on the cancel button.
int modem_wait_frame(int callback)
{
    NetworkSetupState& n = network_setup_state();
    const int status = callback == 0 ? NET_TEXT_INITIALISING : NET_TEXT_DIALLING;
    const char mark = callback == 0 ? 'I' : 'D';
    if (n.wait_status[0] != mark)
        std::snprintf(n.wait_status, sizeof n.wait_status, "%s", net_text(status));
    for (bool first = true;; first = false) {
        // After the first frame, reaching the running step ends the wait with 1.
        if (!first && n.step == NET_SETUP_RUNNING)
            return 1;
        relock_pool_blocks();
        if (!frontend_hooks().run_inner_frame())
            return MODEM_WAIT_ABORT;
        run_network_setup();
        // The key is read without remapping, and only Esc is acted on.
        const uint8_t key = static_cast<uint8_t>(next_key_press());
        if (key == KEY_ESC) {
            sound(Sound::CLOSE);
            return MODEM_WAIT_ABORT;
        }
        network_setup_click();
        // Set by the cancel button in region_pressed; cleared here so the next wait starts fresh.
        if (n.wait_aborted) {
            n.wait_aborted = 0;
            return MODEM_WAIT_ABORT;
        }
    }
}
