// The modem provider: the serial-link provider over two Hayes modems. Hosting
// sets the local modem to answer, joining dials the host's number, and
// ending a session hangs up; between, messages travel as over a cable. The
// caller learns how the modem dialogue went from the start record.
#pragma once
#include <cstdint>

#include "net/comm_handler.h"
#include "net/serial_sp.h"

constexpr int MODEM_TEXT_SIZE = 80;

enum ModemResult : int32_t {
    MODEM_NO_RESPONSE = -1,
    MODEM_NO_SESSION = -2, // connected, but no session answered
    MODEM_ABORTED = -7,
};

// The record that GaNetwork_Create and GaNetwork_Join hand to the modem
// provider. It lives in memory only.
struct ModemStartRecord {
    uint32_t command_timeout;       // seconds; 0 keeps the handler's
    uint32_t connect_timeout;       // seconds; 0 keeps the handler's
    char response[MODEM_TEXT_SIZE]; // the modem's last response line
    char number[MODEM_TEXT_SIZE];   // what Join dials
    int32_t result;                 // the last response code, or a ModemResult
    CommAbortCheck init_abort;
    CommAbortCheck dial_abort;
};

class ModemSP : public SerialSP {
public:
    explicit ModemSP(const SerialDev* parameters) : SerialSP(parameters) {}

    // The serial provider's set-up without its reserved argument.
    int Init(const NetAppId& id, const MsgCallbackTable* table, uint32_t user);
    using SerialSP::Init;

    int Join(SessionEntry* session, const char* player_name, void* provider_record) override;
    int Start(const char* session_name, const char* player_name, uint32_t max_players, void* provider_record) override;
    int Stop() override;
    int Release() override;

private:
    // What Start and Join share: the record's time-outs and abort checks,
    // the control lines and the initialise command. 0 when the modem
    // answered OK.
    int Prepare(ModemStartRecord* record, bool dialling);
};
