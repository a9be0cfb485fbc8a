// An IPX datagram as a node puts it on the network: the 30-byte header
// (length, destination and source network, node and socket) and the data.
// The tests, the fuzz harnesses and the benchmark send their packets so.
#pragma once
#include <cstring>
#include <vector>

#include "net/ipx_driver.h"
#include "platform/byte_order.h"
#include "platform/ipx_transport.h"

inline std::vector<uint8_t> ipx_datagram(const IpxAddress& from, const IpxAddress& to, const void* data, size_t size)
{
    std::vector<uint8_t> d(platform::IPX_HEADER_SIZE + size, 0);
    auto* h = reinterpret_cast<platform::IpxHeader*>(d.data());
    write_be16(h->length, static_cast<uint16_t>(d.size()));
    std::memcpy(h->destination_network, to.network, 4);
    std::memcpy(h->destination_node, to.node, 6);
    std::memcpy(h->destination_socket, to.socket, 2);
    std::memcpy(h->source_network, from.network, 4);
    std::memcpy(h->source_node, from.node, 6);
    std::memcpy(h->source_socket, from.socket, 2);
    if (size)
        std::memcpy(d.data() + platform::IPX_HEADER_SIZE, data, size);
    return d;
}
