/*
 * Keeps the multiplayer set-up's single state record and carries out the set-up's services on it
 * and on the network library. init_network_service starts a service and hands the library the
 * session's player rows as its player array. refresh_sessions and select_session fill and choose
 * from the session list through the library's enumeration callbacks, and host_session or
 * join_session then enter the lobby phase. The panel functions read and replace the zoom boxes'
 * wanted mask, and the message box saves that mask so close_message_box can put it back. The modem
 * strings, serial parameters, start record and dial list all live in the same state.
 */
#include "game/session/network_setup.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/session/lobby.h"
#include "game/settings/language.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/view/zoom_boxes.h"
#include "library/files.h"
#include "library/memory.h"
#include "net/modem_sp.h"
#include "net/network.h"

// The library fills the session's player rows as its own player array.
static_assert(sizeof(SessionPlayer) == sizeof(NetPlayerInfo));
// These checks let player_rows reinterpret the session's player array as the library's: equal
// size, the active flag at the same offset and names of one length, so rows the library writes
// read back correctly as SessionPlayer.
static_assert(offsetof(SessionPlayer, active) == offsetof(NetPlayerInfo, active));
static_assert(SESSION_NAME_SIZE == NET_NAME_SIZE);

// "HOSPITAL" and a version word: any fixed value serves, as long as every
// machine of one game passes the same one.
const NetAppId HOSPITAL_NET_APP_ID{{0x50534F48u, 0x4C415449u, 0x00010003u, 0x3E7A91C5u}};

// Indexed by PlayerDetails::baud_index; the default index 2 gives 14400.
const uint32_t BAUD_RATE_TABLE[BAUD_RATES] = {4800, 9600, 14400, 19200, 28800, 38400, 57600, 115200};

NetworkSetupState& network_setup_state()
{
    static NetworkSetupState state;
    return state;
}

namespace {

// Ordered as ModemString: initialise, dial prefix, hang up, answer; read_modem_ini may replace
// each.
constexpr const char* DEFAULT_MODEM_STRINGS[MODEM_STRINGS] = {"ATZ", "ATDT", "ATH", "ATS0=1"};
constexpr uint8_t DEFAULT_IRQ[SERIAL_PORTS] = {4, 3, 4, 3};
// A port mask with only bit 1 set, which fill_serial_dev reads as the second port.
constexpr uint8_t DEFAULT_PORT_BIT = 2;
constexpr uint8_t DEFAULT_BAUD_INDEX = 2;
constexpr int MESSAGE_TEXTS = 2;
constexpr int DEFAULT_NAME_TEXT = 1;
// modem.ini is four short lines; anything far larger is not one.
constexpr int MAX_MODEM_INI = 1 << 16;

NetPlayerInfo* player_rows() { return reinterpret_cast<NetPlayerInfo*>(session_state().players); }

void clear_player_rows() { std::memset(session_state().players, 0, sizeof session_state().players); }

// A name of the library's, cut to its field and ended.
void copy_name(char* out, size_t size, const char* name, size_t field)
{
    // strnlen stops at the library's field size, so a name that fills its field with no end byte
    // is still read in bounds; the copy is then cut to leave room for the end, so a 12-character
    // name into 10 bytes keeps 9.
    const size_t length = strnlen(name, field);
    const size_t kept = length < size - 1 ? length : size - 1;
    std::memcpy(out, name, kept);
    out[kept] = '\0';
}

// Enumeration callback: each reported session goes into the next free slot, and once
// SETUP_SESSIONS are held the rest are dropped.
void add_session(SessionEntry* entry, uint32_t)
{
    NetworkSetupState& n = network_setup_state();
    if (!entry || n.session_count >= SETUP_SESSIONS)
        return;
    SetupSession& s = n.sessions[n.session_count++];
    s.entry = *entry;
    copy_name(s.name, sizeof s.name, entry->name, sizeof entry->name);
}

// Enumeration callback for the selected session's players: at most SESSION_PLAYER_NAMES are kept,
// each cut to 9 characters.
void add_session_player(PlayerEntry* entry, uint32_t)
{
    NetworkSetupState& n = network_setup_state();
    if (!entry || n.session_player_count >= SESSION_PLAYER_NAMES)
        return;
    copy_name(n.session_players[n.session_player_count++], SESSION_PLAYER_NAME_SIZE, entry->name, sizeof entry->name);
}

void sort_sessions()
{
    NetworkSetupState& n = network_setup_state();
    // Bubble sort by name, repeated until a pass makes no swap; equal names keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < n.session_count; ++i)
            if (std::strcmp(n.sessions[i].name, n.sessions[i + 1].name) > 0) {
                const SetupSession t = n.sessions[i];
                n.sessions[i] = n.sessions[i + 1];
                n.sessions[i + 1] = t;
                swapped = true;
            }
    }
}

