// A routing pass: the thing loop's walk over every person. During a pass
// what routing learns about the map is kept from one route to the next until
// the map changes (every writer of an edge, of a cell's object bits or of the
// whole map area counts its change: game/core/map_changes.h); outside a pass
// only within one route. Passes nest.
#pragma once

void begin_routing_pass();
void end_routing_pass();
struct RoutingPass {
    RoutingPass() { begin_routing_pass(); }
    ~RoutingPass() { end_routing_pass(); }
    RoutingPass(const RoutingPass&) = delete;
    RoutingPass& operator=(const RoutingPass&) = delete;
};
