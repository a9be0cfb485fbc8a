/*
 * Runs COM1 to COM4 over platform serial lines, giving each open port a DOS memory block with a
 * receive ring and little-endian index words at fixed offsets. Open takes the block and line on
 * the first opening only, rewrites the block's fields on every opening, and registers one pump
 * transport per port. The transport's callbacks find the single handler and the port through the
 * COM index carried in their context. Drain fills the ring from the line in contiguous spans, and
 * ReadByte and Received read it through the same index words. Sends go straight to the line or
 * into a per-port transmit ring that Poll empties one byte per call.
 */
#include "net/serial_handler.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "library/dos_memory.h"
#include "net/debug_print.h"
#include "platform/byte_order.h"
#include "platform/serial_line.h"
#include "platform/transports.h"

namespace {

struct PortDefaults {
    uint16_t base_address;
    uint16_t vector;
    uint16_t irq;
};

// Indexed by COM number 0 to 3; every caller checks the index first.
constexpr PortDefaults PORT_DEFAULTS[4] = {
    {0x3F8, 0x0C, 4}, {0x2F8, 0x0B, 3}, {0x3E8, 0x0C, 4}, {0x2E8, 0x0B, 3}};

constexpr uint32_t MIN_BAUD = 300;

// Resets the fields only; any block, line or transport must already be closed, as
// serial_handler_reset does. The divisor starts at 115200 / 9600 = 12.
void set_defaults(SerialPort& port, uint32_t com)
{
    port.dos_block = 0;
    port.base_address = PORT_DEFAULTS[com].base_address;
    port.vector = PORT_DEFAULTS[com].vector;
    port.irq = PORT_DEFAULTS[com].irq;
    port.open = 0;
    port.selector = 0;
    port.modem_control = 0;
    port.divisor = static_cast<uint16_t>(SERIAL_CLOCK_RATE / SERIAL_OPEN_BAUD);
    std::memset(port.tx_ring, 0, sizeof port.tx_ring);
    port.tx_write = 0;
    port.tx_read = 0;
    port.line.reset();
    port.transport = -1;
}

// The ring's index words; an index out of range (the block is plain memory)
// counts as 0.
uint32_t ring_index(const uint8_t* block, uint32_t offset)
{
    const uint32_t i = read_le16(block + offset);
    return i < SERIAL_RX_RING_SIZE ? i : 0;
}

uint32_t ring_used(const uint8_t* block)
{
    const uint32_t r = ring_index(block, SERIAL_BLOCK_RX_READ);
    const uint32_t w = ring_index(block, SERIAL_BLOCK_RX_WRITE);
    // The used count wraps around the ring: with w 5 and r 2040 it is (5 + 2048 − 2040) % 2048 =
    // 13.
    return (w + SERIAL_RX_RING_SIZE - r) % SERIAL_RX_RING_SIZE;
}

// The context is the COM index stored in Open, not a pointer to anything.
void pump_port(void* context)
{
    serial_handler().Drain(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context)));
}

// Used only for real lines, and lets the platform block on the line for up to `ms`.
void block_port(void* context, uint32_t ms)
{
    SerialPort& port = serial_handler().Port(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context)));
    if (port.line)
        port.line->wait(ms);
}

uint64_t port_next_delivery(void* context)
{
    SerialPort& port = serial_handler().Port(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context)));
    // Used for lines that are not real, reporting when the line will next have data.
    return port.line ? port.line->next_delivery() : platform::NO_DELIVERY;
}

} // namespace

SerialHandler::SerialHandler()
{
    for (uint32_t com = 0; com < 4; ++com)
        set_defaults(ports_[com], com);
}

// At exit the lines close with their ports; the platform tables they were
// registered in are left as they are.
SerialHandler::~SerialHandler() = default;

uint8_t* SerialHandler::Block(uint32_t com)
{
    // Returns null for a closed port or an index of 4 or more, so Drain, ReadByte and Received
    // then do nothing.
    if (com >= 4 || !ports_[com].open)
        return nullptr;
    return GaDosMemoryAddress(ports_[com].selector);
}

int SerialHandler::PortOfBlock(uint32_t dos_block)
{
    // Matches the linear address that Open returned; -1 when no open port has it.
    for (uint32_t com = 0; com < 4; ++com)
        if (ports_[com].open && ports_[com].dos_block == dos_block)
            return static_cast<int>(com);
    return -1;
}