// The library's player rows are cleared too, since they hold the previous selection's players.
void forget_session_players()
{
    NetworkSetupState& n = network_setup_state();
    std::memset(n.session_players, 0, sizeof n.session_players);
    n.session_player_count = 0;
    clear_player_rows();
}

// Compares with string 1 of language section 2; a player who kept that name gets a letter added by
// session_player_name.
bool is_default_name(const char* name)
{
    return std::strcmp(name, language_text(MESSAGE_TEXTS, DEFAULT_NAME_TEXT)) == 0;
}

void after_connect(bool host)
{
    hide_setup_panels(PANEL_SERVICE | PANEL_SERIAL_IRQ | PANEL_MODEM_IRQ);
    show_setup_panels(PANEL_CHAT | (host ? uint32_t{PANEL_LEVEL_SET} : 0u));
}

} // namespace

void network_setup_state_reset()
{
    NetworkSetupState& n = network_setup_state();
    n = NetworkSetupState{};
    n.phase = NET_PHASE_IDLE;
    n.dial_selected = -1;
    n.session_selected = -1;
    for (int i = 0; i < MODEM_STRINGS; ++i)
        std::snprintf(n.modem_strings[i], sizeof n.modem_strings[i], "%s", DEFAULT_MODEM_STRINGS[i]);
}

uint32_t open_setup_panels() { return zoom_box_state().wanted; }

void show_setup_panels(uint32_t bits) { init_zoom_boxes(open_setup_panels() | bits); }

void hide_setup_panels(uint32_t bits) { init_zoom_boxes(open_setup_panels() & ~bits); }

void toggle_setup_panel(uint32_t bit)
{
    if (open_setup_panels() & bit)
        hide_setup_panels(bit);
    else
        show_setup_panels(bit);
}

void show_message_box(const char* text)
{
    NetworkSetupState& n = network_setup_state();
    std::snprintf(n.message, sizeof n.message, "%s", text);
    // The mask is saved only when no message is already up; otherwise a second message would save
    // a mask of just the message panel and close_message_box would restore only that.
    if (!(open_setup_panels() & PANEL_MESSAGE))
        n.saved_panels = open_setup_panels();
    init_zoom_boxes(PANEL_MESSAGE);
}

void show_network_message(int index) { show_message_box(language_text(NETWORK_TEXTS, index)); }

void close_message_box()
{
    NetworkSetupState& n = network_setup_state();
    // While starting or choosing the level no panel is reopened, whatever was saved.
    const bool choosing = n.phase == NET_PHASE_STARTING || n.phase == NET_PHASE_CHOOSING;
    init_zoom_boxes(choosing ? 0 : n.saved_panels);
    n.message[0] = '\0';
}

