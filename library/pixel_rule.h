// How every drawer puts a pixel of colour c over the old buffer byte: with
// draw flag 0x4 it becomes translucency entry [c][old], else with 0x8 entry
// [old][c], else c. Without an installed table the colour is drawn plainly.
#pragma once
#include <cstdint>
#include <cstring>

#include "library/screen.h"

struct GaPixelRule {
    const uint8_t* table; // null: plain
    bool source_first;    // [c][old] (0x4) rather than [old][c] (0x8)

    static GaPixelRule from_screen()
    {
        const GaScreen& s = ga_screen();
        const uint8_t* t = s.translucency_table;
        if (!t || !(s.draw_flags & (GA_DRAW_TRANSLUCENT | GA_DRAW_TRANSLUCENT_REVERSE)))
            return GaPixelRule{nullptr, false};
        return GaPixelRule{t, (s.draw_flags & GA_DRAW_TRANSLUCENT) != 0};
    }

    bool plain() const { return table == nullptr; }

    uint8_t apply(uint8_t c, uint8_t old) const
    {
        if (!table)
            return c;
        return source_first ? table[c * 256 + old] : table[old * 256 + c];
    }

    void run(uint8_t* p, int32_t n, uint8_t c) const
    {
        if (!table) {
            std::memset(p, c, static_cast<size_t>(n));
        } else if (source_first) {
            const uint8_t* row = table + c * 256;
            for (int32_t i = 0; i < n; ++i)
                p[i] = row[p[i]];
        } else {
            for (int32_t i = 0; i < n; ++i)
                p[i] = table[p[i] * 256 + c];
        }
    }
};
