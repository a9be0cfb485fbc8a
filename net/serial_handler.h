// The serial port handler: COM1 to COM4 over the platform's serial lines.
// Each open port owns a DOS conventional-memory block that holds its receive
// ring and index words at fixed offsets; a pump registered with the network
// transports drains the line into that ring on the main thread, taking no
// more than the ring has room for, so unread bytes wait in the line. Sends
// go to the line at once (PutByte) or through a transmit ring that Poll
// empties one byte at a time. One handler exists for the run.
#pragma once
#include <cstdint>
#include <memory>

namespace platform {
class SerialLine;
}

// The DOS block of an open port.
constexpr uint32_t SERIAL_BLOCK_SIZE = 4304;
constexpr uint32_t SERIAL_BLOCK_ROUTINE_SIZE = 150;
constexpr uint32_t SERIAL_BLOCK_RING = 2198;
constexpr uint32_t SERIAL_RX_RING_SIZE = 2048;
constexpr uint32_t SERIAL_BLOCK_BASE = 4246;
constexpr uint32_t SERIAL_BLOCK_VECTOR = 4248;
constexpr uint32_t SERIAL_BLOCK_IRQ = 4250;
constexpr uint32_t SERIAL_BLOCK_RX_READ = 4252;
constexpr uint32_t SERIAL_BLOCK_RX_WRITE = 4254;
constexpr uint32_t SERIAL_BLOCK_SPARE_INDICES = 4256; // two words, kept at 0
constexpr uint32_t SERIAL_BLOCK_BAUD = 4260;
constexpr uint32_t SERIAL_BLOCK_COM = 4264;

constexpr uint32_t SERIAL_TX_RING_SIZE = 4096;
constexpr uint32_t SERIAL_OPEN_BAUD = 9600;
constexpr uint32_t SERIAL_CLOCK_RATE = 115200; // divisor 1

// Modem control bits as the handler keeps them.
constexpr uint8_t SERIAL_MCR_DTR = 0x01;
constexpr uint8_t SERIAL_MCR_RTS = 0x02;
constexpr uint8_t SERIAL_MCR_OUT2 = 0x08;

struct SerialPort {
    uint32_t dos_block;  // linear address, 0 while closed
    uint16_t base_address;
    uint16_t vector;
    uint16_t irq;
    uint16_t open;
    uint16_t selector;   // of the DOS block
    uint8_t modem_control;
    uint16_t divisor;
    uint8_t tx_ring[SERIAL_TX_RING_SIZE];
    uint32_t tx_write;
    uint32_t tx_read;
    std::unique_ptr<platform::SerialLine> line;
    int transport;       // handle of its pump, -1 when none
};

class SerialHandler {
public:
    SerialHandler();
    ~SerialHandler();
    SerialHandler(const SerialHandler&) = delete;
    SerialHandler& operator=(const SerialHandler&) = delete;

    // The block's linear address, or 0 when the index is 4 or more, the
    // block cannot be taken or the COM index has no line that opens.
    uint32_t Open(uint32_t com);
    // 0; -1 for an index of 4 or more. A closed port is left alone.
    int Close(uint32_t com);
    // Next received byte, -1 when none is waiting, the port is closed or
    // the index is 4 or more.
    int ReadByte(uint32_t com);
    // Drains the line into the receive ring, then hands the byte to the
    // line: 1 when it took it, 0 when the line is full or gone (a short
    // write) or the block names no open port.
    int PutByte(uint32_t dos_block, uint8_t byte);
    // The bytes the line took, in order, stopping at the first refused one;
    // 0 for an index of 4 or more. The receiver is drained first, and the
    // bytes go to the line in one write, as a frame is sent whole.
    int WriteBytes(uint32_t com, const uint8_t* data, int n);
    // Appends to the port's transmit ring: 1, or 0 when the ring is full.
    int QueueByte(uint32_t dos_block, uint8_t byte);
    int QueueBytes(uint32_t com, const uint8_t* data, int n);
    // Drains the line into the receive ring, then sends one queued byte.
    void Poll(uint32_t com);
    // Clamps to 300..115200; the line gets the rate of divisor
    // 115200 / baud. 0; -1 for an index of 4 or more.
    int SetBaud(uint32_t com, uint32_t baud);
    void RaiseDtr(uint32_t com);
    void LowerDtr(uint32_t com);
    void RaiseRts(uint32_t com);
    void LowerRts(uint32_t com);

    // The port table; the modem handler changes IRQ and vector before opening.
    SerialPort& Port(uint32_t com) { return ports_[com]; }
    // Unread bytes in the receive ring (0 for a closed port).
    uint32_t Received(uint32_t com);
    // Moves what the line holds into the receive ring, as far as it has room.
    void Drain(uint32_t com);

private:
    uint8_t* Block(uint32_t com);
    int PortOfBlock(uint32_t dos_block);
    void SetModemControl(uint32_t com, uint8_t value);
    SerialPort ports_[4];
    bool draining_ = false;
};

SerialHandler& serial_handler();
// Closes every port and restores the defaults (tests).
void serial_handler_reset();
