/*
 * Finds each player's hospital record and the control block inside their memory areas. It compares
 * two records while ignoring the local-only fields, and moves the spare bytes of a run of records
 * to and from a flat buffer. A table built at compile time lists the spare spans in record order.
 * gather_spare_bytes and scatter_spare_bytes walk that table the same way, so scattering a
 * gathered buffer restores the same bytes.
 */
#include "game/core/rodadezi.h"

#include <array>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/core/players.h"

Rodadezi* rodadezi_record(int player)
{
    uint8_t* area = area_data(AREA_RODADEZI);
    // A missing area or an index outside 0..3 gives null. Records lie back to back, so player 2's
    // record starts at byte 9394 (2 x 4697).
    if (!area || player < 0 || player >= MAX_PLAYERS)
        return nullptr;
    return reinterpret_cast<Rodadezi*>(area + static_cast<size_t>(player) * sizeof(Rodadezi));
}

ControlBlock* control_block() { return reinterpret_cast<ControlBlock*>(area_data(AREA_CONTROL)); }

bool shared_fields_equal(const Rodadezi& a, const Rodadezi& b)
{
    // The check works on copies, so zeroing the local-only bytes leaves the callers' records
    // untouched.
    Rodadezi x;
    Rodadezi y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    for (const LocalOnlyField& f : LOCAL_ONLY_FIELDS) {
        std::memset(reinterpret_cast<uint8_t*>(&x) + f.offset, 0, f.size);
        std::memset(reinterpret_cast<uint8_t*>(&y) + f.offset, 0, f.size);
    }
    return std::memcmp(&x, &y, sizeof x) == 0;
}

namespace {

// Where a record's spare bytes lie, in their order.
struct SpareSpan {
    size_t offset;
    size_t size;
};
constexpr size_t SPARE_SPANS = 3 + 2 * DISEASE_COUNT;
constexpr std::array<SpareSpan, SPARE_SPANS> spare_spans()
{
    std::array<SpareSpan, SPARE_SPANS> spans{};
    size_t n = 0;
    spans[n++] = {offsetof(Rodadezi, unused1), sizeof(Rodadezi::unused1)};
    spans[n++] = {offsetof(Rodadezi, unused2), sizeof(Rodadezi::unused2)};
    // Each condition's block adds two spans, 1 byte at +26 and 2 bytes at +34. For the first
    // condition these fall at record offsets 570 and 578.
    for (size_t c = 0; c < DISEASE_COUNT; ++c) {
        const size_t block = offsetof(Rodadezi, diseases) + c * sizeof(RodadeziDisease);
        spans[n++] = {block + offsetof(RodadeziDisease, unused), sizeof(RodadeziDisease::unused)};
        spans[n++] = {block + offsetof(RodadeziDisease, unused2), sizeof(RodadeziDisease::unused2)};
    }
    spans[n++] = {offsetof(Rodadezi, unused3), sizeof(Rodadezi::unused3)};
    return spans;
}
constexpr std::array<SpareSpan, SPARE_SPANS> SPARE = spare_spans();

constexpr size_t spare_total()
{
    size_t total = 0;
    for (const SpareSpan& s : SPARE)
        total += s.size;
    return total;
}
// Ties the table to the header's count: 4 + 2 + 47 x 3 + 6 = 153 bytes a record.
static_assert(spare_total() == RODADEZI_SPARE_BYTES);

} // namespace

void gather_spare_bytes(const uint8_t* records, int count, uint8_t* spare)
{
    // spare must hold count x 153 bytes. The record pointer advances by 4697 each time, while
    // spare advances span by span.
    for (int r = 0; r < count; ++r, records += sizeof(Rodadezi))
        for (const SpareSpan& s : SPARE) {
            std::memcpy(spare, records + s.offset, s.size);
            spare += s.size;
        }
}

void scatter_spare_bytes(uint8_t* records, int count, const uint8_t* spare)
{
    for (int r = 0; r < count; ++r, records += sizeof(Rodadezi))
        for (const SpareSpan& s : SPARE) {
            std::memcpy(records + s.offset, spare, s.size);
            spare += s.size;
        }
}
