// The network library's interface as the game calls it (the GaNetwork_
// functions), the library's one state record, the player map that gives
// every player the same slot on every machine, and the test seam of the
// exchange.
#pragma once
#include <cstdint>

#include "net/messages.h"
#include "net/serial_dev.h"

class ServiceProvider;

// Rows of the player map and of the caller's arrays at most: a provider's
// player table holds no more.
constexpr uint32_t MAX_MAP_ROWS = MAX_PROVIDER_PLAYERS;
constexpr uint32_t JOIN_MAP_TIMEOUT_MS = 10000;
constexpr uint32_t BASE_EXCHANGE_TIMEOUT_MS = 250;
// The exchange sequence runs 0 to 14; 15 on a machine that has just joined
// and has not yet taken the running one.
constexpr uint32_t EXCHANGE_SEQUENCES = 15;
constexpr uint32_t SEQUENCE_UNKNOWN = 15;
// Time-outs of the multi-player exchange: requests up to the tenth, a drop
// at the eleventh; 100 ms more base after each; every 50 exchanges measured
// without one, the base becomes 4 x the longest reply. The base keeps
// between a least value and a ceiling of 10 x the link's typical reply (the
// median of the last 50 measured): an exchange without a time-out of its
// own may still have waited for another machine's recovery from a loss,
// and under steady loss such replies would drive the base up window by
// window. With the base at the least value the eleventh time-out comes
// 66 x 100 ms after the exchange began.
constexpr uint32_t EXCHANGE_REQUESTS = 10;
constexpr uint32_t EXCHANGE_TIMEOUT_GROWTH_MS = 100;
constexpr uint32_t EXCHANGE_MEASURE_WINDOW = 50;
constexpr uint32_t EXCHANGE_REPLY_FACTOR = 4;
constexpr uint32_t LEAST_EXCHANGE_BASE_MS = 100;
constexpr uint32_t EXCHANGE_CEILING_FACTOR = 10;
// A client keeps its host past the tenth request while the host answered
// one of its last two requests (with its previous composite: it lives and
// is still collecting), and drops it at the latest at this time-out.
constexpr uint32_t EXCHANGE_ANSWER_KEEPS = 2;
constexpr uint32_t EXCHANGE_LONGEST_SERIES = 2 * EXCHANGE_REQUESTS + 1;
constexpr uint32_t NO_PLAYER_ID = UINT32_MAX;

#pragma pack(push, 1)

// One slot of the player map; the map travels whole in a system message.
struct PlayerMapEntry {
    uint32_t id;
    uint32_t active;
    uint32_t received; // this player's record of the running exchange has arrived
    char name[NET_NAME_SIZE];
};
static_assert(sizeof(PlayerMapEntry) == 44);
static_assert(offsetof(PlayerMapEntry, id) == 0);
static_assert(offsetof(PlayerMapEntry, active) == 4);
static_assert(offsetof(PlayerMapEntry, received) == 8);
static_assert(offsetof(PlayerMapEntry, name) == 12);

#pragma pack(pop)

// One row of the caller's player information, one per slot.
struct NetPlayerInfo {
    char name[NET_NAME_SIZE];
    uint32_t active;
};

// What GaNetwork_GetVersion fills.
struct NetVersion {
    char text[80];
    float version;
};

// What GaNetwork_EnumerateServices hands to its callback.
struct NetServiceRecord {
    uint8_t unused;
    char name[NET_NAME_SIZE];
};

// The first payload byte of a system message.
enum SystemMessageKind : uint8_t { SU_PLAYER_MAP_MSG = 0 };

// Provider indices of GaNetwork_Init.
enum ProviderIndex : uint32_t { PROVIDER_SERIAL = 0, PROVIDER_MODEM = 1, PROVIDER_IPX = 2 };

struct NetworkState {
    ServiceProvider* provider;
    uint32_t two_player;
    uint32_t max_players;
    uint32_t local_index;
    uint32_t local_id;
    uint32_t host_id;
    NetPlayerInfo* player_info; // the caller's, max_players rows
    void* composite_buffer;     // the caller's, max_players records
    uint32_t record_size;       // header included
    uint8_t* composite_copy;    // heap block
    uint32_t composite_copy_size;
    // The exchange.
    void* current_record; // the caller's record while an exchange runs
    uint32_t sequence;
    uint32_t timer_start_ms; // the exchange's start or its last time-out
    uint32_t timeout_ms;     // allowed from the timer start
    uint32_t base_timeout_ms;
    uint32_t exchange_count;   // measured exchanges of the current window
    uint32_t longest_reply_ms; // of the current window
    // The last replies measured, a ring of EXCHANGE_MEASURE_WINDOW, and how
    // many were measured since the set-up.
    uint32_t recent_replies_ms[EXCHANGE_MEASURE_WINDOW];
    uint32_t replies_measured;
    uint32_t composite_arrived;
    // A client's exchange: its host answered a composite request with its
    // previous composite; its host stayed silent since the last time-out;
    // the player whose composite of the running exchange was taken in
    // place of the silent host's (NO_PLAYER_ID when none).
    uint32_t host_answered;
    uint32_t host_silent;
    uint32_t adopted_host;
    // Per row of the map: a record of this player has been taken. A record
    // that still carries the newcomer's sequence 15 after that is one the
    // player sent again (its first composite was lost): it is not taken
    // into a second exchange.
    uint8_t record_taken[MAX_MAP_ROWS];
    uint32_t other_index; // the other player of a two-player game
    uint32_t other_id;
    uint32_t timeout_override_ms; // 0: none
    uint32_t waiting_for_map;
    MsgCallbackTable callbacks;
    PlayerMapEntry player_map[MAX_MAP_ROWS];
    uint8_t system_buffer[MAX_MESSAGE_SIZE];
    // The messages the exchange sends of its own.
    uint8_t delete_message[8];
    uint8_t request_message[8];
    uint8_t composite_request_message[8];
};

