// AWE32 sound fonts: a bank file sent to the card's memory through the
// music driver's extension requests, its contents passed in conventional
// memory blocks. Only the AWE32 driver (SBAWE32.MDI) with music type `w`
// takes one; the sound kit's own drivers have no extensions.
#include <cstdio>
#include <cstring>

#include "library/dos_memory.h"
#include "library/files.h"
#include "library/sound_internal.h"

namespace {

constexpr uint32_t TRANSFER_SIZE = 512;
enum Request : uint16_t { QUERY = 16, BEGIN = 17, RELEASE = 18, HEADER = 23, PRESETS = 24, SAMPLES = 25 };

GaSoundFont& font() { return ga_sound_state().font; }

uint16_t call(uint16_t request, uint16_t word3, uint16_t word4, AilDriverRegisters& out)
{
    GaSoundState& s = ga_sound_state();
    AilDriverRegisters in{};
    in.words[2] = request;
    in.words[3] = word3;
    in.words[4] = word4;
    out = AilDriverRegisters{};
    out.words[0] = 0xFFFF;
    AilDriver* driver = s.music_driver ? s.music_driver->driver : nullptr;
    if (s.font.call_driver)
        s.font.call_driver(driver, AIL_DRIVER_EXTENSION_CALL, &in, &out);
    return out.words[0];
}

uint16_t segment_of(uint16_t selector)
{
    const int32_t segment = GaDosSelectorToSegment(selector);
    return segment < 0 ? 0 : static_cast<uint16_t>(segment);
}

// Fills the parameter block {value, segment of the data block}, allocating
// it on first need; false when it cannot be had.
bool set_parameters(uint16_t value, uint16_t data_selector)
{
    GaSoundFont& f = font();
    if (!f.parameter_block)
        f.parameter_block = GaDosMemoryAlloc(4);
    uint8_t* p = f.parameter_block ? GaDosMemoryAddress(f.parameter_block) : nullptr;
    if (!p)
        return false;
    const uint16_t words[2] = {value, segment_of(data_selector)};
    std::memcpy(p, words, sizeof words);
    return true;
}

// A request that passes a data block through the parameter block; its
// status, or -1 when the parameter block cannot be had.
int send(uint16_t request, uint16_t value, uint16_t data_selector, AilDriverRegisters& out)
{
    if (!set_parameters(value, data_selector))
        return -1;
    return call(request, segment_of(font().parameter_block), 0, out);
}

void free_blocks()
{
    GaSoundFont& f = font();
    if (f.transfer_buffer)
        GaDosMemoryFree(f.transfer_buffer);
    if (f.sample_block)
        GaDosMemoryFree(f.sample_block);
    f.transfer_buffer = f.sample_block = 0;
}

bool is_awe32_w()
{
    const GaSoundState& s = ga_sound_state();
    return ga_sound_same_name(s.music_ini.driver_name, "SBAWE32.MDI") &&
           (s.music_type[0] == 'w' || s.music_type[0] == 'W');
}

// Reads exactly n bytes into a conventional-memory block.
bool read_into(int file, uint16_t selector, uint32_t n)
{
    uint32_t size = 0;
    uint8_t* p = GaDosMemoryAddress(selector, &size);
    return p && n <= size && GaFileRead(file, p, n) == static_cast<int>(n);
}

bool send_font(int file)
{
    GaSoundFont& f = font();
    const int length = GaFileSeek(file, 0, 2);
    if (length < 0 || GaFileSeek(file, 0, 0) != 0)
        return false;
    f.transfer_buffer = GaDosMemoryAlloc(TRANSFER_SIZE);
    if (!f.transfer_buffer)
        return false;
    if (GaSoundFontQuery() == -1)
        return false;
    uint8_t* transfer = GaDosMemoryAddress(f.transfer_buffer);
    const uint32_t start[2] = {0, static_cast<uint32_t>(length)};
    std::memcpy(transfer, start, sizeof start);
    if (GaSoundFontBegin() != 0)
        return false;
    // The file's first block holds its header; a shorter file sends what
    // there is.
    if (GaFileRead(file, transfer, TRANSFER_SIZE) < 0)
        return false;
    const GaSoundFontLayout* header = GaSoundFontHeader();
    if (!header)
        return false;
    const GaSoundFontLayout layout = *header;
    if (layout.preset_offset > static_cast<uint32_t>(length) ||
        GaFileSeek(file, static_cast<int32_t>(layout.preset_offset), 0) != static_cast<int>(layout.preset_offset))
        return false;
    for (int i = 0; i < layout.preset_count; ++i) {
        if (GaFileRead(file, transfer, TRANSFER_SIZE) <= 0)
            return false;
        if (GaSoundFontSendPresets() != 0)
            return false;
    }
    f.sample_block = GaDosMemoryAlloc(layout.sample_size);
    if (!f.sample_block)
        return false;
    if (layout.sample_offset > static_cast<uint32_t>(length) ||
        GaFileSeek(file, static_cast<int32_t>(layout.sample_offset), 0) != static_cast<int>(layout.sample_offset) ||
        !read_into(file, f.sample_block, layout.sample_size))
        return false;
    return GaSoundFontSendSamples() == 0;
}

} // namespace

