// The thing loop's pass over every thing (update_things; passes nest, as a
// handler may run the loop for a single thing). Tables derived from the
// world's records, such as the room of each cell or the warmth of each
// cell, are checked against the records at their first use in a pass and
// kept for the rest of it: within a pass only the writers that count their
// change alter what the tables derive from. Outside a pass a question reads
// the records themselves, so a table never answers for records written
// since its pass.
#pragma once
#include <cstdint>

// The running pass, counted from 1 over the program's run; 0 outside a pass.
uint32_t thing_pass();

struct ThingPass {
    ThingPass();
    ~ThingPass();
    ThingPass(const ThingPass&) = delete;
    ThingPass& operator=(const ThingPass&) = delete;
};
