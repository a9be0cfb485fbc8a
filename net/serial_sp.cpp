#include "net/serial_sp.h"

#include <cstring>
#include <new>

#include "library/clock.h"
#include "net/comm_handler.h"
#include "net/debug_print.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

constexpr char SERIAL_SESSION_NAME[] = "SERIAL_SESSION";
constexpr char REMOTE_PLAYER_NAME[] = "REMOTE_PLAYER";
constexpr uint32_t DEFAULT_BAUD = 9600;
// The clock moves in steps of 10 ms: a wait of one step more passes the
// limit.
constexpr uint32_t CLOCK_STEP_MS = 10;

SerialDev default_serial_dev()
{
    SerialDev dev{};
    dev.baud_rate = DEFAULT_BAUD;
    dev.irq = -1;
    return dev;
}

// Waits for traffic, at most until `limit` ms after `start` have passed.
void wait_within(uint32_t start, uint32_t limit)
{
    const uint32_t elapsed = GaTimerMilliseconds() - start;
    platform::wait_for_traffic(elapsed < limit ? limit + CLOCK_STEP_MS - elapsed : CLOCK_STEP_MS);
}

} // namespace

SerialSP::SerialSP(const SerialDev* parameters)
    : identifier{}, peer_id(0), comm_handler(nullptr), port_index(0), baud_rate(0),
      service_parameters(parameters ? *parameters : default_serial_dev()), send_sequence(0), receive_sequence(0),
      awaiting_ack(0)
{
    port_index = service_parameters.com_index;
    baud_rate = service_parameters.baud_rate;
}

// A provider whose Init failed, or that was never released, still holds its
// port.
SerialSP::~SerialSP() { drop_comm_handler(); }

void SerialSP::drop_comm_handler()
{
    if (!comm_handler)
        return;
    comm_handler->Close();
    delete comm_handler;
    comm_handler = nullptr;
}

int SerialSP::Init(const NetAppId& id, uint32_t, const MsgCallbackTable* table, uint32_t user)
{
    NetDebugPrint("  GaNETWORK : Initialising SerialSP\n");
    send_sequence = 0;
    receive_sequence = 0;
    initialised = 0;
    awaiting_ack = 0;
    if (ServiceProvider::Init(table, user) != 0) {
        NetDebugPrint("  WARNING network: SerialSP::SerialSP() failure on parent initialisation\n");
        return -1;
    }
    identifier = id;
    drop_comm_handler();
    comm_handler = new (std::nothrow) CommHandler();
    if (!comm_handler)
        return -1;
    NetDebugPrint("CALLING SERIALSP INIT \n");
    NetDebugPrint("\t COM PORT %u\n", port_index);
    // The handler points the record's missing command strings at its own:
    // a copy for each opening, so the kept record never points into a
    // handler that has gone.
    SerialDev dev = service_parameters;
    comm_handler->ReadSerialDev(&dev);
    if (comm_handler->Init(port_index) == 0) {
        NetDebugPrint("  WARNING network: SerialSP::SerialSP() failure on CommHandler::Init\n");
        return -1;
    }
    NetDebugPrint("SERIAL SP INIT SUCCESS\n");
    if (comm_handler->SetBaud(baud_rate) != 0) {
        NetDebugPrint("  WARNING network: SerialSP::SerialSP() failure on CommHandler::SetBaud\n");
        return -1;
    }
    initialised = 1;
    return 0;
}

int SerialSP::Start(const char* name, const char* player_name, uint32_t max_players, void*)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Start() not initialised\n");
        return -1;
    }
    if (max_players != 2) {
        NetDebugPrint("  WARNING network: SerialSP::Start() maxPlayers != 2\n");
        return -1;
    }
    session_name[0] = 0;
    CopyName(session_name, name, NET_NAME_SIZE);
    if (!comm_handler) {
        NetDebugPrint("  WARNING network: SerialSP::Start() NULL m_commHandlerPtr\n");
        return -1;
    }
    if (started)
        Stop();
    local_id = 0;
    peer_id = 1;
    ClearPlayers();
    AddPlayer(0, player_name, 1, 1);
    started = 1;
    return 0;
}

