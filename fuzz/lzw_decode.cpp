// The patch-block decoder on arbitrary blocks: it never writes past its
// output and, when it succeeds, fills exactly the size in the header. The
// encoder's block of the same bytes decodes back to them.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "tools/datakit/lzw_pack.h"
#include "upgrader/patch_block.h"
#include "upgrader/smemory.h"

namespace {

constexpr uint32_t ROOM = 1u << 16;
constexpr uint8_t GUARD = 0xEE;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (smemory::GaMemoryInit(), true);
    if (!ready || size > (1u << 20))
        return 0;

    // An odd first byte: the rest is a code stream behind a good header
    // whose size comes from the next two bytes, so most inputs get past
    // the magic.
    std::vector<uint8_t> block;
    if (size >= 3 && (data[0] & 1)) {
        const uint32_t decoded = 1 + (uint32_t{data[1]} | uint32_t{data[2]} << 8);
        block.resize(8);
        std::memcpy(block.data(), &PATCH_BLOCK_MAGIC, 4);
        std::memcpy(block.data() + 4, &decoded, 4);
        block.insert(block.end(), data + 3, data + size);
    } else {
        block.assign(data, data + size);
    }

    std::vector<uint8_t> out(ROOM + 64, GUARD);
    // Half the runs with a workspace of the caller's, half borrowing one.
    std::vector<uint8_t> workspace(lzw_decode_workspace_size());
    const uint32_t n = lzw_decode({block.data(), static_cast<uint32_t>(block.size())}, out.data(), ROOM,
                                  size % 2 ? workspace.data() : nullptr);
    for (uint32_t i = ROOM; i < out.size(); ++i)
        if (out[i] != GUARD)
            __builtin_trap();
    if (n != 0) {
        uint32_t header_size;
        std::memcpy(&header_size, block.data() + 4, 4);
        if (n != header_size || n > ROOM)
            __builtin_trap();
    }
    if (smemory::smemory_state().used_head)
        __builtin_trap(); // a borrowed workspace was kept

    if (size > 0 && size <= ROOM) {
        const std::vector<uint8_t> packed = datakit::lzw_pack(std::span<const uint8_t>(data, size));
        std::vector<uint8_t> back(size);
        if (lzw_decode({packed.data(), static_cast<uint32_t>(packed.size())}, back.data(),
                       static_cast<uint32_t>(size), workspace.data()) != size ||
            std::memcmp(back.data(), data, size) != 0)
            __builtin_trap();
    }
    return 0;
}
