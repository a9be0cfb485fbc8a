// The RNC unpacker on arbitrary bytes: out of place and in place, in
// buffers of exactly the sizes a loader gives, and our packer's output of
// the same bytes unpacking back to them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "library/rnc.h"
#include "tools/datakit/rnc_pack.h"

namespace {

constexpr uint32_t LARGEST_ROOM = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_ROOM)
        return 0;
    const uint32_t n = static_cast<uint32_t>(size);
    const std::vector<uint8_t> source(data, data + size);

    GaRncHeader h{};
    uint32_t room = 256;
    if (GaRncReadHeader(source.data(), n, &h))
        room = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(h.unpacked_size) + h.leeway, LARGEST_ROOM));
    room = std::max<uint32_t>(room, 1);

    std::vector<uint8_t> out(room);
    const int32_t apart = GaRncUnpackChecked(source.data(), n, out.data(), room);
    if (apart > 0 && static_cast<uint32_t>(apart) != h.unpacked_size)
        __builtin_trap();

    std::vector<uint8_t> buffer(std::max(n, room));
    if (n) // an empty input's vector has no data pointer
        std::memcpy(buffer.data(), source.data(), n);
    const int32_t in_place = GaRncUnpackChecked(buffer.data(), n, buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (in_place > 0 && static_cast<uint32_t>(in_place) != h.unpacked_size)
        __builtin_trap();

    if (size <= (1u << 16)) {
        const auto packed = datakit::rnc_pack(std::span<const uint8_t>(data, size));
        if (packed) {
            GaRncHeader p{};
            if (!GaRncReadHeader(packed->data(), static_cast<uint32_t>(packed->size()), &p))
                __builtin_trap();
            std::vector<uint8_t> back(size + p.leeway + 1);
            std::memcpy(back.data(), packed->data(), packed->size());
            const int32_t r = GaRncUnpackChecked(back.data(), static_cast<uint32_t>(packed->size()), back.data(),
                                                 static_cast<uint32_t>(back.size()));
            if (r != static_cast<int32_t>(size) || (size && std::memcmp(back.data(), data, size) != 0))
                __builtin_trap();
        }
    }
    return 0;
}
