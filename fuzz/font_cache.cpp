// The font cache on arbitrary font files: up to four fonts of any bytes
// (packed or not) are selected in the order the input gives, each then
// drawing a line of text. Whatever the files hold, the cache's ranges must
// stay inside the arena, never overlap and together cover all of it, and no
// load or draw may write outside the arena or the work buffer (the
// sanitizers watch the buffers).
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/display/font_cache.h"
#include "game/shell/main_loop.h"
#include "game/view/screen_layout.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"

namespace {

constexpr int BUFFER_WIDTH = 96;
constexpr int BUFFER_HEIGHT = 40;
constexpr int FONTS = 4;

std::vector<uint8_t>& buffer()
{
    static std::vector<uint8_t> b(BUFFER_WIDTH * BUFFER_HEIGHT);
    return b;
}

bool set_up()
{
    platform::set_files(platform::make_temp_files());
    GaDirCreate("qdata");
    GaScreenStateReset();
    GaScreen& s = ga_screen();
    s.work_buffer = buffer().data();
    s.buffer_width = BUFFER_WIDTH;
    s.buffer_height = BUFFER_HEIGHT;
    s.screen_width = BUFFER_WIDTH;
    s.screen_height = BUFFER_HEIGHT;
    GaScreenSetGraphicsWindow(0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
    screen_layout_reset();
    return true;
}

// Every record is spare, free or loaded; the free and loaded ranges cover
// the arena without overlapping.
bool cache_consistent()
{
    const FontCacheState& c = font_cache();
    std::vector<uint8_t> owner(FONT_ARENA_SIZE, 0);
    int64_t covered = 0;
    int records = 0;
    for (int8_t head : {c.free_head, c.used_head}) {
        for (int r = head; r != FONT_LIST_END; r = c.records[r].next) {
            if (r < 0 || r >= MAX_NB_FONTS || ++records > MAX_NB_FONTS)
                return false;
            const FontMem& m = c.records[r];
            if (m.offset < 0 || m.size < 0 || int64_t{m.offset} + m.size > FONT_ARENA_SIZE)
                return false;
            for (int32_t i = m.offset; i < m.offset + m.size; ++i)
                if (owner[static_cast<size_t>(i)]++)
                    return false;
            covered += m.size;
        }
    }
    for (int r = c.spare_head; r != FONT_LIST_END; r = c.records[r].next)
        if (r < 0 || r >= MAX_NB_FONTS || ++records > MAX_NB_FONTS)
            return false;
    return covered == FONT_ARENA_SIZE && records == MAX_NB_FONTS;
}

} // namespace

// Input: a byte giving the number of fonts (1 to 4); for each font a 16-bit
// .tab length, a 16-bit .dat length and the bytes of both (cut short by the
// input's end); the rest is the order of selection, a font a byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = set_up();
    if (!ready || size < 1 || size > (1u << 20))
        return 0;
    font_cache_state_reset();
    const int fonts = data[0] % FONTS + 1;
    size_t at = 1;
    const char* const* names = font_name_list(13);
    for (int f = 0; f < fonts; ++f) {
        size_t lengths[2] = {0, 0};
        for (size_t& length : lengths) {
            if (at + 2 <= size)
                length = data[at] | (data[at + 1] << 8);
            at = at + 2 <= size ? at + 2 : size;
        }
        for (int part = 0; part < 2; ++part) {
            const size_t n = std::min(lengths[part], size - at);
            const std::string name = std::string(names[f]) + (part ? ".dat" : ".tab");
            datakit::write_binary_file(platform::files().host_path(name), std::span<const uint8_t>(data + at, n));
            at += n;
        }
    }
    uint32_t now = 0;
    for (; at < size; ++at) {
        main_loop_state().frame_time = now += 40;
        // A font the load's check refuses is one the user continued past.
        platform::set_console(platform::make_scripted_console("c"));
        select_font(data[at] % fonts);
        if (!cache_consistent())
            __builtin_trap();
        GaTextSetWindow(0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
        GaTextDraw(1, 1, "Az 09!\n~\x7F\xE9");
    }
    return 0;
}
