// The serial-link provider: two machines on one serial line (a cable, or two
// modems once they have connected). There is one session and two players:
// the machine that hosts is id 0, the one that joins id 1. Messages travel
// in serial frames; a guaranteed message is repeated until the other side
// acknowledges it, and only one is ever unacknowledged.
#pragma once
#include <cstdint>

#include "net/serial_dev.h"
#include "net/serial_frames.h"
#include "net/service_provider.h"

class CommHandler;

constexpr int SERIAL_RECEIVERS = 10;
constexpr uint32_t SERIAL_RESEND_MS = 2500;
constexpr uint32_t SERIAL_RESENDS = 8; // after the first transmission
constexpr uint32_t SERIAL_JOIN_MS = 10000;
constexpr uint32_t SERIAL_RELEASE_MS = 1000;
// An add-player message of a name of 31 characters.
constexpr uint32_t SERIAL_ADD_PLAYER_BUFFER = 40;

enum SerialReceiveMode : uint32_t { SERIAL_READ = 0, SERIAL_PEEK = 1 };

class SerialSP : public ServiceProvider {
public:
    // A null record opens COM1 at 9600 baud.
    explicit SerialSP(const SerialDev* parameters);
    ~SerialSP() override;

    int Join(SessionEntry* session, const char* player_name, void* provider_record) override;
    int Start(const char* session_name, const char* player_name, uint32_t max_players, void* provider_record) override;
    int Stop() override;
    int EnumerateSessions(SessionCallback callback, uint32_t user) override;
    int EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user) override;
    int Init(const NetAppId& id, uint32_t zero, const MsgCallbackTable* table, uint32_t user) override;
    int Release() override;
    int Reserved() override { return 0; }
    int ReadMessage(uint32_t* sender, void* buffer, uint32_t* size) override;
    int PeekMessage(uint32_t* sender, void* buffer, uint32_t* size) override;
    // The destination is not looked at: there is one other machine.
    int SendMessage(uint32_t destination, const void* message, uint32_t guaranteed) override;

    int SendAck(uint8_t frame_sequence);
    // 1 when a message was copied into `buffer`. `size`: in, the room in
    // `buffer`; out, the message's size, also when it did not fit (the
    // frame then stays complete for a larger buffer).
    int PrivateReceive(void* buffer, uint32_t* size, uint32_t mode);
    // Takes the complete frames: delivers the first message, answers
    // repeats, takes acknowledgements; `acknowledge` set for a read.
    int HandleFrames(void* buffer, uint32_t* size, uint32_t acknowledge);

    NetAppId identifier;
    uint32_t peer_id;
    CommHandler* comm_handler;
    uint32_t port_index;
    uint32_t baud_rate;
    SerialDev service_parameters;
    uint8_t send_sequence;
    uint8_t receive_sequence;
    uint32_t awaiting_ack;
    SerialFrameReceiver receivers[SERIAL_RECEIVERS];

private:
    // ReadMessage and PeekMessage.
    int receive_message(uint32_t* sender, void* buffer, uint32_t* size, uint32_t mode);
    // Acknowledges, answers and resets what the read of a message of a
    // frame of `kind` asks for.
    void took_message(uint8_t kind, const uint8_t* message);
    // The comm handler closed and gone.
    void drop_comm_handler();
};
