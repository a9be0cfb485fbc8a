// The IPX provider's packets as they travel: every one begins with a
// 12-byte header whose first four bytes are a tag ("GN" and two letters),
// and all but the data packets carry the session key at byte 12. Multi-byte
// fields are little-endian, as the host's; the socket inside an IpxAddress
// keeps network order.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "net/ipx_driver.h"
#include "net/messages.h"

static_assert(std::endian::native == std::endian::little);

constexpr uint32_t IPX_TAG_SIZE = 4;
constexpr uint32_t IPX_KEY_SIZE = 16;
constexpr uint32_t IPX_KEY_OFFSET = 12;

// The 14 tags that pass the packet check, and the acknowledgement of data,
// which is looked for only while a guaranteed send waits.
enum IpxTag : int {
    TAG_GNCJ, // join request
    TAG_GNDN, // unguaranteed data
    TAG_GNNP, // join accepted: the new player's row
    TAG_GNQP, // query a page of the host's players
    TAG_GNHP, // a page of the host's players
    TAG_GNCL, // passes the check, otherwise ignored
    TAG_GNHL, // passes the check, otherwise ignored
    TAG_GNSK, // acknowledgement of a session packet
    TAG_GNDG, // guaranteed data
    TAG_GNCI, // passes the check, otherwise ignored
    TAG_GNHI, // host information
    TAG_GNQH, // query host
    TAG_GNSA, // player added
    TAG_GNSD, // player left
    TAG_GNDA, // data acknowledgement
    TAG_NONE,
};
constexpr int IPX_CHECKED_TAGS = TAG_GNDA;
extern const char IPX_TAG_TEXT[TAG_NONE][IPX_TAG_SIZE + 1];
// The tag at the start of a packet of `length` bytes; TAG_NONE when it is
// none of the fifteen or the packet is shorter than a tag.
IpxTag ipx_packet_tag(const uint8_t* packet, uint32_t length);

#pragma pack(push, 1)

struct IpxPacketHeader {
    char tag[IPX_TAG_SIZE];
    uint32_t sender;   // the sender's player id
    uint16_t reserved; // written as zero, never read
    uint8_t counter;   // per sender, +1 for each data, added or left packet; an acknowledgement copies it
    uint8_t sequence;  // "GNDG": the sender's send sequence towards the receiver; else 0
};
static_assert(sizeof(IpxPacketHeader) == 12);
static_assert(offsetof(IpxPacketHeader, sender) == 4);
static_assert(offsetof(IpxPacketHeader, reserved) == 8);
static_assert(offsetof(IpxPacketHeader, counter) == 10);
static_assert(offsetof(IpxPacketHeader, sequence) == 11);

// One player of a session; its id is its index in the host's rows.
struct IpxPlayerRow {
    uint32_t id;
    char name[NET_NAME_SIZE];
    IpxAddress address;          // the player's game socket; in use while the socket is not 0
    uint16_t acknowledged;       // local bookkeeping of a control broadcast, 0 on the wire
    uint16_t leave_acknowledged; // local bookkeeping of a leave broadcast, 0 on the wire
};
static_assert(sizeof(IpxPlayerRow) == 56);
static_assert(offsetof(IpxPlayerRow, name) == 4);
static_assert(offsetof(IpxPlayerRow, address) == 36);
static_assert(offsetof(IpxPlayerRow, acknowledged) == 52);
static_assert(offsetof(IpxPlayerRow, leave_acknowledged) == 54);

inline bool ipx_row_in_use(const IpxPlayerRow& row) { return ipx_socket(row.address) != 0; }

// The host's description of its session: "GNHI", and the start of "GNNP"
// and "GNHP".
struct IpxHostInfo {
    IpxPacketHeader header;
    uint8_t key[IPX_KEY_SIZE];
    char session_name[NET_NAME_SIZE];
    uint32_t session_id;
    uint32_t host_id;
    uint16_t player_count;
    uint16_t max_players;
    uint32_t page_index; // "GNHP"; 0 otherwise
    uint32_t reserved;
};
static_assert(sizeof(IpxHostInfo) == 80);
static_assert(offsetof(IpxHostInfo, key) == 12);
static_assert(offsetof(IpxHostInfo, session_name) == 28);
static_assert(offsetof(IpxHostInfo, session_id) == 60);
static_assert(offsetof(IpxHostInfo, host_id) == 64);
static_assert(offsetof(IpxHostInfo, player_count) == 68);
static_assert(offsetof(IpxHostInfo, max_players) == 70);
static_assert(offsetof(IpxHostInfo, page_index) == 72);
static_assert(offsetof(IpxHostInfo, reserved) == 76);

// "GNSA", "GNSD" and "GNSK": a player row under the key.
struct IpxControlPacket {
    IpxPacketHeader header;
    uint8_t key[IPX_KEY_SIZE];
    IpxPlayerRow row;
};
static_assert(sizeof(IpxControlPacket) == 84);
static_assert(offsetof(IpxControlPacket, row) == 28);

