/*
 * Runs the modem side of a two-machine link on top of the serial provider. Prepare applies the
 * start record's time-outs and abort checks, raises the control lines and initialises the modem.
 * Start then sets the modem to answer and Join dials, and the serial provider's own Start or Join
 * runs only after that modem dialogue succeeds. Each path writes the result code back into the
 * start record, and the modem's response line whenever the modem answered. Stop and Release hang
 * up after the serial provider has stopped.
 */
#include "net/modem_sp.h"

#include <cstring>

#include "net/debug_print.h"

namespace {

// The record's time-outs are in seconds and the handler's in hundredths: 30 seconds becomes 3000.
constexpr uint32_t HUNDREDTHS_PER_SECOND = 100;

// The modem's last response line into the record, terminated.
void take_response(ModemStartRecord* record, const CommHandler& comm)
{
    // At most 79 bytes are copied, so the 80-byte response is terminated even when the modem's
    // line is longer.
    const size_t n = strnlen(comm.response, MODEM_TEXT_SIZE - 1);
    std::memcpy(record->response, comm.response, n);
    record->response[n] = 0;
}

} // namespace

int ModemSP::Init(const NetAppId& id, const MsgCallbackTable* table, uint32_t user)
{
    // Passes 0 as the serial provider's reserved second argument.
    return SerialSP::Init(id, 0, table, user);
}

int ModemSP::Prepare(ModemStartRecord* record, bool dialling)
{
    if (!initialised || !comm_handler)
        return -1;
    // A running session is ended and its line hung up before the modem is initialised again.
    if (started)
        Stop();
    if (!record)
        return -1;
    if (record->command_timeout)
        comm_handler->command_timeout = record->command_timeout * HUNDREDTHS_PER_SECOND;
    if (record->connect_timeout)
        comm_handler->connect_timeout = record->connect_timeout * HUNDREDTHS_PER_SECOND;
    if (record->init_abort)
        comm_handler->SetInitAbortCallback(record->init_abort);
    if (dialling && record->dial_abort)
        comm_handler->SetDialAbortCallback(record->dial_abort);
    comm_handler->RaiseDtr();
    comm_handler->RaiseRts();
    const int code = comm_handler->InitModem();
    // The init abort check is needed only while initialising; the dial abort check stays set until
    // Join has dialled.
    comm_handler->SetInitAbortCallback(nullptr);
    // An abort or time-out has no fresh response line, so only the code is stored and the old
    // response text stays.
    if (code == COMM_ABORTED || code == COMM_TIMED_OUT) {
        record->result = code;
        return -1;
    }
    take_response(record, *comm_handler);
    record->result = code;
    return code == COMM_OK ? 0 : -1;
}

int ModemSP::Start(const char* name, const char* player_name, uint32_t max_players, void* provider_record)
{
    auto* record = static_cast<ModemStartRecord*>(provider_record);
    if (Prepare(record, false) != 0)
        return -1;
    comm_handler->SendCommand(comm_handler->answer_command);
    const int code = comm_handler->WaitForResponse(comm_handler->command_timeout);
    if (code == COMM_OK || code == COMM_RING || code == COMM_CONNECT) {
        // The modem now takes the call by itself; the joiner's add-player
        // message comes once the modems have connected.
        if (SerialSP::Start(name, player_name, max_players, provider_record) == 0)
            return 0;
        // A ring or connect may already have taken the line, so only those codes hang up; after a
        // plain OK the line is still free.
        if (code != COMM_OK) {
            NetDebugPrint("MODEM: I COULDNT JOIN SERVER SO I MUST HANGUP THE MODEM");
            comm_handler->HangUp();
        }
        NetDebugPrint("MODEM: TURN OFF AUTO ANSWER BY CALLING INITIALISE");
        // Initialising again takes the modem out of answer mode.
        comm_handler->InitModem();
        return -1;
    }
    // A time-out leaves the response text untouched, as in Prepare.
    if (code == COMM_TIMED_OUT) {
        record->result = code;
        return -1;
    }
    take_response(record, *comm_handler);
    record->result = code;
    return -1;
}

int ModemSP::Join(SessionEntry* session, const char* player_name, void* provider_record)
{
    auto* record = static_cast<ModemStartRecord*>(provider_record);
    if (Prepare(record, true) != 0)
        return -1;
    char number[MODEM_TEXT_SIZE];
    // The number is cut to 79 characters and terminated before it is dialled.
    const size_t n = strnlen(record->number, MODEM_TEXT_SIZE - 1);
    std::memcpy(number, record->number, n);
    number[n] = 0;
    const int code = comm_handler->Dial(number);
    comm_handler->SetDialAbortCallback(nullptr);
    if (code == COMM_ABORTED || code == COMM_TIMED_OUT) {
        record->result = code;
        // The dial may have left the line off-hook, so it is hung up before returning.
        comm_handler->HangUp();
        return -1;
    }
    take_response(record, *comm_handler);
    record->result = code;
    // Busy, no dial tone, error and no carrier stay in the record for the
    // caller to show; the line was never taken.
    if (code != COMM_CONNECT)
        return -1;
    if (SerialSP::Join(session, player_name, provider_record) == 0)
        return 0;
    // The connected modem's text is cleared, so the caller sees only MODEM_NO_SESSION.
    std::memset(record->response, 0, sizeof record->response);
    record->result = MODEM_NO_SESSION;
    NetDebugPrint("NO SERVER FOUND HANGINGUP MODEM\n");
    comm_handler->HangUp();
    return -1;
}

int ModemSP::Stop()
{
    if (!started)
        return 0;
    // The serial provider stops first and the line is hung up after it; the serial provider's
    // result is what the caller gets.
    const int result = SerialSP::Stop();
    NetDebugPrint("CALLING HANGUPMODEM\n");
    if (comm_handler)
        comm_handler->HangUp();
    return result;
}

int ModemSP::Release()
{
    NetDebugPrint("  GaNETWORK : Releasing ModemSP\n");
    if (started)
        Stop();
    return SerialSP::Release();
}
