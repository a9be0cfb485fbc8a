// The world's pictures and animations at both screen sizes: the world
// sprite sheets ("data/vspr-0", "datam/mspr-0") and the animation tables
// ("data/vfra-1.ani" and siblings, "datam/mfra-1.ani" and siblings).
//
// Pictures are registered once, as functions that draw them at a tile
// width, and drawn at 64 and at 32; frames are lists of pictures placed in
// world units from the thing's own position, so the two sizes line up. The
// sprite of picture n is sprite n + 1 of both sheets (sprite 0 stays empty:
// an element's sprite offset of 0 means none), and both tables hold the
// same frames and start rows. At 320 x 200 the program halves the element
// offsets about their biases when it loads them; the small tables are
// written so that the halved offsets place the small pictures.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/data_set.h"
#include "tools/datakit/iso_render.h"

namespace datakit {

// Draws a picture at a tile width; the rendering's origin is the point the
// picture is placed by.
using PictureSource = std::function<Rendering(const GamePalette& palette, int tile_width)>;

struct WorldElement {
    int picture = -1;
    Vec3 offset;            // from the frame's origin, in world units
    uint8_t draw_flags = 0; // 1 mirror, 2 upside down, 4 and 8 translucent
    uint8_t layer_class = 0;
    uint8_t layer_id = 0;
};

struct WorldFrame {
    std::vector<WorldElement> elements;
    uint8_t sound = 0;
};

class WorldArt {
public:
    explicit WorldArt(const GamePalette& palette);

    // A picture drawn by `source`, registered once under `key`.
    int picture(const std::string& key, const PictureSource& source);
    // A picture of a scene.
    int scene_picture(const std::string& key, const std::function<Scene()>& scene);
    bool has_picture(const std::string& key) const;

    // A cycle of frames that play in order and start again; its number.
    int add_cycle(std::vector<WorldFrame> frames);
    // Start row `row` shows cycle `cycle`'s first frame, or its frame
    // `frame` (a one-off motion starts after its flagged first frame, so
    // that it plays whole before the chain comes back to the flag).
    void set_start(int row, int cycle, bool mirrored = false, int frame = 0);
    // Rows id..id + 3, one cycle per facing.
    void set_animation(int id, const int (&cycles)[4], const bool (&mirrored)[4]);
    bool has_start(int row) const;
    int start_cycle(int row) const; // -1 when the row is not set

    // Every picture drawn at both sizes, the sheets and tables written.
    void write(const DataSet& set);

    // The drawn pictures and tables of one size, for tests and the preview.
    struct Output {
        std::vector<SheetSprite> sprites;
        std::vector<uint8_t> frames, lists, elements, starts;
    };
    Output build(int tile_width);

private:
    struct Picture {
        PictureSource source;
    };
    struct Start {
        int cycle = -1;
        bool mirrored = false;
        int frame = 0;
    };
    const GamePalette& palette_;
    std::vector<Picture> pictures_;
    std::map<std::string, int> keys_;
    std::vector<std::vector<WorldFrame>> cycles_;
    std::vector<Start> starts_;
    std::vector<Rendering> large_; // the pictures drawn at 64, once
};

// A picture of a scene at both sizes.
PictureSource scene_source(std::function<Scene()> scene);

} // namespace datakit
