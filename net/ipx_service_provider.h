// The service provider for network play over IPX: a hosted session is
// advertised with SAP and answers queries, joiners are given rows whose
// index is their player id, every machine keeps the same player rows
// through acknowledged control packets ("GNSA", "GNSD"), and library
// messages travel in fixed-size data packets, acknowledged and resent
// ("GNDG") or sent once ("GNDN"). Everything is found by polling the
// receive blocks of the game socket from inside the provider's own
// operations; those that wait keep answering other machines meanwhile.
// Times are in hundredths of a second of the run-time clock.
#pragma once
#include <cstdint>

#include "net/ipx_driver.h"
#include "net/ipx_packets.h"
#include "net/service_provider.h"

constexpr uint32_t IPX_MAX_SESSION_PLAYERS = 32;
constexpr uint32_t IPX_LEAST_PLAYER_ROWS = 5;
constexpr uint32_t IPX_RECEIVE_SLOTS = 32;
constexpr uint32_t IPX_GAME_RECEIVE_BLOCKS = 32;
constexpr uint32_t IPX_SESSION_ROWS = 32;
constexpr uint32_t IPX_SEQUENCE_TABLE = 32;
constexpr uint32_t IPX_ADVERTISED_NAME_SIZE = 48;

// Times, in hundredths.
constexpr uint32_t IPX_SESSION_EXPIRY = 3000;
constexpr uint32_t IPX_HOST_INFO_WAIT = 200;
constexpr uint32_t IPX_JOIN_WAIT = 1000;
constexpr uint32_t IPX_REQUEST_RESEND = 25;
constexpr uint32_t IPX_PAGE_PROGRESS_WAIT = 1000; // enumerating a session's players
constexpr uint32_t IPX_QUERY_PLAYERS_WAIT = 3000; // a joiner fetching the player rows
constexpr uint32_t IPX_CONTROL_RESEND = 50;
constexpr uint32_t IPX_CONTROL_WAIT = 1000;
constexpr uint32_t IPX_LEAVE_RESEND = 100;
constexpr uint32_t IPX_LEAVE_WAIT = 1000;
constexpr uint32_t IPX_DATA_RESEND = 100;
constexpr uint32_t IPX_DATA_WAIT = 500;
constexpr uint32_t IPX_FLUSH_INTERVAL = 50;
// Milliseconds that leaving waits first, so that packets in flight arrive.
constexpr uint32_t IPX_STOP_PAUSE_MS = 700;

// One session seen while seeking; free while `time_seen` is 0.
struct IpxSessionRow {
    IpxAddress host; // the host's game socket, where its "GNHI" came from
    char session_name[NET_NAME_SIZE];
    uint32_t time_seen;
};

enum IpxRole : uint16_t { IPX_ROLE_NONE = 0, IPX_ROLE_HOST = 1, IPX_ROLE_CLIENT = 2 };

class IPXServiceProvider : public ServiceProvider {
public:
    IPXServiceProvider();
    ~IPXServiceProvider() override;

