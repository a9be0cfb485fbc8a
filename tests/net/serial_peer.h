// The other machine of a serial line, played by the test at the level of
// bytes: it builds frames on its own (so the provider is not its own judge),
// finds the frames the provider sends, acknowledges guaranteed ones unless
// told otherwise, and answers through a handler. It registers as a transport
// in memory, so it runs with every clock read and the virtual clock jumps to
// its deliveries and to the writes it has scheduled.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/serial_line.h"
#include "platform/transports.h"
#include "tests/net/test_provider.h"

namespace peer {

constexpr uint8_t PLAIN = 0x1B;
constexpr uint8_t GUARANTEED = 0x1E;
constexpr uint8_t ACK = 0x04;

inline const uint8_t* marker(uint8_t kind)
{
    static const uint8_t plain[4] = {0x1B, 0x9C, 0x52, 0x8F};
    static const uint8_t guaranteed[4] = {0x1E, 0xCA, 0x67, 0x72};
    static const uint8_t ack[4] = {0x04, 0x3E, 0xBE, 0x38};
    return kind == PLAIN ? plain : kind == GUARANTEED ? guaranteed : ack;
}

using Bytes = std::vector<uint8_t>;

// Marker, the sequence byte (not in plain frames), the message (not in
// acknowledgements) and the 16-bit little-endian sum of all of them.
inline Bytes frame(uint8_t kind, uint8_t sequence, const Bytes& message)
{
    Bytes out(marker(kind), marker(kind) + 4);
    if (kind != PLAIN)
        out.push_back(sequence);
    if (kind != ACK)
        out.insert(out.end(), message.begin(), message.end());
    uint32_t sum = 0;
    for (uint8_t b : out)
        sum += b;
    append_le16(out, static_cast<uint16_t>(sum));
    return out;
}
inline Bytes plain(const Bytes& message) { return frame(PLAIN, 0, message); }
inline Bytes guaranteed(uint8_t sequence, const Bytes& message) { return frame(GUARANTEED, sequence, message); }
inline Bytes ack(uint8_t sequence) { return frame(ACK, sequence, {}); }

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Library messages.
inline Bytes message(uint32_t type, uint32_t sequence, const Bytes& payload)
{
    Bytes out;
    append_le32(out, header(static_cast<uint32_t>(payload.size()), type, sequence));
    return out + payload;
}
inline Bytes add_player(uint32_t id, const std::string& name)
{
    Bytes payload;
    append_le32(payload, id);
    payload.insert(payload.end(), name.begin(), name.end());
    payload.push_back(0);
    return message(1, 0, payload);
}
inline Bytes delete_player(uint32_t id)
{
    Bytes payload;
    append_le32(payload, id);
    return message(2, 0, payload);
}
inline Bytes request(uint32_t id, uint32_t sequence)
{
    Bytes payload;
    append_le32(payload, id);
    return message(5, sequence, payload);
}
// A record of `size` bytes, header included, filled with `fill`.
inline Bytes record(uint32_t sequence, uint32_t size, uint8_t fill)
{
    return message(0, sequence, Bytes(size - 4, fill));
}

struct Frame {
    uint8_t kind;
    uint8_t sequence;
    Bytes message;
    uint64_t at_ms; // clock time when the peer found it

    uint32_t type() const { return message.size() >= 4 ? message[3] : 0xFF; }
    uint32_t field() const { return message.size() >= 4 ? (read_le32(message.data()) >> 20) & 0xF : 0xFF; }
};

// Whole frames out of a byte stream: a marker, a length and a sum that
// matches; anything else is passed over a byte at a time.
class Scanner {
public:
    void feed(const uint8_t* data, size_t n) { buffer_.insert(buffer_.end(), data, data + n); }

    bool next(Frame& out)
    {
        size_t i = 0;
        while (buffer_.size() - i >= 4) {
            const uint8_t kind = buffer_[i];
            if ((kind != PLAIN && kind != GUARANTEED && kind != ACK) ||
                std::memcmp(&buffer_[i], marker(kind), 4) != 0) {
                ++i;
                continue;
            }
            const size_t head = kind == PLAIN ? 4 : 5;
            size_t size = head + 2;
            if (kind != ACK) {
                if (buffer_.size() - i < head + 4)
                    break;
                const uint32_t length = read_le32(&buffer_[i + head]) & 0xFFFFF;
                if (length > 1025) {
                    ++i;
                    continue;
                }
                size += 4 + length;
            }
            if (buffer_.size() - i < size)
                break;
            uint32_t sum = 0;
            for (size_t k = 0; k < size - 2; ++k)
                sum += buffer_[i + k];
            if (read_le16(&buffer_[i + size - 2]) != static_cast<uint16_t>(sum)) {
                ++i;
                continue;
            }
            out.kind = kind;
            out.sequence = kind == PLAIN ? 0 : buffer_[i + 4];
            out.message.assign(buffer_.begin() + static_cast<long>(i + head),
                               buffer_.begin() + static_cast<long>(i + size - 2));
            if (kind == ACK)
                out.message.clear();
            buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(i + size));
            return true;
        }
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(i));
        return false;
    }