void read_modem_ini()
{
    NetworkSetupState& n = network_setup_state();
    // A missing or unreadable file leaves the modem strings as they are.
    char* text = load_text_file("modem.ini", MAX_MODEM_INI);
    if (!text)
        return;
    char line[MODEM_INI_LINE_CHARS + 1];
    // The loaded text goes to read_text_line once with no output buffer; the loop's calls then
    // pass a null text and a line buffer.
    read_text_line(nullptr, 0, text);
    // Line i always belongs to string i, so a line with no '=' or a value over MODEM_STRING_CHARS
    // keeps that string and does not shift the later ones.
    for (int i = 0; i < MODEM_STRINGS && read_text_line(line, MODEM_INI_LINE_CHARS, nullptr); ++i) {
        const char* equals = std::strchr(line, '=');
        if (equals && std::strlen(equals + 1) <= MODEM_STRING_CHARS)
            std::snprintf(n.modem_strings[i], sizeof n.modem_strings[i], "%s", equals + 1);
    }
    GaMemoryFree(text);
}

void default_network_settings()
{
    PlayerDetails& d = player_details();
    // A first interrupt byte of 0 means the settings were never made; any other value keeps all of
    // them as stored.
    if (d.serial_irq[0] != 0)
        return;
    std::memcpy(d.serial_irq, DEFAULT_IRQ, sizeof d.serial_irq);
    d.serial_port_bit = DEFAULT_PORT_BIT;
    d.baud_index = DEFAULT_BAUD_INDEX;
}

bool fill_serial_dev()
{
    NetworkSetupState& n = network_setup_state();
    const PlayerDetails& d = player_details();
    int port = -1;
    // The lowest set bit picks the port: a mask of 2 or of 6 both give port 1.
    for (int p = 0; p < SERIAL_PORTS && port < 0; ++p)
        if (d.serial_port_bit & (1u << p))
            port = p;
    if (port < 0)
        return false;
    n.serial = SerialDev{};
    n.serial.com_index = static_cast<uint32_t>(port);
    n.serial.baud_rate = BAUD_RATE_TABLE[d.baud_index % BAUD_RATES];
    n.serial.irq = d.serial_irq[port];
    // These pointers aim into the state's own modem strings, so a later read_modem_ini changes
    // what they show without refilling this record.
    n.serial.initialise_command = n.modem_strings[MODEM_INIT];
    n.serial.dial_prefix = n.modem_strings[MODEM_DIAL_PREFIX];
    n.serial.hang_up_command = n.modem_strings[MODEM_HANG_UP];
    n.serial.answer_command = n.modem_strings[MODEM_ANSWER];
    return true;
}

bool init_network_service(uint32_t type, SerialDev* parameters, uint32_t max_players)
{
    NetworkSetupState& n = network_setup_state();
    n.phase = NET_PHASE_IDLE;
    // Each service starts with a zeroed start record and empty player rows, so nothing from an
    // earlier service reaches the library.
    std::memset(n.start_record, 0, sizeof n.start_record);
    clear_player_rows();
    if (GaNetwork_InitByServiceType(type, HOSPITAL_NET_APP_ID, max_players, nullptr, 0, player_rows(), parameters) !=
        0) {
        // On failure the library is stopped as well, and service 0 records that none runs.
        GaNetwork_Stop();
        n.service = 0;
        return false;
    }
    n.service = static_cast<uint8_t>(type);
    clear_lobby_chat();
    return true;
}

void stop_network_service()
{
    GaNetwork_Stop();
    NetworkSetupState& n = network_setup_state();
    n.service = 0;
    n.session_count = 0;
    n.session_selected = -1;
    forget_session_players();
    // With the service gone the game counts one player, the local one at index 0.
    player_state().player_count = 1;
    player_state().local_player = 0;
}

void session_player_name(char* out, int size, int players_in_session)
{
    const char* name = player_details().name;
    // The letter is the player count modulo 26: 0 gives A, 2 gives C, 27 gives B.
    if (is_default_name(name))
        std::snprintf(out, static_cast<size_t>(size), "%s%c", name, 'A' + players_in_session % 26);
    else
        std::snprintf(out, static_cast<size_t>(size), "%s", name);
}

