/*
 * Carries IPX datagrams over one non-blocking UDP socket, the node address being the bound IPv4
 * address and port. The parsers turn the HOSPITAL_IPX_NODE and HOSPITAL_IPX_PEERS text into
 * settings. open_ipx_udp binds the socket, finding the address by a routing probe when none is
 * given, and use_udp_ipx installs an opener that does both at each opening. A UdpIpx sends to the
 * endpoint a node address encodes or fans broadcasts out to the peers. Its drain reads every
 * waiting datagram, drops those from unlisted senders, writes the real sender into the source node
 * and queues the rest.
 */
#include "platform/ipx_udp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/parse_decimal.h"
#include "platform/transports.h"

namespace platform {

namespace {

bool parse_ipv4(const std::string& text, uint32_t* out)
{
    uint32_t address = 0;
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        const size_t dot = text.find('.', start);
        // Parts 0 to 2 must end at a dot and part 3 must not, so "1.2.3" and "1.2.3.4.5" both
        // fail.
        if ((part < 3) == (dot == std::string::npos))
            return false;
        uint32_t byte = 0;
        // Each part must be a decimal of at most 255; the last part runs to the end of the text.
        if (!parse_decimal(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start), 255, &byte))
            return false;
        address = address << 8 | byte;
        start = dot + 1;
    }
    *out = address;
    return true;
}

sockaddr_in to_sockaddr(const IpxUdpEndpoint& e)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(e.address);
    a.sin_port = htons(e.port);
    return a;
}

void endpoint_to_node(const IpxUdpEndpoint& e, uint8_t node[6])
{
    write_be32(node, e.address);
    write_be16(node + 4, e.port);
}

IpxUdpEndpoint node_to_endpoint(const uint8_t node[6])
{
    return IpxUdpEndpoint{read_be32(node), read_be16(node + 4)};
}

constexpr uint32_t LOOPBACK_ADDRESS = 0x7F000001;

// The address a node without one of its own binds: the one the host sends
// to its first peer from (0 when there is no route there).
uint32_t outgoing_address(const IpxUdpSettings& settings)
{
    if (settings.peers.empty())
        return LOOPBACK_ADDRESS;
    // Connecting a UDP socket sends nothing; it makes the kernel pick the local address it would
    // route the first peer through, which getsockname then reads.
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in to = to_sockaddr(settings.peers.front());
    sockaddr_in local{};
    socklen_t length = sizeof local;
    uint32_t address = 0;
    // Any failure leaves the address 0, which open_ipx_udp reports as no route to the first peer.
    if (::connect(probe, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0)
        address = ntohl(local.sin_addr.s_addr);
    ::close(probe);
    return address;
}

class UdpIpx : public IpxNode {
public:
    UdpIpx(int fd, const IpxUdpSettings& settings, IpxUdpEndpoint seen) : fd_(fd), settings_(settings), own_(seen)
    {
        // The node address encodes the bound endpoint, so a peer answering to it reaches this
        // socket.
        endpoint_to_node(seen, node_);
        Transport t{};
        // The pump hook drains the socket and the block hook waits on it; the destructor
        // unregisters before closing the socket.
        t.pump = [](void* self) { static_cast<UdpIpx*>(self)->drain(); };
        t.block = [](void* self, uint32_t ms) { static_cast<UdpIpx*>(self)->block(ms); };
        t.context = this;
        registration_ = register_transport(t);
    }
    ~UdpIpx() override
    {
        unregister_transport(registration_);
        ::close(fd_);
    }


    void send(const uint8_t* datagram, size_t size) override
    {
        if (!ipx_datagram_valid(datagram, size))
            return;
        // A datagram to one node goes straight to the endpoint its destination node bytes encode.
        if (!ipx_to_all_nodes(datagram)) {
            send_to(node_to_endpoint(datagram + offsetof(IpxHeader, destination_node)), datagram, size);
            return;
        }
        // Without peers a broadcast goes to the node itself. Otherwise one copy goes to each
        // listed peer, and the node hears its own broadcast only if it is on the list.
        if (settings_.peers.empty()) {
            send_to(own_, datagram, size);
            return;
        }
        for (const IpxUdpEndpoint& peer : settings_.peers)
            send_to(peer, datagram, size);
    }

    size_t receive(uint16_t socket, uint8_t* buffer) override
    {
        drain();
        return sockets_.take(socket, buffer);
    }

private:
    void send_to(const IpxUdpEndpoint& to, const uint8_t* datagram, size_t size)
    {
        const sockaddr_in address = to_sockaddr(to);
        // A failed send is lost, as IPX's: the protocol above resends.
        (void)::sendto(fd_, datagram, size, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }

    void drain()
    {
        uint8_t buffer[IPX_MAX_DATAGRAM + 1];
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, MSG_TRUNC,
                                           reinterpret_cast<sockaddr*>(&from), &length);
            // The socket is non-blocking, so recvfrom returns -1 once no datagram waits, which
            // ends the loop.
            if (got < 0)
                return;
            // A sender that is not IPv4, or is neither the node nor a listed peer, is skipped.
            if (length < sizeof from || from.sin_family != AF_INET ||
                !may_reach(IpxUdpEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}))
                continue;
            // The source node is where the datagram came from, whatever its
            // header claims: an answer goes back to the real sender.
            if (static_cast<size_t>(got) >= sizeof(IpxHeader) && from.sin_family == AF_INET)
                endpoint_to_node(IpxUdpEndpoint{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)},
                                 reinterpret_cast<IpxHeader*>(buffer)->source_node);
            // MSG_TRUNC gives the datagram's real size: a longer one fails the check.
            sockets_.deliver(buffer, static_cast<size_t>(got));
        }
    }

    // Only the node itself and the peers of its list are heard.
    bool may_reach(const IpxUdpEndpoint& from) const
    {
        // The node's own endpoint counts, so its sends to itself and its broadcasts without peers
        // arrive.
        if (from == own_)
            return true;
        for (const IpxUdpEndpoint& peer : settings_.peers)
            if (from == peer)
                return true;
        return false;
    }

    void block(uint32_t ms)
    {
        // Waits up to ms for the socket to become readable; the result is ignored, since drain
        // reads whatever is there.
        pollfd p{fd_, POLLIN, 0};
        (void)::poll(&p, 1, static_cast<int>(ms));
    }

    int fd_;
    IpxUdpSettings settings_;
    IpxUdpEndpoint own_; // the address and port peers see, which the socket is bound to
    int registration_ = -1;
};

} // namespace

