// The face banks: "qdata/face01v.dat" (640 x 480) and "qdatam/face01m.dat"
// (320 x 200). A bank is three parts stacked top to bottom (hair, eyes,
// mouth and collar), each 18 variants of one width and the part's own
// height, raw pixel rows with no header: variant v of part 1 at byte
// w x h1 x v, of part 2 at w x h1 x 18 + w x h2 x v, of part 3 at
// w x (h1 + h2) x 18 + w x h3 x v. Any three variants make a whole face:
// the head's outline is the same in every variant where the parts meet.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/datakit/data_set.h"

namespace datakit {

struct FaceLayout {
    int width;
    int heights[3];
};
constexpr int FACE_VARIANTS = 18;
// 65 x 75 fills the game's face buffer (4,875 bytes) exactly.
constexpr FaceLayout FACE_LAYOUT_HIGH = {65, {25, 25, 25}};
constexpr FaceLayout FACE_LAYOUT_LOW = {32, {12, 12, 12}};

// The bank's bytes for a layout drawn at a scale (1 at 640 x 480).
std::vector<uint8_t> make_face_bank(const DataSet& set, const FaceLayout& layout, double scale);

void write_face_banks(const DataSet& set);

} // namespace datakit
