// The sprite sets of the two screen resolutions, loaded through data-table
// lists into the cells of SpriteSets and AnimTables, and their pointer
// sprites, loaded into the pointer banks of the screen layout:
//
//   640 x 480: "data/vspr-0.dat", "data/vblk-0.dat", "qdata/req11v.dat" and
//   "data/vfra-1.ani" lists.
//   320 x 200: "datam/mblk-0.dat", "datam/mspr-0.dat", "datam/mutton01.dat"
//   and "datam/mfra-1.ani" lists.
//
// A sheet's list holds its .tab and .dat files. The window-bank list
// ("qdata/req11v.dat", "datam/mutton01.dat") also holds the interface sheets
// of that resolution: control panel ("data/panel02v", "datam/panel02m"),
// drop-down menus ("data/pulldv", "datam/pulldm"), alarm clock
// ("data/watch01v", "datam/watch01m") and money figures ("data/money01v",
// "datam/money01m"). The animation list holds the frames, element lists,
// elements and start rows ("data/vfra-1.ani", "data/vlist-1.ani",
// "data/vele-1.ani", "data/vstart-1.ani"; "datam/mfra-1.ani" and its
// siblings).
#pragma once
#include <cstdint>

#include "library/datatable.h"

struct GaSprite;

// Seven sheets of two files and four animation tables.
constexpr int RESOLUTION_SET_ROWS = 7 * 2 + 4;

// The animation tables as loaded; the world reads them through AnimTables.
struct AnimTableFiles {
    uint8_t* frames;
    uint8_t* frames_end;
    uint8_t* lists;
    uint8_t* lists_end;
    uint8_t* elements;
    uint8_t* elements_end;
    uint8_t* starts;
    uint8_t* starts_end;
};

struct ResolutionSprites {
    uint8_t set_loaded; // the resolution (13 or 1) whose set is loaded; 0 none
    AnimTableFiles anim;
    // The list as loaded, kept for freeing it.
    GaDataTable set_list[RESOLUTION_SET_ROWS + 1];
};

ResolutionSprites& resolution_sprites();
// Forgets what is loaded (without freeing).
void resolution_sprites_reset();

// At 320 x 200 the loaded element offsets are halved about their biases:
// each element's x byte becomes x / 2 + 70, its y byte y / 2 + 101.
void scale_anim_elements_low_res();

// The set of the current resolution; nothing when a set is loaded. Lays
// the control panel out for the resolution and sets every sheet up, with
// the BlockType table resolved to the block sheet; the animation tables
// are marked loaded once all four are in.
void load_resolution_sprites();
void free_resolution_sprites();

// The pointer sprites of a resolution (13 or 1), set up as a sheet, in
// place of those loaded.
void load_pointer_sprites(int resolution);
// Both resolutions' pointer sprites; a pointer drawn from them is switched
// off.
void free_pointer_sprites();
// The pointer sprite of a pointer kind from the pointer sprites of the
// current resolution; null while they are not loaded.
const GaSprite* pointer_kind_sprite(int kind);
