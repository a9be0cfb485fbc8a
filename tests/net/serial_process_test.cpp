// Two-player games between driver processes on a COM line: a host and a
// joiner over a pseudo-terminal pair and over a TCP null-modem cable, a
// thousand lock-step exchanges and a 400,000-byte paged transfer, and one
// game through two emulated modems, one answering and one dialling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/net/process_harness.h"

namespace {

using harness::Lines;
using harness::Process;

// Both ends of one line: the host's setting and the joiner's.
struct LineCase {
    const char* name;
    std::string host;
    std::string joiner;
};

// A pseudo-terminal the host makes and the joiner opens as its device, or
// a TCP cable the host listens for and the joiner connects.
LineCase line_case(const std::string& name)
{
    if (name == "pty") {
        const std::string path = ::testing::TempDir() + "netpeer-pty-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(harness::now_ms());
        return {"pty", "HOSPITAL_COM1=pty:" + path, "HOSPITAL_COM1=" + path};
    }
    const std::string port = std::to_string(harness::free_ports(1, SOCK_STREAM).at(0));
    return {"tcp", "HOSPITAL_COM1=tcp-listen:" + port, "HOSPITAL_COM1=tcp:127.0.0.1:" + port};
}

using Summary = harness::LockstepSummary;
using harness::lockstep_summary;

// One end of a two-player game: its settings, its options, and the
// commands it runs once both players are in.
struct End {
    std::vector<std::string> settings;
    std::vector<std::string> options;
    std::vector<std::string> commands;
};

// The host, then the joiner once the host's line is open.
struct Game {
    Lines lines;
    Process* host = nullptr;
    Process* joiner = nullptr;

