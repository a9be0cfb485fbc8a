/*
 * Implements the shared part of every transport: the player table, the session list, the packing
 * of message headers and payloads, and the paths that turn traffic into callbacks. Receive peeks
 * each pending message and checks its size against its header. It then either leaves the message
 * queued, reads it into a buffer a callback supplies, reads it and dispatches it through
 * deliver_control, or reads and drops it. Send hands a message for local_id straight to the
 * callbacks; any other destination goes to the derived SendMessage. The base Init must run before
 * a derived Init sets initialised, and Receive and Send refuse until then.
 */
#include "net/service_provider.h"

#include <cstring>

#include "net/debug_print.h"
#include "platform/byte_order.h"

namespace {

const uint8_t* bytes(const void* message) { return static_cast<const uint8_t*>(message); }
uint8_t* bytes(void* message) { return static_cast<uint8_t*>(message); }

// The mask bit that selects each type on receipt (type 3 has none).
constexpr uint32_t RECEIVE_BIT[] = {RECEIVE_USER_DATA,
                                    RECEIVE_ADD_PLAYER,
                                    RECEIVE_DELETE_PLAYER,
                                    0,
                                    RECEIVE_SYSTEM_USER,
                                    RECEIVE_REQUEST_EXCHANGE_DATA,
                                    RECEIVE_REQUEST_COMPOSITE,
                                    RECEIVE_UNIDIRECTIONAL,
                                    RECEIVE_WHOLE};

// Only user data, both exchange requests and whole messages go without retries; add-player,
// delete-player, system-user and unidirectional messages are all sent guaranteed.
bool guaranteed_type(uint32_t type)
{
    return type != USER_DATA_MSG && type != REQUEST_EXCHANGE_DATA_MSG &&
           type != REQUEST_COMPOSITE_EXCHANGE_DATA_MSG && type != WHOLE_MSG;
}

// The header of a message of `size` bytes, when it is one of `type` whose
// payload holds at least `least` bytes and lies inside those bytes.
bool fits(const void* message, uint32_t size, uint32_t type, uint32_t least, uint32_t& length)
{
    // Checking the size against the header first keeps the later `size - MESSAGE_STUB_SIZE` from
    // wrapping round as an unsigned value.
    if (!message || size < MESSAGE_STUB_SIZE)
        return false;
    const uint32_t word = read_le32(bytes(message));
    length = word & MESSAGE_LENGTH_MASK;
    // The payload must be at least `least` bytes and no longer than the bytes that follow the
    // header, so a header that claims more than was received is refused.
    return (word >> MESSAGE_TYPE_SHIFT) == type && length >= least && length <= size - MESSAGE_STUB_SIZE;
}

int encode_request(void* message, uint32_t type, uint32_t id, uint32_t sequence)
{
    // The payload is the 4-byte id; EncodeMessageStub masks the sequence into its field.
    if (ServiceProvider::EncodeMessageStub(message, 4, type, sequence) != 0)
        return -1;
    write_le32(bytes(message) + MESSAGE_STUB_SIZE, id);
    return 0;
}

} // namespace

// callbacks starts at nil_callback_table, so each callback field can be tested without first
// checking the table pointer for null.
ServiceProvider::ServiceProvider()
    : local_id(0), sessions{}, setup_count(0), started(0), player_count(0), players{}, session_name{},
      callbacks(&nil_callback_table), initialised(0), user_value(0)
{
}

ServiceProvider::~ServiceProvider() { NetDebugPrint("  GaNETWORK : Destructing ServiceProvider\n"); }

int ServiceProvider::Init(const MsgCallbackTable* table, uint32_t user)
{
    NetDebugPrint("  GaNETWORK : Initialising ServiceProvider\n");
    // A second setup only warns; the tables are still reset and the count still rises.
    if (setup_count != 0)
        NetDebugPrint("Service Provider already setup!\n");
    player_count = 0;
    ClearSessions();
    user_value = user;
    // A null table keeps the table already in place, which is the nil table on first use.
    if (table)
        callbacks = table;
    started = 0;
    // Cleared here; a derived Init sets it again only when its transport is ready.
    initialised = 0;
    ++setup_count;
    return 0;
}

int ServiceProvider::Release()
{
    NetDebugPrint("  GaNETWORK : Releasing ServiceProvider\n");
    started = 0;
    // Warns when the count is not exactly one, but lowers it in any case.
    if (setup_count != 1)
        NetDebugPrint("Service Provider not setup!\n");
    --setup_count;
    return 0;
}

