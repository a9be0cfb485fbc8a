// Small window sprite banks, "qdata/req<nn>v", for every window kind that
// has one, so that windows open at 640 x 480.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>

#include "library/files.h"
#include "platform/files.h"
#include "tools/datakit/sprite_sheet.h"

inline void write_window_bank(int kind, const std::vector<datakit::SheetSprite>& sprites)
{
    char tab[32];
    char dat[32];
    std::snprintf(tab, sizeof tab, "qdata\\req%02dv.tab", kind);
    std::snprintf(dat, sizeof dat, "qdata\\req%02dv.dat", kind);
    auto& fs = platform::files();
    ASSERT_TRUE(datakit::write_sprite_sheet(fs.host_path(tab), fs.host_path(dat), sprites));
}

inline void write_window_banks()
{
    if (GaDirExists("qdata") != 1) {
        ASSERT_EQ(GaDirCreate("qdata"), 1);
    }
    // Kinds 7 and 8 have no bank.
    for (int kind = 0; kind <= 13; ++kind)
        if (kind != 7 && kind != 8)
            write_window_bank(kind, {datakit::SheetSprite{2, 1, {2, 5, 6}}});
}
