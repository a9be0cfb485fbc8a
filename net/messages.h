// The library's messages on the wire: the 32-bit header that begins every
// message, the message types and the mask bits that select them on
// receipt, and the session and player records that the enumerations hand
// out.
#pragma once
#include <cstddef>
#include <cstdint>

// Header word: payload length in bits 0-19, sequence in bits 20-23, type in
// bits 24-31. A message is the header and `length` payload bytes.
constexpr uint32_t MESSAGE_STUB_SIZE = 4;
constexpr uint32_t MESSAGE_LENGTH_MASK = 0xFFFFF;
constexpr uint32_t MESSAGE_SEQUENCE_MASK = 0xF;
constexpr uint32_t MESSAGE_SEQUENCE_SHIFT = 20;
constexpr uint32_t MESSAGE_TYPE_SHIFT = 24;
// The largest message that a provider's receipt reads whole.
constexpr uint32_t MAX_MESSAGE_SIZE = 1028;

enum MessageType : uint32_t {
    USER_DATA_MSG = 0,
    ADD_PLAYER_MSG = 1,
    DELETE_PLAYER_MSG = 2,
    RESERVED_MSG = 3,
    SYSTEM_USER_MSG = 4,
    REQUEST_EXCHANGE_DATA_MSG = 5,
    REQUEST_COMPOSITE_EXCHANGE_DATA_MSG = 6,
    UNIDIRECTIONAL_MSG = 7,
    WHOLE_MSG = 8,
};

// The mask bits of ServiceProvider::Receive.
enum ReceiveMask : uint32_t {
    RECEIVE_USER_DATA = 0x01,
    RECEIVE_ADD_PLAYER = 0x02,
    RECEIVE_DELETE_PLAYER = 0x04,
    RECEIVE_ALL = 0x08,
    RECEIVE_REQUEST_EXCHANGE_DATA = 0x10,
    RECEIVE_REQUEST_COMPOSITE = 0x20,
    RECEIVE_UNIDIRECTIONAL = 0x40,
    RECEIVE_SYSTEM_USER = 0x80,
    RECEIVE_WHOLE = 0x100,
    // Every control message: add, delete, both requests, system messages.
    RECEIVE_SYSTEM_MESSAGES = 0xB6,
};

// The application identifier that every machine of one game passes at
// set-up; providers compare it on receipt.
struct NetAppId {
    uint32_t words[4];
};

constexpr uint32_t NET_NAME_SIZE = 32;
constexpr int MAX_SESSIONS = 32;
constexpr int MAX_PROVIDER_PLAYERS = 32;

#pragma pack(push, 1)

// One joinable session as a provider knows it.
struct SessionEntry {
    uint8_t unused;
    uint32_t id;
    uint32_t in_use;
    char name[NET_NAME_SIZE];
};
static_assert(sizeof(SessionEntry) == 41);
static_assert(offsetof(SessionEntry, id) == 1);
static_assert(offsetof(SessionEntry, in_use) == 5);
static_assert(offsetof(SessionEntry, name) == 9);

// One player of the running session.
struct PlayerEntry {
    uint8_t unused;
    uint32_t id;
    uint32_t local;
    uint32_t host;
    char name[NET_NAME_SIZE];
};
static_assert(sizeof(PlayerEntry) == 45);
static_assert(offsetof(PlayerEntry, id) == 1);
static_assert(offsetof(PlayerEntry, local) == 5);
static_assert(offsetof(PlayerEntry, host) == 9);
static_assert(offsetof(PlayerEntry, name) == 13);

#pragma pack(pop)

// The enumerations hand each entry to a callback of these.
using SessionCallback = void (*)(SessionEntry* entry, uint32_t user);
using PlayerCallback = void (*)(PlayerEntry* entry, uint32_t user);

// How a provider reports to its user; every callback but the last takes the
// provider's user value last. A null slot is skipped.
struct MsgCallbackTable {
    void (*add)(uint32_t id, const char* name, uint32_t user);
    void (*remove)(uint32_t id, uint32_t user);
    void (*host_change)(uint32_t id, uint32_t user);
    void (*user_system)(uint32_t user); // never called
    // Sender, whole size (header included), sequence: the buffer to read
    // the message into, or null to drop it.
    void* (*user_data)(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t user);
    void (*request_exchange_data)(uint32_t id, uint32_t sequence, uint32_t user);
    void (*request_composite)(uint32_t id, uint32_t sequence, uint32_t user);
    void* (*unidirectional)(uint32_t sender, uint32_t size, uint32_t user);
    void (*system_user)(uint32_t sender, const void* payload, uint32_t length, uint32_t user);
    // A copy of the whole message, which the callee owns (a heap block).
    void (*whole_message)(uint32_t sender, void* message);
};

// The defaults: each only notes that it was hit; the tenth slot is empty.
extern const MsgCallbackTable nil_callback_table;
