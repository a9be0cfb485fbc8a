// rodadezi.cfg's install path reaches the data-table loader: rows above the
// install type load from the installation source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/settings/install_settings.h"
#include "library/datatable.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tools/datakit/install_settings.h"

namespace {

TEST(DataPathHook, RowsAboveTheInstallTypeLoadFromTheInstallPath)
{
    // Temporary files replace the platform files, so every path below resolves under root; they
    // are unset again at the end.
    platform::set_files(platform::make_temp_files());
    GaMemoryStateReset();
    ASSERT_EQ(GaMemorySetup(), 1);
    install_settings_reset();
    GaDataStateReset();
    const std::filesystem::path root = platform::files().root();
    std::filesystem::create_directories(root / "cd" / "data");
    std::filesystem::create_directories(root / "data");
    // sheet.tab exists only under cd/data and lang.dat only under data, so the bytes each cell
    // receives show which place it was read from.
    std::ofstream(root / "cd" / "data" / "sheet.tab", std::ios::binary) << "from the cd";
    std::ofstream(root / "data" / "lang.dat", std::ios::binary) << "local";
    datakit::InstallSettingsFile cfg;
    cfg.install_path = "\\CD\\";
    cfg.install_type = "MINIMUM";
    cfg.language = "ENGLISH";
    std::ofstream(root / "rodadezi.cfg", std::ios::binary) << datakit::format_rodadezi_cfg(cfg);
    ASSERT_EQ(read_rodadezi_cfg(), 1);

    char* sheet = nullptr;
    char* lang = nullptr;
    // The last field (2 for the sheet, 1 for the language file) is what the loader weighs against
    // the install type; the row holding the empty name ends the table.
    GaDataTable table[] = {{"DATA\\SHEET.TAB", ga_data_cell(sheet), nullptr, 0, 0, 2},
                           {"DATA\\LANG.DAT", ga_data_cell(lang), nullptr, 0, 0, 1},
                           {"", nullptr, nullptr, 0, 0, 0}};
    // On success each cell points at the loaded bytes and each row's size holds their count, which
    // the comparisons below rely on.
    EXPECT_EQ(GaDataLoadAll(table), 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(std::string(sheet, table[0].size), "from the cd");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(std::string(lang, table[1].size), "local");

    // Teardown runs in reverse of setup, so later tests start without loaded data, settings or the
    // temporary files.
    GaDataStateReset();
    install_settings_reset();
    GaMemoryStateReset();
    platform::set_files(nullptr);
}

} // namespace