int host_session()
{
    clear_lobby_chat();
    char name[SESSION_NAME_SIZE];
    // The host is the first player, so a default name takes A; the same text also names the
    // session.
    session_player_name(name, sizeof name, 0);
    uint32_t local = 0;
    if (GaNetwork_Create(name, name, &local, network_setup_state().start_record) != 0)
        return -1;
    // The library's player number reduced modulo MAX_PLAYERS, so it always indexes the player
    // arrays.
    player_state().local_player = static_cast<int32_t>(local % MAX_PLAYERS);
    network_setup_state().phase = NET_PHASE_IN_SESSION;
    return 0;
}

int join_session()
{
    NetworkSetupState& n = network_setup_state();
    if (n.session_selected < 0 || n.session_selected >= n.session_count)
        return -1;
    // The player list is read again first so a default name's letter counts the players present
    // now.
    refresh_session_players();
    char name[SESSION_NAME_SIZE];
    session_player_name(name, sizeof name, n.session_player_count);
    uint32_t local = 0;
    if (GaNetwork_Join(&n.sessions[n.session_selected].entry, name, &local, n.start_record) != 0)
        return -1;
    player_state().local_player = static_cast<int32_t>(local % MAX_PLAYERS);
    n.phase = NET_PHASE_IN_SESSION;
    // Join opens the lobby panels itself; for hosting, host_if_idle does it.
    after_connect(false);
    return 0;
}

int host_if_idle()
{
    // Outside the idle phase nothing is tried and 0 is returned, the same value as success.
    if (network_setup_state().phase != NET_PHASE_IDLE)
        return 0;
    const int result = host_session();
    if (result == 0)
        after_connect(true);
    return result;
}

int join_if_idle()
{
    if (network_setup_state().phase != NET_PHASE_IDLE)
        return 0;
    return join_session();
}

bool refresh_sessions()
{
    NetworkSetupState& n = network_setup_state();
    // Reset before enumerating, so a failed enumeration leaves an empty list.
    n.session_count = 0;
    if (GaNetwork_EnumerateSessions(add_session, 0) != 0)
        return false;
    sort_sessions();
    if (n.session_count == 0) {
        n.session_selected = -1;
    } else if (n.session_selected < 0) {
        select_session(0);
    } else if (n.session_selected >= n.session_count ||
               std::strcmp(n.sessions[n.session_selected].name, n.selected_name) != 0) {
        // The index no longer names the remembered session, for example because a new one sorted
        // before it; it is looked up again by selected_name, giving -1 if that session has gone.
        int found = -1;
        for (int i = 0; i < n.session_count && found < 0; ++i)
            if (std::strcmp(n.sessions[i].name, n.selected_name) == 0)
                found = i;
        n.session_selected = static_cast<int8_t>(found);
    }
    return true;
}

void select_session(int index)
{
    NetworkSetupState& n = network_setup_state();
    if (index < 0 || index >= n.session_count)
        return;
    // The player rows are forgotten only when the selection changes, by index or by name.
    if (index != n.session_selected || std::strcmp(n.sessions[index].name, n.selected_name) != 0)
        forget_session_players();
    n.session_selected = static_cast<int8_t>(index);
    // Remembered so refresh_sessions can find this session again after re-sorting.
    std::memcpy(n.selected_name, n.sessions[index].name, sizeof n.selected_name);
}

void refresh_session_players()
{
    NetworkSetupState& n = network_setup_state();
    std::memset(n.session_players, 0, sizeof n.session_players);
    n.session_player_count = 0;
    if (n.session_selected < 0 || n.session_selected >= n.session_count)
        return;
    GaNetwork_EnumeratePlayers(&n.sessions[n.session_selected].entry, add_session_player, 0);
}

