#include "net/ipx_packets.h"

#include <cstring>

const char IPX_TAG_TEXT[TAG_NONE][IPX_TAG_SIZE + 1] = {
    "GNCJ", "GNDN", "GNNP", "GNQP", "GNHP", "GNCL", "GNHL", "GNSK",
    "GNDG", "GNCI", "GNHI", "GNQH", "GNSA", "GNSD", "GNDA",
};

IpxTag ipx_packet_tag(const uint8_t* packet, uint32_t length)
{
    if (!packet || length < IPX_TAG_SIZE)
        return TAG_NONE;
    for (int t = 0; t < TAG_NONE; ++t)
        if (std::memcmp(packet, IPX_TAG_TEXT[t], IPX_TAG_SIZE) == 0)
            return static_cast<IpxTag>(t);
    return TAG_NONE;
}

uint32_t ipx_least_size(IpxTag tag)
{
    switch (tag) {
    case TAG_GNCJ:
        return IPX_JOIN_REQUEST_SIZE;
    case TAG_GNNP:
        return IPX_NEW_PLAYER_SIZE;
    case TAG_GNQP:
    case TAG_GNQH:
        return IPX_QUERY_PLAYERS_SIZE;
    case TAG_GNHP:
        return IPX_HOST_PLAYERS_SIZE;
    case TAG_GNHI:
        return IPX_HOST_INFO_SIZE;
    case TAG_GNSA:
    case TAG_GNSD:
    case TAG_GNSK:
        return IPX_CONTROL_SIZE;
    case TAG_GNDG:
    case TAG_GNDN:
        // The header and a message header at least; the message's own
        // length says how much more must be there.
        return sizeof(IpxPacketHeader) + MESSAGE_STUB_SIZE;
    case TAG_GNDA:
        return IPX_DATA_ACK_SIZE;
    case TAG_GNCL:
    case TAG_GNHL:
    case TAG_GNCI:
        // Ignored after the check: the key is all they must hold.
        return IPX_KEY_OFFSET + IPX_KEY_SIZE;
    case TAG_NONE:
        break;
    }
    return UINT32_MAX;
}