    int Join(SessionEntry* session, const char* player_name, void* provider_record) override;
    int Start(const char* session_name, const char* player_name, uint32_t max_players, void* provider_record) override;
    int Stop() override;
    int EnumerateSessions(SessionCallback callback, uint32_t user) override;
    int EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user) override;
    int Init(const NetAppId& identifier, uint32_t zero, const MsgCallbackTable* callbacks, uint32_t user) override;
    int Release() override;
    int Reserved() override { return 0; }
    int EnableNewPlayers(uint32_t flag) override;
    int ReadMessage(uint32_t* sender, void* buffer, uint32_t* size) override;
    int PeekMessage(uint32_t* sender, void* buffer, uint32_t* size) override;
    int SendMessage(uint32_t destination, const void* message, uint32_t guaranteed) override;

    // The driver, the game socket with its receive blocks, and the base set-up.
    int Initialise(const MsgCallbackTable* callbacks, uint32_t user);

    // Mode 0 reads (the message is removed), 1 peeks.
    int ReceiveMessage(uint32_t* sender, void* buffer, uint32_t* size, int mode);
    // One pass over the game receive blocks; -1 when no session runs,
    // else the number of packets looked at.
    int PollPackets();
    // The pass of a guaranteed send that waits: it acts on session, query,
    // join and data packets and leaves the others for a later pass.
    int PollPacketsWhileSending();
    int SendMessageToPlayer(uint32_t destination, const void* message, IpxTag tag);
    // One pass looking for the "GNDA" of `counter` from `player`; 1 when
    // found. Data packets are received meanwhile; *taken counts the packets
    // taken from their blocks.
    int WaitForAck(uint8_t counter, uint32_t player, int* taken = nullptr);
    // A "GNDG" or "GNDN" received; 1 when an acknowledgement was sent.
    int HandleDataPacket(const uint8_t* packet, uint32_t length, const IpxAddress& source);
    // A "GNSA", "GNSD", "GNDG" or "GNDN" into a receive slot and the rows.
    void ConvertSessionPacket(const uint8_t* packet, uint32_t length);
    void AcknowledgeControlPacket(const IpxControlPacket& packet, const IpxAddress& source);
    int BroadcastControlPacket(const IpxControlPacket& packet);
    void BroadcastLeave();
    int HandleJoinRequest(const IpxJoinRequest& request, const IpxAddress& source);
    // 1 when the joiner's node has a row already (its "GNNP" is sent again).
    int SendNewPlayer(const IpxJoinRequest& request, const IpxAddress& source);
    void SendHostPlayers(const IpxClientInfo& query, const IpxAddress& source);
    int QueryPlayers(const IpxAddress& host);
    void UpdateSessionList(const IpxHostInfo& info, const IpxAddress& source);
    // 0 when `name` is the advertised name of this provider's key.
    int ParseSessionName(const char* name) const;
    // Four "%x." groups of the four little-endian words; `text` holds 37 bytes.
    static void FormatAddress(const uint8_t bytes[IPX_KEY_SIZE], char* text);
    // Four groups of 1 to 8 hexadecimal digits, each ended by "." (the last
    // one may end the text instead); 0 when the text is that and nothing more.
    static int ParseAddress(const char* text, uint8_t bytes[IPX_KEY_SIZE]);
    IpxReceiveSlot* FindFreeReceiveSlot();
    int AllocReceiveSlots();
    void FreeReceiveSlots();
    void ClearReceiveSlots();
    void FlushTimer(bool forced);
    // The packet check: one of the 14 tags, long enough for it, and for all
    // but "GNDG" and "GNDN" the session key at byte 12.
    static bool ValidatePacket(const uint8_t* packet, uint32_t length, const uint8_t key[IPX_KEY_SIZE]);

    // The player row of an id, null when the id lies outside the rows taken.
    IpxPlayerRow* Row(uint32_t id) const;
    // The session's player count and largest number, as host or client.
    uint32_t SessionPlayerCount() const;
    uint32_t SessionMaxPlayers() const;

    IpxDriver driver;
    uint8_t* receive_blocks;
    uint16_t receive_selector;
    IpxPlayerRow* player_rows;
    uint32_t player_row_count; // rows taken
    IpxSessionRow session_list[IPX_SESSION_ROWS];
    IpxAddress game_socket;
    SessionEntry running_session;
    IpxHostInfo host_info;
    IpxClientInfo client_info;
    uint8_t session_key[IPX_KEY_SIZE];
    IpxReceiveSlot* receive_slots;
    IpxDataPacket data_packet;
    char advertised_name[IPX_ADVERTISED_NAME_SIZE];
    uint16_t role;
    uint8_t counter;
    uint8_t send_sequences[IPX_SEQUENCE_TABLE];
    uint8_t receive_sequences[IPX_SEQUENCE_TABLE];
    uint32_t new_players_allowed;
    // Session and data packets refused (Admits): not from the address of
    // the player they name, or asking what only the host may ask.
    uint32_t refused_packets;

