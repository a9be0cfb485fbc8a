// Smoothing a route's list of points: a point is dropped where the walk
// past it is straight and clear.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/world/routing_core.h"

using namespace routing_detail;

namespace routing_detail {

// A point is dropped when the walk from the point before it straight to one
// of the next four is clear. Each pass over the list from `first` drops what
// it can, until a pass drops nothing. A pass looks at entries from `clean`
// on: a walk tried earlier between points that are still there fails again,
// so the walks before the first drop of a pass are not tried again on the
// next (the earliest that can change is four entries before it), nor those
// of a list smoothed before points were added after its `clean` + 4.
//
// The same holds within a step: the entries up to the one where the last
// pass first dropped (or up to `clean` + 4) are settled, and a step before
// any drop of its pass tries only the walks that end beyond them; after a
// drop, the walks the step tried past the entry it reached come first in
// the next step's four and fail again.
int smooth(PathList& path, int first, int clean)
{
    if (first < 0 || first > path.count)
        return 0;
    int any = 0;
    int from = clean > first ? clean : first;
    // Walks between entries below `settled`, from the point before each,
    // are known to fail.
    int settled = clean > first ? clean + 4 : 0;
    const bool kept = straight_answers_kept();
    for (;;) {
        int first_drop = -1;
        uint16_t current = packed(from == 0 ? path.start : path.points[from - 1]);
        int i = from;
        int failed = 0; // after a drop: the walks to entries i + 1 .. i + failed fail
        while (i < path.count) {
            bool dropped = false;
            const int last = path.count - 1 - i < 4 ? path.count - 1 - i : 4;
            if (first_drop < 0)
                failed = settled - 1 - i > 0 ? settled - 1 - i : 0;
#ifndef NDEBUG
            // A build with checks walks the skipped walks too.
            for (int k = failed < last ? failed : last; k >= 1; --k)
                if (straight_clear({current & 0xff, current >> 8}, {path.points[i + k][0], path.points[i + k][1]})) {
                    std::fprintf(stderr, "routing: smoothing skipped a clear walk; its list was not smoothed up "
                                         "to the entry the caller gave\n");
                    std::abort();
                }
#endif
            for (int k = last; k > failed; --k) {
                const int j = i + k;
                const uint16_t to = packed(path.points[j]);
                if (!(kept ? straight_clear_kept(current, to)
                           : straight_clear({current & 0xff, current >> 8}, {to & 0xff, to >> 8})))
                    continue;
                std::memmove(path.points[i], path.points[j], static_cast<size_t>(path.count - j) * 2);
                path.count = static_cast<uint8_t>(path.count - k);
                if (first_drop < 0)
                    first_drop = i;
                failed = last - k;
                dropped = true;
                break;
            }
            if (!dropped) {
                current = packed(path.points[i]);
                ++i;
                failed = 0;
            }
        }
        if (first_drop < 0)
            return any;
        any = 1;
        settled = first_drop;
        from = first_drop - 4 > first ? first_drop - 4 : first;
    }
}

} // namespace routing_detail

int smooth_path(PathList& path, int first)
{
    catch_up();
    return smooth(path, first, first);
}