int ServiceProvider::EnableNewPlayers(uint32_t) { return 0; }

// Player table.

int ServiceProvider::AddPlayer(uint32_t id, const char* name, uint32_t local, uint32_t host)
{
    // A duplicate id returns success and leaves the existing entry's name and flags as they were.
    for (uint32_t i = 0; i < player_count; ++i)
        if (players[i].id == id)
            return 0;
    if (player_count >= MAX_PROVIDER_PLAYERS) {
        NetDebugPrint("  WARNING network: ServiceProvider::AddPlayer() player table is full\n");
        return -1;
    }
    PlayerEntry& entry = players[player_count];
    entry.id = id;
    if (name)
        CopyName(entry.name, name, NET_NAME_SIZE);
    entry.local = local;
    entry.host = host;
    ++player_count;
    return 0;
}

int ServiceProvider::DeletePlayer(uint32_t id)
{
    for (uint32_t i = 0; i < player_count; ++i)
        if (players[i].id == id) {
            // Shifts the later entries down one place to keep arrival order. With four players,
            // removing index 1 moves 4 - 1 - 1 = 2 entries.
            std::memmove(&players[i], &players[i + 1], (player_count - i - 1) * sizeof(PlayerEntry));
            --player_count;
            break;
        }
    return 0;
}

int ServiceProvider::ClearPlayers()
{
    player_count = 0;
    return 0;
}

int ServiceProvider::EnumeratePlayerEntries(PlayerCallback callback, uint32_t user)
{
    for (uint32_t i = 0; i < player_count; ++i)
        callback(&players[i], user);
    return 0;
}

int ServiceProvider::EnumeratePlayersForSessionRunning(PlayerCallback callback, uint32_t user)
{
    // Drains queued system messages first, so adds and deletes already received show up in the
    // walk; on failure no callback is made.
    if (LookForSystemMessages() != 0) {
        NetDebugPrint("  WARNING network: ServiceProvider::EnumeratePlayersForSessionRunning() failure on "
                      "LookForSystemMessages()\n");
        return -1;
    }
    return EnumeratePlayerEntries(callback, user);
}

void ServiceProvider::MigrateHost(uint32_t deleted_id)
{
    PlayerEntry* leaving = nullptr;
    // The loop stops at the first entry with this id that holds the host role.
    for (uint32_t i = 0; i < player_count && !leaving; ++i)
        if (players[i].id == deleted_id && players[i].host)
            leaving = &players[i];
    if (!leaving)
        return;
    PlayerEntry* next = nullptr;
    // The leaving entry is the host, so it is never picked. A strictly smaller id replaces the
    // current pick, so on equal ids the earlier entry wins. For example, with ids 0 (host,
    // leaving), 3 and 1, the pick is 1.
    for (uint32_t i = 0; i < player_count; ++i)
        if (!players[i].host && (!next || players[i].id < next->id))
            next = &players[i];
    // With no other player, the host flag stays on the leaving entry.
    if (!next)
        return;
    next->host = 1;
    leaving->host = 0;
    if (callbacks->host_change)
        callbacks->host_change(next->id, user_value);
}

// Session list.

SessionEntry* ServiceProvider::FindOrAddSession(uint32_t id, const char* name)
{
    SessionEntry* found = nullptr;
    for (SessionEntry& s : sessions)
        if (s.in_use && s.id == id)
            found = &s;
    // An existing entry is returned as it is; its name is not updated.
    if (found)
        return found;
    for (SessionEntry& s : sessions)
        if (!s.in_use) {
            s.id = id;
            // Set before copying because CopyName writes nothing for a null name, which then
            // leaves an empty name.
            s.name[0] = 0;
            CopyName(s.name, name, NET_NAME_SIZE);
            s.in_use = 1;
            return &s;
        }
    // Null when all MAX_SESSIONS slots are in use.
    return nullptr;
}

void ServiceProvider::ClearSessions()
{
    for (SessionEntry& s : sessions)
        s.in_use = 0;
}

void ServiceProvider::CopyName(char* destination, const char* source, uint32_t field_size)
{
    if (!destination || !source || field_size == 0)
        return;
    // strnlen stops at field_size - 1, so the terminator always fits. With a field size of 32 and
    // a 40-character source, 31 characters are copied and index 31 gets the NUL.
    const size_t n = strnlen(source, field_size - 1);
    std::memcpy(destination, source, n);
    destination[n] = 0;
}

