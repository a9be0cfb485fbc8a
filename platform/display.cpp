/*
 * Emulates the video card. Video memory is reached through a window buffer, and its bytes are
 * copied into memory when the window moves or a frame is read. VESA calls fill information blocks
 * in emulated DOS memory and set modes and window positions, and the DAC palette is written and
 * read through ports. take_frame_change compares each frame with the last one shown to decide
 * whether to present it, while retrace is derived from the clock. The holder writes the last
 * graphics frame to a BMP file on replacement and at exit when HOSPITAL_FRAME_DUMP names a path.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/dosmem.h"

namespace platform {

namespace {

struct VesaModeSize {
    uint16_t mode;
    uint16_t width;
    uint16_t height;
};

// The card's 8-bit packed-pixel VESA modes.
constexpr VesaModeSize VESA_MODES[] = {
    {0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}, {0x107, 1280, 1024},
};

const VesaModeSize* find_vesa_mode(uint16_t mode)
{
    for (const VesaModeSize& m : VESA_MODES)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// Offsets of the information blocks (VBE 1.2 layout).
constexpr uint32_t INFO_BLOCK_SIZE = 256;
constexpr uint32_t INFO_MODE_LIST = 34; // the list sits in the block's reserved area
// Each entry takes 2 bytes and one slot is kept for the terminator: (256 − 34) / 2 − 1 = 110
// modes.
constexpr uint32_t INFO_MAX_MODES = (INFO_BLOCK_SIZE - INFO_MODE_LIST) / 2 - 1;

// True during the first tenth of each refresh period.
bool in_retrace(uint64_t ms) { return (ms * DISPLAY_REFRESH_HZ) % 1000 < 100; }

struct DisplayHolder {
    std::unique_ptr<Display> current;
    // As a function-local static, this runs at program exit, so the final frame is dumped then.
    ~DisplayHolder()
    {
        if (current)
            dump_frame_if_asked(*current);
    }
};

DisplayHolder& holder()
{
    static DisplayHolder h;
    return h;
}

} // namespace

// calloc zeroes the memory. If the allocation fails, memory_size_ is 0 and every copy to or from
// video memory is skipped.
Display::Display(const DisplayConfig& config)
    : config_(config), memory_(static_cast<uint8_t*>(std::calloc(size_t{config.memory_kb} * 1024, 1))),
      memory_size_(memory_ ? size_t{config.memory_kb} * 1024 : 0), window_(VIDEO_WINDOW_SIZE)
{
    // The trim keeps the mode list and its terminator inside the controller information block.
    if (config_.vesa_modes.size() > INFO_MAX_MODES)
        config_.vesa_modes.resize(INFO_MAX_MODES);
}

Display::~Display() = default;

void Display::keep_last_frame()
{
    // Only graphics frames are kept, so a dump taken after a switch to text still shows the last
    // picture.
    if (width_ == 0)
        return;
    last_pixels_ = frame();
    last_width_ = width_;
    last_height_ = height_;
    std::memcpy(last_dac_, dac_, sizeof dac_);
}

void Display::set_graphics(int width, int height)
{
    width_ = width;
    height_ = height;
}

void Display::set_text()
{
    width_ = 0;
    height_ = 0;
}

void Display::bios_set_mode(uint16_t mode)
{
    keep_last_frame();
    const bool keep_memory = mode & 0x80;
    mode &= 0x7F;
    bios_mode_ = mode;
    vesa_mode_ = 0;
    window_position_[0] = window_position_[1] = 0;
    if (!keep_memory)
        clear_memory();
    // Reloading after the clear keeps stale window bytes from being flushed back into memory
    // later.
    load_window();
    // Only this mode gives a frame; every other BIOS mode counts as text.
    if (mode == BIOS_MODE_320_200_8)
        set_graphics(320, 200);
    else
        set_text();
    frame_changed();
    mode_changed();
}

uint16_t Display::vesa_controller_info(uint16_t segment)
{
    // Without VESA support, the call's function number comes back as it went in.
    if (!config_.vesa)
        return 0x4F00;
    // The block's linear address is segment × 16: segment 0x9000 puts it at 0x90000, and the block
    // must end inside DOS memory.
    if (static_cast<uint32_t>(segment) * 16 + INFO_BLOCK_SIZE > DOS_MEMORY_SIZE)
        return VESA_FAILED;
    uint8_t* block = dos_address(segment);
    std::memset(block, 0, INFO_BLOCK_SIZE);
    std::memcpy(block, "VESA", 4);
    write_le16(block + 4, 0x0102);
    write_le32(block + 10, 0); // capabilities: a 6-bit DAC
    // The offset and segment point the mode list into the block itself.
    write_le16(block + 14, INFO_MODE_LIST);
    write_le16(block + 16, segment);
    // Memory is given in 64 KB units: 1024 KB gives 16.
    write_le16(block + 18, static_cast<uint16_t>(config_.memory_kb / 64));
    uint32_t at = INFO_MODE_LIST;
    for (uint16_t m : config_.vesa_modes) {
        write_le16(block + at, m);
        at += 2;
    }
    // 0xFFFF ends the mode list.
    write_le16(block + at, 0xFFFF);
    return VESA_OK;
}

uint16_t Display::vesa_mode_info(uint16_t mode, uint16_t segment)
{
    if (!config_.vesa)
        return 0x4F01;
    // Masking with 0x1FF drops the flag bits, such as bit 15, before the mode is looked up.
    const VesaModeSize* m = find_vesa_mode(mode & 0x1FF);
    if (!m || std::find(config_.vesa_modes.begin(), config_.vesa_modes.end(), m->mode) == config_.vesa_modes.end())
        return VESA_FAILED;
    if (static_cast<uint32_t>(segment) * 16 + INFO_BLOCK_SIZE > DOS_MEMORY_SIZE)
        return VESA_FAILED;
    uint8_t* block = dos_address(segment);
    std::memset(block, 0, INFO_BLOCK_SIZE);
    write_le16(block + 0, 0x001B); // supported, extended information, colour, graphics
    block[2] = 0x07;          // window A: exists, readable, writable
    block[3] = 0x07;          // window B likewise
    write_le16(block + 4, config_.granularity_kb);
    write_le16(block + 6, 64);
    write_le16(block + 8, 0xA000);
    write_le16(block + 10, 0xA000);
    write_le16(block + 16, m->width);
    write_le16(block + 18, m->width);
    write_le16(block + 20, m->height);
    block[22] = 8;
    block[23] = 16;
    block[24] = 1;
    block[25] = 8;
    block[26] = 1;
    block[27] = 4; // packed pixel
    // The number of whole images that fit, less one: 1024 KB at 640×480 gives 1048576 / 307200 =
    // 3, stored as 2.
    block[29] = static_cast<uint8_t>(config_.memory_kb * 1024 / (uint32_t{m->width} * m->height) - 1);
    block[30] = 1;
    return VESA_OK;
}

uint16_t Display::vesa_set_mode(uint16_t mode)
{
    if (!config_.vesa)
        return 0x4F02;
    const VesaModeSize* m = find_vesa_mode(mode & 0x1FF);
    if (!m || std::find(config_.vesa_modes.begin(), config_.vesa_modes.end(), m->mode) == config_.vesa_modes.end())
        return VESA_FAILED;
    keep_last_frame();
    vesa_mode_ = m->mode;
    window_position_[0] = window_position_[1] = 0;
    // Bit 15 asks for the memory to be kept.
    if (!(mode & 0x8000))
        clear_memory();
    load_window();
    set_graphics(m->width, m->height);
    frame_changed();
    mode_changed();
    return VESA_OK;
}

uint16_t Display::vesa_set_window(uint8_t window, uint16_t position)
{
    if (!config_.vesa)
        return 0x4F05;
    // Both windows are accepted, but only window A maps memory; window B's position is only
    // recorded.
    if (window > 1 || vesa_mode_ == 0 || config_.granularity_kb == 0)
        return VESA_FAILED;
    if (window == 0 && position != window_position_[0]) {
        // Flushing before the move keeps bytes written at the old position from landing at the new
        // one.
        flush_window();
        window_position_[0] = position;
        load_window();
        ++window_moves_;
    }
    window_position_[window] = position;
    return VESA_OK;
}

// The window shows video memory from its position on; in BIOS modes from 0.
// Bytes of the window past the end of video memory are lost.
void Display::flush_window()
{
    // The offset is position × granularity: position 3 with 64 KB granularity gives 196608.
    const size_t offset = vesa_mode_ ? size_t{window_position_[0]} * config_.granularity_kb * 1024 : 0;
    if (offset >= memory_size_)
        return;
    const size_t n = std::min<size_t>(VIDEO_WINDOW_SIZE, memory_size_ - offset);
    std::memcpy(memory_.get() + offset, window_.data(), n);
    // The furthest byte written is tracked, so clear_memory zeroes only what can be non-zero.
    memory_written_ = std::max(memory_written_, offset + n);
}

// Only the window ever writes video memory: what lies past the furthest it
// wrote is still 0.
void Display::clear_memory()
{
    std::fill(memory_.get(), memory_.get() + memory_written_, 0);
    memory_written_ = 0;
}

void Display::load_window()
{
    const size_t offset = vesa_mode_ ? size_t{window_position_[0]} * config_.granularity_kb * 1024 : 0;
    size_t n = 0;
    if (offset < memory_size_) {
        n = std::min<size_t>(VIDEO_WINDOW_SIZE, memory_size_ - offset);
        std::memcpy(window_.data(), memory_.get() + offset, n);
    }
    // Past the end of video memory the window reads 0.
    std::fill(window_.begin() + static_cast<long>(n), window_.end(), 0);
}

std::vector<uint8_t> Display::frame()
{
    size_t n = 0;
    const uint8_t* pixels = frame_pixels(n);
    return std::vector<uint8_t>(pixels, pixels + n);
}

// Returns true when the frame must be presented, judged on size, pixel mask, palette and pixels.
// must_show_ forces a present even when nothing else changed.
bool Display::take_frame_change()
{
    if (!frame_changed_)
        return false;
    frame_changed_ = false;
    size_t n = 0;
    const uint8_t* pixels = frame_pixels(n);
    const bool same = !must_show_ && shown_width_ == width_ && shown_height_ == height_ &&
                      shown_mask_ == pixel_mask_ && shown_pixels_.size() == n &&
                      std::memcmp(shown_dac_, dac_, sizeof dac_) == 0 &&
                      (n == 0 || std::memcmp(shown_pixels_.data(), pixels, n) == 0);
    if (same)
        return false;
    must_show_ = false;
    shown_pixels_.assign(pixels, pixels + n);
    shown_width_ = width_;
    shown_height_ = height_;
    shown_mask_ = pixel_mask_;
    std::memcpy(shown_dac_, dac_, sizeof dac_);
    ++presents_;
    return true;
}

const uint8_t* Display::frame_pixels(size_t& count)
{
    // A frame always starts at memory offset 0 and is cut to the memory size; the flush first
    // brings the window's latest writes into memory.
    count = std::min(static_cast<size_t>(width_) * height_, memory_size_);
    if (count > 0)
        flush_window();
    return memory_.get();
}

bool Display::last_frame(std::vector<uint8_t>& pixels, int& width, int& height, uint8_t dac[768])
{
    // In a text mode, the frame kept at the last mode switch is returned.
    if (width_ > 0) {
        pixels = frame();
        width = width_;
        height = height_;
        std::memcpy(dac, dac_, sizeof dac_);
        return true;
    }
    if (last_pixels_.empty())
        return false;
    pixels = last_pixels_;
    width = last_width_;
    height = last_height_;
    std::memcpy(dac, last_dac_, sizeof last_dac_);
    return true;
}

void Display::port_write(uint16_t port, uint8_t value)
{
    switch (port) {
    case VGA_DAC_PIXEL_MASK:
        // The change flag is set only on a real change, so an unchanged write costs no comparison.
        if (value != pixel_mask_)
            frame_changed();
        pixel_mask_ = value;
        break;
    case VGA_DAC_READ_INDEX:
        read_index_ = value;
        read_component_ = 0;
        break;
    case VGA_DAC_WRITE_INDEX:
        write_index_ = value;
        write_component_ = 0;
        break;
    case VGA_DAC_DATA: {
        uint8_t& entry = dac_[write_index_ * 3 + write_component_];
        if (entry != (value & 0x3F))
            frame_changed();
        // The 6-bit DAC keeps the low six bits: 0xFF is stored as 63.
        entry = value & 0x3F;
        // After the third component the index moves on to the next colour.
        if (++write_component_ == 3) {
            write_component_ = 0;
            ++write_index_;
        }
        break;
    }
    default:
        break;
    }
}

uint8_t Display::port_read(uint16_t port)
{
    switch (port) {
    case VGA_DAC_PIXEL_MASK:
        return pixel_mask_;
    case VGA_DAC_WRITE_INDEX:
        return write_index_;
    case VGA_DAC_DATA: {
        const uint8_t v = dac_[read_index_ * 3 + read_component_];
        if (++read_component_ == 3) {
            read_component_ = 0;
            ++read_index_;
        }
        return v;
    }
    case VGA_INPUT_STATUS: {
        // Bit 0 (display disabled) and bit 3 (vertical retrace) together,
        // once per refresh.
        const uint64_t ms = clock().milliseconds();
        const uint64_t refresh = ms * DISPLAY_REFRESH_HZ / 1000;
        // Each refresh reports retrace once; a second read in the same period gets 0, so a loop
        // waiting on bit 3 sees every refresh exactly once.
        if (!in_retrace(ms) || refresh == retrace_seen_)
            return 0;
        retrace_seen_ = refresh;
        return VGA_STATUS_RETRACE | 0x01;
    }
    default:
        // Unknown ports read with every bit set.
        return 0xFF;
    }
}

void Display::wait_retrace()
{
    const uint64_t now = clock().milliseconds();
    const uint64_t refresh = now * DISPLAY_REFRESH_HZ / 1000;
    // Returns at once only inside a retrace not yet seen; otherwise it sleeps to the next period's
    // start.
    if (in_retrace(now) && refresh != retrace_seen_) {
        retrace_seen_ = refresh;
        return;
    }
    // The next refresh begins at the first millisecond of the next period.
    const uint64_t next = refresh + 1;
    // Rounds up to a whole millisecond: at a rate of 70, period 5 starts at ceil(5000 / 70) = 72
    // ms.
    const uint64_t start = (next * 1000 + DISPLAY_REFRESH_HZ - 1) / DISPLAY_REFRESH_HZ;
    clock().sleep_ms(static_cast<uint32_t>(start - now));
    retrace_seen_ = next;
}

std::unique_ptr<Display> make_null_display(const DisplayConfig& config) { return std::make_unique<Display>(config); }

Display& display()
{
    DisplayHolder& h = holder();
    if (!h.current)
        h.current = make_null_display();
    return *h.current;
}

void set_display(std::unique_ptr<Display> d)
{
    DisplayHolder& h = holder();
    // The outgoing display is dumped before it is replaced, so its last frame is not lost.
    if (h.current)
        dump_frame_if_asked(*h.current);
    h.current = std::move(d);
}

void pump_display()
{
    DisplayHolder& h = holder();
    if (h.current)
        h.current->pump();
}

bool write_bmp(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t dac[768])
{
    if (width <= 0 || height <= 0)
        return false;
    // Rows are padded to 4 bytes: a width of 321 gives a stride of 324.
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
    const uint32_t image = stride * static_cast<uint32_t>(height);
    // The pixels start after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of 4 bytes each, at byte 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out(offset + image, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    write_le32(p + 2, offset + image);
    write_le32(p + 10, offset);
    write_le32(p + 14, 40);
    write_le32(p + 18, static_cast<uint32_t>(width));
    write_le32(p + 22, static_cast<uint32_t>(height)); // positive: rows bottom-up
    write_le16(p + 26, 1);
    write_le16(p + 28, 8);
    write_le32(p + 34, image);
    write_le32(p + 38, 2835);
    write_le32(p + 42, 2835);
    write_le32(p + 46, 256);
    for (int i = 0; i < 256; ++i) {
        // 6-bit DAC components to 8 bits: 63 becomes 255.
        auto wide = [](uint8_t c) { return static_cast<uint8_t>(((c & 0x3F) << 2) | ((c & 0x3F) >> 4)); };
        uint8_t* e = p + 54 + i * 4;
        // BMP palette entries run blue, green, red.
        e[0] = wide(dac[i * 3 + 2]);
        e[1] = wide(dac[i * 3 + 1]);
        e[2] = wide(dac[i * 3 + 0]);
    }
    // Source row 0 becomes the last row of the file.
    for (int y = 0; y < height; ++y)
        std::memcpy(p + offset + static_cast<uint32_t>(height - 1 - y) * stride,
                    pixels + static_cast<size_t>(y) * width, static_cast<size_t>(width));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Fails if the write was short or the close fails.
    return std::fclose(f) == 0 && ok;
}

void dump_frame_if_asked(Display& d)
{
    const char* path = std::getenv("HOSPITAL_FRAME_DUMP");
    // An unset or empty variable means no dump.
    if (!path || !*path)
        return;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    uint8_t dac[768];
    if (!d.last_frame(pixels, width, height, dac))
        return;
    if (!write_bmp(path, pixels.data(), width, height, dac))
        std::fprintf(stderr, "Could not write the frame dump %s\n", path);
}

} // namespace platform
