/*
 * Repairs synchronised memory regions page by page between two machines over a PageLink. The
 * receiver checksums its own copy of each page, with the bytes each machine keeps for itself
 * cleared, and compares the result with the host's table. It sends the offset of each page that
 * differs, takes the answering page into place, and sends -1 to end the region. The sender answers
 * offsets until that -1. The PageTransfer carries the table position, the byte count and the
 * progress across all regions.
 */
#include "game/session/page_transfer.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

uint16_t page_checksum(const uint8_t* data, uint32_t length)
{
    uint32_t sum = 0;
    uint32_t i = 0;
    // Example: bytes 01 02 03 give 0x0201 + 0x03 = 0x0204, returned complemented as 0xFDFB.
    for (; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i]) | static_cast<uint32_t>(data[i + 1]) << 8;
    if (i < length)
        sum += data[i];
    // Carries are folded back until none remain: 0x1FFFF becomes 0x10000, then 0x0001.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

bool send_with_attempts(const PageLink& link, const void* data, uint32_t size)
{
    // A failed call is simply tried again; nothing runs between attempts.
    for (int attempt = 0; attempt < RESYNC_ATTEMPTS; ++attempt)
        if (link.send(link.context, link.peer, data, size))
            return true;
    return false;
}

bool receive_with_attempts(const PageLink& link, void* buffer, uint32_t size)
{
    for (int attempt = 0; attempt < RESYNC_ATTEMPTS; ++attempt)
        if (link.receive(link.context, link.peer, buffer, size))
            return true;
    return false;
}

namespace {

void show_progress(const PageTransfer& t, uint32_t bytes)
{
    if (t.progress && t.total > 0)
        t.progress(static_cast<int>(static_cast<uint64_t>(bytes) * 100 / t.total));
}

bool send_offset(const PageLink& link, int32_t offset)
{
    uint8_t word[4];
    // Little-endian on the wire, so both machines read the same offset whatever their byte order.
    write_le32(word, static_cast<uint32_t>(offset));
    return send_with_attempts(link, word, sizeof word);
}

// The page at `offset` of the region as every machine shares it: a copy
// with the bytes each machine keeps for itself cleared.
const uint8_t* shared_page(const PageTransfer& t, const uint8_t* region, uint32_t offset, uint32_t size,
                           uint8_t (&copy)[RESYNC_PAGE_SIZE])
{
    if (!t.clear_local)
        return region + offset;
    // size is at most RESYNC_PAGE_SIZE, so the page fits the caller's copy.
    std::memcpy(copy, region + offset, size);
    t.clear_local(copy, offset, size);
    return copy;
}

// A page that came from the host, into place: the shared bytes from the
// host's page, the receiver's own bytes as they were. `shared` is the
// receiver's page with its own bytes cleared.
void take_page(const PageTransfer& t, uint8_t* page, const uint8_t* shared, uint8_t* incoming, uint32_t offset,
               uint32_t size)
{
    t.clear_local(incoming, offset, size);
    for (uint32_t i = 0; i < size; ++i)
        page[i] = static_cast<uint8_t>(incoming[i] | (page[i] ^ shared[i]));
}

} // namespace

bool receive_changed_pages(PageTransfer& t, const PageLink& link, uint8_t* region, uint32_t length)
{
    for (uint32_t offset = 0; offset < length; offset += RESYNC_PAGE_SIZE) {
        const uint32_t size = std::min(RESYNC_PAGE_SIZE, length - offset);
        // page_index runs on across regions, so each page meets its own entry in the host's table.
        const uint32_t index = t.page_index++;
        // With no table, or past its 512 entries, every page is requested.
        const bool known = t.table && index < RESYNC_TABLE_ENTRIES;
        uint8_t copy[RESYNC_PAGE_SIZE];
        const uint8_t* shared = shared_page(t, region, offset, size, copy);
        if (!known || page_checksum(shared, size) != t.table[index]) {
            if (!send_offset(link, static_cast<int32_t>(offset)))
                return false;
            if (!t.clear_local) {
                if (!receive_with_attempts(link, region + offset, size))
                    return false;
            } else {
                uint8_t incoming[RESYNC_PAGE_SIZE];
                if (!receive_with_attempts(link, incoming, size))
                    return false;
                take_page(t, region + offset, shared, incoming, offset, size);
            }
            if (++t.page_counter % RESYNC_PROGRESS_EVERY == 0)
                show_progress(t, t.bytes_done + size);
        }
        // Counts every page, requested or not, so the region ends at its full length.
        t.bytes_done += size;
    }
    // Ends the region for the sender; pages already received stay written even when this fails.
    return send_offset(link, RESYNC_END_OF_REGION);
}

bool send_changed_pages(PageTransfer& t, const PageLink& link, const uint8_t* region, uint32_t length)
{
    for (;;) {
        uint8_t word[4];
        if (!receive_with_attempts(link, word, sizeof word))
            return false;
        const int32_t offset = static_cast<int32_t>(read_le32(word));
        if (offset == RESYNC_END_OF_REGION) {
            // The whole region counts at its end, matching the receiver, which counts unchanged
            // pages too.
            t.bytes_done += length;
            show_progress(t, t.bytes_done);
            return true;
        }
        // A request is outside input: only a page of this region.
        if (offset < 0 || static_cast<uint32_t>(offset) >= length ||
            static_cast<uint32_t>(offset) % RESYNC_PAGE_SIZE != 0)
            return false;
        const uint32_t size = std::min(RESYNC_PAGE_SIZE, length - static_cast<uint32_t>(offset));
        uint8_t copy[RESYNC_PAGE_SIZE];
        if (!send_with_attempts(link, shared_page(t, region, static_cast<uint32_t>(offset), size, copy), size))
            return false;
        if (++t.page_counter % RESYNC_PROGRESS_EVERY == 0)
            show_progress(t, t.bytes_done + static_cast<uint32_t>(offset) + size);
    }
}

uint32_t checksum_pages(const uint8_t* region, uint32_t length, uint16_t* table, uint32_t at,
                        void (*clear_local)(uint8_t* bytes, uint32_t offset, uint32_t length))
{
    // A blank transfer carries only clear_local, so these checksums are computed as the receiver
    // computes its own.
    PageTransfer t{};
    t.clear_local = clear_local;
    // Stops at RESYNC_TABLE_ENTRIES; the returned index lets the next region continue the table.
    for (uint32_t offset = 0; offset < length && at < RESYNC_TABLE_ENTRIES; offset += RESYNC_PAGE_SIZE) {
        const uint32_t size = std::min(RESYNC_PAGE_SIZE, length - offset);
        uint8_t copy[RESYNC_PAGE_SIZE];
        table[at++] = page_checksum(shared_page(t, region, offset, size, copy), size);
    }
    return at;
}
