/*
 * Holds the IPX pieces both back ends share: the datagram check and header readers, the node's
 * address, and the per-node socket table. The table queues each delivered datagram on its
 * destination socket until take hands them out oldest first. It also holds the process-wide opener
 * that open_ipx_transport calls.
 */
#include "platform/ipx_transport.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace platform {

namespace {

IpxTransportOpener& installed_opener()
{
    static IpxTransportOpener opener;
    return opener;
}

} // namespace

bool ipx_datagram_valid(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < IPX_HEADER_SIZE || size > IPX_MAX_DATAGRAM)
        return false;
    // The length field must equal the size exactly, so a datagram with trailing bytes, or one
    // shorter than its length field, is rejected.
    return read_be16(bytes + offsetof(IpxHeader, length)) == size;
}

uint16_t ipx_destination_socket(const uint8_t* datagram)
{
    return read_be16(datagram + offsetof(IpxHeader, destination_socket));
}

bool ipx_to_all_nodes(const uint8_t* datagram)
{
    const uint8_t* p = datagram + offsetof(IpxHeader, destination_network);
    // The 10 bytes are the 4 network bytes and the 6 node bytes right after them.
    return std::all_of(p, p + 10, [](uint8_t b) { return b == 0xFF; });
}

IpxSocketTable::Socket* IpxSocketTable::find(uint16_t socket)
{
    for (Socket& s : sockets_)
        if (s.number == socket)
            return &s;
    return nullptr;
}

bool IpxSocketTable::is_open(uint16_t socket) const
{
    return std::any_of(sockets_.begin(), sockets_.end(), [socket](const Socket& s) { return s.number == socket; });
}

uint8_t IpxSocketTable::open(uint16_t socket, uint16_t* opened)
{
    // Socket 0 asks for a dynamic number, so only an explicit number is checked for being open
    // already.
    if (socket != 0 && is_open(socket))
        return IPX_SOCKET_ALREADY_OPEN;
    if (sockets_.size() >= IPX_MAX_SOCKETS)
        return IPX_SOCKET_TABLE_FULL;
    if (socket == 0) {
        // The table holds fewer sockets than the range, so a free one exists.
        while (is_open(next_dynamic_))
            next_dynamic_ = next_dynamic_ == IPX_LAST_DYNAMIC_SOCKET ? IPX_FIRST_DYNAMIC_SOCKET : next_dynamic_ + 1;
        socket = next_dynamic_;
        // Stepping past the number just assigned makes the next request start after it, so a
        // dynamic number just closed is not handed out again at once.
        next_dynamic_ = next_dynamic_ == IPX_LAST_DYNAMIC_SOCKET ? IPX_FIRST_DYNAMIC_SOCKET : next_dynamic_ + 1;
    }
    sockets_.push_back(Socket{socket, {}});
    if (opened)
        *opened = socket;
    return IPX_SOCKET_OPENED;
}

void IpxSocketTable::close(uint16_t socket)
{
    std::erase_if(sockets_, [socket](const Socket& s) { return s.number == socket; });
}

void IpxSocketTable::deliver(const uint8_t* datagram, size_t size)
{
    if (!ipx_datagram_valid(datagram, size))
        return;
    Socket* s = find(ipx_destination_socket(datagram));
    // A socket already holding 256 datagrams drops the new one and keeps the older ones.
    if (!s || s->waiting.size() >= IPX_SOCKET_QUEUE_LIMIT)
        return;
    s->waiting.emplace_back(datagram, datagram + size);
}

size_t IpxSocketTable::take(uint16_t socket, uint8_t* buffer)
{
    Socket* s = find(socket);
    if (!s || s->waiting.empty())
        return 0;
    // The front is moved out before the pop. The caller's buffer must hold IPX_MAX_DATAGRAM bytes,
    // the most that deliver lets in.
    const std::vector<uint8_t> datagram = std::move(s->waiting.front());
    s->waiting.pop_front();
    std::memcpy(buffer, datagram.data(), datagram.size());
    return datagram.size();
}

void IpxNode::own_address(uint8_t network[4], uint8_t node[6]) const
{
    // The network is always 0; only the node bytes tell nodes apart.
    std::memset(network, 0, 4);
    std::memcpy(node, node_, 6);
}

void set_ipx_transport_opener(IpxTransportOpener opener) { installed_opener() = std::move(opener); }

std::unique_ptr<IpxTransport> open_ipx_transport(std::string* error)
{
    // An empty std::function means no back end was installed.
    if (!installed_opener()) {
        if (error)
            *error = "no IPX network";
        return nullptr;
    }
    return installed_opener()(error);
}

} // namespace platform
