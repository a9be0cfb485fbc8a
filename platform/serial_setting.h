// The value of a HOSPITAL_COM1 .. HOSPITAL_COM4 setting: which line a COM
// index gets. "pty:PATH" makes a pseudo-terminal linked at PATH;
// "tcp:HOST:PORT" connects to a null-modem peer; "tcp-listen:PORT" takes one
// connection on 127.0.0.1:PORT; "modem:PORT" is the emulated modem, taking
// calls on 127.0.0.1:PORT; "/dev/..." (any absolute path) opens a terminal
// device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class SerialSettingKind { device, pty, tcp, tcp_listen, modem };

struct SerialSetting {
    SerialSettingKind kind;
    std::string path; // device node or pty link
    std::string host;
    uint16_t port;
};

// False, with `error` naming the setting, when the value does not parse.
bool parse_serial_setting(const std::string& name, const std::string& value, SerialSetting& out, std::string& error);

// One number of the modem's phone book: "NUMBER=HOST:PORT", or
// "NUMBER=nodialtone" for a number that gives NO DIALTONE.
struct PhoneBookEntry {
    std::string number;
    std::string host;
    uint16_t port;
    bool no_dial_tone;
};

// HOSPITAL_MODEM_BOOK: entries separated by commas. False, with `error`
// naming the setting, when one does not parse.
bool parse_phone_book(const std::string& value, std::vector<PhoneBookEntry>& out, std::string& error);

} // namespace platform