NetworkState& network_state();
// Forgets the provider and the composite copy without freeing them (tests
// reset the heap they live in).
void network_state_reset();

// How the set-up creates each provider; a null factory has no provider of
// that kind in this build, and the set-up fails.
struct ProviderFactories {
    ServiceProvider* (*ipx)();
    ServiceProvider* (*serial)(const SerialDev* parameters);
    ServiceProvider* (*modem)(const SerialDev* parameters);
};
ProviderFactories& provider_factories();
void provider_factories_reset();

using ServiceCallback = void (*)(NetServiceRecord* record, uint32_t user);

// Transport set-up. Service types 1 and 6 are IPX, 3 and 4 the serial
// cable, 2 and 5 the modem; serial and modem take a SerialDev.
int GaNetwork_InitByServiceType(uint32_t service_type, const NetAppId& identifier, uint32_t max_players,
                                void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                void* service_parameters);
int GaNetwork_Init(uint32_t provider_index, const NetAppId& identifier, uint32_t max_players,
                   void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                   void* service_parameters);
int GaNetwork_InitByServiceTypePacked(uint32_t service_type, const NetAppId& identifier, uint32_t max_players,
                                      void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                      const uint8_t* packed);
int GaNetwork_InitByServiceIndexPacked(uint32_t provider_index, const NetAppId& identifier, uint32_t max_players,
                                       void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                       const uint8_t* packed);
int GaNetwork_EnumerateServices(ServiceCallback callback, uint32_t user);
// Ends the session and releases the provider.
int GaNetwork_Stop();

// Sessions and players. Those that talk to the provider fail with -1
// when there is none.
int GaNetwork_EnumerateSessions(SessionCallback callback, uint32_t user);
int GaNetwork_EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user);
int GaNetwork_Create(const char* session_name, const char* player_name, uint32_t* local_index,
                     void* provider_record);
int GaNetwork_Join(SessionEntry* session, const char* player_name, uint32_t* local_index, void* provider_record);
int GaNetwork_GetPlayerInfo();
int GaNetwork_EnableNewPlayers(uint32_t flag);

// Sets the caller's composite buffer of all players' records. The record
// size includes the library's 4-byte message header, which occupies the
// first 4 bytes of each record.
int GaNetwork_ChangeExchangeBuffer(void* buffer, uint32_t record_size);
// One lock-step exchange: returns when the composite of all players'
// records has been copied into the composite buffer (or, on the host, when
// its broadcast is done). -1 when the own record could not be sent, or the
// host's broadcast missed a player. Its two halves, between which the
// caller may do other work.
int GaNetwork_Exchange(void* own_record);
int GaNetwork_StartExchange(void* own_record);
int GaNetwork_CompleteExchange(void* own_record);
// The exchange time-out in seconds; 0 returns to the adaptive time-outs.
int GaNetwork_SetTimeout(uint32_t seconds);

// Paged transfer of a block to or from the player of a slot; both block
// until the transfer has ended. Send: 0 when the receiver confirmed, else
// -1. Receive: the number of bytes received (the announced size), 0 on
// failure.
int GaNetwork_Send(uint32_t player_index, const void* data, uint32_t size);
uint32_t GaNetwork_Receive(uint32_t player_index, void* buffer, uint32_t size);

// Fills the version text and number; the text's length (0 without a record).
int GaNetwork_GetVersion(NetVersion* record);
int GaNetwork_NotImplemented(uint32_t argument);

// For tests that run several machines in one process, which cannot wait
// for each other: GaNetwork_Exchange counts its calls, and a hook that a
// test installs takes the exchange's place and fills the composite buffer.
// The program never sets it.
struct NetworkSeam {
    uint32_t exchanges;
    void (*exchange)(void* buffer, int record_size, const void* own_record);
};

NetworkSeam& network_seam();
void network_seam_reset();
