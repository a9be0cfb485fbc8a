// The multiplayer set-up screen (MODE_NETWORK_SETUP): panel screen 12 with
// its panels, where the player picks a service, hosts or joins a session,
// meets the others in the lobby, and the host picks the network level.
#pragma once
#include <cstdint>

#include "game/display/interface_drawing.h"

// The click regions of the screen, each in one panel.
enum SetupRegion : uint8_t {
    SETUP_SERVICE_IPX,
    SETUP_SERVICE_SERIAL,
    SETUP_SERVICE_MODEM,
    SETUP_SERVICE_BACK,
    SETUP_IPX_SESSIONS,
    SETUP_IPX_SESSION_UP,
    SETUP_IPX_SESSION_DOWN,
    SETUP_IPX_PLAYER_UP,
    SETUP_IPX_PLAYER_DOWN,
    SETUP_IPX_HOST,
    SETUP_IPX_JOIN,
    SETUP_SERIAL_PORTS,
    SETUP_SERIAL_PAGE_UP,
    SETUP_SERIAL_PAGE_DOWN,
    SETUP_SERIAL_BAUDS,
    SETUP_SERIAL_BAUD_UP,
    SETUP_SERIAL_BAUD_DOWN,
    SETUP_SERIAL_HOST,
    SETUP_SERIAL_JOIN,
    SETUP_SERIAL_IRQS,
    SETUP_SERIAL_IRQ_UP,
    SETUP_SERIAL_IRQ_DOWN,
    SETUP_MODEM_NUMBERS,
    SETUP_MODEM_NUMBER_UP,
    SETUP_MODEM_NUMBER_DOWN,
    SETUP_MODEM_KEYPAD,
    SETUP_MODEM_PORTS,
    SETUP_MODEM_BAUDS,
    SETUP_MODEM_BAUD_UP,
    SETUP_MODEM_BAUD_DOWN,
    SETUP_MODEM_ANSWER,
    SETUP_MODEM_DIAL,
    SETUP_MODEM_IRQS,
    SETUP_MODEM_IRQ_UP,
    SETUP_MODEM_IRQ_DOWN,
    SETUP_SET_PREVIOUS,
    SETUP_SET_NEXT,
    SETUP_CHAT_SEND,
    SETUP_CHAT_UP,
    SETUP_CHAT_DOWN,
    SETUP_KEYPAD_FIRST, // "1" to "9", "0", "+"
    SETUP_KEYPAD_LAST = SETUP_KEYPAD_FIRST + 10,
    SETUP_WAIT_CANCEL,
    SETUP_MESSAGE,
    SETUP_REGION_COUNT,
};

// Once a frame in MODE_NETWORK_SETUP.
void run_network_setup();
// The frame's key and clicks, in the running state.
void network_setup_key();
void network_setup_click();
// In the lobby the machine leaves the session; outside it the set-up ends.
void leave_session();
// The wait callbacks of the modem dialogue: frames of the set-up screen;
// -7 when Esc or the cancel button aborts, 1 to go on.
int modem_wait_frame(int callback);
// Where a region lies (the message's box around the message shown).
ButtonRect setup_region_rect(int region);