    Game(const End& h, const End& j)
    {
        std::vector<std::string> args = h.options;
        args.insert(args.end(), {"--name", "HOST", "host WARD", "wait-players 2 15000"});
        args.insert(args.end(), h.commands.begin(), h.commands.end());
        host = &lines.start(args, h.settings);
        EXPECT_TRUE(host->wait_for("hosting WARD slot 0", 10000)) << host->output();
        args = j.options;
        args.insert(args.end(), {"--name", "JOAN", "join SERIAL_SESSION 15000", "wait-players 2 15000"});
        args.insert(args.end(), j.commands.begin(), j.commands.end());
        joiner = &lines.start(args, j.settings);
        EXPECT_TRUE(joiner->wait_for("joined SERIAL_SESSION slot 1", 15000)) << joiner->output();
    }
};

const std::vector<std::string> CABLE = {"--serial", "1"};

// The host begins once the joiner is about to send its first record, so
// that the joiner's first exchange is the host's first.
void start_exchanges(Game& game)
{
    ASSERT_TRUE(game.joiner->wait_for_line("players 2", 15000)) << game.joiner->output();
    game.host->say("go");
}

// The run of a thousand exchanges as both ends saw it.
void expect_equal_runs(Process& host, Process& joiner, uint32_t frames)
{
    const Summary h = lockstep_summary(host);
    const Summary j = lockstep_summary(joiner);
    EXPECT_EQ(h.frames, frames) << host.output();
    EXPECT_EQ(j.frames, frames) << joiner.output();
    EXPECT_EQ(h.failed, 0u);
    EXPECT_EQ(j.failed, 0u);
    EXPECT_EQ(h.refused, 0u);
    EXPECT_EQ(j.refused, 0u);
    EXPECT_FALSE(h.digest.empty());
    EXPECT_EQ(h.digest, j.digest);
    // The joiner sent its first record with 15, took the host's 0 from the
    // host's first and ran in step with it from then on. (The host may
    // have had the joiner's first record before its own first exchange,
    // and asked for it again: then it came with 0.)
    EXPECT_EQ(joiner.lines("first own-record sequence 15 composite sequence 0").size(), 1u) << joiner.output();
    EXPECT_EQ(host.lines("first own-record sequence 0 ").size(), 1u) << host.output();
    EXPECT_EQ(h.sequence, frames % 15);
    EXPECT_EQ(j.sequence, frames % 15);
    // Frame by frame the two composites agree.
    const std::vector<std::string> hf = host.lines("frame ");
    const std::vector<std::string> jf = joiner.lines("frame ");
    ASSERT_EQ(hf.size(), frames);
    ASSERT_EQ(jf.size(), frames);
    for (uint32_t k = 1; k < frames; ++k)
        ASSERT_EQ(hf[k], jf[k]) << k;
}

class SerialProcesses : public ::testing::TestWithParam<const char*> {};

TEST_P(SerialProcesses, HostAndJoinerExchangeAThousandRecordsWithEqualDigests)
{
    const LineCase c = line_case(GetParam());
    Game game({{c.host}, CABLE, {"await go", "lockstep 1000 9", "poll 1000"}},
              {{c.joiner}, CABLE, {"lockstep 1000 9", "poll 1000"}});
    start_exchanges(game);
    EXPECT_EQ(game.joiner->finish(30000), 0) << game.joiner->output();
    EXPECT_EQ(game.host->finish(30000), 0) << game.host->output();
    expect_equal_runs(*game.host, *game.joiner, 1000);
}

TEST_P(SerialProcesses, A400000ByteBlockArrivesWhole)
{
    const LineCase c = line_case(GetParam());
    // Each polls after its part, so that the last acknowledgements go.
    Game game({{c.host}, CABLE, {"transfer-send 1 400000 5", "poll 500"}},
              {{c.joiner}, CABLE, {"transfer-receive 0 400000 5", "poll 500"}});
    EXPECT_EQ(game.joiner->finish(30000), 0) << game.joiner->output();
    EXPECT_EQ(game.host->finish(30000), 0) << game.host->output();
    EXPECT_EQ(game.joiner->lines("transfer received 400000 intact").size(), 1u) << game.joiner->output();
    EXPECT_EQ(game.host->lines("transfer sent 400000 result 0").size(), 1u) << game.host->output();
}

// The host's modem answers by itself; the joiner's dials the host's
// modem's number. One run of both: the exchanges, then the transfer, then
// the hang-ups.
TEST(ModemProcesses, TwoEmulatedModemsCarryAThousandExchangesAndA400000ByteBlock)
{
    const std::vector<uint16_t> ports = harness::free_ports(2, SOCK_STREAM);
    ASSERT_EQ(ports.size(), 2u);
    const std::vector<std::string> modem = {"--modem", "1"};
    std::vector<std::string> dialling = modem;
    dialling.insert(dialling.end(), {"--dial", "5550100"});
    // The host's last record has reached the joiner before the first page.
    Game game({{"HOSPITAL_COM1=modem:" + std::to_string(ports[0])},
               modem,
               {"await go", "lockstep 1000 9", "poll 500", "transfer-send 1 400000 5", "poll 500"}},
              {{"HOSPITAL_COM1=modem:" + std::to_string(ports[1]),
                "HOSPITAL_MODEM_BOOK=5550100=127.0.0.1:" + std::to_string(ports[0])},
               dialling,
               {"lockstep 1000 9", "transfer-receive 0 400000 5", "poll 500"}});
    start_exchanges(game);
    EXPECT_EQ(game.joiner->finish(30000), 0) << game.joiner->output();
    EXPECT_EQ(game.host->finish(30000), 0) << game.host->output();
    expect_equal_runs(*game.host, *game.joiner, 1000);
    EXPECT_EQ(game.joiner->lines("transfer received 400000 intact").size(), 1u) << game.joiner->output();
    EXPECT_EQ(game.host->lines("transfer sent 400000 result 0").size(), 1u) << game.host->output();
    // Both left the game (and hung up) at the end.
    EXPECT_EQ(game.host->lines("stopped ").size(), 1u);
    EXPECT_EQ(game.joiner->lines("stopped ").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, SerialProcesses, ::testing::Values("pty", "tcp"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
