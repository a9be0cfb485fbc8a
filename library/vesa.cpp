#include "library/vesa.h"

#include <cstring>
#include <optional>

#include "platform/byte_order.h"
#include "platform/display.h"
#include "platform/dosmem.h"

namespace {

constexpr uint32_t VESA_BUFFER_SIZE = 512;

GaVesaState& state_storage()
{
    static GaVesaState s{};
    return s;
}


// The real-mode segment of the buffer: it must be a whole paragraph inside
// conventional memory, since the BIOS writes at segment:0.
std::optional<uint16_t> buffer_segment()
{
    const uint8_t* buffer = ga_vesa_state().buffer;
    const uint8_t* base = platform::dos_address(0);
    if (!buffer || buffer < base || buffer > base + (platform::DOS_MEMORY_SIZE - VESA_BUFFER_SIZE))
        return std::nullopt;
    const auto linear = static_cast<uint32_t>(buffer - base);
    if (linear % 16 != 0)
        return std::nullopt;
    return static_cast<uint16_t>(linear / 16);
}

} // namespace

GaVesaState& ga_vesa_state() { return state_storage(); }

void GaVesaStateReset() { state_storage() = GaVesaState{}; }

int GaVesaGetInfo()
{
    const std::optional<uint16_t> segment = buffer_segment();
    if (!segment)
        return -1;
    uint8_t* buffer = ga_vesa_state().buffer;
    std::memset(buffer, 0, 4);
    platform::display().vesa_controller_info(*segment);
    return std::memcmp(buffer, "VESA", 4) == 0 ? 1 : -1;
}

int GaVesaGetModeInfo(uint16_t mode)
{
    const std::optional<uint16_t> segment = buffer_segment();
    if (!segment)
        return -1;
    GaVesaState& s = ga_vesa_state();
    platform::display().vesa_mode_info(mode, *segment);
    s.granularity_kb = read_le16(s.buffer + 4);
    s.bytes_per_line = read_le16(s.buffer + 16);
    s.width = read_le16(s.buffer + 18);
    s.height = read_le16(s.buffer + 20);
    return 1;
}

int GaVesaSetMode(uint16_t mode)
{
    platform::display().vesa_set_mode(mode);
    // A mode set puts both windows back at 0.
    ga_vesa_state().current_bank = 0;
    GaVesaGetModeInfo(mode);
    return 1;
}

int GaVesaSetBank(uint16_t bank)
{
    GaVesaState& s = ga_vesa_state();
    if (bank == s.current_bank)
        return 1;
    // A granularity the BIOS did not give (0) is taken as the whole window.
    const uint32_t granularity = s.granularity_kb ? s.granularity_kb : 64;
    const auto position = static_cast<uint16_t>(uint32_t{bank} * 64 / granularity);
    platform::Display& d = platform::display();
    d.vesa_set_window(0, position);
    d.vesa_set_window(1, position);
    s.current_bank = bank;
    return 1;
}

int GaVesaIsModeAvailable(uint16_t mode)
{
    if (GaVesaGetInfo() != 1)
        return 0;
    // The mode list: a far pointer at offset 14, entries up to 0xFFFF. The
    // walk stays inside conventional memory whatever the pointer says.
    const uint8_t* info = ga_vesa_state().buffer;
    uint32_t linear = uint32_t{read_le16(info + 16)} * 16 + read_le16(info + 14);
    const uint8_t* base = platform::dos_address(0);
    for (; linear + 2 <= platform::DOS_MEMORY_SIZE; linear += 2) {
        const uint16_t entry = read_le16(base + linear);
        if (entry == 0xFFFF)
            break;
        if (entry == mode)
            return 1;
    }
    return 0;
}