int SerialSP::Join(SessionEntry*, const char* player_name, void*)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Start() not initialised\n");
        return -1;
    }
    if (!comm_handler)
        return -1;
    // Stopped before the table is emptied, so the other machine hears of it.
    if (started)
        Stop();
    ClearPlayers();
    local_id = 1;
    peer_id = 0;
    if (AddPlayerMessageSize(player_name) > SERIAL_ADD_PLAYER_BUFFER) {
        NetDebugPrint("  WARNING network: SerialSP::Start() addPlayerBuffer is too small\n");
        return -1;
    }
    uint8_t message[SERIAL_ADD_PLAYER_BUFFER];
    EncodeAddPlayerMessage(message, local_id, player_name);
    if (Send(peer_id, message) != 0) {
        NetDebugPrint("  WARNING network: SerialSP::Start() failure on Broadcast()\n");
        return -1;
    }
    // The host answers with its own add-player message once it has started.
    const uint32_t start = GaTimerMilliseconds();
    for (;;) {
        LookForSystemMessages();
        if (player_count > 0)
            break;
        if (GaTimerMilliseconds() - start > SERIAL_JOIN_MS)
            return -1;
        wait_within(start, SERIAL_JOIN_MS);
    }
    AddPlayer(local_id, player_name, 1, 0);
    started = 1;
    return 0;
}

int SerialSP::Stop()
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Stop() not initialised\n");
        return -1;
    }
    if (!started) {
        NetDebugPrint("  WARNING network: SerialSP::Stop() not connected to a session\n");
        return -1;
    }
    uint8_t message[8];
    EncodeDeletePlayerMessage(message, local_id);
    BroadcastSystemMessage(message);
    started = 0;
    ClearPlayers();
    // The other machine starts its sequences again on this message; so
    // does this one, or a later session's first guaranteed frame would be
    // taken there for a repeat.
    send_sequence = 0;
    receive_sequence = 0;
    awaiting_ack = 0;
    return 0;
}

int SerialSP::Release()
{
    NetDebugPrint("  GaNETWORK : Releasing SerialSP\n");
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Release() not initialised\n");
        return -1;
    }
    if (!comm_handler) {
        NetDebugPrint("  WARNING network: SerialSP::Release() NULL m_commHandlerPtr\n");
        return ServiceProvider::Release();
    }
    if (started)
        Stop();
    // The other side's last messages and acknowledgements.
    const uint32_t start = GaTimerMilliseconds();
    while (GaTimerMilliseconds() - start < SERIAL_RELEASE_MS) {
        Receive(RECEIVE_ALL);
        wait_within(start, SERIAL_RELEASE_MS - CLOCK_STEP_MS);
    }
    drop_comm_handler();
    initialised = 0;
    return ServiceProvider::Release();
}

int SerialSP::EnumerateSessions(SessionCallback callback, uint32_t user)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Enumerate() not initialised\n");
        return -1;
    }
    ClearSessions();
    SessionEntry* session = FindOrAddSession(0, SERIAL_SESSION_NAME);
    if (callback && session)
        callback(session, user);
    return 0;
}

int SerialSP::EnumeratePlayers(SessionEntry*, PlayerCallback callback, uint32_t user)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: SerialSP::Enumerate() not initialised\n");
        return -1;
    }
    if (!callback)
        return 0;
    if (started)
        return EnumeratePlayersForSessionRunning(callback, user);
    // Before a session the other machine is all there is to show.
    PlayerEntry remote{};
    CopyName(remote.name, REMOTE_PLAYER_NAME, NET_NAME_SIZE);
    callback(&remote, user);
    return 0;
}

int SerialSP::receive_message(uint32_t* sender, void* buffer, uint32_t* size, uint32_t mode)
{
    if (!PrivateReceive(buffer, size, mode))
        return 0;
    // The other machine is the only sender there is.
    if (local_id > 1)
        NetDebugPrint("  WARNING network: SerialSP::ReadMessage() invalid m_localPlayerId\n");
    else if (sender)
        *sender = local_id == 0 ? 1 : 0;
    return 1;
}

