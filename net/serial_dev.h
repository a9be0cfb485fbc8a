// The service parameters of serial-cable and modem play, as the game hands
// them to the library (in memory only), and the packed form of them that
// the packed initialisers take.
#pragma once
#include <cstdint>

enum SerialKind : uint32_t { SERIAL_KIND_CABLE = 1, SERIAL_KIND_MODEM = 2 };

struct SerialDev {
    uint32_t com_index; // 0 = COM1 ... 3 = COM4
    uint32_t baud_rate;
    int32_t irq;        // -1: the port's default line
    uint32_t kind;      // SerialKind, written by the library
    // The modem's command strings; null: the handler's defaults.
    const char* initialise_command;
    const char* dial_prefix;
    const char* hang_up_command;
    const char* answer_command;
};

// Packed record: byte 0 unused, then 32-bit little-endian fields.
constexpr int PACKED_PORT_OFFSET = 1;
constexpr int PACKED_BAUD_OFFSET = 5;
constexpr int PACKED_SERIAL_IRQ_OFFSET = 9;  // service type 3
constexpr int PACKED_MODEM_COMMANDS_OFFSET = 9; // four words, service types 2 and 5
constexpr int PACKED_MODEM_IRQ_OFFSET = 25;  // service type 2

// The SerialDev that a packed record of a service type (2 to 5) carries.
// The command words held addresses of another machine's memory: they give
// no strings, so the handler's defaults apply. Fields the type leaves out
// take their defaults (irq -1, no commands); kind is left 0.
SerialDev unpack_serial_dev(uint32_t service_type, const uint8_t* packed);
