// The files start-up reads, written with the data kit into the DOS root of
// the files in use, so that init_game runs in a test: the loading and game
// palettes, a language file, the pointer sprites, the fallback sample bank
// (no sound driver is installed), the action scripts, the translucency
// table and the face bank; and on request the sprite set of a resolution,
// for starts that load it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/script_entries.h"
#include "library/files.h"
#include "platform/files.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/language_file.h"
#include "tools/datakit/sound_bank_writer.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/sprite_sheet.h"

namespace startup_files {

inline bool write(const std::string& dos_name, const std::vector<uint8_t>& bytes)
{
    return datakit::write_binary_file(platform::files().host_path(dos_name), bytes);
}

// A palette whose entries differ from `shift` on.
inline std::vector<uint8_t> palette(int shift)
{
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 768; ++i)
        p[static_cast<size_t>(i)] = static_cast<uint8_t>((i / 3 + shift) % 64);
    return p;
}

// A sheet of `count` sprites, sprite n (from 1) n % 8 + 1 pixels square in
// colour n % 255 + 1; sprite 0 empty.
inline bool write_sheet(const std::string& stem, int count)
{
    std::vector<datakit::SheetSprite> sprites{datakit::SheetSprite{}};
    for (int n = 1; n < count; ++n) {
        const int side = n % 8 + 1;
        datakit::IndexedImage image(side, side, static_cast<uint8_t>(n % 255 + 1));
        sprites.push_back(datakit::plain_run_sprite(image, 0));
    }
    return datakit::write_sprite_sheet(platform::files().host_path(stem + ".tab"),
                                       platform::files().host_path(stem + ".dat"), sprites);
}

// An action script of `byte`s that holds the last entry the game starts,
// ended by a 0 byte.
inline std::vector<uint8_t> script(uint32_t last_entry, uint8_t byte)
{
    std::vector<uint8_t> bytes(last_entry + 10, byte);
    bytes.back() = 0;
    return bytes;
}

inline bool make_folders()
{
    for (const char* dir : {"data", "qdata", "datam", "qdatam", "Sound", "Sound/data"})
        if (GaDirExists(dir) != 1 && GaDirCreate(dir) != 1)
            return false;
    return true;
}

// Every file that a start-up to the front end reads.
inline bool write_all()
{
    const datakit::LanguageSections sections = {{"first"}, {"second", "third"}};
    return make_folders() && write("qdata/load01v.pal", palette(5)) && write("data/mpalette.dat", palette(20)) &&
           datakit::write_language_file(platform::files().host_path("data/lang-0.dat"), sections) &&
           write_sheet("data/mpointer", 40) && write("data/s_comp.lex", script(LAST_STAFF_ENTRY, 1)) &&
           write("data/p_comp.lex", script(LAST_PATIENT_ENTRY, 2)) &&
           write("qdata/ghost66.dat", std::vector<uint8_t>(65536, 0)) &&
           write("qdata/face01v.dat", std::vector<uint8_t>(4875, 3)) &&
           write("Sound/data/minheap.dat", datakit::write_game_sample_bank({}));
}

// Animation tables of ten frames, each a cycle of its own with its list
// of one element, ten elements (their bytes counting up from 2, so element
// 0's x and y bytes are 4 and 5) and ten start rows, one at each frame.
inline bool write_anim_tables(const char* const names[4])
{
    std::vector<uint8_t> frames, lists, elements(60), starts;
    for (uint8_t f = 0; f < 10; ++f) {
        const uint8_t frame[10] = {static_cast<uint8_t>(2 * f), 0, 0, 0, 20, 30, 0, 1, f, 0};
        frames.insert(frames.end(), frame, frame + 10);
        const uint8_t list[4] = {f, 0, 0xFF, 0xFF};
        lists.insert(lists.end(), list, list + 4);
        const uint8_t start[8] = {f, 0, 0, 0, 0, 0, 0, 0};
        starts.insert(starts.end(), start, start + 8);
    }
    for (size_t b = 0; b < elements.size(); ++b)
        elements[b] = static_cast<uint8_t>(b + 2);
    const std::vector<uint8_t>* files[4] = {&frames, &lists, &elements, &starts};
    for (int i = 0; i < 4; ++i)
        if (!write(names[i], *files[i]))
            return false;
    return true;
}

// The sprite set of a resolution (13 or 1), and its pointer sprites unless
// the caller writes its own.
inline bool write_resolution_set(int resolution, bool pointers = true)
{
    const bool high = resolution == 13;
    const char* const sheets_high[] = {"data/vspr-0",   "data/vblk-0",   "qdata/req11v",  "data/panel02v",
                                       "data/pulldv",   "data/watch01v", "data/money01v"};
    const char* const sheets_low[] = {"datam/mblk-0", "datam/mspr-0",   "datam/mutton01", "datam/panel02m",
                                      "datam/pulldm", "datam/watch01m", "datam/money01m"};
    const char* const anim_high[4] = {"data/vfra-1.ani", "data/vlist-1.ani", "data/vele-1.ani", "data/vstart-1.ani"};
    const char* const anim_low[4] = {"datam/mfra-1.ani", "datam/mlist-1.ani", "datam/mele-1.ani",
                                     "datam/mstart-1.ani"};
    if (!make_folders())
        return false;
    for (const char* stem : high ? sheets_high : sheets_low)
        if (!write_sheet(stem, 320))
            return false;
    if (pointers && !write_sheet(high ? "data/mpointer" : "datam/mpointer", 40))
        return false;
    return write_anim_tables(high ? anim_high : anim_low);
}

} // namespace startup_files