int SerialSP::ReadMessage(uint32_t* sender, void* buffer, uint32_t* size)
{
    return receive_message(sender, buffer, size, SERIAL_READ);
}

int SerialSP::PeekMessage(uint32_t* sender, void* buffer, uint32_t* size)
{
    return receive_message(sender, buffer, size, SERIAL_PEEK);
}

int SerialSP::SendAck(uint8_t frame_sequence)
{
    uint8_t frame[FRAME_ACK_SIZE];
    build_ack_frame(frame, frame_sequence);
    if (!comm_handler || comm_handler->WriteBytes(frame, FRAME_ACK_SIZE) != static_cast<int>(FRAME_ACK_SIZE)) {
        NetDebugPrint("  WARNING network: SerialSP::SendAck() failure on CommHandler::WriteBytes\n");
        return -1;
    }
    return 0;
}

int SerialSP::PrivateReceive(void* buffer, uint32_t* size, uint32_t mode)
{
    if (mode != SERIAL_READ && mode != SERIAL_PEEK) {
        NetDebugPrint("  WARNING network: SerialSP::PrivateReceive() invalid mode value\n");
        return 0;
    }
    if (!size || !comm_handler)
        return 0;
    const uint32_t room = *size;
    const uint32_t acknowledge = mode == SERIAL_READ;
    // A delivery, or a frame too large for the buffer, ends the call.
    const auto handled = [&](int& delivered) {
        *size = room;
        delivered = HandleFrames(buffer, size, acknowledge);
        return delivered != 0 || *size != 0;
    };
    int delivered = 0;
    if (handled(delivered))
        return delivered;
    for (;;) {
        int c = comm_handler->ReadByte();
        if (c < 0) {
            comm_handler->Poll();
            c = comm_handler->ReadByte();
        }
        if (c < 0)
            return 0;
        const auto byte = static_cast<uint8_t>(c);
        for (SerialFrameReceiver& r : receivers)
            if (r.IsActive())
                r.Step(byte);
        // Every byte may begin a frame, while a receiver is free for it.
        for (SerialFrameReceiver& r : receivers)
            if (!r.IsActive()) {
                r.Start();
                r.Step(byte);
                break;
            }
        if (handled(delivered))
            return delivered;
    }
}

int SerialSP::HandleFrames(void* buffer, uint32_t* size, uint32_t acknowledge)
{
    const uint32_t room = *size;
    *size = 0;
    for (SerialFrameReceiver& r : receivers) {
        if (!r.IsActive() || !r.IsComplete())
            continue;
        // The other receivers were following bytes of this frame.
        for (SerialFrameReceiver& other : receivers)
            if (&other != &r)
                other.Stop();
        const uint8_t kind = r.FrameKind();
        if (kind == FRAME_ACK) {
            if (awaiting_ack && r.Sequence() == send_sequence) {
                awaiting_ack = 0;
                ++send_sequence;
            }
            r.Stop();
            continue;
        }
        if (kind == FRAME_GUARANTEED && r.Sequence() != receive_sequence) {
            // A repeat of a frame already taken: its acknowledgement was lost.
            SendAck(r.Sequence());
            r.Stop();
            continue;
        }
        const uint32_t message_size = r.MessageSize();
        if (message_size > MAX_MESSAGE_SIZE) {
            // No reader's buffer takes it, and a complete frame that stays
            // would hold up every frame after it.
            NetDebugPrint("  WARNING network: SerialSP::HandleFrames() message of %u bytes dropped\n", message_size);
            r.Stop();
            continue;
        }
        *size = message_size;
        if (message_size > room)
            return 0;
        std::memcpy(buffer, r.Message(), message_size);
        if (acknowledge) {
            // Consumed before anything is sent: the answer below reads the
            // line again.
            r.Stop();
            took_message(kind, static_cast<const uint8_t*>(buffer));
        }
        return 1;
    }
    return 0;
}