uint32_t SerialHandler::Open(uint32_t com)
{
    if (com >= 4)
        return 0;
    SerialPort& port = ports_[com];
    // A reopening keeps its block, line and transport and only refreshes the block. On a line
    // failure the new selector is freed before returning.
    if (!port.open) {
        const uint16_t selector = GaDosMemoryAlloc(SERIAL_BLOCK_SIZE);
        if (selector == 0)
            return 0;
        std::string error;
        std::unique_ptr<platform::SerialLine> line = platform::open_serial_line(static_cast<int>(com), error);
        if (!line) {
            NetDebugPrint("SERIALHANDLER COM%u has no line%s%s\n", com + 1, error.empty() ? "" : ": ",
                          error.c_str());
            GaDosMemoryFree(selector);
            return 0;
        }
        port.selector = selector;
        port.line = std::move(line);
        // The linear address is the segment times 16: segment 0x1234 gives 0x12340.
        port.dos_block = static_cast<uint32_t>(GaDosSelectorToSegment(selector)) * 16;
    }
    uint8_t* block = GaDosMemoryAddress(port.selector);
    // Zeroing also resets both ring indices, so a reopened port starts empty.
    std::memset(block, 0, SERIAL_BLOCK_SIZE);
    write_le16(block + 2, port.base_address);
    NetDebugPrint("SERIALHANDLER size %d Port %x IRQ %x INT VECT %x\n", static_cast<int>(SERIAL_BLOCK_ROUTINE_SIZE),
                  port.base_address, port.irq, port.vector);
    block[SERIAL_BLOCK_COM] = static_cast<uint8_t>(com);
    write_le16(block + SERIAL_BLOCK_BASE, port.base_address);
    write_le16(block + SERIAL_BLOCK_VECTOR, port.vector);
    write_le16(block + SERIAL_BLOCK_IRQ, port.irq);
    // Set before the calls below, because SetModemControl and SetBaud reach the line only for an
    // open port.
    port.open = 1;
    if (port.transport < 0) {
        platform::Transport t{};
        t.pump = pump_port;
        // Real lines get a blocking wait; other lines instead report their next delivery time.
        if (port.line->is_real())
            t.block = block_port;
        else
            t.next_delivery = port_next_delivery;
        t.context = reinterpret_cast<void*>(uintptr_t{com});
        port.transport = platform::register_transport(t);
    }
    SetModemControl(com, SERIAL_MCR_DTR | SERIAL_MCR_RTS | SERIAL_MCR_OUT2);
    SetBaud(com, SERIAL_OPEN_BAUD);
    write_le32(block + SERIAL_BLOCK_BAUD, SERIAL_OPEN_BAUD);
    return port.dos_block;
}

int SerialHandler::Close(uint32_t com)
{
    if (com >= 4)
        return -1;
    SerialPort& port = ports_[com];
    if (!port.open)
        return 0;
    // Lowered before the line is dropped, since SetModemControl needs the line. Queued transmit
    // bytes are discarded below.
    SetModemControl(com, 0);
    if (port.transport >= 0)
        platform::unregister_transport(port.transport);
    port.transport = -1;
    port.line.reset();
    GaDosMemoryFree(port.selector);
    port.selector = 0;
    port.dos_block = 0;
    port.open = 0;
    port.tx_read = port.tx_write = 0;
    return 0;
}

void SerialHandler::Drain(uint32_t com)
{
    uint8_t* block = Block(com);
    // A line's read may read the clock, which runs the pumps: a drain
    // inside a drain would write the ring from stale indices.
    if (!block || !ports_[com].line || draining_)
        return;
    // The flag is cleared again on the only exit path after the loop.
    draining_ = true;
    // One slot stays free: equal indices mean an empty ring.
    uint32_t room = SERIAL_RX_RING_SIZE - 1 - ring_used(block);
    uint32_t w = ring_index(block, SERIAL_BLOCK_RX_WRITE);
    while (room > 0) {
        // Up to the end of the ring at most, so the bytes land in place.
        const uint32_t span = std::min(room, SERIAL_RX_RING_SIZE - w);
        const int got = ports_[com].line->read(block + SERIAL_BLOCK_RING + w, static_cast<int>(span));
        if (got <= 0)
            break;
        // A count larger than was asked for is clamped so the indices stay in range.
        const uint32_t n = std::min(static_cast<uint32_t>(got), span);
        w = (w + n) % SERIAL_RX_RING_SIZE;
        room -= n;
        // Stored after each piece, so the ring's readers see bytes as they land.
        write_le16(block + SERIAL_BLOCK_RX_WRITE, static_cast<uint16_t>(w));
    }
    draining_ = false;
}

uint32_t SerialHandler::Received(uint32_t com)
{
    const uint8_t* block = Block(com);
    return block ? ring_used(block) : 0;
}

int SerialHandler::ReadByte(uint32_t com)
{
    uint8_t* block = Block(com);
    if (!block || ring_used(block) == 0)
        return -1;
    const uint32_t r = ring_index(block, SERIAL_BLOCK_RX_READ);
    const uint8_t byte = block[SERIAL_BLOCK_RING + r];
    // The read index wraps: 2047 becomes 0.
    write_le16(block + SERIAL_BLOCK_RX_READ, static_cast<uint16_t>((r + 1) % SERIAL_RX_RING_SIZE));
    return byte;
}

