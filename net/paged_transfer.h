// Paged transfer of a block between two players (GaNetwork_Send and
// GaNetwork_Receive, declared in net/network.h): the sender announces the
// block (RTS), the receiver asks for windows of pages (CTS), the sender
// sends them (DATA), and the receiver confirms (END) or gives up (ABORT).
// The commands are unidirectional messages, which the provider sends
// guaranteed.
#pragma once
#include <cstdint>

#include "net/messages.h"

enum TransferCommand : uint32_t { RTS = 0, CTS = 1, DATA = 2, END = 3, ABORT = 4 };

constexpr uint32_t TRANSFER_PAGE_SIZE = 512;
constexpr uint32_t TRANSFER_WINDOW = 3; // a request covers the next page and 3 more
constexpr uint32_t TRANSFER_MOST_WINDOW = 16;
// Header, command, page number and a page.
constexpr uint32_t TRANSFER_BUFFER_SIZE = MESSAGE_STUB_SIZE + 8 + TRANSFER_PAGE_SIZE;
constexpr uint32_t TRANSFER_SENDER_WAIT_MS = 30000; // for a CTS or END after the RTS or the last DATA
constexpr uint32_t TRANSFER_RTS_WAIT_MS = 30000;    // for the RTS
constexpr uint32_t TRANSFER_WINDOW_WAIT_MS = 15000; // for the next page of a window

// The one transfer there is at a time: the command that arrived, and the
// message being sent.
struct TransferState {
    uint8_t received[TRANSFER_BUFFER_SIZE];
    uint32_t arrived; // a command is in `received`
    uint32_t sender;  // its sender's id
    uint8_t sending[TRANSFER_BUFFER_SIZE];
};

TransferState& transfer_state();
void transfer_state_reset();

// The buffer to read an arriving transfer command into, or null to drop it.
void* UnidirectionalMsgCallback(uint32_t sender, uint32_t size, uint32_t user);
