// The service provider: the base class of the transports. It keeps the
// known sessions, the players of the running session and the callback
// table, turns received messages into callbacks, sends messages (or
// delivers them at once to the local player) and moves the host role when
// the host leaves. A derived class supplies the transport.
#pragma once
#include <cstdint>

#include "library/memory.h"
#include "net/messages.h"

// Providers live in the game heap (GaHeapObject): `new` gives null when the
// heap is full.
class ServiceProvider : public GaHeapObject {
public:
    ServiceProvider();
    virtual ~ServiceProvider();

    // The transport's operations, in this order.
    virtual int Join(SessionEntry* session, const char* player_name, void* provider_record) = 0;
    virtual int Start(const char* session_name, const char* player_name, uint32_t max_players,
                      void* provider_record) = 0;
    virtual int Stop() = 0;
    virtual int EnumerateSessions(SessionCallback callback, uint32_t user) = 0;
    virtual int EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user) = 0;
    // A derived Init calls the base Init first, and sets `initialised`
    // when it succeeds.
    virtual int Init(const NetAppId& identifier, uint32_t zero, const MsgCallbackTable* callbacks,
                     uint32_t user) = 0;
    virtual int Release();
    virtual int Reserved() = 0;
    virtual int EnableNewPlayers(uint32_t flag);
    // `size`: in, the room in `buffer`; out, the message's whole size. A
    // message larger than the room is copied as far as the room goes.
    // Non-zero when a message was delivered and removed.
    virtual int ReadMessage(uint32_t* sender, void* buffer, uint32_t* size) = 0;
    // As ReadMessage, but the message stays first in line.
    virtual int PeekMessage(uint32_t* sender, void* buffer, uint32_t* size) = 0;
    // guaranteed: 1 asks the transport to retry until the peer acknowledges.
    virtual int SendMessage(uint32_t destination, const void* message, uint32_t guaranteed) = 0;

    // The base part of set-up and release.
    int Init(const MsgCallbackTable* callbacks, uint32_t user);

    // Player table, in the order of arrival.
    int AddPlayer(uint32_t id, const char* name, uint32_t local, uint32_t host);
    int DeletePlayer(uint32_t id);
    int ClearPlayers();
    int EnumeratePlayerEntries(PlayerCallback callback, uint32_t user);
    int EnumeratePlayersForSessionRunning(PlayerCallback callback, uint32_t user);
    // Moves the host role away when `deleted_id` is the host: to the player
    // of the smallest id among the others, the first of them on a tie.
    void MigrateHost(uint32_t deleted_id);

    // Session list.
    SessionEntry* FindOrAddSession(uint32_t id, const char* name);
    void ClearSessions();
    // Copies at most field_size - 1 characters and terminates.
    static void CopyName(char* destination, const char* source, uint32_t field_size);

    // Message encoding. Encoders mask the length to 20 bits and the
    // sequence to 4. Decoders are given the bytes the message occupies and
    // refuse (-1) a message shorter than its type needs.
    static int EncodeMessageStub(void* message, uint32_t length, uint32_t type, uint32_t sequence);
    static int DecodeMessageStub(const void* message, uint32_t* length, uint32_t* type, uint32_t* sequence);
    static uint32_t AddPlayerMessageSize(const char* name);
    static int EncodeAddPlayerMessage(void* message, uint32_t id, const char* name);
    // `name` points into the message, at a name whose NUL lies inside it.
    static int DecodeAddPlayerMessage(const void* message, uint32_t size, uint32_t* id, const char** name);
    static uint32_t DeletePlayerMessageSize();
    static int EncodeDeletePlayerMessage(void* message, uint32_t id);
    static int DecodeDeletePlayerMessage(const void* message, uint32_t size, uint32_t* id);
    static int EncodeRequestExchangeDataMessage(void* message, uint32_t id, uint32_t sequence);
    static int EncodeRequestCompositeExchangeDataMessage(void* message, uint32_t id, uint32_t sequence);
    static int DecodeRequestMessage(const void* message, uint32_t size, uint32_t* id);
    int HandleAddPlayerMessage(const void* message, uint32_t size);
    int HandleDeletePlayerMessage(const void* message, uint32_t size);

    // Traffic.
    int Receive(uint32_t mask);
    int LookForSystemMessages();
    int Send(uint32_t destination, const void* message);
    int BroadcastSystemMessage(const void* message);
    // Messages taken from the transport by Receive so far, so that a
    // polling loop knows whether a pass found anything.
    uint32_t MessagesTaken() const { return taken_; }

    uint32_t local_id;
    SessionEntry sessions[MAX_SESSIONS];
    uint32_t setup_count;
    uint32_t started;
    uint32_t player_count;
    PlayerEntry players[MAX_PROVIDER_PLAYERS];
    char session_name[NET_NAME_SIZE];
    const MsgCallbackTable* callbacks;
    uint32_t initialised;
    uint32_t user_value;

protected:
    // A derived class's pass that took traffic from its transport, though
    // no whole message came of it yet, counts as taken too.
    void NoteTraffic() { ++taken_; }

private:
    // Reads the first pending message into `scratch` and forgets it.
    void drop_pending(const char* why, uint32_t type, uint8_t* scratch);
    // A peeked message that stays first in line: not taken after all.
    int left_in_line(int result);
    // Hands a control message (types 1, 2, 4, 5, 6) to the player table
    // and the callbacks; false when its payload is too short for its type.
    bool deliver_control(uint32_t sender, const uint8_t* message, uint32_t size);
    // Delivers a message to the local player without a transport.
    void deliver_locally(const void* message);

    uint32_t taken_ = 0;
};