int modem_failure_text(int32_t result)
{
    // Any code outside ModemDialogueResult, success included, maps to 0: no message.
    switch (result) {
    case MODEM_RESULT_BUSY:
        return NET_TEXT_BUSY;
    case MODEM_RESULT_ERROR:
        return NET_TEXT_MODEM_ERROR;
    case MODEM_RESULT_NO_CARRIER:
        return NET_TEXT_NO_CARRIER;
    case MODEM_RESULT_NO_DIAL_TONE:
        return NET_TEXT_NO_DIAL_TONE;
    case MODEM_RESULT_TIME_OUT:
        return NET_TEXT_NO_RESPONSE;
    case MODEM_RESULT_NO_SESSION:
        return NET_TEXT_NO_SESSION;
    default:
        return 0;
    }
}

namespace {

// The start record is the modem provider's own; the set-up keeps it in
// bytes because the other providers take nothing there.
static_assert(sizeof(ModemStartRecord) <= sizeof(NetworkSetupState::start_record));
static_assert(alignof(ModemStartRecord) <= 8);

ModemStartRecord& modem_start_record()
{
    // The same bytes host_session and join_session pass to Create and Join; the static_asserts
    // above make the record fit and align.
    return *reinterpret_cast<ModemStartRecord*>(network_setup_state().start_record);
}

} // namespace

void set_modem_start(const char* number, CommAbortCheck init_wait, CommAbortCheck dial_wait)
{
    ModemStartRecord& r = modem_start_record();
    std::memset(r.number, 0, sizeof r.number);
    if (number)
        std::snprintf(r.number, sizeof r.number, "%.*s", DIAL_DIGITS, number);
    r.init_abort = init_wait;
    // A null number means answering, so no dial wait callback is set.
    r.dial_abort = number ? dial_wait : nullptr;
}

int32_t modem_dialogue_result() { return modem_start_record().result; }

bool type_dial_digit(char digit)
{
    NetworkSetupState& n = network_setup_state();
    const size_t length = std::strlen(n.typed_number);
    // The buffer holds DIAL_DIGITS characters and the end byte, so a 13th digit is refused.
    if (length >= DIAL_DIGITS)
        return false;
    n.typed_number[length] = digit;
    n.typed_number[length + 1] = '\0';
    return true;
}

bool untype_dial_digit()
{
    NetworkSetupState& n = network_setup_state();
    const size_t length = std::strlen(n.typed_number);
    if (length == 0)
        return false;
    n.typed_number[length - 1] = '\0';
    return true;
}

bool add_dial_number()
{
    NetworkSetupState& n = network_setup_state();
    if (n.typed_number[0] == '\0')
        return false;
    // With all DIAL_NUMBERS entries in use the new number overwrites entry 0 and the count stays
    // 15.
    int at = n.dial_count;
    if (n.dial_count >= DIAL_NUMBERS)
        at = 0;
    else
        ++n.dial_count;
    std::memcpy(n.dial_numbers[at], n.typed_number, sizeof n.dial_numbers[at]);
    n.dial_selected = static_cast<int8_t>(at);
    return true;
}

bool delete_dial_number()
{
    NetworkSetupState& n = network_setup_state();
    if (n.dial_selected < 0 || n.dial_selected >= n.dial_count)
        return false;
    // Later entries move up one and the freed last slot is zeroed.
    for (int i = n.dial_selected; i + 1 < n.dial_count; ++i)
        std::memcpy(n.dial_numbers[i], n.dial_numbers[i + 1], sizeof n.dial_numbers[i]);
    --n.dial_count;
    std::memset(n.dial_numbers[n.dial_count], 0, sizeof n.dial_numbers[n.dial_count]);
    n.dial_selected = -1;
    // The scroll is pulled back so the three shown lines stay full: 5 entries left with scroll 3
    // become scroll 2.
    if (n.dial_count >= SHOWN_LIST_LINES && n.dial_scroll > n.dial_count - SHOWN_LIST_LINES)
        n.dial_scroll = static_cast<uint8_t>(n.dial_count - SHOWN_LIST_LINES);
    return true;
}
