/*
 * Tracks nested ThingPass scopes in one static record. Only the outermost constructor takes a new
 * number, skipping 0 on wrap so 0 still means no pass, and each destructor lowers the depth.
 */
#include "game/world/thing_pass.h"

namespace {

struct ThingPasses {
    int depth = 0;
    uint32_t running = 0; // the outermost pass's number while depth > 0
    uint32_t last = 0;
};

ThingPasses& passes()
{
    static ThingPasses p;
    return p;
}

} // namespace

uint32_t thing_pass()
{
    const ThingPasses& p = passes();
    return p.depth > 0 ? p.running : 0;
}

ThingPass::ThingPass()
{
    ThingPasses& p = passes();
    if (p.depth++ == 0)
        p.running = ++p.last == 0 ? ++p.last : p.last;
}

ThingPass::~ThingPass() { --passes().depth; }
