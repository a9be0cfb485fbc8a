// The multiplayer set-up's state and its services: which network service
// runs, hosting and joining a session, the session list, the serial and
// modem settings, the dial list, and the panels of the set-up screen with
// its message box. The screen itself (drawing, keys, clicks and the start
// of the game) is the front end's (game/frontend/network_setup_screen.h).
#pragma once
#include <cstdint>

#include "game/core/session.h"
#include "net/comm_handler.h"
#include "net/messages.h"
#include "net/serial_dev.h"

// The screen's own state byte.
enum NetSetupStep : uint8_t {
    NET_SETUP_ENTER = 0,
    NET_SETUP_START_GAME = 1,
    NET_SETUP_RUNNING = 2,
    NET_SETUP_OPENING = 3,
};

enum NetSetupPhase : uint8_t {
    NET_PHASE_IN_SESSION = 5, // the lobby
    NET_PHASE_IDLE = 6,       // not connected
    NET_PHASE_STARTING = 8,
    NET_PHASE_CHOOSING = 9, // the host is choosing the level
};

// The panels, by their bits of the open-panel mask.
enum SetupPanel : uint32_t {
    PANEL_BASE = 0x04,
    PANEL_MESSAGE = 0x08,
    PANEL_MODEM = 0x10,
    PANEL_SERIAL = 0x20,
    PANEL_IPX = 0x40,
    PANEL_SERVICE = 0x80,
    PANEL_LEVEL_SET = 0x100,
    PANEL_CHAT = 0x200,
    PANEL_KEYPAD = 0x400,
    PANEL_MODEM_WAIT = 0x800,
    PANEL_NET_LEVEL = 0x1000,
    PANEL_SERIAL_IRQ = 0x8000,
    PANEL_MODEM_IRQ = 0x10000,
};

// The service types of the library's set-up.
enum NetServiceType : uint32_t { SERVICE_IPX = 1, SERVICE_MODEM = 2, SERVICE_SERIAL = 3 };

// Language section 28 is this screen's; the strings it names.
constexpr int NETWORK_TEXTS = 28;
enum NetworkText : int {
    NET_TEXT_HOST = 1,
    NET_TEXT_JOIN = 2,
    NET_TEXT_START = 3,
    NET_TEXT_LEAVE = 4,
    NET_TEXT_DIAL = 10,
    NET_TEXT_HANG_UP = 11,
    NET_TEXT_KEYPAD = 12,
    NET_TEXT_ANSWER = 13,
    NET_TEXT_WAITING = 14,
    NET_TEXT_PORT = 15,
    NET_TEXT_IPX_FAILED = 16,
    NET_TEXT_SERIAL_FAILED = 17,
    NET_TEXT_MODEM_FAILED = 18,
    NET_TEXT_HOST_CHOOSING = 19,
    NET_TEXT_BUSY = 21,
    NET_TEXT_MODEM_ERROR = 22,
    NET_TEXT_NO_CARRIER = 23,
    NET_TEXT_NO_DIAL_TONE = 24,
    NET_TEXT_NO_RESPONSE = 25,
    NET_TEXT_NO_SESSION = 26,
    NET_TEXT_HOST_FAILED = 27,
    NET_TEXT_JOIN_FAILED = 28,
    NET_TEXT_SERIAL_HOST_FAILED = 29,
    NET_TEXT_SERIAL_JOIN_FAILED = 31,
    NET_TEXT_INITIALISING = 32,
    NET_TEXT_DIALLING = 33,
    NET_TEXT_LEVEL_REFUSED = 34,
    NET_TEXT_RESYNC = 35,
};

// The game's application identifier: every machine of one game passes the
// same one, and the providers refuse traffic of any other.
extern const NetAppId HOSPITAL_NET_APP_ID;

constexpr int BAUD_RATES = 8;
extern const uint32_t BAUD_RATE_TABLE[BAUD_RATES];
constexpr int SERIAL_PORTS = 4;

constexpr int MODEM_STRINGS = 4;
constexpr int MODEM_STRING_CHARS = 80;
constexpr int MODEM_INI_LINE_CHARS = 127;
enum ModemString : int { MODEM_INIT = 0, MODEM_DIAL_PREFIX = 1, MODEM_HANG_UP = 2, MODEM_ANSWER = 3 };

constexpr int DIAL_NUMBERS = 15;
constexpr int DIAL_DIGITS = 12;
constexpr int SETUP_SESSIONS = MAX_SESSIONS;
constexpr int SESSION_PLAYER_NAMES = 4;
constexpr int SESSION_PLAYER_NAME_SIZE = 10; // 9 characters and the end
constexpr int SHOWN_LIST_LINES = 3;

