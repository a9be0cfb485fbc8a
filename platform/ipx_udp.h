// The IPX network over UDP: this process is one node, one UDP socket; a
// node address is the IPv4 address and port that peers see (network
// order). Datagrams carry the IPX header and data unchanged; a send to all
// nodes goes to every peer of the configured list. Only the configured
// peers and the node itself can reach the node: a datagram from any other
// sender is dropped, and the socket is bound to the node's own address,
// never to every interface. Without a peer list the node reaches only
// itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipx_transport.h"

namespace platform {

// The port used when HOSPITAL_IPX_NODE is not given.
constexpr uint16_t IPX_UDP_DEFAULT_PORT = 21370;
// Most peers a list may name (ranges included).
constexpr size_t IPX_UDP_MOST_PEERS = 256;

struct IpxUdpEndpoint {
    uint32_t address; // host order
    uint16_t port;
    bool operator==(const IpxUdpEndpoint&) const = default;
};

struct IpxUdpSettings {
    IpxUdpEndpoint node{0, IPX_UDP_DEFAULT_PORT};
    std::vector<IpxUdpEndpoint> peers;
};

// "a.b.c.d:port" (port 1-65535).
bool parse_ipx_udp_endpoint(const std::string& text, IpxUdpEndpoint* out);
// Comma-separated "a.b.c.d:port" or "a.b.c.d:first-last".
bool parse_ipx_udp_peers(const std::string& text, std::vector<IpxUdpEndpoint>* out);
// The settings from HOSPITAL_IPX_NODE and HOSPITAL_IPX_PEERS (null or empty:
// not given); false with a message naming the setting that does not parse.
bool read_ipx_udp_settings(const char* node, const char* peers, IpxUdpSettings* out, std::string* error);

// Binds the node's socket to the node's address; one not given (0) is the
// address the host sends to the first peer from, or loopback without
// peers. Null with a message when it cannot.
std::unique_ptr<IpxTransport> open_ipx_udp(const IpxUdpSettings& settings, std::string* error);

// True when either setting is in the environment.
bool ipx_udp_settings_given();
// Installs the UDP back end as the IPX network: each opening reads the
// settings from the environment; a failure's message goes to stderr.
void use_udp_ipx();

} // namespace platform
