// The IPX network as the platform offers it: a node with an address, IPX
// sockets opened on it, and whole datagrams (the 30-byte IPX header and the
// data) sent to a node or to all nodes and taken per socket. Two back ends:
// UDP between processes (ipx_udp.h) and an in-memory bus joining several
// nodes of one process (ipx_bus.h). The datagram check and the socket table
// here are what both share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t IPX_HEADER_SIZE = 30;
// The largest datagram (the listen fragment), header included.
constexpr uint32_t IPX_MAX_DATAGRAM = 576;
constexpr uint32_t IPX_MAX_DATA = IPX_MAX_DATAGRAM - IPX_HEADER_SIZE;

// Completion codes of opening a socket.
constexpr uint8_t IPX_SOCKET_OPENED = 0x00;
constexpr uint8_t IPX_SOCKET_TABLE_FULL = 0xFE;
constexpr uint8_t IPX_SOCKET_ALREADY_OPEN = 0xFF;

// Sockets a node may hold at once, and the range that opening socket 0
// assigns from.
constexpr int IPX_MAX_SOCKETS = 32;
constexpr uint16_t IPX_FIRST_DYNAMIC_SOCKET = 0x4000;
constexpr uint16_t IPX_LAST_DYNAMIC_SOCKET = 0x7FFF;
// Datagrams waiting on one socket; more are dropped, as a full driver would.
constexpr size_t IPX_SOCKET_QUEUE_LIMIT = 256;

#pragma pack(push, 1)
// The IPX header; 16-bit fields big-endian as they travel.
struct IpxHeader {
    uint8_t checksum[2];
    uint8_t length[2]; // header and data
    uint8_t transport_control;
    uint8_t packet_type;
    uint8_t destination_network[4];
    uint8_t destination_node[6];
    uint8_t destination_socket[2];
    uint8_t source_network[4];
    uint8_t source_node[6];
    uint8_t source_socket[2];
};
#pragma pack(pop)
static_assert(sizeof(IpxHeader) == 30);
static_assert(offsetof(IpxHeader, length) == 2);
static_assert(offsetof(IpxHeader, destination_network) == 6);
static_assert(offsetof(IpxHeader, destination_socket) == 16);
static_assert(offsetof(IpxHeader, source_network) == 18);
static_assert(offsetof(IpxHeader, source_socket) == 28);

// A datagram from outside is used only when it holds a whole header, is no
// longer than the listen fragment and its length field equals its size.
bool ipx_datagram_valid(const uint8_t* bytes, size_t size);

// The header's destination socket (host order); the datagram must be valid.
uint16_t ipx_destination_socket(const uint8_t* datagram);
// True when the destination network and node are all ones.
bool ipx_to_all_nodes(const uint8_t* datagram);

class IpxTransport {
public:
    virtual ~IpxTransport() = default;
    // The node's own network (4 bytes) and node (6 bytes).
    virtual void own_address(uint8_t network[4], uint8_t node[6]) const = 0;
    // Opens `socket` (host order; 0 assigns one) and gives the socket opened
    // in *opened; the result is one of the completion codes above.
    virtual uint8_t open_socket(uint16_t socket, uint16_t* opened) = 0;
    virtual void close_socket(uint16_t socket) = 0;
    // Sends a datagram whose header names its destination; one that fails
    // ipx_datagram_valid is not sent. A send reports nothing, as IPX's.
    virtual void send(const uint8_t* datagram, size_t size) = 0;
    // Moves the oldest datagram waiting on `socket` into `buffer` (at least
    // IPX_MAX_DATAGRAM bytes) and gives its size; 0 when none waits.
    virtual size_t receive(uint16_t socket, uint8_t* buffer) = 0;
};

// The open sockets of one node and the datagrams waiting on each.
class IpxSocketTable {
public:
    uint8_t open(uint16_t socket, uint16_t* opened);
    void close(uint16_t socket);
    bool is_open(uint16_t socket) const;
    // Queues a datagram on its destination socket after the datagram check;
    // one that fails it, or whose socket is not open, is dropped.
    void deliver(const uint8_t* datagram, size_t size);
    size_t take(uint16_t socket, uint8_t* buffer);

private:
    struct Socket {
        uint16_t number;
        std::deque<std::vector<uint8_t>> waiting;
    };
    Socket* find(uint16_t socket);
    std::vector<Socket> sockets_;
    uint16_t next_dynamic_ = IPX_FIRST_DYNAMIC_SOCKET;
};

// What both back ends share: a node with a fixed address on network 0 and
// its socket table.
class IpxNode : public IpxTransport {
public:
    void own_address(uint8_t network[4], uint8_t node[6]) const override;
    uint8_t open_socket(uint16_t socket, uint16_t* opened) override { return sockets_.open(socket, opened); }
    void close_socket(uint16_t socket) override { sockets_.close(socket); }

protected:
    uint8_t node_[6] = {};
    IpxSocketTable sockets_;
};

// The transport the network library opens: the installed opener's, or none
// (the machine then has no IPX network). `error` receives the reason.
using IpxTransportOpener = std::function<std::unique_ptr<IpxTransport>(std::string* error)>;
void set_ipx_transport_opener(IpxTransportOpener opener);
std::unique_ptr<IpxTransport> open_ipx_transport(std::string* error);

} // namespace platform