int SerialHandler::PutByte(uint32_t dos_block, uint8_t byte)
{
    const int com = PortOfBlock(dos_block);
    if (com < 0)
        return 0;
    Drain(static_cast<uint32_t>(com));
    // Returns 1 only when the line took exactly one byte.
    return ports_[com].line->write(&byte, 1) == 1 ? 1 : 0;
}

int SerialHandler::WriteBytes(uint32_t com, const uint8_t* data, int n)
{
    if (com >= 4 || !ports_[com].open)
        return 0;
    if (n <= 0)
        return 0;
    // What PutByte does for each byte, in one pass: on a host line each
    // write is a system call.
    Drain(com);
    const int sent = ports_[com].line->write(data, n);
    return sent < 0 ? 0 : sent;
}

int SerialHandler::QueueByte(uint32_t dos_block, uint8_t byte)
{
    const int com = PortOfBlock(dos_block);
    if (com < 0)
        return 0;
    SerialPort& port = ports_[com];
    // One slot stays free, so equal indices mean empty and the ring holds at most 4095 bytes.
    const uint32_t next = (port.tx_write + 1) % SERIAL_TX_RING_SIZE;
    if (next == port.tx_read)
        return 0;
    port.tx_ring[port.tx_write] = byte;
    port.tx_write = next;
    return 1;
}

int SerialHandler::QueueBytes(uint32_t com, const uint8_t* data, int n)
{
    if (com >= 4 || !ports_[com].open)
        return 0;
    int queued = 0;
    // Each byte goes through the block lookup in QueueByte, and the loop stops at the first byte
    // that does not fit.
    while (queued < n && QueueByte(ports_[com].dos_block, data[queued]))
        ++queued;
    return queued;
}

void SerialHandler::Poll(uint32_t com)
{
    if (com >= 4 || !ports_[com].open)
        return;
    Drain(com);
    SerialPort& port = ports_[com];
    // The read index moves only when the line took the byte, so a refused byte is tried again on
    // the next Poll.
    if (port.tx_read != port.tx_write && port.line->write(&port.tx_ring[port.tx_read], 1) == 1)
        port.tx_read = (port.tx_read + 1) % SERIAL_TX_RING_SIZE;
}

int SerialHandler::SetBaud(uint32_t com, uint32_t baud)
{
    if (com >= 4)
        return -1;
    // Examples: 9600 gives divisor 12 and a 9600 line; 50000 gives divisor 2, so the line runs at
    // 57600; 100 is raised to 300, giving divisor 384.
    baud = std::clamp(baud, MIN_BAUD, SERIAL_CLOCK_RATE);
    SerialPort& port = ports_[com];
    port.divisor = static_cast<uint16_t>(SERIAL_CLOCK_RATE / baud);
    // For a closed port only the divisor is kept; Open then sets 9600 in any case.
    if (port.open && port.line)
        port.line->set_baud(SERIAL_CLOCK_RATE / port.divisor);
    return 0;
}

void SerialHandler::SetModemControl(uint32_t com, uint8_t value)
{
    if (com >= 4)
        return;
    SerialPort& port = ports_[com];
    // The value is kept even while the port is closed. Only DTR and RTS reach the line; OUT2 lives
    // in the stored value alone.
    port.modem_control = value;
    if (port.open && port.line) {
        port.line->set_dtr(value & SERIAL_MCR_DTR);
        port.line->set_rts(value & SERIAL_MCR_RTS);
    }
}

void SerialHandler::RaiseDtr(uint32_t com)
{
    // Each raise or lower changes one bit of the stored value and keeps the others.
    if (com < 4)
        SetModemControl(com, ports_[com].modem_control | SERIAL_MCR_DTR);
}

void SerialHandler::LowerDtr(uint32_t com)
{
    if (com < 4)
        SetModemControl(com, ports_[com].modem_control & ~SERIAL_MCR_DTR);
}

void SerialHandler::RaiseRts(uint32_t com)
{
    if (com < 4)
        SetModemControl(com, ports_[com].modem_control | SERIAL_MCR_RTS);
}

void SerialHandler::LowerRts(uint32_t com)
{
    if (com < 4)
        SetModemControl(com, ports_[com].modem_control & ~SERIAL_MCR_RTS);
}

SerialHandler& serial_handler()
{
    // Created on first use and destroyed at exit.
    static SerialHandler handler;
    return handler;
}

void serial_handler_reset()
{
    SerialHandler& h = serial_handler();
    for (uint32_t com = 0; com < 4; ++com) {
        h.Close(com);
        // Close keeps any IRQ or vector changed through Port, so the table values are restored
        // here afterwards.
        set_defaults(h.Port(com), com);
    }
}
