/*
 * Collects world pictures under keys, and cycles of frames with start rows, then builds a sprite
 * sheet and animation tables for one tile width; write does this for both sizes. Pictures drawn at
 * 64 are cached in large_, and each build extends that cache to cover pictures registered since
 * the last one, while drawings at 32 are redone on every build. Element boxes and frame sizes
 * always come from the 64 drawings. Cycles must exist before set_start names them, and build turns
 * each start row into a frame number through AnimTableBuilder.
 */
#include "tools/datakit/world_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/world/anim_tables.h"
#include "tools/datakit/anim_tables.h"

namespace datakit {

namespace {

// Build compares its width only against SMALL, so any other width uses the large drawings.
constexpr int LARGE = 64;
constexpr int SMALL = 32;

struct Placed {
    int x, y; // the sprite's top-left from the frame's origin
};

// A picture drawn mirrored turns about its box, so its origin lies as far
// from the right edge as it lay from the left.
Placed place(const Rendering& r, const Vec3& offset, int tile_width, bool mirrored)
{
    double sx, sy;
    project(offset, tile_width, sx, sy);
    // Example: a picture 40 wide with origin_x 10 is placed by x 30 when mirrored.
    const int origin_x = mirrored ? r.image.width - r.origin_x : r.origin_x;
    return {static_cast<int>(std::lround(sx)) - origin_x, static_cast<int>(std::lround(sy)) - r.origin_y};
}

} // namespace

PictureSource scene_source(std::function<Scene()> scene)
{
    // The scene is built anew by each call, so each size's drawing gets its own Scene.
    return [scene](const GamePalette& palette, int tile_width) { return render_scene(scene(), palette, tile_width); };
}

WorldArt::WorldArt(const GamePalette& palette) : palette_(palette) {}

int WorldArt::picture(const std::string& key, const PictureSource& source)
{
    // A key already registered keeps its first source; the source passed now is dropped.
    const auto it = keys_.find(key);
    if (it != keys_.end())
        return it->second;
    pictures_.push_back({source});
    // Picture numbers are 0-based indices into pictures_; picture n becomes sprite n + 1.
    const int n = static_cast<int>(pictures_.size()) - 1;
    keys_.emplace(key, n);
    return n;
}

int WorldArt::scene_picture(const std::string& key, const std::function<Scene()>& scene)
{
    // Returns the same number as picture would, without wrapping the scene when the key exists.
    if (has_picture(key))
        return keys_.at(key);
    return picture(key, scene_source(scene));
}

bool WorldArt::has_picture(const std::string& key) const { return keys_.count(key) != 0; }

int WorldArt::add_cycle(std::vector<WorldFrame> frames)
{
    if (frames.empty())
        throw std::invalid_argument("an animation cycle needs a frame");
    cycles_.push_back(std::move(frames));
    return static_cast<int>(cycles_.size()) - 1;
}

void WorldArt::set_start(int row, int cycle, bool mirrored, int frame)
{
    // Checked against the cycles added so far; rows past the end grow starts_ with unset entries
    // (cycle -1), which build skips.
    if (row < 0 || cycle < 0 || cycle >= static_cast<int>(cycles_.size()))
        throw std::invalid_argument("a start row names no cycle");
    if (frame < 0 || frame >= static_cast<int>(cycles_[static_cast<size_t>(cycle)].size()))
        throw std::invalid_argument("a start row names a frame past its cycle");
    if (row >= static_cast<int>(starts_.size()))
        starts_.resize(static_cast<size_t>(row) + 1);
    starts_[static_cast<size_t>(row)] = {cycle, mirrored, frame};
}

void WorldArt::set_animation(int id, const int (&cycles)[4], const bool (&mirrored)[4])
{
    // Facing f goes to row id + f, each at its cycle's frame 0.
    for (int facing = 0; facing < 4; ++facing)
        set_start(id + facing, cycles[facing], mirrored[facing]);
}

bool WorldArt::has_start(int row) const { return start_cycle(row) >= 0; }

int WorldArt::start_cycle(int row) const
{
    // A row outside starts_ reads as unset, like a row filled in only by growth.
    if (row < 0 || row >= static_cast<int>(starts_.size()))
        return -1;
    return starts_[static_cast<size_t>(row)].cycle;
}

WorldArt::Output WorldArt::build(int tile_width)
{
    // Both sizes' drawings: the small tables take their boxes from the
    // large pictures, as the program halves the stored sizes.
    for (size_t i = large_.size(); i < pictures_.size(); ++i)
        large_.push_back(pictures_[i].source(palette_, LARGE));
    const std::vector<Rendering>& large = large_;
    std::vector<Rendering> small;
    if (tile_width == SMALL)
        for (const Picture& p : pictures_)
            small.push_back(p.source(palette_, SMALL));
    const std::vector<Rendering>& drawn = tile_width == SMALL ? small : large;
    // Sprite offsets are (picture + 1) * 6 in 16 bits; with 10921 pictures the largest is 65526,
    // and one more picture throws.
    if (pictures_.size() + 1 > 0xFFFF / 6)
        throw std::runtime_error("too many world pictures for the elements' sprite offsets");

    Output out;
    // Sprite 0 stays empty, as does the sprite of any picture drawn with zero width or height.
    out.sprites.resize(pictures_.size() + 1);
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].image.width > 0 && drawn[i].image.height > 0)
            out.sprites[i + 1] = plain_run_sprite(drawn[i].image, TRANSPARENT);

    AnimTableBuilder builder;
    std::vector<uint16_t> first_frames;
    for (const std::vector<WorldFrame>& cycle : cycles_) {
        std::vector<AnimFrameSpec> specs;
        for (const WorldFrame& f : cycle) {
            AnimFrameSpec spec;
            spec.sound = f.sound;
            // The bounds start far out of range so the first element sets all four.
            int x1 = 1 << 20, y1 = 1 << 20, x2 = -(1 << 20), y2 = -(1 << 20);
            for (const WorldElement& e : f.elements) {
                if (e.picture < 0 || e.picture >= static_cast<int>(pictures_.size()))
                    throw std::invalid_argument("an element names no picture");
                const Rendering& big = large[static_cast<size_t>(e.picture)];
                const bool mirrored = (e.draw_flags & 1) != 0;
                const Placed at_large = place(big, e.offset, LARGE, mirrored);
                x1 = std::min(x1, at_large.x);
                y1 = std::min(y1, at_large.y);
                x2 = std::max(x2, at_large.x + big.image.width);
                y2 = std::max(y2, at_large.y + big.image.height);
                AnimElementSpec el;
                // Example: picture 0 gets offset 6, picture 2 gets 18.
                el.sprite = static_cast<uint16_t>((e.picture + 1) * 6);
                if (tile_width == SMALL) {
                    // Stored so that x / 2 + 70 and y / 2 + 101 land on the
                    // small picture's place.
                    const Placed at = place(small[static_cast<size_t>(e.picture)], e.offset, SMALL, mirrored);
                    // Example: a small place of (-15, -20) is stored as (-29, -40).
                    el.x = 2 * at.x + 1;
                    el.y = 2 * at.y;
                } else {
                    el.x = at_large.x;
                    el.y = at_large.y;
                }
                el.draw_flags = e.draw_flags;
                el.layer_class = e.layer_class;
                el.layer_id = e.layer_id;
                spec.elements.push_back(el);
            }
            // A frame without elements keeps the spec's default size; a box 300 wide is stored as
            // 255.
            if (!f.elements.empty()) {
                spec.width = static_cast<uint8_t>(std::clamp(x2 - x1, 0, 255));
                spec.height = static_cast<uint8_t>(std::clamp(y2 - y1, 0, 255));
            }
            specs.push_back(std::move(spec));
        }
        // The builder returns the number of the cycle's first frame in the table, which start rows
        // are counted from.
        first_frames.push_back(builder.add_cycle(specs));
    }
    for (size_t row = 0; row < starts_.size(); ++row)
        if (starts_[row].cycle >= 0)
            builder.set_start(
                static_cast<uint32_t>(row),
                static_cast<uint16_t>(first_frames[static_cast<size_t>(starts_[row].cycle)] + starts_[row].frame),
                starts_[row].mirrored);
    const AnimTableFiles files = builder.files();
    out.frames = files.frames;
    out.lists = files.lists;
    out.elements = files.elements;
    out.starts = files.starts;
    return out;
}

void WorldArt::write(const DataSet& set)
{
    // The large size is built first, filling the cache the small build then reads its boxes from.
    const struct {
        int width;
        const char* sheet;
        const char* prefix;
        const char* letter;
    } sizes[] = {{LARGE, "data/vspr-0", "data/", "v"}, {SMALL, "datam/mspr-0", "datam/", "m"}};
    for (const auto& s : sizes) {
        const Output out = build(s.width);
        set.write_sheet(s.sheet, out.sprites);
        // Example: prefix "data/" and letter "v" give "data/vfra-1.ani" and its siblings.
        const std::string stem = std::string(s.prefix) + s.letter;
        set.write(stem + "fra-1.ani", out.frames);
        set.write(stem + "list-1.ani", out.lists);
        set.write(stem + "ele-1.ani", out.elements);
        set.write(stem + "start-1.ani", out.starts);
    }
}

} // namespace datakit
