/*
 * Drives a modem on one serial port: every port call goes through the shared serial handler with
 * the stored com index, and the AT dialogue is built on SendCommand and WaitForResponse. A command
 * goes out ending in CR. Incoming bytes are then gathered into lines and each line is classified
 * by the response table, until a known code, the time-out or the current abort check ends the
 * wait. InitModem, Dial, AutoAnswer and HangUp each install their own abort check in current_abort
 * for their waits. Command texts come from the defaults, a device description or a configuration
 * file.
 */
#include "net/comm_handler.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "net/debug_print.h"
#include "net/serial_handler.h"
#include "platform/clock.h"
#include "platform/transports.h"

namespace {

struct ResponseRow {
    const char* text;
    int code;
};

// Exact lines are tried in order before the CONNECT prefix test, so the digit rows give numeric
// result lines the same codes as the word rows: "3" gives 6, like NO CARRIER.
constexpr ResponseRow RESPONSES[] = {
    {"OK", 1},
    {"CONNECT 300", 2},
    {"CONNECT 600", 2},
    {"CONNECT 0600", 2},
    {"CONNECT 2400", 2},
    {"CONNECT 4800", 2},
    {"CONNECT 7200", 2},
    {"CONNECT 9600", 2},
    {"CONNECT 12000", 2},
    {"CONNECT 14400", 2},
    {"CONNECT 16800", 2},
    {"CONNECT 19200", 2},
    {"CONNECT 21600", 2},
    {"CONNECT 24000", 2},
    {"CONNECT 26400", 2},
    {"CONNECT 28800", 2},
    {"CONNECT 38400", 2},
    {"CONNECT 57600", 2},
    {"CONNECT 115200", 2},
    {"CONNECT 75TX/1200RX", 2},
    {"CONNECT 1200TX/75RX", 2},
    {"CONNECT", 2},
    {"RING", 3},
    {"BUSY", 4},
    {"ERROR", 5},
    {"NO CARRIER", 6},
    {"NO DIALTONE", 7},
    {"NO DIAL TONE", 7},
    {"0", 1},
    {"1", 2},
    {"2", 3},
    {"3", 6},
    {"4", 5},
    {"5", 2},
    {"6", 7},
    {"7", 4},
    {"10", 2},
    {"11", 2},
    {"12", 2},
};
// Guards the row count whenever rows are added or removed.
static_assert(sizeof RESPONSES / sizeof RESPONSES[0] == 39);

// 100 hundredths is one second of quiet before and after the +++ escape in HangUp; DTR_DROP keeps
// DTR low for 5 hundredths, 50 ms.
constexpr uint32_t HANG_UP_GUARD = 100; // hundredths
constexpr uint32_t DTR_DROP = 5;

// Copies at most 79 characters and terminates.
void copy_text(char* field, const char* text, size_t limit = COMM_TEXT_SIZE - 1)
{
    // field must hold limit + 1 bytes; callers pass a smaller limit when they write into the
    // middle of a buffer, as Dial does.
    const size_t n = std::min(std::strlen(text), limit);
    std::memcpy(field, text, n);
    field[n] = '\0';
}

bool equal_ignoring_case(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // Equal only when both strings end together, so "OKAY" does not match "OK".
    return *a == *b;
}

bool begins_with_connect(const char* line)
{
    static const char prefix[] = "CONNECT";
    // Checks the seven letters of CONNECT. A shorter line fails at its terminator, because toupper
    // of zero matches no letter, so nothing past the terminator is read.
    for (size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

int comm_classify_response(const char* line)
{
    for (const ResponseRow& row : RESPONSES)
        if (equal_ignoring_case(line, row.text))
            return row.code;
    // For example "connect 9600" matches its row. "CONNECT 9600/ARQ" has no row and falls to the
    // prefix test, giving 2, while "ATZ" gives 0.
    return begins_with_connect(line) ? COMM_CONNECT : 0;
}

CommHandler::CommHandler()
{
    std::memset(response, 0, sizeof response);
    // Timeouts are in hundredths: 1000 waits 10 seconds for a command reply, and 4000 waits 40
    // seconds for a connection.
    command_timeout = 1000;
    connect_timeout = 4000;
    copy_text(initialise_command, "ATZ");
    copy_text(dial_prefix, "ATDT");
    copy_text(hang_up_command, "ATH");
    copy_text(answer_command, "ATS0=1");
    com_index = 0;
    spare_timeout = 6000;
    std::memset(last_command, 0, sizeof last_command);
    connected = 0;
    init_abort = dial_abort = hang_up_abort = answer_abort = current_abort = nullptr;
}

void CommHandler::ClearCallbacks()
{
    init_abort = dial_abort = hang_up_abort = answer_abort = nullptr;
    connected = 0;
}

void CommHandler::ReadSerialDev(SerialDev* dev)
{
    if (!dev) {
        NetDebugPrint("CommHandler::ReadSerialDev NULL parameter passed\n");
        return;
    }
    // Port settings are copied only for com indexes below 4, and only when the device gives an irq
    // other than -1.
    if (dev->com_index < 4 && dev->irq != -1) {
        SerialPort& port = serial_handler().Port(dev->com_index);
        port.irq = static_cast<uint16_t>(dev->irq);
        port.vector = static_cast<uint16_t>(dev->irq + 8);
    }
    if (dev->kind != SERIAL_KIND_MODEM)
        return;
    // Each command text the device gives replaces this handler's copy, cut to 79 characters. Each
    // one it lacks is pointed at the handler's array, so the device then shows the handler's text,
    // and that pointer is valid only while this handler lives.
    const char** given[4] = {&dev->initialise_command, &dev->dial_prefix, &dev->hang_up_command,
                             &dev->answer_command};
    char* own[4] = {initialise_command, dial_prefix, hang_up_command, answer_command};
    for (int i = 0; i < 4; ++i) {
        if (*given[i])
            copy_text(own[i], *given[i]);
        else
            *given[i] = own[i];
    }
}

int CommHandler::ReadLine(FILE* stream, char* buffer)
{
    int kept = 0;
    int c;
    // Characters past the 79th are still read, so the stream ends up after the whole line.
    while ((c = std::fgetc(stream)) != EOF && c != '\r' && c != '\n')
        if (kept < COMM_TEXT_SIZE - 1)
            buffer[kept++] = static_cast<char>(c);
    buffer[kept] = '\0';
    // A CR LF pair ends one line.
    if (c == '\r') {
        // A lone CR ends a line too: any other character that follows is pushed back for the next
        // line.
        const int next = std::fgetc(stream);
        if (next != '\n' && next != EOF)
            std::ungetc(next, stream);
    }
    return c;
}

int CommHandler::ReadConfigFile(const char* file_name)
{
    if (!file_name)
        return -1;
    NetDebugPrint("ATTEMPTING TO OPEN FILE %s\n", file_name);
    FILE* f = std::fopen(file_name, "r");
    if (!f)
        return -1;
    NetDebugPrint("CommHandler::ReadConfigFile with file %s\n", file_name);
    char skipped[COMM_TEXT_SIZE];
    int ended = 0;
    // The first 13 lines are skipped. The next four become, in order, the initialise command, dial
    // prefix, hang-up command and answer command.
    for (int i = 0; i < 13 && ended != EOF; ++i)
        ended = ReadLine(f, skipped);
    char* fields[4] = {initialise_command, dial_prefix, hang_up_command, answer_command};
    // Reading stops at the end of the file, so fields past it keep their previous text. The read
    // that met the end still stores its line, possibly empty, and a short file still returns 0.
    for (int i = 0; i < 4 && ended != EOF; ++i)
        ended = ReadLine(f, fields[i]);
    std::fclose(f);
    return 0;
}

uint32_t CommHandler::Init(uint32_t com)
{
    // Every later port call uses this index, so Init must come before any of them.
    com_index = com;
    return serial_handler().Open(com);
}

void CommHandler::Close() { serial_handler().Close(com_index); }

int CommHandler::ReadByte() { return serial_handler().ReadByte(com_index); }

int CommHandler::ReadBytes(uint8_t* buffer, int n)
{
    int got = 0;
    // Stops at the first negative read and returns how many bytes were stored, from 0 to n.
    for (int c; got < n && (c = ReadByte()) >= 0;)
        buffer[got++] = static_cast<uint8_t>(c);
    return got;
}

int CommHandler::WriteBytes(const uint8_t* data, int n) { return serial_handler().WriteBytes(com_index, data, n); }
int CommHandler::QueueBytes(const uint8_t* data, int n) { return serial_handler().QueueBytes(com_index, data, n); }
void CommHandler::Poll() { serial_handler().Poll(com_index); }
int CommHandler::SetBaud(uint32_t baud) { return serial_handler().SetBaud(com_index, baud); }
void CommHandler::RaiseDtr() { serial_handler().RaiseDtr(com_index); }
void CommHandler::LowerDtr() { serial_handler().LowerDtr(com_index); }
void CommHandler::RaiseRts() { serial_handler().RaiseRts(com_index); }
void CommHandler::LowerRts() { serial_handler().LowerRts(com_index); }

int CommHandler::SendCommand(const char* text)
{
    char line[COMM_TEXT_SIZE + 1];
    // Text is cut to 79 characters so the CR and the terminator fit in the 81-byte line. For
    // "ATZ", the four bytes "ATZ\r" are written and also kept in last_command. The write's result
    // is not checked, and 0 is always returned.
    copy_text(line, text, COMM_TEXT_SIZE - 1);
    const size_t n = std::strlen(line);
    line[n] = '\r';
    WriteBytes(reinterpret_cast<const uint8_t*>(line), static_cast<int>(n + 1));
    line[n + 1] = '\0';
    copy_text(last_command, line);
    return 0;
}

int CommHandler::WaitForResponse(uint32_t timeout)
{
    // result is never changed, so running out of time returns -1.
    int result = COMM_TIMED_OUT;
    char line[COMM_LINE_LIMIT + 1];
    int length = 0;
    const uint32_t start = platform::clock().hundredths();
    for (;;) {
        // The abort check runs before the clock test on every pass, including passes that found no
        // byte.
        if (current_abort && current_abort() == COMM_ABORTED)
            return COMM_ABORTED;
        const uint32_t elapsed = platform::clock().hundredths() - start;
        if (elapsed > timeout)
            return result;
        int c = ReadByte();
        // When nothing is buffered, one Poll lets the port fetch bytes before the loop sleeps.
        if (c < 0) {
            Poll();
            c = ReadByte();
        }
        if (c < 0) {
            // Sleeps at most one slice, or the time left converted from hundredths to
            // milliseconds: with timeout 1000 and 995 elapsed, at most 60 ms.
            platform::wait_for_traffic(std::min<uint32_t>(platform::TRAFFIC_WAIT_SLICE_MS, (timeout - elapsed + 1) * 10));
            continue;
        }
        // A line is judged at CR or once 80 characters are held. Lines that classify as 0, such as
        // an echoed "ATZ", are dropped and collection starts again.
        if (c == '\r' || length == COMM_LINE_LIMIT) {
            line[length] = '\0';
            const int code = comm_classify_response(line);
            if (code != 0) {
                copy_text(response, line);
                return code;
            }
            length = 0;
            continue;
        }
        // LF is skipped, so CR LF and LF CR endings both give one line.
        if (c != '\n')
            line[length++] = static_cast<char>(c);
    }
}

int CommHandler::InitModem()
{
    // Each dialogue method sets current_abort only for its own waits and clears it before
    // returning.
    current_abort = init_abort;
    SendCommand(initialise_command);
    const int result = WaitForResponse(command_timeout);
    current_abort = nullptr;
    return result;
}

int CommHandler::Dial(const char* number)
{
    current_abort = dial_abort;
    char command[COMM_TEXT_SIZE];
    // The prefix is held to 78 characters, and the number to what is left of 78, so the command
    // fits SendCommand's 79-character limit: "ATDT" plus up to 74 digits. A null number sends the
    // prefix alone.
    const size_t prefix = std::min<size_t>(std::strlen(dial_prefix), COMM_TEXT_SIZE - 2);
    std::memcpy(command, dial_prefix, prefix);
    copy_text(command + prefix, number ? number : "", COMM_TEXT_SIZE - 2 - prefix);
    SendCommand(command);
    const int result = WaitForResponse(connect_timeout);
    // connected is set only on CONNECT; any other result leaves it as it was.
    if (result == COMM_CONNECT)
        connected = 1;
    current_abort = nullptr;
    return result;
}

int CommHandler::AutoAnswer()
{
    current_abort = answer_abort;
    SendCommand(answer_command);
    int result;
    // OK (the reply to the answer command) and RING only keep the wait going, each time with a
    // fresh connect_timeout. A connection, a time-out, an abort or any other code ends it.
    do
        result = WaitForResponse(connect_timeout);
    while (result == COMM_OK || result == COMM_RING);
    if (result == COMM_CONNECT)
        connected = 1;
    current_abort = nullptr;
    return result;
}

void CommHandler::Pause(uint32_t hundredths)
{
    const uint32_t start = platform::clock().hundredths();
    // Unsigned subtraction keeps elapsed correct across a clock wrap; each sleep is the remaining
    // hundredths times 10 ms.
    for (uint32_t elapsed; (elapsed = platform::clock().hundredths() - start) < hundredths;)
        platform::wait_for_traffic((hundredths - elapsed) * 10);
}

int CommHandler::HangUp()
{
    current_abort = hang_up_abort;
    // DTR is dropped for 50 ms after a second of quiet. The +++ escape is then sent without CR and
    // followed by another second of quiet, the guard time an escape needs.
    Pause(HANG_UP_GUARD);
    LowerDtr();
    Pause(DTR_DROP);
    RaiseDtr();
    const uint8_t escape[3] = {'+', '+', '+'};
    WriteBytes(escape, 3);
    Pause(HANG_UP_GUARD);
    // response is preset to OK, so the debug print shows OK when no line arrives; a matched line
    // overwrites it.
    copy_text(response, "OK");
    WaitForResponse(command_timeout);
    NetDebugPrint("+++ RESPONSE CODE = %s\n", response);
    SendCommand(hang_up_command);
    WaitForResponse(command_timeout);
    NetDebugPrint("HangUP RESPONSE CODE = %s\n", response);
    // ATS0=0 turns auto-answer off, undoing the default answer command ATS0=1.
    SendCommand("ATS0=0");
    WaitForResponse(command_timeout);
    NetDebugPrint("ATS0=0 RESPONSE CODE = %s\n", response);
    // The reply codes of these waits are ignored: the call always ends with connected cleared and
    // DTR and RTS low, and it returns -1.
    connected = 0;
    LowerDtr();
    LowerRts();
    current_abort = nullptr;
    return -1;
}