bool parse_ipx_udp_endpoint(const std::string& text, IpxUdpEndpoint* out)
{
    // The last colon splits the address from the port; port 0 is refused.
    const size_t colon = text.rfind(':');
    uint32_t address = 0, port = 0;
    if (colon == std::string::npos || !parse_ipv4(text.substr(0, colon), &address) ||
        !parse_decimal(text.substr(colon + 1), 65535, &port) || port == 0)
        return false;
    *out = IpxUdpEndpoint{address, static_cast<uint16_t>(port)};
    return true;
}

bool parse_ipx_udp_peers(const std::string& text, std::vector<IpxUdpEndpoint>* out)
{
    std::vector<IpxUdpEndpoint> peers;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t colon = item.rfind(':');
        const size_t dash = item.find('-', colon == std::string::npos ? 0 : colon);
        uint32_t address = 0, first = 0, last = 0;
        if (colon == std::string::npos || !parse_ipv4(item.substr(0, colon), &address))
            return false;
        if (dash == std::string::npos) {
            if (!parse_decimal(item.substr(colon + 1), 65535, &first))
                return false;
            last = first;
        } else if (!parse_decimal(item.substr(colon + 1, dash - colon - 1), 65535, &first) ||
                   !parse_decimal(item.substr(dash + 1), 65535, &last)) {
            return false;
        }
        // A reversed range or port 0 fails. The count is checked before any port is added, so a
        // list that would pass 256 peers fails, and on every failure *out is left unchanged.
        if (first == 0 || last < first || peers.size() + (last - first + 1) > IPX_UDP_MOST_PEERS)
            return false;
        for (uint32_t port = first; port <= last; ++port)
            peers.push_back(IpxUdpEndpoint{address, static_cast<uint16_t>(port)});
        // An empty item, as after a trailing comma, has no colon and fails the list.
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    *out = std::move(peers);
    return true;
}

bool read_ipx_udp_settings(const char* node, const char* peers, IpxUdpSettings* out, std::string* error)
{
    IpxUdpSettings settings;
    // Null or empty text keeps the default node, address 0 and port 21370.
    if (node && *node && !parse_ipx_udp_endpoint(node, &settings.node)) {
        *error = std::string("HOSPITAL_IPX_NODE=") + node +
                 ": the own address must be an IPv4 address and port, for example 127.0.0.1:21370";
        return false;
    }
    if (peers && *peers && !parse_ipx_udp_peers(peers, &settings.peers)) {
        *error = std::string("HOSPITAL_IPX_PEERS=") + peers +
                 ": the peers must be a comma-separated list of IPv4 addresses with a port or a port range "
                 "(for example 127.0.0.1:21370-21373), at most " +
                 std::to_string(IPX_UDP_MOST_PEERS) + " in all";
        return false;
    }
    *out = std::move(settings);
    return true;
}

std::unique_ptr<IpxTransport> open_ipx_udp(const IpxUdpSettings& settings, std::string* error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("HOSPITAL_IPX_NODE: no UDP socket: ") + std::strerror(errno);
        return nullptr;
    }
    // Bound to one address, never to every interface: what peers see.
    IpxUdpEndpoint seen = settings.node;
    // Address 0 means none was given: the probe gives the outgoing address, or loopback without
    // peers.
    if (seen.address == INADDR_ANY)
        seen.address = outgoing_address(settings);
    const sockaddr_in address = to_sockaddr(seen);
    // If the probe also gave 0, binding is not tried and the message names the missing route.
    if (seen.address == INADDR_ANY || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        char text[32];
        const uint32_t a = seen.address;
        // The host-order address is printed one byte at a time, most significant first.
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", a >> 24, a >> 16 & 255, a >> 8 & 255, a & 255, seen.port);
        *error = std::string("HOSPITAL_IPX_NODE: cannot bind ") + text + ": " +
                 (seen.address == INADDR_ANY ? "no route to the first peer" : std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<UdpIpx>(fd, settings, seen);
}

bool ipx_udp_settings_given()
{
    const char* node = std::getenv("HOSPITAL_IPX_NODE");
    const char* peers = std::getenv("HOSPITAL_IPX_PEERS");
    return (node && *node) || (peers && *peers);
}

void use_udp_ipx()
{
    set_ipx_transport_opener([](std::string* given) -> std::unique_ptr<IpxTransport> {
        std::string own;
        // The settings functions write the message without a null check, so a local string takes
        // it when the caller passed none, and it still reaches stderr.
        std::string* error = given ? given : &own;
        IpxUdpSettings settings;
        std::unique_ptr<IpxTransport> transport;
        if (read_ipx_udp_settings(std::getenv("HOSPITAL_IPX_NODE"), std::getenv("HOSPITAL_IPX_PEERS"), &settings,
                                  error))
            transport = open_ipx_udp(settings, error);
        if (!transport)
            std::fprintf(stderr, "%s\n", error->c_str());
        return transport;
    });
}

} // namespace platform