// What a joined client keeps of its session; sent whole as its "GNQP". An
// enquirer's "GNQP" and every "GNQH" have the same 84 bytes, zero but for
// the tag, the key and (in "GNQP") the page index.
struct IpxClientInfo {
    IpxPacketHeader header;
    uint8_t key[IPX_KEY_SIZE];
    char session_name[NET_NAME_SIZE];
    uint32_t session_index;
    uint32_t host_id;
    uint32_t own_id;
    uint16_t player_count;
    uint16_t max_players;
    uint32_t page_index;
    uint32_t reserved;
};
static_assert(sizeof(IpxClientInfo) == 84);
static_assert(offsetof(IpxClientInfo, session_name) == 28);
static_assert(offsetof(IpxClientInfo, session_index) == 60);
static_assert(offsetof(IpxClientInfo, host_id) == 64);
static_assert(offsetof(IpxClientInfo, own_id) == 68);
static_assert(offsetof(IpxClientInfo, player_count) == 72);
static_assert(offsetof(IpxClientInfo, max_players) == 74);
static_assert(offsetof(IpxClientInfo, page_index) == 76);

// "GNCJ": the joiner's row (id 0, its name and game socket) after 56 zero bytes.
struct IpxJoinRequest {
    IpxPacketHeader header;
    uint8_t key[IPX_KEY_SIZE];
    uint8_t zero[56];
    IpxPlayerRow row;
};
static_assert(sizeof(IpxJoinRequest) == 140);
static_assert(offsetof(IpxJoinRequest, row) == 84);

// "GNNP": the host information and the row the joiner was given.
struct IpxNewPlayerPacket {
    IpxHostInfo info;
    IpxPlayerRow row;
};
static_assert(sizeof(IpxNewPlayerPacket) == 136);
static_assert(offsetof(IpxNewPlayerPacket, row) == 80);

constexpr uint32_t IPX_PAGE_ROWS = 6;

// "GNHP": the host information with a page index, then up to six rows in
// use; places without a row are zero.
struct IpxHostPlayersPacket {
    IpxHostInfo info;
    IpxPlayerRow rows[IPX_PAGE_ROWS];
};
static_assert(sizeof(IpxHostPlayersPacket) == 416);

// The largest library message a data packet carries, header included.
constexpr uint32_t IPX_MAX_MESSAGE = 530;

// "GNDG" and "GNDN", always sent whole; "GNDA" is the header alone.
struct IpxDataPacket {
    IpxPacketHeader header;
    uint8_t message[IPX_MAX_MESSAGE]; // the library message, then zero fill
};
static_assert(sizeof(IpxDataPacket) == 542);

constexpr uint32_t IPX_SLOT_MESSAGE_SIZE = 534;

// A received library message waiting to be read.
struct IpxReceiveSlot {
    uint8_t message[IPX_SLOT_MESSAGE_SIZE];
    uint16_t filled;
    uint32_t sender;
};
static_assert(sizeof(IpxReceiveSlot) == 540);

#pragma pack(pop)

// The IPX data length of each packet.
constexpr uint32_t IPX_QUERY_HOST_SIZE = sizeof(IpxClientInfo);
constexpr uint32_t IPX_HOST_INFO_SIZE = sizeof(IpxHostInfo);
constexpr uint32_t IPX_JOIN_REQUEST_SIZE = sizeof(IpxJoinRequest);
constexpr uint32_t IPX_NEW_PLAYER_SIZE = sizeof(IpxNewPlayerPacket);
constexpr uint32_t IPX_QUERY_PLAYERS_SIZE = sizeof(IpxClientInfo);
constexpr uint32_t IPX_HOST_PLAYERS_SIZE = sizeof(IpxHostPlayersPacket);
constexpr uint32_t IPX_CONTROL_SIZE = sizeof(IpxControlPacket);
constexpr uint32_t IPX_DATA_SIZE = sizeof(IpxDataPacket);
constexpr uint32_t IPX_DATA_ACK_SIZE = sizeof(IpxPacketHeader);
static_assert(IPX_DATA_SIZE <= platform::IPX_MAX_DATA);

// The fewest bytes a received packet of each tag must hold to be read.
uint32_t ipx_least_size(IpxTag tag);

// SAP: the service type of a session, the advertised name's prefix, and
// where a general service response holds its parts.
constexpr uint16_t IPX_SERVICE_TYPE = 0x08BE;
constexpr char IPX_NAME_PREFIX[] = "GN.GI.";
constexpr uint32_t SAP_NAME_OFFSET = 4;
constexpr uint32_t SAP_NETWORK_OFFSET = 52;
constexpr uint32_t SAP_NODE_OFFSET = 56;
constexpr uint32_t SAP_SOCKET_OFFSET = 62;