void SerialSP::took_message(uint8_t kind, const uint8_t* message)
{
    if (kind == FRAME_GUARANTEED) {
        SendAck(receive_sequence);
        ++receive_sequence;
    }
    uint32_t type = 0;
    DecodeMessageStub(message, nullptr, &type, nullptr);
    if (type == DELETE_PLAYER_MSG) {
        // The other side has left: both start again at 0.
        send_sequence = 0;
        receive_sequence = 0;
        awaiting_ack = 0;
        return;
    }
    if (type != ADD_PLAYER_MSG)
        return;
    // The host answers a joining machine with its own player.
    const PlayerEntry* host = nullptr;
    for (uint32_t i = 0; i < player_count && !host; ++i)
        if (players[i].id == 0)
            host = &players[i];
    if (!host)
        return;
    if (AddPlayerMessageSize(host->name) > SERIAL_ADD_PLAYER_BUFFER) {
        NetDebugPrint("  WARNING network: SerialSP::PrivateReceive addPlayerBuffer too small\n");
        return;
    }
    uint8_t answer[SERIAL_ADD_PLAYER_BUFFER];
    EncodeAddPlayerMessage(answer, 0, host->name);
    Send(1, answer);
}

int SerialSP::SendMessage(uint32_t, const void* message, uint32_t guaranteed)
{
    if (guaranteed > 1) {
        NetDebugPrint("  WARNING network: SerialSP::SendMessage() invalid sendMode()\n");
        return -1;
    }
    uint32_t length = 0;
    if (!comm_handler || DecodeMessageStub(message, &length, nullptr, nullptr) != 0)
        return -1;
    const auto* bytes = static_cast<const uint8_t*>(message);
    const uint32_t size = length + MESSAGE_STUB_SIZE;
    const auto write = [this](const uint8_t* data, uint32_t n) {
        if (comm_handler->WriteBytes(data, static_cast<int>(n)) == static_cast<int>(n))
            return true;
        NetDebugPrint("  WARNING network: SerialSP::SendMessage() failure on CommHandler::WriteBytes()\n");
        return false;
    };
    if (!guaranteed) {
        uint8_t sum[FRAME_CHECKSUM_SIZE];
        write_le16(sum, serial_frame_sum(bytes, size, serial_frame_sum(PLAIN_MARKER, FRAME_MARKER_SIZE)));
        return write(PLAIN_MARKER, FRAME_MARKER_SIZE) && write(bytes, size) && write(sum, FRAME_CHECKSUM_SIZE) ? 0 : -1;
    }
    if (size > FRAME_GUARANTEED_LIMIT - FRAME_MARKER_SIZE - 1 - FRAME_CHECKSUM_SIZE) {
        NetDebugPrint("  WARNING network: SerialSP::SendMessage() deliveryBuffer is too small\n");
        return -1;
    }
    if (awaiting_ack) {
        // Sent from inside another guaranteed send: it would go with the
        // same sequence, and the other side would take it for a repeat.
        NetDebugPrint("  WARNING network: SerialSP::SendMessage() a guaranteed frame is still unacknowledged\n");
        return -1;
    }
    uint8_t delivery[FRAME_GUARANTEED_LIMIT];
    const uint32_t frame_size = build_guaranteed_frame(delivery, send_sequence, bytes, size);
    if (!write(delivery, frame_size))
        return -1;
    awaiting_ack = 1;
    uint32_t timer = GaTimerMilliseconds();
    uint32_t resends = 0;
    for (;;) {
        // Acknowledgements are taken inside, other messages dispatched.
        Receive(RECEIVE_ALL);
        if (!awaiting_ack)
            return 0;
        if (GaTimerMilliseconds() - timer <= SERIAL_RESEND_MS) {
            wait_within(timer, SERIAL_RESEND_MS);
            continue;
        }
        if (++resends > SERIAL_RESENDS) {
            NetDebugPrint("  WARNING network: SerialSP::SendMessage() delivery failure\n");
            awaiting_ack = 0;
            return -1;
        }
        if (!write(delivery, frame_size)) {
            awaiting_ack = 0;
            return -1;
        }
        timer = GaTimerMilliseconds();
    }
}
