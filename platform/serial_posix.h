// The host's serial lines: terminal devices, pseudo-terminals and TCP
// null-modem cables, non-blocking, with a bounded queue of bytes the host
// has not taken yet. Real back end.
#pragma once
#include <memory>
#include <string>

#include "platform/serial_line.h"
#include "platform/serial_setting.h"

namespace platform {

// Bytes a line keeps queued for the host before writes come up short.
constexpr size_t SERIAL_SEND_QUEUE_LIMIT = 65536;

// Opens the line a setting names; null with `error` set when it cannot.
std::unique_ptr<SerialLine> open_host_serial_line(const std::string& name, const SerialSetting& setting,
                                                  std::string& error);
// The opener that reads HOSPITAL_COM1 .. HOSPITAL_COM4; an unset one gives
// no line and no error. Errors are also printed once to standard error.
std::unique_ptr<SerialLine> serial_line_from_environment(int com_index, std::string& error);

// The emulated modem, taking calls on 127.0.0.1:`port`; its phone book
// comes from HOSPITAL_MODEM_BOOK.
std::unique_ptr<SerialLine> open_modem_line(const std::string& name, uint16_t port, std::string& error);

// A non-blocking socket listening on 127.0.0.1:`port`, -1 (with `error`
// naming the setting) when it cannot be had.
int listen_on_loopback(const std::string& name, uint16_t port, std::string& error);

} // namespace platform
