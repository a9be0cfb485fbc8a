/*
 * Turns the text of a serial setting and of the modem's phone book into structures.
 * parse_serial_setting tries each prefix in turn and, failing all of them, accepts an absolute
 * device path. parse_phone_book splits its text on commas and stops at the first bad entry. Both
 * take ports through parse_port, which refuses 0.
 */
#include "platform/serial_setting.h"

#include "platform/parse_decimal.h"

namespace platform {

namespace {

// Takes whatever parse_decimal accepts with a limit of 65535, then refuses 0. port is left
// untouched on failure.
bool parse_port(const std::string& text, uint16_t& port)
{
    uint32_t value = 0;
    if (!parse_decimal(text, 65535, &value) || value == 0)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

bool parse_serial_setting(const std::string& name, const std::string& value, SerialSetting& out, std::string& error)
{
    // out is reset first so that no field from an earlier setting survives, including on failure.
    out = SerialSetting{SerialSettingKind::device, "", "", 0};
    const auto fail = [&](const char* why) {
        error = name + "=" + value + ": " + why;
        return false;
    };
    if (starts_with(value, "pty:")) {
        out.kind = SerialSettingKind::pty;
        // The offsets passed to substr here and below are the lengths of "pty:", "tcp-listen:",
        // "modem:" and "tcp:".
        out.path = value.substr(4);
        if (out.path.empty())
            return fail("the pseudo-terminal needs a path for its link");
        return true;
    }
    if (starts_with(value, "tcp-listen:")) {
        out.kind = SerialSettingKind::tcp_listen;
        if (!parse_port(value.substr(11), out.port))
            return fail("the port must be a number from 1 to 65535");
        return true;
    }
    if (starts_with(value, "modem:")) {
        out.kind = SerialSettingKind::modem;
        if (!parse_port(value.substr(6), out.port))
            return fail("the port must be a number from 1 to 65535");
        return true;
    }
    if (starts_with(value, "tcp:")) {
        out.kind = SerialSettingKind::tcp;
        const std::string rest = value.substr(4);
        // The last colon splits off the port, so the host may contain colons: "tcp:::1:5000" gives
        // host "::1" and port 5000. A colon at position 0 means an empty host.
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return fail("expected tcp:HOST:PORT");
        out.host = rest.substr(0, colon);
        if (!parse_port(rest.substr(colon + 1), out.port))
            return fail("the port must be a number from 1 to 65535");
        return true;
    }
    // Any absolute path is taken; whether it is a terminal is checked only when it is opened.
    if (!value.empty() && value[0] == '/') {
        out.path = value;
        return true;
    }
    return fail("expected a device path, pty:PATH, tcp:HOST:PORT, tcp-listen:PORT or modem:PORT");
}

// Empty text gives an empty book, and a trailing comma ends the loop without an empty entry. An
// empty entry in the middle ("a,,b") fails. On failure, out keeps the entries before the bad one.
// Example: "555=localhost:2300" gives number "555", host "localhost", port 2300.
bool parse_phone_book(const std::string& value, std::vector<PhoneBookEntry>& out, std::string& error)
{
    out.clear();
    size_t at = 0;
    while (at < value.size()) {
        size_t end = value.find(',', at);
        if (end == std::string::npos)
            end = value.size();
        const std::string entry = value.substr(at, end - at);
        at = end + 1;
        const size_t eq = entry.find('=');
        // With no '=', substr takes the whole entry, but ok is false anyway.
        PhoneBookEntry e{entry.substr(0, eq), "", 0, false};
        // The number must be non-empty and made of digits only.
        bool ok = eq != std::string::npos && !e.number.empty() &&
                  e.number.find_first_not_of("0123456789") == std::string::npos;
        if (ok) {
            const std::string where = entry.substr(eq + 1);
            const size_t colon = where.rfind(':');
            if (where == "nodialtone")
                e.no_dial_tone = true;
            else if (colon == std::string::npos || colon == 0 || !parse_port(where.substr(colon + 1), e.port))
                ok = false;
            else
                e.host = where.substr(0, colon);
        }
        if (!ok) {
            error = "HOSPITAL_MODEM_BOOK: \"" + entry + "\" is not NUMBER=HOST:PORT or NUMBER=nodialtone";
            return false;
        }
        out.push_back(e);
    }
    return true;
}

} // namespace platform
