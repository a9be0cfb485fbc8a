// makedata: generates the sample data set and offers the data kit's tools
// to data authors.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "library/files.h"
#include "library/rnc.h"
#include "platform/driver_ini.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/block_art.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/driver_ini_writer.h"
#include "tools/datakit/face_art.h"
#include "tools/datakit/fax_art.h"
#include "tools/datakit/font_files.h"
#include "tools/datakit/front_end_art.h"
#include "tools/datakit/install_settings.h"
#include "tools/datakit/interface_sheets.h"
#include "tools/datakit/language_set.h"
#include "tools/datakit/level_set.h"
#include "tools/datakit/palette_files.h"
#include "tools/datakit/panel_screen_art.h"
#include "tools/datakit/pointer_art.h"
#include "tools/datakit/rnc_pack.h"
#include "tools/datakit/sample_releases.h"
#include "tools/datakit/script_set.h"
#include "tools/datakit/sheet_preview.h"
#include "tools/datakit/sound_files.h"
#include "tools/datakit/world_set.h"

namespace {

namespace fs = std::filesystem;

// Prints to stderr and returns 2, which the commands pass straight back as the exit status for bad
// arguments, apart from 1 for a failed run.
int usage()
{
    std::fprintf(stderr,
                 "usage: makedata all OUTDIR SRCDIR   generate the sample data set in OUTDIR from SRCDIR\n"
                 "       makedata pack IN OUT         RNC-pack the file IN into OUT\n"
                 "       makedata preview SHEET OUT.bmp [PALETTE]\n"
                 "                                    draw every sprite of SHEET (a .tab or .dat) on a labelled\n"
                 "                                    contact sheet, or a full-screen picture as it is\n"
                 "       makedata releases OUTDIR SOURCE\n"
                 "                                    write the upgrade installer's two release trees in OUTDIR\n"
                 "                                    and the program's version tables and patch blocks to SOURCE\n"
                 "       makedata unpack IN OUT       write IN as the game loads it (unpacked when packed) to OUT\n");
    return 2;
}

// The sound kit's driver records in the sound directory (where the game
// points the kit's driver directory), so the data set has sound and music.
bool write_driver_records(const fs::path& out)
{
    const fs::path dir = out / "SOUND";
    std::error_code ec;
    // The error code is kept, not checked here; each record below sees it, so a failed creation is
    // reported against the first file.
    fs::create_directories(dir, ec);
    const struct {
        const char* file;
        datakit::DriverRecordFile record;
    } records[] = {
        {"DIG.INI", {"Voice mixer on the audio device", "MIXER.DIG"}},
        {"MDI.INI", {"General MIDI synthesizer", "GMSYNTH.MDI"}},
    };
    for (const auto& r : records) {
        const std::string path = (dir / r.file).string();
        // Read back as the kit reads it.
        AilIniRecord check;
        // A set error code skips the write entirely, and the record is then reported as
        // unwritable.
        const bool written = !ec && datakit::write_driver_ini(path, r.record);
        const auto back = written ? datakit::read_binary_file(path) : std::nullopt;
        // A record passes only if the file reads back, the platform's driver INI parser accepts
        // it, and the driver name comes back unchanged; the description is not compared.
        if (!back ||
            !platform::parse_driver_ini(reinterpret_cast<const char*>(back->data()), back->size(), check) ||
            r.record.driver_name != check.driver_name) {
            std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// The generators in the order they run; later ones may use what earlier
// ones made (the fonts, for the pictures that carry text).
const struct {
    // The name printed in front of the message when this generator throws.
    const char* what;
    void (*run)(datakit::DataSet& set);
} generators[] = {
    {"palettes", [](datakit::DataSet& s) { datakit::write_palette_files(s); }},
    {"translucency tables", [](datakit::DataSet& s) { datakit::write_translucency_tables(s); }},
    {"fonts", datakit::write_font_files},
    {"language files", [](datakit::DataSet& s) { datakit::write_language_files(s); }},
    {"sample banks and music", [](datakit::DataSet& s) { datakit::write_sound_files(s); }},
    {"pointers", [](datakit::DataSet& s) { datakit::write_pointer_sheets(s); }},
    {"face banks", [](datakit::DataSet& s) { datakit::write_face_banks(s); }},
    {"front-end screens", [](datakit::DataSet& s) { datakit::write_front_end_screens(s); }},
    {"panel screens", [](datakit::DataSet& s) { datakit::write_panel_screens(s); }},
    {"fax screen", [](datakit::DataSet& s) { datakit::write_fax_screen(s); }},
    {"action scripts", [](datakit::DataSet& s) { datakit::write_action_scripts(s); }},
    {"levels", [](datakit::DataSet& s) { datakit::write_level_set(s); }},
    {"block sheets", [](datakit::DataSet& s) { datakit::write_block_sheets(s); }},
    {"world pictures and animations", [](datakit::DataSet& s) { datakit::write_world_art(s); }},
    {"interface sheets", [](datakit::DataSet& s) { datakit::write_interface_sheets(s); }},
};

int cmd_all(int argc, char** argv)
{
    // Commands get only the arguments after their own name, so "makedata all OUT SRC" arrives as
    // argc 2.
    if (argc != 2)
        return usage();
    std::error_code ec;
    // The non-throwing filesystem calls clear the error code when they succeed, so the check below
    // reports the last call that failed, here the creation of the directory.
    const fs::path out = fs::absolute(argv[0], ec);
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "makedata: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    datakit::InstallSettingsFile cfg;
    // The absolute output directory with a trailing slash, as cmd_releases also writes it for the
    // old release.
    cfg.install_path = out.string() + "/";
    cfg.install_type = "MAXIMUM";
    cfg.language = "ENGLISH";
    if (!datakit::write_rodadezi_cfg((out / "rodadezi.cfg").string(), cfg)) {
        std::fprintf(stderr, "makedata: cannot write %s\n", (out / "rodadezi.cfg").c_str());
        return 1;
    }
    // Driver records are written before any generator runs; a failure there ends the run with
    // status 1 after the message it printed.
    if (!write_driver_records(out))
        return 1;
    // The folder the game saves into and records replays in ("save/NAME.h1",
    // "SAVE/PLAY.R1": names match regardless of case), so that a fresh data
    // set keeps the player's games from the first one on.
    fs::create_directories(out / "save", ec);
    if (ec) {
        std::fprintf(stderr, "makedata: cannot create %s: %s\n", (out / "save").c_str(), ec.message().c_str());
        return 1;
    }

    datakit::DataSet set;
    set.out = out;
    set.src = fs::absolute(argv[1], ec);
    // Names the step for the error message; "palette" covers the ramps parse, which happens before
    // the first generator.
    const char* current_generator = "palette";
    try {
        std::string why;
        // The ramps are parsed into set.palette once, before any generator, and every generator
        // then receives the same set.
        if (!datakit::parse_game_palette(set.source_text("palette/ramps.txt"), set.palette, &why))
            throw std::runtime_error("palette/ramps.txt: " + why);
        // The generators run strictly in table order, and the first one that throws stops the
        // rest.
        for (const auto& g : generators) {
            current_generator = g.what;
            g.run(set);
        }
    } catch (const std::exception& e) {
        // Files already written by earlier generators are left in place; only the exit status of 1
        // shows the failure.
        std::fprintf(stderr, "makedata: %s: %s\n", current_generator, e.what());
        return 1;
    }
    return 0;
}

int cmd_pack(int argc, char** argv)
{
    if (argc != 2)
        return usage();
    const auto data = datakit::read_binary_file(argv[0]);
    if (!data) {
        std::fprintf(stderr, "makedata: cannot read %s\n", argv[0]);
        return 1;
    }
    std::string why;
    // On failure the packer returns no value and leaves the reason in `why`.
    const auto packed = datakit::rnc_pack(*data, &why);
    if (!packed) {
        std::fprintf(stderr, "makedata: cannot pack %s: %s\n", argv[0], why.c_str());
        return 1;
    }
    if (!datakit::write_binary_file(argv[1], *packed)) {
        std::fprintf(stderr, "makedata: cannot write %s\n", argv[1]);
        return 1;
    }
    // A successful pack reports both sizes on stdout, for example "a.bin: 4096 bytes packed to
    // 1733".
    std::printf("%s: %zu bytes packed to %zu\n", argv[0], data->size(), packed->size());
    return 0;
}

// The two releases of the upgrade installer: their trees, checked through
// the library's loader as the installer reads them, and the source that
// builds their tables and patch blocks into the program.
int cmd_releases(int argc, char** argv)
{
    if (argc != 2)
        return usage();
    datakit::ReleaseTree old_tree, new_tree;
    datakit::UpgradeRelease release;
    try {
        // The sample releases are built fully in memory before anything is written, and any
        // exception from that build ends the command.
        datakit::make_sample_releases(old_tree, new_tree, release);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makedata: releases: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    const fs::path out = fs::absolute(argv[0], ec);
    const datakit::ReleaseNames names = datakit::release_file_names();
    const struct {
        const char* folder;
        const datakit::ReleaseTree& tree;
        const VersionTable& table;
    } trees[] = {{"beta4", old_tree, release.old_table}, {"beta5", new_tree, release.new_table}};
    for (const auto& t : trees) {
        const fs::path dir = out / t.folder;
        // The error code is ignored, so a folder that does not exist yet is not an error.
        fs::remove_all(dir, ec); // no file of an earlier run stays behind
        if (!datakit::write_release_tree(dir, t.tree, names)) {
            std::fprintf(stderr, "makedata: cannot write the release tree %s\n", dir.c_str());
            return 1;
        }
        // An empty string means the tree matched its table; any other text is the reason it did
        // not.
        const std::string wrong = datakit::check_release_tree(dir, t.table);
        if (!wrong.empty()) {
            std::fprintf(stderr, "makedata: release tree %s: %s\n", dir.c_str(), wrong.c_str());
            return 1;
        }
    }
    // The old release is an installed game's folder, so the upgrader can be
    // tried on (a copy of) it.
    const fs::path old_dir = out / "beta4";
    if (!datakit::write_rodadezi_cfg((old_dir / "rodadezi.cfg").string(),
                                     {old_dir.string() + "/", "MAXIMUM", "ENGLISH", ""})) {
        std::fprintf(stderr, "makedata: cannot write %s/rodadezi.cfg\n", old_dir.c_str());
        return 1;
    }
    const std::string source = datakit::format_release_source(release);
    // The error code is ignored here, so a missing folder shows up as the write failure reported
    // below.
    fs::create_directories(fs::path(argv[1]).parent_path(), ec);
    if (!datakit::write_binary_file(argv[1], std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()))) {
        std::fprintf(stderr, "makedata: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Loads the file through the library's loader, as the game would.
int cmd_unpack(int argc, char** argv)
{
    if (argc != 2)
        return usage();
    const char* in = argv[0];
    const auto raw = datakit::read_binary_file(in);
    // Files longer than INT32_MAX are refused, because the loader's lengths are int and the sizes
    // below are cast to uint32_t.
    if (!raw || raw->size() > INT32_MAX) {
        std::fprintf(stderr, "makedata: cannot read %s\n", in);
        return 1;
    }
    GaRncHeader header{};
    // Only packed files have a header to read; a plain file keeps header zeroed and skips the
    // checks that depend on it.
    const bool packed = GaRncIsPacked(raw->data(), static_cast<uint32_t>(raw->size()));
    if (packed && !GaRncReadHeader(raw->data(), static_cast<uint32_t>(raw->size()), &header)) {
        std::fprintf(stderr, "makedata: %s: corrupt packed data: the header is cut short\n", in);
        return 1;
    }
    // No file of the game comes near this; a header that says more is
    // taken as corrupt rather than allocated.
    constexpr uint32_t LARGEST_UNPACKED = 256u << 20;
    // 256u << 20 is 268435456 bytes (256 MiB); a header claiming more is rejected before any
    // buffer is sized from it.
    if (packed && header.unpacked_size > LARGEST_UNPACKED) {
        std::fprintf(stderr, "makedata: %s: corrupt packed data: an unpacked size of %u bytes\n", in,
                     header.unpacked_size);
        return 1;
    }
    // The length the game would see: the unpacked size for a packed file, the file size otherwise,
    // and negative on failure.
    const int length = GaFileLengthRnc(in);
    if (length < 0) {
        std::fprintf(stderr, "makedata: %s: %s\n", in,
                     packed ? "corrupt packed data: the unpacked size is too large" : "cannot read the file");
        return 1;
    }
    std::vector<uint8_t> buffer;
    try {
        // The buffer has 512 bytes beyond the reported length; if that allocation fails, the
        // bad_alloc is turned into a message and status 1.
        buffer.resize(static_cast<size_t>(length) + 512);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "makedata: %s: the unpacked size (%d bytes) is too large\n", in, length);
        return 1;
    }
    // The loader must return exactly the reported length. If it does not, the checked unpacker is
    // run on the raw bytes to get an error code; a non-negative result there means it succeeded
    // with this buffer, so the failure is reported as GA_RNC_TOO_BIG.
    if (GaFileLoadAt(in, buffer.data(), static_cast<uint32_t>(buffer.size())) != length) {
        // Ask the unpacker again, on a copy, for the reason.
        std::vector<uint8_t> scratch(buffer.size());
        const int32_t result = GaRncUnpackChecked(raw->data(), static_cast<uint32_t>(raw->size()), scratch.data(),
                                                  static_cast<uint32_t>(scratch.size()));
        std::fprintf(stderr, "makedata: %s: corrupt packed data: %s\n", in,
                     GaRncErrorText(result < 0 ? result : GA_RNC_TOO_BIG));
        return 1;
    }
    if (packed) {
        // The game does not verify the check values; a data author wants to know.
        if (GaRncCheckValue(buffer.data(), static_cast<uint32_t>(length)) != header.unpacked_check)
            std::fprintf(stderr, "makedata: warning: %s: the check value of the unpacked data does not match\n", in);
        if (GaRncCheckValue(raw->data() + RNC_HEADER_SIZE, header.packed_size) != header.packed_check)
            std::fprintf(stderr, "makedata: warning: %s: the check value of the packed data does not match\n", in);
    }
    // Only `length` bytes are written, not the slack added to the buffer.
    if (!datakit::write_binary_file(argv[1], std::span<const uint8_t>(buffer.data(), static_cast<size_t>(length)))) {
        std::fprintf(stderr, "makedata: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// One command-line verb: its name, which is matched against argv[1], and its handler.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Command commands[] = {
    {"all", cmd_all},
    {"pack", cmd_pack},
    {"preview", datakit::preview_command},
    {"releases", cmd_releases},
    {"unpack", cmd_unpack},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    // The first name that matches wins. For example, "makedata pack a b" calls cmd_pack with argc
    // 2 and argv {a, b}.
    for (const Command& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 2, argv + 2);
    // An unknown verb falls through to usage and exit status 2.
    return usage();
}