// Message encoding.

int ServiceProvider::EncodeMessageStub(void* message, uint32_t length, uint32_t type, uint32_t sequence)
{
    if (!message) {
        NetDebugPrint("  WARNING network: ServiceProvider::EncodeMessageStub() NULL ptr\n");
        return -1;
    }
    // The type is shifted into the top bits, the sequence sits in its own masked field, and the
    // length takes the low bits. The word is written little-endian whatever the host's byte order.
    write_le32(bytes(message), (length & MESSAGE_LENGTH_MASK) |
                                   ((sequence & MESSAGE_SEQUENCE_MASK) << MESSAGE_SEQUENCE_SHIFT) |
                                   (type << MESSAGE_TYPE_SHIFT));
    return 0;
}

int ServiceProvider::DecodeMessageStub(const void* message, uint32_t* length, uint32_t* type, uint32_t* sequence)
{
    if (!message) {
        NetDebugPrint("  WARNING network: ServiceProvider::DecodeMessageStub() NULL ptr\n");
        return -1;
    }
    const uint32_t word = read_le32(bytes(message));
    if (length)
        *length = word & MESSAGE_LENGTH_MASK;
    if (sequence)
        *sequence = (word >> MESSAGE_SEQUENCE_SHIFT) & MESSAGE_SEQUENCE_MASK;
    if (type)
        *type = word >> MESSAGE_TYPE_SHIFT;
    return 0;
}

uint32_t ServiceProvider::AddPlayerMessageSize(const char* name)
{
    // The header, the 4-byte id and the name's NUL take 9 bytes, so a name of 3 characters gives
    // 12 and one of 31 gives 40.
    return static_cast<uint32_t>(name ? std::strlen(name) : 0) + 9;
}

int ServiceProvider::EncodeAddPlayerMessage(void* message, uint32_t id, const char* name)
{
    const uint32_t size = AddPlayerMessageSize(name);
    // The payload covers the id, the name and its NUL.
    if (EncodeMessageStub(message, size - MESSAGE_STUB_SIZE, ADD_PLAYER_MSG, 0) != 0)
        return -1;
    write_le32(bytes(message) + 4, id);
    // Copies size - 9 bytes, which is exactly the name without its NUL; the NUL is written next,
    // so a null name gives an empty name.
    if (name)
        std::memcpy(bytes(message) + 8, name, size - 9);
    bytes(message)[size - 1] = 0;
    return 0;
}

int ServiceProvider::DecodeAddPlayerMessage(const void* message, uint32_t size, uint32_t* id, const char** name)
{
    uint32_t length = 0;
    if (!message) {
        NetDebugPrint("  WARNING network: ServiceProvider::DecodeMessageStub() NULL ptr\n");
        return -1;
    }
    // The id and a name whose NUL lies inside the payload.
    if (!fits(message, size, ADD_PLAYER_MSG, 5, length) || !std::memchr(bytes(message) + 8, 0, length - 4))
        return -1;
    if (id)
        *id = read_le32(bytes(message) + 4);
    if (name)
        *name = reinterpret_cast<const char*>(bytes(message) + 8);
    return 0;
}

uint32_t ServiceProvider::DeletePlayerMessageSize() { return 8; }

int ServiceProvider::EncodeDeletePlayerMessage(void* message, uint32_t id)
{
    if (EncodeMessageStub(message, 4, DELETE_PLAYER_MSG, 0) != 0)
        return -1;
    write_le32(bytes(message) + 4, id);
    return 0;
}

int ServiceProvider::DecodeDeletePlayerMessage(const void* message, uint32_t size, uint32_t* id)
{
    uint32_t length = 0;
    if (!message) {
        NetDebugPrint("  WARNING network: ServiceProvider::DecodeMessageStub() NULL ptr\n");
        return -1;
    }
    if (!fits(message, size, DELETE_PLAYER_MSG, 4, length))
        return -1;
    if (id)
        *id = read_le32(bytes(message) + 4);
    return 0;
}

int ServiceProvider::EncodeRequestExchangeDataMessage(void* message, uint32_t id, uint32_t sequence)
{
    return encode_request(message, REQUEST_EXCHANGE_DATA_MSG, id, sequence);
}

