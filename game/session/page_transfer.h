// The paged repair of a synchronised region between the host and one other
// machine: the receiver compares each 1024-byte page with the host's
// checksum of it and asks for the pages that differ by their offsets; the
// sender answers each request with that page. Both run over a link of
// whole blocks (the network library's paged send and receive in the game).
#pragma once
#include <cstdint>

constexpr uint32_t RESYNC_PAGE_SIZE = 1024;
constexpr uint32_t RESYNC_TABLE_ENTRIES = 512;
constexpr int RESYNC_ATTEMPTS = 9;
constexpr uint32_t RESYNC_PROGRESS_EVERY = 16;
constexpr int32_t RESYNC_END_OF_REGION = -1;

// The one's-complement sum of RFC 1071 over little-endian 16-bit words (an
// odd last byte added as 0..255), carries folded, then complemented.
uint16_t page_checksum(const uint8_t* data, uint32_t length);

// Blocks between two machines: send is true once the peer took the block
// whole; receive is true once exactly `size` bytes arrived.
struct PageLink {
    void* context;
    int peer;
    bool (*send)(void* context, int peer, const void* data, uint32_t size);
    bool (*receive)(void* context, int peer, void* buffer, uint32_t size);
};

// A transfer through the synchronised regions, one region after another.
struct PageTransfer {
    const uint16_t* table; // the receiver's copy of the host's checksums
    uint32_t page_index;   // pages passed through the regions so far
    uint32_t page_counter; // pages that travelled, for the progress
    uint32_t bytes_done;
    uint32_t total;                // the synchronised regions' bytes
    void (*progress)(int percent); // may be null
    // The current region's bytes that each machine keeps for itself
    // (cleared in `length` bytes lying at `offset` in the region); null when
    // it has none. They count in no checksum, travel cleared, and a page
    // received keeps the receiver's own.
    void (*clear_local)(uint8_t* bytes, uint32_t offset, uint32_t length);
};

// Each up to RESYNC_ATTEMPTS times until it succeeds.
bool send_with_attempts(const PageLink& link, const void* data, uint32_t size);
bool receive_with_attempts(const PageLink& link, void* buffer, uint32_t size);

// The receiver's side for one region: the pages whose checksum differs
// from the table's entry are asked for and received into place, then the
// end offset is sent. False when an exchange ran out of attempts.
bool receive_changed_pages(PageTransfer& t, const PageLink& link, uint8_t* region, uint32_t length);
// The sender's side: answers page requests until the end offset. Only an
// offset inside the region on a page boundary is served; any other ends
// the transfer as failed, nothing read.
bool send_changed_pages(PageTransfer& t, const PageLink& link, const uint8_t* region, uint32_t length);

// The checksums of the pages of the regions given, in order, into `table`
// (at most RESYNC_TABLE_ENTRIES); the number of entries stored. With
// `clear_local`, the bytes it clears count as 0.
uint32_t checksum_pages(const uint8_t* region, uint32_t length, uint16_t* table, uint32_t at,
                        void (*clear_local)(uint8_t* bytes, uint32_t offset, uint32_t length) = nullptr);