private:
    Bytes buffer_;
};

class SerialPeer {
public:
    explicit SerialPeer(std::unique_ptr<platform::SerialLine> line) : line_(std::move(line))
    {
        platform::Transport t{};
        t.pump = [](void* self) { static_cast<SerialPeer*>(self)->poll(); };
        t.next_delivery = [](void* self) { return static_cast<SerialPeer*>(self)->next_delivery(); };
        t.context = this;
        handle_ = platform::register_transport(t);
    }
    ~SerialPeer() { platform::unregister_transport(handle_); }
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    // Writes now, or when the clock reaches `at_ms`.
    void write(const Bytes& bytes, uint64_t at_ms = 0)
    {
        scheduled_.push_back({at_ms, bytes});
        flush();
    }
    // A guaranteed frame with the peer's own next sequence.
    void send_guaranteed(const Bytes& message, uint64_t at_ms = 0) { write(guaranteed(sequence++, message), at_ms); }

    // Reads what has come, acknowledges and hands each frame on.
    void poll()
    {
        if (busy_)
            return;
        busy_ = true;
        flush();
        uint8_t buf[512];
        for (int n; (n = line_->read(buf, sizeof buf)) > 0;) {
            scanner_.feed(buf, static_cast<size_t>(n));
            if (on_bytes)
                on_bytes(*this, buf, static_cast<size_t>(n));
        }
        Frame f;
        while (scanner_.next(f)) {
            f.at_ms = platform::clock().milliseconds();
            frames.push_back(f);
            if (f.kind == GUARANTEED && auto_ack) {
                if (acks_to_drop > 0)
                    --acks_to_drop;
                else
                    line_->write(ack(f.sequence).data(), 7);
            }
            if (on_frame)
                on_frame(*this, f);
        }
        flush();
        busy_ = false;
    }

    // Frames of a kind (and, for messages, a type) received so far.
    std::vector<Frame> of(uint8_t kind, int type = -1) const
    {
        std::vector<Frame> out;
        for (const Frame& f : frames)
            if (f.kind == kind && (type < 0 || f.type() == static_cast<uint32_t>(type)))
                out.push_back(f);
        return out;
    }

    platform::SerialLine& line() { return *line_; }

    std::vector<Frame> frames;
    bool auto_ack = true;
    int acks_to_drop = 0;
    uint8_t sequence = 0;
    std::function<void(SerialPeer&, const Frame&)> on_frame;
    // Every byte as it comes, before frames are looked for (a modem's
    // command lines).
    std::function<void(SerialPeer&, const uint8_t*, size_t)> on_bytes;

private:
    struct Scheduled {
        uint64_t at_ms;
        Bytes bytes;
    };

    // The due writes are taken out before any is made: a write reads the
    // clock, which runs this peer's pump again.
    void flush()
    {
        if (flushing_)
            return;
        flushing_ = true;
        const uint64_t now = platform::clock().milliseconds();
        std::vector<Bytes> due;
        for (auto it = scheduled_.begin(); it != scheduled_.end();) {
            if (it->at_ms <= now) {
                due.push_back(std::move(it->bytes));
                it = scheduled_.erase(it);
            } else {
                ++it;
            }
        }
        for (const Bytes& b : due)
            line_->write(b.data(), static_cast<int>(b.size()));
        flushing_ = false;
    }

    uint64_t next_delivery()
    {
        uint64_t next = line_->next_delivery();
        for (const Scheduled& s : scheduled_)
            next = s.at_ms < next ? s.at_ms : next;
        return next;
    }

    std::unique_ptr<platform::SerialLine> line_;
    Scanner scanner_;
    std::vector<Scheduled> scheduled_;
    int handle_ = -1;
    bool busy_ = false;
    bool flushing_ = false;
};

// The peer as a host whose session runs: a joining machine's player is
// answered with the host's.
inline void answer_joiners(SerialPeer& p, const std::string& host_name)
{
    p.on_frame = [host_name](SerialPeer& line, const Frame& f) {
        if (f.kind == GUARANTEED && f.type() == 1)
            line.send_guaranteed(add_player(0, host_name));
    };
}

} // namespace peer