int ServiceProvider::EncodeRequestCompositeExchangeDataMessage(void* message, uint32_t id, uint32_t sequence)
{
    return encode_request(message, REQUEST_COMPOSITE_EXCHANGE_DATA_MSG, id, sequence);
}

int ServiceProvider::DecodeRequestMessage(const void* message, uint32_t size, uint32_t* id)
{
    uint32_t length = 0;
    if (!message) {
        NetDebugPrint("  WARNING network: ServiceProvider::DecodeMessageStub() NULL ptr\n");
        return -1;
    }
    // Either request type is accepted, since both carry only the id.
    if (!fits(message, size, REQUEST_EXCHANGE_DATA_MSG, 4, length) &&
        !fits(message, size, REQUEST_COMPOSITE_EXCHANGE_DATA_MSG, 4, length))
        return -1;
    if (id)
        *id = read_le32(bytes(message) + 4);
    return 0;
}

int ServiceProvider::HandleAddPlayerMessage(const void* message, uint32_t size)
{
    uint32_t id = 0;
    const char* name = nullptr;
    if (DecodeAddPlayerMessage(message, size, &id, &name) != 0)
        return -1;
    // Adds the player as remote and not the host, without calling the add callback, unlike
    // deliver_control.
    return AddPlayer(id, name, 0, 0);
}

int ServiceProvider::HandleDeletePlayerMessage(const void* message, uint32_t size)
{
    uint32_t id = 0;
    if (DecodeDeletePlayerMessage(message, size, &id) != 0)
        return -1;
    // MigrateHost runs first because it needs the leaving entry and its host flag, which
    // DeletePlayer removes.
    MigrateHost(id);
    return DeletePlayer(id);
}

// Traffic.

int ServiceProvider::left_in_line(int result)
{
    // Undoes the count that Receive added after the peek, since the message stays queued.
    --taken_;
    return result;
}

void ServiceProvider::drop_pending(const char* why, uint32_t type, uint8_t* scratch)
{
    NetDebugPrint("  WARNING network: ServiceProvider::Receive() %s (type %u), message dropped\n", why, type);
    uint32_t sender = 0;
    uint32_t size = MAX_MESSAGE_SIZE;
    // Reading with the full room removes the message, so the loop does not peek it again and spin.
    ReadMessage(&sender, scratch, &size);
}

