// Frames on a serial line: a marker that names the kind, an optional
// sequence byte, the library message and a 16-bit sum. Plain frames are sent
// once; guaranteed frames carry a sequence and are repeated until an
// acknowledgement with that sequence comes back. A receiver follows one
// possible frame byte by byte; the provider runs several at once, started on
// successive bytes, so a frame is found wherever it begins in the stream.
#pragma once
#include <cstdint>

#include "net/messages.h"

enum SerialFrameKind : uint8_t { FRAME_PLAIN = 0x1B, FRAME_GUARANTEED = 0x1E, FRAME_ACK = 0x04 };

constexpr uint8_t PLAIN_MARKER[4] = {0x1B, 0x9C, 0x52, 0x8F};
constexpr uint8_t GUARANTEED_MARKER[4] = {0x1E, 0xCA, 0x67, 0x72};
constexpr uint8_t ACK_MARKER[4] = {0x04, 0x3E, 0xBE, 0x38};

constexpr uint32_t FRAME_MARKER_SIZE = 4;
constexpr uint32_t FRAME_CHECKSUM_SIZE = 2;
// The largest payload a guaranteed frame carries; its frame is then
// marker, sequence, header, payload and sum.
constexpr uint32_t FRAME_GUARANTEED_PAYLOAD = 1024;
constexpr uint32_t FRAME_GUARANTEED_LIMIT =
    FRAME_MARKER_SIZE + 1 + MESSAGE_STUB_SIZE + FRAME_GUARANTEED_PAYLOAD + FRAME_CHECKSUM_SIZE;
static_assert(FRAME_GUARANTEED_LIMIT == 1035);
// A receiver gives up on a header that announces more.
constexpr uint32_t FRAME_PAYLOAD_LIMIT = 1025;
constexpr uint32_t FRAME_ACK_SIZE = FRAME_MARKER_SIZE + 1 + FRAME_CHECKSUM_SIZE;

// The sum of a frame's bytes, modulo 65536, added to `sum`.
uint16_t serial_frame_sum(const uint8_t* bytes, uint32_t n, uint16_t sum = 0);
// Writes a guaranteed frame (marker, sequence, message, sum) of a message of
// `size` bytes; the frame's size. `out` holds size + 7 bytes.
uint32_t build_guaranteed_frame(uint8_t* out, uint8_t sequence, const uint8_t* message, uint32_t size);
// Writes an acknowledgement frame: FRAME_ACK_SIZE bytes.
void build_ack_frame(uint8_t* out, uint8_t sequence);

enum SerialFrameState : uint8_t {
    FRAME_MARKER = 0,
    FRAME_SEQUENCE = 1,
    FRAME_HEADER = 2,
    FRAME_PAYLOAD = 3,
    FRAME_CHECKSUM = 4,
    FRAME_COMPLETE = 5,
};

class SerialFrameReceiver {
public:
    SerialFrameReceiver();

    void Start();
    bool IsActive() const { return active != 0; }
    void Stop() { active = 0; }
    // The header and payload of a complete frame (the sum follows them).
    uint8_t* Message() { return message; }
    bool IsComplete() const { return state == FRAME_COMPLETE; }
    uint8_t FrameKind() const { return marker[0]; }
    uint8_t Sequence() const { return sequence; }
    // Header and payload bytes of a complete plain or guaranteed frame.
    uint32_t MessageSize() const { return MESSAGE_STUB_SIZE + payload_length; }
    // Takes the next byte of the stream; a byte that cannot continue the
    // frame makes the receiver inactive, and an inactive one takes none.
    void Step(uint8_t byte);

    uint32_t active;
    uint8_t state;
    uint32_t count; // bytes taken in the current state
    // Header, payload and the two sum bytes, as they came.
    uint8_t message[MESSAGE_STUB_SIZE + FRAME_PAYLOAD_LIMIT + FRAME_CHECKSUM_SIZE];
    uint8_t marker[FRAME_MARKER_SIZE];
    uint8_t sequence;
    uint32_t payload_length;

private:
    // Where the sum bytes go: after the message, or first for an
    // acknowledgement, which has none.
    uint32_t checksum_offset() const;
    bool checksum_matches() const;
};