private:
    // The block's packet copied out and the block listening again: what a
    // pass acts on. `length` 0: the block held nothing.
    struct Received {
        uint8_t bytes[platform::IPX_MAX_DATA];
        uint32_t length;
        IpxAddress source;
    };
    uint8_t* Block(uint32_t i) const;
    // Whether block i holds a packet; its length and source when it does.
    bool Holds(uint32_t i, uint32_t* length, IpxAddress* source);
    bool Take(uint32_t i, Received* out);
    // One pass over the blocks: every packet is taken and its block listens
    // again; each(r, tag) for those that pass the packet check. The number taken.
    template <typename Each>
    int TakeChecked(Each each)
    {
        Received r;
        int taken = 0;
        for (uint32_t i = 0; i < IPX_GAME_RECEIVE_BLOCKS; ++i) {
            if (!Take(i, &r))
                continue;
            ++taken;
            if (ValidatePacket(r.bytes, r.length, session_key))
                each(static_cast<const Received&>(r), ipx_packet_tag(r.bytes, r.length));
        }
        return taken;
    }
    void Repost(uint32_t i);
    void SendTo(const IpxAddress& to, const void* packet, uint32_t length);
    // Answers that a host gives while it waits: "GNQH", "GNQP" and, for
    // "GNCJ", SendNewPlayer only. True when the packet was one of these.
    bool AnswerWhileWaiting(const Received& r, IpxTag tag);
    // What a polling pass does with a checked packet: session packets,
    // a host's answers and joins, data. False for tags it leaves alone.
    bool Dispatch(const Received& r, IpxTag tag);
    // Whether a "GNSA", "GNSD", "GNDG" or "GNDN" from `source` may be
    // applied: it must come from the address of the player whose id it
    // carries as its sender, an add only from the host and for an id below
    // the session's largest number of players, and a delete of the host
    // only from the host. One refused is counted and noted.
    bool Admits(const uint8_t* packet, uint32_t length, const IpxAddress& source);
    // The host's id as the player table has it (it follows the host role),
    // NO_HOST when the table names none.
    uint32_t HostId() const;
    static constexpr uint32_t NO_HOST = UINT32_MAX;
    void FillControl(IpxControlPacket* packet, IpxTag tag, const IpxPlayerRow& row);
    void ClearSequences(uint32_t id);
    void RebuildPlayerTable();
    void FreePlayerRows();
    int TakePlayerRows(uint32_t max_players);
    // One pass of a control or leave broadcast's wait: session packets
    // acknowledged and applied, a host's answers, and the "GNSK"s of
    // `awaited` marked on their rows. The number of packets taken.
    int ControlPass(uint8_t awaited, bool leave);
    // Asks the host for its player pages one after another (`query`, whose
    // page index it sets) until every player came or no page did for
    // `patience`: reset(total) when a page tells a new total, and
    // each_row(info, row) for every row in use of a page wanted. A seeker
    // takes pages from the host's node only and updates its session list
    // from "GNHI"s meanwhile.
    template <typename Reset, typename EachRow>
    int FetchPlayerPages(const IpxAddress& host, IpxClientInfo& query, uint32_t patience, bool seeking, Reset reset,
                         EachRow each_row, uint32_t* total, uint32_t* largest);
    // Waits for traffic for at most `hundredths`, after a pass that found nothing.
    static void WaitHundredths(uint32_t hundredths);
    // Hundredths since `start`, and those left before `deadline` after it (at least 1).
    static uint32_t Since(uint32_t start);
    static uint32_t LeftUntil(uint32_t start, uint32_t deadline);
    void PutMessage(const uint8_t* message, uint32_t size, uint32_t sender);

    uint32_t last_flush_;
    uint32_t slot_order_[IPX_RECEIVE_SLOTS]; // when each slot was filled: the oldest is read first
    uint32_t slots_filled_;
    bool pass_found_nothing_; // a listening block of the running pass had nothing
};

// The factory that GaNetwork_Init uses for IPX.
ServiceProvider* make_ipx_service_provider();