int ServiceProvider::Receive(uint32_t mask)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: ServiceProvider::Receive() not initialised\n");
        return -1;
    }
    // A mask with RECEIVE_ALL accepts every type.
    const auto wanted = [mask](uint32_t bit) { return (mask & (bit | RECEIVE_ALL)) != 0; };
    // A buffer of each call's own: a callback, or a provider's reading,
    // may send, and a guaranteed send receives while it waits.
    uint8_t scratch[MAX_MESSAGE_SIZE];
    int result = 0;
    for (;;) {
        uint32_t sender = 0;
        uint32_t size = MAX_MESSAGE_SIZE;
        // Stops once the transport has nothing pending.
        if (!PeekMessage(&sender, scratch, &size))
            break;
        ++taken_; // unless the message is left in line below
        uint32_t length = 0;
        uint32_t type = 0;
        uint32_t sequence = 0;
        if (size < MESSAGE_STUB_SIZE || size > MAX_MESSAGE_SIZE) {
            // The type for the warning comes from the bytes only when there are enough of them for
            // a header.
            drop_pending("message size out of range", size < MESSAGE_STUB_SIZE ? 0 : read_le32(scratch) >> 24, scratch);
            continue;
        }
        DecodeMessageStub(scratch, &length, &type, &sequence);
        // If a header says 10 payload bytes but the peek returned 16, the message is dropped.
        if (length + MESSAGE_STUB_SIZE != size) {
            drop_pending("header length disagrees with the bytes received", type, scratch);
            continue;
        }

        // The whole message read again, now removed from the queue.
        const auto read_scratch = [&](const char* failure) {
            uint32_t again = MAX_MESSAGE_SIZE;
            // The read must return the size the peek reported; otherwise the failure is logged and
            // the loop moves on.
            if (ReadMessage(&sender, scratch, &again) && again == size)
                return true;
            NetDebugPrint("%s", failure);
            return false;
        };
        const char* consistency = "  WARNING network: ServiceProvider::ReadMessage() consistency error\n";

        switch (type) {
        case USER_DATA_MSG:
        case UNIDIRECTIONAL_MSG: {
            // An unwanted type ends the call and stays first in line, so the messages behind it
            // wait too.
            if (!wanted(RECEIVE_BIT[type]))
                return left_in_line(result);
            void* target = nullptr;
            if (type == USER_DATA_MSG && callbacks->user_data)
                target = callbacks->user_data(sender, size, sequence, user_value);
            else if (type == UNIDIRECTIONAL_MSG && callbacks->unidirectional)
                target = callbacks->unidirectional(sender, size, user_value);
            else
                NetDebugPrint("  WARNING network: ServiceProvider::Receive() NIL target for %s\n",
                              type == USER_DATA_MSG ? "userDataMsgCallbackProc" : "unidirectionalMsgCallbackProc");
            uint32_t got = size;
            // Without a target, the message is read into scratch and discarded, so it is still
            // consumed.
            if (!ReadMessage(&sender, target ? target : scratch, &got) || got != size) {
                NetDebugPrint("  WARNING network: ServiceProvider::ReadMessage() Inconsistancy between reads\n");
                result = -1;
            }
            // A call delivers at most one user-data or unidirectional message; the result is -1
            // only when the two reads disagreed.
            return result;
        }
        case ADD_PLAYER_MSG:
        case DELETE_PLAYER_MSG:
        case SYSTEM_USER_MSG:
        case REQUEST_EXCHANGE_DATA_MSG:
        case REQUEST_COMPOSITE_EXCHANGE_DATA_MSG:
            if (!wanted(RECEIVE_BIT[type]))
                return left_in_line(result);
            // Read before dispatch, so the message is off the queue when callbacks run that may
            // receive again.
            if (!read_scratch(type == ADD_PLAYER_MSG
                                  ? "  WARNING network: ServiceProvider::ReadMessage() consistency error on Receive()\n"
                                  : consistency))
                continue;
            if (!deliver_control(sender, scratch, size))
                NetDebugPrint("  WARNING network: ServiceProvider::Receive() payload too short for type %u, "
                              "dropped\n",
                              type);
            continue;
        case WHOLE_MSG:
            if (wanted(RECEIVE_BIT[type]) && callbacks->whole_message) {
                // The callback is handed a heap copy that is not freed here; it is freed only when
                // the read fails.
                void* copy = GaMemoryAlloc(size);
                if (!copy) {
                    drop_pending("no memory for a copy of the whole message", type, scratch);
                    continue;
                }
                uint32_t got = size;
                if (!ReadMessage(&sender, copy, &got) || got != size) {
                    NetDebugPrint("%s", consistency);
                    GaMemoryFree(copy);
                    continue;
                }
                callbacks->whole_message(sender, copy);
                continue;
            }
            // Whole messages that are not wanted, or have no callback, fall through and are
            // dropped, whereas other unwanted types stay queued.
            [[fallthrough]];
        default:
            // No handler: consumed, so it cannot block the queue.
            NetDebugPrint("  WARNING network: ServiceProvider::Receive() messageType is out of range\n");
            drop_pending("no handler", type, scratch);
            continue;
        }
    }
    return result;
}

// Receives only the messages selected by RECEIVE_SYSTEM_MESSAGES.
int ServiceProvider::LookForSystemMessages() { return Receive(RECEIVE_SYSTEM_MESSAGES); }

bool ServiceProvider::deliver_control(uint32_t sender, const uint8_t* message, uint32_t size)
{
    uint32_t length = 0;
    uint32_t type = 0;
    uint32_t sequence = 0;
    DecodeMessageStub(message, &length, &type, &sequence);
    uint32_t id = 0;
    switch (type) {
    case ADD_PLAYER_MSG: {
        const char* name = nullptr;
        if (DecodeAddPlayerMessage(message, size, &id, &name) != 0)
            return false;
        // The result of AddPlayer is ignored, so the add callback runs even when the table is full
        // or the id is already there.
        AddPlayer(id, name, 0, 0);
        if (callbacks->add)
            callbacks->add(id, name, user_value);
        return true;
    }
    case DELETE_PLAYER_MSG:
        if (DecodeDeletePlayerMessage(message, size, &id) != 0)
            return false;
        MigrateHost(id);
        DeletePlayer(id);
        if (callbacks->remove)
            callbacks->remove(id, user_value);
        return true;
    case SYSTEM_USER_MSG:
        // A system-user message needs at least one payload byte; the callback gets a pointer past
        // the header and the payload length.
        if (length < 1)
            return false;
        if (callbacks->system_user)
            callbacks->system_user(sender, message + MESSAGE_STUB_SIZE, length, user_value);
        return true;
    case REQUEST_EXCHANGE_DATA_MSG:
    case REQUEST_COMPOSITE_EXCHANGE_DATA_MSG: {
        if (DecodeRequestMessage(message, size, &id) != 0)
            return false;
        auto callback =
            type == REQUEST_EXCHANGE_DATA_MSG ? callbacks->request_exchange_data : callbacks->request_composite;
        // The request callback gets the sequence taken from the header.
        if (callback)
            callback(id, sequence, user_value);
        return true;
    }
    default:
        return false;
    }
}

