// The sprite-sheet loader on arbitrary .tab and .dat files: both go
// through the data-table loader (packed or not), the sheet is set up, and
// every sprite's pixel data must lie inside the loaded .dat buffer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/datatable.h"
#include "library/memory.h"
#include "library/spritesheet.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"

namespace {

bool set_up()
{
    platform::set_files(platform::make_temp_files());
    return GaMemorySetup() == 1;
}

} // namespace

// Input: a 16-bit length of the .tab file, the .tab bytes, the .dat bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = set_up();
    if (!ready || size < 2 || size > (1u << 20))
        return 0;
    const size_t tab_size = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const std::string root = platform::files().root();
    datakit::write_binary_file(root + "/S.TAB", std::span<const uint8_t>(data + 2, tab_size));
    datakit::write_binary_file(root + "/S.DAT", std::span<const uint8_t>(data + 2 + tab_size, size - 2 - tab_size));

    GaSprite* first = nullptr;
    void* end = nullptr;
    uint8_t* base = nullptr;
    uint8_t* base_end = nullptr;
    GaDataTable tab{"S.TAB", ga_data_cell(first), &end, 0, 0, 0};
    GaDataTable dat{"S.DAT", ga_data_cell(base), ga_data_cell(base_end), 0, 0, 0};
    if (GaDataLoad(&tab) == 1 && GaDataLoad(&dat) == 1) {
        GaSpriteSheetSetup(first, end, base, base_end);
        const size_t count = (static_cast<uint8_t*>(end) - reinterpret_cast<uint8_t*>(first)) / sizeof(GaSprite);
        volatile uint8_t sink = 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t available = 0;
            const uint8_t* pixels = GaSpriteData(&first[i], &available);
            if (!pixels)
                continue;
            if (pixels < base || pixels + available != base_end)
                __builtin_trap();
            for (uint32_t k = 0; k < available; k += 61)
                sink = pixels[k];
        }
        (void)sink;
        GaSpriteSheetReset(first, end, base);
    }
    GaDataFree(&tab);
    GaDataFree(&dat);
    return 0;
}
