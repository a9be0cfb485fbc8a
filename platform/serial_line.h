// A serial line as the program sees it: non-blocking reads and writes of
// bytes, the baud rate and the DTR and RTS lines. Lines are chosen per COM
// index (0-3) by an opener the program installs; a COM index without an
// opener has no line. The null back end is an in-memory pair of lines with
// injected noise, cut bytes and delay.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace platform {

constexpr int SERIAL_COM_PORTS = 4;

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Takes at most `n` bytes that have arrived; 0 when none is waiting,
    // -1 when the other end has gone and nothing is left to read.
    virtual int read(uint8_t* out, int n) = 0;
    // Takes at most `n` bytes for sending and returns how many it took;
    // fewer than `n` when its queue is full, -1 when the line is gone.
    // Never blocks.
    virtual int write(const uint8_t* data, int n) = 0;
    virtual void set_baud(uint32_t baud) = 0;
    virtual void set_dtr(bool on) = 0;
    virtual void set_rts(bool on) = 0;
    // A line in the host's files and sockets blocks up to `ms` real
    // milliseconds or until traffic may have come; false for a line in memory.
    virtual bool is_real() const { return false; }
    virtual void wait(uint32_t ms) { (void)ms; }
    // A line in memory: the clock time in milliseconds of its next delivery,
    // or UINT64_MAX when none is scheduled.
    virtual uint64_t next_delivery() { return UINT64_MAX; }
};

// Makes the line of one COM index, or gives null with `error` set.
using SerialOpener = std::unique_ptr<SerialLine> (*)(int com_index, std::string& error);

// The opener in use for every COM index; null: no COM index has a line.
void set_serial_opener(SerialOpener opener);
// The line of a COM index; null when there is none or it cannot be opened
// (then `error` says why, empty when the index has no line at all).
std::unique_ptr<SerialLine> open_serial_line(int com_index, std::string& error);
void serial_lines_reset();

// The in-memory pair. Every `noise_every`th byte sent (counting from 1) is
// flipped by `noise_mask`, every `cut_every`th byte is lost, and each byte
// arrives `delay_ms` clock milliseconds after it was written. Each side
// holds at most `capacity` bytes in flight; more makes a short write.
// 0 turns a fault off.
struct MemoryLineFaults {
    uint32_t noise_every = 0;
    uint8_t noise_mask = 0xFF;
    uint32_t cut_every = 0;
    uint32_t delay_ms = 0;
    uint32_t capacity = 65536;
};

// What the in-memory line records of the settings the program made.
struct MemoryLineControl {
    uint32_t baud = 0;
    bool dtr = false;
    bool rts = false;
};

struct MemoryLinePair {
    std::unique_ptr<SerialLine> a;
    std::unique_ptr<SerialLine> b;
};
MemoryLinePair make_memory_line_pair(const MemoryLineFaults& faults = {});
// The control settings of one end of an in-memory pair; null for another line.
const MemoryLineControl* memory_line_control(const SerialLine& line);

} // namespace platform