int32_t GaSoundFontQuery()
{
    AilDriverRegisters out;
    if (call(QUERY, 0, 0, out) != 0)
        return -1;
    const unsigned shift = out.words[4] + 16u;
    const uint64_t size = shift < 64 ? uint64_t(out.words[3]) << shift : 0;
    return static_cast<int32_t>(static_cast<uint32_t>(size));
}

int GaSoundFontBegin()
{
    AilDriverRegisters out;
    return send(BEGIN, 2, font().transfer_buffer, out);
}

const GaSoundFontLayout* GaSoundFontHeader()
{
    AilDriverRegisters out;
    if (send(HEADER, 1, font().transfer_buffer, out) != 0)
        return nullptr;
    return reinterpret_cast<const GaSoundFontLayout*>(
        GaDosRealAddress(out.words[3], out.words[4], sizeof(GaSoundFontLayout)));
}

int GaSoundFontSendPresets()
{
    AilDriverRegisters out;
    return send(PRESETS, 1, font().transfer_buffer, out);
}

int GaSoundFontSendSamples()
{
    AilDriverRegisters out;
    return send(SAMPLES, 1, font().sample_block, out);
}

int GaSoundFontRelease()
{
    GaSoundFont& f = font();
    if (f.parameter_block)
        GaDosMemoryFree(f.parameter_block);
    f.parameter_block = 0;
    AilDriverRegisters out;
    return call(RELEASE, 1, 0, out);
}

void GaSoundFontLoad(const char* name)
{
    GaSoundState& s = ga_sound_state();
    if (s.no_sound_font) {
        s.sound_font_loaded = 1;
        return;
    }
    if (!s.music_installed || !s.MusicAble || !is_awe32_w())
        return;
    if (s.sound_font_loaded)
        GaSoundFontUnload();
    // Start-up passes the state's own name: copy through a buffer of our own,
    // since snprintf onto its source is undefined.
    char wanted[sizeof s.font.name];
    std::snprintf(wanted, sizeof wanted, "%s", name ? name : "");
    std::memcpy(s.font.name, wanted, sizeof wanted);
    char path[GA_SOUND_DIRECTORY_SIZE + sizeof s.font.name + 8];
    std::snprintf(path, sizeof path, "%s/%s.sbk", s.music_directory, s.font.name);
    const int file = GaFileOpen(path, 2);
    if (file < 0)
        return;
    const bool sent = send_font(file);
    GaFileClose(file);
    if (!sent) {
        free_blocks();
        return;
    }
    s.sound_font_loaded = 1;
}

void GaSoundFontUnload()
{
    GaSoundState& s = ga_sound_state();
    if (s.no_sound_font || !s.music_installed || !s.MusicAble || !is_awe32_w())
        return;
    GaSoundFontRelease();
    free_blocks();
    s.sound_font_loaded = 0;
}

void ga_sound_font_release_loaded()
{
    GaSoundState& s = ga_sound_state();
    if (s.no_sound_font || !s.sound_font_loaded)
        return;
    GaSoundFontRelease();
    free_blocks();
    s.sound_font_loaded = 0;
}
