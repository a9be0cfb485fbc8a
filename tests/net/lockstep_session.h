// A session of driver processes (netpeer) for the lock-step tests: the host
// and its clients started on a Net, and what their lockstep printed, frame
// by frame and at the end.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/net/process_harness.h"

namespace harness {

// The host (process 0, "HOST") and clients 1 .. players - 1 ("P1", ...) of
// the session "WARD", each running `commands` once it joined and all
// players came.
inline std::vector<Process*> session(Net& net, size_t players, const std::vector<std::string>& commands)
{
    std::vector<Process*> out;
    const std::string all = "wait-players " + std::to_string(players) + " 15000";
    std::vector<std::string> h = {"--name", "HOST", "host WARD", all};
    h.insert(h.end(), commands.begin(), commands.end());
    out.push_back(&net.start(0, h));
    // A loaded machine may take seconds to start a process.
    EXPECT_TRUE(out[0]->wait_for("hosting WARD", 15000)) << out[0]->output();
    for (size_t i = 1; i < players; ++i) {
        std::vector<std::string> c = {"--name", "P" + std::to_string(i), "join WARD 10000", all};
        c.insert(c.end(), commands.begin(), commands.end());
        out.push_back(&net.start(i, c));
        EXPECT_TRUE(out.back()->wait_for("joined WARD slot " + std::to_string(i), 15000)) << out.back()->output();
    }
    return out;
}

// Every player ran `frames` exchanges that passed the check, none refused,
// and ended with the host's digest and sequence.
inline void expect_same_run(const std::vector<Process*>& players, uint32_t frames)
{
    const LockstepSummary host = lockstep_summary(*players[0]);
    EXPECT_EQ(host.frames, frames) << players[0]->output();
    for (Process* p : players) {
        const LockstepSummary s = lockstep_summary(*p);
        EXPECT_EQ(s.frames, frames);
        EXPECT_EQ(s.failed, 0u) << p->output();
        EXPECT_EQ(s.refused, 0u);
        EXPECT_EQ(s.digest, host.digest);
        EXPECT_EQ(s.sequence, frames % 15);
    }
}

// The "frame" lines: sequence and hash.
struct Frame {
    uint32_t sequence;
    std::string hash;
};

inline std::vector<Frame> frames_of(Process& p)
{
    std::vector<Frame> out;
    for (const std::string& l : p.lines("frame ")) {
        std::istringstream in(l);
        std::string w;
        uint32_t f = 0;
        Frame fr;
        in >> w >> f >> fr.sequence >> fr.hash;
        out.push_back(fr);
    }
    return out;
}

// The "stall" lines (an exchange over a second): frame, milliseconds, the
// base time-out it began with.
struct Stall {
    uint32_t frame, ms, base;
};

inline std::vector<Stall> stalls_of(Process& p)
{
    std::vector<Stall> out;
    for (const std::string& l : p.lines("stall ")) {
        std::istringstream in(l);
        std::string w;
        Stall s{};
        in >> w >> s.frame >> s.ms >> w >> s.base;
        out.push_back(s);
    }
    return out;
}

} // namespace harness