void ServiceProvider::deliver_locally(const void* message)
{
    uint32_t length = 0;
    uint32_t type = 0;
    uint32_t sequence = 0;
    DecodeMessageStub(message, &length, &type, &sequence);
    // No transport reports a size here, so the size comes from the header's length.
    const uint32_t size = length + MESSAGE_STUB_SIZE;
    switch (type) {
    case USER_DATA_MSG:
        if (!callbacks->user_data) {
            NetDebugPrint("  WARNING network: ServiceProvider::Send() NIL target for userDataMsgCallbackProc\n");
        } else if (void* target = callbacks->user_data(local_id, size, sequence, user_value)) {
            std::memcpy(target, message, size);
        }
        break;
    case RESERVED_MSG:
        break;
    case SYSTEM_USER_MSG:
        if (!callbacks->system_user)
            NetDebugPrint("  WARNING network: ServiceProvider::Send() NIL target for systemUserMsgCallbackProc\n");
        // A system-user message still goes on to deliver_control after the warning;
        // deliver_control calls back only when there is a callback.
        [[fallthrough]];
    case ADD_PLAYER_MSG:
    case DELETE_PLAYER_MSG:
    case REQUEST_EXCHANGE_DATA_MSG:
    case REQUEST_COMPOSITE_EXCHANGE_DATA_MSG:
        deliver_control(local_id, bytes(message), size);
        break;
    case WHOLE_MSG:
        if (callbacks->whole_message)
            callbacks->whole_message(local_id, const_cast<void*>(message));
        break;
    default:
        NetDebugPrint("  WARNING network: ServiceProvider::Send() messageType is out of range\n");
        break;
    }
}

int ServiceProvider::Send(uint32_t destination, const void* message)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: ServiceProvider::Send() not initialised\n");
        return -1;
    }
    uint32_t type = 0;
    // A null message is refused with -1.
    if (DecodeMessageStub(message, nullptr, &type, nullptr) != 0)
        return -1;
    if (destination == local_id) {
        // A local destination bypasses the transport and returns 0, even when the type is unknown.
        deliver_locally(message);
        return 0;
    }
    if (SendMessage(destination, message, guaranteed_type(type) ? 1 : 0) != 0) {
        NetDebugPrint("  WARNING network: ServiceProvider::Send() failure on SendMessage()\n");
        return -1;
    }
    return 0;
}

int ServiceProvider::BroadcastSystemMessage(const void* message)
{
    uint32_t type = 0;
    uint32_t length = 0;
    if (DecodeMessageStub(message, &length, &type, nullptr) != 0)
        return -1;
    if (type != ADD_PLAYER_MSG && type != DELETE_PLAYER_MSG) {
        NetDebugPrint("  WARNING network: ServiceProvider::BroadcastSystemMessage() invalid MessageType: %02X\n",
                      type);
        return -1;
    }
    // The id at the start of the payload names the player being added or deleted.
    const uint32_t named = length >= 4 ? read_le32(bytes(message) + MESSAGE_STUB_SIZE) : 0;
    int result = 0;
    for (uint32_t i = 0; i < player_count; ++i) {
        const uint32_t id = players[i].id;
        // Skips the local player and the player the message names. With players 0 (local), 1 and
        // 2, deleting 2 sends only to 1.
        if (id == local_id || (length >= 4 && id == named))
            continue;
        // A failed send does not stop the loop; the call returns -1 if any send failed.
        if (SendMessage(id, message, 1) != 0) {
            NetDebugPrint("  WARNING network: ServiceProvider::BroadcastSystemMessage() failure on SendMessage\n");
            result = -1;
        }
    }
    return result;
}
