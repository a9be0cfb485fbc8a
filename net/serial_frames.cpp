/*
 * Builds and checks serial frames. Guaranteed and acknowledgement frames are written whole, each
 * ending in a little-endian 16-bit sum of every byte before it. SerialFrameReceiver parses a
 * stream one byte at a time through marker, sequence, header, payload and sum states. The first
 * marker byte fixes the kind, and plain frames skip the sequence state while acknowledgements skip
 * header and payload. A matching sum reaches the complete state; any mismatch, unknown byte or
 * oversized length stops the receiver until Start is called again.
 */
#include "net/serial_frames.h"

#include <cstring>

#include "platform/byte_order.h"

namespace {

// Gives the full marker for a kind's first byte, or null when no kind begins with that byte, so
// any other byte ends a new receiver at once.
const uint8_t* marker_of(uint8_t first)
{
    switch (first) {
    case FRAME_PLAIN:
        return PLAIN_MARKER;
    case FRAME_GUARANTEED:
        return GUARANTEED_MARKER;
    case FRAME_ACK:
        return ACK_MARKER;
    default:
        return nullptr;
    }
}

} // namespace

// The total wraps at 16 bits: from 0xFFFF, adding 0x01 gives 0. Passing an earlier result as `sum`
// chains separate pieces into one total.
uint16_t serial_frame_sum(const uint8_t* bytes, uint32_t n, uint16_t sum)
{
    for (uint32_t i = 0; i < n; ++i)
        sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

uint32_t build_guaranteed_frame(uint8_t* out, uint8_t sequence, const uint8_t* message, uint32_t size)
{
    std::memcpy(out, GUARANTEED_MARKER, FRAME_MARKER_SIZE);
    out[FRAME_MARKER_SIZE] = sequence;
    std::memcpy(out + FRAME_MARKER_SIZE + 1, message, size);
    const uint32_t body = FRAME_MARKER_SIZE + 1 + size;
    // The sum covers marker, sequence and message, which is everything written so far. A 10-byte
    // message gives body 15 and a 17-byte frame.
    write_le16(out + body, serial_frame_sum(out, body));
    return body + FRAME_CHECKSUM_SIZE;
}

void build_ack_frame(uint8_t* out, uint8_t sequence)
{
    std::memcpy(out, ACK_MARKER, FRAME_MARKER_SIZE);
    out[FRAME_MARKER_SIZE] = sequence;
    // An acknowledgement's sum covers only its marker and sequence.
    write_le16(out + FRAME_MARKER_SIZE + 1, serial_frame_sum(out, FRAME_MARKER_SIZE + 1));
}

// A new receiver is inactive, so Step ignores bytes until Start.
SerialFrameReceiver::SerialFrameReceiver()
    : active(0), state(FRAME_MARKER), count(0), message{}, marker{}, sequence(0), payload_length(0)
{
}

void SerialFrameReceiver::Start()
{
    // Marker, sequence and lengths are left as they were; each is overwritten before it is read
    // again.
    active = 1;
    state = FRAME_MARKER;
    count = 0;
}

uint32_t SerialFrameReceiver::checksum_offset() const
{
    return FrameKind() == FRAME_ACK ? 0 : MESSAGE_STUB_SIZE + payload_length;
}

bool SerialFrameReceiver::checksum_matches() const
{
    // Rebuilds the sum in the order the builders wrote it: marker, then the sequence unless the
    // frame is plain, then header and payload unless it is an acknowledgement.
    uint16_t sum = serial_frame_sum(marker, FRAME_MARKER_SIZE);
    if (FrameKind() != FRAME_PLAIN)
        sum = static_cast<uint16_t>(sum + sequence);
    if (FrameKind() != FRAME_ACK)
        sum = serial_frame_sum(message, MESSAGE_STUB_SIZE + payload_length, sum);
    return read_le16(message + checksum_offset()) == sum;
}

void SerialFrameReceiver::Step(uint8_t byte)
{
    // A receiver that gave up takes nothing until it is started again.
    if (!active)
        return;
    switch (state) {
    case FRAME_MARKER: {
        if (count == 0) {
            // The copied full marker is what the following bytes must match.
            const uint8_t* full = marker_of(byte);
            if (!full) {
                Stop();
                return;
            }
            std::memcpy(marker, full, FRAME_MARKER_SIZE);
        } else if (byte != marker[count]) {
            Stop();
            return;
        }
        if (++count == FRAME_MARKER_SIZE) {
            // Plain frames carry no sequence byte.
            state = FrameKind() == FRAME_PLAIN ? FRAME_HEADER : FRAME_SEQUENCE;
            count = 0;
        }
        return;
    }
    case FRAME_SEQUENCE:
        sequence = byte;
        if (FrameKind() == FRAME_ACK) {
            // Cleared so that a length from an earlier frame does not remain.
            payload_length = 0;
            state = FRAME_CHECKSUM;
        } else {
            state = FRAME_HEADER;
        }
        count = 0;
        return;
    case FRAME_HEADER:
        message[count++] = byte;
        if (count == MESSAGE_STUB_SIZE) {
            // If the length exceeds FRAME_PAYLOAD_LIMIT, the receiver stops before the payload
            // could run past `message`, which is sized for exactly that limit plus header and sum.
            payload_length = read_le32(message) & MESSAGE_LENGTH_MASK;
            if (payload_length > FRAME_PAYLOAD_LIMIT) {
                Stop();
                return;
            }
            // An empty payload goes straight to the sum.
            state = payload_length ? FRAME_PAYLOAD : FRAME_CHECKSUM;
            count = 0;
        }
        return;
    case FRAME_PAYLOAD:
        message[MESSAGE_STUB_SIZE + count++] = byte;
        if (count == payload_length) {
            state = FRAME_CHECKSUM;
            count = 0;
        }
        return;
    case FRAME_CHECKSUM:
        // An acknowledgement stores its sum at offset 0, and other frames store it after their
        // payload; checksum_matches reads it back from the same place.
        message[checksum_offset() + count++] = byte;
        if (count == FRAME_CHECKSUM_SIZE) {
            if (checksum_matches())
                state = FRAME_COMPLETE;
            else
                Stop();
        }
        return;
    default:
        return; // complete: nothing more belongs to the frame
    }
}
