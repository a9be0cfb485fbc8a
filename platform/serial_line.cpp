/*
 * Holds one process-wide opener that open_serial_line consults for each COM index, and implements
 * the in-memory line pair. The two MemoryLine ends share one PairState through a shared_ptr: each
 * writes into the Channel the other reads, stamping each byte with the clock time it becomes
 * readable. On destruction an end clears its own open flag, so the other end's writes return -1 at
 * once and its reads return -1 once drained. Faults are applied per byte as it is written, counted
 * separately for each direction.
 */
#include "platform/serial_line.h"

#include <deque>

#include "platform/clock.h"

namespace platform {

namespace {

struct SerialLines {
    SerialOpener opener;
};

SerialLines& serial_lines()
{
    static SerialLines s;
    return s;
}

struct InFlight {
    uint8_t byte;
    uint64_t due_ms;
};

// One direction of an in-memory pair.
struct Channel {
    std::deque<InFlight> bytes;
    // Counts every byte taken in this direction, cut ones included, so the fault periods count
    // from 1 over the direction's whole life.
    uint64_t sent = 0;
};

struct PairState {
    MemoryLineFaults faults;
    Channel to_b; // written by a, read by b
    Channel to_a;
    bool open_a = true;
    bool open_b = true;
};

class MemoryLine : public SerialLine {
public:
    MemoryLine(std::shared_ptr<PairState> state, bool is_a) : state_(std::move(state)), is_a_(is_a) {}
    ~MemoryLine() override { (is_a_ ? state_->open_a : state_->open_b) = false; }

    int read(uint8_t* out, int n) override
    {
        Channel& in = is_a_ ? state_->to_a : state_->to_b;
        const uint64_t now = clock().milliseconds();
        int got = 0;
        // Bytes come out in order, and a head byte that is not yet due holds back those behind it.
        while (got < n && !in.bytes.empty() && in.bytes.front().due_ms <= now) {
            out[got++] = in.bytes.front().byte;
            in.bytes.pop_front();
        }
        // -1 only when nothing came, the queue is empty and the other end is gone; bytes still due
        // later give 0.
        if (got == 0 && in.bytes.empty() && !(is_a_ ? state_->open_b : state_->open_a))
            return -1;
        return got;
    }

    int write(const uint8_t* data, int n) override
    {
        if (!(is_a_ ? state_->open_b : state_->open_a))
            return -1;
        Channel& out = is_a_ ? state_->to_b : state_->to_a;
        const MemoryLineFaults& f = state_->faults;
        const uint64_t due = clock().milliseconds() + f.delay_ms;
        int taken = 0;
        // Cut bytes are counted as taken but never queued. With cut_every 3, writing 5 bytes
        // queues 4 and returns 5.
        while (taken < n && out.bytes.size() < f.capacity) {
            const uint64_t count = ++out.sent;
            uint8_t byte = data[taken++];
            if (f.cut_every && count % f.cut_every == 0)
                continue;
            // Noise is checked after the cut, so a byte due for both is simply lost.
            if (f.noise_every && count % f.noise_every == 0)
                byte ^= f.noise_mask;
            out.bytes.push_back({byte, due});
        }
        return taken;
    }

    void set_baud(uint32_t baud) override { control_.baud = baud; }
    void set_dtr(bool on) override { control_.dtr = on; }
    void set_rts(bool on) override { control_.rts = on; }

    uint64_t next_delivery() override
    {
        const Channel& in = is_a_ ? state_->to_a : state_->to_b;
        return in.bytes.empty() ? UINT64_MAX : in.bytes.front().due_ms;
    }

    const MemoryLineControl& control() const { return control_; }

private:
    std::shared_ptr<PairState> state_;
    bool is_a_;
    MemoryLineControl control_;
};

} // namespace

void set_serial_opener(SerialOpener opener) { serial_lines().opener = opener; }

std::unique_ptr<SerialLine> open_serial_line(int com_index, std::string& error)
{
    error.clear();
    // An index out of range, or no opener installed, gives null with the error left empty.
    if (com_index < 0 || com_index >= SERIAL_COM_PORTS || !serial_lines().opener)
        return nullptr;
    return serial_lines().opener(com_index, error);
}

// Drops the opener, so no COM index has a line until set_serial_opener is called again.
void serial_lines_reset() { serial_lines() = SerialLines{}; }

MemoryLinePair make_memory_line_pair(const MemoryLineFaults& faults)
{
    auto state = std::make_shared<PairState>();
    state->faults = faults;
    return {std::make_unique<MemoryLine>(state, true), std::make_unique<MemoryLine>(state, false)};
}

const MemoryLineControl* memory_line_control(const SerialLine& line)
{
    // Any other kind of SerialLine fails the cast and gets null.
    const auto* memory = dynamic_cast<const MemoryLine*>(&line);
    return memory ? &memory->control() : nullptr;
}

} // namespace platform