// The result codes of the modem dialogue that the start record carries.
enum ModemDialogueResult : int32_t {
    MODEM_RESULT_BUSY = 4,
    MODEM_RESULT_ERROR = 5,
    MODEM_RESULT_NO_CARRIER = 6,
    MODEM_RESULT_NO_DIAL_TONE = 7,
    MODEM_RESULT_TIME_OUT = -1,
    MODEM_RESULT_NO_SESSION = -2,
};
// What the wait callbacks answer to abort the modem dialogue.
constexpr int MODEM_WAIT_ABORT = -7;

struct SetupSession {
    char name[SESSION_NAME_SIZE];
    SessionEntry entry;
};

struct NetworkSetupState {
    uint8_t step;    // NetSetupStep
    uint8_t phase;   // NetSetupPhase
    uint8_t service; // the running service's type, 0 none
    uint8_t chosen_level;
    uint32_t saved_panels; // the mask under the message box
    uint32_t wait_panels;  // the mask under the modem wait
    char message[128];     // the message box's text
    char modem_strings[MODEM_STRINGS][MODEM_STRING_CHARS + 1];
    SerialDev serial;
    // The start record that Create and Join pass to the provider; the modem
    // provider reads and writes it as its own record.
    alignas(8) uint8_t start_record[256];
    // The dial list and the number being typed.
    char dial_numbers[DIAL_NUMBERS][DIAL_DIGITS + 1];
    uint8_t dial_count;
    uint8_t dial_scroll;
    int8_t dial_selected; // -1 none
    char typed_number[DIAL_DIGITS + 1];
    // The sessions the service knows, sorted by name, and the players of
    // the selected one.
    SetupSession sessions[SETUP_SESSIONS];
    uint8_t session_count;
    uint8_t session_scroll;
    int8_t session_selected; // -1 none
    char selected_name[SESSION_NAME_SIZE];
    char session_players[SESSION_PLAYER_NAMES][SESSION_PLAYER_NAME_SIZE];
    uint8_t session_player_count;
    uint8_t player_scroll;
    // Serial lists.
    uint8_t port_page;   // 0: ports 1 to 3, 1: ports 2 to 4
    uint8_t baud_scroll; // 0 to 5
    uint8_t irq_base;    // 0 to 4
    // The modem wait.
    char wait_status[80];
    uint8_t wait_aborted;
};

NetworkSetupState& network_setup_state();
// Step 0, phase 6, no service, the modem's default strings, nothing
// selected.
void network_setup_state_reset();

// The panels: the open mask is the zoom boxes' wanted mask.
uint32_t open_setup_panels();
void show_setup_panels(uint32_t bits);
void hide_setup_panels(uint32_t bits);
void toggle_setup_panel(uint32_t bit);
// Shows only the message panel with `text`, keeping the open mask for
// close_message_box.
void show_message_box(const char* text);
void show_network_message(int index);
// Reopens the panels under the message, except in phases 8 and 9.
void close_message_box();

// The four modem strings from "modem.ini" in the current folder: each of
// its first four lines replaces one string with the value after its first
// "=" when that is at most 80 characters.
void read_modem_ini();
// The six bytes of the player details take their defaults when the first is
// 0: interrupt lines 4, 3, 4, 3, the second port, the third baud rate.
void default_network_settings();
// The service parameters from the chosen port, baud rate and interrupt
// line and the modem strings; false when no port is chosen.
bool fill_serial_dev();

// Phase 6, a clear start record and player rows, the library set up for the
// service; on success the chat is cleared. True on success.
bool init_network_service(uint32_t type, SerialDev* parameters, uint32_t max_players);
// Stops the running service.
void stop_network_service();
// 0 on success (phase 5), -1 on failure.
int host_session();
int join_session();
// In phase 6 host or join, and on success close the service and interrupt
// panels and open the chat (and for the host the level-set) panel; in any
// other phase 0.
int host_if_idle();
int join_if_idle();

// The player's name to host or join with: the default name takes a letter,
// "A" when hosting, else "A" plus the players already in the session.
void session_player_name(char* out, int size, int players_in_session);

// Reads the sessions from the library, sorts them and keeps the selection
// by name; false when the enumeration failed.
bool refresh_sessions();
// Selects a listed session (and forgets the player rows when it changes).
void select_session(int index);
// The players of the selected session, at most four names.
void refresh_session_players();

// The message of a failed modem dialogue's result code; 0 for a code that
// shows none.
int modem_failure_text(int32_t result);
// The modem provider's start record: the number to dial (null when
// answering) and the wait callbacks the provider runs while the modem is
// set up and while it dials (the second only when dialling); and the
// result code the dialogue left there (ModemDialogueResult, or -7 when a
// wait callback aborted it).
void set_modem_start(const char* number, CommAbortCheck init_wait, CommAbortCheck dial_wait);
int32_t modem_dialogue_result();

// The dial list: a digit to the typed number (at most 12), the typed
// number stored (a full list replaces its first entry) and selected, the
// selected entry deleted. Each answers whether it changed anything.
bool type_dial_digit(char digit);
bool untype_dial_digit();
bool add_dial_number();
bool delete_dial_number();
